// Typing into a list window's grid as the user does, and reading a cell
// back as the grid shows it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTableView>
#include <QTest>

namespace testing_support {

// Types `text` into a cell as the user does: the first key opens the
// editor, Enter accepts it and goes on to the next column.
inline void type(QTableView* v, int row, int column, const QString& text) {
  v->setCurrentIndex(v->model()->index(row, column));
  QTest::keyClicks(v, text.left(1));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != v) << "no editor opened";
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(5);
}

// The text the grid shows in a cell.
inline QString cell(QTableView* v, int row, int column) {
  return v->model()->data(v->model()->index(row, column), Qt::DisplayRole).toString();
}

}  // namespace testing_support
