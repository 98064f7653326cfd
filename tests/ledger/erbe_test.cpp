#include "ledger/erbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixture.h"

using ledger::kljuc;
using ledger_testing::amount;

namespace {

std::vector<kljuc> keys(std::vector<std::pair<uint32_t, const char*>> in) {
  std::vector<kljuc> out;
  for (auto& [n, e] : in) out.push_back({n, amount(e)});
  return out;
}

std::string show(const std::vector<kljuc>& changes) {
  std::vector<kljuc> c = changes;
  std::sort(c.begin(), c.end(), [](const kljuc& a, const kljuc& b) { return a.recno < b.recno; });
  std::string out;
  for (const auto& k : c)
    out += std::to_string(k.recno) + "=" + k.erbe.normalized().to_string() + " ";
  return out;
}

// The lines in the order order 1 shows them (key, then record number).
std::vector<uint32_t> shown(std::vector<kljuc> lines) {
  std::sort(lines.begin(), lines.end(), [](const kljuc& a, const kljuc& b) {
    return a.erbe != b.erbe ? a.erbe < b.erbe : a.recno < b.recno;
  });
  std::vector<uint32_t> out;
  for (const auto& l : lines) out.push_back(l.recno);
  return out;
}

void take(std::vector<kljuc>& lines, const ledger::plan_kljuca& p, uint32_t new_recno) {
  for (const auto& c : p.promjene)
    for (auto& l : lines)
      if (l.recno == c.recno) l.erbe = c.erbe;
  lines.push_back({new_recno, p.erbe});
}

}  // namespace

TEST(erbe, each_way_a_line_arises_gives_its_key) {
  enum class how { below, above, after };
  struct row {
    const char* name;
    std::vector<std::pair<uint32_t, const char*>> lines;
    how kind;
    uint32_t on;           // the line inserted beside
    const char* wanted;    // after: the key the plain rule gives
    const char* expected;  // the new line's key
    const char* renumbered;
  } rows[] = {
      {"below the middle line", {{1, "1"}, {2, "1.5"}, {3, "2"}}, how::below, 2, "", "1.75", ""},
      {"below the last line", {{1, "1"}, {2, "1.5"}, {3, "2"}}, how::below, 3, "", "3", ""},
      {"above the middle line", {{1, "1"}, {2, "1.5"}, {3, "2"}}, how::above, 2, "", "1.25", ""},
      {"above a first line keyed 5", {{1, "5"}, {2, "6"}}, how::above, 1, "", "4", ""},
      // The plain rule gives 0, which is no key: the voucher is renumbered.
      {"above a first line keyed 1",
       {{1, "1"}, {2, "1.5"}, {3, "2"}},
       how::above,
       1,
       "",
       "1",
       "1=2 2=3 3=4 "},
      {"above a first line keyed 0.5", {{1, "0.5"}, {2, "3"}}, how::above, 1, "", "1", "1=2 "},
      {"below a line whose key another line shares",
       {{1, "2"}, {2, "2"}, {3, "3"}},
       how::below,
       1,
       "",
       "2.5",
       ""},
      {"below with a line without a key",
       {{1, "0"}, {2, "1"}, {3, "2"}},
       how::below,
       3,
       "",
       "3",
       ""},
      {"typed after the last line",
       {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}},
       how::after,
       0,
       "5",
       "5",
       ""},
      {"first line of a voucher", {}, how::after, 0, "1", "1", ""},
      // The previous line is not the last: its + 1 is taken, and the new
      // line goes where equal keys would have shown it, after the line 2.
      {"typed after a line that is not the last",
       {{1, "1"}, {2, "2"}, {3, "3"}},
       how::after,
       0,
       "2",
       "2.5",
       ""},
      {"automatic line after the line 4", {{1, "4"}, {2, "5"}}, how::after, 0, "4.1", "4.1", ""},
      {"second automatic line of one source",
       {{1, "4"}, {2, "4.1"}, {3, "5"}},
       how::after,
       0,
       "4.1",
       "4.55",
       ""},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    auto lines = keys(c.lines);
    ledger::plan_kljuca p = c.kind == how::below   ? ledger::erbe_ispod(lines, c.on)
                            : c.kind == how::above ? ledger::erbe_iznad(lines, c.on)
                                                   : ledger::erbe_nakon(lines, amount(c.wanted));
    EXPECT_EQ(p.erbe.normalized().to_string(), c.expected);
    EXPECT_EQ(show(p.promjene), c.renumbered);
  }
}

TEST(erbe, the_next_free_number_and_the_bank_counter_line_go_after_the_highest) {
  auto lines = keys({{1, "1"}, {2, "4.1"}, {3, "3"}, {4, "0"}});
  EXPECT_EQ(ledger::erbe_sljedeci(lines).normalized().to_string(), "5.1");
  EXPECT_EQ(ledger::erbe_protustavke(lines).normalized().to_string(), "6.1");
  EXPECT_EQ(ledger::erbe_sljedeci({}).normalized().to_string(), "1");
}

