#include "invoices/entry/predlosci_kir.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::knjige;

namespace {

invoices::kir s_linijama() {
  invoices::kir k;
  for (size_t i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i + 1);
    k.linije[i] = {"J" + n, "120" + n, "760" + n, "761" + n, "P" + n, platform::decimal(int64_t(i)),
                   true};
  }
  k.postotak = 30;
  return k;
}

}  // namespace

// Written onto the partner, read back field by field into another invoice:
// the codes and the percentage move, the amounts and taxable flags of the
// invoice taking it stay.
TEST(predlosci_kir, the_template_goes_onto_the_partner_and_back) {
  knjige b;
  b.partner("007", "Žitoprodukt d.d.");
  auto written = invoices::upisi_predlozak(b.ws(), "007", invoices::predlozak_racuna(s_linijama()));
  ASSERT_TRUE(written.ok()) << written.error().message();
  EXPECT_TRUE(*written);

  auto p = invoices::predlozak_kupca(b.ws(), "007  ");
  ASSERT_TRUE(p.ok());
  ASSERT_TRUE(p->has_value());
  invoices::kir drugi;
  drugi.linije[2].iznos = platform::decimal(99);
  drugi.linije[2].pdv = true;
  invoices::primijeni(**p, drugi);
  EXPECT_EQ(drugi.postotak, 30);
  EXPECT_EQ(drugi.linije[0].soje, "J1");
  EXPECT_EQ(drugi.linije[7].racund, "1208");
  EXPECT_EQ(drugi.linije[4].racunp, "7605");
  EXPECT_EQ(drugi.linije[5].prihod, "7616");
  EXPECT_EQ(drugi.linije[6].poz, "P7");
  EXPECT_EQ(drugi.linije[2].iznos, platform::decimal(99));
  EXPECT_TRUE(drugi.linije[2].pdv);

  // The stored fields by their own names, as other readers of `kom` see them.
  auto t = b.ws().tables.get("kom");
  auto r = t->read(1);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->text("sojekir").substr(0, 2), "J1");
  EXPECT_EQ(r->text("soje2kir").substr(0, 2), "J2");
  EXPECT_EQ(r->text("prihod8").substr(0, 4), "7618");
  EXPECT_EQ(r->whole("postotak"), 30);
}

// An empty template clears every code and the percentage of the invoice it
// is copied into; an empty or unknown code reads and writes nothing.
TEST(predlosci_kir, an_empty_template_clears_and_an_unknown_partner_is_left_alone) {
  knjige b;
  b.partner("008", "Prazni d.o.o.");
  auto p = invoices::predlozak_kupca(b.ws(), "008");
  ASSERT_TRUE(p.ok());
  ASSERT_TRUE(p->has_value());
  invoices::kir k = s_linijama();
  invoices::primijeni(**p, k);
  EXPECT_EQ(k.postotak, 0);
  for (const auto& l : k.linije) {
    EXPECT_TRUE(l.soje.empty() && l.racund.empty() && l.racunp.empty() && l.prihod.empty() &&
                l.poz.empty());
    EXPECT_TRUE(l.pdv);
  }
  EXPECT_EQ(k.linije[3].iznos, platform::decimal(3));

  for (const char* skom : {"", "   ", "999"}) {
    auto none = invoices::predlozak_kupca(b.ws(), skom);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value()) << skom;
    auto w = invoices::upisi_predlozak(b.ws(), skom, invoices::predlozak_racuna(s_linijama()));
    ASSERT_TRUE(w.ok());
    EXPECT_FALSE(*w) << skom;
  }
  auto r = b.ws().tables.get("kom")->read(1);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->whole("postotak"), 0);
}
