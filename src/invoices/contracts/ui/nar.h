// The orders window `nar` "narudžbenice": "novi", "promjeni", "briši",
// "otvori" (the order's lines), "piši" and "X" under the list; F3 the
// search, F7 the delete.
#pragma once

#include <functional>

#include "invoices/contracts/stavke_narudzbe.h"
#include "invoices/contracts/ui/prozor_registra.h"

namespace invoices::ui {

class nar : public prozor_registra {
  Q_OBJECT

 public:
  explicit nar(app::workspace& ws, QWidget* parent = nullptr);

  // The order lines window, or what a test watches.
  std::function<void(otvorena_narudzba&)> stavke;

  void otvori();
};

}  // namespace invoices::ui
