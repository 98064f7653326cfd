/*
 * Lets the user tick school-account charges (`obracun_suc`) and writes invoices from them, showing
 * the progress in the window title. The rows come from the caller; `izbor_` holds what is ticked
 * on screen, and `upisi` copies that into `redovi_` by index before starting the run. What was
 * written stays in `upisano_` for the caller once the window is accepted.
 */
#include "invoices/ui/novikirsuc1.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/selection_grid.h"

namespace invoices::ui {

novikirsuc1::novikirsuc1(app::workspace& ws, suc& s, std::vector<obracun_suc> redovi,
                         QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), suc_(s), redovi_(std::move(redovi)) {
  setWindowTitle(QString::fromUtf8("novi iz saldakonti učenika (zbrojno)"));
  setModal(true);
  for (const obracun_suc& r : redovi_) izbor_.rows.push_back({r.codedok, r.tekst, r.dali});
  auto* layout = new QVBoxLayout(this);
  model_ = new app::ui::selection_model(izbor_, QString::fromUtf8("obračun"), this);
  grid_ = app::ui::selection_view(model_, this);
  // A fixed-width font, with a type hint so that Qt picks another typewriter face where
  // "Monospace" is missing.
  QFont mono = grid_->font();
  mono.setFamily("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  grid_->setFont(mono);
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
  resize(620, 480);
}

novikirsuc1::~novikirsuc1() = default;

void novikirsuc1::oznaci(bool sve) {
  model_->tick_all(sve);
  if (!izbor_.rows.empty()) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
}

void novikirsuc1::upisi() {
  grid_->setEnabled(false);
  for (size_t i = 0; i < redovi_.size() && i < izbor_.rows.size(); ++i)
    redovi_[i].dali = izbor_.rows[i].dali;
  // Kept so that the title can be put back after the run, whether it succeeded or failed.
  const QString caption = windowTitle();
  auto out = invoices::novikirsuc1(ws_, suc_, redovi_, [this](size_t gotovo, size_t ukupno) {
    setWindowTitle(
        app::ui::q("upisujem " + std::to_string(gotovo) + " od " + std::to_string(ukupno)));
    // Lets the new title be painted during the long run. User input is held back, otherwise a
    // second click on "upiši" or closing the window could interrupt a run in progress.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  setWindowTitle(caption);
  grid_->setEnabled(true);
  app::ui::message_ui m(this);
  if (!out) {
    app::ui::show_failure(ws_, m, out.error());
    return;
  }
  upisano_ = std::move(*out);
  app::ui::show_all(m, upisano_.poruke);
  accept();
}

}  // namespace invoices::ui
