// The window "briši izlazni račun": the bill runs that invoices name (on
// the row last chosen in the run windows) and "briši", which closes the
// window with the run chosen; the window that opened it asks, naming the
// run and how many invoices go, and removes them (brisikirsuc.h). The
// close box chooses nothing.
#pragma once

#include <optional>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/pupils/suc.h"

class QListWidget;

namespace invoices::ui {

class brisikirsuc : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redak` is the row last chosen (lista_obracuna).
  brisikirsuc(app::workspace& ws, std::vector<obracun_suc> popis, int& redak,
              QWidget* parent = nullptr);

  void brisi();  // "briši"
  // Whether "briši" closed the window, and the run then chosen (none when
  // no row was).
  bool potvrdjeno() const { return potvrdjeno_; }
  const std::optional<obracun_suc>& obracun() const { return obracun_; }
  QListWidget* list() const { return list_; }

 private:
  app::workspace& ws_;
  int& redak_;
  std::vector<obracun_suc> popis_;
  QListWidget* list_ = nullptr;
  bool potvrdjeno_ = false;
  std::optional<obracun_suc> obracun_;
};

}  // namespace invoices::ui
