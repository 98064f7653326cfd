/*
 * Saves incoming invoices and reads back what was stored, through the program's own reader and
 * through an independent one. A working copy comes from pripremi_novi_kur, the test fills it in,
 * and spremi_novi_kur stores it as new or okeditkur rewrites it. A failed save comes back as an
 * error, while a refusal is a successful result with a message in poruke and zatvori left false. A
 * save also touches state outside the invoice: the remembered notes, the partner's templates and,
 * in network mode, the shared book. The later tests depend on order, since a copy has to be read
 * before the save it competes with.
 */
#include "invoices/entry/spremi_kur.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "fixture.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/entry/predlosci.h"
#include "registers/kom.h"
#include "support/run.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun;

namespace {


// A new invoice's working copy as the window would hold it.
invoices::kur typed(knjige& b, int64_t book, int64_t broj, const std::string& skom,
                    const std::string& brojufa) {
  // Empty remembered notes keep text of an earlier invoice out of the copy.
  invoices::zapamcene_napomene none;
  auto m = invoices::pripremi_novi_kur(b.ws(), book, none);
  // The ASSERT macros return from a void function only, so a failed preparation is recorded here
  // and the helper goes on with an empty invoice.
  EXPECT_TRUE(m.ok());
  invoices::kur k = m.ok() ? *m : invoices::kur{};
  // The offered number is overwritten so that a test can choose a free or a taken one; the
  // generated codekur stays as prepared.
  k.brojkur = broj;
  k.skom = skom;
  k.brojufa = brojufa;
  return k;
}


}  // namespace

TEST(spremi_kur, a_new_invoice_starts_with_the_next_number_of_its_book_and_the_settings) {
  knjige b;
  app::workspace& ws = b.ws();
  b.invoice({.knjiga = 2, .broj = 41});
  const uint32_t gone = b.invoice({.knjiga = 2, .broj = 42});
  // With 42 deleted, the highest number left in book 2 is 41, so 42 is offered again. The 90 in
  // book 1 must not count.
  ASSERT_TRUE(ws.tables.kur().remove(gone).ok());
  b.invoice({.knjiga = 1, .broj = 90});
  invoices::zapamcene_napomene n{"prva", "", "druga"};

  auto m = invoices::pripremi_novi_kur(ws, 2, n);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->brojkur, 42);
  EXPECT_EQ(m->codekur.size(), 10u);
  EXPECT_EQ(m->datumkur, ws.env().now().day);
  EXPECT_EQ(m->napomena, "prva");
  EXPECT_EQ(m->napomena1, "");
  EXPECT_EQ(m->napomena2, "druga");
  // With the fixture's settings the lines start without a VAT rate; korobveznikpdv, switched on
  // below, changes that.
  for (const auto& l : m->linije) {
    EXPECT_TRUE(l.postopdv.is_zero());
    EXPECT_TRUE(l.soje.empty());
  }
  // Book 3 has no invoice, so its numbering starts at 1.
  EXPECT_EQ(invoices::pripremi_novi_kur(ws, 3, n)->brojkur, 1);

  ws.settings.korobveznikpdv = true;
  // The remembered notes still hold "prva"; this setting alone decides whether they go into the
  // new copy.
  ws.settings.kornapnovaufa = false;
  m = invoices::pripremi_novi_kur(ws, 2, n);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->linije[11].postopdv, amount("25"));
  EXPECT_TRUE(m->linije[11].postoodbi.is_zero());
  EXPECT_EQ(m->napomena, "");
  // Each preparation makes a fresh code, even for the same book and the same offered number.
  EXPECT_NE(invoices::pripremi_novi_kur(ws, 2, n)->codekur, m->codekur);
}

