/*
 * Checks what is still open and what has been paid on an outgoing invoice, both worked out from
 * the postings that carry its number. A case fills fresh books with one invoice and its postings,
 * sums the payments by the rule built from the input-VAT account, and compares the amounts for the
 * book shown. The recompute then runs on the same books and its stored balance is read back, so
 * both paths answer to the same cases. The second test varies account, side and input-VAT setting
 * to pin down which postings pay.
 */
#include "invoices/books/stanjeifa.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/preracun.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun_kir;
using invoices_testing::stavka;

namespace {

// An invoice among postings, asked in the book shown: the open and the paid
// amount, and what the main menu's recompute stores.
struct slucaj {
  const char* name;
  racun_kir invoice;
  // The book the question is asked in. It can differ from the invoice's own book, which is the one
  // the recompute goes by.
  int64_t shown;
  std::vector<stavka> postings;
  const char* stanjeifa;
  const char* placenoifa;
  // Balance in the invoice's own book, so it parts from `stanjeifa` when another book is shown:
  // 500.00 against 960.00 for the same postings.
  const char* aldo;
  // Date of the last paying credit: d2 in the first case, because the d3 rows there do not pay. It
  // stays empty when nothing pays, and also when the paid tick settles the invoice, whatever
  // credits exist.
  platform::date plado;
};

}  // namespace

TEST(stanjeifa, the_open_and_paid_amounts_count_the_credits_that_pay_in_the_book_shown) {
  const platform::date d1 = day(2019, 3, 4), d2 = day(2019, 4, 9), d3 = day(2019, 5, 2);
  // Book 1, number 10, 1000,00: 300 on book 1 and 200 on book 0 pay; 192
  // and 129 are not paying accounts; its own debit on the customer account
  // and the revenue credit pay nothing.
  const std::vector<stavka> of_ten = {
      {.racun = "1200", .potrazuje = "300.00", .datum = d1, .ifaufa = 10},
      {.racun = "1200", .potrazuje = "200.00", .vrstakur = 0, .datum = d2, .ifaufa = 10},
      {.racun = "1921", .potrazuje = "100.00", .datum = d3, .ifaufa = 10},
      {.racun = "1291", .potrazuje = "100.00", .datum = d3, .ifaufa = 10},
      {.racun = "1200", .duguje = "1000.00", .datum = d1, .ifaufa = 10},
      {.racun = "6615", .potrazuje = "1000.00", .datum = d3, .ifaufa = 10},
      {.racun = "1200", .potrazuje = "40.00", .vrstakur = 2, .datum = d3, .ifaufa = 10},
      {.racun = "1200", .potrazuje = "70.00", .datum = d3, .ifaufa = 11},
  };
  // The open amount is the invoice less its paying credits: 1000 - 300 - 200 = 500 in book 1, 1000
  // - 40 = 960 in book 2, and 50 - 70 = -20, which is not cut off at 0. Number 0 is the exception:
  // open and paid are both 0 there, although the invoice is for 1000.
  const std::vector<slucaj> cases = {
      {"300 on book 1 and 200 on book 0 pay; 192 and 129 do not",
       {.broj = 10, .svota = "1000.00"},
       1,
       of_ten,
       "500.00",
       "500.00",
       "500.00",
       d2},
      {"the paid tick settles whatever the postings say",
       {.broj = 10, .svota = "1000.00", .placeno1 = true},
       1,
       of_ten,
       "0",
       "1000.00",
       "0",
       {}},
      {"the advance mark is read as the paid tick",
       {.broj = 10, .svota = "1000.00", .predujam = true},
       1,
       of_ten,
       "0",
       "1000.00",
       "0",
       {}},
      {"an invoice numbered 0 has no postings, though unlinked ones hold 0",
       {.broj = 0, .svota = "1000.00"},
       1,
       {{.racun = "1200", .potrazuje = "300.00", .datum = d1}},
       "0",
       "0",
       "0",
       {}},
      {"in book 2 only the postings of book 2 count",
       {.knjiga = 2, .broj = 10, .svota = "1000.00"},
       2,
       of_ten,
       "960.00",
       "40.00",
       "960.00",
       d3},
      {"the book shown counts, the recompute the invoice's own",
       {.broj = 10, .svota = "1000.00"},
       2,
       of_ten,
       "960.00",
       "40.00",
       "500.00",
       d2},
      {"more credits than the amount leave a negative balance",
       {.broj = 11, .svota = "50.00"},
       1,
       of_ten,
       "-20.00",
       "70.00",
       "-20.00",
       d3},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    // New books for each case: postings left over from an earlier one would carry the same number
    // and be counted again.
    knjige b;
    const uint32_t recno = b.invoice_kir(c.invoice);
    for (const stavka& s : c.postings) b.posting(s);
    const auto rule = invoices::placanja_izlaznih(b.ws().settings.korracpretporez);
    auto p = invoices::zbroji_placanja(b.ws(), rule);
    ASSERT_TRUE(p.ok()) << p.error().describe();
    // Read before the recompute runs, so the amounts below cannot lean on a balance it has stored.
    const invoices::kir k = b.read_kir(recno);
    EXPECT_EQ(invoices::stanjeifa(*p, k, c.shown), amount(c.stanjeifa));
    EXPECT_EQ(invoices::placenoifa(*p, k, c.shown), amount(c.placenoifa));
    const invoices::saldo_racuna s = invoices::preracunaj_saldo(*p, k);
    EXPECT_EQ(s.aldo, amount(c.aldo));
    EXPECT_EQ(s.plado, c.plado);
    ASSERT_TRUE(invoices::preracunaj_kir(b.ws(), {}).ok());
    EXPECT_EQ(b.read_kir(recno).aldo, amount(c.aldo));
    // One invoice's postings through the order add up alike.
    auto one = invoices::zbroji_placanja_broja(b.ws(), rule, k.brojkir);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(invoices::stanjeifa(*one, k, c.shown), amount(c.stanjeifa));
  }
}

