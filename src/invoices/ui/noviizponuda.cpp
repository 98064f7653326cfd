/*
 * Lets the user tick offers and turns the ticked ones into invoices. `novi_iz_ponuda` loads the
 * offers, runs the window modally and hands back what was written, or nothing when loading fails
 * or the window is cancelled. Inside the window `izbor_` carries the ticks and `redovi_` the full
 * rows, matched by index, and `upisi` brings them together before booking.
 */
#include "invoices/ui/noviizponuda.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/selection_grid.h"

namespace invoices::ui {

noviizponuda::noviizponuda(app::workspace& ws, std::vector<ponuda_za_racun> redovi, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redovi_(std::move(redovi)) {
  setWindowTitle("novi iz ponuda");
  setModal(true);
  // One grid row per offer in the same order, because `upisi` copies the ticks back by position.
  // Sorting or filtering only one of the two lists would book the wrong offers.
  for (const ponuda_za_racun& r : redovi_) izbor_.rows.push_back({r.codekir, r.naziv, r.dali});
  auto* layout = new QVBoxLayout(this);
  model_ = new app::ui::selection_model(izbor_, QString(), this);
  grid_ = app::ui::selection_view(model_, this);
  layout->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  auto add = [&](const char* caption, std::function<void()> run) {
    return app::ui::add_button(this, row, QString::fromUtf8(caption), std::move(run));
  };
  QPushButton* upisi_b = add("upiši", [this] { upisi(); });
  add("označi sve", [this] { oznaci(true); });
  add("odznači sve", [this] { oznaci(false); });
  row->addStretch(1);
  layout->addLayout(row);
  set_ok(upisi_b);
  resize(560, 480);
}

noviizponuda::~noviizponuda() = default;

void noviizponuda::oznaci(bool sve) {
  model_->tick_all(sve);
  if (!izbor_.rows.empty()) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
}

void noviizponuda::upisi() {
  grid_->setEnabled(false);
  for (size_t i = 0; i < redovi_.size() && i < izbor_.rows.size(); ++i)
    redovi_[i].dali = izbor_.rows[i].dali;
  auto out = upisi_racune_iz_ponuda(ws_, redovi_);
  grid_->setEnabled(true);
  app::ui::message_ui m(this);
  if (!out) {
    app::ui::show_failure(ws_, m, out.error());
    // After a failure the window stays open with its ticks intact, so the user can try again or
    // cancel.
    return;
  }
  upisano_ = std::move(*out);
  // The messages come up while the window is still there as their parent; it closes after the last
  // one.
  for (const std::string& p : upisano_.poruke)
    app::ui::passing_message(this, QMessageBox::Critical, QString::fromStdString(p));
  accept();
}

std::optional<upisani_racuni> novi_iz_ponuda(QWidget* parent, app::workspace& ws) {
  auto rows = ponude_za_racune(ws);
  if (!rows) {
    app::ui::message_ui m(parent);
    app::ui::show_failure(ws, m, rows.error());
    return std::nullopt;
  }
  noviizponuda w(ws, std::move(*rows), parent);
  if (w.exec() != QDialog::Accepted) return std::nullopt;
  return w.upisano();
}

}  // namespace invoices::ui
