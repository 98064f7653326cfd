// The contracts window `ugo` "ugovori": "novi", "promjeni", "briši" and
// "piši" under the list, F3 the search; the close box closes it.
#pragma once

#include "invoices/contracts/ui/prozor_registra.h"

namespace invoices::ui {

class ugo : public prozor_registra {
  Q_OBJECT

 public:
  explicit ugo(app::workspace& ws, QWidget* parent = nullptr);
};

}  // namespace invoices::ui
