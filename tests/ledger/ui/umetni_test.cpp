/*
 * Checks the window that fills a voucher with postings from a bank statement or a cash register
 * workbook. Two tests go the whole way from the grid's "umetni" button, with `pressing` standing
 * in for the user, and look for the new rows in the grid. Two others build the window directly
 * over an opened voucher, to see a locked voucher and unreadable files refused. The file dialog is
 * replaced throughout those four by a function that returns the path, so no test waits for a
 * choice.
 */
#include "ledger/ui/umetni.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <set>

#include "../izvod_fixture.h"
#include "ledger/promet.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/register.h"
#include "support/blagajna_workbooks.h"
#include "support/table_bytes.h"
#include "ui_support.h"

using ledger_ui_testing::book;
using ledger_ui_testing::posting_grid;
using ledger_ui_testing::recorder;

namespace {

// The grid's "umetni" opens the window with a chooser that answers `file`
// (keeping the filter it was asked with) and presses `button` at once: the
// window closes, saying nothing.
void pressing(app::workspace& ws, const char* button, const std::string& file,
              std::string& filter) {
  // `button` and `file` are captured by value but `filter` by reference, so the caller's string
  // must still exist when the grid opens the window, which happens after this function has
  // returned.
  ws.windows.replace(ledger::ui::prozor_nad_prometom_name("umetni"),
                     [button, file, &filter](QWidget* parent, app::workspace& w,
                                             const ledger::ui::kontekst_prometa& k) {
                       recorder m;
                       ledger::ui::umetni window(w, k, m, parent,
                                                 [&](const std::string&, const std::string& f) {
                                                   filter = f;
                                                   return std::optional<std::string>(file);
                                                 });
                       // Shown before the click, since a window never shown would pass the check
                       // for being closed without having closed.
                       window.show();
                       window.button(button)->click();
                       EXPECT_FALSE(window.isVisible());
                       EXPECT_TRUE(m.quiet());
                     });
}

}  // namespace

TEST(umetni, the_grids_umetni_opens_the_window_with_its_nine_buttons) {
  book b;
  auto& ws = b.w();
  // Registers the real windows; the tests that call `pressing` put their own in place of "umetni"
  // instead.
  ledger::ui::declare_windows(ws.windows);
  auto h = b.voucher(1, 1);
  recorder messages;
  auto g = posting_grid(ws, h, messages);
  std::vector<std::string> captions;
  bool seen = false;
  ledger_ui_testing::when_open<ledger::ui::umetni>([&](ledger::ui::umetni* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), QString("umetni iz..."));
    for (auto* button : w->findChildren<QPushButton*>()) {
      EXPECT_TRUE(button->isEnabled());
      captions.push_back(button->text().toStdString());
    }
    // Escape closes the window from inside the handler, and with that lets the grid's click below
    // return.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  g->button("umetni")->click();
  EXPECT_TRUE(seen);
  // The captions are compared exactly and in order, down to the space that ends "blagajna ".
  EXPECT_EQ(captions,
            (std::vector<std::string>{
                "umetni izvod iz TXT", "blagajna ", "blagajna 2", "plaće - obračun",
                "plaće - isplate", "osnovna sredstva - amortizacija", "osnovna sredstva - rashod",
                "sitni inventar - rashod", "umetni promet blagajne iz Excela"}));
  EXPECT_TRUE(messages.infos.empty());
}

