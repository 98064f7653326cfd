// The new-unit dialog `novioje`, captioned "nova jedinica": the code and
// the name of a unit. "OK (F10)" adds it and closes; a code in use ("Šifra
// već postoji.") keeps the dialog open with what was typed; "X" and Esc
// close it adding nothing. It has no close box.
//
// The units window, the universal picker and the posting, incoming-invoice
// and card windows that meet a unit code missing from the register open it.
#pragma once

#include <cstdint>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/lent_windows.h"
#include "app/workspace.h"

class QLineEdit;

namespace registers::ui {

class novioje_dialog : public app::ui::dialog {
  Q_OBJECT

 public:
  // The boxes start with `soje` and `poje`. `messages` must outlive the
  // dialog.
  novioje_dialog(app::workspace& ws, const std::string& soje, const std::string& poje,
                 app::startup_ui& messages, QWidget* parent = nullptr);

  // "OK (F10)".
  void ok();
  // The record added; 0 when none was.
  uint32_t dodan() const { return dodan_; }
  QLineEdit* soje() const { return soje_; }
  QLineEdit* poje() const { return poje_; }

 private:
  app::workspace& ws_;
  app::startup_ui& messages_;
  uint32_t dodan_ = 0;
  QLineEdit* soje_ = nullptr;
  QLineEdit* poje_ = nullptr;
};

// Opens `novioje` modally over `parent` with the code of `r` and an empty
// name: whether a record was stored, and the code the box held when the
// dialog closed.
app::ui::new_record novioje(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r);

}  // namespace registers::ui
