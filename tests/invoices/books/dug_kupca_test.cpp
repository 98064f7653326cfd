#include "invoices/books/dug_kupca.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "data/dataset.h"
#include "fixture.h"
#include "invoices/books/fakture.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::stavka;

namespace {

// Partner 7's postings around the invoice date 15.3.2019 in book 1: linked
// to invoices due before, on and after the date, on 1290, unlinked, dated
// after the date and on the date itself; another partner's posting.
class dug : public ::testing::Test {
 protected:
  void SetUp() override {
    b.ws().settings.korvrstakir = 1;
    b.invoice_kir({.knjiga = 1, .broj = 1, .skom = "7", .valuta = day(2019, 3, 1)});
    b.invoice_kir({.knjiga = 1, .broj = 2, .skom = "7", .valuta = day(2019, 3, 15)});
    b.invoice_kir({.knjiga = 1, .broj = 3, .skom = "7", .valuta = day(2019, 3, 20)});
    b.invoice_kir({.knjiga = 2, .broj = 4, .skom = "7", .valuta = day(2019, 5, 1)});
    b.posting(stavka{"1200", "150.00", "0", 0, 1, day(2019, 2, 1), 1, "7"});   // due before
    b.posting(stavka{"1200", "40.00", "0", 0, 1, day(2019, 2, 15), 2, "7"});   // due on the day
    b.posting(stavka{"1200", "500.00", "0", 0, 1, day(2019, 3, 1), 3, "7"});   // due after
    b.posting(stavka{"1210", "7.00", "0", 0, 2, day(2019, 2, 1), 4, "7"});     // book 2's only
    b.posting(stavka{"1290", "800.00", "0", 0, 1, day(2019, 2, 1), 0, "7"});   // never
    b.posting(stavka{"1200", "0", "30.00", 0, 1, day(2019, 3, 5), 0, "7"});    // unlinked payment
    b.posting(stavka{"1200", "60.00", "0", 0, 1, day(2019, 3, 16), 0, "7"});   // after the date
    b.posting(stavka{"1200", "3.00", "0", 0, 1, day(2019, 3, 15), 0, "7"});    // on the date
    b.posting(stavka{"1200", "900.00", "0", 0, 1, day(2019, 2, 1), 0, "8"});   // partner 8
  }
  invoices_testing::knjige b;
};

}  // namespace

TEST_F(dug, counts_what_fell_due_by_the_invoice_date) {
  // 150 + 40 + 7 − 30 + 3: the invoice due after the date and the later
  // posting wait, 1290 and partner 8 do not count.
  auto d = invoices::dug_kupca(b.ws(), "7  ", day(2019, 3, 15), 1);
  ASSERT_TRUE(d.ok()) << d.error().describe();
  EXPECT_EQ(*d, amount("170.00"));

  // Before the date, due dates aside: 150 + 40 + 500 + 7 − 30.
  auto prije = invoices::dug_kupca(b.ws(), "7", day(2019, 3, 15), 1,
                                   invoices::vrsta_duga::prije_datuma);
  ASSERT_TRUE(prije.ok());
  EXPECT_EQ(*prije, amount("667.00"));

  // The invoice being appended, not in the book yet, lends its own due date.
  auto novi = invoices::dug_kupca(b.ws(), "7", day(2019, 3, 15), 1, invoices::vrsta_duga::dospjeli,
                                  invoices::novi_racun_duga{3, day(2019, 3, 10)});
  ASSERT_TRUE(novi.ok());
  EXPECT_EQ(*novi, amount("670.00"));

  auto nitko = invoices::dug_kupca(b.ws(), "  ", day(2019, 3, 15), 1);
  ASSERT_TRUE(nitko.ok());
  EXPECT_TRUE(nitko->is_zero());
}

