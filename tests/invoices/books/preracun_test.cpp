/*
 * Recomputes the open balance aldo and the last payment date plado of invoices from the ledger
 * postings, and checks what lands in the tables. Three routes are driven: the functions for a
 * whole book, the main menu's button through app::prepare, and the recompute of one invoice when
 * its edit window closes. Each test fills its own temporary books first, because the recompute
 * reads stored records. The network tests also look at the shared copy, which must keep its old
 * balances.
 */
#include "invoices/books/preracun.h"

#include <gtest/gtest.h>

#include "app/menu.h"
#include "fixture.h"
#include "plan/planovi.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::racun;
using invoices_testing::stavka;

TEST(preracun, both_books_take_their_balances_from_the_postings_that_name_them) {
  knjige b;
  // Names the input VAT account that the outgoing recompute has to leave out; the last posting
  // below uses it.
  b.ws().settings.korracpretporez = "12421";
  // Of the postings below only the 400.00 on account 2211 counts: 1931 is no supplier account and
  // the third posting belongs to book 2. So 600.00 stays open and the date is 4 March, not 9
  // March.
  const uint32_t kur1 = b.invoice({.broj = 1, .svota = "1000.00"});
  const uint32_t kur2 = b.invoice({.broj = 2, .svota = "300.00", .placeno1 = true});
  // The checks inside are EXPECT and not ASSERT, because a gtest ASSERT returns without a value
  // and this lambda must return a record number. A failed insert gives 0.
  auto kir = [&](int64_t number, const char* amount_text, bool paid) {
    auto r = b.ws().tables.kir().table()->blank();
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(number)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount(amount_text)).ok());
    EXPECT_TRUE(r.set_flag("placeno1", paid).ok());
    auto n = b.ws().tables.kir().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  };
  const uint32_t kir1 = kir(1, "500.00", false);
  const uint32_t kir2 = kir(2, "80.00", true);
  b.posting({.racun = "2211", .duguje = "400.00", .ufaifa = 1, .datum = day(2019, 3, 4)});
  b.posting({.racun = "1931", .duguje = "100.00", .ufaifa = 1, .datum = day(2019, 3, 9)});
  b.posting({.racun = "2211", .duguje = "50.00", .ufaifa = 1, .vrstakur = 2});
  // An outgoing invoice is paid by a credit and linked through ifaufa, where the incoming ones use
  // a debit and ufaifa.
  auto outgoing = [&](const char* account, const char* credit, platform::date d) {
    auto r = b.ws().tables.promet().table()->blank();
    EXPECT_TRUE(r.set_text("racun", account).ok());
    EXPECT_TRUE(r.set_number("potrazuje", amount(credit)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_date("datum", d).ok());
    EXPECT_TRUE(b.ws().tables.promet().insert(r).ok());
  };
  outgoing("1211", "200.00", day(2019, 4, 1));
  // If this counted, 250.00 would be left of the 500.00 and the date would move to 2 April; the
  // expected values are 300.00 and 1 April.
  outgoing("12421", "50.00", day(2019, 4, 2));  // input VAT pays no invoice

  ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  ASSERT_TRUE(invoices::preracunaj_kir(b.ws(), {}).ok());
  struct row {
    const char* alias;
    uint32_t recno;
    const char* aldo;
    platform::date plado;
  } rows[] = {
      {"kur", kur1, "600.00", day(2019, 3, 4)},
      {"kur", kur2, "0", {}},
      {"kir", kir1, "300.00", day(2019, 4, 1)},
      {"kir", kir2, "0", {}},
  };
  // The two invoices ticked as paid expect a zero balance and an empty date, although no posting
  // pays them.
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.alias) + " " + std::to_string(r.recno));
    auto rec = b.ws().tables.get(r.alias)->read(r.recno);
    EXPECT_EQ(rec->number("aldo"), amount(r.aldo));
    EXPECT_EQ(rec->day("plado"), r.plado);
  }
}

