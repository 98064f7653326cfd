// The tools of the page "alati": the reviews of postings, the cash-box check
// over tables the cash-box program writes, and the budget programmes.
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "settings/alati.h"
#include "settings/arfajl.h"
#include "settings/programi.h"
#include "support/cash_box_tables.h"
#include "support/chromium.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/run.h"

using platform::decimal;
using platform::default_env;
using testing_support::run;
using testing_support::write_cash_box;

namespace {

struct posting {
  std::string codebl, soje, racun;
  decimal duguje, potrazuje;
  std::string datum = "2026-03-01";
  bool deleted = false;
};

uint32_t add(app::workspace& ws, const posting& p) {
  auto t = ws.tables.get("promet");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("codebl", p.codebl).ok());
  EXPECT_TRUE(r.set_text("soje", p.soje).ok());
  EXPECT_TRUE(r.set_text("racun", p.racun).ok());
  EXPECT_TRUE(r.set_number("duguje", p.duguje).ok());
  EXPECT_TRUE(r.set_number("potrazuje", p.potrazuje).ok());
  if (!p.datum.empty()) {
    int y = 0, m = 0, d = 0;
    std::sscanf(p.datum.c_str(), "%d-%d-%d", &y, &m, &d);
    EXPECT_TRUE(r.set_date("datum", *platform::date::from_ymd(y, m, d)).ok());
  }
  auto at = t->append(r);
  EXPECT_TRUE(at.ok());
  if (p.deleted) {
    EXPECT_TRUE(t->remove(*at).ok());
  }
  return *at;
}

TEST(alati, reviews_by_year_and_amount) {
  testing_support::dataset_fixture set;
  auto& ws = *set.ws;
  uint32_t in_year = add(ws, {"", "", "11121", decimal(100), decimal(0)});
  uint32_t other_year = add(ws, {"", "", "11121", decimal(0), decimal(100), "2025-12-31"});
  uint32_t undated = add(ws, {"", "", "22111", decimal(0), decimal(0), ""});
  uint32_t cents = add(ws, {"", "", "22111", *decimal::parse("100.01"), decimal(100)});
  add(ws, {"", "", "22111", decimal(100), decimal(0), "2024-01-01", true});

  auto y = settings::pregled_godine(ws, 2026);
  ASSERT_TRUE(y.ok());
  EXPECT_EQ(y->imedok, "godina datuma NIJE 2026");
  EXPECT_EQ(y->stavke, (std::vector<uint32_t>{other_year, undated}));

  struct row {
    settings::strana_iznosa strana;
    std::string iznos;
    std::string imedok;
    std::vector<uint32_t> stavke;
  };
  using s = settings::strana_iznosa;
  for (const row& r : {row{s::duguje, "100", "duguje=          100,00", {in_year}},
                       row{s::potrazuje, "100", "potražuje=          100,00", {other_year, cents}},
                       row{s::oba, "100", "duguje ILI potražuje=          100,00",
                           {in_year, other_year, cents}},
                       row{s::duguje, "0", "duguje=            0,00", {other_year, undated}},
                       row{s::duguje, "100.01", "duguje=          100,01", {cents}},
                       row{s::duguje, "9999999.99", "duguje=      9999999,99", {}}}) {
    SCOPED_TRACE(r.imedok);
    auto got = settings::pregled_iznosa(ws, *decimal::parse(r.iznos), r.strana);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got->imedok, r.imedok);
    EXPECT_EQ(got->stavke, r.stavke);
  }
  EXPECT_EQ(settings::predlozena_godina(*platform::date::from_ymd(2026, 1, 31)), 2025);
  EXPECT_EQ(settings::predlozena_godina(*platform::date::from_ymd(2026, 2, 1)), 2026);
}

