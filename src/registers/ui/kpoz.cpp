/*
 * Sets up the print dialog for the budget positions and, on "Dalje", makes the typed day the end
 * of the workspace's report period before the list is written from it.
 */
#include "registers/ui/kpoz.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "registers/poz_ispis.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

kpoz::kpoz(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "ispis", false) {
  add_rules();
  klase_ = add_classes("", ws_.settings.korispklasepoz);
  add_viewers(ws_.settings.korpr_kpoz);
  auto* form = new QFormLayout;
  datdo_ = new QLineEdit(q(ws_.period.datdo.to_string()), this);
  datdo_->setMaximumWidth(110);
  form->addRow("na dan:", datdo_);
  body()->addLayout(form);
  QPushButton* go = add_print_and_x("Dalje");
  connect(go, &QPushButton::clicked, this, [this] { (void)dalje(); });
  datdo_->setFocus();
  // Runs on the next turn of the event loop, after the constructor has returned.
  QTimer::singleShot(0, datdo_, [this] { datdo_->selectAll(); });
}

bool kpoz::dalje() {
  // An empty day asks for every posting.
  const QString typed = datdo_->text().trimmed();
  platform::date day;
  if (!typed.isEmpty()) {
    auto d = platform::date::parse(s(typed));
    if (!d) {
      messages_.stop("Neispravan datum.", "ispis");
      datdo_->setFocus();
      return false;
    }
    day = *d;
  }
  // A date that does not parse has returned by now and left the period alone. The day goes in
  // first because `opcije_ispisa` takes its options from `ws_`; nothing here puts the old day back
  // if the writing fails.
  ws_.period.datdo = day;
  return hand_over(registers::poz::ispis(ws_, registers::poz::opcije_ispisa(ws_)));
}

}  // namespace registers::ui
