/*
 * Runs the check of the incoming or outgoing invoice book and opens the page it produces. The book
 * kind given at construction picks the labels, the extra tick, the output setting, the selection
 * and the check itself. A run takes the dates first, builds the selection from the workspace,
 * reports progress through the status callback and ends in a failure message or the opened page.
 * The free function at the end checks units in the same way, but without a window.
 */
#include "invoices/journal/ui/kprovjeri.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/report_output.h"
#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"

namespace invoices::ui {

using app::ui::q;

namespace {

// Shows `text` in the status line at once, while the check goes on.
void show_now(const std::function<void(const QString&)>& status, const QString& text) {
  // The callback may be empty; calling an empty std::function would throw.
  if (status) status(text);
}

}  // namespace

kprovjeri::kprovjeri(app::workspace& ws, knjiga_provjere k, app::startup_ui& messages,
                     app::opener& viewer, std::function<void(const QString&)> status,
                     std::function<void()> vrh, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, "provjera"),
      knjiga_(k),
      status_(std::move(status)),
      vrh_(std::move(vrh)) {
  setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) &
                 ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  const bool izlazna = k == knjiga_provjere::izlazna;
  auto* box = new QGroupBox(izlazna ? "DATUMI" : "", this);
  auto* dates = new QVBoxLayout(box);
  auto period = app::ui::period_row(box, ws_.period.datod, ws_.period.datdo);
  datod_ = period.od;
  datdo_ = period.do_;
  dates->addLayout(period.row);
  auto* print_row = new QHBoxLayout;
  datisp_ = new app::ui::date_box(ws_.period.datisp, box);
  print_row->addWidget(new QLabel("datum ispisa:", box));
  print_row->addWidget(datisp_);
  print_row->addStretch(1);
  dates->addLayout(print_row);
  // Only the outgoing book gets this tick, so bez_jedinica_ stays null for the incoming one.
  if (izlazna) {
    bez_jedinica_ = app::ui::tick(box, "bez provjere jedinica", ws_.settings.korprobezoj);
    dates->addWidget(bez_jedinica_);
  }
  body()->addWidget(box);
  add_rules();
  add_viewers(izlazna ? ws_.settings.korpr_kkir : ws_.settings.korpr_kkur);
  run_ = new QPushButton(izlazna ? QString::fromUtf8("piši") : QString("provjeri"), this);
  // Push buttons in a QDialog are auto-default unless told otherwise, which lets Enter in a field
  // press them.
  run_->setAutoDefault(false);
  connect(run_, &QPushButton::clicked, this, [this] { (void)provjeri(); });
  body()->addWidget(run_, 0, Qt::AlignRight);
  set_ok(run_);
  app::ui::set_background(this, ws_.boje.boja3);
}

// A wrong date stops the run before anything is checked and puts the focus in that field. When the
// check fails, ishod_ still holds the outcome of the run before.
bool kprovjeri::provjeri() {
  if (app::ui::date_box* wrong = app::ui::take_dates({datod_, datdo_, datisp_})) {
    messages_.stop("Neispravan datum.", "");
    wrong->setFocus();
    return false;
  }
  const bool izlazna = knjiga_ == knjiga_provjere::izlazna;
  const izbor_provjere iz = izlazna ? izbor_provjere_kir(ws_) : izbor_provjere_kur(ws_);
  auto tijek = [this](int64_t broj) { show_now(status_, q(poruka_provjere(broj))); };
  auto out = izlazna ? provjeri_kir(ws_, iz, tijek) : provjeri_kur(ws_, iz, tijek);
  // Both steps come before the result is tested, so the book window moves to its first row and the
  // status line gets its closing text after a failed check too.
  if (vrh_) vrh_();
  show_now(status_, QString::fromUtf8(provjera_zavrsena));
  if (!out) {
    app::ui::show_failure(ws_, messages_, out.error());
    return false;
  }
  ishod_ = *out;
  // The output setting is read at each run, not kept from construction, so a choice changed
  // between two runs counts.
  app::hitivanka(ws_, izlazna ? ws_.settings.korpr_kkir : ws_.settings.korpr_kkur, viewer_);
  return true;
}

void kprovjeri::showEvent(QShowEvent* e) {
  app::ui::print_dialog::showEvent(e);
  app::ui::centre_on_screen(this);
}

void provjerioj(app::workspace& ws, int64_t knjiga, int64_t poredak, app::startup_ui& messages,
                app::opener& viewer, const std::function<void(const QString&)>& status) {
  // The qualifier is needed: inside this namespace the plain name finds the function being
  // defined, which hides the one that does the check.
  auto out = invoices::provjerioj(
      ws, knjiga, poredak, [&](int64_t broj) { show_now(status, q(poruka_provjere(broj))); });
  show_now(status, QString::fromUtf8(provjera_zavrsena));
  if (!out) return app::ui::show_failure(ws, messages, out.error());
  // This page opens in the desktop's program for it, whatever the book's
  // output choice.
  app::hitivanka(ws, platform::decimal(static_cast<int64_t>(app::output_choice::desktop)), viewer);
}

}  // namespace invoices::ui
