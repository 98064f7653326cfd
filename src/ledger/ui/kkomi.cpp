/*
 * Shows the partner list with its ticks, sorts it and prints cards or balances from it. The data
 * exists twice: p_ is what sorting and printing use, rows_ is what the grid's model works on. The
 * two are matched by position, so ticks must be copied back with u_popis before p_ is sorted or
 * printed, and iz_popisa must refill rows_ after a sort.
 */
#include "ledger/ui/kkomi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/selection_grid.h"
#include "app/workspace.h"

namespace ledger::ui {

kkomi::kkomi(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
             ledger::karticedobavljaca::popis p, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "kartice komitenata"), p_(std::move(p)) {
  // Filled before the model is made, so the grid has its rows from the start.
  iz_popisa();
  model_ = new app::ui::selection_model(rows_, "naziv", this);
  grid_ = app::ui::selection_view(model_, this);
  body()->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& caption, auto&& f) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, f);
    buttons->addWidget(b);
    return b;
  };
  button(QString::fromUtf8("označi sve"), [this] { oznaci_sve(true); });
  button(QString::fromUtf8("odznači sve"), [this] { oznaci_sve(false); });
  QPushButton* pisi_button = button(QString::fromUtf8("piši"), [this] { (void)pisi(); });
  button("rekapitulacija", [this] { (void)rekapitulacija(); });
  body()->addLayout(buttons);
  set_ok(pisi_button);

  add_rules();
  body()->addWidget(
      app::ui::tick(this, "svaki na svoju stranicu", ws_.settings.korkominovastranica));
  add_viewers(ws_.settings.korpr_kkomi);
  QButtonGroup* order = app::ui::option_group(
      this, body(), "REDOSLIJED PO:",
      {QString::fromUtf8("šifri abecedno"), QString::fromUtf8("šifri numerički"), "nazivu"},
      ws_.settings.korpork3, 3);
  connect(order, &QButtonGroup::idClicked, this, [this](int id) { poredaj(id); });
  app::ui::set_background(this, ws_.boje.boja2);
  resize(640, 640);
  grid_->setFocus();
}

void kkomi::iz_popisa() {
  rows_.rows.clear();
  for (const auto& r : p_.redovi) rows_.rows.push_back({r.skom, r.ime, r.dali});
}

void kkomi::u_popis() {
  for (size_t i = 0; i < p_.redovi.size() && i < rows_.rows.size(); ++i)
    p_.redovi[i].dali = rows_.rows[i].dali;
}

void kkomi::oznaci_sve(bool on) {
  model_->tick_all(on);
  u_popis();
  // Only clearing moves the grid to the first row; after ticking all, this method leaves the
  // position alone.
  if (!on && model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void kkomi::poredaj(int korpork3) {
  // Without this the refill below would bring back old ticks: a partner ticked just before the
  // sort would lose its mark.
  u_popis();
  ledger::karticedobavljaca::poredaj(p_, korpork3);
  iz_popisa();
  if (model_->rowCount() > 0) {
    // rows_ was rewritten without the model's knowledge, so the view must be told. Announcing
    // changed cells instead of a reset relies on the sort keeping the number of rows.
    emit model_->dataChanged(model_->index(0, 0),
                             model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
    grid_->setCurrentIndex(model_->index(0, 0));
  }
}

bool kkomi::pisi() {
  u_popis();
  // The outcome is kept in a variable so that the grid returns to its first row whether or not the
  // print succeeded.
  const bool ok = hand_over(ledger::karticedobavljaca::pisi(ws_, p_), ws_.settings.korpr_kkomi);
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  return ok;
}

bool kkomi::rekapitulacija() {
  u_popis();
  const bool ok =
      hand_over(ledger::karticedobavljaca::rekapitulacija(ws_, p_), ws_.settings.korpr_kkomi);
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  return ok;
}

}  // namespace ledger::ui
