/*
 * Checks how the VAT of an incoming invoice is split by rate. `zbrojipdvkur` takes the invoice
 * with its cost lines and returns the gross, the untaxed amount and three groups for 5, 13 and 25
 * %; the helpers here build the invoice from short texts and turn the result back into one text.
 * Within a group, the deductible base is the base times deductible VAT over all VAT. `indeks_pdv`
 * then turns a group's deductible VAT and base into a rate, or into nothing.
 */
#include "invoices/books/zbrojipdvkur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

using invoices_testing::amount;

namespace {

// A cost line: rate, debit account, net, VAT, deductible and
// non-deductible VAT.
struct linija {
  const char* stopa;
  const char* racund;
  const char* iznos;
  const char* pdv;
  const char* odbi;
  const char* neodbi;
};

// Fills the invoice's lines from the first on and leaves the others as constructed. The gross is
// given apart and not summed from the lines, so a case can hold lines that reach no group. `lines`
// must not be longer than `linije`, which is indexed without a check.
invoices::kur invoice(const char* gross, const std::vector<linija>& lines) {
  invoices::kur k;
  k.svotaufa = amount(gross);
  for (size_t i = 0; i < lines.size(); ++i) {
    invoices::kur_linija& l = k.linije[i];
    l.postopdv = amount(lines[i].stopa);
    l.racund = lines[i].racund;
    l.iznos = amount(lines[i].iznos);
    l.iznospdv = amount(lines[i].pdv);
    l.odbi = amount(lines[i].odbi);
    l.neodbi = amount(lines[i].neodbi);
  }
  return k;
}

// Every output as one text, so that a row of the table shows all of them:
// svotaufa neoporeziv | per group osnov porez porezm porezn osnovm.
std::string outputs(const invoices::zbroj_pdv_kur& z) {
  std::string s = z.svotaufa.to_string(2) + " " + z.neoporeziv.to_string(2);
  // The groups come in the order 5, 13, 25 %, which is the order of the three parts in the
  // expected texts.
  for (const auto& g : z.skupine)
    s += " | " + g.osnov.to_string(2) + " " + g.porez.to_string(2) + " " + g.porezm.to_string(2) +
         " " + g.porezn.to_string(2) + " " + g.osnovm.to_string(2);
  return s;
}

// A group that no line has reached, as `outputs` writes it.
constexpr const char* zero = "0.00 0.00 0.00 0.00 0.00";

}  // namespace

