/*
 * Computes the journal of postings for a period and checks it twice: as a list of blocks from
 * izracunaj_dnevnik and as the HTML page that ispis_dnevnika writes. The march fixture supplies a
 * small set of vouchers in which nearly every posting stands for one rule, and plan() flattens the
 * computed blocks into strings that can be compared whole. Two switches, by voucher and by kind,
 * choose among four layouts. Later tests cover postings without a date, the same output for any
 * number of workers tried, and an amount that cannot be read.
 */
#include "ledger/dnevnik.h"

#include <gtest/gtest.h>

#include <map>

#include "fixture.h"
#include "ispis_support.h"

using ledger_testing::amount;
using ledger_testing::day;

namespace {

// A March of vouchers: two of kind 1, two of kind 3 (one numbered 0, one
// without postings), one dated in April with a posting of March, a posting
// whose code names no voucher, a deleted posting, a posting of February and
// one with both amounts zero. Each posting's document names it (p1 ...).
struct march {
  ledger_testing::book b;
  march() {
    auto v1 = b.voucher(1, 1, "V1", day(2019, 3, 5), "izvod <b>& 1");
    auto v2 = b.voucher(2, 3, "V2", day(2019, 3, 20), "ura");
    auto v3 = b.voucher(0, 1, "V3", day(2019, 3, 25), "bez broja");
    b.voucher(4, 3, "V4", day(2019, 3, 28), "prazna");
    auto v5 = b.voucher(5, 1, "V5", day(2019, 4, 10), "travanj");
    // The record order is part of the data: p5 is stored before p4 but dated a day later, so a
    // layout that kept the stored order would fail. p4 is also record 5, which the test of the
    // damaged amount relies on.
    post(v1.codedok, "11121", "1000", "0", day(2019, 3, 10), "p1");
    post(v1.codedok, "2211", "0", "1000", day(2019, 3, 10), "p2");
    // A March voucher with a February posting: p3 is missing from the sections for March but
    // counts in the voucher's recapitulation, which gives V1 1500.00 of debit against 1000.00 in
    // its section.
    post(v1.codedok, "11121", "500", "0", day(2019, 2, 15), "p3");
    post(v2.codedok, "2211", "0", "1234.56", day(2019, 3, 21), "p5");
    post(v2.codedok, "4221", "1234.56", "0", day(2019, 3, 20), "p4");
    post(v3.codedok, "4000", "10", "0", day(2019, 3, 25), "p6");
    // p7 is dated in March but its voucher in April, and p8 has no voucher. No section can show
    // them, yet the grand total of the voucher layouts and the plain table include them.
    post(v5.codedok, "4000", "7", "0", day(2019, 3, 30), "p7");
    post("NEMA", "4000", "0", "3", day(2019, 3, 12), "p8");
    post(v2.codedok, "4000", "0", "0", day(2019, 3, 22), "p9");
    uint32_t gone = post(v1.codedok, "4000", "99", "0", day(2019, 3, 11), "obrisana");
    EXPECT_TRUE(ledger::remove_posting(b.ws(), gone).ok());
  }
  uint32_t post(const std::string& code, const std::string& racun, const char* d, const char* p,
                platform::date when, const std::string& naziv) {
    return b.posting(
        code,
        {.racun = racun, .duguje = d, .potrazuje = p, .datum = when, .skom = "", .naziv = naziv});
  }
  // With order 2 the recapitulation lists vouchers by date, with 3 by number from the highest
  // down. The default suits the cases that do not test the order.
  ledger::opcije_dnevnika options(bool by_voucher, bool by_kind, bool recap, int order = 2) {
    ledger::opcije_dnevnika o;
    o.kordatod = day(2019, 3, 1);
    o.kordatdo = day(2019, 3, 31);
    o.kordnrazdvtem = by_voucher;
    o.kordnrazdv = by_kind;
    o.kordnrekap = recap;
    o.kordnbd = order;
    return o;
  }
};

// One line per block: what a reader of the journal meets, in order.
std::vector<std::string> plan(const ledger::dnevnik& d) {
  using v = ledger::blok_dnevnika::vrsta;
  std::vector<std::string> out;
  for (const auto& b : d.blokovi()) {
    std::string s;
    switch (b.kind) {
      case v::naslov:
        // A heading block without a title is still a block, so it gets a visible dash instead of
        // vanishing from the plan.
        s = b.bez_naslova ? "heading -" : "heading " + b.tekst;
        break;
      case v::prijelom:
        s = "break";
        break;
      case v::rekapitulacija:
        s = "recap";
        // The block holds positions in d.temeljnice(), not record numbers. The figures in t.sve
        // cover all live postings of the voucher, whatever the period.
        for (uint32_t i : b.temeljnice) {
          const auto& t = d.temeljnice()[i];
          s += " " + t.codedok + ":" + std::to_string(t.sve.stavki) + "/" +
               t.sve.duguje.to_string(2) + "/" + t.sve.potrazuje.to_string(2);
        }
        // R1 and R2 stand for the two forms of the closing row; the page test shows them as "@4"
        // followed by the count, and as "@3" followed by "UKUPNO" and the count.
        s += " = " + std::to_string(b.ukupno.stavki) + "/" + b.ukupno.duguje.to_string(2) + "/" +
             b.ukupno.potrazuje.to_string(2) + (b.podnozje_r2 ? " R2" : " R1");
        break;
      case v::temeljnica:
      case v::tablica:
        // The number after # is the running number of the block's first posting. It tells whether
        // numbering goes on from the block before or starts again at 1.
        s = (b.kind == v::temeljnica ? "section " + b.tekst : std::string("table")) + " #" +
            std::to_string(b.prvi_rb);
        for (uint32_t i : b.stavke) s += " " + d.stavka(i).naziv;
        s += " = " + b.ukupno.duguje.to_string(2) + "/" + b.ukupno.potrazuje.to_string(2);
        break;
    }
    out.push_back(s);
  }
  // The plain layout has no grand total, so its plan must end with the table itself.
  if (d.ima_sveukupno())
    out.push_back("total " + d.sveukupno().duguje.to_string(2) + "/" +
                  d.sveukupno().potrazuje.to_string(2));
  return out;
}

}  // namespace

