#include "ledger/kartica.h"

#include <gtest/gtest.h>

#include <random>

#include "app/activity_log.h"
#include "data/code_match.h"
#include "data/dataset.h"
#include "fixture.h"

using ledger::kartica::kolona;
using ledger_testing::amount;
using ledger_testing::day;
namespace dbf = platform::dbf;
namespace k = ledger::kartica;

namespace {

// A small data set in network mode (a local copy beside the data folder's
// table): a chart, partners and units, and the postings of one card.
struct card {
  ledger_testing::book b{true};
  std::vector<std::string> asked, novi;
  bool yes = false;
  std::unique_ptr<k::stroj> m;

  card() {
    auto& s = b.ws().settings;
    s.korgodina = "2019";
    s.kork1 = true;
    s.kork2 = true;
    s.korminnivo = platform::decimal(2);
    s.kortagpromet = platform::decimal(0);
    for (auto [code, name] : {std::pair{"22100", "Dobavljači"},
                              {"40000", "Materijal"},
                              {"31000", "Zalihe"},
                              {"22110", "Dobavljači 2"}})
      ledger_testing::add_row(b.ws(), "kpl", {{"racun", code}, {"imerac", name}});
    for (auto [code, name] : {std::pair{"100", "Alfa d.o.o."}, {"1234", "Beta"}, {"9", "Gama"}})
      ledger_testing::add_row(b.ws(), "kom", {{"skom", code}, {"komitent", name}});
    ledger_testing::add_row(b.ws(), "oje", {{"soje", "1"}, {"poje", "Uprava"}});
  }

  void open(k::vrsta v, std::vector<uint32_t> stavke, const std::string& racun = "",
            bool samo_na_racunu = false) {
    k::stroj::okolina e;
    e.da_ne = [this](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
    e.novi_racun = [this](const std::string& c) { novi.push_back("kpl " + c); };
    e.novi_komitent = [this](const std::string& c) { novi.push_back("kom " + c); };
    e.nova_jedinica = [this](const std::string& c) { novi.push_back("oje " + c); };
    m = std::make_unique<k::stroj>(
        b.ws(), k::otvaranje{v, "kartica", racun, std::move(stavke), samo_na_racunu}, std::move(e));
    auto o = m->korak(k::otvori{});
    ASSERT_TRUE(o.ok()) << o.error().describe();
  }

  k::odziv run(const k::dogadjaj& d) {
    auto o = m->korak(d);
    EXPECT_TRUE(o.ok()) << o.error().describe();
    return o.ok() ? *o : k::odziv{};
  }

  // Fields of a line of the local copy and of the data folder's table.
  static std::string fields(const dbf::record& r) {
    return r.text("racun") + "|" + r.text("skom") + "|" + r.text("komitent") + "|" +
           r.text("soje") + "|" + r.day("datum").to_string() + "|" +
           r.number("duguje").to_string(2);
  }
  std::string local(uint32_t n) { return fields(*b.ws().tables.get("promet")->read(n)); }
  std::string shared(uint32_t n) {
    const std::string code = b.ws().tables.get("promet")->read(n)->text("codepro");
    auto t = dbf::table::open(platform::default_env(),
                              data::table_path(platform::default_env(), b.data(), "promet"));
    EXPECT_TRUE(t.ok());
    for (uint32_t i = 1; i <= (*t)->count(); ++i) {
      auto r = (*t)->read(i);
      if (r->text("codepro") == code) return fields(*r);
    }
    return "missing";
  }
  std::vector<std::string> log(const std::string& stem) {
    auto bytes = platform::default_env().read_file(
        app::activity_log_path(b.ws(), platform::default_env().now().day));
    std::vector<std::string> out;
    if (!bytes) return out;
    const std::string text = platform::codepage::cp1250().to_utf8(*bytes);
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      if (line.find(stem) != std::string::npos) out.push_back(line);
      at = end + 1;
    }
    return out;
  }
};

}  // namespace

