/*
 * Turns the keys, buttons and cell edits of one posting grid into calls of the grid's logic and
 * shows what they answer. `rows_` holds the record numbers in display order and `current_` the
 * record under the cursor; `reload` rebuilds both from the state `s_`. Cursor moves arrive in
 * `moved`, which asks the logic for the labels. A typed value travels from the model's editor to
 * `upisi`, and actions that change postings end in `reload` with the record to stay on. Closing
 * asks first in `reject` and does its final work in `done`.
 */
#include "ledger/ui/promet2.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "ledger/brisipromet.h"
#include "ledger/columns.h"
#include "ledger/poredak.h"
#include "ledger/tem.h"
#include "ledger/ui/kpromet.h"
#include "ledger/ui/kpromet1.h"
#include "ledger/ui/povratak.h"
#include "ledger/ui/trazipromet.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace ledger::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

namespace {

// The grid's model: a posting the grid shows read-only (a locked voucher's)
// takes no edit in any column.
class model2 : public app::ui::record_grid_model {
 public:
  model2(std::shared_ptr<dbf::table> t, std::vector<app::ui::grid_column> columns,
         std::function<bool(uint32_t)> read_only, QObject* parent)
      : record_grid_model(std::move(t), std::move(columns), parent),
        read_only_(std::move(read_only)) {}

  // The record is asked about at each call, not once at load, so a cell's answer follows the
  // record as it is now.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = record_grid_model::flags(index);
    if (index.isValid() && read_only_(recno_at(index.row()))) f &= ~Qt::ItemIsEditable;
    return f;
  }

 private:
  std::function<bool(uint32_t)> read_only_;
};

// The qualified call is needed: inside this namespace a bare `amount12` would find this wrapper
// itself.
QString amount12(const platform::decimal& d) { return q(ledger::amount12(d)); }

}  // namespace

