// The settings window worked from the keyboard alone: from the list of
// pages Tab reaches every control of the page in view, in reading order,
// Shift+Tab walks the same way back, and Space presses the button Tab
// stopped at.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/ui/lent_windows.h"
#include "settings/difo_pr.h"
#include "settings/programi.h"
#include "settings/ui/difo.h"
#include "support/focus_walk.h"
#include "settings/ui/quiet_dialogs.h"
#include "settings/users.h"
#include "settings_record/files.h"
#include "support/dataset_fixture.h"
#include "support/window_wait.h"

namespace {

using focus_walk::has;
using focus_walk::named;
using settings::ui::difo;

// Where `w` stands on `page`, whichever way the page is scrolled.
QRect place(const QWidget* w, const QWidget* page) {
  return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// `b` comes after `a` in reading order: on a line below, or on the same
// line to the right.
bool reads_after(const QRect& a, const QRect& b) {
  const bool same_line = b.top() < a.bottom() && a.top() < b.bottom();
  return same_line ? b.left() > a.left() : b.top() > a.top();
}

class difo_keys : public ::testing::Test {
 protected:
  difo_keys() {
    ws.settings.korime1 = "Osnovna škola";
    ws.ime_ = "Ana Anić";
    // Grids with rows: a grid whose cursor Tab moved would never let go.
    EXPECT_TRUE(static_cast<bool>(settings::novi_korisnik(ws)));
    EXPECT_TRUE(static_cast<bool>(settings::novi_korisnik(ws)));
    for (const char* alias : {"pr169", "pr42"}) {
      EXPECT_TRUE(static_cast<bool>(settings::pr_new_row(ws, alias)));
      EXPECT_TRUE(static_cast<bool>(settings::pr_new_row(ws, alias)));
    }
    EXPECT_TRUE(static_cast<bool>(settings::novi_program(ws)));
    EXPECT_TRUE(static_cast<bool>(settings::novi_program(ws)));
    // With an account picker every grid button is there to be worked.
    ws.windows.replace(
        app::ui::picker_window_name,
        [](QWidget*, app::workspace&, const app::pick_request&) -> std::optional<app::pick_answer> {
          return std::nullopt;
        });
  }

  std::unique_ptr<difo> open() {
    auto w = std::make_unique<difo>(ws);
    w->set_dialogs(&boxes);
    w->show();
    EXPECT_TRUE(testing_support::wait_active(w.get()));
    return w;
  }

  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  quiet_dialogs boxes;
};

// The walk over one page as it shows now: every control reached once, in
// reading order; Shift+Tab the same stops backwards; Space presses each
// button it stops at and none other.
void walk_page(difo& w, int page) {
  QWidget* content = qobject_cast<QScrollArea*>(w.pages()->widget(page))->widget();
  QListWidget* list = w.page_list();
  const std::vector<QWidget*> stops = focus_walk::walk(list, Qt::Key_Tab);
  ASSERT_FALSE(stops.empty());
  ASSERT_NE(stops.back(), nullptr)
      << "Tab goes no further than "
      << (stops.size() > 1 ? named(stops[stops.size() - 2]) : std::string("the list of pages"));
  ASSERT_LT(stops.size(), 400u) << "Tab goes round without coming back to the list";
  for (QWidget* s : stops) {
    ASSERT_TRUE(content->isAncestorOf(s)) << named(s) << " is no control of the page";
  }
  const std::vector<QWidget*> expected = focus_walk::workable(content);
  ASSERT_FALSE(expected.empty());
  for (QWidget* c : expected) {
    EXPECT_EQ(std::count(stops.begin(), stops.end(), c), 1) << named(c);
  }
  for (size_t i = 1; i < stops.size(); ++i) {
    EXPECT_TRUE(reads_after(place(stops[i - 1], content), place(stops[i], content)))
        << named(stops[i - 1]) << " then " << named(stops[i]);
  }

  const std::vector<QWidget*> back = focus_walk::walk(list, Qt::Key_Backtab);
  EXPECT_EQ(back, std::vector<QWidget*>(stops.rbegin(), stops.rend()));

  // The buttons: Space presses the focused one (and the next Tab lets go
  // of it unclicked, so that the walk runs no work).
  for (QWidget* s : stops) {
    auto* b = qobject_cast<QPushButton*>(s);
    if (!b) continue;
    SCOPED_TRACE(named(b));
    b->setFocus(Qt::TabFocusReason);
    QSignalSpy pressed(b, &QAbstractButton::pressed);
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(b->isDown());
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_FALSE(b->isDown());
  }
}

TEST_F(difo_keys, from_the_list_tab_reaches_every_control_of_each_page_in_reading_order) {
  auto w = open();
  // The window opens with the focus in the list.
  EXPECT_EQ(QApplication::focusWidget(), w->page_list());
  ASSERT_EQ(w->pages()->count(), settings::difo_page_count);
  for (int page = 0; page < w->pages()->count(); ++page) {
    SCOPED_TRACE(w->pages()->tabText(page).toStdString());
    // The page is chosen in the list by the keyboard too.
    w->page_list()->setFocus();
    w->page_list()->setCurrentRow(0);
    for (int i = 0; i < page; ++i) QTest::keyClick(w->page_list(), Qt::Key_Down);
    ASSERT_EQ(w->pages()->currentIndex(), page);
    walk_page(*w, page);
    // A page with tabs of its own: each tab, chosen by the keyboard on its
    // bar, shows controls Tab reaches as well.
    for (QTabBar* bar : w->pages()->widget(page)->findChildren<QTabBar*>()) {
      if (!bar->isVisibleTo(w.get())) continue;
      for (int tab = 1; tab < bar->count(); ++tab) {
        SCOPED_TRACE(bar->tabText(tab).toStdString());
        bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar, Qt::Key_Right);
        ASSERT_EQ(bar->currentIndex(), tab);
        walk_page(*w, page);
      }
    }
  }
}

// Esc closes the window as its close box does, writing the settings, from
// a control of every kind the pages hold; the text of a box Esc is pressed
// in is taken first.
TEST_F(difo_keys, esc_from_a_control_of_every_kind_closes_the_window_and_keeps_the_settings) {
  struct place_of {
    int page;
    size_t stop;
  };
  std::map<std::string, place_of> kinds;
  {
    auto w = open();
    for (int page = 0; page < w->pages()->count(); ++page) {
      w->page_list()->setCurrentRow(page);
      const auto stops = focus_walk::walk(w->page_list(), Qt::Key_Tab);
      for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i]) kinds.emplace(stops[i]->metaObject()->className(), place_of{page, i});
    }
    kinds.emplace("QListWidget", place_of{0, SIZE_MAX});
  }
  ASSERT_GE(kinds.size(), 8u);
  const std::string file = ws.settings_files().path_of(settings::korisnik_mem);
  for (const auto& [kind, at] : kinds) {
    SCOPED_TRACE(kind);
    (void)platform::default_env().remove(file);
    auto w = open();
    w->page_list()->setCurrentRow(at.page);
    QWidget* c = w->page_list();
    if (at.stop != SIZE_MAX) c = focus_walk::walk(w->page_list(), Qt::Key_Tab)[at.stop];
    c->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), c);
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(platform::default_env().exists(file));
  }
  {
    SCOPED_TRACE("typed, then Esc in the box");
    ws.settings.korsufnar = "";
    auto w = open();
    auto* box = qobject_cast<QLineEdit*>(w->control("korsufnar"));
    ASSERT_NE(box, nullptr);
    for (int page = 0; page < w->pages()->count(); ++page)
      if (w->pages()->widget(page)->isAncestorOf(box)) w->page_list()->setCurrentRow(page);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, "/E");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ws.settings.korsufnar, "/E");
  }
}

