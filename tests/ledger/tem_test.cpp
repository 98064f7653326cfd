/*
 * Checks how a voucher's code leads to its labels, opening-balance flag, posting count and sums,
 * and how a voucher kind gets its names and behaviour from the settings. The first test fills a
 * book with vouchers and postings, then runs a table of codes through the lookups. The second
 * needs no book, just a default settings record.
 */
#include "ledger/tem.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger/popis.h"

using ledger_testing::amount;

TEST(tem, the_seven_lookups_name_and_sum_a_voucher_by_its_code) {
  ledger_testing::book b;
  // Gives kind 11 a short name, so that the CCCC0001 row proves the label drops it rather than
  // finding none.
  b.ws().settings.kortt11skr = "posebna";
  auto a = b.voucher(12, 3, "AAAA0001");
  // Same number as the first voucher but another kind, so a lookup by number instead of code would
  // mix them up.
  b.voucher(12, 14, "BBBB0001");
  b.voucher(7, 11, "CCCC0001");
  auto d = b.voucher(5, 1, "DDDD0001");
  // Marks DDDD0001 alone, the one row that expects dalips to be true.
  ASSERT_TRUE(ledger::upisi_ps(b.ws(), d.recno, true).ok());
  // Two closing vouchers share their code; the voucher table's order (the
  // number descending) decides which one answers.
  b.voucher(20, 6, "zaključak");
  b.voucher(30, 7, "zaključak");
  b.posting(a.codedok, {.racun = "4000", .duguje = "100"});
  b.posting(a.codedok, {.racun = "2200", .potrazuje = "100"});
  // A removed posting must not count: with it AAAA0001 would show 3 postings, 150 duguje and a
  // saldo of 50 instead of 2, 100 and 0.
  uint32_t gone = b.posting(a.codedok, {.racun = "4000", .duguje = "50"});
  ASSERT_TRUE(ledger::remove_posting(b.ws(), gone).ok());
  b.posting("zaključak", {.racun = "4000", .duguje = "10"});
  b.posting("zaključak", {.racun = "4000", .potrazuje = "5.25"});

  // A code without a label gives 100 spaces, not an empty string.
  const std::string blanks(100, ' ');
  struct row {
    const char* code;
    std::string kojitem, kojitem1;
    bool ps;
    int64_t stavki;
    const char* duguje;
    const char* saldo;
  } rows[] = {
      {"", blanks, blanks, false, 0, "0", "0"},
      // The mark of an invoice whose postings were typed by hand.
      {"XXX", blanks, blanks, false, 0, "0", "0"},
      {"AAAA0001", "tem.ura br. 12", "ura         12", false, 2, "100", "0"},
      {"AAAA0001   ", "tem.ura br. 12", "ura         12", false, 2, "100", "0"},
      {"BBBB0001", "tem. br. 12", "        12", false, 0, "0", "0"},
      // Kind 11 is labelled without its short name, whatever it is.
      {"CCCC0001", "tem. br. 7", "         7", false, 0, "0", "0"},
      {"DDDD0001", "tem.žiro račun br. 5", "izvod - žiro         5", true, 0, "0", "0"},
      {"zaključak", "tem.riznica br. 30", "izvod - riznica         30", false, 2, "10", "4.75"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string("code '") + c.code + "'");
    EXPECT_EQ(ledger::kojitem(b.ws(), c.code), c.kojitem);
    EXPECT_EQ(ledger::kojitem1(b.ws(), c.code), c.kojitem1);
    EXPECT_EQ(ledger::dalips(b.ws(), c.code), c.ps);
    // For the empty code the balance alone is checked among the sums, so that row's stavki and
    // duguje go unused.
    if (std::string(c.code).empty()) {
      EXPECT_EQ(ledger::saldotem(b.ws(), c.code), platform::decimal());
      continue;
    }
    EXPECT_EQ(ledger::temstavki(b.ws(), c.code), c.stavki);
    EXPECT_EQ(ledger::temduguje(b.ws(), c.code), amount(c.duguje));
    // The balance is reached two ways that must agree: for "zaključak" 10 - 5.25 = 4.75.
    EXPECT_EQ(ledger::temduguje(b.ws(), c.code) - ledger::tempotrazuje(b.ws(), c.code),
              amount(c.saldo));
    EXPECT_EQ(ledger::saldotem(b.ws(), c.code), amount(c.saldo));
  }
  // Changed after the loop, because the rows above expect the "tem." wording.
  b.ws().settings.kortemnal = platform::decimal(2);
  EXPECT_EQ(ledger::kojitem(b.ws(), "AAAA0001"), "nalog ura br. 12");
  EXPECT_EQ(ledger::poruka_zakljucana(b.ws().settings), "Nalog je zaključan");
  EXPECT_EQ(ledger::imedok(b.ws().settings, 12), "Nalog 12");
}

TEST(tem, kinds_take_their_names_and_behaviours_from_the_settings) {
  settings::record s;
  struct row {
    int64_t kind;
    const char* name;
    const char* short_name;
    int behaviour;
  } rows[] = {
      {1, "izvodi - žiro račun", "žiro račun", 1},
      {2, "blagajna 1", "blagajna 1", 2},
      {3, "ulazni računi", "ura", 5},
      {4, "izlazni računi", "ira", 4},
      {8, "blagajna 2", "blagajna 2", 3},
      {11, "", "", 1},
      {20, "", "", 1},
      // No kind, or one outside 1 to 20, behaves as a plain voucher.
      {0, "", "", 1},
      {25, "", "", 1},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    auto v = ledger::vrsta_temeljnice(s, c.kind);
    EXPECT_EQ(v.naziv, c.name);
    EXPECT_EQ(v.skraceno, c.short_name);
    EXPECT_EQ(v.ponasanje, c.behaviour);
  }
  // A stored 7 replaces the default behaviour, while 12 is not accepted and falls back to 1, as
  // for a plain voucher.
  s.korttv05 = platform::decimal(7);
  EXPECT_EQ(ledger::ponasanje_vrste(s, 5), 7);
  s.korttv05 = platform::decimal(12);
  EXPECT_EQ(ledger::ponasanje_vrste(s, 5), 1);
}
