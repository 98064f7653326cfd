// The paid amount typed by hand, captioned "plaćeno": "plaćeno:" (an amount
// of at most seven digits before the decimals), "po dokumentu:" and
// "datum:" (the mouse wheel moves it a day), preset with the working copies
// the caller hands in. "OK" (F10) writes the three into the invoice the
// book window stands on and into no other (knjiga.h, upisi_placeno); "X"
// (Esc, the close box) writes nothing. Typed input that is not an amount
// or a date is told and keeps the dialog open.
#pragma once

#include <cstdint>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"

class QLineEdit;

namespace invoices::ui {

class placenoi : public app::ui::dialog {
  Q_OBJECT

 public:
  // `recno` is the invoice of the book `o`; `m` the working copies of
  // `placeno`, `placdok` and `placdat`. All must outlive the dialog.
  placenoi(app::workspace& ws, const opis_knjige& o, uint32_t recno, const placeno_rucno& m,
           app::startup_ui& ui, QWidget* parent = nullptr);

  void ok();

  QLineEdit* placeno() const { return placeno_; }
  QLineEdit* placdok() const { return placdok_; }
  QLineEdit* placdat() const { return placdat_; }

 private:
  app::workspace& ws_;
  const opis_knjige& o_;
  uint32_t recno_;
  app::startup_ui& ui_;
  QLineEdit* placeno_;
  QLineEdit* placdok_;
  QLineEdit* placdat_;
};

}  // namespace invoices::ui
