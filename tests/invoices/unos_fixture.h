// What the tests of the invoice entry windows of both books do by hand: a
// register row added, the window let settle, Tab pressed up to a field, a
// value typed into a box and left with Tab.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "app/workspace.h"
#include "support/settle.h"

namespace invoices_ui_testing {

inline void add(app::workspace& ws, const char* alias,
                const std::vector<std::pair<const char*, std::string>>& texts) {
  auto t = ws.tables.get(alias);
  ASSERT_TRUE(t) << alias;
  auto r = t->blank();
  for (const auto& [f, v] : texts) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
  ASSERT_TRUE(t->append(r).ok());
}

using testing_support::settle;

// Tabs from the field in focus to `to`, typing nothing on the way.
inline void tab_to(QWidget* w, QWidget* to) {
  for (int i = 0; i < 200 && w->focusWidget() != to; ++i) {
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    settle();
  }
  ASSERT_EQ(w->focusWidget(), to);
}

inline void type_into(QWidget* w, QLineEdit* box, const char* text) {
  tab_to(w, box);
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
  settle();
}

}  // namespace invoices_ui_testing
