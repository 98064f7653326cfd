#include "ledger/redak.h"

#include <gtest/gtest.h>

#include <variant>

#include "app/activity_log.h"
#include "fixture.h"
#include "ledger/grid.h"
#include "ledger/otvori.h"

using ledger::stupac;
using ledger_testing::day;

using ledger_testing::add_row;

namespace {

// The registers every case starts from.
void registers(app::workspace& ws) {
  add_row(ws, "kpl", {{"racun", "12345"}, {"imerac", "Bez komitenata"}});
  add_row(ws, "kpl", {{"racun", "12000"}, {"imerac", "Kupci"}}, {"komi"});
  add_row(ws, "kpl", {{"racun", "4221"}, {"imerac", "Uredski materijal"}, {"soje", "01"}});
  add_row(
      ws, "kpl",
      {{"racun", "32110"}, {"imerac", "Službena putovanja"}, {"soje", "02"}, {"pozicija", "P7"}});
  add_row(ws, "kpl", {{"racun", "321"}, {"imerac", "Skupina"}});
  add_row(ws, "kpl", {{"racun", "3211"}, {"imerac", "Podskupina"}});
  add_row(ws, "oje", {{"soje", "01"}, {"poje", "Uprava"}});
  add_row(ws, "oje", {{"soje", "02"}, {"poje", "Škola"}});
  add_row(ws, "kom", {{"skom", "7"}, {"komitent", "Papirnica d.o.o."}});
  add_row(ws, "poz", {{"pozicija", "P7"}, {"imepoz", "Putni troškovi"}});
}

// A cell typed: the cursor goes to the column of the current row, then the
// text is accepted.
struct typed {
  stupac kolona;
  std::string tekst;
};
using step = std::variant<typed, ledger::dogadjaj>;

// An open voucher in the posting grid, driven by events.
struct grid {
  ledger_testing::book b;
  ledger::tem h;
  app::scripted_confirmer potvrda;
  std::vector<std::string> questions;  // the Yes/No questions asked
  bool answer = false;
  std::unique_ptr<ledger::unos_stavki> m;
  std::vector<std::string> messages;

  explicit grid(bool network = false) : b(network) {
    registers(b.ws());
    h = b.voucher(1, 1, "", day(2019, 3, 1), "Izvod 1");
  }

  void open() {
    auto o = ledger::otvori(b.ws(), h.recno);
    ASSERT_TRUE(o.ok()) << o.error().describe();
    ledger::unos_stavki::okolina env;
    env.stopu = [this](const std::string& q) { return potvrda.stopu(q, app::pot_ne); };
    env.da_ne = [this](const std::string& q) {
      questions.push_back(q);
      return answer;
    };
    m = std::make_unique<ledger::unos_stavki>(b.ws(), *o, env);
    run(ledger::otvaranje{});
  }

  ledger::odziv run(const ledger::dogadjaj& d) {
    auto r = m->korak(d);
    EXPECT_TRUE(r.ok()) << r.error().describe();
    if (!r.ok()) return {};
    for (const auto& p : r->poruke) messages.push_back(p.tekst);
    return *r;
  }

  void play(const std::vector<step>& steps) {
    for (const auto& s : steps) {
      if (const auto* t = std::get_if<typed>(&s)) {
        run(ledger::na_celiju{m->red(), t->kolona});
        run(ledger::upis{t->tekst});
      } else {
        run(std::get<ledger::dogadjaj>(s));
      }
    }
  }

  // The voucher's lines in the grid's order: account, unit, partner,
  // document, date, debit, credit, order number, line number.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& r : m->retci()) {
      const auto& p = r.stavka;
      out.push_back(p.racun + "|" + p.soje + "|" + p.skom + "|" + p.naziv + "|" +
                    p.datum.to_string() + "|" + p.duguje.to_string(2) + "|" +
                    p.potrazuje.to_string(2) + "|" + p.erbe.normalized().to_string() + "|" +
                    std::to_string(p.rb));
    }
    return out;
  }
};

}  // namespace

