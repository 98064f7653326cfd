/*
 * Tests the printed financial plan by writing the page to a folder, reading it back and comparing
 * its cells; the helpers for rows and dates are tested directly. The fixture izvjestaj sets up a
 * plan with its line files. A test then adds lines, units and postings, adjusts izbor and calls
 * procitaj, which prints and parses in one go. s_lani extends it with a second data folder for
 * last year's postings. Data and choices have to be in place before the print, because the page
 * shows the tables as they stand at that moment. In the parsed tables row 0 is the heading, and
 * revenue comes before expenses.
 */
#include "plan/ispis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "plan/redovi.h"
#include "platform/text.h"
#include "reports/bilanca.h"
#include "reports/fixture.h"
#include "reports/page_reader.h"
#include "support/chromium.h"

namespace plan {
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// redak_plana. It decides how rows read in the message of a failed comparison.
void PrintTo(const redak_plana& r, std::ostream* os) {
  *os << '{' << r.racun;
  for (const auto& a : r.iznosi) *os << ' ' << a.normalized().to_string();
  *os << '}';
}
}  // namespace plan

namespace {

using plan::redak_plana;
using plan::vrsta;
using platform::decimal;
using reports_test::day;
using reports_test::posting;
using reports_test::text_of;

// The parse result is dereferenced without a check, so the text must be a valid decimal.
decimal money(const char* t) { return *decimal::parse(t); }

// A line or row: the account and the amounts of the first sources.
redak_plana red(const char* racun, std::initializer_list<const char*> iznosi) {
  // Sources that are not listed keep the amount a new row starts with. The index is not checked
  // against the array, so the list may not be longer than iznosi.
  redak_plana r;
  r.racun = racun;
  size_t k = 0;
  for (const char* a : iznosi) r.iznosi[k++] = money(a);
  return r;
}

// Levels 1 to 5 cut accounts to that many characters and add up the lines that share the prefix; a
// line shorter than the level gives no row. Level 6, shown as '>5', keeps the accounts whole and
// adds to each the lines lying beneath it.
TEST(redovi_ispisa, rows_by_level) {
  // Traced at level 2: 311 and 312 share the prefix 31, so the first source gives 100 + 50 = 150,
  // while 321 alone gives 32 with 20 in the second source. At level 1 all three meet in row 3 with
  // 150 and 20.
  const std::vector<redak_plana> tri = {red("311", {"100"}), red("312", {"50"}),
                                        red("321", {"0", "20"})};
  struct slucaj {
    const char* sto;
    std::vector<redak_plana> linije;
    int nivo;
    std::vector<redak_plana> ocekivano;
  } slucajevi[] = {
      {"level 2 adds the lines under each prefix",
       tri,
       2,
       {red("31", {"150"}), red("32", {"0", "20"})}},
      {"level 1", tri, 1, {red("3", {"150", "20"})}},
      {"level 4: no line is long enough", tri, 4, {}},
      {"'>5' prints the lines themselves", tri, 6, tri},
      {"'>5' with a line under another adds it in",
       {red("31", {"100"}), red("311", {"40"})},
       6,
       {red("31", {"140"}), red("311", {"40"})}},
      {"'>5': a line whose amounts add up to zero prints no row, nor do its prefixes",
       {red("311", {"100", "-100"}), red("321", {"5"})},
       6,
       {red("321", {"5"})}},
      {"'>5': long accounts are their own rows",
       {red("3111001", {"7"}), red("3", {"1"})},
       6,
       {red("3", {"8"}), red("3111001", {"7"})}},
      {"levels 1 to 5 print a prefix without amounts", {red("4221", {})}, 3, {red("422", {})}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.sto);
    EXPECT_EQ(plan::redovi_ispisa(c.linije, c.nivo), c.ocekivano);
  }
}

TEST(godinu_ranije, the_same_day_a_year_before_and_28_february_for_29) {
  EXPECT_EQ(plan::godinu_ranije(day(2021, 12, 31)), day(2020, 12, 31));
  EXPECT_EQ(plan::godinu_ranije(day(2021, 2, 15)), day(2020, 2, 15));
  // 2019 has no 29 February, so the result falls back to the last day of that month instead of
  // running on into March.
  EXPECT_EQ(plan::godinu_ranije(day(2020, 2, 29)), day(2019, 2, 28));
  // An empty date stays empty, so a caller without a report date gets no invented one.
  EXPECT_TRUE(plan::godinu_ranije(platform::date()).empty());
}

// A plan with empty line files, units of sources, postings and the print.
struct izvjestaj : plan_testing::knjiga {
  // The order matters: the plan is stored first, its code is read back from the record, and the
  // code then opens the line files. Sources 1 and 2 are ticked, the rest are not. Choices that are
  // not set here, such as the level, keep the defaults of izbor_ispisa, and several tests rely on
  // those.
  izvjestaj() {
    ws->settings.korgodina = "2021";
    ws->settings.korime1 = "Osnovna škola";
    ws->settings.korime2a = "Ulica 1";
    ws->settings.korime2b = "10000 Zagreb";
    recno = plan("Plan 2021", 3);
    code = zapis(recno).codefpl;
    auto o = plan::fajli(*ws, code, "", 3);
    EXPECT_TRUE(o.ok());
    // The files are taken over only on success; after a failed opening the expectation above has
    // already marked the test as failed.
    if (o) files = *o;
    izbor.datdo = day(2021, 12, 31);
    izbor.izvori.fill(false);
    izbor.izvori[0] = izbor.izvori[1] = true;
  }

