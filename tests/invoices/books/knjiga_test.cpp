/*
 * Tests the functions a book window is built on, here with the incoming-invoice descriptor
 * `knjiga_kur()`: row orders, the next free number, search, and ticks and notes typed in the grid.
 * They take the workspace, the descriptor and mostly a book number or a record number. Row lists
 * consist of record numbers, which the tests turn back into invoice numbers to compare. The last
 * test runs in network mode, where a change to one invoice also goes to the shared book, found
 * there by the invoice's code.
 */
#include "invoices/books/knjiga.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/preracun.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun;
using invoices_testing::stavka;

namespace {

// The numbers of the rows, in the order shown.
std::vector<int64_t> numbers(knjige& b, const std::vector<uint32_t>& rows) {
  std::vector<int64_t> out;
  for (uint32_t r : rows) out.push_back(b.read(r).brojkur);
  return out;
}

// Five invoices of book 1 whose every key sorts differently, one of book 1
// stored as book 0, one of book 2 and a deleted one.
struct book_of_five {
  knjige b;
  // The records are stored as 3, 1, 5, 2, 4, which is the order expected when no sort applies. The
  // codes 30, 4, 100, 7, 55 sort differently as text and as numbers, and the names begin with
  // letters that plain byte order would misplace.
  book_of_five() {
    b.invoice({.broj = 3,
               .skom = "30",
               .komitent = "Čistoća d.o.o.",
               .datumkur = day(2019, 2, 1),
               .valuta = day(2019, 3, 5)});
    b.invoice({.broj = 1,
               .skom = "4",
               .komitent = "Cvjećarna",
               .datumkur = day(2019, 3, 1),
               .valuta = day(2019, 3, 1)});
    b.invoice({.broj = 5,
               .skom = "100",
               .komitent = "Ćevapi",
               .datumkur = day(2019, 1, 15),
               .valuta = day(2019, 4, 1)});
    b.invoice({.knjiga = 0,
               .broj = 2,
               .skom = "7",
               .komitent = "Dubrava",
               .datumkur = day(2019, 5, 1),
               .valuta = day(2019, 1, 20)});
    b.invoice({.broj = 4,
               .skom = "55",
               .komitent = "Đurđevac",
               .datumkur = day(2019, 4, 2),
               .valuta = day(2019, 2, 2)});
    b.invoice({.knjiga = 2, .broj = 9, .skom = "1", .komitent = "Drugi"});
    const uint32_t gone = b.invoice({.broj = 6, .komitent = "Obrisani"});
    // The ASSERT macros return from the function and cannot be used in a constructor, so a failure
    // is recorded here and the setup goes on.
    EXPECT_TRUE(b.ws().tables.kur().remove(gone).ok());
    // The last payments: 5, 1, 4, 3, 2.
    b.posting({.racun = "2211", .duguje = "1.00", .ufaifa = 3, .datum = day(2019, 6, 1)});
    b.posting({.racun = "2211", .duguje = "1.00", .ufaifa = 1, .datum = day(2019, 5, 1)});
    b.posting({.racun = "2211", .duguje = "1.00", .ufaifa = 4, .datum = day(2019, 5, 20)});
    b.posting({.racun = "2211", .duguje = "1.00", .ufaifa = 5, .datum = day(2019, 4, 10)});
    b.posting({.racun = "2211", .duguje = "1.00", .ufaifa = 2, .datum = day(2019, 7, 1)});
    // Has to follow the postings: it brings their dates into the invoices, and orders 6 and 12
    // sort by that last payment.
    EXPECT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  }
};

}  // namespace

