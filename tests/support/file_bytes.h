// A file's bytes read whole and written whole, for the tests that compare
// what the program wrote or plant what it reads.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The bytes of the file `path`; empty when there is none.
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes `path` hold `bytes`, and nothing else.
inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
