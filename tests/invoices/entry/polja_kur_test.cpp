#include "invoices/entry/polja_kur.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

using invoices::polje;
using invoices::polje_kur;
using invoices_testing::amount;

namespace {

polje line(polje_kur v, int n) { return {v, n - 1}; }

}  // namespace

// The record field each window field stands for, and the picker kind it
// sets: lines 9 to 12 are numbered past the first eight's kinds, and every
// kind leads back to its own field.
TEST(polja_kur, each_field_names_its_record_field_and_picker_kind) {
  struct row {
    polje field;
    const char* name;
    int john;
  } rows[] = {
      {{polje_kur::skom, 0}, "skom", 9},
      {{polje_kur::model, 0}, "model", 9},
      {{polje_kur::pnb, 0}, "pnb", 9},
      {{polje_kur::brojufa, 0}, "brojufa", 0},
      {{polje_kur::svotaufa, 0}, "svotaufa", 0},
      {line(polje_kur::soje, 1), "soje", 21},
      {line(polje_kur::soje, 2), "soje2", 22},
      {line(polje_kur::racund, 1), "racund1", 11},
      {line(polje_kur::racund, 8), "racund8", 18},
      {line(polje_kur::racund, 9), "racund9", 2019},
      {line(polje_kur::soje, 10), "soje0", 2030},
      {line(polje_kur::racunp, 11), "racunpa", 2041},
      {line(polje_kur::poz, 12), "pozb", 2052},
      {line(polje_kur::iznos, 10), "iznos0", 0},
      {line(polje_kur::sapdv, 12), "sapdvb", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(invoices::ime_polja(r.field), r.name);
    EXPECT_EQ(invoices::kod_izbora(r.field), r.john);
    if (r.john == 0) continue;
    auto back = invoices::polje_izbora(r.john);
    ASSERT_TRUE(back.has_value());
    // The reference fields serve the supplier.
    const polje want = r.john == 9 ? polje{polje_kur::skom, 0} : r.field;
    EXPECT_EQ(*back, want);
  }
  EXPECT_FALSE(invoices::polje_izbora(0).has_value());
  EXPECT_FALSE(invoices::polje_izbora(19).has_value());
}

// What a field takes from the keyboard and how it shows it again; a text
// the field refuses leaves the working copy as it was.
TEST(polja_kur, typed_values_are_read_and_shown_in_the_fields_form) {
  struct row {
    polje field;
    const char* typed;
    bool taken;
    const char* shown;  // after the typing (the old value when refused)
  } rows[] = {
      {{polje_kur::svotaufa, 0}, "1.234,56", true, "1.234,56"},
      {{polje_kur::svotaufa, 0}, "1234.5", true, "1.234,50"},
      {{polje_kur::svotaufa, 0}, "", true, "0,00"},
      {{polje_kur::svotaufa, 0}, "9.999.999,99", true, "9.999.999,99"},
      {{polje_kur::svotaufa, 0}, "10.000.000,00", false, "7,00"},
      {{polje_kur::svotaufa, 0}, "1,005", false, "7,00"},
      {{polje_kur::svotaufa, 0}, "12a", false, "7,00"},
      {{polje_kur::svotaufa, 0}, "-50,00", true, "-50,00"},
      {line(polje_kur::iznos, 3), "0", true, "0,00"},
      {line(polje_kur::iznospdv, 3), "0", true, ""},
      {line(polje_kur::sapdv, 3), "1000", true, "1.000,00"},
      {line(polje_kur::postopdv, 1), "13", true, "13,000"},
      {line(polje_kur::postopdv, 1), "999,999", true, "999,999"},
      {line(polje_kur::postopdv, 1), "1000", false, "7,000"},
      {line(polje_kur::postopdv, 1), "-5", false, "7,000"},
      {line(polje_kur::postoodbi, 1), "-0,001", false, "7,000"},
      {line(polje_kur::postoodbi, 1), "150", true, "150,000"},
      {{polje_kur::tecaj, 0}, "7,53466", true, "7,53466"},
      {{polje_kur::tecaj, 0}, "7,534661", false, "7,00000"},
      {{polje_kur::brojkur, 0}, "42", true, "42"},
      {{polje_kur::brojkur, 0}, "1000000", false, "7"},
      {{polje_kur::brojkur, 0}, "4,5", false, "7"},
      {{polje_kur::datumufa, 0}, "1.3.2019", true, "01.03.2019"},
      {{polje_kur::datumufa, 0}, "30.2.2019", false, "07.01.2019"},
      {line(polje_kur::racund, 12), "  4221 ", true, "  4221 "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(invoices::ime_polja(r.field) + " <- \"" + r.typed + "\"");
    invoices::kur m;
    // A known old value in every kind of field.
    m.brojkur = 7;
    m.datumufa = invoices_testing::day(2019, 1, 7);
    m.svotaufa = amount("7");
    m.tecaj = amount("7");
    m.linije[0].postopdv = amount("7");
    m.linije[0].postoodbi = amount("7");
    const auto st = invoices::upisi(m, r.field, r.typed);
    EXPECT_EQ(st.ok(), r.taken) << st.describe();
    if (!st.ok()) {
      EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
      EXPECT_FALSE(st.message().empty());
    }
    EXPECT_EQ(invoices::prikaz(m, r.field), r.shown);
  }
}