TEST(preracun, the_contract_text_is_rebuilt_with_the_balance) {
  knjige b;
  // The contracts table gets just this one row, so the second invoice's code finds nothing there
  // and its word can come only from the code itself.
  auto ugo = b.ws().tables.get("ugo");
  auto c = ugo->blank();
  ASSERT_TRUE(c.set_text("codeugo", "0001ug").ok());
  ASSERT_TRUE(c.set_text("imetem", "Najam prostora").ok());
  ASSERT_TRUE(ugo->append(c).ok());
  struct row {
    const char* codeugo;
    const char* ugovor;
  } rows[] = {
      {"0001ug", "ug. Najam prostora"},
      {"0002na", "nar."},  // an order the table lacks: the word alone
      {"", ""},
  };
  std::vector<uint32_t> recnos;
  for (size_t i = 0; i < std::size(rows); ++i) {
    recnos.push_back(b.invoice({.broj = static_cast<int64_t>(i + 1), .svota = "100.00"}));
    ASSERT_TRUE(b.ws()
                    .tables.get("kur")
                    ->update(recnos.back(),
                             [&](platform::dbf::record& r) {
                               if (auto st = r.set_text("codeugo", rows[i].codeugo); !st.ok())
                                 return st;
                               return r.set_text("ugovor", "staro");
                             })
                    .ok());
  }
  // Pays the first invoice alone, leaving 60.00. The other two have no postings and keep 100.00
  // open, yet their contract text must still be rebuilt.
  b.posting({.racun = "2211", .duguje = "40.00", .ufaifa = 1});
  ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].codeugo);
    const invoices::kur k = b.read(recnos[i]);
    EXPECT_EQ(k.ugovor, rows[i].ugovor);
    EXPECT_EQ(k.aldo, amount(i == 0 ? "60.00" : "100.00"));
  }
}

// The button "ulazni računi" runs the recompute it was given, shows the
// hundreds on the way and clears the work mark; in network mode only the
// workstation's copy gets the balances.
TEST(preracun, the_menu_button_recomputes_the_local_copy_only) {
  // Network mode, with a shared book beside the workstation's copy. The second argument of invoice
  // is the key by which shared_book finds the record later.
  knjige b(true);
  const uint32_t first = b.invoice({.broj = 100, .svota = "100.00"}, "KA");
  b.invoice({.broj = 200, .svota = "50.00"}, "KB");
  b.invoice({.broj = 201, .svota = "50.00"}, "KC");
  // Written to both copies: the button takes a fresh local copy first.
  ASSERT_TRUE(
      b.ws()
          .tables.kur()
          .update_where([&](const platform::dbf::record_view& r) { return r.recno() == first; },
                        [](platform::dbf::record& r) { return r.set_flag("zatvor", true); })
          .ok());
  b.posting({.racun = "2211", .duguje = "30.00", .ufaifa = 100});
  // The window's prepare step captures this by reference, so it has to outlive the prepare call
  // below.
  invoices::neplaceni_racuni neplaceni;
  b.ws().windows.declare({.name = "kur",
                          .log_name = "ULAZNI RAČUNI",
                          .prepare = [&neplaceni](app::workspace& ws, app::preparing& p) {
                            invoices::pripremi_kur(ws, p, neplaceni);
                          }});
  std::vector<std::string> shown;
  // Collects the progress texts in the order they come. The recompute itself runs inside this
  // call, as the window's prepare step.
  app::prepared p = app::prepare(b.ws(), "kur", [&](const std::string& n) { shown.push_back(n); });
  EXPECT_TRUE(p.messages.empty());
  // 100 and 200 are shown and 201 adds no text of its own. The empty string at the end clears the
  // display.
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "200", ""}));
  const invoices::kur k = b.read(first);
  EXPECT_EQ(k.aldo, amount("70.00"));
  EXPECT_FALSE(k.zatvor);
  // The shared record still has 0 while the local one has 70.00, so the balance was not written
  // through.
  auto shared = b.shared_book();
  EXPECT_EQ(shared["KA"].number("aldo"), amount("0"));
}