TEST(spremi_kur, the_new_save_refuses_a_number_or_a_suppliers_invoice_already_in_the_book) {
  struct row {
    const char* name;
    int64_t book, broj;
    std::string skom, brojufa;
    const char* refusal;  // nullptr: stored
  } rows[] = {
      {"the number of a deleted invoice", 1, 3, "9", "R-3", nullptr},
      {"a number taken in the book", 1, 1, "9", "R-9", invoices::broj_knjige_postoji},
      {"a number taken in another book", 2, 1, "9", "R-9", nullptr},
      {"the supplier's invoice again", 1, 7, "5", "R-1", invoices::ista_faktura_dobavljaca},
      {"the same with blanks around it", 1, 7, " 5 ", "  R-1 ", invoices::ista_faktura_dobavljaca},
      {"the same in other letter case", 1, 7, "5", "r-1", nullptr},
      {"the same in another book", 3, 7, "5", "R-1", nullptr},
      // The refusal names what is missing: the supplier.
      {"no partner and no number, as an invoice already has", 1, 7, "", "",
       invoices::nema_dobavljaca},
      {"no partner but a number of its own", 1, 7, "", "R-7", nullptr},
      {"a partner code no partner has", 1, 7, "404", "X", nullptr},
  };
  // Every row gets its own dataset, so an invoice stored by one row cannot take a number or a
  // supplier's invoice from the next.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    knjige b;
    b.partner("5", "Dobavljač");
    b.invoice({.knjiga = 1, .broj = 1, .skom = "5", .brojufa = "R-1"});
    b.invoice({.knjiga = 1, .broj = 2});
    // Invoice 3 is stored and deleted with the same partner and supplier's number that the first
    // row types, so that row shows that a deleted record blocks neither check.
    const uint32_t gone = b.invoice({.knjiga = 1, .broj = 3, .skom = "9", .brojufa = "R-3"});
    ASSERT_TRUE(b.ws().tables.kur().remove(gone).ok());
    invoices::zapamcene_napomene n;
    invoices::kur m = typed(b, r.book, r.broj, r.skom, r.brojufa);
    // Counted after the setup, so that an equal count later proves a refusal appended nothing.
    const uint32_t before = b.ws().tables.kur().table()->count();
    auto out = invoices::spremi_novi_kur(b.ws(), m, r.book, n);
    // A refusal passes this check too; only a save that could not be carried out is an error.
    ASSERT_TRUE(out.ok()) << out.error().describe();
    if (r.refusal) {
      EXPECT_FALSE(out->zatvori);
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_EQ(out->poruke[0].tekst, r.refusal);
      // Only the taken number brings a window title with its message. The comparison is between
      // pointers, which works because the rows hold the very constants named here.
      EXPECT_EQ(out->poruke[0].naslov,
                r.refusal == invoices::broj_knjige_postoji ? invoices::naslov_knjige_kur : "");
      EXPECT_EQ(b.ws().tables.kur().table()->count(), before);
    } else {
      EXPECT_TRUE(out->zatvori);
      EXPECT_TRUE(out->poruke.empty());
      // Record numbers start at 1, so 0 would mean that the save has no row to point to.
      ASSERT_NE(out->recno, 0u);
      const invoices::kur k = b.read(out->recno);
      EXPECT_EQ(k.brojkur, r.broj);
      EXPECT_EQ(k.vrstakur, r.book);
      // The code made at preparation is the one stored, so the window's copy and the record stay
      // linked.
      EXPECT_EQ(k.codekur, m.codekur);
    }
  }
}

TEST(spremi_kur, a_number_of_0_does_nothing) {
  knjige b;
  invoices::zapamcene_napomene n;
  // The table is empty, so the blank partner and supplier's number cannot repeat an existing
  // invoice; the number 0 is the only thing left to stop the save.
  invoices::kur m = typed(b, 1, 0, "", "");
  auto out = invoices::spremi_novi_kur(b.ws(), m, 1, n);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->zatvori);
  EXPECT_TRUE(out->poruke.empty());
  EXPECT_EQ(b.ws().tables.kur().table()->count(), 0u);
}