  void linija(vrsta v, const std::string& racun, std::initializer_list<const char*> iznosi,
              bool pobrisan = false) {
    // The ASSERT macros return from this helper only, so a failure here marks the test as failed
    // but the test body goes on.
    auto& t = *files.datoteka(v);
    auto n = plan::novi_red(t);
    ASSERT_TRUE(n.ok());
    ASSERT_TRUE(plan::upisi_racun(t, *n, racun).ok());
    // Amount columns are numbered from 1 while izbor.izvori is indexed from 0, so the third amount
    // in a list belongs to izvori[2].
    int k = 1;
    for (const char* a : iznosi) ASSERT_TRUE(plan::upisi_iznos(t, *n, k++, money(a)).ok());
    if (pobrisan) { ASSERT_TRUE(plan::brisi_red(t, *n).ok()); }
  }

  // The stored number is one higher than the number of the source: a unit with 2 counts for source
  // 1, the first amount column, and a unit with 3 for source 2. The values 1 and 0 attach a unit
  // to no source.
  void jedinica(const std::string& soje, int izvor) {
    auto t = ws->tables.get("oje");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("soje", soje).ok());
    ASSERT_TRUE(r.set_number("izvor", decimal(izvor)).ok());
    ASSERT_TRUE(t->append(r).ok());
  }

  // The running number gives each posting a key of its own, P1, P2 and so on. s_lani continues the
  // same counter with another letter.
  void knjizi(const posting& p) {
    auto r = reports_test::posting_record(*ws->tables.promet().table(), p,
                                          "P" + std::to_string(++postings));
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }

  void register_poz() {
    auto t = ws->tables.get("poz");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("pozicija", "A100").ok());
    ASSERT_TRUE(r.set_text("imepoz", "Redovna djelatnost").ok());
    ASSERT_TRUE(t->append(r).ok());
  }

  // Built anew at each print, so a test can set pozicija at any time before it. The plan's name is
  // a fixed text and does not follow the settings' year.
  plan::plan_za_ispis za_ispis() { return {files.prihodi, files.rashodi, "Plan 2021", pozicija}; }

  // The clock is fixed so that the page comes out the same on every run, which the byte comparison
  // at the end depends on. When the print fails, an empty result is returned and the test
  // continues with the failure recorded.
  plan::ispisani_plan pisi() {
    auto r =
        plan::ispisplana(*ws, za_ispis(), izbor, platform::date_time{day(2021, 3, 5), 9, 7, 2});
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().describe());
    return r.ok() ? *r : plan::ispisani_plan{};
  }

  // One fixed name in the fixture's folder, so prints made through the same fixture share a path.
  std::string stranica() { return platform::join_path(dir.path(), plan::ime_ispisa_plana); }

  // The notes returned by the print are dropped here; a test that needs them calls pisi and reads
  // the page itself.
  reports_test::page_view procitaj() {
    pisi();
    return reports_test::read_page(stranica());
  }

  // The texts of the rows of table `n`.
  std::vector<std::vector<std::string>> tekstovi(const reports_test::page_view& v, int n) {
    std::vector<std::vector<std::string>> out;
    // Uses find because operator[] would not work on a const map. A table that is not on the page
    // gives an empty list, which then fails the comparison.
    auto it = v.tables.find(n);
    if (it == v.tables.end()) return out;
    for (const auto& [w, cells] : it->second) {
      std::vector<std::string> row;
      for (const auto& c : cells) row.push_back(text_of(c));
      out.push_back(row);
    }
    return out;
  }

  uint32_t recno = 0;
  std::string code;
  std::string pozicija;
  plan::otvoreni_plan files;
  plan::izbor_ispisa izbor;
  int postings = 0;
};

using rows = std::vector<std::vector<std::string>>;

// The font colour of a cell as the reader gives it.
std::string font_of(const std::string& cell) {
  // Takes what stands between the last comma and the closing character. For a cell ending in
  // ",#008B00}" that is "#008B00"; a cell without a colour has nothing there and gives an empty
  // text.
  const size_t at = cell.rfind(',');
  return cell.substr(at + 1, cell.size() - at - 2);
}

