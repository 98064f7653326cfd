// The prints of the incoming book as case files (tests/invoices/cases): a
// small book in, a print, and the rows of its tables out, as a browser's
// parser reads the page.
//
// A file holds cases, each from "case NAME" to "end". Words are separated
// by blanks; a value with blanks is quoted ("Dobavljač d.o.o."). Lines:
//   partner skom=101 komitent="..." oib=...     a partner
//   register kpl racun=3221 imerac="..."        a record of a register
//   invoice brojkur=1 vrstakur=1 skom=101 ...   an invoice, fields of `kur`
//   line soje=0100 racund=4221 iznos=100 ...    the next cost line of the
//                                               last invoice, without suffix
//   posting racun=2211 duguje=100 ufaifa=1 ...  a posting, fields of `promet`
//   set korsaldokur=1 datod=01.03.2019 ...      the choices: settings, datod,
//                                               datdo, brojod, brojdo
//   units 0100 0200 ***                         the unit selection, ticked
//   untick 0200                                 a row of it unticked
//   print knjiga|stanje|kontiranje|popis|salda [jedinice=0] [pozicije=0]
//   print kir_knjiga|kir_stanje|kir_kontiranje  a print of the outgoing book
//   skip T N                                    the first N rows of table T
//                                               are not compared
//   row T cell | cell | ...                     the next row of table T
//   firsts T a | b | ...                        the first cells of the rows
//                                               of table T after those skipped
//                                               (a totals row is not one)
//   rows T N                                    table T has N rows in all
//   contains "text" / absent "text"             the page holds it, or not
// A table named by a "row" line must have exactly the rows given after
// those skipped. Dates are dd.mm.yyyy, amounts with a point. In a cell a
// line break reads " / ", a table inside it has its rows separated by
// " // " and its cells by " ; ".
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "case_file.h"
#include "fixture.h"
#include "invoices/books/ispis.h"
#include "invoices/prints/ispis_knjige.h"
#include "invoices/prints/ispis_kir.h"
#include "invoices/prints/ispis_kontiranja.h"
#include "invoices/prints/ispis_stanja.h"
#include "invoices/prints/popis_i_salda.h"
#include "platform/codepage.h"
#include "reports/page_reader.h"
#include "support/chromium.h"

namespace {

namespace dbf = platform::dbf;
using invoices_testing::cells_of;
using invoices_testing::date_of;
using invoices_testing::trimmed;
using invoices_testing::words;

struct case_run {
  std::string name;
  std::unique_ptr<invoices_testing::knjige> book = std::make_unique<invoices_testing::knjige>();
  invoices_testing::described_invoice invoice;
  int64_t brojod = 1, brojdo = 999999;
  app::selection units;
  std::string page;  // the written page, UTF-8
  reports_test::page_view view;
  std::map<int, size_t> skipped, compared;

  app::workspace& ws() { return book->ws(); }

  void flush_invoice(const std::string& where) {
    invoices_testing::flush_invoice(ws(), invoice, where);
  }

  void settings(const std::vector<std::string>& w, const std::string& where) {
    settings::record& s = ws().settings;
    for (size_t i = 1; i < w.size(); ++i) {
      const size_t eq = w[i].find('=');
      ASSERT_NE(eq, std::string::npos) << where;
      const std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
      auto number = [&] { return *platform::decimal::parse(v); };
      if (k == "korsaldokur")
        s.korsaldokur = number();
      else if (k == "kornepl123")
        s.kornepl123 = number();
      else if (k == "korpobrdat")
        s.korpobrdat = number();
      else if (k == "korvrstakur")
        s.korvrstakur = number();
      else if (k == "korporkur")
        s.korporkur = number();
      else if (k == "korcrte")
        s.korcrte = number();
      else if (k == "korskom")
        s.korskom = v;
      else if (k == "korracobavezapdv")
        s.korracobavezapdv = v;
      else if (k == "korsaldokir")
        s.korsaldokir = number();
      else if (k == "korvrstakir")
        s.korvrstakir = number();
      else if (k == "korporkir")
        s.korporkir = number();
      else if (k == "kornepl")
        s.kornepl = v == "1";
      else if (k == "korbeznapomene")
        s.korbeznapomene = v == "1";
      else if (k == "korkontokupci")
        s.korkontokupci = v;
      else if (k == "korgodina")
        s.korgodina = v;
      else if (k == "korputlane")
        s.korputlane = v;
      else if (k == "datod")
        ws().period.datod = v.empty() ? platform::date() : date_of(v);
      else if (k == "datdo")
        ws().period.datdo = v.empty() ? platform::date() : date_of(v);
      else if (k == "brojod")
        brojod = std::stoll(v);
      else if (k == "brojdo")
        brojdo = std::stoll(v);
      else
        ADD_FAILURE() << where << ": no choice " << k;
    }
  }

