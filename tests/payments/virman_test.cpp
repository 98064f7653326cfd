/*
 * Tests the order functions of payments without a window: IBAN checks, saving, making a new order,
 * copying and deleting. Most tests keep two versions of one order, the shown value that a window
 * would hold and the stored record read back from the table, and check which of them each function
 * changes. A new order or a copy may show dates that are not yet stored; these reach the table
 * only through spremi. Several tests also check the line written to the day's log and the notice
 * passed to the callback.
 */
#include "payments/virman.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "payments/nalozi.h"
#include "platform/text.h"
#include "support/log_reading.h"
#include "support/xbase.h"

using payments_testing::day;
using payments_testing::firm;
using payments_testing::order;
using payments_testing::read;

namespace {

platform::date today(app::workspace& ws) { return ws.env().now().day; }

// Repeats a whole UTF-8 string, so n counts characters and not bytes: 70 times "Č" is 140 bytes.
std::string repeat(const char* utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

// Uses the name both as the order's code and as its payee, so tests that look at the code or the
// log set codevir afterwards. Orders are marked unless printaj is passed as false.
payments::virman supplier(const std::string& tip, const char* name, const char* iban,
                          bool printaj = true) {
  payments::virman v;
  v.tip = tip;
  v.codevir = name;
  v.primaoc1 = name;
  v.par_iban = iban;
  v.printaj = printaj;
  return v;
}

}  // namespace

TEST(virman, the_iban_checks_name_each_failure_in_order) {
  using payments::iban_ne_hr;
  using payments::neispravan_iban;
  using payments::prekratak_iban;
  // In the first case, HR12 moved to the end as 172712 leaves remainder 1 modulo 97, which is
  // valid; with 13 in its place the remainder is 2. Trailing blanks do not count towards the
  // length, and a blank value fails all three checks. Messages are expected in the order length,
  // country, check digits.
  struct slucaj {
    const char* iban;
    std::vector<const char*> expected;
  } cases[] = {
      {"HR1210010051863000160", {}},
      {"HR1210010051863000160   ", {}},
      {"HR1310010051863000160", {neispravan_iban}},
      {"", {prekratak_iban, iban_ne_hr, neispravan_iban}},
      {"   ", {prekratak_iban, iban_ne_hr, neispravan_iban}},
      // The check digits of a Croatian account, under another country.
      {"SI1210010051863000160", {iban_ne_hr}},
      {"HR121001005186300016", {prekratak_iban, neispravan_iban}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.iban + "'");
    const auto got = payments::greske_ibana(c.iban);
    // Stops the case on a size mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], c.expected[i]);
  }
}

// The check line covers the orders shown: the batch, or its marked orders,
// in table order; other batches and deleted orders stay out.
TEST(virman, the_check_line_names_each_payee_whose_iban_fails) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  // Of these five, the first has a valid IBAN, the third belongs to batch B and the last is
  // deleted before the check, so only Krivi and Prazni can appear. Prazni is unmarked and its name
  // is padded with blanks.
  order(ws, supplier("A", "Dobar", "HR1210010051863000160"));
  order(ws, supplier("A", "Krivi", "HR1310010051863000160"));
  order(ws, supplier("B", "Tuđi", ""));
  order(ws, supplier("A", "  Prazni ", "", false));
  const uint32_t gone = order(ws, supplier("A", "Obrisani", ""));
  ASSERT_TRUE(payments_testing::table(ws, "virman")->remove(gone).ok());

  auto all = payments::provjera(ws, "A", false);
  ASSERT_TRUE(all.ok());
  // Each failure adds a blank, the trimmed payee, a blank and the message. The payee is repeated
  // for every failure, so the empty IBAN of Prazni gives three entries.
  EXPECT_EQ(*all,
            " Krivi neispravan IBAN Prazni prekratak IBAN Prazni IBAN ne počinje sa HR"
            " Prazni neispravan IBAN");
  // With true only marked orders are checked, which drops Prazni and leaves Krivi.
  auto marked = payments::provjera(ws, "A", true);
  ASSERT_TRUE(marked.ok());
  EXPECT_EQ(*marked, " Krivi neispravan IBAN");
  // A batch without orders is a success with an empty line, not an error.
  auto none = payments::provjera(ws, "C", false);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none, "");
}

