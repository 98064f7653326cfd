// Closing open items from a voucher: what the window shows of the work
// table, and the lines "upiši" writes into the open voucher.
#include "ledger/ktraziotv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/activity_log.h"
#include "ispis_support.h"
#include "ledger/erbe.h"
#include "ledger/kotv.h"
#include "otv_fixture.h"

namespace {

using ledger_testing::day;
using otv_testing::k;
using otv_testing::racun;

// The fixture opens its voucher under this code, zatvori writes into it and retci reads it by
// default, so the three have to agree.
constexpr const char* otvorena = "TEM00002";

// The open voucher's undeleted lines in the order of their keys as
// "rb|erbe|racun|D|P|skom|ufaifa|ifaufa|knjiga|naziv".
std::vector<std::string> retci(app::workspace& ws, const std::string& codedok = otvorena) {
  auto lines = ledger::read_voucher(ws, codedok);
  EXPECT_TRUE(lines.ok());
  std::vector<ledger::promet> v = lines.ok() ? *lines : std::vector<ledger::promet>{};
  // The keys decide the order, not the place in the table; lines with equal keys stay in the order
  // they were read, so the result is the same on each run.
  std::stable_sort(v.begin(), v.end(),
                   [](const auto& a, const auto& b) { return a.erbe < b.erbe; });
  std::vector<std::string> out;
  // Amounts are printed with two decimals and a dot, debit before credit, so 125 on the credit
  // side reads "0.00|125.00". An empty partner leaves nothing between its bars, as in "0.00||0".
  for (const auto& p : v)
    out.push_back(std::to_string(p.rb) + "|" + p.erbe.to_string(0) + "|" + p.racun + "|" +
                  p.duguje.to_string(2) + "|" + p.potrazuje.to_string(2) + "|" + p.skom + "|" +
                  std::to_string(p.ufaifa) + "|" + std::to_string(p.ifaufa) + "|" +
                  std::to_string(p.vrstakur) + "|" + p.naziv);
  return out;
}

// Lines without the two leading numbers.
std::vector<std::string> bez_brojeva(std::vector<std::string> v) {
  // The inner find gives the first bar, the outer one the second, and the rest is kept:
  // "2|3|1200|0.00" becomes "1200|0.00". A line needs at least two bars for this.
  for (auto& s : v) s = s.substr(s.find('|', s.find('|') + 1) + 1);
  return v;
}

// A ledger with one open voucher that holds a single empty line. Tests add postings and invoices
// first and then call zatvori, which can be called again on the same ledger: each call runs the
// engine afresh and so sees what the earlier closing wrote.
class zatvaranje : public otv_testing::knjiga {
 public:
  zatvaranje(bool network = false) : knjiga(network) {
    voucher(2, 1, otvorena);
    // The voucher's first line, still empty.
    ledger_testing::line l;
    // Key and number 1 are taken by this line even though the closing sweeps it, so the written
    // lines start at number 2 and key 3 ("2|3|..." in the expected rows).
    l.erbe = "1";
    l.rb = 1;
    posting(otvorena, l);
  }

