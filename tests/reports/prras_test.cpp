// PR-RAS by sections: the row table of the five sections against the counts
// of their rows, the values of a section from this year's and last year's
// postings, the five pages byte for byte and as Chromium loads them, and
// "sve" into the workbook as LibreOffice reads it back.
#include "reports/prras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "fixture.h"
#include "platform/dbf/table.h"
#include "platform/process.h"
#include "platform/xlsx.h"
#include "reports/prras_page.h"
#include "reports/prras_workbook.h"
#include "support/chromium.h"
#include "support/file_bytes.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"
#include "templates.h"

using reports::prras_section;
using reports::row_def;
using reports::row_kind;
using reports::row_table;
using reports_test::day;
using reports_test::money;
using reports_test::posting;
using testing_support::file_bytes;

namespace {

const prras_section& section(int first) {
  for (const prras_section& s : reports::prras_sections())
    if (s.first == first) return s;
  ADD_FAILURE() << "no section from " << first;
  return reports::prras_sections()[0];
}

}  // namespace

// Every section holds its AOP range once, with the counts of leaf, parent
// and zero rows its form gives; a parent adds rows of its own section that
// come after it; the sign of a leaf row follows the class of its account;
// the additional data are current-only.
TEST(PrRasRows, EachSectionHoldsTheRowsOfItsForm) {
  const row_table& t = reports::aopprras899();
  EXPECT_EQ(t.closing[0], reports::closing_rule::both);
  EXPECT_EQ(t.closing[1], reports::closing_rule::none);
  EXPECT_TRUE(t.index);
  const struct {
    int first, last, leaf, parent, zero;
  } counts[] = {{1, 250, 179, 64, 7},
                {251, 383, 85, 39, 9},
                {384, 606, 151, 61, 11},
                {607, 863, 235, 0, 22},
                {864, 899, 34, 2, 0}};
  ASSERT_EQ(t.rows.size(), 899u);
  for (const auto& c : counts) {
    SCOPED_TRACE(c.first);
    const row_table s = reports::section_of(t, c.first, c.last);
    ASSERT_EQ(s.rows.size(), static_cast<size_t>(c.last - c.first + 1));
    std::map<row_kind, int> kinds;
    for (const row_def& r : s.rows) {
      SCOPED_TRACE(r.aop);
      ++kinds[r.kind];
      if (r.kind == row_kind::parent) {
        for (const reports::term& x : s.terms(r)) {
          EXPECT_GT(x.aop, r.aop);
          EXPECT_NE(s.find(x.aop), nullptr) << "a term outside the section";
        }
      }
      if (r.kind != row_kind::leaf) continue;
      ASSERT_EQ(r.prefix_count, 1);
      const char k = s.prefixes(r)[0][0];
      const bool credit = k == '2' || k == '6' || k == '7' || k == '8';
      EXPECT_EQ(r.take, credit ? reports::amount::p_minus_d : reports::amount::d_minus_p);
      EXPECT_EQ(r.current_only, c.first == 864);
      EXPECT_FALSE(r.abs);
    }
    EXPECT_EQ(kinds[row_kind::leaf], c.leaf);
    EXPECT_EQ(kinds[row_kind::parent], c.parent);
    EXPECT_EQ(kinds[row_kind::zero], c.zero);
  }
}

