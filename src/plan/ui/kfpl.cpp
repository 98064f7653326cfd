/*
 * Builds the options window for printing one financial plan and runs the print. The constructor
 * hands its controls references to the workspace's own settings and to the period's end date, so
 * ispisplana() gets the choices through the workspace and not from the widgets. The date has an
 * extra step: pisi() must take it from its box before the print starts. The name of the written
 * page, or the error, then goes to hand_over() of the base class.
 */
#include "plan/ui/kfpl.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "app/ui/qt_text.h"
#include "platform/text.h"

namespace plan::ui {

using app::ui::q;

kfpl::kfpl(app::workspace& ws, plan_za_ispis plan, app::startup_ui& messages, app::opener& viewer,
           QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "PLAN"), plan_(std::move(plan)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  settings::record& k = ws_.settings;
  const std::array<std::string*, 12> imena = {&k.korfpl01, &k.korfpl02, &k.korfpl03, &k.korfpl04,
                                              &k.korfpl05, &k.korfpl06, &k.korfpl07, &k.korfpl08,
                                              &k.korfpl09, &k.korfpl10, &k.korfpl11, &k.korfpl12};
  // Both arrays run in the same order: imena[i] captions the tick that kvacice[i] stores. A source
  // added or moved must change in both.
  const std::array<bool*, 12> kvacice = {
      &k.korprintm, &k.korprintz, &k.korprintg,   &k.korprintv,   &k.korprints,   &k.korprintd,
      &k.korprinte, &k.korprintf, &k.korprintg09, &k.korprinth10, &k.korprinti11, &k.korprintj12};
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < 12; ++i) {
    izvori_[i] = app::ui::tick(this, q(platform::trimmed(*imena[i])), *kvacice[i]);
    // Six ticks fill a column: i = 7 lands in row 1 of column 1.
    grid->addWidget(izvori_[i], static_cast<int>(i % 6), static_cast<int>(i / 6));
  }
  body()->addLayout(grid);
  for (auto [caption, setting] : std::initializer_list<std::pair<const char*, bool*>>{
           {"ukupno", &k.korprintuk},
           {"ispiši prihode", &k.korprintprihodi},
           {"ispiši rashode", &k.korprintrashodi},
           {"ispiši ostvarenje", &k.korprintizvr},
           {"ispiši promet", &k.korprintreal},
           {"ispiši indekse", &k.korprintindexi},
           {"izvještaj o izvršenju financijskog plana", &k.korprintizvr18}})
    body()->addWidget(app::ui::tick(this, QString::fromUtf8(caption), *setting));
  auto* form = new QFormLayout;
  datdo_ = new app::ui::date_box(ws_.period.datdo, this);
  datdo_->show_date();
  datdo_->setMaximumWidth(110);
  form->addRow("na datum:", datdo_);
  body()->addLayout(form);
  nivo_ = app::ui::option_group(this, body(), "NIVO:", {"1", "2", "3", "4", "5", ">5"},
                                k.kornivofpl, 6);
  add_rules();
  add_viewers(k.korpr_kfpl);
  pisi_ = add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  app::ui::set_background(this, ws_.boje.boja3);
}

bool kfpl::event(QEvent* e) {
  // The colour is set again at each activation, so a change of boja3 made while another window was
  // in front shows here.
  if (e->type() == QEvent::WindowActivate) app::ui::set_background(this, ws_.boje.boja3);
  return app::ui::print_dialog::event(e);
}

bool kfpl::pisi() {
  // A date that cannot be read ends the print before any page is written, and the focus returns to
  // its box.
  if (!datdo_->take()) {
    messages_.stop("Neispravan datum.", "PLAN");
    datdo_->setFocus();
    return false;
  }
  auto r = ispisplana(ws_, plan_, izbor_ispisa::iz_postavki(ws_));
  if (r)
    for (const auto& n : r->napomene) messages_.info(n, "PLAN");
  return hand_over(r ? platform::result<std::string>(r->ime)
                     : platform::result<std::string>(r.error()));
}

}  // namespace plan::ui