  // Runs the engine, shows every class, marks the rows `oznaci` picks,
  // applies `izmjene`, and writes.
  ledger::ishod_upisa_otvorenih zatvori(
      const std::function<bool(const ledger::otvorena_stavka&)>& oznaci =
          [](const auto&) { return true; },
      const std::function<void(ledger::otv_rezultat&)>& izmjene = {},
      ledger::filter_otv f = {.klasa = 4}) {
    // The call needs this-> because the new variable hides the member of the same name already in
    // its own initializer.
    auto run = this->run();
    EXPECT_TRUE(run.tablica);
    // EXPECT_TRUE only records the failure, and the table is dereferenced below, so the helper has
    // to leave here.
    if (!run.tablica) return {};
    // Each row gets its mark set or cleared explicitly, so no test depends on the marks the engine
    // leaves.
    for (const auto& s : run.stavke)
      EXPECT_TRUE(ledger::oznaci_otvorenu(*run.tablica, s.recno, oznaci(s)).ok());
    // Typed amounts go into the work table before the rows are shown, so both the display and the
    // writing work on the changed values.
    if (izmjene) izmjene(run);
    // Marks alone do not get a row written: only the rows this display returns are handed to
    // upisi_otvorene, so the filter can hold back a marked row.
    auto shown = ledger::prikaz_otvorenih(run.tablica, f, ledger::okidac_otv::klasa, "");
    EXPECT_TRUE(shown.ok());
    ledger::upis_otvorenih u;
    u.codedok = otvorena;
    u.brojtem = 2;
    u.imetem = "izvod";
    u.datumold = day(2019, 4, 2);
    // This text ends the closing, counter and revenue lines; the VAT lines carry the text of their
    // own invoice instead, such as "R-5".
    u.nazivold = "IZV-1";
    // The keys are read just before writing, so a second closing continues after the lines the
    // first one added.
    auto keys = ledger::kljucevi(ws(), otvorena);
    EXPECT_TRUE(keys.ok());
    u.erbe = ledger::erbe_sljedeci(*keys);
    u.redovi = shown->redovi;
    auto out = ledger::upisi_otvorene(ws(), *run.tablica, u);
    EXPECT_TRUE(out.ok()) << out.error().describe();
    // A failed write is already reported above; the empty result lets the caller's own checks run
    // without dereferencing an error.
    return out ? *out : ledger::ishod_upisa_otvorenih{};
  }
};

// One closing with the lines it should leave in the voucher. An empty postavke or izmjene means
// that step is skipped, and ocekivano leaves out the line number and the key.
struct slucaj {
  const char* ime;
  std::vector<k> stavke;
  std::vector<racun> izlazni;
  // Applied before the engine runs, so these settings hold for both finding the items and writing
  // the lines.
  std::function<void(settings::record&)> postavke;
  // Applied after the marking, on the engine's finished work table.
  std::function<void(ledger::otv_rezultat&, app::workspace&)> izmjene;
  std::vector<std::string> ocekivano;
};

// Expected lines give debit, then credit. An item is closed on the opposite side: 125 of debit on
// 1200 becomes 125 of credit there, 125 of debit on the counter account and 125 of credit on the
// revenue account, while the VAT of 25 moves from 2405 to 23921.
TEST(ktraziotv, the_lines_of_a_closing) {
  // An outgoing invoice 5 of 125 with its VAT of 25 not yet due, its line
  // on 1200 counter-posted on 9611 and 6615.
  const std::vector<k> kupac = {{"1200", "125", "0", 5, "7", 1, day(2019, 3, 1), "", "", "", "R-5"},
                                {"2405", "0", "25", 0, "", 1, day(2019, 3, 1), "", "", "", "R-5"}};
  const racun r5 = {.broj = 5,
                    .tekst = "5-1-1",
                    .racund1 = "1200",
                    .racunp1 = "9611",
                    .prihod1 = "6615",
                    .iznos1 = "125"};
  // An incoming invoice 7 of 125 with its input VAT of 25 not yet due.
  const std::vector<k> dobavljac = {
      {"2200", "0", "125", 7, "7", 1, day(2019, 3, 1), "", "", "", "U-7"},
      {"1407", "25", "0", 0, "", 1, day(2019, 3, 1), "", "", "", "U-7"}};
  // Builds a change that types the same amount into every item. Any field name other than "dugotv"
  // selects pototv. The inner lambda returns nothing, which ASSERT_TRUE requires of the function
  // it stands in.
  auto iznos = [](const char* polje, const char* tekst) {
    return [=](ledger::otv_rezultat& run, app::workspace& ws) {
      for (const auto& s : run.stavke) {
        const auto p =
            std::string(polje) == "dugotv" ? ledger::polje_otv::dugotv : ledger::polje_otv::pototv;
        ASSERT_TRUE(ledger::promijeni_otvorenu(ws, *run.tablica, s.recno, p, tekst).ok());
      }
    };
  };
  // Two cases show how typed amounts act. Typing 50 over 125 writes 50 on the closing, counter and
  // revenue lines, yet the VAT moves as the whole 25, not as a share of 10. Typing 10 into the
  // debit of an item with 125 of credit writes both, swapped: 125 debit and 10 credit.
  const std::vector<slucaj> slucajevi = {
      {"a customer's invoice: closing, counter, revenue and the VAT made due",
       kupac,
       {r5},
       {},
       {},
       {"1200|0.00|125.00|7|0|5|1|IZV-1", "9611|125.00|0.00||0|5|1|IZV-1",
        "6615|0.00|125.00||0|5|0|IZV-1", "2405|25.00|0.00||0|0|0|R-5",
        "23921|0.00|25.00||0|0|0|R-5"}},
      {"the counter line keeps the partner with kork2ufif",
       kupac,
       {r5},
       [](settings::record& s) { s.kork2ufif = true; },
       {},
       {"1200|0.00|125.00|7|0|5|1|IZV-1", "9611|125.00|0.00|7|0|5|1|IZV-1",
        "6615|0.00|125.00||0|5|0|IZV-1", "2405|25.00|0.00||0|0|0|R-5",
        "23921|0.00|25.00||0|0|0|R-5"}},
      {"a counter account of class 1 always keeps the partner",
       kupac,
       {{.broj = 5, .racund1 = "1200", .racunp1 = "1650", .prihod1 = "6615", .iznos1 = "125"}},
       [](settings::record& s) { s.korkontokupci = ""; },
       {},
       {"1200|0.00|125.00|7|0|5|1|IZV-1", "1650|125.00|0.00|7|0|5|1|IZV-1",
        "6615|0.00|125.00||0|5|0|IZV-1"}},
      {"with korne96negosamo1 only the closing and the VAT",
       kupac,
       {r5},
       [](settings::record& s) { s.korne96negosamo1 = true; },
       {},
       {"1200|0.00|125.00|7|0|5|1|IZV-1", "2405|25.00|0.00||0|0|0|R-5",
        "23921|0.00|25.00||0|0|0|R-5"}},
      {"an overtyped amount closes that much and moves the VAT that stands",
       kupac,
       {r5},
       {},
       iznos("dugotv", "50"),
       {"1200|0.00|50.00|7|0|5|1|IZV-1", "9611|50.00|0.00||0|5|1|IZV-1",
        "6615|0.00|50.00||0|5|0|IZV-1", "2405|25.00|0.00||0|0|0|R-5",
        "23921|0.00|25.00||0|0|0|R-5"}},
      {"no invoice line on the item's account: no counter and no revenue line",
       kupac,
       {{.broj = 5, .racund1 = "1210", .racunp1 = "9611", .prihod1 = "6615", .iznos1 = "125"}},
       [](settings::record& s) { s.korkontokupci = ""; },
       {},
       {"1200|0.00|125.00|7|0|5|1|IZV-1"}},
      {"a supplier's invoice moves the input VAT to the deductible",
       dobavljac,
       {},
       [](settings::record& s) { s.korkontodobavljaci = "2200"; },
       {},
       {"2200|125.00|0.00|7|7|0|1|IZV-1", "1407|0.00|25.00||0|0|0|U-7",
        "12421|25.00|0.00||0|0|0|U-7"}},
      {"without a suppliers' account no input VAT is moved",
       dobavljac,
       {},
       {},
       {},
       {"2200|125.00|0.00|7|7|0|1|IZV-1"}},
      {"both amounts of a row are written swapped",
       dobavljac,
       {},
       {},
       iznos("dugotv", "10"),
       {"2200|125.00|10.00|7|7|0|1|IZV-1"}},
  };
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    // A fresh ledger for each case, so no lines or settings carry over.
    zatvaranje b;
    b.knjizi(c.stavke);
    for (const auto& r : c.izlazni) b.izlazni(r);
    if (c.postavke) c.postavke(b.ws().settings);
    std::function<void(ledger::otv_rezultat&)> izmjene;
    // zatvori passes on only the engine's result, so the workspace is bound here. The wrapper is
    // made only for a case that has a change; otherwise zatvori would see a non-empty function and
    // calling the empty one inside would throw.
    if (c.izmjene) izmjene = [&](ledger::otv_rezultat& run) { c.izmjene(run, b.ws()); };
    auto out = b.zatvori([](const auto&) { return true; }, izmjene);
    EXPECT_EQ(bez_brojeva(retci(b.ws())), c.ocekivano);
    // The count covers every line written, counter, revenue and VAT lines included, but not the
    // swept first line.
    EXPECT_EQ(out.stavki, c.ocekivano.size());
  }
}