TEST(umetni, a_statement_chosen_in_the_window_shows_in_the_grid) {
  book b;
  auto& ws = b.w();
  auto h = b.voucher(1, 1);
  // A posting made beforehand: it keeps row 0 of the grid, and the statement's rows must come
  // after it.
  b.posting(h.codedok, "4000", "10", "0");
  const std::string folder = ws.settings.korputbaze + "/izvodi";
  ASSERT_TRUE(ws.env().make_dirs(folder).ok());
  const std::string file = folder + "/izvod.zap";
  using namespace izvod_testing;
  // One header record and two entries. The amount is given as whole part and decimals, so
  // "0000000000012" with "34" is 12,34 and "0000000000100" with "00" is 100,00.
  ASSERT_TRUE(
      ws.env()
          .write_file_atomic(
              file, spoji({zaglavlje("007").l,
                           promet("10", "", "DOBAVLJA^", "20260105", "0000000000012", "34").l,
                           promet("20", "", "KUPAC", "20260106", "0000000000100", "00").l}))
          .ok());
  std::string filter;
  // Nothing is pressed yet: this only registers the window, and the click on the grid's own button
  // sets it off.
  pressing(ws, "umetni izvod iz TXT", file, filter);
  recorder messages;
  auto g = posting_grid(ws, h, messages);
  g->button("umetni")->click();
  // Runs the event loop briefly, so that a refresh still queued after the insertion is done before
  // the rows are counted.
  QTest::qWait(5);
  EXPECT_EQ(filter, "izvod (*.zap)");
  // The folder of the chosen file is remembered in the settings, with a slash at its end.
  EXPECT_EQ(ws.settings.korpathizvodi, folder + "/");
  ASSERT_EQ(g->grid()->model()->rowCount(), 4);
  auto* m = g->grid()->model();
  auto cell = [&](int row, ledger::stupac c) {
    return m->data(m->index(row, ledger::indeks(c)), Qt::DisplayRole).toString();
  };
  // Row 1 gathers the whole statement, 100,00 debit from the "20" entry and 12,34 credit from the
  // "10" entry. Rows 2 and 3 carry the same amounts one by one on the opposite sides, so the three
  // rows balance at 112,34.
  EXPECT_EQ(cell(1, ledger::stupac::racun), QString("11121"));
  EXPECT_EQ(cell(1, ledger::stupac::duguje), QString("100,00"));
  EXPECT_EQ(cell(1, ledger::stupac::potrazuje), QString("12,34"));
  EXPECT_EQ(cell(2, ledger::stupac::duguje), QString("12,34"));
  EXPECT_EQ(cell(3, ledger::stupac::potrazuje), QString("100,00"));
  EXPECT_TRUE(messages.quiet());
}

TEST(umetni, a_cash_register_workbook_chosen_in_the_window_shows_in_the_grid) {
  const auto& workbooks = testing_support::blagajna_workbooks::made();
  book b;
  auto& ws = b.w();
  auto h = b.voucher(1, 1);
  b.posting(h.codedok, "4000", "10", "0");
  b.posting(h.codedok, "4001", "0", "10");
  const std::string file = workbooks.path("ukupno", "xls");
  std::string filter;
  pressing(ws, "umetni promet blagajne iz Excela", file, filter);
  recorder messages;
  auto g = posting_grid(ws, h, messages);
  g->button("umetni")->click();
  QTest::qWait(5);
  // The voucher's first line is the current one.
  EXPECT_EQ(g->grid()->currentIndex().row(), 0);
  EXPECT_EQ(filter, "radna knjiga (*.xls *.xlsx *.xlsm)");
  EXPECT_EQ(ws.settings.kordirblex, workbooks.folder() + "/");
  // The postings typed before and two rows of four postings.
  auto* m = g->grid()->model();
  ASSERT_EQ(m->rowCount(), 10);
  auto cell = [&](int row, ledger::stupac c) {
    return m->data(m->index(row, ledger::indeks(c)), Qt::DisplayRole).toString();
  };
  // A multiset, because the check does not depend on the order of the rows yet must notice a
  // posting inserted twice, which a plain set would hide.
  std::multiset<std::string> seen;
  for (int r = 0; r < m->rowCount(); ++r)
    seen.insert(cell(r, ledger::stupac::racun).toStdString() + " " +
                cell(r, ledger::stupac::duguje).toStdString() + " " +
                cell(r, ledger::stupac::potrazuje).toStdString());
  // Each amount makes four postings: 1020 debit, 7500 credit, 1009 debit and 1020 credit, the
  // unused side showing "0,00". Account 1020 thus comes out even for each amount.
  for (const char* iznos : {"123,45", "7,50"}) {
    EXPECT_EQ(seen.count(std::string("1020 ") + iznos + " 0,00"), 1u) << iznos;
    EXPECT_EQ(seen.count(std::string("7500 0,00 ") + iznos), 1u) << iznos;
    EXPECT_EQ(seen.count(std::string("1009 ") + iznos + " 0,00"), 1u) << iznos;
    EXPECT_EQ(seen.count(std::string("1020 0,00 ") + iznos), 1u) << iznos;
  }
  EXPECT_TRUE(messages.quiet());
}

