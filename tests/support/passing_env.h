// An env that passes every call to the real system's. The envs of the
// tests derive from it and override only what they watch, fix or break.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"

namespace testing_support {

class passing_env : public platform::env {
 public:
  platform::result<std::unique_ptr<platform::file>> open(const std::string& path,
                                                         platform::open_mode mode) override {
    return real().open(path, mode);
  }
  bool exists(const std::string& p) override { return real().exists(p); }
  bool is_dir(const std::string& p) override { return real().is_dir(p); }
  platform::status remove(const std::string& p) override { return real().remove(p); }
  platform::status rename(const std::string& a, const std::string& b) override {
    return real().rename(a, b);
  }
  platform::status copy_file(const std::string& a, const std::string& b) override {
    return real().copy_file(a, b);
  }
  platform::status make_dirs(const std::string& p) override { return real().make_dirs(p); }
  platform::status remove_tree(const std::string& p) override { return real().remove_tree(p); }
  platform::result<std::vector<platform::dir_entry>> list(const std::string& d) override {
    return real().list(d);
  }
  platform::date_time now() override { return real().now(); }
  int64_t ticks() override { return real().ticks(); }
  void pause(int ms) override { real().pause(ms); }
  std::string temp_dir() override { return real().temp_dir(); }
  std::string current_dir() override { return real().current_dir(); }

 protected:
  static platform::env& real() { return platform::default_env(); }
};

}  // namespace testing_support