// 311 and 312 merge into 31 with 100 + 50 = 150, and 321 becomes 32 with 20 in the second source.
// Only 31 has an entry among the accounts, so 32 prints with a blank name. Zero amounts leave the
// cells of a row blank.
TEST(ispisplana, level_2_rows_with_their_totals_and_no_other_level) {
  izvjestaj f;
  f.konto("31", "Plaće");
  f.linija(vrsta::rashodi, "311", {"100"});
  f.linija(vrsta::rashodi, "312", {"50"});
  f.linija(vrsta::rashodi, "321", {"0", "20"});
  f.izbor.nivo = 2;
  f.izbor.prihodi = false;
  f.izbor.promet = false;
  auto v = f.procitaj();
  EXPECT_EQ(f.tekstovi(v, 0), (rows{{"račun", "naziv", "ministarstvo", "županija", "ukupno"},
                                    {"31", "Plaće", "150,00", "", "150,00"},
                                    {"32", "", "", "20,00", "20,00"},
                                    {"", "UKUPNO RASHODI", "150,00", "20,00", "170,00"}}));
  EXPECT_EQ(v.title, "financijski plan");
}

// The middle amount, 30, belongs to the unticked source, so the row and the total show 100 + 5 =
// 105 and not 135. The heading loses that column as well.
TEST(ispisplana, an_unticked_source_leaves_the_header_rows_and_every_total) {
  izvjestaj f;
  f.linija(vrsta::prihodi, "671", {"100", "30", "5"});
  f.izbor.izvori[1] = false;
  f.izbor.izvori[2] = true;
  f.izbor.rashodi = false;
  auto v = f.procitaj();
  EXPECT_EQ(f.tekstovi(v, 0), (rows{{"račun", "naziv", "ministarstvo", "grad", "ukupno"},
                                    {"671", "", "100,00", "5,00", "105,00"},
                                    {"", "UKUPNO PRIHODI", "100,00", "5,00", "105,00"}}));
}

// The line exists, so it is the two switches that keep the tables away and not a lack of data. The
// page is still written, with its title.
TEST(ispisplana, both_parts_off_write_the_frame_alone) {
  izvjestaj f;
  f.linija(vrsta::prihodi, "671", {"100"});
  f.izbor.prihodi = f.izbor.rashodi = false;
  auto v = f.procitaj();
  EXPECT_TRUE(v.tables.empty());
  EXPECT_EQ(v.title, "financijski plan");
  EXPECT_TRUE(f.env().exists(f.stranica()));
}

TEST(ispisplana, lines_without_an_account_are_left_out_and_stay_in_the_file) {
  izvjestaj f;
  f.linija(vrsta::rashodi, "", {"70"});
  f.linija(vrsta::rashodi, "321", {"20"});
  f.linija(vrsta::prihodi, "", {"5"});
  f.izbor.izvori[1] = false;
  f.izbor.promet = false;
  auto v = f.procitaj();
  // 70 stands on the line without an account, so the total stays at 20,00. Table 1 holds the
  // expenses because revenue is printed too, as table 0.
  EXPECT_EQ(f.tekstovi(v, 1).back(),
            (std::vector<std::string>{"", "UKUPNO RASHODI", "20,00", "20,00"}));
  // The only revenue line has no account, so nothing is added up; a total then prints 0,00 where a
  // row would leave the cell blank.
  EXPECT_EQ(f.tekstovi(v, 0).back(),
            (std::vector<std::string>{"", "UKUPNO PRIHODI", "0,00", "0,00"}));
  // This v is the kind of line and hides the page of the same name.
  for (auto v : {vrsta::prihodi, vrsta::rashodi}) {
    auto& t = *f.files.datoteka(v);
    ASSERT_TRUE(t.refresh().ok());
    bool found = false;
    for (uint32_t n = 1; n <= t.count(); ++n) {
      auto r = t.read(n);
      // Deleted records do not count as found, so a print that marked the line as deleted would
      // fail here.
      found = found || (r.ok() && !r->deleted() && platform::trim(r->text("racun")).empty());
    }
    EXPECT_TRUE(found) << "the line without an account is still there";
  }
}

