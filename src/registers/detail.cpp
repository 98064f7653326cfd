/*
 * Trims and converts codes on the bytes the tables hold, finds open tables by alias and sums
 * postings per account in one pass. The pass resolves field positions first, then adds each
 * non-deleted record to its account's entry. Amounts gather as whole units and become decimals
 * only when a total is asked for.
 */
#include "registers/detail.h"

namespace registers::detail {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::status;

// Zero bytes at the end count as padding like blanks; the result is a view into the caller's
// bytes.
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::optional<std::string> in_page(const platform::codepage& page, std::string_view utf8) {
  auto bytes = page.from_utf8(utf8);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::string upper_page(const platform::codepage& page, std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = page.upper(c);
  return out;
}

platform::result<std::shared_ptr<platform::dbf::table>> open_table(const app::workspace& ws,
                                                                   std::string_view alias) {
  auto t = ws.tables.get(alias);
  if (!t)
    return platform::status(platform::error_kind::not_found,
                            "Tablica " + std::string(alias) + " nije otvorena.",
                            std::string(alias));
  return t;
}

// With scale 2, 12345 units give 123.45; amounts that did not fit whole units are added on top.
decimal posting_sums::debit(const sums& s) const {
  return decimal::from_units(s.debit_units, debit_scale) + s.debit_other;
}

decimal posting_sums::credit(const sums& s) const {
  return decimal::from_units(s.credit_units, credit_scale) + s.credit_other;
}

namespace {

// Debit and credit choose their form separately, so one record can add units on one side and a
// decimal on the other.
void add(sums& s, const dbf::record_view& r, int debit, int credit) {
  int64_t u;
  if (r.units(debit, u))
    s.debit_units += u;
  else
    s.debit_other += r.number(debit);
  if (r.units(credit, u))
    s.credit_units += u;
  else
    s.credit_other += r.number(credit);
  ++s.count;
}

}  // namespace

status sum_postings(dbf::table& promet, const std::optional<date_range>& period,
                    posting_sums& out) {
  const dbf::layout& l = promet.fields();
  const int racun = l.find("racun"), debit = l.find("duguje"), credit = l.find("potrazuje");
  const int datum = l.find("datum");
  if (racun < 0 || debit < 0 || credit < 0 || (period && datum < 0))
    return status(error_kind::invalid_input,
                  "Tablica promet nema polja računa, datuma i iznosa koja su potrebna za salda.",
                  promet.path());
  // The scales are overwritten while the sums are added to, so passes sharing one `out` need
  // tables with equal decimals.
  out.debit_scale = l[debit].decimals;
  out.credit_scale = l[credit].decimals;
  // Dates compare as their stored text (YYYYMMDD); an empty end is open.
  std::string from, to;
  if (period) {
    if (!period->from.empty()) from = period->from.dtos();
    if (!period->to.empty()) to = period->to.dtos();
  }
  const int length = promet.record_length();
  std::string_view last_key;
  account_sums* last = nullptr;
  return promet.scan_blocks([&](const char* records, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      dbf::record_view r(&l, records + static_cast<size_t>(i) * length, first + i);
      if (r.deleted()) continue;
      std::string_view key = trim_right(r.raw(racun));
      // Postings of one voucher often follow each other on one account.
      if (!last || key != last_key) {
        auto it = out.by_account.find(key);
        if (it == out.by_account.end()) it = out.by_account.try_emplace(std::string(key)).first;
        last = &it->second;
        // The view must point at the map's own key, not at the record's bytes, because it outlives
        // the block; map entries stay in place when the table of buckets grows.
        last_key = it->first;
      }
      add(last->all, r, debit, credit);
      if (period) {
        // A blank date sorts before digits, so it counts only when `from` is open.
        std::string_view day = r.raw(datum);
        if ((from.empty() || day >= from) && (to.empty() || day <= to))
          add(last->period, r, debit, credit);
      }
    }
    return true;
  });
}

}  // namespace registers::detail
