// The window "izvještaj o izvršenju": the rows of `ioi` (position and
// three-character expense account) with their twelve funding-source ticks,
// the chart's name, the position and the initial and current plan of the
// working year, typed straight into the table; the sources' legend, the
// totals of the plans and the current row's position name; "briši",
// "izbor računa", "novi red", "briši račune bez iznosa", "izbor pozicije",
// the fills of either plan from a financial plan, and the report "ioi.html"
// behind a button that is kept hidden.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "plan/proracun_redovi.h"

class QEvent;
class QLabel;
class QPushButton;
class QTableView;

namespace plan::ui {

class ioi : public app::ui::dialog {
  Q_OBJECT

 public:
  // `t` is the table `ioi`, open; the window holds it until it closes.
  ioi(app::workspace& ws, std::shared_ptr<platform::dbf::table> t, QWidget* parent = nullptr);

  void brisi();
  void izbor_racuna();
  void novi_red();
  void brisi_bez_iznosa();
  void izbor_pozicije();
  // "popuni izvorni plan" (`iz02`) or "popuni tekući plan" (`iz03`).
  void popuni(bool tekuci);
  // The hidden button's report: true when it was written and handed on.
  bool izvjestaj();

  void set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
  void set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
  void set_viewer(app::opener* v) { izlaz_.set_viewer(v); }

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  const std::array<QLabel*, 2>& zbrojevi() const { return zbrojevi_; }
  QLabel* ime_pozicije() const { return pozicija_; }
  const std::array<QLabel*, 12>& legenda() const { return legenda_; }
  // The buttons by caption; nullptr for a caption the window lacks.
  QPushButton* gumb(const QString& caption) const;
  void reload(uint32_t keep = 0);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void aktiviraj();
  void pomak();
  void failed(const platform::status& st);
  uint32_t trenutni() const;

  app::workspace& ws_;
  std::shared_ptr<platform::dbf::table> t_;
  app::ui::window_outputs izlaz_{this, ws_};
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::array<QLabel*, 2> zbrojevi_{};
  std::array<QLabel*, 12> legenda_{};
  QLabel* pozicija_ = nullptr;
  std::vector<QPushButton*> gumbi_;
};

}  // namespace plan::ui