// Grid sessions: the cursor enters a cell of the first line, a value is
// typed (or none), the cursor leaves for another column. Each row gives the
// local line, the shared line, the messages, questions and dialogs, and how
// many log lines the card wrote.
TEST(kartica, sessions_replayed_on_the_cell_checks) {
  struct session {
    const char* name;
    k::vrsta v;
    ledger_testing::line l;
    kolona column;
    const char* typed;  // nullptr: the cell is left unchanged
    bool yes;
    std::string local;  // racun|skom|komitent|soje|datum|duguje, also the shared line
    std::vector<std::string> messages, questions, dialogs;
    bool back;
  };
  const ledger_testing::line base{
      .racun = "22100", .duguje = "100", .soje = "1", .skom = "100", .komitent = "Alfa d.o.o."};
  auto with = [&](auto change) {
    ledger_testing::line l = base;
    change(l);
    return l;
  };
  const std::string kept = "22100|100|Alfa d.o.o.|1|01.03.2019|100.00";
  const session cases[] = {
      {"short account, Yes",
       k::vrsta::racun,
       base,
       kolona::racun,
       "221",
       true,
       "221|100|Alfa d.o.o.|1|01.03.2019|100.00",
       {"minimalna razina knjiženja je postavljena na 5"},
       {"Želite li zamijeniti račun 22100 sa 221"},
       {},
       true},
      {"short account, No",
       k::vrsta::racun,
       base,
       kolona::racun,
       "221",
       false,
       kept,
       {"minimalna razina knjiženja je postavljena na 5"},
       {"Želite li zamijeniti račun 22100 sa 221"},
       {},
       true},
      {"account emptied, No",
       k::vrsta::racun,
       base,
       kolona::racun,
       "",
       false,
       kept,
       {},
       {"Želite li zamijeniti račun 22100 sa "},
       {},
       false},
      {"account emptied, Yes",
       k::vrsta::komitent,
       base,
       kolona::racun,
       "",
       true,
       "|100|Alfa d.o.o.|1|01.03.2019|100.00",
       {},
       {"Želite li zamijeniti račun 22100 sa "},
       {},
       false},
      {"the same account again",
       k::vrsta::racun,
       base,
       kolona::racun,
       "22100",
       true,
       kept,
       {},
       {},
       {},
       false},
      {"another account, Yes",
       k::vrsta::komitent,
       base,
       kolona::racun,
       "22110",
       true,
       "22110|100|Alfa d.o.o.|1|01.03.2019|100.00",
       {},
       {"Želite li zamijeniti račun 22100 sa 22110"},
       {},
       false},
      {"an account the chart lacks",
       k::vrsta::komitent,
       base,
       kolona::racun,
       "22999",
       true,
       kept,
       {},
       {},
       {"kpl 22999"},
       false},
      {"an account on a line without one",
       k::vrsta::komitent,
       with([](auto& l) { l.racun = ""; }),
       kolona::racun,
       "40000",
       true,
       "40000|100|Alfa d.o.o.|1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"a partner on class 3 with kork2",
       k::vrsta::komitent,
       with([](auto& l) { l.racun = "31000"; }),
       kolona::skom,
       "1234",
       true,
       "31000|||1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"a partner passed through on class 3",
       k::vrsta::komitent,
       with([](auto& l) { l.racun = "31000"; }),
       kolona::skom,
       nullptr,
       true,
       "31000|100|Alfa d.o.o.|1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"an exact partner code",
       k::vrsta::racun,
       base,
       kolona::skom,
       "1234",
       true,
       "22100|1234|Beta|1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"a partner code that begins another's",
       k::vrsta::jedinica,
       base,
       kolona::skom,
       "12",
       true,
       "22100|1234|Beta|1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"an unknown partner code",
       k::vrsta::komitent,
       base,
       kolona::skom,
       "77",
       true,
       "22100|77||1|01.03.2019|100.00",
       {},
       {},
       {"kom 77"},
       false},
      {"a partner code emptied",
       k::vrsta::racun,
       base,
       kolona::skom,
       "",
       true,
       "22100|||1|01.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"an unknown unit",
       k::vrsta::racun,
       base,
       kolona::soje,
       "8",
       true,
       "22100|100|Alfa d.o.o.|8|01.03.2019|100.00",
       {},
       {},
       {"oje 8"},
       false},
      {"a date of another year typed",
       k::vrsta::komitent,
       base,
       kolona::datum,
       "1.1.2018",
       true,
       kept,
       {"godina nije 2019"},
       {},
       {},
       false},
      {"a date emptied",
       k::vrsta::jedinica,
       base,
       kolona::datum,
       "",
       true,
       kept,
       {"godina nije 2019"},
       {},
       {},
       false},
      {"a date of the year typed",
       k::vrsta::racun,
       base,
       kolona::datum,
       "15.3.2019",
       true,
       "22100|100|Alfa d.o.o.|1|15.03.2019|100.00",
       {},
       {},
       {},
       false},
      {"a date of another year passed through",
       k::vrsta::komitent,
       with([](auto& l) { l.datum = day(2018, 12, 31); }),
       kolona::datum,
       nullptr,
       true,
       "22100|100|Alfa d.o.o.|1|31.12.2018|100.00",
       {},
       {},
       {},
       false},
      {"a debit changed",
       k::vrsta::racun,
       base,
       kolona::duguje,
       "150,25",
       true,
       "22100|100|Alfa d.o.o.|1|01.03.2019|150.25",
       {},
       {},
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    card t;
    auto v = t.b.voucher(1, 1, "V1");
    const uint32_t n = t.b.posting(v.codedok, c.l);
    const uint32_t other = t.b.posting(v.codedok, base);
    t.yes = c.yes;
    t.open(c.v, {n, other}, c.v == k::vrsta::racun ? "22100" : "");
    const size_t logged = t.log(".Grid ").size();
    EXPECT_EQ(logged, 1u);  // the first line, as the card opens
    t.run(k::na_celiju{0, c.column});
    std::vector<std::string> messages;
    bool back = false;
    if (c.typed) {
      auto typed = t.run(k::upis{c.typed});
      EXPECT_TRUE(typed.poruke.empty());
    }
    auto left = t.run(k::na_celiju{0, kolona::napomena});
    for (const auto& p : left.poruke) messages.push_back(p.tekst);
    back = left.natrag;
    EXPECT_EQ(t.local(n), c.local);
    EXPECT_EQ(t.shared(n), c.local);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(t.asked, c.questions);
    EXPECT_EQ(t.novi, c.dialogs);
    EXPECT_EQ(back, c.back);
    // Moves within the line write no log line; the next line's does, once.
    EXPECT_EQ(t.log(".Grid ").size(), 1u);
    t.run(k::na_celiju{1, kolona::duguje});
    t.run(k::na_celiju{1, kolona::potrazuje});
    const auto lines = t.log(std::string(k::ime(c.v)) + ".Grid ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(t.b.ws().tables.get("promet")->read(other)->text("codepro")),
              std::string::npos);
  }
}

// Changing a debit on a line that pays an incoming invoice leaves the
// invoice's paid amount as it was; the totals follow the edit.
TEST(kartica, a_changed_debit_leaves_the_invoice_paid_amount) {
  card t;
  {
    auto kur = t.b.ws().tables.get("kur");
    auto r = kur->blank();
    ASSERT_TRUE(r.set_text("codekur", "K1").ok());
    ASSERT_TRUE(r.set_number("brojkur", platform::decimal(5)).ok());
    ASSERT_TRUE(r.set_number("placeno", amount("100")).ok());
    ASSERT_TRUE(kur->append(r).ok());
  }
  auto v = t.b.voucher(1, 1, "V1");
  auto tb = t.b.ws().tables.get("promet");
  const uint32_t n = t.b.posting(v.codedok, {.racun = "22100", .duguje = "100", .ufaifa = 5});
  ASSERT_TRUE(tb->update(n, [](dbf::record& r) { return r.set_text("codekur", "K1"); }).ok());
  t.b.posting(v.codedok, {.racun = "22100", .potrazuje = "40"});
  t.open(k::vrsta::racun, {n, n + 1}, "22100");
  EXPECT_EQ(t.m->pogled().ukupno.duguje, amount("100"));
  t.run(k::na_celiju{0, kolona::duguje});
  t.run(k::upis{"250"});
  t.run(k::na_celiju{1, kolona::duguje});
  EXPECT_EQ(t.m->pogled().ukupno.duguje, amount("250"));
  EXPECT_EQ(t.m->pogled().ukupno.saldo(), amount("210"));
  auto kur = t.b.ws().tables.get("kur")->read(1);
  EXPECT_EQ(kur->number("placeno").to_string(2), "100.00");
  EXPECT_EQ(t.shared(n), "22100||||01.03.2019|250.00");
}

// The account card's group balance for each order, on the second line of
// one account, with its caption.
TEST(kartica, labelsaldo1_for_each_order) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  auto w = t.b.voucher(2, 1, "V2");
  using L = ledger_testing::line;
  // Lines in record order; the card looks at the one with debit 30.
  t.b.posting(v.codedok, L{.racun = "22100",
                           .duguje = "100",
                           .datum = day(2019, 3, 1),
                           .soje = "1",
                           .skom = "100",
                           .naziv = "R-1",
                           .pozicija = "3111",
                           .ufaifa = 5,
                           .erbe = "1"});
  const uint32_t mid = t.b.posting(v.codedok, L{.racun = "22100",
                                                .duguje = "30",
                                                .datum = day(2019, 3, 2),
                                                .soje = "1",
                                                .skom = "1234",
                                                .naziv = "R-2",
                                                .pozicija = "3111",
                                                .ufaifa = 6,
                                                .ifaufa = 8,
                                                .erbe = "2"});
  t.b.posting(w.codedok, L{.racun = "22100",
                           .potrazuje = "20",
                           .datum = day(2019, 3, 2),
                           .soje = "2",
                           .skom = "1234",
                           .naziv = "R-2",
                           .pozicija = "3112",
                           .ufaifa = 6,
                           .erbe = "3"});
  t.b.posting(w.codedok, L{.racun = "22100",
                           .duguje = "7",
                           .potrazuje = "50",
                           .datum = day(2019, 3, 9),
                           .soje = "1",
                           .skom = "100",
                           .naziv = "R-3",
                           .pozicija = "3111",
                           .ifaufa = 8,
                           .erbe = "0.5"});
  struct order {
    int k;
    const char* saldo;
    const char* caption;
  };
  const order cases[] = {
      {1, "87.00", ""},                      // erbe 0.5, 1, 2
      {2, "67.00", "saldo konta 22100"},     // the whole account
      {3, "87.00", "saldo jedinice 1"},      // units 1
      {4, "10.00", "saldo komitenta 1234"},  // 30 - 20
      {5, "10.00", "saldo naziva R-2"},      // the same document
      {6, "110.00", "saldo 02.03.2019"},     // dates up to the line's
      {7, "10.00", "saldo ufe 6"},           // 30 - 20
      {8, "-13.00", "saldo ife 8"},          // 30 + 7 - 50
      {9, "-33.00", ""},                     // debits up to 30: -20, 7-50, 30
      {10, "130.00", ""},                    // credits up to 0: 100, 30
      {11, "87.00", "saldo pozicije 3111"},  // 100 + 30 + 7 - 50
      {12, "130.00", ""},                    // records up to its own
  };
  t.open(k::vrsta::racun, {1, 2, 3, 4}, "22100");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    t.run(k::poredak{c.k});
    int row = -1;
    for (int i = 0; i < t.m->broj_redaka(); ++i)
      if (t.m->recno_u(i) == mid) row = i;
    ASSERT_GE(row, 0);
    t.run(k::na_celiju{row, kolona::datum});
    EXPECT_EQ(t.m->pogled().saldo1.to_string(2), c.saldo);
    EXPECT_EQ(t.m->pogled().label5, c.caption);
    EXPECT_EQ(t.m->pogled().ukupno.saldo().to_string(2), "67.00");
  }
}

