/*
 * Tests the helpers behind the invoice entry windows: the check of cost lines against the amount,
 * the labels beside a line's codes, the pickers and the trace log. Invoice values live in a `kur`
 * working copy that each test fills in memory and hands to the function under test. Where tables
 * or settings are needed, a fresh `knjige` supplies the workspace, so no rows carry over between
 * tests.
 */
#include "invoices/entry/unos.h"

#include <gtest/gtest.h>

#include <tuple>

#include "app/errors.h"
#include "fixture.h"
#include "invoices/books/zapisi.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

TEST(unos, the_cost_lines_are_checked_against_the_invoice_amount) {
  const std::string warn = invoices::kontiranje_ne_odgovara;
  struct row {
    const char* name;
    const char* svota;
    std::vector<std::tuple<size_t, const char*, const char*>> lines;  // line, net, VAT
    // `before` is the box as the check finds it and `after` as it must leave it. Both are needed
    // because two cases keep the earlier visibility: 100.00 with a line of -60.00 and -40.00 sums
    // to 0, which sets the text but leaves `vidljivo` alone.
    invoices::upozorenje before, after;
  } rows[] = {
      {"nothing typed leaves the box hidden", "0", {}, {}, {}},
      {"nothing typed leaves a shown box as it was", "0", {}, {warn, true}, {warn, true}},
      {"an amount without lines warns", "100.00", {}, {}, {warn, true}},
      {"net and VAT adding up hide and empty the box",
       "100.00",
       {{0, "80.00", "20.00"}},
       {warn, true},
       {}},
      {"lines adding up to more warn",
       "100.00",
       {{0, "150.00", "0"}, {1, "40.00", "10.00"}},
       {},
       {warn, true}},
      {"lines 10 and 12 count",
       "100.00",
       {{9, "80.00", "0"}, {11, "0", "20.00"}},
       {warn, true},
       {}},
      // The amount and the lines cancel out: the text is set, the box is
      // neither shown nor hidden by the check.
      {"amount and lines summing to 0 keep the box hidden",
       "100.00",
       {{0, "-60.00", "-40.00"}},
       {},
       {warn, false}},
      {"amount and lines summing to 0 keep the box shown",
       "100.00",
       {{0, "-60.00", "-40.00"}},
       {"", true},
       {warn, true}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new working copy for each row, or the lines of earlier rows would add to this one's sum.
    invoices::kur m;
    m.svotaufa = amount(r.svota);
    for (const auto& [line, net, vat] : r.lines) {
      m.linije[line].iznos = amount(net);
      m.linije[line].iznospdv = amount(vat);
    }
    const invoices::upozorenje out = invoices::provjerikontiranje(m, r.before);
    EXPECT_EQ(out.tekst, r.after.tekst);
    EXPECT_EQ(out.vidljivo, r.after.vidljivo);
  }
}

TEST(unos, the_labels_name_the_codes_of_the_current_line) {
  knjige b;
  auto add = [&](const char* alias, std::vector<std::pair<const char*, const char*>> fields) {
    auto t = b.ws().tables.get(alias);
    auto r = t->blank();
    // A failed ASSERT returns from the lambda only, so the test itself carries on; the lambda must
    // also return void for the macro to compile.
    for (const auto& [f, v] : fields) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
    ASSERT_TRUE(t->append(r).ok());
  };
  add("oje", {{"soje", "10"}, {"poje", "Kuhinja"}});
  add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
  add("kpl", {{"racun", "42211"}, {"imerac", "Uredska oprema"}});
  add("kpl", {{"racun", "22411"}, {"imerac", "Dobavljači"}});
  add("poz", {{"pozicija", "P0"}, {"imepoz", "Oprema"}});
  invoices::kur m;
  m.linije[0].soje = "1";
  // Filled by member order: unit, debit account, credit account, position, then the rest empty.
  // Swapping string members in the struct would still compile but put the codes in the wrong
  // places.
  m.linije[9] = {"10", "42211", "22411", "P0", {}, {}, {}, {}, {}, {}, {}};
  // The line number counts from 1, so 10 reads `linije[9]`.
  auto ten = invoices::osvjezi(b.ws(), m, 10);
  ASSERT_TRUE(ten.has_value());
  EXPECT_EQ(ten->jedinica, "Kuhinja");
  EXPECT_EQ(ten->duguje, "Uredska oprema");
  EXPECT_EQ(ten->potrazuje, "Dobavljači");
  EXPECT_EQ(ten->pozicija, "Oprema");
  auto one = invoices::osvjezi(b.ws(), m, 1);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->jedinica, "Uprava");
  // Numbers outside 1 to 12 give an empty result.
  EXPECT_FALSE(invoices::osvjezi(b.ws(), m, 0).has_value());
  EXPECT_FALSE(invoices::osvjezi(b.ws(), m, 13).has_value());
}