// The order of building matters: the columns go into the model, the model into the grid, and only
// then can the selection be connected. The first `reload` comes last because it uses the grid and
// fills the labels.
promet2::promet2(app::workspace& ws, stanje_promet2 s, okolina_promet2 o, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), s_(std::move(s)), o_(std::move(o)) {
  setWindowTitle("promet");
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  imena_.emplace(ws_);
  // The confirmer is looked up when the question is asked, so one given later through
  // `set_confirmer` is used here too.
  da_ne_ = [this](const std::string& question) { return izlaz_.confirmer->da_ne(question); };

  auto table = ws_.tables.get("promet");
  // Shared by the column texts and the read-only test, which live as long as the model and so
  // outlast this constructor.
  auto fields = std::make_shared<promet_fields>(table->fields());
  std::vector<app::ui::grid_column> columns;
  for (const auto& c : stupci_promet2()) {
    app::ui::grid_column g;
    g.header = QString::fromUtf8(c.naslov);
    const stupac2 which = c.stupac;
    // `imena_` is read through `this` at each call. It can therefore be rebuilt after a register
    // changes, and the next painting shows the new names without building the columns again.
    g.text = [this, fields, which](const dbf::record_view& r) {
      return q(celija_promet2(*imena_, fields->read(r), which));
    };
    g.editable = c.uredljiv;
    if (which == stupac2::duguje || which == stupac2::potrazuje || which == stupac2::ufaifa ||
        which == stupac2::ifaufa || which == stupac2::vrstakur)
      g.align = Qt::AlignRight | Qt::AlignVCenter;
    g.amount = which == stupac2::duguje || which == stupac2::potrazuje;
    columns.push_back(std::move(g));
  }
  auto* model = new model2(
      table, std::move(columns),
      [this, table, fields](uint32_t recno) {
        // A posting that cannot be read counts as read-only, so no edit starts on a record whose
        // lock is unknown.
        auto r = table->peek(recno);
        return !r || zakljucan_promet2(ws_, s_, fields->read(*r));
      },
      this);
  model_ = model;
  // The editor is told at once that the value was taken; the real outcome comes later from
  // `upisi`. The record number is captured, not the row, because the rows may have changed places
  // by the time the timer fires. With `this` as its context the timer is dropped if the window is
  // gone.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    // The rules may ask and tell: after the cell's editor has closed.
    QTimer::singleShot(0, this, [this, recno, column, text] { upisi(recno, column, text); });
    return status();
  });
  model_->on_error = [this](const status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  auto label = [&](const char* name, int row, int column, bool right = false) {
    return labels_.add(this, head, name, row, column, right);
  };
  label("imedok", 0, 0)->setText(q(s_.imedok));
  label("temeljnica", 0, 1);
  label("racun", 1, 0);
  label("jedinica", 1, 1);
  label("pozicija", 1, 2);
  head->addWidget(new QLabel("total:", this), 2, 0);
  label("ukupno_duguje", 2, 1, true);
  label("ukupno_potrazuje", 2, 2, true);
  label("ukupno_saldo", 2, 3, true);
  label("saldo", 3, 3, true);
  labels_.monospace();
  layout->addLayout(head);

  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  auto* row = new QHBoxLayout;
  order_ = new QComboBox(this);
  for (const auto& t : arporedak()) order_->addItem(q(t));
  const int64_t order = platform::whole_part(ws_.settings.kortagpromet);
  // The setting counts orders from 1, the list from 0: order 3 selects index 2. A value outside 1
  // to 12, such as 0 or 13, gives -1 and leaves the list without a choice.
  order_->setCurrentIndex(order >= 1 && order <= 12 ? static_cast<int>(order) - 1 : -1);
  // `activated` comes only from the user's choice, so the `setCurrentIndex` in `poredak` does not
  // call it back.
  connect(order_, qOverload<int>(&QComboBox::activated), this, [this](int i) { poredak(i + 1); });
  row->addWidget(order_);
  auto add = [&](const QString& caption, std::function<void()> run) {
    return app::ui::add_button(this, row, buttons_, caption, std::move(run));
  };
  const bool voucher = s_.skup.vrsta == skup_promet2::izvor::temeljnica;
  if (voucher) add("novi", [this] { nova(); });
  add(QString::fromUtf8("piši"), [this] { pisi(); });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  add("izbor", [this] { izbor(); });
  if (voucher) add("povratak brisanih", [this] { povratak_brisanih(); });
  add("X", [this] { reject(); })->setToolTip("Kraj");
  layout->addLayout(row);

  // A step from column 2 to column 3 of the same row passes false as the last argument; another
  // row, or the first cell ever entered, passes true. While `quiet_` is set nothing is passed on,
  // as `reload` reports the new place itself.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            if (quiet_ || !now.isValid()) return;
            const uint32_t recno = model_->recno_at(now.row());
            moved(recno, now.column(), !before.isValid() || before.row() != now.row());
          });
  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { isci(); }},
                            {Qt::Key_F5, [this] { nova(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F8, [this] { izbor(); }},
                            {Qt::Key_F11, [this] { printaj(); }}});
  resize(1100, 600);
  // Record 0 stands for no posting, so the cursor starts on the first row, if there is one.
  reload(0);
}

promet2::~promet2() = default;

void promet2::set_messages(app::startup_ui* ui) { izlaz_.set_messages(ui); }
void promet2::set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
void promet2::set_viewer(app::opener* v) { izlaz_.set_viewer(v); }
void promet2::set_da_ne(std::function<bool(const std::string&)> f) { da_ne_ = std::move(f); }
void promet2::set_trazenje(std::function<bool(trazenje_prometa&)> f) { trazenje_ = std::move(f); }
void promet2::set_ispis(std::function<void(const std::vector<uint32_t>&, bool)> f) {
  ispis_ = std::move(f);
}

app::ui::record_grid_model* promet2::model() const { return model_; }

QString promet2::oznaka(const char* name) const { return labels_.text(name); }