TEST(zbrojipdvkur, the_vat_of_an_invoice_by_rate) {
  struct slucaj {
    const char* name;
    invoices::kur k;
    std::string expected;
  };
  // The first case: 1000 × 150 / 250 = 600. The two 13 % lines together: 400 × 13 / 52 = 100. The
  // rounded share: 0.01 × 0.02 / 0.03 = 0.0067, which becomes 0.01. Of the three lines at 0 %,
  // just the 100.00 on account 4221 is untaxed; the other 500.00 shows only in the gross. A 10 %
  // line reaches none of the groups.
  const std::vector<slucaj> cases = {
      {"one 25 % line, 150 of its 250 deductible: the deductible base is 600",
       invoice("1250.00", {{"25", "4221", "1000.00", "250.00", "150.00", "100.00"}}),
       std::string("1250.00 0.00 | ") + zero + " | " + zero +
           " | 1000.00 250.00 150.00 100.00 600.00"},
      {"two 13 % lines, one deductible and one not",
       invoice("452.00", {{"13", "3221", "100.00", "13.00", "13.00", "0"},
                          {"13", "3221", "300.00", "39.00", "0", "39.00"}}),
       std::string("452.00 0.00 | ") + zero + " | 400.00 52.00 13.00 39.00 100.00 | " + zero},
      {"5 % goes to group 10", invoice("105.00", {{"5", "3221", "100.00", "5.00", "5.00", "0"}}),
       std::string("105.00 0.00 | 100.00 5.00 5.00 0.00 100.00 | ") + zero + " | " + zero},
      {"0 % on an account beginning 4 is untaxed; on 3 or without an account nowhere",
       invoice("600.00", {{"0", "4221", "100.00", "0", "0", "0"},
                          {"0", "3221", "200.00", "0", "0", "0"},
                          {"0", "", "300.00", "0", "0", "0"}}),
       std::string("600.00 100.00 | ") + zero + " | " + zero + " | " + zero},
      {"a rate other than 0, 5, 13 and 25 counts nowhere but in the gross",
       invoice("110.00", {{"10", "3221", "100.00", "10.00", "10.00", "0"}}),
       std::string("110.00 0.00 | ") + zero + " | " + zero + " | " + zero},
      {"a credit note gives negative sums; the share keeps the sign of the base",
       invoice("-1250.00", {{"25", "4221", "-1000.00", "-250.00", "-150.00", "-100.00"}}),
       std::string("-1250.00 0.00 | ") + zero + " | " + zero +
           " | -1000.00 -250.00 -150.00 -100.00 -600.00"},
      {"the share is rounded half away from zero to the cent",
       invoice("1.00", {{"25", "3221", "0.01", "0.03", "0.02", "0.01"}}),
       std::string("1.00 0.00 | ") + zero + " | " + zero + " | 0.01 0.03 0.02 0.01 0.01"},
      {"a base without VAT has a deductible base of 0, not a division by 0",
       invoice("100.00", {{"25", "3221", "100.00", "0", "0", "0"}}),
       std::string("100.00 0.00 | ") + zero + " | " + zero + " | 100.00 0.00 0.00 0.00 0.00"},
      {"a VAT without a base: the share of a base 0 is 0",
       invoice("25.00", {{"25", "3221", "0", "25.00", "25.00", "0"}}),
       std::string("25.00 0.00 | ") + zero + " | " + zero + " | 0.00 25.00 25.00 0.00 0.00"},
      {"the twelfth line counts like the first",
       [] {
         // Built by hand, as `invoice` fills from the first line and cannot leave a gap. Index 11
         // is the twelfth line, behind eleven blank ones, so the sum must not stop at the first
         // blank line. No account is set: a taxed line counts without one.
         invoices::kur k = invoice("125.00", {});
         k.linije[11].postopdv = amount("25");
         k.linije[11].iznos = amount("100.00");
         k.linije[11].iznospdv = amount("25.00");
         k.linije[11].odbi = amount("25.00");
         return k;
       }(),
       std::string("125.00 0.00 | ") + zero + " | " + zero + " | 100.00 25.00 25.00 0.00 100.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(outputs(invoices::zbrojipdvkur(c.k)), c.expected) << c.name;
}

TEST(zbrojipdvkur, a_call_keeps_nothing_of_the_one_before) {
  const invoices::kur first =
      invoice("1250.00", {{"25", "4221", "1000.00", "250.00", "150.00", "100.00"}});
  const invoices::kur second = invoice("200.00", {{"0", "4000", "200.00", "0", "0", "0"}});
  const std::string once = outputs(invoices::zbrojipdvkur(first));
  // The same invoice twice must give the same text; sums carried over would show 2000.00 as the
  // base.
  EXPECT_EQ(outputs(invoices::zbrojipdvkur(first)), once);
  // The second invoice has only an untaxed line, so anything left in the 25 % group would come
  // from the first.
  EXPECT_EQ(outputs(invoices::zbrojipdvkur(second)),
            std::string("200.00 200.00 | ") + zero + " | " + zero + " | " + zero);
}

TEST(zbrojipdvkur, the_index_of_a_group) {
  struct slucaj {
    const char* name;
    invoices::skupina_pdv s;
    // Compared as text with three decimals, so the rounding is part of what is checked.
    const char* index;  // nullptr: a blank cell
  };
  // Sets just the two fields the index is made of, deductible VAT and deductible base; the others
  // stay as constructed.
  auto group = [](const char* porezm, const char* osnovm) {
    invoices::skupina_pdv s;
    s.porezm = amount(porezm);
    s.osnovm = amount(osnovm);
    return s;
  };
  // 125 / 500 = 0.250 and 1 / 3 = 0.333. When either the VAT or the base is 0 there is no index at
  // all, which is not the same as an index of 0.000.
  const std::vector<slucaj> cases = {
      {"half of 25 % deductible: the rate as a fraction", group("125.00", "500.00"), "0.250"},
      {"13 %", group("13.00", "100.00"), "0.130"},
      {"rounded to three decimals", group("1.00", "3.00"), "0.333"},
      {"no deductible VAT: blank", group("0", "500.00"), nullptr},
      {"no deductible base: blank, not a division by 0", group("25.00", "0"), nullptr},
  };
  for (const auto& c : cases) {
    const auto i = invoices::indeks_pdv(c.s);
    // A blank cell has to be an empty optional. In the other branch a missing index becomes
    // "none", so the comparison fails with a readable text and an empty optional is never read.
    if (!c.index)
      EXPECT_FALSE(i.has_value()) << c.name;
    else
      EXPECT_EQ(i ? i->to_string(3) : "none", c.index) << c.name;
  }
}