  void print(const std::vector<std::string>& w, const std::string& where) {
    flush_invoice(where);
    ws().iis = units;
    const invoices::izbor_ispisa iz = invoices::izbor_iz(ws(), brojod, brojdo);
    invoices::rekapitulacije r;
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "jedinice=0") r.po_jedinicama = false;
      if (w[i] == "pozicije=0") r.po_pozicijama = false;
    }
    platform::result<std::string> path = std::string();
    const std::string& which = w.at(1);
    if (which == "knjiga")
      path = invoices::ispis_knjige(ws(), iz);
    else if (which == "stanje")
      path = invoices::ispis_sa_stanjem(ws(), iz);
    else if (which == "kontiranje")
      path = invoices::ispis_kontiranja(ws(), iz, r);
    else if (which == "popis")
      path = invoices::ispis1(ws(), iz);
    else if (which == "salda")
      path = invoices::ispissalda(ws(), iz);
    else if (which.starts_with("kir_")) {
      const invoices::izbor_ispisa_kir izk = invoices::izbor_kir_iz(ws(), brojod, brojdo);
      if (which == "kir_knjiga")
        path = invoices::ispis_knjige_kir(ws(), izk);
      else if (which == "kir_stanje")
        path = invoices::ispis_sa_stanjem_kir(ws(), izk);
      else if (which == "kir_kontiranje")
        path = invoices::ispis_kontiranja_kir(ws(), izk);
      else
        FAIL() << where << ": no print " << which;
    }
    else
      FAIL() << where << ": no print " << which;
    ASSERT_TRUE(path.ok()) << where << ": " << path.error().describe();
    std::ifstream in(*path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    page = platform::codepage::cp1250().to_utf8(bytes.str());
    view = reports_test::read_page(*path, true);
    EXPECT_TRUE(view.errors.empty()) << where << ": " << view.errors.front();
  }

  void row(const std::vector<std::string>& w, const std::string& line, const std::string& where) {
    const int table = std::stoi(w.at(1));
    // The cells after "row T ".
    const size_t start = line.find(w.at(1), line.find("row") + 3) + w.at(1).size();
    std::vector<std::string> expected;
    for (const std::string& c : cells_of(line.substr(start))) expected.push_back(trimmed(c));
    const auto& rows = view.tables[table];
    const size_t at = skipped[table] + compared[table]++;
    ASSERT_LT(at, rows.size()) << where << ": table " << table << " has no row " << at + 1;
    std::vector<std::string> actual;
    for (const auto& c : rows[at].second) actual.push_back(trimmed(reports_test::text_of(c)));
    EXPECT_EQ(actual, expected) << where;
  }

  void firsts(const std::vector<std::string>& w, const std::string& line,
              const std::string& where) {
    const int table = std::stoi(w.at(1));
    const size_t start = line.find(w.at(1), line.find("firsts") + 6) + w.at(1).size();
    std::vector<std::string> expected;
    for (const std::string& c : cells_of(line.substr(start)))
      if (!trimmed(c).empty()) expected.push_back(trimmed(c));
    std::vector<std::string> actual;
    const auto& rows = view.tables[table];
    // A totals row opens with an empty cell and is not among them.
    for (size_t i = skipped[table]; i < rows.size(); ++i)
      if (!rows[i].second.empty())
        if (std::string t = trimmed(reports_test::text_of(rows[i].second[0])); !t.empty())
          actual.push_back(t);
    EXPECT_EQ(actual, expected) << where;
  }