// The edit window's closing recompute: the recompute's rule, one invoice,
// the local copy only.
TEST(preracun, closing_the_edit_window_recomputes_one_invoice_by_the_recomputes_rule) {
  // One invoice with its postings and the result expected. Invoice number 0 expects a zero balance
  // and not its full 100.00: postings without a link hold 0 as well, so the number identifies
  // nothing.
  struct row {
    const char* name;
    invoices_testing::racun invoice;
    std::vector<stavka> postings;
    const char* aldo;
    platform::date plado;
  } rows[] = {
      {"paid tick: nothing open, whatever the paid amount and the postings say",
       {.broj = 1,
        .svota = "100.00",
        .placeno1 = true,
        .placeno = "40.00",
        .placdat = day(2019, 5, 6)},
       {{.racun = "2211", .duguje = "100.00", .ufaifa = 1, .datum = day(2019, 5, 1)}},
       "0",
       {}},
      {"advance: nothing open",
       {.broj = 1, .svota = "100.00", .predujam = true},
       {{.racun = "2211", .duguje = "30.00", .ufaifa = 1, .datum = day(2019, 5, 1)}},
       "0",
       {}},
      {"number 0: no postings name it",
       {.broj = 0, .svota = "100.00"},
       {{.racun = "2211", .duguje = "30.00", .ufaifa = 0, .datum = day(2019, 5, 1)}},
       "0",
       {}},
      {"one number in books 1 and 2: only its own book, book 0 with book 1",
       {.broj = 5, .svota = "100.00"},
       {{.racun = "2211", .duguje = "10.00", .ufaifa = 5, .vrstakur = 2, .datum = day(2019, 6, 9)},
        {.racun = "2211", .duguje = "20.00", .ufaifa = 5, .vrstakur = 0, .datum = day(2019, 6, 2)},
        {.racun = "2211", .duguje = "5.00", .ufaifa = 5, .vrstakur = 1, .datum = day(2019, 6, 1)}},
       "75.00",
       day(2019, 6, 2)},
      {"supplier accounts count; 129, 1290, 12912, 20, 29 and 13 do not",
       {.broj = 7, .svota = "1000.00"},
       {{.racun = "129", .duguje = "1.00", .ufaifa = 7, .datum = day(2019, 1, 1)},
        {.racun = "1290", .duguje = "2.00", .ufaifa = 7, .datum = day(2019, 1, 2)},
        {.racun = "12912", .duguje = "4.00", .ufaifa = 7, .datum = day(2019, 1, 3)},
        {.racun = "2011", .duguje = "100.00", .ufaifa = 7, .datum = day(2019, 2, 1)},
        {.racun = "2911", .duguje = "100.00", .ufaifa = 7, .datum = day(2019, 2, 2)},
        {.racun = "1311", .duguje = "100.00", .ufaifa = 7, .datum = day(2019, 2, 3)},
        {.racun = "2811", .duguje = "8.00", .ufaifa = 7, .datum = day(2018, 12, 1)}},
       "992.00",
       day(2018, 12, 1)},
      {"a credit alone: no payment date",
       {.broj = 8, .svota = "50.00"},
       {{.racun = "2211", .potrazuje = "50.00", .ufaifa = 8, .datum = day(2019, 3, 3)}},
       "50.00",
       {}},
  };
  // In the case with two books, 20.00 of book 0 and 5.00 of book 1 leave 75.00, and the 10.00 of
  // book 2 is ignored. The date is 2 June, the later of the two that count, although the 1 June
  // posting is entered after it. In the case of accounts only the 8.00 on 2811 counts, which
  // leaves 992.00 and takes the earliest date of all.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // New books per case, since the cases reuse invoice numbers and a posting left behind would
    // pay the next invoice.
    knjige b;
    const uint32_t recno = b.invoice(r.invoice);
    // What the book held before: the recompute replaces it.
    auto before = b.ws().tables.kur().table()->read(recno);
    // Neither value is expected by any case, so a field that the recompute skipped cannot pass by
    // accident. Cases without a payment date also prove that the old date is cleared.
    ASSERT_TRUE(before->set_number("aldo", amount("999.99")).ok());
    ASSERT_TRUE(before->set_date("plado", day(2000, 1, 1)).ok());
    ASSERT_TRUE(b.ws().tables.kur().table()->write(*before).ok());
    for (const stavka& s : r.postings) b.posting(s);
    ASSERT_TRUE(invoices::preracunaj_zatvaranje(b.ws(), recno).ok());
    auto rec = b.ws().tables.get("kur")->read(recno);
    EXPECT_EQ(rec->number("aldo"), amount(r.aldo));
    EXPECT_EQ(rec->day("plado"), r.plado);
  }
}