QPushButton* promet2::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

void promet2::failed(const status& st) { app::ui::show_failure(ws_, *izlaz_.messages, st); }

// Reads the rows again and puts the cursor on `keep`, or on the first row when `keep` is no longer
// among them: with rows 12 and 31 and `keep` 57 it lands on 12. If the rows cannot be read, the
// old ones stay on show.
void promet2::reload(uint32_t keep) {
  auto rows = redovi_promet2(ws_, s_);
  if (!rows) return failed(rows.error());
  rows_ = std::move(*rows);
  // Without a current cell Qt answers column -1, which is raised to 0 here.
  const int column = std::max(grid_->currentIndex().column(), 0);
  // Filling the model and setting the index both move the selection. Without this flag `moved`
  // would run in the middle, while `rows_` and `current_` are being replaced.
  quiet_ = true;
  model_->set_rows(rows_);
  int row = model_->row_of(keep);
  if (row < 0 && !rows_.empty()) row = 0;
  current_ = model_->recno_at(row);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, column));
  quiet_ = false;
  // Called even when the cursor did not move, since totals and balance may differ after a change.
  moved(current_, column, false);
}

// `current_` is set before the logic is asked, so the actions work on the row under the cursor
// even when the labels could not be worked out.
void promet2::moved(uint32_t recno, int column, bool new_row) {
  current_ = recno;
  model_->set_highlight(recno);
  // The column number is used directly as a `stupac2`. The list the constructor builds the columns
  // from must therefore keep the order of that enumeration.
  auto p = na_celiju_promet2(ws_, s_, rows_, recno, static_cast<stupac2>(column), new_row);
  if (!p) return failed(p.error());
  show_labels(*p);
  // The completion may have filled the row.
  model_->refresh();
  app::ui::show_all(*izlaz_.messages, mirror_messages(ws_));
}

void promet2::show_labels(const prikaz_promet2& p) {
  labels_.set("temeljnica", q(p.temeljnica));
  labels_.set("racun", q(p.ime_racuna));
  labels_.set("jedinica", q(p.ime_jedinice));
  labels_.set("pozicija", q(p.ime_pozicije));
  labels_.set("ukupno_duguje", amount12(p.ukupno.duguje));
  labels_.set("ukupno_potrazuje", amount12(p.ukupno.potrazuje));
  labels_.set("ukupno_saldo", amount12(p.ukupno.saldo()));
  labels_.set("saldo", amount12(p.saldo));
  labels_.set("imedok", q(s_.imedok));
}

// Setting the index reaches `moved` through the selection signal before this returns. A record not
// in the grid leaves the cursor where it is; the grid takes the focus either way.
void promet2::idi(uint32_t recno, int column) {
  const int row = model_->row_of(recno);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, column));
  grid_->setFocus();
}

// Reads the posting from the table, not from what the grid shows. An empty grid gives an error,
// which the actions take as nothing to do.
platform::result<promet> promet2::current_posting() {
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  if (current_ == 0) return status(platform::error_kind::not_found, "Nema stavke.", "promet2");
  auto r = (*t)->peek(current_);
  if (!r) return r.error();
  return promet_fields((*t)->fields()).read(*r);
}

// True means the user has already been told of the lock, so the caller only has to return.
bool promet2::refused(const promet& p) {
  if (!zakljucan_promet2(ws_, s_, p)) return false;
  izlaz_.messages->info(poruka_zakljucana(ws_.settings), "");
  return true;
}

