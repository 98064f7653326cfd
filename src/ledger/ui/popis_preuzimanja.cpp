/*
 * Shows the given texts as a one-column table and reports the chosen row through the callback. The
 * button, a double click and Enter in the table all end in `run`, which calls the callback and
 * then accepts the dialog. Row numbers match the positions in `rows`.
 */
#include "ledger/ui/popis_preuzimanja.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"

using app::ui::q;

namespace ledger::ui {

popis_preuzimanja::popis_preuzimanja(const std::string& caption,
                                     const std::vector<std::string>& rows,
                                     std::function<void(int row)> umetni, QWidget* parent)
    : app::ui::dialog(parent), umetni_fn_(std::move(umetni)) {
  setWindowTitle(q(caption));
  auto* l = new QVBoxLayout(this);
  list_ = new QTableWidget(static_cast<int>(rows.size()), 1, this);
  list_->setHorizontalHeaderLabels({q("obračun")});
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    list_->setItem(i, 0, new QTableWidgetItem(q(rows[static_cast<size_t>(i)])));
  if (!rows.empty()) list_->setCurrentCell(0, 0);
  list_->installEventFilter(this);
  list_->setMinimumWidth(380);
  l->addWidget(list_);
  umetni_ = new QPushButton(q("umetni"), this);
  umetni_->setAutoDefault(false);
  l->addWidget(umetni_);
  set_ok(umetni_);
  connect(umetni_, &QPushButton::clicked, this, [this] { run(); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { run(); });
  list_->setFocus();
}

// Enter is consumed here with `true`, so the table does not handle it as well; other keys go to
// the base class.
bool popis_preuzimanja::eventFilter(QObject* o, QEvent* e) {
  if (o == list_ && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      run();
      return true;
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

void popis_preuzimanja::run() {
  // An empty table gives -1. With rows but no current one, `currentRow()` is -1 and is raised to
  // 0, the first row.
  const int row = list_->rowCount() == 0 ? -1 : std::max(0, list_->currentRow());
  umetni_fn_(row);
  // The callback returns nothing, so the dialog closes as accepted whatever came of the takeover.
  accept();
}

}  // namespace ledger::ui