// The rows of a card in every order come from the table's index orders:
// they and their balances are what putting the lines in order one by one
// gives, equal keys in record order, with lines of other accounts, deleted
// lines and postings of no card about.
TEST(kartica, rows_in_every_order_as_the_lines_sorted_one_by_one) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  std::mt19937 rng(5);
  const char* names[] = {"R-1", "R-2", "uplata", "Č-3", ""};
  const char* accounts[] = {"22100", "22100", "22100", "40000"};
  std::vector<uint32_t> card_lines;
  for (int i = 0; i < 60; ++i) {
    const std::string racun = accounts[rng() % 4];
    const uint32_t n = t.b.posting(v.codedok, L{.racun = racun,
                                                .duguje = rng() % 3 ? "0" : "12.5",
                                                .potrazuje = rng() % 2 ? "3" : "0",
                                                .datum = day(2019, 1 + static_cast<int>(rng() % 3),
                                                             1 + static_cast<int>(rng() % 4)),
                                                .soje = std::to_string(rng() % 3),
                                                .skom = rng() % 2 ? "100" : "9",
                                                .naziv = names[rng() % 5],
                                                .pozicija = std::to_string(3110 + rng() % 3),
                                                .ufaifa = static_cast<int64_t>(rng() % 3),
                                                .ifaufa = static_cast<int64_t>(rng() % 2)});
    if (racun == "22100") card_lines.push_back(n);
  }
  auto promet = t.b.ws().tables.get("promet");
  ASSERT_TRUE(promet->remove(card_lines[3]).ok());
  ASSERT_TRUE(promet->remove(card_lines[10]).ok());
  std::vector<uint32_t> live;
  for (uint32_t n : card_lines)
    if (n != card_lines[3] && n != card_lines[10]) live.push_back(n);
  t.open(k::vrsta::racun, card_lines, "22100");
  for (int order = 0; order <= 12; ++order) {
    SCOPED_TRACE(order);
    t.run(k::poredak{order});
    std::vector<uint32_t> given = live;
    if (order == 12) std::sort(given.begin(), given.end());
    auto sorted = ledger::poredak_stavki(t.b.ws(), given, order);
    ASSERT_TRUE(sorted.ok());
    ASSERT_EQ(t.m->broj_redaka(), static_cast<int>(sorted->size()));
    for (int i = 0; i < t.m->broj_redaka(); ++i) {
      const auto& want = (*sorted)[static_cast<size_t>(i)];
      ASSERT_EQ(t.m->recno_u(i), want.stavka.recno) << i;
      EXPECT_EQ(t.m->saldo_u(i), want.saldo) << i;
      EXPECT_EQ(t.m->stavka(i).naziv, want.stavka.naziv) << i;
    }
  }
}

