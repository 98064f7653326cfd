/*
 * Carries the common part of the dialogs that build a voucher from another book. The constructor
 * creates the shared fields, a derived constructor adds its own widgets to layout_ and then has to
 * call dovrsi() to finish the dialog. Reading the range, describing it and building the voucher
 * are virtual steps, called when a range field is left and from ok().
 */
#include "invoices/journal/ui/novitem_iz.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/qt_text.h"
#include "ledger/upis.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

novitem_iz::novitem_iz(app::workspace& ws, ledger::nova_temeljnica& m, app::startup_ui& ui,
                       QWidget* parent, const char* naslov_prozora, const char* naslov,
                       const std::string& od, const std::string& do_, const char* znakovi_raspona)
    : app::ui::dialog(parent), ws_(ws), m_(m), ui_(ui) {
  setWindowTitle(QString::fromUtf8(naslov_prozora));
  setModal(true);
  layout_ = new QVBoxLayout(this);
  auto* heading = new QLabel(QString::fromUtf8(naslov), this);
  QFont font = heading->font();
  font.setBold(true);
  heading->setFont(font);
  layout_->addWidget(heading);
  auto* form = new QFormLayout;
  // A number of 0 appears as an empty field rather than as "0".
  broj_ = app::ui::polje(this, m_.brojtem == 0 ? std::string() : std::to_string(m_.brojtem), 10,
                         "-?[0-9]*");
  datum_ = app::ui::polje(this, m_.datumtem.to_string(), 10, "[0-9. ]*");
  od_ = app::ui::polje(this, od, 10, znakovi_raspona);
  do__ = app::ui::polje(this, do_, 10, znakovi_raspona);
  opis_ = app::ui::polje(this, m_.imetem, 80, nullptr);
  od_natpis_ = new QLabel("od:", this);
  do_natpis_ = new QLabel("do:", this);
  od_natpis_->setBuddy(od_);
  do_natpis_->setBuddy(do__);
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  form->addRow(od_natpis_, od_);
  form->addRow(do_natpis_, do__);
  form->addRow("opis:", opis_);
  layout_->addLayout(form);
}

// The button is appended to layout_, so a call before the derived class has added its widgets
// would place "OK" above them.
void novitem_iz::dovrsi() {
  for (auto* e : {broj_, datum_, od_, do__, opis_}) e->installEventFilter(this);
  auto* ok = new QPushButton("OK", this);
  ok->setAutoDefault(false);
  layout_->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &novitem_iz::ok);
  set_ok(ok);
  broj_->setFocus();
}

bool novitem_iz::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    auto* f = static_cast<QFocusEvent*>(e);
    if (watched == datum_) app::ui::upozori_na_godinu(ws_, ui_, datum_, f);
    // Switching to another window or opening a popup does not count as leaving the field, nor does
    // losing focus while the dialog is hidden; otherwise the description would be replaced, or an
    // error shown, in the middle of typing.
    const bool left = f->reason() != Qt::ActiveWindowFocusReason &&
                      f->reason() != Qt::PopupFocusReason && isVisible();
    if ((watched == od_ || watched == do__) && left && procitaj_raspon())
      opis_->setText(q(opis_raspona()));
  }
  return app::ui::dialog::eventFilter(watched, e);
}

// Everything is parsed before m_ is touched, so a bad entry leaves the voucher's values as they
// were. With number 0 the values are stored, but nothing is built and the dialog stays open.
void novitem_iz::ok() {
  auto broj = ledger::broj_upisa(s(broj_->text()));
  if (!broj) return app::ui::show_failure(ws_, ui_, broj.error());
  auto datum = ledger::datum_upisa(s(datum_->text()));
  if (!datum) return app::ui::show_failure(ws_, ui_, datum.error());
  if (!procitaj_raspon()) return;
  m_.brojtem = *broj;
  m_.datumtem = *datum;
  m_.imetem = s(opis_->text());
  if (m_.brojtem == 0) return;
  app::breadcrumb mrvica(ws_, mrvica_upisa());
  std::optional<ledger::tem> made;
  if (!upisi(made)) return;
  upisana_ = std::move(made);
  accept();
}

}  // namespace invoices::ui
