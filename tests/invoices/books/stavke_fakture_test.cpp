/*
 * Checks the lines of an invoice from the arithmetic of one line up to their storage. The first
 * tests work on plain values: a changed cell brings the other amounts in step, and lines are
 * written to and read from the tagged text of a template. The later ones go through the `fakture`
 * table, where an invoice's lines are found by its `codekir`: a template is saved and loaded, zero
 * lines are cleared, lines are opened, completed and inserted. The last test has an outside dBase
 * engine read the table and its order on `codefak` and compares the record order with the
 * program's own.
 */
#include "invoices/books/stavke_fakture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/texts.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "fixture.h"
#include "invoices/books/fakture.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/text.h"
#include "support/dbf_orders.h"
#include "support/xbase.h"

using invoices::iznosi_stavke;
using invoices::polje_stavke;
using invoices::stavka_fakture;
using invoices_testing::amount;

namespace {

// The arguments run in the order of the window and the template: quantity, net price, rate, price
// with VAT, total.
iznosi_stavke linija(const char* kol, const char* bp, int64_t porez, const char* cijena,
                     const char* zanaplatu) {
  // Filled by position: `iznosi_stavke` has the rate last, so the order here differs from that of
  // the arguments. Swapping two amounts would still compile.
  return {amount(kol), amount(bp), amount(cijena), amount(zanaplatu), porez};
}

}  // namespace

// Each case: the line before, the cell left changed, whether the firm pays
// VAT, and the line after (the default rate is 25).
TEST(stavke_fakture, a_changed_cell_brings_the_line_in_step) {
  struct slucaj {
    const char* ime;
    iznosi_stavke prije;
    // The cell just left is taken as typed and the others are derived from it, so the same line
    // gives different results depending on this value.
    polje_stavke polje;
    bool pdv;
    iznosi_stavke poslije;
  };
  // A typed total is worked back to the net price, and the price with VAT comes from that rounded
  // net price: 100 / 3 / 1.25 = 26.66667, then 26.66667 × 1.25 = 33.33334, not the 33.33333 of 100
  // / 3. The total stays 100.00 as typed. Outside VAT nothing is split off, even when the line
  // holds a rate. With quantity 0 there is nothing to divide by, so the prices stay as they were.
  const std::vector<slucaj> slucajevi{
      {"quantity 3 at 10 and 25 %", linija("3", "10", 25, "0", "0"), polje_stavke::kol, true,
       linija("3", "10", 25, "12.5", "37.50")},
      {"the rate changed", linija("3", "10", 25, "12.5", "37.50"), polje_stavke::porez, true,
       linija("3", "10", 25, "12.5", "37.50")},
      {"VAT of a price at five places", linija("1", "0.33333", 13, "0", "0"),
       polje_stavke::cijenabp, true, linija("1", "0.33333", 13, "0.37666", "0.38")},
      {"price with VAT 12,50 gives 10", linija("3", "0", 25, "12.50", "0"), polje_stavke::cijena,
       true, linija("3", "10", 25, "12.50", "37.50")},
      {"price with VAT and no rate", linija("2", "0", 0, "7.5", "0"), polje_stavke::cijena, true,
       linija("2", "7.5", 0, "7.5", "15.00")},
      {"total 100 on 4 pieces", linija("4", "0", 0, "0", "100.00"), polje_stavke::zanaplatu, true,
       linija("4", "20", 25, "25", "100.00")},
      {"total 100 on 3 pieces", linija("3", "0", 0, "0", "100.00"), polje_stavke::zanaplatu, true,
       linija("3", "26.66667", 25, "33.33334", "100.00")},
      {"a 13 % line splits at 13 %", linija("1", "0", 13, "0", "113.00"), polje_stavke::zanaplatu,
       true, linija("1", "100", 13, "113", "113.00")},
      {"outside VAT 100 on 4 pieces", linija("4", "0", 0, "0", "100.00"), polje_stavke::zanaplatu,
       false, linija("4", "25", 0, "25", "100.00")},
      {"outside VAT a rate stays", linija("4", "0", 13, "0", "100.00"), polje_stavke::zanaplatu,
       false, linija("4", "25", 13, "25", "100.00")},
      {"quantity 0 keeps the prices", linija("0", "8", 25, "10", "100.00"), polje_stavke::zanaplatu,
       true, linija("0", "8", 25, "10", "100.00")},
      {"negative quantity of a reversal", linija("-2", "10", 25, "0", "0"), polje_stavke::kol, true,
       linija("-2", "10", 25, "12.5", "-25.00")},
      {"half a cent rounds away from zero", linija("1", "0.004", 25, "0", "0"), polje_stavke::kol,
       true, linija("1", "0.004", 25, "0.005", "0.01")},
      {"and below zero too", linija("-1", "0.004", 25, "0", "0"), polje_stavke::kol, true,
       linija("-1", "0.004", 25, "0.005", "-0.01")},
  };
  for (const slucaj& c : slucajevi) {
    iznosi_stavke s = c.prije;
    // Works in place, hence the copy above. The last argument is the default rate; in these cases
    // it comes in only when a VAT payer types a total on a line with rate 0. A typed price on such
    // a line leaves the rate at 0.
    invoices::preracunaj_stavku(s, c.polje, c.pdv, 25);
    EXPECT_EQ(s.kol, c.poslije.kol) << c.ime;
    EXPECT_EQ(s.cijenabp, c.poslije.cijenabp) << c.ime;
    EXPECT_EQ(s.porez, c.poslije.porez) << c.ime;
    EXPECT_EQ(s.cijena, c.poslije.cijena) << c.ime;
    EXPECT_EQ(s.zanaplatu, c.poslije.zanaplatu) << c.ime;
  }
}