// A save over an order another program changed since the window read it
// is refused with nothing written; the window's own mark meanwhile, and its
// own earlier save, do not count as such a change.
TEST(virman, a_save_over_a_change_another_program_made_meanwhile_is_refused) {
  REQUIRE_XBASE();
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  payments::virman v;
  v.codevir = "77";
  v.svrha1 = "Naša svrha";
  const uint32_t recno = order(ws, v);
  const payments::serija_naloga s{"SERIJA01ur", day(2019, 5, 1), day(2019, 5, 2)};
  // Read once and never reread: every save below starts from this value, as a window left open
  // would.
  payments::virman shown = read(ws, recno);
  // Changes the stored mark behind the shown value. The next save must still pass, because this
  // change came through the program itself.
  ASSERT_TRUE(payments::oznaci_nalog(ws, recno, true).ok());
  shown.printaj = true;
  shown.primaoc1 = "Prvi";
  ASSERT_TRUE(payments::spremi(ws, recno, shown, s, {}).ok());
  // The second save works on the same shown value, so the first one must have left it in step with
  // the table, or this would be taken for an outside change.
  shown.primaoc2 = "Ulica 1";
  ASSERT_TRUE(payments::spremi(ws, recno, shown, s, {}).ok());

  // Writes svrha1 straight into the table file from a separate program. The shown order still has
  // "Naša svrha", so a save let through now would overwrite the outside text.
  auto x = testing_support::xbase(
      {"replace", ws.tables.get("virman")->path(), std::to_string(recno), "svrha1=Tuđa svrha"});
  ASSERT_EQ(x.code, 0) << x.out;
  shown.primaoc1 = "Drugi";
  auto st = payments::spremi(ws, recno, shown, s, {});
  EXPECT_EQ(st.kind(), platform::error_kind::locked);
  EXPECT_NE(st.message().find("promijenio drugi korisnik"), std::string::npos) << st.message();
  // Refreshes the table first, so that the values compared are those in the file after the outside
  // write.
  ASSERT_TRUE(ws.tables.get("virman")->refresh().ok());
  const payments::virman stored = read(ws, recno);
  EXPECT_EQ(stored.svrha1, "Tuđa svrha");
  // The refusal covers the whole order: "Drugi" is not stored although the outside change touched
  // only svrha1.
  EXPECT_EQ(stored.primaoc1, "Prvi");
  EXPECT_EQ(stored.primaoc2, "Ulica 1");
  EXPECT_TRUE(stored.printaj);
}

// Save stores every shown value as typed (nothing is validated; a text
// longer than its field is cut), fills an empty batch key, and logs.
TEST(virman, save_stores_the_shown_values_and_logs_them) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  payments::virman v;
  v.codevir = "77";
  const uint32_t recno = order(ws, v);
  payments::virman shown = read(ws, recno);
  shown.nalnaz1 = repeat("Č", 70);
  shown.primaoc1 = "Žitoprodukt d.d.";
  shown.par_iban = "nije IBAN";
  shown.svrha1 = "  Račun 12 ";
  shown.iznos = invoices_testing::amount("-12.50");
  shown.datum = day(2019, 5, 6);
  shown.pnbo1 = "00";
  shown.pnbo2 = "12-34";
  std::vector<std::string> notices;
  // The order was created without a batch key, so the save has to take it from this batch.
  const payments::serija_naloga s{"SERIJA01ur", day(2019, 5, 1), day(2019, 5, 2)};
  ASSERT_TRUE(payments::spremi(ws, recno, shown, s, [&](std::string_view n) {
                notices.emplace_back(n);
              }).ok());
  EXPECT_EQ(notices, std::vector<std::string>{"Spremi"});
  const payments::virman stored = read(ws, recno);
  // The cut is made by characters: 70 typed, 60 kept. Counting bytes would give 120 for the same
  // text.
  EXPECT_EQ(platform::char_count(stored.nalnaz1), 60u);
  EXPECT_EQ(stored.primaoc1, "Žitoprodukt d.d.");
  EXPECT_EQ(stored.par_iban, "nije IBAN");
  // Leading blanks survive the round trip through the table, trailing ones do not.
  EXPECT_EQ(stored.svrha1, "  Račun 12");
  EXPECT_EQ(stored.iznos, invoices_testing::amount("-12.50"));
  EXPECT_EQ(stored.tip, "SERIJA01ur");
  // The key is filled into the caller's value too, not just into the stored record.
  EXPECT_EQ(shown.tip, "SERIJA01ur");
  // A key that is there stays.
  shown.tip = "DRUGA";
  ASSERT_TRUE(payments::spremi(ws, recno, shown, s, {}).ok());
  EXPECT_EQ(read(ws, recno).tip, "DRUGA");

  const std::string log = testing_support::todays_log(b.data());
  // The log names what was typed, before it is cut to its field.
  EXPECT_NE(log.find("VIRMAN.SPREMI 77 " + repeat("Č", 70) +
                     "   Žitoprodukt d.d.   Račun 12  nije IBAN 00 "
                     "12-34   06.05.2019  -12.50"),
            std::string::npos)
      << log;
}

