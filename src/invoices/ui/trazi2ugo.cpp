/*
 * Offers the link rows as texts in the shared choice dialog and answers the key of the row picked.
 * The list holds only texts, so `rows_` keeps the records in the same order and `prenos2` goes
 * from list row to key by index. The event filter serves the state in which no row is selected.
 */
#include "invoices/ui/trazi2ugo.h"

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

#include "app/ui/bound_controls.h"
#include "invoices/ui/trazikur.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

namespace {

std::vector<std::string> texts(const std::vector<red_veze>& rows) {
  std::vector<std::string> out;
  for (const red_veze& r : rows) out.push_back(r.tekst);
  return out;
}

}  // namespace

// The base is initialised before `rows_`, so the texts are read from `artrazi` before it is moved
// away.
trazi2ugo::trazi2ugo(app::workspace& ws, std::vector<red_veze> artrazi, int odabran,
                     QWidget* parent)
    : ledger::ui::trazi2tem(texts(artrazi), odabran, parent), rows_(std::move(artrazi)) {
  app::ui::set_background(this, ws.boje.boja1);
  // A row holds the number, the date, the name and the partner.
  popis()->setMinimumWidth(520);
  if (odabran < 1) {
    popis()->setCurrentRow(-1);
    popis()->clearSelection();
  }
  popis()->installEventFilter(this);
}

bool trazi2ugo::eventFilter(QObject* o, QEvent* e) {
  if (o == popis() && e->type() == QEvent::KeyPress && popis()->selectedItems().isEmpty()) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && popis()->count() > 0) {
      // With no current row `currentRow()` is -1, which becomes row 0. Returning true keeps the
      // list from handling the same key and moving one row further.
      const int row = std::max(popis()->currentRow(), 0);
      popis()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  return ledger::ui::trazi2tem::eventFilter(o, e);
}

std::string trazi2ugo::prenos2() const {
  if (result() != QDialog::Accepted) return {};
  QListWidgetItem* item = popis()->currentItem();
  // The list may have made its first row current on getting the focus
  // without selecting it: that row was not chosen.
  if (!item || !item->isSelected()) return {};
  const int row = popis()->row(item);
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].codeugo
                                                           : std::string();
}

void trazi2ugo::showEvent(QShowEvent* e) {
  ledger::ui::trazi2tem::showEvent(e);
  uz_desni_rub(this);
}

}  // namespace invoices::ui
