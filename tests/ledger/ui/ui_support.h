// Helpers of the voucher windows' tests: a recorder for the messages a
// window would show in boxes, a way to act on a modal dialog once it is
// open, and vouchers and postings to start from.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/activity_log.h"
#include "app/confirm.h"
#include "app/startup.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "ledger/ui/posting_windows.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/tem.h"
#include "platform/codepage.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/ui_fakes.h"
#include "support/values.h"

namespace ledger_ui_testing {

using testing_support::amount;
using testing_support::day;

// Takes the messages instead of boxes; quiet when nothing stopped or failed.
struct recorder : testing_support::message_recorder {
  bool quiet() const { return stops.empty() && errors.empty(); }
};

// The posting grid over voucher `h`, shown and active, its messages recorded.
inline std::unique_ptr<ledger::ui::promet> posting_grid(app::workspace& ws, const ledger::tem& h,
                                                        recorder& messages) {
  auto o = ledger::otvori(ws, h.recno);
  EXPECT_TRUE(o.ok());
  auto w = std::make_unique<ledger::ui::promet>(ws, *o);
  w->set_messages(&messages);
  w->show();
  EXPECT_TRUE(testing_support::wait_active(w.get()));
  return w;
}

// `act` must close the dialog: one left open fails the test.
using testing_support::when_open;

inline void press(QWidget* d, const QString& caption) {
  for (auto* b : d->findChildren<QPushButton*>())
    if (b->text() == caption) {
      b->click();
      return;
    }
  ADD_FAILURE() << "no button " << caption.toStdString();
}

// A data set with every table open, in the current year so that nothing
// warns about the year.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = std::to_string(ws->env().now().day.year());
    ws->ime_ = "Ana";
  }
  app::workspace& w() { return *ws; }

  ledger::tem voucher(int64_t number, int64_t kind, const std::string& text = "opis",
                      platform::date when = {}) {
    ledger::tem h;
    h.brojtem = number;
    h.vrstatem = kind;
    h.datumtem = when.empty() ? ws->env().now().day : when;
    h.imetem = text;
    auto made = ledger::upisi_zaglavlje(*ws, h);
    EXPECT_TRUE(made.ok()) << made.error().describe();
    return made.ok() ? *made : h;
  }

  uint32_t posting(const std::string& codedok, const std::string& racun, const char* duguje,
                   const char* potrazuje, platform::date datum = {}) {
    auto t = ws->tables.get("promet");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codedok", codedok).ok());
    EXPECT_TRUE(r.set_text("racun", racun).ok());
    EXPECT_TRUE(r.set_number("duguje", amount(duguje)).ok());
    EXPECT_TRUE(r.set_number("potrazuje", amount(potrazuje)).ok());
    EXPECT_TRUE(r.set_date("datum", datum.empty() ? ws->env().now().day : datum).ok());
    auto n = ledger::insert_posting(*ws, r);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    return n.ok() ? *n : 0;
  }

  // The undeleted headers, as "number|description|kind".
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    auto t = ws->tables.get("tem");
    for (uint32_t i = 1; i <= t->count(); ++i) {
      auto r = t->read(i);
      if (!r.ok() || r->deleted()) continue;
      out.push_back(r->number("brojtem").to_string() + "|" + r->text("imetem") + "|" +
                    r->number("vrstatem").to_string());
    }
    return out;
  }

  std::string log() { return testing_support::todays_log(dir.path()); }
};

inline QString cell(ledger::ui::tem* w, int row, int column) {
  return w->model()->data(w->model()->index(row, column), Qt::DisplayRole).toString();
}

inline int row_of(ledger::ui::tem* w, uint32_t recno) { return w->model()->row_of(recno); }

// The list shown as a window of its own, its messages and questions
// recorded.
struct shown_list {
  explicit shown_list(app::workspace& ws) : list(ws) {
    list.set_messages(&messages);
    list.set_confirmer(&questions);
    list.show();
    EXPECT_TRUE(testing_support::wait_active(&list));
  }
  ~shown_list() { list.close(); }
  // A function key, once the list is the active window again: the keys act
  // only then. The offscreen platform gives the activation back to no window
  // when a dialog closes, so the test does what the window manager would.
  void key(int k) {
    if (!list.isActiveWindow()) list.activateWindow();
    EXPECT_TRUE(testing_support::wait_active(&list));
    QTest::keyClick(&list, static_cast<Qt::Key>(k));
  }
  void select(uint32_t recno, int column = 0) {
    int row = row_of(&list, recno);
    ASSERT_GE(row, 0);
    list.grid()->setCurrentIndex(list.model()->index(row, column));
  }
  std::vector<QString> column(int c) {
    std::vector<QString> out;
    for (int i = 0; i < list.model()->rowCount(); ++i) out.push_back(cell(&list, i, c));
    return out;
  }

  recorder messages;
  app::scripted_confirmer questions;
  ledger::ui::tem list;
};

// The posting window of an opened voucher, in place of the posting grid's
// in `ws`'s windows while it lives.
struct posting_window_spy {
  posting_window_spy(app::workspace& ws, const std::string& name) : ws(ws), name(name) {
    ws.windows.replace(ledger::ui::posting_window_name(this->name),
                       [this](QWidget*, app::workspace& w, const ledger::otvorena_temeljnica& o) {
                         opened.push_back(o);
                         refused.push_back(ledger::provjeri_lokot(w, o).message());
                       });
  }
  ~posting_window_spy() { ws.windows.replace(ledger::ui::posting_window_name(name), {}); }
  app::workspace& ws;
  std::string name;
  std::vector<ledger::otvorena_temeljnica> opened;
  std::vector<std::string> refused;
};

}  // namespace ledger_ui_testing
