/*
 * Turns invoices into payment orders and compares the rows that land in the `virman` table, field
 * by field. For an incoming invoice the caller works out the open amount with `zbroji_placanja`
 * and `iznos_za_placanje` and passes it to `ubacivir`. The overload for outgoing invoices takes
 * the whole amount from the invoice itself. The firm's details come from `ws.settings`, as payer
 * in the first case and payee in the second. `virmani_oznacenih` and `virmani_kir` do the same for
 * the marked invoices of one book. Orders are read back in the order they were written, so the
 * tests keep a list of the cases that produced one.
 */
#include "invoices/paying/ubacivir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data/dataset.h"
#include "fixture.h"
#include "invoices/books/preracun.h"
#include "invoices/books/stanje.h"
#include "support/run.h"
#include "zapisi_read.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::stavka;

namespace {

using order = invoices_testing::zapis_citaca;

// The orders of `virman` as Debian's python3-dbf reads them.
std::vector<order> orders_read(knjige& b) {
  // The reading does not go through the program's own DBF code, so a mistake shared by its writer
  // and reader would still show.
  return invoices_testing::procitaj_skriptom(
      "virman_read.py", data::table_path(platform::default_env(), b.program(), "virman"));
}

// The blanks around the two address parts must not reach an order: an incoming invoice shows
// "Ulica 1" and "10000 Zagreb" as two fields, and an outgoing one joins them as "Ulica 1 10000
// Zagreb".
void firm(app::workspace& ws) {
  settings::record& s = ws.settings;
  s.korime1 = "OŠ Ivana Gorana Kovačića";
  s.korime2a = "  Ulica 1 ";
  s.korime2b = " 10000 Zagreb";
  s.kormjesto = "Zagreb";
  s.korziro = "2360000-1101234567";
  s.koriban = "HR1723600001101234567";
}

// One incoming invoice with the settings it is paid under. `expected` names just the fields the
// case is about; what every order shares is checked once for all of them.
struct slucaj {
  const char* name;
  invoices::kur k;
  // With 2 the open amount is the total less the typed `placeno`, with 1 it comes from the ledger.
  int korsaldokur = 2;
  // Tells whether the balance stored in the invoice can be used in the ledger mode. When false,
  // the amount is worked out from the postings.
  bool computed = true;
  // Lets the supplier's invoice number serve as the payee's reference when the invoice has no
  // `pnb`.
  bool korubacibrojufa = true;
  std::string opis;
  // Posted just before the case runs and left in the books for the later ones, so an invoice
  // number used here must not serve another ledger case.
  std::vector<stavka> postings;
  // Expected, or nothing when no order is written.
  std::optional<order> expected;
};

// Builds the invoice in memory and does not add it to the book. `ubacivir` works from the object
// it is given.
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
    slucaj c{"the reference of the example; pnb before the invoice number; by hand",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 312, "2311", "1000.00")};
    // Leaves 1000.00 - 250.00 = 750.00 to pay. The payer's reference 709-312-2311 is the value of
    // the code 007, which is 7, then 09 for 2019, then the invoice number and the account of the
    // first line.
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
    slucaj c{"a code of letters; a supplier the register lacks; the invoice number as reference",
             invoice("ABC", "Nepoznati obrt", day(2021, 1, 5), 5, "", "80.00")};
    // The code "ABC" has no numeric value and counts as 0, and 2021 gives 01, hence 001. The
    // missing account drops out together with its dash. With neither a description nor a note, the
    // purpose falls back on a fixed text.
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
    slucaj c{"the reference is cut to 22; without korubacibrojufa no payee reference",
             invoice("123456789", "Obrt", day(2019, 6, 1), 999999, "2211999999", "10.00")};
    // The full reference would be 12345678909-999999-2211999999. Cut to 22 characters it keeps
    // three digits of the account: 11 + 1 + 6 + 1 + 3. The purpose keeps the blank that separates
    // the description from the note, although the description is empty.
    c.k.brojufa = "R-1";
    c.k.napomena = "za ožujak";
    c.korubacibrojufa = false;
    c.expected =
        order{{"pnbz2", "12345678909-999999-221"}, {"pnbo2", ""}, {"svrha1", " za ožujak"}};
    cases.push_back(c);
  }
  {
    slucaj c{"from the ledger: the stored balance; description and note",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 40, "2311", "500.00")};
    // The stored balance is taken as it stands, so the order is for 123.45 and the total of 500.00
    // plays no part.
    c.k.aldo = amount("123.45");
    c.k.napomena = "ostatak";
    c.korsaldokur = 1;
    c.opis = "Svibanj";
    c.expected = order{{"iznos", "123.45"}, {"svrha1", "Svibanj ostatak"}};
    cases.push_back(c);
  }
  {
    slucaj c{"from the ledger, not computed: the open amount from the postings, never -1",
             invoice("007", "Žitoprodukt d.d.", day(2019, 3, 7), 41, "2311", "1000.00")};
    // A stored -1 must not become the amount. The posting on 2211 counts and the one on 12912 does
    // not, so 1000.00 - 300.00 = 700.00.
    c.k.aldo = amount("-1");
    c.korsaldokur = 1;
    c.computed = false;
    c.postings = {{.racun = "2211", .duguje = "300.00", .ufaifa = 41},
                  {.racun = "12912", .duguje = "100.00", .ufaifa = 41}};
    c.expected = order{{"iznos", "700.00"}};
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
    slucaj c{"nothing open: no order", invoice("007", "Ž", day(2019, 3, 7), 9, "", "100.00")};
    // Paid in full, so nothing is open. `expected` stays empty, which means that `ubacivir` must
    // return false and add no row.
    c.k.placeno = amount("100.00");
    cases.push_back(c);
  }

  knjige b;
  firm(b.ws());
  b.partner("007", "Žitoprodukt d.d.",
            {{"adresa", "Savska 5"}, {"mjesto", "Zagreb"}, {"iban", "HR1210010051863000160"}});
  // The date, the value date, the description and the code of the batch. Each case replaces the
  // description and the rest goes into every order.
  const invoices::serija_virmana base{day(2019, 4, 1), day(2019, 4, 3), "", "12345678ur"};
  // Points into `cases`, which must not grow from here on, or the pointers would dangle.
  std::vector<const slucaj*> written;
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    for (const stavka& s : c.postings) b.posting(s);
    b.ws().settings.korsaldokur = platform::decimal(c.korsaldokur);
    b.ws().settings.korubacibrojufa = c.korubacibrojufa;
    // Summed again for every case, after its postings are in; a sum made once before the loop
    // would miss them.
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
  // Fatal, because the loop below pairs the rows with `written` by position and would otherwise
  // compare the wrong ones or run past the end.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(written[i]->name);
    const order& o = read[i];
    for (const auto& [field, value] : *written[i]->expected) EXPECT_EQ(o.at(field), value) << field;
    // What every order carries: the payer, the batch, the print mark, the
    // fields left empty.
    EXPECT_EQ(o.at("nalnaz1"), "OŠ Ivana Gorana Kovačića");
    EXPECT_EQ(o.at("nalnaz2"), "Ulica 1");
    EXPECT_EQ(o.at("nalnaz3"), "10000 Zagreb");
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
  // Two orders of the same batch share `tip`, so `codevir` is what tells them apart.
  EXPECT_NE(read[0].at("codevir"), read[1].at("codevir"));
}

