// The import window's payroll, fixed-asset and small-inventory buttons:
// the takeover window takes its place, lists the other program's documents
// and writes the one chosen from the keyboard.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../sibling_fixture.h"
#include "ledger/promet.h"
#include "ledger/ui/popis_preuzimanja.h"
#include "ledger/ui/umetni.h"
#include "ui_support.h"

using ledger_ui_testing::book;
using ledger_ui_testing::recorder;

namespace {

// An empty voucher of 31 March 2026, opened and placed in the context that the import window
// needs. The folders of the other programs are left to each test, as they differ.
struct window_fixture {
  book b;
  ledger::tem h;
  ledger::ui::kontekst_prometa k;
  window_fixture() {
    h = b.voucher(1, 1, "opis", *platform::date::from_ymd(2026, 3, 31));
    auto o = ledger::otvori(b.w(), h.recno);
    EXPECT_TRUE(o.ok());
    k.temeljnica = *o;
  }
  // Gives the stored lines as account|debit|credit, such as "4311|12.50|0.00". Lines with both
  // amounts zero are left out, so the blank line of a newly opened voucher does not count and an
  // empty result means that nothing was taken over.
  std::vector<std::string> amounts() {
    auto lines = ledger::read_voucher(b.w(), h.codedok);
    EXPECT_TRUE(lines.ok());
    std::vector<std::string> out;
    for (const auto& l : *lines)
      if (!l.duguje.is_zero() || !l.potrazuje.is_zero())
        out.push_back(l.racun + "|" + l.duguje.to_string(2) + "|" + l.potrazuje.to_string(2));
    return out;
  }
};

}  // namespace

TEST(preuzimanja_window, a_depreciation_chosen_with_enter_is_posted_and_both_windows_close) {
  window_fixture f;
  auto& ws = f.b.w();
  const std::string dir = f.b.dir.file("osa");
  ws.settings.korputosa = dir;
  // The older document is stored first and the newer second, so the order of the shown list cannot
  // simply be that of the table.
  sibling_testing::make(dir + "/tem.dbf", "codedok C(10); datumtem D; imetem C(40)",
                        R"([{"codedok": "S1am", "datumtem": "2026-02-28", "imetem": "stara"},
                            {"codedok": "N1am", "datumtem": "2026-03-31", "imetem": "nova"}])");
  // Each document has one line with two accounts. The 99 belongs to the document not chosen and
  // must not reach the voucher.
  sibling_testing::make(dir + "/promet.dbf",
                        "codedok C(10); racun C(10); racun1 C(10); kol N(12,3); duguje N(15,5)",
                        R"([{"codedok": "N1am", "racun": "4311", "racun1": "0291", "kol": 1,
                             "duguje": 12.5},
                            {"codedok": "S1am", "racun": "4311", "racun1": "0291", "kol": 1,
                             "duguje": 99}])");
  recorder m;
  ledger::ui::umetni window(ws, f.k, m);
  window.show();
  std::vector<QString> rows;
  // Set before the button is clicked, because the list opens and closes within that click.
  ledger_ui_testing::when_open<ledger::ui::popis_preuzimanja>(
      [&](ledger::ui::popis_preuzimanja* d) {
        EXPECT_EQ(d->windowTitle(), QString("umetni amortizaciju"));
        // The import window is hidden while the list is shown, so the user has one of the two in
        // view.
        EXPECT_FALSE(window.isVisible());
        for (int i = 0; i < d->list()->rowCount(); ++i) rows.push_back(d->list()->item(i, 0)->text());
        // Enter goes to the list without a row being picked first, so it takes the one already
        // current, the newest document on top.
        QTest::keyClick(d->list(), Qt::Key_Return);
      });
  window.button("osnovna sredstva - amortizacija")->click();
  EXPECT_EQ(rows, (std::vector<QString>{"31/03/2026 nova", "28/02/2026 stara"}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(m.quiet());
  // The single line of 12.5 becomes two: a debit on racun and an equal credit on racun1, which
  // keeps the voucher balanced.
  EXPECT_EQ(f.amounts(), (std::vector<std::string>{"4311|12.50|0.00", "0291|0.00|12.50"}));
}

TEST(preuzimanja_window, a_payroll_folder_without_its_pay_lines_leaves_the_window_open) {
  window_fixture f;
  auto& ws = f.b.w();
  // The test puts no tables at this path, so there is nothing for the button to read.
  ws.settings.korputpl = f.b.dir.file("nema");
  recorder m;
  ledger::ui::umetni window(ws, f.k, m);
  window.show();
  window.button("plaće - obračun")->click();
  QTest::qWait(5);
  EXPECT_TRUE(window.isVisible());
  // No list may be left waiting for the user: with nothing to choose from, the import window stays
  // in front.
  EXPECT_EQ(qobject_cast<ledger::ui::popis_preuzimanja*>(QApplication::activeModalWidget()),
            nullptr);
  EXPECT_TRUE(f.amounts().empty());
  window.close();
}

// Opens the same list twice. The first time Esc must leave the voucher untouched, and the second
// time F10 takes the calculation over. The second half also shows that the refusal did not use the
// calculation up.
TEST(preuzimanja_window, the_payments_window_closed_with_esc_writes_nothing) {
  window_fixture f;
  auto& ws = f.b.w();
  const std::string dir = f.b.dir.file("do1");
  ws.settings.korputpl = dir;
  // The pay line is tied to its calculation by sobr "O1" and to its kind of payment by svp "1", so
  // both of the tables below need a record with the matching code.
  sibling_testing::make(dir + "/promet.dbf", "sobr C(10); svp C(10); neto N(12,2)",
                        R"([{"sobr": "O1", "svp": "1", "neto": 100}])");
  sibling_testing::make(dir + "/vp.dbf", "svp C(10); neto_o C(10)", R"([{"svp": "1"}])");
  sibling_testing::make(dir + "/obr.dbf",
                        "sobr C(10); imeobr C(40); datobr D; datisp D; isplatasa N(2,0); npsate L",
                        R"([{"sobr": "O1", "imeobr": "ožujak", "datobr": "2026-03-20",
                             "isplatasa": 2, "npsate": false}])");
  // The two accounts are read from the other program's settings file, not from this book. They
  // return in the last check as the debit and the credit side of the 100.
  sibling_testing::mem(dir + "/korisnik.mem", R"({"korkontoneto_p": "2311", "korkontoziro": "1111"})");
  recorder m;
  ledger::ui::umetni window(ws, f.k, m);
  window.show();
  ledger_ui_testing::when_open<ledger::ui::popis_preuzimanja>(
      [&](ledger::ui::popis_preuzimanja* d) {
        EXPECT_EQ(d->windowTitle(), QString("umetni isplatu"));
        EXPECT_EQ(d->list()->rowCount(), 1);
        QTest::keyClick(d, Qt::Key_Escape);
      });
  window.button("plaće - isplate")->click();
  EXPECT_TRUE(f.amounts().empty());
  // Again, and F10 takes the calculation over.
  window.show();
  // The second opening needs a callback of its own, again set before the click.
  ledger_ui_testing::when_open<ledger::ui::popis_preuzimanja>(
      [&](ledger::ui::popis_preuzimanja* d) { QTest::keyClick(d, Qt::Key_F10); });
  window.button("plaće - isplate")->click();
  EXPECT_TRUE(m.quiet());
  // Exactly one pair of lines: had the Esc run written anything, the amounts would stand here
  // twice.
  EXPECT_EQ(f.amounts(), (std::vector<std::string>{"2311|100.00|0.00", "1111|0.00|100.00"}));
}