// Every page names every row of its section; a leaf row's account column
// is its prefix, the rows of no account have an empty one (a blank in AOP
// 864) and the markers stand where the form has them.
TEST(PrRasRows, ThePagesNameEveryRow) {
  const row_table& t = reports::aopprras899();
  ASSERT_EQ(t.labels.size(), 899u);
  for (int aop = 1; aop <= 899; ++aop) {
    SCOPED_TRACE(aop);
    const reports::row_label* l = t.label(aop);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->text.empty());
    EXPECT_LE(l->text.size(), 135u * 2);
    const row_def* r = t.find(aop);
    if (r->kind == row_kind::leaf) {
      EXPECT_EQ(l->account, t.prefixes(*r)[0]);
    }
    if (r->kind == row_kind::parent) {
      EXPECT_NE(l->text.find("(AOP "), std::string_view::npos);
    }
  }
  const struct {
    int aop;
    const char* account;
  } accounts[] = {{1, "6"},
                  {3, "611"},
                  {132, "3"},
                  {240, ""},
                  {246, ""},
                  {249, "96"},
                  {251, "7"},
                  {303, "4"},
                  {337, "424"},
                  {372, ""},
                  {373, ""},
                  {374, "92212"},
                  {376, "97"},
                  {377, ""},
                  {380, ""},
                  {381, "9221x, 9222x"},
                  {382, "9221x, 9222x"},
                  {383, "96, 97"},
                  {384, "8"},
                  {490, "5"},
                  {594, ""},
                  {595, ""},
                  {596, "92213"},
                  {598, ""},
                  {601, ""},
                  {602, "9221-9222"},
                  {603, "9222-9221"},
                  {604, ""},
                  {605, ""},
                  {606, "191"},
                  {607, "11"},
                  {608, "11-dugov."},
                  {609, "11-potraž."},
                  {610, "11"},
                  {611, ""},
                  {614, ""},
                  {615, "dio 611"},
                  {616, "61315"},
                  {647, ""},
                  {648, "31"},
                  {649, "31"},
                  {650, "dio 311"},
                  {653, "dio 311"},
                  {654, "31214"},
                  {656, "32"},
                  {657, "32"},
                  {731, "41"},
                  {736, "45"},
                  {737, ""},
                  {799, ""},
                  {861, "55312"},
                  {862, ""},
                  {863, ""},
                  {864, " "},
                  {885, "267"},
                  {899, "26772"}};
  for (const auto& a : accounts) EXPECT_EQ(t.label(a.aop)->account, a.account) << a.aop;
  const struct {
    int aop;
    const char* text;
  } quoted[] = {
      {1, "PRIHODI POSLOVANJA (AOP 002+039+047+067+090+107+114+119) "},
      {251, "Prihodi od prodaje nefinancijske imovine (AOP 252+264+296+300)"},
      {303, "Rashodi za nabavu nefinancijske imovine (AOP 304+318+352+358+361)"},
      {372, "VIŠAK PRIHODA OD NEFINANCIJSKE IMOVINE (AOP 251-303) "},
      {375, "Manjak prihoda od nefinancijske imovine - preneseni "},
      {381, "Višak prihoda - preneseni (AOP 247+374-248-375)"},
      {383, "Obračunati prihodi - nenaplaćeni (AOP 249+376)"},
      {384, "Primici od financijske imovine i zaduživanja (AOP 385+420+433+446+477)"},
      {490, "Izdaci za financijsku imovinu i otplate zajmova (AOP 491+526+539+552+584)"},
      {596, "Višak primitaka od financijske imovine - preneseni "},
      {603, "Manjak prihoda i primitaka - preneseni (AOP 382+597-381-596)"},
      {605, "Manjak prihoda i primitaka za pokriće u sljedećem razdoblju (AOP 601+603-600-602)"},
      {606, "Rashodi budućih razdoblja"},
      {607, "Stanje novčanih sredstava na početku tromjesečja"},
      {609, "Ukupni odljevi s novčanih računa i blagajni"},
      {610, "Stanje novčanih sredstava na kraju tromjesečja (607+608-609)"},
      {612,
       "Prosječan broj zaposlenih kod korisnika na osnovi stanja krajem izvještajnom "
       "razdoblja (cijeli broj)"},
      {615, "Ostvareni prihodi iz dodatnog udjela poreza na dohodak za decentralizirane funkcije"},
      {647, "Kontrolni zbroj (AOP 607 do 646)"},
      {652, "Porez i prirez iz plaća u tijelima"},
      {737, "Kontrolni zbroj (AOP 648 do 736)"},
      {799, "Kontrolni zbroj (AOP 738 do 798)"},
      {862, "Vrijednost ostvarenih investicija u dugotrajnu imovinu"},
      {863, "Kontrolni zbroj (AOP 800 do 862)"},
  };
  for (const auto& q : quoted) EXPECT_EQ(t.label(q.aop)->text, q.text) << q.aop;
  EXPECT_EQ(t.label(29)->text, t.label(30)->text);
  // The pairs of the analytic data: the first for state bodies, the second
  // for budget users.
  for (int first : {611, 613, 648, 650, 652, 656, 731, 733, 735}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(t.label(first)->account, t.label(first + 1)->account);
    EXPECT_NE(t.label(first)->text.find("u tijelima"), std::string_view::npos);
    EXPECT_NE(t.label(first + 1)->text.find("kod korisnika"), std::string_view::npos);
  }
}

