// The outgoing book of a benchmark's demo folder made as large as asked:
// copies of the demo's invoices of book 1 under the numbers after the last,
// with codes of their own, until book 1 holds `size` invoices.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/workspace.h"
#include "invoices/knjiga.h"
#include "invoices/kir_knjiga.h"
#include "platform/status.h"

namespace bench {

inline platform::status top_up_kir(app::workspace& ws, uint32_t size) {
  auto t = ws.tables.get("kir");
  const invoices::opis_knjige& o = invoices::knjiga_kir();
  auto rows = invoices::redovi_knjige(ws, o, 1, 0);
  if (!rows) return rows.error();
  if (rows->size() >= size || rows->empty()) return {};
  auto next = invoices::sljedeci_broj(ws, o, 1);
  if (!next) return next.error();
  const std::vector<uint32_t> demo = *rows;
  for (size_t i = 0; rows->size() + i < size; ++i) {
    auto r = t->read(demo[i % demo.size()]);
    if (!r) return r.error();
    char code[16];
    std::snprintf(code, sizeof code, "B%09zu", i);
    if (auto st = r->set_text("codekir", code); !st.ok()) return st;
    if (auto st = r->set_number("brojkir", platform::decimal(*next + static_cast<int64_t>(i)));
        !st.ok())
      return st;
    if (auto n = ws.tables.kir().insert(*r); !n) return n.error();
  }
  return {};
}

}  // namespace bench
