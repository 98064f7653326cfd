#include "invoices/izvodi.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

invoices::iis_redak row(const std::string& skom, const char* iznos = "0") {
  invoices::iis_redak r;
  r.skom = skom;
  r.ime = skom;
  r.iznos = amount(iznos);
  return r;
}

std::string amounts(const std::vector<invoices::iis_redak>& rows) {
  std::string out;
  for (const auto& r : rows) out += r.skom + "=" + r.iznos.to_string(2) + (r.dali ? "x " : "- ");
  return out;
}

}  // namespace

// Customers on a changed date: invoices posted by the date (the first
// debit naming them), paid by what the postings say (1) or by `placeno`
// (2), plus the partner's unlinked customer postings up to the date.
TEST(izvodi, customers_amounts_by_either_rule_after_a_date_change) {
  struct slucaj {
    int saldo;
    const char* iznos;
  } slucajevi[] = {{1, "870.00"}, {2, "1020.00"}, {3, "70.00"}};
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.saldo);
    knjige b;
    b.partner("5", "Kupac");
    b.invoice_kir({.broj = 1, .svota = "1000", .skom = "5", .placeno = "300"});
    b.invoice_kir({.broj = 2, .svota = "500", .skom = "5"});
    b.invoice_kir({.broj = 3, .svota = "400", .skom = "5"});
    b.invoice_kir({.broj = 4, .svota = "250", .skom = "5", .placeno1 = true});
    b.posting(
        {.racun = "1200", .duguje = "1000", .datum = day(2019, 3, 1), .ifaufa = 1, .skom = "5"});
    // A payment after the date still lowers an invoice taken.
    b.posting(
        {.racun = "1200", .potrazuje = "200", .datum = day(2019, 8, 1), .ifaufa = 1, .skom = "5"});
    // Posted after the date: left out.
    b.posting(
        {.racun = "1200", .duguje = "500", .datum = day(2019, 7, 15), .ifaufa = 2, .skom = "5"});
    b.posting(
        {.racun = "1200", .duguje = "250", .datum = day(2019, 2, 1), .ifaufa = 4, .skom = "5"});
    b.posting({.racun = "1200", .duguje = "70", .datum = day(2019, 5, 1), .skom = "5"});
    b.posting({.racun = "1200", .duguje = "30", .datum = day(2019, 7, 1), .skom = "5"});
    b.posting({.racun = "1290", .duguje = "100", .datum = day(2019, 5, 1), .skom = "5"});
    b.ws().settings.korsaldokir = platform::decimal(c.saldo);
    b.ws().settings.kordatdo = day(2019, 6, 30);
    b.ws().settings.koropominiz = amount("500");
    std::vector<invoices::iis_redak> rows{row("5", "1.00")};
    auto at = invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::kupci, rows);
    ASSERT_TRUE(at.ok()) << at.error().describe();
    EXPECT_EQ(rows[0].iznos.to_string(2), c.iznos);
    EXPECT_EQ(rows[0].dali, amount(c.iznos) >= amount("500"));
  }
}

// Suppliers: an invoice never posted counts; payments of any date count.
TEST(izvodi, suppliers_amounts_by_either_rule_after_a_date_change) {
  for (auto [saldo, iznos] : {std::pair{1, "1350.00"}, std::pair{2, "1550.00"}}) {
    SCOPED_TRACE(saldo);
    knjige b;
    b.partner("7", "Dobavljač");
    b.invoice({.broj = 1, .svota = "1000", .skom = "7", .placeno = "100"});
    b.invoice({.broj = 2, .svota = "600", .skom = "7"});
    b.invoice({.broj = 3, .svota = "800", .skom = "7"});
    b.posting(
        {.racun = "2200", .potrazuje = "1000", .ufaifa = 1, .datum = day(2019, 3, 1), .skom = "7"});
    b.posting(
        {.racun = "2200", .duguje = "300", .ufaifa = 1, .datum = day(2019, 9, 1), .skom = "7"});
    b.posting(
        {.racun = "2200", .potrazuje = "800", .ufaifa = 3, .datum = day(2019, 7, 10), .skom = "7"});
    b.posting({.racun = "2200", .potrazuje = "50", .datum = day(2019, 4, 1), .skom = "7"});
    b.posting({.racun = "2200", .duguje = "20", .datum = day(2019, 8, 1), .skom = "7"});
    b.ws().settings.korsaldokur = platform::decimal(saldo);
    b.ws().settings.kordatdo = day(2019, 6, 30);
    std::vector<invoices::iis_redak> rows{row("7")};
    auto at = invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::dobavljaci, rows);
    ASSERT_TRUE(at.ok()) << at.error().describe();
    EXPECT_EQ(rows[0].iznos.to_string(2), iznos);
  }
}