// The batch of the book window: an order for each marked invoice of the
// book shown that is still open, in the order shown; the others none.
TEST(ubacivir, a_batch_pays_the_marked_open_invoices_of_the_book_shown) {
  knjige b;
  firm(b.ws());
  // Of the five, 1 and 4 should get an order. Invoice 2 is paid by its typed amount, 3 is not
  // marked, and 5 is marked but in book 2.
  b.invoice({.broj = 1, .svota = "100.00", .skom = "1", .komitent = "A", .selekt = true});
  b.invoice({.broj = 2, .svota = "100.00", .komitent = "B", .selekt = true, .placeno = "100.00"});
  b.invoice({.broj = 3, .svota = "100.00", .komitent = "C"});
  b.invoice({.broj = 4, .svota = "300.00", .komitent = "D", .selekt = true, .placeno = "50.00"});
  b.invoice({.knjiga = 2, .broj = 5, .svota = "100.00", .komitent = "E", .selekt = true});
  // The book and the sorting are those of the book window, and the batch takes both from the
  // settings. Descending numbers put D before A.
  b.ws().settings.korvrstakur = 1;
  b.ws().settings.korporkur = 1;  // number, descending
  auto n =
      invoices::virmani_oznacenih(b.ws(), {day(2019, 4, 1), day(2019, 4, 1), "", "AAAAAAAAur"});
  ASSERT_TRUE(n.ok()) << n.error().describe();
  EXPECT_EQ(*n, 2u);
  const std::vector<order> read = orders_read(b);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].at("primaoc1"), "D");
  // An incoming order is for what is still open: 300.00 - 50.00.
  EXPECT_EQ(read[0].at("iznos"), "250.00");
  EXPECT_EQ(read[1].at("primaoc1"), "A");

  // From the ledger a marked invoice is open while the postings say so.
  b.ws().settings.korsaldokur = 1;
  b.posting({.racun = "2211", .duguje = "300.00", .ufaifa = 4});
  // Has to follow the posting, so that the stored balances include it: 4 comes to 300.00 - 300.00
  // = 0 and gets no order.
  ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  auto again =
      invoices::virmani_oznacenih(b.ws(), {day(2019, 4, 2), day(2019, 4, 2), "", "BBBBBBBBur"});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, 2u);  // 2 (its placeno is no payment here) and 1; 4 is paid
}

