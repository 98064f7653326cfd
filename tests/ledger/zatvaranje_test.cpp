// The year-end result and closing vouchers over this year's postings, the
// refusal of a second closing under a code in use, and network mode.
#include "ledger/zatvaranje.h"

#include <gtest/gtest.h>

#include "godina_fixture.h"
#include "ledger/rezultat.h"

using godina_testing::godina;
using ledger_testing::line;

namespace {

// Classes 3, 4 and 6 over two units, one expense account in both.
std::vector<line> units_ledger() {
  // Debits and credits are both 1320, but the units do not balance alone: unit 1 has 950 against
  // 1100 and unit 2 has 370 against 220. Account 3111 is in both units, with 600 in the first and
  // 20 in the second, so closings by unit must split what the plain ones join into 620.
  return {{.racun = "3111", .duguje = "700", .soje = "1"},
          {.racun = "3111", .potrazuje = "100", .soje = "1"},
          {.racun = "3111", .duguje = "20", .soje = "2"},
          {.racun = "3211", .duguje = "50", .soje = "2"},
          {.racun = "4111", .duguje = "300", .soje = "2"},
          {.racun = "6111", .potrazuje = "1000", .soje = "1"},
          {.racun = "6311", .potrazuje = "200", .soje = "2"},
          {.racun = "1111", .duguje = "250", .soje = "1"},
          {.racun = "1111", .potrazuje = "20", .soje = "2"}};
}

// Partners on a customer and a supplier account, a payroll partner and
// postings without a partner.
std::vector<line> partners_ledger() {
  // Both sides come to 1000. Account 1200 holds 500 and 300 for partners, 40 for the payroll
  // partner and 60 without a partner, so it closes as one sum of 900 or as several rows, depending
  // on the kind of closing.
  return {{.racun = "1200", .duguje = "500", .skom = "7"},
          {.racun = "1200", .duguje = "300", .skom = "8"},
          {.racun = "1200", .duguje = "40", .skom = "plaće1"},
          {.racun = "1200", .duguje = "60"},
          {.racun = "1111", .potrazuje = "900"},
          {.racun = "2211", .potrazuje = "100", .skom = "7"},
          {.racun = "4111", .duguje = "100"}};
}

// All lines go into voucher 1, which is why the closing built afterwards is expected to get number
// 2.
void post(godina& g, const std::vector<line>& lines) {
  auto v = g.voucher(1, 1, "", ledger_testing::day(2019, 6, 1));
  for (const line& l : lines) g.posting(v.codedok, l);
}

// Every kind is compared row by row, in the order written. A result row pairs a class with its
// result account: in the first case 600 of class 3 and 1000 of class 6 pass through 92111, and the
// difference of 400 goes on to 92211. A class total of -50 is written as -50 on its usual side and
// is not moved to the other one.
TEST(zatvaranje, each_closing_writes_its_rows_with_their_fixed_accounts_and_signs) {
  // Classes 3 and 6 and classes 4 and 7 are worked out as separate pairs. For unit 2 in the result
  // by units, the first pair gives 200 - 70 = 130 to 92211, while the second has only 300 of class
  // 4 and so puts a loss of 300 on 92222. The two are not netted.
  struct closing_case {
    const char* what;
    // The kind of closing. Kinds 12 and 13 do by unit what 5 and 6 do for the whole ledger, but in
    // a different row order: 12 finishes one unit before the next, while 13 goes account by
    // account and lists the units under each.
    int pstip;
    // Kind 8 splits 1200 by partner: 500 for 7, 300 for 8, and 60 + 40 = 100 without a partner,
    // because the payroll partner's share is not kept apart. Kind 7 writes the one sum of 900.
    std::vector<line> ledger;
    // Kind 15 writes its last pair for 5211 and 5111 even when the result is zero. With 800 on
    // class 3 and 500 on class 4 that pair carries 300, and the 30 already on 5211 is moved to
    // 5221 by a further pair.
    std::vector<std::string> rows;  // racun|skom|soje|pozicija|duguje|potrazuje
  } cases[] = {
      {"the worked result",
       5,
       {{.racun = "3111", .duguje = "700"},
        {.racun = "3111", .potrazuje = "100"},
        {.racun = "6111", .potrazuje = "1000"},
        {.racun = "1111", .duguje = "400"}},
       {"39111||||0.00|600.00", "92111||||600.00|0.00", "69111||||1000.00|0.00",
        "92111||||0.00|1000.00", "92111||||400.00|0.00", "92211||||0.00|400.00"}},
      {"a negative class total keeps its sign",
       5,
       {{.racun = "3111", .potrazuje = "50"}, {.racun = "1111", .duguje = "50"}},
       {"39111||||0.00|-50.00", "92111||||-50.00|0.00", "92111||||50.00|0.00",
        "92211||||0.00|50.00"}},
      {"a surplus of classes 4 and 7",
       5,
       {{.racun = "4111", .duguje = "300"},
        {.racun = "7111", .potrazuje = "500"},
        {.racun = "1111", .duguje = "200"}},
       {"49111||||0.00|300.00", "92121||||300.00|0.00", "79111||||500.00|0.00",
        "92121||||0.00|500.00", "92121||||200.00|0.00", "92212||||0.00|200.00"}},
      {"the result unit by unit",
       12,
       units_ledger(),
       {"39111||1||0.00|600.00", "92111||1||600.00|0.00", "69111||1||1000.00|0.00",
        "92111||1||0.00|1000.00", "92111||1||400.00|0.00", "92211||1||0.00|400.00",
        "39111||2||0.00|70.00", "92111||2||70.00|0.00", "49111||2||0.00|300.00",
        "92121||2||300.00|0.00", "69111||2||200.00|0.00", "92111||2||0.00|200.00",
        "92111||2||130.00|0.00", "92211||2||0.00|130.00", "92121||2||0.00|300.00",
        "92222||2||300.00|0.00"}},
      {"classes 3 to 8 closed",
       6,
       units_ledger(),
       {"3111||||0.00|620.00", "39111||||620.00|0.00", "3211||||0.00|50.00", "39111||||50.00|0.00",
        "4111||||0.00|300.00", "49111||||300.00|0.00", "6111||||1000.00|0.00",
        "69111||||0.00|1000.00", "6311||||200.00|0.00", "69111||||0.00|200.00"}},
      {"classes 3 to 8 closed unit by unit",
       13,
       units_ledger(),
       {"3111||1||0.00|600.00", "39111||1||600.00|0.00", "3111||2||0.00|20.00",
        "39111||2||20.00|0.00", "3211||2||0.00|50.00", "39111||2||50.00|0.00",
        "4111||2||0.00|300.00", "49111||2||300.00|0.00", "6111||1||1000.00|0.00",
        "69111||1||0.00|1000.00", "6311||2||200.00|0.00", "69111||2||0.00|200.00"}},
      {"classes 3 and 4 of a non-profit organisation",
       10,
       units_ledger(),
       {"3111||||0.00|620.00", "39111||||620.00|0.00", "3211||||0.00|50.00", "39111||||50.00|0.00",
        "4111||||0.00|300.00", "49111||||300.00|0.00"}},
      {"the cards",
       7,
       partners_ledger(),
       {"1111||||900.00|0.00", "1200||||0.00|900.00", "2211||||100.00|0.00",
        "4111||||0.00|100.00"}},
      {"the cards with partners",
       8,
       partners_ledger(),
       {"1111||||900.00|0.00", "1200||||0.00|100.00", "1200|7|||0.00|500.00",
        "1200|8|||0.00|300.00", "2211|7|||100.00|0.00", "4111||||0.00|100.00"}},
      {"a non-profit result with equal classes",
       15,
       {{.racun = "3111", .potrazuje = "500"}, {.racun = "4111", .duguje = "500"}},
       {"3911||||500.00|0.00", "5221||||0.00|500.00", "4911||||0.00|500.00", "5222||||500.00|0.00",
        "5221||||500.00|0.00", "5211||||0.00|500.00", "5222||||0.00|500.00", "5211||||500.00|0.00",
        "5211||||0.00|0.00", "5111||||0.00|0.00"}},
      {"a non-profit surplus with a credit left on 5211",
       15,
       {{.racun = "3111", .potrazuje = "800"},
        {.racun = "4111", .duguje = "500"},
        {.racun = "5211", .potrazuje = "30"},
        {.racun = "1111", .duguje = "330"}},
       {"3911||||800.00|0.00", "5221||||0.00|800.00", "4911||||0.00|500.00", "5222||||500.00|0.00",
        "5221||||800.00|0.00", "5211||||0.00|800.00", "5222||||0.00|500.00", "5211||||500.00|0.00",
        "5211||||300.00|0.00", "5111||||0.00|300.00", "5211||||30.00|0.00", "5221||||0.00|30.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    godina g(2019);
    // Only unit 2 gets a name, so the check on poje below can tell a name looked up by unit from
    // one copied to every row.
    ledger_testing::add_row(g.ws(), "oje", {{"soje", "2"}, {"poje", "Područna škola"}});
    post(g, c.ledger);
    auto out = g.build(c.pstip);
    EXPECT_EQ(g.rows(out.zaglavlje.codedok), c.rows);
    EXPECT_EQ(out.zaglavlje.brojtem, 2);
    EXPECT_EQ(out.zaglavlje.datumtem, ledger_testing::day(2019, 12, 31));
    EXPECT_FALSE(out.zaglavlje.ps);
    // The expected rows are checked one by one above; this catches a case whose own rows do not
    // add up to equal sides.
    auto z = godina_testing::totals(out, g.ws());
    EXPECT_EQ(z.duguje, z.potrazuje) << "the voucher does not balance";
    if (c.pstip == 12 || c.pstip == 13) {
      auto lines = ledger::read_voucher(g.ws(), out.zaglavlje.codedok);
      ASSERT_TRUE(lines.ok());
      // Unit 1 is not in the table, so its rows must have an empty name and not fail.
      for (const auto& p : *lines) {
        EXPECT_EQ(p.poje, p.soje == "2" ? "Područna škola" : "");
      }
    }
  }
}

// Class 3 holds 670. The result credits 39111 with it, and the closing of the classes credits 3111
// with 620 and 3211 with 50 and debits 39111 with 670. The two amounts on 39111 cancel whichever
// voucher comes first, provided the second one is not misled by the rows of the first.
TEST(zatvaranje, the_result_and_the_classes_closing_in_either_order_leave_classes_3_to_8_at_zero) {
  for (auto order : {std::pair{5, 6}, std::pair{6, 5}, std::pair{12, 13}, std::pair{13, 12}}) {
    SCOPED_TRACE(std::to_string(order.first) + " then " + std::to_string(order.second));
    godina g(2019);
    post(g, units_ledger());
    g.build(order.first);
    g.build(order.second);
    for (const auto& [racun, saldo] : g.balances()) {
      // The class is the first digit of the account. Other classes may keep a balance, since the
      // result itself ends up on accounts of class 9.
      if (racun[0] >= '3' && racun[0] <= '8') {
        EXPECT_TRUE(saldo.is_zero()) << racun;
      }
    }
  }
}

// The cards are closed last, after the result and the classes, so the accounts those two vouchers
// wrote to must come to zero as well.
TEST(zatvaranje, closing_the_cards_leaves_every_account_and_partner_at_zero) {
  for (int pstip : {7, 8}) {
    SCOPED_TRACE(pstip);
    godina g(2019);
    post(g, partners_ledger());
    g.build(5);
    g.build(6);
    g.build(pstip);
    // Balances are split by partner only for kind 8. Kind 7 closes an account with one sum, so
    // single partners may keep balances that only cancel within the account.
    for (const auto& [key, saldo] : g.balances(pstip == 8)) EXPECT_TRUE(saldo.is_zero()) << key;
  }
}

// Kinds 7 and 8 share the code "zaključak", so after closing 7 both are refused, not only a repeat
// of the same kind.
TEST(zatvaranje, a_second_closing_under_a_code_in_use_is_refused_and_writes_nothing) {
  godina g(2019);
  post(g, partners_ledger());
  auto first = g.build(7);
  const uint32_t tem_count = g.ws().tables.get("tem")->count();
  const uint32_t promet_count = g.ws().tables.get("promet")->count();
  for (int pstip : {7, 8}) {
    SCOPED_TRACE(pstip);
    auto again = ledger::prijedlog_novitemps(g.ws(), pstip);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind(), platform::error_kind::duplicate_key);
    EXPECT_NE(again.error().message().find("„zaključak“ već postoji: broj 2 od 31.12.2019"),
              std::string::npos)
        << again.error().message();
    // Also when the dialog was opened before the first closing was made.
    ledger::novitemps_ulaz m{.pstip = pstip,
                             .ibk = 1,
                             .codedok = "zaključak",
                             .brojtem = 3,
                             .datumtem = ledger_testing::day(2019, 12, 31),
                             .imetem = "Zatvaranje kartica"};
    auto built = ledger::oknovitemps(g.ws(), m);
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().kind(), platform::error_kind::duplicate_key);
  }
  // Equal counts in both tables show that neither a header nor a posting was added by the refused
  // attempts.
  EXPECT_EQ(g.ws().tables.get("tem")->count(), tem_count);
  EXPECT_EQ(g.ws().tables.get("promet")->count(), promet_count);
  // Another closing code is free.
  EXPECT_TRUE(ledger::prijedlog_novitemps(g.ws(), 6).ok());
  EXPECT_EQ(first.zaglavlje.codedok, "zaključak");
}

// The ledger has only classes 1 and 2, so these kinds find nothing to close. That is no error: the
// voucher's header is still written, with zero postings.
TEST(zatvaranje, a_ledger_without_the_classes_gives_the_header_alone) {
  for (int pstip : {5, 6, 10, 12, 13}) {
    SCOPED_TRACE(pstip);
    godina g(2019);
    post(g, {{.racun = "1111", .duguje = "10"}, {.racun = "2211", .potrazuje = "10"}});
    auto out = g.build(pstip);
    EXPECT_EQ(out.stavki, 0u);
    EXPECT_EQ(ledger::tem_by_code(g.ws(), out.zaglavlje.codedok)->size(), 1u);
  }
}

TEST(zatvaranje, the_shared_postings_get_exactly_the_local_rows_in_network_mode) {
  for (int pstip : {8, 12, 1, 9}) {
    SCOPED_TRACE(pstip);
    godina g(2020, true);
    post(g, partners_ledger());
    post(g, units_ledger());
    // Last year's postings balance too, 90 + 10 against 100, and include a partner, a unit and an
    // invoice number, so that these fields can be compared between the two tables as well.
    godina_testing::write_last_year(
        g.lani(),
        {{.racun = "1200", .duguje = "90", .skom = "7", .vrstakur = 1, .ifaufa = 3},
         {.racun = "0221", .duguje = "10", .soje = "1"},
         {.racun = "9111", .potrazuje = "100"}},
        {}, {{3, "3-1-1", 1}});
    auto out = g.build(pstip);
    // With no rows built, the comparison of local and shared lines would say nothing about the
    // closing.
    EXPECT_GT(out.stavki, 0u);
    EXPECT_TRUE(out.poruke.empty());
    auto local = g.local_lines();
    EXPECT_EQ(g.shared_lines(), local);
    // Counts the local lines whose text starts with the new voucher's code. The "|" after the code
    // keeps a longer code with the same beginning from being counted.
    size_t built = 0;
    for (const auto& [code, text] : local)
      if (text.rfind(out.zaglavlje.codedok + "|", 0) == 0) ++built;
    EXPECT_EQ(built, out.stavki);
  }
}

// The shared file is renamed only after the postings are in, so the closing still finds its data
// locally and fails just at the shared copy. The build goes on: four account rows are written
// locally, and the user gets one message, not one for each row.
TEST(zatvaranje, a_missing_shared_postings_file_is_told_once_and_the_local_rows_stay) {
  godina g(2019, true);
  post(g, partners_ledger());
  const std::string shared = data::table_path(platform::default_env(), g.data(), "promet");
  ASSERT_TRUE(platform::default_env().rename(shared, shared + ".maknuto").ok());
  auto out = g.build(7);
  EXPECT_EQ(out.stavki, 4u);
  ASSERT_EQ(out.poruke.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the error number.
  EXPECT_EQ(out.poruke[0].rfind("Greška 8.", 0), 0u) << out.poruke[0];
  EXPECT_EQ(g.rows(out.zaglavlje.codedok).size(), 4u);
}

}  // namespace