TEST(stavke_fakture, a_template_of_three_lines_is_24_tagged_lines) {
  const std::vector<invoices::stavka_fakture> stavke{
      {"Čaj od šipka   ", "kom", linija("3", "10", 25, "12.5", "37.50")},
      {"Usluga", "sat", linija("-1.5", "20", 13, "22.6", "-33.90")},
      {"", "", linija("0", "0", 0, "0", "0")},
  };
  const std::string b = invoices::predlozak_tekst(stavke);
  // The text is in Windows-1250, one byte per letter. The literal is split after \xC8 because the
  // "a" that follows is a hex digit and would be drawn into the escape. Each tagged line starts
  // with its line break, so the text begins with one and ends without. Quantities have three
  // decimals, prices five, totals two, all with a comma.
  const std::string ocekivano =
      "\r\n{BROJREDA} 1\r\n{NAZIV} \xC8"
      "aj od \x9Aipka   \r\n{JMJ} kom\r\n{KOL} 3,000\r\n{CIJENABP} 10,00000"
      "\r\n{POREZ} 25\r\n{CIJENA} 12,50000\r\n{ZANAPLATU} 37,50"
      "\r\n{BROJREDA} 2\r\n{NAZIV} Usluga\r\n{JMJ} sat\r\n{KOL} -1,500\r\n{CIJENABP} 20,00000"
      "\r\n{POREZ} 13\r\n{CIJENA} 22,60000\r\n{ZANAPLATU} -33,90"
      "\r\n{BROJREDA} 3\r\n{NAZIV} \r\n{JMJ} \r\n{KOL} 0,000\r\n{CIJENABP} 0,00000"
      "\r\n{POREZ} 0\r\n{CIJENA} 0,00000\r\n{ZANAPLATU} 0,00";
  EXPECT_EQ(b, ocekivano);

  // Read back: the same lines, the name trimmed.
  auto natrag = invoices::procitaj_predlozak(b);
  ASSERT_EQ(natrag.size(), 3u);
  EXPECT_EQ(natrag[0].naziv, "Čaj od šipka");
  EXPECT_EQ(natrag[0].iznosi.zanaplatu, amount("37.50"));
  // Whole lines can be compared here, since these names and units carry no blanks at their ends
  // that reading would trim.
  EXPECT_EQ(natrag[1], stavke[1]);
  EXPECT_EQ(natrag[2], stavke[2]);
}

