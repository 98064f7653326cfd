/*
 * Shows a new voucher's header for editing and has it written. The fields are filled from the
 * caller's nova_temeljnica, and ok() parses them, puts them back into that same object and passes
 * it to oknovitem(). When a voucher was written, ok() keeps the result in upisana_ and closes the
 * window; otherwise the window stays open with the typed text.
 */
#include "ledger/ui/novitem.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/amount_input.h"
#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/qt_text.h"
#include "ledger/upis.h"

using app::ui::q;
using app::ui::s;

namespace ledger::ui {

novitem::novitem(app::workspace& ws, nova_temeljnica& m, app::startup_ui& ui, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), m_(m), ui_(ui) {
  setWindowTitle(q(naslov_novitem(ws_.settings)));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // A number of 0 is shown as an empty box; the pattern allows a leading minus.
  broj_ = app::ui::polje(this, m_.brojtem == 0 ? std::string() : std::to_string(m_.brojtem), 10,
                         "-?[0-9]*");
  datum_ = app::ui::polje(this, m_.datumtem.to_string(), 10, "[0-9. ]*");
  opis_ = app::ui::polje(this, m_.imetem, 80, nullptr);
  duguje_ = app::ui::polje(this, tekst_iznosa(m_.tduguje), 16, nullptr);
  potrazuje_ = app::ui::polje(this, tekst_iznosa(m_.tpotrazuje), 16, nullptr);
  app::ui::take_amounts(duguje_);
  app::ui::take_amounts(potrazuje_);
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  form->addRow("opis:", opis_);
  form->addRow("duguje:", duguje_);
  form->addRow(QString::fromUtf8("potražuje:"), potrazuje_);
  for (auto* e : {broj_, datum_, opis_, duguje_, potrazuje_}) e->installEventFilter(this);
  layout->addLayout(form);
  auto* ok = new QPushButton("OK", this);
  // Enter moves from field to field and then to the button; the header is
  // written by the button itself (Enter or Space on it, a click) or F10.
  ok->setAutoDefault(false);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &novitem::ok);
  set_ok(ok);
  broj_->setFocus();
}

bool novitem::eventFilter(QObject* watched, QEvent* e) {
  // The type is tested first, since the cast to QFocusEvent holds only for focus events. Leaving
  // an amount field checks the date as well, because datum_ is passed whichever of the three
  // fields lost the focus.
  if (e->type() == QEvent::FocusOut &&
      (watched == datum_ || watched == duguje_ || watched == potrazuje_))
    app::ui::upozori_na_godinu(ws_, ui_, datum_, static_cast<QFocusEvent*>(e));
  return app::ui::dialog::eventFilter(watched, e);
}

void novitem::ok() {
  auto broj = broj_upisa(s(broj_->text()));
  auto datum = datum_upisa(s(datum_->text()));
  auto duguje = iznos_upisa(s(duguje_->text()));
  auto potrazuje = iznos_upisa(s(potrazuje_->text()));
  // The results are tested in this order and only the first failure is shown. Nothing is stored in
  // m_ before all four are good, so a bad amount leaves the caller's header untouched.
  for (const platform::status& st : {broj.ok() ? platform::status() : broj.error(),
                                     datum.ok() ? platform::status() : datum.error(),
                                     duguje.ok() ? platform::status() : duguje.error(),
                                     potrazuje.ok() ? platform::status() : potrazuje.error()})
    if (!st.ok()) {
      app::ui::show_failure(ws_, ui_, st);
      return;
    }
  m_.brojtem = *broj;
  m_.datumtem = *datum;
  m_.imetem = s(opis_->text());
  m_.tduguje = *duguje;
  m_.tpotrazuje = *potrazuje;
  app::breadcrumb mrvica(ws_, "TEM.novi.3.");
  auto made = oknovitem(ws_, m_);
  if (!made) {
    app::ui::show_failure(ws_, ui_, made.error());
    return;
  }
  // Success without a value means no voucher to report: the window stays open and no message is
  // shown here.
  if (!*made) return;
  upisana_ = **made;
  accept();
}

}  // namespace ledger::ui
