/*
 * Runs the cell entry and template loading of the line window against offer lines held in a
 * temporary dataset, with no window opened. Each test builds its own fixture, adds empty lines to
 * an offer, types text into them by record number and reads the lines back from the table. The
 * remembered name is state that outlives a test, so the fixture saves it and puts it back.
 */
#include "invoices/entry/ui/prozor_stavaka.h"

#include <gtest/gtest.h>

#include "invoices/entry/ui/fakture.h"
#include "invoices/offers/ponude.h"
#include "platform/env.h"
#include "support/dataset_fixture.h"
#include "support/values.h"

using testing_support::amount;

namespace {

struct linije_ponude {
  testing_support::dataset_fixture f;
  // Bound from `f`, so `f` has to stay declared above it: members are initialised in declaration
  // order.
  app::workspace& ws = *f.ws;

  linije_ponude() {
    ws.settings.korpostopdv = platform::decimal(25);
    zapamceni_naziv_prije = invoices::ui::zapamceni_naziv();
  }
  // Runs also when a failed ASSERT leaves the test body early, so a name set by one test never
  // reaches the next.
  ~linije_ponude() { invoices::ui::zapamceni_naziv() = zapamceni_naziv_prije; }

  // Gives the record number of the new line. A failure is recorded without stopping the test, and
  // 0 is returned.
  uint32_t nova(const std::string& codekir) {
    auto r = invoices::prazna_linija(ws, codekir, invoices::tablica_ponuda);
    EXPECT_TRUE(r.ok());
    return r ? *r : 0;
  }
  std::vector<invoices::linija_fakture> linije(
      const std::string& codekir, std::string_view tablica = invoices::tablica_ponuda) {
    auto r = invoices::linije_racuna(ws, codekir, tablica);
    EXPECT_TRUE(r.ok());
    return r ? *r : std::vector<invoices::linija_fakture>{};
  }
  // Tied to offer P1; a cell of another offer needs the direct call, as the template test makes
  // for P0. The result tells an error from a value: true when the line was written, false when
  // nothing changed.
  platform::result<bool> upisi(uint32_t recno, const std::string& polje, const char* typed) {
    return invoices::ui::upisi_celiju_stavke(ws, "P1", invoices::tablica_ponuda, recno, polje,
                                             typed, true, "PROBA.");
  }

  std::string zapamceni_naziv_prije;
};

}  // namespace

// Typed cells go to the lines of the table named, worked out as the invoice
// lines are; the invoices' own lines stay untouched.
TEST(prozor_stavaka, typed_cells_land_in_the_named_lines_table) {
  linije_ponude b;
  const uint32_t recno = b.nova("P1");
  ASSERT_TRUE(b.upisi(recno, "naziv", "Usluga").ok());
  auto w = b.upisi(recno, "kol", "1,5");
  ASSERT_TRUE(w.ok()) << w.error().message();
  EXPECT_TRUE(*w);
  EXPECT_EQ(b.ws.procedura, "PROBA.");
  w = b.upisi(recno, "zanaplatu", "30");
  ASSERT_TRUE(w.ok());
  EXPECT_TRUE(*w);
  auto l = b.linije("P1");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].stavka.naziv, "Usluga");
  EXPECT_EQ(l[0].stavka.iznosi.kol, amount("1.5"));
  EXPECT_EQ(l[0].stavka.iznosi.zanaplatu, amount("30"));
  // The price is never typed: it follows from the total and the quantity, 30 / 1.5 = 20.
  EXPECT_EQ(l[0].stavka.iznosi.cijena, amount("20"));
  // Also not typed; it matches the `korpostopdv` of 25 that the fixture sets.
  EXPECT_EQ(l[0].stavka.iznosi.porez, 25);
  EXPECT_TRUE(b.linije("P1", "fakture").empty());

  // The same amount again writes nothing.
  w = b.upisi(recno, "kol", "1.5");
  ASSERT_TRUE(w.ok());
  EXPECT_FALSE(*w);
}

