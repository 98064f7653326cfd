// A folder that is removed with everything in it when its holder goes: the
// scratch folders of conversions, unpacked archives and copies brought in.
#pragma once

#include <string>
#include <utility>

#include "platform/env.h"

namespace platform {

class removed_folder {
 public:
  removed_folder(env& e, std::string dir) : e_(e), dir_(std::move(dir)) {}
  ~removed_folder() {
    if (!dir_.empty()) (void)e_.remove_tree(dir_);
  }
  removed_folder(const removed_folder&) = delete;
  removed_folder& operator=(const removed_folder&) = delete;
  const std::string& path() const { return dir_; }

 private:
  env& e_;
  std::string dir_;
};

}  // namespace platform
