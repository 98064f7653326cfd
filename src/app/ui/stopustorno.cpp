/*
 * Asks a question with a line for the reason and returns the pressed caption with the text as
 * typed, untrimmed and possibly empty.
 */
#include "app/ui/stopustorno.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/pitanje.h"

namespace app::ui {

stopustorno_odgovor stopustorno(QWidget* parent, const std::string& stop, const std::string& pot,
                                const QColor& background) {
  pitanje d(parent, "?", pot, pot_x, background);
  d.add_question(stop);
  d.body()->addWidget(new QLabel(QString::fromUtf8("razlog storniranja:"), &d));
  auto* napomenam_ = new QLineEdit(&d);
  napomenam_->setObjectName("napomenam_");
  d.body()->addWidget(napomenam_);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, pot_da);
  d.add_answer(row, pot_x)->setDefault(true);
  // Typing can start at once, while the default stays on "X", so confirming takes a deliberate
  // "Da".
  napomenam_->setFocus();
  d.exec();
  return {d.pot(), napomenam_->text().toStdString()};
}

}  // namespace app::ui
