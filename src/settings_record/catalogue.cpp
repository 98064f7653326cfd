/*
 * Turns the entries of catalogue.def into one table and reads or sets the members of a record
 * through it. Each entry carries a pointer to its member, and std::visit picks the conversion by
 * that member's type, so no function here needs a branch per setting. Lookup by name goes through
 * a map of pointers into the table; text_setting and number_setting combine that lookup with
 * value_of.
 */
#include "settings_record/catalogue.h"

#include <type_traits>
#include <unordered_map>

#include "platform/text.h"

namespace settings {

namespace detail {

platform::decimal number_default(std::string_view text) {
  // The catalogue's defaults are literals known to parse; a typo there is
  // caught by the tests that compare every default, not at run time.
  return platform::decimal::parse(text).value_or(platform::decimal());
}

}  // namespace detail

namespace {

std::vector<setting_info> build() {
  std::vector<setting_info> out;
// Each macro turns one line of the catalogue into an entry. `#n` gives the name as a literal,
// which lives as long as the program, so the entry's string_view stays valid. `&record::n` stops
// the build when the record has no such member, and its type selects the alternative of the
// variant.
#define KOR_TEXT(n, d) out.push_back({#n, setting_kind::text, d, &record::n});
#define KOR_BLANKS(n, c) out.push_back({#n, setting_kind::text, std::string(c, ' '), &record::n});
#define KOR_NUMBER(n, d) out.push_back({#n, setting_kind::number, d, &record::n});
#define KOR_FLAG(n, d) out.push_back({#n, setting_kind::flag, (d) ? "yes" : "no", &record::n});
#define KOR_DATE(n, d) out.push_back({#n, setting_kind::day, d, &record::n});
#define KOR_SECRET(n) out.push_back({#n, setting_kind::secret, "", &record::n});
#define KOR_PASSWORD(n) out.push_back({#n, setting_kind::password, "", &record::n});
#define KOR_TRANSIENT(n) out.push_back({#n, setting_kind::transient, "", &record::n});
#include "settings_record/catalogue.def"
#undef KOR_TEXT
#undef KOR_BLANKS
#undef KOR_NUMBER
#undef KOR_FLAG
#undef KOR_DATE
#undef KOR_SECRET
#undef KOR_PASSWORD
#undef KOR_TRANSIENT
  return out;
}

const std::unordered_map<std::string, const setting_info*>& by_name() {
  // Holds addresses of the table's elements, which is sound because the table is constant once
  // built and never moves them. Should a name occur twice, emplace keeps the first.
  static const auto map = [] {
    std::unordered_map<std::string, const setting_info*> m;
    for (const auto& s : catalogue()) m.emplace(std::string(s.name), &s);
    return m;
  }();
  return map;
}

}  // namespace

const std::vector<setting_info>& catalogue() {
  static const std::vector<setting_info> table = build();
  return table;
}

const setting_info* find_setting(std::string_view name) {
  const auto& m = by_name();
  // Only the name asked for is lowered, so a name in the catalogue has to be in lower case to be
  // found: "KORTTV03" finds `korttv03`.
  auto it = m.find(platform::ascii_lower(name));
  return it == m.end() ? nullptr : it->second;
}

platform::mem_kind file_kind(setting_kind kind) {
  switch (kind) {
    case setting_kind::number:
      return platform::mem_kind::number;
    case setting_kind::flag:
      return platform::mem_kind::flag;
    case setting_kind::day:
      return platform::mem_kind::day;
    // Takes in texts, secrets, passwords and transients; a kind added to the enum without its own
    // case would also be a text.
    default:
      return platform::mem_kind::text;
  }
}

void assign_default(record& r, const setting_info& s, platform::date datod, platform::date datdo) {
  std::visit(
      [&](auto place) {
        using T = std::remove_reference_t<decltype(r.*place)>;
        if constexpr (std::is_same_v<T, std::string>) {
          r.*place = s.default_text;
        } else if constexpr (std::is_same_v<T, platform::decimal>) {
          r.*place = detail::number_default(s.default_text);
        } else if constexpr (std::is_same_v<T, bool>) {
          r.*place = s.default_text == "yes";
        } else {
          // The two words stand for the dates passed in; any other text, the empty one included,
          // gives an empty date.
          r.*place = s.default_text == "datod"   ? datod
                     : s.default_text == "datdo" ? datdo
                                                 : platform::date();
        }
      },
      s.place);
}

record defaults(platform::date datod, platform::date datdo) {
  // The other defaults come from the record's own construction, not from the catalogue;
  // assign_default is what reads them from there.
  record r;
  r.korkomidatod = datod;
  r.korkomidatdo = datdo;
  return r;
}

platform::mem_value value_of(const record& r, const setting_info& s) {
  return std::visit(
      [&](auto place) -> platform::mem_value {
        using T = std::remove_cvref_t<decltype(r.*place)>;
        // The record is const here, so `r.*place` is const too. The type must lose its const as
        // well as its reference, or none of these comparisons would match.
        if constexpr (std::is_same_v<T, std::string>)
          return platform::mem_value::of_text(r.*place);
        else if constexpr (std::is_same_v<T, platform::decimal>)
          return platform::mem_value::of_number(r.*place);
        else if constexpr (std::is_same_v<T, bool>)
          return platform::mem_value::of_flag(r.*place);
        else
          return platform::mem_value::of_day(r.*place);
      },
      s.place);
}

bool assign(record& r, const setting_info& s, const platform::mem_value& v) {
  // The visit below picks the field of `v` by the member's type, not by `v.kind`. This test makes
  // that field the filled one, as long as an entry's kind and its member agree. A flag offered to
  // a number setting is refused here.
  if (v.kind != file_kind(s.kind)) return false;
  std::visit(
      [&](auto place) {
        using T = std::remove_reference_t<decltype(r.*place)>;
        if constexpr (std::is_same_v<T, std::string>)
          r.*place = v.text;
        else if constexpr (std::is_same_v<T, platform::decimal>)
          r.*place = v.number;
        else if constexpr (std::is_same_v<T, bool>)
          r.*place = v.flag;
        else
          r.*place = v.day;
      },
      s.place);
  return true;
}

const std::vector<std::string>& arkortt() {
  // Settings store a position counted from 1, so 4 means list[3], "izlazni računi". Reordering or
  // inserting entries would change the meaning of numbers already saved; new ones belong at the
  // end.
  static const std::vector<std::string> list = {
      "temeljnica / nalog", "blagajna ",        "blagajna 2",       "izlazni računi",
      "ulazni računi",      "ulazni računi 2",  "ulazni računi 3",  "ulazni računi 4",
      "izlazni računi 2",   "izlazni računi 3", "izlazni računi 4",
  };
  return list;
}

std::string text_setting(const record& r, std::string_view name) {
  const auto* s = find_setting(name);
  if (!s) return {};
  auto v = value_of(r, *s);
  // Secrets and passwords are texts here as well, so the result can be a secret in plain form. A
  // setting of another kind gives the same empty text as an unknown name.
  return v.kind == platform::mem_kind::text ? v.text : std::string();
}

int64_t number_setting(const record& r, std::string_view name) {
  const auto* s = find_setting(name);
  if (!s) return 0;
  auto v = value_of(r, *s);
  // A flag, date or text setting gives 0 just as an unknown name does, so a 0 does not show that
  // the setting exists.
  return v.kind == platform::mem_kind::number ? platform::whole_part(v.number) : 0;
}

}  // namespace settings
