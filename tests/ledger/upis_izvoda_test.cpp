/*
 * Checks how a bank statement's text becomes postings of a voucher: one posting for the bank
 * account with the totals, then one for each transaction with the partner found for it. The
 * fixture fills the partner, account and invoice tables and builds a statement in which each
 * transaction can be matched by a different clue. The tests write it through upisi_izvod and read
 * the voucher back, in local and in network mode. Refused input must leave the tables as they
 * were, so those tests compare the lines or the bytes of the tables before and after.
 */
#include "ledger/upis_izvoda.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "izvod_fixture.h"
#include "ledger/izvod.h"
#include "ledger/promet.h"
#include "support/table_bytes.h"

namespace {

using izvod_testing::promet;
using izvod_testing::spoji;
using izvod_testing::zapis;
using izvod_testing::zaglavlje;
using ledger_testing::add_row;
using ledger_testing::amount;
using platform::decimal;

// A failed ASSERT leaves only this helper, not the test that called it, so a later partner
// mismatch may come from an invoice that was never added.
void invoice(app::workspace& ws, int64_t broj, const char* skom, const char* svota) {
  auto t = ws.tables.get("kur");
  ASSERT_TRUE(t);
  auto r = t->blank();
  ASSERT_TRUE(r.set_number("brojkur", decimal(broj)).ok());
  ASSERT_TRUE(r.set_text("skom", skom).ok());
  ASSERT_TRUE(r.set_number("svotaufa", amount(svota)).ok());
  ASSERT_TRUE(t->append(r).ok());
}

// A voucher holding one line (order key 7, line 3) and the partners and
// incoming invoices the look-ups find.
struct izvodi {
  ledger_testing::book b;
  ledger::tem h;
  explicit izvodi(bool network = false) : b(network) {
    auto& ws = b.ws();
    add_row(ws, "kom",
            {{"skom", "1"},
             {"komitent", "Prvi"},
             {"oib", "12345678901"},
             {"iban", "HR1210010051863000161"}});
    // Partner 2 has no OIB, so only the IBAN or a look-up through an invoice can lead to it.
    add_row(ws, "kom", {{"skom", "2"}, {"komitent", "Drugi"}, {"iban", "HR1210010051863000162"}});
    // Without OIB and IBAN, partner 3 can be reached only through invoice 45.
    add_row(ws, "kom", {{"skom", "3"}, {"komitent", "Treći"}});
    add_row(ws, "kom", {{"skom", "4"}, {"komitent", "ČETVRTI"}});
    // The bank posting takes its account name from this row.
    add_row(ws, "kpl", {{"racun", "11121"}, {"imerac", "Žiro račun"}});
    invoice(ws, 45, "3", "10.00");
    invoice(ws, 46, "2", "77.00");  // same amount, another name: not this one
    invoice(ws, 47, "4", "77.00");
    h = b.voucher(1, 1);
    // The two sides are 30 and -30, so the line sums to zero without being empty. It must survive
    // the tidying that removes the zero transaction. Its order key and line number are also the
    // ones the new postings have to follow.
    b.posting(h.codedok,
              {.racun = "4000", .duguje = "30", .potrazuje = "-30", .erbe = "7", .rb = 3});
  }

  // The header and six transactions make seven records. Direction 20 is money in, 100.00 and 5.50,
  // and 10 is money out, 10.00, 10.00, 77.00 and zero. An amount is 13 digits of whole units and
  // two of cents. The second and third transactions both carry "a-45-b" and differ in the IBAN, so
  // the order of the look-ups shows in the partner found. In "^ETVRTI" the ^ stands for the Č of
  // partner 4's name.
  std::string datoteka() const {
    return spoji({
        zaglavlje("012").l,
        // OIB before IBAN: partner 1, though the IBAN is partner 2's.
        promet("20", "HR1210010051863000162", "UPLATITELJ", "20260105", "0000000000100", "00", "",
               "HR00-12-12345678901")
            .l,
        // IBAN before the invoice number.
        promet("10", "HR1210010051863000162", "DRUGI", "20260105", "0000000000010", "00", "a-45-b")
            .l,
        // The invoice number: partner of invoice 45.
        promet("10", "HR0000000000000000000", "NETKO", "20260105", "0000000000010", "00", "a-45-b")
            .l,
        // Amount and name: invoice 47's partner.
        promet("10", "", "^ETVRTI", "20260106", "0000000000077", "00").l,
        // Nothing.
        promet("10", "", "NITKO", "20260106", "0000000000000", "00").l,
        promet("20", "", "NEPOZNAT", "20260107", "0000000000005", "50").l,
    });
  }

