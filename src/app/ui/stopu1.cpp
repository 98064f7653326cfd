#include "app/ui/stopu1.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/ui/pitanje.h"

namespace app::ui {

std::string stopu1(QWidget* parent, const std::string& stop, const std::string& pot,
                   const QColor& background) {
  pitanje d(parent, "?", pot, pot_x, background);
  d.add_question(stop);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, pot_zamijeni);
  d.add_answer(row, pot_nadodaj);
  QPushButton* x = d.add_answer(row, pot_x);
  x->setDefault(true);
  x->setFocus();
  d.exec();
  return d.pot();
}

}  // namespace app::ui
