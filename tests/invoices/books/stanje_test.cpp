/*
 * Compares the ways of telling how much of an incoming invoice is paid. The first test sums the
 * postings, over the whole ledger and for one invoice number, and gives each sum to stanjeufa,
 * placenoufa and preracunaj_saldo; then it runs the book's recompute and expects the same balance
 * and date in the record. The second needs no tables: it checks what amount, date and row colour
 * the book shows for each value of korsaldokur.
 */
#include "invoices/books/stanje.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/books/placanja.h"
#include "invoices/books/preracun.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun;
using invoices_testing::stavka;

namespace {

// One invoice of 1000,00 among postings; what the two functions (asked in
// the invoice's own book) and the recompute make of it by the one rule of
// what pays an incoming invoice.
struct slucaj {
  // The open and the paid amount add up to the invoice's 1000.00 in all cases but the one numbered
  // 0, where both are 0. The balance equals the open amount throughout; they are separate fields
  // because separate functions produce them.
  const char* name;
  racun invoice;
  std::vector<stavka> postings;
  const char* stanjeufa;
  const char* placenoufa;
  const char* aldo;
  platform::date plado;
};

}  // namespace

TEST(stanje, the_open_and_paid_amounts_and_the_recompute_read_the_postings_by_one_rule) {
  // The dates ascend, so a wrong pick of the last payment shows.
  const platform::date d1 = day(2019, 3, 4), d2 = day(2019, 4, 9), d3 = day(2019, 5, 2);
  // In the first case debits of 300.00 and 200.00 leave 500.00 open. The third posting has the
  // latest date but a zero debit, so the payment date stays d2. In the last case an account
  // written with a leading blank still counts: 300.00 and 100.00 make 400.00 paid.
  const std::vector<slucaj> cases = {
      {"a supplier debit pays; the latest date with a debit is the last payment",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .datum = d1},
        {.racun = "2811", .duguje = "200.00", .ufaifa = 7, .datum = d2},
        {.racun = "2211", .duguje = "0", .potrazuje = "1000.00", .ufaifa = 7, .datum = d3}},
       "500.00",
       "500.00",
       "500.00",
       d2},
      {"the paid tick settles whatever the postings say",
       {.broj = 7, .svota = "1000.00", .placeno1 = true},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .datum = d1}},
       "0",
       "1000.00",
       "0",
       {}},
      {"the advance mark is read as the paid tick",
       {.broj = 7, .svota = "1000.00", .predujam = true},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .datum = d1}},
       "0",
       "1000.00",
       "0",
       {}},
      {"an invoice numbered 0 has no postings, though unlinked ones hold 0",
       {.broj = 0, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 0, .datum = d1}},
       "0",
       "0",
       "0",
       {}},
      {"in book 1 a payment of book 0 pays as one of book 1",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .vrstakur = 0, .datum = d1},
        {.racun = "2211", .duguje = "100.00", .ufaifa = 7, .vrstakur = 1, .datum = d2}},
       "600.00",
       "400.00",
       "600.00",
       d2},
      {"12912 is no supplier account: it pays in none of the three",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "12912", .duguje = "250.00", .ufaifa = 7, .datum = d3}},
       "1000.00",
       "0",
       "1000.00",
       {}},
      {"classes 20 and 29 and 129 pay nothing",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "2011", .duguje = "10.00", .ufaifa = 7, .datum = d1},
        {.racun = "2911", .duguje = "20.00", .ufaifa = 7, .datum = d1},
        {.racun = "12911", .duguje = "30.00", .ufaifa = 7, .datum = d1},
        {.racun = "4221", .duguje = "40.00", .ufaifa = 7, .datum = d1}},
       "1000.00",
       "0",
       "1000.00",
       {}},
      {"a credit on a supplier account pays nothing",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .potrazuje = "1000.00", .ufaifa = 7, .datum = d1}},
       "1000.00",
       "0",
       "1000.00",
       {}},
      {"the same number in another book is another invoice",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .vrstakur = 2, .datum = d1},
        {.racun = "2211", .duguje = "50.00", .ufaifa = 8, .vrstakur = 1, .datum = d1}},
       "1000.00",
       "0",
       "1000.00",
       {}},
      {"in book 2 only the postings of book 2 count",
       {.knjiga = 2, .broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .vrstakur = 2, .datum = d1},
        {.racun = "2211", .duguje = "60.00", .ufaifa = 7, .vrstakur = 0, .datum = d2},
        {.racun = "2211", .duguje = "70.00", .ufaifa = 7, .vrstakur = 1, .datum = d2}},
       "700.00",
       "300.00",
       "700.00",
       d1},
      {"an invoice stored in book 0 is read as book 1",
       {.knjiga = 0, .broj = 7, .svota = "1000.00"},
       {{.racun = "2211", .duguje = "300.00", .ufaifa = 7, .vrstakur = 0, .datum = d1},
        {.racun = " 2211", .duguje = "100.00", .ufaifa = 7, .vrstakur = 1, .datum = d2}},
       "600.00",
       "400.00",
       "600.00",
       d2},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    knjige b;
    const uint32_t recno = b.invoice(c.invoice);
    for (const stavka& s : c.postings) b.posting(s);
    const invoices::kur k = b.read(recno);
    // An invoice stored in book 0 asks as book 1 here. stanjeufa and placenoufa are handed the
    // book, while preracunaj_saldo gets just the record.
    const int64_t book = invoices::knjiga(k.vrstakur);

    // One sum covers all incoming postings, the other only those with this invoice number. Both
    // must give the same answers, so either can be used for a single invoice.
    auto all = invoices::zbroji_placanja(b.ws(), invoices::placanja_ulaznih());
    auto one = invoices::zbroji_placanja_broja(b.ws(), invoices::placanja_ulaznih(), k.brojkur);
    ASSERT_TRUE(all.ok() && one.ok());
    // Points into the two results above instead of copying them, so both must stay alive through
    // the loop.
    for (const invoices::placanja* p : {&*all, &*one}) {
      EXPECT_EQ(invoices::stanjeufa(*p, k, book), amount(c.stanjeufa));
      EXPECT_EQ(invoices::placenoufa(*p, k, book), amount(c.placenoufa));
      const invoices::saldo_racuna s = invoices::preracunaj_saldo(*p, k);
      EXPECT_EQ(s.aldo, amount(c.aldo));
      EXPECT_EQ(s.plado, c.plado);
    }

    // The main menu's recompute writes the same into the record.
    ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
    // Read again because the recompute changes the stored record, not the copy taken before it.
    const invoices::kur after = b.read(recno);
    EXPECT_EQ(after.aldo, amount(c.aldo));
    EXPECT_EQ(after.plado, c.plado);
  }
}

