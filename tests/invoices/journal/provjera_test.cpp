// The checks of both books against the ledger as case files
// (tests/invoices/cases/provjera.txt): the books are posted by the real
// voucher runs, then a fault is made in their postings and the checks say
// which invoices they list.
//
// Lines besides the data lines of case_file.h:
//   set korobveznikpdv=1 ...             settings by name
//   period 01.01.2019 31.12.2019         the check's period (the default)
//   voucher kur 1 9 | voucher kir 1 9    the voucher of book 1's invoices
//                                        numbered 1 to 9, as its dialog
//                                        writes it
//   change ufaifa=1 racun=22100 : potrazuje=174.99
//                                        every live posting whose fields
//                                        hold the values before ":" gets
//                                        those after it
//   drop ufaifa=1 racun=22100            those postings deleted
//   twice ufaifa=1                       those postings posted once more
//   filler 100                           as many postings of no invoice, so
//                                        that the checks reach an invoice's
//                                        postings through the link's order
//                                        rather than by a pass
//   check kur 3 5 | check kir            the check lists the invoices
//                                        numbered 3 and 5, in this order /
//                                        none: the page says
//                                        "sve je uredno prebačeno"
//   units 1/0100 2/0300                  the unit check lists the lines of
//                                        invoice 1 on unit 0100 and of
//                                        invoice 2 on 0300, in this order
//   listed "text"                        ... and one item reads so
//   page "text"                          the last page holds the text
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/workspace.h"
#include "case_file.h"
#include "fixture.h"
#include "invoices/books/kir.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/noviizkur.h"
#include "invoices/journal/provjera.h"
#include "ledger/novi.h"
#include "ledger/promet.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "support/chromium.h"
#include "support/file_bytes.h"

namespace {

namespace dbf = platform::dbf;
using invoices_testing::date_of;
using invoices_testing::words;

std::string read_page(const std::string& path) {
  return platform::codepage::cp1250().to_utf8(testing_support::file_bytes(path));
}

struct case_run {
  std::string name;
  std::unique_ptr<invoices_testing::knjige> book = std::make_unique<invoices_testing::knjige>();
  invoices_testing::described_invoice invoice;
  std::string page;  // the last page, UTF-8
  std::vector<invoices::greska_jedinice> items;

  case_run() {
    ws().settings.korgodina = "2019";
    ws().settings.korura = false;
    ws().settings.korracobavezapdv = "24000";
    ws().period.datod = invoices_testing::day(2019, 1, 1);
    ws().period.datdo = invoices_testing::day(2019, 12, 31);
    ws().period.datisp = invoices_testing::day(2019, 12, 31);
  }

  app::workspace& ws() { return book->ws(); }

  void flush(const std::string& where) { invoices_testing::flush_invoice(ws(), invoice, where); }

  void voucher(const std::vector<std::string>& w, const std::string& where) {
    flush(where);
    const bool kir = w.at(1) == "kir";
    auto m = ledger::novi(ws());
    ASSERT_TRUE(m.ok()) << where;
    m->vrstatem = 3;
    invoices::raspon_racuna r;
    auto prepared = kir ? invoices::noviizkir(ws(), *m, r) : invoices::noviizkur(ws(), *m, r);
    ASSERT_TRUE(prepared.ok()) << where << ": " << prepared.error().describe();
    r.odbroja = std::stoll(w.at(2));
    r.dobroja = std::stoll(w.at(3));
    m->brojtem = kir ? 8 : 7;
    m->datumtem = invoices_testing::day(2019, 3, 31);
    std::vector<std::string> poruke;
    auto made = kir ? invoices::oknovitemkir(ws(), *m, r, poruke)
                    : invoices::oknovitemkur(ws(), *m, r, poruke);
    ASSERT_TRUE(made.ok()) << where << ": " << made.error().describe();
    ASSERT_TRUE(*made) << where;
  }

  // The live postings whose fields hold the values of w[from] ... up to ":".
  std::vector<uint32_t> matching(const std::vector<std::string>& w, size_t from,
                                 const std::string& where) {
    std::vector<uint32_t> out;
    dbf::table& t = *ws().tables.promet().table();
    for (uint32_t i = 1; i <= t.count(); ++i) {
      auto r = t.read(i);
      EXPECT_TRUE(r.ok()) << where;
      if (!r.ok() || r->deleted()) continue;
      bool all = true;
      for (size_t n = from; n < w.size() && w[n] != ":"; ++n) {
        const size_t eq = w[n].find('=');
        const std::string f = w[n].substr(0, eq), v = w[n].substr(eq + 1);
        const int field = t.fields().find(f);
        EXPECT_GE(field, 0) << where << ": no field " << f;
        const bool number = t.fields()[field].type == dbf::field_type::numeric;
        if (number ? r->number(f) != *platform::decimal::parse(v)
                   : invoices_testing::trimmed(r->text(f)) != v)
          all = false;
      }
      if (all) out.push_back(i);
    }
    EXPECT_FALSE(out.empty()) << where << ": no such posting";
    return out;
  }