// The stored record, read back by a reader that is not ours: the typed
// fields, the memo notes, `aldo` and `plado`, and nothing of what other
// work fills.
TEST(spremi_kur, the_stored_invoice_reads_back_whole_in_another_reader) {
  knjige b;
  app::workspace& ws = b.ws();
  b.partner("5", "Dobavljač d.o.o.");
  invoices::zapamcene_napomene n;
  invoices::kur m = typed(b, 2, 17, "5", "R-17/2019");
  m.komitent = "Dobavljač d.o.o.";
  m.datumufa = day(2019, 3, 4);
  m.valuta = day(2019, 4, 3);
  m.svotaufa = amount("1250.00");
  m.placeno = amount("200.00");
  m.placdok = "izvod 12";
  m.placdat = day(2019, 3, 20);
  m.model = "HR";
  m.pnb = "01-17";
  // The line break checks that the memo keeps more than one line; the other reader prints it as a
  // backslash and an n.
  m.napomena = "Uredski materijal\nza ožujak";
  m.napomena2 = "druga";
  m.napomenam = "Duga bilješka: čćžšđ ČĆŽŠĐ";
  m.svotaeur = amount("165.90");
  m.tecaj = amount("7.53466");
  // Two fields differ only by the underscore: valuta is a date, valuta_ the currency code.
  m.valuta_ = "EUR";
  // The values follow the field order of a line and agree with each other: 1000.00 at 25 % gives
  // 250.00 VAT, 100 % of it is deductible, and 1000.00 + 250.00 = 1250.00, the invoice amount.
  m.linije[0] = {"1",
                 "42211",
                 "2211",
                 "P1",
                 amount("1000.00"),
                 amount("25"),
                 amount("250.00"),
                 amount("100"),
                 amount("250.00"),
                 amount("0"),
                 amount("1250.00")};
  m.linije[11].racund = "4251";
  m.linije[11].iznos = amount("0.01");
  auto out = invoices::spremi_novi_kur(ws, m, 2, n);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  ASSERT_TRUE(out->zatvori);
  // The save also updates the caller's remembered notes, which the next new invoice can start
  // with.
  EXPECT_EQ(n.oldnapomena, "Uredski materijal\nza ožujak");
  EXPECT_EQ(n.oldnapomena2, "druga");

  auto got = invoices_testing::zadnji_zapis_kur(data::table_path(platform::default_env(), b.data(), "kur"));
  EXPECT_EQ(got["codekur"], m.codekur);
  EXPECT_EQ(got["brojkur"], "17");
  EXPECT_EQ(got["vrstakur"], "2");
  EXPECT_EQ(got["skom"], "5");
  EXPECT_EQ(got["komitent"], "Dobavljač d.o.o.");
  EXPECT_EQ(got["brojufa"], "R-17/2019");
  EXPECT_EQ(got["datumufa"], "2019-03-04");
  EXPECT_EQ(got["valuta"], "2019-04-03");
  EXPECT_EQ(got["svotaufa"], "1250.00");
  // Nobody typed aldo: the save fills it with the whole invoice amount. The 200.00 already paid is
  // not taken off, or 1050.00 would stand here.
  EXPECT_EQ(got["aldo"], "1250.00");
  // plado was not typed either; it gets the payment date placdat, not the invoice date or the due
  // date.
  EXPECT_EQ(got["plado"], "2019-03-20");
  EXPECT_EQ(got["placeno"], "200.00");
  EXPECT_EQ(got["placdok"], "izvod 12");
  EXPECT_EQ(got["napomena"], "Uredski materijal\\nza ožujak");
  EXPECT_EQ(got["napomenam"], "Duga bilješka: čćžšđ ČĆŽŠĐ");
  EXPECT_EQ(got["tecaj"], "7.53466");
  EXPECT_EQ(got["svotaeur"], "165.90");
  EXPECT_EQ(got["valuta_"], "EUR");
  EXPECT_EQ(got["soje"], "1");
  EXPECT_EQ(got["racund1"], "42211");
  // Rates are kept with three decimals, money with two, and the exchange rate above with five.
  EXPECT_EQ(got["postopdv1"], "25.000");
  EXPECT_EQ(got["odbi1"], "250.00");
  EXPECT_EQ(got["sapdv1"], "1250.00");
  EXPECT_EQ(got["racundb"], "4251");
  EXPECT_EQ(got["iznosb"], "0.01");
  // Amounts that no typed value feeds are stored as zero and not left blank.
  for (const char* f : {"bezporufa", "pretporufa", "odbiufa", "neodbiufa", "saldo"})
    EXPECT_EQ(got[f], "0.00") << f;
  for (const char* f : {"codedok", "codeugo", "ugovor", "eid"}) EXPECT_EQ(got[f], "") << f;
  for (const char* f : {"placeno1", "predujam", "selekt", "zatvor"})
    EXPECT_EQ(got[f], "False") << f;
}

