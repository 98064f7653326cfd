// The budget list "proračun": every budget with its tick, date, year, name,
// programme, activity and two levels, typed in place; new, copy, delete
// and the way into its revenue and expense grids.
#pragma once

#include <optional>
#include <string>

#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "plan/proracun.h"

class QLabel;
class QTableView;

namespace plan::ui {

class proracun : public app::ui::dialog {
  Q_OBJECT

 public:
  // `programi` is the programme list the main menu built when it opened
  // the window (`arprog`, "svi programi" first); it must outlive the
  // window. Without it the window has an empty one of its own.
  proracun(app::workspace& ws, QWidget* parent = nullptr);
  proracun(app::workspace& ws, const app::pick_list& programi, QWidget* parent = nullptr);

  void novi();
  void brisi();
  void otvori(vrsta v);
  void kopija();
  // "ispiši proračun", "ispiši posebni dio - projekcija" and "ispiši
  // realizaciju" over the ticked budgets: true when the page was written
  // and handed to the viewer of `korpr_kproras`.
  bool ispisi_proracun();
  bool ispisi_posebni_dio();
  bool ispisi_realizaciju();

  // Where the questions go; the window's dialogs unless set. It must
  // outlive the window.
  void set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
  void set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
  void set_viewer(app::opener* v) { izlaz_.set_viewer(v); }

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  QLabel* program() const { return program_; }
  QLabel* aktivnost() const { return aktivnost_; }
  // The record of the current row; 0 when none.
  uint32_t trenutni() const;
  void reload(uint32_t keep = 0);

 protected:
  // The column "sel." ticks with Space and with a click as well as typed.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void oznake();
  void failed(const platform::status& st);

  app::workspace& ws_;
  const app::pick_list vlastiti_programi_;
  const app::pick_list& programi_;
  app::ui::window_outputs izlaz_{this, ws_};
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel *program_ = nullptr, *aktivnost_ = nullptr;
};

// The dialog "novi plan" or "kopija" of a budget: date, name, year,
// programme and activity; "OK" with an empty date says "Datum je obavezan."
// and stays open. Answers with what it holds, nothing after Esc. The
// programmes are those of `programi`.
std::optional<novi_proracun> unos_proracuna(QWidget* parent, app::workspace& ws,
                                            const app::pick_list& programi, const QString& naslov,
                                            const novi_proracun& pocetak);

// The entry of a pick list whose code is `code` (trimmed), its text
// trimmed; empty when none.
std::string tekst_u_popisu(const app::pick_list& l, std::string_view code);

}  // namespace plan::ui
