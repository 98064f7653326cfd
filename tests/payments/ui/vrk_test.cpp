/*
 * Drives the payment batch windows by key presses and mouse clicks, then checks what they show
 * and, for created orders, what the virman table and the day's log hold. A handler passed to
 * when_open acts inside the window that the next key or click opens, so it has to be registered
 * before that event; the checks right after the event already expect it to have run. Flags such as
 * seen or asked prove that a handler ran at all, since its own checks would otherwise be skipped
 * silently. Message recorders must stay quiet throughout.
 */
#include "payments/ui/vrk.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/verudidiv_.h"
#include "app/workspace.h"
#include "invoices/ui/kur.h"
#include "ledger/trazi.h"
#include "payments/ui/kvrk.h"
#include "payments/ui/novivrk.h"
#include "payments/ui/register.h"
#include "payments/ui/virmann.h"
#include "payments/virman.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/ui_fakes.h"

using testing_support::message_recorder;
using testing_support::when_open;

namespace {

// Payer data for the whole file: new orders are expected to carry these settings in nalnaz1 to
// nalnaz3 and naliban, so the literals in the tests must match them.
struct firm_fixture : testing_support::dataset_fixture {
  firm_fixture() {
    ws->settings.korgodina = "2019";
    ws->settings.korime1 = "OŠ Ivana Gorana Kovačića";
    ws->settings.korime2 = "Ulica 1, 10000 Zagreb";
    ws->settings.kormjesto = "Zagreb";
    ws->settings.koriban = "HR1723600001101234567";
  }
  // Reads the table directly rather than through a window. Record numbers run from 1 to count()
  // inclusive, and a record for which procitaj_virman returns nothing is skipped, so the result
  // can be shorter than count() but stays in table order.
  std::vector<payments::virman> orders() {
    auto t = ws->tables.require("virman");
    std::vector<payments::virman> out;
    for (uint32_t n = 1; n <= (*t)->count(); ++n)
      if (auto v = payments::procitaj_virman(**t, n)) out.push_back(*v);
    return out;
  }
};

}  // namespace