// A total's name ends with the rows it adds as the form writes them: a run
// of three or more "first do last", otherwise the rows joined by "+". Only
// 003 and 012 print the form's formula where the sum follows the rows.
TEST(PrRasRows, ATotalNamesTheRowsItAdds) {
  const row_table& t = reports::aopprras899();
  for (const row_def& r : t.rows) {
    if (r.kind != row_kind::parent || r.aop == 3 || r.aop == 12) continue;
    SCOPED_TRACE(r.aop);
    std::vector<int> aops;
    for (const reports::term& x : t.terms(r)) {
      EXPECT_EQ(x.sign, 1);
      aops.push_back(x.aop);
    }
    auto three = [](int a) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%03d", a);
      return std::string(buf);
    };
    std::string formula;
    if (aops.size() >= 3 && aops.back() - aops.front() + 1 == static_cast<int>(aops.size())) {
      formula = three(aops.front()) + " do " + three(aops.back());
    } else {
      for (int a : aops) formula += (formula.empty() ? "" : "+") + three(a);
    }
    std::string_view text = t.label(r.aop)->text;
    if (text.ends_with(' ')) text.remove_suffix(1);  // as the form has it
    const std::string tail = "(AOP " + formula + ")";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // A total's account column begins every code of the rows it adds.
    const std::string_view group = t.label(r.aop)->account;
    if (r.aop >= 864) continue;
    for (int a : aops) EXPECT_EQ(t.label(a)->account.substr(0, group.size()), group) << a;
  }
}

namespace {

// This year's postings (2024) and last year's folder (2023) with the
// postings of the edge cases.
struct both_years : reports_test::fixture {
  both_years() {
    const posting now[] = {
        {day(2024, 1, 1), "61111", "0", "100.00", "V1"},         // 004, 003, 002, 001
        {day(2024, 2, 3), "3425", "100.00", "0", "V2"},          // 188, 184, 178, 132
        {day(2024, 2, 4), "96611", "30.00", "0", "V2"},          // 250 and 249
        {day(2024, 2, 5), "9611", "5.00", "0", "V2"},            // 249 alone
        {day(2024, 2, 6), "611", "0", "1000.00", "V2"},          // no row
        {day(2024, 2, 7), "6221", "0", "7.00", "V2"},            // 044, 043, 039, 001
        {day(2024, 12, 31), "6711", "0", "50.00", "zaključak"},  // counts this year
        {day(2024, 3, 1), "137411", "40.00", "0", "V3"},         // 877 and 864
        {day(2024, 3, 1), "1341", "9.00", "0", "V3"},            // no row
        {day(2024, 3, 2), "26711", "0", "20.00", "V3"},          // 886 and 885
        {day(2025, 1, 1), "61111", "0", "999.00", "V4"},         // after the period
        {day(2024, 2, 8), "72211", "0", "12.40", "V2"},          // 271, 270, 264, 251
        {day(2024, 2, 9), "812121", "0", "1500.00", "V2"},       // 738 and 392, 391, 385, 384
    };
    for (const posting& p : now) book(p);
    lani = dir.file("knj23");
    platform::env& e = platform::default_env();
    EXPECT_TRUE(data::create_dataset(e, lani, dir.file("lani-program")).ok());
    const posting then[] = {
        {day(2023, 5, 1), "6111", "200.00", "0", "L1"},             // 004 -200
        {day(2023, 12, 31), "3425", "100.00", "0", " zaključak "},  // left out
        {day(2023, 12, 31), "3422", "60.00", "0", "klase 3-8"},     // left out
        {day(2023, 12, 31), "3421", "25.00", "0", "Zaključak"},     // counts
        {day(2023, 6, 1), "13741", "70.00", "0", "L1"},             // no prior column there
        {day(2022, 12, 31), "6111", "0", "11.00", "L1"},            // before the period
        {day(2023, 2, 8), "7221", "0", "10.00", "L1"},              // 271 a year earlier
    };
    auto promet = platform::dbf::table::open(e, lani + "/promet.dbf");
    EXPECT_TRUE(promet.ok());
    int n = 0;
    for (const posting& p : then) {
      auto r = reports_test::posting_record(**promet, p, "L" + std::to_string(++n));
      EXPECT_TRUE((*promet)->append(r).ok());
    }
    ws->period.datodp = day(2024, 1, 1);
    ws->period.datdop = day(2024, 12, 31);
  }

