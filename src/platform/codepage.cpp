#include "platform/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <iconv.h>

namespace platform {

namespace {

// windows-1250 from byte 0x80 on (below it ASCII), the page of nearly every
// table: kept here, so that the first table opened does not load the C
// library's conversion modules to build it. The bytes the page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) stand for themselves, as below.
constexpr char32_t windows_1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const char* iconv_name(int number) {
  switch (number) {
    case 1252:
      return "CP1252";
    case 852:
      return "CP852";
    case 437:
      return "CP437";
    case 850:
      return "CP850";
    default:
      return "CP1250";
  }
}

// Upper and lower case for ASCII, Latin-1 and Latin Extended-A: every letter
// these pages hold. Turkish dotted and dotless i are left alone, since their
// pairing crosses into ASCII and would not round-trip.
char32_t upper_of(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137 && c != 0x131 && (c & 1)) return c - 1;
  if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
  if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
  if (c >= 0x17A && c <= 0x17E && !(c & 1)) return c - 1;
  return c;
}

char32_t lower_of(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x137 && c != 0x130 && !(c & 1)) return c + 1;
  if (c >= 0x139 && c <= 0x148 && (c & 1)) return c + 1;
  if (c >= 0x14A && c <= 0x177 && !(c & 1)) return c + 1;
  if (c >= 0x179 && c <= 0x17D && (c & 1)) return c + 1;
  return c;
}

// Strict decoding: ok is false for anything that is not well-formed UTF-8.
char32_t decode_utf8(std::string_view s, size_t& pos, bool& ok) {
  ok = true;
  auto b0 = static_cast<uint8_t>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int len;
  char32_t cp, min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    len = 0, cp = 0, min = 0;
  }
  if (len == 0 || pos + len > s.size()) {
    ok = false;
  } else {
    for (int i = 1; i < len; ++i) {
      auto b = static_cast<uint8_t>(s[pos + i]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
  }
  if (!ok) {
    ++pos;
    return 0xFFFD;
  }
  pos += len;
  return cp;
}

std::string code_point_name(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

const codepage& codepage::get(int number) {
  // Function-local statics: each page is built once, on first use, and the
  // language makes that safe when several threads ask at the same time.
  switch (number) {
    case 1252: {
      static const codepage page(1252);
      return page;
    }
    case 852: {
      static const codepage page(852);
      return page;
    }
    case 437: {
      static const codepage page(437);
      return page;
    }
    case 850: {
      static const codepage page(850);
      return page;
    }
    default: {
      static const codepage page(1250);
      return page;
    }
  }
}

codepage::codepage(int number) : number_(number) {
  if (number == 1250) {
    for (int b = 0; b < 256; ++b) decode_[b] = b < 0x80 ? b : windows_1250[b - 0x80];
  } else {
    decode_with_iconv();
  }
  finish_tables();
}

void codepage::decode_with_iconv() {
  iconv_t cd = iconv_open("UTF-32LE", iconv_name(number_));
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // glibc always carries these pages; without them every text of every
    // table would come out wrong, which is worse than stopping.
    std::fprintf(stderr, "iconv has no code page %s; the C library is incomplete\n",
                 iconv_name(number_));
    std::abort();
  }
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t in_left = 1, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t rc = iconv(cd, &inp, &in_left, &outp, &out_left);
    // A byte the page leaves undefined becomes the C1 control of the same
    // value, so a foreign table read and written back keeps it.
    if (rc == static_cast<size_t>(-1) || out_left != sizeof out - 4)
      decode_[b] = static_cast<char32_t>(b);
    else
      decode_[b] = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  }
  iconv_close(cd);
}

void codepage::finish_tables() {
  for (int b = 0; b < 256; ++b) encode_[b] = {decode_[b], static_cast<uint8_t>(b)};
  // Stable, so that a code point two bytes share (none of our pages has one)
  // would encode to the lower byte.
  std::stable_sort(encode_.begin(), encode_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });

  for (int b = 0; b < 256; ++b) {
    int up = encode(upper_of(decode_[b]));
    int low = encode(lower_of(decode_[b]));
    upper_[b] = static_cast<uint8_t>(up >= 0 ? up : b);
    lower_[b] = static_cast<uint8_t>(low >= 0 ? low : b);
  }
}

int codepage::encode(char32_t cp) const {
  if (cp < 0x80 && decode_[cp] == cp) return static_cast<int>(cp);
  auto it = std::lower_bound(encode_.begin(), encode_.end(), cp,
                             [](const auto& e, char32_t v) { return e.first < v; });
  return it != encode_.end() && it->first == cp ? it->second : -1;
}

std::string codepage::to_utf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  // Runs of bytes that stand for themselves go over whole.
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = i;
    while (j < bytes.size()) {
      const uint8_t b = static_cast<uint8_t>(bytes[j]);
      if (b >= 0x80 || decode_[b] != b) break;
      ++j;
    }
    out.append(bytes.data() + i, j - i);
    if (j == bytes.size()) break;
    append_utf8(out, decode_[static_cast<uint8_t>(bytes[j])]);
    i = j + 1;
  }
  return out;
}

