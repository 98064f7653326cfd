/*
 * Asks for a number of copies and a starting position and returns both, however the dialog was
 * closed.
 */
#include "app/ui/stopukop.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/ui/pitanje.h"

namespace app::ui {

stopukop_odgovor stopukop(QWidget* parent, int kop, int virpoz, const QColor& background) {
  // The preset and the Esc answer are empty because pot() is not read here.
  pitanje d(parent, "", "", "", background);
  d.body()->addWidget(new QLabel(QString::fromUtf8("upišite broj kopija:"), &d));
  auto* copies = new QSpinBox(&d);
  copies->setObjectName("kop");
  copies->setRange(0, 9999);
  copies->setButtonSymbols(QAbstractSpinBox::NoButtons);
  // The spin box clamps to its range, so a `kop` of 12000 shows and returns 9999.
  copies->setValue(kop);
  d.body()->addWidget(copies);
  d.body()->addWidget(new QLabel(QString::fromUtf8("pozicija prvog ispisa:"), &d));
  auto* positions = new QButtonGroup(&d);
  auto* options = new QHBoxLayout;
  for (int i = 1; i <= 3; ++i) {
    auto* r = new QRadioButton(QString::number(i), &d);
    positions->addButton(r, i);
    options->addWidget(r);
  }
  // The button ids equal the positions, so a `virpoz` outside 1 to 3 finds no button and leaves
  // all three unchecked. checkedId() is then -1, and unless the user picks one the same `virpoz`
  // comes back below.
  if (auto* b = positions->button(virpoz)) b->setChecked(true);
  d.body()->addLayout(options);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, "OK", true)->setDefault(true);
  copies->setFocus();
  copies->selectAll();
  d.exec();
  int chosen = positions->checkedId();
  return {copies->value(), chosen >= 1 ? chosen : virpoz};
}

}  // namespace app::ui
