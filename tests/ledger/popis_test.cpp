/*
 * Exercises the voucher list and what is done from it: numbering, creating, editing, locking,
 * copying, searching and totalling vouchers. Each test builds its own `ledger_testing::book`,
 * fills it with vouchers and postings, then calls the `ledger` functions on the workspace
 * `b.ws()`. The settings in that workspace are shared state: `korvrstatem` and `korportem` decide
 * what the list shows and in what order, and numbering, bulk locking and the search's landing
 * place follow the restriction too. Tests that loop over `network` repeat the same steps with a
 * shared table beside the local copy. Failures of a shared write come back as messages in a
 * successful result, so those tests look at both.
 */
#include "ledger/popis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/activity_log.h"
#include "app/working_year.h"
#include "data/dataset.h"
#include "fixture.h"
#include "ledger/brisi.h"
#include "ledger/novi.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "ledger/trazi.h"
#include "platform/codepage.h"

using ledger_testing::amount;
using ledger_testing::day;

namespace {

// Keeps the order of the rows, so one comparison with a list of numbers covers both which vouchers
// are shown and how they are sorted.
std::vector<int64_t> numbers(const std::vector<ledger::redak_popisa>& rows) {
  std::vector<int64_t> out;
  for (const auto& r : rows) out.push_back(r.temeljnica.brojtem);
  return out;
}

}  // namespace

