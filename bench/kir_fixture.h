// The outgoing book of a benchmark's demo folder: made as large as asked,
// and what its window does as it opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/eracun.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/ugovori.h"
#include "platform/status.h"

namespace bench {

// Copies of the demo's invoices of book 1 under the numbers after the last,
// with codes of their own, until book 1 holds `size` invoices.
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

// What the book window does as it opens over book 1 in order 1 with the
// payment state from the ledger: one pass for the payments of every
// invoice, the e-invoice statuses, the contracts and the rows of the book.
inline platform::status open_kir_window(app::workspace& ws, invoices::okolnosti_kir& state,
                                        std::vector<uint32_t>& rows) {
  invoices::okolnosti_kir s;
  s.izvor = invoices::izvor_stanja_kir(ws.settings, true);
  auto paid =
      invoices::zbroji_placanja(ws, invoices::placanja_izlaznih(ws.settings.korracpretporez));
  if (!paid) return paid.error();
  s.placeno = std::move(*paid);
  auto statuses = invoices::statusi_eracuna::procitaj(ws);
  if (!statuses) return statuses.error();
  s.eracuni = std::move(*statuses);
  auto contracts = invoices::ugovori::procitaj(ws);
  if (!contracts) return contracts.error();
  auto shown = invoices::redovi_knjige(ws, invoices::knjiga_kir(), 1, 1);
  if (!shown) return shown.error();
  state = std::move(s);
  rows = std::move(*shown);
  return {};
}

}  // namespace bench
