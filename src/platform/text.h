#pragma once

#include <string_view>

namespace platform {

// Blanks a character field is padded with, and what a typed or read line
// may carry around its text.
inline constexpr std::string_view spaces = " ";
inline constexpr std::string_view field_padding{" \0", 2};
inline constexpr std::string_view spaces_and_tabs = " \t";
inline constexpr std::string_view white_space = " \t\r\n";

// `s` without the characters of `blanks` at its end.
inline std::string_view trim_right(std::string_view s, std::string_view blanks = spaces) {
  size_t n = s.find_last_not_of(blanks);
  return n == std::string_view::npos ? std::string_view{} : s.substr(0, n + 1);
}

// `s` without the characters of `blanks` at either end.
inline std::string_view trim(std::string_view s, std::string_view blanks = spaces) {
  s = trim_right(s, blanks);
  size_t n = s.find_first_not_of(blanks);
  return n == std::string_view::npos ? std::string_view{} : s.substr(n);
}

}  // namespace platform
