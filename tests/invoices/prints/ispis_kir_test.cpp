// The outgoing book's prints beyond the case files (ispis_test.cpp): a row
// of last year's invoice from a folder another installation wrote, the
// comparison with last year, and every page in a browser.
#include <gtest/gtest.h>

#include <string>

#include "case_file.h"
#include "fixture.h"
#include "invoices/prints/ispis_kir.h"
#include "invoices/prints/usporedba.h"
#include "reports/page_reader.h"
#include "support/chromium.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace {

using invoices_testing::amount;
using invoices_testing::day;

// Last year's folder written by Debian's python3-dbf (lanjski_kir.py).
std::string last_year(testing_support::temp_dir& dir, const std::string& json) {
  // The JSON goes to the script as a single argument: "kir" holds the invoices, "fakture" their
  // lines, tied by the key that comes first in each row.
  const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/lanjski_kir.py";
  auto r = testing_support::run({testing_support::debian_python(), script, dir.path(), json});
  // EXPECT, since ASSERT can't be used in a function that returns a value; the script's output is
  // shown on failure.
  EXPECT_EQ(r.code, 0) << r.out;
  return dir.path();
}

// Reduces the cells of a row to their trimmed text, so a whole row can be compared at once, blank
// cells included.
std::vector<std::string> texts(const std::vector<std::string>& cells) {
  std::vector<std::string> out;
  for (const auto& c : cells) out.push_back(invoices_testing::trimmed(reports_test::text_of(c)));
  return out;
}

// Reads, changes and writes one row. An ASSERT here ends the helper, not the test that called it.
void set_text(invoices_testing::knjige& b, uint32_t recno, const char* field, const char* v) {
  auto r = b.ws().tables.kir().table()->read(recno);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->set_text(field, v).ok()) << field;
  ASSERT_TRUE(b.ws().tables.kir().write(*r).ok());
}

}  // namespace