// Hands a typed value to the logic and acts on its answer in a fixed order: messages, dialogs for
// missing codes, fresh names, reload, cursor. The reload must follow the dialogs so the grid shows
// what they led to.
void promet2::upisi(uint32_t recno, int column, const QString& text) {
  app::breadcrumb mrvica(ws_, "PROMET2.upis.");
  auto out = upis_promet2(ws_, s_, recno, static_cast<stupac2>(column), text.toStdString(), da_ne_);
  if (!out) {
    failed(out.error());
    model_->refresh();
    return;
  }
  using ikona = odziv_promet2::poruka::ikona;
  for (const auto& m : out->poruke) {
    if (m.vrsta == ikona::informacija)
      izlaz_.messages->info(m.tekst, m.naslov);
    else
      izlaz_.messages->stop(m.tekst, m.naslov);
  }
  if (out->novi_racun) {
    if (o_.novi_racun)
      o_.novi_racun(this, ws_, out->sifra);
    else
      izlaz_.messages->info("Račun " + out->sifra + " nije u računskom planu.", "");
    // Written only when the dialog added it; else the row keeps its account.
    if (auto w = upis_novog_racuna_promet2(ws_, s_, recno, out->sifra); !w) failed(w.error());
    app::ui::show_all(*izlaz_.messages, mirror_messages(ws_));
  }
  if (out->nova_jedinica) {
    if (o_.nova_jedinica)
      o_.nova_jedinica(this, ws_, out->sifra);
    else
      izlaz_.messages->info("Jedinica " + out->sifra + " nije u registru jedinica.", "");
  }
  // A dialog may have added the code, so the names are read again before the rows are drawn.
  if (out->novi_racun || out->nova_jedinica) imena_.emplace(ws_);
  // Under an order by the changed value the row takes its new place.
  reload(recno);
  // The cursor may have left the cell when the editor closed, and `reload` keeps the column it
  // finds. The edited column is therefore given here to bring it back.
  if (out->natrag) idi(recno, column);
}

void promet2::nova() {
  app::breadcrumb mrvica(ws_, "PROMET2.nova.");
  auto n = nova_stavka_promet2(ws_, s_);
  if (!n) {
    // A lock is an expected answer and is told as plain information; other errors take the failure
    // path.
    if (n.error().kind() == platform::error_kind::locked)
      izlaz_.messages->info(n.error().message(), "");
    else
      failed(n.error());
    return;
  }
  app::ui::show_all(*izlaz_.messages, mirror_messages(ws_));
  reload(*n);
  // `reload` stays in the old column, so the cursor is moved to the first one, where typing a new
  // line begins.
  idi(*n, 0);
}

// The lock is checked before the deletion logic can put its question. That logic gets the rows on
// show and answers with the record to stand on afterwards; when nothing was deleted, the grid is
// left alone.
void promet2::brisi() {
  auto p = current_posting();
  if (!p) return;
  if (refused(*p)) return;
  pogled_brisanja v;
  v.redovi = rows_;
  v.brojtem = s_.brojtem;
  v.imetem = s_.imetem;
  auto out = brisipromet(ws_, current_, v, *izlaz_.confirmer);
  if (!out) return failed(out.error());
  if (!out->obrisano) return;
  app::ui::show_all(*izlaz_.messages, out->poruke);
  reload(out->tekuci);
}

void promet2::izbor() {
  (void)app::log_action(ws_, "PROMET2.IZBOR");
  auto p = current_posting();
  if (!p) return;
  if (refused(*p)) return;
  if (!o_.izbornik) {
    izlaz_.messages->info("Izbornik šifri nije dio ovog programa.", "");
    return;
  }
  mjesto_izbora m;
  m.kod = s_.john;
  m.promet = current_;
  auto out = trazi2(ws_, m, o_.izbornik);
  if (!out) return failed(out.error());
  app::ui::show_all(*izlaz_.messages, mirror_messages(ws_));
  // Picking may have changed a register, so the names are rebuilt before the rows are drawn.
  imena_.emplace(ws_);
  reload(current_);
}

