// The account cards: which postings each card takes, in what order, with
// which balance, and the three layouts of their pages, read back with a
// browser's HTML parser and loaded in headless Chromium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/obaze.h"
#include "fixture.h"
#include "ispis_support.h"
#include "ledger/kartice.h"
#include "ledger/kontokarticecl.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "support/faulty_env.h"

namespace {

using ledger_testing::add_row;
using ledger_testing::amount;
using ledger_testing::day;

// One small ledger: a salary account with postings on the period's first
// and last days, before and after it and on five units; a supplier account
// on the three year-end vouchers; an account with only a closing posting;
// a customer account linked to invoices of both books.
struct cards : ledger_testing::book {
  std::string voucher_code;
  // The unit range the account cards window holds.
  ledger::kontokarticecl::raspon_jedinica jedinice;

  cards() {
    for (auto [racun, ime] :
         std::vector<std::pair<const char*, const char*>>{{"4001", "Plaće"},
                                                          {"2200", "Dobavljači"},
                                                          {"5555", "Zatvaranje"},
                                                          {"1200", "Kupci"},
                                                          {"4", "Rashodi"},
                                                          {"2", "Obveze"}})
      add_row(ws(), "kpl", {{"racun", racun}, {"imerac", ime}});
    add_row(ws(), "kom", {{"skom", "7"}, {"komitent", "Partner & sin"}});
    add_row(ws(), "poz", {{"pozicija", "100"}, {"imepoz", "Plaće zaposlenih"}});
    add_row(ws(), "oje", {{"soje", "3"}, {"poje", "Područna škola"}});
    invoice("kur", 1, 5, "U1-5");
    invoice("kur", 2, 5, "U2-5");
    invoice("kur", 1, 7, "U1-7");
    invoice("kir", 1, 9, "I1-9");
    voucher_code = voucher(1, 1).codedok;
    auto on = [&](int m, int d) { return day(2019, m, d); };
    const std::string& v = voucher_code;
    posting(v, {.racun = "4001",
                .duguje = "100",
                .datum = on(3, 1),
                .soje = "3",
                .skom = "7",
                .naziv = "R-1",
                .pozicija = "100",
                .napomena = "prva"});
    posting(v, {.racun = "4001", .potrazuje = "30", .datum = on(3, 31), .soje = "20"});
    posting(v, {.racun = "4001", .duguje = "50", .datum = on(3, 15), .soje = "10"});
    posting(v, {.racun = "4001", .duguje = "7", .datum = on(3, 10)});
    posting(v, {.racun = "4001", .duguje = "1", .datum = on(3, 11), .soje = "2"});
    posting(v, {.racun = "4001", .duguje = "1000", .datum = on(2, 28), .soje = "3"});
    posting(v, {.racun = "4001", .duguje = "2000", .datum = on(4, 1), .soje = "3"});
    posting("klase 3-8", {.racun = "2200", .potrazuje = "40", .datum = on(3, 20)});
    posting("zaključak", {.racun = "2200", .potrazuje = "5", .datum = on(3, 21)});
    posting("rezultat", {.racun = "2200", .duguje = "3", .datum = on(3, 22)});
    posting("zaključak", {.racun = "5555", .duguje = "9", .datum = on(3, 5)});
    posting(v, {.racun = "1200", .duguje = "10", .datum = on(3, 2), .ufaifa = 5, .vrstakur = 2});
    posting(v, {.racun = "1200", .duguje = "20", .datum = on(3, 3), .ufaifa = 7});
    posting(v, {.racun = "1200",
                .potrazuje = "5",
                .datum = on(3, 4),
                .ufaifa = 5,
                .ifaufa = 9,
                .vrstakur = 1});
    posting(v, {.racun = "1200", .duguje = "1", .datum = on(3, 4), .ufaifa = 8});
    ws().period.datod = on(3, 1);
    ws().period.datdo = on(3, 31);
  }

