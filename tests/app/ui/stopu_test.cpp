/*
 * Opens small modal dialogs, acts on them as a user would and checks what they hand back. The call
 * that opens a dialog blocks until it closes, so a test first arms when_open with an action and
 * only then makes the call. The action runs from a timer inside the dialog's event loop, copies
 * what is on show into locals of the test, types or clicks, and closes the dialog. Those locals
 * and the returned answer are compared after the call.
 */
#include "app/ui/stopu.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "app/ui/confirm.h"
#include "app/ui/kontrola1.h"
#include "app/ui/stopu1.h"
#include "app/ui/stopu2.h"
#include "app/ui/stopukop.h"
#include "app/ui/stopustorno.h"
#include "app/ui/stoputrazi.h"
#include "support/temp_dir.h"

namespace {

// Runs `act` on the modal dialog as soon as it is open. The dialog must
// close in `act`; a test that forgets fails instead of hanging.
void when_open(std::function<void(QDialog*)> act) {
  // Has no parent and outlives this function; the callback frees it on its last tick.
  auto* timer = new QTimer;
  timer->setInterval(5);
  // The action is copied in, since the caller's temporary is gone by the first tick. The count of
  // tries lives in the lambda, which is why it is mutable.
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Ticks 1 to 399 without a dialog just wait; the 400th, after about two seconds at 5 ms each,
    // goes on with a null pointer and reports the failure.
    if (!d && ++tries < 400) return;
    // Stopped before the action runs, so an event loop started within it cannot fire the action
    // again. Deletion is deferred because the timer is still emitting its signal.
    timer->stop();
    timer->deleteLater();
    if (!d) {
      ADD_FAILURE() << "no dialog opened";
      return;
    }
    act(d);
    // A failed ASSERT inside the action leaves only the action, with the dialog still open;
    // closing it here lets the blocked call return.
    if (d->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      d->done(QDialog::Rejected);
    }
  });
  timer->start();
}

void press(QDialog* d, const char* caption) {
  // The caption must match to the last blank: "O   K" is not "OK".
  for (auto* b : d->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(caption)) {
      // A disabled button ignores the click, which then shows up as a dialog that stayed open.
      b->click();
      return;
    }
  ADD_FAILURE() << "no button " << caption;
}

void key(QDialog* d, int k) {
  // Goes to the dialog itself, not to the widget with the focus, so the result does not depend on
  // where the focus is. Delivery is synchronous, so an event on the stack will do.
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(d, &e);
}

void esc(QDialog* d) { key(d, Qt::Key_Escape); }

// How the user closes a dialog in one row of a table.
struct closing {
  const char* name;
  std::function<void(QDialog*)> act;
  // The answer expected from the call; the stopukop table leaves it empty and does not compare it.
  const char* pot;
};