// A card opened in an order of the table's indexes, with lines enough for
// their reading to be shared among several workers: its rows and their
// balances are what putting the live lines in order one by one gives
// (equal keys in record order), its totals those of the live lines, its
// partner box the partners every worker met; after an edit of a line's key
// the rows are in order again.
TEST(kartica, opened_in_an_index_order_over_lines_read_by_several_workers) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  std::mt19937 rng(11);
  const char* names[] = {"R-1", "R-2", "uplata", "Č-3", ""};
  const char* partners[] = {"100", "1234", "9", ""};
  const char* amounts[] = {"0", "12.5", "3", "0.01", "999.99"};
  std::vector<uint32_t> card_lines, named;
  for (int i = 0; i < 3400; ++i) {
    const std::string racun = rng() % 3 ? "22100" : "40000";
    const uint32_t n = t.b.posting(v.codedok, L{.racun = racun,
                                                .duguje = amounts[rng() % 5],
                                                .potrazuje = amounts[rng() % 5],
                                                .datum = day(2019, 1 + static_cast<int>(rng() % 12),
                                                             1 + static_cast<int>(rng() % 28)),
                                                .soje = std::to_string(rng() % 3),
                                                .skom = partners[rng() % 4],
                                                .naziv = names[rng() % 5],
                                                .pozicija = std::to_string(3110 + rng() % 3),
                                                .ufaifa = static_cast<int64_t>(rng() % 40),
                                                .ifaufa = static_cast<int64_t>(rng() % 7)});
    if (racun == "22100") card_lines.push_back(n);
    if (racun == "22100" || i % 50 == 0) named.push_back(n);
  }
  ASSERT_GT(card_lines.size(), 2048u);
  auto promet = t.b.ws().tables.get("promet");
  std::vector<uint32_t> live;
  for (size_t i = 0; i < card_lines.size(); ++i)
    if (i % 97 == 5) {
      ASSERT_TRUE(promet->remove(card_lines[i]).ok());
    } else {
      live.push_back(card_lines[i]);
    }
  auto rows_are = [&](const std::vector<uint32_t>& lines, int order) {
    auto sorted = ledger::poredak_stavki(t.b.ws(), lines, order);
    ASSERT_TRUE(sorted.ok());
    ASSERT_EQ(t.m->broj_redaka(), static_cast<int>(sorted->size()));
    for (int i = 0; i < t.m->broj_redaka(); ++i) {
      const auto& want = (*sorted)[static_cast<size_t>(i)];
      ASSERT_EQ(t.m->recno_u(i), want.stavka.recno) << i;
      ASSERT_EQ(t.m->saldo_u(i), want.saldo) << i;
    }
  };
  auto totals = [&](const std::vector<uint32_t>& lines) {
    ledger::zbroj z;
    for (uint32_t n : lines) {
      auto r = promet->read(n);
      ++z.stavki;
      z.duguje += r->number("duguje");
      z.potrazuje += r->number("potrazuje");
    }
    return std::to_string(z.stavki) + " " + z.duguje.to_string(2) + " " + z.potrazuje.to_string(2);
  };
  auto shown = [&] {
    const auto& z = t.m->pogled().ukupno;
    return std::to_string(z.stavki) + " " + z.duguje.to_string(2) + " " + z.potrazuje.to_string(2);
  };
  for (int order = 2; order <= 11; ++order) {
    SCOPED_TRACE(order);
    t.b.ws().settings.kortagpromet = platform::decimal(order);
    t.open(k::vrsta::racun, card_lines, "22100");
    rows_are(live, order);
    EXPECT_EQ(shown(), totals(live));
  }
  // In the opener's order each row's running balance is that of the live
  // lines up to it, the partner box's lines alone when it picks one.
  auto running_balances_are = [&](const std::vector<uint32_t>& lines) {
    ASSERT_EQ(t.m->broj_redaka(), static_cast<int>(lines.size()));
    platform::decimal sum;
    for (size_t i = 0; i < lines.size(); ++i) {
      auto r = promet->read(lines[i]);
      sum += r->number("duguje") - r->number("potrazuje");
      if (i % 211 != 0 && i + 1 != lines.size()) continue;
      t.run(k::na_celiju{static_cast<int>(i), kolona::naziv});
      ASSERT_EQ(t.m->recno(), lines[i]);
      ASSERT_EQ(t.m->pogled().saldo1, sum) << i;
    }
  };
  t.b.ws().settings.kortagpromet = platform::decimal(0);
  t.open(k::vrsta::racun, card_lines, "22100");
  running_balances_are(live);
  EXPECT_EQ(shown(), totals(live));
  // Postings named as the index names them, deleted ones and those of
  // another account among them: the card is that of the live ones.
  for (int order : {2, 6, 0}) {
    SCOPED_TRACE(order);
    t.b.ws().settings.kortagpromet = platform::decimal(order);
    t.open(k::vrsta::racun, named, "22100", true);
    if (order != 0) rows_are(live, order);
    EXPECT_EQ(shown(), totals(live));
  }
  running_balances_are(live);
  // The partner box lists each partner once, by code, and picks its lines.
  const std::vector<std::string> box = {"          svi komitenti", "9          Gama",
                                        "100        Alfa d.o.o.", "1234       Beta"};
  EXPECT_EQ(t.m->stavke_okvira(), box);
  std::vector<uint32_t> beta;
  for (uint32_t n : live)
    if (promet->read(n)->text("skom") == "1234") beta.push_back(n);
  t.run(k::komitent_okvira{box[3]});
  running_balances_are(beta);
  t.run(k::poredak{6});
  rows_are(beta, 6);
  EXPECT_EQ(shown(), totals(beta));
  // The first row's date goes to the end of the year: the rows are in
  // order again when the cursor moves on.
  const uint32_t first = t.m->recno_u(0);
  t.run(k::na_celiju{0, kolona::datum});
  t.run(k::upis{"31.12.2019"});
  t.run(k::na_celiju{1, kolona::naziv});
  EXPECT_EQ(promet->read(first)->day("datum").to_string(), "31.12.2019");
  rows_are(beta, 6);
  EXPECT_NE(t.m->recno_u(0), first);
}

