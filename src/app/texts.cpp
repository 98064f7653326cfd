/*
 * Turns amounts, dates, counters and codes into text, and picks list cell colours. Amounts are
 * rounded first and formatted second, which lets the tests for a blank result look at the rounded
 * value where that matters. Counters share one padding helper, and number words are put together
 * from tables indexed by digit. The letter repairs work on UTF-8, so whole sequences are matched
 * and never halves of a letter. No function keeps state between calls; the only shared data are
 * constant tables.
 */
#include "app/texts.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/currency.h"
#include "platform/dbf/record.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace app {

namespace {

using platform::decimal;

// The amount at `places` decimals, grouped the Croatian way. A value that
// rounds to zero carries no sign, so -0.004 is "0,00" like 0.004.
std::string grouped(const decimal& v, int places) {
  return v.rounded(places).format(places, ',', '.');
}

// Puts `zeros` zeros in front and keeps the last `keep` characters: 7 with 3 and 3 becomes "0007",
// then "007". Callers pass at least as many zeros as they keep, so the text is never too short.
std::string padded(int64_t n, int zeros, int keep) {
  // Must come before the cast below, where a negative count of zeros would turn into a huge size.
  if (keep <= 0) return {};
  std::string text = std::string(static_cast<size_t>(zeros), '0') + std::to_string(n);
  if (static_cast<int>(text.size()) > keep) text.erase(0, text.size() - static_cast<size_t>(keep));
  return text;
}

// Word lists, indexed by the digit.
constexpr std::string_view units[] = {"",    "jedan", "dva",   "tri",  "četiri",
                                      "pet", "šest",  "sedam", "osam", "devet"};
// Entries 0 and 1 are empty: a tens digit of 1 is written from `teens` instead.
constexpr std::string_view tens[] = {"",        "",         "dvadeset",   "trideset",  "četrdeset",
                                     "pedeset", "šezdeset", "sedamdeset", "osamdeset", "devedeset"};
// Indexed by the units digit, so entry 3 is thirteen.
constexpr std::string_view teens[] = {"deset",     "jedanaest", "dvanaest", "trinaest",
                                      "četrnaest", "petnaest",  "šesnaest", "sedamnaest",
                                      "osamnaest", "devetnaest"};
constexpr std::string_view hundreds[] = {"",       "sto",   "dvjesto",  "tristo",  "četiristo",
                                         "petsto", "šesto", "sedamsto", "osamsto", "devetsto"};
// Thousands take the feminine forms; "tisuće" after 2 to 4, "tisuća" else.
constexpr std::string_view thousands[] = {
    "",          "jednatisuća", "dvijetisuće", "tritisuće",  "četiritisuće",
    "pettisuća", "šesttisuća",  "sedamtisuća", "osamtisuća", "devettisuća"};
constexpr std::string_view millions[] = {"",
                                         "milijun",
                                         "dvamilijuna",
                                         "trimilijuna",
                                         "četirimilijuna",
                                         "petmilijuna",
                                         "šestmilijuna",
                                         "sedammilijuna",
                                         "osammilijuna",
                                         "devetmilijuna"};

// Tens and units of a two-digit number; the teens stand for both.
void two_digits(std::string& out, int t, int u) {
  // Both digits must be 0 to 9, as they index the tables. A zero adds nothing here: 05 gives
  // "pet", 50 "pedeset" and 00 no text.
  if (t == 1) {
    out += teens[u];
    return;
  }
  out += tens[t];
  out += units[u];
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement is not searched again. `from`
  // must not be empty, or the loop would not end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

bool utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the byte there
// does not begin one.
size_t utf8_length(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 110 starts two bytes, 1110 three, 11110 four.
  // A continuation byte standing alone matches none and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text counts as malformed, which also keeps the loop below
  // inside the text.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if (!utf8_continuation(static_cast<unsigned char>(s[i + k]))) return 0;
  return n;
}

}  // namespace

std::string zarez(const decimal& v) { return grouped(v, 2); }

size_t zarez(const decimal& v, char* out) { return v.rounded(2).format_to(out, 2, ',', '.'); }

std::string zarez00(const decimal& v) {
  if (v.is_zero()) return std::string(10, ' ');
  return grouped(v, 2);
}

std::string zarez3(const decimal& v) { return grouped(v, 3); }

std::string zarez0(const decimal& v) {
  decimal whole = v.rounded(0);
  // Tested after rounding, so 0.4 is blank too, unlike in zarez00.
  if (whole.is_zero()) return " ";
  std::string plain = whole.to_string(0);
  // 123456789012 has twelve characters and gets its points; -123456789012 has thirteen with the
  // minus and stays plain.
  if (plain.size() >= 13) return plain;
  return whole.format(0, ',', '.');
}

std::string zarez1(const decimal& v) {
  decimal tenths = v.rounded(1);
  if (tenths.is_zero()) return " ";
  return tenths.format(1, ',', '.');
}

std::string datum_ispisa(platform::date d) {
  if (d.empty()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year());
  return buf;
}

std::string matibroj3(int64_t n) { return padded(n, 2, 2); }
std::string matibroj33(int64_t n) { return padded(n, 3, 3); }
std::string matibroj1(int64_t n) { return padded(n, 4, 4); }

std::string matibroj4(int64_t n) {
  std::string text = std::to_string(n);
  return text.size() < 4 ? padded(n, 4, 4) : text;
}

// One zero more than the width is always enough: 5 at width 3 becomes "00005", then "005".
std::string matibrojuni(int64_t n, int width) { return padded(n, width + 1, width); }

// With the day in front these texts do not sort by time: 01.02.2026 comes before 31.01.2026.
std::string dejttajm(const platform::date_time& at) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d%02d%02d%02d", at.day.day(), at.day.month(),
                at.day.year(), at.time.hour, at.time.minute, at.time.second);
  return buf;
}

