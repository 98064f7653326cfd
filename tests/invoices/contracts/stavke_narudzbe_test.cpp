/*
 * Checks the arithmetic of order lines and the operations that store them. One table-driven test
 * calls preracunaj_narudzbu on plain structs; the others work on a fresh set of books, with orders
 * in "ugo" and lines in "prometm", and read the result back through the invoices functions. A line
 * is tied to its order by codedok alone, so the tests can add lines for a code that has no order
 * record. Every list read back is a snapshot and has to be fetched again after a write.
 */
#include "invoices/contracts/stavke_narudzbe.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "support/log_reading.h"

using invoices::iznosi_narudzbe;
using invoices::stupac_narudzbe;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

// The braces fill iznosi_narudzbe by position, so the parameters must keep this order: discount
// rate before discount amount, tax rate before the amount to pay.
iznosi_narudzbe iznosi(const char* kol, const char* iznos, const char* ukupno, const char* rabat,
                       const char* rabatiz, const char* porez, const char* ukupnop) {
  return {amount(kol),     amount(iznos), amount(ukupno), amount(rabat),
          amount(rabatiz), amount(porez), amount(ukupnop)};
}

// Stores one order whose codeugo and codedok are the same and returns its record number, or 0 if
// the append failed. EXPECT is used because ASSERT can't stand in a function that returns a value,
// so a failure here is recorded and the test runs on.
uint32_t order(knjige& b, const std::string& code, const std::string& broj) {
  auto t = b.ws().tables.get("ugo");
  auto r = t->blank();
  for (auto st : {r.set_text("codeugo", code), r.set_text("codedok", code),
                  r.set_text("brojufa", broj), r.set_text("skom", "7")})
    EXPECT_TRUE(st.ok());
  auto n = t->append(r);
  EXPECT_TRUE(n.ok());
  return n.ok() ? *n : 0;
}

// Stores a line as given, with no recalculation: ukupno, rabat, rabatiz and ukupnop are not set
// here. A test that expects totals has to trigger them through an operation.
uint32_t line(knjige& b, const std::string& codedok, const std::string& naziv,
              platform::date datum = {}, const char* kol = "0", const char* iznos = "0",
              const char* porez = "0") {
  auto t = b.ws().tables.get("prometm");
  auto r = t->blank();
  // Being static, the counter runs on across tests, so no two lines added here share a codepro
  // ("L1", "L2" and so on).
  static int n = 0;
  for (auto st :
       {r.set_text("codedok", codedok), r.set_text("codepro", "L" + std::to_string(++n)),
        r.set_text("imeosa", naziv), r.set_date("datum", datum), r.set_number("kol", amount(kol)),
        r.set_number("iznos", amount(iznos)), r.set_number("porez", amount(porez))})
    EXPECT_TRUE(st.ok());
  auto rec = t->append(r);
  EXPECT_TRUE(rec.ok());
  return rec.ok() ? *rec : 0;
}

}  // namespace

