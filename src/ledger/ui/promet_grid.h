// The grid of the posting window: the model that shows the entry machine's
// lines, one row per line and one column per posting column, in the typing
// grid of app/ui/entry_grid.h. It writes nothing: edits go to the window,
// which hands them to the machine.
#pragma once

#include <QAbstractTableModel>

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

}  // namespace ledger::ui