// The main menu's "obrasci HUB", F5 and OK: a batch whose one order is
// blank with the firm as payer, current in the list.
TEST(vrk_window, from_the_main_menu_f5_and_ok_make_a_batch_with_one_blank_order) {
  firm_fixture f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  payments::ui::declare_windows(ws.windows);

  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  ASSERT_TRUE(menu.button("vrk")->isEnabled());

  bool seen = false, dialog_seen = false;
  message_recorder messages;
  // The handlers nest as the windows do: those for the dialog and the orders window are registered
  // inside this one, ahead of the F5 that leads to both.
  when_open<payments::ui::vrk>([&](payments::ui::vrk* w) {
    seen = true;
    w->set_messages(&messages);
    EXPECT_EQ(w->windowTitle(), "virmani");
    EXPECT_EQ(w->model()->rowCount(), 0);
    when_open<payments::ui::novivrk>([&](payments::ui::novivrk* d) {
      dialog_seen = true;
      EXPECT_EQ(d->windowTitle(), "virmani");
      // The expected date comes from the workspace's environment, not the system clock, so the
      // test follows whatever day the fixture sets.
      EXPECT_EQ(d->datum()->text().toStdString(), ws.env().now().day.to_string());
      EXPECT_TRUE(d->opis()->text().isEmpty());
      QTest::keyClick(d->datum(), Qt::Key_Tab);
      d->opis()->insert(QString::fromUtf8("Plaće"));
      QTest::keyClick(d, Qt::Key_F10);
    });
    // The new batch opens in the orders window on its blank order.
    bool orders_seen = false;
    when_open<payments::ui::virmann>([&](payments::ui::virmann* o) {
      orders_seen = true;
      EXPECT_EQ(o->model()->rowCount(), 1);
      EXPECT_EQ(o->field("nalnaz1")->text(), QString::fromUtf8("OŠ Ivana Gorana Kovačića"));
      EXPECT_EQ(o->field("primaoc1")->text(), "");
      QTest::keyClick(o, Qt::Key_Escape);
    });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_TRUE(dialog_seen);
    EXPECT_TRUE(orders_seen);
    EXPECT_TRUE(messages.quiet()) << messages.all();
    EXPECT_EQ(w->model()->rowCount(), 1);
    // Zero would mean no current row, as record numbers start at 1.
    EXPECT_NE(w->current_recno(), 0u);
    EXPECT_EQ(w->model()->data(w->model()->index(0, 2), Qt::DisplayRole).toString(),
              QString::fromUtf8("Plaće"));
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("vrk"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();

  const auto orders = f.orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].nalnaz1, "OŠ Ivana Gorana Kovačića");
  EXPECT_EQ(orders[0].nalnaz2, "Ulica 1, 10000 Zagreb");
  EXPECT_EQ(orders[0].nalnaz3, "Zagreb");
  EXPECT_EQ(orders[0].naliban, "HR1723600001101234567");
  EXPECT_EQ(orders[0].datum, ws.env().now().day);
  EXPECT_EQ(orders[0].primaoc1, "");
  EXPECT_EQ(orders[0].karensi, "HRK");
  // A batch made from the menu has a plain key of eight characters; one made from the incoming
  // book is recognised by its "ur" ending, checked in the last test.
  EXPECT_EQ(orders[0].tip.size(), 8u);
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_NE(log.find("ulazim u OBRASCI HUB"), std::string::npos) << log;
}

// Esc in the new-batch dialog makes no batch; F7 with "Da" deletes the
// current batch; F11 opens the print options, whose "Dalje" writes the
// list.
TEST(vrk_window, esc_makes_nothing_f7_deletes_and_f11_prints) {
  firm_fixture f;
  app::workspace& ws = *f.ws;
  payments::nova_serija m{ws.env().now().day, {}, "prva", "PRVA0001"};
  ASSERT_TRUE(payments::oknovivrk(ws, m).ok());
  payments::ui::vrk w(ws);
  message_recorder messages;
  testing_support::recording_viewer viewer;
  app::scripted_confirmer confirmer;
  // Answers "Da" to every question; the confirmer also records each one, which the count after F7
  // relies on.
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.set_confirmer(&confirmer);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.model()->rowCount(), 1);

  when_open<payments::ui::novivrk>(
      [](payments::ui::novivrk* d) { QTest::keyClick(d, Qt::Key_Escape); });
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.model()->rowCount(), 1);
  // Closing a dialog hands activation back to the list, so the test waits for that before sending
  // it the next key.
  ASSERT_TRUE(testing_support::wait_active(&w));

  bool printed = false;
  when_open<payments::ui::kvrk>([&](payments::ui::kvrk* d) {
    testing_support::press(d, "Dalje");
    printed = true;
    // "Dalje" leaves the options open, hence the Escape that ends them and lets the F11 call
    // return.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::keyClick(&w, Qt::Key_F11);
  EXPECT_TRUE(printed);
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_TRUE(platform::default_env().exists(ws.program_dir() + "/virmani.html"));

  QTest::keyClick(&w, Qt::Key_F7);
  // One question in total, so neither F5 nor F11 asked for confirmation; only the deletion did.
  EXPECT_EQ(confirmer.asked.size(), 1u);
  EXPECT_EQ(w.model()->rowCount(), 0);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// The incoming book's "virmani": the new-batch dialog, then one order for
// each marked invoice of the book shown; the invoice current before is
// current again afterwards.
TEST(vrk_window, the_incoming_books_virmani_fill_a_batch_from_the_marked_invoices) {
  firm_fixture f;
  app::workspace& ws = *f.ws;
  // These settings choose what the book shows, and korvrstakur matches the vrstakur of 1 given to
  // each invoice below. They are set before the book window is built.
  ws.settings.korsaldokur = 2;
  ws.settings.korvrstakur = 1;
  ws.settings.korporkur = 7;  // number, ascending
  // Returns the record number of the inserted invoice, or 0 when the insert failed.
  auto invoice = [&](int64_t broj, const char* svota, bool selekt) {
    auto r = ws.tables.kur().table()->blank();
    EXPECT_TRUE(r.set_text("codekur", "K" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkur", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaufa", *platform::decimal::parse(svota)).ok());
    EXPECT_TRUE(r.set_text("komitent", "Dobavljač " + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_flag("selekt", selekt).ok());
    auto n = ws.tables.kur().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  };
  // Invoices 1 and 3 are marked and have an amount, 2 is unmarked, and 4 is marked with a zero
  // amount. Two orders are expected, 100 + 300 = 400, so a zero amount yields no order even when
  // marked.
  invoice(1, "100.00", true);
  const uint32_t second = invoice(2, "200.00", false);
  invoice(3, "300.00", true);
  invoice(4, "0.00", true);
  payments::ui::declare_windows(ws.windows);

  ledger::pretraga zadnja;
  invoices::ui::kur book(ws, zadnja);
  message_recorder messages;
  book.set_messages(&messages);
  book.show();
  book.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&book));
  ASSERT_TRUE(book.button("virmani")->isEnabled());
  // Stands on the unmarked invoice on purpose: it shows that the marks, not the current row, pick
  // the invoices, and gives the later check a position to return to.
  book.idi(second);
  bool asked = false;
  when_open<payments::ui::novivrk>([&](payments::ui::novivrk* d) {
    asked = true;
    QTest::keyClick(d, Qt::Key_F10);
  });
  bool orders_seen = false;
  when_open<payments::ui::virmann>([&](payments::ui::virmann* o) {
    orders_seen = true;
    EXPECT_EQ(o->model()->rowCount(), 2);
    EXPECT_EQ(o->field("primaoc1")->text(), QString::fromUtf8("Dobavljač 1"));
    EXPECT_EQ(o->total()->text(), "400,00");
    o->close();
  });
  QTest::mouseClick(book.button("virmani"), Qt::LeftButton);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(orders_seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(book.current_recno(), second);

  const auto orders = f.orders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].primaoc1, "Dobavljač 1");
  EXPECT_EQ(orders[1].primaoc1, "Dobavljač 3");
  EXPECT_TRUE(orders[0].tip.ends_with("ur"));
  EXPECT_EQ(orders[0].iznos, platform::decimal(100));
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  // K2 is the codekur of the invoice that was current at the click, although that invoice gets no
  // order; the batch key follows it.
  EXPECT_NE(log.find("KUR.Virmani K2 " + orders[0].tip), std::string::npos) << log;
  book.done(QDialog::Rejected);
}
