// The amount of a part payment (of either book), captioned "iznos": one box "iznos:"
// preset with the proposed amount. "OK" (F10) makes the typed amount the
// one to record; "X" (Esc, the close box) leaves none, so the caller keeps
// the amount it had.
#pragma once

#include <optional>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"

class QLineEdit;

namespace invoices::ui {

class ktrazi2ifa : public app::ui::dialog {
  Q_OBJECT

 public:
  // `prenos4` is the proposed amount. `ws` and `ui` must outlive the dialog.
  ktrazi2ifa(app::workspace& ws, const platform::decimal& prenos4, app::startup_ui& ui,
             QWidget* parent = nullptr);

  void ok();
  // The amount "OK" took (`prenos3`); nothing after "X".
  const std::optional<platform::decimal>& prenos3() const { return prenos3_; }
  QLineEdit* iznos() const { return iznos_; }

 private:
  app::workspace& ws_;
  app::startup_ui& ui_;
  QLineEdit* iznos_;
  std::optional<platform::decimal> prenos3_;
};

// The incoming book's part payment asks its amount in the same window.
using ktrazi2ufa = ktrazi2ifa;

}  // namespace invoices::ui