  reports::section_values run(int first) {
    auto v = reports::compute_section(*ws, section(first));
    EXPECT_TRUE(v.ok()) << v.error().describe();
    return v ? std::move(*v) : reports::section_values{};
  }

  std::string lani;
};

}  // namespace

TEST(PrRasSections, ValuesOfBothYears) {
  both_years f;
  // The folder with "/" separators, blanks around it and no closing
  // separator finds last year's postings; the setting keeps it trimmed with
  // its closing separator.
  f.ws->settings.korputlane = "  " + f.lani + "  ";
  const reports::section_values a = f.run(1);
  EXPECT_TRUE(a.warning.empty()) << a.warning;
  EXPECT_EQ(f.ws->settings.korputlane, f.lani + "/");
  const reports::section_values d = f.run(864);
  const struct {
    const char* why;
    const reports::section_values* v;
    int aop, column;
    const char* value;
  } cases[] = {
      {"a credit on 6111", &a, 4, 2, "100"},
      {"a credit on 6111", &a, 3, 2, "100"},
      {"a credit on 6111", &a, 2, 2, "100"},
      {"one-term parent 043, closing voucher counted now", &a, 1, 2, "157"},
      {"a debit on 3425", &a, 188, 2, "100"},
      {"a debit on 3425", &a, 184, 2, "100"},
      {"a debit on 3425", &a, 178, 2, "100"},
      {"a debit on 3425", &a, 132, 2, "100"},
      {"9661 in 250", &a, 250, 2, "30"},
      {"9661 and 96 in 249", &a, 249, 2, "35"},
      {"the group account 611 in no row", &a, 11, 2, "0"},
      {"one-term parent equals its term", &a, 44, 2, "7"},
      {"one-term parent equals its term", &a, 43, 2, "7"},
      {"a closing voucher counts this year", &a, 116, 2, "50"},
      {"a closing voucher counts this year", &a, 114, 2, "50"},
      {"last year's debit on 6111", &a, 4, 1, "-200"},
      {"last year's debit on 6111", &a, 1, 1, "-200"},
      {"index of -200 and 100", &a, 4, 3, "-50"},
      {"index of a parent from its own columns", &a, 1, 3, "-78.5"},
      {"\" zaključak \" left out last year", &a, 188, 1, "0"},
      {"column 1 of 0 gives index 0", &a, 188, 3, "0"},
      {"\"klase 3-8\" left out last year", &a, 186, 1, "0"},
      {"\"Zaključak\" is another voucher", &a, 185, 1, "25"},
      {"\"Zaključak\" is another voucher", &a, 132, 1, "25"},
      {"a zero row", &a, 245, 2, "0"},
      {"13741 in 877", &d, 877, 2, "40"},
      {"13741 in 864, 1341 nowhere", &d, 864, 2, "40"},
      {"1341 in no row", &d, 865, 2, "0"},
      {"26711 in 886", &d, 886, 2, "20"},
      {"26711 in 885", &d, 885, 2, "20"},
      {"no prior column in the additional data", &d, 877, 1, "0"},
      {"no index in the additional data", &d, 877, 3, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.v->values.get(c.aop, c.column), money(c.value))
        << c.aop << "_" << c.column << ": " << c.v->values.get(c.aop, c.column).to_string(2);
  }
}

