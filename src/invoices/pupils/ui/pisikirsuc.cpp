/*
 * Shows a list of bill runs and carries out the work of each button on the selected one. Each step
 * takes the run from odabrani(), calls the invoicing function for its code, reports an error
 * through failed() and hands the result to one of the replaceable hooks (prikazi, otvori_seriju,
 * opener, posluzitelj). Work runs on the window's own thread, so progress is painted by hand while
 * user input is held back. The two free functions at the top do the rendering and the window
 * handling for mailing and do not depend on this class.
 */
#include "invoices/pupils/ui/pisikirsuc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "invoices/prints/ispis_racuna.h"
#include "app/ui/button_row.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/later.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "data/codes.h"
#include "invoices/books/ui/virmani.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/prints/ui/kfakture.h"
#include "invoices/pupils/ui/novikirsuc.h"
#include "platform/env.h"

namespace invoices::ui {

using app::ui::q;
using platform::status;

// Builds a document of one invoice, titled with its printed number. The form only picks the
// writer: pdf2 gives an archive PDF, and a value without a case of its own falls to the plain PDF.
status izradi_fakturu2(platform::env& e, const podaci_fakture& v, oblik_slanja o,
                       const std::string& path) {
  platform::print::document doc;
  doc.set_title(v.brojifa);
  doc.add(invoices::ui::render(obrazac::faktura2, v));
  switch (o) {
    case oblik_slanja::rtf:
      return doc.write_rtf(e, path);
    case oblik_slanja::jpg:
      return doc.write_jpeg(e, path);
    case oblik_slanja::pdf2:
      return doc.write_pdf(e, path, platform::print::pdf_mode::archive);
    default:
      return doc.write_pdf(e, path, platform::print::pdf_mode::plain);
  }
}

// Fills in how to send and runs `posalji` synchronously. The callbacks hold `w` and a reference to
// `e`, so `posalji` must not keep them beyond the call.
platform::result<ishod_slanja_racuna> posalji_iz_prozora(
    QWidget* w, platform::env& e, const platform::mail_server& posluzitelj,
    const std::function<platform::result<ishod_slanja_racuna>(const nacin_slanja_racuna&)>&
        posalji) {
  const QString naslov = w->windowTitle();
  nacin_slanja_racuna n;
  n.posluzitelj = posluzitelj;
  n.izradi = [&e](const podaci_fakture& v, oblik_slanja o, const std::string& path) {
    return izradi_fakturu2(e, v, o, path);
  };
  n.napredak = [w](const std::string& t) {
    w->setWindowTitle(q(t));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto out = posalji(n);
  // Cursor and caption are put back before the result is looked at, so a failure reaches the
  // caller with the window already in its normal state.
  QApplication::restoreOverrideCursor();
  w->setWindowTitle(naslov);
  return out;
}

pisikirsuc::pisikirsuc(app::workspace& ws, suc& s, std::vector<obracun_suc> popis, int& redak,
                       QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redak_(redak), suc_(s), popis_(std::move(popis)) {
  setWindowTitle(QString::fromUtf8("piši izlazni račun"));
  setModal(true);
  own_opener_ = std::make_unique<app::ui::desktop_opener>(this);
  opener = own_opener_.get();
  prikazi = [this](const platform::print::document& doc, const std::string&) {
    platform::print::preview(doc, this, "racuni");
  };
  // The payment orders' window is looked up by name among the registered windows, and a message is
  // shown when there is none. It gets this window's parent as its own, because uplatnice() has
  // already closed this window by then.
  otvori_seriju = [this](const std::string& tip) {
    if (const auto* run = ws_.windows.find(otvori_seriju_name)) {
      (*run)(parentWidget(), ws_, tip, nullptr);
      return;
    }
    app::ui::message_ui(this).info(app::ui::dolaze_kasnije("Virmani"), "");
  };
  posluzitelj = [this] { return posluzitelj_racuna(ws_.settings); };

  auto* layout = new QVBoxLayout(this);
  list_ = lista_obracuna(this, redak_, popis_);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // List rows count from 0 and redak_ from 1: a double click on the third row, row 2, stores 3.
    redak_ = list_->row(item) + 1;
    uplatnice(virmani_iz::dvoklik);
  });
  layout->addWidget(list_, 1);
  napredak_ = new QLabel(" ", this);
  layout->addWidget(napredak_);

  auto* grid = new QGridLayout;
  auto add = [&](int row, int col, const char* caption, std::function<void()> run) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press the
    // one with the focus instead of the default button.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(run));
    grid->addWidget(b, row, col);
    buttons_.push_back(b);
    return b;
  };
  QPushButton* first = add(0, 0, "ispis faktura", [this] { ispis(obrazac::faktura1); });
  add(0, 1, "popis", [this] { this->popis(); });
  add(0, 2, "uplatnice", [this] { uplatnice(virmani_iz::uplatnice); });
  add(1, 0, "fakture sa uplatnicom na dnu (v1)", [this] { ispis(obrazac::faktura2); });
  add(1, 1, "fakture sa uplatnicom na dnu (v2)", [this] { ispis(obrazac::faktura2_1); });
  add(2, 0, "fakture sa uplatnicom na dnu (v3)", [this] { ispis(obrazac::faktura2_2); });
  add(2, 1, "fakture sa uplatnicom na dnu (v4)", [this] { ispis(obrazac::faktura2_3); });
  barkod_ = tick(this, "ispis barkoda", ws_.settings.korbarcode);
  grid->addWidget(barkod_, 3, 0);
  add(3, 1, "pošalji na e-mail", [this] { posalji(); });
  layout->addLayout(grid);
  set_ok(first);
  list_->setFocus();
  resize(640, 520);
}

