// The list grids' model with yes/no fields shown and changed as ticks (the
// chart's "zbr." and "kom.", a voucher's "lokot", an invoice's "ozn."): a
// click writes the field through the window's function at once, as every
// other cell is written when left.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/ui/grid.h"

namespace app::ui {

class tick_model : public record_grid_model {
 public:
  using tick_fn = std::function<platform::status(uint32_t recno, int column, bool on)>;

  // `ticks` maps a column to the logical field it shows.
  tick_model(std::shared_ptr<platform::dbf::table> t, std::vector<grid_column> columns,
             std::unordered_map<int, int> ticks, tick_fn on_tick, QObject* parent = nullptr);

  // Off: the ticks are shown but cannot be changed (a read-only view).
  void set_ticking(bool on) { ticking_ = on; }

  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::shared_ptr<platform::dbf::table> table_;
  std::unordered_map<int, int> ticks_;  // column -> field
  tick_fn on_tick_;
  bool ticking_ = true;
};

}  // namespace app::ui