// What the book's columns "saldo" and "datum plać." and the state colour
// show, by `korsaldokur`.
TEST(stanje, the_book_shows_the_balance_of_its_mode) {
  const app::rgb white{255, 255, 255}, grey{222, 222, 222};
  // The two ways of reading the balance differ on purpose: 25.00 by the ledger, and 100.00 less
  // 40.00, so 60.00, by hand. The dates differ as well, so a mix-up of the modes shows.
  invoices::kur open;
  open.svotaufa = amount("100.00");
  open.placeno = amount("40.00");
  open.placdat = day(2019, 2, 1);
  open.aldo = amount("25.00");
  open.plado = day(2019, 3, 1);
  // Settled by both readings, with the ledger balance zero and the whole amount paid by hand. The
  // dates are kept, so a settled invoice still shows its last payment.
  invoices::kur settled = open;
  settled.aldo = {};
  settled.placeno = amount("100.00");
  struct row {
    const char* name;
    int mode;
    // Whether the ledger balances were worked out. It matters in mode 1 alone: by hand, the
    // settled invoice shows 0 and grey either way.
    bool computed;
    const invoices::kur* k;
    // An empty value means that no amount is shown, which is different from an open balance of 0.
    std::optional<const char*> saldo;
    platform::date datum;
    app::rgb colour;
  } rows[] = {
      {"ledger", 1, true, &open, "25.00", day(2019, 3, 1), white},
      {"ledger, settled", 1, true, &settled, "0", day(2019, 3, 1), grey},
      // A balance the recompute left out shows nothing rather than a made-up
      // amount, and no row is shaded as settled.
      {"ledger, not computed", 1, false, &settled, std::nullopt, {}, white},
      {"by hand", 2, true, &open, "60.00", day(2019, 2, 1), white},
      {"by hand, settled", 2, true, &settled, "0", day(2019, 2, 1), grey},
      {"by hand, balances not computed", 2, false, &settled, "0", day(2019, 2, 1), grey},
      {"another mode reads as by hand, never shaded", 3, true, &settled, "0", day(2019, 2, 1),
       white},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    settings::record s;
    s.korsaldokur = platform::decimal(r.mode);
    const invoices::prikaz_stanja p = invoices::stanje_za_prikaz(*r.k, s, r.computed);
    // ASSERT stops the test here on a mismatch, so the dereference below cannot meet an empty
    // value.
    ASSERT_EQ(p.saldo.has_value(), r.saldo.has_value());
    if (r.saldo) {
      EXPECT_EQ(*p.saldo, amount(*r.saldo));
    }
    EXPECT_EQ(p.datum, r.datum);
    // The colour is checked apart from the amount because a zero balance does not settle it: in
    // mode 3 the row shows 0 and stays white.
    EXPECT_EQ(invoices::boja_stanja(*r.k, s, r.computed), r.colour);
  }
}