// Reading is lenient: text without a tag is skipped, a value that is no number becomes 0, and what
// follows a number, such as "kn", is ignored. {BROJREDA} alone opens a line; its own number does
// not matter and may be absent, so anything tagged before the first one has no line to go to. A
// lone \r ends a line just as \n does.
TEST(stavke_fakture, a_hand_made_template_reads_as_the_user_meant) {
  const std::string rucno =
      "tekst bez oznake\n"
      "{NAZIV} prije prvog reda se ne cita\n"
      "{BROJREDA} 7\n"
      "{NAZIV}   Kava {NAZIV} mljevena  \r"
      "{KOL} 2,500\r\n"
      "{CIJENABP}   1.234,5\n"
      "{POREZ}abc\n"
      "{CIJENA} x\n"
      "{ZANAPLATU} -3,75 kn\n"
      "{BROJREDA}\n"
      "{JMJ} kg {KOL}\n"
      "{POREZ} 150\n";
  auto s = invoices::procitaj_predlozak(rucno);
  ASSERT_EQ(s.size(), 2u);
  // The tag is taken out wherever it stands in its line, not just at the start; the two blanks
  // around the second one remain.
  EXPECT_EQ(s[0].naziv, "Kava  mljevena");
  EXPECT_EQ(s[0].iznosi.kol, amount("2.5"));
  EXPECT_EQ(s[0].iznosi.cijenabp, amount("1"));  // a point ends the number
  EXPECT_EQ(s[0].iznosi.porez, 0);
  EXPECT_EQ(s[0].iznosi.cijena, amount("0"));
  EXPECT_EQ(s[0].iznosi.zanaplatu, amount("-3.75"));
  // "{JMJ}" comes before "{KOL}" in the list of tags: the whole line is the unit.
  EXPECT_EQ(s[1].jmj, "kg {KOL}");
  EXPECT_EQ(s[1].iznosi.kol, amount("0"));
  EXPECT_EQ(s[1].iznosi.porez, 0);  // no rate above 99

  // Without a {BROJREDA} there are no lines, and that is an empty result, not an error.
  EXPECT_TRUE(invoices::procitaj_predlozak("").empty());
  EXPECT_TRUE(invoices::procitaj_predlozak("nema oznaka\r\nnigdje").empty());
}

namespace {

// Appends a bare line straight to the table, past the functions under test. Only key, code, name
// and total are set. The code is the name, or PRAZNA when the name is empty, so lines made here
// can share a code and do not show how the program draws one.
void linija_u_tablicu(invoices_testing::knjige& b, const std::string& codekir,
                      const std::string& naziv, const char* zanaplatu) {
  auto t = b.ws().tables.get("fakture");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("codekir", codekir).ok());
  EXPECT_TRUE(r.set_text("codefak", naziv.empty() ? "PRAZNA" : naziv).ok());
  EXPECT_TRUE(r.set_text("naziv", naziv).ok());
  EXPECT_TRUE(r.set_number("zanaplatu", amount(zanaplatu)).ok());
  EXPECT_TRUE(t->append(r).ok());
}

}  // namespace

// A template saved from one invoice and loaded into a new one: the new
// invoice's empty starting line goes, exactly the template's lines stay;
// loaded into an invoice with lines, they follow its lines. Another
// invoice's lines are never touched.
TEST(stavke_fakture, a_template_saved_and_loaded_through_the_lines_table) {
  invoices_testing::knjige b;
  const std::vector<stavka_fakture> tri{
      {"Kava", "kg", linija("2.5", "8", 25, "10", "25.00")},
      {"Šećer", "kg", linija("1", "1.2", 5, "1.26", "1.26")},
      {"Dostava", "", linija("0", "0", 0, "0", "15.00")},
  };
  auto t = b.ws().tables.get("fakture");
  // The source lines are written field by field, as the template must be built from every one of
  // these columns.
  for (const stavka_fakture& s : tri) {
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", "IZVOR").ok());
    EXPECT_TRUE(r.set_text("naziv", s.naziv).ok());
    EXPECT_TRUE(r.set_text("jmj", s.jmj).ok());
    EXPECT_TRUE(r.set_number("kol", s.iznosi.kol).ok());
    EXPECT_TRUE(r.set_number("cijenabp", s.iznosi.cijenabp).ok());
    EXPECT_TRUE(r.set_number("porez", platform::decimal(s.iznosi.porez)).ok());
    EXPECT_TRUE(r.set_number("cijena", s.iznosi.cijena).ok());
    EXPECT_TRUE(r.set_number("zanaplatu", s.iznosi.zanaplatu).ok());
    EXPECT_TRUE(t->append(r).ok());
  }
  // The name is trimmed and gets the ending .pred unless it already has it in upper or lower case.
  EXPECT_EQ(invoices::ime_predloska("  kupac "), "kupac.pred");
  EXPECT_EQ(invoices::ime_predloska("kupac.PRED"), "kupac.PRED");
  const std::string path = b.data() + "/../kupac.pred";
  ASSERT_TRUE(invoices::spremi_predlozak(b.ws(), "IZVOR", path).ok());
  auto bajtovi = platform::default_env().read_file(path);
  ASSERT_TRUE(bajtovi.ok());
  // `predlozak_tekst` keeps the blanks it is given, so equal bytes also show that no padding of
  // the table's text fields gets into the file.
  EXPECT_EQ(*bajtovi, invoices::predlozak_tekst(tri));

  linija_u_tablicu(b, "NOVI", "", "0");   // a new invoice's empty line
  linija_u_tablicu(b, "DRUGI", "", "0");  // another invoice's
  auto n = invoices::ucitaj_predlozak(b.ws(), "NOVI", *bajtovi);
  ASSERT_TRUE(n.ok()) << n.error().describe();
  // Counts the lines added, not the empty starting line that was removed.
  EXPECT_EQ(*n, 3u);
  auto novi = invoices::linije_racuna(b.ws(), "NOVI");
  ASSERT_TRUE(novi.ok());
  ASSERT_EQ(novi->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform::trimmed((*novi)[i].stavka.naziv), tri[i].naziv);
    EXPECT_EQ(platform::trimmed((*novi)[i].stavka.jmj), tri[i].jmj);
    EXPECT_EQ((*novi)[i].stavka.iznosi, tri[i].iznosi);
    // Loading leaves `rb` at 0; it is `dopuni_liniju` that fills it later from the record number.
    EXPECT_EQ((*novi)[i].rb, 0);
    // A template holds no codes, so each loaded line is given a new one of ten characters.
    EXPECT_EQ((*novi)[i].codefak.size(), 10u);
  }
  EXPECT_NE((*novi)[0].codefak, (*novi)[1].codefak);
  // This line is as empty as the one that was removed, but it belongs to another invoice.
  EXPECT_EQ(invoices::linije_racuna(b.ws(), "DRUGI")->size(), 1u);

  // Into an invoice with lines: after them.
  linija_u_tablicu(b, "STARI", "Postojeća", "5.00");
  ASSERT_TRUE(invoices::ucitaj_predlozak(b.ws(), "STARI", *bajtovi).ok());
  auto stari = invoices::linije_racuna(b.ws(), "STARI");
  // One line that was there plus three from the template; it has a name and a total, so it is not
  // taken for an empty starting line.
  ASSERT_EQ(stari->size(), 4u);
  EXPECT_EQ(platform::trimmed((*stari)[0].stavka.naziv), "Postojeća");
  EXPECT_EQ(platform::trimmed((*stari)[3].stavka.naziv), "Dostava");
}