// A new order: the firm pays, the dates of the stored order are the
// previous shown execution date and the batch's value date; the shown
// execution date is proposed by the two date settings.
TEST(virman, a_new_order_stores_the_firm_and_shows_the_date_proposals) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korsvrha1 = "Plaćanje po ugovoru";
  ws.settings.kors1 = "10";
  ws.settings.kors3 = "30";
  const payments::serija_naloga s{"SERIJA01", day(2019, 5, 1), day(2019, 5, 9)};
  const platform::date before = day(2019, 4, 20);
  // The expected execution date for each pair of settings: today with both off, tomorrow with only
  // kordatum1d on, today with only kordatumd on, and the previously shown 20.04.2019 with both on.
  struct slucaj {
    bool kordatumd, kordatum1d;
    platform::date expected;
  } cases[] = {
      {false, false, today(ws)},
      {false, true, today(ws).plus_days(1)},
      {true, false, today(ws)},
      {true, true, before},
  };
  std::vector<uint32_t> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kordatumd) + std::to_string(c.kordatum1d));
    ws.settings.kordatumd = c.kordatumd;
    ws.settings.kordatum1d = c.kordatum1d;
    payments::virman shown;
    shown.datum = before;
    // Unsaved text in the shown order; it must give way to the purpose from the settings.
    shown.svrha1 = "nesačuvano";
    auto recno = payments::novi(ws, shown, s);
    ASSERT_TRUE(recno.ok()) << recno.error().describe();
    made.push_back(*recno);
    EXPECT_EQ(shown.datum, c.expected);
    EXPECT_EQ(shown.datum1, day(2019, 5, 9));
    EXPECT_EQ(shown.svrha1, "Plaćanje po ugovoru");
    EXPECT_EQ(shown.s1, "10");
    EXPECT_EQ(shown.s3, "30");
    const payments::virman stored = read(ws, *recno);
    EXPECT_EQ(stored.codevir, shown.codevir);
    EXPECT_EQ(stored.codevir.size(), 10u);
    EXPECT_EQ(stored.datum, before);
    EXPECT_EQ(stored.datum1, day(2019, 5, 9));
    // The proposals from korsvrha1, kors1 and kors3 appear only in the shown order; the record
    // stays blank there until a save.
    EXPECT_EQ(stored.svrha1, "");
    EXPECT_EQ(stored.s1, "");
    EXPECT_EQ(stored.nalnaz1, "OŠ Ivana Gorana Kovačića");
    EXPECT_EQ(stored.nalnaz2, "Ulica 1, 10000 Zagreb");
    EXPECT_EQ(stored.nalnaz3, "Zagreb");
    EXPECT_EQ(stored.naliban, "HR1723600001101234567");
    EXPECT_EQ(stored.tip, "SERIJA01");
    EXPECT_FALSE(stored.printaj);
  }
  // Saving takes the proposals in.
  payments::virman shown = read(ws, made[0]);
  // The record read back still has 20.04.2019, so the date is put in by hand, as the window would
  // have it after the first case.
  shown.datum = today(ws);
  ASSERT_TRUE(payments::spremi(ws, made[0], shown, s, {}).ok());
  EXPECT_EQ(read(ws, made[0]).datum, today(ws));
  const auto read_back = payments_testing::orders_read(b);
  ASSERT_EQ(read_back.size(), 4u);
  EXPECT_EQ(read_back[0].at("nalnaz1"), "OŠ Ivana Gorana Kovačića");
  // The second order was never saved after novi, so it still has the previous shown date and not
  // the proposed one.
  EXPECT_EQ(read_back[1].at("datum"), "2019-04-20");
  EXPECT_EQ(read_back[1].at("datum1"), "2019-05-09");
  EXPECT_EQ(read_back[1].at("printaj"), "False");
  EXPECT_NE(testing_support::todays_log(b.data()).find("VIRMAN.NOVI " + read(ws, made[3]).codevir),
            std::string::npos);
}

