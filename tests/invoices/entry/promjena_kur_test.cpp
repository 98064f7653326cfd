/*
 * Checks the operations that change an invoice already in the books: deletion, renumbering,
 * reversal by a negated copy, and linking to a contract or an order. The tests build a fixture of
 * three books, call the operations by record number, with a scripted confirmer where a question is
 * asked, and compare the records, the returned messages and the day's log with what is expected. A
 * refusal by rule comes back as a successful result carrying a message, while a text too long for
 * its field comes back as an error. Rows read back by index follow the order in which the fixture
 * adds them, so a new invoice or posting belongs after the existing ones.
 */
#include "invoices/entry/promjena_kur.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "fixture.h"
#include "zapisi_read.h"
#include "invoices/attachments/privici.h"
#include "support/log_reading.h"
#include "support/run.h"

using invoices_testing::amount;
using invoices_testing::read_back;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

// The book of the tests: invoices in three books and the postings that
// name them.
//   book 1: A number 5, paid by a posting of book 0 only
//           B number 0 (postings that name no invoice carry 0 as well)
//           C number 7, no postings, two attachments
//   book 2: D number 5 with two postings of book 2; E number 6;
//           a deleted invoice numbered 8
//   book 3: G number 1 with a posting whose document holds 101 and 1;
//           H number 3 with a deleted posting only
struct fixture {
  knjige b;
  // Record numbers, not invoice numbers: `a` and `d` both name invoices numbered 5, in books 1 and
  // 2.
  uint32_t a, bb, c, d, e, g, h;
  uint32_t p_a, p_zero, p_d1, p_d2, p_g;

  explicit fixture(bool network = false) : b(network) {
    a = b.invoice({.knjiga = 1, .broj = 5, .svota = "100.00", .skom = "S1"}, "KA");
    bb = b.invoice({.knjiga = 1, .broj = 0, .svota = "10.00"}, "KB");
    c = b.invoice({.knjiga = 1, .broj = 7, .svota = "70.00", .skom = "S1", .komitent = "Dobavljač",
                   .brojufa = "R-7"},
                  "KC");
    d = b.invoice({.knjiga = 2, .broj = 5, .svota = "50.00"}, "KD");
    e = b.invoice({.knjiga = 2, .broj = 6, .svota = "60.00"}, "KE");
    // The record number stays local because the tests only need its invoice number: 8 must count
    // as free in book 2 once this record is deleted.
    const uint32_t gone = b.invoice({.knjiga = 2, .broj = 8}, "KF");
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(b.ws().tables.kur().remove(gone).ok());
    g = b.invoice({.knjiga = 3, .broj = 1, .svota = "10.00"}, "KG");
    h = b.invoice({.knjiga = 3, .broj = 3, .svota = "30.00"}, "KH");

    p_a = line(5, 0, "ura 5");
    p_zero = line(0, 1, "bez računa");
    // The 15 is there to catch a plain text replacement: 5 to 9 must give "ura 9 i 15", not "ura 9
    // i 19".
    p_d1 = line(5, 2, "ura 5 i 15");
    p_d2 = line(5, 2, "5/2019");
    p_g = line(1, 3, "ura 101 / 1");
    // Posted and then removed, so that H's number 3 appears only in a deleted posting and must not
    // block H's deletion.
    const uint32_t dead = line(3, 3, "ura 3");
    EXPECT_TRUE(ledger::remove_posting(b.ws(), dead).ok());

    // KC's two attachments go in before KA's one; the attachment test reads them back as rows 0, 1
    // and 2.
    for (const char* f : {"/tmp/racun-7.pdf", "/tmp/racun-7-prilog.pdf"}) {
      // Two things can go wrong: the call can fail, or it can succeed and return false, so both
      // are checked.
      auto added = invoices::dodaj_precac(b.ws(), "KC", f);
      EXPECT_TRUE(added.ok() && *added);
    }
    auto other = invoices::dodaj_precac(b.ws(), "KA", "/tmp/racun-5.pdf");
    EXPECT_TRUE(other.ok() && *other);
  }

  // Adds one posting to document DOK1 and returns its record number. `ufaifa` is the invoice
  // number it names and `vrstakur` the book; together they tie a posting to an invoice, since
  // numbers repeat between books.
  uint32_t line(int64_t ufaifa, int64_t vrstakur, const char* naziv) {
    ledger_testing::line l;
    l.racun = "2211";
    l.duguje = "10.00";
    l.ufaifa = ufaifa;
    l.vrstakur = vrstakur;
    l.naziv = naziv;
    // The qualified name selects the `posting` of `ledger_testing::book` explicitly, whatever the
    // class of `b` may declare under the same name.
    return b.ledger_testing::book::posting("DOK1", l);
  }

