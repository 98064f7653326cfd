/*
 * Edits one entry of the payer book in a shared form whose OK action each derived dialog supplies.
 * The base builds the boxes and typed() collects them; the derived ok() saves, then closes the
 * dialog or leaves it open for a correction. The new-entry dialog keeps the added record's number
 * for its caller, while the edit dialog carries the code and read state it was opened with.
 */
#include "payments/ui/noviplat.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/qt_text.h"

namespace payments::ui {

using app::ui::q;
using app::ui::s;
using platform::error_kind;

namespace {

constexpr const char* naslov_knjige = "platitelji";

}  // namespace

podaci_platitelja::podaci_platitelja(app::workspace& ws, const QString& title, const platitelj& p,
                                     app::startup_ui& messages, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages) {
  setWindowTitle(title);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto box = [&](const std::string& text, int length) {
    auto* b = new QLineEdit(q(text), this);
    b->setMaxLength(length);
    return b;
  };
  splat_ = box(p.splat, 10);
  splat_->setMaximumWidth(splat_->fontMetrics().horizontalAdvance(QString(12, '0')) + 16);
  nalnaz1_ = box(p.nalnaz1, 80);
  nalnaz2_ = box(p.nalnaz2, 80);
  nalnaz3_ = box(p.nalnaz3, 80);
  naliban_ = box(p.naliban, 30);
  nalnaz1_->setMinimumWidth(nalnaz1_->fontMetrics().horizontalAdvance(QString(50, 'x')));
  form->addRow(QString::fromUtf8("šifra:"), splat_);
  form->addRow("naziv:", nalnaz1_);
  form->addRow("", nalnaz2_);
  form->addRow("", nalnaz3_);
  form->addRow("IBAN:", naliban_);
  layout->addLayout(form);
  QPushButton* ok_button = app::ui::add_ok_row(this, layout);
  // The lambda calls the virtual ok() at click time, when the derived dialog is fully built, so
  // its override runs.
  connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
  splat_->setFocus();
}

platitelj podaci_platitelja::typed() const {
  return {s(splat_->text()), s(nalnaz1_->text()), s(nalnaz2_->text()), s(nalnaz3_->text()),
          s(naliban_->text())};
}

noviplat::noviplat(app::workspace& ws, const std::string& splat, app::startup_ui& messages,
                   QWidget* parent)
    : podaci_platitelja(ws, "novi platitelj", platitelj{splat, "", "", "", ""}, messages, parent) {}

void noviplat::ok() {
  auto added = dodaj_platitelja(ws_, typed());
  if (!added) {
    app::ui::refuse_new(this, ws_, messages_, added.error(), naslov_knjige);
    splat()->setFocus();
    return;
  }
  // Stored before accept(), so the caller finds the record number once exec() returns.
  dodan_ = *added;
  accept();
}

editplat::editplat(app::workspace& ws, uint32_t recno, const platitelj& p,
                   app::startup_ui& messages, QWidget* parent)
    : podaci_platitelja(ws, QString::fromUtf8("promjena podataka"), p, messages, parent),
      recno_(recno),
      stari_(p.splat),
      procitan_(p.procitan) {}

void editplat::ok() {
  platitelj p = typed();
  // typed() fills only the five text fields, so the read state from opening must be put back. The
  // old code goes along separately, because the user may have changed it in the box.
  p.procitan = procitan_;
  platform::status st = spremi_platitelja(ws_, recno_, stari_, p);
  if (st.ok()) return accept();
  // Invalid input has several causes; only the message text tells the empty code from the rest.
  if (st.kind() == error_kind::invalid_input && st.message() == prazna_sifra) {
    messages_.info(prazna_sifra, "DO1");
  } else if (st.kind() == error_kind::duplicate_key) {
    messages_.info(st.message(), naslov_knjige);
  } else {
    app::ui::show_failure(ws_, messages_, st, naslov_knjige);
    // The entry is gone, or the table failed: nothing to save it into.
    if (st.kind() != error_kind::invalid_input) return reject();
  }
  // Reached for an empty code, a duplicate or other invalid input: the dialog stays open for
  // another try.
  splat()->setFocus();
}

}  // namespace payments::ui