// A copy is made of the order as stored, whatever the window shows, with a
// code of its own and the source's mark; the shown dates follow the two
// settings.
TEST(virman, a_copy_is_of_the_stored_order_with_its_own_code) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  payments::virman v = supplier("SERIJA01", "Žitoprodukt d.d.", "HR1210010051863000160");
  v.codevir = "3";
  v.svrha1 = "Račun 7";
  v.iznos = invoices_testing::amount("1234.56");
  v.datum = day(2019, 3, 1);
  v.datum1 = day(2019, 3, 2);
  v.razred = "2.b";
  const uint32_t source = order(ws, v);
  // Dates shown after copying. Both off keeps the source's dates; kordatumd alone gives tomorrow
  // and today; kordatum1d alone changes only datum, to today; both on give today twice.
  struct slucaj {
    bool kordatumd, kordatum1d;
    platform::date datum, datum1;
  } cases[] = {
      {false, false, day(2019, 3, 1), day(2019, 3, 2)},
      {true, false, today(ws).plus_days(1), today(ws)},
      {false, true, today(ws), day(2019, 3, 2)},
      {true, true, today(ws), today(ws)},
  };
  // Starts with the source's code, so each copy is compared with the source and with every earlier
  // copy.
  std::vector<std::string> codes{"3"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kordatumd) + std::to_string(c.kordatum1d));
    ws.settings.kordatumd = c.kordatumd;
    ws.settings.kordatum1d = c.kordatum1d;
    payments::virman shown = read(ws, source);
    // Unsaved edits that must reach neither the copy nor the shown order, which is replaced by the
    // stored values.
    shown.svrha1 = "nespremljena izmjena";
    shown.iznos = invoices_testing::amount("1");
    std::vector<std::string> notices;
    auto copy =
        payments::kopija(ws, source, shown, [&](std::string_view n) { notices.emplace_back(n); });
    ASSERT_TRUE(copy.ok()) << copy.error().describe();
    EXPECT_EQ(notices, std::vector<std::string>{"Kopija"});
    const payments::virman stored = read(ws, *copy);
    EXPECT_EQ(stored.svrha1, "Račun 7");
    EXPECT_EQ(stored.iznos, invoices_testing::amount("1234.56"));
    EXPECT_EQ(stored.razred, "2.b");
    EXPECT_TRUE(stored.printaj);
    // The settings affect only the shown dates; the stored copy keeps the source's date in all
    // four cases.
    EXPECT_EQ(stored.datum, day(2019, 3, 1));
    EXPECT_EQ(shown.svrha1, "Račun 7");
    EXPECT_EQ(shown.codevir, stored.codevir);
    EXPECT_EQ(shown.datum, c.datum);
    EXPECT_EQ(shown.datum1, c.datum1);
    for (const auto& code : codes) EXPECT_NE(stored.codevir, code);
    codes.push_back(stored.codevir);
  }
  EXPECT_EQ(read(ws, source).svrha1, "Račun 7");
  const std::string log = testing_support::todays_log(b.data());
  EXPECT_NE(log.find("VIRMAN.KOPIJA (copy) 3 "), std::string::npos) << log;
  // codes[0] is the source, so codes[1] is the first copy.
  EXPECT_NE(log.find("VIRMAN.KOPIJA (paste) " + codes[1]), std::string::npos) << log;
}

TEST(virman, delete_asks_and_only_da_deletes) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  payments::virman v = supplier("SERIJA01", "Obrt", "");
  v.codevir = "5";
  v.svrha1 = " Najam ";
  const uint32_t recno = order(ws, v);
  order(ws, supplier("SERIJA01", "Drugi", ""));
  // "Da" comes last because it removes the record that the earlier passes still have to read.
  for (const char* answer : {app::pot_x, app::pot_ne, app::pot_da}) {
    SCOPED_TRACE(answer);
    // A new confirmer for each pass, so asked holds just the question of that pass.
    app::scripted_confirmer c;
    c.on_stopu = [answer](const std::string&) { return std::string(answer); };
    std::vector<std::string> notices;
    auto deleted = payments::brisi(ws, c, recno, read(ws, recno),
                                   [&](std::string_view n) { notices.emplace_back(n); });
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(*deleted, std::string(answer) == app::pot_da);
    // The question quotes the purpose, svrha1, with its outer blanks trimmed: " Najam " becomes
    // "Najam".
    EXPECT_EQ(c.asked, std::vector<std::string>{"Zaista želite poništiti Najam ?"});
    EXPECT_EQ(notices, std::vector<std::string>{"Briši"});
    // Counts what is left of the two orders: both after a refusal, and only the other one after
    // "Da".
    EXPECT_EQ(payments_testing::orders_read(b).size(), *deleted ? 1u : 2u);
  }
  EXPECT_NE(testing_support::todays_log(b.data()).find("VIRMAN.BRIŠI 5 "), std::string::npos);
}