  bool step(const std::vector<std::string>& w, const std::string& line, const std::string& where) {
    const std::string& k = w[0];
    if (k == "set") {
      settings(w, where);
    } else if (k == "units") {
      for (size_t i = 1; i < w.size(); ++i)
        units.rows.push_back(
            {w[i], w[i] == "***" ? "*** knjiženja bez upisane jedinice" : w[i], true});
    } else if (k == "untick") {
      for (auto& r : units.rows)
        if (r.code == w.at(1)) r.dali = false;
    } else if (k == "print") {
      print(w, where);
    } else if (k == "skip") {
      skipped[std::stoi(w.at(1))] = std::stoul(w.at(2));
    } else if (k == "row") {
      row(w, line, where);
    } else if (k == "rows") {
      EXPECT_EQ(view.tables[std::stoi(w.at(1))].size(), std::stoul(w.at(2))) << where;
    } else if (k == "firsts") {
      firsts(w, line, where);
    } else if (k == "contains") {
      EXPECT_NE(page.find(w.at(1)), std::string::npos) << where << ": " << w.at(1);
    } else if (k == "absent") {
      EXPECT_EQ(page.find(w.at(1)), std::string::npos) << where << ": " << w.at(1);
    } else {
      return false;
    }
    return true;
  }

  void finish(const std::string& where) {
    for (const auto& [table, n] : compared)
      EXPECT_EQ(view.tables[table].size(), skipped[table] + n)
          << where << ": rows of table " << table << " not in the case";
  }
};

void run_print_cases(const std::string& file) { invoices_testing::run_cases<case_run>(file); }

}  // namespace

TEST(ispis_knjige, the_statutory_book_cases) { run_print_cases("knjiga_kur.txt"); }
TEST(ispis_kontiranja, the_cost_lines_cases) { run_print_cases("kontiranje_kur.txt"); }
TEST(ispis_sa_stanjem, the_payment_state_cases) { run_print_cases("stanje_kur.txt"); }
TEST(ispis1, the_book_list_and_supplier_balances_cases) { run_print_cases("popis_kur.txt"); }
TEST(ispis_knjige_kir, the_statutory_book_cases) { run_print_cases("knjiga_kir.txt"); }
TEST(ispis_sa_stanjem_kir, the_payment_state_cases) { run_print_cases("stanje_kir.txt"); }
TEST(ispis_kontiranja_kir, the_posting_lines_cases) { run_print_cases("kontiranje_kir.txt"); }

TEST(ispis_kur, every_page_opens_in_a_browser_and_a_supplier_named_like_markup_stays_text) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  b.partner("101", "<b>&");
  const uint32_t recno =
      b.invoice({.broj = 1, .svota = "125.00", .skom = "101", .brojufa = "<u>R"});
  auto r = ws.tables.kur().table()->read(recno);
  ASSERT_TRUE(r.ok());
  for (const auto& [f, v] :
       std::vector<std::pair<const char*, const char*>>{{"soje", "0100"},
                                                        {"racund1", "4221"},
                                                        {"racunp1", "2211"},
                                                        {"poz1", "2"},
                                                        {"napomena", "<script>alert(1)</script>"}})
    ASSERT_TRUE(r->set_text(f, v).ok()) << f;
  ASSERT_TRUE(r->set_number("postopdv1", platform::decimal(25)).ok());
  ASSERT_TRUE(r->set_number("iznos1", invoices_testing::amount("100.00")).ok());
  ASSERT_TRUE(r->set_number("iznospdv1", invoices_testing::amount("25.00")).ok());
  ASSERT_TRUE(r->set_number("odbi1", invoices_testing::amount("25.00")).ok());
  ASSERT_TRUE(ws.tables.kur().write(*r).ok());
  b.posting({.racun = "2211", .duguje = "25.00", .ufaifa = 1, .skom = "101"});
  ws.settings.korsaldokur = 1;
  ws.iis = {{{"0100", "0100", true}, {"***", "*** knjiženja bez upisane jedinice", true}}};
  const invoices::izbor_ispisa iz = invoices::izbor_iz(ws, 1, 10);
  const std::vector<std::pair<const char*, platform::result<std::string>>> pages = {
      {"knjiga", invoices::ispis_knjige(ws, iz)},
      {"stanje", invoices::ispis_sa_stanjem(ws, iz)},
      {"kontiranje", invoices::ispis_kontiranja(ws, iz, {})},
      {"popis", invoices::ispis1(ws, iz)},
      {"salda", invoices::ispissalda(ws, iz)},
  };
  for (const auto& [name, path] : pages) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    const auto page = testing_support::chromium_dom(*path);
    ASSERT_TRUE(page.loaded);
    EXPECT_NE(page.dom.find("&lt;b&gt;&amp;"), std::string::npos) << "the name as text";
    EXPECT_EQ(page.dom.find("<b>&amp;"), std::string::npos) << "the name as markup";
    EXPECT_EQ(page.dom.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.dom.find("<u>R"), std::string::npos);
  }
}