// Plan against realisation of source 1 on one expense row.
TEST(ispisplana, difference_colours_and_indices) {
  // The difference is plan minus realisation, and the index is realisation as a percentage of
  // plan: 500 against 400 gives 100,00 and 80,00. A plan of 0 has no index and prints dashes. A
  // negative plan is divided as it is, so -100 against 50 gives -150,00 and -50,00. Equal amounts
  // leave the source's cell blank, while the total column says 0,00.
  struct slucaj {
    const char* plan;
    const char* ostvareno;
    const char* razlika;
    const char* boja;
    const char* indeks;
    const char* razlika_ukupno;
  } slucajevi[] = {
      {"500", "400", "100,00", "#008B00", "80,00", "100,00"},
      {"400", "500", "-100,00", "#8B0000", "125,00", "-100,00"},
      {"0", "500", "-500,00", "#8B0000", "- - -", "-500,00"},
      {"-100", "50", "-150,00", "#8B0000", "-50,00", "-150,00"},
      {"300", "300", "", "", "100,00", "0,00"},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(std::string(c.plan) + " against " + c.ostvareno);
    // A fresh fixture for each case, so that postings of one case do not add to the next.
    izvjestaj f;
    f.jedinica("J1", 2);
    f.linija(vrsta::rashodi, "311", {c.plan});
    f.knjizi({day(2021, 5, 1), "3111", c.ostvareno, "0", "UR1", "J1"});
    f.izbor.izvori[1] = false;
    f.izbor.prihodi = false;
    f.izbor.promet = false;
    f.izbor.ostvarenje = true;
    f.izbor.indeksi = true;
    auto v = f.procitaj();
    const auto& t = v.tables[0];
    // One heading row, then four rows for 311 and four for the totals: plan, realisation,
    // difference and index.
    ASSERT_EQ(t.size(), 9u);
    // The expected text just gets ",00" appended, so the realised amounts in the cases have to be
    // whole numbers below 1000, where no thousands separator appears.
    EXPECT_EQ(f.tekstovi(v, 0)[2],
              (std::vector<std::string>{"", "ostvareno 2021", c.ostvareno + std::string(",00"),
                                        c.ostvareno + std::string(",00")}));
    // The cells run account, label, source 1, total. With one source ticked the last two carry the
    // same amount, and both take the same colour.
    const auto& razlika = t[3].second;
    EXPECT_EQ(text_of(razlika[1]), "razlika");
    EXPECT_EQ(text_of(razlika[2]), c.razlika);
    EXPECT_EQ(font_of(razlika[2]), c.boja);
    EXPECT_EQ(text_of(razlika[3]), c.razlika_ukupno);
    EXPECT_EQ(font_of(razlika[3]), c.boja);
    EXPECT_EQ(f.tekstovi(v, 0)[4], (std::vector<std::string>{"", "indeks", c.indeks, c.indeks}));
    // The totals: plan, realisation in dark blue, difference (equal gives
    // "0,00"), index.
    EXPECT_EQ(text_of(t[6].second[2]), c.ostvareno + std::string(",00"));
    EXPECT_EQ(font_of(t[6].second[2]), "#00008B");
    // Tests for an empty C string: where the row left the difference blank, the totals row prints
    // 0,00.
    EXPECT_EQ(text_of(t[7].second[2]), c.razlika[0] ? c.razlika : "0,00");
    EXPECT_EQ(f.tekstovi(v, 0)[8], (std::vector<std::string>{"", "indeks", c.indeks, c.indeks}));
  }
}

// Accounts under 6 and 9 are realised as credit minus debit, those under 4 as debit minus credit,
// so all three come out positive: 100 - 30 = 70, 50 - 10 = 40 and 100 - 30 = 70.
TEST(ispisplana, the_sign_follows_the_rows_first_character) {
  izvjestaj f;
  f.jedinica("J1", 2);
  // Lines of zero are enough here, because at level 1 a prefix prints even without amounts, and
  // the realisation rows hang on it.
  f.linija(vrsta::prihodi, "6", {"0"});
  f.linija(vrsta::prihodi, "9", {"0"});
  f.linija(vrsta::rashodi, "4", {"0"});
  f.knjizi({day(2021, 5, 1), "6711", "30", "100", "IR1", "J1"});
  f.knjizi({day(2021, 5, 1), "4111", "100", "30", "UR1", "J1"});
  f.knjizi({day(2021, 5, 1), "9221", "10", "50", "TEM1", "J1"});
  f.izbor.nivo = 1;
  f.izbor.izvori[1] = false;
  f.izbor.promet = false;
  f.izbor.ostvarenje = true;
  auto v = f.procitaj();
  auto p = f.tekstovi(v, 0);
  ASSERT_GE(p.size(), 7u);
  // Each printed account takes three rows here, plan, realisation and difference, so the
  // realisation of 6 is row 2 and that of 9 is row 5.
  EXPECT_EQ(p[2], (std::vector<std::string>{"", "ostvareno 2021", "70,00", "70,00"}));
  EXPECT_EQ(p[5], (std::vector<std::string>{"", "ostvareno 2021", "40,00", "40,00"}));
  EXPECT_EQ(f.tekstovi(v, 1)[2],
            (std::vector<std::string>{"", "ostvareno 2021", "70,00", "70,00"}));
}