// The four vouchers differ in number, kind, date and name so that each order gives a distinct
// sequence. The arguments of `voucher` are number, kind, code, date and name.
TEST(popis, the_kind_restriction_and_order_with_counts_and_balances) {
  ledger_testing::book b;
  auto v1 = b.voucher(3, 1, "", day(2019, 2, 1), "Banka");
  auto v2 = b.voucher(1, 2, "", day(2019, 3, 1), "Blagajna");
  auto v3 = b.voucher(2, 1, "", day(2019, 1, 1), "Čarape");
  b.voucher(9, 25, "", day(2019, 4, 1), "Nepoznata vrsta");
  // v1 ends with 10.50 - 4 = 6.50, v3 balances to zero with two postings, and v2 has none yet.
  // That separates a zero balance from a voucher without postings.
  b.posting(v1.codedok, {.racun = "1000", .duguje = "10.50"});
  b.posting(v1.codedok, {.racun = "2000", .potrazuje = "4"});
  b.posting(v3.codedok, {.racun = "1000", .duguje = "1"});
  b.posting(v3.codedok, {.racun = "2000", .potrazuje = "1"});
  // `korvrstatem` is one higher than the kind it selects, with 1 meaning no restriction: 2 shows
  // kind 1 (vouchers 2 and 3), 4 shows kind 3, which nobody has here. `korportem` goes in pairs: 1
  // and 2 by number, 3 and 4 by date, 5 and 6 by name. Number and date start with the descending
  // order, name with the ascending one.
  struct row {
    int korvrstatem, korportem;
    std::vector<int64_t> shown;
  } rows[] = {
      {1, 1, {9, 3, 2, 1}},
      {1, 2, {1, 2, 3, 9}},
      {1, 3, {9, 1, 3, 2}},
      {1, 4, {2, 3, 1, 9}},
      // Croatian letter order: "Č" after "C" and before "D".
      {1, 5, {3, 1, 2, 9}},
      {1, 6, {9, 2, 1, 3}},
      {2, 2, {2, 3}},
      {3, 2, {1}},
      {4, 2, {}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE("korvrstatem " + std::to_string(c.korvrstatem) + ", korportem " +
                 std::to_string(c.korportem));
    b.ws().settings.korvrstatem = platform::decimal(c.korvrstatem);
    b.ws().settings.korportem = platform::decimal(c.korportem);
    auto got = ledger::popis(b.ws());
    ASSERT_TRUE(got.ok()) << got.error().describe();
    EXPECT_EQ(numbers(*got), c.shown);
  }
  // Back to the unrestricted list by ascending number, because the indexes below depend on it: row
  // 0 is voucher 1 (v2), row 1 is voucher 2 (v3), row 2 is voucher 3 (v1).
  b.ws().settings.korvrstatem = platform::decimal(1);
  b.ws().settings.korportem = platform::decimal(2);
  auto got = ledger::popis(b.ws());
  ASSERT_TRUE(got.ok());
  EXPECT_EQ((*got)[0].stavki, 0);
  EXPECT_EQ((*got)[1].stavki, 2);
  EXPECT_EQ((*got)[1].saldo, platform::decimal());
  EXPECT_EQ((*got)[2].stavki, 2);
  EXPECT_EQ((*got)[2].saldo, amount("6.50"));
  EXPECT_EQ((*got)[2].duguje, amount("10.50"));
  // The counts follow every write, whoever makes it.
  b.posting(v2.codedok, {.racun = "1000", .duguje = "3"});
  // `got` holds the rows of the earlier call, so the list has to be asked for again to see the
  // posting just added.
  got = ledger::popis(b.ws());
  EXPECT_EQ((*got)[0].stavki, 1);
  EXPECT_EQ((*got)[0].saldo, platform::decimal(3));
  EXPECT_EQ(ledger::natpis_vrste(b.ws().settings, 3), "3 - ura");
  EXPECT_EQ(ledger::natpis_vrste(b.ws().settings, 0), "sve");
}

// The proposed number is the highest one in scope plus 1, not the last one added plus 1: kind 6
// got 7 before 5, and the proposal is 8. A kind without vouchers starts at 1. With `kornovitemsve`
// the scope is the whole book, so 40 gives 41, while the preselected kind still follows the
// restriction.
TEST(popis, the_next_number_follows_the_restriction_unless_always_over_all) {
  ledger_testing::book b;
  b.voucher(40, 1);
  b.voucher(7, 6);
  b.voucher(5, 6);
  struct row {
    int korvrstatem;
    bool kornovitemsve;
    int64_t number;
    int64_t preselected;
  } rows[] = {
      {1, false, 41, 1},
      {7, false, 8, 6},
      {7, true, 41, 6},
      {4, false, 1, 3},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE("korvrstatem " + std::to_string(c.korvrstatem));
    b.ws().settings.korvrstatem = platform::decimal(c.korvrstatem);
    b.ws().settings.kornovitemsve = c.kornovitemsve;
    // `novi` only prepares a draft. The first and the third row both expect 41, which would fail
    // if an earlier call had stored a voucher under that number.
    auto m = ledger::novi(b.ws());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m->brojtem, c.number);
    EXPECT_EQ(m->vrstatem, c.preselected);
    EXPECT_EQ(m->codedok.size(), 8u);
    EXPECT_EQ(m->datumtem, b.ws().env().now().day);
  }
}

// `dalje` writes the picked kind into the draft and says where the work continues (`kamo`), for
// which book (`knjiga`), and with what message (`poruka`). An empty message is what `built` stands
// for. Book 0 goes with the hand-overs that are not to an invoice book.
TEST(popis, the_kind_picked_decides_the_hand_over) {
  ledger_testing::book b;
  struct row {
    int64_t kind;
    ledger::predaja where;
    int book;
    bool built;
  } rows[] = {
      {1, ledger::predaja::novitem, 0, true},    {2, ledger::predaja::noviizbl, 0, true},
      {8, ledger::predaja::noviizbl1, 0, true}, {3, ledger::predaja::noviizkur, 1, true},
      {4, ledger::predaja::noviizkir, 1, true}, {14, ledger::predaja::novitem, 0, true},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    auto m = ledger::novi(b.ws());
    ASSERT_TRUE(m.ok());
    auto o = ledger::dalje(b.ws(), *m, c.kind);
    EXPECT_EQ(o.kamo, c.where);
    EXPECT_EQ(o.knjiga, c.book);
    EXPECT_EQ(o.poruka.empty(), c.built);
    EXPECT_EQ(m->vrstatem, c.kind);
  }
  // Kind 5 set to behaviour 7: incoming book 3, kept in the settings.
  b.ws().settings.korttv05 = platform::decimal(7);
  // A fresh draft is taken after the setting changes. Kind 5 then hands over to `noviizkur` as
  // kind 3 does above, so the target depends on the configured behaviour and not on the kind's
  // number alone.
  auto m = ledger::novi(b.ws());
  auto o = ledger::dalje(b.ws(), *m, 5);
  EXPECT_EQ(o.kamo, ledger::predaja::noviizkur);
  EXPECT_EQ(b.ws().settings.korvrstakur, platform::decimal(3));
}

