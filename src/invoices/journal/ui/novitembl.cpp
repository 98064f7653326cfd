#include "invoices/journal/ui/novitembl.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/journal/noviizbl.h"
#include "ledger/upis.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

novitembl::novitembl(app::workspace& ws, ledger::nova_temeljnica& m, int blagajna,
                     app::startup_ui& ui, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), m_(m), blagajna_(blagajna), ui_(ui) {
  setWindowTitle(QString::fromUtf8("nova blagajna"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* naslov = new QLabel(QString::fromUtf8("UPIŠI BLAGAJNU"), this);
  QFont font = naslov->font();
  font.setBold(true);
  naslov->setFont(font);
  layout->addWidget(naslov);
  auto* form = new QFormLayout;
  broj_ = app::ui::polje(this, m_.brojtem == 0 ? std::string() : std::to_string(m_.brojtem), 10,
                         "-?[0-9]*");
  datum_ = app::ui::polje(this, m_.datumtem.to_string(), 10, "[0-9. ]*");
  od_ = app::ui::polje(this, ws_.period.datod.to_string(), 10, "[0-9. ]*");
  do__ = app::ui::polje(this, ws_.period.datdo.to_string(), 10, "[0-9. ]*");
  opis_ = app::ui::polje(this, m_.imetem, 80, nullptr);
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  form->addRow("od:", od_);
  form->addRow("do:", do__);
  form->addRow("opis:", opis_);
  layout->addLayout(form);
  sve_ = new QCheckBox(QString::fromUtf8("sve neproknjiženo"), this);
  sve_->setChecked(ws_.settings.korsveneproknj);
  layout->addWidget(sve_);
  auto razdoblje = [this](bool sve) {
    od_->setEnabled(!sve);
    do__->setEnabled(!sve);
  };
  razdoblje(sve_->isChecked());
  connect(sve_, &QCheckBox::toggled, this, [this, razdoblje](bool on) {
    ws_.settings.korsveneproknj = on;
    razdoblje(on);
  });
  for (auto* e : {broj_, datum_, od_, do__, opis_}) e->installEventFilter(this);
  auto* ok = new QPushButton("OK", this);
  ok->setAutoDefault(false);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &novitembl::ok);
  set_ok(ok);
  broj_->setFocus();
}

bool novitembl::procitaj_razdoblje() {
  auto od = ledger::datum_upisa(s(od_->text()));
  auto doo = ledger::datum_upisa(s(do__->text()));
  if (!od) return app::ui::show_failure(ws_, ui_, od.error()), false;
  if (!doo) return app::ui::show_failure(ws_, ui_, doo.error()), false;
  ws_.period.datod = *od;
  ws_.period.datdo = *doo;
  return true;
}

bool novitembl::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    auto* f = static_cast<QFocusEvent*>(e);
    if (watched == datum_) app::ui::upozori_na_godinu(ws_, ui_, datum_, f);
    const bool left = f->reason() != Qt::ActiveWindowFocusReason &&
                      f->reason() != Qt::PopupFocusReason && isVisible();
    if ((watched == od_ || watched == do__) && left && procitaj_razdoblje())
      opis_->setText(q(opis_blagajne(ws_.period.datod, ws_.period.datdo)));
  }
  return app::ui::dialog::eventFilter(watched, e);
}

void novitembl::ok() {
  auto broj = ledger::broj_upisa(s(broj_->text()));
  if (!broj) return app::ui::show_failure(ws_, ui_, broj.error());
  auto datum = ledger::datum_upisa(s(datum_->text()));
  if (!datum) return app::ui::show_failure(ws_, ui_, datum.error());
  if (!procitaj_razdoblje()) return;
  m_.brojtem = *broj;
  m_.datumtem = *datum;
  m_.imetem = s(opis_->text());
  if (m_.brojtem == 0) return;
  app::breadcrumb mrvica(ws_, blagajna_ == 2 ? "TEM.oknovitembl1." : "TEM.oknovitembl.");
  std::vector<std::string> poruke;
  auto made = oknovitembl(ws_, m_, blagajna_, poruke);
  if (!made) {
    if (made.error().message() == "Broj već postoji.")
      return ui_.info(made.error().message(), "temeljnice");
    return app::ui::show_failure(ws_, ui_, made.error());
  }
  app::ui::show_all(ui_, {}, poruke);
  upisana_ = *made;
  accept();
}

namespace {
std::optional<ledger::tem> izradi(QWidget* parent, app::workspace& ws, ledger::nova_temeljnica& m,
                                  app::startup_ui& ui, int blagajna) {
  app::breadcrumb mrvica(ws, blagajna == 2 ? "TEM.noviizbl1." : "TEM.noviizbl.");
  noviizbl(m);
  novitembl d(ws, m, blagajna, ui, parent);
  d.exec();
  return d.upisana();
}
}  // namespace

std::optional<ledger::tem> izradi_iz_blagajne1(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui) {
  return izradi(parent, ws, m, ui, 1);
}
std::optional<ledger::tem> izradi_iz_blagajne2(QWidget* parent, app::workspace& ws,
                                               ledger::nova_temeljnica& m, app::startup_ui& ui) {
  return izradi(parent, ws, m, ui, 2);
}

}  // namespace invoices::ui