TEST(stopu, answers_with_the_caption_pressed) {
  const closing rows[] = {
      {"Da", [](QDialog* d) { press(d, "Da"); }, "Da"},
      {"X", [](QDialog* d) { press(d, "X"); }, "X"},
      {"Esc", esc, "X"},
      // Enter must never delete: it presses "X".
      {"Enter", [](QDialog* d) { key(d, Qt::Key_Return); }, "X"},
      // Closed by the window manager: as Esc.
      {"close", [](QDialog* d) { d->close(); }, "X"},
      // Closed from outside without any button: the preset stands.
      {"done", [](QDialog* d) { d->done(QDialog::Rejected); }, "Ne"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QString title, shown;
    Qt::WindowFlags flags;
    // Title, flags and text are read while the dialog is open; capturing by reference works
    // because the call below returns before these locals go.
    when_open([&](QDialog* d) {
      title = d->windowTitle();
      flags = d->windowFlags();
      if (auto* box = d->findChild<QPlainTextEdit*>()) shown = box->toPlainText();
      r.act(d);
    });
    EXPECT_EQ(app::ui::stopu(nullptr, "Zaista želite poništiti račun 1200 ?"), r.pot);
    EXPECT_EQ(title, "?");
    EXPECT_EQ(shown, QString::fromUtf8("Zaista želite poništiti račun 1200 ?"));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
  }
}

TEST(stopu, takes_the_background_it_is_given) {
  QColor seen;
  when_open([&](QDialog* d) {
    seen = d->palette().color(QPalette::Window);
    esc(d);
  });
  // Esc gives "X" although "Ne" is passed as the preset: it counts as an answer, not as closing
  // without one.
  EXPECT_EQ(app::ui::stopu(nullptr, "?", "Ne", QColor(64, 19, 0)), "X");
  EXPECT_EQ(seen, QColor(64, 19, 0));
}

TEST(stopustorno, reason_comes_back_with_the_answer) {
  const closing rows[] = {
      {"Da", [](QDialog* d) { press(d, "Da"); }, "Da"},
      {"Esc", esc, "X"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Starts as something other than the expected empty text, so the check below fails if the box
    // was never read.
    QString at_start = "x";
    when_open([&](QDialog* d) {
      auto* box = d->findChild<QLineEdit*>("napomenam_");
      ASSERT_NE(box, nullptr);
      at_start = box->text();
      box->setText(QString::fromUtf8("pogrešan iznos"));
      r.act(d);
    });
    auto a = app::ui::stopustorno(nullptr, "Zaista želite stornirati račun 12 ?");
    EXPECT_EQ(at_start, "");
    EXPECT_EQ(a.pot, r.pot);
    // The reason comes back after Esc too; the caller has to look at the answer before using it.
    EXPECT_EQ(a.napomenam_, "pogrešan iznos");
  }
}

TEST(stopu2, range_of_book_numbers) {
  const closing rows[] = {
      {"Da", [](QDialog* d) { press(d, "Da"); }, "Da"},
      {"X", [](QDialog* d) { press(d, "X"); }, "X"},
      {"Esc", esc, "X"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int od_at_start = -1;
    when_open([&](QDialog* d) {
      auto* od = d->findChild<QSpinBox*>("brojkirod");
      auto* do_ = d->findChild<QSpinBox*>("brojkirdo");
      ASSERT_TRUE(od && do_);
      od_at_start = od->value();
      // A spin box clamps what it is set to, by default to 0..99, so getting these six digits back
      // also proves that its range is wide enough.
      od->setValue(250012);
      do_->setValue(250020);
      r.act(d);
    });
    auto a = app::ui::stopu2(nullptr);
    EXPECT_EQ(od_at_start, 0);
    EXPECT_EQ(a.pot, r.pot);
    EXPECT_EQ(a.brojkirod, 250012);
    EXPECT_EQ(a.brojkirdo, 250020);
  }
}

TEST(stopu1, replace_add_or_leave) {
  const closing rows[] = {
      {"Zamijeni", [](QDialog* d) { press(d, "Zamijeni"); }, "Zamijeni"},
      {"Nadodaj", [](QDialog* d) { press(d, "Nadodaj"); }, "Nadodaj"},
      {"X", [](QDialog* d) { press(d, "X"); }, "X"},
      {"Esc", esc, "X"},
      {"Enter", [](QDialog* d) { key(d, Qt::Key_Return); }, "X"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    when_open(r.act);
    EXPECT_EQ(app::ui::stopu1(nullptr, "Račun već ima plaćeni iznos."), r.pot);
  }
}

// Unlike in stopu, leaving by "X" or Esc gives "Ne", and Enter picks "primatelj". The text typed
// comes back in each case.
TEST(stoputrazi, side_to_search_or_the_preset) {
  const closing rows[] = {
      {"primatelj", [](QDialog* d) { press(d, "primatelj"); }, "primatelj"},
      {"platitelj", [](QDialog* d) { press(d, "platitelj"); }, "platitelj"},
      {"Enter", [](QDialog* d) { key(d, Qt::Key_Return); }, "primatelj"},
      {"X", [](QDialog* d) { press(d, "X"); }, "Ne"},
      {"Esc", esc, "Ne"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QString at_start;
    when_open([&](QDialog* d) {
      auto* box = d->findChild<QLineEdit*>("trazi1");
      ASSERT_NE(box, nullptr);
      at_start = box->text();
      box->setText("INA");
      r.act(d);
    });
    auto a = app::ui::stoputrazi(nullptr, "HEP");
    EXPECT_EQ(at_start, "HEP");
    EXPECT_EQ(a.pot, r.pot);
    EXPECT_EQ(a.trazi1, "INA");
  }
}

TEST(stopukop, keeps_what_was_typed_however_it_closes) {
  const closing rows[] = {
      {"OK", [](QDialog* d) { press(d, "OK"); }, ""},
      {"Esc", esc, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int kop_at_start = -1;
    when_open([&](QDialog* d) {
      auto* kop = d->findChild<QSpinBox*>("kop");
      ASSERT_NE(kop, nullptr);
      kop_at_start = kop->value();
      kop->setValue(3);
      // The two values trade places, kop from 2 to 3 and virpoz from 3 to 2, so a dialog that
      // returned its arguments unchanged would fail.
      for (auto* o : d->findChildren<QRadioButton*>())
        if (o->text() == "2") o->click();
      r.act(d);
    });
    auto a = app::ui::stopukop(nullptr, 2, 3);
    EXPECT_EQ(kop_at_start, 2);
    EXPECT_EQ(a.kop, 3);
    EXPECT_EQ(a.virpoz, 2);
  }
  // Untouched, the values go back as they came.
  when_open(esc);
  auto a = app::ui::stopukop(nullptr, 1, 3);
  EXPECT_EQ(a.kop, 1);
  EXPECT_EQ(a.virpoz, 3);
}

TEST(kontrola1, chosen_row_and_leaving_without_a_choice) {
  struct row {
    const char* name;
    int select;  // 0-based row to make current
    std::function<void(QDialog*)> act;
    // The row returned, counted from 1: selecting index 1 gives 2.
    int vakontrola;
    // Whether leaving blanks the code of the current row in the caller's vector; the row number is
    // returned all the same.
    bool emptied;
  } rows[] = {
      {"O   K on row 2", 1, [](QDialog* d) { press(d, "O   K"); }, 2, false},
      {"Enter on row 3", 2, [](QDialog* d) { key(d, Qt::Key_Return); }, 3, false},
      {"I  z  l  a  z on row 3", 2, [](QDialog* d) { press(d, "I  z  l  a  z"); }, 3, true},
      {"Esc on row 1", 0, esc, 1, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Built anew for each case, because the dialog may change the codes in it.
    std::vector<app::kontrola_row> kontrola = {
        {"HEP d.d. 120,00", "a1"}, {"HEP d.d. 98,50", "a2"}, {"HEP d.d. 15,00", "a3"}};
    int first = -1;
    when_open([&](QDialog* d) {
      auto* list = d->findChild<QListWidget*>("kontrola");
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 3);
      EXPECT_EQ(list->item(1)->text(), "HEP d.d. 98,50");
      first = list->currentRow();
      list->setCurrentRow(r.select);
      r.act(d);
    });
    EXPECT_EQ(app::ui::kontrola1(nullptr, kontrola, 1), r.vakontrola);
    EXPECT_EQ(first, 0);
    for (int i = 0; i < 3; ++i) {
      std::string code = "a" + std::to_string(i + 1);
      // For Esc on row 1 the result is 1, so index 0 must be empty while "a2" and "a3" stay. The
      // untouched rows are checked as well.
      bool gone = r.emptied && i == r.vakontrola - 1;
      EXPECT_EQ(kontrola[static_cast<size_t>(i)].code, gone ? "" : code) << "row " << i + 1;
    }
  }
  std::vector<app::kontrola_row> none;
  when_open([](QDialog* d) { press(d, "O   K"); });
  // With no rows there is nothing to choose, and 0 stands for no row.
  EXPECT_EQ(app::ui::kontrola1(nullptr, none, 2), 0);
}

TEST(kontrola1, background_follows_korboja) {
  struct row {
    int korboja;
    QColor colour;
  } rows[] = {{1, QColor(0, 128, 0)}, {2, QColor(128, 128, 128)}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.korboja);
    QColor seen;
    when_open([&](QDialog* d) {
      seen = d->palette().color(QPalette::Window);
      esc(d);
    });
    std::vector<app::kontrola_row> kontrola = {{"a", "1"}};
    (void)app::ui::kontrola1(nullptr, kontrola, r.korboja);
    EXPECT_EQ(seen, r.colour);
  }
}

TEST(dialog_confirmer, asks_in_the_colour_of_the_settings) {
  testing_support::temp_dir dir;
  app::workspace ws(platform::default_env(), dir.path(), *platform::secret_key::random());
  // Red sits in the lowest byte: 255 + 204 * 256 + 153 * 65536 = 10079487.
  ws.boje.boja1 = 10079487;  // red 255, green 204, blue 153
  app::ui::dialog_confirmer confirm(nullptr, ws);
  QColor seen;
  when_open([&](QDialog* d) {
    seen = d->palette().color(QPalette::Window);
    press(d, "Da");
  });
  EXPECT_TRUE(app::da(confirm, "Zaista želite poništiti sve račune bez prometa?"));
  EXPECT_EQ(seen, QColor(255, 204, 153));
  // The same confirmer asks again; an answer other than "Da" must come out as false.
  when_open(esc);
  EXPECT_FALSE(app::da(confirm, "Zaista želite poništiti sve račune bez prometa?"));
}

}  // namespace

// The application object must go before the library's own statics do, so it
// lives in main rather than in a static.
int main(int argc, char** argv) {
  // Listing the tests at build time runs this too, with no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Has to exist before the first widget is made. Qt takes its own arguments out of argc and argv
  // before GoogleTest reads the rest.
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