TEST(ispisplana, postings_count_only_through_units_of_a_chosen_source) {
  izvjestaj f;
  f.jedinica("J1", 2);   // source 1
  f.jedinica("J3", 4);   // source 3, not chosen
  f.jedinica("BEZ", 1);  // "- - -"
  f.jedinica("NULA", 0);
  f.linija(vrsta::rashodi, "311", {"100"});
  f.knjizi({day(2021, 5, 1), "3111", "10", "0", "UR1", "J1"});
  // Each of these posts 1000 that must not show up: a source that is not ticked, the two numbers
  // that mean no source, a code without a unit record and a posting without a code. Only the 10
  // through J1 may remain, which leaves 100 - 10 = 90.
  for (const char* soje : {"J3", "BEZ", "NULA", "NEMA", ""})
    f.knjizi({day(2021, 5, 1), "3111", "1000", "0", "UR1", soje});
  f.izbor.prihodi = false;
  f.izbor.promet = false;
  f.izbor.ostvarenje = true;
  auto v = f.procitaj();
  auto t = f.tekstovi(v, 0);
  EXPECT_EQ(t[2], (std::vector<std::string>{"", "ostvareno 2021", "10,00", "", "10,00"}));
  EXPECT_EQ(t[3], (std::vector<std::string>{"", "razlika", "90,00", "", "90,00"}));
  // The second source has a unit neither here nor in the row above, yet the totals row shows 0,00
  // where the row leaves a blank.
  EXPECT_EQ(t[5], (std::vector<std::string>{"", "ostvareno 2021", "10,00", "0,00", "10,00"}));
}

// The posting names J1, but no unit is stored, so it cannot be assigned to a source. With nothing
// realised the difference equals the plan: 100,00 in green and -5,00 in red, the colour following
// the sign.
TEST(ispisplana, no_unit_of_a_source_leaves_every_realisation_empty) {
  izvjestaj f;
  f.linija(vrsta::rashodi, "311", {"100", "-5"});
  f.knjizi({day(2021, 5, 1), "3111", "10", "0", "UR1", "J1"});
  f.izbor.prihodi = false;
  f.izbor.promet = false;
  f.izbor.ostvarenje = true;
  auto v = f.procitaj();
  const auto& t = v.tables[0];
  EXPECT_EQ(f.tekstovi(v, 0)[2], (std::vector<std::string>{"", "ostvareno 2021", "", "", "0,00"}));
  EXPECT_EQ(text_of(t[3].second[2]), "100,00");
  EXPECT_EQ(font_of(t[3].second[2]), "#008B00");
  EXPECT_EQ(text_of(t[3].second[3]), "-5,00");
  EXPECT_EQ(font_of(t[3].second[3]), "#8B0000");
}

TEST(ispisplana, closing_vouchers_count_nowhere_and_the_report_date_cuts_off) {
  izvjestaj f;
  f.konto("3111", "Plaće <neto>");
  f.jedinica("J1", 2);
  f.linija(vrsta::rashodi, "311", {"100"});
  f.knjizi({day(2021, 5, 1), "3111", "40", "0", "UR1", "J1"});
  f.knjizi({day(2021, 12, 31), "3111", "0", "40", "klase 3-8", "J1"});
  f.knjizi({day(2021, 12, 31), "3111", "0", "7", "zaključak", "J1"});
  // One day past the report date, so it adds nothing to the realisation and brings no account row
  // for 3112.
  f.knjizi({day(2021, 6, 2), "3112", "5", "0", "UR2", "J1"});
  f.izbor.datdo = day(2021, 6, 1);
  f.izbor.prihodi = false;
  f.izbor.izvori[1] = false;
  // izbor.promet keeps its default here, and that is what produces the account row checked below.
  f.izbor.ostvarenje = true;
  auto v = f.procitaj();
  auto t = f.tekstovi(v, 0);
  EXPECT_EQ(t[2], (std::vector<std::string>{"", "ostvareno 2021", "40,00", "40,00"}));
  // The account rows after the realisation rows, the closing vouchers left
  // out there too; the name with '<' reads as text.
  EXPECT_EQ(t[4], (std::vector<std::string>{"3111", "Plaće <neto>", "40,00", "40,00"}));
  EXPECT_EQ(t[5][1], "UKUPNO RASHODI");
  EXPECT_NE(v.tables[0][4].second[0].find(",i,"), std::string::npos);

  // The page also goes through a real browser: an unescaped name would be parsed as an element
  // there, and the escaped text would be missing from the result.
  auto c = testing_support::chromium_dom(f.stranica());
  ASSERT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("Plaće &lt;neto&gt;"), std::string::npos);
  EXPECT_NE(c.dom.find("UKUPNO RASHODI"), std::string::npos);
}