  // An invoice of book `knjiga` numbered `broj` in `kur` or `kir`.
  void invoice(const std::string& alias, int knjiga, int broj, const std::string& printed) {
    const std::string k = alias == "kur" ? "ur" : "ir";
    auto t = ws().tables.get(alias);
    auto r = t->blank();
    ASSERT_TRUE(r.set_number("vrstak" + k, platform::decimal(knjiga)).ok());
    ASSERT_TRUE(r.set_number("brojk" + k, platform::decimal(broj)).ok());
    ASSERT_TRUE(r.set_text("broj" + std::string(alias == "kur" ? "ufa" : "ifa"), printed).ok());
    ASSERT_TRUE(t->append(r).ok());
  }

  ledger::kartice of(ledger::odabir_kartica o) {
    if (o.od.empty()) o.od = day(2019, 3, 1);
    if (o.do_.empty()) o.do_ = day(2019, 3, 31);
    auto k = ledger::izracunaj_kartice(ws(), o);
    EXPECT_TRUE(k.ok()) << k.error().describe();
    return k.ok() ? std::move(*k) : ledger::kartice();
  }

  std::string page(const std::string& name) const { return file("program") + "/" + name; }
};

const ledger::kartica* card(const ledger::kartice& k, const std::string& racun) {
  for (const auto& c : k.popis())
    if (c.racun == racun) return &c;
  return nullptr;
}

// The card's postings as "unit:debit:credit".
std::vector<std::string> rows_of(const ledger::kartice& k, const ledger::kartica& c) {
  std::vector<std::string> out;
  for (uint32_t n = 0; n < c.broj; ++n) {
    ledger::stavka_kartice s = k.stavka(k.redoslijed()[c.prva + n]);
    out.push_back(s.soje + ":" + s.duguje.to_string(2) + ":" + s.potrazuje.to_string(2));
  }
  return out;
}

std::vector<std::string> accounts_of(const ledger::kartice& k) {
  std::vector<std::string> out;
  for (const auto& c : k.popis()) out.push_back(c.racun);
  return out;
}

TEST(kartice, a_card_takes_the_period_and_the_unit_range_as_text) {
  cards b;
  struct {
    const char *od, *do_;
    std::vector<std::string> rows;
  } cases[] = {
      // Both ends of the period count; date order; the balance starts at zero.
      {"", "", {"3:100.00:0.00", ":7.00:0.00", "2:1.00:0.00", "10:50.00:0.00", "20:0.00:30.00"}},
      // "2" and up as text: 3, 2 and 20; 10 and no unit lie below it.
      {"2", "", {"3:100.00:0.00", "2:1.00:0.00", "20:0.00:30.00"}},
      // Up to "2": no unit, 2 and 10; 20 and 3 lie above it.
      {"", "2", {":7.00:0.00", "2:1.00:0.00", "10:50.00:0.00"}},
      // Blanks around a bound do not count; 10 lies before 3.
      {" 10 ", "3", {"3:100.00:0.00", "2:1.00:0.00", "10:50.00:0.00", "20:0.00:30.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.od) + "|" + c.do_);
    auto k = b.of({.sojeod = c.od, .sojedo = c.do_});
    const ledger::kartica* plaće = card(k, "4001");
    ASSERT_NE(plaće, nullptr);
    EXPECT_EQ(rows_of(k, *plaće), c.rows);
  }
  auto all = b.of({});
  EXPECT_EQ(accounts_of(all), (std::vector<std::string>{"1200", "2200", "4001", "5555"}));
  const ledger::kartica* plaće = card(all, "4001");
  EXPECT_EQ(plaće->duguje.to_string(2), "158.00");
  EXPECT_EQ(plaće->potrazuje.to_string(2), "30.00");
  EXPECT_EQ(all.duguje().to_string(2), "201.00");
  EXPECT_EQ(all.potrazuje().to_string(2), "80.00");
}

TEST(kartice, the_closing_vouchers_leave_rows_and_totals_but_keep_the_account_card) {
  cards b;
  auto with = b.of({});
  EXPECT_EQ(rows_of(with, *card(with, "2200")),
            (std::vector<std::string>{":0.00:40.00", ":0.00:5.00", ":3.00:0.00"}));
  auto without = b.of({.nezakljucene = true});
  // "rezultat" stays; an account with closing postings only keeps its card.
  EXPECT_EQ(rows_of(without, *card(without, "2200")), (std::vector<std::string>{":3.00:0.00"}));
  ASSERT_NE(card(without, "5555"), nullptr);
  EXPECT_EQ(card(without, "5555")->broj, 0u);
  EXPECT_TRUE(card(without, "5555")->saldo().is_zero());
  EXPECT_EQ(without.duguje().to_string(2), "192.00");
  // The cards by positions leave such an account out.
  auto by_positions = b.of({.nezakljucene = true, .prazne_ostaju = false});
  EXPECT_EQ(card(by_positions, "5555"), nullptr);
}

TEST(kartice, a_posting_without_an_account_is_on_no_card_and_stays_in_the_table) {
  cards b;
  b.posting(b.voucher_code, {.racun = "", .duguje = "99", .datum = day(2019, 3, 5)});
  const uint32_t last = b.ws().tables.get("promet")->count();
  auto k = b.of({});
  EXPECT_EQ(accounts_of(k), (std::vector<std::string>{"1200", "2200", "4001", "5555"}));
  EXPECT_EQ(k.duguje().to_string(2), "201.00");
  EXPECT_FALSE(b.ws().tables.get("promet")->read(last)->deleted());
}

// "piši" with the settings given, then the page `name` as the parser reads it.
std::vector<std::string> printed(cards& b, const std::string& name) {
  auto path = ledger::kontokarticecl::pisi(b.ws(), b.jedinice);
  EXPECT_TRUE(path.ok()) << path.error().describe();
  if (!path.ok()) return {};
  EXPECT_TRUE(ledger_testing::chromium_loads(*path));
  return ledger_testing::html_lines(b.page(name));
}

std::string label(cards& b) {
  return platform::trimmed(ledger::kojitem(b.ws(), b.voucher_code), platform::spaces_and_tabs);
}

TEST(kartice, a_posting_without_a_date_is_on_no_card_and_the_print_says_so) {
  cards b;
  b.posting(b.voucher_code, {.racun = "4001", .duguje = "12.50", .undated = true});
  b.posting(b.voucher_code, {.racun = "4001", .duguje = "99", .soje = "1", .undated = true});
  // Below the unit range both lie outside the print: nothing is left out.
  auto k = b.of({.sojeod = "2"});
  EXPECT_EQ(k.bez_datuma().stavki, 0);
  k = b.of({});
  EXPECT_EQ(k.bez_datuma().stavki, 2);
  EXPECT_EQ(card(k, "4001")->duguje.to_string(2), "158.00");
  const std::string note =
      "TEXT\tIzostavljena knjiženja bez datuma (nisu ni u jednom razdoblju): 2, duguje 111,50, "
      "potražuje 0,00.";
  EXPECT_TRUE(ledger_testing::has_line(printed(b, "kartice.html"), note));
  b.ws().settings.korsvekartice = true;
  EXPECT_TRUE(ledger_testing::has_line(printed(b, "karticesve.html"), note));
}

TEST(kartice, the_per_account_layout_links_a_page_per_account) {
  cards b;
  auto index = printed(b, "kartice.html");
  EXPECT_TRUE(ledger_testing::has_line(index, "TITLE\tkartice"));
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\tKonto kartice"));
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t01.03.2019 - 31.03.2019"));
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t4001 Plaće"));
  auto raw = platform::default_env().read_file(b.page("kartice.html"));
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(raw->find("GENERATOR"), std::string::npos);
  for (const char* target : {"1200.html", "2200.html", "4001.html", "5555.html"})
    EXPECT_NE(raw->find(std::string("HREF=\"") + target + "\""), std::string::npos) << target;

  EXPECT_TRUE(ledger_testing::chromium_loads(b.page("4001.html")));
  auto plaće = ledger_testing::html_lines(b.page("4001.html"));
  EXPECT_TRUE(ledger_testing::has_line(plaće, "TITLE\tverudidiv"));
  EXPECT_TRUE(ledger_testing::has_line(plaće, "TEXT\tRačun: 4001 - Plaće"));
  const auto rows = ledger_testing::html_rows(plaće);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0],
            "redni broj\tdatum\tjedinica\tkomitent\tdokument\tnaziv\tufa\tifa\tknjiga\tduguje\t"
            "potražuje\tsaldo\tnapomena\tpozicija\tbroj fakture");
  EXPECT_EQ(rows[1], "1\t01.03.2019\t3\t7 Partner & sin\t" + label(b) +
                         "\tR-1\t\t\t\t100,00\t0,00\t100,00\tprva\t100 Plaće zaposlenih\t");
  EXPECT_EQ(rows[5], "5\t31.03.2019\t20\t\t" + label(b) + "\t\t\t\t\t0,00\t30,00\t128,00\t\t\t");
  EXPECT_EQ(rows[6], "@4\t\t@4\t158,00\t30,00\t128,00\t\t\t");

  // Invoice numbers by link and book: book 0 is book 1, the outgoing
  // invoice wins when it is found, an unknown invoice leaves the cell empty.
  const auto kupci = ledger_testing::html_rows(ledger_testing::html_lines(b.page("1200.html")));
  ASSERT_EQ(kupci.size(), 6u);
  // The last `cells` cells of a row.
  auto tail = [](const std::string& row, int cells) {
    size_t at = row.size();
    for (int i = 0; i < cells && at != std::string::npos; ++i) at = row.rfind('\t', at - 1);
    return row.substr(at + 1);
  };
  EXPECT_EQ(tail(kupci[1], 9), "5\t\t2\t10,00\t0,00\t10,00\t\t\tU2-5");
  EXPECT_EQ(tail(kupci[2], 9), "7\t\t1\t20,00\t0,00\t30,00\t\t\tU1-7");
  EXPECT_EQ(tail(kupci[3], 9), "5\t9\t1\t0,00\t5,00\t25,00\t\t\tI1-9");
  EXPECT_EQ(tail(kupci[4], 9), "8\t\t1\t1,00\t0,00\t26,00\t\t\t");
  // A card whose credits exceed its debits ends below zero.
  const auto dobavljaci =
      ledger_testing::html_rows(ledger_testing::html_lines(b.page("2200.html")));
  EXPECT_EQ(dobavljaci.back(), "@4\t\t@4\t3,00\t45,00\t-42,00\t\t\t");
}

TEST(kartice, columns_and_headings_follow_the_ticks) {
  cards b;
  settings::record& s = b.ws().settings;
  s.korbezdokument = true;
  s.korbezpoz = true;
  s.korbezkomi = true;
  s.korbeznazivajedinice = false;
  b.jedinice.sojeod = "3";
  b.jedinice.sojedo = "";
  (void)printed(b, "kartice.html");
  auto lines = ledger_testing::html_lines(b.page("4001.html"));
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\tJedinice: 3 -"));
  const auto rows = ledger_testing::html_rows(lines);
  EXPECT_EQ(rows[0],
            "redni broj\tdatum\tjedinica\tkomitent\tnaziv\tufa\tifa\tknjiga\tduguje\tpotražuje\t"
            "saldo\tnapomena\tbroj fakture");
  // The stored partner name, which this posting lacks, and the unit's name.
  EXPECT_EQ(rows[1], "1\t01.03.2019\t3 Područna škola\t\tR-1\t\t\t\t100,00\t0,00\t100,00\tprva\t");
  // Units from "3" up: only unit 3 (20 and 10 lie below it as text).
  EXPECT_EQ(rows.back(), "@4\t@4\t100,00\t0,00\t100,00\t\t");
}

TEST(kartice, the_class_layout_sums_each_class) {
  cards b;
  b.ws().settings.korkarticegrupa = true;
  auto index = printed(b, "karticegrupa.html");
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t4 Rashodi"));
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t5"));
  auto raw = platform::default_env().read_file(b.page("karticegrupa.html"));
  EXPECT_EQ(raw->find("stil.css"), std::string::npos);
  auto rashodi = ledger_testing::html_lines(b.page("4.html"));
  EXPECT_TRUE(ledger_testing::chromium_loads(b.page("4.html")));
  const std::vector<std::string> texts = {"TEXT\t4 - Rashodi", "TEXT\t01.03.2019 - 31.03.2019",
                                          "TEXT\t4001 - Plaće"};
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rashodi[i + 1], texts[i]);
  const auto rows = ledger_testing::html_rows(rashodi);
  EXPECT_EQ(rows[0].rfind("redni broj\tdatum\tjed.\tkom.\tdokument\tpo\tufa\t", 0), 0u);
  EXPECT_EQ(rows.back(), "@4\t\t@4\t158,00\t30,00\t128,00\t\t@2");
  for (const char* line : {"TEXT\tSveukupno:", "TEXT\tDuguje: 158,00", "TEXT\tPotražuje: 30,00",
                           "TEXT\tSaldo: 128,00"})
    EXPECT_TRUE(ledger_testing::has_line(rashodi, line)) << line;

