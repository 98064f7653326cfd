/*
 * Checks the VAT summary by rate and the invoice page written as HTML. The summary is computed
 * straight from lines, while the page is written by ispis, loaded in Chromium and searched as the
 * browser's DOM, so escaping is judged after parsing. The helpers build the lines and one shared
 * invoice; the workspace settings each test changes decide what the page shows.
 */
#include "invoices/prints/ira_html.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "support/chromium.h"

using invoices::iznosi_stavke;
using invoices::stavka_fakture;
using invoices_testing::amount;
using invoices_testing::day;

namespace {

// The rate stands before the price and total here, but last in the amounts it fills.
stavka_fakture linija(const char* naziv, const char* kol, const char* bp, int64_t porez,
                      const char* cijena, const char* zanaplatu) {
  return {naziv, "kom", {amount(kol), amount(bp), amount(cijena), amount(zanaplatu), porez}};
}

// The markup in the name and the bare carriage return in the note are there on purpose: the page
// must turn the one into text and the other into a line break.
invoices::racun_ispisa racun() {
  invoices::racun_ispisa m;
  m.brojifa = "45-1-1";
  m.datumifa = day(2026, 3, 5);
  m.valuta = day(2026, 3, 20);
  m.skom = "12";
  m.komitent = "Kupac <b>& d.o.o.";
  m.adresa = "Ilica 1";
  m.mjesto = "10000 Zagreb";
  m.napomena = "prvi red\rdrugi red";
  return m;
}

// Gives npos when the text is missing, so EXPECT_NE with npos means "is on the page".
size_t at(const std::string& s, std::string_view what) { return s.find(what); }

}  // namespace

// The base and VAT of a rate come from the prices, not from a typed total;
// quantity 0 counts as 1.
TEST(ira_html, vat_by_rate_from_the_prices) {
  const auto p = invoices::pdv_po_stopama({
      linija("a", "3", "10", 25, "12.5", "37.50"),
      linija("b", "0", "10", 25, "12.5", "99.99"),
      linija("c", "1", "100", 13, "113", "113.00"),
      linija("d", "2", "5", 0, "5", "10.00"),
  });
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].porez, 0);
  EXPECT_EQ(p[0].pdv, amount("0"));
  EXPECT_EQ(p[1].porez, 13);
  EXPECT_EQ(p[1].osnovica, amount("100.00"));
  EXPECT_EQ(p[1].pdv, amount("13.00"));
  EXPECT_EQ(p[2].porez, 25);
  // 3 × 10 and, for quantity 0, 1 × 10 make 40.00, and 25 % of it is 10.00. The typed totals,
  // 37.50 + 99.99, would leave 97.49 over the base.
  EXPECT_EQ(p[2].osnovica, amount("40.00"));
  EXPECT_EQ(p[2].pdv, amount("10.00"));
}

// A VAT payer's invoice as Chromium builds it: the zero-total line is left
// out without a gap in the numbers, the 13 % row comes before the 25 % row,
// a customer's name holding markup shows as text.
TEST(ira_html, the_page_as_a_browser_reads_it) {
  invoices_testing::knjige b;
  b.partner("12", "Kupac", {{"oib", "12345678901"}});
  b.ws().settings.korobveznikpdv = true;
  b.ws().settings.korime1 = "Škola <i>";
  const std::vector<stavka_fakture> stavke{
      linija("Prva", "3", "10", 25, "12.5", "37.50"),
      linija("Nula", "1", "0", 25, "0", "0"),
      linija("Treća", "1", "100", 13, "113", "113.00"),
  };
  auto path = invoices::ispis(b.ws(), racun(), stavke);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "ira.html");
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  const std::string& d = page.dom;
  EXPECT_NE(at(d, "Kupac &lt;b&gt;&amp; d.o.o."), std::string::npos);
  // Left unescaped, the tag would become an element and the browser would still write the "&" as
  // "&amp;", so this is how a raw name would look in the DOM.
  EXPECT_EQ(at(d, "<b>&amp; d.o.o."), std::string::npos);
  EXPECT_NE(at(d, "Škola &lt;i&gt;"), std::string::npos);
  EXPECT_NE(at(d, "R-1"), std::string::npos);
  EXPECT_NE(at(d, "Prva"), std::string::npos);
  EXPECT_EQ(at(d, "Nula"), std::string::npos);
  // "Treća" is the third line given but the second printed; a cell with 3 would mean the zero line
  // had used up a number.
  EXPECT_NE(at(d, ">2</td>"), std::string::npos);
  EXPECT_EQ(at(d, ">3</td>"), std::string::npos);
  const size_t r13 = at(d, "13%: (osnovica: 100,00)");
  const size_t r25 = at(d, "25%: (osnovica: 30,00)");
  ASSERT_NE(r13, std::string::npos);
  ASSERT_NE(r25, std::string::npos);
  EXPECT_LT(r13, r25);
  // 37.50 + 113.00, the totals of the two printed lines.
  EXPECT_NE(at(d, "150,50 kn"), std::string::npos);
  EXPECT_NE(at(d, "prvi red<br>drugi red"), std::string::npos);
  // The customer's number, then the invoice's: "12" and "45-1-1".
  EXPECT_NE(at(d, "Poziv na broj: 12-45-1-1"), std::string::npos);
  // racun() sets no OIB; this one is on partner 12, added above.
  EXPECT_NE(at(d, "OIB kupca:12345678901"), std::string::npos);
  EXPECT_NE(at(d, "05.03.2026"), std::string::npos);
}

TEST(ira_html, outside_vat_no_r1_and_no_vat_columns) {
  invoices_testing::knjige b;
  // With this on, the payment reference is left off; the test above leaves it alone and finds the
  // reference.
  b.ws().settings.korfakpisipnb = true;
  auto path = invoices::ispis(b.ws(), racun(), {linija("Usluga", "4", "25", 0, "25", "100.00")});
  ASSERT_TRUE(path.ok());
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  EXPECT_EQ(at(page.dom, "R-1"), std::string::npos);
  EXPECT_EQ(at(page.dom, "%PDV"), std::string::npos);
  EXPECT_EQ(at(page.dom, "osnovica"), std::string::npos);
  EXPECT_EQ(at(page.dom, "Poziv na broj"), std::string::npos);
  // The checks before this one look for missing texts and would pass on an empty page; the total
  // shows that the invoice was printed.
  EXPECT_NE(at(page.dom, "100,00 kn"), std::string::npos);
}
