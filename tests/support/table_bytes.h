// The bytes of every table, index and memo file under some folders, for
// tests that a refused import left the data set exactly as it was.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/text.h"

namespace testing_support {

// Path -> bytes of each .dbf, .cdx, .fpt and .dbt file under `dirs`
// (folders below them too); a folder that is not there adds nothing.
inline std::map<std::string, std::string> table_bytes(const std::vector<std::string>& dirs) {
  std::map<std::string, std::string> out;
  std::vector<std::string> todo = dirs;
  while (!todo.empty()) {
    const std::string dir = todo.back();
    todo.pop_back();
    auto entries = platform::default_env().list(dir);
    if (!entries) continue;
    for (const auto& e : *entries) {
      const std::string path = platform::join_path(dir, e.name);
      if (e.is_dir) {
        todo.push_back(path);
        continue;
      }
      const std::string lower = platform::ascii_lower(e.name);
      if (!lower.ends_with(".dbf") && !lower.ends_with(".cdx") && !lower.ends_with(".fpt") &&
          !lower.ends_with(".dbt"))
        continue;
      out[path] = platform::default_env().read_file(path).value_or("<unreadable>");
    }
  }
  return out;
}

}  // namespace testing_support
