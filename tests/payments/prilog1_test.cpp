#include "payments/prilog1.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger/ispis_support.h"

using invoices_testing::amount;
using payments_testing::firm;
using payments_testing::order;

namespace {

uint32_t add(app::workspace& ws, const std::string& tip, const char* iznos, bool marked) {
  payments::virman v;
  v.tip = tip;
  v.iznos = amount(iznos);
  v.printaj = marked;
  return order(ws, v);
}

// The three category rows of the page's amounts table: the cells after
// the category's name.
std::vector<std::string> category_rows(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const char* name :
       {"plaća\t", "jubilarnih nagrada, naknada za smjenski rad, otpremnina, pomoći i slično\t",
        "tekućih izdataka\t"}) {
    std::string found = "(missing)";
    for (const auto& r : rows)
      if (r.rfind(name, 0) == 0) found = r.substr(std::string(name).size());
    out.push_back(found);
  }
  return out;
}

}  // namespace

// The count is of the shown orders whose amount is not zero, the total of
// all of them, negative ones lowering it; with the view of the marked
// orders only those count. The numbers stand only in the row of the
// category chosen; the other rows are blank.
TEST(prilog1, the_count_and_total_stand_in_the_chosen_row) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  add(ws, "SERIJA01", "100.00", true);
  add(ws, "SERIJA01", "0", true);
  add(ws, "SERIJA01", "-30.50", false);
  add(ws, "SERIJA01", "1234.56", false);
  add(ws, "SERIJA02", "999.99", true);
  add(ws, "SAMONULA", "0", true);

  struct slucaj {
    const char* tip;
    bool samo_oznaceni;
    int korprilog1;
    std::vector<std::string> rows;
  };
  const std::string blank = "\t";
  for (const slucaj& c : {
           slucaj{"SERIJA01", false, 2, {blank, "3\t1.304,06", blank}},
           slucaj{"SERIJA01", true, 2, {blank, "1\t100,00", blank}},
           slucaj{"SERIJA01", false, 3, {blank, blank, "3\t1.304,06"}},
           slucaj{"SERIJA01", false, 1, {"3\t1.304,06", blank, blank}},
           slucaj{"SAMONULA", false, 1, {"0\t0,00", blank, blank}},
           slucaj{"PRAZNA01", false, 3, {blank, blank, "0\t0,00"}},
           // A value the window never offers fills no row.
           slucaj{"SERIJA01", false, 0, {blank, blank, blank}},
       }) {
    ws.settings.korprilog1 = c.korprilog1;
    auto path = payments::ispis_priloga1(ws, c.tip, c.samo_oznaceni);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    const auto rows = ledger_testing::html_rows(ledger_testing::html_lines(*path));
    EXPECT_EQ(category_rows(rows), c.rows)
        << c.tip << " samo " << c.samo_oznaceni << " vrsta " << c.korprilog1;
  }
  EXPECT_EQ(ws.settings.korexcel, "prilog1.html");
}

// The head names the ministry, the firm and the RKP number from the
// settings (unset ones leave their places empty); the ministry's IBAN,
// the form's sentences and the signature block follow; names with "<"
// and "&" are text in Chromium.
TEST(prilog1, the_page_names_the_ministry_and_the_firm_as_text) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  add(ws, "SERIJA01", "23.45", true);
  {
    auto path = payments::ispis_priloga1(ws, "SERIJA01", false);
    ASSERT_TRUE(path.ok());
    const auto lines = ledger_testing::html_lines(*path);
    const auto rows = ledger_testing::html_rows(lines);
    EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tprilog 1"));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              "NAZIV NADLEŽNOG MINISTARSTVA: Ministarstvo znanosti, obrazovanja i sporta Zagreb\t");
    EXPECT_EQ(rows[1],
              "NAZIV PRORAČUNSKOG KORISNIKA: OŠ Ivana Gorana Kovačića Ulica 1, 10000 Zagreb\t");
    EXPECT_EQ(rows[2], "Broj RKP-a:\t");
    for (const char* text : {
             "TEXT\tSPECIFIKACIJA NALOGA PRORAČUNSKOG KORISNIKA",
             "TEXT\tHR8410010051563100472",
             "TEXT\tHR _ _ 100100515632 ________________",
             "TEXT\t1. na obrascu \"Nalog za plaćanje\",",
             "TEXT\t2. putem datoteke uz zbrojni nalog za prijenos.",
         })
      EXPECT_TRUE(ledger_testing::has_line(lines, text)) << text;
    bool header = false, signatures = false;
    for (const auto& r : rows) {
      header |= r == "Zahtjevi/nalozi za isplatu:\tUkupan broj zahtjeva/naloga\tUkupan iznos "
                     "zahtjeva/naloga";
      signatures |= r == "_________________________Radnik Finine jedinice"
                         "_________________________Datum/vrijeme primitka u Fini\t\t"
                         "_________________________Ovlaštena osoba proračunskog korisnika";
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(signatures);
  }

  ws.settings.korime1 = "Škola <Centar> & drugi";
  ws.settings.korime3 = "Područni odjel";
  ws.settings.korrkdp = "12345";
  ws.settings.kormin1 = "Ministarstvo A&B";
  auto path = payments::ispis_priloga1(ws, "SERIJA01", false);
  ASSERT_TRUE(path.ok());
  const auto rows = ledger_testing::html_rows(ledger_testing::html_lines(*path));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            "NAZIV NADLEŽNOG MINISTARSTVA: Ministarstvo A&B obrazovanja i sporta Zagreb\t");
  EXPECT_EQ(rows[1],
            "NAZIV PRORAČUNSKOG KORISNIKA: Škola <Centar> & drugi Ulica 1, 10000 Zagreb Područni "
            "odjel\t");
  EXPECT_EQ(rows[2], "Broj RKP-a: 12345\t");
  auto dom = testing_support::chromium_dom(*path);
  ASSERT_TRUE(dom.loaded);
  EXPECT_NE(dom.dom.find("Škola &lt;Centar&gt; &amp; drugi"), std::string::npos) << dom.dom;
  EXPECT_NE(dom.dom.find("Ministarstvo A&amp;B"), std::string::npos);
  EXPECT_EQ(dom.dom.find("<Centar>"), std::string::npos);
  EXPECT_EQ(dom.dom.find("<centar>"), std::string::npos);
}
