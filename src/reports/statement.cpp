#include "reports/statement.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"

namespace reports {

using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

decimal statement_values::get(int aop, int column) const {
  auto it = columns_.find(column);
  if (it == columns_.end() || aop < 0 || static_cast<size_t>(aop) >= it->second.size()) return {};
  return it->second[static_cast<size_t>(aop)];
}

void statement_values::set(int aop, int column, const decimal& v) {
  if (aop < 0) return;
  auto& col = columns_[column];
  if (static_cast<size_t>(aop) >= col.size()) col.resize(static_cast<size_t>(aop) + 1);
  col[static_cast<size_t>(aop)] = v;
}

void statement_values::clear(int column) { columns_.erase(column); }

const std::vector<account_total>& statement_totals::part(size_t i) const {
  static const std::vector<account_total> none;
  return i < parts.size() ? parts[i] : none;
}

namespace {

bool needs_opening(const row_table& t) {
  return std::any_of(t.rows.begin(), t.rows.end(), [](const row_def& r) {
    return r.kind == row_kind::leaf && r.vouchers != voucher_test::any;
  });
}

bool needs_first_day(const row_table& t) {
  return std::any_of(t.rows.begin(), t.rows.end(), [](const row_def& r) {
    return r.kind == row_kind::leaf && r.vouchers == voucher_test::opening_first_day;
  });
}

// The accounts of a part sorted, the lines of one account (the first-day
// split gives two) made one.
void settle(std::vector<account_total>& part) {
  std::sort(part.begin(), part.end(),
            [](const account_total& a, const account_total& b) { return a.racun < b.racun; });
  size_t out = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    if (out > 0 && part[out - 1].racun == part[i].racun) {
      account_total& t = part[out - 1];
      t.d += part[i].d, t.p += part[i].p, t.psd += part[i].psd, t.psp += part[i].psp;
      t.prvid += part[i].prvid, t.prvip += part[i].prvip;
    } else {
      if (out != i) part[out] = std::move(part[i]);
      ++out;
    }
  }
  part.resize(out);
}

}  // namespace

result<statement_totals> scan(app::workspace& ws, const row_table& t, const pass_spec& spec) {
  const bool first_day = needs_first_day(t);
  if (first_day && spec.by_month)
    return status(error_kind::invalid_input,
                  "Obrazac ne može tražiti i mjesece i prvi dan razdoblja.", std::string(t.name));
  selection s;
  s.datod = spec.od;
  s.datdo = spec.to;
  if (spec.godina) {
    auto jan = platform::date::from_ymd(*spec.godina, 1, 1);
    auto dec = platform::date::from_ymd(*spec.godina, 12, 31);
    if (!jan || !dec) return statement_totals{};  // no such year: nothing counts
    if (s.datod.empty() || s.datod < *jan) s.datod = *jan;
    if (s.datdo.empty() || *dec < s.datdo) s.datdo = *dec;
  }
  // An empty bound would leave that end open; a period the window gives
  // always has both. Past the end nothing counts.
  if (!s.datod.empty() && !s.datdo.empty() && s.datdo < s.datod) {
    statement_totals none;
    none.parts.resize(1);
    return none;
  }
  // Only the classes the rows' prefixes begin with are read further than
  // the account's first character.
  s.klase.fill(false);
  for (const row_def& r : t.rows)
    if (r.kind == row_kind::leaf)
      for (std::string_view p : t.prefixes(r)) s.klase[static_cast<size_t>(p[0] - '0')] = true;
  s.jedinice = spec.jedinice;
  s.odabir_pozicija = spec.pozicije;
  s.kornezakbilanca = spec.closing == closing_rule::both;
  s.bez_zakljucka = spec.closing == closing_rule::zakljucak;
  s.postings = spec.postings;
  s.headers = spec.headers;

  breakdown b;
  b.by_unit = !spec.grupe.empty();
  b.by_partner = false;
  b.opening = needs_opening(t);
  b.dates = spec.by_month ? date_split::month
            : first_day   ? date_split::first_day
                          : date_split::none;
  b.threads = spec.threads;
  auto totals = total_postings(ws, s, b);
  if (!totals) return totals.error();

  statement_totals out;
  const size_t months = spec.by_month ? 13 : 1;
  auto add_line = [&](std::vector<account_total>& part, const posting_totals::line& ln) {
    const figures f = totals->value(ln.s);
    account_total a;
    a.racun = std::string(ln.racun);
    a.d = f.sumad, a.p = f.sumap, a.psd = f.sumapsd, a.psp = f.sumapsp;
    if (first_day && ln.dio == 1) a.prvid = f.sumapsd, a.prvip = f.sumapsp;
    part.push_back(std::move(a));
  };
  if (spec.grupe.empty()) {
    out.parts.resize(months);
    for (const auto& ln : totals->accounts())
      add_line(out.parts[spec.by_month ? static_cast<size_t>(ln.dio) : 0], ln);
  } else {
    out.parts.resize(spec.grupe.size() * months);
    // A unit's groups by its rank among the units of the lines.
    std::unordered_map<std::string_view, size_t> rank;
    const auto& codes = totals->unit_codes();
    for (size_t i = 0; i < codes.size(); ++i) rank.emplace(codes[i], i);
    std::vector<std::vector<size_t>> groups_of(codes.size());
    for (size_t g = 0; g < spec.grupe.size(); ++g)
      for (const std::string& unit : spec.grupe[g]) {
        auto raw = stored_code(totals->page(), unit);
        if (!raw || raw->empty()) continue;
        auto it = rank.find(*raw);
        if (it == rank.end()) continue;
        auto& gs = groups_of[it->second];
        if (std::find(gs.begin(), gs.end(), g) == gs.end()) gs.push_back(g);
      }
    for (const auto& ln : totals->by_unit())
      for (size_t g : groups_of[ln.code])
        add_line(out.parts[g * months + (spec.by_month ? static_cast<size_t>(ln.dio) : 0)], ln);
  }
  for (auto& part : out.parts) settle(part);
  return out;
}

