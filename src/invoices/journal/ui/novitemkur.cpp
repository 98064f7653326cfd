/*
 * Builds a voucher from a range of incoming or outgoing invoices, the range being given by number
 * or, for incoming ones, by date. The same two fields serve both forms: prebaci() relabels and
 * refills them from r_, and procitaj_raspon() reads them back into r_. po_datumu_prikazano_
 * records which form is on screen, while the setting koruradatum says which is wanted. izradi()
 * runs the book's preparation first and opens the dialog only if that succeeds.
 */
#include "invoices/journal/ui/novitemkur.h"

#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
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

// The range fields start empty here; the prebaci() call at the end of the constructor fills them
// from r_.
novitemkur::novitemkur(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r,
                       app::startup_ui& ui, QWidget* parent, bool ulazni)
    : novitem_iz(ws, m, ui, parent, ulazni ? "ulazni računi" : "izlazni računi",
                 ulazni ? "UPIŠI ULAZNE RAČUNE" : "UPIŠI IZLAZNE RAČUNE", "", "", "[-0-9. ]*"),
      ulazni_(ulazni),
      r_(r) {
  samo_broj_ = new QCheckBox(
      QString::fromUtf8("kod prebacivanja u polje dokument upiši samo broj fakture"), this);
  samo_broj_->setChecked(ws_.settings.korura);
  layout_->addWidget(samo_broj_);
  // The group and the date tick are created for outgoing invoices too and only hidden, so
  // prebaci() and the accessors can use them without a null check.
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
  layout_->addWidget(grupa);
  po_datumu_ = new QCheckBox(QString::fromUtf8("prebacivanje po datumu"), this);
  po_datumu_->setChecked(po_datumu());
  layout_->addWidget(po_datumu_);
  // Outgoing invoices are taken by number and posted on their own date.
  grupa->setVisible(ulazni_);
  po_datumu_->setVisible(ulazni_);

  connect(samo_broj_, &QCheckBox::toggled, this, [this](bool on) { ws_.settings.korura = on; });
  // One connection covers both radio buttons: they share a parent and exclude each other, so
  // choosing datum_upisa_ switches this one off and stores 2. When the dialog opens, a whole part
  // of 1 selects datum_racuna_ and any other value, 0 included, selects datum_upisa_.
  connect(datum_racuna_, &QRadioButton::toggled, this,
          [this](bool on) { ws_.settings.kordatumtemizufa = platform::decimal(on ? 1 : 2); });
  // The order matters: the typed range is saved while po_datumu_prikazano_ still tells how to read
  // it, and only then does the setting change and prebaci() refill the fields. If the text cannot
  // be read, the error is shown, r_ keeps its old range and the switch goes ahead.
  connect(po_datumu_, &QCheckBox::toggled, this, [this](bool on) {
    (void)procitaj_raspon();
    ws_.settings.koruradatum = on;
    prebaci();
  });

  dovrsi();
  // Set to the opposite of the wanted form so that the first prebaci() does not return early. With
  // a range of 12 to 15 by number, the flag becomes true, differs from the wanted false, and the
  // fields receive "12" and "15".
  po_datumu_prikazano_ = !po_datumu();
  prebaci();
}

// Outgoing invoices ignore the setting, so a choice made for incoming ones cannot turn their range
// into dates.
bool novitemkur::po_datumu() const { return ulazni_ && ws_.settings.koruradatum; }

void novitemkur::prebaci() {
  const bool datumi = po_datumu();
  // When the setting was changed elsewhere, this fires the tick's handler, which saves the shown
  // range and calls prebaci() again. The inner call does the switch, so the outer one then finds
  // both flags equal and returns on the next line.
  if (po_datumu_->isChecked() != datumi && ulazni_) po_datumu_->setChecked(datumi);
  if (datumi == po_datumu_prikazano_) return;
  po_datumu_prikazano_ = datumi;
  od_natpis_->setText(datumi ? "od datuma" : ulazni_ ? "od broja" : "od broja:");
  do_natpis_->setText(datumi ? "do datuma" : ulazni_ ? "do broja" : "do broja:");
  od()->setText(q(datumi ? r_.oddatuma.to_string() : tekst_broja(r_.odbroja)));
  do_()->setText(q(datumi ? r_.dodatuma.to_string() : tekst_broja(r_.dobroja)));
}

