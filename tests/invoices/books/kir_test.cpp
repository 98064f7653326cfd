/*
 * Sends one filled invoice record through the table and back, to pin down which field belongs to
 * which column. `upisi_kir` copies the record into a blank row, the insert stores it, and the row
 * is then read in three ways: raw by column name, as a whole record, and through `kir_polja`
 * without memos. A last case gives `upisi_kir` a value too wide for its column and expects an
 * error.
 */
#include "invoices/books/kir.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

// Every field goes to its own column and comes back: the eight lines by
// their numbers (line 1's unit is `soje`, the line's taxable mark `pdv1`
// beside the invoice's VAT category `pdv`), the memos, the work marks the
// table has.
TEST(kir, the_record_is_written_and_read_field_by_field) {
  knjige b;
  invoices::kir k;
  k.codekir = "_ABCDEFGHI";
  k.vrstakir = 3;
  k.brojkir = 4711;
  k.brojifa = "4711-1-1";
  k.datumkir = day(2019, 3, 8);
  k.datumifa = day(2019, 3, 7);
  k.valuta = day(2019, 4, 7);
  k.skom = "007";
  k.komitent = "Žitoprodukt d.d.";
  // Over 300 characters, more than a fixed character column of a dbf table can hold, so the text
  // depends on the memo. The line break and the Croatian letters must come back unchanged.
  k.napomena = "napomena u više redova\r\nčćžšđ " + std::string(300, 'x');
  k.datispo = "ožujak 2019.";
  k.svrha2 = " Ana Horvat (3.a)";
  k.svotaifa = amount("1250.00");
  k.pdv = 3;
  k.porez23 = amount("250.00");
  k.podatak103 = true;
  k.postotak = 40;
  for (size_t i = 0; i < 8; ++i) {
    invoices::kir_linija& l = k.linije[i];
    const std::string n = std::to_string(i + 1);
    l.soje = "J" + n;
    l.racund = "12" + n;
    l.racunp = "96" + n;
    l.prihod = "66" + n;
    l.poz = "P" + n;
    l.iznos = platform::decimal(static_cast<int64_t>(i + 1));
    l.pdv = i % 2 == 0;
  }
  k.placeno = amount("250.00");
  k.placdok = "izvod 12";
  k.placdat = day(2019, 3, 20);
  k.predujam = true;
  k.rbpred = "3";
  k.codeugo = "0001ug";
  k.mjesec = 3;
  k.godina = 2019;
  k.datafield = "HRVHUB30\nEUR\n000000000125000";
  k.selekt = true;
  // The array counts from 0 and the columns from 1: index 5 is `printaj6`, index 1 is `printaj2`.
  k.printaj[5] = true;
  k.printaj[1] = true;

  auto t = b.ws().tables.get("kir");
  auto r = t->blank();
  ASSERT_TRUE(invoices::upisi_kir(k, r).ok());
  auto n = b.ws().tables.kir().insert(r);
  ASSERT_TRUE(n.ok());
  // The columns other programs read, by name.
  auto raw = t->read(*n);
  EXPECT_EQ(raw->text("soje"), "J1");
  EXPECT_EQ(raw->text("soje8"), "J8");
  EXPECT_EQ(raw->text("prihod3"), "663");
  EXPECT_EQ(raw->number("pdv"), platform::decimal(3));
  EXPECT_TRUE(raw->flag("pdv1"));
  EXPECT_FALSE(raw->flag("pdv2"));
  EXPECT_EQ(raw->number("iznos8"), platform::decimal(8));
  EXPECT_TRUE(raw->flag("printaj6"));
  EXPECT_TRUE(raw->flag("printaj2"));

  const invoices::kir back = b.read_kir(*n);
  EXPECT_EQ(back.codekir, k.codekir);
  EXPECT_EQ(back.vrstakir, 3);
  EXPECT_EQ(back.brojkir, 4711);
  EXPECT_EQ(back.komitent, k.komitent);
  EXPECT_EQ(back.napomena, k.napomena);
  EXPECT_EQ(back.datafield, k.datafield);
  EXPECT_EQ(back.svrha2, k.svrha2);
  EXPECT_EQ(back.pdv, 3);
  EXPECT_EQ(back.porez23, k.porez23);
  EXPECT_TRUE(back.podatak103);
  EXPECT_EQ(back.postotak, 40);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(back.linije[i].soje, k.linije[i].soje);
    EXPECT_EQ(back.linije[i].racund, k.linije[i].racund);
    EXPECT_EQ(back.linije[i].racunp, k.linije[i].racunp);
    EXPECT_EQ(back.linije[i].prihod, k.linije[i].prihod);
    EXPECT_EQ(back.linije[i].poz, k.linije[i].poz);
    EXPECT_EQ(back.linije[i].iznos, k.linije[i].iznos);
    EXPECT_EQ(back.linije[i].pdv, k.linije[i].pdv);
  }
  EXPECT_EQ(back.placdat, k.placdat);
  EXPECT_TRUE(back.predujam);
  EXPECT_FALSE(back.placeno1);
  EXPECT_EQ(back.mjesec, 3);
  EXPECT_EQ(back.printaj, (std::array<bool, 6>{false, true, false, false, false, true}));

  // What the list reads of a row, without the memos.
  const invoices::kir_polja fields(t->fields());
  // `peek` supplies the row without its memos, so `napomena` is empty here although the stored
  // invoice has one. Such a record must not be taken for the complete invoice.
  const invoices::kir row = fields.redak(*t->peek(*n));
  EXPECT_EQ(row.brojifa, k.brojifa);
  EXPECT_EQ(row.svotaifa, k.svotaifa);
  EXPECT_EQ(row.codeugo, k.codeugo);
  EXPECT_TRUE(row.napomena.empty());

  // A value that does not fit is refused with its field named.
  invoices::kir wide = k;
  // Eleven characters in the seventh line. The message has to name `prihod7`, the column with its
  // line number, not just the field.
  wide.linije[6].prihod = "12345678901";
  auto w = t->blank();
  auto refused = invoices::upisi_kir(wide, w);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("prihod7"), std::string::npos) << refused.message();
}
