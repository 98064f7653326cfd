/*
 * Replays cursor moves and typed cells on a voucher and checks the lines the grid adds by itself.
 * Each test builds a `rules` fixture holding a book, a voucher and the counter-account tables,
 * prepares settings or postings, calls `open()`, and then sends events through `run()`. Leaving a
 * line downwards can start the 4-2 or 1-9-6 rule, while `protustavka` adds the bank line. Results
 * are read back as text from `lines()`, as the collected messages, and as a balance taken from the
 * tables.
 */
#include "ledger/protu.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger/redak.h"

using ledger::stupac;
using ledger_testing::day;

using ledger_testing::add_row;

namespace {

// A voucher in the grid with the counter-posting tables of the examples:
// 4221 with 2422; 1671, 9671, 6615; and rows whose counter account is
// missing (4222 without its class-2 account, 1672 without its class-6
// account).
struct rules {
  // The grid `m` is built on `b.ws()` and members are destroyed in reverse order, so `b` has to
  // stay declared before `m`.
  ledger_testing::book b;
  ledger::tem h;
  // Null until `open()`; `run()`, `type()` and `lines()` dereference it, so `open()` comes first
  // in every test.
  std::unique_ptr<ledger::unos_stavki> m;
  std::vector<std::string> messages;

  explicit rules(bool network = false) : b(network) {
    auto& ws = b.ws();
    // Choice 1 means a minimum level of four characters, which the four-digit accounts below just
    // satisfy. A higher level would refuse them as they are typed.
    ws.settings.korminnivo = platform::decimal(1);
    ws.settings.kor42 = ws.settings.kor169 = true;
    // Sorts the grid by order number, so an added line numbered 1.1 shows between 1 and 2. The row
    // indexes expected in the tests rest on this.
    ws.settings.kortagpromet = platform::decimal(1);
    // An account missing from the chart would open the new-entry panel when its cell is left, and
    // the move down would not simply reach the rules.
    for (const char* a : {"4221", "4222", "2422", "1671", "1672", "9671", "9672", "6615", "1234"})
      add_row(ws, "kpl", {{"racun", a}, {"imerac", std::string("konto ") + a}});
    add_row(ws, "kpl", {{"racun", "11121"}, {"imerac", "Žiro račun"}});
    add_row(ws, "oje", {{"soje", "01"}, {"poje", "Uprava"}});
    add_row(ws, "pr42", {{"konto4", "4221"}, {"konto2", "2422"}});
    add_row(ws, "pr42", {{"konto4", "4222"}, {"konto2", ""}});
    add_row(ws, "pr169", {{"konto1", "1671"}, {"konto9", "9671"}, {"konto6", "6615"}});
    add_row(ws, "pr169", {{"konto1", "1672"}, {"konto9", "9672"}, {"konto6", ""}});
    h = b.voucher(1, 1, "", day(2019, 3, 1), "Nalog");
  }

  // Postings and settings are put in place before this call. On an empty voucher the opening event
  // leaves a line ready, so tests can type at once.
  void open() {
    auto o = ledger::otvori(b.ws(), h.recno);
    ASSERT_TRUE(o.ok()) << o.error().describe();
    m = std::make_unique<ledger::unos_stavki>(b.ws(), *o, ledger::unos_stavki::okolina{});
    run(ledger::otvaranje{});
  }

  // Messages pile up over all events of a test, so comparing `messages` at the end also shows that
  // no earlier step reported anything.
  void run(const ledger::dogadjaj& d) {
    auto r = m->korak(d);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    for (const auto& p : r->poruke) messages.push_back(p.tekst);
  }

  // Moves within the current row, so changing the column leaves the previous cell but not the
  // line, and no counter-posting rule starts.
  void type(stupac s, const std::string& text) {
    run(ledger::na_celiju{m->red(), s});
    run(ledger::upis{text});
  }