// Without last year's postings a comparative section has 0 in columns 1
// and 3 and says nothing; the additional data never look for them and
// leave the folder setting as it was.
TEST(PrRasSections, WithoutLastYear) {
  both_years f;
  f.ws->settings.korputlane = " " + f.dir.file("nema") + " ";
  const reports::section_values a = f.run(1);
  EXPECT_TRUE(a.warning.empty());
  for (int aop = 1; aop <= 250; ++aop) {
    EXPECT_TRUE(a.values.get(aop, 1).is_zero()) << aop;
    EXPECT_TRUE(a.values.get(aop, 3).is_zero()) << aop;
  }
  EXPECT_EQ(a.values.get(4, 2), money("100"));
  f.ws->settings.korputlane = " " + f.lani + " ";
  const reports::section_values d = f.run(864);
  EXPECT_EQ(f.ws->settings.korputlane, " " + f.lani + " ");
  EXPECT_EQ(d.values.get(877, 2), money("40"));
  // A period whose first day lies after its last gives 0 everywhere.
  f.ws->period.datodp = day(2024, 12, 31);
  f.ws->period.datdop = day(2024, 1, 1);
  const reports::section_values e = f.run(1);
  EXPECT_TRUE(e.values.get(1, 2).is_zero());
  EXPECT_TRUE(e.values.get(1, 1).is_zero());
}

namespace {

std::string case_file(const char* name) {
  return std::string(RUZUVIVA_SOURCE_DIR) + "/tests/reports/cases/" + name;
}

}  // namespace

// The pages of the fixture for a fixed clock, byte for byte, and as
// Chromium loads them: every row of the section under the head, the
// Croatian letters read from windows-1250.
TEST(PrRasPages, ByteForByteAndInChromium) {
  both_years f;
  f.ws->settings.korputlane = f.lani;
  const platform::date_time at{day(2024, 3, 5), {9, 7, 2}};
  const struct {
    int first;
    const char* file;
    const char* text;
    size_t rows;
  } pages[] = {{1, "obrazac250.html", "Višak prihoda poslovanja - preneseni", 251},
               {251, "obrazac383.html", "<td>9221x, 9222x</td>", 134},
               {384, "obrazac606.html", "<td>9222-9221</td>", 224},
               {607, "obrazac863.html", "<td>11-potraž.</td>", 258},
               {864, "obrazac899.html", "Stanje obveza za primljene zajmove", 37}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.file);
    const prras_section& s = section(p.first);
    const reports::section_values v = f.run(p.first);
    const std::string bytes = reports::prras_page_bytes(
        s, reports::section_of(reports::aopprras899(), s.first, s.last), v.values, at);
    EXPECT_EQ(bytes, file_bytes(case_file(p.file)));
    const std::string path = f.dir.file(p.file);
    ASSERT_TRUE(platform::default_env().write_file_atomic(path, bytes).ok());
    const auto page = testing_support::chromium_dom(path);
    ASSERT_TRUE(page.loaded);
    EXPECT_NE(page.dom.find(p.text), std::string::npos);
    EXPECT_NE(page.dom.find("<title>" + std::string(s.title) + "</title>"), std::string::npos);
    size_t rows = 0;
    for (size_t at_ = page.dom.find("<tr"); at_ != std::string::npos;
         at_ = page.dom.find("<tr", at_ + 1))
      ++rows;
    EXPECT_EQ(rows, p.rows);
  }
}

// The written page replaces the earlier one whole; a page that cannot be
// written leaves the earlier one as it was.
TEST(PrRasPages, WrittenIntoTheProgramFolder) {
  both_years f;
  const reports::section_values d = f.run(864);
  auto path = reports::write_prras_page(*f.ws, section(864), d.values);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, f.program_dir() + "/obrazac899.html");
  EXPECT_EQ(f.ws->procedura, "PROMET.ispis.1.");
  const std::string first = file_bytes(*path);
  EXPECT_NE(first.find("<td>13741</td><td>"), std::string::npos);
  EXPECT_NE(first.find("<td align=\"right\">40</td>"), std::string::npos);
  // Run twice: one file, the second run's.
  ASSERT_TRUE(reports::write_prras_page(*f.ws, section(864), {}).ok());
  EXPECT_EQ(file_bytes(*path).find("<td align=\"right\">40</td>"), std::string::npos);
  ASSERT_TRUE(platform::default_env().make_dirs(f.program_dir() + "/obrazac250.html").ok());
  EXPECT_FALSE(reports::write_prras_page(*f.ws, section(1), d.values).ok());
}