// A rate outside 0..99 or with decimals, and an amount that is no number,
// are refused and leave the line as it was.
TEST(prozor_stavaka, refused_cells_leave_the_line) {
  linije_ponude b;
  const uint32_t recno = b.nova("P1");
  ASSERT_TRUE(b.upisi(recno, "kol", "2").ok());
  const auto before = b.linije("P1");
  ASSERT_EQ(before.size(), 1u);
  struct {
    const char* polje;
    const char* typed;
  } const cases[] = {
      {"porez", "100"}, {"porez", "-1"}, {"porez", "12,5"}, {"kol", "dva"}, {"cijena", "1,5,0"},
  };
  for (const auto& c : cases) {
    auto w = b.upisi(recno, c.polje, c.typed);
    EXPECT_FALSE(w.ok()) << c.polje << " " << c.typed;
    const auto after = b.linije("P1");
    ASSERT_EQ(after.size(), 1u);
    // Compares the whole item, so a refused cell may not change a neighbouring value either.
    EXPECT_EQ(after[0].stavka, before[0].stavka) << c.polje << " " << c.typed;
  }
  auto w = b.upisi(recno, "porez", "100");
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error().message(), "Stopa PDV-a je cijeli broj od 0 do 99.");
}

// Leaving the unit of a named line makes its name the remembered one; a
// line without a name leaves the remembered name.
TEST(prozor_stavaka, unit_of_a_named_line_remembers_its_name) {
  linije_ponude b;
  invoices::ui::zapamceni_naziv() = "staro";
  const uint32_t bez = b.nova("P1");
  ASSERT_TRUE(b.upisi(bez, "jmj", "kom").ok());
  EXPECT_EQ(invoices::ui::zapamceni_naziv(), "staro");
  const uint32_t s = b.nova("P1");
  ASSERT_TRUE(b.upisi(s, "naziv", "Papir").ok());
  // Typing the name is not enough; it is remembered only once `jmj` is left.
  EXPECT_EQ(invoices::ui::zapamceni_naziv(), "staro");
  ASSERT_TRUE(b.upisi(s, "jmj", "kut").ok());
  EXPECT_EQ(invoices::ui::zapamceni_naziv(), "Papir");
}

// Loading a template keeps the line stood on when it is still there, else
// the first; the template goes into the offer's lines.
TEST(prozor_stavaka, template_load_keeps_the_current_line) {
  linije_ponude b;
  // The template is saved from a separate offer, so its source line does not count among those of
  // P1.
  const uint32_t izvor = b.nova("P0");
  ASSERT_TRUE(invoices::ui::upisi_celiju_stavke(b.ws, "P0", invoices::tablica_ponuda, izvor,
                                                "naziv", "Iz predloška", true, "PROBA.")
                  .ok());
  const std::string path = platform::join_path(b.f.dir.path(), "p.pred");
  ASSERT_TRUE(invoices::spremi_predlozak(b.ws, "P0", path, invoices::tablica_ponuda).ok());

  const uint32_t prva = b.nova("P1");
  const uint32_t druga = b.nova("P1");
  ASSERT_TRUE(b.upisi(prva, "naziv", "Prva").ok());
  ASSERT_TRUE(b.upisi(druga, "naziv", "Druga").ok());
  std::vector<platform::status> greske;
  auto failed = [&](const platform::status& st) { greske.push_back(st); };
  auto keep = invoices::ui::ucitaj_predlozak_stavaka(b.ws, "P1", invoices::tablica_ponuda, path,
                                                     druga, failed);
  ASSERT_TRUE(keep.has_value());
  EXPECT_EQ(*keep, druga);
  // The two lines of P1 plus the one from the template.
  EXPECT_EQ(b.linije("P1").size(), 3u);
  // No line has this record number, so the first line is expected back.
  keep = invoices::ui::ucitaj_predlozak_stavaka(b.ws, "P1", invoices::tablica_ponuda, path, 999999,
                                                failed);
  ASSERT_TRUE(keep.has_value());
  EXPECT_EQ(*keep, prva);
  EXPECT_TRUE(greske.empty());

  keep = invoices::ui::ucitaj_predlozak_stavaka(b.ws, "P1", invoices::tablica_ponuda,
                                                platform::join_path(b.f.dir.path(), "nema.pred"),
                                                druga, failed);
  EXPECT_FALSE(keep.has_value());
  // A missing file is reported through the callback, once, and gives no line to stand on.
  EXPECT_EQ(greske.size(), 1u);
  // Three lines plus one from the second load; the failed load added none.
  EXPECT_EQ(b.linije("P1").size(), 4u);
}