  // Account, debit, credit, order and line number, and the link: "self"
  // for the line's own code, "of N" for the code of line N (1-based in the
  // grid's order), empty when none.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    const auto& rows = m->retci();
    for (const auto& r : rows) {
      const auto& p = r.stavka;
      std::string link;
      // A link that matches no line of the grid stays "?", so a dangling code shows up in the
      // comparison instead of passing as empty.
      if (!p.veza.empty()) {
        link = "?";
        if (p.veza == p.codepro) link = "self";
        // The record number keeps a line from counting as its own source. A line whose link is
        // another line's code becomes "of N", which would also replace "self" if two lines shared
        // one code.
        for (size_t i = 0; i < rows.size(); ++i)
          if (rows[i].stavka.codepro == p.veza && rows[i].stavka.recno != p.recno)
            link = "of " + std::to_string(i + 1);
      }
      // Amounts are printed with two decimals, but the order number is normalized, so 1.10 and 1.1
      // compare equal.
      out.push_back(p.racun + "|" + p.duguje.to_string(2) + "|" + p.potrazuje.to_string(2) + "|" +
                    p.erbe.normalized().to_string() + "|" + std::to_string(p.rb) + "|" + link);
    }
    return out;
  }

  platform::decimal balance() const {
    // Totals are read from the tables by voucher code, not from the grid's rows, so this checks
    // what was written. Debit counts as plus: a lone credit of 1000 gives -1000. The cast is
    // needed because this method is const and `ws()` is called on a non-const book.
    return ledger::voucher_totals(const_cast<ledger_testing::book&>(b).ws(), h.codedok)->saldo();
  }
};

}  // namespace