  // With a page per card the period moves under each account and a page
  // break follows every card, the last one included.
  b.ws().settings.korkontostr = true;
  auto obveze = printed(b, "2.html");
  const std::vector<std::string> head = {"TEXT\t2 - Obveze", "TEXT\t2200 - Dobavljači",
                                         "TEXT\t01.03.2019 - 31.03.2019"};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(obveze[i + 1], head[i]);
  EXPECT_TRUE(ledger_testing::has_line(obveze, "BREAK"));
}

TEST(kartice, all_cards_at_once_end_with_the_grand_totals) {
  cards b;
  b.ws().settings.korsvekartice = true;
  b.ws().settings.korkarticegrupa = true;  // all at once wins
  auto lines = printed(b, "karticesve.html");
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\t1200 - Kupci"));
  EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\t5555 - Zatvaranje"));
  for (const char* line : {"TEXT\tDuguje: 201,00", "TEXT\tPotražuje: 80,00", "TEXT\tSaldo: 121,00"})
    EXPECT_TRUE(ledger_testing::has_line(lines, line)) << line;
  EXPECT_FALSE(ledger_testing::has_line(lines, "BREAK"));
  EXPECT_EQ(b.ws().settings.korexcel, "karticesve.html");
}

TEST(kartice, an_empty_period_prints_the_empty_card_and_keeps_the_typed_dates) {
  cards b;
  // The start after the end: no posting counts.
  b.ws().period.datod = day(2019, 4, 1);
  b.ws().period.datdo = day(2019, 3, 1);
  auto index = printed(b, "kartice.html");
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\tprazna"));
  auto raw = platform::default_env().read_file(b.page("kartice.html"));
  EXPECT_NE(raw->find("HREF=\"prazna.html\""), std::string::npos);
  EXPECT_TRUE(ledger_testing::chromium_loads(b.page("prazna.html")));
  auto prazna = ledger_testing::html_lines(b.page("prazna.html"));
  EXPECT_TRUE(ledger_testing::has_line(prazna, "TEXT\tRačun: prazna -"));
  const auto rows = ledger_testing::html_rows(prazna);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "@4\t\t@4\t0,00\t0,00\t0,00\t\t\t");

  // Both boxes empty: every posting counts, the headings show the far
  // dates, and the remembered period stays empty.
  b.ws().period.datod = {};
  b.ws().period.datdo = {};
  index = printed(b, "kartice.html");
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t01.01.1001 - 31.12.9009"));
  EXPECT_TRUE(b.ws().settings.kordatod.empty());
  EXPECT_TRUE(b.ws().settings.kordatdo.empty());
  EXPECT_EQ(b.ws().period.datod, day(1001, 1, 1));
  EXPECT_EQ(b.ws().period.datdo, day(9009, 12, 31));
  const auto plaće = ledger_testing::html_rows(ledger_testing::html_lines(b.page("4001.html")));
  EXPECT_EQ(plaće.back(), "@4\t\t@4\t3.158,00\t30,00\t3.128,00\t\t\t");
}