// izbor.ostvarenje is not set, so the account rows prove to be independent of the realisation
// rows. They do not enter the totals either: 100 + 100 = 200 is the plan of 311 and 322 alone.
TEST(ispisplana, account_rows_only_under_expense_rows_and_of_the_plans_position) {
  izvjestaj f;
  f.jedinica("J1", 2);
  f.pozicija = "P1";
  f.linija(vrsta::prihodi, "671", {"100"});
  f.linija(vrsta::rashodi, "311", {"100"});
  f.linija(vrsta::rashodi, "322", {"100"});
  f.knjizi({day(2021, 5, 1), "6711", "0", "100", "IR1", "J1", "", "P1"});
  f.knjizi({day(2021, 5, 1), "3111", "30", "0", "UR1", "J1", "", "P1"});
  // Posted under another position, so 3112 gets no row at all, not even an empty one.
  f.knjizi({day(2021, 5, 1), "3112", "1000", "0", "UR1", "J1", "", "P2"});
  // Without a unit the posting belongs to no source: 3113 is listed, but its source cell stays
  // blank and its total is 0,00.
  f.knjizi({day(2021, 5, 1), "3113", "2", "0", "UR1", "", "", "P1"});
  f.izbor.izvori[1] = false;
  auto v = f.procitaj();
  // Heading, 671 and the total: the posting on 6711 adds no row under revenue.
  EXPECT_EQ(f.tekstovi(v, 0).size(), 3u);
  EXPECT_EQ(f.tekstovi(v, 1), (rows{{"račun", "naziv", "ministarstvo", "ukupno"},
                                    {"311", "", "100,00", "100,00"},
                                    {"3111", "", "30,00", "30,00"},
                                    {"3113", "", "", "0,00"},
                                    {"322", "", "100,00", "100,00"},
                                    {"", "UKUPNO RASHODI", "200,00", "200,00"}}));
}

// 31 includes the line beneath it, 100 + 40 = 140, and 311 repeats its 40. Summing the printed
// rows would give 180 for the plan and 60 for the realisation, so the totals have to come from the
// lines and postings themselves: 140 and 30.
TEST(ispisplana, nested_rows_count_each_posting_once_in_the_totals) {
  izvjestaj f;
  f.jedinica("J1", 2);
  f.linija(vrsta::rashodi, "31", {"100"});
  f.linija(vrsta::rashodi, "311", {"40"});
  f.knjizi({day(2021, 5, 1), "3111", "30", "0", "UR1", "J1"});
  f.izbor.nivo = 6;
  f.izbor.izvori[1] = false;
  f.izbor.prihodi = false;
  f.izbor.promet = false;
  f.izbor.ostvarenje = true;
  auto v = f.procitaj();
  auto t = f.tekstovi(v, 0);
  EXPECT_EQ(t[1], (std::vector<std::string>{"31", "", "140,00", "140,00"}));
  EXPECT_EQ(t[4], (std::vector<std::string>{"311", "", "40,00", "40,00"}));
  EXPECT_EQ(t[7], (std::vector<std::string>{"", "UKUPNO RASHODI", "140,00", "140,00"}));
  EXPECT_EQ(t[8], (std::vector<std::string>{"", "ostvareno 2021", "30,00", "30,00"}));
}

// Last year's postings in a folder of their own.
struct s_lani : izvjestaj {
  // The base constructor has already made the workspace and the plan. Last year's folder gets a
  // complete data set before the setting points to it.
  s_lani() {
    lani_dir = dir.file("lani");
    EXPECT_TRUE(data::create_dataset(env(), lani_dir, lani_dir).ok());
    ws->settings.korputlane = lani_dir;
  }
  // Opened directly by its folder, because the tables of ws are those of the current year. The
  // rows are appended before the print, which finds them through korputlane.
  void knjizi_lani(const posting& p) {
    const auto* e = data::find_table("promet");
    auto t = data::open_table(env(), lani_dir, *e);
    ASSERT_TRUE(t.ok());
    auto r = reports_test::posting_record(**t, p, "L" + std::to_string(++postings));
    ASSERT_TRUE((*t)->append(r).ok());
  }
  std::string lani_dir;
};

