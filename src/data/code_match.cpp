/*
 * Finds the records whose field holds a code by converting the code once to the table's page and
 * comparing it with the stored bytes. Most lookups build an exact_code, ask records_keyed for
 * candidates and test them with exact_code::holds, because a candidate may be deleted or hold
 * something else; when records_keyed answers false, they scan the table. record_holding scans
 * without asking an order, as it wants the first match in stored order and may accept deleted
 * records.
 */
#include "data/code_match.h"

#include <algorithm>

#include "data/listed_records.h"
#include "platform/env.h"
#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

std::optional<std::string> in_page(const platform::codepage& page, std::string_view utf8) {
  auto bytes = page.from_utf8(utf8);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::string upper_utf8(std::string_view utf8) {
  const auto& page = platform::codepage::cp1250();
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // next_code_point moves i past one character, so the loop has no step of its own: the two
    // UTF-8 bytes of č are taken as one piece.
    size_t from = i;
    (void)platform::next_code_point(utf8, i);
    std::string_view one = utf8.substr(from, i - from);
    auto b = page.from_utf8(one);
    if (b && b->size() == 1)
      out += page.to_utf8(std::string(1, page.upper((*b)[0])));
    else
      out += one;
  }
  return out;
}

// Blanks go from both ends, whereas exact_code keeps leading ones: " ab1 " becomes "AB1" here.
std::string loose_code(const platform::codepage& page, std::string_view raw) {
  return page.upper(platform::trim(raw, platform::field_padding));
}

platform::result<exact_code> exact_code::of(const dbf::table& t, std::string_view field,
                                            std::string_view code) {
  exact_code h;
  h.f = t.fields().find(field);
  if (h.f < 0)
    return status(
        error_kind::invalid_input,
        "Tablica " + platform::file_name(t.path()) + " nema polje " + std::string(field) + ".",
        t.path());
  // Trailing blanks are cut here and from the stored bytes in holds, so both sides compare alike.
  // An unset key is no error; it matches nothing.
  h.key = in_page(t.fields().page(), platform::trim_right(code, platform::field_padding));
  return h;
}

bool exact_code::holds(const dbf::record_view& r) const {
  return key && !r.deleted() && platform::trim_right(r.raw(f), platform::field_padding) == *key;
}

status each_holding_while(dbf::table& t, std::string_view field, std::string_view code,
                          const std::function<bool(const dbf::record_view&)>& visit) {
  auto held = exact_code::of(t, field, code);
  if (!held) return held.error();
  if (!held->key) return {};
  // A record that fails this test makes the visitors below return true, so the pass goes on; only
  // a false from visit ends it early.
  auto holds = [&](const dbf::record_view& r) { return held->holds(r); };
  // The records an order over the field names, each looked at as the pass
  // would; the pass when no order can name them for certain.
  std::vector<uint32_t> listed;
  auto keyed = t.records_keyed(field, *held->key, listed);
  if (!keyed) return keyed.error();
  if (*keyed)
    return each_listed(t, listed, [&](const dbf::record_view& r) { return !holds(r) || visit(r); });
  return t.scan([&](const dbf::record_view& r) { return !holds(r) || visit(r); });
}

platform::result<std::vector<uint32_t>> records_holding(dbf::table& t, std::string_view field,
                                                        std::string_view code) {
  auto wanted = exact_code::of(t, field, code);
  if (!wanted) return wanted.error();
  std::vector<uint32_t> out;
  if (!wanted->key) return out;
  auto holds = [&](const dbf::record_view& r) { return wanted->holds(r); };
  std::vector<uint32_t> listed;
  auto keyed = t.records_keyed(field, *wanted->key, listed);
  if (!keyed) return keyed.error();
  if (!*keyed) {
    auto st = t.scan([&](const dbf::record_view& r) {
      if (holds(r)) out.push_back(r.recno());
      return true;
    });
    if (!st.ok()) return st;
    return out;
  }
  // Each record looked at on the thread that read it, its verdict kept at
  // its place in the list.
  std::vector<char> held(listed.size(), 0);
  // Each element of a vector<char> is a memory location of its own, so threads may write different
  // places at once; the packed bits of a vector<bool> would not allow that.
  auto st = each_listed_at(t, listed, [&](size_t, size_t at, const dbf::record_view& r) {
    held[at] = holds(r) ? 1 : 0;
  });
  if (!st.ok()) return st;
  // Gathering by position keeps the order of listed, whichever thread finished first.
  out.reserve(listed.size());
  for (size_t i = 0; i < listed.size(); ++i)
    if (held[i]) out.push_back(listed[i]);
  return out;
}

status each_holding(dbf::table& t, std::string_view field, std::string_view code,
                    const std::function<void(const dbf::record_view&)>& visit) {
  return each_holding_while(t, field, code, [&](const dbf::record_view& r) {
    visit(r);
    return true;
  });
}

platform::result<std::vector<uint32_t>> records_named(dbf::table& t, std::string_view field,
                                                      std::string_view code) {
  auto wanted = exact_code::of(t, field, code);
  if (!wanted) return wanted.error();
  std::vector<uint32_t> out;
  if (!wanted->key) return out;
  auto keyed = t.records_keyed(field, *wanted->key, out);
  if (!keyed) return keyed.error();
  if (!*keyed) return records_holding(t, field, code);
  // One record that holds the code tells that the list names some; they
  // are read a run at a time until it comes.
  bool any = false;
  auto st = each_listed(
      t, out,
      [&](const dbf::record_view& r) {
        any = wanted->holds(r);
        return !any;
      },
      1);
  if (!st.ok()) return st;
  // If the list is 4, 9, 17 and only 9 holds the code, reading ends at 9 and all three are
  // returned; if none holds it, the list is emptied.
  if (!any) out.clear();
  return out;
}

platform::result<uint32_t> record_holding(dbf::table& t, std::string_view field,
                                          std::string_view code, bool deleted_too) {
  int f = t.fields().find(field);
  auto key = in_page(t.fields().page(), platform::trim_right(code, platform::field_padding));
  // Unlike exact_code::of, a missing field is no error here: it gives 0, the same answer as no
  // match.
  if (f < 0 || !key) return uint32_t{0};
  uint32_t out = 0;
  auto st = t.scan([&](const dbf::record_view& r) {
    // If records 3 (deleted) and 8 hold the code, the answer is 8, or 3 with deleted_too.
    if ((r.deleted() && !deleted_too) ||
        platform::trim_right(r.raw(f), platform::field_padding) != *key)
      return true;
    out = r.recno();
    return false;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace data
