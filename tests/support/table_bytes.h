// The bytes of every table file of a folder and its subfolders (.dbf and
// the .cdx and .fpt beside them), to show that a step refused changed none.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/text.h"

namespace testing_support {

inline std::map<std::string, std::string> table_bytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = platform::ascii_lower(e.path().extension().string());
    if (ext != ".dbf" && ext != ".cdx" && ext != ".fpt") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out[e.path().string()] = s.str();
  }
  return out;
}

}  // namespace testing_support
