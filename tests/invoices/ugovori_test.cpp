/*
 * Writes contracts straight into the "ugo" table, then loads them with procitaj and checks the
 * text that kojiugo2 gives for each code.
 */
#include "invoices/ugovori.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::day;
using invoices_testing::knjige;

namespace {

void contract(knjige& b, const char* codeugo, const char* brojufa, platform::date datumtem,
              const char* imetem, bool deleted = false) {
  auto t = b.ws().tables.get("ugo");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("codeugo", codeugo).ok());
  EXPECT_TRUE(r.set_text("brojufa", brojufa).ok());
  EXPECT_TRUE(r.set_date("datumtem", datumtem).ok());
  EXPECT_TRUE(r.set_text("imetem", imetem).ok());
  auto n = t->append(r);
  ASSERT_TRUE(n.ok());
  // A deleted contract is appended first and then removed by the record number append returned, so
  // the table holds the record when the load runs.
  if (deleted) {
    ASSERT_TRUE(t->remove(*n).ok());
  }
}

}  // namespace

TEST(ugovori, kojiugo2_names_a_contract_by_number_and_date_and_an_order_by_its_name) {
  knjige b;
  contract(b, "0001ug", " 12 ", day(2019, 3, 5), "Najam dvorane");
  contract(b, "0002na", "7", day(2019, 4, 1), "Uredski materijal");
  contract(b, "0003xx", "8", day(2019, 4, 1), "Nešto treće");
  contract(b, "0004ug", "9", day(2019, 4, 1), "Obrisani", true);
  auto u = invoices::ugovori::procitaj(b.ws());
  ASSERT_TRUE(u.ok());
  // The number is stored as " 12 " but expected as "12", so padding goes. A code ending in "na"
  // gives "nar. " and the name; unknown, empty and deleted codes give empty text.
  struct row {
    const char* codeugo;
    const char* text;
  } rows[] = {
      {"0001ug", "12 05.03.2019 Najam dvorane"},
      {"0001ug    ", "12 05.03.2019 Najam dvorane"},
      {"0002na", "nar. Uredski materijal"},
      {"0003xx", "Nešto treće"},
      {"", ""},
      {"0009ug", ""},
      {"0004ug", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.codeugo);
    EXPECT_EQ(u->kojiugo2(r.codeugo), r.text);
  }
}
