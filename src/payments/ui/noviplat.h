// The dialogs of one entry of the payer and payee book: `noviplat`, captioned
// "novi platitelj", and `editplat`, captioned "promjena podataka". Both show
// "šifra:", "naziv:", two unlabelled lines (street and place) and "IBAN:",
// with "OK" (F10) and "X" (Esc and the close box: nothing is saved).
//
// "OK" of a new entry with an empty code waits for one; a code in use
// shows "Šifra već postoji." titled "platitelji". "OK" of an edit with an
// empty code shows "Prazna šifra." titled "DO1". Either way the dialog
// stays open with what was typed.
#pragma once

#include <cstdint>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "payments/plati.h"

class QLineEdit;

namespace payments::ui {

class podaci_platitelja : public app::ui::dialog {
  Q_OBJECT

 public:
  QLineEdit* splat() const { return splat_; }
  QLineEdit* nalnaz1() const { return nalnaz1_; }
  QLineEdit* nalnaz2() const { return nalnaz2_; }
  QLineEdit* nalnaz3() const { return nalnaz3_; }
  QLineEdit* naliban() const { return naliban_; }

  // "OK" (F10).
  virtual void ok() = 0;

 protected:
  // The boxes start with `p`. `messages` must outlive the dialog.
  podaci_platitelja(app::workspace& ws, const QString& title, const platitelj& p,
                    app::startup_ui& messages, QWidget* parent);
  platitelj typed() const;

  app::workspace& ws_;
  app::startup_ui& messages_;

 private:
  QLineEdit* splat_ = nullptr;
  QLineEdit* nalnaz1_ = nullptr;
  QLineEdit* nalnaz2_ = nullptr;
  QLineEdit* nalnaz3_ = nullptr;
  QLineEdit* naliban_ = nullptr;
};

class noviplat : public podaci_platitelja {
  Q_OBJECT

 public:
  // The code box starts with `splat`, the rest empty.
  noviplat(app::workspace& ws, const std::string& splat, app::startup_ui& messages,
           QWidget* parent = nullptr);

  void ok() override;
  // The entry added; 0 when none was.
  uint32_t dodan() const { return dodan_; }

 private:
  uint32_t dodan_ = 0;
};

class editplat : public podaci_platitelja {
  Q_OBJECT

 public:
  // The entry at `recno`, as `p` holds it.
  editplat(app::workspace& ws, uint32_t recno, const platitelj& p, app::startup_ui& messages,
           QWidget* parent = nullptr);

  void ok() override;

 private:
  uint32_t recno_;
  std::string stari_;
  data::as_read procitan_;
};

}  // namespace payments::ui