  void change(const std::vector<std::string>& w, const std::string& where) {
    size_t colon = 0;
    while (colon < w.size() && w[colon] != ":") ++colon;
    ASSERT_LT(colon, w.size()) << where << ": no \":\"";
    for (uint32_t recno : matching(w, 1, where)) {
      auto r = ws().tables.promet().table()->read(recno);
      ASSERT_TRUE(r.ok());
      invoices_testing::fields(*r, w, colon + 1, where);
      EXPECT_TRUE(ws().tables.promet().write(*r).ok()) << where;
    }
  }

  void drop(const std::vector<std::string>& w, const std::string& where) {
    for (uint32_t recno : matching(w, 1, where))
      EXPECT_TRUE(ledger::remove_posting(ws(), recno).ok()) << where;
  }

  void twice(const std::vector<std::string>& w, const std::string& where) {
    static int code = 0;
    for (uint32_t recno : matching(w, 1, where)) {
      auto r = ws().tables.promet().table()->read(recno);
      ASSERT_TRUE(r.ok());
      EXPECT_TRUE(r->set_text("codepro", "T" + std::to_string(++code)).ok());
      EXPECT_TRUE(ws().tables.promet().insert(*r).ok()) << where;
    }
  }

  // The numbers of the invoices with keys `keys`, in that order.
  std::vector<int64_t> numbers(bool kir, const std::vector<std::string>& keys) {
    std::map<std::string, int64_t> by_key;
    dbf::table& t = *ws().tables.mirrored(kir ? "kir" : "kur")->table();
    for (uint32_t i = 1; i <= t.count(); ++i) {
      auto r = t.read(i);
      if (r.ok() && !r->deleted())
        by_key[invoices_testing::trimmed(r->text(kir ? "codekir" : "codekur"))] =
            platform::whole_part(r->number(kir ? "brojkir" : "brojkur"));
    }
    std::vector<int64_t> out;
    for (const std::string& k : keys) out.push_back(by_key[k]);
    return out;
  }

  void check(const std::vector<std::string>& w, const std::string& where) {
    flush(where);
    const bool kir = w.at(1) == "kir";
    std::vector<int64_t> seen;
    auto iz = kir ? invoices::izbor_provjere_kir(ws()) : invoices::izbor_provjere_kur(ws());
    auto out = kir ? invoices::provjeri_kir(ws(), iz, [&](int64_t n) { seen.push_back(n); })
                   : invoices::provjeri_kur(ws(), iz, [&](int64_t n) { seen.push_back(n); });
    ASSERT_TRUE(out.ok()) << where << ": " << out.error().describe();
    EXPECT_EQ(ws().settings.korexcel, "greske.html");
    std::vector<int64_t> expected;
    for (size_t i = 2; i < w.size(); ++i) expected.push_back(std::stoll(w[i]));
    EXPECT_EQ(numbers(kir, out->greske), expected) << where;
    page = read_page(out->put);
    EXPECT_EQ(page.find("sve je uredno prebačeno") != std::string::npos, expected.empty())
        << where;
    EXPECT_NE(page.find("datum ispisa: 31.12.2019"), std::string::npos) << where;
  }

  void units(const std::vector<std::string>& w, const std::string& where) {
    flush(where);
    auto out = invoices::provjerioj(ws(), 1, platform::whole_part(ws().settings.korporkur));
    ASSERT_TRUE(out.ok()) << where << ": " << out.error().describe();
    EXPECT_EQ(ws().settings.korexcel, "greskeoj.html");
    items = out->stavke;
    std::vector<std::string> got, expected(w.begin() + 1, w.end());
    for (const auto& i : items) got.push_back(std::to_string(i.brojkur) + "/" + i.soje);
    EXPECT_EQ(got, expected) << where;
    page = read_page(out->put);
    EXPECT_NE(page.find("Provjera jedinica (zaduženje - plaćanje)"), std::string::npos) << where;
  }