  std::vector<ledger::promet> lines() {
    auto l = ledger::read_voucher(b.ws(), h.codedok);
    EXPECT_TRUE(l.ok());
    // When the reading fails, the empty list keeps the test running; EXPECT has already recorded
    // the failure.
    return l.ok() ? *l : std::vector<ledger::promet>{};
  }
};

TEST(upis_izvoda, the_bank_posting_and_transactions_with_their_partners) {
  izvodi t;
  auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3}, t.datoteka());
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // This counts what was written: the bank posting and all six transactions, the zero one
  // included. The seven lines read below are a different seven: the old line, the bank posting and
  // five transactions.
  EXPECT_EQ(out->stavki, 7u);
  const auto l = t.lines();
  // The line of 30,00 and -30,00 stays; the zero transaction goes.
  ASSERT_EQ(l.size(), 7u);
  // The old line keeps its order key 7 and so comes first.
  EXPECT_EQ(l[0].duguje, decimal(30));
  const auto& banka = l[1];
  EXPECT_EQ(banka.racun, "11121");
  EXPECT_EQ(banka.imerac, "Žiro račun");
  EXPECT_EQ(banka.napomena, "promet");
  EXPECT_EQ(banka.naziv, "I-012");
  EXPECT_EQ(banka.erbe, decimal(9));
  EXPECT_EQ(banka.rb, 4);
  // The bank account gets the mirror image of the transactions: money in, 100.00 + 5.50 = 105.50,
  // on duguje, and money out, 10 + 10 + 77 = 97.00, on potrazuje. Together with the transactions'
  // own sides the new postings balance.
  EXPECT_EQ(banka.duguje, amount("105.50"));
  EXPECT_EQ(banka.potrazuje, amount("97.00"));
  // 7 January is the date of the file's last transaction, which is also its latest.
  EXPECT_EQ(banka.datum, ledger_testing::day(2026, 1, 7));
  struct {
    const char* skom;
    const char* erbe;
    int64_t rb;
    const char* duguje;
    const char* potrazuje;
  } expected[] = {{"1", "10", 7, "0", "100"},
                  {"2", "11", 8, "10", "0"},
                  {"3", "12", 9, "10", "0"},
                  {"4", "13", 10, "77", "0"},
                  {"", "15", 12, "0", "5.50"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    // The first two lines are the old posting and the bank posting, so transaction i is at i + 2.
    const auto& p = l[i + 2];
    const auto& e = expected[i];
    EXPECT_EQ(p.skom, e.skom) << i;
    EXPECT_EQ(p.erbe, amount(e.erbe)) << i;
    EXPECT_EQ(p.rb, e.rb) << i;
    EXPECT_EQ(p.duguje, amount(e.duguje)) << i;
    EXPECT_EQ(p.potrazuje, amount(e.potrazuje)) << i;
    // The account stays empty on every transaction, also where a partner was found.
    EXPECT_EQ(p.racun, "") << i;
    EXPECT_EQ(p.naziv, "I-012") << i;
    EXPECT_EQ(p.napomena, "-") << i;
  }
  // The name comes from the partner table, not from the file, which has "^ETVRTI".
  EXPECT_EQ(l[5].komitent, "ČETVRTI");
}

// The second value passed says that the voucher is locked. The statement is a good one, so the
// lock alone causes the refusal.
TEST(upis_izvoda, a_locked_voucher_is_refused_and_nothing_written) {
  izvodi t;
  auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, true, 3}, t.datoteka());
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::locked);
  EXPECT_EQ(out.error().message(), "Temeljnica je zaključana");
  EXPECT_EQ(t.lines().size(), 1u);
  // With this setting at 2 the message calls the voucher "Nalog" instead of "Temeljnica"; the
  // refusal itself does not change.
  t.b.ws().settings.kortemnal = decimal(2);
  out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, true, 3}, t.datoteka());
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().message(), "Nalog je zaključan");
}

