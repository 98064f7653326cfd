// The dialog `editvod`, captioned "promjeni": a user's name and a new
// password. "OK" hands both back; closing it by its close box (or Esc)
// changes nothing.
#pragma once

#include <string>

#include "app/ui/dialog.h"
#include "settings/users.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace settings::ui {

class editvod : public app::ui::dialog {
  Q_OBJECT

 public:
  // The name box starts with `imevod`, the password box empty.
  explicit editvod(const std::string& imevod, QWidget* parent = nullptr);

  // What was typed: the name, the password (empty keeps the user's own) and
  // whether the password is to be taken away.
  izmjena_korisnika izmjena() const;

  QLineEdit* ime() const { return ime_; }
  QLineEdit* lozinka() const { return lozinka_; }
  QCheckBox* bez_lozinke() const { return bez_lozinke_; }
  QPushButton* ok() const { return ok_; }

 private:
  QLineEdit* ime_;
  QLineEdit* lozinka_;
  QCheckBox* bez_lozinke_;
  QPushButton* ok_;
};

}  // namespace settings::ui