TEST(popis, a_plain_voucher_is_written_only_with_a_number) {
  ledger_testing::book b;
  auto m = ledger::novi(b.ws());
  ASSERT_TRUE(m.ok());
  (void)ledger::dalje(b.ws(), *m, 1);
  // Overwrites the number `novi` proposed, to stand for a user who cleared it.
  m->brojtem = 0;
  auto none = ledger::oknovitem(b.ws(), *m);
  // The result has two levels: `ok()` tells that nothing failed, the optional inside tells whether
  // a voucher was written. A missing number is a refusal and not an error, so the outer level
  // succeeds and the table stays empty.
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  EXPECT_EQ(b.ws().tables.get("tem")->count(), 0u);
  // The same draft is used again after the refusal. It keeps its code, which the stored header
  // must carry below.
  m->brojtem = 4;
  m->imetem = "Izvod 4";
  m->tduguje = amount("1000");
  auto made = ledger::oknovitem(b.ws(), *m);
  ASSERT_TRUE(made.ok());
  ASSERT_TRUE(made->has_value());
  EXPECT_TRUE(m->okej);
  auto h = ledger::read_tem(b.ws(), (*made)->recno);
  // Read back from the table by record number, so these lines test what was stored and not the
  // draft in memory.
  EXPECT_EQ(h->codedok, m->codedok);
  EXPECT_EQ(h->tduguje, amount("1000"));
  EXPECT_FALSE(h->lokot);
  // The warning depends on the year of the date alone: 5 May 2018 gets the text, the same day of
  // 2019 an empty string.
  EXPECT_EQ(app::upozorenje_godine(b.ws().settings, day(2018, 5, 5)), "godina nije 2019");
  EXPECT_EQ(app::upozorenje_godine(b.ws().settings, day(2019, 5, 5)), "");
}

TEST(popis, header_edits_and_locking_all_that_the_list_shows) {
  ledger_testing::book b;
  auto a = b.voucher(1, 2);
  auto c = b.voucher(2, 1);
  // The setters address the header by record number, so they work although `a` and `c` are copies
  // taken before the edits and still hold the old values.
  ASSERT_TRUE(ledger::upisi_broj(b.ws(), a.recno, 77).ok());
  ASSERT_TRUE(ledger::upisi_opis(b.ws(), a.recno, "Blagajna ožujak").ok());
  ASSERT_TRUE(ledger::upisi_vrstu(b.ws(), c.recno, 25).ok());
  auto h = ledger::read_tem(b.ws(), a.recno);
  EXPECT_EQ(h->brojtem, 77);
  EXPECT_EQ(h->imetem, "Blagajna ožujak");
  EXPECT_EQ(ledger::read_tem(b.ws(), c.recno)->vrstatem, 25);

  b.ws().settings.korvrstatem = platform::decimal(3);  // kind 2
  // Bulk locking follows the list's restriction: `a` of kind 2 is locked while `c`, moved to kind
  // 25 above, is not shown and stays open. With `korvrstatem` 1 it is reached as well.
  ASSERT_TRUE(ledger::zakljucaj_sve(b.ws(), true).ok());
  EXPECT_TRUE(ledger::read_tem(b.ws(), a.recno)->lokot);
  EXPECT_FALSE(ledger::read_tem(b.ws(), c.recno)->lokot);
  b.ws().settings.korvrstatem = platform::decimal(1);
  ASSERT_TRUE(ledger::zakljucaj_sve(b.ws(), true).ok());
  EXPECT_TRUE(ledger::read_tem(b.ws(), c.recno)->lokot);
  ASSERT_TRUE(ledger::zakljucaj_sve(b.ws(), false).ok());
  EXPECT_FALSE(ledger::read_tem(b.ws(), a.recno)->lokot);

  // The flag chooses the label: true logs the row as BEFORE an edit, false as AFTER. Both entries
  // carry the code, number and description stored at that moment.
  ASSERT_TRUE(ledger::zapisi_grid(b.ws(), a.recno, true).ok());
  ASSERT_TRUE(ledger::zapisi_grid(b.ws(), a.recno, false).ok());
  auto log = b.ws().env().read_file(app::activity_log_path(b.data(), b.ws().env().now().day));
  ASSERT_TRUE(log.ok());
  // The log is kept in code page 1250, while the literals here are UTF-8. Without the conversion
  // the "ž" in "ožujak" would not match.
  std::string text = platform::codepage::cp1250().to_utf8(*log);
  EXPECT_NE(text.find("grid BEFORE " + a.codedok + " 77 Blagajna ožujak\r\n"), std::string::npos);
  EXPECT_NE(text.find("grid AFTER " + a.codedok + " 77 Blagajna ožujak"), std::string::npos);
}