TEST(redak, replayed_cursor_moves_give_the_lines_the_rules_make) {
  struct row {
    const char* name;
    std::function<void(settings::record&)> settings;
    std::vector<step> steps;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
  } rows[] = {
      {"completion and the repeated date on a new line",
       [](settings::record&) {},
       {typed{stupac::racun, "12345"}, typed{stupac::duguje, "100"}, ledger::dolje{}},
       {"12345||||01.03.2019|100.00|0.00|1|1", "||||01.03.2019|0.00|0.00|2|2"},
       {}},
      {"the unit is not repeated while its switch is off",
       [](settings::record&) {},
       {typed{stupac::racun, "12345"}, typed{stupac::soje, "02"}, ledger::dolje{}},
       {"12345|02|||01.03.2019|0.00|0.00|1|1", "||||01.03.2019|0.00|0.00|2|2"},
       {}},
      {"switched-on fields are repeated onto a line without an account",
       [](settings::record& s) {
         s.korponsoje = s.korponnaziv = s.korponnapomena = true;
         s.korpondatum = true;
       },
       {typed{stupac::racun, "12345"}, typed{stupac::soje, "02"}, typed{stupac::naziv, "izvod 5"},
        typed{stupac::datum, "15.03.2019"}, ledger::dolje{}},
       {"12345|02||izvod 5|15.03.2019|0.00|0.00|1|1", "|02||izvod 5|15.03.2019|0.00|0.00|2|2"},
       {}},
      {"the account is repeated last, after the fields it would have stopped",
       [](settings::record& s) { s.korponracun = s.korponsoje = true; },
       {typed{stupac::racun, "12345"}, typed{stupac::soje, "02"}, ledger::dolje{}},
       {"12345|02|||01.03.2019|0.00|0.00|1|1", "12345|02|||01.03.2019|0.00|0.00|2|2"},
       {}},
      {"leaving the account takes its default unit and position, every time",
       [](settings::record&) {},
       {typed{stupac::racun, "32110"}, typed{stupac::soje, "01"},
        ledger::na_celiju{0, stupac::racun}, ledger::na_celiju{0, stupac::naziv}},
       {"32110|02|||01.03.2019|0.00|0.00|1|1"},
       {}},
      {"a partner on an account without partners is blanked when its cell is left",
       [](settings::record&) {},
       {typed{stupac::racun, "12345"}, typed{stupac::skom, "7"},
        ledger::na_celiju{0, stupac::naziv}},
       {"12345||||01.03.2019|0.00|0.00|1|1"},
       {}},
      {"a partner on an account that takes one stays",
       [](settings::record&) {},
       {typed{stupac::racun, "12000"}, typed{stupac::skom, "7"},
        ledger::na_celiju{0, stupac::naziv}},
       {"12000||7||01.03.2019|0.00|0.00|1|1"},
       {}},
      {"a repeated partner stays when the cursor never enters its cell",
       [](settings::record& s) { s.korponskom = true; },
       {typed{stupac::racun, "12000"}, typed{stupac::skom, "7"},
        ledger::na_celiju{0, stupac::racun}, ledger::dolje{}, typed{stupac::racun, "12345"},
        ledger::dolje{}},
       {"12000||7||01.03.2019|0.00|0.00|1|1", "12345||7||01.03.2019|0.00|0.00|2|2",
        "||7||01.03.2019|0.00|0.00|3|3"},
       {}},
      {"a date outside the working year is refused and blanked",
       [](settings::record&) {},
       {typed{stupac::datum, "31.12.2018"}},
       {"|||||0.00|0.00|1|1"},
       {"godina nije 2019"}},
      {"an empty date is outside the working year too",
       [](settings::record&) {},
       {typed{stupac::datum, ""}},
       {"|||||0.00|0.00|1|1"},
       {"godina nije 2019"}},
      {"without the year check any date stands",
       [](settings::record& s) { s.kork1 = false; },
       {typed{stupac::datum, "31.12.2018"}},
       {"||||31.12.2018|0.00|0.00|1|1"},
       {}},
      // A refused account is never kept: the line keeps what it had.
      {"minimum level 4 refuses a three-character account as it is typed",
       [](settings::record& s) { s.korminnivo = platform::decimal(1); },
       {typed{stupac::racun, "12345"}, typed{stupac::racun, "321"}},
       {"12345||||01.03.2019|0.00|0.00|1|1"},
       {"minimalna razina knjiženja je postavljena na 4"}},
      {"minimum level 5 refuses a four-character account",
       [](settings::record& s) { s.korminnivo = platform::decimal(2); },
       {typed{stupac::racun, "3211"}, ledger::na_celiju{0, stupac::duguje}},
       {"||||01.03.2019|0.00|0.00|1|1"},
       {"minimalna razina knjiženja je postavljena na 5"}},
      {"letters are no account of the minimum level",
       [](settings::record& s) { s.korminnivo = platform::decimal(2); },
       {typed{stupac::racun, "abc"}},
       {"||||01.03.2019|0.00|0.00|1|1"},
       {"minimalna razina knjiženja je postavljena na 5"}},
      {"minimum level 0 takes any account",
       [](settings::record& s) { s.korminnivo = platform::decimal(3); },
       {typed{stupac::racun, "321"}, ledger::dolje{}},
       {"321||||01.03.2019|0.00|0.00|1|1", "||||01.03.2019|0.00|0.00|2|2"},
       {}},
      {"an amount that is not one is refused and the cell keeps its value",
       [](settings::record&) {},
       {typed{stupac::duguje, "12,5"}, typed{stupac::duguje, "1.2.3"},
        typed{stupac::duguje, "1x0a00,00"}, typed{stupac::potrazuje, "0,005"}},
       {"||||01.03.2019|12.50|0.00|1|1"},
       {"Neispravan iznos: 1.2.3.", "Neispravan iznos: 1x0a00,00.",
        "Iznos može imati najviše dvije decimale: 0,005."}},
      // A date blanked as outside the year is not handed on: the next line
      // gets the last date a line had.
      {"the date repetition never repeats a blanked date",
       [](settings::record&) {},
       {typed{stupac::racun, "12345"}, typed{stupac::datum, "15.03.2019"}, ledger::dolje{},
        typed{stupac::racun, "12000"}, typed{stupac::datum, "31.12.2018"}, ledger::dolje{}},
       {"12345||||15.03.2019|0.00|0.00|1|1", "12000|||||0.00|0.00|2|2",
        "||||15.03.2019|0.00|0.00|3|3"},
       {"godina nije 2019"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    grid g;
    c.settings(g.b.ws().settings);
    g.open();
    g.play(c.steps);
    EXPECT_EQ(g.lines(), c.lines);
    EXPECT_EQ(g.messages, c.messages);
  }
}

TEST(redak, a_refused_account_keeps_the_cursor_in_its_cell) {
  grid g;
  g.b.ws().settings.korminnivo = platform::decimal(1);
  g.answer = true;  // "Želite li zamijeniti račun 321 sa 4221"
  // A short account written before the minimum level was set.
  g.b.posting(g.h.codedok, {.racun = "321", .erbe = "1", .rb = 1});
  g.open();
  // Typed now, it is refused at once and the cursor stays.
  g.run(ledger::na_celiju{0, stupac::racun});
  auto typed_short = g.run(ledger::upis{"32"});
  EXPECT_TRUE(typed_short.odbijeno);
  EXPECT_EQ(g.m->stavka()->racun, "321");
  EXPECT_TRUE(g.questions.empty());
  // The one on file keeps the cursor in its cell when it is left.
  auto o = g.run(ledger::na_celiju{0, stupac::duguje});
  EXPECT_TRUE(o.odbijeno);
  EXPECT_EQ(g.m->kolona(), stupac::racun);
  EXPECT_EQ(g.m->john(), 2);
  // Corrected, the cursor moves on.
  g.play({ledger::dogadjaj(ledger::upis{"4221"})});
  o = g.run(ledger::na_celiju{0, stupac::duguje});
  EXPECT_FALSE(o.odbijeno);
  EXPECT_EQ(g.m->kolona(), stupac::duguje);
  EXPECT_EQ(g.lines(), std::vector<std::string>{"4221|01|||01.03.2019|0.00|0.00|1|1"});
  EXPECT_EQ(g.m->pogled().ime_racuna, "Uredski materijal");
  EXPECT_EQ(g.m->pogled().ime_jedinice, "Uprava");
}

TEST(redak, a_new_line_continues_from_the_previous_line_whatever_lies_below) {
  grid g;
  // Record order: the line numbered 4 and 7 is the last one shown.
  g.b.ws().settings.kortagpromet = platform::decimal(12);
  g.b.posting(g.h.codedok, {.racun = "12345", .duguje = "10", .erbe = "10", .rb = 1});
  g.b.posting(g.h.codedok, {.racun = "12345", .potrazuje = "10", .erbe = "4", .rb = 7});
  g.open();
  g.run(ledger::dno{});
  g.run(ledger::dolje{});
  ASSERT_EQ(g.m->retci().size(), 3u);
  const auto& added = g.m->retci().back().stavka;
  EXPECT_EQ(added.erbe, platform::decimal(5));
  EXPECT_EQ(added.rb, 8);
  EXPECT_EQ(added.codedok, g.h.codedok);
  EXPECT_EQ(added.codepro.size(), 10u);
  EXPECT_EQ(g.m->recno(), added.recno);
}

TEST(redak, replacing_an_account_asks_and_no_keeps_the_old_one) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    grid g;
    g.answer = yes;
    g.open();
    g.play(
        {typed{stupac::racun, "12345"}, typed{stupac::duguje, "5"}, typed{stupac::racun, "12000"}});
    EXPECT_EQ(g.questions, std::vector<std::string>{"Želite li zamijeniti račun 12345 sa 12000"});
    EXPECT_EQ(g.m->stavka()->racun, yes ? "12000" : "12345");
  }
  // Without the check the account is replaced silently.
  grid g;
  g.b.ws().settings.korprovjeripretipkavanjekonta = false;
  g.open();
  g.play(
      {typed{stupac::racun, "12345"}, typed{stupac::duguje, "5"}, typed{stupac::racun, "12000"}});
  EXPECT_TRUE(g.questions.empty());
  EXPECT_EQ(g.m->stavka()->racun, "12000");
}