// Which credit pays an outgoing invoice: one rule for the book and the
// recompute, class 1 but "129", "192" and the input-VAT account of the
// settings.
TEST(stanjeifa, the_book_and_the_recompute_count_the_payments_by_one_rule) {
  // The excluded account follows the setting: 12421 pays nothing while it is the input-VAT account
  // and pays once the setting is 1250. Blanks around either value do not matter. 1291 and 1921
  // show that 129 and 192 shut out the accounts that begin with them.
  struct row {
    const char* racun;
    bool duguje;
    const char* pretporez;
    bool pays;
  } rows[] = {
      {"1200", false, "12421", true},  {"16422", false, "12421", true},
      {"1291", false, "12421", false}, {"12421", false, "12421", false},
      {"12421", false, "1250", true},  {"1250", false, " 1250 ", false},
      {"1921", false, "12421", false}, {" 192", false, "12421", false},
      {"1200", true, "12421", false},  {"2200", false, "12421", false},
      {"6615", false, "12421", false}, {"", false, "12421", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.racun) + (r.duguje ? " debit" : " credit") + ", input VAT " +
                 r.pretporez);
    knjige b;
    // The recompute is not handed the account, so it has to stand in the settings; the sum below
    // gets the same value directly.
    b.ws().settings.korracpretporez = r.pretporez;
    const uint32_t recno = b.invoice_kir({.broj = 5, .svota = "100.00"});
    b.posting({.racun = r.racun,
               .duguje = r.duguje ? "10.00" : "0",
               .potrazuje = r.duguje ? "0" : "10.00",
               .ifaufa = 5});
    auto paid = invoices::zbroji_placanja(b.ws(), invoices::placanja_izlaznih(r.pretporez));
    ASSERT_TRUE(paid.ok());
    // One posting of 10.00 against 100.00: 90.00 stays open if it pays, the full 100.00 if it does
    // not.
    const char* open = r.pays ? "90.00" : "100.00";
    EXPECT_EQ(invoices::stanjeifa(*paid, b.read_kir(recno), 1), amount(open));
    ASSERT_TRUE(invoices::preracunaj_kir(b.ws(), {}).ok());
    EXPECT_EQ(b.read_kir(recno).aldo, amount(open));
  }
}
