/*
 * Checks how a supplier's invoice becomes a payment order in the `virman` table, first one invoice
 * at a time, then as a batch over the marked invoices of a book. The first test works out the open
 * amount with iznos_za_placanje and passes it to ubacivir; the batch leaves both steps to
 * virmani_oznacenih. The settings decide whether payments come from the amounts entered by hand or
 * from the postings, so they are set before every calculation. The orders are read back from the
 * table on disk by a separate script, not by the code that wrote them.
 */
#include "invoices/ubacivir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data/dataset.h"
#include "fixture.h"
#include "invoices/preracun.h"
#include "invoices/stanje.h"
#include "support/run.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::stavka;

namespace {

using order = invoices_testing::zapis_citaca;

// The orders of `virman` as Debian's python3-dbf reads them.
std::vector<order> orders_read(knjige& b) {
  return invoices_testing::procitaj_skriptom(
      "virman_read.py", data::table_path(platform::default_env(), b.program(), "virman"));
}

// The stray blanks in the two address parts are deliberate: the order must show "Ulica 1 10000
// Zagreb", with none outside and a single one between.
void firm(app::workspace& ws) {
  settings::record& s = ws.settings;
  s.korime1 = "OŠ Ivana Gorana Kovačića";
  s.korime2a = "  Ulica 1 ";
  s.korime2b = " 10000 Zagreb";
  s.kormjesto = "Zagreb";
  s.korziro = "2360000-1101234567";
  s.koriban = "HR1723600001101234567";
}

// One case: the invoice, the settings it runs under and the order it should give. korsaldokur 2
// takes the payments entered by hand, 1 takes the ledger; computed tells whether the stored
// balance may be used. expected names just the fields the case is about, and without a value no
// order may be written.
struct slucaj {
  const char* name;
  invoices::kur k;
  int korsaldokur = 2;
  bool computed = true;
  bool korubacibrojufa = true;
  std::string opis;
  std::vector<stavka> postings;
  // Expected, or nothing when no order is written.
  std::optional<order> expected;
};

// Builds the invoice in memory; it is not entered in the book, as ubacivir gets it as an argument.
// racunp1 goes to the first line, whose account closes the payer's reference.
invoices::kur invoice(const char* skom, const char* komitent, platform::date datumufa,
                      int64_t brojkur, const char* racunp1, const char* svota) {
  invoices::kur k;
  k.vrstakur = 1;
  k.skom = skom;
  k.komitent = komitent;
  k.datumufa = datumufa;
  k.brojkur = brojkur;
  k.linije[0].racunp = racunp1;
  k.svotaufa = amount(svota);
  return k;
}

}  // namespace