TEST(redak, the_repetition_is_skipped_once_when_switched_off) {
  grid g;
  g.open();
  g.play({typed{stupac::racun, "12345"}});
  g.b.ws().settings.korponavljaj = false;
  g.play({ledger::dogadjaj(ledger::dolje{})});
  EXPECT_EQ(g.lines().back(), "|||||0.00|0.00|2|2");
  EXPECT_TRUE(g.b.ws().settings.korponavljaj);
  // The next line repeats again, from the last line left that had an account.
  g.play({ledger::dogadjaj(ledger::dolje{})});
  // Its line number continues from that line too; line numbers may repeat.
  EXPECT_EQ(g.lines().back(), "||||01.03.2019|0.00|0.00|3|2");
}

TEST(redak, a_missing_code_opens_the_panel_which_adds_or_clears_the_unit) {
  struct row {
    const char* name;
    stupac kolona;
    const char* code;
    ledger::noviupis vrsta;
    const char* alias;
    stupac next;
  } rows[] = {
      {"account", stupac::racun, "45678", ledger::noviupis::kpl, "kpl", stupac::soje},
      {"unit", stupac::soje, "09", ledger::noviupis::oje, "oje", stupac::skom},
      {"position", stupac::pozicija, "P9", ledger::noviupis::poz, "poz", stupac::racun},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    for (bool add : {true, false}) {
      SCOPED_TRACE(add ? "add" : "X");
      grid g;
      g.open();
      // The line has a unit, which "X" takes away whatever register asked.
      g.play({typed{stupac::soje, "01"}, typed{c.kolona, c.code}});
      g.run(ledger::na_celiju{0, stupac::napomena});
      ASSERT_EQ(g.m->stanje(), ledger::faza::panel);
      ASSERT_TRUE(g.m->panel());
      EXPECT_EQ(g.m->panel()->vrsta, c.vrsta);
      EXPECT_EQ(g.m->panel()->sifra, c.code);
      const size_t before = g.b.ws().tables.get(c.alias)->count();
      if (add) {
        g.run(ledger::panel_upisi{c.code, "Novi zapis"});
        EXPECT_EQ(g.b.ws().tables.get(c.alias)->count(), before + 1);
        EXPECT_EQ(g.m->kolona(), c.next);
        if (c.vrsta != ledger::noviupis::oje) {
          EXPECT_EQ(g.m->stavka()->soje, "01");
        }
      } else {
        g.run(ledger::panel_odustani{});
        EXPECT_EQ(g.b.ws().tables.get(c.alias)->count(), before);
        EXPECT_EQ(g.m->kolona(), stupac::napomena);
        EXPECT_EQ(g.m->stavka()->soje, "");
        // An account the chart lacks is not kept on the line.
        if (c.vrsta == ledger::noviupis::kpl) {
          EXPECT_EQ(g.m->stavka()->racun, "");
        }
      }
      EXPECT_EQ(g.m->stanje(), ledger::faza::u_celiji);
    }
  }
}

