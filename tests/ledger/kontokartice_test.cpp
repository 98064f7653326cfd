// The cards by positions and units: which cards and rows the ticks give,
// the headings of the unticked rows, the page breaks, the sums by position
// of each card and the grand total, and two programs printing different
// ticks from one data folder at the same moment.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/menu.h"
#include "fixture.h"
#include "ispis_support.h"
#include "ledger/kontokartice.h"
#include "ledger/priprema.h"
#include "support/start_together.h"

namespace {

// What the menu's button prepares, as the ledger declares its window:
// the units into `jedinice`, which the declaration keeps.
app::prepared pressed_kontokartice(app::workspace& ws, app::selection& jedinice) {
  if (!ws.windows.find("kontokartice"))
    ws.windows.declare(
        {.name = "kontokartice", .prepare = [&jedinice](app::workspace& w, app::preparing& p) {
           ledger::pripremi_kontokartice(w, p, jedinice);
         }});
  return app::prepare(ws, "kontokartice");
}

using ledger_testing::add_row;
using ledger_testing::day;

// One page as the parser reads it: the texts outside tables, and the
// tables in order, each its rows.
struct page_read {
  std::vector<std::string> texts;
  std::vector<std::vector<std::string>> tables;
  int breaks = 0;
};

page_read read_page(const std::string& path) {
  page_read p;
  for (const auto& l : ledger_testing::html_lines(path)) {
    if (l == "TABLE") p.tables.emplace_back();
    if (l == "BREAK") ++p.breaks;
    if (l.rfind("ROW\t", 0) == 0 && !p.tables.empty()) p.tables.back().push_back(l.substr(4));
    if (l.rfind("TEXT\t", 0) == 0) p.texts.push_back(l.substr(5));
  }
  return p;
}

// The texts that begin with `prefix`.
std::vector<std::string> starting(const page_read& p, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& t : p.texts)
    if (t.rfind(prefix, 0) == 0) out.push_back(t);
  return out;
}

// The card tables' first column ("Račun: …" headings name the cards).
std::vector<std::string> cards_of(const page_read& p) { return starting(p, "Račun: "); }

struct positions_book : ledger_testing::book {
  // The units the menu's button builds, kept as the window's declaration
  // keeps them.
  app::selection jedinice;

  positions_book() {
    for (auto [racun, ime] : std::vector<std::pair<const char*, const char*>>{
             {"4001", "Plaće"}, {"4002", "Zatvaranje"}, {"4003", "Prošla"}, {"4004", "Područna"}})
      add_row(ws(), "kpl", {{"racun", racun}, {"imerac", ime}});
    for (auto [soje, ime] : std::vector<std::pair<const char*, const char*>>{
             {"1", "Uprava"}, {"2", "Škola"}, {"3", "Područna"}})
      add_row(ws(), "oje", {{"soje", soje}, {"poje", ime}});
    add_row(ws(), "poz", {{"pozicija", "100"}, {"imepoz", "Plaće zaposlenih"}});
    add_row(ws(), "poz", {{"pozicija", "200"}, {"imepoz", "Materijal"}});
    for (auto [knjiga, text] : std::vector<std::pair<int, const char*>>{{1, "U1-5"}, {2, "U2-5"}}) {
      auto t = ws().tables.get("kur");
      auto r = t->blank();
      EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
      EXPECT_TRUE(r.set_number("brojkur", platform::decimal(5)).ok());
      EXPECT_TRUE(r.set_text("brojufa", text).ok());
      EXPECT_TRUE(t->append(r).ok());
    }
    const std::string v = voucher(1, 1).codedok;
    auto on = [](int m, int d) { return day(2019, m, d); };
    posting(v, {.racun = "4001", .duguje = "100", .datum = on(3, 2), .soje = "1",
                .pozicija = "100", .ufaifa = 5, .vrstakur = 2});
    posting(v, {.racun = "4001", .potrazuje = "30", .datum = on(3, 5), .soje = "2"});
    posting(v, {.racun = "4001", .duguje = "10", .datum = on(3, 7), .pozicija = "200"});
    posting(v, {.racun = "4001", .duguje = "5", .datum = on(3, 9), .soje = "1", .pozicija = "100"});
    posting("klase 3-8",
            {.racun = "4002", .duguje = "9", .datum = on(3, 3), .soje = "1", .pozicija = "100"});
    posting(v, {.racun = "4003", .duguje = "7", .datum = on(1, 15), .soje = "1"});
    posting(v, {.racun = "4004", .duguje = "3", .datum = on(3, 4), .soje = "3", .pozicija = "100"});
  }