TEST(umetni, a_locked_voucher_refuses_the_statement_and_the_workbook_and_the_window_closes) {
  book b;
  auto& ws = b.w();
  auto h = b.voucher(1, 1);
  ASSERT_TRUE(ws.tables.get("tem")
                  ->update(h.recno, [](auto& r) { return r.set_flag("lokot", true); })
                  .ok());
  // Opened only after the flag is written, so that the voucher handed to the window already
  // carries the lock.
  auto o = ledger::otvori(ws, h.recno);
  ASSERT_TRUE(o.ok());
  ledger::ui::kontekst_prometa k;
  k.temeljnica = *o;
  for (const char* caption : {"umetni izvod iz TXT", "umetni promet blagajne iz Excela"}) {
    SCOPED_TRACE(caption);
    recorder m;
    bool asked = false;
    ledger::ui::umetni window(ws, k, m, nullptr, [&](const std::string&, const std::string&) {
      asked = true;
      return std::optional<std::string>();
    });
    window.show();
    window.button(caption)->click();
    // The lock is looked at before the file is asked for, so the user does not choose one in vain.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(window.isVisible());
    // The refusal is an information message, not a stop, unlike the unreadable files in the next
    // test.
    EXPECT_EQ(m.infos, std::vector<std::string>{"Temeljnica je zaključana"});
  }
}

TEST(umetni, a_statement_or_workbook_it_cannot_read_is_told_and_the_voucher_stays_as_it_was) {
  book b;
  auto& ws = b.w();
  auto h = b.voucher(1, 1);
  b.posting(h.codedok, "4000", "10", "0");
  // A line with neither account nor amounts. It has to survive as well, so a refused file must not
  // lead to empty lines being cleared away.
  b.posting(h.codedok, "", "0", "0");
  using namespace izvod_testing;
  const std::string izvod =
      spoji({zaglavlje("007").l, promet("20", "", "KUPAC", "20260106", "0000000000100", "00").l});
  const std::string prekinut = b.dir.file("prekinut.zap"), eracun = b.dir.file("racun.zap"),
                    kasa = b.dir.file("kasa.xlsx");
  // A record takes 1000 characters and its line end two, so the second begins after 1002; cutting
  // at 1500 leaves 498 of it, the figure in the expected message.
  ASSERT_TRUE(ws.env().write_file_atomic(prekinut, izvod.substr(0, 1500)).ok());
  ASSERT_TRUE(ws.env()
                  .write_file_atomic(eracun,
                                     "<?xml version=\"1.0\"?><Invoice><cbc:ID>1</cbc:ID></Invoice>")
                  .ok());
  // The first four bytes are those of a ZIP archive, which is what an xlsx file is, but no archive
  // follows them.
  ASSERT_TRUE(ws.env().write_file_atomic(kasa, "PK\x03\x04 nije cijela").ok());
  const struct {
    const char* button;
    std::string file, poruka;
  } slucajevi[] = {
      {"umetni izvod iz TXT", prekinut,
       "Datoteka prekinut.zap nije cijeli izvod banke: zadnji redak (2) ima 498 od 1000 znakova "
       "zapisa. Datoteka je prekinuta; zatražite je ponovo od banke. Ništa nije upisano."},
      {"umetni izvod iz TXT", eracun,
       "Datoteka racun.zap nije izvod banke nego XML dokument (na primjer e-račun). Izvod je "
       "tekst sa zapisima od 1000 znakova u retku. Ništa nije upisano."},
      {"umetni promet blagajne iz Excela", kasa,
       "Datoteka kasa.xlsx nije cijela radna knjiga: arhiva je prekinuta ili oštećena. Spremite "
       "je ponovo iz programa blagajne. Ništa nije upisano."},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.file);
    // Taken before the voucher is opened, so the comparison at the end covers the opening as well
    // as the refused insertion.
    const auto prije = testing_support::table_bytes({b.dir.path()});
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(prije.empty());
    auto o = ledger::otvori(ws, h.recno);
    ASSERT_TRUE(o.ok());
    ledger::ui::kontekst_prometa k;
    k.temeljnica = *o;
    recorder m;
    ledger::ui::umetni window(ws, k, m, nullptr, [&](const std::string&, const std::string&) {
      return std::optional<std::string>(c.file);
    });
    window.show();
    window.button(c.button)->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m.stops, std::vector<std::string>{c.poruka});
    EXPECT_TRUE(m.errors.empty());
    auto lines = ledger::read_voucher(ws, h.codedok);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->size(), 2u);
    // Comparing the bytes also catches a change that keeps the number of lines at two. EXPECT_TRUE
    // over == keeps a failure from printing whole tables.
    EXPECT_TRUE(testing_support::table_bytes({b.dir.path()}) == prije);
  }
}
