// Invoices from the rows of a student-service contract file and of an
// invoicing file: partners matched by OIB or made, the five posting lines
// of a contract's invoice, the numbering, the lines of the invoicing file
// by invoice and line key, a book number already taken refused; what we
// write read back by Debian's python3-dbf and checked by the second dBase
// engine.
#include "invoices/bulk/pogodius.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/activity_log.h"
#include "fixture.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "support/log_reading.h"
#include "support/xbase.h"
#include "zapisi_read.h"

namespace {

using invoices::procitani_red;
using invoices::red_pogodius;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::procitaj_skriptom;
using invoices_testing::read_back;

// Name and OIB go into both halves: `red` becomes the invoice, and `komitent` is what the matching
// looks up or makes a partner from. The partner code in `red` stays empty until upari_komitente
// fills it. With `trazi` false the row asks for no partner.
procitani_red row(const std::string& oib, const std::string& name, bool trazi = true) {
  procitani_red p;
  p.red.komitent = name;
  p.red.oib = oib;
  p.komitent.trazi = trazi;
  p.komitent.oib = oib;
  p.komitent.komitent = name;
  p.komitent.adresa = "Ilica 5";
  p.komitent.mjesto = "Zagreb";
  p.komitent.napomena = "iz datoteke";
  return p;
}

void verify(const std::string& data, const char* table) {
  // Without the second dBase engine on the machine the check is left out quietly, so a pass there
  // says nothing about the table's structure.
  if (testing_support::xbase_program().empty()) return;
  auto x = testing_support::xbase({"verify", data::table_path(platform::default_env(), data, table)});
  EXPECT_EQ(x.code, 0) << x.out;
}

// Five rows lead to one new partner. The first and last find partner 7, the second makes 13, the
// third does not ask, and the fourth finds the 13 made two rows before it, so partners made in a
// run have to be visible to its later rows.
TEST(Pogodius, PartnersFoundByOibOrMadeOnceWithTheNextCode) {
  knjige b;
  b.partner("7", "Stari d.o.o.", {{"oib", "12345678903"}});
  b.partner("12x", "Drugi", {{"oib", "99999999999"}});
  // A code that begins with no digit has no part in finding the next number, which comes from 7
  // and 12.
  b.partner("ABC", "Slovni");
  std::vector<procitani_red> rows = {
      row("12345678903", "Stari iz datoteke"),
      row("11111111119", "Novi Čvor d.o.o."),
      row("", "Bez OIB-a", false),
      row("11111111119", "Novi opet"),
      // Layout 2 looks the OIB up as read, trailing blanks aside.
      row("12345678903  ", "Stari s prazninama"),
  };
  // The last argument is false for a contract file, whose rows bring no partner code of their own;
  // an invoicing file passes true.
  auto made = invoices::upari_komitente(b.ws(), rows, false);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  EXPECT_EQ(*made, 1u);
  EXPECT_EQ(rows[0].red.skom, "7");
  // One above the highest number the codes begin with ("12x" counts 12).
  EXPECT_EQ(rows[1].red.skom, "13");
  EXPECT_EQ(rows[2].red.skom, "");
  EXPECT_EQ(rows[3].red.skom, "13");
  EXPECT_EQ(rows[4].red.skom, "7");

  auto kom = read_back(b.data(), "kom", {"skom", "komitent", "oib", "adresa", "mjesto", "napomena"});
  ASSERT_EQ(kom.size(), 4u);
  // The record keeps the name of the row that made it. "Novi opet", with the same OIB, neither
  // renames the partner nor adds another.
  EXPECT_EQ(kom[3], "-\t13\tNovi Čvor d.o.o.\t11111111119\tIlica 5\tZagreb\tiz datoteke");
  verify(b.data(), "kom");
}

// Traced through: 40 is free and is taken as it stands. Code 5 belongs to another partner, so that
// row gets the highest number plus one, 41, which already counts the 40 just made. The row without
// a code gets 42.
TEST(Pogodius, TheInvoicingFileGivesItsOwnCodeWhenItIsFree) {
  knjige b;
  b.partner("5", "Zauzeti");
  std::vector<procitani_red> rows = {row("22222222226", "Slobodni"), row("33333333336", "Kolizija"),
                                     row("44444444446", "Bez šifre")};
  rows[0].komitent.sifra = "40";
  rows[1].komitent.sifra = "5";  // another partner's
  auto made = invoices::upari_komitente(b.ws(), rows, true);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  EXPECT_EQ(*made, 3u);
  EXPECT_EQ(rows[0].red.skom, "40");
  EXPECT_EQ(rows[1].red.skom, "41");
  EXPECT_EQ(rows[2].red.skom, "42");
}

// The invoice total is the sum of the four parts: 1000.00 + 150.00 + 5.50 + 80.00 = 1235.50. The
// 9999 of `bruto` is there to show up at once if it were taken for the total.
red_pogodius contract(const char* broj, platform::date d, const std::string& skom) {
  red_pogodius r;
  r.brojugo = broj;
  r.datumkir = d;
  r.skom = skom;
  r.komitent = "Poslodavac " + skom;
  r.neto = amount("1000.00");
  r.dopizmio = amount("150.00");
  r.dopnaozlj = amount("5.50");
  r.provizija = amount("80.00");
  r.bruto = amount("9999");  // not on the invoice
  return r;
}

// The settings give the book, the accounts and the texts, and the rows give dates, partners and
// amounts. New numbers continue from the highest in the same book, here 4, so the two invoices
// become 5 and 6.
TEST(Pogodius, ContractsBecomeInvoicesWithFivePostingLines) {
  knjige b;
  auto& s = b.ws().settings;
  s.korvrstakir = 2;
  s.korkonto1us = "12111";
  s.korkontonetous = "23111";
  s.korkontodoprus = "23121";
  s.korkontodoprozljus = "23131";
  s.korkonto9us = "96111";
  s.korkonto6us = "66111";
  s.korsojeus = "1";
  s.korpozicijaus = "P7";
  s.kornatemelju = "ugovor";
  s.kornacinpl = "virman";
  s.korobveznikpdv = true;
  b.invoice_kir({.knjiga = 2, .broj = 4, .svota = "10"}, "STARI004");
  // An invoice without a number in the book being written is removed by the run. The one added
  // next, in book 1, must stay.
  b.invoice_kir({.knjiga = 2, .broj = 0, .svota = "3"}, "BEZBROJA");
  b.invoice_kir({.knjiga = 1, .broj = 0, .svota = "3"}, "DRUGAKNJ");
  // The blanks around " U-1 " are trimmed before the number goes into the note, which reads
  // "br.ug:U-1".
  std::vector<red_pogodius> rows = {contract(" U-1 ", day(2024, 12, 31), "7"),
                                    contract("U-2", day(2024, 3, 1), ""),
                                    contract("U-3", day(2024, 3, 2), "9")};
  // A row with `dali` false is left out, so three rows give two invoices.
  rows[2].dali = false;
  auto out = invoices::upisi_ugovore(b.ws(), rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out->racuna, 2u);

  const std::string path = data::table_path(platform::default_env(), b.data(), "kir");
  // Keyed by book and number, "2/5", since the keys of the new invoices are made during the run
  // and cannot be known beforehand.
  std::map<std::string, invoices_testing::zapis_citaca> by_number;
  for (auto& r : procitaj_skriptom("kir_read.py", path))
    by_number[r["vrstakir"] + "/" + r["brojkir"]] = r;
  // The numberless invoice of the book is gone, the other book's stays.
  EXPECT_FALSE(by_number.count("2/0"));
  EXPECT_TRUE(by_number.count("1/0"));
  ASSERT_TRUE(by_number.count("2/5") && by_number.count("2/6"));
  // This reference stays good through the later lookups, because a std::map does not move its
  // elements.
  auto& k = by_number["2/5"];
  EXPECT_EQ(k["brojifa"], "5");
  EXPECT_EQ(k["codekir"].size(), 8u);
  EXPECT_EQ(k["datumifa"], "2024-12-31");
  // Due 15 days after the invoice date: 31 December 2024 gives 15 January 2025, across the year's
  // end, and 1 March gives 16 March below.
  EXPECT_EQ(k["valuta"], "2025-01-15");
  EXPECT_EQ(k["datumkir"], "");
  EXPECT_EQ(k["skom"], "7");
  EXPECT_EQ(k["komitent"], "Poslodavac 7");
  EXPECT_EQ(k["svotaifa"], "1235.50");
  // Contract invoices carry no VAT, so the amount without tax equals the total and the tax is
  // zero.
  EXPECT_EQ(k["bezporifa"], "1235.50");
  EXPECT_EQ(k["porez23"], "0.00");
  EXPECT_EQ(k["pdv"], "0");
  EXPECT_EQ(k["napomena"], "br.ug:U-1");
  EXPECT_EQ(k["natemelju"], "ugovor");
  EXPECT_EQ(k["nacinpl"], "virman");
  EXPECT_EQ(k["datispo"], "");
  const char* lines[][7] = {
      // amount, debit, credit, revenue, unit, position, suffix
      {"1235.50", "12111", "", "", "1", "P7", "1"}, {"1000.00", "", "23111", "", "1", "P7", "2"},
      {"150.00", "", "23121", "", "1", "P7", "3"},  {"5.50", "", "23131", "", "1", "P7", "4"},
      {"80.00", "", "96111", "66111", "1", "P7", "5"}, {"0.00", "", "", "", "", "", "6"},
      {"0.00", "", "", "", "", "", "8"},
  };
  for (const auto& l : lines) {
    const std::string n = l[6];
    EXPECT_EQ(k["iznos" + n], l[0]) << n;
    EXPECT_EQ(k["racund" + n], l[1]) << n;
    EXPECT_EQ(k["racunp" + n], l[2]) << n;
    EXPECT_EQ(k["prihod" + n], l[3]) << n;
    // The unit's column has no digit for the first line and a digit for the others: "soje", then
    // "soje2" and on.
    EXPECT_EQ(k[n == "1" ? "soje" : "soje" + n], l[4]) << n;
    EXPECT_EQ(k["poz" + n], l[5]) << n;
    EXPECT_EQ(k["pdv" + n], "1") << n;
  }
  // An empty partner code does not stop an invoice from being written.
  EXPECT_EQ(by_number["2/6"]["skom"], "");
  EXPECT_EQ(by_number["2/6"]["valuta"], "2024-03-16");
  EXPECT_EQ(by_number.size(), 4u);  // 1/0, 2/4, 2/5, 2/6
  verify(b.data(), "kir");

  const std::string log = testing_support::todays_log(b.data());
  // After the key the log line has the book number, the partner's code and name, the invoice's own
  // number and its date.
  EXPECT_NE(log.find("KIR.POGODIUS " + k["codekir"] + " 5 7 Poslodavac 7 5 31.12.2024"),
            std::string::npos)
      << log;

  // The same rows again: a second set with new numbers and keys.
  out = invoices::upisi_ugovore(b.ws(), rows);
  ASSERT_TRUE(out.ok());
  // The four from before and two more. A contract row brings no invoice key by which an earlier
  // import could be recognised, unlike the rows of an invoicing file.
  EXPECT_EQ(procitaj_skriptom("kir_read.py", path).size(), 6u);
}

TEST(Pogodius, ContractInvoicesReachTheSharedBook) {
  knjige b(true);
  b.ws().settings.korvrstakir = 1;
  std::vector<red_pogodius> rows = {contract("U-9", day(2024, 5, 2), "")};
  auto out = invoices::upisi_ugovore(b.ws(), rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // The data folder's own book, as Debian's reader sees it.
  auto shared = procitaj_skriptom(
      "kir_read.py", data::table_path(platform::default_env(), b.data(), "kir"));
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0]["napomena"], "br.ug:U-9");
  EXPECT_EQ(shared[0]["svotaifa"], "1235.50");
}

