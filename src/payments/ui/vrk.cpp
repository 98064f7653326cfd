/*
 * Carries a batch of payment orders from the list, the new-batch dialog or an invoice book to the
 * orders window or the outside program. `otvori_seriju` is where these routes meet: it prepares
 * the row and picks the destination. The free functions take their boxes and programs from an
 * `okolina`, which the list window builds afresh through `env()` for each call. Within the window
 * `current_` holds a record number, not a row position, and the buttons act on it. After each
 * action `reload()` reads the batches again and finds that record's new place.
 */
#include "payments/ui/vrk.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/paying/ubacivir.h"
#include "payments/ui/kvrk.h"
#include "payments/ui/novivrk.h"
#include "payments/ui/virmann.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace payments::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

namespace {

// A box given in `o` is used as it is. Otherwise one is made over `parent` and left in `own`, so
// `own` must live as long as the returned reference is used.
app::startup_ui& messages_of(QWidget* parent, const okolina& o,
                             std::unique_ptr<app::startup_ui>& own) {
  if (o.messages) return *o.messages;
  own = std::make_unique<app::ui::message_ui>(parent);
  return *own;
}

}  // namespace

// `otvori` runs first on both routes, so a batch that can't be prepared reaches neither the window
// nor the outside program.
void otvori_seriju(QWidget* parent, app::workspace& ws, uint32_t recno, const okolina& o) {
  std::unique_ptr<app::startup_ui> own;
  app::startup_ui& messages = messages_of(parent, o, own);
  auto opened = payments::otvori(ws, recno);
  if (!opened) return app::ui::show_failure(ws, messages, opened.error());
  if (ws.settings.korwvirmani) {
    // The outside program receives the batch key `tip`; the rest of the opened batch is dropped
    // when the function returns.
    platform::programs& p = o.programs ? *o.programs : platform::default_programs();
    if (auto st = pokreni_program_virmana(ws, p, opened->serija.tip); !st.ok())
      app::ui::show_failure(ws, messages, st);
    return;
  }
  // `*opened` is moved from here and must not be read afterwards.
  otvori_naloge(parent, ws, std::move(*opened), o.messages, o.confirmer, o.viewer, o.virpoz);
}

// The dialog edits `m` in place and `oknovivrk` makes the batch from it. Cancelling or a failed
// making gives 0. Once the batch is made its row is returned even if opening it fails, because the
// row exists and the caller can go to it.
uint32_t napravi_seriju(QWidget* parent, app::workspace& ws, nova_serija& m, const okolina& o) {
  novivrk dialog(m, parent);
  if (dialog.exec() != QDialog::Accepted) return 0;
  auto made = oknovivrk(ws, m);
  if (!made) {
    std::unique_ptr<app::startup_ui> own;
    app::ui::show_failure(ws, messages_of(parent, o, own), made.error());
    return 0;
  }
  otvori_seriju(parent, ws, made->recno, o);
  return made->recno;
}

void virmani_iz_ulaznih(QWidget* parent, app::workspace& ws, const std::string& codekur,
                        const okolina& o) {
  // The log line is written before the dialog opens, so a batch the user then cancels is logged
  // too.
  auto m = pripremi_seriju(ws, iz_ulaznih);
  if (!m) {
    std::unique_ptr<app::startup_ui> own;
    return app::ui::show_failure(ws, messages_of(parent, o, own), m.error());
  }
  (void)app::log_action(ws, "KUR.Virmani " + std::string(platform::trim(codekur)) + " " + m->tip);
  (void)napravi_seriju(parent, ws, *m, o);
}