namespace {

// The folder chooser of a test: answers `folder` (nothing: closed without
// a choice) and counts the questions.
struct choosing_viewer : testing_support::recording_viewer {
  std::optional<std::string> folder;
  int asked = 0;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    ++asked;
    return folder;
  }
};

// A number as LibreOffice writes it into CSV: no trailing zeros.
std::string lo_text(const platform::decimal& v) {
  std::string s = v.to_string(2);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The cells of sheet 4 that "sve" must leave as the template has them: the
// results and totals between the sections and the additional data's
// column E and row 885.
std::vector<std::string> untouched_cells() {
  std::vector<std::string> cells{"D253", "E253", "D620", "E620", "D902"};
  for (int row : {262, 263, 264, 265, 877, 878, 879, 880})
    for (const char* c : {"D", "E"}) cells.push_back(c + std::to_string(row));
  for (int row = 389; row <= 399; ++row)
    for (const char* c : {"D", "E"}) cells.push_back(c + std::to_string(row));
  for (int row = 881; row <= 916; ++row) cells.push_back("E" + std::to_string(row));
  return cells;
}

struct sve_run : both_years {
  sve_run() {
    platform::env& e = platform::default_env();
    ws->settings.korputlane = lani;
    EXPECT_TRUE(e.make_dirs(program_dir() + "/obrasci").ok());
    tpl = program_dir() + "/obrasci/Prorac.xlsx";
    reports_test::make_template(tpl, {"--sheets", "4", "--layout",
                                      reports_test::source("tools/rowtables/aopprras899.txt")});
    // What the template holds where nothing may be written.
    auto wb = platform::xlsx::workbook::open(tpl);
    EXPECT_TRUE(wb.ok());
    for (const std::string& c : untouched_cells())
      EXPECT_TRUE(wb->set_number(4, c, platform::decimal(99)).ok()) << c;
    EXPECT_TRUE(wb->save(e, tpl).ok());
    izlaz = dir.file("izlaz");
    EXPECT_TRUE(e.make_dirs(izlaz).ok());
    viewer.folder = izlaz;
    questions.on_da_ne = [](const std::string&) { return true; };
  }

  reports::sve_ishod sve() {
    reports::sve_tools tools;
    tools.desktop = &viewer;
    tools.confirm = &questions;
    tools.programs = &programs;
    return reports::prras_sve(*ws, tools);
  }
  std::string target() const { return izlaz + "/Prorac.xlsx"; }
  bool said_gotovo() const {
    return std::find(viewer.messages.begin(), viewer.messages.end(), "gotovo") !=
           viewer.messages.end();
  }

  std::string tpl, izlaz;
  choosing_viewer viewer;
  app::scripted_confirmer questions;
  platform::system_programs programs;
};

}  // namespace