// The row type is shared with contracts, so its fields carry other things here: `ime` is the
// invoice key, `brojugo` the book number, `prezime` the invoice's printed number and `datumugo`
// the due date. `bruto` is the total and `neto` the amount without VAT.
red_pogodius from_file(const char* key, const char* broj, const char* total, const char* net) {
  red_pogodius r;
  r.ime = key;
  r.brojugo = broj;
  r.prezime = std::string(broj) + "-1-1";
  r.datumkir = day(2024, 3, 5);
  r.datumugo = day(2024, 3, 20);
  r.bruto = amount(total);
  r.neto = amount(net);
  r.napomena = "napomena";
  r.skom = "7";
  r.komitent = "Kupac";
  r.radiod = "01.03.2024";
  r.radido = "31.03.2024";
  return r;
}

// The key decides what happens to a row. A key found in the same book is written over, a key found
// in another book is refused, and a new key is added unless its number is already used in the
// book. One refused row does not stop the others.
TEST(Pogodius, InvoicingFileInvoicesAreUpdatedByKeyAndATakenNumberIsRefused) {
  knjige b;
  auto& s = b.ws().settings;
  s.korvrstakir = 1;
  s.korkonto1us1 = "12011";
  s.korkonto9us1 = "96011";
  s.korkonto6us1 = "66011";
  s.korsojeus1 = "2";
  s.korpozicijaus1 = "P2";
  // Holds number 30 of book 1 under a key that is not in the file, which is what makes the row
  // KLJUC014 collide.
  b.invoice_kir({.knjiga = 1, .broj = 30, .svota = "1", .placeno = "1"}, "TUĐI0030");
  // Another book's invoice under a key of the file is not written over.
  b.invoice_kir({.knjiga = 3, .broj = 13, .svota = "7"}, "KLJUC016");
  // Already taken in once, paid meanwhile: written over, paid set back.
  b.invoice_kir({.knjiga = 1, .broj = 11, .svota = "5", .placeno = "5"}, "KLJUC011");
  // The VAT code follows from the tax in proportion to the net: 25 on 100 gives 3, 13 on 100 gives
  // 2, nothing on 50 gives 1. With a net of 0.00 there is no proportion to take, and the expected
  // code is 3. The first key has trailing blanks and still has to match the stored KLJUC011.
  std::vector<red_pogodius> rows = {
      from_file("KLJUC011  ", "11", "125.00", "100.00"),  // 25 %
      from_file("KLJUC012", "12", "113.00", "100.00"),    // 13 %
      from_file("KLJUC013", "13", "50.00", "50.00"),      // no VAT
      from_file("KLJUC014", "30", "10.00", "10.00"),      // number taken
      from_file("KLJUC015", "15", "10.00", "0.00"),       // no ratio
      from_file("KLJUC016", "16", "10.00", "10.00"),      // key of book 3
  };
  auto out = invoices::upisi_racune_datoteke(b.ws(), rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // KLJUC011, 012, 013 and 015 are written. KLJUC014 and KLJUC016 are refused, and their messages
  // come in the order of the rows.
  EXPECT_EQ(out->racuna, 4u);
  ASSERT_EQ(out->odbijeno.size(), 2u);
  EXPECT_NE(out->odbijeno[0].find("Broj knjige već postoji."), std::string::npos);
  EXPECT_NE(out->odbijeno[0].find("30"), std::string::npos);
  EXPECT_NE(out->odbijeno[1].find("račun druge knjige"), std::string::npos);

  const std::string path = data::table_path(platform::default_env(), b.data(), "kir");
  std::map<std::string, invoices_testing::zapis_citaca> by_key;
  for (auto& r : procitaj_skriptom("kir_read.py", path)) by_key[r["codekir"]] = r;
  // Three invoices were there before and three are new: KLJUC012, 013 and 015. KLJUC011 was
  // updated in place.
  ASSERT_EQ(by_key.size(), 6u);
  EXPECT_EQ(by_key["KLJUC016"]["vrstakir"], "3");
  EXPECT_EQ(by_key["KLJUC016"]["svotaifa"], "7.00");
  auto& k = by_key["KLJUC011"];
  EXPECT_EQ(k["brojkir"], "11");
  EXPECT_EQ(k["brojifa"], "11-1-1");
  EXPECT_EQ(k["datumifa"], "2024-03-05");
  EXPECT_EQ(k["valuta"], "2024-03-20");
  EXPECT_EQ(k["svotaifa"], "125.00");
  EXPECT_EQ(k["bezporifa"], "100.00");
  EXPECT_EQ(k["porez23"], "25.00");
  EXPECT_EQ(k["pdv"], "3");
  // The 5 paid on the old version of this invoice does not carry over to the new one.
  EXPECT_EQ(k["placeno"], "0.00");
  EXPECT_EQ(k["iznos1"], "125.00");
  EXPECT_EQ(k["racund1"], "12011");
  EXPECT_EQ(k["racunp1"], "96011");
  EXPECT_EQ(k["prihod1"], "66011");
  EXPECT_EQ(k["soje"], "2");
  EXPECT_EQ(k["poz1"], "P2");
  // Made from the two ends of the service period, which come as text in the row.
  EXPECT_EQ(k["datispo"], "01.03.2024 - 31.03.2024");
  EXPECT_EQ(by_key["KLJUC012"]["pdv"], "2");
  EXPECT_EQ(by_key["KLJUC013"]["pdv"], "1");
  EXPECT_EQ(by_key["KLJUC015"]["pdv"], "3");
  // The invoice that held number 30 keeps its amount; the refused row changed nothing in it.
  EXPECT_EQ(by_key["TUĐI0030"]["svotaifa"], "1.00");
  EXPECT_FALSE(by_key.count("KLJUC014"));

  // A second time: updated, nothing doubled.
  rows[1].bruto = amount("226.00");
  rows[1].neto = amount("200.00");
  out = invoices::upisi_racune_datoteke(b.ws(), rows);
  ASSERT_TRUE(out.ok());
  by_key.clear();
  for (auto& r : procitaj_skriptom("kir_read.py", path)) by_key[r["codekir"]] = r;
  EXPECT_EQ(by_key.size(), 6u);
  EXPECT_EQ(by_key["KLJUC012"]["svotaifa"], "226.00");
  verify(b.data(), "kir");
  EXPECT_NE(testing_support::todays_log(b.data()).find("KIR.POGODIUS1 KLJUC012 12 7 Kupac 12-1-1"),
            std::string::npos);
}

// A line is known by invoice key and line key together. Both invoices have a line "L1", so looking
// for the line key alone would write over the wrong one.
TEST(Pogodius, FileLinesUpdateOnlyTheLineOfTheSameInvoice) {
  knjige b;
  auto lines = [](const char* kir, const char* fak, const char* naziv, const char* iznos) {
    invoices::stavka_datoteke s;
    s.codekir = kir;
    s.codefak = fak;
    s.naziv = naziv;
    s.jmj = "kom";
    s.kol = amount("2");
    s.cijena = amount("62.5");
    s.cijenabp = amount("50");
    s.rb = amount("1000");
    s.porez = amount("25");
    s.zanaplatu = amount(iznos);
    return s;
  };
  // Three lines go in and two are counted, as the one without an invoice key is passed over.
  auto n = invoices::upisi_stavke_datoteke(
      b.ws(), {lines("A1", "L1", "prva", "125"), lines("B1", "L1", "druga", "10"),
               lines("", "L0", "bez računa", "1")});
  ASSERT_TRUE(n.ok()) << n.error().describe();
  EXPECT_EQ(*n, 2u);
  // The keys come with trailing blanks, as the export fills them, and still have to find A1 with
  // L1. The result is an update in place: two rows remain and B1 keeps its text and amount.
  n = invoices::upisi_stavke_datoteke(b.ws(), {lines("A1  ", "L1  ", "prva izmijenjena", "130")});
  ASSERT_TRUE(n.ok());
  auto rows = read_back(b.data(), "fakture",
                        {"codekir", "codefak", "naziv", "kol", "cijena", "cijenabp", "zanaplatu"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "-\tA1\tL1\tprva izmijenjena\t2.000\t62.50000\t50.00000\t130.00");
  EXPECT_EQ(rows[1], "-\tB1\tL1\tdruga\t2.000\t62.50000\t50.00000\t10.00");
  verify(b.data(), "fakture");
}

// Two users reading files at once: each writes the rows of its own file.
TEST(Pogodius, TwoWorkstationsReadingAtOnceWriteTheirOwnRows) {
  knjige b(true);
  b.ws().settings.korvrstakir = 1;
  // A second workspace on the same data folder. It has its own settings, so the book has to be set
  // for it as well.
  auto other = invoices_testing::druga_radna_stanica(b);
  other->settings.korvrstakir = 1;
  const auto& cp = platform::codepage::cp1250();
  // Makes a contract file of one line, with the contract number in field 2, the amount in field 17
  // and the firm's name and OIB at the end. The text goes through windows-1250, as linije_datoteke
  // takes bytes and not UTF-8.
  auto file = [&](const char* ugovor, const char* oib) {
    std::string l = "x;" + std::string(ugovor) + ";2024;3;1;2024;3;1;;;;;;0;0;0;100,00;0;;;;Tvrtka " +
                    ugovor + ";" + oib + ";";
    return invoices::linije_datoteke(*cp.from_utf8(l));
  };
  auto mine = invoices::redovi_usluga(file("PRVI", "11111111119"), 1);
  auto theirs = invoices::redovi_usluga(file("DRUGI", "22222222226"), 1);
  // Both stations read and match before either writes an invoice. The other one then writes first,
  // so the invoices are stored in the opposite order to the matching.
  ASSERT_TRUE(invoices::upari_komitente(b.ws(), mine, false).ok());
  ASSERT_TRUE(invoices::upari_komitente(*other, theirs, false).ok());
  std::vector<red_pogodius> a, c;
  for (auto& p : mine) a.push_back(p.red);
  for (auto& p : theirs) c.push_back(p.red);
  ASSERT_TRUE(invoices::upisi_ugovore(*other, c).ok());
  ASSERT_TRUE(invoices::upisi_ugovore(b.ws(), a).ok());
  auto shared = procitaj_skriptom(
      "kir_read.py", data::table_path(platform::default_env(), b.data(), "kir"));
  ASSERT_EQ(shared.size(), 2u);
  std::vector<std::string> notes;
  for (auto& r : shared) notes.push_back(r["napomena"]);
  // Which invoice comes first in the table depends on who wrote first, so the notes are sorted and
  // just their content is compared: one from each file, none lost or doubled.
  std::sort(notes.begin(), notes.end());
  EXPECT_EQ(notes, (std::vector<std::string>{"br.ug:DRUGI", "br.ug:PRVI"}));
}

}  // namespace