// Each row: the line's amounts before, the column left with its new value
// already in place, the amounts after.
TEST(stavke_narudzbe, the_amounts_of_a_line_follow_the_column_left) {
  // Going forward, quantity 2 × price 10 gives 20; 10 % of it is a discount of 2; the remaining 18
  // plus 25 % gives 22.5 to pay.
  struct row {
    const char* name;
    iznosi_narudzbe before;
    // The column left decides the direction. For ukupnop the sum runs backwards: 22.5 / 1.25 = 18,
    // then 18 + 2 with a discount amount or 18 / 0.9 with a rate of 10 %, both 20, and 20 / 2
    // gives the price 10. A 100 % discount would divide by zero, so that row expects nothing to
    // change; with quantity 0 the price and line amount become 0.
    stupac_narudzbe stupac;
    // For ukupno and ukupnop a difference of 0.02 from the computed value is kept and one of 0.05
    // is replaced. A typed discount amount has no such tolerance: 0.01 already brings 20 down to
    // 19.99.
    iznosi_narudzbe after;
  } rows[] = {
      {"quantity 2 at 10, 10 %, 25 %", iznosi("2", "10", "0", "10", "0", "25", "0"),
       stupac_narudzbe::kol, iznosi("2", "10", "20", "10", "2", "25", "22.5")},
      {"a line amount 0,02 from the product stays",
       iznosi("2", "10", "20.02", "0", "0", "0", "20.02"), stupac_narudzbe::iznos,
       iznosi("2", "10", "20.02", "0", "0", "0", "20.02")},
      {"a line amount 0,05 from the product moves",
       iznosi("2", "10", "20.05", "0", "0", "0", "20.05"), stupac_narudzbe::iznos,
       iznosi("2", "10", "20", "0", "0", "0", "20")},
      {"an amount to pay 0,02 away stays", iznosi("2", "10", "20", "0", "0", "25", "25.02"),
       stupac_narudzbe::porez, iznosi("2", "10", "20", "0", "0", "25", "25.02")},
      {"an amount to pay 0,05 away moves", iznosi("2", "10", "20", "0", "0", "25", "25.05"),
       stupac_narudzbe::porez, iznosi("2", "10", "20", "0", "0", "25", "25")},
      {"25,00 to pay typed at 25 % without a discount", iznosi("2", "0", "0", "0", "0", "25", "25"),
       stupac_narudzbe::ukupnop, iznosi("2", "10", "20", "0", "0", "25", "25")},
      {"22,50 to pay typed with a discount amount of 2,00",
       iznosi("2", "0", "0", "0", "2", "25", "22.5"), stupac_narudzbe::ukupnop,
       iznosi("2", "10", "20", "0", "2", "25", "22.5")},
      {"22,50 to pay typed at a discount of 10 %", iznosi("2", "0", "0", "10", "0", "25", "22.5"),
       stupac_narudzbe::ukupnop, iznosi("2", "10", "20", "10", "2", "25", "22.5")},
      {"an amount to pay with no quantity leaves no price",
       iznosi("0", "7", "14", "0", "0", "25", "30"), stupac_narudzbe::ukupnop,
       iznosi("0", "0", "0", "0", "0", "25", "30")},
      {"the discount back at 0 % keeps its amount", iznosi("2", "10", "20", "0", "2", "25", "22.5"),
       stupac_narudzbe::rabat, iznosi("2", "10", "20", "0", "2", "25", "22.5")},
      {"a discount of 20 %", iznosi("2", "10", "20", "20", "2", "25", "22.5"),
       stupac_narudzbe::rabat, iznosi("2", "10", "20", "20", "4", "25", "20")},
      {"a discount amount typed is always taken", iznosi("2", "10", "20", "0", "0.01", "0", "20"),
       stupac_narudzbe::rabatiz, iznosi("2", "10", "20", "0", "0.01", "0", "19.99")},
      {"an amount to pay typed at a 100 % discount changes no price",
       iznosi("2", "10", "20", "100", "20", "25", "5"), stupac_narudzbe::ukupnop,
       iznosi("2", "10", "20", "100", "20", "25", "5")},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    iznosi_narudzbe i = r.before;
    invoices::preracunaj_narudzbu(i, r.stupac);
    // Just the four amounts that can be derived are compared; quantity and the two rates are
    // inputs.
    EXPECT_EQ(i.ukupno, r.after.ukupno);
    EXPECT_EQ(i.iznos, r.after.iznos);
    EXPECT_EQ(i.rabatiz, r.after.rabatiz);
    EXPECT_EQ(i.ukupnop, r.after.ukupnop);
  }
}

