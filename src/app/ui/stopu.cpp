#include "app/ui/stopu.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/ui/pitanje.h"

namespace app::ui {

std::string stopu(QWidget* parent, const std::string& stop, const std::string& pot,
                  const QColor& background) {
  pitanje d(parent, "?", pot, pot_x, background);
  d.add_question(stop);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, pot_da);
  QPushButton* x = d.add_answer(row, pot_x);
  x->setDefault(true);
  x->setFocus();
  d.exec();
  return d.pot();
}

}  // namespace app::ui
