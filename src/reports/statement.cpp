/*
 * Turns postings into the values of statement rows. A scan totals the postings by account into
 * parts (one for each group, month or both), settle sorts each part, and resolve computes leaf
 * rows from the sorted accounts and then parent rows from other rows. compute_columns ties these
 * together and lets several tables share a pass when their closing rules allow it. Values are kept
 * by column and AOP in statement_values, where a row that was never set reads as zero; the later
 * steps count on that instead of testing for missing rows.
 */
#include "reports/statement.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <span>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"

namespace reports {

using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// An unknown column, a negative AOP or one past the column's end gives zero, so callers cannot
// tell an unset row from one set to 0.
decimal statement_values::get(int aop, int column) const {
  auto it = columns_.find(column);
  if (it == columns_.end() || aop < 0 || static_cast<size_t>(aop) >= it->second.size()) return {};
  return it->second[static_cast<size_t>(aop)];
}

// The AOP itself is the index: setting AOP 5 in a new column makes six entries, of which 0 to 4
// are zero. A negative AOP is ignored.
void statement_values::set(int aop, int column, const decimal& v) {
  if (aop < 0) return;
  auto& col = columns_[column];
  if (static_cast<size_t>(aop) >= col.size()) col.resize(static_cast<size_t>(aop) + 1);
  col[static_cast<size_t>(aop)] = v;
}

void statement_values::clear(int column) { columns_.erase(column); }

const std::vector<account_total>& statement_totals::part(size_t i) const {
  // Static, so that the reference returned for an index out of range stays valid after the call.
  static const std::vector<account_total> none;
  return i < parts.size() ? parts[i] : none;
}

namespace {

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
  // Compacts in place: `out` is the number of finished lines and never passes i. Lines for 100,
  // 100, 200 become 100 (summed) and 200. leaf_value needs this order for its binary search.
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

// The totals of one scan: those the request's closing rule gives and, when
// "klase 3-8" was kept apart, those without it as well.
struct scanned {
  statement_totals totals, without_klase38;
  figures undated;  // selected, but without a date
};

result<scanned> scan_tables(const app::workspace& ws, std::span<const row_table* const> tables,
                            const pass_request& request, bool klase38_apart) {
  bool first_day = false, opening = false;
  for (const row_table* t : tables) {
    first_day = first_day || needs_first_day(*t);
    opening = opening || t->tests_vouchers();
  }
  auto name = [&] { return tables.empty() ? std::string() : std::string(tables[0]->name); };
  // Both splits are told apart by the same `dio` of a line, so one scan can make just one of them.
  if (first_day && request.by_month)
    return status(error_kind::invalid_input,
                  "Obrazac ne može tražiti i mjesece i prvi dan razdoblja.", name());
  selection s;
  s.datod = request.od;
  s.datdo = request.to;
  // The year narrows the period and never widens it: 1 July 2023 to 30 June 2024 with year 2024
  // becomes 1 January to 30 June 2024.
  if (request.godina) {
    auto jan = platform::date::from_ymd(*request.godina, 1, 1);
    auto dec = platform::date::from_ymd(*request.godina, 12, 31);
    if (!jan || !dec) return scanned{};  // no such year: nothing counts
    if (s.datod.empty() || s.datod < *jan) s.datod = *jan;
    if (s.datdo.empty() || *dec < s.datdo) s.datdo = *dec;
  }
  // An empty bound would leave that end open; a period the window gives
  // always has both. Past the end nothing counts.
  if (!s.datod.empty() && !s.datdo.empty() && s.datdo < s.datod) {
    scanned none;
    none.totals.parts.resize(1);
    none.without_klase38.parts.resize(1);
    return none;
  }
  // Only the classes the rows' prefixes begin with are read further than
  // the account's first character.
  s.klase.fill(false);
  // The first character of a prefix is used as an index, so a prefix must not be empty and must
  // begin with a digit.
  for (const row_table* t : tables)
    for (const row_def& r : t->rows)
      if (r.kind == row_kind::leaf)
        for (std::string_view p : t->prefixes(r)) s.klase[static_cast<size_t>(p[0] - '0')] = true;
  s.jedinice = request.jedinice;
  s.odabir_pozicija = request.pozicije;
  s.kornezakbilanca = request.closing == closing_rule::both;
  s.bez_zakljucka = request.closing == closing_rule::zakljucak;
  s.postings = request.postings;
  s.headers = request.headers;

  breakdown b;
  // Lines by unit are asked for just when there are groups to gather them into.
  b.by_unit = !request.grupe.empty();
  b.by_partner = false;
  b.opening = opening;
  b.klase38_apart = klase38_apart;
  b.dates = request.by_month ? date_split::month
            : first_day   ? date_split::first_day
                          : date_split::none;
  b.threads = request.threads;
  auto totals = total_postings(ws, s, b);
  if (!totals) return totals.error();

  scanned both;
  both.undated = totals->value(totals->undated());
  statement_totals& out = both.totals;
  // Thirteen parts let `dio` from 0 to 12 serve as the index directly, without shifting.
  const size_t months = request.by_month ? 13 : 1;
  auto add_figures = [&](size_t part, std::string_view racun, int dio, bool klase38,
                         const figures& f) {
    account_total a;
    a.racun = std::string(racun);
    a.d = f.sumad, a.p = f.sumap, a.psd = f.sumapsd, a.psp = f.sumapsp;
    // With the first-day split, dio 1 marks the lines whose opening amounts also count as
    // first-day ones; settle later adds both lines of the account together.
    if (first_day && dio == 1) a.prvid = f.sumapsd, a.prvip = f.sumapsp;
    // The copy has to come before the move in the next line, which empties `a`. A line marked
    // klase38 goes into the full totals alone.
    if (klase38_apart && !klase38) both.without_klase38.parts[part].push_back(a);
    out.parts[part].push_back(std::move(a));
  };
  auto add_line = [&](size_t part, const posting_totals::line& ln) {
    add_figures(part, ln.racun, ln.dio, ln.klase38, totals->value(ln.s));
  };
  if (request.grupe.empty()) {
    out.parts.resize(months);
    // Left empty unless "klase 3-8" is kept apart, which is also the condition under which
    // add_figures writes to it.
    both.without_klase38.parts.resize(klase38_apart ? months : 0);
    for (const auto& ln : totals->accounts())
      add_line(request.by_month ? static_cast<size_t>(ln.dio) : 0, ln);
  } else {
    out.parts.resize(request.grupe.size() * months);
    both.without_klase38.parts.resize(klase38_apart ? out.parts.size() : 0);
    // A unit's groups by its rank among the units of the lines.
    std::unordered_map<std::string_view, size_t> rank;
    const auto& codes = totals->unit_codes();
    for (size_t i = 0; i < codes.size(); ++i) rank.emplace(codes[i], i);
    std::vector<std::vector<size_t>> groups_of(codes.size());
    // The groups of a unit whose code is empty: the postings without a unit.
    std::vector<size_t> without_unit;
    // A unit named twice in one group is entered once, so its postings are not doubled there. A
    // unit named in two groups counts in both. A unit with no lines in this scan is passed over.
    for (size_t g = 0; g < request.grupe.size(); ++g)
      for (const std::string& unit : request.grupe[g]) {
        auto raw = stored_code(totals->page(), unit);
        if (!raw) continue;
        if (raw->empty()) {
          if (std::find(without_unit.begin(), without_unit.end(), g) == without_unit.end())
            without_unit.push_back(g);
          continue;
        }
        auto it = rank.find(*raw);
        if (it == rank.end()) continue;
        auto& gs = groups_of[it->second];
        if (std::find(gs.begin(), gs.end(), g) == gs.end()) gs.push_back(g);
      }
    // Parts are laid out group by group: with months, group index 2 and dio 5 give part 2 * 13 + 5
    // = 31; without them the part is the group index.
    for (const auto& ln : totals->by_unit())
      for (size_t g : groups_of[ln.code])
        add_line(g * months + (request.by_month ? static_cast<size_t>(ln.dio) : 0), ln);
    if (!without_unit.empty()) {
      // An account's postings without a unit: its line less its lines by unit.
      std::map<std::tuple<std::string_view, int, bool>, figures> rest;
      // Lines are matched by account, `dio` and klase38 together, so the remainder keeps the same
      // splits. An account with a debit of 500 and unit lines of 300 and 150 leaves 50 for the
      // postings without a unit.
      for (const auto& ln : totals->accounts()) rest[{ln.racun, ln.dio, ln.klase38}] += totals->value(ln.s);
      for (const auto& ln : totals->by_unit()) {
        const figures f = totals->value(ln.s);
        figures& r = rest[{ln.racun, ln.dio, ln.klase38}];
        r.sumad -= f.sumad, r.sumap -= f.sumap, r.sumapsd -= f.sumapsd, r.sumapsp -= f.sumapsp;
        r.brost -= f.brost;
      }
      for (const auto& [key, f] : rest) {
        // A remainder whose `brost` comes to 0 is dropped, so an account fully covered by its unit
        // lines adds nothing here.
        if (f.brost == 0) continue;
        const auto& [racun, dio, klase38] = key;
        for (size_t g : without_unit)
          add_figures(g * months + (request.by_month ? static_cast<size_t>(dio) : 0), racun, dio,
                      klase38, f);
      }
    }
  }
  // Several units of one group bring the same account more than once, so lines are merged here
  // even without a first-day split.
  for (auto& part : out.parts) settle(part);
  for (auto& part : both.without_klase38.parts) settle(part);
  return both;
}

}  // namespace

result<statement_totals> scan(const app::workspace& ws, const row_table& t,
                              const pass_request& request) {
  // The one-element array lives through the call below, which is as long as the span over it is
  // used.
  const row_table* one[] = {&t};
  return scan(ws, one, request);
}

result<statement_totals> scan(const app::workspace& ws, std::span<const row_table* const> tables,
                              const pass_request& request) {
  auto r = scan_tables(ws, tables, request, false);
  if (!r) return r.error();
  return std::move(r->totals);
}

namespace {

// Sums the accounts under the row's prefixes. `totals` must be sorted by account with one line
// each, as settle leaves them.
decimal leaf_value(const row_table& t, const row_def& r, const std::vector<account_total>& totals) {
  // A prefix that begins with another prefix of the row adds nothing more:
  // an account counts once in the row.
  std::vector<std::string_view> own(t.prefixes(r).begin(), t.prefixes(r).end());
  // Sorting puts a prefix directly before those that extend it, so comparing with the last one
  // kept is enough: 321, 4, 32 sorts to 32, 321, 4 and keeps 32 and 4.
  std::sort(own.begin(), own.end());
  std::vector<std::string_view> kept;
  for (std::string_view p : own)
    if (kept.empty() || !p.starts_with(kept.back())) kept.push_back(p);
  decimal sum;
  for (std::string_view prefix : kept) {
    // Accounts sharing a prefix are neighbours in sorted order. Among 31, 321, 3221 and 33, prefix
    // 32 starts at 321 and the loop ends at 33.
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
        // The totals include the opening vouchers, so the others are the difference: 100 in all
        // with 30 from opening leaves 70.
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
  // The sign is dropped from the whole sum, not from its parts: -50 and 20 give 30, not 70.
  return r.abs && sum < decimal() ? -sum : sum;
}

}  // namespace

// Computes one column of a table from one part of a scan. The column is cleared first, so zero
// rows, rows of kind none and, in the prior pass, current_only leaves are not set and read as 0.
void resolve(const row_table& t, const std::vector<account_total>& totals, bool prior, int column,
             statement_values& values) {
  values.clear(column);
  for (const row_def& r : t.rows)
    if (r.kind == row_kind::leaf && !(prior && r.current_only))
      values.set(r.aop, column, leaf_value(t, r, totals));
  // Parents after their terms, whatever the order of their numbers.
  std::vector<char> done(t.rows.size(), 0);
  // Takes itself as an argument because a lambda cannot otherwise call itself. Parents may refer
  // to each other in any order but not in a circle: a row is marked done after its terms are
  // summed, so a circle would never end.
  auto value_of = [&](auto& self, const row_def& r) -> decimal {
    if (r.kind != row_kind::parent) return values.get(r.aop, column);
    // The position comes from the address, so `r` must be an element of t.rows and not a copy;
    // find() returns such a pointer.
    const size_t i = static_cast<size_t>(&r - t.rows.data());
    if (!done[i]) {
      decimal sum;
      for (const term& x : t.terms(r)) {
        const row_def* part = t.find(x.aop);
        // A term naming an AOP the table does not have adds nothing.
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

// Needs columns 1 and 2 computed beforehand. From 200 to 250 the index is 250 * 100 / 200 = 125.
void index_column(const row_table& t, statement_values& values) {
  values.clear(3);
  const decimal hundred(100);
  for (const row_def& r : t.rows) {
    const decimal c1 = values.get(r.aop, 1);
    // Nothing can be divided by a zero prior year, so the row stays unset in column 3 and reads as
    // 0.
    if (c1.is_zero()) continue;
    auto q = decimal::divide(values.get(r.aop, 2) * hundred, c1, 10);
    if (q) values.set(r.aop, 3, *q);
  }
}

status compute_column(const app::workspace& ws, const row_table& t, pass_request request,
                      int column, statement_values& values) {
  const column_target one[] = {{&t, &values}};
  return compute_columns(ws, one, std::move(request), column);
}

// Computes the same column for several tables with as few passes as their rules permit. The
// undated figures are added to `bez_datuma`, not assigned, so the caller must start it at a known
// value.
status compute_columns(const app::workspace& ws, std::span<const column_target> targets,
                       pass_request request, int column, figures* bez_datuma) {
  if (targets.empty()) return {};
  // Column 1 follows the prior-year closing rule; any other column follows the current one.
  const size_t rule = column == 1 ? 0 : 1;
  std::vector<const row_table*> tables;
  bool all_alike = true;
  for (const column_target& x : targets) {
    tables.push_back(x.table);
    all_alike = all_alike && x.table->closing[rule] == targets[0].table->closing[rule];
  }
  // Tables that leave out "zaključak" alone and tables that leave out both
  // closing vouchers share one pass that keeps "klase 3-8" apart; any
  // other mix of rules is scanned once per rule.
  bool apart = false;
  if (all_alike) {
    request.closing = targets[0].table->closing[rule];
  } else {
    apart = true;
    for (const column_target& x : targets)
      apart = apart && (x.table->closing[rule] == closing_rule::both ||
                        x.table->closing[rule] == closing_rule::zakljucak);
    if (!apart) {
      // One pass per table over the same postings: the undated ones are
      // counted from the first.
      for (const column_target& x : targets) {
        // A single target always agrees with itself, so this call takes the shared path and goes
        // no deeper. The request is copied for each table, as the call sets its own closing rule
        // in it.
        const column_target one[] = {x};
        auto st = compute_columns(ws, one, request, column, &x == targets.data() ? bez_datuma : nullptr);
        if (!st.ok()) return st;
      }
      return {};
    }
    // The pass uses the looser of the two rules; the stricter result is the same totals without
    // the "klase 3-8" lines, kept separately by the scan.
    request.closing = closing_rule::zakljucak;
  }
  auto r = scan_tables(ws, tables, request, apart);
  if (!r) return r.error();
  if (bez_datuma) *bez_datuma += r->undated;
  for (const column_target& x : targets) {
    const bool without = apart && x.table->closing[rule] == closing_rule::both;
    const statement_totals& totals = without ? r->without_klase38 : r->totals;
    // No groups or months are expected in the request here: part 0 alone is read.
    resolve(*x.table, totals.part(0), column == 1, column, *x.values);
  }
  return {};
}

// Rounds a value as the table's map asks, to two decimals for cents and none for units. A table
// without a map gets the value back unchanged.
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