// Closing the window removes every zero-total line, named or not.
TEST(stavke_fakture, closing_removes_the_zero_total_lines) {
  invoices_testing::knjige b;
  linija_u_tablicu(b, "R1", "", "0");
  linija_u_tablicu(b, "R1", "Ima ime", "0");
  linija_u_tablicu(b, "R1", "Ostaje", "1.00");
  linija_u_tablicu(b, "R1", "Storno", "-1.00");
  linija_u_tablicu(b, "R2", "Drugi", "0");
  auto n = invoices::ocisti_linije(b.ws(), "R1");
  ASSERT_TRUE(n.ok());
  // The nameless line and "Ima ime" go. "Storno" stays, because the test is for a total of exactly
  // 0 and not for one above 0.
  EXPECT_EQ(*n, 2u);
  auto ostale = invoices::linije_racuna(b.ws(), "R1");
  ASSERT_EQ(ostale->size(), 2u);
  EXPECT_EQ(platform::trimmed((*ostale)[0].stavka.naziv), "Ostaje");
  EXPECT_EQ(invoices::linije_racuna(b.ws(), "R2")->size(), 1u);
}

// What the lines window stores as a line becomes current and on "umetni
// red": an invoice without lines gets one empty line; completion fills
// only what is empty (the key, `rb` as record × 1000, a code, the
// remembered name); an inserted line takes the current one's name and its
// `rb` + 1 and is stored last. The two totals: `zanaplatu` summed, and
// `kol` × `cijena` rounded per line.
TEST(stavke_fakture, completing_and_inserting_lines) {
  invoices_testing::knjige b;
  auto prve = invoices::otvori_linije(b.ws(), "R9");
  ASSERT_TRUE(prve.ok());
  // Opening an invoice without lines writes a line to the table, so it is more than a read; the
  // second call below finds that line and adds nothing.
  ASSERT_EQ(prve->size(), 1u);
  EXPECT_EQ(prve->front().codefak.size(), 10u);
  EXPECT_EQ(invoices::otvori_linije(b.ws(), "R9")->size(), 1u);  // not a second one

  linija_u_tablicu(b, "", "", "0");  // no key, no code, no name
  auto t = b.ws().tables.get("fakture");
  // Records are numbered from 1 and appended at the end, so the count is the number of the line
  // just added. Here it is 2, which makes its `rb` 2000 and that of the line inserted after it
  // 2001.
  const uint32_t recno = t->count();
  ASSERT_TRUE(invoices::dopuni_liniju(b.ws(), recno, "R9", "Najam").ok());
  auto r = t->read(recno);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(platform::trimmed(r->text("codekir")), "R9");
  EXPECT_EQ(r->whole("rb"), static_cast<int64_t>(recno) * 1000);
  EXPECT_EQ(platform::trimmed(r->text("naziv")), "Najam");
  const std::string code = r->text("codefak");
  // Filled fields stay.
  ASSERT_TRUE(invoices::dopuni_liniju(b.ws(), recno, "R9", "Drugo").ok());
  EXPECT_EQ(platform::trimmed(t->read(recno)->text("naziv")), "Najam");
  EXPECT_EQ(t->read(recno)->text("codefak"), code);

  auto novi = invoices::umetni_liniju(b.ws(), "R9", recno);
  ASSERT_TRUE(novi.ok());
  auto linije = invoices::linije_racuna(b.ws(), "R9");
  // The opening line, the completed one and the inserted one.
  ASSERT_EQ(linije->size(), 3u);
  EXPECT_EQ(linije->back().recno, *novi);
  EXPECT_EQ(linije->back().rb, static_cast<int64_t>(recno) * 1000 + 1);
  EXPECT_EQ(platform::trimmed(linije->back().stavka.naziv), "Najam");

  std::vector<invoices::linija_fakture> l(2);
  // 3 × 0.335 = 1.005 and 1 × 0.005 = 0.005. Rounding only the sum would give 1.01, so the 1.02
  // expected below proves rounding per line. The stored totals 1.00 and 2.00 do not match quantity
  // times price on purpose: the first sum must take them as they stand.
  l[0].stavka.iznosi = linija("3", "0", 0, "0.335", "1.00");
  l[1].stavka.iznosi = linija("1", "0", 0, "0.005", "2.00");
  EXPECT_EQ(invoices::zbroj_za_naplatu(l), amount("3.00"));
  EXPECT_EQ(invoices::zbroj_kol_cijena(l), amount("1.02"));  // 1,005 → 1,01 and 0,005 → 0,01
  EXPECT_EQ(invoices::aroslpdv().size(), 7u);
  EXPECT_EQ(invoices::aroslpdv()[0], " ");
}