// The panel follows the cell's value: a known code typed over the missing
// one takes the panel away, another missing one takes its place, for an
// account and for a unit alike.
TEST(redak, the_panel_follows_the_value_of_its_cell) {
  struct row {
    const char* name;
    stupac kolona;
    const char *missing, *known, *other;
  } rows[] = {{"account", stupac::racun, "88888", "12345", "77777"},
              {"unit", stupac::soje, "09", "02", "08"}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    grid g;
    g.answer = true;  // "Želite li zamijeniti račun ..."
    g.open();
    g.play({typed{c.kolona, c.missing}});
    g.run(ledger::na_celiju{0, stupac::napomena});
    ASSERT_TRUE(g.m->panel());
    EXPECT_EQ(g.m->panel()->sifra, c.missing);
    g.play({typed{c.kolona, c.known}});
    g.run(ledger::na_celiju{0, stupac::napomena});
    EXPECT_FALSE(g.m->panel());
    EXPECT_EQ(g.m->stanje(), ledger::faza::u_celiji);
    g.play({typed{c.kolona, c.other}});
    g.run(ledger::na_celiju{0, stupac::napomena});
    ASSERT_TRUE(g.m->panel());
    EXPECT_EQ(g.m->panel()->sifra, c.other);
  }
}

TEST(redak, an_account_the_chart_lacks_goes_back_to_the_one_before_when_the_panel_is_left) {
  grid g;
  g.answer = true;  // "Želite li zamijeniti račun 12345 sa 88888"
  g.open();
  g.play({typed{stupac::racun, "12345"}, typed{stupac::napomena, "taksa"},
          typed{stupac::racun, "88888"}});
  g.run(ledger::na_celiju{0, stupac::soje});
  ASSERT_TRUE(g.m->panel());
  EXPECT_EQ(g.m->panel()->prije, "12345");
  // Until the panel is left the line holds the typed account, which the exit
  // names as an account outside the chart.
  app::scripted_confirmer leaving;
  ASSERT_TRUE(ledger::izlaz(g.b.ws(), g.h.codedok, leaving).ok());
  EXPECT_EQ(leaving.asked,
            std::vector<std::string>{ledger::pitanje_izvan_knjiga(g.b.ws().settings, {0, 0, 1})});
  g.run(ledger::panel_odustani{});
  EXPECT_EQ(g.m->stavka()->racun, "12345");
  EXPECT_EQ(g.m->stavka()->napomena, "taksa");
  // Nothing of 88888 is left on file.
  auto lines = *ledger::read_voucher(g.b.ws(), g.h.codedok);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].racun, "12345");
}

