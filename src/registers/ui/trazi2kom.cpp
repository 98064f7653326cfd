/*
 * Lists hits above a search box and keeps the chosen one in odgovor_. show_rows fills the list
 * from rows_ in the same order, so a list row is also an index into rows_. Each edit of the search
 * box replaces both with the result of a new search, and ok() copies the current row's skom and
 * text before accepting.
 */
#include "registers/ui/trazi2kom.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

trazi2kom::trazi2kom(app::workspace& ws, std::vector<registers::kom::pogodak> redovi,
                     const std::string& komitent, app::startup_ui& messages, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages), rows_(std::move(redovi)) {
  app::breadcrumb mrvica(ws_, "TRAZI2KOM.Form1.Load.");
  setWindowTitle("izbor");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  // The rows of a search by code begin with the code padded to ten
  // characters: a fixed font keeps the names in one column.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setMinimumWidth(560);
  layout->addWidget(list_, 1);
  auto* form = new QFormLayout;
  // The search box opens empty: what another search or picker typed is
  // not this search's.
  text_ = new QLineEdit(this);
  form->addRow(QString::fromUtf8("PRONAĐI:"), text_);
  layout->addLayout(form);
  auto* row = new QHBoxLayout;
  auto* ok_button = new QPushButton("OK", this);
  ok_button->setDefault(true);
  row->addStretch(1);
  row->addWidget(ok_button);
  layout->addLayout(row);
  connect(ok_button, &QPushButton::clicked, this, &trazi2kom::ok);
  set_ok(ok_button);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    app::breadcrumb mrvica(ws_, "TRAZI2KOM.List1.DblClick.");
    ok();
  });
  // textEdited reports only the user's typing, not text set by code.
  connect(text_, &QLineEdit::textEdited, this, &trazi2kom::typed);
  mrvica("TRAZI2KOM.Form1.Init.");
  show_rows(registers::kom::pocetni_red(rows_, komitent));
  // The arrow keys move through the hits at once, without a click into the list.
  list_->setFocus();
  to_right_edge(this);
}

// A `current` at or past the end sets no row; this covers an empty result, where even 0 is out of
// range.
void trazi2kom::show_rows(size_t current) {
  list_->clear();
  for (const auto& r : rows_) list_->addItem(q(r.tekst));
  if (current < rows_.size()) list_->setCurrentRow(static_cast<int>(current));
}

// A failed search shows its message and leaves the earlier rows in place. rows_ is replaced before
// show_rows, because odabran is a position in the new rows.
void trazi2kom::typed(const QString& text) {
  app::breadcrumb mrvica(ws_, "TRAZI2UNI2.prenos3.InteractiveChange.");
  auto found = registers::kom::pronadji(ws_, s(text));
  if (!found) return app::ui::show_failure(ws_, messages_, found.error());
  rows_ = std::move(found->redovi);
  show_rows(found->odabran);
}

void trazi2kom::ok() {
  app::breadcrumb mrvica(ws_, "TRAZI2KOM.Command1.Click. (OK)");
  const int row = list_->currentRow();
  // Without a current row, as after a search that found nothing, OK does nothing and the dialog
  // stays open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  odgovor_ =
      app::pick_answer{rows_[static_cast<size_t>(row)].skom, rows_[static_cast<size_t>(row)].tekst};
  accept();
}

}  // namespace registers::ui
