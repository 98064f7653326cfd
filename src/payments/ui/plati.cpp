/*
 * Runs the payer and payee book: a grid over the table with buttons to add, edit, delete, print
 * and copy an entry onto the orders in view. The selected entry is remembered as a record number,
 * with 0 for none, and the actions on one entry do nothing at 0. Actions change the table through
 * the payments functions and then call reload(), which refreshes the rows and restores the
 * selection. Messages, confirmations and the viewer are reached through one shared output object
 * that callers can redirect.
 */
#include "payments/ui/plati.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "payments/ui/kplat.h"
#include "payments/ui/kprilog1.h"
#include "payments/ui/noviplat.h"
#include "platform/dbf/table.h"

namespace payments::ui {

namespace dbf = platform::dbf;
using app::ui::q;

namespace {

constexpr const char* naslov_knjige = "platitelji";

}  // namespace

void platitelji_primatelji(QWidget* parent, app::workspace& ws, const pogled_naloga& view,
                           std::function<void()> nakon_prepisa, const okolina& o) {
  // Both tables are checked before the window exists: its constructor reads "plati" straight away,
  // and copying an entry onto orders needs "virman". The first one that fails is reported and no
  // window opens.
  for (const char* alias : {"plati", "virman"})
    if (auto t = ws.tables.require(alias); !t) {
      if (o.messages) return o.messages->error(ws.report(t.error()));
      return app::ui::message_ui(parent).error(ws.report(t.error()));
    }
  plati window(ws, view, parent);
  window.set_messages(o.messages);
  window.set_confirmer(o.confirmer);
  window.set_viewer(o.viewer);
  window.nakon_prepisa = std::move(nakon_prepisa);
  window.exec();
}

void prilog_1(QWidget* parent, app::workspace& ws, const pogled_naloga& view, const okolina& o) {
  // The fallbacks are declared before the dialog, so they outlive the references it holds.
  app::ui::message_ui boxes(parent);
  app::ui::desktop_opener desktop(parent);
  kprilog1 dialog(ws, view.tip, view.samo_oznaceni, o.messages ? *o.messages : boxes,
                  o.viewer ? *o.viewer : desktop, parent);
  dialog.exec();
}

plati::plati(app::workspace& ws, pogled_naloga view, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), view_(std::move(view)) {
  setWindowTitle("platitelji / primatelji");
  auto table = ws_.tables.get("plati");
  const auto& l = table->fields();
  // Column positions are looked up once and captured by value, so the cell lambdas don't search by
  // name for every cell.
  const int splat = l.find("splat"), naziv = l.find("nalnaz1");
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("šifra"),
       .text =
           [splat](const dbf::record_view& r) { return q(std::string(r.text(splat))).trimmed(); },
       .width = 10},
      {.header = "naziv",
       .text = [naziv](const dbf::record_view& r) { return q(std::string(r.text(naziv))); },
       .editable = true,
       .width = 60},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  // The column argument is ignored because only "naziv" is editable.
  model_->set_editor([this](uint32_t recno, int, const QString& text) {
    return uredi_naziv_platitelja(ws_, recno, text.toStdString());
  });
  // The message sink is looked up when the error occurs, so one set after construction is used.
  model_->on_error = [this](const platform::status& st) {
    app::ui::show_failure(ws_, *izlaz_.messages, st, naslov_knjige);
  };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  // The window has no keys of its own: Tab leaves the grid for the buttons
  // (the arrows move between the cells).
  grid_->setTabKeyNavigation(false);
  grid_->setColumnWidth(c_splat, 90);
  grid_->setColumnWidth(c_naziv, 420);
  layout->addWidget(grid_, 1);
  // Keeps a record number rather than a row, since row positions shift when the list is reloaded.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) {
            current_ = now.isValid() ? model_->recno_at(now.row()) : 0;
          });

  auto add = [&](QBoxLayout* row, const QString& caption, std::function<void()> action) {
    auto* b = new QPushButton(caption, this);
    // In a dialog push buttons are auto-default, and Enter would press one of them; this turns
    // that off.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(action));
    row->addWidget(b);
    buttons_.push_back(b);
  };
  auto* row = new QHBoxLayout;
  add(row, "novi", [this] { novi(); });
  add(row, "promjeni", [this] { promjeni(); });
  add(row, QString::fromUtf8("briši"), [this] { brisi(); });
  add(row, QString::fromUtf8("piši"), [this] { pisi(); });
  row->addStretch(1);
  layout->addLayout(row);
  auto* copies = new QHBoxLayout;
  add(copies, "promjeni platitelja na virmanima", [this] { prepisi(strana_naloga::platitelj); });
  add(copies, "promjeni primatelja na virmanima", [this] { prepisi(strana_naloga::primatelj); });
  copies->addStretch(1);
  layout->addLayout(copies);

  resize(620, 440);
  reload();
  if (model_->rowCount() > 0) go_to(model_->recno_at(0));
  grid_->setFocus();
}

