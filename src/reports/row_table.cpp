#include "reports/row_table.h"

#include <algorithm>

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
  for (const column_def& c : map->columns)
    for (const row_def& r : rows) {
      if (!written(r)) continue;
      for (const sheet_run& run : map->runs)
        if (run.column == 0 && r.aop >= run.first && r.aop <= run.last) {
          out.push_back({r.aop, c.column, c.letter, r.aop + run.offset});
          break;
        }
    }
  for (const sheet_run& run : map->runs) {
    if (run.column == 0) continue;
    for (const row_def& r : rows)
      if (written(r) && r.aop >= run.first && r.aop <= run.last)
        out.push_back({r.aop, run.column, run.letter, r.aop + run.offset});
  }
  return out;
}

const row_table* find_row_table(std::string_view name) {
  for (const row_table* t : row_tables())
    if (t->name == name) return t;
  return nullptr;
}

}  // namespace reports