// A new line's code is drawn against the lines' order on their codes, not
// by reading the whole table: the order is kept as lines come, and the
// second dBase engine reads it sound and in our order.
TEST(stavke_fakture, new_line_codes_are_looked_up_through_their_order) {
  invoices_testing::knjige b;
  // Three invoices with one opening line and three inserted lines each: the 12 codes counted
  // below.
  for (const char* racun : {"R1", "R2", "R3"}) {
    auto prve = invoices::otvori_linije(b.ws(), racun);
    ASSERT_TRUE(prve.ok()) << prve.error().describe();
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(invoices::umetni_liniju(b.ws(), racun, prve->front().recno).ok());
  }
  auto t = b.ws().tables.get("fakture");
  ASSERT_TRUE(t);
  auto o = t->order_of("codefak");
  ASSERT_TRUE(o.ok()) << o.error().describe();
  std::set<std::string> codes;
  for (uint32_t n = 1; n <= t->count(); ++n) {
    const std::string code = t->read(n)->text("codefak");
    // `insert` reports false for a code already in the set, so this fails on the first duplicate.
    EXPECT_TRUE(codes.insert(code).second) << code;
    auto taken = data::code_taken(*t, "codefak", code);
    ASSERT_TRUE(taken.ok());
    EXPECT_TRUE(*taken) << code;
  }
  EXPECT_EQ(codes.size(), 12u);
  // Ten characters like a real code but never stored, so the lookup must also be able to answer
  // no.
  auto free = data::code_taken(*t, "codefak", "NEMATAKVOG");
  ASSERT_TRUE(free.ok());
  EXPECT_FALSE(*free);

  const std::string path = t->path();
  // The tables are closed before another program reads their files; the path is taken first, and
  // `t` is not used after this.
  b.ws().tables.close_all();
  auto v = testing_support::xbase({"verify", path});
  EXPECT_EQ(v.code, 0) << v.out;
  // Opened anew with the tags of the catalogue, so the order compared below is read from the files
  // and not from the tables closed above.
  auto read = platform::dbf::table::open(
      platform::default_env(), path,
      {.read_only = true, .tags = data::find_table("fakture")->def.tags});
  ASSERT_TRUE(read.ok()) << read.error().describe();
  auto d = testing_support::xbase({"dump", path, "codefak"});
  ASSERT_EQ(d.code, 0) << d.out;
  // Record numbers are compared in sequence: the same records in another order would fail.
  EXPECT_EQ(testing_support::dumped_records(d.out),
            testing_support::records_in_order(*read, "codefak", false));
}
