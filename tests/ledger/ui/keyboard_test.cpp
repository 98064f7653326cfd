// The voucher windows' search and new-voucher dialogs finish from the
// keyboard: Enter from the first field goes field by field to the
// confirming button and presses it, F10 presses it from wherever the focus
// is. The posting grid's close box runs the exit questions of its "X".
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/ui/dialog.h"
#include "ledger/novi.h"
#include "ledger/ui/novitem.h"
#include "ledger/ui/novitem1.h"
#include "ledger/ui/trazipromet.h"
#include "ledger/ui/trazitem.h"
#include "ui_support.h"

using ledger_ui_testing::book;
using ledger_ui_testing::recorder;

namespace {

// What the dialogs work on besides the book. The test declares it before the dialog, so it is
// destroyed after it and references held by the dialog stay valid.
struct state {
  ledger::nova_temeljnica m;
  ledger::pretraga zadnja;
  recorder messages;
};

struct row {
  const char* name;
  // Builds the dialog, fields filled, and gives the widget the user starts in.
  std::function<std::unique_ptr<app::ui::dialog>(book&, state&, QWidget*& first)> open;
  // Receives the dialog as its base type and casts it without a check, so it must name the type
  // that open in the same row has built.
  std::function<void(book&, app::ui::dialog&)> check;
};

// Builds the table anew on each call. The rows hold functions and not finished dialogs, since a
// dialog needs the book and state of its own run.
std::vector<row> rows() {
  using namespace ledger::ui;
  return {
      {"trazitem",
       [](book& b, state& s, QWidget*& first) -> std::unique_ptr<app::ui::dialog> {
         // The search needs something to find: number 7 is the one voucher in the book, so exactly
         // one hit is expected.
         b.voucher(7, 1, "Sedam");
         auto d = std::make_unique<trazitem>(b.w(), s.zadnja, s.messages);
         d->broj()->setText("7");
         first = d->broj();
         return d;
       },
       [](book&, app::ui::dialog& d) { EXPECT_EQ(static_cast<trazitem&>(d).pogoci().size(), 1u); }},
      {"trazipromet",
       [](book&, state&, QWidget*& first) -> std::unique_ptr<app::ui::dialog> {
         // This dialog just collects the search terms, so it needs neither a voucher nor the book.
         auto d = std::make_unique<trazipromet>(ledger::trazenje_prometa{});
         d->racun()->setText("4221");
         first = d->racun();
         return d;
       },
       [](book&, app::ui::dialog& d) {
         EXPECT_EQ(static_cast<trazipromet&>(d).trazenje().trazi01, "4221");
       }},
      {"novitem1",
       [](book& b, state& s, QWidget*& first) -> std::unique_ptr<app::ui::dialog> {
         auto m = ledger::novi(b.w());
         EXPECT_TRUE(m.ok());
         // The result is read only when novi succeeded. After a failure the dialog still opens on
         // the empty state, and the failure is already recorded.
         if (m.ok()) s.m = *m;
         auto d = std::make_unique<novitem1>(b.w(), s.m);
         // The focus starts on a radio button here, so Enter has to lead on from there as well as
         // from a text box.
         first = d->opcija(1);
         return d;
       },
       [](book&, app::ui::dialog& d) {
         EXPECT_EQ(static_cast<novitem1&>(d).predaja().kamo, ledger::predaja::novitem);
       }},
      {"novitem",
       [](book& b, state& s, QWidget*& first) -> std::unique_ptr<app::ui::dialog> {
         auto m = ledger::novi(b.w());
         EXPECT_TRUE(m.ok());
         if (m.ok()) s.m = *m;
         auto d = std::make_unique<novitem>(b.w(), s.m, s.messages);
         // The number stays as novi proposed it. The description is filled in so that the written
         // voucher can be recognised by it.
         d->opis()->setText("Izvod 1");
         first = d->broj();
         return d;
       },
       [](book&, app::ui::dialog& d) {
         ASSERT_TRUE(static_cast<novitem&>(d).upisana());
         EXPECT_EQ(static_cast<novitem&>(d).upisana()->imetem, "Izvod 1");
       }},
  };
}

}  // namespace

// Runs the four dialogs with both keys, eight runs in all, each with a new book and state so that
// a voucher written in one run cannot change the number proposed in the next.
TEST(keyboard, enter_and_f10_finish_each_search_and_new_voucher_dialog) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_F10}) {
    for (const auto& r : rows()) {
      SCOPED_TRACE(std::string(r.name) + (key == Qt::Key_F10 ? " F10" : " Enter"));
      book b;
      state s;
      QWidget* first = nullptr;
      auto d = r.open(b, s, first);
      ASSERT_NE(first, nullptr);
      d->show();
      d->activateWindow();
      ASSERT_TRUE(testing_support::wait_active(d.get()));
      first->setFocus();
      // F10 gets a single press, as it must finish from the first field. Enter gets up to 12, and
      // that limit ends the loop if the focus gets stuck on a field.
      for (int pressed = 0; d->isVisible() && pressed < (key == Qt::Key_F10 ? 1 : 12); ++pressed) {
        // Asked again for each press, because Enter moves the focus. With no focused widget the
        // key goes to the dialog.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : d.get(), key);
      }
      EXPECT_FALSE(d->isVisible()) << s.messages.all();
      // A rejected dialog is hidden too, so being closed is not enough to show that the confirming
      // button was pressed.
      EXPECT_EQ(d->result(), QDialog::Accepted);
      EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
      r.check(b, *d);
    }
  }
}