std::string dejttajm(platform::env& env) { return dejttajm(env.now()); }

std::string slovima(const decimal& v) {
  // The amount in hundredths, as the digits of a field of seven integer
  // places and two decimals; beyond that there are no words.
  std::optional<int64_t> hundredths = (v.rounded(2) * decimal(100)).rounded(0).to_int64();
  // The limit is 10,000,000.00 in hundredths. It is tested after rounding, so 9999999.995 is
  // already written in figures; below it, nine digits are enough.
  if (!hundredths || *hundredths >= 1000000000 || *hundredths <= -1000000000) return zarez(v);
  int64_t n = *hundredths < 0 ? -*hundredths : *hundredths;

  int d[9];
  // Filled from the back with leading zeros, so each place has a fixed index: 1234.56 is 123456
  // hundredths and gives 0 0 0 1 2 3 4 5 6.
  for (int i = 8; i >= 0; --i) {
    d[i] = static_cast<int>(n % 10);
    n /= 10;
  }
  // d[0] millions .. d[6] units, d[7] tenths, d[8] hundredths.
  std::string out;
  out += millions[d[0]];
  out += hundreds[d[1]];
  // Ten to nineteen thousand take the teens word: 12000 gives "dvanaesttisuća".
  if (d[2] == 1) {
    out += teens[d[3]];
    out += "tisuća";
  } else {
    // For 21000 the tens word is followed by "jednatisuća". For 20000 the units digit is 0, so
    // "tisuća" is added alone, and for 1000000 all three digits are 0 and nothing is written.
    out += tens[d[2]];
    if (d[3] != 0)
      out += thousands[d[3]];
    else if (d[1] != 0 || d[2] != 0)
      out += "tisuća";
  }
  out += hundreds[d[4]];
  if (d[5] == 1) {
    out += teens[d[6]];
  } else {
    out += tens[d[5]];
    // The blank a zero units digit leaves is part of what callers expect.
    out += d[6] == 0 ? std::string_view(" ") : units[d[6]];
  }
  // Whole amounts end without any word for the decimals, while 0.05 gives the blank of the zero
  // units digit and then "pet".
  two_digits(out, d[7], d[8]);
  return out;
}

int64_t numeric_value(std::string_view code) {
  std::string t = platform::trimmed(code);
  int64_t v = 0;
  bool neg = !t.empty() && t[0] == '-';
  // Stops at the first character that is not a digit: "-12/3" gives -12, and "+5" gives 0 because
  // a plus is not accepted.
  for (size_t i = neg ? 1 : 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    // Stops while one more digit is still sure to fit, so an overlong code gives the value of its
    // leading digits instead of overflowing.
    if (v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (t[i] - '0');
  }
  return neg ? -v : v;
}

std::string folder(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> letters[] = {
      {"š", "s"}, {"đ", "d"}, {"č", "c"}, {"ć", "c"}, {"ž", "z"},
      {"Š", "S"}, {"Đ", "D"}, {"Č", "C"}, {"Ć", "C"}, {"Ž", "Z"},
  };
  std::string out;
  // Going byte by byte is enough: the bytes of a multi-byte UTF-8 letter are 0x80 or higher and
  // never equal the ASCII characters removed here.
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // Blanks anywhere go, so trimming first changes nothing. Control
    // characters have no place in a file name either.
    if (u < 0x20 || u == 0x7F || c == ' ') continue;
    switch (c) {
      case '"':
      case '\'':
      case ',':
      case '.':
      case '/':
      case '*':
      case '\\':
        // Continues the for loop, not the switch, so the character is left out.
        continue;
      default:
        out += c;
    }
  }
  // Works on the finished text, where each Croatian letter is still a whole sequence: "Đurđa"
  // gives "Durda". Letters outside the table keep their marks.
  for (const auto& [from, to] : letters) replace_all(out, from, to);
  return out;
}

