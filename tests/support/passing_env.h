// An env that passes every call to the real system's, and a file that
// passes every call to the one it wraps. The envs and files of the tests
// derive from them and override only what they watch, fix or break.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace testing_support {

// A file that passes every call to the one it wraps; its hints and its
// reads from memory stay the base's (none), so that what a test counts it
// counts through read_at.
class passing_file : public platform::file {
 public:
  explicit passing_file(std::unique_ptr<platform::file> f) : f_(std::move(f)) {}
  platform::result<size_t> read_at(uint64_t o, void* b, size_t n) override {
    return f_->read_at(o, b, n);
  }
  platform::status write_at(uint64_t o, const void* b, size_t n) override {
    return f_->write_at(o, b, n);
  }
  platform::result<uint64_t> size() override { return f_->size(); }
  platform::result<int64_t> modified() override { return f_->modified(); }
  platform::status truncate(uint64_t s) override { return f_->truncate(s); }
  platform::status sync() override { return f_->sync(); }
  platform::status try_lock(uint64_t o, uint64_t l, platform::lock_kind k) override {
    return f_->try_lock(o, l, k);
  }
  platform::status unlock(uint64_t o, uint64_t l) override { return f_->unlock(o, l); }
  platform::status try_lock_file(platform::lock_kind k) override { return f_->try_lock_file(k); }
  platform::status unlock_file() override { return f_->unlock_file(); }
  const std::string& path() const override { return f_->path(); }

 protected:
  std::unique_ptr<platform::file> f_;
};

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