// The 4-2 rule inserts its line before the empty one (1.1 between 1 and 2) and links the source to
// itself, even when the pair is incomplete. The 1-9-6 rule fills the empty line (2), inserts the
// third below it (2.1) and leaves the source unlinked. The cursor ends on the last automatic line.
// A class-1 credit of 500 gives -500 + 500 - 500 = -500, so such a triple keeps the balance of the
// typed line, whereas a class-1 debit of 300 is cancelled to 0.
TEST(protu, leaving_a_line_downwards_adds_its_counter_postings) {
  struct row {
    const char* name;
    const char* account;
    const char* debit;
    const char* credit;
    std::vector<std::string> lines;
    int cursor;  // row of the cursor afterwards
    std::vector<std::string> messages;
    const char* balance;  // of the voucher afterwards
  } rows[] = {
      {"4-2: a debit on 4221 adds a credit on 2422 after it",
       "4221",
       "1000",
       "",
       {"4221|1000.00|0.00|1|1|self", "2422|0.00|1000.00|1.1|2|of 1", "|0.00|0.00|2|2|"},
       1,
       {},
       "0"},
      {"4-2: a credit adds nothing",
       "4221",
       "",
       "1000",
       {"4221|0.00|1000.00|1|1|", "|0.00|0.00|2|2|"},
       1,
       {},
       "-1000"},
      {"4-2: a pair without its class-2 account is reported and writes nothing",
       "4222",
       "1000",
       "",
       {"4222|1000.00|0.00|1|1|self", "|0.00|0.00|2|2|"},
       1,
       {"U tablici pr42 za konto 4222 nije upisan konto u stupcu 2; automatsko knjiženje nije "
        "upisano."},
       "1000"},
      {"1-9-6: a class-1 credit turns the empty line into 9671 and adds 6615 below",
       "1671",
       "",
       "500",
       {"1671|0.00|500.00|1|1|", "9671|500.00|0.00|2|2|of 1", "6615|0.00|500.00|2.1|3|of 1"},
       2,
       {},
       "-500"},
      {"1-9-6: a class-1 debit gives a class-9 credit and a class-6 line without amount",
       "1671",
       "300",
       "",
       {"1671|300.00|0.00|1|1|", "9671|0.00|300.00|2|2|of 1", "6615|0.00|0.00|2.1|3|of 1"},
       2,
       {},
       "0"},
      {"1-9-6: a class-6 credit adds class-1 credit and class-9 debit",
       "6615",
       "",
       "200",
       {"6615|0.00|200.00|1|1|", "1671|0.00|200.00|2|2|of 1", "9671|200.00|0.00|2.1|3|of 1"},
       2,
       {},
       "-200"},
      {"1-9-6: a class-6 debit adds nothing",
       "6615",
       "200",
       "",
       {"6615|200.00|0.00|1|1|", "|0.00|0.00|2|2|"},
       1,
       {},
       "200"},
      {"1-9-6: a class-9 debit adds class-1 and class-6 credits",
       "9671",
       "80",
       "",
       {"9671|80.00|0.00|1|1|", "1671|0.00|80.00|2|2|of 1", "6615|0.00|80.00|2.1|3|of 1"},
       2,
       {},
       "-80"},
      {"1-9-6: a triple without its class-6 account is reported and writes nothing",
       "1672",
       "",
       "500",
       {"1672|0.00|500.00|1|1|", "|0.00|0.00|2|2|"},
       1,
       {"U tablici pr169 za konto 1672 nije upisan konto u stupcu 6; automatsko knjiženje nije "
        "upisano."},
       "-500"},
      {"no table row: nothing",
       "1234",
       "",
       "500",
       {"1234|0.00|500.00|1|1|", "|0.00|0.00|2|2|"},
       1,
       {},
       "-500"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // A fresh book for each case, since lines and messages of one case would otherwise count in
    // the next.
    rules g;
    g.open();
    g.type(stupac::racun, c.account);
    if (*c.debit) g.type(stupac::duguje, c.debit);
    if (*c.credit) g.type(stupac::potrazuje, c.credit);
    g.run(ledger::dolje{});
    EXPECT_EQ(g.lines(), c.lines);
    EXPECT_EQ(g.m->red(), c.cursor);
    EXPECT_EQ(g.messages, c.messages);
    // A rule that writes nothing leaves the voucher as the typed line does.
    EXPECT_EQ(g.balance(), ledger_testing::amount(c.balance));
  }
}

TEST(protu, the_automatic_lines_copy_the_source_and_are_added_once) {
  rules g;
  g.open();
  g.type(stupac::racun, "4221");
  g.type(stupac::naziv, "ura 15");
  g.type(stupac::datum, "15.03.2019");
  g.type(stupac::napomena, "papir");
  g.type(stupac::duguje, "1000,00");
  g.run(ledger::dolje{});
  ASSERT_EQ(g.m->retci().size(), 3u);
  // Copies, not references: the events below change the grid's rows, and the record number of the
  // first automatic line is still needed at the end.
  const ledger::promet source = g.m->retci()[0].stavka;
  const ledger::promet automatic = g.m->retci()[1].stavka;
  EXPECT_EQ(automatic.racun, "2422");
  EXPECT_EQ(automatic.soje, "");
  EXPECT_EQ(automatic.naziv, "ura 15");
  EXPECT_EQ(automatic.datum, day(2019, 3, 15));
  EXPECT_EQ(automatic.napomena, "papir");
  EXPECT_EQ(automatic.veza, source.codepro);
  EXPECT_EQ(source.veza, source.codepro);
  // The cursor stands on the automatic line; going back up to the source
  // and down again adds nothing.
  EXPECT_EQ(g.m->recno(), automatic.recno);
  g.run(ledger::gore{});
  g.run(ledger::dolje{});
  EXPECT_EQ(g.m->retci().size(), 3u);
  // Deleting the automatic line lets the rule add it again.
  ASSERT_TRUE(ledger::remove_posting(g.b.ws(), automatic.recno).ok());
  // The line was removed directly in the tables, so the grid is activated before it moves. `vrh`
  // then puts the cursor on the source, and the step down leaves it again.
  g.run(ledger::aktivacija{});
  g.run(ledger::vrh{});
  g.run(ledger::dolje{});
  EXPECT_EQ(g.m->retci().size(), 3u);
  EXPECT_EQ(g.m->retci()[1].stavka.racun, "2422");
  // A different record number proves that a new line was written and the deleted one is not merely
  // still shown.
  EXPECT_NE(g.m->retci()[1].stavka.recno, automatic.recno);
}

TEST(protu, an_existing_line_with_an_amount_is_never_made_the_automatic_line) {
  for (const char* name : {"amount", "account"}) {
    SCOPED_TRACE(name);
    rules g;
    g.b.posting(g.h.codedok, {.racun = "1671", .potrazuje = "500", .erbe = "1", .rb = 1});
    if (std::string(name) == "amount")
      g.b.posting(g.h.codedok, {.racun = "", .duguje = "7", .erbe = "2", .rb = 2});
    else
      g.b.posting(g.h.codedok, {.racun = "1234", .erbe = "2", .rb = 2});
    g.open();
    // Taken after opening, so anything the grid completes on entry is already in it and a later
    // difference can come only from the rule.
    const auto before = g.lines()[1];
    g.run(ledger::dolje{});
    auto lines = g.lines();
    ASSERT_EQ(lines.size(), 4u);
    // Both lines squeeze in between 1 and 2 as 1.1 and 1.2, unlike the case of an empty next line,
    // which would itself become 9671 with number 2.
    EXPECT_EQ(lines[1], "9671|500.00|0.00|1.1|2|of 1");
    EXPECT_EQ(lines[2], "6615|0.00|500.00|1.2|3|of 1");
    EXPECT_EQ(lines[3], before);
    EXPECT_EQ(g.m->red(), 2);
  }
}

TEST(protu, automatic_lines_moves_up_and_sideways_start_no_rule) {
  rules g;
  // An automatic line of another source: its link is set.
  g.b.posting(g.h.codedok, {.racun = "1234", .erbe = "1", .rb = 1});
  uint32_t linked =
      g.b.posting(g.h.codedok, {.racun = "1671", .potrazuje = "500", .erbe = "2", .rb = 2});
  // The link is written straight into the record. Without it, this 1671 credit of 500 would be a
  // source and add two lines when left downwards.
  ASSERT_TRUE(g.b.ws()
                  .tables.get("promet")
                  ->update(linked, [](auto& r) { return r.set_text("veza", "_OTHER0001"); })
                  .ok());
  g.b.posting(g.h.codedok, {.racun = "6615", .potrazuje = "200", .erbe = "3", .rb = 3});
  g.open();
  // Down from the first line onto the linked one, down from the linked one:
  // neither the 12345 line nor the linked line is a source.
  g.run(ledger::dolje{});
  g.run(ledger::dolje{});
  // Up from the 6615 line, and sideways on it.
  g.run(ledger::na_celiju{2, stupac::duguje});
  // Left downwards, the 6615 credit of 200 would add two lines; going up must not. The count at
  // the end catches a rule started by any of these moves.
  g.run(ledger::gore{});
  g.run(ledger::na_celiju{1, stupac::racun});
  EXPECT_EQ(g.m->retci().size(), 3u);
}

TEST(protu, the_bank_line_takes_the_opposite_of_the_document) {
  rules g;
  g.b.posting(g.h.codedok,
              {.racun = "1234", .duguje = "300", .naziv = "izvod 1", .erbe = "1", .rb = 1});
  g.b.posting(g.h.codedok,
              {.racun = "1234", .potrazuje = "100", .naziv = "izvod 1", .erbe = "2", .rb = 5});
  // Another document, so its 50 stays out of the sums. Its line number 2 is below the 5 of the
  // line before, so the next number must come from the highest, not from the last line.
  g.b.posting(g.h.codedok,
              {.racun = "1234", .duguje = "50", .naziv = "izvod 2", .erbe = "3", .rb = 2});
  g.open();
  g.run(ledger::protustavka{});
  g.run(ledger::protustavka{});
  auto lines = g.lines();
  ASSERT_EQ(lines.size(), 5u);
  // The lines of "izvod 1" hold debit 300 and credit 100, and the bank line swaps them. Order
  // number goes from highest 3 to 5, line number from highest 5 to 6.
  EXPECT_EQ(lines[3], "11121|100.00|300.00|5|6|");
  // Each press starts after the voucher's highest number again.
  EXPECT_EQ(lines[4], "11121|400.00|400.00|7|7|");
  // The second press also counts the first bank line, which carries the same document: debit 300 +
  // 100 and credit 100 + 300 give 400 on both sides.
  const auto& bank = g.m->retci()[3].stavka;
  EXPECT_EQ(bank.napomena, "promet");
  EXPECT_EQ(bank.naziv, "izvod 1");
  EXPECT_EQ(bank.imerac, "Žiro račun");
  EXPECT_EQ(bank.datum, day(2019, 3, 1));
  // The cursor stays on the line it was on.
  EXPECT_EQ(g.m->red(), 0);
}

TEST(protu, the_bank_line_by_unit_and_position) {
  rules g;
  // With this switch one press writes a bank line for each unit and position found instead of a
  // single one.
  g.b.ws().settings.korprometjedpoz = true;
  g.b.posting(g.h.codedok, {.racun = "1234",
                            .duguje = "100",
                            .soje = "01",
                            .naziv = "izvod",
                            .pozicija = "P1",
                            .erbe = "1"});
  g.b.posting(g.h.codedok,
              {.racun = "1234", .potrazuje = "40", .soje = "02", .naziv = "izvod", .erbe = "2"});
  // Same unit and position as the first line but not next to it; both must land in one group,
  // debit 100 and credit 10.
  g.b.posting(g.h.codedok, {.racun = "1234",
                            .potrazuje = "10",
                            .soje = "01",
                            .naziv = "izvod",
                            .pozicija = "P1",
                            .erbe = "3"});
  g.open();
  g.run(ledger::protustavka{});
  ASSERT_EQ(g.m->retci().size(), 5u);
  const auto& a = g.m->retci()[3].stavka;
  const auto& b = g.m->retci()[4].stavka;
  EXPECT_EQ(
      a.soje + "|" + a.pozicija + "|" + a.duguje.to_string(2) + "|" + a.potrazuje.to_string(2),
      "01|P1|10.00|100.00");
  EXPECT_EQ(
      b.soje + "|" + b.pozicija + "|" + b.duguje.to_string(2) + "|" + b.potrazuje.to_string(2),
      "02||40.00|0.00");
  // Debits are 100 + 10 + 40 and credits 40 + 10 + 100, so both sides reach 150.
  EXPECT_TRUE(g.balance().is_zero());
}

TEST(protu, the_bank_line_needs_an_account_and_an_open_voucher) {
  {
    rules g;
    g.b.ws().settings.korracziro = " ";  // blanks alone name no account
    g.b.posting(g.h.codedok, {.racun = "1234", .duguje = "300", .naziv = "izvod 1"});
    g.open();
    g.run(ledger::protustavka{});
    EXPECT_EQ(g.m->retci().size(), 1u);
    EXPECT_EQ(g.messages, std::vector<std::string>{ledger::nema_ziro_racuna});
  }
  {
    rules g;
    // Locked in the table before `open()`, so the grid meets a header that is already locked.
    ASSERT_TRUE(g.b.ws()
                    .tables.get("tem")
                    ->update(g.h.recno, [](auto& r) { return r.set_flag("lokot", true); })
                    .ok());
    g.b.posting(g.h.codedok, {.racun = "1234", .duguje = "300", .naziv = "izvod 1"});
    g.open();
    g.run(ledger::protustavka{});
    EXPECT_EQ(g.m->retci().size(), 1u);
    EXPECT_EQ(g.messages, std::vector<std::string>{"Temeljnica je zaključana"});
  }
}

TEST(protu, in_network_mode_the_automatic_lines_reach_the_shared_table) {
  rules g(true);
  g.open();
  g.type(stupac::racun, "1671");
  g.type(stupac::potrazuje, "500");
  g.run(ledger::dolje{});
  g.run(ledger::protustavka{});
  // Covers lines nobody typed: the two of the 1-9-6 rule and the bank line must be in the shared
  // table just as in the local one.
  EXPECT_EQ(g.b.shared_lines(), g.b.local_lines());
}
