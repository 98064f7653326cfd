/*
 * Checks how an invoice's line amounts, its VAT and the note about the line sum follow from an
 * edit to the total, a line, the percentage or the category. A case builds an invoice that already
 * holds the new value, passes the previous value separately, and the rule decides from the two
 * whether anything changed. The rules that react to an edit alter the invoice in place, so results
 * are read from the same object after the call, the amounts as one string. The VAT of a total and
 * the check of the line sum are also tested alone, because the other rules build on them.
 */
#include "invoices/entry/iznosi_kir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fixture.h"

using invoices::kir_napomena;
using invoices_testing::amount;

namespace {

using platform::decimal;

// An invoice with the total `svota`, the percentage `p` and line amounts
// (the rest zero).
invoices::kir racun(const char* svota, int64_t p, std::vector<const char*> linije = {}) {
  invoices::kir k;
  k.svotaifa = amount(svota);
  // Category, VAT and accounts are not set here; a case that depends on them sets them on the
  // returned invoice.
  k.postotak = p;
  for (size_t i = 0; i < linije.size(); ++i) k.linije[i].iznos = amount(linije[i]);
  return k;
}

// The eight amounts as "1000.00 300.00 …", for one readable comparison.
std::string linije(const invoices::kir& k) {
  std::string s;
  // Two fixed decimals make 300 and 300.00 compare equal as text, but they also hide any
  // difference smaller than a cent.
  for (const auto& l : k.linije) s += (s.empty() ? "" : " ") + l.iznos.to_string(2);
  return s;
}

}  // namespace

TEST(iznosi_kir, vat_is_the_tax_content_of_the_total_by_category) {
  struct slucaj {
    const char* svota;
    int64_t kategorija;
    const char* pdv;  // at the field's two decimals
  };
  // The tax is taken out of the total, not added to it: category 3 gives 1250 × 25 / 125 = 250,
  // category 2 gives 113 × 13 / 113 = 13. Categories 0 and 1 carry none, and a negative total
  // gives a negative tax.
  for (const slucaj& s : std::vector<slucaj>{{"1250.00", 3, "250.00"},
                                             {"1250.00", 2, "143.81"},
                                             {"1250.00", 1, "0.00"},
                                             {"1250.00", 0, "0.00"},
                                             {"113.00", 2, "13.00"},
                                             {"-1250.00", 3, "-250.00"},
                                             {"0.00", 3, "0.00"}}) {
    const decimal v = invoices::kir_pdv_iz_svote(amount(s.svota), s.kategorija);
    EXPECT_EQ(v.to_string(2), s.pdv) << s.svota << " / " << s.kategorija;
  }
  // Not reduced to cents before the save: the 13 % content of 1.250,00.
  EXPECT_GT(invoices::kir_pdv_iz_svote(amount("1250.00"), 2), amount("143.805"));
  // 1250 × 13 / 113 is 143.8053…, so a result already rounded to 143.81 would break this upper
  // bound.
  EXPECT_LT(invoices::kir_pdv_iz_svote(amount("1250.00"), 2), amount("143.806"));
}

