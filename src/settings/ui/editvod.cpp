#include "settings/ui/editvod.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings::ui {

editvod::editvod(const std::string& imevod, QWidget* parent) : app::ui::dialog(parent) {
  setWindowTitle(QString::fromUtf8("promjeni"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  ime_ = new QLineEdit(QString::fromStdString(imevod), this);
  lozinka_ = new QLineEdit(this);
  lozinka_->setEchoMode(QLineEdit::Password);
  form->addRow(QString::fromUtf8("ime i prezime:"), ime_);
  form->addRow(QString::fromUtf8("lozinka:"), lozinka_);
  layout->addLayout(form);
  // An empty password box keeps the user's password; taking it away is a
  // choice of its own, so that a rename never drops it by accident.
  bez_lozinke_ = new QCheckBox(QString::fromUtf8("bez lozinke"), this);
  layout->addWidget(bez_lozinke_);
  connect(bez_lozinke_, &QCheckBox::toggled, lozinka_, &QLineEdit::setDisabled);
  ok_ = new QPushButton("OK", this);
  ok_->setAutoDefault(false);
  layout->addWidget(ok_);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  set_ok(ok_);
}

izmjena_korisnika editvod::izmjena() const {
  izmjena_korisnika m;
  m.imevod = ime_->text().toStdString();
  m.bez_lozinke = bez_lozinke_->isChecked();
  if (!m.bez_lozinke) m.pwd = lozinka_->text().toStdString();
  return m;
}

}  // namespace settings::ui
