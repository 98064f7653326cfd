// The window "novi izlazni račun" of the bulk invoicing: the bill runs of
// a pupils' data set (the run list of every run, on the row last chosen),
// the ticks "kao broj fakture upiši broj računa iz SUC" and "prebaci
// obračune sa 100% popusta" and the option group of the partner, bound to
// their settings, and "upiši". "upiši" and a double click on a run close
// the window with the run chosen; the window that opened it runs the
// transfer (novikirsuc.h) once it is gone. The close box chooses nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/pupils/suc.h"

class QListWidget;

namespace invoices::ui {

struct izbor_novikirsuc {
  std::optional<obracun_suc> obracun;  // none: no run chosen
  bool dvoklik = false;                // the plainer transfer of the double click
};

// The list of the bill runs `popis` in window `parent`, one run's text a
// row in a fixed-width font, on the row last chosen (`redak`, the `ii_n`
// of the bulk invoicing, from 1); the row the user moves to is remembered
// there. `redak` must outlive the list.
QListWidget* lista_obracuna(QWidget* parent, int& redak, const std::vector<obracun_suc>& popis);

class novikirsuc : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redak` is the row last chosen (lista_obracuna).
  novikirsuc(app::workspace& ws, std::vector<obracun_suc> popis, int& redak,
             QWidget* parent = nullptr);

  void upisi();             // "upiši"
  void dvoklik(int redak);  // a double click on row `redak` (from 0)
  // What the window was closed with; nothing after the close box.
  const std::optional<izbor_novikirsuc>& izbor() const { return izbor_; }
  QListWidget* list() const { return list_; }

 private:
  app::workspace& ws_;
  int& redak_;
  std::vector<obracun_suc> popis_;
  QListWidget* list_ = nullptr;
  std::optional<izbor_novikirsuc> izbor_;
};

}  // namespace invoices::ui