TEST(stavke_narudzbe, a_cell_left_unchanged_recalculates_nothing_and_a_changed_one_is_written) {
  knjige b;
  order(b, "N1na", "1 ");
  // The line starts with 2 × 10 at 25 % but no stored totals, so an amount to pay still at 0 after
  // the first write shows that no recalculation ran.
  const uint32_t l = line(b, "N1na", "Papir", {}, "2", "10", "25");
  auto changed = invoices::upisi_celiju_narudzbe(b.ws(), l, "kol", "2");
  ASSERT_TRUE(changed.ok());
  EXPECT_FALSE(*changed);
  EXPECT_EQ((*invoices::linije_narudzbe(b.ws(), "N1na"))[0].iznosi.ukupnop, amount("0"));
  // The comma is a decimal comma: "3,000" is three, not three thousand. Hence 3 × 10 = 30, and
  // with 25 % 37.5.
  changed = invoices::upisi_celiju_narudzbe(b.ws(), l, "kol", "3,000");
  ASSERT_TRUE(changed.ok());
  EXPECT_TRUE(*changed);
  const auto lines = *invoices::linije_narudzbe(b.ws(), "N1na");
  EXPECT_EQ(lines[0].iznosi.ukupno, amount("30"));
  EXPECT_EQ(lines[0].iznosi.ukupnop, amount("37.5"));
  // Text that is not a number gives an error, which differs from the successful false for an
  // unchanged cell.
  EXPECT_FALSE(invoices::upisi_celiju_narudzbe(b.ws(), l, "iznos", "10 kn").ok());
  const auto z = invoices::zbroji_narudzbu(lines);
  EXPECT_EQ(z.ukupno, amount("30"));
  EXPECT_EQ(z.ukupnop, amount("37.5"));
}

TEST(stavke_narudzbe, opening_an_order_without_lines_adds_exactly_one) {
  knjige b;
  const uint32_t recno = order(b, "N2na", "2 ");
  auto o = invoices::otvori_narudzbu(b.ws(), recno);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o->porezold, b.ws().settings.korpostopdv);
  auto lines = *invoices::linije_narudzbe(b.ws(), "N2na");
  ASSERT_EQ(lines.size(), 1u);
  // Eight characters mark a generated codepro; the ones made by the helper above are shorter.
  EXPECT_EQ(lines[0].codepro.size(), 8u);
  // The second opening finds the line added by the first, so the count must stay at one.
  ASSERT_TRUE(invoices::otvori_narudzbu(b.ws(), recno).ok());
  EXPECT_EQ(invoices::linije_narudzbe(b.ws(), "N2na")->size(), 1u);
  EXPECT_NE(testing_support::todays_log(b.data()).find("NAR.OTVORI"), std::string::npos);
}

TEST(stavke_narudzbe, new_lines_take_the_rate_and_discount_of_the_line_left) {
  knjige b;
  order(b, "N3na", "3 ");
  const uint32_t first = line(b, "N3na", "Prva", {}, "1", "1", "13");
  ASSERT_TRUE(invoices::upisi_celiju_narudzbe(b.ws(), first, "rabat", "5").ok());
  // This has to be a copy, since the vector it comes from is gone at the end of the statement and
  // the line is passed by address below.
  const auto left = (*invoices::linije_narudzbe(b.ws(), "N3na"))[0];
  // Moving below the last line: rate and discount.
  auto added = invoices::prazna_linija_narudzbe(b.ws(), "");
  // The blank line is made without naming the order; dopuni_liniju_narudzbe is the step that
  // receives the order's code and the line left.
  ASSERT_TRUE(added.ok());
  ASSERT_TRUE(invoices::dopuni_liniju_narudzbe(b.ws(), *added, "N3na", &left).ok());
  auto lines = *invoices::linije_narudzbe(b.ws(), "N3na");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].iznosi.porez, amount("13"));
  EXPECT_EQ(lines[1].iznosi.rabat, amount("5"));
  // "novi red": the rate alone, and the order's date.
  auto red = invoices::novi_red_narudzbe(b.ws(), "N3na", amount("13"), day(2021, 5, 4));
  ASSERT_TRUE(red.ok());
  lines = *invoices::linije_narudzbe(b.ws(), "N3na");
  EXPECT_EQ(lines[2].iznosi.porez, amount("13"));
  EXPECT_EQ(lines[2].iznosi.rabat, amount("0"));
  EXPECT_EQ(lines[2].datum, day(2021, 5, 4));
  EXPECT_EQ(lines[2].codepro.size(), 8u);
}