// The layouts over one month: sections and tables hold the postings of the
// period in date order, the recapitulation counts every posting of each
// voucher, and the grand totals are the sums the layouts promise.
TEST(dnevnik, the_layouts_sections_recapitulation_and_totals) {
  march m;
  m.b.ws().settings.kortt01 = "izvodi - žiro račun";
  m.b.ws().settings.kortt03 = "ulazni računi";
  // The count is 3 + 3 + 1 + 0 = 7: p9 counts although both its amounts are zero, and V4 is listed
  // although it has no postings. V5 is left out because its own date is in April.
  const std::string recap_by_date =
      "recap V1:3/1500.00/1000.00 V2:3/1234.56/1234.56 V3:1/10.00/0.00 V4:0/0.00/0.00 = "
      "7/2744.56/2234.56";
  struct layout {
    const char* name;
    ledger::opcije_dnevnika o;
    std::vector<std::string> expected;
  };
  // By vouchers the numbering runs on through the sections (1, 3, 6); when kinds are split too, it
  // restarts with each kind. The grand totals differ on purpose: 2251.56 includes the 7.00 of p7,
  // while the tables by kinds add up to 1010.00 + 1234.56 = 2244.56 without it. V3 has the number
  // 0, so its title carries neither number nor colon.
  const layout cases[] = {
      {"A2: by vouchers",
       m.options(true, false, true),
       {"heading Rekapitulacija", recap_by_date + " R1",
        "section izvodi - žiro račun 1: izvod <b>& 1 #1 p1 p2 = 1000.00/1000.00",
        "section ulazni računi 2: ura #3 p4 p5 p9 = 1234.56/1234.56",
        "section izvodi - žiro račun bez broja #6 p6 = 10.00/0.00", "total 2251.56/2237.56"}},
      {"A1: by vouchers and kinds, numbers descending",
       m.options(true, true, true, 3),
       {"heading izvodi - žiro račun",
        "recap V1:3/1500.00/1000.00 V3:1/10.00/0.00 = "
        "4/1510.00/1000.00 R1",
        "section izvodi - žiro račun 1: izvod <b>& 1 #1 p1 p2 = 1000.00/1000.00",
        "section izvodi - žiro račun bez broja #3 p6 = 10.00/0.00", "heading ulazni računi",
        "break", "recap V4:0/0.00/0.00 V2:3/1234.56/1234.56 = 3/1234.56/1234.56 R1", "break",
        "section ulazni računi 2: ura #1 p4 p5 p9 = 1234.56/1234.56", "total 2251.56/2237.56"}},
      {"B: by kinds",
       m.options(false, true, false),
       {"heading izvodi - žiro račun", "table #1 p1 p2 p6 = 1010.00/1000.00",
        "heading ulazni računi", "table #1 p4 p5 p9 = 1234.56/1234.56", "total 2244.56/2234.56"}},
      {"C: plain",
       m.options(false, false, true),
       {"heading Rekapitulacija", recap_by_date + " R2",
        "table #1 p1 p2 p8 p4 p5 p9 p6 p7 = 2251.56/2237.56"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = ledger::izracunaj_dnevnik(m.b.ws(), c.o);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(plan(*d), c.expected);
  }
}

// Both period boxes empty: every date is taken, the title shows two empty
// dates and the working period keeps the substituted ends; a kind outside
// 1 to 20 writes no heading.
TEST(dnevnik, an_open_period_and_a_kind_without_a_name) {
  march m;
  // Kind 25 lies outside the named range, and its posting in June is reached only when the period
  // is open.
  m.b.voucher(9, 25, "V9", day(2019, 6, 1), "čudna vrsta");
  m.b.posting("V9", {.racun = "4000", .duguje = "1", .datum = day(2019, 6, 1), .naziv = "p10"});
  m.b.ws().period.datod = {};
  m.b.ws().period.datdo = {};
  m.b.ws().settings.kordnrazdvtem = false;
  m.b.ws().settings.kordnrazdv = true;
  auto path = ledger::ispis_dnevnika(m.b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // The substituted ends are written back to the working period, while the title still shows the
  // empty dates the user left.
  EXPECT_EQ(m.b.ws().period.datod, day(1001, 1, 1));
  EXPECT_EQ(m.b.ws().period.datdo, day(9009, 12, 31));
  EXPECT_EQ(m.b.ws().settings.korexcel, "dnevnik.html");
  auto lines = ledger_testing::html_lines(*path);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tDnevnik knjiženja .. - .."));
  auto d = ledger::izracunaj_dnevnik(m.b.ws(), ledger::opcije_dnevnika_iz(m.b.ws().settings));
  ASSERT_TRUE(d.ok());
  // Three pairs of heading and table and one grand total make seven entries. In the first table p3
  // leads by date, and p7 now appears because its April voucher is in the period: 500 + 1000 + 10
  // + 7 = 1517.00.
  auto p = plan(*d);
  // Kinds 1, 3 and 25; the February posting is in the period now.
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0], "heading izvodi - žiro račun");
  EXPECT_EQ(p[1], "table #1 p3 p1 p2 p6 p7 = 1517.00/1000.00");
  EXPECT_EQ(p[4], "heading -");
  EXPECT_EQ(p[5], "table #1 p10 = 1.00/0.00");
}

// The written journal as a reader sees it: amounts in the Croatian form,
// the description with markup characters shown as text, the grand total
// block, the page breaks, and Chromium opens it.
TEST(dnevnik, the_page_in_each_layout) {
  march m;
  // The ampersand here and the markup in the description of V1 must reach the reader as plain
  // characters.
  m.b.ws().settings.korime1 = "Škola & vrtić";
  m.b.ws().settings.kortemnal = 2;
  m.b.ws().period.datod = day(2019, 3, 1);
  m.b.ws().period.datdo = day(2019, 3, 31);
  struct layout {
    const char* name;
    bool by_voucher, by_kind;
    std::vector<std::string> rows;  // rows the page must hold
    std::vector<std::string> texts;
  };
  // In these rows "@n" marks a cell that spans n columns: "@7" covers everything before the debit,
  // with the partner heading counted as two, and the closing "@2" covers the note and position
  // columns. V3 shows an empty number cell because its number is 0, and p8 in the plain layout has
  // an empty voucher cell. Balances are debit minus credit, such as 2.251,56 - 2.237,56 = 14,00.
  const layout cases[] = {
      {"A2",
       true,
       false,
       {"r/b\tbroj\tdatum\topis\tstavki\tduguje\tpotražuje\tsaldo",
        "1\t1\t05.03.2019\tizvod <b>& 1\t3\t1.500,00\t1.000,00\t500,00",
        "3\t\t25.03.2019\tbez broja\t1\t10,00\t0,00\t10,00", "@4\t7\t2.744,56\t2.234,56\t510,00",
        "redni broj\tdatum\tračun\tjedinica\tkomitent@2\tdokument\tduguje\tpotražuje\tnapomena\t"
        "pozicija",
        "3\t20.03.2019\t4221\t\t\t\tp4\t1.234,56\t0,00\t\t", "@7\t1.234,56\t1.234,56\t@2"},
       {"TEXT\tŠkola & vrtić", "TEXT\tDnevnik knjiženja 01.03.2019 - 31.03.2019",
        "TEXT\tRekapitulacija", "TEXT\tizvodi - žiro račun 1: izvod <b>& 1", "TEXT\tSVEUKUPNO",
        "TEXT\tDuguje: 2.251,56", "TEXT\tPotražuje: 2.237,56", "TEXT\tSaldo: 14,00"}},
      {"B",
       false,
       true,
       {"redni broj\tnalog\tdatum\tračun\tjedinica\tkomitent\t\tdokument\tduguje\tpotražuje\t"
        "napomena\tpozicija",
        "1\tnalog ura br. 2\t20.03.2019\t4221\t\t\t\tp4\t1.234,56\t0,00\t\t",
        "@8\t1.234,56\t1.234,56\t@2"},
       {"BREAK", "TEXT\tSVEUKUPNO", "TEXT\tDuguje: 2.244,56"}},
      {"C",
       false,
       false,
       {"3\t\t12.03.2019\t4000\t\t\t\tp8\t0,00\t3,00\t\t",
        "@3\tUKUPNO\t7\t2.744,56\t2.234,56\t510,00", "@8\t2.251,56\t2.237,56\t@2"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.b.ws().settings.kordnrazdvtem = c.by_voucher;
    m.b.ws().settings.kordnrazdv = c.by_kind;
    m.b.ws().settings.kordnrekap = true;
    auto path = ledger::ispis_dnevnika(m.b.ws());
    ASSERT_TRUE(path.ok()) << path.error().describe();
    auto lines = ledger_testing::html_lines(*path);
    auto rows = ledger_testing::html_rows(lines);
    EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tdnevnik"));
    // Rows and texts are only looked up, not compared in sequence; the order is covered by the
    // test of the layouts.
    for (const auto& r : c.rows)
      EXPECT_TRUE(std::find(rows.begin(), rows.end(), r) != rows.end()) << r;
    for (const auto& t : c.texts) EXPECT_TRUE(ledger_testing::has_line(lines, t)) << t;
    // The name is a char pointer, so it is wrapped in a string to compare the text and not the
    // address.
    if (std::string(c.name) == "C") {
      EXPECT_FALSE(ledger_testing::has_line(lines, "TEXT\tSVEUKUPNO"));
    }
    EXPECT_TRUE(ledger_testing::chromium_loads(*path));
  }
}

// A posting without a date is in no period: the journal leaves it out and
// says under its end how many it left out, with their debit and credit.
TEST(dnevnik, postings_without_a_date_are_named_at_the_end) {
  march m;
  // One line object is reused for three postings: 7.50 of debit, 2.50 of credit, and a copy of the
  // second that is deleted again. The expected count is therefore 2 and the credit stays at 2.50.
  ledger_testing::line undated{.racun = "4000", .duguje = "7.50", .naziv = "bez datuma"};
  undated.undated = true;
  m.b.posting("V1", undated);
  undated.duguje = "0";
  undated.potrazuje = "2.50";
  m.b.posting("V1", undated);
  // A deleted one is no posting at all.
  const uint32_t gone = m.b.posting("V1", undated);
  ASSERT_TRUE(ledger::remove_posting(m.b.ws(), gone).ok());
  auto d = ledger::izracunaj_dnevnik(m.b.ws(), m.options(false, false, false));
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d->bez_datuma().stavki, 2);
  EXPECT_EQ(d->bez_datuma().duguje, amount("7.50"));
  EXPECT_EQ(d->bez_datuma().potrazuje, amount("2.50"));
  for (size_t i = 0; i < d->broj_stavki(); ++i) EXPECT_NE(d->stavka(i).naziv, "bez datuma");
  m.b.ws().period.datod = day(2019, 3, 1);
  m.b.ws().period.datdo = day(2019, 3, 31);
  auto path = ledger::ispis_dnevnika(m.b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_TRUE(ledger_testing::has_line(
      ledger_testing::html_lines(*path),
      "TEXT\tIzostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): 2, duguje 7,50, "
      "potražuje 2,50."));
}

// More postings than a block holds, in no order of date or voucher: shared
// among several workers, the journal is the same page, byte for byte, in
// every layout.
TEST(dnevnik, the_same_page_however_many_workers_share_the_postings) {
  ledger_testing::book b;
  std::vector<std::string> codes;
  // Kinds cycle through 1 to 3 and months through the year; days stop at 28 so that every month,
  // February included, gets a valid date.
  for (int v = 0; v < 40; ++v)
    codes.push_back(b.voucher(v + 1, 1 + v % 3, "", day(2019, 1 + v % 12, 1 + v % 28),
                              "temeljnica " + std::to_string(v))
                        .codedok);
  auto t = b.ws().tables.get("promet");
  const platform::dbf::record blank = t->blank();
  for (int i = 0; i < 1500; ++i) {
    auto r = blank;
    // Steps of 7 through 40 codes reach every voucher, since the two share no factor, while
    // neighbouring records land in different ones. Every 97th posting names no voucher.
    ASSERT_TRUE(r.set_text("codedok", i % 97 == 0 ? "NEMA" : codes[(i * 7) % 40]).ok());
    ASSERT_TRUE(r.set_text("racun", std::to_string(1000 + i % 37)).ok());
    // The month changes with every record and the day only after twelve, so record order and date
    // order differ: i = 13 falls on 2 February, i = 24 on 3 January.
    ASSERT_TRUE(r.set_date("datum", day(2019, 1 + i % 12, 1 + (i / 12) % 28)).ok());
    ASSERT_TRUE(r.set_number(i % 2 ? "potrazuje" : "duguje", amount("12.34") * (i % 9 + 1)).ok());
    ASSERT_TRUE(r.set_text("skom", i % 5 ? std::to_string(i % 5) : "").ok());
    ASSERT_TRUE(r.set_text("naziv", "račun " + std::to_string(i)).ok());
    ASSERT_TRUE(r.set_text("napomena", i % 3 ? "plaćanje & <" + std::to_string(i) + ">" : "").ok());
    if (i % 400 == 3) {
      // Records 3, 403, 803 and 1203, counted from zero, get a debit with three decimals on top of
      // their credit. Together they make 4.020, whereas rounding each one up first would give
      // 4.04, so differences in how sums are put together become visible.
      ASSERT_TRUE(r.set_raw("duguje", "1.005").ok());  // more decimals
    }
    if (i % 250 == 1) r.set_deleted(true);
    ASSERT_TRUE(t->append(r).ok());
  }
  // The page without its time of making.
  auto page = [&](int threads) {
    b.ws().pass_threads = threads;
    b.ws().period.datod = day(2019, 1, 1);
    b.ws().period.datdo = day(2019, 12, 31);
    auto path = ledger::ispis_dnevnika(b.ws());
    EXPECT_TRUE(path.ok()) << path.error().describe();
    std::string text = platform::default_env().read_file(*path).value_or("");
    // The creation stamp may differ between two runs, so its line is cut out before comparing.
    // Without a newline after it the erase would run to the end of the text.
    const size_t at = text.find("<META NAME=\"CREATED\"");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
    return text;
  };
  for (bool by_voucher : {true, false})
    for (bool by_kind : {true, false}) {
      SCOPED_TRACE(std::to_string(by_voucher) + std::to_string(by_kind));
      b.ws().settings.kordnrazdvtem = by_voucher;
      b.ws().settings.kordnrazdv = by_kind;
      b.ws().settings.kordnrekap = true;
      const std::string one = page(1);
      // The size check comes first because a page that cannot be read becomes an empty string, and
      // empty strings would compare as equal below.
      EXPECT_GT(one.size(), 300000u);
      EXPECT_EQ(page(3), one);
      EXPECT_EQ(page(8), one);
    }
}

TEST(dnevnik, a_damaged_amount_stops_the_journal_naming_the_posting) {
  march m;
  auto t = m.b.ws().tables.get("promet");
  // Record 5 is p4, dated 20 March and so inside the period; the error has to name this very
  // record.
  auto r = t->read(5);
  ASSERT_TRUE(r.ok());
  // Written raw, the amount has the form shown to users, with a point for thousands and a decimal
  // comma, which the table does not accept as a number.
  ASSERT_TRUE(r->set_raw("duguje", "    1.234,56").ok());
  ASSERT_TRUE(t->write(*r).ok());
  m.b.ws().period.datod = day(2019, 3, 1);
  m.b.ws().period.datdo = day(2019, 3, 31);
  // The error must be the same whether one worker or several read the postings, and no page may be
  // left behind in either case.
  for (int threads : {1, 4}) {
    m.b.ws().pass_threads = threads;
    auto path = ledger::ispis_dnevnika(m.b.ws());
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().kind(), platform::error_kind::damaged);
    EXPECT_EQ(path.error().context(), "promet.dbf, zapis 5");
    EXPECT_FALSE(platform::default_env().exists(m.b.program() + "/dnevnik.html"));
  }
}
