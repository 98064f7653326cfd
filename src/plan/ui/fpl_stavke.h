// The line grids of a plan, "PRIHODI" and "RASHODI": the planned amounts of
// each account prefix by funding source, the column totals under them and
// the row operations.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "plan/ispis.h"
#include "plan/stavke.h"
#include "plan/ui/stavke_mreze.h"

class QLabel;
class QTableView;

namespace plan::ui {

class fpl_stavke : public app::ui::dialog {
  Q_OBJECT

 public:
  // `plan` holds the plan's two line files, open, its name and position;
  // the grid shows the file of kind `v`, "piši" prints both.
  fpl_stavke(app::workspace& ws, vrsta v, plan_za_ispis plan, QWidget* parent = nullptr);
  // The grid of file `t` alone, of a plan without a position.
  fpl_stavke(app::workspace& ws, vrsta v, std::shared_ptr<platform::dbf::table> t,
             const std::string& naziv, QWidget* parent = nullptr);

  void brisi_racun();
  void izbor_racuna();
  void novi_red();
  void brisi_bez_prometa();
  void pisi();
  // The new account line's dialog "novi račun".
  void novi_racun();

  // Where the questions go; the window's dialogs unless set. It must
  // outlive the window.
  void set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
  // Where the print's messages and page go; the message boxes and the
  // desktop unless set. Each must outlive the window.
  void set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
  void set_viewer(app::opener* v) { izlaz_.set_viewer(v); }

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  // The thirteen totals, sources 1 to 12 and the grand total.
  const std::array<QLabel*, 13>& zbrojevi() const { return zbrojevi_; }
  QLabel* ime_racuna() const { return ime_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void reload(uint32_t keep = 0);
  void pomak();
  void failed(const platform::status& st);
  uint32_t trenutni() const;
  // Opens the picker and writes the account chosen into row `recno`.
  void odaberi_racun(uint32_t recno);

  app::workspace& ws_;
  app::ui::window_outputs izlaz_{this, ws_};
  vrsta vrsta_;
  plan_za_ispis plan_;
  std::shared_ptr<platform::dbf::table> t_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::array<QLabel*, 13> zbrojevi_{};
  QLabel* ime_ = nullptr;
};

}  // namespace plan::ui
