/*
 * Looks up rows, works out which workbook cells a table fills, and turns derived tables into full
 * ones. A derived table passes through resolve_row_tables, which merges its rows into those of its
 * base and keeps the result in a static store; the searches by name and by button walk the list
 * that row_tables() gives. Rows must stand in ascending AOP order, since both the binary search
 * and the merge depend on it. Tables hold spans and pointers, not copies, so what they point into
 * has to outlive them.
 */
#include "reports/row_table.h"

#include <algorithm>
#include <deque>
#include <map>

namespace reports {

const row_def* row_table::find(int aop) const {
  auto it = std::lower_bound(rows.begin(), rows.end(), aop,
                             [](const row_def& r, int a) { return r.aop < a; });
  return it != rows.end() && it->aop == aop ? &*it : nullptr;
}

const row_label* row_table::label(int aop) const {
  auto it = std::lower_bound(labels.begin(), labels.end(), aop,
                             [](const row_label& r, int a) { return r.aop < a; });
  return it != labels.end() && it->aop == aop ? &*it : nullptr;
}

bool row_table::tests_vouchers() const {
  return std::any_of(rows.begin(), rows.end(), [](const row_def& r) {
    return r.kind == row_kind::leaf && r.vouchers != voucher_test::any;
  });
}

std::vector<cell_ref> row_table::cells() const {
  std::vector<cell_ref> out;
  if (!map) return out;
  // A skipped AOP is ruled out before its kind is looked at, so listing it there overrides the
  // map's `writes` flags.
  auto written = [&](const row_def& r) {
    if (std::find(map->skipped.begin(), map->skipped.end(), r.aop) != map->skipped.end())
      return false;
    switch (r.kind) {
      case row_kind::leaf:
        return map->writes[0];
      case row_kind::parent:
        return map->writes[1];
      case row_kind::zero:
        return map->writes[2];
      case row_kind::none:
        return false;
    }
    return false;
  };
  // Runs with column 0 serve each value column, and the first run that contains the AOP wins. With
  // a run of 1 to 10 and offset 13, AOP 5 lands on sheet row 18 under each column's letter.
  for (const column_def& c : map->columns)
    for (const row_def& r : rows) {
      if (!written(r)) continue;
      for (const sheet_run& run : map->runs)
        if (run.column == 0 && r.aop >= run.first && r.aop <= run.last) {
          out.push_back({r.aop, c.column, c.letter, r.aop + run.offset});
          break;
        }
    }
  // These cells come on top of the ones above. Nothing stops at the first match here, so an AOP
  // inside two such runs yields two cells.
  for (const sheet_run& run : map->runs) {
    if (run.column == 0) continue;
    for (const row_def& r : rows)
      if (written(r) && r.aop >= run.first && r.aop <= run.last)
        out.push_back({r.aop, run.column, run.letter, r.aop + run.offset});
  }
  return out;
}

namespace {

// A derived table's rows with their own pools, in the order the tool lays
// out a full table's: the rows by AOP, the prefixes and terms of each in
// turn.
struct resolved_rows {
  std::vector<row_def> rows;
  std::vector<std::string_view> prefixes;
  std::vector<term> terms;
  row_table table;
};

// Merges two lists sorted by AOP: base rows 1, 2, 4 and own rows 2, 3 give 1, own 2, 3, 4. The
// store is a deque because appending to it leaves earlier elements in place, so the pointers
// already returned stay valid.
const row_table* resolve(const derived_table& d, const row_table& base,
                         std::deque<resolved_rows>& store) {
  resolved_rows& out = store.emplace_back();
  auto add = [&](const row_def& r, std::span<const std::string_view> p, std::span<const term> t) {
    row_def x = r;
    // Positions are renumbered for the new pools and held in 16 bits, so a resolved table's pools
    // must stay within that range.
    x.first_prefix = static_cast<uint16_t>(out.prefixes.size());
    x.first_term = static_cast<uint16_t>(out.terms.size());
    out.prefixes.insert(out.prefixes.end(), p.begin(), p.end());
    out.terms.insert(out.terms.end(), t.begin(), t.end());
    out.rows.push_back(x);
  };
  auto own = d.rows.begin();
  for (const row_def& r : base.rows) {
    for (; own != d.rows.end() && own->aop < r.aop; ++own)
      add(*own, d.prefix_pool.subspan(own->first_prefix, own->prefix_count),
          d.term_pool.subspan(own->first_term, own->term_count));
    if (own != d.rows.end() && own->aop == r.aop) {
      add(*own, d.prefix_pool.subspan(own->first_prefix, own->prefix_count),
          d.term_pool.subspan(own->first_term, own->term_count));
      ++own;
    } else {
      add(r, base.prefixes(r), base.terms(r));
    }
  }
  for (; own != d.rows.end(); ++own)
    add(*own, d.prefix_pool.subspan(own->first_prefix, own->prefix_count),
        d.term_pool.subspan(own->first_term, own->term_count));
  // Built after the last row is added, since a growing vector may move its storage and strand the
  // spans. Map, labels and fill are the derived table's own, even when null or empty.
  out.table = row_table{d.name,  d.first_aop, d.last_aop,   {d.closing[0], d.closing[1]},
                        d.index, out.rows,    out.prefixes, out.terms,
                        d.map,   d.labels,    d.fill};
  return &out.table;
}

}  // namespace

std::vector<const row_table*> resolve_row_tables(std::vector<const row_table*> full,
                                                 std::vector<const derived_table*> derived) {
  // Resolved once for the program's life: the tables hold spans into these.
  static std::deque<resolved_rows> store;
  std::map<std::string_view, const row_table*> by_name;
  // A name met again replaces the earlier table, here and in the rounds below.
  for (const row_table* t : full) by_name[t->name] = t;
  // A base may itself be derived: resolve in rounds until nothing is left
  // whose base is known.
  for (bool progress = true; progress && !derived.empty();) {
    progress = false;
    // If C takes from B, B from the full table A, and C is listed first, round one passes over C
    // and resolves B, and round two resolves C. A round that resolves nothing ends the loop.
    for (auto it = derived.begin(); it != derived.end();) {
      auto base = by_name.find((*it)->base);
      if (base == by_name.end()) {
        ++it;
        continue;
      }
      by_name[(*it)->name] = resolve(**it, *base->second, store);
      it = derived.erase(it);
      progress = true;
    }
  }
  std::vector<const row_table*> out;
  for (const auto& [name, t] : by_name) out.push_back(t);
  return out;
}

std::vector<const row_table*> tables_with_buttons() {
  std::vector<const row_table*> out;
  for (const row_table* t : row_tables())
    if (t->fill) out.push_back(t);
  std::sort(out.begin(), out.end(),
            [](const row_table* a, const row_table* b) { return a->fill->order < b->fill->order; });
  return out;
}

const row_table* find_row_table(std::string_view name) {
  for (const row_table* t : row_tables())
    if (t->name == name) return t;
  return nullptr;
}

}  // namespace reports