// Both modes run the same steps. The two dates are chosen so that the header and the postings are
// out of step when the second change comes.
TEST(popis, a_new_date_goes_to_the_postings_only_when_asked_also_on_the_shared_table) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    auto v = b.voucher(1, 1, "", day(2019, 3, 1), "Izvod 1");
    auto other = b.voucher(2, 1);
    b.posting(v.codedok, {.racun = "1000", .duguje = "1"});
    b.posting(v.codedok, {.racun = "2000", .potrazuje = "1"});
    b.posting(other.codedok, {.racun = "2000", .potrazuje = "1"});
    // An unchanged date yields no question at all, so a caller can take the empty string as
    // nothing to ask.
    EXPECT_EQ(ledger::pitanje_datuma(v, day(2019, 3, 1)), "");
    EXPECT_EQ(ledger::pitanje_datuma(v, day(2019, 4, 2)),
              "Da li želite zamijeniti sve datume u temeljnici Izvod 1 na 02.04.2019?");
    // No: only the header.
    ASSERT_TRUE(ledger::promijeni_datum(b.ws(), v.recno, day(2019, 4, 2), false).ok());
    EXPECT_EQ(ledger::read_tem(b.ws(), v.recno)->datumtem, day(2019, 4, 2));
    auto kept = ledger::read_voucher(b.ws(), v.codedok);
    ASSERT_TRUE(kept.ok());
    for (const auto& p : *kept) EXPECT_EQ(p.datum, day(2019, 3, 1));
    if (network) {
      // A line another workstation added to the shared table since the copy.
      auto shared = platform::dbf::table::open(
          platform::default_env(), data::table_path(platform::default_env(), b.data(), "promet"));
      // Appended straight to the shared file, past the workspace, so the local copy doesn't know
      // this line.
      auto r = (*shared)->blank();
      ASSERT_TRUE(r.set_text("codepro", "_DRUGI0001").ok());
      ASSERT_TRUE(r.set_text("codedok", v.codedok).ok());
      ASSERT_TRUE(r.set_date("datum", day(2019, 3, 1)).ok());
      ASSERT_TRUE((*shared)->append(r).ok());
    }
    // The header is at 2 April by now and the postings still at 1 March. They must move all the
    // same, so the change has to go by the voucher's code and not by a match with the header's old
    // date.
    auto said = ledger::promijeni_datum(b.ws(), v.recno, day(2019, 5, 3), true);
    ASSERT_TRUE(said.ok()) << said.error().describe();
    EXPECT_TRUE(said->empty());
    auto moved = ledger::read_voucher(b.ws(), v.codedok);
    ASSERT_TRUE(moved.ok());
    // Still two: the other workstation's line gets its new date in the shared table but isn't
    // brought into the local copy by this write.
    EXPECT_EQ(moved->size(), 2u);
    for (const auto& p : *moved) EXPECT_EQ(p.datum, day(2019, 5, 3));
    for (const auto& [code, text] : b.shared_lines()) {
      // A shared line's text starts with its voucher code, and `rfind` at position 0 is a prefix
      // test. Lines of this voucher must show the new date, including the one added from outside;
      // the posting of `other` must keep 01.03.2019.
      bool mine = text.rfind(v.codedok + "|", 0) == 0;
      EXPECT_EQ(text.find(mine ? "|03.05.2019|" : "|01.03.2019|") != std::string::npos, true)
          << code << " " << text;
    }
  }
}