  bool step(const std::vector<std::string>& w, const std::string&, const std::string& where) {
    const std::string& k = w[0];
    if (k == "set") {
      invoices_testing::set_settings(ws(), w, where);
    } else if (k == "period") {
      ws().period.datod = date_of(w.at(1));
      ws().period.datdo = date_of(w.at(2));
    } else if (k == "voucher") {
      voucher(w, where);
    } else if (k == "change") {
      change(w, where);
    } else if (k == "drop") {
      drop(w, where);
    } else if (k == "filler") {
      for (int i = std::stoi(w.at(1)); i > 0; --i)
        book->posting({.racun = "63100", .potrazuje = "1.00"});
    } else if (k == "twice") {
      twice(w, where);
    } else if (k == "check") {
      check(w, where);
    } else if (k == "units") {
      units(w, where);
    } else if (k == "page") {
      EXPECT_NE(page.find(w.at(1)), std::string::npos) << where << ": " << page;
    } else if (k == "listed") {
      EXPECT_NE(page.find("<LI>" + w.at(1)), std::string::npos) << where << ": " << page;
    } else if (k == "nopage") {
      EXPECT_EQ(page.find(w.at(1)), std::string::npos) << where;
    } else {
      return false;
    }
    return true;
  }

  void finish(const std::string&) {}
};

TEST(provjera, case_files) { invoices_testing::run_cases<case_run>("provjera.txt"); }

TEST(provjera, status_line_text) {
  EXPECT_EQ(invoices::poruka_provjere(17), "Provjeravam fakturu         17");
  EXPECT_EQ(invoices::poruka_provjere(1234567890), "Provjeravam fakturu 1234567890");
}

// Every page as Chromium builds it: a partner's name with "<&" is text, the
// tables and the list are there.
TEST(provjera, the_pages_open_in_a_browser) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  ws.settings.korgodina = "2019";
  ws.settings.korime1 = "Škola <b>&";
  ws.period.datod = invoices_testing::day(2019, 1, 1);
  ws.period.datdo = invoices_testing::day(2019, 12, 31);
  ws.period.datisp = ws.period.datdo;
  b.partner("101", "Dobavljač <i>&amp");
  invoices_testing::described_invoice inv;
  for (const char* line :
       {"invoice codekur=U4 brojkur=4 skom=101 svotaufa=100 datumkur=02.03.2019 datumufa=01.03.2019 placeno1=1",
        "line soje=0100 racund=42210 racunp=22100 iznos=100",
        "kir codekir=R6 brojkir=6 skom=101 svotaifa=50 datumifa=02.03.2019",
        "kirline soje=0100 racund=12000 racunp=75000 iznos=50"})
    ASSERT_TRUE(invoices_testing::data_line(ws, inv, words(line), line));
  invoices_testing::flush_invoice(ws, inv, "data");
  b.posting({.racun = "22100", .potrazuje = "99.99", .ufaifa = 4, .skom = "101"});
  ASSERT_TRUE(invoices_testing::data_line(
      ws, inv, words("posting racun=12000 duguje=50 ifaufa=6 codekir=R6 skom=<&x"), "posting"));

  auto kur = invoices::provjeri_kur(ws, invoices::izbor_provjere_kur(ws));
  ASSERT_TRUE(kur.ok()) << kur.error().describe();
  auto page = testing_support::chromium_dom(kur->put);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("Dobavljač &lt;i&gt;&amp;amp"), std::string::npos) << page.dom;
  EXPECT_NE(page.dom.find("Škola &lt;b&gt;&amp;"), std::string::npos);
  EXPECT_EQ(page.dom.find("<i>"), std::string::npos);
  EXPECT_NE(page.dom.find("99,99"), std::string::npos);
  EXPECT_NE(page.dom.find("broj u knjizi ulaznih računa: "), std::string::npos);

  auto kir = invoices::provjeri_kir(ws, invoices::izbor_provjere_kir(ws));
  ASSERT_TRUE(kir.ok()) << kir.error().describe();
  page = testing_support::chromium_dom(kir->put);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("&lt;&amp;x"), std::string::npos) << page.dom;
  EXPECT_NE(page.dom.find("broj računa: "), std::string::npos);

  auto oj = invoices::provjerioj(ws, 1, 1);
  ASSERT_TRUE(oj.ok()) << oj.error().describe();
  ASSERT_EQ(oj->stavke.size(), 1u);
  page = testing_support::chromium_dom(oj->put);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("<li>broj ufa:4 oj:0100 komitent:101 d:100,00 račun:22100 datum: "
                          "01.03.2019 plaćeno: 0,00"),
            std::string::npos)
      << page.dom;
}

// A page that cannot be written is reported and the earlier one stays.
TEST(provjera, a_page_that_cannot_be_written_is_an_error) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  ws.period.datod = invoices_testing::day(2019, 1, 1);
  ws.period.datdo = invoices_testing::day(2019, 12, 31);
  const std::string path = platform::join_path(ws.program_dir(), "greske.html");
  // A folder in the page's place: the page cannot replace it.
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  auto out = invoices::provjeri_kur(ws, invoices::izbor_provjere_kur(ws));
  EXPECT_FALSE(out.ok());
}

}  // namespace