// The postings the index names for an account are sifted by the code as
// the opener named it: a code that begins with a blank is no other.
TEST(kartica, named_postings_are_sifted_by_the_code_as_named) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  const uint32_t a = t.b.posting(v.codedok, L{.racun = " 31000", .duguje = "10"});
  t.b.posting(v.codedok, L{.racun = "31000", .duguje = "5"});
  const uint32_t c = t.b.posting(v.codedok, L{.racun = " 31000", .potrazuje = "4"});
  auto promet = t.b.ws().tables.get("promet");
  ASSERT_EQ(promet->read(a)->text("racun"), " 31000");
  auto named = data::records_named(*promet, "racun", " 31000");
  ASSERT_TRUE(named.ok());
  t.open(k::vrsta::racun, *named, " 31000", true);
  EXPECT_EQ(t.m->recnos(), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(t.m->pogled().ukupno.saldo().to_string(2), "6.00");
}

// The partner and unit cards: the running balance by the opener's order,
// also after an edit, whatever order the rows are shown in.
TEST(kartica, running_balance_by_the_openers_numbers) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  const uint32_t a = t.b.posting(v.codedok, L{.racun = "40000", .duguje = "10", .skom = "100"});
  const uint32_t b = t.b.posting(v.codedok, L{.racun = "22100", .potrazuje = "4", .skom = "100"});
  const uint32_t c = t.b.posting(v.codedok, L{.racun = "31000", .duguje = "1", .skom = "100"});
  t.b.ws().settings.kortagpromet = platform::decimal(2);  // by account: c, b, a... by text
  t.open(k::vrsta::komitent, {c, a, b});                  // rb1: c 1, a 2, b 3
  auto saldo_at = [&](uint32_t recno) {
    for (int i = 0; i < t.m->broj_redaka(); ++i)
      if (t.m->recno_u(i) == recno) t.run(k::na_celiju{i, kolona::naziv});
    return t.m->pogled().saldo1.to_string(2);
  };
  EXPECT_EQ(saldo_at(c), "1.00");
  EXPECT_EQ(saldo_at(a), "11.00");
  EXPECT_EQ(saldo_at(b), "7.00");
  saldo_at(c);
  t.run(k::na_celiju{t.m->red(), kolona::duguje});
  t.run(k::upis{"3"});
  EXPECT_EQ(saldo_at(b), "9.00");
  EXPECT_EQ(saldo_at(a), "13.00");
  EXPECT_EQ(t.m->pogled().ukupno.duguje.to_string(2), "13.00");
}