// A typed value the table cannot hold refuses the whole save.
TEST(spremi_kur, a_value_the_record_cannot_hold_stores_nothing) {
  knjige b;
  b.partner("5", "Dobavljač");
  invoices::zapamcene_napomene n;
  invoices::kur m = typed(b, 1, 1, "5", "R-1");
  m.linije[0].racund = "42211";
  // The text is too long for its field, while the line above is good enough to become a template.
  // A save that stopped halfway would leave that template behind.
  m.napotec = std::string(200, 'x');
  auto out = invoices::spremi_novi_kur(b.ws(), m, 1, n);
  // Unlike a taken number, which is a message in a successful result, this is a real error with a
  // kind.
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(b.ws().tables.kur().table()->count(), 0u);
  auto t = invoices::predlosci_komitenta(b.ws(), "5");
  // The partner exists, so there is a template set to read even though its fields are still empty.
  ASSERT_TRUE(t.ok() && t->has_value());
  EXPECT_EQ((*t)->linije[0].racund, "");  // no template was written either
}

TEST(spremi_kur, the_partner_gets_the_templates_of_its_last_invoice_whole) {
  knjige b;
  b.partner("5", "Dobavljač", {{"soje3kur", "2"}, {"racund3kur", "4251"}, {"racundbkur", "4252"}});
  invoices::zapamcene_napomene n;
  invoices::kur m = typed(b, 1, 1, "5", "R-1");
  // Only the accounts, the position and the rate are filled, the parts of a line that a template
  // keeps; amounts belong to the single invoice.
  m.linije[0] = {"1", "42211", "2211", "P1", {}, amount("13"), {}, {}, {}, {}, {}};
  m.linije[1] = {"3", "42212", "2212", "P2", {}, amount("5"), {}, {}, {}, {}, {}};
  m.napomena = "materijal";
  ASSERT_TRUE(invoices::spremi_novi_kur(b.ws(), m, 1, n).ok());
  auto t = invoices::predlosci_komitenta(b.ws(), "5");
  ASSERT_TRUE(t.ok() && t->has_value());
  const invoices::predlosci& p = **t;
  EXPECT_EQ(p.linije[0].soje, "1");
  EXPECT_EQ(p.linije[0].racund, "42211");
  EXPECT_EQ(p.linije[0].racunp, "2211");
  EXPECT_EQ(p.linije[0].poz, "P1");
  EXPECT_EQ(p.linije[0].pdv, amount("13"));
  EXPECT_EQ(p.linije[1].soje, "3");
  EXPECT_EQ(p.linije[1].pdv, amount("5"));
  // Lines 3 to 12 were empty on the invoice: so are their templates now.
  EXPECT_EQ(p.linije[2].soje, "");
  EXPECT_EQ(p.linije[2].racund, "");
  EXPECT_EQ(p.linije[11].racund, "");
  EXPECT_EQ(p.napomenaku, "materijal");

  // The edit save writes them the same way.
  const uint32_t recno = b.ws().tables.kur().table()->count();
  // The table holds one invoice, so its count is also that invoice's record number.
  invoices::kur e = b.read(recno);
  e.linije[0].postopdv = amount("25");
  e.linije[1] = {};
  // The last argument is the book the window was opened from; a different vrstakur in the copy
  // means a move.
  auto out = invoices::okeditkur(b.ws(), e, 1);
  ASSERT_TRUE(out.ok());
  t = invoices::predlosci_komitenta(b.ws(), "5");
  EXPECT_EQ((*t)->linije[0].pdv, amount("25"));
  EXPECT_EQ((*t)->linije[1].racund, "");
}