// In a grid Tab goes on to the controls after it, while in a cell being
// edited it takes the text and goes on to the next cell.
TEST_F(difo_keys, tab_leaves_a_grid_and_goes_from_cell_to_cell_while_editing) {
  auto w = open();
  w->page_list()->setCurrentRow(9);  // "1-9-6"
  QTableView* grid = w->grid("pr169");
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  // A cell is being edited while its editor, inside the grid, has the focus.
  auto editing = [grid] {
    QWidget* f = QApplication::focusWidget();
    return f && f != grid && grid->isAncestorOf(f);
  };
  QTest::keyClick(grid, Qt::Key_F2);
  ASSERT_TRUE(editing());
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClicks(editor, "41111");
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString().trimmed(), "41111");
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
  ASSERT_TRUE(editing());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w->control("pr169.novi"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
}

// A control Tab or Shift+Tab brings from the list to a page taller than
// the window is scrolled into view.
TEST_F(difo_keys, the_control_tab_reaches_is_in_view) {
  auto w = open();
  w->resize(w->width(), 300);
  for (int page = 0; page < w->pages()->count(); ++page) {
    SCOPED_TRACE(w->pages()->tabText(page).toStdString());
    w->page_list()->setCurrentRow(page);
    auto* scroll = qobject_cast<QScrollArea*>(w->pages()->widget(page));
    ASSERT_NE(scroll, nullptr);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      w->page_list()->setFocus();
      QTest::keyClick(w->page_list(), key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
      QWidget* now = QApplication::focusWidget();
      ASSERT_TRUE(now && scroll->isAncestorOf(now)) << named(now);
      const QRect seen = scroll->viewport()->rect();
      const QRect at(now->mapTo(scroll->viewport(), QPoint(0, 0)), now->size());
      EXPECT_TRUE(seen.contains(at)) << named(now);
    }
  }
}

}  // namespace
