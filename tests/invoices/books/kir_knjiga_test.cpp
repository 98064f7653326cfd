/*
 * Checks what the outgoing-invoice book shows and stores: cell texts and colours, search hits, row
 * orders, the print range and a payment typed by hand. Each test fills its own book through the
 * fixture and compares results with literal values. `celija_kir` and `boja_kir` judge a record
 * together with an `okolnosti_kir`, so a test first puts there the payment source, payment sums or
 * e-invoice states its cases depend on. Search and order take a table descriptor and a book
 * number; the orders return record numbers, which `read_kir` turns into invoices.
 */
#include "invoices/books/kir_knjiga.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/books/stanje.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun_kir;
using invoices_testing::stavka;

namespace {

constexpr app::rgb white{255, 255, 255}, grey{222, 222, 222}, red{255, 0, 0}, black{0, 0, 0};

// Hands out a reference into the column list, so that list has to outlive the call. A column
// absent from the list yields the first entry instead of an error.
const invoices::opis_stupca_kir& column(invoices::stupac_kir c) {
  for (const auto& s : invoices::stupci_kir())
    if (s.stupac == c) return s;
  return invoices::stupci_kir().front();
}

}  // namespace

// What columns 7, 8 and 11 show and how column 7 is coloured, by the source
// of the payment state settled when the window opens.
TEST(kir_knjiga, the_paid_columns_follow_the_mode_of_the_book) {
  knjige b;
  // On the first invoice the typed payment is dated `d1` and the ledger's `d2`, so the date cell
  // tells which source was used, as the amounts do: 1000 - 250 = 750 open by the ledger, 1000 -
  // 100 = 900 by hand.
  const platform::date d1 = day(2019, 3, 4), d2 = day(2019, 4, 9);
  // Paid 250 in the ledger, 100 typed by hand.
  const uint32_t open = b.invoice_kir(
      {.broj = 1, .svota = "1000.00", .placeno = "100.00", .placdat = d1, .plado = d2});
  // Ticked paid: no open amount in mode 1, whatever the postings say.
  const uint32_t ticked = b.invoice_kir({.broj = 2, .svota = "500.00", .placeno1 = true});
  // Settled both ways.
  const uint32_t settled =
      b.invoice_kir({.broj = 3, .svota = "300.00", .placeno = "300.00", .plado = d1});
  // `ifaufa` ties a posting to the invoice by its number. Invoice 2 gets 100 of its 500 posted, so
  // 500,00 shown as paid can come from the tick alone.
  b.posting({.racun = "1200", .potrazuje = "250.00", .ifaufa = 1});
  b.posting({.racun = "1200", .potrazuje = "100.00", .ifaufa = 2});
  b.posting({.racun = "1200", .potrazuje = "300.00", .ifaufa = 3});

  struct row {
    const char* name;
    int korsaldokir;
    bool izracunata;
    uint32_t recno;
    const char *placeno, *saldo;
    platform::date datum;
    app::rgb boja;
  } rows[] = {
      {"ledger: the postings' payments", 1, true, open, "250,00", "750,00", d2, white},
      {"ledger: a paid tick is paid in full and grey", 1, true, ticked, "500,00", "0,00", {}, grey},
      {"ledger: paid in full", 1, true, settled, "300,00", "0,00", d1, grey},
      {"ledger without the recompute: the stored fields", 1, false, open, "100,00", "900,00", d2,
       white},
      {"ledger without the recompute: the colour still asks the postings",
       1,
       false,
       ticked,
       "0,00",
       "500,00",
       {},
       grey},
      {"by hand: the typed amount and its date", 2, true, open, "100,00", "900,00", d1, white},
      {"by hand: the tick does not settle the typed amount",
       2,
       true,
       ticked,
       "0,00",
       "500,00",
       {},
       white},
      {"by hand: paid in full", 2, true, settled, "300,00", "0,00", {}, grey},
      {"any other value is by hand", 7, true, settled, "300,00", "0,00", {}, grey},
  };
  ledger::imena_registara names(b.ws());
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The mode has to be set before `izvor_stanja_kir` reads the settings below. The rows use 1, 2
    // and 7, and 7 must act like 2.
    b.ws().settings.korsaldokir = platform::decimal(r.korsaldokir);
    invoices::okolnosti_kir o;
    o.izvor = invoices::izvor_stanja_kir(b.ws().settings, r.izracunata);
    // The sums are filled in for the rows that show stored fields too, because text and colour can
    // draw on different sources: without the recompute the ticked invoice shows 0,00 paid and is
    // still grey.
    o.placeno = *invoices::zbroji_placanja(
        b.ws(), invoices::placanja_izlaznih(b.ws().settings.korracpretporez));
    const invoices::kir k = b.read_kir(r.recno);
    using invoices::stupac_kir;
    EXPECT_EQ(invoices::celija_kir(k, stupac_kir::placeno, o, names), r.placeno);
    EXPECT_EQ(invoices::celija_kir(k, stupac_kir::saldo, o, names), r.saldo);
    EXPECT_EQ(invoices::celija_kir(k, stupac_kir::datum_placanja, o, names), r.datum.to_string());
    EXPECT_EQ(
        invoices::boja_kir(k, column(stupac_kir::placeno), o, b.ws().settings, b.ws().boje.boja4),
        r.boja);
  }
}