TEST(knjiga, each_order_of_the_book_shows_the_book_in_its_keys) {
  book_of_five f;
  const invoices::opis_knjige& o = invoices::knjiga_kur();
  struct row {
    int64_t order;
    std::vector<int64_t> numbers;
  } rows[] = {
      {1, {5, 4, 3, 2, 1}},   // number, descending
      {2, {5, 3, 1, 4, 2}},   // booking date
      {3, {2, 4, 1, 3, 5}},   // due date
      {4, {5, 3, 1, 4, 2}},   // supplier code as text
      {5, {1, 3, 5, 2, 4}},   // supplier name: C, Č, Ć, D, Đ
      {6, {5, 1, 4, 3, 2}},   // last payment
      {7, {1, 2, 3, 4, 5}},   // number
      {8, {2, 4, 1, 3, 5}},   // booking date, descending
      {9, {5, 3, 1, 4, 2}},   // due date, descending
      {10, {2, 4, 1, 3, 5}},  // supplier code, descending
      {11, {4, 2, 5, 3, 1}},  // supplier name, descending
      {12, {2, 3, 4, 1, 5}},  // last payment, descending
  };
  for (const row& r : rows) {
    // Orders count from 1 and `poretci` from 0, so order 12 takes its title from entry 11.
    SCOPED_TRACE(o.poretci[static_cast<size_t>(r.order - 1)].naslov);
    auto shown = invoices::redovi_knjige(f.b.ws(), o, 1, r.order);
    ASSERT_TRUE(shown.ok()) << shown.error().describe();
    EXPECT_EQ(numbers(f.b, *shown), r.numbers);
  }
  // Any other value: record order. Book 2 alone.
  auto stored = invoices::redovi_knjige(f.b.ws(), o, 1, 0);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(numbers(f.b, *stored), (std::vector<int64_t>{3, 1, 5, 2, 4}));
  auto second = invoices::redovi_knjige(f.b.ws(), o, 2, 1);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(numbers(f.b, *second), (std::vector<int64_t>{9}));
  EXPECT_EQ(invoices::arporkur().size(), 12u);
  EXPECT_EQ(invoices::arporkur().front(), "1.redoslijed po broju knjige naopačke");
  EXPECT_EQ(invoices::arporkur().back(), "12.redoslijed po datumu plaćanja naopačke");
}

TEST(knjiga, a_new_invoice_takes_the_next_number_of_its_book) {
  knjige b;
  const invoices::opis_knjige& o = invoices::knjiga_kur();
  // The lambda returns a value, so it cannot use ASSERT_TRUE. On an error it gives -1, which
  // matches none of the expected numbers.
  auto next = [&](int64_t book) {
    auto n = invoices::sljedeci_broj(b.ws(), o, book);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : -1;
  };
  EXPECT_EQ(next(1), 1);  // an empty book
  b.invoice({.broj = 4});
  b.invoice({.knjiga = 0, .broj = 9});  // book 0 is book 1
  b.invoice({.knjiga = 3, .broj = 20});
  const uint32_t last = b.invoice({.broj = 12});
  // The next number is the highest in the book plus one, gaps ignored: 4, 9 and 12 give 13. Book 3
  // goes from 20 to 21, and book 2 is empty and starts at 1.
  EXPECT_EQ(next(1), 13);
  EXPECT_EQ(next(3), 21);
  EXPECT_EQ(next(2), 1);
  // A deleted invoice's number is free again.
  ASSERT_TRUE(b.ws().tables.kur().remove(last).ok());
  // With 12 gone the highest is 9, the invoice stored under book 0, so the answer is 10.
  EXPECT_EQ(next(1), 10);
  // `except` is a record number to leave out, so an invoice does not collide with itself: number 4
  // is record 1, taken with `except` 0 and free with 1. Number 0 does not count as taken, and
  // neither does the deleted 12.
  struct row {
    int64_t book, number;
    uint32_t except;
    bool taken;
  } rows[] = {{1, 4, 0, true},  {1, 9, 0, true},  {1, 12, 0, false}, {2, 4, 0, false},
              {3, 20, 0, true}, {1, 4, 1, false}, {1, 0, 0, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.book) + "/" + std::to_string(r.number));
    auto t = invoices::broj_zauzet(b.ws(), o, r.book, r.number, r.except);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(*t, r.taken);
  }
}

