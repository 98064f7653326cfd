/*
 * Holds loosely related helpers: settings and record fields read by name with a blank or zero
 * fallback, numbers and texts shaped for keys and display, and a lock guard. Numeric settings pass
 * through whole, and amount12 builds on right_aligned. Of these, begin_report and code_guard::take
 * can report a failure.
 */
#include "ledger/support.h"

#include <algorithm>

#include "platform/text.h"
#include "settings_record/catalogue.h"

namespace ledger::detail {

std::string trim(std::string_view s) {
  return std::string(platform::trim(s, platform::spaces_and_tabs));
}

std::string trim_right(std::string_view s) {
  return std::string(platform::trim_right(s, platform::spaces_and_tabs));
}

// Cuts the decimals off, so 2.9 gives 2; a number too large for 64 bits gives 0, which callers
// cannot tell from a real zero.
int64_t whole(const platform::decimal& d) {
  auto v = d.truncated(0).to_int64();
  return v ? *v : 0;
}

std::string text_setting(const settings::record& r, std::string_view name) {
  const auto* s = settings::find_setting(name);
  if (!s) return {};
  auto v = settings::value_of(r, *s);
  return v.kind == platform::mem_kind::text ? v.text : std::string();
}

int64_t number_setting(const settings::record& r, std::string_view name) {
  const auto* s = settings::find_setting(name);
  if (!s) return 0;
  auto v = settings::value_of(r, *s);
  return v.kind == platform::mem_kind::number ? whole(v.number) : 0;
}

size_t minimum_account_length(const settings::record& r) {
  switch (whole(r.korminnivo)) {
    case 1:
      return 4;
    case 2:
      return 5;
    default:
      return 0;
  }
}

std::string minimum_account_message(size_t minimum) {
  return "minimalna razina knjiženja je postavljena na " + std::to_string(minimum);
}

std::string number_key(const platform::decimal& v) {
  auto units = v.rounded(12).units();
  // Flipping the top bit puts negative numbers before positive ones: -1 unit becomes 7F FF and so
  // on, 0 becomes 80 00 and so on. The loop below writes the highest byte first, so comparing
  // bytes from the left compares the numbers.
  unsigned __int128 u =
      static_cast<unsigned __int128>(units) ^ (static_cast<unsigned __int128>(1) << 127);
  std::string out(16, '\0');
  for (int i = 15; i >= 0; --i, u >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
  return out;
}

platform::result<platform::html_page> begin_report(app::workspace& ws, const std::string& name,
                                                   const std::string& title, bool generator) {
  platform::html_options opt;
  opt.title = title;
  opt.generator = generator;
  opt.rules = platform::table_rules_of(static_cast<int>(whole(ws.settings.korcrte)));
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), name), opt);
}

std::string named_fields::text(std::string_view field) const {
  int i = r_.fields().find(field);
  return i < 0 ? std::string() : r_.text(i);
}

platform::decimal named_fields::number(std::string_view field) const {
  int i = r_.fields().find(field);
  return i < 0 ? platform::decimal() : r_.number(i);
}

platform::date named_fields::day(std::string_view field) const {
  int i = r_.fields().find(field);
  return i < 0 ? platform::date() : r_.day(i);
}

bool named_fields::flag(std::string_view field) const {
  int i = r_.fields().find(field);
  return i >= 0 && r_.flag(i);
}

platform::result<std::unique_ptr<code_guard>> code_guard::take(platform::dbf::table& t) {
  // A failed lock returns before a guard exists, so no destructor releases a lock that was not
  // obtained.
  if (auto st = t.lock_record(0); !st.ok()) return st;
  return std::unique_ptr<code_guard>(new code_guard(t));
}

// The destructor body runs before the members are destroyed, so this table's lock is released
// first and the one held by other_ after it.
code_guard::~code_guard() { (void)t_.unlock_record(0); }

}  // namespace ledger::detail

namespace ledger::detail {

std::string first_chars(std::string_view utf8, size_t n) {
  size_t i = 0, chars = 0;
  while (i < utf8.size() && chars < n) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length; a stray byte counts as one character, and the min below
    // stops at the end when a sequence is cut short. For "žiro" and n = 2 the steps are 2 bytes
    // and 1 byte, giving "ži".
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    i = std::min(utf8.size(), i + len);
    ++chars;
  }
  return std::string(utf8.substr(0, i));
}

std::string amount12(const platform::decimal& d) {
  return right_aligned(d.format(2, ',', '.'), 12);
}

std::string right_aligned(const std::string& s, size_t width) {
  // Counts characters, not bytes, so letters such as ž do not shorten the padding.
  const size_t n = platform::char_count(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

std::vector<std::string> unique_texts(std::vector<std::string> texts) {
  std::vector<std::string> out;
  for (auto& t : texts)
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
  return out;
}

}  // namespace ledger::detail
