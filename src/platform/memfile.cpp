/*
 * Turns the bytes of a memory-variable file into a list of named values and back. Reading walks
 * the bytes once with a single position: a header, a long name if the header's name is empty, then
 * the value, until the end mark stands where a header would begin. The first error ends the walk
 * and drops what was read so far. Writing checks each variable before adding its bytes, so a
 * refusal yields no bytes either. Both directions share the name rule, the header offsets and the
 * limit of 15 digits. Loading and saving wrap these two with file access.
 */
#include "platform/memfile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr size_t header_size = 32;
// The name field is bytes 0 to 10, ten characters and a NUL, with the type right behind it at
// offset 11.
constexpr size_t short_name_max = 10;
constexpr char end_mark = 0x1A;

// Header offsets.
constexpr size_t at_type = 11;
constexpr size_t at_length = 16;    // text: length with the NUL, 16 bits; number: width
constexpr size_t at_decimals = 17;  // number: decimals

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
// Takes one character. Inside this namespace it hides the string version of the same name, which
// is why calls for whole strings spell out platform::.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Letters here are ASCII only, so a name with "č" fails. A digit is accepted from the second
// character on: "a1" passes, "1a" does not.
bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > mem_max_name) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = ascii_lower(name[i]);
    bool letter = (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

// Low byte first: 2C 01 gives 300. The casts to uint8_t keep bytes above 127 from turning negative
// before they are joined. The caller must have checked that both bytes exist.
uint16_t get_u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Starts from the highest byte, at + 7, so the result does not depend on the byte order of the
// machine. put_double is its mirror image.
double get_double(std::string_view b, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<uint8_t>(b[at + i]);
  return std::bit_cast<double>(bits);
}

void put_double(std::string& out, double v) {
  auto bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Digits from the first to the last that is not 0 (0 has none): what a
// double must carry for the value to come back.
int significant_digits(const decimal& d) {
  // Counts on the unscaled integer: 1050.00 has units 105000, loses its trailing zeros to become
  // 105, and counts as 3 digits.
  __int128 u = d.units();
  if (u < 0) u = -u;
  while (u != 0 && u % 10 == 0) u /= 10;
  int n = 0;
  while (u != 0) {
    u /= 10;
    ++n;
  }
  return n;
}

// The stored double as a decimal of 15 significant digits, with at least
// `decimals` places. Nothing for NaN, infinities and values beyond 10^38.
std::optional<decimal> number_of(double v, int decimals) {
  if (!std::isfinite(v)) return std::nullopt;
  // The decimals come from a byte of the file and can be as high as 255, so they are capped at
  // what a decimal can hold.
  int places = decimals > decimal::max_scale ? decimal::max_scale : decimals;
  // Zero has no leading digit to scale by, so it is answered here; negative zero compares equal
  // and comes out as plain zero.
  if (v == 0) return decimal::from_units(0, places);
  // Scientific form with 14 digits after the point: exactly 15 significant
  // digits, correctly rounded from the binary value.
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, mem_number_digits - 1);
  if (r.ec != std::errc()) return std::nullopt;
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  size_t e = s.find('e');
  if (e == std::string_view::npos) return std::nullopt;
  // Collects the 15 digits without the point. For 1234.5 the text is "1.23450000000000e+03": mant
  // is 123450000000000, exp is 3 and the scale becomes 14 - 3 = 11.
  __int128 mant = 0;
  for (char c : s.substr(0, e))
    if (c != '.') mant = mant * 10 + (c - '0');
  int exp = 0;
  std::string_view es = s.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus, so "+03" would fail to parse and leave exp
  // at 0.
  if (!es.empty() && es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  // mant * 10^(exp - 14); from_units multiplies for a negative scale and
  // gives the overflow value when that does not fit.
  decimal d = decimal::from_units(negative ? -mant : mant, mem_number_digits - 1 - exp);
  if (d.overflowed()) return std::nullopt;
  // Drops the zeros that the fixed 15 digits brought along, so 2.50000000000000 becomes 2.5 before
  // the recorded decimals are applied.
  d = d.normalized();
  // The file's decimals only add trailing zeros ("2.50"); they never cut
  // digits, since older writers record the decimals of the display setting.
  if (d.scale() < places) d = d.rounded(places);
  return d;
}

// Reads one file, once. It keeps a view of the bytes, which must outlive it, but its own copy of
// the label.
class mem_reader {
 public:
  mem_reader(std::string_view bytes, std::string_view label)
      : b_(bytes), label_(label.empty() ? std::string("varijabli") : std::string(label)) {}

  result<mem_variables> run() {
    mem_variables out;
    std::set<std::string> seen;
    for (;;) {
      // Tested before each variable, so an empty input is damaged too. A file holding just the end
      // mark is a valid empty list.
      if (pos_ >= b_.size()) return damaged("no end mark 0x1A (file cut short)");
      if (b_[pos_] == end_mark) break;
      auto v = variable();
      if (!v) return v.error();
      // Names are already lower-case here, so two spellings that differ in case count as the same
      // variable.
      if (!seen.insert(v->first).second) return damaged("variable " + v->first + " twice");
      out.push_back(std::move(*v));
    }
    // Old DOS tools pad files with end marks; anything else after the mark is
    // not ours.
    for (size_t i = pos_; i < b_.size(); ++i)
      if (b_[i] != end_mark) {
        pos_ = i;
        return damaged("bytes after the end mark");
      }
    return out;
  }

 private:
  // Reports the current position, so callers move pos_ to the place at fault before calling where
  // it has already gone past it.
  status damaged(const std::string& detail) const {
    return status(error_kind::damaged,
                  "Datoteka " + label_ + " je oštećena i ne može se pročitati.",
                  label_ + ": byte " + std::to_string(pos_) + ": " + detail);
  }

  // The subtraction cannot wrap: pos_ advances only after this check has passed for the same
  // number of bytes, so it never exceeds the size.
  bool have(size_t n) const { return b_.size() - pos_ >= n; }

  // Reads one header and its value and leaves pos_ on the byte after them, where run() expects the
  // next header or the end mark. An end mark byte inside a value is stepped over by length and
  // ends nothing.
  result<std::pair<std::string, mem_value>> variable() {
    size_t start = pos_;
    if (!have(header_size)) return damaged("variable header cut short");
    std::string_view h = b_.substr(pos_, header_size);
    pos_ += header_size;

    std::string name;
    if (h[0] != '\0') {
      size_t n = 0;
      while (n <= short_name_max && h[n] != '\0') ++n;
      // Reaching 11 means that no NUL was found in the whole name field.
      if (n > short_name_max) return damaged("name without its NUL");
      name = platform::ascii_lower(h.substr(0, n));
    } else {
      // Long-name form: the header's name is empty and the name follows it,
      // after its 16-bit length.
      if (!have(2)) return damaged("long name length cut short");
      size_t n = get_u16(b_, pos_);
      pos_ += 2;
      if (!have(n)) return damaged("long name cut short");
      name = platform::ascii_lower(b_.substr(pos_, n));
      pos_ += n;
    }
    if (!valid_name(name)) {
      pos_ = start;
      return damaged("bad variable name");
    }

    // FoxPro sets the high bit and writes the long-name form in lower case;
    // dBase writes plain capitals. The letter alone decides.
    char type = ascii_upper(static_cast<char>(h[at_type] & 0x7F));
    mem_value v;
    switch (type) {
      case 'C': {
        size_t n = get_u16(h, at_length);
        // The length includes the NUL, so 0 is impossible in a sound file, and n - 1 below would
        // wrap around.
        if (n == 0) return damaged("text " + name + " without its NUL");
        if (!have(n)) return damaged("text " + name + " cut short");
        if (b_[pos_ + n - 1] != '\0') return damaged("text " + name + " not ended by NUL");
        v = mem_value::of_text(codepage::cp1250().to_utf8(b_.substr(pos_, n - 1)));
        pos_ += n;
        break;
      }
      case 'N': {
        if (!have(8)) return damaged("number " + name + " cut short");
        auto n = number_of(get_double(b_, pos_), static_cast<uint8_t>(h[at_decimals]));
        if (!n) return damaged("number " + name + " is not a number this program holds");
        v = mem_value::of_number(*n);
        pos_ += 8;
        break;
      }
      case 'L': {
        if (!have(1)) return damaged("yes/no " + name + " cut short");
        auto c = static_cast<uint8_t>(b_[pos_]);
        if (c > 1) return damaged("yes/no " + name + " neither 0 nor 1");
        v = mem_value::of_flag(c == 1);
        pos_ += 1;
        break;
      }
      case 'D': {
        if (!have(8)) return damaged("date " + name + " cut short");
        double jd = get_double(b_, pos_);
        // The range is tested before the cast, because converting a double that does not fit into
        // int64_t is undefined. A fraction is refused, not cut off.
        std::optional<date> d;
        if (std::isfinite(jd) && jd >= 0 && jd < 1e8 && std::floor(jd) == jd)
          d = date::from_julian(static_cast<int64_t>(jd));
        if (!d) return damaged("date " + name + " is no day");
        v = mem_value::of_day(*d);
        pos_ += 8;
        break;
      }
      // Known kinds are told apart from damage, since such a file may be sound. One of them still
      // ends the whole reading.
      case 'A':
      case 'T':
      case 'Y':
      case 'B':
      case 'O':
      case 'Q':
      case 'V':
      case 'W':
        pos_ = start;
        return status(error_kind::unsupported,
                      "Datoteka " + label_ + " sadrži varijablu " + name +
                          " vrste koju program ne čita (polje, datum s vremenom ili novac).",
                      label_ + ": byte " + std::to_string(start) + ": type " + type);
      default:
        pos_ = start;
        return damaged("unknown type of variable " + name);
    }
    return std::pair{std::move(name), std::move(v)};
  }

  std::string_view b_;
  std::string label_;
  size_t pos_ = 0;
};

status refuse(const std::string& name, const std::string& why) {
  return status(error_kind::invalid_input, "Varijabla " + name + " ne može se spremiti: " + why,
                "write_mem " + name);
}

}  // namespace

// Each of these four makers sets the kind together with the member that belongs to it; the other
// members keep their defaults.
mem_value mem_value::of_text(std::string utf8) {
  mem_value v;
  v.kind = mem_kind::text;
  v.text = std::move(utf8);
  return v;
}

mem_value mem_value::of_number(decimal n) {
  mem_value v;
  v.kind = mem_kind::number;
  v.number = n;
  return v;
}

mem_value mem_value::of_flag(bool yes) {
  mem_value v;
  v.kind = mem_kind::flag;
  v.flag = yes;
  return v;
}

mem_value mem_value::of_day(date d) {
  mem_value v;
  v.kind = mem_kind::day;
  v.day = d;
  return v;
}

bool operator==(const mem_value& a, const mem_value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case mem_kind::text:
      return a.text == b.text;
    case mem_kind::number:
      return a.number == b.number;
    case mem_kind::flag:
      return a.flag == b.flag;
    case mem_kind::day:
      return a.day == b.day;
  }
  // Reached only if kind holds a value outside the four named ones.
  return false;
}

