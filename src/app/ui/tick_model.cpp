/*
 * Shows chosen columns of a record grid as check boxes over logical fields and leaves the other
 * columns to the base model. A click reaches setData, which hands the change to the owner's
 * function; data then reads the tick from the table again, so no tick state is kept here.
 */
#include "app/ui/tick_model.h"

namespace app::ui {

// The base is initialised before the members, so it gets its copy of `t` before `table_` takes the
// pointer over.
tick_model::tick_model(std::shared_ptr<platform::dbf::table> t, std::vector<grid_column> columns,
                       std::unordered_map<int, int> ticks, tick_fn on_tick, QObject* parent)
    : record_grid_model(t, std::move(columns), parent),
      table_(std::move(t)),
      ticks_(std::move(ticks)),
      on_tick_(std::move(on_tick)) {}

QVariant tick_model::data(const QModelIndex& index, int role) const {
  auto tick = index.isValid() ? ticks_.find(index.column()) : ticks_.end();
  if (tick == ticks_.end()) return record_grid_model::data(index, role);
  if (role == Qt::CheckStateRole) {
    auto r = table_->peek(recno_at(index.row()));
    return r && r->flag(tick->second) ? Qt::Checked : Qt::Unchecked;
  }
  // No text, so the cell holds the box alone.
  if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
  return record_grid_model::data(index, role);
}

Qt::ItemFlags tick_model::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = record_grid_model::flags(index);
  if (index.isValid() && ticking_ && ticks_.count(index.column())) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool tick_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !ticks_.count(index.column()))
    return record_grid_model::setData(index, value, role);
  if (!ticking_) return false;
  platform::status st =
      on_tick_(recno_at(index.row()), index.column(), value.toInt() == Qt::Checked);
  // A refused change emits no dataChanged.
  if (!st.ok()) {
    if (on_error) on_error(st);
    return false;
  }
  emit dataChanged(index, index);
  return true;
}

}  // namespace app::ui