std::string nslova(std::string_view text) {
  std::string out;
  // Leaves a quarter to spare, since a one-byte sign can become a two-byte letter.
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_length(text, i);
    // A malformed byte is taken alone, so the loop moves on and the text after it is still read
    // properly.
    std::string_view ch = text.substr(i, n == 0 ? 1 : n);
    std::string_view to = ch;
    if (n == 0) {
      // A stray byte: the file was passed on without decoding.
      switch (static_cast<unsigned char>(ch[0])) {
        case 0xA9:
          to = "Š";
          break;
        case 0xBE:
          to = "ž";
          break;
        case 0xAE:
          to = "Ž";
          break;
        default:
          break;
      }
    } else if (n == 1) {
      // The signs are replaced wherever they stand, so a real pair of brackets changes as well:
      // "[1]" becomes "Š1Ć".
      switch (ch[0]) {
        case '[':
          to = "Š";
          break;
        case ']':
          to = "Ć";
          break;
        case '^':
          to = "Č";
          break;
        case '\\':
          to = "Đ";
          break;
        case '@':
          to = "Ž";
          break;
        case '{':
          to = "š";
          break;
        case '}':
          to = "ć";
          break;
        case '~':
          to = "č";
          break;
        case '|':
          to = "đ";
          break;
        case '`':
          to = "ž";
          break;
        default:
          break;
      }
    } else if (ch == "©") {  // A9 read as windows-1250
      to = "Š";
    } else if (ch == "ľ") {  // BE
      to = "ž";
    } else if (ch == "®") {  // AE
      to = "Ž";
    }
    out += to;
    // Moves on by the length of the source character; the replacement may be longer.
    i += ch.size();
  }
  return out;
}

std::string uuid_text(std::array<uint8_t, 16> bytes) {
  // The upper half of byte 6 becomes 4: 0xFF turns into 0x4F. The array is a copy, so the caller's
  // bytes stay as they were.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The two top bits become 10, so this byte's first digit is 8, 9, A or B.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0x0F];
  }
  return out;
}

platform::result<std::string> uuid() {
  // The key generator is the platform's one door to the system's random
  // source; half of a fresh key is as random as any 16 bytes can be.
  auto key = platform::secret_key::random();
  // Passes the error on before the key is read.
  if (!key.ok()) return key.error();
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = key->bytes()[i];
  return uuid_text(bytes);
}

rgb colour_of(const decimal& number) {
  // A number without an int64 form counts as 0, which is black. For 16777136, hexadecimal FFFFB0,
  // the result is red 176, green 255, blue 255.
  int64_t n = number.rounded(0).to_int64().value_or(0);
  return {static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
          static_cast<int>((n >> 16) & 0xFF)};
}

rgb dynbc(int n, const dynbc_row& row, const dynbc_settings& s) {
  constexpr rgb white{255, 255, 255};
  constexpr rgb grey{222, 222, 222};
  constexpr rgb red{255, 0, 0};
  if (row.deleted) return {0, 0, 0};
  switch (n) {
    case 1:
    case 2: {
      // Found anywhere in the status text, but only in capitals.
      if (row.kojistaterac.find("REJECTED") != std::string::npos) return red;
      return n == 1 ? white : colour_of(s.boja4);
    }
    case 3: {
      // A setting other than 1 or 2 leaves this false, so the cell stays white. With 2 the
      // difference must be exactly zero: 100 paid with 120 gives -20 and is not settled.
      bool settled = false;
      if (s.korsaldokur == decimal(1))
        settled = row.aldo.is_zero();
      else if (s.korsaldokur == decimal(2))
        settled = (row.svotaufa - row.placeno).is_zero();
      return settled ? grey : white;
    }
    case 5: {
      bool settled = false;
      if (s.korsaldokir == decimal(1))
        settled = row.stanjeifa.rounded(2).is_zero();
      else if (s.korsaldokir == decimal(2))
        settled = (row.svotaifa - row.placeno).is_zero();
      return settled ? grey : white;
    }
    case 4:
    case 6:
      return colour_of(s.boja4);
    default:
      return white;
  }
}

std::string izostavljeno_bez_datuma(int64_t broj, const platform::decimal& duguje,
                                    const platform::decimal& potrazuje) {
  if (broj == 0) return {};
  return "Izostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): " + std::to_string(broj) +
         ", duguje " + zarez(duguje) + ", potražuje " + zarez(potrazuje) + ".";
}

std::string iznos_s_valutom(const platform::decimal& v, std::string_view korgodina,
                            platform::date datum) {
  // The year only chooses the sign; the amount itself is not converted.
  return zarez(v) + " " + std::string(valuta_oznaka_godine(godina_valute(korgodina, datum)));
}

std::string u_rijecima(const platform::status& st) {
  const std::string field = platform::dbf::overflowing_field(st);
  // An empty name means the status is not about a number too large for its field.
  if (field.empty()) return st.message();
  static const std::pair<std::string_view, std::string_view> words[] = {
      {"kol", "Količina je prevelika."},
      {"kolicina", "Količina je prevelika."},
      {"cijena", "Cijena je prevelika."},
      {"cijenabp", "Cijena bez poreza je prevelika."},
      {"rabat", "Rabat je prevelik."},
      {"porez", "Stopa PDV-a je prevelika."},
      {"zanaplatu", "Iznos za naplatu je prevelik."},
  };
  for (const auto& [name, text] : words)
    if (field == name) return std::string(text);
  // A field outside the table is named as it stands.
  return "Iznos je prevelik za polje „" + field + "“.";
}

}  // namespace app