TEST(ispis_knjige_kir, a_payment_of_last_years_invoice_shows_it_from_last_years_folder) {
  testing_support::temp_dir lani;
  // Invoice 7 of book 1, split by its lines (the header would give 1.000,00
  // and 250,00 at 25 %); invoice 7 of book 2 and a deleted 7 are not it.
  last_year(lani, R"({"kir": [
      ["L2", 7, 2, "7-2-1", "2019-12-01", "56", 999, 3, 199, false],
      ["LX", 7, 1, "obrisan", "2019-12-01", "56", 888, 3, 177, true],
      ["L1", 7, 1, "7-1-1", "2019-12-20", "55", 1250, 3, 250, false]],
    "fakture": [["L1", 2, 400, 25, 1000], ["L1", 1, 250, 0, 250], ["L2", 1, 999, 0, 999]]})");
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  b.partner("55", "Kupac d.o.o.", {{"oib", "12345678901"}});
  b.invoice_kir({.broj = 3, .svota = "100.00", .skom = "55", .brojifa = "3-1-1"});
  // 190007 means invoice 7 of 2019, the year's two digits coming before the number; the plain 3 of
  // the next posting is this year's invoice.
  b.posting({.racun = "1200", .potrazuje = "300.00", .datum = day(2020, 1, 15), .ifaufa = 190007});
  b.posting({.racun = "1200", .potrazuje = "20.00", .datum = day(2020, 1, 16), .ifaufa = 3});
  ws.settings.korgodina = "2020";
  ws.settings.korsaldokir = 1;
  // The rows are picked by payment date. Both payments fall in January 2020, while the invoice of
  // 20.12.2019 itself lies outside the period.
  ws.settings.korpobrdat = invoices::po_datumu_placanja;
  ws.settings.korputlane = lani.path() + "/";
  ws.period.datod = day(2020, 1, 1);
  ws.period.datdo = day(2020, 1, 31);
  auto path = invoices::ispis_knjige_kir(ws, invoices::izbor_kir_iz(ws, 0, 0));
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const auto view = reports_test::read_page(*path, true);
  const auto& rows = view.tables.at(0);
  // Three heading rows, then invoice 3, last year's invoice and the totals.
  ASSERT_EQ(rows.size(), 3u + 3u);
  EXPECT_EQ(texts(rows[3].second),
            (std::vector<std::string>{"3", "3-1-1", "", "Kupac d.o.o.", "12345678901", "100,00",
                                      "100,00", "", "", "", "", "", "", "20,00", "80,00", ""}));
  // The 25 % line gives a base of 2 × 400 = 800,00 and VAT of 1000 - 800 = 200,00; the 0 % line
  // gives 250,00. Of the 1.250,00 in all, 300,00 is paid and 950,00 stays open.
  EXPECT_EQ(texts(rows[4].second),
            (std::vector<std::string>{"190007", "7-1-1", "20.12.2019", "Kupac d.o.o.",
                                      "12345678901", "1.250,00", "250,00", "", "", "", "", "800,00",
                                      "200,00", "300,00", "950,00", ""}));
  // Sums of the two rows, such as 1.250,00 + 100,00 and 950,00 + 80,00. One label cell stands for
  // the first five columns, hence 12 cells and not 16, and an empty sum shows as 0,00 where a row
  // leaves a blank.
  EXPECT_EQ(texts(rows[5].second),
            (std::vector<std::string>{"", "1.350,00", "350,00", "0,00", "0,00", "0,00", "0,00",
                                      "800,00", "200,00", "320,00", "1.030,00", ""}));

  // Without last year's folder the row keeps the number and its payment.
  ws.settings.korputlane = lani.path() + "/nema";
  path = invoices::ispis_knjige_kir(ws, invoices::izbor_kir_iz(ws, 0, 0));
  ASSERT_TRUE(path.ok());
  const auto without = reports_test::read_page(*path, true);
  // The invoice's amount counts as 0,00, so the payment alone makes the balance -300,00.
  EXPECT_EQ(texts(without.tables.at(0)[4].second),
            (std::vector<std::string>{"190007", "", "", "", "", "0,00", "", "", "", "", "", "", "",
                                      "300,00", "-300,00", ""}));
}

namespace {

// Two years of invoices, one customer for each case: 1 grew, 2 fell, 3 bought only this year, 4
// only last year, 5 only after last year's cut-off and 6 never. Last year, 15.06. itself still
// counts (100) and 16.06. no longer does (999).
struct usporedba_data {
  testing_support::temp_dir lani;
  invoices_testing::knjige b;

  usporedba_data() {
    // Cut-off 15.06.2019 for a run on 15.06.2020.
    last_year(lani, R"({"kir": [
        ["A1", 1, 1, "a", "2019-06-15", "1", 100, 1, 0, false],
        ["A2", 2, 1, "a", "2019-06-16", "1", 999, 1, 0, false],
        ["A3", 3, 1, "a", "2019-03-01", "1", 500, 1, 0, true],
        ["B1", 4, 1, "b", "2019-01-10", "2", 150, 1, 0, false],
        ["B2", 1, 2, "b", "2019-02-01", "2", 50, 1, 0, false],
        ["D1", 5, 1, "d", "2019-03-01", "4", 80, 1, 0, false],
        ["E1", 6, 1, "e", "2019-07-01", "5", 40, 1, 0, false]]})");
    b.partner("1", "Prvi");
    b.partner("2", "Drugi");
    b.partner("3", "Treći <&>");
    b.partner("4", "Četvrti");
    b.partner("6", "Bez računa");
    // Dated after the day of the run and still counted: the cut-off holds for last year's invoices
    // only. With the next invoice it makes customer 1's 150,00.
    b.invoice_kir({.broj = 1, .svota = "100.00", .skom = "1", .datumifa = day(2020, 12, 1)});
    b.invoice_kir({.broj = 2, .svota = "50.00", .skom = "1", .datumifa = day(2020, 1, 1)});
    b.invoice_kir({.broj = 3, .svota = "50.00", .skom = "2"});
    // Left out, because this year's sum takes only the book shown, here 1. Last year's sum takes
    // both books: customer 2 has 150 from book 1 and 50 from book 2, together 200,00.
    b.invoice_kir({.knjiga = 2, .broj = 1, .svota = "1000.00", .skom = "2"});
    b.invoice_kir({.broj = 4, .svota = "70.00", .skom = "3"});
    ws().settings.korvrstakir = 1;
    ws().settings.korputlane = lani.path();
  }
  app::workspace& ws() { return b.ws(); }
};

}  // namespace