result<std::string> codepage::from_utf8(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t at = pos;
    bool ok;
    char32_t cp = decode_utf8(utf8, pos, ok);
    if (!ok) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%02X", static_cast<uint8_t>(utf8[at]));
      return status(error_kind::invalid_input,
                    "Tekst nije ispravno zapisan (neispravan UTF-8 bajt " + std::string(buf) +
                        " na mjestu " + std::to_string(at + 1) + ").",
                    "utf-8 byte offset " + std::to_string(at));
    }
    int b = encode(cp);
    if (b < 0)
      return status(error_kind::invalid_input,
                    "Znak „" + std::string(utf8.substr(at, pos - at)) + "“ (" +
                        code_point_name(cp) + ") ne postoji u kodnoj stranici " +
                        std::to_string(number_) + ".",
                    "utf-8 byte offset " + std::to_string(at));
    out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string codepage::from_utf8_lossy(std::string_view utf8, char replacement) const {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    bool ok;
    char32_t cp = decode_utf8(utf8, pos, ok);
    int b = ok ? encode(cp) : -1;
    out.push_back(b >= 0 ? static_cast<char>(b) : replacement);
  }
  return out;
}

const collation& collation::croatian() {
  static const collation c = [] {
    const codepage& page = codepage::cp1250();
    // The letters in sort order, lower case; each takes the next weight, and
    // its upper case (through the page) the same one.
    constexpr std::string_view letters =
        "aáâăäąbcçčćdďđeéęëěfghiíîjklĺľłmnńňoóôőöpqrŕřsśşßštţťuúůűüvwxyýzźżž";
    std::array<char32_t, 96> order{};
    size_t count = 0;
    for (size_t pos = 0; pos < letters.size();) order[count++] = next_code_point(letters, pos);

    collation t;
    std::array<bool, 256> done{};
    int next = 0;
    auto give = [&](int b, int w) {
      t.weights_[b] = static_cast<uint8_t>(w);
      done[b] = true;
    };
    // Each byte's letter, looked up once.
    std::array<int, 256> letter_of{};
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = page.code_point(page.lower(static_cast<char>(b)));
      letter_of[b] = -1;
      for (size_t i = 0; i < count && letter_of[b] < 0; ++i)
        if (order[i] == cp) letter_of[b] = static_cast<int>(i);
    }
    auto letter_index = [&](int b) { return letter_of[b]; };
    for (int b = 0; b < 256; ++b) {
      char32_t cp = page.code_point(static_cast<char>(b));
      if (cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD) give(b, next++);
    }
    for (int b = 0; b < 256; ++b)
      if (!done[b] && !(b >= '0' && b <= '9') && letter_index(b) < 0) give(b, next++);
    for (int b = '0'; b <= '9'; ++b) give(b, next++);
    for (size_t i = 0; i < count; ++i) {
      bool used = false;
      for (int b = 0; b < 256; ++b)
        if (!done[b] && letter_index(b) == static_cast<int>(i)) {
          t.weights_[b] = static_cast<uint8_t>(next);
          used = true;
        }
      if (used) ++next;
    }
    return t;
  }();
  return c;
}

const collation& collation::dbase_cp1250() {
  static const collation c = [] {
    // Each Croatian letter goes right after its base letter, in this order.
    struct moved {
      uint8_t after;
      uint8_t letters[2];
    };
    constexpr moved moves[] = {
        {'C', {0xC8, 0xC6}}, {'D', {0xD0, 0}}, {'S', {0x8A, 0}}, {'Z', {0x8E, 0}},
        {'c', {0xE8, 0xE6}}, {'d', {0xF0, 0}}, {'s', {0x9A, 0}}, {'z', {0x9E, 0}},
    };
    std::array<bool, 256> is_moved{};
    for (const auto& m : moves)
      for (uint8_t b : m.letters)
        if (b) is_moved[b] = true;
    collation t;
    int next = 0;
    auto give = [&](int b) {
      t.weights_[static_cast<size_t>(b)] = static_cast<uint8_t>(next);
      t.bytes_[static_cast<size_t>(next)] = static_cast<uint8_t>(b);
      ++next;
    };
    for (int b = 0; b < 256; ++b) {
      if (is_moved[static_cast<size_t>(b)]) continue;
      give(b);
      for (const auto& m : moves)
        if (m.after == b)
          for (uint8_t l : m.letters)
            if (l) give(l);
    }
    return t;
  }();
  return c;
}

std::string collation::key(std::string_view cp1250) const {
  std::string k(cp1250.size(), '\0');
  for (size_t i = 0; i < cp1250.size(); ++i)
    k[i] = static_cast<char>(weights_[static_cast<uint8_t>(cp1250[i])]);
  return k;
}

char32_t next_code_point(std::string_view utf8, size_t& pos) {
  bool ok;
  return decode_utf8(utf8, pos, ok);
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace platform
