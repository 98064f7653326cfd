/*
 * Drives the statements window as a user would: typing in its boxes, editing its grid and pressing
 * its buttons. The fixture holds two customers, one with an invoice before 30.06.2019 and one with
 * an invoice after it, so moving the date changes one amount and leaves the other. The list is
 * computed first and handed to the window; from then on the tests read rows, settings and title
 * back from it. Message boxes and the viewer are replaced by recorders, so errors and opened files
 * can be checked without a dialog.
 */
#include "invoices/statements/ui/kopodob.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/ui/bound_controls.h"
#include "invoices/statements/iis.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::day;
using testing_support::message_recorder;
using testing_support::recording_viewer;

namespace {

// Customer 5 owes 700 from March, customer 6 owes 90 from August. Both invoices are entered in the
// book and posted to the ledger with the same amount and date, so the two sources differ only once
// a date cuts one off.
struct kupci : testing_support::dataset_fixture {
  kupci() {
    ws->settings.korgodina = "2019";
    ws->settings.korputlane = dir.file("nema");
    ws->settings.korputpredlane = dir.file("nema");
    ws->settings.korsaldokir = platform::decimal(2);
    partner("5", "Kupac");
    partner("6", "Drugi");
    invoice(1, "5", "700", day(2019, 3, 1));
    invoice(2, "6", "90", day(2019, 8, 1));
    posting("5", 1, "700", day(2019, 3, 1));
    posting("6", 2, "90", day(2019, 8, 1));
  }
  void partner(const char* skom, const char* name) {
    auto t = ws->tables.get("kom");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("komitent", name).ok());
    EXPECT_TRUE(t->append(r).ok());
  }
  // The due date is set to the invoice date, so it is neither empty nor early and the reminders
  // have nothing to mend.
  void invoice(int64_t broj, const char* skom, const char* svota, platform::date d) {
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(r.set_text("codekir", "I" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_date("datumifa", d).ok());
    EXPECT_TRUE(r.set_date("valuta", d).ok());
    EXPECT_TRUE(ws->tables.kir().insert(r).ok());
  }
  void posting(const char* skom, int64_t ifaufa, const char* debit, platform::date d) {
    auto r = ws->tables.promet().table()->blank();
    // The counter is static and runs on through all tests of the process, so posting codes do not
    // repeat, but a test cannot count on starting at P1.
    static int n = 0;
    EXPECT_TRUE(r.set_text("codepro", "P" + std::to_string(++n)).ok());
    EXPECT_TRUE(r.set_text("racun", "1200").ok());
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_number("duguje", amount(debit)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", platform::decimal(ifaufa)).ok());
    EXPECT_TRUE(r.set_date("datum", d).ok());
    EXPECT_TRUE(ws->tables.promet().insert(r).ok());
  }
};

// Types into a box and then leaves it, since the window is expected to act when the focus goes.
// Selecting the old text first makes the typing replace it. The events are processed after both
// focus changes, so the effects are in place on return.
void leave(QLineEdit* box, const QString& text, QWidget* next) {
  box->setFocus();
  QApplication::processEvents();
  box->selectAll();
  QTest::keyClicks(box, text);
  next->setFocus();
  QApplication::processEvents();
}

}  // namespace

// The customers' window: a changed date works the amounts out again and
// ticks by the threshold, an unchanged one does nothing, a new threshold
// ticks again; the print button writes the letters and opens them.
TEST(kopodob_window, the_date_and_threshold_boxes_and_the_print) {
  kupci f;
  // Set before the list is computed and the window is built, because ticking goes by this
  // threshold.
  f.ws->settings.koropominiz = amount("500");
  auto list = invoices::iis_za_kupce(*f.ws);
  ASSERT_TRUE(list.ok());
  message_recorder boxes;
  recording_viewer viewer;
  platform::date datum_ios = f.ws->env().now().day;
  invoices::ui::kopodob w(*f.ws, boxes, viewer, invoices::vrsta_izvoda::kupci,
                          std::move(list->redovi), list->tekuci, datum_ios);
  w.show();
  // Qt gives keyboard focus to widgets of the active window, and leave() relies on focus changes.
  QApplication::setActiveWindow(&w);
  ASSERT_EQ(w.rows().size(), 2u);
  EXPECT_EQ(w.rows()[1].iznos.to_string(2), "90.00");  // the book's rule: up to 31.12.9999

  // The posting of 1 August falls after this date, so customer 6 drops from 90 to 0 while customer
  // 5 keeps 700; with a threshold of 500 one row stays ticked.
  leave(w.date(), QString::fromStdString(day(2019, 6, 30).to_string()), w.grid());
  EXPECT_EQ(f.ws->settings.kordatdo, day(2019, 6, 30));
  EXPECT_EQ(w.rows()[0].iznos.to_string(2), "700.00");
  EXPECT_EQ(w.rows()[1].iznos.to_string(2), "0.00");
  EXPECT_TRUE(w.rows()[0].dali);
  EXPECT_FALSE(w.rows()[1].dali);

  // Typed over in the list: an unchanged date keeps it, a new threshold
  // ticks by it.
  ASSERT_TRUE(w.grid()->model()->setData(w.grid()->model()->index(1, 2), "1.000,00"));
  // Working the amounts out again would bring customer 6 back to 0.00, so the surviving 1000.00
  // shows that nothing was recomputed.
  leave(w.date(), QString::fromStdString(day(2019, 6, 30).to_string()), w.grid());
  EXPECT_EQ(w.rows()[1].iznos.to_string(2), "1000.00");
  // 700 is below 800 and loses its tick, the typed 1000 gains one, and the grid moves to row 1 as
  // the first ticked row.
  leave(w.threshold(), "800", w.grid());
  EXPECT_FALSE(w.rows()[0].dali);
  EXPECT_TRUE(w.rows()[1].dali);
  EXPECT_EQ(w.grid()->currentIndex().row(), 1);

  testing_support::press(&w, QString::fromUtf8("izvod otvorenih stavki"));
  EXPECT_TRUE(boxes.quiet()) << boxes.all();
  ASSERT_EQ(viewer.opened.size(), 1u);
  EXPECT_NE(viewer.opened[0].find("opomene.html"), std::string::npos);
  EXPECT_TRUE(w.isVisible());
}

// The reminders' window has the two versions and no letter date or note.
TEST(kopodob_window, reminders_have_two_versions) {
  kupci f;
  // A threshold of 0 lets both 700 and 90 through, so there are two letters to print.
  f.ws->settings.koropominiz = amount("0");
  auto list = invoices::iis_za_kupce(*f.ws);
  ASSERT_TRUE(list.ok());
  message_recorder boxes;
  recording_viewer viewer;
  platform::date datum_ios = f.ws->env().now().day;
  invoices::ui::kopodob w(*f.ws, boxes, viewer, invoices::vrsta_izvoda::opomene,
                          std::move(list->redovi), list->tekuci, datum_ios);
  w.show();
  testing_support::press(&w, "opomena v.2");
  testing_support::press(&w, "opomena v.1");
  EXPECT_TRUE(boxes.quiet()) << boxes.all();
  EXPECT_EQ(viewer.opened.size(), 2u);
  // The title keeps the progress of the last print, counted from zero: 1/2 is the second of two
  // letters.
  EXPECT_EQ(w.windowTitle().toStdString(), "1/2   Drugi");
  bool note = false;
  for (auto* l : w.findChildren<QLabel*>()) note = note || l->text() == "datum IOS:";
  EXPECT_FALSE(note);
}
