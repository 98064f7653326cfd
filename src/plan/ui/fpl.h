// The list of financial plans "financijski planovi": new plan, copy, delete,
// the plan's position and the default plan, and the way into its line
// grids.
#pragma once

#include <QPointer>

#include "app/confirm.h"
#include "app/ui/confirm.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/workspace.h"

class QLabel;
class QTableView;

namespace plan::ui {

class fpl : public app::ui::dialog {
  Q_OBJECT

 public:
  // `razina` is the level the plan dialogs propose (`m.razina`): the level
  // of the plan last opened or last typed into one of them, which the
  // window's declaration keeps for the run (3 at start); it must outlive
  // the window. Without it the window keeps one of its own.
  fpl(app::workspace& ws, int& razina, QWidget* parent = nullptr);
  explicit fpl(app::workspace& ws, QWidget* parent = nullptr);

  void novi();
  void brisi();
  // vrsta::prihodi or vrsta::rashodi.
  void otvori(bool rashodi);
  void kopija();
  void izbor_pozicije();
  void postavi_zadani();
  // A position typed into the grid that the register lacks: asked, then
  // the new-position dialog with the code.
  void nepoznata_pozicija(uint32_t recno);

  // Where the questions go; the window's dialogs unless set. It must
  // outlive the window.
  void set_confirmer(app::confirmer* c) { confirmer_ = c; }

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QLabel* pozicija() const { return pozicija_; }
  // The record of the current row; 0 when none.
  uint32_t trenutni() const;

 private:
  void reload(uint32_t keep = 0);
  void oznaka();
  void failed(const platform::status& st);

  app::workspace& ws_;
  int vlastita_razina_ = 3;
  int& razina_;
  app::ui::dialog_confirmer dialogs_{this, ws_};
  app::confirmer* confirmer_ = &dialogs_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* pozicija_ = nullptr;
};

// "upisana pozicija ne postoji. Upisati poziciju <code> u registar?"
std::string pitanje_nove_pozicije(std::string_view pozicija);

// The dialog "novi plan" or "kopija": date, name and level; "OK" with an
// empty date stays open. Answers with what it holds, nothing after Esc.
struct novi_plan_unos {
  platform::date datum;
  std::string naziv;
  int razina = 3;
};
std::optional<novi_plan_unos> unos_plana(QWidget* parent, app::workspace& ws, const QString& naslov,
                                         const novi_plan_unos& pocetak);

}  // namespace plan::ui
