// A fresh folder under the system's temporary folder for one test, removed
// afterwards (kept when RUZUVIVA_KEEP_TEMP is set, for looking at files).
#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/env.h"

namespace testing_support {

class temp_dir {
 public:
  temp_dir() {
    std::string base = platform::default_env().temp_dir() + "/ruzuviva-test-XXXXXX";
    path_ = base;
    if (!::mkdtemp(path_.data())) std::abort();
  }
  ~temp_dir() {
    if (!std::getenv("RUZUVIVA_KEEP_TEMP")) (void)platform::default_env().remove_tree(path_);
  }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testing_support