namespace {

decimal leaf_value(const row_table& t, const row_def& r, const std::vector<account_total>& totals) {
  // A prefix that begins with another prefix of the row adds nothing more:
  // an account counts once in the row.
  std::vector<std::string_view> own(t.prefixes(r).begin(), t.prefixes(r).end());
  std::sort(own.begin(), own.end());
  std::vector<std::string_view> kept;
  for (std::string_view p : own)
    if (kept.empty() || !p.starts_with(kept.back())) kept.push_back(p);
  decimal sum;
  for (std::string_view prefix : kept) {
    auto it = std::lower_bound(
        totals.begin(), totals.end(), prefix,
        [](const account_total& a, std::string_view p) { return std::string_view(a.racun) < p; });
    for (; it != totals.end() && std::string_view(it->racun).starts_with(prefix); ++it) {
      decimal d, p;
      switch (r.vouchers) {
        case voucher_test::any:
          d = it->d, p = it->p;
          break;
        case voucher_test::opening:
          d = it->psd, p = it->psp;
          break;
        case voucher_test::other:
          d = it->d - it->psd, p = it->p - it->psp;
          break;
        case voucher_test::opening_first_day:
          d = it->prvid, p = it->prvip;
          break;
      }
      switch (r.take) {
        case amount::d_minus_p:
          sum += d - p;
          break;
        case amount::p_minus_d:
          sum += p - d;
          break;
        case amount::debit:
          sum += d;
          break;
        case amount::credit:
          sum += p;
          break;
      }
    }
  }
  return r.abs && sum < decimal() ? -sum : sum;
}

}  // namespace

void resolve(const row_table& t, const std::vector<account_total>& totals, bool prior, int column,
             statement_values& values) {
  values.clear(column);
  for (const row_def& r : t.rows)
    if (r.kind == row_kind::leaf && !(prior && r.current_only))
      values.set(r.aop, column, leaf_value(t, r, totals));
  // Parents after their terms, whatever the order of their numbers.
  std::vector<char> done(t.rows.size(), 0);
  auto value_of = [&](auto& self, const row_def& r) -> decimal {
    if (r.kind != row_kind::parent) return values.get(r.aop, column);
    const size_t i = static_cast<size_t>(&r - t.rows.data());
    if (!done[i]) {
      decimal sum;
      for (const term& x : t.terms(r)) {
        const row_def* part = t.find(x.aop);
        if (!part) continue;
        const decimal v = self(self, *part);
        sum += x.sign < 0 ? -v : v;
      }
      if (r.abs && sum < decimal()) sum = -sum;
      values.set(r.aop, column, sum);
      done[i] = 1;
    }
    return values.get(r.aop, column);
  };
  for (const row_def& r : t.rows)
    if (r.kind == row_kind::parent) value_of(value_of, r);
}

void index_column(const row_table& t, statement_values& values) {
  values.clear(3);
  const decimal hundred(100);
  for (const row_def& r : t.rows) {
    const decimal c1 = values.get(r.aop, 1);
    if (c1.is_zero()) continue;
    auto q = decimal::divide(values.get(r.aop, 2) * hundred, c1, 10);
    if (q) values.set(r.aop, 3, *q);
  }
}

status compute_column(app::workspace& ws, const row_table& t, pass_spec spec, int column,
                      statement_values& values) {
  spec.closing = t.closing[column == 1 ? 0 : 1];
  auto totals = scan(ws, t, spec);
  if (!totals) return totals.error();
  resolve(t, totals->part(0), column == 1, column, values);
  return {};
}

decimal written_value(const row_table& t, const decimal& v) {
  if (!t.map) return v;
  switch (t.map->round) {
    case rounding::none:
      return v;
    case rounding::cents:
      return v.rounded(2);
    case rounding::units:
      return v.rounded(0);
  }
  return v;
}

}  // namespace reports