void virmani_iz_izlaznih(QWidget* parent, app::workspace& ws, const okolina& o) {
  std::unique_ptr<app::startup_ui> own;
  // Both tables are required before `virmani_kir` runs, so a table that isn't available stops the
  // work before any order is made.
  for (const char* alias : {"vrk", "virman"})
    if (auto t = ws.tables.require(alias); !t)
      return app::ui::show_failure(ws, messages_of(parent, o, own), t.error());
  auto made = invoices::virmani_kir(ws);
  if (!made) return app::ui::show_failure(ws, messages_of(parent, o, own), made.error());
  // The making answers with the batch key, while opening needs a row number, so the row is looked
  // up by `tip`. With 0 there is no row to open and the function ends without a message.
  auto recno = zapis_serije(ws, made->serija.tip);
  if (!recno) return app::ui::show_failure(ws, messages_of(parent, o, own), recno.error());
  if (*recno != 0) otvori_seriju(parent, ws, *recno, o);
}

// --- vrk ---------------------------------------------------------------------

vrk::vrk(app::workspace& ws, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), programs_(&platform::default_programs()) {
  setWindowTitle("virmani");
  auto table = ws_.tables.get("vrk");
  const auto& l = table->fields();
  // The field numbers are found once and copied into the column functions, which run for each cell
  // drawn.
  const int datum = l.find("datum"), datumv = l.find("datumv"), opis = l.find("opis");
  // The colour is worked out from `current_` when a cell is drawn, so a change of `current_` shows
  // only after the model is refreshed.
  auto current = [this](const dbf::record_view& r) {
    return r.recno() == current_ ? QColor(222, 255, 222) : QColor();
  };
  auto day = [](int f) {
    return [f](const dbf::record_view& r) { return q(r.day(f).to_string()); };
  };
  // The order must match the enum `c_datum`, `c_datumv`, `c_opis`: the widths below and `edit`
  // pick columns by those numbers.
  std::vector<app::ui::grid_column> columns = {
      {.header = "datum", .text = day(datum), .editable = true, .width = 12, .background = current},
      {.header = "valuta",
       .text = day(datumv),
       .editable = true,
       .width = 12,
       .background = current},
      {.header = "opis",
       .text = [opis](const dbf::record_view& r) { return q(r.text(opis)); },
       .editable = true,
       .width = 50,
       .background = current},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  // `izlaz_.messages` is read when an error comes, so a box set after construction is the one
  // used.
  model_->on_error = [this](const status& st) { app::ui::show_failure(ws_, *izlaz_.messages, st); };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setColumnWidth(c_datum, 100);
  grid_->setColumnWidth(c_datumv, 100);
  grid_->setColumnWidth(c_opis, 380);
  layout->addWidget(grid_, 1);
  // An invalid index, as when nothing is selected, sets `current_` to 0, which `brisi` and
  // `otvori` take as "no batch". The refresh moves the green background to the new row.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) {
            current_ = now.isValid() ? model_->recno_at(now.row()) : 0;
            model_->refresh();
          });

  auto* row = new QHBoxLayout;
  auto add = [&](const QString& caption, void (vrk::*action)()) {
    auto* b = new QPushButton(caption, this);
    // A button in a Qt dialog is auto-default unless told otherwise, and Enter pressed in the grid
    // could then set off an action such as deleting.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    row->addWidget(b);
    buttons_.push_back(b);
  };
  add("novi (F5)", &vrk::novi);
  add(QString::fromUtf8("briši (F7)"), &vrk::brisi);
  add("otvori (F9)", &vrk::otvori);
  add(QString::fromUtf8("piši (F11)"), &vrk::printaj);
  row->addStretch(1);
  auto* x = new QPushButton("X", this);
  x->setAutoDefault(false);
  x->setToolTip("Kraj");
  connect(x, &QPushButton::clicked, this, [this] { reject(); });
  row->addWidget(x);
  buttons_.push_back(x);
  layout->addLayout(row);

  app::ui::bind_keys(this, {{Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F9, [this] { otvori(); }},
                            {Qt::Key_F11, [this] { printaj(); }}});
  resize(680, 480);
  reload();
  if (model_->rowCount() > 0) go_to(model_->recno_at(0));
  grid_->setFocus();
}

vrk::~vrk() = default;

