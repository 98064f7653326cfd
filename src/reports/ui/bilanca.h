// The trial-balance window, captioned "ispis": the period, the units, the
// classes, the voucher kind, the levels, the row colours and styles, the
// table rules, the viewer and which report of the family runs.
//
// Every box is bound to a setting or to the report period, so a change is
// a change of the setting itself: the window saves nothing, and the
// settings are stored whenever the program next saves them. "piši" runs
// the report the ticks choose and opens it with `korpr_bilanca`; the
// window stays open for another print.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QColor>

#include "app/workspace.h"
#include "reports/ui/print_window.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace app::ui {
class selection_panel;
}

namespace reports::ui {

using app::ui::selection_panel;

class bilanca : public print_window {
  Q_OBJECT

 public:
  // The colour chooser: the colour picked, nothing when cancelled.
  using colour_picker =
      std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

  // The units grid shows `ws.iis`, which the main menu has built.
  explicit bilanca(app::workspace& ws, QWidget* parent = nullptr);

  // The system's colour dialog unless set.
  void set_colour_picker(colour_picker p) { picker_ = std::move(p); }

  // "piši": true when the page was written (and handed to its viewer).
  bool pisi();

  // The controls, for tests.
  selection_panel* jedinice() const { return jedinice_; }
  QButtonGroup* nivo() const { return nivo_; }
  QButtonGroup* nivozbroj() const { return nivozbroj_; }
  QButtonGroup* vrste() const { return vrste_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QCheckBox* bruto() const { return bruto_; }
  QCheckBox* obrnuto() const { return obrnuto_; }
  QPushButton* swatch(int level) const { return swatches_.at(static_cast<size_t>(level - 1)); }

 protected:
  bool event(QEvent* e) override;

 private:
  // The three columns of controls.
  QBoxLayout* period_and_units();
  QBoxLayout* selection_and_levels();
  QBoxLayout* page_looks();
  void activated();
  void pick_colour(int level);
  void show_swatch(int level);
  platform::decimal& level_colour(int level);

  colour_picker picker_;
  selection_panel* jedinice_ = nullptr;
  QButtonGroup* nivo_ = nullptr;
  QButtonGroup* nivozbroj_ = nullptr;
  QButtonGroup* vrste_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  QCheckBox* bruto_ = nullptr;
  QCheckBox* obrnuto_ = nullptr;
  std::array<QPushButton*, 4> swatches_{};
};

}  // namespace reports::ui