TEST(popis, a_copy_takes_every_posting_with_new_codes_and_the_new_date) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    b.voucher(50, 1);
    auto src = b.voucher(8, 3, "", day(2019, 2, 1), "Ulazni računi veljača");
    b.voucher(9, 3);
    // The source is locked to show that a locked voucher can be copied and that the lock isn't
    // carried over to the copy.
    ASSERT_TRUE(ledger::upisi_lokot(b.ws(), src.recno, true).ok());
    b.posting(src.codedok, {.racun = "4000",
                            .duguje = "120.50",
                            .skom = "17",
                            .naziv = "ura 5",
                            .codebl = "_BL0000001",
                            .ufaifa = 5,
                            .erbe = "1.5",
                            .rb = 3});
    b.posting(src.codedok, {.racun = "2200", .potrazuje = "120.50", .ufaifa = 5, .erbe = "2"});
    // A removed posting must not reappear in the copy, hence a count of 2 and not 3.
    uint32_t gone = b.posting(src.codedok, {.racun = "9999", .duguje = "1"});
    ASSERT_TRUE(ledger::remove_posting(b.ws(), gone).ok());
    EXPECT_EQ(ledger::pitanje_kopije(src),
              "Da li želite napraviti kopiju temeljnice Ulazni računi veljača?");

    b.ws().settings.korvrstatem = platform::decimal(4);  // kind 3
    // The number comes from the same rule as for a new voucher: within kind 3 the highest is 9, so
    // the copy gets 10, although voucher 50 exists under another kind.
    auto copy = ledger::kopiraj(b.ws(), src.recno);
    ASSERT_TRUE(copy.ok()) << copy.error().describe();
    const ledger::tem& h = copy->temeljnica;
    EXPECT_EQ(h.brojtem, 10);
    EXPECT_EQ(h.vrstatem, 3);
    EXPECT_EQ(h.imetem, "Ulazni računi veljača (kopija)");
    EXPECT_EQ(h.datumtem, b.ws().env().now().day);
    EXPECT_NE(h.codedok, src.codedok);
    auto stored = ledger::read_tem(b.ws(), h.recno);
    EXPECT_FALSE(stored->lokot);
    EXPECT_FALSE(stored->ps);
    EXPECT_EQ(copy->stavki, 2u);

    auto from = *ledger::read_voucher(b.ws(), src.codedok);
    auto to = *ledger::read_voucher(b.ws(), h.codedok);
    ASSERT_EQ(to.size(), 2u);
    // Compared pairwise, which also requires the copy to keep the order of the source. Only the
    // posting code and the date may differ; the amounts, keys and invoice links must come through
    // unchanged.
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NE(to[i].codepro, from[i].codepro);
      EXPECT_EQ(to[i].codepro.size(), 10u);
      EXPECT_EQ(to[i].datum, h.datumtem);
      EXPECT_EQ(to[i].racun, from[i].racun);
      EXPECT_EQ(to[i].duguje, from[i].duguje);
      EXPECT_EQ(to[i].erbe, from[i].erbe);
      EXPECT_EQ(to[i].rb, from[i].rb);
      EXPECT_EQ(to[i].ufaifa, from[i].ufaifa);
      EXPECT_EQ(to[i].codebl, from[i].codebl);
      EXPECT_EQ(to[i].skom, from[i].skom);
    }
    // The copy has to reach the shared table as well; in network mode a write to the local side
    // alone would make these lists differ.
    EXPECT_EQ(b.shared_lines(), b.local_lines());

    // Over all vouchers with kornovitemsve; a copy of an empty voucher is empty.
    b.ws().settings.kornovitemsve = true;
    // Two edge cases in one voucher. Kind 0 becomes kind 1 in the copy, even though the list is
    // still restricted to kind 3. The 80-character name comes back as it was, without the "
    // (kopija)" ending. The number is 50 + 1 = 51, now taken over the whole book.
    auto empty = b.voucher(3, 0, "", day(2019, 2, 1), std::string(80, 'x'));
    auto second = ledger::kopiraj(b.ws(), empty.recno);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->temeljnica.brojtem, 51);
    EXPECT_EQ(second->temeljnica.vrstatem, 1);
    EXPECT_EQ(second->temeljnica.imetem, std::string(80, 'x'));
    EXPECT_EQ(second->stavki, 0u);
  }
}