// Of 125, the first closing takes 50 and the second the remaining 75. The VAT of 25 moves whole
// with the first; 2405 then holds 25 on both sides, so the second writes only its closing line.
TEST(ktraziotv, a_second_partial_closing_moves_no_vat_again) {
  zatvaranje b;
  b.knjizi({{"1200", "125", "0", 5, "7", 1, day(2019, 3, 1), "", "", "", "R-5"},
            {"2405", "0", "25", 0, "", 1, day(2019, 3, 1), "", "", "", "R-5"}});
  b.izlazni({.broj = 5, .racund1 = "1200", .racunp1 = "9611", .prihod1 = "6615", .iznos1 = "125"});
  // Leaves out the counter and revenue lines, so just the closings and the VAT remain to compare.
  b.ws().settings.korne96negosamo1 = true;
  auto pola = [&](ledger::otv_rezultat& run) {
    for (const auto& s : run.stavke)
      ASSERT_TRUE(
          ledger::promijeni_otvorenu(b.ws(), *run.tablica, s.recno, ledger::polje_otv::dugotv, "50")
              .ok());
  };
  b.zatvori([](const auto&) { return true; }, pola);
  b.zatvori();
  EXPECT_EQ(
      bez_brojeva(retci(b.ws())),
      (std::vector<std::string>{"1200|0.00|50.00|7|0|5|1|IZV-1", "2405|25.00|0.00||0|0|0|R-5",
                                "23921|0.00|25.00||0|0|0|R-5", "1200|0.00|75.00|7|0|5|1|IZV-1"}));
}