TEST(alati, cash_box_check_lists_the_missing_postings_of_all_eight_lines) {
  testing_support::dataset_fixture set;
  auto& ws = *set.ws;
  const std::string bl = set.dir.file("bl");
  ws.settings.korputbl = " " + bl + " ";
  // Receipt 5: line 1 fully posted, line 7 posted on its debit only; the
  // same line twice is satisfied by one posting; a four-character account
  // and a zero amount are not looked at. Receipt 6 is not posted.
  write_cash_box(bl, "kur", R"([
    ["BL00000005", 5, "2026-03-02", true,
      [["1", "11311", "63611", 100], ["1", "1131", "6361", 20], ["2", "11311", "63612", 0],
       ["1", "11311", "63611", 100], ["", "", "", 0], ["", "", "", 0],
       ["<b>&", "11311", "67111", 50.25]]],
    ["BL00000006", 6, "2026-03-03", false, [["1", "11311", "63611", 999]]]
  ])");
  write_cash_box(bl, "kir", R"([
    ["BL00000009", 2, "2026-03-04", true, [["3", "42211", "11311", 1234.5]]]
  ])");
  add(ws, {"BL00000005", "1", "11311", decimal(100), decimal(0)});
  add(ws, {"BL00000005", "1", "63611", decimal(0), decimal(100)});
  add(ws, {"BL00000005", "<b>&", "11311", *decimal::parse("50.25"), decimal(0)});
  // A posting of the payment under another document code does not count.
  add(ws, {"BL00000005", "3", "42211", *decimal::parse("1234.5"), decimal(0)});

  std::vector<std::string> told;
  auto got = settings::provjeri_blagajnu(ws, [&](const std::string& t) { told.push_back(t); });
  ASSERT_TRUE(got.ok()) << got.error().describe();
  EXPECT_EQ(got->dokumenata, 2u);
  EXPECT_EQ(told, (std::vector<std::string>{"Provjeravam uplatnicu 5", "Provjeravam isplatnicu 2"}));
  EXPECT_EQ(got->greske,
            (std::vector<std::string>{
                "nema knjiženja: uplatnica:5 oj:<b>& p:50,25 račun:67111 datum: 02.03.2026",
                "nema knjiženja: isplatnica:2 oj:3 d:1.234,50 račun:42211 datum: 04.03.2026",
                "nema knjiženja: isplatnica:2 oj:3 p:1.234,50 račun:11311 datum: 04.03.2026"}));

  // Chromium shows the unit as text, not as markup.
  auto page = testing_support::chromium_dom(got->stranica);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("oj:&lt;b&gt;&amp; p:50,25"), std::string::npos) << page.dom;
  EXPECT_EQ(page.dom.find("<b>&amp;"), std::string::npos);
  EXPECT_NE(page.dom.find("Greške u prebacivanju"), std::string::npos);
  EXPECT_NE(page.dom.find("PROGRAM KONTROLIRA SAMO AUTOMATSKO PREBACIVANJE"), std::string::npos);
  EXPECT_NE(page.dom.find("<li>"), std::string::npos);
}

TEST(alati, cash_box_check_without_the_tables_writes_no_page) {
  testing_support::dataset_fixture set;
  set.ws->settings.korputbl = set.dir.file("nema");
  auto got = settings::provjeri_blagajnu(*set.ws);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().kind(), platform::error_kind::not_found);
  EXPECT_NE(got.error().message().find("kur.dbf"), std::string::npos);
  EXPECT_FALSE(default_env().exists(set.dir.file("greske.html")));
}

std::vector<std::pair<std::string, std::string>> programmes(app::workspace& ws) {
  std::vector<std::pair<std::string, std::string>> out;
  (void)ws.tables.get("programi")->scan([&](const platform::dbf::record_view& r) {
    if (!r.deleted())
      out.emplace_back(r.text(r.fields().find("sprog")), r.text(r.fields().find("imeprog")));
    return true;
  });
  return out;
}