// Rules 1 and 2 paint the row of a rejected e-invoice red (the newest
// exchange decides), rule 5 never; a deleted record is black.
TEST(kir_knjiga, a_rejected_e_invoice_is_red_but_for_the_paid_column) {
  knjige b;
  b.partner("7", "Kupac d.o.o.");
  const uint32_t rejected = b.invoice_kir({.broj = 1, .svota = "10.00", .skom = "7"}, "R1");
  const uint32_t accepted = b.invoice_kir({.broj = 2, .svota = "10.00"}, "R2");
  const uint32_t plain = b.invoice_kir({.broj = 3, .svota = "10.00"}, "R3");
  b.exchange("codekir", "R1", "20190301101500", "REJECTED", "Odbijeno");
  b.exchange("codekir", "R2", "20190301101500", "REJECTED", "Odbijeno");
  // This stamp, 2 March 09:00, is later than the rejection of 1 March 10:15, so R2 must not be
  // red.
  b.exchange("codekir", "R2", "20190302090000", "RECEIVED", "Zaprimljeno");
  invoices::okolnosti_kir o;
  // Reads the exchanges written above, so it has to come after them. The payment sums stay unset,
  // which leaves these 10.00 invoices unpaid and the rule 5 column white.
  o.eracuni = *invoices::statusi_eracuna::procitaj(b.ws());
  const app::rgb boja4 = app::colour_of(b.ws().boje.boja4);
  for (const auto& c : invoices::stupci_kir()) {
    SCOPED_TRACE(c.naslov);
    const app::rgb own = c.boja == 1 ? white : c.boja == 2 ? boja4 : white;
    EXPECT_EQ(invoices::boja_kir(b.read_kir(rejected), c, o, b.ws().settings, b.ws().boje.boja4),
              c.boja == 5 ? white : red);
    EXPECT_EQ(invoices::boja_kir(b.read_kir(accepted), c, o, b.ws().settings, b.ws().boje.boja4),
              own);
    EXPECT_EQ(invoices::boja_kir(b.read_kir(plain), c, o, b.ws().settings, b.ws().boje.boja4), own);
    // The mark is set on a copy in memory and the table row stays as it was. Black has to win over
    // the rejection's red, in the rule 5 column too.
    invoices::kir gone = b.read_kir(rejected);
    gone.deleted = true;
    EXPECT_EQ(invoices::boja_kir(gone, c, o, b.ws().settings, b.ws().boje.boja4), black);
  }
}

// The customer column: the register's name with the invoice's purpose; a
// code the register lacks shows nothing.
TEST(kir_knjiga, the_customer_is_named_by_the_register_with_the_invoices_purpose) {
  knjige b;
  b.partner("7", "Kupac d.o.o.", {{"komitent1", "Podružnica"}});
  // Blanks around the purpose are cut while its inner brackets stay, and a bare `()` counts as no
  // purpose. Without a register entry the purpose is dropped as well: code 8 with "Ana" gives an
  // empty cell.
  struct row {
    const char* skom;
    const char* svrha2;
    const char* shown;
  } rows[] = {
      {"7", "", "Kupac d.o.o. /Podružnica/"},
      {"7", " Ana Horvat (3.a) ", "Kupac d.o.o. /Podružnica/ /Ana Horvat (3.a)/"},
      {"7", "()", "Kupac d.o.o. /Podružnica/"},
      {"8", "Ana", ""},
      {"", "Ana", ""},
  };
  ledger::imena_registara names(b.ws());
  invoices::okolnosti_kir o;
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.skom) + "|" + r.svrha2);
    invoices::kir k;
    k.skom = r.skom;
    k.svrha2 = r.svrha2;
    EXPECT_EQ(invoices::celija_kir(k, invoices::stupac_kir::kupac, o, names), r.shown);
  }
}

