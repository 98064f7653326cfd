#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// trim() and trim_right() as texts of their own, for a text that does not
// outlive the call (a field read as text, a value built on the spot).
inline std::string trimmed(std::string_view s, std::string_view blanks = spaces) {
  return std::string(trim(s, blanks));
}
inline std::string trimmed_right(std::string_view s, std::string_view blanks = spaces) {
  return std::string(trim_right(s, blanks));
}

// A UTF-8 text padded with blanks to `width` characters, as a table stores
// it in a field of that width; a longer text is left whole.
inline std::string padded(std::string_view utf8, size_t width) {
  std::string out(utf8);
  const size_t chars = char_count(utf8);
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

// Two field texts as the user reads them together ("7 Papirnica d.o.o."):
// each without the blanks (or NULs) that pad it, one blank between them
// when both have something.
inline std::string joined_by_blank(std::string_view a, std::string_view b) {
  std::string out(trim(a, field_padding));
  const std::string_view second = trim(b, field_padding);
  if (!out.empty() && !second.empty()) out += ' ';
  out += second;
  return out;
}

// The number the leading digits of a code spell (leading blanks skipped),
// 0 when it does not begin with a digit; digits past the eighteenth are not
// counted. Lists of codes that are numbers typed as text sort by it.
inline int64_t code_number(std::string_view code) {
  size_t i = 0;
  while (i < code.size() && code[i] == ' ') ++i;
  int64_t v = 0;
  for (int digits = 0; i < code.size() && code[i] >= '0' && code[i] <= '9' && digits < 18;
       ++i, ++digits)
    v = v * 10 + (code[i] - '0');
  return v;
}

// Each text once, in the order first given.
inline std::vector<std::string> unique_texts(std::vector<std::string> texts) {
  std::vector<std::string> out;
  for (auto& t : texts)
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
  return out;
}

}  // namespace platform
