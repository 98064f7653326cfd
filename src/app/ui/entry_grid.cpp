#include "app/ui/entry_grid.h"

#include <QApplication>
#include <QKeyEvent>

namespace app::ui {

void entry_grid::finish_edit() {
  if (state() != EditingState) return;
  QWidget* editor = QApplication::focusWidget();
  if (editor && editor != this && isAncestorOf(editor)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void entry_grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The view commits an open editor here, before the move is told.
  QTableView::currentChanged(current, previous);
  if (on_moved && current.isValid()) on_moved(current.row(), current.column());
}

void entry_grid::keyPressEvent(QKeyEvent* e) {
  const QModelIndex at = currentIndex();
  if (e->key() == Qt::Key_Down && at.isValid() && at.row() == model()->rowCount() - 1) {
    finish_edit();
    if (on_down_from_last) on_down_from_last();
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && at.isValid() &&
      state() != EditingState) {
    next_column();
    return;
  }
  QTableView::keyPressEvent(e);
}

void entry_grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter accepts the cell and goes on to the next one, as typing a voucher
  // goes from left to right.
  const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
  QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
  if (enter && (!may_advance || may_advance())) next_column();
}

void entry_grid::next_column() {
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return;
  for (int c = at.column() + 1; c < model()->columnCount(); ++c) {
    QModelIndex i = model()->index(at.row(), c);
    if (model()->flags(i) & Qt::ItemIsEditable) {
      setCurrentIndex(i);
      return;
    }
  }
}

}  // namespace app::ui
