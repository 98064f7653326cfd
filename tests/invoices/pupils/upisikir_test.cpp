#include "invoices/pupils/upisikir.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/activity_log.h"
#include "data/dataset.h"
#include "fixture.h"
#include "zapisi_read.h"

using invoices_testing::amount;
using invoices_testing::day;

TEST(upisikir, the_charge_and_its_subsidy_become_item_lines) {
  auto bez =
      invoices::kir_stavke_upisa(amount("100.00"), amount("0"), "", "Prehrana 3/2019", amount("3"));
  ASSERT_TRUE(bez.ok());
  ASSERT_EQ(bez->size(), 1u);
  const auto& l = (*bez)[0];
  EXPECT_EQ(l.rb, 1);
  EXPECT_EQ(l.naziv, "Prehrana 3/2019");
  EXPECT_EQ(l.jmj, "kom");
  EXPECT_EQ(l.kol, amount("3"));
  EXPECT_EQ(l.cijenabp, amount("33.33"));
  EXPECT_EQ(l.cijena, amount("33.33"));
  // The line charges the whole amount, not the rounded price times three.
  EXPECT_EQ(l.zanaplatu, amount("100.00"));

  auto sa =
      invoices::kir_stavke_upisa(amount("100.00"), amount("20.00"), "", "Prehrana", amount("4"));
  ASSERT_TRUE(sa.ok());
  ASSERT_EQ(sa->size(), 2u);
  EXPECT_EQ((*sa)[0].cijenabp, amount("20.00"));
  EXPECT_EQ((*sa)[0].zanaplatu, amount("80.00"));
  EXPECT_EQ((*sa)[1].rb, 2);
  EXPECT_EQ((*sa)[1].naziv, "subvencija");
  EXPECT_EQ((*sa)[1].kol, amount("1"));
  EXPECT_EQ((*sa)[1].cijenabp, amount("20.00"));
  EXPECT_EQ((*sa)[1].zanaplatu, amount("20.00"));
  auto imenovana = invoices::kir_stavke_upisa(amount("100.00"), amount("20.00"), "Grad Zagreb", "x",
                                              amount("1"));
  ASSERT_TRUE(imenovana.ok());
  EXPECT_EQ((*imenovana)[1].naziv, "Grad Zagreb");

  auto nula = invoices::kir_stavke_upisa(amount("100.00"), amount("0"), "", "x", amount("0"));
  ASSERT_FALSE(nula.ok());
  EXPECT_EQ(nula.error().kind(), platform::error_kind::invalid_input);
}

// Due dates before, on and after the invoice date of 15.3.2019, postings
// after it, and the accounts the debt leaves out.
TEST(upisikir, the_overdue_debt_counts_what_fell_due_by_the_invoice_date) {
  const platform::date na = day(2019, 3, 15);
  struct slucaj {
    const char* ime;
    invoices::kir_stavka_duga s;
    bool broji;
  };
  const std::vector<slucaj> slucajevi{
      {"due before", {"1200", day(2019, 2, 1), day(2019, 3, 1), amount("100.00"), {}}, true},
      {"due on the day", {"1200", day(2019, 2, 1), day(2019, 3, 15), amount("40.00"), {}}, true},
      {"due after", {"1200", day(2019, 3, 1), day(2019, 3, 16), amount("1000.00"), {}}, false},
      {"no invoice, no due date",
       {"1210", day(2019, 1, 5), {}, amount("7.00"), amount("2.00")},
       true},
      {"payment counts as credit", {"1200", day(2019, 3, 10), {}, {}, amount("30.00")}, true},
      {"posted after the invoice date",
       {"1200", day(2019, 3, 16), {}, amount("500.00"), {}},
       false},
      {"account 129", {"1290", day(2019, 2, 1), {}, amount("800.00"), {}}, false},
      {"account 192", {"1921", day(2019, 2, 1), {}, amount("600.00"), {}}, false},
      {"the input-VAT account", {"12421", day(2019, 2, 1), {}, amount("300.00"), {}}, false},
      {"account not of class 1", {"2200", day(2019, 2, 1), {}, amount("900.00"), {}}, false},
  };
  std::vector<invoices::kir_stavka_duga> sve;
  platform::decimal ocekivano;
  for (const slucaj& c : slucajevi) {
    const platform::decimal sam = invoices::kir_dospjeli_dug({&c.s, 1}, na, "12421");
    EXPECT_EQ(sam, c.broji ? c.s.duguje - c.s.potrazuje : platform::decimal()) << c.ime;
    sve.push_back(c.s);
    if (c.broji) ocekivano += c.s.duguje - c.s.potrazuje;
  }
  EXPECT_EQ(invoices::kir_dospjeli_dug(sve, na, "12421"), ocekivano);
  EXPECT_EQ(ocekivano, amount("115.00"));
}

