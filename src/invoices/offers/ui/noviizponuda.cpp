/*
 * Lets the user tick offers and turns the ticked ones into invoices. The ticks live in a selection
 * built row for row from the offers; upisi() copies them back, writes the invoices and closes the
 * window. novi_iz_ponuda() wraps this: it builds the list, runs the window and returns the
 * outcome.
 */
#include "invoices/offers/ui/noviizponuda.h"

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
  // Row i of the selection belongs to redovi_[i]; upisi() relies on this order and does not
  // compare keys.
  for (const ponuda_za_racun& r : redovi_) izbor_.rows.push_back({r.codekir, r.naziv, r.dali});
  auto* layout = new QVBoxLayout(this);
  list_ = app::ui::add_ticked_list(this, layout, izbor_, QString(), [this] { upisi(); });
  set_ok(list_.upisi);
  resize(560, 480);
}

noviizponuda::~noviizponuda() = default;

void noviizponuda::oznaci(bool sve) { app::ui::tick_all(list_, sve); }

void noviizponuda::upisi() {
  // Ticks must not change between being copied and being written.
  list_.grid->setEnabled(false);
  for (size_t i = 0; i < redovi_.size() && i < izbor_.rows.size(); ++i)
    redovi_[i].dali = izbor_.rows[i].dali;
  auto out = upisi_racune_iz_ponuda(ws_, redovi_);
  list_.grid->setEnabled(true);
  app::ui::message_ui m(this);
  // The window stays open after a failure, with the ticks as they were.
  if (!out) {
    app::ui::show_failure(ws_, m, out.error());
    return;
  }
  upisano_ = std::move(*out);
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