// The report date of 29 February 2020 becomes 28 February 2019 for last year's postings. The 40 on
// that day counts, the 1000 on 1 March is too late, and the 1000 on 1 February is in time but sits
// on a closing voucher. The index is 60 / 40 = 150,00.
TEST(ispisplana, last_years_rows_up_to_the_same_day_28_february_for_29) {
  s_lani f;
  f.jedinica("J1", 2);
  f.linija(vrsta::prihodi, "671", {"100"});
  f.knjizi({day(2020, 2, 29), "6711", "0", "60", "IR1", "J1"});
  f.knjizi_lani({day(2019, 2, 28), "6711", "0", "40", "IR1", "J1"});
  f.knjizi_lani({day(2019, 3, 1), "6711", "0", "1000", "IR2", "J1"});
  f.knjizi_lani({day(2019, 2, 1), "6711", "0", "1000", "klase 3-8", "J1"});
  f.ws->settings.korgodina = "2020";
  f.izbor.datdo = day(2020, 2, 29);
  f.izbor.izvori[1] = false;
  f.izbor.rashodi = false;
  f.izbor.ostvarenje = true;
  f.izbor.izvrsenje = true;
  auto v = f.procitaj();
  auto t = f.tekstovi(v, 0);
  // The heading plus five rows each for 671 and for the totals: plan, realisation, difference,
  // last year's realisation and the index between the years.
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[4], (std::vector<std::string>{"", "ostvareno 2019", "40,00", "40,00"}));
  EXPECT_EQ(t[5], (std::vector<std::string>{"", "indeks 2020/2019", "150,00", "150,00"}));
  EXPECT_EQ(t[9], (std::vector<std::string>{"", "ostvareno 2019", "40,00", "40,00"}));
  EXPECT_EQ(t[10], (std::vector<std::string>{"", "indeks 2020/2019", "150,00", "150,00"}));
  // Reads the raw bytes, because this part checks headings outside the tables and the encoding
  // they are written in.
  std::ifstream in(f.stranica(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // \x8A is the letter Š in Windows-1250. The literal is split after the second one because a hex
  // escape takes in every hex digit that follows, and the E of the next part is one.
  EXPECT_NE(ss.str().find("IZVJE\x8ATAJ O IZVR\x8A"
                          "ENJU FINANCIJSKOG PLANA ZA 2020. GODINU"),
            std::string::npos);
  EXPECT_NE(ss.str().find("baza: Plan 2021"), std::string::npos);
}

// The realisation rows are not asked for, yet the index needs both years: 60 against 40 is 150,00.
// This year's postings therefore have to be summed even when their own rows are not printed.
TEST(ispisplana, the_execution_report_alone_still_sums_both_years) {
  s_lani f;
  f.jedinica("J1", 2);
  f.linija(vrsta::prihodi, "671", {"100"});
  f.knjizi({day(2021, 2, 1), "6711", "0", "60", "IR1", "J1"});
  f.knjizi_lani({day(2020, 2, 1), "6711", "0", "40", "IR1", "J1"});
  f.izbor.izvori[1] = false;
  f.izbor.rashodi = false;
  f.izbor.izvrsenje = true;
  auto v = f.procitaj();
  auto t = f.tekstovi(v, 0);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[3], (std::vector<std::string>{"", "ostvareno 2020", "40,00", "40,00"}));
  EXPECT_EQ(t[4], (std::vector<std::string>{"", "indeks 2021/2020", "150,00", "150,00"}));
}

TEST(ispisplana, last_years_postings_missing_keep_the_tick_and_say_where) {
  izvjestaj f;
  // A folder that is never created, so last year's postings cannot be opened.
  f.ws->settings.korputlane = f.dir.file("nema");
  f.ws->settings.korprintizvr18 = true;
  f.linija(vrsta::prihodi, "671", {"100"});
  f.izbor.izvrsenje = true;
  f.izbor.ostvarenje = true;
  auto r = f.pisi();
  // The missing folder is no error: the print succeeds with one note containing the path, and the
  // stored setting is left as it was.
  ASSERT_EQ(r.napomene.size(), 1u);
  EXPECT_NE(r.napomene[0].find("nema"), std::string::npos) << r.napomene[0];
  EXPECT_TRUE(f.ws->settings.korprintizvr18);
  auto v = reports_test::read_page(f.stranica());
  // Without last year's data the page leaves these rows out instead of printing them as zero.
  for (const auto& row : f.tekstovi(v, 0)) EXPECT_NE(row[1], "ostvareno 2020");
}

