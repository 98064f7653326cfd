/*
 * Deletes vouchers with ledger::brisi and checks every place that refers to them: the postings,
 * the voucher header, the invoice books and the document tables of the cash-box folders. Each test
 * builds a fresh book, fills it through the helpers below, deletes by the header's record number
 * and reads the tables back. Two of the tests run both on a plain data folder and in network mode,
 * where the shared table of postings must end up equal to the local one.
 */
#include "ledger/brisi.h"

#include <gtest/gtest.h>

#include "data/dataset.h"
#include "fixture.h"

using ledger_testing::day;
namespace dbf = platform::dbf;

namespace {

// The receipts and payments tables of the cash-box program, with the
// fields the deletion uses.
void cash_box(const std::string& dir, const std::vector<std::string>& receipts,
              const std::vector<std::string>& payments) {
  // An ASSERT that fails here only leaves this helper; the calling test runs on and fails later at
  // its own checks. Both tables are created even when a list of codes is empty, so an empty list
  // means an empty table and not a missing file.
  platform::env& e = platform::default_env();
  ASSERT_TRUE(e.make_dirs(dir).ok());
  for (auto [name, field, codes] :
       {std::tuple{"kur", "codekur", receipts}, std::tuple{"kir", "codekir", payments}}) {
    dbf::table_def d;
    d.name = name;
    d.fields = {dbf::character(field, 10), dbf::logical("knjizeno"), dbf::character("codedok", 10)};
    auto t = dbf::table::create(e, dir + "/" + name + ".dbf", d);
    ASSERT_TRUE(t.ok());
    for (const auto& c : codes) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text(field, c).ok());
      // Documents start out as posted, so a false read back later can only come from the deletion.
      ASSERT_TRUE(r.set_flag("knjizeno", true).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
}

// Maps each document code to its posted flag. A table that does not open gives an empty map, which
// fails the comparison in the test instead of crashing it. Record numbers start at 1, and for a
// repeated code the last record wins.
std::map<std::string, bool> marks(const std::string& dir, const char* name, const char* field) {
  std::map<std::string, bool> out;
  auto t = dbf::table::open(platform::default_env(), dir + "/" + name + ".dbf");
  for (uint32_t i = 1; t.ok() && i <= (*t)->count(); ++i) {
    auto r = (*t)->read(i);
    out[r->text(field)] = r->flag("knjizeno");
  }
  return out;
}

void invoice(data::mirrored_table& book, const char* code_field, const std::string& code,
             const std::string& codedok) {
  // The row is inserted through the book, not appended to its table, so that the book itself
  // handles the write in either mode.
  auto r = book.table()->blank();
  ASSERT_TRUE(r.set_text(code_field, code).ok());
  ASSERT_TRUE(r.set_text("codedok", codedok).ok());
  ASSERT_TRUE(book.insert(r).ok());
}

std::map<std::string, std::string> invoice_marks(data::mirrored_table& book, const char* field) {
  std::map<std::string, std::string> out;
  auto t = book.table();
  for (uint32_t i = 1; i <= t->count(); ++i) {
    auto r = t->read(i);
    out[r->text(field)] = r->text("codedok");
  }
  return out;
}

}  // namespace

TEST(brisi, a_voucher_goes_with_its_postings_invoice_marks_and_cash_box_documents) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    // The trailing slash and blanks are deliberate: the deletion must still find the folder, and
    // it leaves the setting trimmed, as checked further down.
    b.ws().settings.korputbl = b.file("bl") + "/  ";
    b.ws().settings.korputbl1 = b.file("bl1");
    // "_U1" and "_I1" belong to the voucher to be deleted, "_U2" to the one that stays, and no
    // posting refers to "_U9". The last two must keep their flags.
    cash_box(b.file("bl"), {"_U1", "_U2", "_U9"}, {"_I1"});
    cash_box(b.file("bl1"), {"_U1"}, {});

    auto v = b.voucher(4, 2);  // kind 2: cash box 1
    auto keep = b.voucher(5, 2);
    // Two postings share "_U1" and one has no document at all, so the four postings lead to just
    // two documents, "_U1" and "_I1".
    b.posting(v.codedok, {.racun = "1000", .duguje = "1", .codebl = "_U1"});
    b.posting(v.codedok, {.racun = "1000", .duguje = "1", .codebl = "_U1"});
    b.posting(v.codedok, {.racun = "1000", .duguje = "1", .codebl = "_I1"});
    b.posting(v.codedok, {.racun = "1000", .duguje = "1"});
    b.posting(keep.codedok, {.racun = "1000", .duguje = "1", .codebl = "_U2"});
    invoice(b.ws().tables.kur(), "codekur", "_K1", v.codedok);
    invoice(b.ws().tables.kur(), "codekur", "_K2", keep.codedok);
    invoice(b.ws().tables.kir(), "codekir", "_R1", v.codedok);
    // The code "XXX" is no voucher of this book; a mark that names something else must survive.
    invoice(b.ws().tables.kir(), "codekir", "_R2", "XXX");
    if (network) {
      // A line of the voucher another workstation added to the shared table.
      auto shared = dbf::table::open(platform::default_env(),
                                     data::table_path(platform::default_env(), b.data(), "promet"));
      auto r = (*shared)->blank();
      ASSERT_TRUE(r.set_text("codepro", "_DRUGI0001").ok());
      ASSERT_TRUE(r.set_text("codedok", v.codedok).ok());
      ASSERT_TRUE((*shared)->append(r).ok());
    }
    EXPECT_EQ(ledger::pitanje_brisanja(b.ws().settings, v),
              "Zaista želite poništiti temeljnicu 4 ?");

