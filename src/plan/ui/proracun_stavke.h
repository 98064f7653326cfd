// The line grids of a budget, "prihodi" and "rashodi": the funding-source
// ticks of every account row, the account, its name from the chart and the
// three amounts, the totals of the rows shown, the row operations, the
// fills and, for schools and homes, the initial and current plan.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "plan/proracun.h"
#include "plan/proracun_redovi.h"

class QLabel;
class QPushButton;
class QTableView;

namespace plan::ui {

class proracun_stavke : public app::ui::dialog {
  Q_OBJECT

 public:
  // `o` holds the budget's two line files, open; the grid shows the file
  // of kind `v`.
  proracun_stavke(app::workspace& ws, vrsta v, otvoreni_proracun& o, QWidget* parent = nullptr);

  void brisi();
  void izbor();
  void novi_red();
  void brisi_bez_iznosa();
  void popuni_proracun();
  void popuni_projekciju();
  // "popuni izvorni plan" (`iz02`) or "popuni tekući plan" (`iz03`).
  void popuni_iz_plana(bool tekuci);
  // "ispiši proračun" (the window `kprorpri` or `kprorras`) or "ispiši
  // projekciju" (its projection window).
  void ispisi(bool projekcija);
  // "izvještaj o izvršenju" of a school's or home's expense grid: the
  // realisation of the ticked budgets; this grid keeps its own files.
  bool izvjestaj();

  // Where the questions go; the window's dialogs unless set. It must
  // outlive the window.
  void set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
  void set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
  void set_viewer(app::opener* v) { izlaz_.set_viewer(v); }

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  const std::array<QLabel*, 3>& zbrojevi() const { return zbrojevi_; }
  // The buttons by caption; nullptr for a caption the window lacks.
  QPushButton* gumb(const QString& caption) const;
  // The rows the grid shows: those of the row length of its order.
  size_t duljina() const { return duljina_; }
  // Sets the order and the rows again (as at activation).
  void reload(uint32_t keep = 0);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void pomak();
  void failed(const platform::status& st, const std::string& racun = {});
  uint32_t trenutni() const;
  // The account a picker answers from `ponude`; empty for none.
  std::string odaberi(const std::vector<ponuda>& ponude);

  app::workspace& ws_;
  app::ui::window_outputs izlaz_{this, ws_};
  vrsta vrsta_;
  otvoreni_proracun& o_;
  std::shared_ptr<platform::dbf::table> t_;
  size_t duljina_ = 3;
  int prvi_iznos_ = 0;  // the grid column of `iznos`
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::array<QLabel*, 3> zbrojevi_{};
  std::vector<QPushButton*> gumbi_;
  // What each grid column holds: tick k (1..12), 0 the account, -1 the
  // name, 100 + i amount column i.
  std::vector<int> stupci_;
  // The account last typed into "račun", for the duplicate-account report.
  std::string upisani_racun_;
};

// The modal fill window "popuni proračun" of side `v`: the source chosen
// by `korpopuni`, the question, the fill. True when it filled.
bool prozor_popune(QWidget* parent, app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                   app::confirmer& c);
// The projection window: two percentages, the question, the fill of the
// rows given. True when it filled.
bool prozor_projekcije(QWidget* parent, app::workspace& ws, const otvoreni_proracun& o,
                       platform::dbf::table& t, const std::vector<uint32_t>& redovi,
                       app::confirmer& c);

}  // namespace plan::ui