// Leaving the total box: the first fill, the correction, the VAT only when
// the total changed, and the check.
TEST(iznosi_kir, leaving_the_total_fills_and_corrects_the_lines) {
  struct slucaj {
    const char* ime;
    invoices::kir k;
    // The invoice holds the new total already; only this value tells the rule that the total was
    // changed.
    const char* prije;  // total on entering the box
    const char* ocekivano;
    kir_napomena napomena;
  };
  std::vector<slucaj> slucajevi{
      {"no percentage", racun("500.00", 0), "0", "500.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00",
       kir_napomena::sakrij},
      {"percentage 30", racun("1000.00", 30), "0",
       "1000.00 300.00 700.00 -1000.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"15 % of 333,33 rounds half away from zero", racun("333.33", 15), "0",
       "333.33 50.00 283.33 -333.33 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"a line below the first taken stops the fill", racun("1000.00", 30, {"0", "0", "0", "5.00"}),
       "0", "1000.00 300.00 700.00 -1000.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"total raised: last line in use takes the rest",
       racun("250.00", 0, {"100", "20", "30", "50"}), "200.00",
       "100.00 20.00 30.00 100.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"total lowered: no floor at zero", racun("100.00", 0, {"100", "20", "30", "50"}), "200.00",
       "100.00 20.00 30.00 -50.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"only line 1 in use follows the total", racun("80.00", 0, {"100"}), "100.00",
       "80.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"total emptied: the lines add up to zero, the note stays", racun("0", 0, {"100", "20"}),
       "100.00", "100.00 -100.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::ostaje},
  };
  for (slucaj& s : slucajevi) {
    s.k.pdv = 3;
    // No total in the table has a VAT of 1.00, so a value left over from before the call cannot
    // pass for a recalculated one.
    s.k.porez23 = amount("1.00");  // typed by hand
    EXPECT_EQ(invoices::kir_napusten_iznos(s.k, amount(s.prije)), s.napomena) << s.ime;
    EXPECT_EQ(linije(s.k), s.ocekivano) << s.ime;
    EXPECT_EQ(s.k.porez23, invoices::kir_pdv_iz_svote(s.k.svotaifa, 3)) << s.ime;
  }

  // The total left unchanged keeps a VAT typed by hand.
  invoices::kir k = racun("1250.00", 0, {"1250.00"});
  k.pdv = 3;
  k.porez23 = amount("249.99");
  // Previous and present total are equal, so 249.99 is not replaced by 250.00. The line sum is
  // checked all the same, hence sakrij and not ostaje; leaving an unchanged line box differs in
  // this.
  EXPECT_EQ(invoices::kir_napusten_iznos(k, amount("1250.00")), kir_napomena::sakrij);
  EXPECT_EQ(k.porez23, amount("249.99"));
}

// Leaving a line box. A line on an account beginning with "0" or "9" counts
// as zero in the remainders; a filled or corrected amount has a floor at
// zero; the check runs only when the line's amount changed.
TEST(iznosi_kir, leaving_a_line_fills_and_corrects_the_lines_below) {
  struct slucaj {
    const char* ime;
    invoices::kir k;
    int linija;
    // The previous amount of the line being left, not of the total.
    const char* prije;
    const char* ocekivano;
    kir_napomena napomena;
  };
  // Works on a copy and counts lines from 1, as the case names do, hence the subtraction for the
  // index.
  auto na_racunu = [](invoices::kir k, int n, const char* racunp) {
    k.linije[static_cast<size_t>(n - 1)].racunp = racunp;
    return k;
  };
  std::vector<slucaj> slucajevi{
      {"line 1 on a 9 account carries nothing",
       na_racunu(racun("1000.00", 30, {"1000.00"}), 1, "96311"), 1, "0",
       "1000.00 300.00 700.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"line 1 on a 0 debit account",
       [] {
         invoices::kir k = racun("1000.00", 30, {"1000.00"});
         // The debit account alone is enough to take the line out of the remainders; racunp is not
         // set here.
         k.linije[0].racund = "0911";
         return k;
       }(),
       1, "0", "1000.00 300.00 700.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"line 1 on an ordinary account: line 3 floored",
       na_racunu(racun("1000.00", 30, {"1000.00"}), 1, "7611"), 1, "0",
       "1000.00 300.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::prikazi},
      {"no percentage: line 2 takes the rest", racun("1000.00", 0, {"600.00"}), 1, "0",
       "600.00 400.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"unchanged still fills, no check", racun("1000.00", 0, {"600.00"}), 1, "600.00",
       "600.00 400.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::ostaje},
      {"line 2 left: line 3 by the percentage rule",
       na_racunu(racun("1000.00", 30, {"1000.00", "250.00"}), 1, "96311"), 2, "300.00",
       "1000.00 250.00 750.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"line 2 left on ordinary accounts: line 3 filled, then floored",
       racun("1000.00", 30, {"1000.00", "250.00"}), 2, "300.00",
       "1000.00 250.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::prikazi},
      {"line 3 left: line 4 the rest of w1..w3",
       racun("1000.00", 0, {"500.00", "200.00", "100.00"}), 3, "0",
       "500.00 200.00 100.00 200.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"correction of the last line in use below",
       racun("1000.00", 0, {"500.00", "200.00", "0", "0", "900.00"}), 2, "100.00",
       "500.00 200.00 300.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"correction of a line in use further down",
       racun("1000.00", 0, {"500.00", "200.00", "100.00", "0", "900.00"}), 3, "0",
       "500.00 200.00 100.00 200.00 0.00 0.00 0.00 0.00", kir_napomena::sakrij},
      {"the correction never touches the line left", racun("1000.00", 0, {"500.00", "700.00"}), 2,
       "200.00", "500.00 700.00 0.00 0.00 0.00 0.00 0.00 0.00", kir_napomena::prikazi},
      {"line 7 left: only line 8 below",
       racun("100.00", 0, {"10", "10", "10", "10", "10", "10", "10"}), 7, "0",
       "10.00 10.00 10.00 10.00 10.00 10.00 10.00 30.00", kir_napomena::sakrij},
      {"line 8 changes nothing else", racun("100.00", 0, {"10", "0", "0", "0", "0", "0", "0", "5"}),
       8, "0", "10.00 0.00 0.00 0.00 0.00 0.00 0.00 5.00", kir_napomena::prikazi},
      {"line 8 unchanged: not even the check",
       racun("100.00", 0, {"10", "0", "0", "0", "0", "0", "0", "5"}), 8, "5.00",
       "10.00 0.00 0.00 0.00 0.00 0.00 0.00 5.00", kir_napomena::ostaje},
  };
  for (slucaj& s : slucajevi) {
    EXPECT_EQ(invoices::kir_napustena_linija(s.k, s.linija, amount(s.prije)), s.napomena) << s.ime;
    EXPECT_EQ(linije(s.k), s.ocekivano) << s.ime;
  }
}

TEST(iznosi_kir, the_percentage_divides_the_total_over_lines_two_and_three) {
  struct slucaj {
    int64_t prije, p;
    const char* ocekivano;
  };
  for (const slucaj& s : std::vector<slucaj>{
           {0, 150, "1000.00 1500.00 -500.00 4.00 0.00 0.00 0.00 0.00"},
           {30, 0, "1000.00 0.00 0.00 4.00 0.00 0.00 0.00 0.00"},
           {0, 15, "1000.00 150.00 850.00 4.00 0.00 0.00 0.00 0.00"},
       }) {
    invoices::kir k = racun("1000.00", s.p, {"7", "8", "9", "4.00"});
    k.porez23 = amount("3.00");
    EXPECT_TRUE(invoices::kir_promijenjen_postotak(k, s.prije));
    EXPECT_EQ(linije(k), s.ocekivano) << s.p;
    EXPECT_EQ(k.porez23, amount("3.00"));
  }
  invoices::kir k = racun("333.33", 15);
  EXPECT_TRUE(invoices::kir_promijenjen_postotak(k, 0));
  EXPECT_EQ(linije(k), "333.33 50.00 283.33 0.00 0.00 0.00 0.00 0.00");
  // Unchanged: nothing happens.
  invoices::kir n = racun("1000.00", 30, {"1", "2", "3"});
  // 1, 2 and 3 are not what 30 % of 1000 would give, so a recalculation would show in the lines.
  EXPECT_FALSE(invoices::kir_promijenjen_postotak(n, 30));
  EXPECT_EQ(linije(n), "1.00 2.00 3.00 0.00 0.00 0.00 0.00 0.00");
}

TEST(iznosi_kir, the_line_sum_check_accepts_whole_multiples_of_the_total) {
  struct slucaj {
    const char* svota;
    std::vector<const char*> linije;
    kir_napomena napomena;
  };
  // The sum must be zero or a positive whole multiple of a total other than zero: 200 and 0 pass
  // for 100, but -100 and 100.01 do not, and -300 passes for -100 as three times. With a zero
  // total there is nothing to divide by: a sum other than zero gives prikazi, a zero sum leaves
  // the note as it was.
  for (const slucaj& s : std::vector<slucaj>{
           {"100.00", {"100.00"}, kir_napomena::sakrij},
           {"100.00", {"150.00", "50.00"}, kir_napomena::sakrij},  // twice the total
           {"100.00", {}, kir_napomena::sakrij},
           {"100.00", {"150.00"}, kir_napomena::prikazi},
           {"100.00", {"-100.00"}, kir_napomena::prikazi},
           {"100.00", {"100.01"}, kir_napomena::prikazi},
           {"-100.00", {"-300.00"}, kir_napomena::sakrij},
           {"0.00", {"5.00"}, kir_napomena::prikazi},
           {"0.00", {"5.00", "-5.00"}, kir_napomena::ostaje},
           {"0.00", {}, kir_napomena::ostaje},
       }) {
    EXPECT_EQ(invoices::kir_provjera_zbroja(racun(s.svota, 0, s.linije)), s.napomena)
        << s.svota << " / " << s.linije.size();
  }
}

TEST(iznosi_kir, the_category_sets_the_flags_only_when_it_changes) {
  invoices::kir k = racun("1250.00", 0, {"1250.00"});
  // The previous category comes first, then the chosen one; the flags depend on comparing these
  // two arguments.
  invoices::kir_odabrana_kategorija(k, 0, 2);
  for (const auto& l : k.linije) EXPECT_TRUE(l.pdv);
  EXPECT_EQ(k.porez23.to_string(2), "143.81");

  // The same category again: the VAT typed by hand is replaced, a flag
  // cleared by hand stays.
  k.linije[3].pdv = false;
  k.porez23 = amount("1.00");
  // The VAT follows the chosen category on each call, even an unchanged one, whereas the flags are
  // written only on a change, which keeps a choice made for a single line.
  invoices::kir_odabrana_kategorija(k, 2, 2);
  EXPECT_FALSE(k.linije[3].pdv);
  EXPECT_EQ(k.porez23.to_string(2), "143.81");

  invoices::kir_odabrana_kategorija(k, 2, 3);
  for (const auto& l : k.linije) EXPECT_TRUE(l.pdv);
  EXPECT_EQ(k.porez23, amount("250.00"));

  // Category 1 clears the flags and the VAT, and the call itself stores the category in the
  // invoice. The line amounts stay as they were through all the changes.
  invoices::kir_odabrana_kategorija(k, 3, 1);
  for (const auto& l : k.linije) EXPECT_FALSE(l.pdv);
  EXPECT_TRUE(k.porez23.is_zero());
  EXPECT_EQ(k.pdv, 1);
  EXPECT_EQ(linije(k), "1250.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
}
