#include "invoices/journal/ui/novitemkur.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/journal/noviizkir.h"
#include "ledger/upis.h"
#include "platform/date.h"
#include "platform/decimal.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

namespace {
std::string tekst_broja(int64_t n) { return std::to_string(n); }
}  // namespace

novitemkur::novitemkur(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r,
                       app::startup_ui& ui, QWidget* parent, bool ulazni)
    : app::ui::dialog(parent), ws_(ws), ulazni_(ulazni), m_(m), r_(r), ui_(ui) {
  setWindowTitle(QString::fromUtf8(ulazni_ ? "ulazni računi" : "izlazni računi"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* naslov =
      new QLabel(QString::fromUtf8(ulazni_ ? "UPIŠI ULAZNE RAČUNE" : "UPIŠI IZLAZNE RAČUNE"), this);
  QFont font = naslov->font();
  font.setBold(true);
  naslov->setFont(font);
  layout->addWidget(naslov);
  auto* form = new QFormLayout;
  broj_ = app::ui::polje(this, m_.brojtem == 0 ? std::string() : tekst_broja(m_.brojtem), 10,
                         "-?[0-9]*");
  datum_ = app::ui::polje(this, m_.datumtem.to_string(), 10, "[0-9. ]*");
  od_ = app::ui::polje(this, "", 10, "[-0-9. ]*");
  do__ = app::ui::polje(this, "", 10, "[-0-9. ]*");
  opis_ = app::ui::polje(this, m_.imetem, 80, nullptr);
  od_natpis_ = new QLabel(this);
  do_natpis_ = new QLabel(this);
  od_natpis_->setBuddy(od_);
  do_natpis_->setBuddy(do__);
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  form->addRow(od_natpis_, od_);
  form->addRow(do_natpis_, do__);
  form->addRow("opis:", opis_);
  layout->addLayout(form);

  samo_broj_ = new QCheckBox(
      QString::fromUtf8("kod prebacivanja u polje dokument upiši samo broj fakture"), this);
  samo_broj_->setChecked(ws_.settings.korura);
  layout->addWidget(samo_broj_);
  auto* grupa = new QGroupBox(this);
  auto* grupa_layout = new QVBoxLayout(grupa);
  datum_racuna_ =
      new QRadioButton(QString::fromUtf8("kao datum knjiženja upiši datum računa"), grupa);
  datum_upisa_ = new QRadioButton(
      QString::fromUtf8("kao datum knjiženja upiši datum upisa računa u knjigu ura"), grupa);
  grupa_layout->addWidget(datum_racuna_);
  grupa_layout->addWidget(datum_upisa_);
  (platform::whole_part(ws_.settings.kordatumtemizufa) == 1 ? datum_racuna_ : datum_upisa_)
      ->setChecked(true);
  layout->addWidget(grupa);
  po_datumu_ = new QCheckBox(QString::fromUtf8("prebacivanje po datumu"), this);
  po_datumu_->setChecked(po_datumu());
  layout->addWidget(po_datumu_);
  // Outgoing invoices are taken by number and posted on their own date.
  grupa->setVisible(ulazni_);
  po_datumu_->setVisible(ulazni_);

  connect(samo_broj_, &QCheckBox::toggled, this, [this](bool on) { ws_.settings.korura = on; });
  connect(datum_racuna_, &QRadioButton::toggled, this,
          [this](bool on) { ws_.settings.kordatumtemizufa = platform::decimal(on ? 1 : 2); });
  connect(po_datumu_, &QCheckBox::toggled, this, [this](bool on) {
    (void)procitaj_raspon();
    ws_.settings.koruradatum = on;
    prebaci();
  });

  for (auto* e : {broj_, datum_, od_, do__, opis_}) e->installEventFilter(this);
  auto* ok = new QPushButton("OK", this);
  ok->setAutoDefault(false);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &novitemkur::ok);
  set_ok(ok);
  po_datumu_prikazano_ = !po_datumu();
  prebaci();
  broj_->setFocus();
}

bool novitemkur::po_datumu() const { return ulazni_ && ws_.settings.koruradatum; }

void novitemkur::prebaci() {
  const bool datumi = po_datumu();
  if (po_datumu_->isChecked() != datumi && ulazni_) po_datumu_->setChecked(datumi);
  if (datumi == po_datumu_prikazano_) return;
  po_datumu_prikazano_ = datumi;
  od_natpis_->setText(datumi ? "od datuma" : ulazni_ ? "od broja" : "od broja:");
  do_natpis_->setText(datumi ? "do datuma" : ulazni_ ? "do broja" : "do broja:");
  od_->setText(q(datumi ? r_.oddatuma.to_string() : tekst_broja(r_.odbroja)));
  do__->setText(q(datumi ? r_.dodatuma.to_string() : tekst_broja(r_.dobroja)));
}

bool novitemkur::procitaj_raspon() {
  if (po_datumu_prikazano_) {
    auto od = ledger::datum_upisa(s(od_->text()));
    auto doo = ledger::datum_upisa(s(do__->text()));
    if (!od) return app::ui::show_failure(ws_, ui_, od.error()), false;
    if (!doo) return app::ui::show_failure(ws_, ui_, doo.error()), false;
    r_.oddatuma = *od;
    r_.dodatuma = *doo;
  } else {
    auto od = ledger::broj_upisa(s(od_->text()));
    auto doo = ledger::broj_upisa(s(do__->text()));
    if (!od) return app::ui::show_failure(ws_, ui_, od.error()), false;
    if (!doo) return app::ui::show_failure(ws_, ui_, doo.error()), false;
    r_.odbroja = *od;
    r_.dobroja = *doo;
  }
  return true;
}

void novitemkur::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) prebaci();
  app::ui::dialog::changeEvent(e);
}

