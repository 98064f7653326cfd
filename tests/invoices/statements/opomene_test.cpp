/*
 * Checks the printed letters by reading the finished HTML back: helpers pick out its text lines
 * and table rows, and a browser loads it, shows its DOM and prints it to PDF. Each test fills a
 * fresh book with partners and postings, hands list rows to pisi_izvode or pisi_opomene and
 * compares what the returned path holds. The two differ in the total they print: statements take
 * it from the postings, reminders from the row, so some rows carry amounts the ledger does not
 * have. The balance date comes from the settings, which must be in place before the print.
 */
#include "invoices/statements/opomene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "ledger/ispis_support.h"
#include "settings/difo_opomena.h"
#include "support/file_bytes.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using ledger_testing::has_line;
using ledger_testing::html_lines;
using ledger_testing::html_rows;
using testing_support::file_bytes;

namespace {

// The name is filled with the code, so a real name seen later, such as Kupac for row 5, must come
// from the partner entered in the book and not from the row.
invoices::iis_redak row(const std::string& skom, const char* iznos, bool dali = true) {
  invoices::iis_redak r;
  r.skom = skom;
  r.ime = skom;
  r.iznos = amount(iznos);
  r.dali = dali;
  return r;
}

// The settings the letters depend on. kordatdo is the 30.06.2019 named in the totals and the limit
// for due items in version 2; korime1 is the text expected at the top of a page. Changing either
// one means changing the expected strings below.
class pisma : public knjige {
 public:
  pisma() {
    ws().settings.korgodina = "2019";
    ws().settings.korputlane = file("nema");
    ws().settings.korputpredlane = file("nema");
    ws().settings.kordatdo = day(2019, 6, 30);
    ws().settings.korime1 = "Škola";
    ws().settings.kormjesto = "Pula";
  }
};

// The partner codes of the letters in the file's order ("šifra korisnika
// usluge: 7").
std::vector<std::string> letters(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  const std::string mark = "TEXT\tšifra korisnika usluge: ";
  // Searching backwards from position 0 matches at the start of a line and nowhere else, so the
  // mark inside a longer text is not taken for a letter. What follows the mark is the code: a line
  // ending in "usluge: 10" gives "10".
  for (const auto& l : lines)
    if (l.rfind(mark, 0) == 0) out.push_back(l.substr(mark.size()));
  return out;
}

}  // namespace

