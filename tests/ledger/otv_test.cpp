// The open-items engine: small ledgers in, the open items out, the
// postings table left as it was.
#include "ledger/otv.h"

#include <gtest/gtest.h>

#include <set>

#include "app/brojevi_faktura.h"

#include "godina_fixture.h"
#include "otv_fixture.h"
#include "platform/dbf/view.h"
#include "support/file_bytes.h"

namespace {

using ledger_testing::day;
using otv_testing::k;
using otv_testing::racun;
using testing_support::file_bytes;

// One ledger and the rows expected from it. The cases fill it by position, so a new member belongs
// at the end with a default; put elsewhere, it would shift the values of the cases already
// written.
struct slucaj {
  const char* ime;
  std::vector<k> stavke;
  std::vector<std::string> ocekivano;
  // Invoices for `kur` and `kir`. They matter here only for the `placeno1` tick: they are given no
  // text, so `brfakture` stays empty in the expected rows.
  std::vector<racun> ulazni = {}, izlazni = {};
  std::string partner = "";
  platform::date do_ = day(2019, 12, 31);
};

TEST(otv, small_ledgers_give_their_open_items) {
  // The dates decide some cases. A payment without a link on d5 settles a supplier's invoice of
  // d1, but one of d1 leaves an invoice of d5 open. The cut-off d10 lies between an invoice of d1
  // and its payment of d20, so the whole 100 stays open.
  const platform::date d1 = day(2019, 3, 1), d5 = day(2019, 3, 5), d10 = day(2019, 3, 10),
                       d20 = day(2019, 3, 20);
  // A posting gives account, debit, credit and link; the rest falls back to partner 7, book 1 and
  // 1 March. Class 2 accounts show the link in the fifth part of the expected text, others in the
  // sixth. An overpayment stays on the invoice's side: 100 debit less two payments of 60 is -20.00
  // in `dugotv`, not 20.00 in `pototv`. An empty list means that everything is settled or left
  // out.
  const std::vector<slucaj> slucajevi = {
      {"invoice 100 paid by 100", {{"1200", "100", "0", 5}, {"1200", "0", "100", 5}}, {}},
      {"paid by 60 and 40",
       {{"1200", "100", "0", 5}, {"1200", "0", "60", 5}, {"1200", "0", "40", 5}},
       {}},
      {"paid by 60: 40 open",
       {{"1200", "100", "0", 5}, {"1200", "0", "60", 5}},
       {"1200|7|40.00|0.00|0|5|"}},
      {"paid by 60 and 60: overpaid by 20",
       {{"1200", "100", "0", 5}, {"1200", "0", "60", 5}, {"1200", "0", "60", 5}},
       {"1200|7|-20.00|0.00|0|5|"}},
      {"incoming invoice and its payment on one position",
       {{"2200", "0", "100", 7, "7", 1, d1, "", "", "A"},
        {"2200", "100", "0", 7, "7", 1, d1, "", "", "A"}},
       {}},
      {"incoming invoice and its payment on two positions",
       {{"2200", "0", "100", 7, "7", 1, d1, "", "", "A"},
        {"2200", "100", "0", 7, "7", 1, d1, "", "", "B"}},
       {}},
      {"incoming invoice in two credit lines becomes one row",
       {{"2200", "0", "60", 7}, {"2200", "0", "40", 7}},
       {"2200|7|0.00|100.00|7|0|"}},
      {"unlinked credit and payment with one description",
       {{"2200", "0", "100", 0, "7", 1, d10, "račun"},
        {"2200", "100", "0", 0, "7", 1, d1, "račun"},
        {"2200", "0", "30", 0, "7", 1, d5, "drugo"}},
       {"2200|7|0.00|30.00|0|0|"}},
      {"unlinked credit and payment of other descriptions and units stay",
       {{"2200", "0", "100", 0, "7", 1, d10, "račun", "1"},
        {"2200", "100", "0", 0, "7", 1, d1, "uplata", "2"},
        {"2200", "0", "30", 0, "7", 1, d5, "drugo", "1"}},
       {"2200|7|0.00|100.00|0|0|", "2200|7|100.00|0.00|0|0|", "2200|7|0.00|30.00|0|0|"}},
      {"a supplier's balance settled up to the date of a payment without a link",
       {{"2200", "0", "100", 7, "7", 1, d1}, {"2200", "100", "0", 0, "7", 1, d5}},
       {}},
      {"a payment without a link dated before the invoice settles nothing",
       {{"2200", "0", "100", 7, "7", 1, d5}, {"2200", "100", "0", 0, "7", 1, d1}},
       {"2200|7|100.00|0.00|0|0|", "2200|7|0.00|100.00|7|0|"}},
      {"two unlinked invoices against one receipt",
       {{"1200", "100", "0"}, {"1200", "50", "0"}, {"1200", "0", "150"}},
       {}},
      {"incoming invoice ticked paid",
       {{"2200", "0", "100", 7}, {"2200", "0", "30", 8}},
       {"2200|7|0.00|30.00|8|0|"},
       {{.broj = 7, .placeno1 = true}, {.broj = 8}}},
      {"outgoing invoice ticked paid takes its class 9 row",
       {{"1200", "100", "0", 5}, {"9611", "0", "100", 5}, {"1200", "70", "0", 6}},
       {"1200|7|70.00|0.00|0|6|"},
       {},
       {{.broj = 5, .placeno1 = true}, {.broj = 6}}},
      {"a payment after the cut-off is not counted",
       {{"1200", "100", "0", 5, "7", 1, d1}, {"1200", "0", "100", 5, "7", 1, d20}},
       {"1200|7|100.00|0.00|0|5|"},
       {},
       {},
       "",
       d10},
      // The supplier's invoice is merged into a row of its own, which comes
      // after the rows filled.
      {"one partner's rows",
       {{"1200", "100", "0", 5}, {"1200", "200", "0", 6, "8"}, {"2200", "0", "40", 9}},
       {"1200|7|100.00|0.00|0|5|", "2200|7|0.00|40.00|9|0|"},
       {},
       {},
       "7"},
      {"VAT accounts left out only when the account is the setting itself",
       {{"23921", "0", "100", 0},
        {"239211", "0", "50", 0},
        {"12421", "80", "0", 0},
        {"124211", "20", "0", 0}},
       {"239211|7|0.00|50.00|0|0|", "124211|7|20.00|0.00|0|0|"}},
      {"accounts 911 and 193 hold no open items",
       {{"9110", "0", "100", 3}, {"1930", "100", "0", 3}},
       {}},
      {"an invoice and its reversal of -100",
       {{"1200", "100", "0", 5}, {"1200", "-100", "0", 5}},
       {}},
      {"a paid invoice reversed leaves the payment open",
       {{"1200", "100", "0", 5}, {"1200", "0", "100", 5}, {"1200", "-100", "0", 5}},
       {"1200|7|-100.00|0.00|0|5|"}},
      {"a row whose debit equals its credit",
       {{"1200", "50", "50", 0}, {"2200", "30", "30", 4}},
       {}},
      {"a debit of 100 with a credit of -100 is 200 open",
       {{"2200", "100", "-100", 0}},
       {"2200|7|200.00|0.00|0|0|"}},
      {"postings without a partner are no items", {{"1200", "100", "0", 5, ""}}, {}},
  };
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    otv_testing::knjiga b;
    b.knjizi(c.stavke);
    for (const auto& r : c.ulazni) b.ulazni(r);
    for (const auto& r : c.izlazni) b.izlazni(r);
    const std::string promet = data::table_path(platform::default_env(), b.data(), "promet");
    // Taken after the postings and invoices are in, so a difference afterwards can come only from
    // the run.
    const std::string prije = file_bytes(promet);
    auto out = b.run(c.partner, c.do_);
    EXPECT_EQ(otv_testing::opisi(out.stavke), c.ocekivano);
    EXPECT_EQ(file_bytes(promet), prije) << "the postings were written";
    // What the run returns is what the work table holds.
    if (out.tablica) {
      // Reads the rows back from the table, where they must stand in the same order. The check
      // above is needed because b.run reports a failed run and then returns an empty result.
      auto again = ledger::otvorene_stavke(*out.tablica);
      ASSERT_TRUE(again.ok());
      EXPECT_EQ(otv_testing::opisi(*again), c.ocekivano);
    }
  }
}

}  // namespace

