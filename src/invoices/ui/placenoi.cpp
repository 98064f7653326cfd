/*
 * Edits the paid amount, document and date of one invoice and writes the three together. Amount
 * and date are both parsed before the write, so a refused one leaves the record untouched. The
 * dialog closes only after a successful write.
 */
#include "invoices/ui/placenoi.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "data/mirror.h"
#include "ledger/upis.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

placenoi::placenoi(app::workspace& ws, const opis_knjige& o, uint32_t recno, const placeno_rucno& m,
                   app::startup_ui& ui, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), o_(o), recno_(recno), ui_(ui) {
  setWindowTitle(QString::fromUtf8("plaćeno"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // "9,999,999.99": seven digits, their points, the decimals and a sign.
  placeno_ = app::ui::amount_box(this, m.placeno, 13);
  placdok_ = new app::ui::entry_box(this);
  placdok_->setText(q(m.placdok));
  placdok_->setMaxLength(30);
  placdat_ = new app::ui::entry_box(this);
  placdat_->setText(q(m.placdat.to_string()));
  placdat_->setMaxLength(10);
  // Only filters the keys: "99.99." can be typed here, and whether the text is a date is decided
  // by datum_upisa on "OK".
  placdat_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9. ]*"), placdat_));
  app::ui::wheel_moves_day(placdat_);
  form->addRow(QString::fromUtf8("plaćeno:"), placeno_);
  form->addRow("po dokumentu:", placdok_);
  form->addRow("datum:", placdat_);
  layout->addLayout(form);
  connect(app::ui::ok_x(this, layout), &QPushButton::clicked, this, &placenoi::ok);
  placeno_->setFocus();
  // Selected, so that the first key typed replaces the preset amount.
  placeno_->selectAll();
}

void placenoi::ok() {
  auto amount = ledger::iznos_upisa(s(placeno_->text()));
  if (!amount) return app::ui::show_failure(ws_, ui_, amount.error());
  auto day = ledger::datum_upisa(s(placdat_->text()));
  if (!day) return app::ui::show_failure(ws_, ui_, day.error());
  app::breadcrumb mrvica(ws_, "KIR.placenoi.ok.");
  const placeno_rucno typed{*amount, s(placdok_->text()), *day};
  platform::status st = upisi_placeno(ws_, o_, recno_, typed);
  // The table's messages are shown whether or not the write succeeded, so they come before the
  // status is looked at. A table without a mirror gives null and has none.
  if (data::mirrored_table* m = ws_.tables.mirrored(o_.alias))
    app::ui::show_all(ui_, {}, m->take_messages());
  if (!st.ok()) return app::ui::show_failure(ws_, ui_, st);
  accept();
}

}  // namespace invoices::ui