TEST(erbe, moving_renumbers_the_voucher_and_exchanges_two_keys) {
  struct row {
    const char* name;
    std::vector<std::pair<uint32_t, const char*>> lines;
    uint32_t line;
    int direction;
    const char* changes;
  } rows[] = {
      {"up from the third", {{1, "1"}, {2, "2"}, {3, "3"}}, 3, -1, "2=3 3=2 "},
      {"down from the first of halves", {{1, "0.5"}, {2, "0.75"}, {3, "7"}}, 1, 1, "1=2 2=1 3=3 "},
      {"down from the last renumbers only", {{1, "1.5"}, {2, "2.5"}}, 2, 1, "1=1 2=2 "},
      {"up from the first changes nothing", {{1, "1"}, {2, "2"}}, 1, -1, ""},
      // Record order settles equal keys.
      {"down among equal keys", {{5, "2"}, {4, "2"}, {6, "3"}}, 4, 1, "5=1 "},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show(ledger::pomak(keys(c.lines), c.line, c.direction)), c.changes);
  }
}

TEST(erbe, missing_keys_are_numbered_without_giving_two_lines_one_key) {
  // Nothing taken: the plain numbering 1, 2, 3 in record order.
  EXPECT_EQ(show(ledger::popuna_kljuceva(keys({{1, "10"}, {3, "0"}, {2, "0"}, {4, "20"}}))),
            "2=1 3=2 ");
  EXPECT_EQ(show(ledger::popuna_kljuceva(keys({{1, "1"}, {2, "2"}}))), "");
  // Three lines without a key beside lines keyed 1 to 5: the plain numbering
  // would give 1, 2, 3 twice; the order it would show is kept instead, with
  // keys 1 to 8.
  auto lines =
      keys({{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "0"}, {7, "0"}, {8, "0"}});
  auto changes = ledger::popuna_kljuceva(lines);
  EXPECT_EQ(show(changes), "2=3 3=5 4=7 5=8 6=2 7=4 8=6 ");
  for (const auto& c : changes)
    for (auto& l : lines)
      if (l.recno == c.recno) l.erbe = c.erbe;
  EXPECT_EQ(shown(lines), (std::vector<uint32_t>{1, 6, 2, 7, 3, 8, 4, 5}));
}

TEST(erbe, inserting_again_and_again_into_one_gap_keeps_keys_distinct_and_in_place) {
  // A line keyed 1 and one keyed 2; forty lines inserted below the first,
  // each below the first again, so each new line stands right after it.
  for (bool below : {true, false}) {
    SCOPED_TRACE(below ? "below the first line" : "above the second line");
    auto lines = keys({{1, "1"}, {2, "2"}});
    std::vector<uint32_t> expected = {1, 2};
    bool renumbered = false;
    for (uint32_t n = 3; n <= 42; ++n) {
      auto p = below ? ledger::erbe_ispod(lines, 1) : ledger::erbe_iznad(lines, 2);
      renumbered = renumbered || p.prenumerirano();
      take(lines, p, n);
      // Below the first: the newest comes right after it; above the second:
      // right before it.
      if (below)
        expected.insert(expected.begin() + 1, n);
      else
        expected.insert(expected.end() - 1, n);
      std::set<std::string> distinct;
      for (const auto& l : lines) {
        ASSERT_GT(l.erbe.sign(), 0) << "line " << l.recno;
        ASSERT_TRUE(l.erbe.to_field(20, 10).ok());
        distinct.insert(l.erbe.rounded(10).to_string(10));
      }
      ASSERT_EQ(distinct.size(), lines.size()) << "after " << n - 2 << " inserts";
      ASSERT_EQ(shown(lines), expected) << "after " << n - 2 << " inserts";
    }
    // Ten decimals hold about thirty halvings.
    EXPECT_TRUE(renumbered);
  }
}

TEST(erbe, insert_and_move_write_through_the_mirror) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    auto v = b.voucher(1, 1);
    uint32_t a = b.posting(v.codedok, {.racun = "4000", .duguje = "10", .erbe = "1", .rb = 1});
    uint32_t c = b.posting(v.codedok, {.racun = "2300", .potrazuje = "10", .erbe = "2", .rb = 2});
    ledger::umetnuta_stavka polja{ledger_testing::day(2019, 3, 2), "izvod 5", "napomena"};
    auto n = ledger::umetni(b.ws(), v.codedok, false, a, true, polja);
    ASSERT_TRUE(n.ok()) << n.error().describe();
    auto r = b.ws().tables.get("promet")->read(*n);
    EXPECT_EQ(r->number("erbe").normalized().to_string(), "1.5");
    EXPECT_EQ(r->number("rb").to_string(), std::to_string(*n));
    EXPECT_EQ(r->text("naziv"), "izvod 5");
    EXPECT_EQ(r->text("codepro").size(), 10u);
    // Above the first line keyed 1: the voucher is renumbered.
    auto m = ledger::umetni(b.ws(), v.codedok, false, a, false, polja);
    ASSERT_TRUE(m.ok());
    ASSERT_TRUE(ledger::pomakni(b.ws(), v.codedok, false, c, -1).ok());
    auto order = ledger::kljucevi(b.ws(), v.codedok);
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(shown(*order), (std::vector<uint32_t>{*m, a, c, *n}));
    EXPECT_EQ(b.shared_lines(), b.local_lines());
    EXPECT_TRUE(ledger::mirror_messages(b.ws()).empty());
    // A locked voucher: the lock message and nothing written.
    auto before = b.local_lines();
    auto refused = ledger::umetni(b.ws(), v.codedok, true, a, true, polja);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "Temeljnica je zaključana");
    EXPECT_EQ(ledger::pomakni(b.ws(), v.codedok, true, a, 1).message(), "Temeljnica je zaključana");
    EXPECT_EQ(b.local_lines(), before);
  }
}