// The account card's partner box: all partners of the account, or one.
TEST(kartica, the_partner_box_chooses_the_lines) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  t.b.posting(v.codedok, L{.racun = "22100", .duguje = "10", .skom = "1234"});
  t.b.posting(v.codedok, L{.racun = "22100", .duguje = "5", .skom = "100"});
  t.b.posting(v.codedok, L{.racun = "22100", .duguje = "1"});
  t.open(k::vrsta::racun, {1, 2, 3}, "22100");
  const std::vector<std::string> by_code = {"          svi komitenti", "100        Alfa d.o.o.",
                                            "1234       Beta"};
  EXPECT_EQ(t.m->stavke_okvira(), by_code);
  t.run(k::komitent_okvira{by_code[2]});
  EXPECT_EQ(t.m->broj_redaka(), 1);
  EXPECT_EQ(t.m->pogled().ukupno.duguje.to_string(2), "10.00");
  EXPECT_EQ(t.b.ws().settings.korskom, by_code[2]);
  t.run(k::komitent_okvira{by_code[0]});
  EXPECT_EQ(t.m->broj_redaka(), 3);
  EXPECT_EQ(t.m->pogled().ukupno.duguje.to_string(2), "16.00");
  t.run(k::slozi_komitente{2});
  EXPECT_EQ(t.m->stavke_okvira()[1], by_code[1]);  // Alfa before Beta by name too
  // A line moved to another account leaves the card at the next row.
  t.yes = true;
  t.run(k::na_celiju{0, kolona::racun});
  t.run(k::upis{"40000"});
  t.run(k::na_celiju{0, kolona::naziv});
  EXPECT_EQ(t.m->broj_redaka(), 3);
  EXPECT_EQ(t.m->pogled().ukupno.duguje.to_string(2), "6.00");
  t.run(k::na_celiju{1, kolona::naziv});
  EXPECT_EQ(t.m->broj_redaka(), 2);
}

