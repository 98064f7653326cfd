// Helpers of the register windows' tests: the fakes of every window test
// (support/ui_fakes.h), typing Croatian letters, and a data set with
// accounts, units and postings to start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QString>
#include <QTableView>
#include <QTest>

#include "app/activity_log.h"
#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "platform/codepage.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"

namespace registers_ui_testing {

using fields = std::vector<std::pair<std::string, std::string>>;

using recorder = testing_support::message_recorder;
using viewer = testing_support::recording_viewer;
using testing_support::press;
using testing_support::when_open;

// Types `text` into `w` key by key, Croatian letters included (QTest's own
// typing knows only ASCII).
inline void type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(w, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Runs what the window has queued (a cell written once its editor has
// closed, a question opened after a key).
inline void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A register list window (built from the arguments) with every message,
// question and viewer recorded; the code-change question is answered
// `yes` and recorded in `yes_no`.
template <class Window>
struct recorded_window {
  template <class... Args>
  explicit recorded_window(Args&&... args) : w(std::forward<Args>(args)...) {
    w.set_messages(&messages);
    w.set_confirmer(&questions);
    w.set_viewer(&desk);
    w.set_yes_no([this](const std::string& q) {
      yes_no.push_back(q);
      return yes;
    });
  }
  // Shows the window and waits until it is the active one, so that its
  // keys act.
  void show() {
    w.show();
    w.activateWindow();
    EXPECT_TRUE(testing_support::wait_active(&w));
  }
  QString cell(int row, int column) {
    return w.model()->data(w.model()->index(row, column), Qt::DisplayRole).toString();
  }
  // The texts of one column, top to bottom.
  std::vector<std::string> column(int c) {
    std::vector<std::string> out;
    for (int i = 0; i < w.model()->rowCount(); ++i) out.push_back(cell(i, c).toStdString());
    return out;
  }
  void to_row(int row, int c) { w.grid()->setCurrentIndex(w.model()->index(row, c)); }

  recorder messages;
  app::scripted_confirmer questions;
  viewer desk;
  std::vector<std::string> yes_no;
  bool yes = true;
  Window w;
};

// A data set with every table open and a user logged in.
struct registri : testing_support::dataset_fixture {
  registri() {
    ws->ime_ = "Ana";
    ws->settings.lenracun = 5;
  }
  app::workspace& w() { return *ws; }

  uint32_t add(const std::string& alias, const fields& f, bool deleted = false) {
    auto t = ws->tables.get(alias);
    EXPECT_TRUE(t) << alias;
    if (!t) return 0;
    auto r = t->blank();
    for (const auto& [name, value] : f) {
      int i = r.fields().find(name);
      EXPECT_GE(i, 0) << name;
      platform::status st;
      if (r.fields()[i].type == platform::dbf::field_type::numeric)
        st = r.set_number(name, *platform::decimal::parse(value));
      else if (r.fields()[i].type == platform::dbf::field_type::date)
        st = r.set_date(name, *platform::date::parse(value));
      else
        st = r.set_text(name, value);
      EXPECT_TRUE(st.ok()) << name << ": " << st.describe();
    }
    if (auto* m = ws->tables.mirrored(alias)) {
      char code[16];
      std::snprintf(code, sizeof code, "_U%08d", ++codes_);
      EXPECT_TRUE(r.set_text(alias == "promet" ? "codepro" : "code" + alias, code).ok());
      auto n = m->insert(r);
      EXPECT_TRUE(n.ok()) << n.error().describe();
      if (n.ok() && deleted) {
        EXPECT_TRUE(m->remove(*n).ok());
      }
      return n.ok() ? *n : 0;
    }
    auto n = t->append(r);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    if (n.ok() && deleted) {
      EXPECT_TRUE(t->remove(*n).ok());
    }
    return n.ok() ? *n : 0;
  }

  uint32_t account(const std::string& racun, const std::string& imerac, bool deleted = false) {
    return add("kpl", {{"racun", racun}, {"imerac", imerac}}, deleted);
  }
  uint32_t posting(const std::string& racun, const char* duguje, const char* potrazuje) {
    return add(
        "promet",
        {{"racun", racun}, {"duguje", duguje}, {"potrazuje", potrazuje}, {"datum", "15.03.2026"}});
  }

  std::string text(const std::string& alias, uint32_t recno, const std::string& field) {
    auto r = ws->tables.get(alias)->read(recno);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r->text(field) : std::string();
  }
  bool deleted(const std::string& alias, uint32_t recno) {
    auto r = ws->tables.get(alias)->read(recno);
    return r.ok() && r->deleted();
  }

  std::string log() {
    auto t = platform::default_env().read_file(
        app::activity_log_path(dir.path(), platform::default_env().now().day));
    return t.ok() ? platform::codepage::cp1250().to_utf8(*t) : std::string();
  }
  size_t count_in_log(const std::string& what) {
    const std::string l = log();
    size_t n = 0;
    for (size_t at = l.find(what); at != std::string::npos; at = l.find(what, at + 1)) ++n;
    return n;
  }

 private:
  int codes_ = 0;
};

}  // namespace registers_ui_testing
