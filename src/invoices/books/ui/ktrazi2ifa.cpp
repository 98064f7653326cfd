/*
 * Builds the modal amount window and checks the typed text with ledger::iznos_upisa before it lets
 * the window close. A refused text is shown as a failure and the window stays open, with
 * `prenos3_` still empty.
 */
#include "invoices/books/ui/ktrazi2ifa.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "ledger/upis.h"

namespace invoices::ui {

using app::ui::s;

ktrazi2ifa::ktrazi2ifa(app::workspace& ws, const platform::decimal& prenos4, app::startup_ui& ui,
                       QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), ui_(ui) {
  setWindowTitle("iznos");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  iznos_ = app::ui::amount_box(this, prenos4, 16);
  form->addRow("iznos:", iznos_);
  layout->addLayout(form);
  connect(app::ui::ok_x(this, layout), &QPushButton::clicked, this, &ktrazi2ifa::ok);
  iznos_->setFocus();
  // Focus and selection together let the first key typed replace the proposed amount.
  iznos_->selectAll();
}

void ktrazi2ifa::ok() {
  auto amount = ledger::iznos_upisa(s(iznos_->text()));
  if (!amount) return app::ui::show_failure(ws_, ui_, amount.error());
  prenos3_ = *amount;
  accept();
}

}  // namespace invoices::ui
