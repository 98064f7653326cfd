/*
 * Runs the lines window of one offer on top of the shared lines frame, which supplies the grid,
 * the total display, the log steps and the dialogs. The member `o_` is the window's working copy:
 * text boxes and print stamps are written back into it, and the print dialog is fed from it. Cell
 * edits and deletions go to the tables first, and the total is then shown from the lines that
 * remain. Each way of closing ends in done(), which stores the texts once.
 */
#include "invoices/offers/ui/ponude.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/entry_grid.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "invoices/entry/ui/fakture.h"
#include "invoices/offers/ui/kponuda.h"
#include "invoices/entry/ui/prozor_stavaka.h"
#include "platform/decimal.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

// The base is built before `o_`, so the offer's code is read from `o` while it is still whole;
// only then is `o` moved into the member.
ponude::ponude(app::workspace& ws, otvorena_ponuda o, QWidget* parent)
    : prozor_stavaka(ws, o.p.k.codekir, tablica_ponuda, "PONUDE",
                     QString::fromUtf8("ponuda / predračun"), parent),
      o_(std::move(o)) {
  zbroj_uz_prikaz_ = true;
  auto* layout = new QVBoxLayout(this);
  gornji_red(layout, o_.imedok, true);
  postavi_grid(layout);

  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel("napomena:", this), 0, 0, Qt::AlignTop);
  napomena_ = new QPlainTextEdit(q(o_.p.k.napomena), this);
  napomena_->setTabChangesFocus(true);
  napomena_->setFixedHeight(60);
  boxes->addWidget(napomena_, 0, 1);
  boxes->addWidget(new QLabel("na temelju:", this), 1, 0);
  natemelju_ = new QLineEdit(q(o_.p.k.natemelju), this);
  natemelju_->setMaxLength(160);
  boxes->addWidget(natemelju_, 1, 1);
  boxes->addWidget(new QLabel(QString::fromUtf8("način plaćanja:"), this), 2, 0);
  nacinpl_ = new QLineEdit(q(o_.p.k.nacinpl), this);
  nacinpl_->setMaxLength(160);
  boxes->addWidget(nacinpl_, 2, 1);
  layout->addLayout(boxes);
  // `stored` refers to a field of `o_`, so it lives as long as the window. Only the two
  // single-line texts are saved on leaving their box; the note is stored by pisi() and done().
  auto text_left = [this](QLineEdit* box, std::string& stored, const char* polje) {
    spremi_pri_izlasku(this, box, stored, [this, polje](const std::string& v) {
      auto ok = upisi_tekst_ponude(ws_, o_.p.k.codekir, polje, v);
      if (!ok) failed(ok.error());
    });
  };
  text_left(natemelju_, o_.p.k.natemelju, "natemelju");
  text_left(nacinpl_, o_.p.k.nacinpl, "nacinpl");

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* caption, std::function<void()> run) {
    return app::ui::add_button(this, buttons, QString::fromUtf8(caption), std::move(run));
  };
  add("briši", [this] { brisi(); });
  add("piši", [this] { pisi(); });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  add("spremi kao predložak", [this] { spremi_predlozak(); });
  add("učitaj iz predloška", [this] { ucitaj_predlozak(); });
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // pisi() calls whatever `ispis` holds, so another function can be put here after construction to
  // take the place of the modal print dialog.
  ispis = [this](const otvorena_ponuda& o, const zigovi_racuna& z) {
    kponuda w(ws_, o, z, this);
    w.exec();
  };

  otvori(1000, 560);
}

ponude::~ponude() = default;

// The total comes from the lines read for this move, not from the grid's cells. The log entry is
// written only when the current record is among those lines.
void ponude::moved(int row, int) {
  auto tekuca = dopuni_tekucu(row);
  if (!tekuca) return;
  show_total(zbroj_za_naplatu(tekuca->linije));
  for (const linija_fakture& l : tekuca->linije)
    if (l.recno == tekuca->recno)
      if (auto st = app::log_action(ws_, "PONUDE.Grid " + opis_linije(l)); !st.ok()) failed(st);
}

// An answer of false ends the edit without an error, a redraw or a new total. After a stored cell,
// a failed reread of the lines leaves the old total on show, since the edit itself succeeded.
status ponude::edit(uint32_t recno, int column, const QString& text) {
  auto written = upisi_celiju(recno, column, text, "PONUDE.grid1.valid.");
  if (!written) return written.error();
  if (!*written) return status();
  model_->refresh();
  if (auto sum = linije_racuna(ws_, o_.p.k.codekir, tablica_ponuda))
    show_total(zbroj_za_naplatu(*sum));
  return status();
}

void ponude::brisi() {
  korak("brisi.");
  // An open cell is finished before the current index is taken, so row and record number belong to
  // the grid as it stands after that edit.
  grid_->finish_edit();
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid() || !model_) return;
  const int row = at.row();
  const uint32_t recno = model_->recno_at(row);
  // Any answer but "Da" leaves the line in place.
  if (pitaj("Zaista želite poništiti stavku?") != "Da") return;
  auto sum = obrisi_stavku_ponude(ws_, o_.p.k.codekir, recno);
  if (!sum) return failed(sum.error());
  if (!poslije_brisanja(row, at.column())) return;
  show_total(*sum);
}

void ponude::pisi() {
  // Finishing the open cell first lets its value reach the table before the offer is printed.
  grid_->finish_edit();
  korak("pisi.");
  o_.p.k.napomena = s(napomena_->toPlainText());
  zigovi_racuna z;
  auto found = pisi_ponudu(ws_, o_.p.k.codekir, o_.p.k.napomena, z);
  if (!found) return failed(found.error());
  // The stamps come back in `z` and are copied into `o_`, so the offer handed to `ispis` agrees
  // with them. The two texts are taken straight from their boxes, whether or not the focus has
  // left them.
  o_.p.k.datfi = z.datfi;
  o_.p.k.vrifi = z.vrifi;
  o_.p.k.soper = z.soper;
  o_.p.k.natemelju = s(natemelju_->text());
  o_.p.k.nacinpl = s(nacinpl_->text());
  ispis(o_, z);
}

// Until done() has set `closing_`, a close request is ignored, so the window can't go away without
// the work done there.
void ponude::closeEvent(QCloseEvent* e) {
  // Only "X" and Esc close the lines.
  if (!closing_) e->ignore();
}

void ponude::reject() { done(QDialog::Rejected); }

void ponude::done(int r) {
  if (!closing_) {
    // Set before anything else, so that a second call arriving during the steps below doesn't
    // store the offer again.
    closing_ = true;
    korak("form1.unload.");
    // The open cell must be finished before the offer is closed, because closing removes lines
    // with a zero total and the pending value may change that total. A failure to store is
    // reported, but the window still closes.
    grid_->finish_edit();
    if (auto st = zatvori_ponudu(ws_, o_.p.k.codekir, s(napomena_->toPlainText()),
                                 s(natemelju_->text()), s(nacinpl_->text()));
        !st.ok())
      failed(st);
  }
  prozor_stavaka::done(r);
}

}  // namespace invoices::ui