TEST(knjiga, the_search_finds_by_number_else_by_date_else_the_unnumbered) {
  knjige b;
  const invoices::opis_knjige& o = invoices::knjiga_kur();
  const platform::date d = day(2019, 3, 8);
  b.invoice({.broj = 12, .datumufa = d});
  b.invoice({.broj = 3, .datumufa = d});
  b.invoice({.broj = 7, .datumufa = day(2019, 3, 9)});
  b.invoice({.broj = 0, .datumufa = day(2019, 1, 2)});
  b.invoice({.knjiga = 2, .broj = 7, .datumufa = d});  // another book
  const uint32_t gone = b.invoice({.broj = 4, .datumufa = d});
  ASSERT_TRUE(b.ws().tables.kur().remove(gone).ok());
  // Number 12 is stored before 3 on the same day, so the date search has to sort its hits. The
  // deleted 4 has that date too and must stay out.
  struct row {
    const char* name;
    int64_t number;
    platform::date date;
    std::vector<std::string> hits;
  } rows[] = {
      {"a number", 7, {}, {"         7 09.03.2019"}},
      {"a number and a date search by the number", 12, day(2019, 3, 9), {"        12 08.03.2019"}},
      {"a date, by number", 0, d, {"         3 08.03.2019", "        12 08.03.2019"}},
      {"nothing typed finds the unnumbered", 0, {}, {"         0 02.01.2019"}},
      {"a number the book lacks", 99, {}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto hits = invoices::trazi_u_knjizi(b.ws(), o, 1, {r.number, r.date});
    ASSERT_TRUE(hits.ok());
    std::vector<std::string> texts;
    for (const auto& h : *hits) texts.push_back(h.tekst);
    EXPECT_EQ(texts, r.hits);
  }
  // The grid goes to the first row with the number in its order.
  auto shown = invoices::redovi_knjige(b.ws(), o, 1, 1);
  ASSERT_TRUE(shown.ok());
  auto at = invoices::prvi_s_brojem(b.ws(), o, *shown, 3);
  ASSERT_TRUE(at.ok());
  EXPECT_EQ(b.read(*at).brojkur, 3);
  // A missing number is not an error: the result is 0, which no record has, since dbf records
  // count from 1.
  EXPECT_EQ(*invoices::prvi_s_brojem(b.ws(), o, *shown, 99), 0u);
}

// Network mode: the ticks and the note typed in the grid reach the shared
// book, found by the invoice's code; marking the whole book stays on this
// workstation.
TEST(knjiga, typed_ticks_and_notes_reach_the_shared_book_and_marking_all_stays_local) {
  knjige b(true);
  const invoices::opis_knjige& o = invoices::knjiga_kur();
  const uint32_t a = b.invoice({.broj = 1}, "KA");
  const uint32_t c = b.invoice({.broj = 2}, "KB");
  b.invoice({.knjiga = 2, .broj = 1}, "KC");
  ASSERT_TRUE(invoices::upisi_oznaku(b.ws(), o, a, "selekt", true).ok());
  ASSERT_TRUE(invoices::upisi_oznaku(b.ws(), o, c, "placeno1", true).ok());
  ASSERT_TRUE(invoices::upisi_tekst(b.ws(), o, c, "napomena1", "plaćeno gotovinom").ok());
  auto shared = b.shared_book();
  EXPECT_TRUE(shared["KA"].flag("selekt"));
  EXPECT_FALSE(shared["KA"].flag("placeno1"));
  EXPECT_TRUE(shared["KB"].flag("placeno1"));
  EXPECT_EQ(shared["KB"].text("napomena1"), "plaćeno gotovinom");
  EXPECT_TRUE(b.ws().tables.kur().take_messages().empty());

  // Takes in the invoices of book 1 and leaves the other books alone. KB had no `selekt` tick
  // before, so its shared row still without one shows that the marking did not go out.
  ASSERT_TRUE(invoices::oznaci_sve(b.ws(), o, 1, true).ok());
  EXPECT_TRUE(b.read(a).selekt);
  EXPECT_TRUE(b.read(c).selekt);
  EXPECT_FALSE(b.read(3).selekt);  // another book
  // `shared` is a copy taken earlier, so the book is read again to see its present state.
  shared = b.shared_book();
  EXPECT_FALSE(shared["KB"].flag("selekt"));
  ASSERT_TRUE(invoices::oznaci_sve(b.ws(), o, 1, false).ok());
  EXPECT_FALSE(b.read(a).selekt);
  EXPECT_TRUE(b.shared_book()["KA"].flag("selekt"));  // the shared tick typed before stays

  // An invoice another workstation deleted: the local tick stays and the
  // user is told.
  {
    // Opens the shared table directly, as another workstation would, and deletes record 2, the
    // invoice KB. The block ends the life of `t` before the next write.
    auto t = platform::dbf::table::open(platform::default_env(),
                                        data::table_path(platform::default_env(), b.data(), "kur"));
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->remove(2).ok());
  }
  // The call still succeeds although the shared row is gone; the failure is reported through
  // `take_messages`. The local tick was cleared by the unmarking above, so finding it set proves
  // that this call wrote it.
  ASSERT_TRUE(invoices::upisi_oznaku(b.ws(), o, c, "selekt", true).ok());
  EXPECT_TRUE(b.read(c).selekt);
  auto told = b.ws().tables.kur().take_messages();
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.front().find("Greška 4."), std::string::npos) << told.front();
}
