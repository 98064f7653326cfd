/*
 * Turns a list of bill runs into ticked rows and, on confirmation, into one batch write. The
 * constructor copies each run into izbor_, which the grid shows; upisi() carries the ticks back
 * into redovi_ by index and hands these to the free function invoices::novikirsuc1. The two lists
 * must therefore keep the same order from construction to the write. The outcome of a successful
 * write is kept for upisano(), which the caller can read once the window has closed.
 */
#include "invoices/pupils/ui/novikirsuc1.h"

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
  list_ = app::ui::add_ticked_list(this, layout, izbor_, QString::fromUtf8("obračun"),
                                   [this] { upisi(); });
  QFont mono = list_.grid->font();
  mono.setFamily("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  list_.grid->setFont(mono);
  set_ok(list_.upisi);
  resize(620, 480);
}

novikirsuc1::~novikirsuc1() = default;

void novikirsuc1::oznaci(bool sve) { app::ui::tick_all(list_, sve); }

void novikirsuc1::upisi() {
  // The grid stays disabled until the write returns, so the ticks shown match the ones being
  // written.
  list_.grid->setEnabled(false);
  for (size_t i = 0; i < redovi_.size() && i < izbor_.rows.size(); ++i)
    redovi_[i].dali = izbor_.rows[i].dali;
  const QString caption = windowTitle();
  auto out = invoices::novikirsuc1(ws_, suc_, redovi_, [this](size_t gotovo, size_t ukupno) {
    setWindowTitle(
        app::ui::q("upisujem " + std::to_string(gotovo) + " od " + std::to_string(ukupno)));
    // The write blocks the event loop, so the caption is repainted from here. User input is held
    // back, which keeps a second click from starting upisi() again midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  setWindowTitle(caption);
  list_.grid->setEnabled(true);
  app::ui::message_ui m(this);
  if (!out) {
    // A failure leaves the window open with its caption and grid restored and upisano_ as it was.
    app::ui::show_failure(ws_, m, out.error());
    return;
  }
  upisano_ = std::move(*out);
  app::ui::show_all(m, upisano_.poruke);
  accept();
}

}  // namespace invoices::ui