// The search of the book shown: a number two books hold is found in the
// book shown only, a date with several hits lists them by number, and
// nothing found is no hit; the grid then goes to the row of the number.
TEST(kir_knjiga, the_search_finds_the_invoices_of_the_book_shown) {
  knjige b;
  const platform::date d = day(2019, 3, 7);
  b.invoice_kir({.broj = 12, .datumifa = d});
  b.invoice_kir({.broj = 4, .datumifa = d});
  const uint32_t seven = b.invoice_kir({.broj = 7, .datumifa = day(2019, 3, 8)});
  b.invoice_kir({.knjiga = 2, .broj = 7, .datumifa = d});
  b.invoice_kir({.knjiga = 0, .broj = 9, .datumifa = d});  // book 0 is book 1
  const uint32_t gone = b.invoice_kir({.broj = 5, .datumifa = d});
  ASSERT_TRUE(b.ws().tables.kir().remove(gone).ok());
  const invoices::opis_knjige& o = invoices::knjiga_kir();
  // A hit's text is the number right-aligned to ten places, a blank and the invoice date, so 12
  // has eight blanks before it. Number 0 means none was typed: then the date decides, and with no
  // date either the unnumbered invoices are sought.
  struct row {
    const char* name;
    int64_t book, number;
    platform::date date;
    std::vector<std::string> hits;
  } rows[] = {
      {"a number two books hold, in book 1", 1, 7, {}, {"         7 08.03.2019"}},
      {"the same number in book 2", 2, 7, {}, {"         7 07.03.2019"}},
      {"a date with several hits, by number",
       1,
       0,
       d,
       {"         4 07.03.2019", "         9 07.03.2019", "        12 07.03.2019"}},
      {"the number is looked for, not the date", 1, 4, day(2019, 1, 1), {"         4 07.03.2019"}},
      {"nothing found", 1, 99, {}, {}},
      {"nothing typed finds the unnumbered: none", 1, 0, {}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto hits = invoices::trazi_u_knjizi(b.ws(), o, r.book, {r.number, r.date});
    ASSERT_TRUE(hits.ok());
    std::vector<std::string> texts;
    for (const auto& h : *hits) texts.push_back(h.tekst);
    EXPECT_EQ(texts, r.hits);
  }
  // `prvi_s_brojem` looks through the list it is given, here book 1 in order 1, and returns a
  // record number. The 7 of book 2 is not in that list.
  auto shown = invoices::redovi_knjige(b.ws(), o, 1, 1);
  ASSERT_TRUE(shown.ok());
  EXPECT_EQ(*invoices::prvi_s_brojem(b.ws(), o, *shown, 7), seven);
}

// The six orders, each through its tag, on the records of the book shown;
// a value outside 1 to 6 leaves the stored order.
TEST(kir_knjiga, each_order_lists_the_book_by_its_key) {
  knjige b;
  const platform::date d1 = day(2019, 1, 10), d2 = day(2019, 2, 10), d3 = day(2019, 3, 10);
  // The first three records hold the numbers 2, 3, 1, which is the result expected for the order
  // values 0 and 7. Invoice 3 has no payment date, so it comes first in order 5 and last in order
  // 6.
  b.invoice_kir({.broj = 2, .datumifa = d3, .plado = d1});
  b.invoice_kir({.broj = 3, .datumifa = d1});
  b.invoice_kir({.broj = 1, .datumifa = d2, .plado = d3});
  b.invoice_kir({.knjiga = 2, .broj = 4, .datumifa = d1});
  const invoices::opis_knjige& o = invoices::knjiga_kir();
  EXPECT_EQ(invoices::arporkir().size(), 6u);
  EXPECT_EQ(invoices::arporkir()[4], "5.redoslijed po datumu plaćanja");
  // Order 2 is by invoice date: 10 January is number 3, 10 February number 1, 10 March number 2.
  // Order 4 is its reverse.
  struct row {
    int64_t order;
    std::vector<int64_t> numbers;
  } rows[] = {{1, {3, 2, 1}}, {2, {3, 1, 2}}, {3, {1, 2, 3}}, {4, {2, 1, 3}},
              {5, {3, 2, 1}}, {6, {1, 2, 3}}, {0, {2, 3, 1}}, {7, {2, 3, 1}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.order);
    auto rows_shown = invoices::redovi_knjige(b.ws(), o, 1, r.order);
    ASSERT_TRUE(rows_shown.ok());
    std::vector<int64_t> numbers;
    for (uint32_t n : *rows_shown) numbers.push_back(b.read_kir(n).brojkir);
    EXPECT_EQ(numbers, r.numbers);
  }
}

TEST(kir_knjiga, the_print_proposes_the_books_numbers_from_one) {
  knjige b;
  // An empty book gives 1 to 0, a range with no number in it.
  EXPECT_EQ(invoices::raspon_ispisa(b.ws(), 1)->brojod, 1);
  EXPECT_EQ(invoices::raspon_ispisa(b.ws(), 1)->brojdo, 0);
  // With 90 deleted, book 1 holds 0, 17 and 5. The expected range is 1 to 17: the start is neither
  // the 0 of the unnumbered invoice nor 5. Book 2 has a single invoice, so both ends are 40.
  b.invoice_kir({.broj = 0});
  b.invoice_kir({.broj = 17});
  b.invoice_kir({.broj = 5});
  b.invoice_kir({.knjiga = 2, .broj = 40});
  const uint32_t gone = b.invoice_kir({.broj = 90});
  ASSERT_TRUE(b.ws().tables.kir().remove(gone).ok());
  auto r1 = invoices::raspon_ispisa(b.ws(), 1);
  EXPECT_EQ(r1->brojod, 1);
  EXPECT_EQ(r1->brojdo, 17);
  auto r2 = invoices::raspon_ispisa(b.ws(), 2);
  EXPECT_EQ(r2->brojod, 40);
  EXPECT_EQ(r2->brojdo, 40);
}

// "plaćeno" writes the invoice the window stands on and no other, also in
// network mode, where the shared book gets it by the invoice's key.
TEST(kir_knjiga, the_paid_amount_typed_by_hand_changes_one_invoice) {
  knjige b(true);
  const invoices::opis_knjige& o = invoices::knjiga_kir();
  // Both invoices carry number 5, so the number cannot tell them apart. The local row is addressed
  // by its record number, the shared one by its code, KA or KB.
  const uint32_t one = b.invoice_kir({.broj = 5, .svota = "100.00"}, "KA");
  const uint32_t two = b.invoice_kir({.knjiga = 2, .broj = 5, .svota = "100.00"}, "KB");
  const platform::date d = day(2019, 6, 3);
  ASSERT_TRUE(invoices::upisi_placeno(b.ws(), o, two, {amount("60.50"), "izvod 7", d}).ok());
  EXPECT_EQ(b.read_kir(two).placeno, amount("60.50"));
  EXPECT_EQ(b.read_kir(two).placdok, "izvod 7");
  EXPECT_EQ(b.read_kir(two).placdat, d);
  EXPECT_EQ(b.read_kir(one).placeno, amount("0"));
  EXPECT_TRUE(b.read_kir(one).placdok.empty());
  auto shared = b.shared_book("kir", "codekir");
  EXPECT_EQ(shared["KB"].number("placeno"), amount("60.50"));
  EXPECT_EQ(shared["KA"].number("placeno"), amount("0"));
  EXPECT_TRUE(b.ws().tables.kir().take_messages().empty());

  // Each row is just past a limit: eight digits before the point, or a document text of 31
  // characters.
  struct refused {
    const char* name;
    platform::decimal placeno;
    std::string placdok;
  } rows[] = {
      {"more than seven digits", amount("10000000.00"), ""},
      {"less than minus seven digits", amount("-10000000.00"), ""},
      {"a document too long", amount("1.00"), std::string(31, 'x')},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto st = invoices::upisi_placeno(b.ws(), o, two, {r.placeno, r.placdok, d});
    EXPECT_EQ(st.kind(), platform::error_kind::invalid_input) << st.describe();
    // A refused entry must leave the earlier 60.50 in place, also in the last row, where the
    // amount fits and the document text does not.
    EXPECT_EQ(b.read_kir(two).placeno, amount("60.50"));
  }
  EXPECT_TRUE(invoices::upisi_placeno(b.ws(), o, two, {amount("-9999999.99"), "storno", d}).ok());
}
