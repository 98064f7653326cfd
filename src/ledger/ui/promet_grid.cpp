/*
 * Presents the lines of the entry machine `m_` to Qt's grid, reading each cell from the machine
 * when it is asked for. `shown_` keeps only the record numbers the view was last told of, and the
 * row count comes from it. After the machine's lines change, `refresh` must therefore be called to
 * bring the two together; until its first call the grid has no rows.
 */
#include "ledger/ui/promet_grid.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QKeyEvent>

#include "app/ui/qt_text.h"
#include "ledger/grid.h"

using app::ui::q;

namespace ledger::ui {

promet_model::promet_model(app::workspace& ws, const unos_stavki& m, QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), m_(m) {}

void promet_model::refresh() {
  std::vector<uint32_t> now;
  for (const auto& r : m_.retci()) now.push_back(r.stavka.recno);
  if (now != shown_) {
    beginResetModel();
    shown_ = std::move(now);
    endResetModel();
  } else if (!shown_.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
}

int promet_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int promet_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : broj_stupaca;
}

QVariant promet_model::data(const QModelIndex& i, int role) const {
  // Checked against the machine, not `shown_`: a line may be gone there before `refresh` runs, and
  // a painting in between would read past the end.
  if (!i.isValid() || i.row() >= static_cast<int>(m_.retci().size())) return {};
  const auto& row = m_.retci()[static_cast<size_t>(i.row())].stavka;
  const stupac s = stupac_indeksa(i.column());
  if (role == Qt::TextAlignmentRole) {
    const bool number = s == stupac::duguje || s == stupac::potrazuje || s == stupac::ufaifa ||
                        s == stupac::ifaufa || s == stupac::vrstakur;
    return static_cast<int>((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role == Qt::BackgroundRole && row.recno == m_.recno())
    return QBrush(QColor(0xCC, 0xFF, 0xCC));
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return q(tekst_celije(ws_, row, s));
}

QVariant promet_model::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < broj_stupaca)
    return q(stupci()[static_cast<size_t>(section)].naslov);
  return {};
}

Qt::ItemFlags promet_model::flags(const QModelIndex& i) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(i);
  if (!i.isValid()) return f;
  const stupac s = stupac_indeksa(i.column());
  const bool editable = opis(s).uredljiv && !m_.temeljnica().lokot &&
                        !(s == stupac::pozicija && ws_.settings.korbezpoz);
  return editable ? f | Qt::ItemIsEditable : f;
}

// True means the text was handed over, not that it was accepted. No change is signalled here, so
// the cell is repainted through `refresh`.
bool promet_model::setData(const QModelIndex& i, const QVariant& value, int role) {
  if (role != Qt::EditRole || !on_edit) return false;
  on_edit(i.row(), i.column(), value.toString());
  return true;
}

}  // namespace ledger::ui