namespace {

struct slucaj_kir {
  const char* name;
  invoices::kir k;
  // Selects the scheme that builds the payee's reference. The cases below go through 1 to 8.
  int korpnbo = 1;
  // Expected, or nothing when no order is written.
  std::optional<order> expected;
};

invoices::kir outgoing(const char* skom, platform::date datumifa, int64_t brojkir,
                       const char* brojifa, const char* racund1, const char* svota) {
  invoices::kir k;
  k.skom = skom;
  k.datumifa = datumifa;
  // The due date becomes the value date of the order: 7 March plus 15 days is 22 March.
  k.valuta = datumifa.plus_days(15);
  k.brojkir = brojkir;
  k.brojifa = brojifa;
  k.linije[0].racund = racund1;
  k.svotaifa = amount(svota);
  return k;
}

// Adds the settings that the schemes put together. `koruismodel` is the payee's model in every
// scheme tried here, and `koruispnb` is a complete reference used as it stands.
void firm_kir(app::workspace& ws) {
  firm(ws);
  settings::record& s = ws.settings;
  s.kornazivzupanije = "Grad Zagreb";
  s.korrkp = "9265";
  s.korkonto = "661511";
  s.korpnbpozicija = "7730";
  s.koruismodel = "05";
  s.koruispnb = "2021-77";
}

}  // namespace