result<mem_variables> read_mem(std::string_view bytes, std::string_view file_label) {
  return mem_reader(bytes, file_label).run();
}

result<std::string> write_mem(const mem_variables& vars) {
  std::string out;
  std::set<std::string> seen;
  for (const auto& [name, v] : vars) {
    if (!valid_name(name))
      return refuse(name,
                    "naziv smije imati do 254 slova, znamenke i podvlake i ne smije "
                    "počinjati znamenkom.");
    if (!seen.insert(platform::ascii_lower(name)).second)
      return refuse(name, "navedena je dvaput.");

    std::string upper(name);
    for (char& c : upper) c = ascii_upper(c);
    // "KORISNIK" with 8 characters fits the header; a name of 11 takes the long form, with the
    // header's name left all zeros as the sign for the reader.
    bool long_name = upper.size() > short_name_max;

    std::string value;
    char header[header_size] = {};
    char letter = 'C';
    switch (v.kind) {
      case mem_kind::text: {
        auto bytes = codepage::cp1250().from_utf8(v.text);
        if (!bytes) return refuse(name, bytes.error().message());
        // Measured after conversion, because "č" takes two bytes in UTF-8 but one in windows-1250.
        // With its NUL the longest text makes 65535, the most a 16-bit length can hold.
        if (bytes->size() > mem_max_text) return refuse(name, "tekst je predug.");
        value = std::move(*bytes);
        value += '\0';
        // Low byte first, as get_u16 reads it: a text of 299 bytes has size 300 with its NUL and
        // is stored as 2C 01.
        header[at_length] = static_cast<char>(value.size() & 0xFF);
        header[at_length + 1] = static_cast<char>(value.size() >> 8);
        break;
      }
      case mem_kind::number: {
        if (v.number.overflowed()) return refuse(name, "broj je izvan opsega.");
        if (significant_digits(v.number) > mem_number_digits)
          return refuse(name, "broj ima više od 15 značajnih znamenki.");
        letter = 'N';
        put_double(value, v.number.to_double());
        std::string shown = v.number.to_string();
        // The display width, held to 20. mem_reader does not use it for numbers.
        header[at_length] = static_cast<char>(shown.size() > 20 ? 20 : shown.size());
        // Brings the trailing zeros back on reading: 2.50 is stored as the double 2.5 with 2
        // decimals and returns as 2.50.
        header[at_decimals] = static_cast<char>(v.number.scale());
        break;
      }
      case mem_kind::flag:
        letter = 'L';
        value += v.flag ? '\1' : '\0';
        header[at_length] = 1;
        break;
      case mem_kind::day:
        letter = 'D';
        put_double(value, static_cast<double>(v.day.julian()));
        header[at_length] = 8;
        break;
    }
    if (long_name) letter = ascii_lower(letter);
    // A short-named text gets 0x43 | 0x80 = 0xC3, a long-named one 0xE3. The reader masks the high
    // bit off and ignores the case.
    header[at_type] = static_cast<char>(static_cast<uint8_t>(letter) | 0x80);
    if (!long_name) std::memcpy(header, upper.data(), upper.size());

    out.append(header, header_size);
    if (long_name) {
      out += static_cast<char>(upper.size() & 0xFF);
      out += static_cast<char>(upper.size() >> 8);
      out += upper;
    }
    out += value;
  }
  out += end_mark;
  return out;
}

// The pointer leads into `vars`, so it is valid only while that list lives and is not changed.
// Both sides are lowered, since a list built by hand may hold capitals.
const mem_value* find_mem(const mem_variables& vars, std::string_view name) {
  std::string key = platform::ascii_lower(name);
  for (const auto& [n, v] : vars)
    if (platform::ascii_lower(n) == key) return &v;
  return nullptr;
}

result<mem_variables> load_mem(env& e, const std::string& path) {
  // A settings file of another program of the family may be anything the
  // folder setting leads to.
  auto bytes = read_outside_file(e, path);
  if (!bytes) return bytes.error();
  return read_mem(*bytes, file_name(path));
}

// The bytes are complete before the file is touched, so a refused variable leaves the disk alone;
// the file's name is added to that error.
status save_mem(env& e, const std::string& path, const mem_variables& vars) {
  auto bytes = write_mem(vars);
  if (!bytes) return bytes.error().with_context(file_name(path));
  return e.write_file_atomic(path, *bytes);
}

}  // namespace platform