// F3 goes to the next row whose account begins with the text or whose
// document holds it, from the top again after the last.
TEST(kartica, search_by_account_or_document) {
  std::vector<ledger::promet> rows(4);
  rows[0].racun = "22100";
  rows[1].racun = "40000";
  rows[1].naziv = "Račun 17";
  rows[2].racun = "22110";
  rows[3].naziv = "uplata";
  auto row = [&](int i) -> const ledger::promet& { return rows[static_cast<size_t>(i)]; };
  struct search {
    int from;
    const char *racun, *naziv;
    int found;
  };
  const search cases[] = {{0, "221", "", 2},  {2, "221", "", 0},   {0, "", "RAČUN", 1},
                          {1, "", "plat", 3}, {0, "9", "", -1},    {0, "", "", -1},
                          {3, "400", "x", 1}, {-1, "22100", "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + c.racun + c.naziv);
    EXPECT_EQ(k::trazi(static_cast<int>(rows.size()), row, c.from, c.racun, c.naziv), c.found);
  }
}

// A line the opener names twice is one row, numbered where it first came;
// a number the table lacks, small or beyond any table, is refused.
TEST(kartica, lines_named_twice_are_one_row_and_missing_ones_are_refused) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  using L = ledger_testing::line;
  const uint32_t a = t.b.posting(v.codedok, L{.racun = "40000", .duguje = "10", .skom = "100"});
  const uint32_t b = t.b.posting(v.codedok, L{.racun = "40000", .potrazuje = "4", .skom = "100"});
  t.open(k::vrsta::komitent, {b, a, b, b, a});
  ASSERT_EQ(t.m->broj_redaka(), 2);
  EXPECT_EQ(t.m->pogled().ukupno.duguje.to_string(2), "10.00");
  EXPECT_EQ(t.m->pogled().ukupno.potrazuje.to_string(2), "4.00");
  for (uint32_t missing : {b + 1, uint32_t{1} << 30}) {
    SCOPED_TRACE(missing);
    k::stroj m(t.b.ws(), k::otvaranje{k::vrsta::komitent, "kartica", "", {a, missing, a}}, {});
    auto o = m.korak(k::otvori{});
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.error().kind(), platform::error_kind::not_found);
  }
}

