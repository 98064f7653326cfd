// The new-account dialog: number, name and the two ticks of an account.
// "OK" adds it and closes; a refusal ("Račun već postoji.") keeps the
// dialog open with what was typed. Closing by the close box adds nothing.
//
// The chart window, the universal picker and the entry windows that meet
// a number missing from the chart open it; they read the typed number
// afterwards (`upisano().racun`) whether an account was added or not.
#pragma once

#include <cstdint>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "registers/kpl_unos.h"

class QCheckBox;
class QLineEdit;

namespace registers::ui {

class novikpl : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` is what the fields start with (a number typed elsewhere, or
  // nothing). `messages` must outlive the dialog.
  novikpl(app::workspace& ws, const novi_racun& m, app::startup_ui& messages,
          QWidget* parent = nullptr);

  // "OK".
  void ok();

  // What the fields hold now.
  novi_racun upisano() const;
  // The record added; 0 when none was.
  uint32_t dodan() const { return dodan_; }

  QLineEdit* racun() const { return racun_; }
  QLineEdit* imerac() const { return imerac_; }
  QCheckBox* zbraja() const { return zbraja_; }
  QCheckBox* komi() const { return komi_; }

 private:
  app::workspace& ws_;
  app::startup_ui& messages_;
  uint32_t dodan_ = 0;
  QLineEdit* racun_ = nullptr;
  QLineEdit* imerac_ = nullptr;
  QCheckBox* zbraja_ = nullptr;
  QCheckBox* komi_ = nullptr;
};

}  // namespace registers::ui
