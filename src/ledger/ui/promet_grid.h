// The grid of the posting window: the model that shows the entry machine's
// lines, one row per line and one column per posting column, and the table
// view that tells the window every cursor move, Down from the last line and
// Enter. Neither writes anything: edits go to the window, which hands them
// to the machine.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/workspace.h"
#include "ledger/redak.h"

namespace ledger::ui {

class promet_model : public QAbstractTableModel {
 public:
  promet_model(app::workspace& ws, const unos_stavki& m, QObject* parent);

  // A typed cell, for the window to hand to the machine.
  std::function<void(int row, int column, const QString& text)> on_edit;

  // Shows the machine's lines again: a reset only when the rows changed.
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& i, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // Editable cells: the editable columns of an unlocked voucher, the
  // position only without `korbezpoz`.
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  bool setData(const QModelIndex& i, const QVariant& value, int role) override;

 private:
  app::workspace& ws_;
  const unos_stavki& m_;
  std::vector<uint32_t> shown_;
};

class promet_grid : public QTableView {
 public:
  explicit promet_grid(QWidget* parent) : QTableView(parent) {}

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

}  // namespace ledger::ui
