#include "invoices/statements/izvodi.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/statements/iis.h"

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

// Customers and suppliers on a changed date: what the ledger's open items
// on their accounts hold at that date, as their letters say, whatever the
// book keeps of payments and by either setting: an invoice counts from its
// posting, a payment booked after the date does not lower it, the paid
// tick closes its invoice.
TEST(izvodi, customers_amounts_after_a_date_change_are_the_ledgers_at_that_date) {
  for (int saldo : {1, 2, 3}) {
    SCOPED_TRACE(saldo);
    knjige b;
    b.partner("5", "Kupac");
    b.invoice_kir({.broj = 1, .svota = "1000", .skom = "5", .placeno = "300"});
    b.invoice_kir({.broj = 2, .svota = "500", .skom = "5"});
    b.invoice_kir({.broj = 3, .svota = "400", .skom = "5"});
    b.invoice_kir({.broj = 4, .svota = "250", .skom = "5", .placeno1 = true});
    b.posting(
        {.racun = "1200", .duguje = "1000", .datum = day(2019, 3, 1), .ifaufa = 1, .skom = "5"});
    b.posting(
        {.racun = "1200", .potrazuje = "150", .datum = day(2019, 4, 1), .ifaufa = 1, .skom = "5"});
    // A payment after the date: the invoice was still owed.
    b.posting(
        {.racun = "1200", .potrazuje = "200", .datum = day(2019, 8, 1), .ifaufa = 1, .skom = "5"});
    // Posted after the date: left out.
    b.posting(
        {.racun = "1200", .duguje = "500", .datum = day(2019, 7, 15), .ifaufa = 2, .skom = "5"});
    b.posting(
        {.racun = "1200", .duguje = "250", .datum = day(2019, 2, 1), .ifaufa = 4, .skom = "5"});
    b.posting({.racun = "1200", .duguje = "70", .datum = day(2019, 5, 1), .skom = "5"});
    b.posting({.racun = "1200", .duguje = "30", .datum = day(2019, 7, 1), .skom = "5"});
    // Not an account invoices are paid on.
    b.posting({.racun = "1290", .duguje = "100", .datum = day(2019, 5, 1), .skom = "5"});
    b.ws().settings.korsaldokir = platform::decimal(saldo);
    b.ws().settings.kordatdo = day(2019, 6, 30);
    b.ws().settings.koropominiz = amount("500");
    std::vector<invoices::iis_redak> rows{row("5", "1.00")};
    auto at = invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::kupci, rows);
    ASSERT_TRUE(at.ok()) << at.error().describe();
    EXPECT_EQ(rows[0].iznos.to_string(2), "920.00");
    EXPECT_TRUE(rows[0].dali);
    auto list = invoices::iis_za_kupce(b.ws());
    ASSERT_TRUE(list.ok()) << list.error().describe();
    ASSERT_EQ(list->redovi.size(), 1u);
    EXPECT_EQ(list->redovi[0].iznos.to_string(2), "920.00") << "the list as it opens";
  }
}

TEST(izvodi, suppliers_amounts_after_a_date_change_are_the_ledgers_at_that_date) {
  for (int saldo : {1, 2}) {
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
    EXPECT_EQ(rows[0].iznos.to_string(2), "1050.00");
    // A later date takes the later postings.
    b.ws().settings.kordatdo = day(2019, 12, 31);
    ASSERT_TRUE(invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::dobavljaci, rows).ok());
    EXPECT_EQ(rows[0].iznos.to_string(2), "1530.00");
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
