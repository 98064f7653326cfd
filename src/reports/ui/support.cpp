/*
 * Small builders for the print windows' option captions and class ticks.
 */
#include "reports/ui/support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QWidget>

namespace reports::ui {

// Both ends are included: 1 to 3 gives "1", "2", "3", and `from` above `to` gives an empty list.
std::vector<QString> numbers(int from, int to) {
  std::vector<QString> out;
  for (int i = from; i <= to; ++i) out.push_back(QString::number(i));
  return out;
}

QGroupBox* class_ticks(QWidget* parent, const std::array<bool*, 10>& klasa) {
  auto* klase = new QGroupBox("KLASE:", parent);
  auto* row = new QHBoxLayout(klase);
  for (int i = 0; i < 10; ++i)
    row->addWidget(tick(klase, QString::number(i), *klasa[static_cast<size_t>(i)]));
  return klase;
}

}  // namespace reports::ui
