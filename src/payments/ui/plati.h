// The payer and payee book, captioned "platitelji / primatelji": the
// entries in code order with "šifra" and "naziv" (the name typed in place
// is written at once), and the buttons "novi", "promjeni", "briši",
// "piši", "promjeni platitelja na virmanima" and "promjeni primatelja na
// virmanima". No function keys; the close box (and Esc) closes it.
//
// The window is opened from the orders window over its view (the open
// batch, or only its marked orders); the two copy buttons write the
// current entry onto the marked orders of that view, and the orders window
// is told so that it goes to its first order and shows it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "payments/plati.h"
#include "payments/ui/vrk.h"

class QPushButton;
class QTableView;

namespace payments::ui {

// The orders window's view the book and "prilog 1" work on.
struct pogled_naloga {
  std::string tip;             // the open batch
  bool samo_oznaceni = false;  // "samo za ispis"
};

// The button "platitelji / primatelji" of the orders window (which logs
// "VIRMANN.Platitelji / primatelji" itself): the book at its first entry.
// `nakon_prepisa` runs after each copy onto the orders.
void platitelji_primatelji(QWidget* parent, app::workspace& ws, const pogled_naloga& view,
                           std::function<void()> nakon_prepisa = {}, const okolina& o = {});

// The button "prilog 1" of the orders window: the print window of the
// cover sheet "prilog 1" over its view.
void prilog_1(QWidget* parent, app::workspace& ws, const pogled_naloga& view,
              const okolina& o = {});

class plati : public app::ui::dialog {
  Q_OBJECT

 public:
  enum column { c_splat, c_naziv };

  // `plati` and `virman` must be open.
  plati(app::workspace& ws, pogled_naloga view, QWidget* parent = nullptr);
  ~plati() override;

  // Tests set their own; each must outlive the window.
  void set_messages(app::startup_ui* m);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* v);
  // Runs after every copy onto the orders.
  std::function<void()> nakon_prepisa;

  void novi();
  void promjeni();
  void brisi();
  void pisi();
  void prepisi(strana_naloga s);

  uint32_t current_recno() const { return current_; }
  app::ui::record_grid_model* model() const { return model_; }
  QTableView* grid() const { return grid_; }
  QPushButton* button(const QString& caption) const;

 private:
  void reload();
  void go_to(uint32_t recno);

  app::workspace& ws_;
  pogled_naloga view_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  uint32_t current_ = 0;
  std::vector<QPushButton*> buttons_;
  app::ui::window_outputs izlaz_{this, ws_};
};

}  // namespace payments::ui