    auto done = ledger::brisi(b.ws(), v.recno);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    // The count is four in network mode too, although the shared table then holds a fifth line of
    // this voucher.
    EXPECT_EQ(done->stavki, 4u);
    EXPECT_EQ(done->racuni, 2u);
    EXPECT_EQ(done->dokumenti, 2u);
    EXPECT_TRUE(done->obavijesti.empty());
    // The streamed poruke[0] is evaluated only when the check fails, that is, when the list has an
    // element.
    EXPECT_TRUE(done->poruke.empty()) << done->poruke[0];
    EXPECT_EQ(b.ws().settings.korputbl, b.file("bl"));

    EXPECT_TRUE(ledger::read_voucher(b.ws(), v.codedok)->empty());
    EXPECT_EQ(ledger::read_voucher(b.ws(), keep.codedok)->size(), 1u);
    // Deleting marks the header record and leaves it in place, so its number can still be read.
    EXPECT_TRUE(b.ws().tables.get("tem")->read(v.recno)->deleted());
    EXPECT_EQ(marks(b.file("bl"), "kur", "codekur"),
              (std::map<std::string, bool>{{"_U1", false}, {"_U2", true}, {"_U9", true}}));
    EXPECT_EQ(marks(b.file("bl"), "kir", "codekir"), (std::map<std::string, bool>{{"_I1", false}}));
    // Cash box 2 is not the folder of this kind.
    EXPECT_EQ(marks(b.file("bl1"), "kur", "codekur"), (std::map<std::string, bool>{{"_U1", true}}));
    EXPECT_EQ(invoice_marks(b.ws().tables.kur(), "codekur"),
              (std::map<std::string, std::string>{{"_K1", ""}, {"_K2", keep.codedok}}));
    EXPECT_EQ(invoice_marks(b.ws().tables.kir(), "codekir"),
              (std::map<std::string, std::string>{{"_R1", ""}, {"_R2", "XXX"}}));
    // The shared table ends as this program's own.
    EXPECT_EQ(b.shared_lines(), b.local_lines());
  }
}

TEST(brisi, the_kind_decides_the_cash_box_and_a_missing_file_is_told) {
  ledger_testing::book b;
  b.ws().settings.korputbl = b.file("bl");
  b.ws().settings.korputbl1 = b.file("bl1");
  cash_box(b.file("bl"), {"_U1"}, {});
  platform::env& e = platform::default_env();
  // The folder exists but holds no tables, so the messages are about the files and not about the
  // folder.
  ASSERT_TRUE(e.make_dirs(b.file("bl1")).ok());
  // Kind 1 (plain) leaves the cash-box documents marked.
  auto plain = b.voucher(1, 1);
  b.posting(plain.codedok, {.racun = "1000", .duguje = "1", .codebl = "_U1"});
  auto d1 = ledger::brisi(b.ws(), plain.recno);
  ASSERT_TRUE(d1.ok());
  EXPECT_EQ(d1->dokumenti, 0u);
  EXPECT_EQ(marks(b.file("bl"), "kur", "codekur").at("_U1"), true);
  // Kind 8 (cash box 2) whose folder holds no tables: both are named, and
  // the deletion goes on.
  auto box2 = b.voucher(2, 8);
  b.posting(box2.codedok, {.racun = "1000", .duguje = "1", .codebl = "_U1"});
  auto d2 = ledger::brisi(b.ws(), box2.recno);
  ASSERT_TRUE(d2.ok());
  EXPECT_EQ(d2->obavijesti, (std::vector<std::string>{b.file("bl1") + "/kur.dbf ne postoji.",
                                                      b.file("bl1") + "/kir.dbf ne postoji."}));
  EXPECT_TRUE(ledger::read_voucher(b.ws(), box2.codedok)->empty());
}

TEST(brisi, closing_vouchers_share_a_code_and_an_empty_code_touches_no_posting) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "data folder");
    ledger_testing::book b(network);
    // Both headers carry the same code, so only the record number tells them apart; that is why
    // brisi takes a record number and not a code.
    auto z1 = b.voucher(20, 6, "zaključak");
    auto z2 = b.voucher(21, 6, "zaključak");
    b.posting("zaključak", {.racun = "4000", .duguje = "1"});
    b.posting("zaključak", {.racun = "4000", .potrazuje = "1"});
    // A posting without a voucher code, and a header without one.
    b.posting("", {.racun = "4000", .duguje = "2"});
    auto t = b.ws().tables.get("tem");
    auto r = t->blank();
    ASSERT_TRUE(r.set_number("brojtem", platform::decimal(30)).ok());
    // The header is appended straight to the table so that its codedok stays blank; append returns
    // the new record number.
    uint32_t empty = *t->append(r);

    ASSERT_TRUE(ledger::brisi(b.ws(), empty).ok());
    EXPECT_TRUE(t->read(empty)->deleted());
    // All three postings survive: the blank code of the header must not match the posting whose
    // code is blank as well.
    EXPECT_EQ(b.local_lines().size(), 3u);

    ASSERT_TRUE(ledger::brisi(b.ws(), z1.recno).ok());
    EXPECT_TRUE(t->read(z1.recno)->deleted());
    EXPECT_FALSE(t->read(z2.recno)->deleted());
    // Both "zaključak" postings go with the first header, 3 - 2 = 1, and the one left is the
    // posting without a code. The second header stays, now with no postings.
    EXPECT_EQ(b.local_lines().size(), 1u);
    EXPECT_EQ(b.shared_lines(), b.local_lines());
  }
}
