/*
 * Lets the user correct a proposed voucher and then builds it. `izradi_novitemps` fetches the
 * proposal, runs the dialog over it and starts the build only after acceptance. The dialog and the
 * build share that one proposal object: `ok` stores the typed values in it and `oknovitemps` reads
 * them from there.
 */
#include "ledger/ui/novitemps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "ledger/upis.h"

using app::ui::q;
using app::ui::s;

namespace ledger::ui {

novitemps::novitemps(app::workspace& ws, novitemps_ulaz& m, app::startup_ui& ui, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), m_(m), ui_(ui) {
  setWindowTitle(q(naslov_novitemps(ws_.settings)));
  setModal(true);
  app::ui::set_background(this, ws_.boje.boja4);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // A number of 0 shows as an empty field, while 125 shows as "125".
  broj_ = app::ui::polje(this, m_.brojtem == 0 ? std::string() : std::to_string(m_.brojtem), 10,
                         "[0-9]*");
  datum_ = app::ui::polje(this, m_.datumtem.to_string(), 10, "[0-9. ]*");
  opis_ = app::ui::polje(this, m_.imetem, 80, nullptr);
  // Room for a description of some length without scrolling.
  opis_->setMinimumWidth(opis_->fontMetrics().averageCharWidth() * 50);
  form->addRow("broj:", broj_);
  form->addRow("datum:", datum_);
  form->addRow("opis:", opis_);
  datum_->installEventFilter(this);
  layout->addLayout(form);
  auto* ok = new QPushButton("OK", this);
  // Not the default button: Enter moves from field to field and then to
  // the button; the button itself (Enter or Space on it, a click) or F10
  // builds the voucher.
  ok->setAutoDefault(false);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &novitemps::ok);
  set_ok(ok);
  broj_->setFocus();
}

// Looks at the year when the date field loses focus, not at each key typed. The event then goes on
// to the base class, whose answer decides whether the field still gets it.
bool novitemps::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut && watched == datum_)
    app::ui::upozori_na_godinu(ws_, ui_, datum_, static_cast<QFocusEvent*>(e));
  return app::ui::dialog::eventFilter(watched, e);
}

// Both texts are read before anything is stored, so a good number followed by an unreadable date
// leaves `m_` as it was.
void novitemps::ok() {
  auto broj = broj_upisa(s(broj_->text()));
  if (!broj) return app::ui::show_failure(ws_, ui_, broj.error());
  auto datum = datum_upisa(s(datum_->text()));
  if (!datum) return app::ui::show_failure(ws_, ui_, datum.error());
  m_.brojtem = *broj;
  m_.datumtem = *datum;
  m_.imetem = s(opis_->text());
  accept();
}

void izradi_novitemps(QWidget* parent, app::workspace& ws, int pstip, app::startup_ui& ui,
                      const std::function<void(const std::string&)>& napredak) {
  app::breadcrumb mrvica(ws, "NOVITEMPS.1.");
  auto m = prijedlog_novitemps(ws, pstip);
  if (!m) return app::ui::show_failure(ws, ui, m.error(), "knjiženje");
  {
    // The dialog is gone at the end of this block, before the build begins; `m` lives on and
    // carries the typed values.
    novitemps d(ws, *m, ui, parent);
    if (d.exec() != QDialog::Accepted) return;
  }
  mrvica("NOVITEMPS.OK.");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The label is redrawn now and then, not for every row of a large build.
  QElapsedTimer shown;
  shown.start();
  auto ishod = oknovitemps(ws, *m, [&](const std::string& grupa) {
    if (!napredak) return;
    // An empty name is passed on at once. A group name that comes 40 ms after the last redraw is
    // dropped, one after 120 ms is shown.
    if (!grupa.empty() && shown.elapsed() < 100) return;
    shown.restart();
    napredak(grupa);
    // Lets the label repaint during the build, while clicks and keys wait, so the user cannot
    // start another action halfway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Restored before any message and on failure too; Qt stacks override cursors, so the one set
  // above needs exactly one restore.
  QApplication::restoreOverrideCursor();
  if (!ishod) return app::ui::show_failure(ws, ui, ishod.error(), "knjiženje");
  app::ui::show_all(ui, ishod->poruke);
  if (!ishod->preracun.empty()) ui.info(ishod->preracun, "knjiženje");
  if (!ishod->neravnoteza.empty()) ui.stop(ishod->neravnoteza, "knjiženje");
  if (!ishod->poruka.empty()) ui.info(ishod->poruka, "knjiženje");
}

}  // namespace ledger::ui
