// The batch list, captioned "virmani": every batch of payment orders,
// newest first, with its date, value date and description edited in
// place; "novi (F5)" makes a batch through the new-batch dialog and opens
// it, "briši (F7)" deletes the current one with its orders, "otvori (F9)"
// opens it, "piši (F11)" prints the list; "X" (and Esc) closes.
//
// Opening a batch (`otvori_seriju`) prepares it for the orders window
// "nalozi za plaćanje" and shows it, or with `korwvirmani` hands it to the
// outside payment-order program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/ui/window_outputs.h"
#include "app/workspace.h"
#include "payments/vrk.h"
#include "platform/process.h"

class QPushButton;
class QTableView;

namespace payments::ui {

// What the batch windows reach the user and the system through; the
// program's boxes, dialogs, desktop and PATH unless a test sets its own.
struct okolina {
  app::startup_ui* messages = nullptr;
  app::confirmer* confirmer = nullptr;
  app::opener* viewer = nullptr;
  platform::programs* programs = nullptr;
  // The run's position of the first form of a single print (`virpoz`);
  // none: the orders window keeps its own.
  int* virpoz = nullptr;
};

// `otvori` of batch `recno` of `vrk`, then the orders window or, with
// `korwvirmani`, the outside program. Failures are shown.
void otvori_seriju(QWidget* parent, app::workspace& ws, uint32_t recno, const okolina& o);

// The new-batch dialog over `m`; on "OK" the batch is made (and filled,
// for a key ending "ur") and opened. Returns the new batch's row, 0 when
// none was made.
uint32_t napravi_seriju(QWidget* parent, app::workspace& ws, nova_serija& m, const okolina& o);

// The incoming book's "virmani": a new batch "ur" from the invoices marked
// in the book shown, logged "KUR.Virmani" with the invoice `codekur` that
// was current and the batch key.
void virmani_iz_ulaznih(QWidget* parent, app::workspace& ws, const std::string& codekur,
                        const okolina& o = {});

// The outgoing book's "HUB obrasci" (F2): a new batch "ir" of the
// invoices marked in the book shown (invoices/paying/ubacivir.h), then opened.
void virmani_iz_izlaznih(QWidget* parent, app::workspace& ws, const okolina& o = {});

class vrk : public app::ui::dialog {
  Q_OBJECT

 public:
  enum column { c_datum, c_datumv, c_opis };

  // `vrk` and `virman` must be open.
  explicit vrk(app::workspace& ws, QWidget* parent = nullptr);
  ~vrk() override;

  // Tests set their own; each must outlive the window.
  void set_messages(app::startup_ui* m);
  void set_confirmer(app::confirmer* c);
  // The run's `virpoz` the orders windows opened from here share.
  void set_virpoz(int* virpoz) { virpoz_ = virpoz; }
  void set_viewer(app::opener* v);
  void set_programs(platform::programs* p);

  void novi();     // "novi (F5)", F5
  void brisi();    // "briši (F7)", F7
  void otvori();   // "otvori (F9)", F9
  void printaj();  // "piši (F11)", F11

  uint32_t current_recno() const { return current_; }
  app::ui::record_grid_model* model() const { return model_; }
  QTableView* grid() const { return grid_; }
  QPushButton* button(const QString& caption) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void reload();
  void go_to(uint32_t recno);
  platform::status edit(uint32_t recno, int column, const QString& text);
  okolina env() const;

  app::workspace& ws_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  uint32_t current_ = 0;
  std::vector<QPushButton*> buttons_;
  app::ui::window_outputs izlaz_{this, ws_};
  platform::programs* programs_;
  int* virpoz_ = nullptr;
};

}  // namespace payments::ui