TEST(spremi_kur, the_edit_save_keeps_the_number_code_and_balance_and_moves_the_book) {
  knjige b;
  app::workspace& ws = b.ws();
  const uint32_t one = b.invoice({.knjiga = 1, .broj = 5, .svota = "100.00", .skom = "5"});
  b.invoice({.knjiga = 3, .broj = 6});
  {
    // Writes directly what other work would have left on the invoice: a document code, a balance
    // of 40.00 out of 100.00 and a flag. It has to come before the copy is read below.
    auto r = ws.tables.kur().table()->read(one);
    ASSERT_TRUE(r->set_text("codedok", "DOK7").ok());
    ASSERT_TRUE(r->set_number("aldo", amount("40.00")).ok());
    ASSERT_TRUE(r->set_flag("placeno1", true).ok());
    ASSERT_TRUE(ws.tables.kur().write(*r).ok());
  }
  invoices::kur m = b.read(one);
  m.brojkur = 77;  // the edit window does not change it, nor does the save
  // The copy now mixes fields the save must ignore, codedok and aldo, with fields it must store,
  // the amount and the supplier's number.
  m.codedok = "";
  m.svotaufa = amount("150.00");
  m.aldo = amount("0");
  m.brojufa = "R-5";

  auto out = invoices::okeditkur(ws, m, 1);
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out->zatvori);
  EXPECT_EQ(out->recno, one);
  invoices::kur k = b.read(one);
  EXPECT_EQ(k.brojkur, 5);
  EXPECT_EQ(k.codedok, "DOK7");
  // The balance is neither the copy's 0 nor worked out again from the new 150.00: the edit save
  // leaves the stored 40.00 alone.
  EXPECT_EQ(k.aldo, amount("40.00"));
  EXPECT_TRUE(k.placeno1);
  EXPECT_EQ(k.svotaufa, amount("150.00"));
  EXPECT_EQ(k.brojufa, "R-5");

  // Moved to book 3: stored there with its number, no current row in book 1.
  m = b.read(one);
  m.vrstakur = 3;
  out = invoices::okeditkur(ws, m, 1);
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out->zatvori);
  EXPECT_EQ(out->recno, 0u);
  EXPECT_EQ(b.read(one).vrstakur, 3);

  // Back to book 1 from book 3, where number 5 is free: fine. Into book 3
  // again after another invoice took number 5 there: refused. (Each save
  // is made by a window that read the invoice as it is then.)
  m = b.read(one);
  m.vrstakur = 1;
  ASSERT_TRUE(invoices::okeditkur(ws, m, 3).ok());
  EXPECT_EQ(b.read(one).vrstakur, 1);
  // Takes number 5 in book 3 while the invoice is back in book 1, so the same move that worked
  // before now collides.
  b.invoice({.knjiga = 3, .broj = 5});
  m = b.read(one);
  m.vrstakur = 3;
  // A changed amount goes along with the refused move to show that the refusal covers the whole
  // save: 150.00 stays stored.
  m.svotaufa = amount("999.00");
  out = invoices::okeditkur(ws, m, 1);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->zatvori);
  ASSERT_EQ(out->poruke.size(), 1u);
  EXPECT_EQ(out->poruke[0].tekst, invoices::broj_knjige_postoji);
  EXPECT_EQ(b.read(one).vrstakur, 1);
  EXPECT_EQ(b.read(one).svotaufa, amount("150.00"));

  // A book 0 counts as book 1; an invoice that is gone gives its code.
  m = b.read(one);
  m.vrstakur = 0;
  ASSERT_TRUE(invoices::okeditkur(ws, m, 1).ok());
  EXPECT_EQ(b.read(one).vrstakur, 1);
  m.codekur = "NEMA";
  out = invoices::okeditkur(ws, m, 1);
  ASSERT_TRUE(out.ok());
  // Here a message comes together with closing, since there is no record left that the user could
  // correct.
  EXPECT_TRUE(out->zatvori);
  ASSERT_EQ(out->poruke.size(), 1u);
  EXPECT_EQ(out->poruke[0].tekst, "NEMA");
}