plati::~plati() = default;

void plati::set_messages(app::startup_ui* m) { izlaz_.set_messages(m); }
void plati::set_confirmer(app::confirmer* c) { izlaz_.set_confirmer(c); }
void plati::set_viewer(app::opener* v) { izlaz_.set_viewer(v); }

QPushButton* plati::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

// Reads the rows again and keeps the selection where it can. On failure the old rows stay in the
// grid.
void plati::reload() {
  auto rows = platitelji(ws_);
  if (!rows) return app::ui::show_failure(ws_, *izlaz_.messages, rows.error());
  // Must be taken before set_rows. Columns are fitted only when an empty grid gets rows, so later
  // reloads keep the widths the user has set.
  const bool first_rows = model_->rowCount() == 0;
  model_->set_rows(std::move(*rows));
  if (first_rows && model_->rowCount() > 0) app::ui::fit_columns(grid_);
  // If record 7 was selected and is no longer listed, the selection falls to the first row's
  // record, or to 0 when the list is empty.
  if (model_->row_of(current_) < 0) current_ = model_->rowCount() > 0 ? model_->recno_at(0) : 0;
  go_to(current_);
}

// Stores the record number the grid helper returns, not the one asked for.
void plati::go_to(uint32_t recno) { current_ = app::ui::go_to_record(grid_, model_, recno); }

void plati::novi() {
  auto code = predlozi_platitelja(ws_);
  if (!code) return app::ui::show_failure(ws_, *izlaz_.messages, code.error(), naslov_knjige);
  noviplat dialog(ws_, *code, *izlaz_.messages, this);
  dialog.exec();
  reload();
  // Comes after reload(), since the new record has no row before it; 0 means the dialog added
  // nothing.
  if (dialog.dodan()) go_to(dialog.dodan());
  grid_->setFocus();
}

void plati::promjeni() {
  if (current_ == 0) return;
  auto p = procitaj_platitelja(ws_, current_);
  // An entry that can't be read is reported and the list refreshed, without opening the dialog.
  if (!p) {
    app::ui::show_failure(ws_, *izlaz_.messages, p.error(), naslov_knjige);
    return reload();
  }
  // A copy is needed because reload() can change `current_`; the edited record is selected again
  // afterwards.
  const uint32_t edited = current_;
  editplat dialog(ws_, edited, *p, *izlaz_.messages, this);
  dialog.exec();
  reload();
  go_to(edited);
  grid_->setFocus();
}

void plati::brisi() {
  if (current_ == 0) return;
  auto deleted = brisi_platitelja(ws_, *izlaz_.confirmer, current_);
  if (!deleted) app::ui::show_failure(ws_, *izlaz_.messages, deleted.error(), naslov_knjige);
  // Runs after success and failure alike, so the grid shows what the table now holds.
  reload();
  grid_->setFocus();
}

void plati::pisi() {
  (void)app::log_action(ws_, "VIRMAN.PLATITELJI.PIŠI");
  kplat dialog(ws_, *izlaz_.messages, *izlaz_.viewer, this);
  dialog.exec();
  reload();
  // Printing ends on the first entry, not on the one selected before.
  if (model_->rowCount() > 0) go_to(model_->recno_at(0));
  grid_->setFocus();
}

void plati::prepisi(strana_naloga s) {
  if (current_ == 0) return;
  auto done = prepisi_na_naloge(ws_, current_, s, view_.tip, view_.samo_oznaceni);
  if (!done) app::ui::show_failure(ws_, *izlaz_.messages, done.error(), naslov_knjige);
  // The caller's hook runs even when copying failed, and before this window reloads. It is
  // optional, and calling an empty std::function would throw.
  if (nakon_prepisa) nakon_prepisa();
  reload();
  grid_->setFocus();
}

}  // namespace payments::ui
