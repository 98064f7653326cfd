/*
 * Lets the user tick accounts, positions and units, set a period and print the account cards. The
 * models work on the selections themselves, two from the workspace and one given by the caller, so
 * nothing is copied back before printing. The class buttons all lead to oznaci, which changes the
 * ticks and then decides where the account list should stand. pisi has the dates taken over before
 * the page is built.
 */
#include "ledger/ui/kontokartice.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/selection_grid.h"
#include "ledger/kontokartice.h"

namespace ledger::ui {

namespace {

// A row of the buttons "sve", "0" to "9" under `title`.
QGroupBox* class_buttons(QWidget* parent, const QString& title,
                         const std::function<void(int klasa)>& press) {
  auto* box = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(box);
  // -1 stands for all classes and is captioned "sve", so the row has eleven buttons, and press
  // receives the same number.
  for (int k = -1; k <= 9; ++k) {
    auto* b = new QPushButton(k < 0 ? QString("sve") : QString::number(k), box);
    b->setAutoDefault(false);
    b->setMinimumWidth(28);
    // press and k are captured by value, since both are gone by the time a click arrives.
    QObject::connect(b, &QPushButton::clicked, parent, [press, k] { press(k); });
    row->addWidget(b);
  }
  return box;
}

}  // namespace

// The reference to the window's own selection is passed on before that member is constructed. This
// works because the other constructor only binds it in its initialisers; when its body uses the
// selection, all members exist.
kontokartice::kontokartice(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                           QWidget* parent)
    : kontokartice(ws, messages, viewer, vlastiti_odabir_jedinica_, parent) {}

kontokartice::kontokartice(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                           app::selection& jedinice, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "konto kartice"),
      odabir_jedinica_(jedinice) {
  settings::record& st = ws_.settings;
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  model_ = new app::ui::selection_model(ws_.iis, "", this, true);
  racuni_ = app::ui::selection_view(model_, this);
  left->addWidget(racuni_, 1);
  left->addWidget(class_buttons(this, QString::fromUtf8("OZNAČI"), [this](int k) { oznaci(k, true); }));
  left->addWidget(class_buttons(this, "MAKNI OZNAKE", [this](int k) { oznaci(k, false); }));
  lists->addLayout(left, 3);
  auto* right = new QVBoxLayout;
  pozicije_ = new app::ui::selection_panel(ws_.iis1, "POZICIJE:", "pozicija", this);
  jedinice_ = new app::ui::selection_panel(odabir_jedinica_, "JEDINICE:", "jedinica", this);
  right->addWidget(pozicije_, 1);
  right->addWidget(jedinice_, 1);
  lists->addLayout(right, 2);
  body()->addLayout(lists, 1);

  auto dates = app::ui::period_row(this, ws_.period.datod, ws_.period.datdo);
  datod_ = dates.od;
  datdo_ = dates.do_;
  body()->addLayout(dates.row);
  body()->addWidget(app::ui::tick(this, "ispis broja fakture", st.korbrojufa));
  body()->addWidget(
      app::ui::tick(this, QString::fromUtf8("ispis nezaključenih kartica"), st.kornezaklj));
  body()->addWidget(app::ui::tick(this, "ispis bez naziva jedinice", st.korbeznazivajedinice));
  body()->addWidget(app::ui::tick(this, "svaka kartica na novu stranicu", st.korkontostr));
  body()->addWidget(
      app::ui::tick(this, QString::fromUtf8("ispis bez stupca \"dokument\""), st.korbezdokument));
  add_rules();
  add_viewers(st.korpr_kontokartice);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  app::ui::set_background(this, ws_.boje.boja3);
  // The lists want the room of the screen: a chart has hundreds of accounts.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen a fixed area stands in. With 1920 by 1080 pixels available the window becomes
  // 1100 by 972, as the width stops at 1100.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  resize(std::min(1100, area.width() * 9 / 10), area.height() * 9 / 10);
  racuni_->setFocus();
}

bool kontokartice::event(QEvent* e) {
  // The colour may have been changed while the window was open, so it is set again on activation.
  if (e->type() == QEvent::WindowActivate) app::ui::set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

// A negative klasa acts on all rows, any other on the accounts that begin with it: 4 becomes the
// prefix "4".
void kontokartice::oznaci(int klasa, bool on) {
  if (klasa < 0)
    model_->tick_all(on);
  else
    model_->tick_prefix(std::to_string(klasa), on);
  // With all ticks gone there is no ticked row to look for, so the list goes to its top.
  if (!on && klasa < 0) {
    if (model_->rowCount() > 0) racuni_->setCurrentIndex(model_->index(0, 0));
    racuni_->scrollToTop();
    return;
  }
  // After ticking everything the list stays where the user left it.
  if (on && klasa < 0) return;
  // The list moves to the first ticked account; past the last row when
  // none is ticked.
  const int row = model_->first_ticked();
  if (row >= 0) {
    racuni_->setCurrentIndex(model_->index(row, 0));
    racuni_->scrollTo(model_->index(row, 0));
  } else {
    // An invalid index leaves the list without a current row.
    racuni_->setCurrentIndex({});
    racuni_->scrollToBottom();
  }
}

bool kontokartice::pisi() {
  if (app::ui::date_box* wrong = app::ui::take_dates({datod_, datdo_})) {
    messages_.stop("Neispravan datum.", "konto kartice");
    wrong->setFocus();
    return false;
  }
  auto page = ledger::kontokartice::pisi(ws_, odabir_jedinica_);
  // The result of the build is looked at only in hand_over, so the boxes are refreshed even when
  // the page could not be made.
  datod_->show_date();
  datdo_->show_date();
  return hand_over(page, ws_.settings.korpr_kontokartice);
}

}  // namespace ledger::ui
