/*
 * Shows the found rows in a list and reports the choice in two ways: the returned row number and,
 * on refusal, an emptied code in the caller's vector.
 */
#include "app/ui/kontrola1.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"

namespace app::ui {

namespace {

const char* const ok_caption = "O   K";
const char* const izlaz_caption = "I  z  l  a  z";

QColor background_of(const platform::decimal& korboja) {
  if (korboja == platform::decimal(1)) return QColor(0, 128, 0);
  if (korboja == platform::decimal(2)) return QColor(128, 128, 128);
  return {};
}

}  // namespace

int kontrola1(QWidget* parent, std::vector<kontrola_row>& kontrola,
              const platform::decimal& korboja) {
  // Leaving without a choice is the safe answer, so Esc gives it.
  pitanje d(parent, "", izlaz_caption, izlaz_caption, background_of(korboja));
  auto* list = new QListWidget(&d);
  list->setObjectName("kontrola");
  for (const auto& r : kontrola) list->addItem(q(r.text));
  if (!kontrola.empty()) list->setCurrentRow(0);
  list->setMinimumSize(420, 200);
  d.body()->addWidget(list);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  d.add_answer(row, ok_caption)->setDefault(true);
  d.add_answer(row, izlaz_caption);
  list->setFocus();
  d.exec();
  // currentRow counts from 0 and is -1 without a current row, so the third row gives 3 and no row
  // gives 0, which the next check returns before the vector is indexed.
  int vakontrola = kontrola.empty() ? 0 : list->currentRow() + 1;
  if (vakontrola < 1 || vakontrola > static_cast<int>(kontrola.size())) return 0;
  // The row's number is returned after a refusal too, so only the emptied code tells the caller.
  if (d.pot() != ok_caption) kontrola[static_cast<size_t>(vakontrola) - 1].code.clear();
  return vakontrola;
}

}  // namespace app::ui
