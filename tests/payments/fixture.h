// A data folder for the payment-order tests: the invoice books' (with the
// program folder that holds `virman`), the firm's settings, and helpers
// that add batches and orders and read them back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/fixture.h"
#include "payments/virman.h"
#include "payments/vrk.h"
#include "platform/date.h"
#include "platform/dbf/table.h"

namespace payments_testing {

using invoices_testing::day;

inline void firm(app::workspace& ws) {
  settings::record& s = ws.settings;
  s.korime1 = "OŠ Ivana Gorana Kovačića";
  s.korime2 = "Ulica 1, 10000 Zagreb";
  s.korime2a = "Ulica 1";
  s.korime2b = "10000 Zagreb";
  s.kormjesto = "Zagreb";
  s.korziro = "2360000-1101234567";
  s.koriban = "HR1723600001101234567";
  s.korgodina = "2019";
}

inline std::shared_ptr<platform::dbf::table> table(app::workspace& ws, const char* alias) {
  auto t = ws.tables.require(alias);
  EXPECT_TRUE(t.ok());
  return t.ok() ? *t : nullptr;
}

// A batch as the list makes it; returns its row.
inline uint32_t batch(app::workspace& ws, const std::string& tip, platform::date datum,
                      platform::date datumv = {}, const std::string& opis = "") {
  payments::nova_serija m{datum, datumv, opis, tip};
  auto made = payments::oknovivrk(ws, m);
  EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().describe());
  return made.ok() ? made->recno : 0;
}

// An order of batch `tip`; returns its record number.
inline uint32_t order(app::workspace& ws, payments::virman v) {
  auto t = table(ws, "virman");
  auto r = t->blank();
  EXPECT_TRUE(payments::postavi_virman(r, v).ok());
  auto n = t->append(r);
  EXPECT_TRUE(n.ok());
  return n.ok() ? *n : 0;
}

inline payments::virman read(app::workspace& ws, uint32_t recno) {
  auto v = payments::procitaj_virman(*table(ws, "virman"), recno);
  EXPECT_TRUE(v.ok());
  return v.ok() ? *v : payments::virman{};
}

// The orders of `virman` as Debian's python3-dbf reads them (live ones).
inline std::vector<invoices_testing::zapis_citaca> orders_read(invoices_testing::knjige& b) {
  return invoices_testing::procitaj_skriptom(
      "virman_read.py", data::table_path(platform::default_env(), b.program(), "virman"));
}

}  // namespace payments_testing
