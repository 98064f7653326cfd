// Single-byte code pages of the tables and reports.
//
// Text is UTF-8 inside the program and windows-1250 in the tables and
// reports we write. Tables of other dBase programs may carry another code
// page in their header (DOS Latin 2, windows-1252 ...), so the engine asks
// for the page by number. The byte tables are built once from iconv; after
// that every conversion is a table lookup.
//
// Decoding never fails: the few bytes a page leaves undefined (0x81, 0x83 ...
// in windows-1250) map to the C1 control of the same value, so reading and
// writing a foreign table back loses nothing. Encoding fails, naming the
// character, when a character has no form in the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/status.h"

namespace platform {

class codepage {
 public:
  // The page for a Windows/DOS code page number: 1250, 1252, 852, 437, 850.
  // Unknown numbers give windows-1250. The object lives as long as the program.
  static const codepage& get(int number);
  static const codepage& cp1250() { return get(1250); }

  int number() const { return number_; }

  std::string to_utf8(std::string_view bytes) const;
  // invalid_input naming the first character without a form in this page;
  // invalid_input too for text that is not well-formed UTF-8.
  result<std::string> from_utf8(std::string_view utf8) const;
  // As from_utf8, but characters without a form become `replacement`; for the
  // few outside files that ask for a replacement in place of an error.
  // Malformed UTF-8 is replaced the same way, one replacement per bad byte.
  std::string from_utf8_lossy(std::string_view utf8, char replacement = '?') const;

  // Upper and lower case of one byte of this page (Č/č, Š/š, ...): ASCII,
  // Latin-1 and Latin Extended-A pairs whose both halves the page has. A
  // letter without a partner in the page (ß, and ÿ in windows-1250) stays.
  char upper(char c) const { return static_cast<char>(upper_[static_cast<uint8_t>(c)]); }
  char lower(char c) const { return static_cast<char>(lower_[static_cast<uint8_t>(c)]); }
  // The same for every byte of text in this page.
  std::string upper(std::string_view bytes) const {
    std::string out(bytes);
    for (char& c : out) c = upper(c);
    return out;
  }
  // The Unicode code point of a byte.
  char32_t code_point(char c) const { return decode_[static_cast<uint8_t>(c)]; }

 private:
  explicit codepage(int number);
  // decode_ from the C library's conversion of each byte.
  void decode_with_iconv();
  // encode_ and the case tables from decode_.
  void finish_tables();
  // The byte for a code point, or -1 when the page has none.
  int encode(char32_t cp) const;

  int number_;
  std::array<char32_t, 256> decode_{};
  // (code point, byte) sorted by code point, for encode().
  std::array<std::pair<char32_t, uint8_t>, 256> encode_{};
  std::array<uint8_t, 256> upper_{};
  std::array<uint8_t, 256> lower_{};
};

// Croatian alphabetical order over windows-1250 bytes: a weight per byte so
// that comparing weights byte by byte sorts A < B < C < Č < Ć < D < Đ < E ...
// < S < Š < T ... < Z < Ž, case-insensitively, with digits before letters.
// This is the order of the collation table the program's settings file
// carries; keys made with it are only for sorting, never shown.
//
// Weights rise in groups: control characters and blanks (including the
// no-break space and soft hyphen), then punctuation and other symbols in byte
// order, then the digits, then the letters. Upper and lower case of a letter
// weigh the same. Accented letters that are not letters of the Croatian
// alphabet (á, ä, ç, ł, ś, ...) come right after their base letter; the
// Croatian letters Č Ć Đ Š Ž follow all of those (C Ç Č Ć D). A table of one
// weight per byte cannot see the digraphs dž, lj and nj: they sort as their
// two letters (nj between ni and nk, not after n).
//
// `dbase_cp1250` is the order the other dBase programs of the family keep
// windows-1250 index keys in (their Croatian code page): every byte in byte
// order, except that Č Ć follow C, Đ follows D, Š follows S and Ž follows Z,
// and č ć đ š ž likewise among the small letters. Capitals come before all
// small letters and other accented letters stand after every letter, by their
// byte. Its weights are a permutation of the bytes, so a key turns into its
// weights and back (`byte_of`); over ASCII it is plain byte order.
class collation {
 public:
  static const collation& croatian();
  static const collation& dbase_cp1250();
  // The sort key of windows-1250 text: one weight byte per input byte.
  std::string key(std::string_view cp1250) const;
  uint8_t weight(char c) const { return weights_[static_cast<uint8_t>(c)]; }
  // The byte of a weight, for collations whose weights are a permutation.
  char byte_of(uint8_t w) const { return static_cast<char>(bytes_[w]); }
  const std::array<uint8_t, 256>& weights() const { return weights_; }

 private:
  collation() = default;
  std::array<uint8_t, 256> weights_{};
  std::array<uint8_t, 256> bytes_{};
};

// Reads one UTF-8 sequence at `pos` (which must be before the end),
// advancing past it. A malformed one (stray or missing continuation bytes,
// overlong forms, surrogates, beyond U+10FFFF) gives U+FFFD and advances by
// one byte.
char32_t next_code_point(std::string_view utf8, size_t& pos);
// Appends the UTF-8 form of a code point; U+FFFD for surrogates and values
// beyond U+10FFFF.
void append_utf8(std::string& out, char32_t cp);

}  // namespace platform
