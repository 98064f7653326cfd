/*
 * Walks through the incoming-invoice book as a user would: log in at the main menu, open the book,
 * switch to book 2, find an invoice by number, tick it as paid, type a note and look at its
 * postings. Windows open inside one another, so the callbacks are nested and each is set just
 * before the key or click that opens its window. Invoice 7 of book 2 carries the story: its
 * balance starts at 500 and must be 0 at the end. Stored records are read back beside the grid, so
 * display and data are checked together.
 */
#include "invoices/ui/kur.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/verudidiv_.h"
#include "invoices/ui/register.h"
#include "invoices/ui/trazikur.h"
#include "ledger/ui/promet2.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/settle.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::message_recorder;
using testing_support::settle;
using testing_support::when_open;

namespace {

// Fixes the year to 2019, the same as `korgodina`. The result is dereferenced unchecked, so month
// and day must form a real date.
platform::date day(int m, int d) { return *platform::date::from_ymd(2019, m, d); }

// The settings start the window in book 1, so the later switch to book 2 is a visible change, and
// sort it by ascending number.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korsaldokur = 1;
    ws->settings.korvrstakur = 1;
    ws->settings.korporkur = 7;  // number, ascending
  }
  // The number also serves as the day in March, so it must lie between 1 and 31: number 7 is dated
  // 7 March 2019. The key joins book and number, as in "K2-7".
  uint32_t invoice(int64_t knjiga, int64_t broj, const char* svota, const char* komitent) {
    auto r = ws->tables.kur().table()->blank();
    EXPECT_TRUE(
        r.set_text("codekur", "K" + std::to_string(knjiga) + "-" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkur", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaufa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("komitent", komitent).ok());
    EXPECT_TRUE(r.set_date("datumufa", day(3, static_cast<int>(broj))).ok());
    auto n = ws->tables.kur().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }
  // Ties the posting to its invoice by number and book together, not by the invoice's key. The
  // posting's own key is book times 100 plus number, so book 2, number 7 gives "P207"; keys stay
  // distinct while numbers are below 100.
  void payment(int64_t knjiga, int64_t broj, const char* duguje, platform::date d) {
    auto r = ws->tables.promet().table()->blank();
    EXPECT_TRUE(r.set_text("codepro", "P" + std::to_string(knjiga * 100 + broj)).ok());
    EXPECT_TRUE(r.set_text("racun", "2211").ok());
    EXPECT_TRUE(r.set_number("duguje", amount(duguje)).ok());
    EXPECT_TRUE(r.set_number("ufaifa", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_date("datum", d).ok());
    EXPECT_TRUE(ws->tables.promet().insert(r).ok());
  }
  invoices::kur read(uint32_t recno) {
    return *invoices::procitaj_kur(*ws->tables.get("kur"), recno);
  }
};

// Takes a row position, unlike a record number; after a change that may reorder the grid, ask
// row_of() for the row first.
QString cell(invoices::ui::kur* w, int row, int column) {
  return w->model()->data(w->model()->index(row, column), Qt::DisplayRole).toString();
}

}  // namespace

TEST(kur_window, from_the_main_menu_to_book_2_a_number_found_ticked_paid_and_its_postings) {
  book f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  f.invoice(1, 1, "100.00", "Prvi");
  f.invoice(2, 3, "300.00", "Treći");
  // This record number is kept because the rest of the test follows this invoice through row
  // changes.
  const uint32_t seven = f.invoice(2, 7, "700.00", "Sedmi");
  f.invoice(2, 9, "900.00", "Deveti");
  // Leaves 700 - 200 = 500 open, and its date, 2 April, must appear as the payment date.
  f.payment(2, 7, "200.00", day(4, 2));
  // Done before the menu's "kur" button is used, so the window it opens is known to the workspace.
  invoices::ui::declare_windows(ws.windows);

  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  ASSERT_TRUE(menu.button("kur")->isEnabled());

  bool seen = false;
  message_recorder messages;
  when_open<invoices::ui::kur>([&](invoices::ui::kur* w) {
    seen = true;
    // The window is created by the menu, so its recorder can be attached only now that it is open.
    // The menu keeps a separate one.
    w->set_messages(&messages);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("ulazni računi"));
    // Book 1 holds a single invoice; the other three are in book 2.
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->poredak()->currentText(), QString("7.redoslijed po broju knjige"));
    EXPECT_TRUE(w->button("novi")->isEnabled());
    EXPECT_FALSE(w->button("virmani")->isEnabled());

    // Book 2: its first invoice in the order shown becomes current.
    QTest::mouseClick(w->book_button(2), Qt::LeftButton);
    EXPECT_EQ(w->knjiga(), 2);
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(cell(w, 0, invoices::ui::kur::c_brojkur), QString("3"));
    EXPECT_EQ(f.read(w->current_recno()).brojkur, 3);
    // The balance the menu recomputed on opening, by `korsaldokur` 1.
    EXPECT_EQ(cell(w, 1, invoices::ui::kur::c_saldo), QString("500,00"));
    EXPECT_EQ(cell(w, 1, invoices::ui::kur::c_datum_placanja), QString("02.04.2019"));
    // The chosen book's button is marked by its colour alone, so the style sheet is searched for
    // both colour values.
    EXPECT_NE(w->book_button(2)->styleSheet().indexOf("255, 128, 64"), -1);
    EXPECT_NE(w->book_button(1)->styleSheet().indexOf("240, 240, 240"), -1);

    // "traži": number 7, F10.
    when_open<invoices::ui::trazikur>([&](invoices::ui::trazikur* d) {
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("upišite što želite pronaći"));
      // Selecting everything first makes the typed 7 replace whatever the box already holds.
      d->broj()->selectAll();
      QTest::keyClicks(d->broj(), "7");
      QTest::keyClick(d->broj(), Qt::Key_F10);
    });
    QTest::keyClick(w, Qt::Key_F3);
    // The search must land on the record itself, not merely on a row that shows a 7.
    EXPECT_EQ(w->current_recno(), seven);
    EXPECT_TRUE(messages.quiet()) << messages.all();

    // "plaćeno" ticked from the keyboard; the cursor stays in its column,
    // so the arrows lead on to the note, which is typed in place.
    const int row = w->model()->row_of(seven);
    const QModelIndex paid = w->model()->index(row, invoices::ui::kur::c_placeno);
    // The cell has to be checkable by the user, or the Space below would do nothing.
    EXPECT_TRUE(w->model()->flags(paid) & Qt::ItemIsUserCheckable);
    w->grid()->setCurrentIndex(paid);
    QTest::keyClick(w->grid(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(f.read(seven).placeno1);
    // The row is looked up again, because the grid may have been refreshed after the tick was
    // stored.
    const int now = w->model()->row_of(seven);
    EXPECT_EQ(w->model()
                  ->data(w->model()->index(now, invoices::ui::kur::c_placeno), Qt::CheckStateRole)
                  .toInt(),
              Qt::Checked);
    // If the refresh moved the cursor to another column, the two Right presses below would miss
    // the note.
    EXPECT_EQ(w->grid()->currentIndex().column(), invoices::ui::kur::c_placeno);
    QTest::keyClick(w->grid(), Qt::Key_Right);
    QTest::keyClick(w->grid(), Qt::Key_Right);
    ASSERT_EQ(w->grid()->currentIndex().column(), invoices::ui::kur::c_napomena);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(w->grid(), Qt::Key_H);
    auto* editor = w->grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "itno");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The note must be in the record after Return, without any separate save.
    EXPECT_EQ(f.read(seven).napomena1, "hitno");
    EXPECT_EQ(cell(w, w->model()->row_of(seven), invoices::ui::kur::c_napomena), QString("hitno"));

    // "promet": the invoice's postings; closing them works the balance
    // out again, now with the paid tick.
    bool postings = false;
    when_open<ledger::ui::promet2>([&](ledger::ui::promet2* p) {
      postings = true;
      EXPECT_EQ(p->redovi().size(), 1u);
      QTest::keyClick(p, Qt::Key_Escape);
    });
    // Makes the invoice current again, so that the button shows the postings of this one.
    w->idi(seven);
    QTest::mouseClick(w->button("promet"), Qt::LeftButton);
    EXPECT_TRUE(postings);
    // Before the tick the balance was 500; with the invoice marked as paid it is worked out as 0,
    // in the record and in the grid alike.
    EXPECT_EQ(f.read(seven).aldo, amount("0"));
    EXPECT_EQ(cell(w, w->model()->row_of(seven), invoices::ui::kur::c_saldo), QString("0,00"));
    EXPECT_TRUE(messages.quiet()) << messages.all();
    // Closes the book window the menu opened.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kur"), Qt::LeftButton);
  // Without this flag the test could pass with none of the checks in the callback having run.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();
  // The book shown stays chosen.
  EXPECT_EQ(ws.settings.korvrstakur, platform::decimal(2));
  // Read after the window has closed; both the entry into the book and the look at the postings
  // must have left a line.
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("ulazim u ULAZNI RAČUNI"), std::string::npos);
  EXPECT_NE(log.find("KUR.Pregled prometa ulazni račun 7 7 2"), std::string::npos) << log;
}