TEST(programi, new_codes_changes_and_deletes_with_their_log_lines) {
  testing_support::dataset_fixture set;
  auto& ws = *set.ws;
  ws.ime_ = "Ana";
  auto first = settings::novi_program(ws);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(programmes(ws), (std::vector<std::pair<std::string, std::string>>{{"1", ""}}));
  // Left without a code, it goes at the next "novi".
  ASSERT_TRUE(settings::promjena_programa(ws, *first, true, "").ok());
  auto second = settings::novi_program(ws);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(programmes(ws), (std::vector<std::pair<std::string, std::string>>{{"1", ""}}));
  ASSERT_TRUE(settings::promjena_programa(ws, *second, true, "12a").ok());
  ASSERT_TRUE(settings::promjena_programa(ws, *second, false, "Osnovno školstvo").ok());
  auto third = settings::novi_program(ws);
  ASSERT_TRUE(third.ok());
  ASSERT_TRUE(settings::promjena_programa(ws, *third, true, "A1").ok());
  auto fourth = settings::novi_program(ws);
  ASSERT_TRUE(fourth.ok());
  EXPECT_EQ(programmes(ws), (std::vector<std::pair<std::string, std::string>>{
                                {"12a", "Osnovno školstvo"}, {"A1", ""}, {"13", ""}}));
  auto q = settings::pitanje_brisanja_programa(ws, *second);
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(*q, "Da li želite pobrisati program Osnovno školstvo?");
  ASSERT_TRUE(settings::brisi_program(ws, *second).ok());
  EXPECT_EQ(programmes(ws).size(), 2u);

  std::vector<std::string> lines;
  {
    std::string text = testing_support::todays_log(set.dir.path());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(at, end - at);
      while (!l.empty() && (l.back() == '\r')) l.pop_back();
      lines.push_back(l);
      at = end + 1;
    }
  }
  auto has = [&](const std::string& start, const std::string& end) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(start, 0) == 0 && l.size() >= end.size() &&
             l.compare(l.size() - end.size(), end.size(), end) == 0;
    });
  };
  // The new code stands where the user's name stands, padded as a name is.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("KNJ.PRORAČUN   ", 0) == 0 && l.find(" 13      ") != std::string::npos &&
           l.find("Ana") == std::string::npos && l.size() > 12 &&
           l.substr(l.size() - 13) == " novi program";
  })) << testing_support::todays_log(set.dir.path());
  EXPECT_TRUE(has("KNJ.PROGRAMI   ", "promjena 1 *-* 12a"));
  EXPECT_TRUE(has("KNJ.PROGRAMI   ", "promjena naziva  *-* Osnovno školstvo"));
  EXPECT_TRUE(has("PRORAČUN   ", "pobrisan program Osnovno školstvo"));
}

}  // namespace

namespace {

TEST(arfajl, the_data_set_list_and_the_plan_files) {
  testing_support::temp_dir data, work;
  auto& e = default_env();
  ASSERT_TRUE(data::create_dataset(e, data.path(), work.path()).ok());
  auto list = settings::arfajl(e, data.path(), work.path());
  // 31 tables of the data folder, ioi and virman of the working folder,
  // primatelj, then the style sheet and three settings files.
  ASSERT_EQ(list.size(), 31u * 3 + 3 + 3 + 3 + 4);
  EXPECT_EQ(list[0].name, "eracun.cdx");
  EXPECT_EQ(list[1].path, data.path() + "/eracun.dbf");
  for (const auto& f : list) {
    const bool working = f.name.rfind("virman", 0) == 0 || f.name.rfind("ioi", 0) == 0 ||
                         f.name == "stil.css" || f.name.find(".mem") != std::string::npos;
    EXPECT_EQ(f.radna_mapa, working) << f.name;
    EXPECT_EQ(platform::parent_dir(f.path), working ? work.path() : data.path()) << f.name;
  }
  // Found whatever the case on disk.
  ASSERT_TRUE(e.write_file_atomic(work.file("KORISNIK.MEM"), "x").ok());
  list = settings::arfajl(e, data.path(), work.path());
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const settings::datoteka_skupa& f) {
    return f.path == work.file("KORISNIK.MEM") && f.name == "KORISNIK.MEM";
  }));

  // Plans: "P1" has only its "ra" table, "P2" both, in the data folder, and
  // the budget "P2" names it again.
  for (const char* t : {"raP1", "prP2", "raP2"})
    ASSERT_TRUE(e.write_file_atomic(data.file(std::string(t) + ".dbf"), "x").ok());
  auto add_plan = [&](const char* table, const char* code) {
    auto tb = platform::dbf::table::open(e, data::table_path(e, data.path(), table));
    ASSERT_TRUE(tb.ok());
    auto r = (*tb)->blank();
    ASSERT_TRUE(r.set_text("codefpl", code).ok());
    ASSERT_TRUE((*tb)->append(r).ok());
  };
  add_plan("fpl", "P1");
  add_plan("fpl", "P2");
  add_plan("fpl", "P1");
  add_plan("proracun", "P2");
  auto codes = settings::plan_codes(e, data.path());
  ASSERT_TRUE(codes.ok());
  EXPECT_EQ(*codes, (std::vector<std::string>{"P1", "P2", "P2"}));
  std::vector<std::string> names;
  for (const auto& f : settings::plan_files(e, *codes, data.path(), work.path()))
    names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"raP1.cdx", "raP1.dbf", "prP2.cdx", "prP2.dbf",
                                             "raP2.cdx", "raP2.dbf", "prP2.cdx", "prP2.dbf",
                                             "raP2.cdx", "raP2.dbf"}));
}

}  // namespace
