// The new-batch dialog, captioned "virmani": "datum:", "opis:" and
// "valuta:" over the batch being made, which the caller presets. "OK" (and
// F10) accepts, "X" (and Esc, and the close box) makes no batch.
#pragma once

#include "app/ui/dialog.h"
#include "payments/vrk.h"

class QLineEdit;

namespace payments::ui {

class novivrk : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` must outlive the dialog; what is typed goes into it.
  novivrk(nova_serija& m, QWidget* parent = nullptr);

  // "OK": accepts when both dates are dates or blank; else the focus goes
  // to the first that is not, and the dialog stays.
  void ok();

  QLineEdit* datum() const { return datum_; }
  QLineEdit* opis() const { return opis_; }
  QLineEdit* datumv() const { return datumv_; }

 private:
  nova_serija& m_;
  QLineEdit* datum_;
  QLineEdit* opis_;
  QLineEdit* datumv_;
};

}  // namespace payments::ui
