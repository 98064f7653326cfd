/*
 * Checks a typed number and date, runs a search over them and closes once there are hits. The
 * search is a function held in trazi_, so the same dialog can serve other lists; it hands back
 * only a count, and pogoci_ is filled by the voucher search alone. ok() ties the steps together:
 * parse, store the terms, search, then a message or the close.
 */
#include "ledger/ui/trazitem.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "ledger/upis.h"

using app::ui::q;
using app::ui::s;

namespace ledger::ui {

trazitem::trazitem(app::workspace& ws, pretraga& zadnja, app::startup_ui& ui, QWidget* parent)
    : trazitem(ws, zadnja, ui, {}, parent) {
  // Set in the body because the lambda needs this object; the constructor delegated to received an
  // empty function. A failed search leaves the hits of an earlier one in place.
  trazi_ = [this](const pretraga& p) -> platform::result<size_t> {
    app::breadcrumb mrvica(ws_, "TEM.trazi1.");
    auto hits = trazi1(ws_, p);
    if (!hits) return hits.error();
    pogoci_ = std::move(*hits);
    return pogoci_.size();
  };
}

trazitem::trazitem(app::workspace& ws, pretraga& zadnja, app::startup_ui& ui, trazilica trazi,
                   QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), zadnja_(zadnja), ui_(ui), trazi_(std::move(trazi)) {
  setWindowTitle(QString::fromUtf8("upišite što želite pronaći"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  broj_ = new QLineEdit(q(std::to_string(zadnja_.trazi03)), this);
  broj_->setMaxLength(10);
  // Lets "-12" and an empty text through but not "1-2"; the text becomes a number only in ok().
  broj_->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), broj_));
  datum_ = new QLineEdit(q(zadnja_.trazi04.to_string()), this);
  datum_->setMaxLength(10);
  datum_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9. ]*"), datum_));
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  layout->addLayout(form);
  auto* ok = app::ui::ok_x(this, layout);
  connect(ok, &QPushButton::clicked, this, &trazitem::ok);
  broj_->setFocus();
  broj_->selectAll();
}

void trazitem::ok() {
  auto broj = broj_upisa(s(broj_->text()));
  if (!broj) return app::ui::show_failure(ws_, ui_, broj.error());
  auto datum = datum_upisa(s(datum_->text()));
  if (!datum) return app::ui::show_failure(ws_, ui_, datum.error());
  // Both texts have parsed by now, so a bad date cannot leave a new number beside the old date.
  // The terms stay stored even when the search fails or finds nothing.
  zadnja_.trazi03 = *broj;
  zadnja_.trazi04 = *datum;
  auto found = trazi_(zadnja_);
  if (!found) return app::ui::show_failure(ws_, ui_, found.error());
  if (*found == 0) {
    ui_.info(nema_pronadjenih, naslov_poruke_);
    return;
  }
  accept();
}

}  // namespace ledger::ui
