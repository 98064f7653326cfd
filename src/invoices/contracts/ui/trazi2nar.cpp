/*
 * Lets the user pick one item name from a list that narrows as text is typed. The constructor
 * fills the list in full and chooses the starting name, show_rows refills it on typing, and ok
 * turns the current row into odgovor_. rows_ and list_ must hold the same names in the same order,
 * because ok uses the list's row as an index into rows_.
 */
#include "invoices/contracts/ui/trazi2nar.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/contracts/stavke_narudzbe.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

trazi2nar::trazi2nar(app::workspace& ws, const std::string& prenos3, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ws_(ws) {
  setWindowTitle("izbor");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  text_ = new QLineEdit(q(platform::trimmed(prenos3)), this);
  form->addRow("PRONADI:", text_);
  layout->addLayout(form);
  list_ = new QListWidget(this);
  layout->addWidget(list_, 1);
  QPushButton* okb = app::ui::add_ok_row(this, layout, "OK", true);
  set_ok(okb);
  connect(okb, &QPushButton::clicked, this, [this] { ok(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
  connect(list_, &QListWidget::itemActivated, this, [this] { ok(); });
  // textEdited reports typing but not text set by code, so the starting name does not filter the
  // list.
  connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) { show_rows(s(t)); });
  // Opened on the line's name: every name, that one chosen.
  const std::string start = platform::trimmed(prenos3);
  auto all = arstvari(ws_, "");
  if (!all) {
    app::ui::message_ui m(this);
    app::ui::show_failure(ws_, m, all.error());
  } else {
    rows_ = std::move(*all);
  }
  list_->clear();
  int chosen = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    list_->addItem(q(rows_[i]));
    // Takes the first match; without one, row 0 is chosen.
    if (!start.empty() && platform::trimmed(rows_[i]) == start && chosen == 0)
      chosen = static_cast<int>(i);
  }
  if (!rows_.empty()) list_->setCurrentRow(chosen);
  resize(420, 420);
}

void trazi2nar::show_rows(const std::string& typed) {
  auto found = arstvari(ws_, typed);
  // On a failed read the previous names stay in both rows_ and the list, so they still agree.
  if (!found) {
    app::ui::message_ui m(this);
    app::ui::show_failure(ws_, m, found.error());
    return;
  }
  rows_ = std::move(*found);
  list_->clear();
  int chosen = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    list_->addItem(q(rows_[i]));
    if (platform::trimmed(rows_[i]) == platform::trimmed(typed) && chosen == 0)
      chosen = static_cast<int>(i);
  }
  if (!rows_.empty()) list_->setCurrentRow(chosen);
}

void trazi2nar::ok() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const std::string& name = rows_[static_cast<size_t>(row)];
  // The nema_stavki row is answered as an empty name, which is different from closing without an
  // answer.
  odgovor_ = name == nema_stavki ? std::string() : name;
  accept();
}

}  // namespace invoices::ui