// Another workstation writes wrong due-date copies into every posting
// between two computations: the second computation gives the same debt, as
// it takes the due dates from the book itself.
TEST_F(dug, due_date_copies_another_process_wrote_do_not_change_it) {
  auto prvi = invoices::dug_kupca(b.ws(), "7", day(2019, 3, 15), 1);
  ASSERT_TRUE(prvi.ok());
  const std::string path = data::table_path(platform::default_env(), b.data(), "promet");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto t = platform::dbf::table::open(platform::default_env(), path);
    if (!t) ::_exit(2);
    for (uint32_t i = 1; i <= (*t)->count(); ++i)
      if (!(*t)->update(i, [](platform::dbf::record& r) {
             return r.set_date("valuta", day(2030, 1, 1));
           }).ok())
        ::_exit(3);
    ::_exit(0);
  }
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), 0);
  auto drugi = invoices::dug_kupca(b.ws(), "7", day(2019, 3, 15), 1);
  ASSERT_TRUE(drugi.ok());
  EXPECT_EQ(*drugi, *prvi);
  EXPECT_EQ(*drugi, amount("170.00"));
}

// "piši": the first one stamps the invoice with today, the time and the
// operator and stores the debt; a later one, by another operator, keeps
// and shows the first stamps. Without the tick the stored debt stays.
TEST_F(dug, pisi_stamps_once_and_stores_the_debt) {
  const uint32_t recno = b.invoice_kir(
      {.knjiga = 1, .broj = 9, .skom = "7", .datumifa = day(2019, 3, 15)}, "RACUN009");
  b.ws().settings.korsoper = "4";
  invoices::pisi_racun_ulaz u;
  u.codekir = "RACUN009";
  u.napomena = "hvala";
  u.natemelju = "ugovora";
  u.nacinpl = "virman";
  u.skom = "7";
  u.datumifa = day(2019, 3, 15);
  invoices::zigovi_racuna m;
  auto prvi = invoices::pisi_racun(b.ws(), u, m);
  ASSERT_TRUE(prvi.ok()) << prvi.error().describe();
  EXPECT_TRUE(prvi->empty());
  EXPECT_EQ(m.datfi, platform::default_env().now().day);
  EXPECT_EQ(m.soper, "4");
  ASSERT_EQ(m.vrifi.size(), 8u);
  EXPECT_EQ(m.vrifi[2], ':');
  invoices::kir k = b.read_kir(recno);
  EXPECT_EQ(k.datfi, m.datfi);
  EXPECT_EQ(k.vrifi, m.vrifi);
  EXPECT_EQ(platform::trim(k.soper, platform::field_padding), "4");
  EXPECT_EQ(k.napomena, "hvala");
  EXPECT_EQ(platform::trim(k.natemelju, platform::field_padding), "ugovora");
  EXPECT_EQ(platform::trim(k.nacinpl, platform::field_padding), "virman");
  EXPECT_EQ(k.iznosdug, amount("170.00"));

  // Another operator later, without the tick: the first stamps come back,
  // the debt stays as stored though a new posting would change it.
  b.posting(stavka{"1200", "1.00", "0", 0, 1, day(2019, 1, 1), 0, "7"});
  b.ws().settings.korsoper = "8";
  const std::string vrijeme = m.vrifi;
  invoices::zigovi_racuna drugi;
  u.upisi_dug = false;
  ASSERT_TRUE(invoices::pisi_racun(b.ws(), u, drugi).ok());
  EXPECT_EQ(drugi.soper.substr(0, 1), "4");
  EXPECT_EQ(drugi.vrifi, vrijeme);
  EXPECT_EQ(b.read_kir(recno).iznosdug, amount("170.00"));

  // With the tick the debt is computed again.
  u.upisi_dug = true;
  ASSERT_TRUE(invoices::pisi_racun(b.ws(), u, drugi).ok());
  EXPECT_EQ(b.read_kir(recno).iznosdug, amount("171.00"));

  // An invoice no longer in the book.
  u.codekir = "NEMA";
  auto nema = invoices::pisi_racun(b.ws(), u, drugi);
  ASSERT_TRUE(nema.ok());
  EXPECT_EQ(*nema, (std::vector<std::string>{"Greška 1.", "Greška 2."}));
}