TEST(usporedba, customers_from_growth_to_lost_with_the_index_and_the_totals_of_both_years) {
  usporedba_data d;
  std::vector<std::string> progress;
  auto path = invoices::usporedba(d.ws(), day(2020, 6, 15),
                                  [&](const std::string& s) { progress.push_back(s); });
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(d.ws().settings.korexcel, invoices::ime_usporedbe);
  const auto view = reports_test::read_page(*path, true);
  const auto& rows = view.tables.at(0);
  // The heading, four customers and the totals.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(texts(rows[0].second), (std::vector<std::string>{"kupac", "fakturirano ove godine",
                                                             "fakturirano lani", "indeks"}));
  // Only this year first, only last year last; 150 over 100 and 50 over
  // 200; the invoice after the cut-off day, the deleted one, the customer of
  // neither year and the one whose only invoice is past the cut-off left out.
  EXPECT_EQ(texts(rows[1].second),
            (std::vector<std::string>{"3 Treći <&>", "70,00", "0,00", ""}));
  // The index is this year over last year times 100, to three decimals. It stays blank for a
  // customer with only one of the two years.
  EXPECT_EQ(texts(rows[2].second), (std::vector<std::string>{"1 Prvi", "150,00", "100,00", "150,000"}));
  EXPECT_EQ(texts(rows[3].second), (std::vector<std::string>{"2 Drugi", "50,00", "200,00", "25,000"}));
  EXPECT_EQ(texts(rows[4].second), (std::vector<std::string>{"4 Četvrti", "0,00", "80,00", ""}));
  // The totals cover only customers with both years: 150 + 50 = 200,00 over 100 + 200 = 300,00.
  // The 70,00 of customer 3 and the 80,00 of customer 4 are not in them.
  EXPECT_EQ(texts(rows[5].second), (std::vector<std::string>{"", "200,00", "300,00", "66,667"}));
  EXPECT_FALSE(progress.empty());
  // Progress starts with customer 1 although customer 3 is printed first, so it doesn't follow the
  // sorted order. The number is padded to ten characters before the name.
  EXPECT_EQ(progress.front(), "1         Prvi");
}

TEST(usporedba, amounts_of_millions_and_an_index_of_thousands_stay_whole) {
  usporedba_data d;
  // Customer 4 had only last year's 80; this invoice moves it among the customers of both years.
  d.b.invoice_kir({.broj = 9, .svota = "2500000.00", .skom = "4"});
  auto rows = invoices::usporedi_kupce(d.ws(), day(2020, 6, 15));
  ASSERT_TRUE(rows.ok());
  // The customers alone, without the heading and totals rows of the page.
  ASSERT_EQ(rows->size(), 4u);
  // 2.500.000 over 80 sorts first among the customers of both years.
  EXPECT_EQ((*rows)[1].skom, "4");
  // 2,500,000 / 80 × 100. The customer of this year only still comes before it, however large the
  // index.
  EXPECT_EQ((*rows)[1].indeks, amount("3125000.000"));
  EXPECT_EQ(rows->front().skom, "3");
}