TEST(stavke_narudzbe, closing_deletes_exactly_the_lines_without_a_name) {
  knjige b;
  order(b, "N4na", "4 ");
  line(b, "N4na", "Prva");
  line(b, "N4na", "");
  line(b, "N4na", "Treća");
  // A name of blanks alone counts as no name. The nameless line of N5na below must survive, as
  // closing N4na may touch only its own lines.
  line(b, "N4na", "  ");
  line(b, "N5na", "");
  ASSERT_TRUE(invoices::zatvori_narudzbu(b.ws(), "N4na").ok());
  auto lines = *invoices::linije_narudzbe(b.ws(), "N4na");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].imeosa, "Prva");
  EXPECT_EQ(lines[1].imeosa, "Treća");
  EXPECT_EQ(invoices::linije_narudzbe(b.ws(), "N5na")->size(), 1u);
}

TEST(stavke_narudzbe, the_item_picker_and_the_copy_of_the_latest_line) {
  knjige b;
  order(b, "N6na", "6 ");
  line(b, "N6na", "Šiljilo", day(2021, 3, 1), "1", "3");
  line(b, "N7na", "Papir A4", day(2021, 3, 1), "5", "20", "25");
  line(b, "N7na", "Papir A4", day(2021, 3, 5), "8", "21", "13");
  line(b, "N7na", "Papir A3", day(2021, 3, 9), "1", "40");
  line(b, "N7na", "Čaše", day(2021, 3, 9));
  using v = std::vector<std::string>;
  // The names come from the lines of both orders, each once although "Papir A4" is stored twice.
  // They are in Croatian order: by plain UTF-8 bytes "Čaše" would come after the "Papir" names.
  EXPECT_EQ(*invoices::arstvari(b.ws(), ""), (v{"Čaše", "Papir A3", "Papir A4", "Šiljilo"}));
  EXPECT_EQ(*invoices::arstvari(b.ws(), "Papir A"), (v{"Papir A3", "Papir A4"}));
  EXPECT_EQ(*invoices::arstvari(b.ws(), "x"), (v{"nema pronađenih"}));
  // The 5 March line is the one copied; the line's own discount stays.
  const uint32_t mine = line(b, "N6na", "Pap");
  // The helper sets no discount on any line, so a 10 that is still there after the copy can only
  // be this line's own.
  ASSERT_TRUE(invoices::upisi_celiju_narudzbe(b.ws(), mine, "rabat", "10").ok());
  ASSERT_TRUE(invoices::preuzmi_stavku(b.ws(), mine, "Papir A4").ok());
  auto lines = *invoices::linije_narudzbe(b.ws(), "N6na");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].imeosa, "Papir A4");
  // The two "Papir A4" lines differ in quantity, price and tax rate, so 8, 21 and 13 identify the
  // later one, not 5, 20 and 25.
  EXPECT_EQ(lines[1].iznosi.kol, amount("8"));
  EXPECT_EQ(lines[1].iznosi.iznos, amount("21"));
  EXPECT_EQ(lines[1].iznosi.porez, amount("13"));
  EXPECT_EQ(lines[1].iznosi.rabat, amount("10"));
  // "nema pronađenih" chosen: an empty name and no amounts.
  ASSERT_TRUE(invoices::preuzmi_stavku(b.ws(), mine, "").ok());
  lines = *invoices::linije_narudzbe(b.ws(), "N6na");
  EXPECT_EQ(lines[1].imeosa, "");
  EXPECT_EQ(lines[1].iznosi.kol, amount("0"));
}

TEST(stavke_narudzbe, the_header_boxes_write_the_order_at_once) {
  knjige b;
  const uint32_t recno = order(b, "N8na", "8 ");
  ASSERT_TRUE(*invoices::upisi_zaglavlje_narudzbe(b.ws(), "N8na", "odobrio", "Ravnatelj"));
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->odobrio, "Ravnatelj");
  // No order has the code N9na, and the call reports false, meaning nothing was written.
  EXPECT_FALSE(*invoices::upisi_zaglavlje_narudzbe(b.ws(), "N9na", "odobrio", "x"));
}