TEST(redak, an_amount_on_a_line_whose_date_was_refused_is_named_at_the_exit) {
  grid g;
  // Without the date repetition nothing gives the line a date again.
  g.b.ws().settings.korpondatum = false;
  g.open();
  // The date of another year is blanked; the amount typed afterwards stays,
  // and a second line gets an amount and no account.
  g.play({typed{stupac::racun, "12345"}, typed{stupac::datum, "31.12.2018"},
          typed{stupac::duguje, "10"}, ledger::dolje{}, typed{stupac::datum, "15.03.2019"},
          typed{stupac::potrazuje, "10"}});
  EXPECT_EQ(g.lines(), (std::vector<std::string>{"12345|||||10.00|0.00|1|1",
                                                 "||||15.03.2019|0.00|10.00|2|2"}));
  EXPECT_EQ(g.messages, std::vector<std::string>{"godina nije 2019"});
  // Balanced, yet one line would leave every period report and the other
  // would be deleted by the next start-up: the exit says so, with counts.
  app::scripted_confirmer leaving;
  auto out = ledger::izlaz(g.b.ws(), g.h.codedok, leaving);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->zatvori);
  EXPECT_EQ(leaving.asked,
            std::vector<std::string>{ledger::pitanje_izvan_knjiga(g.b.ws().settings, {1, 1, 0})});
  EXPECT_NE(leaving.asked[0].find("1 stavku s iznosom bez datuma"), std::string::npos);
}

