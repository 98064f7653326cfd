/*
 * Asks for a new account's number, name and two ticks, hands them to the chart's own add function,
 * and closes only when that function returns a record number.
 */
#include "registers/ui/novikpl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

novikpl::novikpl(app::workspace& ws, const novi_racun& m, app::startup_ui& messages,
                 QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages) {
  setWindowTitle(QString::fromUtf8("novi račun"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  racun_ = new QLineEdit(q(m.racun), this);
  racun_->setMaxLength(10);
  imerac_ = new QLineEdit(q(m.imerac), this);
  imerac_->setMaxLength(80);
  imerac_->setMinimumWidth(420);
  form->addRow(QString::fromUtf8("račun:"), racun_);
  form->addRow("naziv:", imerac_);
  layout->addLayout(form);
  zbraja_ = new QCheckBox(QString::fromUtf8("program zbraja upisane iznose u saldo izvoda"), this);
  zbraja_->setChecked(m.zbraja);
  komi_ = new QCheckBox(QString::fromUtf8("dozvoljen upis komitenata"), this);
  komi_->setChecked(m.komi);
  layout->addWidget(zbraja_);
  layout->addWidget(komi_);
  auto* button = new QPushButton("OK", this);
  // Enter in a field moves on; it must not add the account before the
  // name is typed.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, &novikpl::ok);
  layout->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  racun_->setFocus();
  to_right_edge(this);
}

// The values fill `novi_racun` by position. The two ticks are both bool, so swapping them would
// still compile and store each in the other's place.
novi_racun novikpl::upisano() const {
  return {s(racun_->text()), s(imerac_->text()), zbraja_->isChecked(), komi_->isChecked()};
}

// The call needs its `registers::` prefix, because inside this class the bare name `novikpl` means
// the dialog. After a refusal `dodan_` is still 0, which is how callers tell that no account was
// added.
void novikpl::ok() {
  auto added = registers::novikpl(ws_, upisano());
  if (!added) return app::ui::refuse_new(this, ws_, messages_, added.error(), "računski plan");
  dodan_ = *added;
  accept();
}

}  // namespace registers::ui
