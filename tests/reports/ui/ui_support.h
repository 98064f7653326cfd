// Helpers of the trial-balance window tests: the fakes of every window test
// (support/ui_fakes.h), a modal window left open closed without a failure,
// a window opened as the main menu opens it or shown with its messages
// recorded, ticks and selection rows found and toggled as the user does, a
// small ledger of two units and two budget positions, and the written page
// as Python's HTML parser reads it (page_reader.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QTableView>
#include <QTest>

#include "../page_reader.h"
#include "app/menu.h"
#include "app/report_output.h"
#include "app/selections.h"
#include "app/startup.h"
#include "app/ui/selection_grid.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "reports/ui/print_window.h"
#include "reports/ui/register.h"
#include "support/dataset_fixture.h"
#include "support/run.h"
#include "support/ui_fakes.h"

namespace reports_ui_testing {

using recorder = testing_support::message_recorder;
using viewer = testing_support::recording_viewer;
using reports_test::page_view;
using reports_test::read_page;
using testing_support::press;

// Runs `act` on the modal window of type T as soon as it is the active
// modal window. A window `act` leaves open is closed; one that never opens
// fails the test instead of hanging it.
template <class T>
void when_open(std::function<void(T*)> act) {
  testing_support::when_open<T>(std::move(act), testing_support::left_open::closed);
}

// Shows `w` with its messages and the pages it opens recorded.
inline void show_recording(reports::ui::print_window& w, recorder& messages, viewer& opened) {
  w.show();
  w.set_messages(&messages);
  w.set_viewer(&opened);
}

// Opens the window declared as `name` as the main menu does, after the
// menu has prepared it, and runs `act` on it once it is open, its messages
// and pages recorded. False, with the test failed, when it cannot open.
template <class W>
bool open_from_menu(app::workspace& ws, const char* name, recorder& messages, viewer& opened,
                    std::function<void(W*)> act) {
  if (!ws.windows.find(name)) reports::ui::declare_windows(ws.windows);
  const app::window_opener* open = ws.windows.opener(name);
  if (!open) {
    ADD_FAILURE() << "no window " << name;
    return false;
  }
  auto prepared = app::prepare(ws, name);
  if (!prepared.messages.empty()) {
    ADD_FAILURE() << prepared.messages.front().text;
    return false;
  }
  bool seen = false;
  when_open<W>([&](W* w) {
    seen = true;
    w->set_messages(&messages);
    w->set_viewer(&opened);
    act(w);
  });
  (*open)(nullptr, ws);
  EXPECT_TRUE(seen);
  return seen;
}

// The `nth` tick captioned `caption` in `w`.
inline QCheckBox* tick_of(QWidget* w, const QString& caption, int nth = 0) {
  for (auto* b : w->findChildren<QCheckBox*>())
    if (b->text() == caption && nth-- == 0) return b;
  ADD_FAILURE() << "no tick " << caption.toStdString();
  return nullptr;
}

// Ticks or unticks a row of the grid as the user does: the row's tick
// cell current, then the space bar.
inline void toggle_row(app::ui::selection_panel* p, int row) {
  p->grid()->setFocus();
  p->grid()->setCurrentIndex(p->model()->index(row, 0));
  QTest::keyClick(p->grid(), Qt::Key_Space);
}

// The row of `code` in a selection, -1 when there is none.
inline int row_of(const app::selection& s, const std::string& code) {
  for (size_t i = 0; i < s.rows.size(); ++i)
    if (s.rows[i].code == code) return static_cast<int>(i);
  return -1;
}

// A data set with two units, two budget positions and seven postings:
//
//   date        account  debit   credit  unit  position
//   10.01.2024  32111    100,00          J1    A100
//   10.01.2024  11111            100,00        A100
//   05.02.2024  32112     40,00          J2    B200
//   05.02.2024  11111             40,00  J2    B200
//   20.03.2024  63611              7,00  J1
//   20.03.2024  11111      7,00
//
// Every posting: 147,00 on each side; without unit J2: 107,00.
struct knjiga : testing_support::dataset_fixture {
  knjiga() {
    reports::ui::declare_windows(ws->windows);
    ws->ime_ = "Ana";
    row("oje", {{"soje", "J1"}, {"poje", "Matična škola"}});
    row("oje", {{"soje", "J2"}, {"poje", "Područna škola"}});
    row("poz", {{"pozicija", "A100"}, {"imepoz", "Redovna djelatnost"}});
    row("poz", {{"pozicija", "B200"}, {"imepoz", "Investicije"}});
    row("kpl", {{"racun", "32111"}, {"imerac", "Dnevnice"}});
    book(2024, 1, 10, "32111", "100.00", "0", "J1", "A100");
    book(2024, 1, 10, "11111", "0", "100.00", "", "A100");
    book(2024, 2, 5, "32112", "40.00", "0", "J2", "B200");
    book(2024, 2, 5, "11111", "0", "40.00", "J2", "B200");
    book(2024, 3, 20, "63611", "0", "7.00", "J1", "");
    book(2024, 3, 20, "11111", "7.00", "0", "", "");
    // The viewer of each window by its own setting; 0 opens nothing.
    ws->settings.korpr_bilanca = 1;
    ws->settings.korpr_bilancapoz = 1;
  }

  app::workspace& w() { return *ws; }
  std::string page_path(const std::string& name) const { return dir.path() + "/" + name; }

 private:
  void row(const char* alias, std::initializer_list<std::pair<const char*, std::string>> fields) {
    auto t = ws->tables.get(alias);
    ASSERT_TRUE(t) << alias;
    auto r = t->blank();
    for (const auto& [f, v] : fields) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
    ASSERT_TRUE(t->append(r).ok());
  }

  void book(int y, int m, int d, const char* racun, const char* duguje, const char* potrazuje,
            const char* soje, const char* pozicija) {
    auto r = ws->tables.promet().table()->blank();
    ASSERT_TRUE(r.set_text("codepro", "_P" + std::to_string(++count_)).ok());
    ASSERT_TRUE(r.set_date("datum", *platform::date::from_ymd(y, m, d)).ok());
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_number("duguje", *platform::decimal::parse(duguje)).ok());
    ASSERT_TRUE(r.set_number("potrazuje", *platform::decimal::parse(potrazuje)).ok());
    ASSERT_TRUE(r.set_text("soje", soje).ok());
    ASSERT_TRUE(r.set_text("pozicija", pozicija).ok());
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }

  int count_ = 0;
};

}  // namespace reports_ui_testing
