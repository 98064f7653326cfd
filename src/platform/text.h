#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Blanks a character field is padded with, and what a typed or read line
// may carry around its text.
inline constexpr std::string_view spaces = " ";
inline constexpr std::string_view field_padding{" \0", 2};
inline constexpr std::string_view spaces_and_tabs = " \t";
inline constexpr std::string_view white_space = " \t\r\n";

// `s` without the characters of `blanks` at its end. Fields of names are
// mostly blanks: with blanks among the characters they go eight at a time.
inline std::string_view trim_right(std::string_view s, std::string_view blanks = spaces) {
  if (blanks.empty() || blanks.size() > 2) {
    size_t n = s.find_last_not_of(blanks);
    return n == std::string_view::npos ? std::string_view{} : s.substr(0, n + 1);
  }
  const char a = blanks[0], b = blanks[blanks.size() - 1];
  size_t n = s.size();
  if (a == ' ' || b == ' ')
    while (n >= 8 && s.compare(n - 8, 8, "        ") == 0) n -= 8;
  while (n > 0 && (s[n - 1] == a || s[n - 1] == b)) --n;
  return s.substr(0, n);
}

// `s` without the characters of `blanks` at either end.
inline std::string_view trim(std::string_view s, std::string_view blanks = spaces) {
  s = trim_right(s, blanks);
  size_t n = s.find_first_not_of(blanks);
  return n == std::string_view::npos ? std::string_view{} : s.substr(n);
}

// `s` with every carriage return and line feed turned into a blank: a
// text of several lines (a memo note) as one line of a log.
inline std::string one_line(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// The characters of UTF-8 text (the bytes that do not continue a
// character), as widths and positions are counted on screen and in fields.
inline size_t char_count(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first (or last) `n` characters of UTF-8 text, never half a letter.
inline std::string_view first_chars(std::string_view utf8, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == n)
      return utf8.substr(0, i);
  return utf8;
}
inline std::string_view last_chars(std::string_view utf8, size_t n) {
  size_t total = char_count(utf8);
  if (total <= n) return utf8;
  size_t skip = total - n, seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == skip)
      return utf8.substr(i);
  return {};
}

// ASCII letters in lower or upper case, every other byte as it is: names
// of tables, fields, files and settings, which are ASCII in every code page.
inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace platform