void promet2::isci() {
  // The dialog starts from the last search and works on a copy, so cancelling leaves `zadnje_` as
  // it was. Once confirmed, the terms are kept even if nothing is found.
  trazenje_prometa t = zadnje_;
  if (!pitaj_trazenje(this, trazenje_, t)) return;
  auto hit = trazi_promet(ws_, rows_, current_, t);
  zadnje_ = t;
  if (!hit) return failed(hit.error());
  if (*hit == 0) {
    izlaz_.messages->info(nema_pronadjenih_stavki, "");
    return;
  }
  idi(*hit, std::max(grid_->currentIndex().column(), 0));
}

void promet2::printaj() {
  if (ispis_) return ispis_(rows_, false);
  zaglavlje_ispisa z{s_.imedok, 0, {}};
  // Only a voucher has a type and date for the heading. If its lookup fails or finds nothing, they
  // stay 0 and empty and the print goes on.
  if (s_.skup.vrsta == skup_promet2::izvor::temeljnica)
    if (auto h = tem_by_code(ws_, s_.codedok); h && !h->empty()) {
      z.vrstatem = h->front().vrstatem;
      z.datumtem = h->front().datumtem;
    }
  kpromet dialog(ws_, rows_, z, *izlaz_.messages, *izlaz_.viewer, this);
  dialog.exec();
}

void promet2::pisi() {
  (void)app::log_action(ws_, "PROMET2.PRINTAJ1");
  if (ispis_) return ispis_(rows_, true);
  kpromet1 dialog(ws_, rows_, s_.imedok, *izlaz_.messages, *izlaz_.viewer, this);
  dialog.exec();
}

void promet2::vrh() {
  if (!rows_.empty()) idi(rows_.front(), std::max(grid_->currentIndex().column(), 0));
}

void promet2::dno() {
  if (rows_.empty()) return;
  idi(rows_.back(), std::max(grid_->currentIndex().column(), 0));
  // `idi` has already brought `current_` to the last row, so the posting read here is the last
  // one.
  if (auto p = current_posting()) dno_promet2(s_, *p);
}

void promet2::povratak_brisanih() {
  otvorena_temeljnica o;
  o.otvorena = true;
  o.codedok = o.old_codedok = s_.codedok;
  o.lokot = s_.lokot;
  o.brojtem = s_.brojtem;
  o.imetem = s_.imetem;
  if (otvori_povratak(this, ws_, o, *izlaz_.messages)) reload(current_);
}

// The setting is stored before the reload, in the workspace, where the constructor of a later
// window reads it.
void promet2::poredak(int kortagpromet) {
  ws_.settings.kortagpromet = platform::decimal(kortagpromet);
  order_->setCurrentIndex(kortagpromet >= 1 && kortagpromet <= 12 ? kortagpromet - 1 : -1);
  reload(current_);
  grid_->setFocus();
}

// With five rows the current row must be 4 for the arrow to add a line. The test for empty rows is
// needed: there the current row is -1 and the size less one is also -1, so the two would match.
// Returning true keeps the key from the grid.
bool promet2::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Down from the last row of a voucher adds the next line.
    if (k->key() == Qt::Key_Down && s_.skup.vrsta == skup_promet2::izvor::temeljnica &&
        !rows_.empty() && grid_->currentIndex().row() == static_cast<int>(rows_.size()) - 1) {
      nova();
      return true;
    }
  }
  return app::ui::dialog::eventFilter(watched, e);
}

void promet2::reject() {
  auto may = izlaz_promet2(ws_, s_, rows_, *izlaz_.confirmer);
  if (!may) {
    failed(may.error());
  } else if (!*may) {
    return;
  }
  app::ui::dialog::reject();
}

// The flag is raised before the closing work, since a message box shown meanwhile could let a
// second call in. The work thus runs once, and a failure in it is shown without stopping the
// close.
void promet2::done(int r) {
  if (!closed_) {
    closed_ = true;
    if (auto st = zatvori_promet2(ws_, s_); !st.ok()) failed(st);
    app::ui::show_all(*izlaz_.messages, ws_.tables.kur().take_messages());
  }
  app::ui::dialog::done(r);
}

}  // namespace ledger::ui