// Number 5 is used twice and one voucher has number 0, so neither a number nor its absence
// identifies a voucher; the test therefore compares record numbers. A number other than 0 wins
// over the date. With 0, a given date selects by date, and no date looks for the number 0 itself.
TEST(popis, search_by_number_or_date_reaches_each_voucher_even_when_numbers_repeat) {
  ledger_testing::book b;
  auto a = b.voucher(5, 1, "", day(2019, 3, 1));
  auto c = b.voucher(5, 3, "", day(2019, 3, 2));
  auto z = b.voucher(0, 1, "", day(2019, 3, 2));
  b.voucher(6, 1, "", day(2019, 3, 3));
  struct row {
    int64_t number;
    platform::date date;
    std::vector<uint32_t> hits;
  } rows[] = {
      {5, {}, {a.recno, c.recno}},
      {5, day(2019, 3, 3), {a.recno, c.recno}},  // the date is ignored
      {0, day(2019, 3, 2), {z.recno, c.recno}},  // by number: 0 before 5
      {0, {}, {z.recno}},
      {4, {}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("number " + std::to_string(r.number) + " date " + r.date.to_string());
    auto got = ledger::trazi1(b.ws(), {r.number, r.date});
    ASSERT_TRUE(got.ok());
    std::vector<uint32_t> recnos;
    for (const auto& g : *got) recnos.push_back(g.recno);
    EXPECT_EQ(recnos, r.hits);
  }
  auto hits = *ledger::trazi1(b.ws(), {5, {}});
  EXPECT_EQ(hits[0].tekst, "         5 01.03.2019");
  // Each row of the picker leads to its own voucher.
  EXPECT_EQ(*ledger::polozaj(b.ws(), hits[0]), a.recno);
  EXPECT_EQ(*ledger::polozaj(b.ws(), hits[1]), c.recno);
  // A voucher the restriction hides: the first voucher the list shows.
  b.ws().settings.korvrstatem = platform::decimal(2);
  // Kind 1 in ascending number order shows `z` (0), `a` (5) and 6. `c` is of kind 3, so its hit
  // falls back to `z`.
  b.ws().settings.korportem = platform::decimal(2);
  EXPECT_EQ(*ledger::polozaj(b.ws(), hits[1]), z.recno);
}

TEST(popis, a_missing_shared_table_is_told_with_the_number_of_each_write) {
  ledger_testing::book b(true);
  auto v = b.voucher(1, 1, "", day(2019, 3, 1), "Izvod");
  auto empty = b.voucher(2, 1);
  auto other = b.voucher(3, 1);
  // The postings are made while the shared table is still in place, since in network mode they are
  // written there too.
  b.posting(v.codedok, {.racun = "1000", .duguje = "1"});
  b.posting(other.codedok, {.racun = "1000", .duguje = "1"});
  platform::env& e = platform::default_env();
  const std::string shared = data::table_path(e, b.data(), "promet");
  // Moving the file away makes each later shared write fail while the local tables go on working.
  ASSERT_TRUE(e.rename(shared, shared + ".drugdje").ok());
  // Tests the emptiness first, because `said[0]` on an empty list would be undefined behaviour.
  auto starts = [](const std::vector<std::string>& said, const std::string& number) {
    return !said.empty() && said[0].rfind(number, 0) == 0;
  };

  // The calls succeed and report the shared failure as text. Redating rewrites existing lines and
  // gives number 5; the copy, the opening and the deletion below give number 8.
  auto dated = ledger::promijeni_datum(b.ws(), v.recno, day(2019, 4, 1), true);
  ASSERT_TRUE(dated.ok());
  EXPECT_TRUE(starts(*dated, "Greška 5.")) << (dated->empty() ? "" : (*dated)[0]);
  auto copy = ledger::kopiraj(b.ws(), v.recno);
  ASSERT_TRUE(copy.ok());
  EXPECT_TRUE(starts(copy->poruke, "Greška 8."));
  // Opening a voucher without postings adds a first one, which is why this call writes at all and
  // why `empty` ends with one posting.
  auto opened = ledger::otvori(b.ws(), empty.recno);
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(starts(opened->poruke, "Greška 8."));
  auto gone = ledger::brisi(b.ws(), other.recno);
  ASSERT_TRUE(gone.ok());
  EXPECT_TRUE(starts(gone->poruke, "Greška 8."));
  // Each local change stands.
  EXPECT_EQ(ledger::read_voucher(b.ws(), other.codedok)->size(), 0u);
  EXPECT_EQ(ledger::read_voucher(b.ws(), v.codedok)->front().datum, day(2019, 4, 1));
  EXPECT_EQ(ledger::read_voucher(b.ws(), copy->temeljnica.codedok)->size(), 1u);
  EXPECT_EQ(ledger::read_voucher(b.ws(), empty.codedok)->size(), 1u);
}

// The counts and balances of every voucher come from one pass shared among
// workers. A damaged amount counts as zero there, so that the list still
// opens and the posting can be mended.
TEST(popis, the_counts_of_a_pass_shared_among_workers_and_a_damaged_amount_as_zero) {
  ledger_testing::book b;
  std::vector<std::string> codes;
  for (int v = 0; v < 30; ++v)
    codes.push_back(b.voucher(v + 1, 1, "", day(2019, 2, 1), "t").codedok);
  auto t = b.ws().tables.get("promet");
  const platform::dbf::record blank = t->blank();
  struct sums {
    int64_t n = 0;
    platform::decimal d, p;
  };
  std::map<std::string, sums> expected;
  for (int i = 0; i < 1200; ++i) {
    auto r = blank;
    // 11 and 30 have no common factor, so the 1200 postings give each voucher 40 lines, scattered
    // over the table. Parts of one voucher then fall to different workers and must be added
    // together.
    const std::string& code = codes[(i * 11) % 30];
    ASSERT_TRUE(r.set_text("codedok", code).ok());
    ASSERT_TRUE(r.set_text("racun", "1000").ok());
    const platform::decimal a = amount("0.37") * (i % 13 + 1);
    ASSERT_TRUE(r.set_number(i % 2 ? "potrazuje" : "duguje", a).ok());
    // Hits i = 5, 305, 605 and 905. These are odd, so the line already has a credit and now gets a
    // debit too. The third decimal has to survive the summing: 2.005 must not become 2.00 or 2.01.
    if (i % 300 == 5) {
      ASSERT_TRUE(r.set_raw("duguje", "2.005").ok());  // more decimals
    }
    const bool deleted = i % 100 == 1;
    if (deleted) r.set_deleted(true);
    ASSERT_TRUE(t->append(r).ok());
    // The deleted line is in the table but not in the expected sums, so a pass that counted it
    // would show.
    if (deleted) continue;
    sums& e = expected[code];
    ++e.n;
    // The sums are built in the same three cases as the record: 2.005 for the special lines,
    // nothing for other odd ones, `a` for even ones.
    e.d += i % 300 == 5 ? amount("2.005") : i % 2 ? platform::decimal() : a;
    e.p += i % 2 ? a : platform::decimal();
  }
  auto deleted_line = [&] {
    auto r = blank;
    r.set_deleted(true);
    ASSERT_TRUE(t->append(r).ok());  // another program's write: the next list passes again
  };
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    b.ws().pass_threads = threads;
    // Changes the table without changing any sum. Without it the rounds with 3 and 8 threads could
    // be answered from the pass of the round before.
    deleted_line();
    // Asked in another order than the postings lie, with a code no posting
    // carries and one with the blanks of its field.
    std::vector<std::string> asked;
    // Inserting at the front turns the map's ascending order into a descending one.
    for (const auto& [code, e] : expected) asked.insert(asked.begin(), code);
    asked.push_back("NEMA");
    asked.push_back(asked.front() + "  ");
    // The views point into the strings of `asked`, so the vector must stay unchanged until the
    // call has returned.
    auto all = ledger::voucher_totals(
        b.ws(), std::vector<std::string_view>(asked.begin(), asked.end()));
    ASSERT_TRUE(all.ok()) << all.error().describe();
    // Answers come by position, one for each code asked, also for the unknown one. With 30
    // vouchers, index 30 is "NEMA" and index 31 the code with trailing blanks, which must find the
    // same postings as the code without them.
    ASSERT_EQ(all->size(), asked.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(asked[i]);
      const sums& e = expected[asked[i]];
      const auto& z = (*all)[i];
      EXPECT_EQ(z.stavki, e.n);
      EXPECT_EQ(z.duguje, e.d);
      EXPECT_EQ(z.potrazuje, e.p);
    }
    EXPECT_EQ((*all)[expected.size()].stavki, 0);
    EXPECT_EQ((*all)[expected.size()].duguje, platform::decimal());
    EXPECT_EQ((*all)[expected.size() + 1].stavki, expected[asked.front()].n);
  }

  // Records count from 1, so record 3 is the line of i = 2: voucher 2 * 11 = 22, debit 0.37 * 3 =
  // 1.11.
  auto r = t->read(3);  // a debit of the voucher codes[22]
  ASSERT_TRUE(r.ok());
  const std::string code = r->text("codedok");
  const platform::decimal lost = r->number("duguje");
  ASSERT_TRUE(r->set_raw("duguje", "      1x").ok());
  ASSERT_TRUE(t->write(*r).ok());
  auto list = ledger::popis(b.ws());
  ASSERT_TRUE(list.ok()) << list.error().describe();
  auto row = std::find_if(list->begin(), list->end(),
                         [&](const auto& p) { return p.temeljnica.codedok == code; });
  ASSERT_NE(row, list->end());
  // The damaged posting still counts as a line; only its amount drops out, so the debit total is
  // 1.11 lower.
  EXPECT_EQ(row->stavki, expected[code].n);
  EXPECT_EQ(row->duguje, expected[code].d - lost);
  // The list names the record it counted as zero.
  auto w = ledger::voucher_totals_warning(b.ws());
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(*w, "Iznos knjiženja u promet.dbf, zapis 3, nije ispravan broj; ovdje se računa kao 0.");
  // The new amount is not the 1.11 that stood there. The warning is about whether the field can be
  // read as a number, so any valid one ends it.
  ASSERT_TRUE(r->set_raw("duguje", "    0.37").ok());
  ASSERT_TRUE(t->write(*r).ok());
  w = ledger::voucher_totals_warning(b.ws());
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(*w, "") << "mended: nothing to tell";
}