TEST(ktraziotv, rows_are_written_in_the_order_shown_and_only_when_shown) {
  // The dates put the invoices in the order 5, 9, 6, which differs from the order of posting, so a
  // writer that ignored the display order would fail.
  const std::vector<k> stavke = {
      {"1200", "100", "0", 5, "7", 1, day(2019, 3, 1)},
      {"1200", "200", "0", 6, "8", 1, day(2019, 3, 9)},
      {"2200", "0", "300", 9, "8", 1, day(2019, 3, 5)},
  };
  struct red {
    const char* ime;
    ledger::filter_otv filter;
    std::vector<std::string> ocekivano;
  } redovi[] = {
      {"by date",
       {.klasa = 4, .poredak = 6},
       {"2|3|1200|0.00|100.00|7|0|5|1|IZV-1", "3|4|2200|300.00|0.00|8|9|0|1|IZV-1",
        "4|5|1200|0.00|200.00|8|0|6|1|IZV-1"}},
      {"by date, last first",
       {.klasa = 4, .poredak = 7},
       {"2|3|1200|0.00|200.00|8|0|6|1|IZV-1", "3|4|2200|300.00|0.00|8|9|0|1|IZV-1",
        "4|5|1200|0.00|100.00|7|0|5|1|IZV-1"}},
      // Marked all, then class 1 chosen: the supplier's row is hidden.
      {"class 1",
       {.klasa = 1, .poredak = 1},
       {"2|3|1200|0.00|100.00|7|0|5|1|IZV-1", "3|4|1200|0.00|200.00|8|0|6|1|IZV-1"}},
      {"the partner filter",
       {.klasa = 4, .poredak = 3, .komitent = "8"},
       {"2|3|1200|0.00|200.00|8|0|6|1|IZV-1", "3|4|2200|300.00|0.00|8|9|0|1|IZV-1"}},
  };
  for (const red& r : redovi) {
    SCOPED_TRACE(r.ime);
    zatvaranje b;
    b.knjizi(stavke);
    // With no invoices registered either, each written row gives exactly one line, and only choice
    // and order differ between the cases.
    b.ws().settings.korkontokupci = "";
    auto out = b.zatvori([](const auto&) { return true; }, {}, r.filter);
    // The first line had nothing on either side: swept.
    EXPECT_EQ(retci(b.ws()), r.ocekivano);
    // The closing lines keep the voucher from being empty after the sweep, so no blank line is
    // added.
    EXPECT_FALSE(out.prazna_dodana);
  }
}

