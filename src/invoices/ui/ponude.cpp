/*
 * Edits the lines and the three texts of one offer, whose working copy is `o_`. Cells and the two
 * single-line texts are written as they are left, while the note waits in its box until "piši" or
 * closing. Changes to the lines go to the table first; the grid and the total are then brought up
 * to date from there. Actions that delete, print or handle templates first call finish_edit, so
 * that a cell still being typed in is not missed. Every way out ends in done(), which stores the
 * texts once.
 */
#include "invoices/ui/ponude.h"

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
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "app/workspace.h"
#include "invoices/stavke_fakture.h"
#include "invoices/ui/fakture.h"
#include "invoices/ui/kponuda.h"
#include "invoices/ui/prozor_stavaka.h"
#include "platform/decimal.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

// The window flags ask for a title but no close box. `pdv_` is read once, so the columns and the
// checks of the cells go by the same setting for as long as the window is open.
ponude::ponude(app::workspace& ws, otvorena_ponuda o, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      o_(std::move(o)),
      pdv_(ws.settings.korobveznikpdv) {
  setWindowTitle(QString::fromUtf8("ponuda / predračun"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  title_ = new QLabel(q(o_.imedok), this);
  title_->setStyleSheet("font-weight: bold;");
  top->addWidget(title_, 1);
  total_ = new QLabel(this);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total_->setMinimumWidth(140);
  total_->setFrameShape(QFrame::Panel);
  total_->setFrameShadow(QFrame::Sunken);
  top->addWidget(total_);
  auto* close = new QPushButton("X", this);
  close->setToolTip("Kraj");
  close->setAutoDefault(false);
  close->setFixedWidth(32);
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  top->addWidget(close);
  layout->addLayout(top);

  auto t = ws_.tables.require(tablica_ponuda);
  grid_ = new app::ui::entry_grid(this);
  model_ = postavi_grid_stavaka(
      this, grid_, t, pdv_, fields_,
      [this](uint32_t recno, int column, const QString& text) { return edit(recno, column, text); },
      [this](const status& st) { failed(st); });
  grid_->on_moved = [this](int row, int column) { moved(row, column); };
  grid_->on_down_from_last = [this] {
    // The value still being typed in the last line has to be stored before a line is added below
    // it. The new line's record number then makes it the current one.
    grid_->finish_edit();
    auto added = prazna_linija(ws_, o_.p.k.codekir, tablica_ponuda);
    if (!added) return failed(added.error());
    reload(*added);
  };
  layout->addWidget(grid_, 1);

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
  // editingFinished comes on Enter and again when the box loses the focus, so a text equal to the
  // stored one is not written again. `stored` is captured by reference and must be a member of
  // `o_`, which lives as long as the boxes; a local string would be gone when the signal comes.
  auto text_left = [this](QLineEdit* box, std::string& stored, const char* polje) {
    connect(box, &QLineEdit::editingFinished, this, [this, box, &stored, polje] {
      const std::string v = s(box->text());
      if (v == stored) return;
      stored = v;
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

  // The methods below ask, prompt for template names and print through these four functions
  // instead of opening the dialogs themselves. brisi goes on only at the answer "Da".
  pitaj = [this](const std::string& question) { return app::ui::stopu(this, question); };
  ime_za_spremanje = [this](const std::string& predlozeno) {
    return ime_predloska_za_spremanje(this, predlozeno);
  };
  ime_za_ucitavanje = [this] { return ime_predloska_za_ucitavanje(this); };
  ispis = [this](const otvorena_ponuda& o, const zigovi_racuna& z) {
    kponuda w(ws_, o, z, this);
    w.exec();
  };

  // A table that could not be had is told only here, once the window is built; the methods test
  // `model_` for null.
  if (!t) failed(t.error());
  auto linije = otvori_linije(ws_, o_.p.k.codekir, tablica_ponuda);
  if (!linije) failed(linije.error());
  // An offer without lines passes 0, which stands for no current line.
  reload(linije && !linije->empty() ? linije->front().recno : 0);
  resize(1000, 560);
  grid_->setFocus(Qt::OtherFocusReason);
}

ponude::~ponude() = default;

std::vector<uint32_t> ponude::rows() const {
  return model_ ? model_->rows() : std::vector<uint32_t>{};
}

// Reads the lines again into the grid. An empty optional means a failure that has already been
// told, so callers just return.
std::optional<std::vector<linija_fakture>> ponude::show_rows() {
  return prikazi_stavke(ws_, o_.p.k.codekir, tablica_ponuda, model_,
                        [this](const status& st) { failed(st); });
}

// Shows the lines again and stands on the record `current`, in the column the user was in, or the
// first when there was none. When the record is not among the rows, only the lines and the total
// are renewed.
void ponude::reload(uint32_t current) {
  if (!model_) return;
  auto linije = show_rows();
  if (!linije) return;
  show_total(zbroj_za_naplatu(*linije));
  const int row = model_->row_of(current);
  if (row >= 0) {
    const int col = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(model_->index(row, col));
    // Called outright, so that the line is completed even when its cell was already the current
    // one and the grid reports no move.
    moved(row, col);
  }
}

// Runs when a line is entered. dopuni_liniju may change the stored line, so the grid is refreshed
// and the lines are read again after it, and the total and the log entry show the completed state.
// Rows outside the model are ignored.
void ponude::moved(int row, int) {
  if (!model_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return;
  app::breadcrumb mrvica(ws_, "PONUDE.grid1.afterrowcolchange.");
  const uint32_t recno = model_->recno_at(row);
  if (auto st = dopuni_liniju(ws_, recno, o_.p.k.codekir, zapamceni_naziv(), tablica_ponuda);
      !st.ok())
    return failed(st);
  model_->refresh();
  auto linije = linije_racuna(ws_, o_.p.k.codekir, tablica_ponuda);
  if (!linije) return failed(linije.error());
  show_total(zbroj_za_naplatu(*linije));
  // A failed log entry is told, but the move stands.
  for (const linija_fakture& l : *linije)
    if (l.recno == recno)
      if (auto st = app::log_action(ws_, "PONUDE.Grid " + opis_linije(l)); !st.ok()) failed(st);
}

// Stores one cell. `fields_` is in the order of the grid's columns and gives the field's name; a
// column outside it changes nothing and counts as success. The write has three outcomes: an error
// goes back to the grid, false means there was nothing to write, and true refreshes the rows and
// the total, since other cells may depend on this one.
status ponude::edit(uint32_t recno, int column, const QString& text) {
  if (column < 0 || column >= static_cast<int>(fields_.size())) return status();
  const std::string& polje = fields_[static_cast<size_t>(column)];
  auto written = upisi_celiju_stavke(ws_, o_.p.k.codekir, tablica_ponuda, recno, polje, s(text),
                                     pdv_, "PONUDE.grid1.valid.");
  if (!written) return written.error();
  if (!*written) return status();
  model_->refresh();
  if (auto sum = linije_racuna(ws_, o_.p.k.codekir, tablica_ponuda))
    show_total(zbroj_za_naplatu(*sum));
  return status();
}

void ponude::show_total(const decimal& sum) { total_->setText(q(app::zarez(sum))); }

void ponude::failed(const status& st) {
  // A success is ignored, so a status can be passed without testing it first.
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

void ponude::brisi() {
  app::breadcrumb mrvica(ws_, "PONUDE.brisi.");
  grid_->finish_edit();
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid() || !model_) return;
  const int row = at.row();
  // The record number is taken before the question and the deletion, since the rows are read anew
  // afterwards.
  const uint32_t recno = model_->recno_at(row);
  if (pitaj("Zaista želite poništiti stavku?") != "Da") return;
  auto sum = obrisi_stavku_ponude(ws_, o_.p.k.codekir, recno);
  if (!sum) return failed(sum.error());
  auto rest = show_rows();
  if (!rest) return;
  if (!rest->empty()) {
    // Moves to the line above: of five lines, deleting row 4 leaves four and gives min(3, 3) = 3.
    // Deleting row 0 stays on row 0, now the line that followed.
    const int next = row > 0 ? std::min<int>(row - 1, static_cast<int>(rest->size()) - 1) : 0;
    grid_->setCurrentIndex(model_->index(next, at.column()));
  }
  // Also covers an offer left without lines, where no row is entered and so nothing else would
  // renew the total.
  show_total(*sum);
}

void ponude::vrh() { na_vrh(grid_, model_); }

void ponude::dno() { na_dno(ws_, o_.p.k.codekir, tablica_ponuda, grid_, model_); }

void ponude::pisi() {
  grid_->finish_edit();
  app::breadcrumb mrvica(ws_, "PONUDE.pisi.");
  // A multi-line box has no editingFinished signal, so its text is fetched here.
  o_.p.k.napomena = s(napomena_->toPlainText());
  zigovi_racuna z;
  auto found = pisi_ponudu(ws_, o_.p.k.codekir, o_.p.k.napomena, z);
  if (!found) return failed(found.error());
  // The stamps are copied only after pisi_ponudu succeeded, and the texts are read from their
  // boxes again, so that the print gets a working copy matching the window.
  o_.p.k.datfi = z.datfi;
  o_.p.k.vrifi = z.vrifi;
  o_.p.k.soper = z.soper;
  o_.p.k.natemelju = s(natemelju_->text());
  o_.p.k.nacinpl = s(nacinpl_->text());
  ispis(o_, z);
}

void ponude::spremi_predlozak() {
  grid_->finish_edit();
  spremi_predlozak_stavaka(ws_, o_.p.k.codekir, tablica_ponuda, o_.kupac.komitent, ime_za_spremanje,
                           [this](const status& st) { failed(st); });
}

void ponude::ucitaj_predlozak() {
  grid_->finish_edit();
  auto chosen = ime_za_ucitavanje();
  // No name chosen means the user gave up, and the lines stay as they are.
  if (!chosen) return;
  const QModelIndex at = grid_->currentIndex();
  const uint32_t current = at.isValid() && model_ ? model_->recno_at(at.row()) : 0;
  auto keep = ucitaj_predlozak_stavaka(ws_, o_.p.k.codekir, tablica_ponuda, *chosen, current,
                                       [this](const status& st) { failed(st); });
  if (!keep) return;
  // `*keep` is the record to stand on after loading.
  reload(*keep);
  grid_->setFocus();
}

void ponude::closeEvent(QCloseEvent* e) {
  // Only "X" and Esc close the lines.
  if (!closing_) e->ignore();
}

// The "X" button calls this and QDialog calls it for Esc, so both take the same way out.
void ponude::reject() { done(QDialog::Rejected); }

void ponude::done(int r) {
  app::breadcrumb mrvica(ws_);
  if (!closing_) {
    // Set before anything is stored, so that a second call, for instance while a failure is being
    // told, does not store again. The open cell is finished before the offer is closed; a failure
    // is told and the window closes all the same.
    closing_ = true;
    mrvica("PONUDE.form1.unload.");
    grid_->finish_edit();
    if (auto st = zatvori_ponudu(ws_, o_.p.k.codekir, s(napomena_->toPlainText()),
                                 s(natemelju_->text()), s(nacinpl_->text()));
        !st.ok())
      failed(st);
  }
  app::ui::dialog::done(r);
}

}  // namespace invoices::ui
