/*
 * Checks how contracts and orders from the `ugo` table are named and offered for choice. Records
 * are appended first, `procitaj` then reads the table, and the questions go to the object it
 * returns. The last two letters of `codeugo` tell the kinds apart: "ug" is a contract, "na" an
 * order.
 */
#include "invoices/books/ugovori.h"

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
  // A fatal assertion leaves only this helper, not the test that called it.
  ASSERT_TRUE(n.ok());
  if (deleted) {
    // Removed after it was appended, so the lookup of 0004ug meets a deleted record and must
    // answer with an empty text.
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
  struct row {
    // The code may come padded with blanks. An unknown, empty or deleted one gives an empty text,
    // and a code of neither kind just the name.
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

// The picker offers the partner's contracts by their number, as typed on
// them: every contract the program makes has the voucher number 0.
TEST(ugovori, the_picker_orders_the_contracts_by_their_number) {
  knjige b;
  auto t = b.ws().tables.get("ugo");
  auto add = [&](const char* code, const char* broj, const char* ime, const char* skom) {
    auto r = t->blank();
    for (auto st : {r.set_text("codeugo", code), r.set_text("codedok", code),
                    r.set_text("brojufa", broj), r.set_text("imetem", ime),
                    r.set_text("skom", skom), r.set_date("datumtem", day(2019, 1, 2))})
      EXPECT_TRUE(st.ok());
    ASSERT_TRUE(t->append(r).ok());
  };
  // Entered out of order on purpose. The numbers sort by value: as text, "10/2019" would come
  // before "2/2019". The last two records are left out, one as an order and the other as another
  // partner's; their number 0 would put them first.
  add("0001ug", "10/2019", "Deseti", "5");
  add("0002ug", "2/2019", "Drugi", "5");
  add("0003ug", "1/2019", "Prvi", "5");
  add("0004na", "0/2019", "Narudžba", "5");
  add("0005ug", "0/2019", "Drugog kupca", "6");
  auto u = invoices::ugovori::procitaj(b.ws());
  ASSERT_TRUE(u.ok());
  std::vector<std::string> keys;
  for (const auto& r : u->izbor("5", invoices::vrsta_veze::ugovor)) keys.push_back(r.codeugo);
  EXPECT_EQ(keys, (std::vector<std::string>{"0003ug", "0002ug", "0001ug"}));
}
