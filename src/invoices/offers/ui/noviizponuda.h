// The window "novi iz ponuda" of the bulk invoicing: the offers not yet
// invoiced (ponude_za_racune), ticked green, with "upiši", "označi sve" and
// "odznači sve". "upiši" writes the invoices of the ticked offers into the
// book shown and closes the window; the close box writes nothing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/selections.h"
#include "app/ui/dialog.h"
#include "app/ui/selection_grid.h"
#include "app/workspace.h"
#include "invoices/offers/racuni_iz_ponuda.h"

class QTableView;

namespace invoices::ui {

class noviizponuda : public app::ui::dialog {
  Q_OBJECT

 public:
  noviizponuda(app::workspace& ws, std::vector<ponuda_za_racun> redovi, QWidget* parent = nullptr);
  ~noviizponuda() override;

  void oznaci(bool sve);
  void upisi();
  // What "upiši" wrote; empty until it ran.
  const upisani_racuni& upisano() const { return upisano_; }
  QTableView* grid() const { return list_.grid; }

 private:
  app::workspace& ws_;
  std::vector<ponuda_za_racun> redovi_;
  app::selection izbor_;
  app::ui::ticked_list list_{};
  upisani_racuni upisano_;
};

// "novi iz ponuda" of the window "novi iz...": marks the offers, builds the
// list and opens the window over `parent`. Returns what was written;
// nothing when the window was closed without "upiši".
std::optional<upisani_racuni> novi_iz_ponuda(QWidget* parent, app::workspace& ws);

}  // namespace invoices::ui