  // What the menu's button builds, then the period of March.
  void prepare() {
    auto p = pressed_kontokartice(ws(), jedinice);
    EXPECT_TRUE(p.messages.empty());
    ws().period.datod = day(2019, 3, 1);
    ws().period.datdo = day(2019, 3, 31);
  }

  page_read print() {
    auto path = ledger::kontokartice::pisi(ws(), jedinice);
    EXPECT_TRUE(path.ok()) << path.error().describe();
    return path.ok() ? read_page(*path) : page_read{};
  }
};

void untick(app::selection& s, const std::string& code) {
  for (auto& r : s.rows)
    if (r.code == code) r.dali = false;
}

TEST(kontokartice, the_ticks_choose_the_cards_and_their_headings) {
  struct {
    const char* name;
    std::function<void(app::workspace&, app::selection& jedinice)> ticks;
    std::vector<std::string> cards, jedinice, pozicije;
    int breaks;
  } cases[] = {
      {"every row ticked: no headings; the card outside the period is left out",
       [](app::workspace&, app::selection&) {},
       {"Račun: 4001 - Plaće", "Račun: 4002 - Zatvaranje", "Račun: 4004 - Područna"},
       {},
       {},
       0},
      {"only the units' *** unticked",
       [](app::workspace& ws, app::selection& jedinice) { untick(jedinice, "***"); },
       {"Račun: 4001 - Plaće", "Račun: 4002 - Zatvaranje", "Račun: 4004 - Područna"},
       {"Jedinice: 1 Uprava, 2 Škola, 3 Područna"},
       {},
       0},
      {"one unit and one position unticked: the card of only that unit goes",
       [](app::workspace& ws, app::selection& jedinice) {
         untick(jedinice, "3");
         untick(ws.iis1, "200");
       },
       {"Račun: 4001 - Plaće", "Račun: 4002 - Zatvaranje"},
       {"Jedinice: 1 Uprava, 2 Škola, *** knjiženja bez upisane jedinice"},
       {"Pozicije: 100 Plaće zaposlenih, *** knjiženja bez upisane pozicije"},
       0},
      {"without the closing vouchers the account with only such postings has no card",
       [](app::workspace& ws, app::selection& jedinice) { ws.settings.kornezaklj = true; },
       {"Račun: 4001 - Plaće", "Račun: 4004 - Područna"},
       {},
       {},
       0},
      {"a page per card: the first two cards share the first page",
       [](app::workspace& ws, app::selection& jedinice) { ws.settings.korkontostr = true; },
       {"Račun: 4001 - Plaće", "Račun: 4002 - Zatvaranje", "Račun: 4004 - Područna"},
       {},
       {},
       1},
      {"no posting selected: the empty card",
       [](app::workspace& ws, app::selection& jedinice) {
         for (auto& r : ws.iis.rows) r.dali = false;
       },
       {"Račun: prazna -"},
       {},
       {},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    positions_book b;
    b.prepare();
    c.ticks(b.ws(), b.jedinice);
    page_read p = b.print();
    EXPECT_EQ(cards_of(p), c.cards);
    // Each card's heading is repeated on every card.
    std::vector<std::string> units = starting(p, "Jedinice:"), positions = starting(p, "Pozicije:");
    units.resize(std::min(units.size(), c.jedinice.size()));
    positions.resize(std::min(positions.size(), c.pozicije.size()));
    EXPECT_EQ(units, c.jedinice);
    EXPECT_EQ(positions, c.pozicije);
    EXPECT_EQ(starting(p, "Jedinice:").size(), c.jedinice.empty() ? 0 : c.cards.size());
    EXPECT_EQ(p.breaks, c.breaks);
    // Nothing was marked in the postings table.
    auto promet = b.ws().tables.get("promet");
    for (uint32_t i = 1; i <= promet->count(); ++i)
      for (const char* f : {"printaj1", "printaj2", "printaj3", "printaj4"})
        EXPECT_FALSE(promet->read(i)->flag(f)) << i << f;
  }
}

TEST(kontokartice, each_card_is_summed_by_position_and_the_file_in_total) {
  positions_book b;
  b.prepare();
  b.ws().settings.korbrojufa = true;
  b.ws().settings.korbeznazivapozicije = true;  // plays no part here
  page_read p = b.print();
  // Per card two tables (the card, its positions), then the grand total.
  ASSERT_EQ(p.tables.size(), 7u);
  const auto& card = p.tables[0];
  ASSERT_EQ(card.size(), 6u);
  EXPECT_EQ(card[0],
            "redni broj\tdatum\tjedinica\tkomitent\tdokument\tnaziv\tduguje\tpotražuje\tsaldo\t"
            "napomena\tpozicija\tbroj ufe");
  // The supplier number of the invoice of that number in the posting's
  // book, not of the first one of that number.
  EXPECT_NE(card[1].find("\t100 Plaće zaposlenih\tU2-5"), std::string::npos) << card[1];
  EXPECT_EQ(card[5], "@4\t\t\t115,00\t30,00\t85,00\t\t\t");
  EXPECT_EQ(p.tables[1], (std::vector<std::string>{
                             "pozicija\tduguje\tpotražuje\tsaldo",
                             "knjiženja bez upisane pozicije\t0,00\t30,00\t-30,00",
                             "100 Plaće zaposlenih\t105,00\t0,00\t105,00",
                             "200 Materijal\t10,00\t0,00\t10,00",
                             "\t115,00\t30,00\t85,00",
                         }));
  // Every card's sums by position add up to the card's own totals.
  for (size_t t = 0; t + 1 < p.tables.size(); t += 2) {
    const std::string footer = p.tables[t].back();
    const std::string sums = p.tables[t + 1].back();
    EXPECT_NE(footer.find(sums.substr(1)), std::string::npos) << footer << " / " << sums;
  }
  EXPECT_EQ(p.tables[6], (std::vector<std::string>{"SVEUKUPNO@4\t\t\t127,00\t30,00\t97,00\t\t\t"}));
  EXPECT_TRUE(ledger_testing::chromium_loads(b.file("program") + "/kartice.html"));
}

TEST(kontokartice, the_empty_card_totals_zero) {
  positions_book b;
  b.prepare();
  for (auto& r : b.ws().iis.rows) r.dali = false;
  page_read p = b.print();
  ASSERT_EQ(p.tables.size(), 3u);
  EXPECT_EQ(p.tables[0].back(), "@4\t\t\t0,00\t0,00\t0,00\t\t");
  EXPECT_EQ(p.tables[1], (std::vector<std::string>{"pozicija\tduguje\tpotražuje\tsaldo",
                                                   "\t0,00\t0,00\t0,00"}));
  EXPECT_EQ(p.tables[2], (std::vector<std::string>{"SVEUKUPNO@4\t\t\t0,00\t0,00\t0,00\t\t"}));
}

// One program printing the cards of one account over one data folder;
// exits 0 when its page holds that account's card alone.
[[noreturn]] void printer(const std::string& data, const std::string& program, const char* racun,
                          testing_support::start_together& start) {
  app::workspace ws(platform::default_env(), program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  auto out = app::obaze(platform::default_env(), app::obaze_input_of(ws), ws.tables);
  if (!out.opened) ::_exit(2);
  ws.settings.korputbaze = out.data_dir;
  app::selection jedinice;
  if (!pressed_kontokartice(ws, jedinice).messages.empty()) ::_exit(3);
  ws.period.datod = day(2019, 3, 1);
  ws.period.datdo = day(2019, 3, 31);
  for (auto& r : ws.iis.rows) r.dali = r.code == racun;
  if (!start.ready_and_wait()) ::_exit(4);
  for (int i = 0; i < 20; ++i) {
    auto path = ledger::kontokartice::pisi(ws, jedinice);
    if (!path) ::_exit(5);
    auto page = platform::default_env().read_file(*path);
    if (!page) ::_exit(6);
    // The page is in windows-1250.
    const std::string mine = platform::codepage::cp1250().from_utf8(
                                 std::string("Račun: ") + racun).value_or(""),
                      other = platform::codepage::cp1250().from_utf8(
                                  std::string("Račun: ") + (racun == std::string("4001") ? "4004" : "4001")).value_or("");
    if (page->find(mine) == std::string::npos) ::_exit(7);
    if (page->find(other) != std::string::npos) ::_exit(8);
  }
  ::_exit(0);
}

TEST(kontokartice, two_programs_printing_at_once_each_get_their_own_ticks) {
  positions_book b;
  const std::string data = b.data();
  testing_support::start_together start;
  std::vector<pid_t> children;
  const char* accounts[] = {"4001", "4004"};
  for (int who = 0; who < 2; ++who) {
    const std::string program = b.file("program" + std::to_string(who));
    ASSERT_TRUE(platform::default_env().make_dirs(program).ok());
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) printer(data, program, accounts[who], start);
    children.push_back(pid);
  }
  // Both have opened the data set and made ready before either prints.
  EXPECT_TRUE(start.go(2));
  for (pid_t pid : children) {
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }
}

}  // namespace
