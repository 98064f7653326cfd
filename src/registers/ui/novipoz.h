// The new-position dialog `novipoz`, captioned "nova pozicija": the code
// and the name of a budget position. "OK" or F10 adds it and closes; a
// code in use keeps the dialog open with what was typed; the close box
// closes it adding nothing.
//
// The positions window, the universal picker and the position fields of
// the invoice entry windows open it.
#pragma once

#include <cstdint>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/lent_windows.h"
#include "app/workspace.h"

class QLineEdit;

namespace registers::ui {

class novipoz_dialog : public app::ui::dialog {
  Q_OBJECT

 public:
  // The boxes start with `pozicija` and `imepoz`. `messages` must outlive
  // the dialog.
  novipoz_dialog(app::workspace& ws, const std::string& pozicija, const std::string& imepoz,
                 app::startup_ui& messages, QWidget* parent = nullptr);

  void ok();
  uint32_t dodan() const { return dodan_; }
  QLineEdit* pozicija() const { return pozicija_; }
  QLineEdit* imepoz() const { return imepoz_; }

 private:
  app::workspace& ws_;
  app::startup_ui& messages_;
  uint32_t dodan_ = 0;
  QLineEdit* pozicija_ = nullptr;
  QLineEdit* imepoz_ = nullptr;
};

// Opens `novipoz` modally over `parent` with the code of `r` and an empty
// name: whether a record was stored, and the code the box held when the
// dialog closed.
app::ui::new_record novipoz(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r);

}  // namespace registers::ui