TEST(kartice, an_account_number_names_its_page_only_inside_the_program_folder) {
  cards b;
  struct {
    const char *racun, *ime, *page;
  } cases[] = {
      {"../x", "<b>&", "___x.html"},
      {"1/2", "kosa", "1_2.html"},
      {"1_2", "podvlaka", "1_2_2.html"},
      {"kartice", "ime indeksa", "kartice_2.html"},
  };
  for (const auto& c : cases) {
    add_row(b.ws(), "kpl", {{"racun", c.racun}, {"imerac", c.ime}});
    b.posting(b.voucher_code, {.racun = c.racun, .duguje = "1", .datum = day(2019, 3, 9)});
  }
  auto index = printed(b, "kartice.html");
  platform::env& e = platform::default_env();
  EXPECT_FALSE(e.exists(b.file("x.html")));
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\tKonto kartice"));  // the index itself
  auto raw = e.read_file(b.page("kartice.html"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.racun);
    EXPECT_NE(raw->find(std::string("HREF=\"") + c.page + "\""), std::string::npos);
    auto lines = ledger_testing::html_lines(b.page(c.page));
    EXPECT_TRUE(
        ledger_testing::has_line(lines, std::string("TEXT\tRačun: ") + c.racun + " - " + c.ime));
  }
  // A name holding markup shows as text.
  EXPECT_TRUE(ledger_testing::has_line(index, "TEXT\t../x <b>&"));
  EXPECT_NE(raw->find("../x &lt;b&gt;&amp;"), std::string::npos);
}

}  // namespace