TEST(ubacivir, each_invoice_becomes_the_order_its_fields_and_the_settings_make) {
  std::vector<slucaj> cases;
  {
    // The reference 709-312-2311 is the code 007 read as 7, then 0 and the last digit of 2019, the
    // book number 312 and the account 2311. The amount is 1000 - 250 = 750, and the pnb 12-2019
    // wins over the invoice number R-17.
    slucaj c{"the reference of the example; pnb before the invoice number; by hand",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 312, "2311", "1000.00")};
    c.k.placeno = amount("250.00");
    c.k.model = "05";
    c.k.pnb = "12-2019";
    c.k.brojufa = "R-17";
    c.opis = "  Travanj ";
    c.expected = order{{"pnbz1", "00"},
                       {"pnbz2", "709-312-2311"},
                       {"pnbo1", "05"},
                       {"pnbo2", "12-2019"},
                       {"iznos", "750.00"},
                       {"svrha1", "Travanj"},
                       {"primaoc1", "Žitoprodukt d.d."},
                       {"primaoc2", "Savska 5"},
                       {"primaoc3", "Zagreb"},
                       {"par_iban", "HR1210010051863000160"},
                       {"brojkur", "312"}};
    cases.push_back(c);
  }
  {
    // A code of letters counts as 0, so 2021 gives 001, and without an account the reference ends
    // after the number: 001-5. With no description and no note, the purpose falls back to a fixed
    // text.
    slucaj c{"a code of letters; a supplier the register lacks; the invoice number as reference",
             invoice("ABC", "Nepoznati obrt", day(2021, 1, 5), 5, "", "80.00")};
    c.k.brojufa = "R-9";
    c.expected = order{{"pnbz2", "001-5"},
                       {"pnbo1", ""},
                       {"pnbo2", "R-9"},
                       {"svrha1", "Plaćanje računa"},
                       {"primaoc1", "Nepoznati obrt"},
                       {"primaoc2", ""},
                       {"primaoc3", ""},
                       {"par_iban", ""},
                       {"iznos", "80.00"}};
    cases.push_back(c);
  }
  {
    // Uncut, the reference would be 12345678909-999999-2211999999; its first 22 characters end in
    // 221. The purpose keeps a leading blank because the note follows the description after a
    // blank, even when there is no description.
    slucaj c{"the reference is cut to 22; without korubacibrojufa no payee reference",
             invoice("123456789", "Obrt", day(2019, 6, 1), 999999, "2211999999", "10.00")};
    c.k.brojufa = "R-1";
    c.k.napomena = "za ožujak";
    c.korubacibrojufa = false;
    c.expected =
        order{{"pnbz2", "12345678909-999999-221"}, {"pnbo2", ""}, {"svrha1", " za ožujak"}};
    cases.push_back(c);
  }
  {
    // The stored balance 123.45 is paid, not the invoice total of 500.
    slucaj c{"from the ledger: the stored balance; description and note",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 40, "2311", "500.00")};
    c.k.aldo = amount("123.45");
    c.k.napomena = "ostatak";
    c.korsaldokur = 1;
    c.opis = "Svibanj";
    c.expected = order{{"iznos", "123.45"}, {"svrha1", "Svibanj ostatak"}};
    cases.push_back(c);
  }
  {
    // The balance of -1 must not reach the order. The amount comes from the postings: 1000 - 300 -
    // 100 = 600, with accounts 2211 and 12912 both counting as payments.
    slucaj c{"from the ledger, not computed: the open amount from the postings, never -1",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 41, "2311", "1000.00")};
    c.k.aldo = amount("-1");
    c.korsaldokur = 1;
    c.computed = false;
    c.postings = {{.racun = "2211", .duguje = "300.00", .ufaifa = 41},
                  {.racun = "12912", .duguje = "100.00", .ufaifa = 41}};
    c.expected = order{{"iznos", "600.00"}};
    cases.push_back(c);
  }
  {
    slucaj c{"no supplier code: only the name on the invoice",
             invoice("", "Gotovinski kupac", day(2019, 2, 2), 8, "", "20.00")};
    c.expected = order{
        {"primaoc1", "Gotovinski kupac"}, {"primaoc2", ""}, {"par_iban", ""}, {"pnbz2", "009-8"}};
    cases.push_back(c);
  }
  {
    // Paid in full, so the open amount is 0: ubacivir succeeds but answers false, and the table
    // gains no order.
    slucaj c{"nothing open: no order", invoice("007", "Ž", day(2019, 3, 7), 9, "", "100.00")};
    c.k.placeno = amount("100.00");
    cases.push_back(c);
  }

  knjige b;
  firm(b.ws());
  b.partner("007", "Žitoprodukt d.d.",
            {{"adresa", "Savska 5"}, {"mjesto", "Zagreb"}, {"iban", "HR1210010051863000160"}});
  const invoices::serija_virmana base{day(2019, 4, 1), day(2019, 4, 3), "", "12345678ur"};
  // Remembers which case each order belongs to, in writing order. The pointers stay valid because
  // cases no longer grows.
  std::vector<const slucaj*> written;
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    for (const stavka& s : c.postings) b.posting(s);
    b.ws().settings.korsaldokur = platform::decimal(c.korsaldokur);
    b.ws().settings.korubacibrojufa = c.korubacibrojufa;
    // Summed again for every case, after its postings are entered; an earlier sum would miss them.
    auto paid = invoices::zbroji_placanja(b.ws(), invoices::placanja_ulaznih());
    ASSERT_TRUE(paid.ok());
    invoices::serija_virmana s = base;
    s.opis = c.opis;
    const platform::decimal open =
        invoices::iznos_za_placanje(c.k, b.ws().settings, c.computed, *paid);
    auto w = invoices::ubacivir(b.ws(), c.k, open, s);
    ASSERT_TRUE(w.ok()) << w.error().describe();
    EXPECT_EQ(*w, c.expected.has_value());
    if (*w) written.push_back(&c);
  }

  const std::vector<order> read = orders_read(b);
  // Seven cases give six orders. The count must match before the orders are paired with the cases
  // by position.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(written[i]->name);
    const order& o = read[i];
    for (const auto& [field, value] : *written[i]->expected) EXPECT_EQ(o.at(field), value) << field;
    // What every order carries: the payer, the batch, the print mark, the
    // fields left empty.
    EXPECT_EQ(o.at("nalnaz1"), "OŠ Ivana Gorana Kovačića");
    EXPECT_EQ(o.at("nalnaz2"), "Ulica 1 10000 Zagreb");
    EXPECT_EQ(o.at("nalnaz3"), "Zagreb");
    EXPECT_EQ(o.at("nalrac"), "2360000-1101234567");
    EXPECT_EQ(o.at("naliban"), "HR1723600001101234567");
    EXPECT_EQ(o.at("pnbz1"), "00");
    EXPECT_EQ(o.at("tip"), "12345678ur");
    EXPECT_EQ(o.at("datum"), "2019-04-01");
    EXPECT_EQ(o.at("datum1"), "2019-04-03");
    EXPECT_EQ(o.at("printaj"), "True");
    EXPECT_EQ(o.at("codevir").size(), 8u);
    for (const char* empty : {"s1", "par_ziro", "svrha2"}) EXPECT_EQ(o.at(empty), "") << empty;
  }
  // Two orders of the same batch still get different codes.
  EXPECT_NE(read[0].at("codevir"), read[1].at("codevir"));
}