// Goes by the form on screen, not by the setting, which may already have changed while the fields
// still hold the other kind of text. Both ends are parsed before either is stored in r_.
bool novitemkur::procitaj_raspon() {
  if (po_datumu_prikazano_) {
    auto od_dana = ledger::datum_upisa(s(od()->text()));
    auto do_dana = ledger::datum_upisa(s(do_()->text()));
    if (!od_dana) return app::ui::show_failure(ws_, ui_, od_dana.error()), false;
    if (!do_dana) return app::ui::show_failure(ws_, ui_, do_dana.error()), false;
    r_.oddatuma = *od_dana;
    r_.dodatuma = *do_dana;
  } else {
    auto od_broja = ledger::broj_upisa(s(od()->text()));
    auto do_broja = ledger::broj_upisa(s(do_()->text()));
    if (!od_broja) return app::ui::show_failure(ws_, ui_, od_broja.error()), false;
    if (!do_broja) return app::ui::show_failure(ws_, ui_, do_broja.error()), false;
    r_.odbroja = *od_broja;
    r_.dobroja = *do_broja;
  }
  return true;
}

// Picks up a change of koruradatum made while another window was active. The event also arrives
// when the window is deactivated, hence the isActiveWindow() test.
void novitemkur::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) prebaci();
  novitem_iz::changeEvent(e);
}

// For outgoing invoices 12 to 15 this gives "ira 12 - 15". The qualified call is needed because
// the member's own name hides the free function.
std::string novitemkur::opis_raspona() const {
  return ulazni_ ? invoices::opis_raspona(r_, po_datumu_prikazano_)
                 : "ira " + tekst_broja(r_.odbroja) + " - " + tekst_broja(r_.dobroja);
}

const char* novitemkur::mrvica_upisa() const {
  return ulazni_ ? "TEM.noviizkur." : "TEM.noviizkir.";
}

bool novitemkur::upisi(std::optional<ledger::tem>& upisana) {
  std::vector<std::string> poruke;
  auto made = ulazni_ ? oknovitemkur(ws_, m_, r_, poruke) : oknovitemkir(ws_, m_, r_, poruke);
  if (!made) {
    app::ui::show_failure(ws_, ui_, made.error());
    return false;
  }
  app::ui::show_all(ui_, {}, poruke);
  // The build succeeded but wrote no voucher: the messages have been shown and the dialog stays
  // open for another range.
  if (!*made) return false;
  upisana = **made;
  return true;
}

namespace {
// The book's preparation, its mirror's messages, then the dialog. Each
// book's range lives as long as the program: the numbers and dates stay as
// last typed.
std::optional<ledger::tem> izradi(QWidget* parent, app::workspace& ws, ledger::nova_temeljnica& m,
                                  app::startup_ui& ui, bool ulazni) {
  // Static storage also matters for the dialog, which keeps only a reference to the range.
  static raspon_racuna raspon_ulaznih, raspon_izlaznih;
  raspon_racuna& raspon = ulazni ? raspon_ulaznih : raspon_izlaznih;
  app::breadcrumb mrvica(ws, ulazni ? "TEM.noviizkur." : "TEM.noviizkir.");
  auto pripremljeno = ulazni ? noviizkur(ws, m, raspon) : noviizkir(ws, m, raspon);
  if (!pripremljeno) {
    app::ui::show_failure(ws, ui, pripremljeno.error());
    return std::nullopt;
  }
  app::ui::show_all(ui, {}, (ulazni ? ws.tables.kur() : ws.tables.kir()).take_messages());
  novitemkur d(ws, m, raspon, ui, parent, ulazni);
  d.exec();
  return d.upisana();
}
}  // namespace

std::optional<ledger::tem> izradi_iz_ulaznih(QWidget* parent, app::workspace& ws,
                                             ledger::nova_temeljnica& m, app::startup_ui& ui) {
  return izradi(parent, ws, m, ui, true);
}

std::optional<ledger::tem> izradi_iz_izlaznih(QWidget* parent, app::workspace& ws,
                                              ledger::nova_temeljnica& m, app::startup_ui& ui) {
  return izradi(parent, ws, m, ui, false);
}

}  // namespace invoices::ui