TEST(preracun, the_closing_recompute_writes_the_local_copy_alone_and_skips_what_is_gone) {
  knjige b(true);
  const uint32_t recno = b.invoice({.broj = 3, .svota = "200.00"}, "KZ");
  b.posting({.racun = "2211", .duguje = "50.00", .ufaifa = 3, .datum = day(2019, 7, 7)});
  // Read before the recompute, so the later check compares with what the shared book really held
  // and assumes no starting value.
  const auto shared_before = b.shared_book()["KZ"].number("aldo");
  ASSERT_TRUE(invoices::preracunaj_zatvaranje(b.ws(), recno).ok());
  auto rec = b.ws().tables.get("kur")->read(recno);
  EXPECT_EQ(rec->number("aldo"), amount("150.00"));
  EXPECT_EQ(rec->day("plado"), day(2019, 7, 7));
  EXPECT_EQ(b.shared_book()["KZ"].number("aldo"), shared_before);
  // No current row (the edit moved the invoice away), or one past the end.
  EXPECT_TRUE(invoices::preracunaj_zatvaranje(b.ws(), 0).ok());
  // The book holds one invoice, so this number lies past its end. Both calls must report success,
  // as a record that is gone is no error when the window closes.
  EXPECT_TRUE(invoices::preracunaj_zatvaranje(b.ws(), recno + 5).ok());
}

// The button "ulazni računi" opens the default plan's line files, built from
// the chart at their first opening; without a default plan it opens none.
TEST(preracun, the_menu_button_opens_the_default_plans_line_files) {
  knjige b;
  // Captured by reference in the window declared next, and used by both prepare calls, so it must
  // live through the whole test.
  invoices::neplaceni_racuni neplaceni;
  b.ws().windows.declare(
      {.name = "kur", .prepare = [&neplaceni](app::workspace& ws, app::preparing& p) {
         invoices::pripremi_kur(ws, p, neplaceni);
       }});
  // The line files are built from the chart of accounts, so the chart needs an account before a
  // window is prepared.
  auto kpl = b.ws().tables.get("kpl");
  auto konto = kpl->blank();
  ASSERT_TRUE(konto.set_text("racun", "4221").ok());
  ASSERT_TRUE(kpl->append(konto).ok());
  // The result can fail or succeed without a plan, hence the two checks and the double
  // dereference. On either it returns 0 after a recorded failure.
  auto novi = [&](const char* naziv) {
    auto n = plan::novi_plan(b.ws(), {day(2019, 1, 2), naziv, 3});
    EXPECT_TRUE(n.ok() && *n);
    return n.ok() && *n ? **n : 0;
  };
  const uint32_t prvi = novi("prvi");
  // The first plan is deleted before the window is prepared, so at that moment there is no default
  // plan. The prepare must still finish without a message.
  ASSERT_TRUE(plan::brisi(b.ws(), prvi).ok());
  EXPECT_TRUE(app::prepare(b.ws(), "kur", {}).messages.empty());

  const uint32_t drugi = novi("drugi");
  ASSERT_TRUE(app::prepare(b.ws(), "kur", {}).messages.empty());
  // Read back for codefpl, the code from which the path of the plan's files is formed.
  auto z = plan::procitaj(b.ws(), drugi);
  ASSERT_TRUE(z.ok());
  auto path = plan::putanja(b.ws(), plan::vrsta::rashodi, z->codefpl);
  ASSERT_TRUE(path.ok());
  EXPECT_TRUE(b.ws().env().exists(*path));
  // The deleted plan, once the default, got no files.
  auto stari = plan::putanja(b.ws(), plan::vrsta::rashodi,
                             b.ws().tables.get("fpl")->read(prvi)->text("codefpl"));
  ASSERT_TRUE(stari.ok());
  EXPECT_FALSE(b.ws().env().exists(*stari));
}
