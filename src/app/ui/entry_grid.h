// The grid in which lines are typed cell by cell (a voucher's postings, an
// invoice's lines): it tells its window every cursor move, Down from the
// last line and Enter, and Enter that accepts a cell goes on to the next
// cell that can be typed in, left to right, as an accountant types a line.
// It writes nothing: edits go through its model to the window.
#pragma once

#include <functional>

#include <QTableView>

namespace app::ui {

class entry_grid : public QTableView {
 public:
  explicit entry_grid(QWidget* parent) : QTableView(parent) {}

  std::function<void(int row, int column)> on_moved;
  std::function<void()> on_down_from_last;
  // Whether Enter that accepted a cell goes on to the next one: not when
  // the value was refused (the cursor stays in the cell to mend it).
  std::function<bool()> may_advance;

  bool editing() const { return state() == EditingState; }
  // Ends an edit in progress, its value accepted.
  void finish_edit();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void next_column();
};

}  // namespace app::ui
