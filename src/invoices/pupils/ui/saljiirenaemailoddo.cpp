/*
 * Collects a range of book numbers and the mailing options, then sends the invoices and opens the
 * log. The reply address and the form are written to the settings as the user changes them, while
 * the two range boxes are read only when posalji() runs. Sending itself goes through
 * posalji_iz_prozora, shared with the run window, which shows progress in the caption.
 */
#include "invoices/pupils/ui/saljiirenaemailoddo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/pupils/slanje_racuna.h"
#include "invoices/prints/ui/kfaktureselekt.h"
#include "invoices/pupils/ui/pisikirsuc.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;

saljiirenaemailoddo::saljiirenaemailoddo(app::workspace& ws, int64_t od, int64_t do_,
                                         QWidget* parent)
    : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle(QString::fromUtf8("pošalji fakture na e-mail"));
  setModal(true);
  own_opener_ = std::make_unique<app::ui::desktop_opener>(this);
  opener = own_opener_.get();
  posluzitelj = [this] { return posluzitelj_racuna(ws_.settings); };
  settings::record& k = ws_.settings;

  auto* layout = new QVBoxLayout(this);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(QString::fromUtf8("pošalji fakture od:"), this));
  od_ = new QLineEdit(QString::number(od), this);
  range->addWidget(od_);
  range->addWidget(new QLabel("do:", this));
  do__ = new QLineEdit(QString::number(do_), this);
  range->addWidget(do__);
  range->addStretch(1);
  layout->addLayout(range);
  // Ten digits, at most 9999999999, fit easily into int64_t, so toLongLong in broj() does not
  // overflow on what can be typed.
  for (QLineEdit* box : {od_, do__}) box->setMaxLength(10);

  auto* reply = new QHBoxLayout;
  reply->addWidget(new QLabel("adresa za odgovor:", this));
  odgovor_ = new QLineEdit(q(k.koriracc), this);
  odgovor_->setMaxLength(240);
  // Connected after the box has got its first text, so filling it does not write the setting; from
  // then on each change does, and posalji() can check the setting instead of the box.
  connect(odgovor_, &QLineEdit::textChanged, this,
          [this](const QString& t) { ws_.settings.koriracc = t.toStdString(); });
  reply->addWidget(odgovor_, 1);
  layout->addLayout(reply);

  auto* forms = new QGroupBox("oblik ispisa:", this);
  auto* fl = new QHBoxLayout(forms);
  oblik_ = new QButtonGroup(forms);
  // The button ids are the values kept in korpr, so the order of the captions matters: 1 is "pdf
  // v.1", 3 is "rtf". A new form belongs at the end, and the range check below must grow with it.
  int id = 1;
  for (const char* c : {"pdf v.1", "pdf v.2", "rtf", "jpg"}) {
    auto* b = new QRadioButton(QString::fromUtf8(c), forms);
    oblik_->addButton(b, id);
    fl->addWidget(b);
    ++id;
  }
  // The stored decimal is cut to a whole number, and what is outside 1 to 4 selects the first
  // button: 2.7 gives 2, "pdf v.2", while 0 or 7 gives 1. The check also keeps button() from
  // returning null.
  const int64_t korpr = k.korpr.truncated(0).to_int64().value_or(1);
  oblik_->button(korpr >= 1 && korpr <= 4 ? static_cast<int>(korpr) : 1)->setChecked(true);
  connect(oblik_, &QButtonGroup::idClicked, this,
          [this](int v) { ws_.settings.korpr = platform::decimal(v); });
  layout->addWidget(forms);

  opcije_raspona(this, layout, k);

  auto* buttons = new QHBoxLayout;
  posalji_ =
      app::ui::add_button(this, buttons, QString::fromUtf8("pošalji"), [this] { posalji(); });
  buttons->addStretch(1);
  layout->addLayout(buttons);
  set_ok(posalji_);
  od_->setFocus();
}

saljiirenaemailoddo::~saljiirenaemailoddo() = default;

// Reads a book number from `box`. Spaces around it are dropped and an empty box counts as 0: " 125
// " gives 125. Text such as "12a" shows a warning, moves the focus to the box and returns false
// with `out` unchanged.
bool saljiirenaemailoddo::broj(QLineEdit* box, int64_t& out) {
  bool ok = false;
  const QString t = box->text().trimmed();
  const qlonglong n = t.isEmpty() ? 0 : t.toLongLong(&ok);
  if (!t.isEmpty() && !ok) {
    app::ui::passing_message(this, QMessageBox::Warning,
                             QString::fromUtf8("Broj knjige je cijeli broj."));
    box->setFocus();
    return false;
  }
  out = n;
  return true;
}

void saljiirenaemailoddo::posalji() {
  int64_t od = 0, do_ = 0;
  if (!broj(od_, od) || !broj(do__, do_)) return;
  // Checked before anything is sent; an address of spaces only counts as missing.
  if (platform::trimmed(ws_.settings.koriracc).empty()) {
    app::ui::passing_message(this, QMessageBox::Critical, q(slanje_bez_odgovora));
    odgovor_->setFocus();
    return;
  }
  app::breadcrumb mrvica(ws_, "FAKTURA.ispis.PDF.1.");
  auto out = posalji_iz_prozora(this, ws_.env(), posluzitelj(), [&](const nacin_slanja_racuna& n) {
    return posalji_raspon(ws_, od, do_, n);
  });
  if (!out) {
    app::ui::message_ui m(this);
    return app::ui::show_failure(ws_, m, out.error());
  }
  // Reached only on success, so after a failed run zadnji() and dnevnik() still give the values of
  // the run before.
  zadnji_ = out->zadnji;
  dnevnik_ = out->dnevnik;
  // hitivanka gets no path, so the log's path must be in korexcel before the call.
  ws_.settings.korexcel = out->dnevnik;
  app::hitivanka(ws_, platform::decimal(1), *opener);
}

}  // namespace invoices::ui