namespace {

// The two lines share link, position and voucher but differ in date and description, so those two
// fields tell from which line the merged row was filled.
TEST(otv, an_invoice_in_two_credit_lines_is_one_row_with_a_code_of_its_own) {
  otv_testing::knjiga b;
  b.knjizi({{"2200", "0", "60", 7, "7", 1, day(2019, 3, 4), "prva linija", "1", "P1", "R-7"},
            {"2200", "0", "40", 7, "7", 1, day(2019, 3, 6), "druga linija", "1", "P1", "R-7"}});
  std::set<std::string> codes;
  // The postings' codes are collected before the run, to show that the merged row has none of
  // them.
  for (const auto& [code, line] : b.local_lines()) codes.insert(code);
  auto out = b.run();
  ASSERT_EQ(out.stavke.size(), 1u);
  const auto& s = out.stavke[0];
  EXPECT_EQ(s.pototv, ledger_testing::amount("100"));
  EXPECT_TRUE(s.dugotv.is_zero());
  EXPECT_FALSE(s.codepro.empty());
  EXPECT_EQ(codes.count(s.codepro), 0u) << "the merged row keeps a posting's code";
  // The rest is the first line's.
  EXPECT_EQ(s.napomena, "prva linija");
  EXPECT_EQ(s.datum, day(2019, 3, 4));
  EXPECT_EQ(s.codedok, "TEM00001");
  EXPECT_EQ(s.pozicija, "P1");
}

TEST(otv, invoice_numbers_and_partner_names) {
  otv_testing::knjiga b;
  b.komitent("7", "Kupac d.o.o.");
  b.ulazni({.broj = 7, .tekst = "U-7/19"});
  b.izlazni({.broj = 5, .tekst = "5-1-1", .svrha2 = "za ožujak", .codekir = "KIR5"});
  b.izlazni({.broj = 6, .tekst = "6-1-1", .svrha2 = "najam", .codekir = "KIR6"});
  b.knjizi({{"2200", "0", "100", 7}});
  {
    // Built field by field because the posting needs `codekir`, which the fixture's linija does
    // not fill. The code KIR5 ties it to invoice 5 in addition to the link.
    auto t = b.ws().tables.get("promet");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codedok", "TEM00001").ok());
    ASSERT_TRUE(r.set_text("racun", "1200").ok());
    ASSERT_TRUE(r.set_text("skom", "7").ok());
    ASSERT_TRUE(r.set_number("duguje", ledger_testing::amount("100")).ok());
    ASSERT_TRUE(r.set_number("ifaufa", platform::decimal(5)).ok());
    ASSERT_TRUE(r.set_number("vrstakur", platform::decimal(1)).ok());
    ASSERT_TRUE(r.set_text("codekir", "KIR5").ok());
    ASSERT_TRUE(r.set_date("datum", day(2019, 3, 1)).ok());
    ASSERT_TRUE(ledger::insert_posting(b.ws(), r).ok());
  }
  b.knjizi({{"1200", "40", "0", 6}, {"1200", "30", "0", 0}});
  auto out = b.run();
  ASSERT_EQ(out.stavke.size(), 4u);
  std::map<std::string, const ledger::otvorena_stavka*> by;
  // The key is account, link and debit. One of the two links is 0 in each row, so their sum is the
  // link itself; the supplier's row ends in 0.00 because its 100 is a credit. The pointers go into
  // `out`, which must stay as it is while they are used.
  for (const auto& s : out.stavke)
    by[s.racun + "/" + std::to_string(s.ufaifa + s.ifaufa) + "/" + s.dugotv.to_string(2)] = &s;
  const auto* ulazni = by["2200/7/0.00"];
  const auto* s_racunom = by["1200/5/100.00"];
  const auto* bez_svrhe = by["1200/6/40.00"];
  const auto* ps = by["1200/0/30.00"];
  // The [] above gives null for a key that no row had, so a missing row stops the test here.
  ASSERT_TRUE(ulazni && s_racunom && bez_svrhe && ps);
  EXPECT_EQ(ulazni->brfakture, "U-7/19");
  EXPECT_EQ(ulazni->komitent, "Kupac d.o.o.");
  EXPECT_EQ(s_racunom->brfakture, "5-1-1");
  EXPECT_EQ(s_racunom->komitent, "Kupac d.o.o. za ožujak");
  // No invoice code: the first purpose of the partner's invoices that
  // begins with "za", after "- PS - ".
  EXPECT_EQ(bez_svrhe->brfakture, "6-1-1");
  // The number follows link 6 while the purpose comes from invoice 5, because "najam" does not
  // begin with "za".
  EXPECT_EQ(bez_svrhe->komitent, "Kupac d.o.o. - PS - za ožujak");
  EXPECT_EQ(ps->brfakture, "");
  EXPECT_EQ(ps->komitent, "Kupac d.o.o. - PS - za ožujak");
}

TEST(otv, carried_over_links_name_the_invoices_of_earlier_years) {
  otv_testing::knjiga b;
  const std::string lani = b.file("lani"), predlani = b.file("predlani");
  // Number 17 stands in both books of one year, and 5 twice in the outgoing book of the other, so
  // a right text needs the right book as well as the right year.
  godina_testing::write_last_year(lani, {}, {{17, "U-17/18"}}, {{17, "17-1-1"}});
  godina_testing::write_last_year(predlani, {}, {{5, "U-5/17"}}, {{5, "5-1-1"}, {5, "5-2-1", 2}});
  // With blanks around it the path still has to be found; the run trims it and, as checked below,
  // leaves it in the settings with a slash at its end.
  b.ws().settings.korputlane = "  " + lani + "  ";
  b.ws().settings.korputpredlane = predlani;
  // 2019: last year's invoice 17 is 180017, the year before last's
  // invoice 5 is 170005.
  b.knjizi({{"1200", "100", "0", 180017},
            {"2200", "0", "50", 180017},
            {"1200", "20", "0", 170005, "7", 2},
            {"1200", "10", "0", 17}});
  // The link is split into a year and a number of four digits: 180017 is 18 and 0017. The posting
  // of book 2 gets 5-2-1 and not 5-1-1. Plain 17 counts as this year's, where no invoice was
  // written, so it has no text though last year had a 17.
  auto out = b.run();
  EXPECT_EQ(otv_testing::opisi(out.stavke),
            (std::vector<std::string>{"1200|7|100.00|0.00|0|180017|17-1-1",
                                      "1200|7|20.00|0.00|0|170005|5-2-1", "1200|7|10.00|0.00|0|17|",
                                      "2200|7|0.00|50.00|180017|0|U-17/18"}));
  EXPECT_EQ(b.ws().settings.korputlane, lani + "/");

  // A year's books count only when both are there.
  ASSERT_TRUE(
      platform::default_env().remove(data::table_path(platform::default_env(), lani, "kur")).ok());
  // Without last year's `kur` the outgoing invoice loses its text too, although `kir` is still
  // there. The year before last is judged by itself and keeps 5-2-1.
  out = b.run();
  EXPECT_EQ(
      otv_testing::opisi(out.stavke),
      (std::vector<std::string>{"1200|7|100.00|0.00|0|180017|", "1200|7|20.00|0.00|0|170005|5-2-1",
                                "1200|7|10.00|0.00|0|17|", "2200|7|0.00|50.00|180017|0|"}));
}

TEST(otv, the_work_table_is_new_exclusive_and_without_the_amounts) {
  otv_testing::knjiga b;
  b.knjizi({{"1200", "100", "0", 5}});
  auto first = b.run();
  ASSERT_TRUE(first.tablica);
  // `find` gives a negative number for a field that is not there, so a field must be found before
  // its index is used. The open amounts take the place of the postings' debit and credit.
  const auto& l = first.tablica->fields();
  EXPECT_LT(l.find("duguje"), 0);
  EXPECT_LT(l.find("potrazuje"), 0);
  ASSERT_GE(l.find("dugotv"), 0);
  EXPECT_EQ(l[l.find("dugotv")].width, 15);
  EXPECT_EQ(l[l.find("pototv")].decimals, 2);
  EXPECT_EQ(l[l.size() - 1].name, "pototv");
  EXPECT_EQ(l[0].name, "codepro");
  for (const auto& t : first.tablica->tags()) {
    EXPECT_NE(t.name, "duguje");
    EXPECT_NE(t.name, "potrazuje");
  }
  {
    // Orders the callers use are there.
    platform::dbf::view v(first.tablica);
    for (const char* tag :
         {"datum", "datumdesc", "komitent", "konto", "skom", "skomc", "ufaifa", "ifaufa"})
      EXPECT_TRUE(v.set_order(tag).ok()) << tag;
  }
  EXPECT_TRUE(first.tablica->exclusive());
  EXPECT_EQ(b.ws().tables.get("traziotv1"), first.tablica);
  EXPECT_EQ(platform::file_name(first.putanja), first.fajl);
  EXPECT_EQ(first.fajl.size(), 14u);  // ten characters and ".dbf"
  // `find` gives 0 only when the path begins with the data folder; a path without it gives npos,
  // which passes.
  EXPECT_NE(first.putanja.find(b.data()), 0u) << "not in the data folder";
  // Another open of it is refused while it is the program's.
  EXPECT_FALSE(platform::dbf::table::open(platform::default_env(), first.putanja).ok());

  const std::string old = first.putanja;
  // Lets go of the old table before the next run, after which its file must be gone; the path was
  // copied first for that check. `l` refers into the old table and must not be read after this.
  first = {};
  auto second = b.run();
  EXPECT_NE(second.putanja, old);
  EXPECT_FALSE(platform::default_env().exists(old)) << "the table before is left behind";
  EXPECT_EQ(b.ws().tables.get("traziotv1"), second.tablica);
}

// The invoice numbers read with a caller's own look at each invoice: every
// undeleted invoice of the incoming book, then of the outgoing one, in
// record order, and the numbers as a read without it gives them.
TEST(otv, the_books_read_once_give_the_numbers_and_every_invoice) {
  otv_testing::knjiga b;
  b.ulazni({.broj = 7, .tekst = "U-7"});
  b.ulazni({.broj = 8, .tekst = "U-8"});
  b.ulazni({.broj = 9, .tekst = "U-9"});
  b.izlazni({.broj = 5, .tekst = "5-1-1"});
  b.izlazni({.broj = 5, .tekst = "drugi"});
  // Record 2 holds invoice 8. The records after it keep their numbers, so the look below is to see
  // 1 and 3.
  ASSERT_TRUE(b.ws().tables.get("kur")->remove(2).ok());
  std::vector<std::string> vidjeni;
  auto s =
      app::brojevi_faktura::ucitaj(b.ws(), [&](bool izlazna, const platform::dbf::record_view& r) {
        vidjeni.push_back((izlazna ? "kir " : "kur ") + std::to_string(r.recno()));
      });
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(vidjeni, (std::vector<std::string>{"kur 1", "kur 3", "kir 1", "kir 2"}));
  auto bez = app::brojevi_faktura::ucitaj(b.ws());
  ASSERT_TRUE(bez.ok());
  for (const auto* x : {&*s, &*bez}) {
    EXPECT_EQ(x->ufa(1, 7), "U-7");
    EXPECT_EQ(x->ufa(1, 8), "");
    // Invoice 9 was written in book 1 and is still found when book 0 is asked for.
    EXPECT_EQ(x->ufa(0, 9), "U-9");
    // Two outgoing invoices have number 5 in book 1; the first record gives the text.
    EXPECT_EQ(x->ifa(1, 5), "5-1-1");
  }
}

// Several equal invoices of one link and fewer payments: the payments go to
// the rows in the order of their line codes as texts, whatever their order
// in the table or their length.
TEST(otv, payments_go_to_the_rows_in_the_order_of_their_codes) {
  otv_testing::knjiga b;
  auto t = b.ws().tables.get("promet");
  ASSERT_TRUE(t);
  // Appends straight to the table so that each posting's code can be chosen. An ASSERT here leaves
  // only the lambda, not the test.
  auto knjizi = [&](const std::string& codepro, const char* d, const char* p) {
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codepro", codepro).ok());
    ASSERT_TRUE(r.set_text("codedok", "TEM00001").ok());
    ASSERT_TRUE(r.set_text("racun", "1200").ok());
    ASSERT_TRUE(r.set_text("skom", "7").ok());
    ASSERT_TRUE(r.set_number("duguje", ledger_testing::amount(d)).ok());
    ASSERT_TRUE(r.set_number("potrazuje", ledger_testing::amount(p)).ok());
    ASSERT_TRUE(r.set_number("ifaufa", platform::decimal(5)).ok());
    ASSERT_TRUE(r.set_number("vrstakur", platform::decimal(1)).ok());
    ASSERT_TRUE(r.set_date("datum", day(2019, 3, 1)).ok());
    ASSERT_TRUE(t->append(r).ok());
  };
  // As texts the codes sort K1, K10, K1A, K2, so three payments of 100 settle the first three and
  // K2 stays open. Taken in table order they would leave K1A, and numeric order would pay K2
  // before K10.
  for (const char* c : {"K2", "K10", "K1", "K1A"}) knjizi(c, "100", "0");
  knjizi("U1", "0", "100");
  knjizi("U2", "0", "100");
  knjizi("U3", "0", "100");
  auto out = b.run();
  ASSERT_EQ(out.stavke.size(), 1u);
  EXPECT_EQ(out.stavke[0].codepro, "K2");
  EXPECT_EQ(otv_testing::opis(out.stavke[0]), "1200|7|100.00|0.00|0|5|");
}

// A ledger of several blocks read by several workers: the rows, in their
// order, are those of a read by one. Each posting's amount is its own, so a
// block taken out of its place, twice or not at all shows in the rows.
TEST(otv, several_readers_give_the_rows_of_one_reader) {
  otv_testing::knjiga b;
  auto t = b.ws().tables.get("promet");
  ASSERT_TRUE(t);
  // `i` fixes the code, amount, date and book of a posting. A second call with the same `i` and
  // the other side is therefore an exact payment: for 15 both rows are 115.25 of book 2.
  auto knjizi = [&](int i, const char* racun, bool dug, int64_t veza, int partner) {
    auto r = t->blank();
    const std::string iznos = std::to_string(100 + i) + ".25";
    ASSERT_TRUE(r.set_text("codepro", "K" + std::to_string(i)).ok());
    ASSERT_TRUE(r.set_text("codedok", "TEM00001").ok());
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_text("skom", "P" + std::to_string(partner)).ok());
    ASSERT_TRUE(r.set_text("napomena", "stavka " + std::to_string(i)).ok());
    ASSERT_TRUE(
        r.set_number(dug ? "duguje" : "potrazuje", ledger_testing::amount(iznos.c_str())).ok());
    ASSERT_TRUE(r.set_number(racun[0] == '2' ? "ufaifa" : "ifaufa", platform::decimal(veza)).ok());
    ASSERT_TRUE(r.set_number("vrstakur", platform::decimal(1 + i % 2)).ok());
    // Days run from 1 to 28, so each date exists in February too, and all lie before the cut-off
    // of 31 December.
    ASSERT_TRUE(r.set_date("datum", day(2019, 1 + i % 12, 1 + i % 28)).ok());
    ASSERT_TRUE(t->append(r).ok());
  };
  // Invoices of both books, class 9 rows and postings of other classes, for
  // a dozen partners; every third invoice is paid a few blocks later.
  constexpr int n = 1200;
  for (int i = 0; i < n; ++i) {
    const int partner = i % 12;
    switch (i % 5) {
      case 0:
        knjizi(i, "1200", true, i, partner);
        break;
      case 1:
        knjizi(i, "2200", false, i, partner);
        break;
      case 2:
        knjizi(i, "9611", false, i, partner);
        break;
      case 3:
        knjizi(i, "4000", true, 0, partner);
        break;
      default:
        knjizi(i, "2200", i % 2 == 0, 0, partner);
        break;
    }
  }
  // Multiples of 15 are 1200 invoices and the numbers one above them 2200 invoices, as 15 is a
  // multiple of 5. Their payments are appended behind all the invoices, so a pair can lie in
  // different blocks.
  for (int i = 0; i < n; i += 15) knjizi(i, "1200", false, i, i % 12);
  for (int i = 1; i < n; i += 15) knjizi(i, "2200", true, i, i % 12);
  // Deleted postings are spread over the whole table: records 7, 104, 201 and so on. A reader has
  // to pass over them whatever block they are in.
  for (uint32_t r = 7; r <= t->count(); r += 97) ASSERT_TRUE(t->remove(r).ok());
  // 1200 postings and 160 payments make 1360 records, which have to exceed 1,048,576 bytes, so a
  // record needs at least 772 bytes. A smaller `n` can fail here before any run.
  ASSERT_GT(t->count() * static_cast<uint32_t>(t->record_length()), 4u * 256 * 1024)
      << "the postings fill several blocks";