// The realisation of a row is the trial balance's balance of its code by
// unit for the same period, without the closing vouchers.
TEST(ispisplana, realisation_equals_the_trial_balance) {
  // Two independent calculations over the same postings have to agree. By hand: 3111 has 120.50
  // for J1 and 7 for J2, 3112 has 80 - 10 = 70 for J2, and 6711 has 300 - 5 = 295 for J1. The
  // postings of September and December lie after the cut-off date.
  izvjestaj f;
  f.jedinica("J1", 2);
  f.jedinica("J2", 3);
  for (const char* k : {"311", "3111", "3112", "671", "6711"}) f.konto(k, "");
  f.knjizi({day(2021, 1, 3), "3111", "120.50", "0", "UR1", "J1"});
  f.knjizi({day(2021, 2, 3), "3112", "80", "10", "UR2", "J2"});
  f.knjizi({day(2021, 2, 3), "3111", "7", "0", "UR2", "J2"});
  f.knjizi({day(2021, 3, 3), "6711", "5", "300", "IR1", "J1"});
  f.knjizi({day(2021, 9, 3), "6711", "0", "999", "IR2", "J2"});
  f.knjizi({day(2021, 12, 31), "3111", "0", "127.5", "klase 3-8", "J1"});
  auto izvori = plan::izvori_jedinica(*f.ws);
  ASSERT_TRUE(izvori.ok());
  const platform::date cut = day(2021, 6, 30);
  auto o = plan::ostvarenje::izracunaj(*f.ws, nullptr, cut, "", *izvori);
  ASSERT_TRUE(o.ok());

  reports::options opt;
  opt.odabir.datdo = cut;
  opt.odabir.kornezakbilanca = true;
  opt.kornivo = 6;
  opt.korminnivo = 1;  // unit rows under the four-character accounts
  opt.korbilkomi = false;
  opt.korbilrekap = false;
  auto b = reports::bilanca::compute(*f.ws, opt);
  ASSERT_TRUE(b.ok());
  int compared = 0;
  for (const auto& row : b->retci) {
    if (row.jedinice.empty()) continue;
    const auto real = o->redak(row.racun);
    for (const auto& u : row.jedinice) {
      // Turns the unit into the index of its source: J1 is stored with 2 and counts for source 1,
      // J2 with 3 for source 2. This holds only while the test has just these two units.
      const size_t k = u.sifra == "J1" ? 0 : 1;
      // Applies the rule for the sign by hand, credit minus debit for accounts under 6, so that
      // both sides compare as positive amounts.
      const decimal saldo =
          row.racun[0] == '6' ? u.iznosi.sumap - u.iznosi.sumad : u.iznosi.sumad - u.iznosi.sumap;
      EXPECT_EQ(real[k], saldo) << row.racun << " " << u.sifra;
      ++compared;
    }
  }
  // Guards the loops above: if the trial balance gave no unit rows, nothing would be compared and
  // the test would pass without having checked anything.
  EXPECT_GE(compared, 3);
}

// The whole page for a fixed clock, byte for byte: the heading lines, a
// position, both parts, realisation, indices, account rows.
TEST(ispisplana, the_page_of_a_plan_of_one_position) {
  // Any change to the wording, order or markup of the page shows up here and requires the stored
  // case file to be updated along with it.
  s_lani f;
  f.register_poz();
  f.konto("311", "Plaće za redovan rad");
  f.konto("3111", "Plaće");
  f.konto("671", "Prihodi iz nadležnog proračuna");
  f.jedinica("J1", 2);
  f.jedinica("J2", 3);
  f.pozicija = "A100";
  f.linija(vrsta::prihodi, "671", {"1000", "200"});
  f.linija(vrsta::rashodi, "311", {"500", "100"});
  f.linija(vrsta::rashodi, "322", {"0", "50"});
  f.knjizi({day(2021, 4, 1), "6711", "0", "800", "IR1", "J1", "", "A100"});
  f.knjizi({day(2021, 4, 1), "3111", "400", "0", "UR1", "J1", "", "A100"});
  f.knjizi({day(2021, 4, 1), "3111", "120", "0", "UR1", "J2", "", "A100"});
  // The same account and unit under another position; it must not reach the page of A100.
  f.knjizi({day(2021, 4, 1), "3111", "999", "0", "UR1", "J2", "", "B200"});
  f.knjizi_lani({day(2020, 4, 1), "6711", "0", "500", "IR1", "J1", "", "A100"});
  f.izbor.ostvarenje = true;
  f.izbor.indeksi = true;
  f.izbor.izvrsenje = true;
  f.pisi();
  // Both files are read in binary mode, so that line ends and letters outside ASCII are compared
  // exactly as written.
  std::ifstream in(f.stranica(), std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  const std::string expected_path =
      std::string(RUZUVIVA_SOURCE_DIR) + "/tests/plan/cases/financijski_plan.html";
  std::ifstream e(expected_path, std::ios::binary);
  ASSERT_TRUE(e) << expected_path;
  std::stringstream want;
  want << e.rdbuf();
  if (got.str() != want.str()) {
    // What was written, beside the build, to compare with the case file.
    const std::string seen = std::string(RUZUVIVA_BINARY_DIR) + "/financijski_plan.got.html";
    std::ofstream(seen, std::ios::binary) << got.str();
    // This failure is not fatal, so the browser check below still runs on the page that differs.
    ADD_FAILURE() << "the page differs from " << expected_path << "; it is in " << seen;
  }
  auto c = testing_support::chromium_dom(f.stranica());
  EXPECT_TRUE(c.loaded);
  EXPECT_NE(c.dom.find("RASHODI"), std::string::npos);
}

}  // namespace