// Customers' statements: one letter per ticked row in the list's order,
// a page break between two; the closing words by the sign of the balance.
TEST(opomene, statements_follow_the_list_and_name_an_overpayment) {
  pisma b;
  b.partner("2", "Drugi", {{"adresa", "Ulica 1"}, {"zakonski", "Zastupnik"}});
  b.partner("10", "Deseti");
  b.partner("3", "Treći");
  b.posting({.racun = "1200", .duguje = "100", .datum = day(2019, 3, 1), .ifaufa = 1, .skom = "2"});
  // A credit without an invoice: 0 - 250 leaves -250, and the negative sign turns the closing
  // words from "dugovanja" to "preplate".
  b.posting({.racun = "1200", .potrazuje = "250", .datum = day(2019, 3, 5), .skom = "10"});
  b.posting({.racun = "1200", .duguje = "40", .datum = day(2019, 3, 5), .skom = "3"});
  b.invoice_kir({.broj = 1,
                 .svota = "100",
                 .skom = "2",
                 .datumifa = day(2019, 3, 1),
                 .valuta = day(2019, 3, 16)});
  // The rows say 1 while the ledger holds 100 and -250, so the totals below show which of the two
  // is printed. The order 2, 10 also tells list order from sorting the codes as text, which would
  // put 10 first.
  std::vector<invoices::iis_redak> rows{row("2", "1"), row("3", "1", false), row("10", "1")};
  auto path = invoices::pisi_izvode(b.ws(), false, rows, b.ws().env().now().day);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // The print leaves its result in the settings as well; korsamojedanskom ends on 10, the partner
  // of the last ticked row.
  EXPECT_EQ(b.ws().settings.korexcel, "opomene.html");
  EXPECT_EQ(b.ws().settings.korsamojedanskom, "10");
  EXPECT_TRUE(b.ws().settings.korkomikartsamootv);
  const auto lines = html_lines(*path);
  EXPECT_EQ(letters(lines), (std::vector<std::string>{"2", "10"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BREAK"), 1);
  EXPECT_TRUE(has_line(lines, "TEXT\tukupan iznos dugovanja na 30.06.2019: 100,00 kn"));
  EXPECT_TRUE(has_line(lines, "TEXT\tukupan iznos preplate na 30.06.2019: -250,00 kn"));
  // Columns of a statement item: running number, posting date, invoice number, due date, debit,
  // credit, balance so far.
  const auto rows_seen = html_rows(lines);
  // The item of invoice 1 with its due date, and the addressee box.
  EXPECT_NE(std::find(rows_seen.begin(), rows_seen.end(),
                      "1\t01.03.2019\t1\t16.03.2019\t100,00\t0,00\t100,00\t"),
            rows_seen.end());
  EXPECT_NE(std::find(rows_seen.begin(), rows_seen.end(), "Zastupnik"), rows_seen.end());
  EXPECT_NE(file_bytes(*path).find("<BODY LANG=\"hr-HR\" DIR=\"LTR\">"), std::string::npos);
  EXPECT_TRUE(ledger_testing::chromium_loads(*path));
}

// Suppliers' statements list class-2 items up to the date; none ticked
// gives the head and an empty body.
TEST(opomene, supplier_statements_and_an_empty_print) {
  pisma b;
  b.partner("7", "Dobavljač");
  // Invoice 4 is not entered in the book, so the posting date 01.03.2019 fills the due date column
  // too.
  b.posting(
      {.racun = "2200", .potrazuje = "300", .ufaifa = 4, .datum = day(2019, 3, 1), .skom = "7"});
  // A class-1 posting of the same partner and day. If it were counted, the total would be -300 +
  // 99 = -201.
  b.posting({.racun = "1200", .duguje = "99", .datum = day(2019, 3, 1), .skom = "7"});
  std::vector<std::string> status;
  auto path = invoices::pisi_izvode(b.ws(), true, {row("7", "300")}, b.ws().env().now().day,
                                    [&](const std::string& t) { status.push_back(t); });
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const auto rows_seen = html_rows(html_lines(*path));
  EXPECT_NE(std::find(rows_seen.begin(), rows_seen.end(),
                      "1\t01.03.2019\t4\t01.03.2019\t0,00\t300,00\t-300,00\t"),
            rows_seen.end());
  EXPECT_TRUE(has_line(html_lines(*path), "TEXT\tukupan saldo na 30.06.2019: -300,00 kn"));
  // The progress texts are compared as a whole, so their order and number matter: the partner, two
  // steps of the calculation, the item as partner and invoice number ("7 4"), then an empty text
  // at the end.
  EXPECT_EQ(status, (std::vector<std::string>{"7", "7 računam...", "7 izračunato...", "7 4", ""}));

  // Having no ticked row is not an error: a path still comes back and the page still loads.
  auto empty =
      invoices::pisi_izvode(b.ws(), true, {row("7", "300", false)}, b.ws().env().now().day);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(letters(html_lines(*empty)).empty());
  EXPECT_TRUE(ledger_testing::chromium_loads(*empty));
}

// Reminders: version 1 lists every open class-1 item, version 2 only those
// due by the date; an item of an invoice the book lacks (carried over)
// shows its posting date as due date; the letter prints the list's
// amount; a script in the request text is shown as text.
TEST(opomene, reminders_list_items_by_version_and_show_the_request_as_text) {
  pisma b;
  b.partner("5", "Kupac");
  b.invoice_kir({.broj = 1,
                 .svota = "100",
                 .skom = "5",
                 .datumifa = day(2019, 3, 1),
                 .valuta = day(2019, 3, 20)});
  // Posted before 30.06.2019 but due on 20.07.2019, which makes this the item that tells the two
  // versions apart.
  b.invoice_kir({.broj = 2,
                 .svota = "200",
                 .skom = "5",
                 .datumifa = day(2019, 6, 1),
                 .valuta = day(2019, 7, 20)});
  b.posting({.racun = "1200", .duguje = "100", .datum = day(2019, 3, 1), .ifaufa = 1, .skom = "5"});
  b.posting({.racun = "1200", .duguje = "200", .datum = day(2019, 6, 1), .ifaufa = 2, .skom = "5"});
  // The earliest posting, so it heads the items and the running balance starts from it: 55, then
  // 55 + 100 = 155, then 155 + 200 = 355.
  b.posting(
      {.racun = "1200", .duguje = "55", .datum = day(2019, 1, 2), .ifaufa = 900, .skom = "5"});
  // The line break splits the request into two lines of text, which is why the script can be
  // looked for below as a line of its own.
  ASSERT_TRUE(
      settings::upisi_opomenu(b.ws(), "hr", "Molimo platite.\r\n<script>alert(1)</script>").ok());
  ASSERT_TRUE(settings::upisi_opomenu(b.ws(), "it", "Pagare.").ok());
  // 123.45 matches none of the running balances 55, 155 and 355, so finding it in the total shows
  // that it came from the row.
  std::vector<invoices::iis_redak> rows{row("5", "123.45")};

  std::vector<std::string> titles;
  auto v1 =
      invoices::pisi_opomene(b.ws(), 1, rows, [&](const std::string& t) { titles.push_back(t); });
  ASSERT_TRUE(v1.ok()) << v1.error().describe();
  auto lines = html_lines(*v1);
  auto items = html_rows(lines);
  EXPECT_NE(std::find(items.begin(), items.end(), "1\t02.01.2019\t900\t55,00\t0,00\t55,00\t"),
            items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "3\t20.07.2019\t2\t200,00\t0,00\t355,00\t"),
            items.end());
  EXPECT_TRUE(has_line(lines, "TEXT\tukupan iznos dugovanja na 30.06.2019: 123,45 kn"));
  EXPECT_TRUE(has_line(lines, "TEXT\t<script>alert(1)</script>"));
  // The counter in the title starts from zero: the first of one row reads 0/1.
  EXPECT_EQ(titles, (std::vector<std::string>{"0/1   Kupac"}));
  // The browser's own tree settles the matter: the request must appear there with its brackets as
  // entities, and no plain script element may exist.
  auto dom = testing_support::chromium_dom(*v1);
  EXPECT_TRUE(dom.loaded);
  EXPECT_NE(dom.dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(dom.dom.find("<script>"), std::string::npos);

  auto v2 = invoices::pisi_opomene(b.ws(), 2, rows);
  ASSERT_TRUE(v2.ok()) << v2.error().describe();
  lines = html_lines(*v2);
  items = html_rows(lines);
  // Had version 2 kept this item, it would again be third with a balance of 355, so the same text
  // can be searched for.
  EXPECT_EQ(std::find(items.begin(), items.end(), "3\t20.07.2019\t2\t200,00\t0,00\t355,00\t"),
            items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "2\t20.03.2019\t1\t100,00\t0,00\t155,00\t"),
            items.end());
  EXPECT_TRUE(has_line(lines, "TEXT\tOTVORENE STAVKE / PARTITE APERTE"));
  EXPECT_TRUE(ledger_testing::chromium_loads(*v2));
}

// Five reminders printed by a browser, the page-break rule coming from the
// page itself (the folder holds no style sheet): each letter begins a page
// of its own.
TEST(opomene, each_letter_prints_on_its_own_page) {
  pisma b;
  std::vector<invoices::iis_redak> rows;
  for (int i = 1; i <= 5; ++i) {
    const std::string skom = std::to_string(i);
    b.partner(skom, "Kupac " + skom);
    b.invoice_kir({.broj = i,
                   .svota = "100",
                   .skom = skom,
                   .datumifa = day(2019, 3, 1),
                   .valuta = day(2019, 3, 20)});
    b.posting(
        {.racun = "1200", .duguje = "100", .datum = day(2019, 3, 1), .ifaufa = i, .skom = skom});
    rows.push_back(row(skom, "100"));
  }
  ASSERT_TRUE(settings::upisi_opomenu(b.ws(), "hr", "Molimo platite.").ok());
  auto path = invoices::pisi_opomene(b.ws(), 1, rows);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // Looked up after the print, so a style sheet written by the print itself would be noticed too.
  ASSERT_FALSE(platform::default_env().exists(platform::join_path(b.program(), "stil.css")));
  const std::string pdf = b.file("opomene.pdf");
  ASSERT_TRUE(testing_support::chromium_pdf(*path, pdf));
  auto info = testing_support::run({"/usr/bin/pdfinfo", pdf});
  ASSERT_EQ(info.code, 0);
  const size_t at = info.out.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info.out;
  const int pages = std::stoi(info.out.substr(at + 6));
  // Five first pages, in the list's order: each letter starts a page, at
  // its top.
  std::vector<std::string> starts;
  // Pages are read one at a time, so a code found in the text can be tied to its page. pdfinfo and
  // pdftotext both count from 1.
  for (int page = 1; page <= pages; ++page) {
    auto text = testing_support::run(
        {"/usr/bin/pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    ASSERT_EQ(text.code, 0);
    const std::string mark = "šifra korisnika usluge: ";
    int here = 0;
    for (size_t p = text.out.find(mark); p != std::string::npos; p = text.out.find(mark, p + 1)) {
      ++here;
      // One character is enough for the codes 1 to 5; a code of two digits would be cut here.
      starts.push_back(text.out.substr(p + mark.size(), 1));
    }
    // No letter on a page is allowed, since a long letter may run on to a second one. For the same
    // reason the page count is checked as at least five.
    EXPECT_LE(here, 1) << "page " << page << " holds two letters";
    // A letter begins at the top of its page, with the letterhead.
    if (here == 1) {
      // Skips the blanks, line ends and form feeds around the page text. The mark was found on
      // this page, so there is some other character to stop at.
      const size_t first = text.out.find_first_not_of(" \n\f");
      EXPECT_EQ(text.out.compare(first, std::string("Škola").size(), "Škola"), 0)
          << "page " << page << " begins with " << text.out.substr(first, 40);
    }
  }
  // With at most one letter a page, five codes in this order also mean five different pages.
  EXPECT_EQ(starts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_GE(pages, 5);
}
