/*
 * Asks for a search text, prefilled with `trazi1`, and returns it with the caption that says what
 * to search by.
 */
#include "app/ui/stoputrazi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"

namespace app::ui {

stoputrazi_odgovor stoputrazi(QWidget* parent, const std::string& trazi1, const std::string& pot,
                              const QColor& background) {
  pitanje d(parent, "", pot, "", background);
  d.body()->addWidget(new QLabel(QString::fromUtf8("upišite dio naziva ili računa:"), &d));
  auto* box = new QLineEdit(q(trazi1), &d);
  box->setObjectName("trazi1");
  d.body()->addWidget(box);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  // Searching changes nothing, so Enter may start it.
  d.add_answer(row, pot_primatelj)->setDefault(true);
  d.add_answer(row, pot_platitelj);
  // Kept answer: "X" returns the caller's `pot`, just as Esc does with the empty Esc answer above,
  // so the two cannot be told apart.
  d.add_answer(row, pot_x, true);
  box->setFocus();
  d.exec();
  return {d.pot(), box->text().toStdString()};
}

}  // namespace app::ui