namespace {

std::vector<invoices_testing::zapis_citaca> procitano(const std::string& folder,
                                                      const char* alias) {
  return invoices_testing::procitaj_skriptom(
      "kir_read.py", data::table_path(platform::default_env(), folder, alias));
}

}  // namespace

// The appended invoice as a Debian reader sees it, with its item lines and
// the overdue debt of its customer: the invoices of book 1 fall due before,
// on and after the invoice date, one posting names an invoice of book 2
// only (its due date is empty), another customer's postings and a
// posting after the invoice date are left out. The postings' due dates are
// set from the invoices.
TEST(upisikir, appends_the_invoice_its_item_lines_and_the_overdue_debt) {
  invoices_testing::knjige b;
  b.ws().settings.korvrstakir = 1;
  b.ws().settings.korsoper = "3";
  b.ws().settings.kornatemelju = "ugovora";
  b.invoice_kir({.knjiga = 1, .broj = 1, .skom = "7", .valuta = day(2019, 3, 1)});
  b.invoice_kir({.knjiga = 1, .broj = 2, .skom = "7", .valuta = day(2019, 3, 15)});
  b.invoice_kir({.knjiga = 1, .broj = 3, .skom = "7", .valuta = day(2019, 3, 20)});
  b.invoice_kir({.knjiga = 2, .broj = 4, .skom = "7", .valuta = day(2019, 5, 1)});
  using invoices_testing::stavka;
  const uint32_t prva =
      b.posting(stavka{"1200", "100.00", "0", 0, 1, day(2019, 2, 1), 1, "7"});  // due before
  b.posting(stavka{"1200", "0", "30.00", 0, 1, day(2019, 3, 5), 1, "7"});       // paid in part
  b.posting(stavka{"1200", "40.00", "0", 0, 1, day(2019, 2, 15), 2, "7"});      // due on the day
  b.posting(stavka{"1200", "500.00", "0", 0, 1, day(2019, 3, 1), 3, "7"});      // due after
  const uint32_t bez =
      b.posting(stavka{"1210", "7.00", "0", 0, 2, day(2019, 2, 1), 4, "7"});  // book 2's only
  b.posting(stavka{"1290", "800.00", "0", 0, 1, day(2019, 2, 1), 0, "7"});
  b.posting(stavka{"1200", "900.00", "0", 0, 1, day(2019, 2, 1), 0, "8"});
  b.posting(stavka{"1200", "60.00", "0", 0, 1, day(2019, 3, 16), 0, "7"});

  invoices::upis_kir u;
  u.codekir = "SUC00001";
  u.brojkir = 5;
  u.brojifa = "5-1-1";
  u.datumifa = day(2019, 3, 15);
  u.datumkir = day(2019, 3, 15);
  u.valuta = day(2019, 3, 30);
  u.skom = "7";
  u.komitent = "Ana Horvat";
  u.napomena1 = "Prehrana 3/2019";
  u.iznosmje = amount("100.00");
  u.iznossub = amount("20.00");
  u.kol = amount("3");
  u.racund1 = "1200";
  u.racunp1 = "7600";
  u.racun = "7611";
  u.soje = "1";
  u.codesuc = "RUN1";
  u.razred = "3.a";
  u.mjesec = 3;
  u.godina = 2019;
  auto recno = invoices::upisikir(b.ws(), u);
  ASSERT_TRUE(recno.ok()) << recno.error().describe();

  const auto knjiga = procitano(b.data(), "kir");
  ASSERT_EQ(knjiga.size(), 5u);
  const auto& z = knjiga.back();
  EXPECT_EQ(z.at("codekir"), "SUC00001");
  EXPECT_EQ(z.at("brojkir"), "5");
  EXPECT_EQ(z.at("vrstakir"), "1");
  EXPECT_EQ(z.at("svotaifa"), "100.00");
  EXPECT_EQ(z.at("iznos1"), "100.00");
  EXPECT_EQ(z.at("prihod1"), "7611");
  EXPECT_EQ(z.at("codesuc"), "RUN1");
  EXPECT_EQ(z.at("soper"), "3");
  EXPECT_EQ(z.at("natemelju"), "ugovora");
  EXPECT_EQ(z.at("razred"), "3.a");
  EXPECT_EQ(z.at("vrifi").size(), 8u);
  // 100 − 30 + 40 + 7: the invoice due after the date and the later
  // posting wait, 129 and the other customer do not count.
  EXPECT_EQ(z.at("iznosdug"), "117.00");

  const auto stavke = procitano(b.data(), "fakture");
  ASSERT_EQ(stavke.size(), 2u);
  EXPECT_EQ(stavke[0].at("codekir"), "SUC00001");
  EXPECT_EQ(stavke[0].at("naziv"), "Prehrana 3/2019");
  EXPECT_EQ(stavke[0].at("zanaplatu"), "80.00");
  EXPECT_EQ(stavke[0].at("cijenabp").substr(0, 5), "26.67");
  EXPECT_EQ(stavke[1].at("naziv"), "subvencija");
  EXPECT_EQ(stavke[1].at("zanaplatu"), "20.00");
  EXPECT_NE(stavke[0].at("codefak"), stavke[1].at("codefak"));

  auto promet = b.ws().tables.promet().table();
  EXPECT_EQ(promet->read(prva)->day("valuta"), day(2019, 3, 1));
  EXPECT_TRUE(promet->read(bez)->day("valuta").empty());

  auto log = platform::default_env().read_file(
      app::activity_log_path(b.ws(), platform::default_env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find("KIR.NOVIKIRSUC SUC00001 5 7 Ana Horvat 5-1-1"), std::string::npos);

  // A quantity of 0 writes nothing.
  u.kol = platform::decimal();
  u.codekir = "SUC00002";
  auto nula = invoices::upisikir(b.ws(), u);
  ASSERT_FALSE(nula.ok());
  EXPECT_EQ(procitano(b.data(), "kir").size(), 5u);
}

// A line the lines table refuses after the invoice and its first line are
// in: neither stays, and the next invoice takes the number again.
TEST(upisikir, an_invoice_whose_line_is_refused_is_not_left_half_written) {
  invoices_testing::knjige b;
  b.ws().settings.korvrstakir = 1;
  invoices::upis_kir u;
  u.codekir = "SUC00001";
  u.datumifa = day(2019, 3, 15);
  u.skom = "7";
  u.napomena1 = "Prehrana";
  u.iznosmje = amount("100.00");
  u.iznossub = amount("20.00");
  u.imesub = std::string(300, 'x');
  u.kol = amount("1");
  auto refused = invoices::upisikir(b.ws(), u);
  ASSERT_FALSE(refused.ok());
  auto live = [&](const char* table) {
    size_t n = 0;
    for (const auto& r : invoices_testing::read_back(b.data(), table, {"codekir"}))
      if (r[0] == '-') ++n;
    return n;
  };
  EXPECT_EQ(live("kir"), 0u);
  EXPECT_EQ(live("fakture"), 0u);

  u.imesub.clear();
  u.codekir = "SUC00002";
  auto written = invoices::upisikir(b.ws(), u);
  ASSERT_TRUE(written.ok()) << written.error().describe();
  EXPECT_EQ(written->brojkir, 1);
  EXPECT_EQ(live("kir"), 1u);
  EXPECT_EQ(live("fakture"), 2u);
}