// The sweep runs even when no row is marked. It deletes the voucher's only line, and since a
// voucher must not end up without lines, a blank one carrying just the voucher code takes its
// place.
TEST(ktraziotv, the_sweep_and_an_emptied_voucher) {
  zatvaranje b;
  b.knjizi({{"1200", "100", "0", 5}});
  // A line of nothing in another voucher stays.
  ledger_testing::line nula;
  nula.racun = "1000";
  // The record number is kept so that the line can be read again directly after the closing.
  const uint32_t druga = b.posting("TEM00001", nula);
  auto out = b.zatvori([](const auto&) { return false; });
  EXPECT_EQ(out.stavki, 0u);
  EXPECT_TRUE(out.prazna_dodana);
  auto lines = ledger::read_voucher(b.ws(), otvorena);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_TRUE((*lines)[0].racun.empty());
  EXPECT_TRUE((*lines)[0].codepro.empty()) << "only the voucher code";
  // With true the deleted lines come too: the swept one first, then the blank one added after it.
  auto all = ledger::read_voucher(b.ws(), otvorena, true);
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all->size(), 2u);
  auto swept = b.ws().tables.get("promet")->read((*all)[0].recno);
  ASSERT_TRUE(swept.ok());
  EXPECT_TRUE(swept->deleted());
  EXPECT_EQ(swept->text("stodel"), "OTV.duguje+potrazuje=0");
  EXPECT_FALSE(swept->day("datdel").empty());
  EXPECT_FALSE(swept->text("timdel").empty());
  auto other = b.ws().tables.get("promet")->read(druga);
  ASSERT_TRUE(other.ok());
  EXPECT_FALSE(other->deleted());
}

