// The windows the settings window opens, worked from the keyboard alone:
// Tab reaches every control once, in reading order, Shift+Tab walks back
// the same way, and Esc, from whichever control has the focus, does what
// the close box and "X" do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "settings/ui/alati.h"
#include "settings/ui/editvod.h"
#include "support/focus_walk.h"
#include "settings/ui/kstick.h"
#include "settings/ui/trazi2uni1.h"
#include "settings_record/files.h"
#include "support/dataset_fixture.h"
#include "support/window_wait.h"

namespace {

using focus_walk::named;

// `b` comes after `a` in reading order: on a line below, or on the same
// line to the right.
bool reads_after(const QRect& a, const QRect& b) {
  const bool same_line = b.top() < a.bottom() && a.top() < b.bottom();
  return same_line ? b.left() > a.left() : b.top() > a.top();
}

QRect place(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// A block of controls Tab goes through whole before it goes on: a framed
// group of buttons, read column by column. The window's other controls are
// read line by line.
const QWidget* block_of(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QGroupBox*>(p)) return p;
  return w;
}

struct keys_case {
  const char* name;
  std::function<std::unique_ptr<QDialog>(app::workspace&)> make;
  // What closing left behind, the same however the window was closed.
  std::function<std::string(QDialog&, app::workspace&)> outcome;
};

void PrintTo(const keys_case& c, std::ostream* os) { *os << c.name; }

std::string saved(app::workspace& ws) {
  return platform::default_env().exists(ws.settings_files().path_of(settings::korisnik_mem))
             ? "postavke spremljene"
             : "postavke nisu spremljene";
}

const keys_case cases[] = {
    {"alati", [](app::workspace& ws) { return std::make_unique<settings::ui::alati>(ws); },
     [](QDialog& d, app::workspace& ws) { return std::to_string(d.result()) + " " + saved(ws); }},
    {"editvod", [](app::workspace&) { return std::make_unique<settings::ui::editvod>("Ana Anić"); },
     [](QDialog& d, app::workspace&) { return std::to_string(d.result()); }},
    {"kstick", [](app::workspace& ws) { return std::make_unique<settings::ui::kstick>(ws, false); },
     [](QDialog& d, app::workspace&) { return std::to_string(d.result()); }},
    {"kstick1", [](app::workspace& ws) { return std::make_unique<settings::ui::kstick>(ws, true); },
     [](QDialog& d, app::workspace&) { return std::to_string(d.result()); }},
    {"trazi2uni1",
     [](app::workspace&) {
       return std::make_unique<settings::ui::trazi2uni1>(std::vector<std::string>{
           "05/01/2020 08:00:00         99 Vrtic", "21/12/2019 14:30:05       1234 Skola"});
     },
     [](QDialog& d, app::workspace&) {
       auto* t = static_cast<settings::ui::trazi2uni1*>(&d);
       return std::to_string(d.result()) + (t->izbor() ? " izbor" : " bez izbora");
     }},
};

class opened_windows : public ::testing::TestWithParam<keys_case> {
 protected:
  opened_windows() { ws.settings.korime1 = "Osnovna škola"; }

  std::unique_ptr<QDialog> open() {
    (void)platform::default_env().remove(ws.settings_files().path_of(settings::korisnik_mem));
    auto d = GetParam().make(ws);
    d->show();
    EXPECT_TRUE(testing_support::wait_active(d.get()));
    return d;
  }

  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
};

TEST_P(opened_windows, tab_reaches_every_control_in_reading_order_and_shift_tab_walks_back) {
  auto d = open();
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  std::vector<QWidget*> stops = focus_walk::walk(first, Qt::Key_Tab);
  ASSERT_FALSE(stops.empty());
  ASSERT_NE(stops.back(), nullptr)
      << "Tab goes no further than " << named(stops.size() > 1 ? stops[stops.size() - 2] : first);
  stops.insert(stops.begin(), first);
  for (QWidget* c : focus_walk::workable(d.get())) {
    EXPECT_EQ(std::count(stops.begin(), stops.end(), c), 1) << named(c);
  }
  // The blocks in the order Tab goes through them, each once; going round
  // they read in order but for the one step from the last to the first.
  std::vector<const QWidget*> blocks;
  for (QWidget* s : stops)
    if (blocks.empty() || blocks.back() != block_of(s)) blocks.push_back(block_of(s));
  if (blocks.size() > 1 && blocks.front() == blocks.back()) blocks.pop_back();
  std::string backwards;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const QWidget* a = blocks[i];
    const QWidget* b = blocks[(i + 1) % blocks.size()];
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), a), 1) << named(a);
    if (!reads_after(place(a), place(b))) backwards += "[" + named(a) + " then " + named(b) + "] ";
  }
  EXPECT_EQ(std::count(backwards.begin(), backwards.end(), '['), 1) << backwards;
  const std::vector<QWidget*> back = focus_walk::walk(first, Qt::Key_Backtab);
  EXPECT_EQ(back, std::vector<QWidget*>(stops.rbegin(), stops.rend() - 1));
}

TEST_P(opened_windows, esc_from_any_control_does_what_the_close_box_does) {
  std::string closed_by_box;
  {
    auto d = open();
    d->close();
    ASSERT_FALSE(d->isVisible());
    closed_by_box = GetParam().outcome(*d, ws);
  }
  // "X", where the window has one, does the same.
  {
    auto d = open();
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == "X") {
        QTest::keyClick(b, Qt::Key_Space);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(GetParam().outcome(*d, ws), closed_by_box);
      }
  }
  auto probe = open();
  const std::vector<QWidget*> controls = focus_walk::workable(probe.get());
  probe.reset();
  for (size_t i = 0; i < controls.size(); ++i) {
    auto d = open();
    QWidget* c = focus_walk::workable(d.get())[i];
    SCOPED_TRACE(named(c));
    c->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), c);
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(GetParam().outcome(*d, ws), closed_by_box);
  }
}

INSTANTIATE_TEST_SUITE_P(, opened_windows, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