// The rows of the cards are written by several threads a few at a time;
// however they are cut, the pages are the bytes one thread writes: no row
// missing, doubled or out of order, every running balance going on across
// the cut, the empty card and the page breaks where they were.
TEST(kartice, pages_written_by_several_threads_are_the_bytes_of_one) {
  cards b;
  // More rows on the salary card, so that it is cut in several places.
  for (int d = 1; d <= 28; ++d) {
    const std::string debit = std::to_string(d) + ".25";
    b.posting(b.voucher_code, {.racun = "4001",
                               .duguje = debit.c_str(),
                               .potrazuje = d % 3 ? "0" : "1.5",
                               .datum = day(2019, 3, d),
                               .soje = d % 2 ? "3" : "10"});
  }
  // Without the closing vouchers account 5555 keeps an empty card.
  for (bool nezakljucene : {false, true}) {
    ledger::kartice k = b.of({.nezakljucene = nezakljucene});
    for (bool breaks : {false, true}) {
      // The pages of one layout as bytes, without the time they were made.
      auto pages = [&](size_t niti, uint32_t redaka) {
        ledger::kontokarticecl::opcije o = ledger::kontokarticecl::opcije_iz(b.ws(), b.jedinice);
        o.korkontostr = breaks;
        o.niti = niti;
        o.redaka_dijela = redaka;
        std::vector<std::string> out;
        auto sve = ledger::kontokarticecl::ispissve(b.ws(), o, k);
        EXPECT_TRUE(sve.ok()) << sve.error().describe();
        auto po_racunu = ledger::kontokarticecl::ispis(b.ws(), o, k);
        EXPECT_TRUE(po_racunu.ok()) << po_racunu.error().describe();
        for (const char* name : {"karticesve.html", "kartice.html", "4001.html", "2200.html",
                                 "5555.html", "1200.html"}) {
          auto raw = platform::default_env().read_file(b.page(name));
          EXPECT_TRUE(raw.ok()) << name;
          std::string text = raw.value_or("");
          if (size_t at = text.find("<META NAME=\"CREATED\""); at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
          out.push_back(std::move(text));
        }
        return out;
      };
      const auto one = pages(1, 4096);
      EXPECT_NE(one[0].find("5555 - Zatvaranje"), std::string::npos);
      for (auto [niti, redaka] : std::vector<std::pair<size_t, uint32_t>>{{3, 1}, {2, 2}, {4, 5}})
        EXPECT_EQ(pages(niti, redaka), one) << niti << " threads, " << redaka << " rows, breaks "
                                            << breaks << ", nezakljucene " << nezakljucene;
    }
  }
}

// The pages of the per-account layout replace their files together: when
// one page cannot be written, reach the disk or take its name, the print
// fails with a Croatian message and every earlier print stays as it was,
// with no temporary file left in the program folder, however many threads
// write the rows.
TEST(kartice, a_page_that_fails_leaves_every_page_of_the_earlier_print) {
  enum class fault { none, write, sync, folder };
  struct row {
    const char* name;
    fault f;
  };
  const row rows[] = {
      {"all pages written", fault::none},
      {"the second page cannot be written", fault::write},
      {"a page does not reach the disk", fault::sync},
      {"a folder holds the name of the last card's page", fault::folder},
  };
  // A page per account, and a page per class of accounts: the page that
  // does not reach the disk is the second, the folder stands where the last
  // one goes.
  struct layout {
    bool by_class;
    std::vector<std::string> names;
    const char* unsynced;
  };
  const layout layouts[] = {
      {false, {"kartice.html", "1200.html", "2200.html", "4001.html", "5555.html"}, "2200.html"},
      {true, {"karticegrupa.html", "1.html", "2.html", "4.html", "5.html"}, "2.html"},
  };
  platform::env& real = platform::default_env();
  auto temporaries = [&](const std::string& dir) {
    size_t n = 0;
    auto l = real.list(dir);
    for (const auto& e : l.value_or(std::vector<platform::dir_entry>{}))
      if (e.name.find(".tmp~") != std::string::npos) ++n;
    return n;
  };
  for (const layout& l : layouts)
    for (const row& r : rows) {
      const std::vector<std::string>& names = l.names;
      const std::string& last = names.back();
      for (auto [niti, redaka] : std::vector<std::pair<size_t, uint32_t>>{{1, 4096}, {3, 1}}) {
        SCOPED_TRACE(std::string(l.by_class ? "by class, " : "by account, ") + r.name + ", " +
                     std::to_string(niti) + " threads");
        cards b;
        b.ws().settings.korkarticegrupa = l.by_class;
        ledger::kartice k = b.of({.nezakljucene = true});
        ASSERT_EQ(k.popis().size(), 4u);
        for (const std::string& n : names) {
          (void)real.remove_tree(b.page(n));
          if (r.f == fault::folder && n == last) {
            ASSERT_TRUE(real.make_dirs(b.page(n)).ok());
          } else {
            ASSERT_TRUE(real.write_file_atomic(b.page(n), "PRETHODNI").ok());
          }
        }
        // The same book opened through an env that fails on purpose.
        testing_support::faulty_env faulty;
        app::workspace ws(faulty, b.program(), *platform::secret_key::random());
        ws.settings = b.ws().settings;
        ws.period = b.ws().period;
        auto opened = app::obaze(faulty, app::obaze_input_of(ws), ws.tables);
        ASSERT_TRUE(opened.opened);
        ledger::kontokarticecl::opcije o = ledger::kontokarticecl::opcije_iz(ws, b.jedinice);
        o.niti = niti;
        o.redaka_dijela = redaka;
        if (r.f == fault::write) faulty.fill_after(2);
        if (r.f == fault::sync) faulty.fail_syncs_of(l.unsynced);
        auto path = l.by_class ? ledger::kontokarticecl::ispisgrupa(ws, o, k)
                               : ledger::kontokarticecl::ispis(ws, o, k);
        faulty.arm_write(0);
        EXPECT_EQ(path.ok(), r.f == fault::none);
        if (!path.ok()) {
          const std::string m = path.error().message();
          EXPECT_FALSE(m.empty());
          if (r.f == fault::folder) {
            EXPECT_NE(m.find("mapa"), std::string::npos) << m;
          }
        }
        for (const std::string& n : names) {
          if (r.f == fault::folder && n == last) {
            EXPECT_TRUE(real.is_dir(b.page(n)));
            continue;
          }
          auto raw = real.read_file(b.page(n));
          ASSERT_TRUE(raw.ok()) << n;
          EXPECT_EQ(*raw == "PRETHODNI", r.f != fault::none) << n;
        }
        EXPECT_EQ(temporaries(b.file("program")), 0u);
      }
    }
}

// The postings are read by several workers block by block; however many,
// the cards are the same: the pages of all cards at once are the bytes of
// one worker's, and a damaged amount is named by the table's first one.
TEST(kartice, the_same_cards_however_many_workers_read_the_postings) {
  ledger_testing::book b;
  ledger::kontokarticecl::raspon_jedinica jedinice;
  const std::string code = b.voucher(1, 1).codedok;
  auto t = b.ws().tables.get("promet");
  const platform::dbf::record blank = t->blank();
  for (int i = 0; i < 2500; ++i) {
    auto r = blank;
    ASSERT_TRUE(r.set_text("codedok", i % 89 == 0 ? "zaključak" : code).ok());
    ASSERT_TRUE(r.set_text("racun", std::to_string(1000 + i % 7)).ok());
    // Many postings on one day, so their order is the table's.
    if (i % 300 != 7) {
      ASSERT_TRUE(r.set_date("datum", day(2019, 3, 1 + (i / 50) % 28)).ok());
    }
    ASSERT_TRUE(r.set_number(i % 2 ? "potrazuje" : "duguje", amount("12.34") * (i % 9 + 1)).ok());
    ASSERT_TRUE(r.set_text("soje", std::to_string(i % 4)).ok());
    ASSERT_TRUE(r.set_text("skom", i % 5 ? std::to_string(i % 5) : "").ok());
    ASSERT_TRUE(r.set_text("naziv", "račun " + std::to_string(i)).ok());
    ASSERT_TRUE(r.set_text("napomena", i % 3 ? "plaćanje " + std::to_string(i) : "").ok());
    if (i % 400 == 3) {
      ASSERT_TRUE(r.set_raw("duguje", "1.005").ok());  // more decimals
    }
    if (i % 250 == 1) r.set_deleted(true);
    ASSERT_TRUE(t->append(r).ok());
  }
  b.ws().period.datod = day(2019, 3, 1);
  b.ws().period.datdo = day(2019, 3, 31);
  b.ws().settings.korsvekartice = true;
  auto page = [&](int threads, bool nezakljucene) {
    b.ws().pass_threads = threads;
    b.ws().settings.kornezaklj = nezakljucene;
    auto path = ledger::kontokarticecl::pisi(b.ws(), jedinice);
    EXPECT_TRUE(path.ok()) << path.error().describe();
    std::string text = platform::default_env().read_file(*path).value_or("");
    if (size_t at = text.find("<META NAME=\"CREATED\""); at != std::string::npos)
      text.erase(at, text.find('\n', at) - at);
    return text;
  };
  for (bool nezakljucene : {false, true}) {
    const std::string one = page(1, nezakljucene);
    EXPECT_GT(one.size(), 500000u);
    for (int threads : {3, 8}) EXPECT_EQ(page(threads, nezakljucene), one) << threads;
  }

  for (uint32_t recno : {2100u, 700u}) {
    auto r = t->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("duguje", "    1.234,56").ok());
    ASSERT_TRUE(t->write(*r).ok());
  }
  for (int threads : {1, 3, 8}) {
    b.ws().pass_threads = threads;
    auto k = ledger::izracunaj_kartice(b.ws(), {.od = day(2019, 3, 1), .do_ = day(2019, 3, 31)});
    ASSERT_FALSE(k.ok());
    EXPECT_EQ(k.error().kind(), platform::error_kind::damaged);
    EXPECT_NE(k.error().describe().find("zapis 700"), std::string::npos) << k.error().describe();
  }
}