TEST(redak, a_partner_missing_from_the_register_opens_the_panel_on_an_account_that_takes_one) {
  grid g;
  g.open();
  g.play({typed{stupac::racun, "12000"}, typed{stupac::skom, "8"}});
  g.run(ledger::na_celiju{0, stupac::naziv});
  ASSERT_TRUE(g.m->panel());
  EXPECT_EQ(g.m->panel()->vrsta, ledger::noviupis::kom);
  g.run(ledger::panel_upisi{"8", "Knjižara"});
  EXPECT_EQ(g.b.ws().tables.get("kom")->count(), 2u);
  EXPECT_EQ(g.m->kolona(), stupac::naziv);
  EXPECT_EQ(g.m->pogled().ime_racuna, "Kupci");
}

TEST(redak, a_locked_voucher_takes_no_value_and_gets_no_new_line) {
  grid g;
  auto tem = g.b.ws().tables.get("tem");
  ASSERT_TRUE(tem->update(g.h.recno, [](auto& r) { return r.set_flag("lokot", true); }).ok());
  g.b.posting(g.h.codedok, {.racun = "12345", .duguje = "10"});
  g.open();
  const auto before = g.lines();
  auto o = g.run(ledger::upis{"12000"});
  EXPECT_TRUE(o.odbijeno);
  EXPECT_EQ(g.messages, std::vector<std::string>{"Temeljnica je zaključana"});
  g.run(ledger::dolje{});
  g.run(ledger::dolje{});
  EXPECT_EQ(g.lines(), before);
  // Nothing was completed either: the line keeps its empty numbers.
  EXPECT_TRUE(g.m->retci().front().stavka.erbe.is_zero());
}

TEST(redak, one_log_line_for_each_line_reached) {
  grid g;
  g.open();
  g.play({typed{stupac::racun, "12345"}, typed{stupac::duguje, "100"},
          typed{stupac::naziv, "izvod"}, ledger::dolje{}, ledger::gore{}});
  auto log = platform::default_env().read_file(
      app::activity_log_path(g.b.data(), platform::default_env().now().day));
  ASSERT_TRUE(log.ok());
  size_t count = 0;
  for (size_t at = log->find("TEMELJNICA.Grid"); at != std::string::npos;
       at = log->find("TEMELJNICA.Grid", at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
  // The line as it stood: code, voucher, number and name, then its fields.
  const auto& first = g.m->retci().front().stavka;
  EXPECT_NE(platform::codepage::cp1250().to_utf8(*log).find(
                "TEMELJNICA.Grid " + first.codepro + " " + first.codedok + " 1 Izvod 1  12345"),
            std::string::npos);
}

TEST(redak, in_network_mode_every_accepted_cell_reaches_the_shared_line) {
  grid g(true);
  g.open();
  g.play({typed{stupac::racun, "12345"}, typed{stupac::duguje, "100"}, ledger::dolje{},
          typed{stupac::racun, "12000"}, typed{stupac::potrazuje, "100"}});
  EXPECT_EQ(g.b.shared_lines(), g.b.local_lines());
  EXPECT_EQ(g.b.shared_lines().size(), 2u);
  EXPECT_TRUE(g.messages.empty());
}

// The mirror looks a shared line up first at its record number, in what it
// read of the shared table before, without asking whether another program
// changed the file since; a line another workstation deleted is therefore
// written over silently. Enabled once the mirror refreshes the shared table
// before that look-up.
TEST(redak, a_line_another_workstation_deleted_is_told_on_the_next_change) {
  grid g(true);
  g.open();
  g.play({typed{stupac::racun, "12345"}, typed{stupac::duguje, "100"}});
  // Another workstation deletes the current line from the shared table:
  // the next typed cell stands locally and says "Greška 4.".
  const std::string code = g.m->stavka()->codepro;
  {
    auto shared = platform::dbf::table::open(
        platform::default_env(), data::table_path(platform::default_env(), g.b.data(), "promet"));
    ASSERT_TRUE(shared.ok());
    for (uint32_t i = 1; i <= (*shared)->count(); ++i)
      if ((*shared)->read(i)->text("codepro") == code) {
        ASSERT_TRUE((*shared)->remove(i).ok());
      }
  }
  g.messages.clear();
  g.play({typed{stupac::naziv, "izvod 3"}});
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].rfind("Greška 4.", 0), 0u);
  EXPECT_EQ(g.m->stavka()->naziv, "izvod 3");
}