TEST(spremi_kur, in_network_mode_the_new_invoice_reaches_the_shared_book) {
  knjige b(true);
  app::workspace& ws = b.ws();
  ASSERT_TRUE(ws.tables.kur().network());
  b.partner("5", "Dobavljač");
  invoices::zapamcene_napomene n;
  invoices::kur m = typed(b, 1, 1, "5", "R-1");
  m.napomena = "bilješka u memo polju";
  m.svotaufa = amount("125.00");
  auto out = invoices::spremi_novi_kur(ws, m, 1, n);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->zatvori);
  // A failed write to the shared book would leave a message here, as the last test shows, so an
  // empty list means the copy arrived.
  EXPECT_TRUE(ws.tables.kur().take_messages().empty());
  auto shared = b.shared_book();
  // The shared book is looked up by codekur, because record numbers belong to one table only.
  ASSERT_EQ(shared.count(m.codekur), 1u);
  EXPECT_EQ(shared[m.codekur].whole("brojkur"), 1);
  EXPECT_EQ(shared[m.codekur].number("aldo"), amount("125.00"));
  // Memo text is kept in a separate .fpt file beside the .dbf, so reading the note checks that
  // both were written.
  auto got = invoices_testing::zadnji_zapis_kur(data::table_path(platform::default_env(), b.data(), "kur"));
  EXPECT_EQ(got["napomena"], "bilješka u memo polju");

  // The edit save rewrites it there by its code.
  invoices::kur e = b.read(out->recno);
  e.brojufa = "R-1a";
  ASSERT_TRUE(invoices::okeditkur(ws, e, 1).ok());
  EXPECT_EQ(b.shared_book()[m.codekur].text("brojufa"), "R-1a");
}

// Two workstations whose copies were taken before either saved: the second
// is refused the number the first stored, because the check reads the
// shared book while it holds the book's append lock.
TEST(spremi_kur, two_workstations_cannot_store_one_number_twice_in_network_mode) {
  knjige first(true);
  auto second_ws = invoices_testing::druga_radna_stanica(first);

  invoices::zapamcene_napomene n;
  // Both copies are taken before the first save. Prepared after it, the second would be offered
  // number 2 and nothing would collide. The supplier's numbers A and B differ, so only the book
  // number can be refused.
  invoices::kur a = typed(first, 1, 1, "", "A");
  auto b_m = invoices::pripremi_novi_kur(*second_ws, 1, n);
  ASSERT_TRUE(b_m.ok());
  EXPECT_EQ(b_m->brojkur, 1);  // both are offered number 1
  b_m->brojufa = "B";

  auto out = invoices::spremi_novi_kur(first.ws(), a, 1, n);
  ASSERT_TRUE(out.ok() && out->zatvori);
  out = invoices::spremi_novi_kur(*second_ws, *b_m, 1, n);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_FALSE(out->zatvori);
  ASSERT_EQ(out->poruke.size(), 1u);
  EXPECT_EQ(out->poruke[0].tekst, invoices::broj_knjige_postoji);
  // The refused copy is corrected and saved again with its old code, which works because the
  // refusal stored nothing.
  b_m->brojkur = 2;
  out = invoices::spremi_novi_kur(*second_ws, *b_m, 1, n);
  ASSERT_TRUE(out.ok() && out->zatvori);
  EXPECT_EQ(first.shared_book().size(), 2u);
}

TEST(spremi_kur, without_the_shared_file_the_invoice_stays_local_and_greska_5_is_told) {
  knjige b(true);
  app::workspace& ws = b.ws();
  // The shared table consists of two files, and either may not exist yet, hence the check before
  // removing.
  for (const char* ext : {".dbf", ".fpt"}) {
    const std::string f = platform::join_path(b.data(), std::string("kur") + ext);
    if (ws.env().exists(f)) {
      ASSERT_TRUE(ws.env().remove(f).ok());
    }
  }
  invoices::zapamcene_napomene n;
  invoices::kur m = typed(b, 1, 1, "", "R-1");
  auto out = invoices::spremi_novi_kur(ws, m, 1, n);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->zatvori);
  // The local record is complete: losing the shared file does not undo the save.
  EXPECT_EQ(b.read(out->recno).codekur, m.codekur);
  // The warning waits in the table's own messages, not in the save's poruke, so a caller has to
  // fetch it separately.
  auto told = ws.tables.kur().take_messages();
  ASSERT_EQ(told.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(told[0].rfind("Greška 5.", 0), 0u) << told[0];
}