TEST(ktraziotv, every_line_is_logged_and_in_network_mode_mirrored) {
  zatvaranje b(true);
  b.komitent("7", "Kupac d.o.o.");
  b.knjizi({{"1200", "125", "0", 5, "7", 1, day(2019, 3, 1), "opis", "", "", "R-5"},
            {"2405", "0", "25", 0, "", 1, day(2019, 3, 1), "", "", "", "R-5"}});
  b.izlazni({.broj = 5, .racund1 = "1200", .racunp1 = "9611", .prihod1 = "6615", .iznos1 = "125"});
  // Another workstation adds a line of nothing to the open voucher in the
  // shared table after this program copied it.
  const std::string path = data::table_path(platform::default_env(), b.data(), "promet");
  {
    // The block ends this handle before the closing starts, so the line is already in the shared
    // file by then.
    auto shared = platform::dbf::table::open(platform::default_env(), path);
    ASSERT_TRUE(shared.ok());
    auto r = (*shared)->blank();
    // This code is how the loop below recognises the line.
    ASSERT_TRUE(r.set_text("codepro", "DRUGI00001").ok());
    ASSERT_TRUE(r.set_text("codedok", otvorena).ok());
    ASSERT_TRUE(r.set_text("racun", "1000").ok());
    ASSERT_TRUE((*shared)->append(r).ok());
  }
  auto out = b.zatvori();
  // The same five as in the first case of the_lines_of_a_closing: closing, counter, revenue and
  // two for the VAT.
  EXPECT_EQ(out.stavki, 5u);
  EXPECT_TRUE(out.poruke.empty());
  // The shared table holds what the local copy holds, line by line; the
  // other workstation's line of nothing is swept there too.
  EXPECT_EQ(b.shared_lines(), b.local_lines());
  auto shared = platform::dbf::table::open(platform::default_env(), path);
  ASSERT_TRUE(shared.ok());
  // Stays false when the line is not found at all, so a record that vanished fails the test just
  // like one left undeleted.
  bool swept = false;
  // Records are numbered from 1 and deleted ones still count, so the last index is count() itself.
  for (uint32_t i = 1; i <= (*shared)->count(); ++i) {
    auto r = (*shared)->read(i);
    ASSERT_TRUE(r.ok());
    if (r->text("codepro") == "DRUGI00001")
      swept = r->deleted() && r->text("stodel") == "OTV.duguje+potrazuje=0";
  }
  EXPECT_TRUE(swept);
  // The log's path depends on the day, which is taken from the workspace's own clock.
  auto log =
      platform::default_env().read_file(app::activity_log_path(b.ws(), b.ws().env().now().day));
  ASSERT_TRUE(log.ok());
  size_t n = 0;
  // Counts every place where "Upi" stands in the day's log, one for each written line; other log
  // text with these letters would raise the count.
  for (size_t at = log->find("Upi"); at != std::string::npos; at = log->find("Upi", at + 1)) ++n;
  EXPECT_EQ(n, 5u);
  EXPECT_NE(log->find("Kupac d.o.o."), std::string::npos);
}

TEST(ktraziotv, typed_cells_are_checked) {
  zatvaranje b;
  b.knjizi({{"1200", "100", "0", 5}});
  auto run = b.run();
  ASSERT_EQ(run.stavke.size(), 1u);
  const uint32_t n = run.stavke[0].recno;
  struct red {
    ledger::polje_otv polje;
    const char* tekst;
    bool prima;
  } redovi[] = {
      {ledger::polje_otv::dugotv, "1.234,5", true},
      {ledger::polje_otv::dugotv, "abc", false},
      {ledger::polje_otv::dugotv, "10000000", false},
      {ledger::polje_otv::pototv, "9999999,99", true},
      {ledger::polje_otv::ifaufa, "12", true},
      {ledger::polje_otv::ifaufa, "1,5", false},
      {ledger::polje_otv::racun, "9999", false},
      {ledger::polje_otv::soje, "NEMA", false},
      {ledger::polje_otv::brfakture, "7-1-1", true},
  };
  // All the entries go to the same row one after another, so the reads below also prove that a
  // refused entry leaves the earlier value alone.
  for (const red& r : redovi) {
    SCOPED_TRACE(r.tekst);
    EXPECT_EQ(ledger::promijeni_otvorenu(b.ws(), *run.tablica, n, r.polje, r.tekst).ok(), r.prima);
  }
  // Read anew from the work table, because run.stavke was filled before the entries were typed.
  auto rows = ledger::otvorene_stavke(*run.tablica);
  ASSERT_TRUE(rows.ok());
  // From "1.234,5", where the dot groups thousands and the comma marks decimals; "abc" and
  // "10000000" came later and changed nothing.
  EXPECT_EQ((*rows)[0].dugotv.to_string(2), "1234.50");
  EXPECT_EQ((*rows)[0].pototv.to_string(2), "9999999.99");
  EXPECT_EQ((*rows)[0].ifaufa, 12);
  EXPECT_EQ((*rows)[0].brfakture, "7-1-1");
  EXPECT_EQ((*rows)[0].racun, "1200");
}