TEST(redak, in_network_mode_a_missing_shared_file_is_told_by_its_number) {
  grid g(true);
  g.open();
  g.play({typed{stupac::racun, "12345"}});
  for (const char* ext : {".dbf", ".cdx", ".fpt"})
    (void)platform::default_env().remove(
        platform::join_path(g.b.data(), std::string("promet") + ext));
  struct row {
    const char* name;
    step s;
    const char* message;
  } rows[] = {
      {"a typed cell", typed{stupac::naziv, "izvod"}, "Greška 5."},
      {"a new line", ledger::dogadjaj(ledger::dolje{}), "Greška 8."},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    g.messages.clear();
    g.play({c.s});
    ASSERT_FALSE(g.messages.empty());
    EXPECT_EQ(g.messages[0].rfind(c.message, 0), 0u) << g.messages[0];
  }
}

TEST(redak, deleting_a_line_asks_and_returns_to_the_line_above) {
  struct row {
    const char* name;
    int on;  // row deleted
    const char* answer;
    size_t left;
    int back_to;  // row afterwards
  } rows[] = {
      {"X keeps the line", 1, "X", 3, 1},
      {"the middle line", 1, "Da", 2, 0},
      {"the first line", 0, "Da", 2, 0},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    grid g;
    for (const char* a : {"12345", "12000", "4221"})
      g.b.posting(g.h.codedok, {.racun = a, .duguje = "1"});
    g.potvrda.on_stopu = [&](const std::string&) { return std::string(c.answer); };
    g.open();
    g.run(ledger::na_celiju{c.on, stupac::racun});
    const std::string gone = g.m->stavka()->codepro;
    const std::string account = g.m->stavka()->racun;
    g.run(ledger::brisi_redak{});
    EXPECT_EQ(g.potvrda.asked,
              std::vector<std::string>{"Zaista želite poništiti knjiženje " + account + "?"});
    EXPECT_EQ(g.m->retci().size(), c.left);
    EXPECT_EQ(g.m->red(), c.back_to);
    bool present = false;
    for (const auto& r : g.m->retci()) present = present || r.stavka.codepro == gone;
    EXPECT_EQ(present, std::string(c.answer) != "Da");
  }
}

TEST(redak, deleting_the_only_line_leaves_a_new_empty_one) {
  grid g;
  g.potvrda.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  g.b.ws().settings.korponracun = true;
  g.open();
  g.play({typed{stupac::racun, "12345"}, typed{stupac::duguje, "10"}});
  const std::string gone = g.m->stavka()->codepro;
  g.run(ledger::brisi_redak{});
  ASSERT_EQ(g.m->retci().size(), 1u);
  const auto& fresh = g.m->retci()[0].stavka;
  EXPECT_NE(fresh.codepro, gone);
  EXPECT_EQ(fresh.codedok, g.h.codedok);
  // Entering it repeated nothing, not even the account.
  EXPECT_EQ(fresh.racun, "");
  EXPECT_TRUE(g.b.ws().settings.korponavljaj);
  // The deletion is logged with the line.
  auto log = platform::default_env().read_file(
      app::activity_log_path(g.b.data(), platform::default_env().now().day));
  EXPECT_NE(platform::codepage::cp1250().to_utf8(*log).find("BRIŠI RED. " + gone),
            std::string::npos);
}

TEST(redak, deleting_a_receipt_line_takes_the_payment_off_its_invoice) {
  grid g;
  g.potvrda.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  auto kir = g.b.ws().tables.get("kir");
  auto invoice = kir->blank();
  ASSERT_TRUE(invoice.set_text("codekir", "_KIR000001").ok());
  ASSERT_TRUE(invoice.set_number("placeno", ledger_testing::amount("100")).ok());
  ASSERT_TRUE(kir->append(invoice).ok());
  g.b.posting(g.h.codedok, {.racun = "12000", .duguje = "100"});
  uint32_t receipt = g.b.posting(g.h.codedok, {.racun = "12000", .potrazuje = "100"});
  ASSERT_TRUE(g.b.ws()
                  .tables.get("promet")
                  ->update(receipt, [](auto& r) { return r.set_text("codekir", "_KIR000001"); })
                  .ok());
  g.open();
  g.run(ledger::na_celiju{1, stupac::racun});
  g.run(ledger::brisi_redak{});
  ASSERT_EQ(g.m->retci().size(), 1u);
  EXPECT_EQ(g.m->red(), 0);
  EXPECT_TRUE(kir->read(1)->number("placeno").is_zero());
}