void vrk::set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
void vrk::set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
void vrk::set_viewer(app::opener* v) { izlaz_.set_viewer(v); }
// Null brings back the default programs, so `programs_` is not null after the constructor or this
// call.
void vrk::set_programs(platform::programs* p) { programs_ = p ? p : &platform::default_programs(); }

QPushButton* vrk::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

// Built at each call, so boxes, programs and `virpoz_` set after construction still reach the
// windows opened later.
okolina vrk::env() const { return {izlaz_.messages, izlaz_.confirmer, izlaz_.viewer, programs_, virpoz_}; }

bool vrk::event(QEvent* e) {
  // What another workstation added or removed shows when the list is
  // entered again; a cell being typed in keeps its editor.
  if (e->type() == QEvent::WindowActivate) {
    QWidget* f = QApplication::focusWidget();
    // A focused widget inside the grid, other than the grid itself, is taken for an open cell
    // editor. With the focus on the grid, on a button or nowhere, the list is read again.
    if (!(f && f != grid_ && grid_->isAncestorOf(f))) reload();
  }
  return app::ui::dialog::event(e);
}

// On failure the old rows stay in the grid and the error is shown.
void vrk::reload() {
  auto rows = serije(ws_);
  if (!rows) return app::ui::show_failure(ws_, *izlaz_.messages, rows.error());
  // Must be asked before `set_rows`, which replaces the count it looks at.
  const bool first_rows = model_->rowCount() == 0;
  model_->set_rows(std::move(*rows));
  // The dates stay whole once the first batch is there.
  if (first_rows && model_->rowCount() > 0) app::ui::fit_columns(grid_);
  // If the current batch is gone, the first row takes over: with 9, 7, 4 listed and 7 deleted,
  // `row_of(7)` is negative and `current_` becomes 9.
  if (model_->row_of(current_) < 0) current_ = model_->recno_at(0);
  go_to(current_);
}

// `current_` takes the record the grid answers with, which need not be the one asked for.
void vrk::go_to(uint32_t recno) { current_ = app::ui::go_to_record(grid_, model_, recno); }

// A column other than the two dates counts as the description. The typed text goes on unparsed,
// and the status returned goes back to the model.
status vrk::edit(uint32_t recno, int column, const QString& text) {
  const stupac_serije stupac = column == c_datum    ? stupac_serije::datum
                               : column == c_datumv ? stupac_serije::datumv
                                                    : stupac_serije::opis;
  return uredi_seriju(ws_, recno, stupac, text.toStdString());
}

void vrk::novi() {
  auto m = pripremi_seriju(ws_);
  if (!m) return app::ui::show_failure(ws_, *izlaz_.messages, m.error());
  const uint32_t made = napravi_seriju(this, ws_, *m, env());
  // The new batch gets its row in the model only here, so `go_to(made)` has to follow. After a
  // cancel `made` is 0 and the row chosen by `reload` stays.
  reload();
  if (made) go_to(made);
  grid_->setFocus();
}

void vrk::brisi() {
  app::breadcrumb mrvica(ws_, "VRK.brisi.");
  if (current_ == 0) return;
  // `brisi_seriju` gets the confirmer and does the asking itself. The list is read again whatever
  // the outcome.
  auto deleted = brisi_seriju(ws_, *izlaz_.confirmer, current_);
  if (!deleted) app::ui::show_failure(ws_, *izlaz_.messages, deleted.error());
  reload();
  grid_->setFocus();
}

void vrk::otvori() {
  if (current_ == 0) return;
  otvori_seriju(this, ws_, current_, env());
  reload();
  grid_->setFocus();
}

// Needs no current batch, and unlike the other actions it ends on the first row.
void vrk::printaj() {
  kvrk dialog(ws_, *izlaz_.messages, *izlaz_.viewer, this);
  dialog.exec();
  reload();
  if (model_->rowCount() > 0) go_to(model_->recno_at(0));
  grid_->setFocus();
}

}  // namespace payments::ui