// A stored amount that is not a number counts as 0 on the card, and the
// opening names its record once, however many such lines the card has.
TEST(kartica, a_stored_amount_that_is_not_a_number_is_named_once) {
  card t;
  auto v = t.b.voucher(1, 1, "V1");
  auto tb = t.b.ws().tables.get("promet");
  const uint32_t a = t.b.posting(v.codedok, {.racun = "22100", .duguje = "100"});
  const uint32_t b = t.b.posting(v.codedok, {.racun = "22100", .duguje = "30"});
  const uint32_t c = t.b.posting(v.codedok, {.racun = "22100", .potrazuje = "40"});
  for (auto [n, field] : {std::pair{b, "duguje"}, std::pair{c, "potrazuje"}})
    ASSERT_TRUE(tb->update(n, [f = field](dbf::record& r) { return r.set_raw(f, "      1x"); }).ok());
  k::stroj::okolina e;
  k::stroj m(t.b.ws(), k::otvaranje{k::vrsta::racun, "kartica", "22100", {a, b, c}, false},
             std::move(e));
  auto o = m.korak(k::otvori{});
  ASSERT_TRUE(o.ok()) << o.error().describe();
  ASSERT_EQ(o->poruke.size(), 1u);
  EXPECT_EQ(o->poruke[0].tekst,
            "Iznos knjiženja u promet.dbf, zapis " + std::to_string(b) +
                ", nije ispravan broj; ovdje se računa kao 0. Takvih zapisa ima 2.");
  EXPECT_EQ(m.pogled().ukupno.duguje, amount("100"));
  EXPECT_EQ(m.pogled().ukupno.potrazuje, amount("0"));
}