bool novitemkur::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    auto* f = static_cast<QFocusEvent*>(e);
    if (watched == datum_) app::ui::upozori_na_godinu(ws_, ui_, datum_, f);
    const bool left = f->reason() != Qt::ActiveWindowFocusReason &&
                      f->reason() != Qt::PopupFocusReason && isVisible();
    if ((watched == od_ || watched == do__) && left && procitaj_raspon())
      opis_->setText(q(ulazni_
                           ? opis_raspona(r_, po_datumu_prikazano_)
                           : "ira " + tekst_broja(r_.odbroja) + " - " + tekst_broja(r_.dobroja)));
  }
  return app::ui::dialog::eventFilter(watched, e);
}

void novitemkur::ok() {
  auto broj = ledger::broj_upisa(s(broj_->text()));
  if (!broj) return app::ui::show_failure(ws_, ui_, broj.error());
  auto datum = ledger::datum_upisa(s(datum_->text()));
  if (!datum) return app::ui::show_failure(ws_, ui_, datum.error());
  if (!procitaj_raspon()) return;
  m_.brojtem = *broj;
  m_.datumtem = *datum;
  m_.imetem = s(opis_->text());
  if (m_.brojtem == 0) return;
  app::breadcrumb mrvica(ws_, ulazni_ ? "TEM.noviizkur." : "TEM.noviizkir.");
  std::vector<std::string> poruke;
  auto made = ulazni_ ? oknovitemkur(ws_, m_, r_, poruke) : oknovitemkir(ws_, m_, r_, poruke);
  if (!made) return app::ui::show_failure(ws_, ui_, made.error());
  app::ui::show_all(ui_, {}, poruke);
  if (!*made) return;
  upisana_ = **made;
  accept();
}

std::optional<ledger::tem> izradi_iz_ulaznih(QWidget* parent, app::workspace& ws,
                                             ledger::nova_temeljnica& m, app::startup_ui& ui) {
  // The range lives as long as the program: the dates stay as last typed.
  static raspon_racuna raspon;
  app::breadcrumb mrvica(ws, "TEM.noviizkur.");
  auto pripremljeno = noviizkur(ws, m, raspon);
  if (!pripremljeno) {
    app::ui::show_failure(ws, ui, pripremljeno.error());
    return std::nullopt;
  }
  app::ui::show_all(ui, {}, ws.tables.kur().take_messages());
  novitemkur d(ws, m, raspon, ui, parent);
  d.exec();
  return d.upisana();
}

std::optional<ledger::tem> izradi_iz_izlaznih(QWidget* parent, app::workspace& ws,
                                              ledger::nova_temeljnica& m, app::startup_ui& ui) {
  static raspon_racuna raspon;
  app::breadcrumb mrvica(ws, "TEM.noviizkir.");
  auto pripremljeno = noviizkir(ws, m, raspon);
  if (!pripremljeno) {
    app::ui::show_failure(ws, ui, pripremljeno.error());
    return std::nullopt;
  }
  app::ui::show_all(ui, {}, ws.tables.kir().take_messages());
  novitemkur d(ws, m, raspon, ui, parent, false);
  d.exec();
  return d.upisana();
}

}  // namespace invoices::ui