// Empty text passed without a file name succeeds with zero postings. The same text under a file
// name is refused as an empty file in the table of bad files further down.
TEST(upis_izvoda, an_empty_file_writes_nothing) {
  izvodi t;
  auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3}, "");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->stavki, 0u);
  EXPECT_EQ(t.lines().size(), 1u);
}

TEST(upis_izvoda, network_mode_writes_the_same_lines_into_the_shared_table) {
  izvodi t(true);
  auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3}, t.datoteka());
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->poruke.empty());
  // Both copies are read separately and compared whole, so a posting that reached only one table,
  // or differs in any value the fixture reads, fails here.
  const auto local = t.b.local_lines(), shared = t.b.shared_lines();
  EXPECT_EQ(local.size(), 7u);
  EXPECT_EQ(local, shared);
}

// Files that are no statement, are cut short or hold a transaction that
// does not read are refused with what they are, before anything is
// written: the voucher keeps its blank line too (no tidy), and no table
// changes by a byte, in network mode the shared one neither.
TEST(upis_izvoda, a_file_that_is_no_whole_statement_is_refused_and_changes_nothing) {
  const std::string dobar = izvodi().datoteka();
  const std::string zadnji = promet("20", "", "KUPAC", "20260107", "0000000000005", "50").l;
  // Cut inside the last record, as a download or a copy that stopped.
  const std::string prekinut = dobar.substr(0, dobar.size() - 2 - 400);
  // The header and one transaction are whole; the third record stops at 997 characters with no
  // line end. Even three lost characters must count as a cut.
  const std::string bez_kraja = spoji({zaglavlje("012").l, zadnji}) + zadnji.substr(0, 997);
  // The byte order mark in front checks that XML is recognised although the text does not begin
  // with "<".
  const std::string eracun =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Invoice>\n"
      "  <ID>43-1-1</ID>\n  <LegalMonetaryTotal><PayableAmount "
      "currencyID=\"EUR\">106.50</PayableAmount></LegalMonetaryTotal>\n</Invoice>\n";
  // The bytes are fixed, so a failure can be repeated. Because 251 is prime, each value returns
  // only every 251 bytes, so line feeds come too often for any line to reach 1000 characters.
  std::string smece(3000, '\0');
  for (size_t i = 0; i < smece.size(); ++i) smece[i] = static_cast<char>((i * 7919 + 13) % 251);
  const std::string redak_10 = "u retku 2 ";
  struct {
    const char* sto;
    std::string bytes;
    std::string poruka;
  } slucajevi[] = {
      {"garbage", smece,
       "Datoteka izvod.zap nije izvod banke: u njoj nema nijednog zapisa izvoda (retka od 1000 "
       "znakova vrste 903 ili 905). Ništa nije upisano."},
      {"a text file", "Ovo je popis za trgovinu.\r\nkruh, mlijeko\r\n",
       "Datoteka izvod.zap nije izvod banke: u njoj nema nijednog zapisa izvoda (retka od 1000 "
       "znakova vrste 903 ili 905). Ništa nije upisano."},
      {"an e-invoice", eracun,
       "Datoteka izvod.zap nije izvod banke nego XML dokument (na primjer e-račun). Izvod je "
       "tekst sa zapisima od 1000 znakova u retku. Ništa nije upisano."},
      {"cut inside its last record", prekinut,
       "Datoteka izvod.zap nije cijeli izvod banke: zadnji redak (7) ima 600 od 1000 znakova "
       "zapisa. Datoteka je prekinuta; zatražite je ponovo od banke. Ništa nije upisano."},
      {"cut three characters short, no line end", bez_kraja,
       "Datoteka izvod.zap nije cijeli izvod banke: zadnji redak (3) ima 997 od 1000 znakova "
       "zapisa. Datoteka je prekinuta; zatražite je ponovo od banke. Ništa nije upisano."},
      {"a day that is none",
       spoji({zaglavlje("012").l,
              promet("10", "", "A", "20261305", "0000000000010", "00").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: datum prometa u retku 2 „20261305“ nije "
       "ispravan datum (GGGGMMDD, dan koji postoji). Ništa nije upisano."},
      {"no date",
       spoji({zaglavlje("012").l, promet("10", "", "A", "", "0000000000010", "00").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: datum prometa u retku 2 „        “ nije "
       "ispravan datum (GGGGMMDD, dan koji postoji). Ništa nije upisano."},
      {"an amount no posting holds",
       spoji({zaglavlje("012").l,
              promet("20", "", "A", "20260105", "9999999999999", "99").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: u retku 2 iznos prometa 9999999999999,99 ne "
       "stane u polje duguje (15 znakova, 2 decimale). Ništa nije upisano."},
      {"a byte windows-1250 lacks",
       spoji({zaglavlje("012").l,
              promet("20", "", "KUPAC \x81", "20260105", "0000000000010", "00").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: u retku 2 znak 43 (bajt 129) nije znak "
       "koda windows-1250. Ništa nije upisano."},
      {"an amount with letters",
       spoji({zaglavlje("012").l,
              promet("20", "", "A", "20260105", "00000000001O6", "5X").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: iznos prometa u retku 2 „00000000001O65X“ "
       "nije broj. Ništa nije upisano."},
      {"a blank amount",
       spoji({zaglavlje("012").l, promet("20", "", "A", "20260105", "", "").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: iznos prometa u retku 2 „               “ "
       "nije broj. Ništa nije upisano."},
      {"a direction of neither side",
       spoji({zaglavlje("012").l,
              promet("15", "", "A", "20260105", "0000000000010", "00").l}),
       "Datoteka izvod.zap nije ispravan izvod banke: smjer prometa u retku 2 je „15“, a mora "
       "biti 10 (isplata) ili 20 (uplata). Ništa nije upisano."},
      {"an empty file", "",
       "Datoteka izvod.zap je prazna: nije izvod banke. Ništa nije upisano."},
  };
  for (bool network : {false, true})
    for (const auto& c : slucajevi) {
      SCOPED_TRACE(std::string(c.sto) + (network ? ", network mode" : ""));
      // A new data set for every case and mode, so that one case cannot hide what another changed.
      izvodi t(network);
      // This blank line would be tidied away by a write that goes ahead. If it is still there, the
      // check ran before the tidying.
      t.b.posting(t.h.codedok, {.racun = "", .erbe = "8", .rb = 4});
      const auto prije = testing_support::table_bytes({t.b.file("")});
      // Without this, two empty snapshots would compare equal and prove nothing.
      ASSERT_FALSE(prije.empty());
      auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3, t.b.file("izvod.zap")},
                                     c.bytes);
      ASSERT_FALSE(out.ok());
      EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
      EXPECT_EQ(out.error().message(), c.poruka);
      EXPECT_EQ(t.lines().size(), 2u);
      // The comparison is inside EXPECT_TRUE so that a failure does not print whole tables.
      EXPECT_TRUE(testing_support::table_bytes({t.b.file("")}) == prije);
    }
  // The same statement whole goes in.
  izvodi t;
  // The text that was cut above is accepted when complete, under the same file name, so the cut
  // was the reason for the refusal.
  auto out =
      ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3, t.b.file("izvod.zap")}, dobar);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out->stavki, 7u);
}

// What a statement may hold besides its records: lines of other kinds and
// short lines inside it, a blank line and an end-of-file mark after it.
TEST(upis_izvoda, short_lines_inside_and_a_mark_after_the_last_record_are_no_cut) {
  // The short line and the 907 record are skipped, not taken for damage, because a whole record
  // follows them. The blank line and the \x1A mark at the end are not a cut last record either.
  const std::string f = spoji({zaglavlje("012").l, "kratki redak", zapis("907").l,
                               promet("20", "", "KUPAC", "20260107", "0000000000005", "50").l,
                               "", "\x1A"});
  EXPECT_TRUE(ledger::provjeri_izvod(f, "i.zap").ok());
  izvodi t;
  auto out = ledger::upisi_izvod(t.b.ws(), {t.h.codedok, false, 3, "i.zap"}, f);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // The bank posting and the one transaction.
  EXPECT_EQ(out->stavki, 2u);
}

}  // namespace