// The order of an outgoing invoice: the customer (or its payer) pays the
// firm the whole amount, with the payee's reference of the setting.
TEST(ubacivir, each_outgoing_invoice_becomes_the_order_of_its_customer) {
  std::vector<slucaj_kir> cases;
  {
    slucaj_kir c{"the customer's names joined; the whole amount also when partly paid",
                 outgoing("3", day(2019, 3, 7), 7, "7-1-1", "1200", "1000.00")};
    // Must not lower the amount, which stays 1000.00. Under scheme 1 the reference 30319-7-1200 is
    // the customer's code 3, 0319 for March 2019, the invoice number and the account of the first
    // line.
    c.k.placeno = amount("400.00");
    c.expected = order{{"nalnaz1", "Škola Područna"},
                       {"nalnaz2", "Ilica 1"},
                       {"nalnaz3", "Zagreb"},
                       {"naliban", "HR1210010051863000160"},
                       {"iznos", "1000.00"},
                       {"pnbz1", "00"},
                       {"pnbz2", "7-1-1"},
                       {"pnbo1", "05"},
                       {"pnbo2", "30319-7-1200"},
                       {"datum", "2019-03-07"},
                       {"datum1", "2019-03-22"},
                       {"datumifa", "2019-03-07"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"a payer block: the payer's names, address, place and OIB, the partner's IBAN",
                 outgoing("0044", day(2021, 5, 2), 12, "12", "", "80.00")};
    c.korpnbo = 5;
    // A reference of the invoice's own goes before its printed number 12, and loses the blanks
    // around it. The payee's reference carries the partner's `oib`, while the names, address and
    // place come from the payer's fields.
    c.k.pnbmodel = "05";
    c.k.pnb = " 123-4 ";
    c.expected = order{{"nalnaz1", "Ana Horvat za Ivana"},
                       {"nalnaz2", "Vukovarska 3"},
                       {"nalnaz3", "Split"},
                       {"naliban", "HR2725000091101234567"},
                       {"pnbz1", "05"},
                       {"pnbz2", "123-4"},
                       {"pnbo1", "05"},
                       {"pnbo2", "7730-9265-12345678903"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"a customer the register lacks, no reference of its own: model 99",
                 outgoing("77", day(2019, 1, 2), 3, "", "", "50.00")};
    // With neither a reference nor a printed number the payer's model is 99 and the reference
    // stays empty. An empty part of the payee's reference keeps its dashes, hence two of them in a
    // row.
    c.korpnbo = 3;
    c.expected =
        order{{"nalnaz1", ""}, {"nalnaz2", ""}, {"nalnaz3", ""}, {"naliban", ""},
              {"pnbz1", "99"}, {"pnbz2", ""},   {"pnbo1", "05"}, {"pnbo2", "7730--661511"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"no customer; the printed number as the payer's reference; scheme 2",
                 outgoing("", day(2019, 1, 2), 45, "45", "", "50.00")};
    c.korpnbo = 2;
    c.expected = order{{"nalnaz1", ""},
                       {"pnbz1", "00"},
                       {"pnbz2", "45"},
                       {"pnbo1", "05"},
                       {"pnbo2", "7390-9265-661511-45"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"scheme 4: 12-1-1 and partner 15, whom the register lacks: as the print",
                 outgoing("15", day(2019, 1, 2), 1, "12-1-1", "", "10.00")};
    c.korpnbo = 4;
    c.expected = order{{"pnbo1", "05"}, {"pnbo2", "12-1-0"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"scheme 7: the fixed model and reference",
                 outgoing("3", day(2019, 1, 2), 1, "1", "", "10.00")};
    c.korpnbo = 7;
    c.expected = order{{"pnbo1", "05"}, {"pnbo2", "2021-77"}};
    cases.push_back(c);
  }
  // Both schemes use the same three settings and codes, with the last two swapped: 6 ends with the
  // partner's OIB and 8 with `korrkp`.
  for (int scheme : {6, 8}) {
    slucaj_kir c{scheme == 6 ? "scheme 6 as the print" : "scheme 8 as the print",
                 outgoing("3", day(2019, 1, 2), 1, "1", "", "10.00")};
    c.korpnbo = scheme;
    c.expected = order{{"pnbo1", "05"},
                       {"pnbo2", scheme == 6 ? "7730-9265-12345678903" : "7730-12345678903-9265"}};
    cases.push_back(c);
  }
  {
    slucaj_kir c{"a credit note: a negative amount",
                 outgoing("3", day(2019, 1, 2), 2, "2", "", "-25.50")};
    // A negative amount still makes an order and keeps its sign. An amount of exactly 0, as in the
    // last case, is what makes none.
    c.expected = order{{"iznos", "-25.50"}};
    cases.push_back(c);
  }
  cases.push_back({"an invoice of 0: no order", outgoing("3", day(2019, 1, 2), 9, "9", "", "0")});

  knjige b;
  firm_kir(b.ws());
  b.partner("3", "Škola",
            {{"komitent1", " Područna "},
             {"adresa", "Ilica 1"},
             {"mjesto", "Zagreb"},
             {"oib", "12345678903"},
             {"iban", "HR1210010051863000160"}});
  b.partner("0044", "Ivan Horvat",
            {{"adresa", "Ilica 9"},
             {"mjesto", "Zagreb"},
             {"oib", "12345678903"},
             {"iban", "HR2725000091101234567"},
             {"platitelj", "Ana Horvat"},
             {"platitelj2", "za Ivana"},
             {"pl_adresa", "Vukovarska 3"},
             {"pl_mjesto", "Split"},
             {"pl_oib", "69435151530"}});
  // The date and the description of the batch do not reach the orders: they carry the dates of the
  // invoice and the fixed purpose. The code of the batch does, as `tip`.
  const invoices::serija_virmana batch{day(2019, 4, 1), {}, "izlazni računi", "12345678ir"};
  std::vector<const slucaj_kir*> written;
  for (const slucaj_kir& c : cases) {
    SCOPED_TRACE(c.name);
    // The scheme is read from the settings while the order is made, so it has to be set before
    // each call.
    b.ws().settings.korpnbo = platform::decimal(c.korpnbo);
    auto w = invoices::ubacivir(b.ws(), c.k, batch);
    ASSERT_TRUE(w.ok()) << w.error().describe();
    EXPECT_EQ(*w, c.expected.has_value());
    if (*w) written.push_back(&c);
  }

  const std::vector<order> read = orders_read(b);
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(written[i]->name);
    const order& o = read[i];
    for (const auto& [field, value] : *written[i]->expected) EXPECT_EQ(o.at(field), value) << field;
    // The payee is the firm; the batch, the print mark, the purpose.
    EXPECT_EQ(o.at("primaoc1"), "OŠ Ivana Gorana Kovačića");
    EXPECT_EQ(o.at("primaoc2"), "Ulica 1 10000 Zagreb");
    EXPECT_EQ(o.at("primaoc3"), "Grad Zagreb");
    EXPECT_EQ(o.at("par_ziro"), "2360000-1101234567");
    EXPECT_EQ(o.at("par_iban"), "HR1723600001101234567");
    EXPECT_EQ(o.at("svrha1"), "Plaćanje računa");
    EXPECT_EQ(o.at("tip"), "12345678ir");
    EXPECT_EQ(o.at("printaj"), "True");
    EXPECT_EQ(o.at("codevir").size(), 8u);
    for (const char* empty : {"nalrac", "s1", "svrha2"}) EXPECT_EQ(o.at(empty), "") << empty;
  }
}

// `virmani` of the outgoing book: a new batch "izlazni računi" and an order
// for each marked invoice of the book shown that is still open, in the
// order shown.
TEST(ubacivir, a_batch_of_the_outgoing_book_pays_its_marked_open_invoices) {
  knjige b;
  firm_kir(b.ws());
  b.partner("1", "Kupac");
  using R = invoices_testing::racun_kir;
  // Takes the invoice by value and fills in what they share. The printed number equals the invoice
  // number, which lets `pnbz2` identify the orders later.
  auto add = [&](R r) {
    r.skom = "1";
    r.datumifa = day(2019, 2, 1);
    r.brojifa = std::to_string(r.broj);
    return b.invoice_kir(r);
  };
  // By typed amounts 5, 4 and 1 are marked and open. Invoice 2 is paid, 3 is not marked, 6 has
  // nothing to pay, and 7 belongs to the other book.
  add({.broj = 1, .svota = "100.00", .selekt = true});
  add({.broj = 2, .svota = "100.00", .placeno = "100.00", .selekt = true});
  add({.broj = 3, .svota = "100.00"});
  add({.broj = 4, .svota = "300.00", .placeno = "50.00", .selekt = true});
  add({.broj = 5, .svota = "100.00", .placeno1 = true, .selekt = true});
  add({.broj = 6, .svota = "0", .selekt = true});
  add({.knjiga = 2, .broj = 7, .svota = "100.00", .selekt = true});
  b.ws().settings.korvrstakir = 1;
  b.ws().settings.korporkir = 1;  // number, descending
  b.ws().settings.korsaldokir = 2;

  // Unlike the batch of the incoming book, this call gets no series. It makes one, records it in
  // `vrk` and returns it together with the number of orders.
  auto made = invoices::virmani_kir(b.ws());
  ASSERT_TRUE(made.ok()) << made.error().describe();
  // By hand, invoice 5's tick is no payment: its whole amount is open.
  EXPECT_EQ(made->virmana, 3u);
  const std::string& tip = made->serija.tip;
  EXPECT_EQ(tip.size(), 10u);
  EXPECT_EQ(tip.substr(8), "ir");
  const auto batches =
      invoices_testing::read_back(b.data(), "vrk", {"datum", "datumv", "opis", "tip"});
  ASSERT_EQ(batches.size(), 1u);
  // Batches are dated by the clock of the workspace. The eight digits of `dtos` are split with
  // dashes to match the date form of the reader, and the value date stays empty.
  const std::string today = b.ws().env().now().day.dtos();
  EXPECT_EQ(batches[0], "-\t" + today.substr(0, 4) + "-" + today.substr(4, 2) + "-" +
                            today.substr(6) + "\t\tizlazni računi\t" + tip);
  std::vector<order> read = orders_read(b);
  ASSERT_EQ(read.size(), 3u);
  const char* numbers[] = {"5", "4", "1"};
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].at("pnbz2"), numbers[i]);
    EXPECT_EQ(read[i].at("tip"), tip);
  }
  // Invoice 4 is open by 250.00, which is enough to get it into the batch, but its order is for
  // the whole 300.00.
  EXPECT_EQ(read[1].at("iznos"), "300.00");

  // From the ledger a paid tick settles the invoice and the postings pay.
  b.ws().settings.korsaldokir = 1;
  // Settles invoice 4 in the ledger mode. Invoice 5 drops out through its paid tick, and 2 comes
  // back because its typed amount no longer counts.
  b.posting({.racun = "1200", .potrazuje = "300.00", .ifaufa = 4});
  auto again = invoices::virmani_kir(b.ws());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->virmana, 2u);  // 2 (placeno is no payment here) and 1
  EXPECT_NE(again->serija.tip, tip);
  read = orders_read(b);
  // The second batch is added behind the first, 3 + 2 rows, so its orders are at positions 3 and
  // 4. Invoice 1 now has an order in both batches.
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[3].at("pnbz2"), "2");
  EXPECT_EQ(read[4].at("pnbz2"), "1");
  EXPECT_EQ(invoices_testing::read_back(b.data(), "vrk", {"tip"}).size(), 2u);
  // The marks stay.
  for (uint32_t recno : {1u, 2u, 4u, 5u, 6u, 7u}) EXPECT_TRUE(b.read_kir(recno).selekt) << recno;
}