  // Runs with the given number of workers and adds description, date and book to each row's text,
  // since `opis` leaves them out and a mixed-up row might differ only there.
  auto retci = [&](int niti, const std::string& partner) {
    b.ws().pass_threads = niti;
    auto out = b.run(partner);
    std::vector<std::string> v;
    for (const auto& s : out.stavke)
      v.push_back(otv_testing::opis(s) + "|" + s.napomena + "|" + s.datum.dtos() + "|" +
                  std::to_string(s.vrstakur));
    return v;
  };
  const auto jedan = retci(1, "");
  // Guards against lists that agree because they are nearly empty.
  ASSERT_GT(jedan.size(), 500u);
  for (int niti : {2, 3, 8}) EXPECT_EQ(retci(niti, ""), jedan) << niti << " workers";
  const auto partner = retci(1, "P7");
  ASSERT_GT(partner.size(), 20u);
  EXPECT_EQ(retci(4, "P7"), partner);
}

TEST(otv, network_mode_reads_one_set_of_postings) {
  // In network mode the program works from its own copy of the postings, beside the shared table
  // in the data folder.
  otv_testing::knjiga b(true);
  b.knjizi({{"2200", "0", "100", 7}, {"1200", "100", "0", 5}});
  // Another workstation pays both after this program copied the postings.
  {
    // Opened by path and not through the workspace, so the write goes to the shared file and the
    // program's copy does not learn of it.
    auto shared = platform::dbf::table::open(
        platform::default_env(), data::table_path(platform::default_env(), b.data(), "promet"));
    ASSERT_TRUE(shared.ok());
    for (auto [racun, d, p, veza] :
         {std::tuple{"2200", "100", "0", "ufaifa"}, std::tuple{"1200", "0", "100", "ifaufa"}}) {
      auto r = (*shared)->blank();
      ASSERT_TRUE(r.set_text("codepro", std::string("DRUGI") + racun).ok());
      ASSERT_TRUE(r.set_text("codedok", "TEM00001").ok());
      ASSERT_TRUE(r.set_text("racun", racun).ok());
      ASSERT_TRUE(r.set_text("skom", "7").ok());
      ASSERT_TRUE(r.set_number("duguje", ledger_testing::amount(d)).ok());
      ASSERT_TRUE(r.set_number("potrazuje", ledger_testing::amount(p)).ok());
      ASSERT_TRUE(
          r.set_number(veza, platform::decimal(std::string(veza) == "ufaifa" ? 7 : 5)).ok());
      ASSERT_TRUE(r.set_number("vrstakur", platform::decimal(1)).ok());
      // One day after the invoices and well before the cut-off, so only the copy, not the date,
      // keeps these payments out of the first run.
      ASSERT_TRUE(r.set_date("datum", day(2019, 3, 2)).ok());
      ASSERT_TRUE((*shared)->append(r).ok());
    }
  }
  auto out = b.run();
  EXPECT_EQ(otv_testing::opisi(out.stavke),
            (std::vector<std::string>{"1200|7|100.00|0.00|0|5|", "2200|7|0.00|100.00|7|0|"}));
  // After the copies are refreshed both are paid.
  ASSERT_TRUE(b.ws().tables.promet().refresh().ok());
  out = b.run();
  EXPECT_TRUE(out.stavke.empty());
}

}  // namespace

namespace {

// A stored amount that is not a number counts as 0 in the open items, and
// the run names its record once for the window to tell.
TEST(otv, a_stored_amount_that_is_not_a_number_is_named_once) {
  otv_testing::knjiga b;
  b.knjizi({{"1200", "100", "0", 5}, {"1200", "0", "60", 5}, {"1200", "0", "30", 5}});
  auto t = b.ws().tables.get("promet");
  // Records 2 and 3 are the two payments. With sound amounts 100 - 60 - 30 would leave 10 open;
  // once both count as 0 the whole 100 is open.
  for (uint32_t n : {2u, 3u}) {
    auto r = t->read(n);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("potrazuje", "      6x").ok());
    ASSERT_TRUE(t->write(*r).ok());
  }
  auto out = b.run();
  ASSERT_EQ(out.stavke.size(), 1u);
  EXPECT_EQ(out.stavke[0].dugotv, ledger_testing::amount("100"));
  // One message covers both records: it names the first of them, 2, and gives their count.
  EXPECT_EQ(out.poruke,
            std::vector<std::string>{"Iznos knjiženja u promet.dbf, zapis 2, nije ispravan broj; "
                                     "ovdje se računa kao 0. Takvih zapisa ima 2."});
}

}  // namespace