// The batch of the book window: an order for each marked invoice of the
// book shown that is still open, in the order shown; the others none.
TEST(ubacivir, a_batch_pays_the_marked_open_invoices_of_the_book_shown) {
  knjige b;
  firm(b.ws());
  // Of the five invoices, 2 is paid in full, 3 is not marked and 5 belongs to another book. That
  // leaves 1 with 100 open and 4 with 300 - 50 = 250, and descending numbers put 4 first.
  b.invoice({.broj = 1, .svota = "100.00", .skom = "1", .komitent = "A", .selekt = true});
  b.invoice({.broj = 2, .svota = "100.00", .komitent = "B", .selekt = true, .placeno = "100.00"});
  b.invoice({.broj = 3, .svota = "100.00", .komitent = "C"});
  b.invoice({.broj = 4, .svota = "300.00", .komitent = "D", .selekt = true, .placeno = "50.00"});
  b.invoice({.knjiga = 2, .broj = 5, .svota = "100.00", .komitent = "E", .selekt = true});
  b.ws().settings.korvrstakur = 1;
  b.ws().settings.korporkur = 1;  // number, descending
  auto n =
      invoices::virmani_oznacenih(b.ws(), {day(2019, 4, 1), day(2019, 4, 1), "", "AAAAAAAAur"});
  ASSERT_TRUE(n.ok()) << n.error().describe();
  EXPECT_EQ(*n, 2u);
  const std::vector<order> read = orders_read(b);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].at("primaoc1"), "D");
  EXPECT_EQ(read[0].at("iznos"), "250.00");
  EXPECT_EQ(read[1].at("primaoc1"), "A");

  // From the ledger a marked invoice is open while the postings say so.
  b.ws().settings.korsaldokur = 1;
  // Pays invoice 4 in full in the ledger. The balances are worked out again before the next batch
  // so that it sees this posting.
  b.posting({.racun = "2211", .duguje = "300.00", .ufaifa = 4});
  ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  auto again =
      invoices::virmani_oznacenih(b.ws(), {day(2019, 4, 2), day(2019, 4, 2), "", "BBBBBBBBur"});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, 2u);  // 2 (its placeno is no payment here) and 1; 4 is paid
}