// A new threshold ticks again on the amounts shown (typed over ones too)
// and stands on the first ticked row.
TEST(izvodi, a_new_threshold_ticks_again_without_recomputing) {
  std::vector<invoices::iis_redak> rows{row("1", "10"), row("2", "500"), row("3", "-900"),
                                        row("4", "400")};
  EXPECT_EQ(invoices::oznaci_po_pragu(rows, amount("400")), 1u);
  EXPECT_EQ(amounts(rows), "1=10.00- 2=500.00x 3=-900.00- 4=400.00x ");
  rows[0].iznos = amount("1000");  // typed over in the list
  EXPECT_EQ(invoices::oznaci_po_pragu(rows, amount("600")), 0u);
  EXPECT_EQ(amounts(rows), "1=1000.00x 2=500.00- 3=-900.00- 4=400.00- ");
  EXPECT_EQ(invoices::oznaci_po_pragu(rows, amount("5000")), 0u);
  EXPECT_EQ(amounts(rows), "1=1000.00- 2=500.00- 3=-900.00- 4=400.00- ");
}

// The reminders' rule: the due dates mended first (empty and early ones
// take the invoice date, in the shared book too), then invoices due by the
// date count whether posted or not, an invoice due later not even when
// posted.
TEST(izvodi, reminders_mend_due_dates_through_the_write_path_and_count_what_is_due) {
  knjige b(true);
  b.partner("5", "Kupac");
  b.invoice_kir({.broj = 1, .svota = "100", .skom = "5", .datumifa = day(2019, 3, 1)}, "A1");
  b.invoice_kir({.broj = 2,
                 .svota = "200",
                 .skom = "5",
                 .datumifa = day(2019, 5, 1),
                 .valuta = day(2019, 4, 1)},
                "A2");
  b.invoice_kir({.broj = 3,
                 .svota = "400",
                 .skom = "5",
                 .datumifa = day(2019, 5, 1),
                 .valuta = day(2019, 8, 1)},
                "A3");
  b.invoice_kir({.knjiga = 2, .broj = 1, .svota = "800", .skom = "5", .datumifa = day(2019, 5, 1)},
                "B1");
  b.posting({.racun = "1200", .duguje = "400", .datum = day(2019, 5, 1), .ifaufa = 3, .skom = "5"});
  b.ws().settings.korsaldokir = platform::decimal(2);
  b.ws().settings.kordatdo = day(2019, 6, 30);
  std::vector<invoices::iis_redak> rows{row("5")};
  auto at = invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::opomene, rows);
  ASSERT_TRUE(at.ok()) << at.error().describe();
  // 100 + 200 of book 1; invoice 3 is due later; book 2 is not shown.
  EXPECT_EQ(rows[0].iznos.to_string(2), "300.00");
  auto shared = b.shared_book("kir", "codekir");
  EXPECT_EQ(shared["A1"].day("valuta"), day(2019, 3, 1));
  EXPECT_EQ(shared["A2"].day("valuta"), day(2019, 5, 1));
  EXPECT_EQ(shared["A3"].day("valuta"), day(2019, 8, 1));
  EXPECT_TRUE(shared["B1"].day("valuta").empty());
  EXPECT_EQ(b.read_kir(1).valuta, day(2019, 3, 1));
  auto again = invoices::popravi_valute(b.ws(), 1);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, 0u);
}
