// Network mode: an outgoing invoice stored without a code (as older programs
// left some) is given one when it is printed; the code must reach the
// shared book as well, on the very record, or the next refresh takes it
// from the workstation again and the invoice's lines, stored under it, lose
// their invoice.
#include <gtest/gtest.h>

#include <string>

#include "data/catalogue.h"
#include "data/mirror.h"
#include "fixture.h"
#include "invoices/prints/ispis_racuna.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using platform::default_env;
using testing_support::xbase;

namespace {

// Empties the code of the record numbered `brojkir` in `t`.
void bez_koda(dbf::table& t, int64_t brojkir) {
  for (uint32_t i = 1; i <= t.count(); ++i) {
    auto r = t.read(i);
    ASSERT_TRUE(r.ok());
    if (r->number("brojkir").to_int64().value_or(0) != brojkir) continue;
    ASSERT_TRUE(r->set_text("codekir", "").ok());
    ASSERT_TRUE(t.write(*r).ok());
  }
}

}  // namespace

TEST(kod_ispisa_mreza, the_code_given_at_print_reaches_the_shared_book) {
  REQUIRE_XBASE();
  knjige b(true);
  b.ws().settings.korvrstakir = 1;
  b.ws().settings.korgodina = "2019";
  b.partner("7", "Čvorak d.o.o.");
  const invoices_testing::racun_kir r{.knjiga = 1,
                                      .broj = 1,
                                      .svota = "125",
                                      .skom = "7",
                                      .brojifa = "1-1-1",
                                      .datumifa = day(2019, 3, 15),
                                      .valuta = day(2019, 4, 1)};
  const uint32_t recno = b.invoice_kir(r, "STARI001");
  auto second = r;
  second.broj = 2;
  second.brojifa = "2-1-1";
  b.invoice_kir(second, "DRUGI002");
  // Both copies without the first one's code.
  data::mirrored_table& books = b.ws().tables.kir();
  bez_koda(*books.table(), 1);
  auto shared = books.shared_for_writes();
  ASSERT_TRUE(shared.ok() && *shared);
  bez_koda(**shared, 1);

  auto v = invoices::pripremi_raspon(b.ws(), {recno}, invoices::ispis_raspona::pisi);
  ASSERT_TRUE(v.ok()) << v.error().describe();
  const std::string code = platform::trimmed(b.read_kir(recno).codekir);
  ASSERT_EQ(code.size(), 8u);

  // In the shared book on the invoice itself, the other one untouched.
  auto book = b.shared_book("kir", "codekir");
  EXPECT_EQ(book.size(), 2u);
  ASSERT_TRUE(book.count(code)) << code;
  EXPECT_EQ(book[code].number("brojkir").to_int64().value_or(0), 1);
  EXPECT_EQ(book[code].text("brojifa"), "1-1-1");
  ASSERT_TRUE(book.count("DRUGI002"));
  EXPECT_EQ(book["DRUGI002"].number("brojkir").to_int64().value_or(0), 2);
  EXPECT_EQ(books.pending(), 0u);

  // And still the invoice's after a refresh of the local copy.
  ASSERT_TRUE(books.refresh().ok());
  EXPECT_EQ(platform::trimmed(b.read_kir(recno).codekir), code);

  const std::string path = data::table_path(default_env(), b.data(), "kir");
  auto x = xbase({"verify", path});
  EXPECT_EQ(x.code, 0) << x.out;
}

// Two invoices without a code that stand at other numbers in the shared book
// than in the local copy (another program packed it): the code goes to the
// invoice that holds what this workstation read, not to the record at the
// same number.
TEST(kod_ispisa_mreza, the_code_finds_its_invoice_at_another_number) {
  knjige b(true);
  b.ws().settings.korvrstakir = 1;
  b.partner("7", "Čvorak d.o.o.");
  const uint32_t recno = b.invoice_kir(
      {.knjiga = 1, .broj = 1, .svota = "125", .skom = "7", .brojifa = "1-1-1"}, "STARI001");
  b.invoice_kir({.knjiga = 1, .broj = 2, .svota = "80", .skom = "7", .brojifa = "2-1-1"},
                "DRUGI002");
  data::mirrored_table& books = b.ws().tables.kir();
  bez_koda(*books.table(), 1);
  bez_koda(*books.table(), 2);
  auto shared = books.shared_for_writes();
  ASSERT_TRUE(shared.ok() && *shared);
  bez_koda(**shared, 1);
  bez_koda(**shared, 2);
  // The two swapped in the shared book.
  {
    auto one = (*shared)->read(1), two = (*shared)->read(2);
    ASSERT_TRUE(one.ok() && two.ok());
    auto first = (*shared)->read(1), second = (*shared)->read(2);
    for (int i = 0; i < static_cast<int>(one->fields().size()); ++i) {
      if (one->fields()[i].type == dbf::field_type::nullflags) continue;
      const std::string& name = one->fields()[i].name;
      ASSERT_TRUE(first->set_raw(name, two->view().raw(i)).ok());
      ASSERT_TRUE(second->set_raw(name, one->view().raw(i)).ok());
    }
    ASSERT_TRUE((*shared)->write(*first).ok());
    ASSERT_TRUE((*shared)->write(*second).ok());
  }

  auto v = invoices::pripremi_raspon(b.ws(), {recno}, invoices::ispis_raspona::pisi);
  ASSERT_TRUE(v.ok()) << v.error().describe();
  const std::string code = platform::trimmed(b.read_kir(recno).codekir);
  ASSERT_EQ(code.size(), 8u);
  auto book = b.shared_book("kir", "codekir");
  ASSERT_TRUE(book.count(code)) << code;
  EXPECT_EQ(book[code].number("brojkir").to_int64().value_or(0), 1);
  ASSERT_TRUE(book.count(""));
  EXPECT_EQ(book[""].number("brojkir").to_int64().value_or(0), 2);
}