  app::workspace& ws() { return b.ws(); }
  // Works on a deleted record too, because deletion marks the record and leaves it at its number.
  bool deleted(uint32_t recno) { return b.ws().tables.get("kur")->read(recno)->deleted(); }
  platform::dbf::record posting(uint32_t recno) { return *b.ws().tables.get("promet")->read(recno); }
  // Joins the invoice number and the document text, as in "5 ura 5 i 15", so that one comparison
  // shows whether both were rewritten or both left alone.
  std::string link(uint32_t recno) {
    auto p = posting(recno);
    return std::to_string(p.whole("ufaifa")) + " " + p.text("naziv");
  }
};

// Answers every question "Da" or "X" and keeps what was asked.
app::scripted_confirmer answering(const char* pot, const char* razlog = "") {
  app::scripted_confirmer c;
  // The lambdas copy the pointers, not the texts, so the strings passed in must outlive the
  // confirmer. The tests pass literals and the app's answer constants.
  c.on_stopu = [pot](const std::string&) { return std::string(pot); };
  c.on_stopustorno = [pot, razlog](const std::string&) {
    return app::stopustorno_odgovor{pot, razlog};
  };
  return c;
}

}  // namespace

TEST(promjena_kur, delete_is_refused_for_a_numbered_invoice_with_postings_and_asked_otherwise) {
  struct row {
    const char* what;
    // A pointer to member, because the rows are built before there is a fixture; `f.*r.invoice`
    // turns it into a record number for the fixture of that row.
    uint32_t fixture::*invoice;
    int64_t knjiga;
    const char* answer;
    const char* asked;  // nullptr: refused before the question
    bool deleted;
  } rows[] = {
      // Book 1 owns the postings of book 0.
      {"book-0 postings block a book-1 invoice", &fixture::a, 1, app::pot_da, nullptr, false},
      {"book-2 postings block their invoice", &fixture::d, 2, app::pot_da, nullptr, false},
      {"number 0 deletes whatever carries 0", &fixture::bb, 1, app::pot_da,
       "Zaista želite poništiti račun 0 ?", true},
      {"no postings, X keeps it", &fixture::c, 1, app::pot_x, "Zaista želite poništiti račun 7 ?",
       false},
      {"no postings, Da deletes", &fixture::c, 1, app::pot_da,
       "Zaista želite poništiti račun 7 ?", true},
      {"a deleted posting does not count", &fixture::h, 3, app::pot_da,
       "Zaista želite poništiti račun 3 ?", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new fixture for each row: invoice C is used twice, first kept and then deleted, and no row
    // may see what an earlier one did.
    fixture f;
    auto c = answering(r.answer);
    const uint32_t recno = f.*r.invoice;
    // In the first row A has number 5 in book 1, and `p_a` names 5 with book 0, so the refusal
    // comes before the question. B's posting also matches by number and book, yet B can be
    // deleted, because 0 stands for no invoice at all.
    auto out = invoices::obrisi_kur(f.ws(), recno, r.knjiga, c);
    // A refusal is not an error: the result is ok in every row, and the reason is in `poruke`.
    ASSERT_TRUE(out.ok()) << out.error().describe();
    if (r.asked) {
      ASSERT_EQ(c.asked.size(), 1u);
      EXPECT_EQ(c.asked[0], r.asked);
      EXPECT_TRUE(out->poruke.empty());
    } else {
      EXPECT_TRUE(c.asked.empty());
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_EQ(out->poruke[0].tekst, "Faktura ne može biti pobrisana jer ima promet.");
    }
    // The deletion mark, the reported change and the log line must agree; an invoice that was kept
    // leaves no KUR.BRIŠI line.
    EXPECT_EQ(f.deleted(recno), r.deleted);
    EXPECT_EQ(out->promijenjeno, r.deleted);
    const std::string log = testing_support::todays_log(f.b.data());
    EXPECT_EQ(log.find("KUR.BRIŠI") != std::string::npos, r.deleted) << log;
  }
}

// The deletion marks the invoice's attachments (stamped, files untouched)
// and logs the invoice's fields; another invoice's attachment stays. Read
// back by python3-dbf.
TEST(promjena_kur, a_deleted_invoice_takes_its_attachments_and_logs_its_fields) {
  fixture f;
  auto c = answering(app::pot_da);
  ASSERT_TRUE(invoices::obrisi_kur(f.ws(), f.c, 1, c).ok());

  // `read_back` gives one text per record: "*" for a deleted one or "-" for a live one, then the
  // named columns separated by tabs. Deleted records keep their place, so the indexes do not
  // shift.
  const auto attachments = read_back(f.b.data(), "kurattac", {"codekur", "alink", "macdel"});
  ASSERT_EQ(attachments.size(), 3u);
  EXPECT_EQ(attachments[0], "*\tKC\t/tmp/racun-7.pdf\t00-11-22-33-44-55");
  EXPECT_EQ(attachments[1], "*\tKC\t/tmp/racun-7-prilog.pdf\t00-11-22-33-44-55");
  // The attachment of KA was not deleted, so its `macdel` stays empty, while the two of KC have it
  // filled.
  EXPECT_EQ(attachments[2], "-\tKA\t/tmp/racun-5.pdf\t");
  const auto books = read_back(f.b.data(), "kur", {"codekur", "brojkur"});
  EXPECT_EQ(books[2], "*\tKC\t7");

  const std::string log = testing_support::todays_log(f.b.data());
  // The blanks are part of the check. The three before the final 1 surround an empty contract
  // label; with a link the same place reads "70.00  ug. Najam 1", as in the link test below.
  EXPECT_NE(log.find(" Ana KUR.BRIŠI KC  7 S1 Dobavljač R-7   70.00   1"), std::string::npos)
      << log;
}

TEST(promjena_kur, the_typed_book_number_is_read_as_a_whole_number_of_six_digits) {
  struct row {
    const char* typed;
    // Zero is an accepted book number, so a refusal needs a negative marker.
    int64_t number;  // -1: refused
  } rows[] = {{"12", 12}, {" 7 ", 7}, {"0", 0},       {"999999", 999999}, {"1000000", -1},
              {"", -1},   {"1a", -1}, {"-3", -1},     {"1,5", -1}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    auto n = invoices::procitaj_broj_knjige(r.typed);
    // On a refusal the value must not be read, only the error, so the two cases are checked apart.
    if (r.number < 0) {
      ASSERT_FALSE(n.ok());
      EXPECT_EQ(n.error().message(), "Broj knjige je cijeli broj od najviše šest znamenki.");
    } else {
      ASSERT_TRUE(n.ok());
      EXPECT_EQ(*n, r.number);
    }
  }
}

TEST(promjena_kur, the_old_number_is_rewritten_in_a_document_only_as_a_whole_number) {
  struct row {
    const char* naziv;
    int64_t from, to;
    const char* expected;
  } rows[] = {
      {"ura 101", 1, 12, "ura 101"},
      {"ura 1", 1, 12, "ura 12"},
      {"1/2019 r1 1", 1, 12, "12/2019 r12 12"},
      {"ura 15 i 5", 5, 9, "ura 15 i 9"},
      {"0005", 5, 9, "0005"},
      {"", 5, 9, ""},
      {"ura 12", 12, 0, "ura 0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.naziv);
    // A run of digits is replaced only when the whole run equals the old number. For 1 to 12,
    // "101" stays, while "1/2019 r1 1" changes in three places, since a slash, a letter or a blank
    // all end the run. "0005" is not 5, because the comparison includes the leading zeros.
    EXPECT_EQ(invoices::zamijeni_broj(r.naziv, r.from, r.to), r.expected);
  }
}

TEST(promjena_kur, renumbering_relinks_the_invoices_own_postings_only) {
  struct row {
    const char* what;
    uint32_t fixture::*invoice;
    int64_t knjiga, to;
    int64_t number;  // the invoice's number afterwards
    const char* message;
    // The links of A's, the unlinked, D's two and G's posting afterwards.
    const char* links[5];
  } rows[] = {
      {"book 2's 5 to 9 leaves book 1's 5", &fixture::d, 2, 9, 9, nullptr,
       {"5 ura 5", "0 bez računa", "9 ura 9 i 15", "9 9/2019", "1 ura 101 / 1"}},
      {"a number of the same book is refused", &fixture::d, 2, 6, 5, "Broj već postoji.",
       {"5 ura 5", "0 bez računa", "5 ura 5 i 15", "5 5/2019", "1 ura 101 / 1"}},
      {"another book's number is taken", &fixture::d, 2, 7, 7, nullptr,
       {"5 ura 5", "0 bez računa", "7 ura 7 i 15", "7 7/2019", "1 ura 101 / 1"}},
      {"a deleted invoice's number is free", &fixture::d, 2, 8, 8, nullptr,
       {"5 ura 5", "0 bez računa", "8 ura 8 i 15", "8 8/2019", "1 ura 101 / 1"}},
      {"book 1 relinks its book-0 posting", &fixture::a, 1, 11, 11, nullptr,
       {"11 ura 11", "0 bez računa", "5 ura 5 i 15", "5 5/2019", "1 ura 101 / 1"}},
      {"an old number 0 relinks nothing", &fixture::bb, 1, 12, 12, nullptr,
       {"5 ura 5", "0 bez računa", "5 ura 5 i 15", "5 5/2019", "1 ura 101 / 1"}},
      {"1 to 12 keeps 101", &fixture::g, 3, 12, 12, nullptr,
       {"5 ura 5", "0 bez računa", "5 ura 5 i 15", "5 5/2019", "12 ura 101 / 12"}},
      {"the same number changes nothing", &fixture::g, 3, 1, 1, nullptr,
       {"5 ura 5", "0 bez računa", "5 ura 5 i 15", "5 5/2019", "1 ura 101 / 1"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixture f;
    const uint32_t recno = f.*r.invoice;
    // Traced for D from 5 to 9: `p_d1` and `p_d2` carry 5 with book 2 and follow it, while `p_a`
    // carries 5 with book 0 and stays with A. A number is taken only if a live invoice of the same
    // book has it, so D may become 7 although C in book 1 is 7.
    auto out = invoices::prenumeriraj_kur(f.ws(), recno, r.knjiga, r.to);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(f.b.read(recno).brojkur, r.number);
    if (r.message) {
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_EQ(out->poruke[0].tekst, r.message);
      // A refused number must leave both the invoice and its postings as they were; the links are
      // compared below for refused rows too.
      EXPECT_FALSE(out->promijenjeno);
    } else {
      // The row that keeps the same number also ends here: an invoice does not clash with itself,
      // so there is no message.
      EXPECT_TRUE(out->poruke.empty());
    }
    // The order must match that of `links` in the rows.
    const uint32_t postings[] = {f.p_a, f.p_zero, f.p_d1, f.p_d2, f.p_g};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(f.link(postings[i]), r.links[i]) << i;
    // Renumbering writes no log line.
    EXPECT_EQ(testing_support::todays_log(f.b.data()).find("KUR."), std::string::npos);
  }
  // What the postings hold, as another reader sees it.
  fixture f;
  ASSERT_TRUE(invoices::prenumeriraj_kur(f.ws(), f.d, 2, 9).ok());
  const auto lines = read_back(f.b.data(), "promet", {"ufaifa", "vrstakur", "naziv"});
  EXPECT_EQ(lines[2], "-\t9\t2\tura 9 i 15");
  EXPECT_EQ(lines[0], "-\t5\t0\tura 5");
  EXPECT_EQ(read_back(f.b.data(), "kur", {"codekur", "brojkur"})[3], "-\tKD\t9");
}

TEST(promjena_kur, a_document_that_would_not_fit_refuses_the_renumbering) {
  fixture f;
  // One posting's document filled to the end of its field, the number last.
  auto r = *f.ws().tables.get("promet")->read(f.p_d2);
  // The loop lengthens the text while it still fits with one more "x". It tests "x 5" after `full`
  // before adding the "x", so when it stops `full` followed by " 5" fills the field exactly.
  // Renumbering 5 to 55 then needs one character more than there is. The bound of 200 only ends
  // the loop if the field never refuses.
  std::string full;
  while (full.size() < 200 && r.set_text("naziv", full + "x 5").ok()) full += "x";
  // The last attempt in the loop was the one refused, so the longest text that fits is set again
  // before writing.
  ASSERT_TRUE(r.set_text("naziv", full + " 5").ok());
  ASSERT_TRUE(ledger::write_posting(f.ws(), r).ok());
  auto out = invoices::prenumeriraj_kur(f.ws(), f.d, 2, 55);
  ASSERT_FALSE(out.ok());
  EXPECT_NE(out.error().message().find("ne stane u svoje polje"), std::string::npos);
  // Nothing may be half done: "ura 55 i 15" would have fitted in the other posting, yet that
  // posting and the invoice keep 5. The fit of every posting therefore has to be settled before
  // the first write.
  EXPECT_EQ(f.b.read(f.d).brojkur, 5);
  EXPECT_EQ(f.link(f.p_d1), "5 ura 5 i 15");
}

TEST(promjena_kur, storno_copies_the_invoice_with_every_amount_negated_and_ticks_both_paid) {
  struct row {
    const char* what;
    const char* answer;
    const char* memo;  // the reversed invoice's note
    // nullptr marks the row where the answer is X and no copy is expected.
    const char* napomenam;
  } rows[] = {
      {"no note: the reason alone", app::pot_da, "", "kriva cijena"},
      {"a note goes after the reason", app::pot_da, "stara napomena",
       "kriva cijena\rstara napomena"},
      {"X writes nothing", app::pot_x, "", nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixture f;
    auto& book = *f.ws().tables.kur().table();
    ASSERT_TRUE(book.update(f.c, [&](platform::dbf::record& rec) {
                      // The invoice is read as a whole, changed and written into `rec`, so the
                      // fields not named here keep the fixture's values, such as number 7 and
                      // total 70.00.
                      invoices::kur k = *invoices::procitaj_kur(book, f.c);
                      k.napomenam = r.memo;
                      k.codedok = "TEM1";
                      k.codeugo = "0001ug";
                      k.ugovor = "ug. Najam";
                      k.valuta = day(2019, 4, 1);
                      // The amounts agree with each other: 56.00 + 14.00 is the total of 70.00,
                      // 10.50 + 3.50 is the 14.00, and 70.00 less the 20.00 paid leaves 50.00. The
                      // two lines below add up to the same sums, for instance 40.00 + 16.00 =
                      // 56.00.
                      k.placeno = amount("20.00");
                      k.aldo = amount("50.00");
                      k.bezporufa = amount("56.00");
                      k.pretporufa = amount("14.00");
                      k.odbiufa = amount("10.50");
                      k.neodbiufa = amount("3.50");
                      k.porez23 = amount("14.00");
                      auto& l = k.linije[0];
                      l.racund = "4121";
                      l.iznos = amount("40.00");
                      l.postopdv = amount("25");
                      l.iznospdv = amount("10.00");
                      l.postoodbi = amount("75");
                      l.odbi = amount("7.50");
                      l.neodbi = amount("2.50");
                      l.sapdv = amount("50.00");
                      // The second filled line is the twelfth, far from the first, so that a copy
                      // which negates only the first lines is noticed.
                      auto& l12 = k.linije[11];
                      l12.iznos = amount("16.00");
                      l12.iznospdv = amount("4.00");
                      l12.odbi = amount("3.00");
                      l12.neodbi = amount("1.00");
                      l12.sapdv = amount("20.00");
                      return invoices::upisi_kur(k, rec);
                    })
                    .ok());
    auto c = answering(r.answer, "kriva cijena");
    // The count includes deleted records, so it grows by exactly one when a copy is appended, and
    // the copy's record number equals the new count.
    const uint32_t before = book.count();
    auto out = invoices::storniraj_kur(f.ws(), f.c, 1, c);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    ASSERT_EQ(c.asked.size(), 1u);
    EXPECT_EQ(c.asked[0], "Zaista želite stornirati račun R-7 ?");
    const invoices::kur old = f.b.read(f.c);
    // With X the question was still asked once, but neither the copy nor the paid tick on the
    // original may follow.
    if (!r.napomenam) {
      EXPECT_EQ(book.count(), before);
      EXPECT_FALSE(old.placeno1);
      EXPECT_EQ(old.aldo, amount("50.00"));
      EXPECT_FALSE(out->promijenjeno);
      continue;
    }
    // The original keeps its number and its amounts; only the paid tick and the open balance
    // change.
    EXPECT_TRUE(old.placeno1);
    EXPECT_TRUE(old.aldo.is_zero());
    EXPECT_EQ(old.brojufa, "R-7");
    EXPECT_EQ(old.svotaufa, amount("70.00"));
    ASSERT_EQ(book.count(), before + 1);
    ASSERT_EQ(out->recno, book.count());
    const invoices::kur s = f.b.read(out->recno);
    EXPECT_EQ(s.codekur.size(), 10u);
    EXPECT_NE(s.codekur, "KC");
    EXPECT_EQ(s.brojkur, 8);  // one above the highest of book 1
    EXPECT_EQ(s.vrstakur, 1);
    EXPECT_EQ(s.datumkur, f.ws().env().now().day);
    EXPECT_EQ(s.brojufa, "R-7 STORNO");
    EXPECT_EQ(s.napomenam, r.napomenam);
    EXPECT_EQ(s.skom, "S1");
    EXPECT_EQ(s.komitent, "Dobavljač");
    EXPECT_EQ(s.valuta, day(2019, 4, 1));
    EXPECT_EQ(s.codedok, "TEM1");
    EXPECT_EQ(s.codeugo, "0001ug");
    EXPECT_EQ(s.ugovor, "ug. Najam");
    // The paid amount is copied with its sign unchanged, and the balance becomes zero instead of
    // -50.00; the negation covers the amounts checked below.
    EXPECT_EQ(s.placeno, amount("20.00"));
    EXPECT_TRUE(s.placeno1);
    EXPECT_TRUE(s.aldo.is_zero());
    EXPECT_EQ(s.svotaufa, amount("-70.00"));
    EXPECT_EQ(s.bezporufa, amount("-56.00"));
    EXPECT_EQ(s.pretporufa, amount("-14.00"));
    EXPECT_EQ(s.odbiufa, amount("-10.50"));
    EXPECT_EQ(s.neodbiufa, amount("-3.50"));
    EXPECT_EQ(s.porez23, amount("-14.00"));
    const auto& l = s.linije[0];
    EXPECT_EQ(l.racund, "4121");
    EXPECT_EQ(l.iznos, amount("-40.00"));
    EXPECT_EQ(l.postopdv, amount("25"));  // rates and shares stay
    EXPECT_EQ(l.postoodbi, amount("75"));
    EXPECT_EQ(l.iznospdv, amount("-10.00"));
    EXPECT_EQ(l.odbi, amount("-7.50"));
    EXPECT_EQ(l.neodbi, amount("-2.50"));
    EXPECT_EQ(l.sapdv, amount("-50.00"));
    EXPECT_EQ(s.linije[11].iznos, amount("-16.00"));
    EXPECT_EQ(s.linije[11].sapdv, amount("-20.00"));
    // Attachments stay with the reversed invoice.
    auto att = invoices::privici_racuna(f.ws(), s.codekur);
    ASSERT_TRUE(att.ok());
    EXPECT_TRUE(att->empty());
    EXPECT_EQ(invoices::privici_racuna(f.ws(), "KC")->size(), 2u);
    // No log line.
    EXPECT_EQ(testing_support::todays_log(f.b.data()).find("KUR."), std::string::npos);

    // As another reader sees both.
    const auto rows_read = read_back(
        f.b.data(), "kur",
        {"codekur", "brojkur", "brojufa", "placeno1", "aldo", "svotaufa", "iznos1", "iznospdv1",
         "sapdvb", "pretporufa", "napomenam"});
    ASSERT_EQ(rows_read.size(), before + 1);
    // `iznos1` comes from `linije[0]` and `sapdvb` from `linije[11]`, the two lines filled above,
    // so both ends are also checked in the stored table.
    EXPECT_EQ(rows_read[2], "-\tKC\t7\tR-7\tTrue\t0.00\t70.00\t40.00\t10.00\t20.00\t14.00\t" +
                                std::string(r.memo));
    std::string memo = r.napomenam;
    // The reader shows a carriage return as a backslash and an r, so the expected note is
    // rewritten the same way. The rows hold at most one.
    if (auto cr = memo.find('\r'); cr != std::string::npos) memo.replace(cr, 1, "\\r");
    EXPECT_EQ(rows_read.back(), "-\t" + s.codekur +
                                    "\t8\tR-7 STORNO\tTrue\t0.00\t-70.00\t-40.00\t-10.00\t-20.00\t-"
                                    "14.00\t" +
                                    memo);
  }
}

TEST(promjena_kur, a_storno_whose_number_does_not_fit_writes_nothing) {
  fixture f;
  auto& book = *f.ws().tables.kur().table();
  auto rec = *book.read(f.c);
  // Lengthens the supplier's number until one more character is refused, which leaves no room for
  // the " STORNO" that the copy appends.
  std::string full = "R";
  while (rec.set_text("brojufa", full + "7").ok() && full.size() < 100) full += "7";
  ASSERT_TRUE(rec.set_text("brojufa", full).ok());
  ASSERT_TRUE(f.ws().tables.kur().write(rec).ok());
  const uint32_t before = book.count();
  // The answer has to be Da; with X nothing would be written either, and the test would not reach
  // the length check.
  auto c = answering(app::pot_da, "razlog");
  auto out = invoices::storniraj_kur(f.ws(), f.c, 1, c);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(book.count(), before);
  // The original must not be ticked as paid when its negated copy could not be made.
  EXPECT_FALSE(f.b.read(f.c).placeno1);
}

namespace {

// `pad`: the name stored with blanks in front of it.
void contract(knjige& b, const char* codeugo, int64_t brojtem, const char* imetem,
              const char* skom, bool deleted = false, bool pad = false) {
  // The kind of record is given only by the end of `codeugo`: the tests use "ug" for contracts and
  // "na" for orders.
  auto t = b.ws().tables.get("ugo");
  auto r = t->blank();
  const std::string code(codeugo);
  EXPECT_TRUE(r.set_text("codeugo", code).ok());
  EXPECT_TRUE(r.set_text("codedok", "D" + code).ok());
  EXPECT_TRUE(r.set_number("brojtem", platform::decimal(brojtem)).ok());
  // The number doubles as the day in January, so `brojtem` must be from 1 to 31; number 2 gives
  // 02.01.2019.
  EXPECT_TRUE(r.set_date("datumtem", day(2019, 1, static_cast<int>(brojtem))).ok());
  EXPECT_TRUE(r.set_text("imetem", std::string(pad ? "  " : "") + imetem).ok());
  EXPECT_TRUE(r.set_text("skom", skom).ok());
  EXPECT_TRUE(r.set_text("komitent", "Dobavljač").ok());
  auto n = t->append(r);
  // A fatal assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(n.ok());
  if (deleted) {
    ASSERT_TRUE(t->remove(*n).ok());
  }
}

// Gives each row as its text, a bar and its code; the placeholder row for an empty list therefore
// ends in a bare bar.
std::vector<std::string> texts(const invoices::izbor_veze& i) {
  std::vector<std::string> out;
  for (const auto& r : i.redovi) out.push_back(r.tekst + "|" + r.codeugo);
  return out;
}

}  // namespace

TEST(promjena_kur, the_link_picker_offers_the_suppliers_contracts_or_orders_by_number) {
  fixture f;
  contract(f.b, "0001ug", 2, "Najam", "S1");
  // Added second but numbered 1, so it must be listed first. Its padded name must appear with a
  // single blank after the date.
  contract(f.b, "0002ug", 1, "Održavanje", "S1", false, true);
  contract(f.b, "0003na", 3, "Papir", "S1");
  // This contract of another supplier and the deleted one after it must not appear in the list.
  contract(f.b, "0004ug", 4, "Tuđi", "S2");
  contract(f.b, "0005ug", 5, "Obrisani", "S1", true);
  using V = invoices::vrsta_veze;
  struct row {
    const char* what;
    uint32_t fixture::*invoice;
    V v;
    std::vector<std::string> rows;
  } rows[] = {
      {"contracts of S1", &fixture::c, V::ugovor,
       {"1 01.01.2019 Održavanje Dobavljač|0002ug", "2 02.01.2019 Najam Dobavljač|0001ug"}},
      {"orders of S1", &fixture::c, V::narudzbenica, {"3 03.01.2019 Papir Dobavljač|0003na"}},
      {"a supplier without any", &fixture::d, V::ugovor, {"nema pronađenih|"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto i = invoices::pripremi_izbor_veze(f.ws(), f.*r.invoice, r.v);
    ASSERT_TRUE(i.ok());
    EXPECT_EQ(texts(*i), r.rows);
    // None of these invoices has a link yet, so nothing is preselected.
    EXPECT_EQ(i->odabran, 0);
  }
}

TEST(promjena_kur, a_link_chosen_kept_and_removed_rewrites_the_label_and_logs_it) {
  // One fixture serves all the steps, and their order matters: each starts from the link the
  // previous one left, so closing the picker in the second step keeps the contract chosen in the
  // first.
  fixture f;
  contract(f.b, "0001ug", 2, "Najam", "S1");
  contract(f.b, "0003na", 3, "Papir", "S1");
  using V = invoices::vrsta_veze;
  struct step {
    const char* what;
    V v;
    const char* prenos2;  // nullptr: "briši ugovor / narudžb."
    const char* codeugo;
    const char* ugovor;
    const char* logged;
  } steps[] = {
      {"a contract chosen", V::ugovor, "0001ug", "0001ug", "ug. Najam",
       "KUR.Izbor ugovora ug. Najam KC  7 S1 Dobavljač R-7   70.00  ug. Najam 1"},
      {"the picker closed keeps it", V::narudzbenica, "", "0001ug", "ug. Najam",
       "KUR.Izbor narudžbenice ug. Najam KC  7"},
      {"an order chosen", V::narudzbenica, "0003na", "0003na", "nar. Papir",
       "KUR.Izbor narudžbenice nar. Papir KC"},
      {"the link removed", V::ugovor, nullptr, "", "",
       "KUR.Briši ugovor/narudžbenicu KC  7 S1 Dobavljač R-7   70.00   1"},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    auto out = s.prenos2 ? invoices::povezi_kur(f.ws(), f.c, 1, s.v, s.prenos2)
                         : invoices::makni_vezu_kur(f.ws(), f.c, 1);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    const invoices::kur k = f.b.read(f.c);
    EXPECT_EQ(k.codeugo, s.codeugo);
    EXPECT_EQ(k.ugovor, s.ugovor);
    const std::string log = testing_support::todays_log(f.b.data());
    // The log grows from step to step, so each expected text differs from the earlier ones and
    // cannot be matched by an older line.
    EXPECT_NE(log.find(s.logged), std::string::npos) << log;
  }
  // The picker preselects the present link.
  ASSERT_TRUE(invoices::povezi_kur(f.ws(), f.c, 1, V::ugovor, "0001ug").ok());
  auto i = invoices::pripremi_izbor_veze(f.ws(), f.c, V::ugovor);
  ASSERT_TRUE(i.ok());
  // S1 has a single contract here and 1 is expected, against 0 in the picker test, where no link
  // exists.
  EXPECT_EQ(i->odabran, 1);
  // "X" with a label gone stale makes it again from the link.
  auto rec = *f.ws().tables.kur().table()->read(f.c);
  // Only the label is changed; `codeugo` still names the contract, and from it the right label can
  // be made again.
  ASSERT_TRUE(rec.set_text("ugovor", "staro").ok());
  ASSERT_TRUE(f.ws().tables.kur().write(rec).ok());
  ASSERT_TRUE(invoices::povezi_kur(f.ws(), f.c, 1, V::ugovor, "").ok());
  EXPECT_EQ(f.b.read(f.c).ugovor, "ug. Najam");
  EXPECT_EQ(read_back(f.b.data(), "kur", {"codekur", "codeugo", "ugovor"})[2],
            "-\tKC\t0001ug\tug. Najam");
}

// Network mode: each change reaches the shared book (and the relinked
// postings the shared postings), found by its code.
TEST(promjena_kur, every_change_reaches_the_shared_tables_in_network_mode) {
  fixture f(true);
  contract(f.b, "0001ug", 2, "Najam", "S1");
  // One confirmer serves both kinds of question: the plain one of the deletion and the one of the
  // reversal, which also returns a reason.
  auto c = answering(app::pot_da, "razlog");
  ASSERT_TRUE(invoices::obrisi_kur(f.ws(), f.bb, 1, c).ok());
  ASSERT_TRUE(invoices::prenumeriraj_kur(f.ws(), f.d, 2, 9).ok());
  ASSERT_TRUE(invoices::povezi_kur(f.ws(), f.c, 1, invoices::vrsta_veze::ugovor, "0001ug").ok());
  auto storno = invoices::storniraj_kur(f.ws(), f.a, 1, c);
  ASSERT_TRUE(storno.ok());
  // Trouble with a shared table is reported as a waiting message and not as a failed result, so
  // the ok results above do not prove that the shared write worked.
  EXPECT_TRUE(f.ws().tables.kur().take_messages().empty());
  EXPECT_TRUE(f.ws().tables.promet().take_messages().empty());

  auto shared = f.b.shared_book();
  EXPECT_EQ(shared.count("KB"), 0u);
  EXPECT_EQ(shared["KD"].whole("brojkur"), 9);
  EXPECT_EQ(shared["KC"].text("codeugo"), "0001ug");
  EXPECT_EQ(shared["KC"].text("ugovor"), "ug. Najam");
  EXPECT_TRUE(shared["KA"].flag("placeno1"));
  EXPECT_TRUE(shared["KA"].number("aldo").is_zero());
  const invoices::kur copy = f.b.read(storno->recno);
  ASSERT_EQ(shared.count(copy.codekur), 1u);
  // Invoice A has no supplier's number, so the copy's consists of the suffix alone, with its
  // leading blank.
  EXPECT_EQ(shared[copy.codekur].text("brojufa"), " STORNO");
  EXPECT_EQ(shared[copy.codekur].number("svotaufa"), amount("-100.00"));

  const auto lines = read_back(f.b.data(), "promet", {"ufaifa", "vrstakur", "naziv"});
  EXPECT_EQ(lines[2], "-\t9\t2\tura 9 i 15");
  EXPECT_EQ(lines[3], "-\t9\t2\t9/2019");
  EXPECT_EQ(lines[0], "-\t5\t0\tura 5");
}

// The shared book gone: the changes stay on this workstation with the
// messages of each kind of write.
TEST(promjena_kur, a_missing_shared_book_is_told_and_the_local_change_kept) {
  fixture f(true);
  // Removed only after the fixture is complete, so that the invoices are already in the local
  // book.
  ASSERT_TRUE(platform::default_env()
                  .remove(data::table_path(platform::default_env(), f.b.data(), "kur"))
                  .ok());
  auto c = answering(app::pot_da);
  ASSERT_TRUE(invoices::obrisi_kur(f.ws(), f.bb, 1, c).ok());
  // Taking the messages also empties the list; otherwise the check after the renumbering would
  // find the deletion's message first again.
  auto m = f.ws().tables.kur().take_messages();
  ASSERT_FALSE(m.empty());
  // `rfind` with position 0 can match only at the start, so this tests how the message begins. A
  // deletion begins with "Greška 8." and a changed record with "Greška 5.".
  EXPECT_EQ(m[0].rfind("Greška 8.", 0), 0u) << m[0];
  EXPECT_TRUE(f.deleted(f.bb));

  // Number 4 is free in book 3, which holds 1 and 3, so the only trouble left is the shared table.
  ASSERT_TRUE(invoices::prenumeriraj_kur(f.ws(), f.g, 3, 4).ok());
  m = f.ws().tables.kur().take_messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].rfind("Greška 5.", 0), 0u) << m[0];
  EXPECT_EQ(f.b.read(f.g).brojkur, 4);
}