// "sve" over both years, read back by LibreOffice: every cell of the map
// holds its section's value as that section's button computes it, the
// cells between the sections and of the totals keep the template's, the
// template is only read and the run says "gotovo".
TEST(PrRasSve, EverySectionIntoSheetFourReadBackByLibreOffice) {
  sve_run f;
  platform::env& e = platform::default_env();
  const std::string template_bytes = *e.read_file(f.tpl);
  const reports::sve_ishod r = f.sve();
  ASSERT_EQ(r.kraj, reports::sve_kraj::saved)
      << (f.viewer.messages.empty() ? "" : f.viewer.messages[0]);
  EXPECT_EQ(r.spremljeno, f.target());
  EXPECT_EQ(f.viewer.messages, std::vector<std::string>{"gotovo"});
  EXPECT_EQ(f.viewer.asked, 1);
  EXPECT_TRUE(f.viewer.opened.empty());
  EXPECT_EQ(*e.read_file(f.tpl), template_bytes) << "the template is only read";

  // Each section as its own button computes it.
  reports::statement_values want;
  for (const prras_section& s : reports::prras_sections()) {
    const reports::section_values v = f.run(s.first);
    for (int aop = s.first; aop <= s.last; ++aop)
      for (int c = 1; c <= 3; ++c) want.set(aop, c, v.values.get(aop, c));
  }
  auto sheets = testing_support::read_back(f.target(), f.dir.file("lo"));
  auto& s4 = sheets["List 4"];
  const std::vector<reports::cell_ref> cells = reports::aopprras899().cells();
  std::set<int> written;
  for (const reports::cell_ref& c : cells) {
    const std::string at = std::string(c.letter) + std::to_string(c.row);
    EXPECT_EQ(s4[at], lo_text(want.get(c.aop, c.column))) << "AOP " << c.aop << " in " << at;
    if (c.aop <= 863) written.insert(c.aop);
  }
  EXPECT_EQ(written.size(), 670u);
  for (const std::string& c : untouched_cells()) EXPECT_EQ(s4[c], "99") << c;

  const struct {
    const char* what;
    const char* cell;
    const char* value;
  } cases[] = {
      {"AOP 240 a zero", "D251", "0"},
      {"AOP 240 a zero", "E251", "0"},
      {"AOP 241 a zero", "D252", "0"},
      {"AOP 241 a zero", "E252", "0"},
      {"AOP 606 (row 619) a zero", "D619", "0"},
      {"AOP 606 (row 619) a zero", "E619", "0"},
      {"AOP 607 in row 621", "D621", "0"},
      {"AOP 607 in row 621", "E621", "0"},
      {"12.40 unrounded (AOP 271)", "E283", "12.4"},
      {"last year's 7221 (AOP 271)", "D283", "10"},
      {"the template's 7 gone where the value is 0", "E284", "0"},
      {"a closing voucher counts this year (AOP 116)", "E127", "50"},
      {"\" zaključak \" left out last year (AOP 188)", "D199", "0"},
      {"\"Zaključak\" counts last year (AOP 185)", "D196", "25"},
      {"9661 and 96 in AOP 249", "E260", "35"},
      {"9661 in AOP 250", "E261", "30"},
      {"81212 in AOP 738 (row 752)", "E752", "1500"},
      {"13741 in AOP 877 (row 894), column D", "D894", "40"},
      {"AOP 864 written with its sum (row 881)", "D881", "40"},
      {"26711 in AOP 886 (row 903)", "D903", "20"},
  };
  for (const auto& c : cases) EXPECT_EQ(s4[c.cell], c.value) << c.what << " " << c.cell;

  // A second run over the file it saved gives the same workbook, once the
  // user says to replace it.
  const reports::sve_ishod again = f.sve();
  ASSERT_EQ(again.kraj, reports::sve_kraj::saved);
  EXPECT_EQ(f.questions.asked.size(), 1u);
  auto second = testing_support::read_back(f.target(), f.dir.file("lo2"));
  EXPECT_EQ(second["List 4"], s4);
}

// Without last year's postings every written cell of column D from row 15
// to 876 is 0; column E and the additional data are the same as with them.
TEST(PrRasSve, WithoutLastYearColumnDIsZero) {
  sve_run f;
  f.ws->settings.korputlane = f.dir.file("nema");
  ASSERT_EQ(f.sve().kraj, reports::sve_kraj::saved);
  auto sheets = testing_support::read_back(f.target(), f.dir.file("lo"));
  auto& s4 = sheets["List 4"];
  size_t d = 0;
  for (const reports::cell_ref& c : reports::aopprras899().cells()) {
    const std::string at = std::string(c.letter) + std::to_string(c.row);
    if (c.letter == "D" && c.row >= 15 && c.row <= 876) {
      EXPECT_EQ(s4[at], "0") << at;
      ++d;
    }
  }
  EXPECT_EQ(d, 670u);
  EXPECT_EQ(s4["E283"], "12.4");
  EXPECT_EQ(s4["D894"], "40");
}