// The pickers of the two entry windows: the new window reads its kinds plus
// 1000, the edit window its own; the choice lands in the working copy.
TEST(unos, the_pickers_write_the_choice_into_the_working_copy) {
  knjige b;
  b.partner("15", "Zagrebački holding", {{"komitent1", "podružnica"}});
  // The picker captures these by reference: each row sets `answer` before the call and reads back
  // what was asked after it.
  std::string answer;
  int asked_kind = 0, asked_tail = 0;
  ledger::birac picker = [&](app::workspace&, const app::pick_request& r) {
    asked_kind = r.kind;
    asked_tail = r.komizboroibiban;
    return std::optional<app::pick_answer>({answer, ""});
  };
  struct row {
    const char* name;
    bool new_window;
    int john, asked;
    std::string answer;
    std::string invoices::kur_linija::*field;  // nullptr: the supplier
    size_t line;
    bool focus_on_supplier;
  } rows[] = {
      {"supplier of the new window", true, 9, 1009, "15", nullptr, 0, true},
      {"debit account of line 1", true, 11, 1011, "42211", &invoices::kur_linija::racund, 0, false},
      {"debit account of line 12", true, 2022, 3022, "42219", &invoices::kur_linija::racund, 11,
       false},
      {"unit of line 1 is soje", true, 21, 1021, "1", &invoices::kur_linija::soje, 0, false},
      {"credit account of line 10, edit window", false, 2040, 2040, "22411",
       &invoices::kur_linija::racunp, 9, false},
      {"position of line 3, edit window", false, 43, 43, "P0", &invoices::kur_linija::poz, 2,
       false},
      {"supplier of the edit window", false, 9, 9, "15", nullptr, 0, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    invoices::kur m;
    answer = r.answer;
    // Stays false for the edit window, whose result is not asked about focus; its supplier row
    // therefore expects false.
    bool focus = false;
    if (r.new_window) {
      auto f = invoices::trazi2_novog(b.ws(), r.john, m, picker, 1);
      ASSERT_TRUE(f.ok());
      EXPECT_TRUE(f->izabrano);
      focus = f->na_dobavljaca;
    } else {
      auto f = invoices::trazi2_izmjene(b.ws(), r.john, m, picker, 2);
      ASSERT_TRUE(f.ok());
      EXPECT_TRUE(f->izabrano);
    }
    EXPECT_EQ(asked_kind, r.asked);
    // The window's option "naziv+oib" / "naziv+iban" goes to the picker.
    EXPECT_EQ(asked_tail, r.new_window ? 1 : 2);
    EXPECT_EQ(focus, r.focus_on_supplier);
    if (r.field) {
      EXPECT_EQ(m.linije[r.line].*(r.field), r.answer);
      EXPECT_TRUE(m.skom.empty());
    } else {
      EXPECT_EQ(m.skom, "15");
      // The picker hands back only the code 15, so the name must come from the partner's row, with
      // `komitent1` added between slashes.
      EXPECT_EQ(m.komitent, "Zagrebački holding /podružnica/");
    }
  }
  // Closed without a choice: the working copy keeps what it had.
  invoices::kur m;
  // A supplier set beforehand shows whether the empty answer overwrites it.
  m.skom = "3";
  answer = "";
  auto none = invoices::trazi2_novog(b.ws(), 9, m, picker, 1);
  // Closing the picker is not an error: the call succeeds and only `izabrano` tells that nothing
  // was chosen.
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->izabrano);
  EXPECT_EQ(m.skom, "3");
}

TEST(unos, the_trace_lines_go_to_the_days_error_log_only_when_asked_for) {
  knjige b;
  app::workspace& ws = b.ws();
  const std::string log = app::error_log_path(ws.program_dir(), ws.env().now().day);
  ws.procedura = "KUR.novi.1.";
  // With the setting still off, the call succeeds without writing the line.
  ASSERT_TRUE(invoices::zapisi(ws, amount("125.50")).ok());
  // The log may be absent or hold other entries, so the test looks for the breadcrumb, and reads
  // the file only if it exists.
  EXPECT_FALSE(ws.env().exists(log) &&
               ws.env().read_file(log)->find("KUR.novi.1.") != std::string::npos);
  ws.settings.korzapisi = true;
  ASSERT_TRUE(invoices::zapisi(ws, amount("125.50")).ok());
  auto text = ws.env().read_file(log);
  ASSERT_TRUE(text.ok());
  // The time, ".", the breadcrumb (which ends in its own "."), "." and the amount.
  EXPECT_NE(text->find(".KUR.novi.1..125.50"), std::string::npos) << *text;
}
