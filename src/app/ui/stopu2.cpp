/*
 * Asks for a range of numbers and returns both ends with the pressed caption. The ends are passed
 * on as typed, without a check that the first is the smaller.
 */
#include "app/ui/stopu2.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/ui/pitanje.h"

namespace app::ui {

namespace {

QSpinBox* number_box(QWidget* parent, const char* name) {
  auto* b = new QSpinBox(parent);
  b->setObjectName(name);
  // The upper end has nine digits and still fits the int a spin box holds.
  b->setRange(0, 999999999);
  b->setButtonSymbols(QAbstractSpinBox::NoButtons);
  b->setValue(0);
  return b;
}

}  // namespace

stopu2_odgovor stopu2(QWidget* parent, const std::string& pot, const QColor& background) {
  pitanje d(parent, "?", pot, pot_x, background);
  d.body()->addWidget(new QLabel(QString::fromUtf8("BRIŠI"), &d));
  auto* form = new QFormLayout;
  QSpinBox* od = number_box(&d, "brojkirod");
  QSpinBox* do_ = number_box(&d, "brojkirdo");
  form->addRow("od:", od);
  form->addRow("do:", do_);
  d.body()->addLayout(form);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, pot_da);
  // add_answer turns auto-default off, so the default button has to be named here.
  d.add_answer(row, pot_x)->setDefault(true);
  od->setFocus();
  d.exec();
  return {d.pot(), od->value(), do_->value()};
}

}  // namespace app::ui