// What ends a run without a workbook: no template (nothing computed, the
// chooser never asked), a chooser closed without a folder, a file there
// the user keeps, a folder that cannot take the file. Only a saved
// workbook says "gotovo".
TEST(PrRasSve, RunsThatSaveNothing) {
  platform::env& e = platform::default_env();
  {
    sve_run f;
    ASSERT_TRUE(e.remove(f.tpl).ok());
    f.ws->settings.korputlane = " " + f.lani + " ";
    EXPECT_EQ(f.sve().kraj, reports::sve_kraj::failed);
    EXPECT_EQ(f.viewer.messages, std::vector<std::string>{"Nema datoteke " + f.program_dir() +
                                                          "/obrasci/Prorac.xlsx"});
    EXPECT_EQ(f.viewer.asked, 0);
    EXPECT_EQ(f.ws->settings.korputlane, " " + f.lani + " ") << "nothing computed";
    EXPECT_FALSE(e.exists(f.target()));
  }
  {
    sve_run f;
    f.viewer.folder.reset();
    EXPECT_EQ(f.sve().kraj, reports::sve_kraj::cancelled);
    EXPECT_EQ(f.viewer.asked, 1);
    EXPECT_TRUE(f.viewer.messages.empty());
    auto left = e.list(f.izlaz);
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left->empty());
    EXPECT_TRUE(e.list(f.program_dir() + "/obrasci")->size() == 1u);
  }
  {
    sve_run f;
    ASSERT_TRUE(e.write_file_atomic(f.target(), "stari").ok());
    f.questions.on_da_ne = [](const std::string&) { return false; };
    EXPECT_EQ(f.sve().kraj, reports::sve_kraj::declined);
    EXPECT_EQ(f.questions.asked,
              std::vector<std::string>{"Datoteka Prorac.xlsx već postoji. Zamijeniti?"});
    EXPECT_EQ(*e.read_file(f.target()), "stari");
    EXPECT_EQ(f.viewer.messages, std::vector<std::string>{"Prorac.xlsx nije spremljen."});
  }
  {
    sve_run f;
    f.viewer.folder = f.program_dir() + "/obrasci";
    EXPECT_EQ(f.sve().kraj, reports::sve_kraj::declined);
    EXPECT_FALSE(f.said_gotovo());
    ASSERT_EQ(f.viewer.messages.size(), 1u);
  }
  {
    sve_run f;
    f.viewer.folder = f.dir.file("nema/mape");
    EXPECT_EQ(f.sve().kraj, reports::sve_kraj::failed);
    EXPECT_FALSE(f.said_gotovo());
    EXPECT_EQ(f.viewer.messages.size(), 1u);
    EXPECT_FALSE(e.exists(f.dir.file("nema/mape/Prorac.xlsx")));
  }
}

// Without "Prorac.xlsx" the legacy "Prorac.xls" of the folder is converted
// and filled; the .xls stays as it was.
TEST(PrRasSve, ALegacyTemplateIsConvertedFirst) {
  sve_run f;
  platform::env& e = platform::default_env();
  const std::string work = f.dir.file("xls");
  testing_support::convert(f.tpl, f.dir.path(), "xls", work);
  const std::string xls = f.program_dir() + "/obrasci/Prorac.xls";
  ASSERT_TRUE(e.rename(work + "/Prorac.xls", xls).ok());
  ASSERT_TRUE(e.remove(f.tpl).ok());
  const std::string xls_bytes = *e.read_file(xls);
  ASSERT_EQ(f.sve().kraj, reports::sve_kraj::saved)
      << (f.viewer.messages.empty() ? "" : f.viewer.messages[0]);
  EXPECT_EQ(*e.read_file(xls), xls_bytes);
  auto sheets = testing_support::read_back(f.target(), f.dir.file("lo"));
  EXPECT_EQ(sheets["List 4"]["E283"], "12.4");
  EXPECT_EQ(sheets["List 4"]["D902"], "99");
}
