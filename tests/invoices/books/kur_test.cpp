/*
 * Checks how an incoming invoice is matched to its book and how it is stored. Two table tests pin
 * how a book number is read and which postings belong to which invoice. The third fills an
 * invoices::kur, has upisi_kur put it into a blank record, inserts that, and reads it twice: raw
 * by column name, then back as a struct. The raw read is needed because a writer and a reader that
 * mixed up the same two columns would still agree with each other.
 */
#include "invoices/books/kur.h"

#include <gtest/gtest.h>

#include "app/brojevi_faktura.h"
#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

TEST(kur, a_posting_belongs_to_the_invoice_of_its_book_book_one_owning_book_zero) {
  struct row {
    int64_t invoice_book, posting_book;
    bool belongs;
  } rows[] = {{1, 1, true},  {1, 0, true}, {1, 2, false}, {2, 2, true}, {2, 0, false},
              {2, 1, false}, {4, 4, true}, {0, 0, true},  {0, 1, true}, {0, 3, false}};
  // Book 0 counts as book 1 on both sides: an invoice in book 0 takes a posting of book 1, and one
  // in book 1 takes a posting of book 0. An invoice in book 2 refuses a posting of book 0, because
  // that one reads as book 1.
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.invoice_book) + " <- " + std::to_string(r.posting_book));
    EXPECT_EQ(invoices::pripada_knjizi(r.invoice_book, r.posting_book), r.belongs);
  }
  EXPECT_EQ(invoices::knjiga(0), 1);
  EXPECT_EQ(invoices::knjiga(3), 3);
}

// The books and the cards read a link's book by one rule; the cards' index
// form also takes a damaged book field as book 1 instead of reaching past
// its books.
TEST(kur, the_books_and_the_cards_read_a_links_book_alike) {
  struct row {
    int64_t vrstakur;
    int64_t knjiga;
    int indeks;
  } rows[] = {{0, 1, 1},  {1, 1, 1},     {2, 2, 2},       {4, 4, 4},
              {999, 999, 999}, {1000, 1000, 1}, {-3, -3, 1}};
  // 999 is still used as it stands, while 1000 and -3 fall back to index 1. knjiga alone changes
  // just the 0 among these rows and lets 1000 and -3 through.
  for (const row& r : rows) {
    SCOPED_TRACE(r.vrstakur);
    EXPECT_EQ(invoices::knjiga(r.vrstakur), r.knjiga);
    EXPECT_EQ(app::knjiga_fakture(r.vrstakur), r.indeks);
  }
}

// Every field goes to its own column and comes back: the twelve lines by
// their suffixes (line 10 is "0", 11 and 12 "a" and "b"), the memos, the
// marks.
TEST(kur, the_record_is_written_and_read_field_by_field) {
  knjige b;
  invoices::kur k;
  k.codekur = "_ABCDEFGHI";
  k.brojkur = 312;
  k.vrstakur = 3;
  k.skom = "007";
  k.komitent = "Žitoprodukt d.d.";
  k.brojufa = "R-17/2019";
  k.datumufa = day(2019, 3, 7);
  k.datumkur = day(2019, 3, 8);
  k.valuta = day(2019, 4, 7);
  k.svotaufa = amount("1250.00");
  k.placeno = amount("250.00");
  k.placdok = "izvod 12";
  k.placdat = day(2019, 3, 20);
  k.model = "99";
  k.pnb = "12-34";
  k.napomena = "duga napomena čćžšđ " + std::string(300, 'x');
  k.napomena1 = "kratka";
  k.napomena2 = "druga";
  k.napomenam = "bilješka";
  k.tecaj = amount("7.53450");
  k.valuta_ = "EUR";
  // Lines get values of their own, so a swapped pair of lines or columns shows up. At i = 2 they
  // are J3, 43, 223, P3, 3, 0.75 and 3.75; the rate postopdv is the same in all twelve.
  for (size_t i = 0; i < 12; ++i) {
    invoices::kur_linija& l = k.linije[i];
    const std::string n = std::to_string(i + 1);
    l.soje = "J" + n;
    l.racund = "4" + n;
    l.racunp = "22" + n;
    l.poz = "P" + n;
    l.iznos = platform::decimal(static_cast<int64_t>(i + 1));
    l.postopdv = amount("25.000");
    l.iznospdv = amount("0.25") * platform::decimal(static_cast<int64_t>(i + 1));
    l.sapdv = l.iznos + l.iznospdv;
  }
  k.codeugo = "0001ug";
  k.ugovor = "ug. Najam";
  k.placeno1 = true;
  k.selekt = true;
  k.printaj[3] = true;

  auto t = b.ws().tables.get("kur");
  auto r = t->blank();
  ASSERT_TRUE(invoices::upisi_kur(k, r).ok());
  auto n = b.ws().tables.kur().insert(r);
  ASSERT_TRUE(n.ok());
  // The columns the other programs read, by name.
  auto raw = t->read(*n);
  EXPECT_EQ(raw->text("soje"), "J1");
  // The tenth line sits at index 9, so its account is "4" followed by "10". Likewise suffix a is
  // index 10, giving "22" and "11", and suffix b is index 11.
  EXPECT_EQ(raw->text("racund0"), "410");
  EXPECT_EQ(raw->text("racunpa"), "2211");
  EXPECT_EQ(raw->text("pozb"), "P12");
  EXPECT_EQ(raw->number("iznos9"), platform::decimal(9));
  // The marks count from 0 in memory and from 1 in the columns, so printaj[3] lands in printaj4.
  EXPECT_TRUE(raw->flag("printaj4"));

  const invoices::kur back = b.read(*n);
  EXPECT_EQ(back.codekur, k.codekur);
  EXPECT_EQ(back.brojkur, 312);
  EXPECT_EQ(back.vrstakur, 3);
  EXPECT_EQ(back.komitent, k.komitent);
  EXPECT_EQ(back.datumufa, k.datumufa);
  EXPECT_EQ(back.svotaufa, k.svotaufa);
  EXPECT_EQ(back.placdat, k.placdat);
  EXPECT_EQ(back.napomena, k.napomena);
  EXPECT_EQ(back.napomenam, k.napomenam);
  EXPECT_EQ(back.tecaj, k.tecaj);
  EXPECT_EQ(back.valuta_, "EUR");
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(back.linije[i].soje, k.linije[i].soje);
    EXPECT_EQ(back.linije[i].racund, k.linije[i].racund);
    EXPECT_EQ(back.linije[i].racunp, k.linije[i].racunp);
    EXPECT_EQ(back.linije[i].poz, k.linije[i].poz);
    EXPECT_EQ(back.linije[i].iznos, k.linije[i].iznos);
    EXPECT_EQ(back.linije[i].iznospdv, k.linije[i].iznospdv);
    EXPECT_EQ(back.linije[i].sapdv, k.linije[i].sapdv);
  }
  EXPECT_TRUE(back.placeno1);
  // This mark was left unset between two that were set, so a reader that took a neighbouring
  // column would fail here.
  EXPECT_FALSE(back.predujam);
  EXPECT_TRUE(back.selekt);
  EXPECT_EQ(back.printaj, (std::array<bool, 6>{false, false, false, true, false, false}));

  // A value that does not fit is refused with its field named.
  invoices::kur wide = k;
  // Eleven characters. The rest is the record accepted above, so the refusal can only come from
  // this field.
  wide.skom = "12345678901";
  auto w = t->blank();
  auto refused = invoices::upisi_kur(wide, w);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("skom"), std::string::npos) << refused.message();
}