TEST(redak, inserting_and_moving_lines_work_in_the_order_of_numbers) {
  grid g;
  for (const char* e : {"1", "1.5", "4"})
    g.b.posting(g.h.codedok, {.racun = "12345", .naziv = std::string("d") + e, .erbe = e});
  g.open();
  // "pomakni dolje" on the middle line: 1, 3, 2.
  g.run(ledger::na_celiju{1, stupac::naziv});
  g.run(ledger::pomakni_redak{+1});
  std::vector<std::string> order;
  for (const auto& r : g.m->retci()) order.push_back(r.stavka.naziv);
  EXPECT_EQ(order, (std::vector<std::string>{"d1", "d4", "d1.5"}));
  EXPECT_EQ(g.m->stavka()->naziv, "d1.5");
  EXPECT_EQ(g.b.ws().settings.kortagpromet, platform::decimal(1));

  // "umetni iznad" on it: the new line stands between, takes the previous
  // line's date, document and description and gets the cursor.
  g.run(ledger::umetni_redak{false});
  order.clear();
  for (const auto& r : g.m->retci()) order.push_back(r.stavka.naziv);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], "d1");
  EXPECT_EQ(order[1], "d4");
  EXPECT_EQ(order[3], "d1.5");
  EXPECT_EQ(g.m->red(), 2);
  EXPECT_EQ(g.m->kolona(), stupac::racun);
  EXPECT_EQ(g.m->stavka()->erbe, ledger_testing::amount("2.5"));
  // The previous line when the button was pressed was the first one.
  EXPECT_EQ(g.m->stavka()->naziv, "d1");
}

TEST(redak, the_order_list_and_the_return_after_a_window) {
  grid g;
  g.b.posting(g.h.codedok, {.racun = "32110", .erbe = "1"});
  g.b.posting(g.h.codedok, {.racun = "12000", .erbe = "2"});
  g.b.posting(g.h.codedok, {.racun = "12345", .erbe = "3"});
  g.open();
  const uint32_t on = g.m->recno();
  // By account: the line stays current in its new place.
  g.run(ledger::odabir_poretka{2});
  EXPECT_EQ(g.m->recno(), on);
  EXPECT_EQ(g.m->red(), 2);
  EXPECT_EQ(g.m->pogled().natpis, "saldo konta 32110");

  // The picker returns to the line it was opened on, whatever another
  // window did to the voucher's lines meanwhile.
  g.b.ws().settings.kortagpromet = platform::decimal(1);
  ledger::unos_stavki::okolina env;
  int opened = 0;
  env.izbornik = [&](app::workspace& ws,
                     const app::pick_request&) -> std::optional<app::pick_answer> {
    ++opened;
    // Meanwhile a line without an order number joins the voucher, so the
    // lines are numbered again when the grid shows them.
    auto t = ws.tables.get("promet");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codedok", g.h.codedok).ok());
    EXPECT_TRUE(r.set_number("erbe", platform::decimal(0)).ok());
    EXPECT_TRUE(ledger::insert_posting(ws, r).ok());
    return std::nullopt;
  };
  auto o = ledger::otvori(g.b.ws(), g.h.recno);
  ASSERT_TRUE(o.ok());
  ledger::unos_stavki m(g.b.ws(), *o, env);
  ASSERT_TRUE(m.korak(ledger::otvaranje{}).ok());
  ASSERT_TRUE(m.korak(ledger::na_celiju{1, stupac::racun}).ok());
  const std::string code = m.stavka()->codepro;
  ASSERT_TRUE(m.korak(ledger::izbor{}).ok());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(m.stavka()->codepro, code);
  EXPECT_EQ(m.retci().size(), 4u);
  EXPECT_EQ(m.old_codepro(), code);
}