TEST(usporedba, a_missing_last_years_book_is_named_and_counts_as_nothing) {
  usporedba_data d;
  d.ws().settings.korputlane = d.lani.path() + "/nema/";
  const invoices::lanjska_knjiga_kir l = invoices::lanjska_knjiga(d.ws());
  EXPECT_FALSE(l.postoji);
  const std::string message = invoices::poruka_lanjske_knjige(l);
  EXPECT_NE(message.find(d.lani.path() + "/nema/kir.dbf"), std::string::npos) << message;
  EXPECT_NE(message.find("ne postoji"), std::string::npos);
  auto rows = invoices::usporedi_kupce(d.ws(), day(2020, 6, 15));
  ASSERT_TRUE(rows.ok());
  // Customer 4 drops out, since its one invoice was in the book that is now missing; 1, 2 and 3
  // remain, all as customers of this year only.
  ASSERT_EQ(rows->size(), 3u);
  for (const auto& r : *rows) {
    EXPECT_TRUE(r.lani.is_zero());
    EXPECT_EQ(r.v, invoices::usporedba_kupca::vrsta::samo_ove);
  }
  // The book written in capitals is found, with or without the closing
  // separator, and the message is its path alone.
  for (const std::string& folder : {d.lani.path(), d.lani.path() + "/"}) {
    // The folder is taken from the settings at each call, so a change here works on the same
    // workspace. The path found must have one separator, whichever way the folder was written.
    d.ws().settings.korputlane = folder;
    const invoices::lanjska_knjiga_kir found = invoices::lanjska_knjiga(d.ws());
    EXPECT_TRUE(found.postoji) << folder;
    EXPECT_EQ(invoices::poruka_lanjske_knjige(found), d.lani.path() + "/KIR.DBF");
  }
}

TEST(ispis_kir, every_page_opens_in_a_browser_and_a_customer_named_like_markup_stays_text) {
  usporedba_data d;
  app::workspace& ws = d.ws();
  const uint32_t recno =
      d.b.invoice_kir({.broj = 5, .svota = "125.00", .skom = "3", .svrha2 = "<i>x", .brojifa = "<u>R"});
  // The note and the account are set on the stored row. Account 1200 is also that of the posting
  // below, which pays 25.00 of this invoice.
  set_text(d.b, recno, "napomena", "<script>alert(1)</script>");
  set_text(d.b, recno, "racund1", "1200");
  d.b.posting({.racun = "1200", .potrazuje = "25.00", .ifaufa = 5, .skom = "3"});
  ws.settings.korsaldokir = 1;
  // The range 1 to 10 takes in invoice 5, which carries the markup, along with the lower numbers
  // of the fixture.
  const invoices::izbor_ispisa_kir iz = invoices::izbor_kir_iz(ws, 1, 10);
  const std::vector<std::pair<const char*, platform::result<std::string>>> pages = {
      {"knjiga", invoices::ispis_knjige_kir(ws, iz)},
      {"stanje", invoices::ispis_sa_stanjem_kir(ws, iz)},
      {"kontiranje", invoices::ispis_kontiranja_kir(ws, iz)},
      {"usporedba", invoices::usporedba(ws, day(2020, 6, 15))},
  };
  for (const auto& [name, path] : pages) {
    // Names the page in a failure message. An ASSERT below ends the whole test, so the pages after
    // a failed one are not opened.
    SCOPED_TRACE(name);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    const auto page = testing_support::chromium_dom(*path);
    ASSERT_TRUE(page.loaded);
    EXPECT_NE(page.dom.find("Treći &lt;&amp;&gt;"), std::string::npos) << "the name as text";
    EXPECT_EQ(page.dom.find("<&>"), std::string::npos) << "the name as markup";
    // Escaped, the note reads "&lt;script&gt;" in the DOM and doesn't match; only a real script
    // element would be written back this way. The same holds for the two tags below.
    EXPECT_EQ(page.dom.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.dom.find("<u>R"), std::string::npos);
    EXPECT_EQ(page.dom.find("<i>x"), std::string::npos);
  }
}
