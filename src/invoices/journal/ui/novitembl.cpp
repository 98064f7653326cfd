/*
 * Builds a voucher from cash box 1 or 2, with the workspace's working period as its range. Both
 * entry points go through izradi(), which prepares the working values, runs the dialog modally and
 * returns the header it wrote, if any. The period typed here is stored in the workspace.
 */
#include "invoices/journal/ui/novitembl.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QLineEdit>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/journal/noviizbl.h"
#include "ledger/upis.h"

namespace invoices::ui {

using app::ui::s;

novitembl::novitembl(app::workspace& ws, ledger::nova_temeljnica& m, int blagajna,
                     app::startup_ui& ui, QWidget* parent)
    : novitem_iz(ws, m, ui, parent, "nova blagajna", "UPIŠI BLAGAJNU", ws.period.datod.to_string(),
                 ws.period.datdo.to_string(), "[0-9. ]*"),
      blagajna_(blagajna) {
  sve_ = new QCheckBox(QString::fromUtf8("sve neproknjiženo"), this);
  sve_->setChecked(ws_.settings.korsveneproknj);
  layout_->addWidget(sve_);
  auto razdoblje = [this](bool sve) {
    od()->setEnabled(!sve);
    do_()->setEnabled(!sve);
  };
  // The tick was set before the signal is connected, so the fields' first state has to be applied
  // by hand.
  razdoblje(sve_->isChecked());
  connect(sve_, &QCheckBox::toggled, this, [this, razdoblje](bool on) {
    ws_.settings.korsveneproknj = on;
    razdoblje(on);
  });
  dovrsi();
}

// Both dates are parsed before either is stored, so an error leaves the period unchanged. "OK"
// calls this with "sve neproknjiženo" ticked as well, so the disabled fields must still hold valid
// dates.
bool novitembl::procitaj_raspon() {
  auto od_dana = ledger::datum_upisa(s(od()->text()));
  auto do_dana = ledger::datum_upisa(s(do_()->text()));
  if (!od_dana) return app::ui::show_failure(ws_, ui_, od_dana.error()), false;
  if (!do_dana) return app::ui::show_failure(ws_, ui_, do_dana.error()), false;
  ws_.period.datod = *od_dana;
  ws_.period.datdo = *do_dana;
  return true;
}

std::string novitembl::opis_raspona() const {
  return opis_blagajne(ws_.period.datod, ws_.period.datdo);
}

const char* novitembl::mrvica_upisa() const {
  return blagajna_ == 2 ? "TEM.oknovitembl1." : "TEM.oknovitembl.";
}

// A successful build closes the dialog even when it yields no header; upisana is then empty.
bool novitembl::upisi(std::optional<ledger::tem>& upisana) {
  std::vector<std::string> poruke;
  auto made = oknovitembl(ws_, m_, blagajna_, poruke);
  if (!made) {
    // The case is recognised by its text, so this string must stay identical to the message
    // oknovitembl gives; any other wording goes to show_failure.
    if (made.error().message() == "Broj već postoji.")
      ui_.info(made.error().message(), "temeljnice");
    else
      app::ui::show_failure(ws_, ui_, made.error());
    return false;
  }
  app::ui::show_all(ui_, {}, poruke);
  upisana = *made;
  return true;
}

namespace {
std::optional<ledger::tem> izradi(QWidget* parent, app::workspace& ws, ledger::nova_temeljnica& m,
                                  app::startup_ui& ui, int blagajna) {
  app::breadcrumb mrvica(ws, blagajna == 2 ? "TEM.noviizbl1." : "TEM.noviizbl.");
  // Must come before the dialog is constructed, because the constructor copies number, date and
  // description from m into the fields.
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
