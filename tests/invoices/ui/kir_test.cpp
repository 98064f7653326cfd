/*
 * Drives the outgoing invoice book and its dialogs with real key presses and mouse clicks, then
 * compares the screen, the stored records and the log. A small dataset supplies invoices and the
 * ledger postings that pay them. Dialogs are handled by callbacks given to when_open, which must
 * be registered before the action that opens the dialog; the callback has to close it so that the
 * action can return. Messages go to recorders, so a test can demand a certain message or none.
 */
#include "invoices/ui/kir.h"
#include "invoices/ui/kkir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <utility>

#include "app/ui/verudidiv_.h"
#include "invoices/books/ui/ktrazi2ifa.h"
#include "invoices/ui/placenoi.h"
#include "invoices/ui/register.h"
#include "invoices/ui/trazikir.h"
#include "ledger/ui/promet2.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

platform::date day(int m, int d) { return *platform::date::from_ymd(2019, m, d); }

// Opens on book 1 of 2019. Unlike amounts typed by hand, the paid amounts shown here come from the
// ledger, which the value 1 of "korsaldokir" selects.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korsaldokir = 1;
    ws->settings.korvrstakir = 1;
    ws->settings.korporkir = 3;  // number, ascending
  }
  // The code is built from book and number, so invoice 2 of book 1 is "R1-2", and other tables can
  // refer to it by that text. The number also serves as the day in March 2019, so it must lie
  // between 1 and 31.
  uint32_t invoice(int64_t knjiga, int64_t broj, const char* svota, const char* codeugo = "") {
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(
        r.set_text("codekir", "R" + std::to_string(knjiga) + "-" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    EXPECT_TRUE(r.set_text("codeugo", codeugo).ok());
    EXPECT_TRUE(r.set_date("datumifa", day(3, static_cast<int>(broj))).ok());
    auto n = ws->tables.kir().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }
  // A posting that pays the invoice with this book and number. The code stays unique for numbers
  // under 100: book 2, invoice 5 gives "P205". Its date, 2 April, is what the list later shows as
  // the payment date.
  void receipt(int64_t knjiga, int64_t broj, const char* potrazuje) {
    auto r = ws->tables.promet().table()->blank();
    EXPECT_TRUE(r.set_text("codepro", "P" + std::to_string(knjiga * 100 + broj)).ok());
    EXPECT_TRUE(r.set_text("racun", "1200").ok());
    EXPECT_TRUE(r.set_number("potrazuje", amount(potrazuje)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_date("datum", day(4, 2)).ok());
    EXPECT_TRUE(ws->tables.promet().insert(r).ok());
  }
  // Reads the stored record, not the window's copy. The record number must exist, because the
  // result is used unchecked.
  invoices::kir read(uint32_t recno) {
    return *invoices::procitaj_kir(*ws->tables.get("kir"), recno);
  }
};

// The cell's text as the grid displays it, so amounts come with a decimal comma, such as "40,00".
QString cell(invoices::ui::kir* w, int row, int column) {
  return w->model()->data(w->model()->index(row, column), Qt::DisplayRole).toString();
}

// A cell without a colour of its own would give an invalid QColor, which is not equal to white.
// The checks for white therefore need the model to return white itself.
QColor background(invoices::ui::kir* w, int row, int column) {
  return w->model()->data(w->model()->index(row, column), Qt::BackgroundRole).value<QColor>();
}

}  // namespace

TEST(kir_window, from_the_main_menu_books_orders_the_search_red_rows_and_the_postings) {
  book f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  {
    auto kom = ws.tables.get("kom");
    auto p = kom->blank();
    ASSERT_TRUE(p.set_text("skom", "7").ok());
    ASSERT_TRUE(p.set_text("komitent", "Kupac d.o.o.").ok());
    ASSERT_TRUE(kom->append(p).ok());
    auto ugo = ws.tables.get("ugo");
    auto c = ugo->blank();
    ASSERT_TRUE(c.set_text("codeugo", "0001ug").ok());
    ASSERT_TRUE(c.set_text("brojufa", "12").ok());
    ASSERT_TRUE(c.set_date("datumtem", day(3, 5)).ok());
    ASSERT_TRUE(c.set_text("imetem", "Najam dvorane").ok());
    ASSERT_TRUE(ugo->append(c).ok());
    auto log = ws.tables.get("eracun");
    auto e = log->blank();
    // The code that the invoice with number 2 of book 1 gets below. This log row is what turns
    // that invoice red and fills its e-invoice label.
    ASSERT_TRUE(e.set_text("codekir", "R1-2").ok());
    ASSERT_TRUE(e.set_text("messid", "20190301101500").ok());
    ASSERT_TRUE(e.set_text("ackstatus", "REJECTED").ok());
    ASSERT_TRUE(e.set_text("ackstattxt", "Odbijeno").ok());
    ASSERT_TRUE(log->append(e).ok());
  }
  // The first invoice has a linked contract and is paid in part, 40.00 of 100.00. In book 2,
  // invoice 5 is inserted before 3 and paid in full, so neither the order nor the lowest number
  // can come from the order of entry.
  f.invoice(1, 1, "100.00", "0001ug");
  f.invoice(1, 2, "200.00");
  f.invoice(1, 5, "500.00");
  const uint32_t five_of_two = f.invoice(2, 5, "50.00");
  f.invoice(2, 3, "30.00");
  f.receipt(1, 1, "40.00");
  f.receipt(2, 5, "50.00");
  invoices::ui::declare_windows(ws.windows);

  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  // The window is opened from this button at the end, so it has to be enabled for the logged-in
  // user.
  ASSERT_TRUE(menu.button("kir")->isEnabled());

  bool seen = false;
  message_recorder messages;
  // The whole session with the window runs in this callback, during the click on the menu button
  // further down.
  when_open<invoices::ui::kir>([&](invoices::ui::kir* w) {
    seen = true;
    w->set_messages(&messages);
    using k = invoices::ui::kir;
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("izlazni računi"));
    // Book 1 holds three of the five invoices.
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(w->poredak()->currentText(), QString("3.redoslijed po broju knjige"));
    EXPECT_TRUE(w->button("novi")->isEnabled());
    EXPECT_TRUE(w->button("promjeni")->isEnabled());
    EXPECT_TRUE(w->button("fakturiranje")->isEnabled());
    EXPECT_TRUE(w->button("IOS")->isEnabled());
    EXPECT_TRUE(w->button("opomene")->isEnabled());
    EXPECT_TRUE(w->grid()->hasFocus());
    // Paid from the ledger: 40 of 100.
    EXPECT_EQ(cell(w, 0, k::c_kupac), QString("Kupac d.o.o."));
    EXPECT_EQ(cell(w, 0, k::c_placeno), QString("40,00"));
    EXPECT_EQ(cell(w, 0, k::c_saldo), QString("60,00"));
    EXPECT_EQ(cell(w, 0, k::c_datum_placanja), QString("02.04.2019"));
    EXPECT_EQ(w->label_ugo()->text(), QString("12 05.03.2019 Najam dvorane"));
    EXPECT_TRUE(w->label_eracun()->text().isEmpty());
    // The rejected e-invoice: red but for the paid column.
    EXPECT_EQ(background(w, 1, k::c_brojkir), QColor(255, 0, 0));
    EXPECT_EQ(background(w, 1, k::c_valuta), QColor(255, 0, 0));
    EXPECT_EQ(background(w, 1, k::c_placeno), QColor(255, 255, 255));
    EXPECT_EQ(background(w, 0, k::c_brojkir), QColor(255, 255, 255));
    // The grid has the focus, so the key moves from the first row to the second, the rejected
    // invoice. Both labels follow the row: this invoice has an answer but no contract.
    QTest::keyClick(w->grid(), Qt::Key_Down);
    EXPECT_EQ(w->label_eracun()->text(), QString("Odbijeno REJECTED"));
    EXPECT_TRUE(w->label_ugo()->text().isEmpty());

    // The order from the keyboard: the first entry, numbers downwards.
    QTest::keyClick(w->poredak(), Qt::Key_Home);
    // The choice goes into the workspace's settings at once, not only into the list. With numbers
    // downwards, the list now starts with 5.
    EXPECT_EQ(ws.settings.korporkir, platform::decimal(1));
    EXPECT_EQ(cell(w, 0, k::c_brojkir), QString("5"));

    // Book 2, where invoice 5 is paid in full.
    QTest::mouseClick(w->book_button(2), Qt::LeftButton);
    EXPECT_EQ(w->knjiga(), 2);
    // The order chosen in book 1 holds here too: row 0 is invoice 5, whose 50.00 is covered by a
    // posting of 50.00. That gives the balance of zero and the grey paid cell.
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_NE(w->book_button(2)->styleSheet().indexOf("255, 128, 64"), -1);
    EXPECT_EQ(cell(w, 0, k::c_saldo), QString("0,00"));
    EXPECT_EQ(background(w, 0, k::c_placeno), QColor(222, 222, 222));

    // "traži": a number the book lacks is told and the dialog stays; then
    // the number 5, which book 1 holds too, goes to book 2's.
    w->idi(w->model()->recno_at(1));
    when_open<invoices::ui::trazikir>([&](invoices::ui::trazikir* d) {
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("upišite što želite pronaći"));
      d->broj()->selectAll();
      QTest::keyClicks(d->broj(), "99");
      QTest::keyClick(d->broj(), Qt::Key_F10);
      // The list is compared as a whole, so a second message would fail here as well.
      EXPECT_EQ(messages.infos, std::vector<std::string>{"Nema pronađenih."});
      EXPECT_TRUE(d->isVisible());
      d->broj()->selectAll();
      QTest::keyClicks(d->broj(), "5");
      QTest::keyClick(d->broj(), Qt::Key_F10);
    });
    QTest::keyClick(w, Qt::Key_F3);
    // Record numbers tell the two invoices 5 apart, which their number alone could not.
    EXPECT_EQ(w->current_recno(), five_of_two);
    // The expected message is removed, because the list must be empty when checked again near the
    // end.
    messages.infos.clear();

    // "promet" (F12): the invoice's postings in the book shown.
    bool postings = false;
    when_open<ledger::ui::promet2>([&](ledger::ui::promet2* p) {
      postings = true;
      // One posting pays this invoice. The posting made for book 1 must not show up here.
      EXPECT_EQ(p->redovi().size(), 1u);
      QTest::keyClick(p, Qt::Key_Escape);
    });
    // The search gave the activation back: the keys reach the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    QTest::keyClick(w, Qt::Key_F12);
    EXPECT_TRUE(postings);
    EXPECT_EQ(w->current_recno(), five_of_two);

    // "piši" logs and opens the print dialog on the book's range; F11
    // does not log.
    int dialogs = 0;
    // Used for both ways of opening the dialog, and counts them. The range starts with 3, the
    // lowest number in the book, although the list runs downwards from 5.
    auto close = [&](invoices::ui::kkir* d) {
      ++dialogs;
      EXPECT_EQ(d->brojod()->text(), QString("3"));
      QTest::keyClick(d, Qt::Key_Escape);
    };
    when_open<invoices::ui::kkir>(close);
    QTest::mouseClick(w->button(QString::fromUtf8("piši")), Qt::LeftButton);
    // The closed dialog has to give the activation back before F11 can reach the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    when_open<invoices::ui::kkir>(close);
    QTest::keyClick(w, Qt::Key_F11);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(messages.infos.empty()) << messages.all();
    // The range 3 to 5 remains in the window after both dialogs were left with Escape.
    EXPECT_EQ(w->raspon().brojod, 3);
    EXPECT_EQ(w->raspon().brojdo, 5);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("kir"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();
  // The book chosen in the window stays in the settings after it is closed.
  EXPECT_EQ(ws.settings.korvrstakir, platform::decimal(2));
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("ulazim u IZLAZNI RAČUNI"), std::string::npos);
  // The entry names the invoice whose postings were opened: its code, its number and its customer.
  EXPECT_NE(log.find("KIR.PROMET R2-5 5 7"), std::string::npos) << log;
  size_t writes = 0;
  // Each search starts one place past the last hit, so every entry is counted once. One is
  // expected although the dialog opened twice, as F11 writes none.
  for (size_t at = log.find("KIR.PIŠI"); at != std::string::npos; at = log.find("KIR.PIŠI", at + 1))
    ++writes;
  EXPECT_EQ(writes, 1u);
}

// The book's range of numbers outlives the window: opened again by its
// declaration, the book holds what "pošalji e-račun" set the time before;
// the book of another workspace starts from 0 to 0.
TEST(kir_window, the_range_of_numbers_stays_for_the_run_of_its_workspace) {
  using range = std::pair<int64_t, int64_t>;
  // Opens the window through its declaration, lets the caller act in it, and returns the range it
  // held just before closing.
  auto opened_range = [](app::workspace& ws, const std::function<void(invoices::ui::kir*)>& act) {
    // The start value differs from the 0 to 0 of a fresh window, so a window that did not open
    // cannot pass for one.
    range seen{-1, -1};
    when_open<invoices::ui::kir>([&](invoices::ui::kir* w) {
      act(w);
      seen = {w->raspon().brojod, w->raspon().brojdo};
      QTest::keyClick(w, Qt::Key_Escape);
    });
    const app::window_opener* open = ws.windows.opener("kir");
    EXPECT_NE(open, nullptr);
    // The call returns after the callback has closed the window, which is why "seen" is filled in
    // by the next line.
    if (open) (*open)(nullptr, ws);
    return seen;
  };
  book f;
  f.invoice(1, 1, "100.00");
  const uint32_t two = f.invoice(1, 2, "200.00");
  invoices::ui::declare_windows(f.ws->windows);
  message_recorder messages;
  // Only attaches the recorder. An opening with this action shows the range as the window found
  // it.
  auto quiet = [&](invoices::ui::kir* w) { w->set_messages(&messages); };
  EXPECT_EQ(opened_range(*f.ws, quiet), (range{0, 0}));
  EXPECT_EQ(
      opened_range(*f.ws,
                   [&](invoices::ui::kir* w) {
                     quiet(w);
                     w->idi(two);
                     // The sending window is closed without sending. The range is set all the
                     // same, to the current invoice: 2 to 2.
                     when_open<invoices::ui::finaxml>([](invoices::ui::finaxml* d) { d->close(); });
                     w->posalji_eracun();
                   }),
      (range{2, 2}));
  // Nothing is done in this opening, so 2 to 2 can only have been carried over from the one
  // before.
  EXPECT_EQ(opened_range(*f.ws, quiet), (range{2, 2}));

  // The first workspace is still alive here, so the 0 to 0 below shows that the range is kept for
  // each workspace and not for the program.
  book g;
  g.invoice(1, 2, "200.00");
  invoices::ui::declare_windows(g.ws->windows);
  EXPECT_EQ(opened_range(*g.ws, quiet), (range{0, 0}));
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// "plaćeno" from the keyboard: the amount, Tab, the document, Tab, the date
// moved a day by the wheel, F10; a date that does not exist keeps the
// dialog open; "X" writes nothing.
TEST(kir_window, the_paid_dialog_writes_only_what_ok_confirms) {
  book f;
  app::workspace& ws = *f.ws;
  // Both invoices have number 5, in different books. The dialog gets the record number of the
  // second, and the first must stay unpaid.
  const uint32_t one = f.invoice(1, 5, "100.00");
  const uint32_t two = f.invoice(2, 5, "100.00");
  message_recorder messages;
  {
    // The starting values are handed over by the caller and need not match the record, which has
    // no payment yet.
    invoices::ui::placenoi d(ws, invoices::knjiga_kir(), two, {amount("0"), "staro", day(6, 3)},
                             messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("plaćeno"));
    EXPECT_TRUE(d.placeno()->hasFocus());
    d.placeno()->selectAll();
    // Typed in the local form, with a dot for thousands and a comma for decimals; it is stored as
    // 1250.50.
    QTest::keyClicks(d.placeno(), "1.250,50");
    QTest::keyClick(d.placeno(), Qt::Key_Tab);
    EXPECT_TRUE(d.placdok()->hasFocus());
    d.placdok()->selectAll();
    QTest::keyClicks(d.placdok(), "izvod 9");
    QTest::keyClick(d.placdok(), Qt::Key_Tab);
    EXPECT_TRUE(d.placdat()->hasFocus());
    // An angle delta of 120 is one notch of a common mouse wheel, turned away from the user. It
    // moves the date from 3 to 4 June.
    QWheelEvent away(QPointF(5, 5), d.placdat()->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.placdat(), &away);
    EXPECT_EQ(d.placdat()->text(), QString("04.06.2019"));
    // June has 30 days. The text is set directly, and F10 must then refuse it with a message and
    // leave the dialog open.
    d.placdat()->setText("31.06.2019");
    QTest::keyClick(d.placdat(), Qt::Key_F10);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(messages.quiet());
    d.placdat()->setText("04.06.2019");
    QTest::keyClick(d.placdat(), Qt::Key_F10);
    // With a valid date the same key accepts, and the amount and document typed before the refusal
    // are still there to be stored.
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(f.read(two).placeno, amount("1250.50"));
  EXPECT_EQ(f.read(two).placdok, "izvod 9");
  EXPECT_EQ(f.read(two).placdat, day(6, 4));
  EXPECT_EQ(f.read(one).placeno, amount("0"));
  {
    invoices::ui::placenoi d(ws, invoices::knjiga_kir(), two,
                             {amount("1250.50"), "izvod 9", day(6, 4)}, messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // A changed amount followed by Escape: the record must keep 1250.50.
    QTest::keyClicks(d.placeno(), "7");
    QTest::keyClick(d.placeno(), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(f.read(two).placeno, amount("1250.50"));
}

TEST(kir_window, the_part_payment_dialog_gives_the_typed_amount_or_none) {
  book f;
  message_recorder messages;
  {
    // The amount handed over is the proposal the field opens with, shown as "300,00".
    invoices::ui::ktrazi2ifa d(*f.ws, amount("300.00"), messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), QString("iznos"));
    EXPECT_EQ(d.iznos()->text(), QString("300,00"));
    d.iznos()->selectAll();
    QTest::keyClicks(d.iznos(), "120,5");
    QTest::keyClick(d.iznos(), Qt::Key_F10);
    // Has to hold before the value is read. "120,5" with one decimal gives 120.50.
    ASSERT_TRUE(d.prenos3().has_value());
    EXPECT_EQ(*d.prenos3(), amount("120.50"));
  }
  {
    invoices::ui::ktrazi2ifa d(*f.ws, amount("300.00"), messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClicks(d.iznos(), "1");
    QTest::keyClick(d.iznos(), Qt::Key_Escape);
    // After Escape there is no amount: neither the typed one nor the proposed 300.00 comes back,
    // so the caller can tell giving up from accepting.
    EXPECT_FALSE(d.prenos3().has_value());
  }
  EXPECT_TRUE(messages.quiet()) << messages.all();
}