pisikirsuc::~pisikirsuc() = default;

QPushButton* pisikirsuc::button(const QString& caption) const {
  for (QPushButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

// With no current row Qt gives -1, which is passed on as 0, meaning no choice; row 0 is passed as
// 1.
std::optional<obracun_suc> pisikirsuc::odabrani() const {
  return odabrani_obracun(popis_, list_->currentRow() >= 0 ? list_->currentRow() + 1 : 0);
}

void pisikirsuc::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// Paints the progress line at once, since the caller is still working and does not return to the
// event loop. Clicks wait, so no other button's step can start in between.
void pisikirsuc::pokazi(const std::string& tekst) {
  napredak_->setText(q(tekst));
  napredak_->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// hitivanka is not handed the path; it is left in korexcel, so the setting must be written before
// the call.
void pisikirsuc::otvori(const std::string& path) {
  ws_.settings.korexcel = path;
  app::hitivanka(ws_, platform::decimal(1), *opener);
}

// Prints the invoices of the chosen run into one PDF. zadnja_ is cleared first and set only after
// the file is written, so it stays empty on every early return. A run without invoices writes
// nothing and leaves the window open.
void pisikirsuc::ispis(obrazac o) {
  zadnja_.clear();
  ws_.settings.korprintsvrha2 = false;
  const auto run = odabrani();
  if (!run) return;
  app::breadcrumb mrvica(ws_, "KIR.pisikirsuc.ispis.");
  auto racuni = racuni_prijenosa(ws_, run->codedok);
  if (!racuni) return failed(racuni.error());
  if (racuni->empty()) return;
  // The preparation depends on whether the form has a payment slip; the same `o` later picks the
  // layout, so the data and the form agree.
  auto v = pripremi_prijenos(
      ws_, *racuni, s_uplatnicom(o) ? ispis_prijenosa::uplatnica : ispis_prijenosa::faktura1,
      [this](const std::string& t) { pokazi(t); });
  if (!v) return failed(v.error());
  platform::print::document doc;
  doc.set_title("racuni");
  for (podaci_fakture& p : *v) doc.add(invoices::ui::render(o, std::move(p)));
  // A new unique part in the name, as in "racuni" + part + ".pdf", gives each print its own file.
  const std::string path =
      platform::join_path(ws_.program_dir(), "racuni" + data::new_unique_name(ws_.env()) + ".pdf");
  if (auto st = doc.write_pdf(ws_.env(), path, platform::print::pdf_mode::archive); !st.ok())
    return failed(st);
  zadnja_ = path;
  pokazi("");
  // The preview takes this window as its parent, so it is shown before accept() closes the window.
  prikazi(doc, path);
  accept();
}

void pisikirsuc::popis() {
  const auto run = odabrani();
  if (!run) return;
  app::breadcrumb mrvica(ws_, "KIR.pisikirsuc.popis.");
  auto path = popis_prijenosa(ws_, suc_, run->codedok);
  if (!path) return failed(path.error());
  otvori(*path);
}

// Makes the batch of payment orders, with `kako` telling a double click from the button. Without a
// chosen run the window just closes; on a failure it stays open.
void pisikirsuc::uplatnice(virmani_iz kako) {
  const auto run = odabrani();
  if (!run) {
    accept();
    return;
  }
  app::breadcrumb mrvica(ws_, "KIR.pisikirsuc.uplatnice.");
  auto out = virmani_prijenosa(ws_, suc_, run->codedok, kako);
  if (!out) return failed(out.error());
  (void)app::log_action(ws_, "KIR.Virmani " + out->tip);
  // The window closes before the batch is opened, so the payment orders do not appear under a
  // modal dialog.
  accept();
  otvori_seriju(out->tip);
}

void pisikirsuc::posalji() {
  const auto run = odabrani();
  if (!run) return;
  app::breadcrumb mrvica(ws_, "KIR.pisikirsuc.email.");
  auto out = posalji_iz_prozora(this, ws_.env(), posluzitelj(), [&](const nacin_slanja_racuna& n) {
    return posalji_prijenos(ws_, run->codedok, n);
  });
  if (!out) return failed(out.error());
  // The send log is opened only when the sending as a whole returned a result; after a failure the
  // window stays open for another try.
  otvori(out->dnevnik);
  accept();
}

}  // namespace invoices::ui