TEST(kotv, the_print_of_the_rows_shown) {
  otv_testing::knjiga b;
  // The markup in the name shows whether the print escapes what it takes from the register.
  b.komitent("7", "Alfa <b>d.o.o.</b>");
  b.knjizi({{"1200", "100", "0", 5, "7", 1, day(2019, 3, 1), "prvi"},
            {"1200", "-20", "0", 6, "7", 1, day(2019, 3, 2), "drugi"},
            {"2200", "0", "30", 0, "7", 1, day(2019, 3, 3), "treći"}});
  b.ws().settings.korime1 = "Škola";
  auto run = b.run();
  ASSERT_EQ(run.stavke.size(), 3u);
  struct red {
    int64_t klasa;
    const char* razred;  // the class line; empty: none
    std::vector<std::string> retci;
  } redovi[] = {
      {1,
       "klasa 1",
       {"Po.\tkonto\tufa\tifa\tkomitent\tdatum\tnapomena\tduguje\tpotrazuje\tbroj računa",
        "1\t1200\t\t5\t7 Alfa <b>d.o.o.</b>\t01.03.2019\tprvi\t100,00\t0,00\t",
        "2\t1200\t\t6\t7 Alfa <b>d.o.o.</b>\t02.03.2019\tdrugi\t-20,00\t0,00\t",
        "@7\t80,00\t0,00\t"}},
      {4,
       "",
       {"Po.\tkonto\tufa\tifa\tkomitent\tdatum\tnapomena\tduguje\tpotrazuje\tbroj računa",
        "@7\t0,00\t0,00\t"}},
  };
  for (const red& r : redovi) {
    SCOPED_TRACE(r.klasa);
    // The print is given rows but no filter, so the setting has to name the same class as the
    // filter for the class line to fit.
    b.ws().settings.korfilterotv = platform::decimal(r.klasa);
    ledger::filter_otv f{.klasa = r.klasa, .poredak = 1};
    // "sve" with a partner text no row holds: nothing shown.
    if (r.klasa == 4) f.komitent = "nitko";
    auto shown = ledger::prikaz_otvorenih(run.tablica, f, ledger::okidac_otv::klasa, "");
    ASSERT_TRUE(shown.ok());
    auto path = ledger::ispis_otvorenih(b.ws(), *run.tablica, shown->redovi);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    // Read after the print, which stores the name of its page here.
    const std::string ime = b.ws().settings.korexcel;
    EXPECT_EQ(ime.rfind("otvorene_stavke", 0), 0u);
    // Only the length of the rest is checked: 15 + 10 + 5 = 30 characters.
    EXPECT_EQ(ime.size(), std::string("otvorene_stavke").size() + 10 + 5);
    const auto page = testing_support::chromium_dom(*path);
    EXPECT_TRUE(page.loaded);
    // The partner's name is text in the browser's document, not markup.
    EXPECT_EQ(page.dom.find("<b>d.o.o."), std::string::npos);
    // The other case shows no rows, so its page has no partner name to look for.
    if (r.klasa == 1) {
      EXPECT_NE(page.dom.find("Alfa &lt;b&gt;d.o.o."), std::string::npos);
    }
    auto lines = ledger_testing::html_lines(*path);
    EXPECT_TRUE(ledger_testing::has_line(lines, "TEXT\totvorene stavke"));
    // The second half is true when razred is not empty. For an empty one the page must not hold a
    // blank text line either.
    EXPECT_EQ(ledger_testing::has_line(lines, std::string("TEXT\t") + r.razred), *r.razred != 0);
    // The totals row begins with one cell across the seven columns up to napomena. For class 1 the
    // debit is 100 - 20 = 80, as a negative amount stays on its side; with no rows the header and
    // zero totals are still printed.
    EXPECT_EQ(ledger_testing::html_rows(lines), r.retci);
  }
}

}  // namespace
