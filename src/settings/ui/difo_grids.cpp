// The grid pages of the settings window: the counter-posting tables on
// "1-9-6" and "4-2" and the users on "administrator".
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/grid.h"
#include "app/ui/lent_windows.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "registers/kpl.h"
#include "settings/difo_pr.h"
#include "settings/programi.h"
#include "settings/ui/difo.h"
#include "settings/users.h"

using app::ui::q;

namespace settings::ui {

void difo::told(const platform::status& st) {
  if (st.kind() == platform::error_kind::invalid_input ||
      st.kind() == platform::error_kind::duplicate_key)
    dialogs().info(st.message());
  else
    shown(st);
}

difo::table_grid& difo::add_grid(
    QWidget* page, QVBoxLayout* layout, const std::string& alias,
    std::shared_ptr<platform::dbf::table> table, std::vector<app::ui::grid_column> columns,
    std::function<platform::status(uint32_t, int, const QString&)> editor) {
  auto g = std::make_unique<table_grid>();
  g->alias = alias;
  g->model = new app::ui::record_grid_model(std::move(table), std::move(columns), this);
  g->model->set_editor(std::move(editor));
  g->model->on_error = [this](const platform::status& st) { told(st); };
  g->view = app::ui::make_grid(page, g->model);
  // Tab goes on from the grid to its buttons and the page's other controls;
  // the arrows move through the cells, and Tab in a cell being edited still
  // goes to the next cell.
  g->view->setTabKeyNavigation(false);
  layout->addWidget(g->view, 1);
  grids_.push_back(std::move(g));
  return *grids_.back();
}

QPushButton* difo::grid_button(QWidget* page, QHBoxLayout* row, const std::string& alias,
                               const char* caption, const std::function<void()>& run) {
  auto* b = new QPushButton(QString::fromUtf8(caption), page);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, run);
  row->addWidget(b);
  named_.emplace(alias + "." + caption, b);
  return b;
}

difo::table_grid* difo::grid_of(std::string_view alias) {
  for (auto& g : grids_)
    if (g->alias == alias) return g.get();
  return nullptr;
}

QTableView* difo::grid(std::string_view table) const {
  for (const auto& g : grids_)
    if (g->alias == table) return g->view;
  return nullptr;
}

uint32_t difo::current_recno(const table_grid& g) const {
  return g.model->recno_at(g.view->currentIndex().row());
}

QWidget* difo::make_grid(const difo_control& c) {
  if (c.name == "pr169" || c.name == "pr42") return make_pr_grid(c.name);
  if (c.name == "vod") return make_vod_grid();
  if (c.name == "programi") return make_programi_grid(c);
  auto* later = new QLabel(q(c.caption) + "\n" + QString::fromUtf8(later_version));
  return later;
}

void difo::reload(table_grid& g, uint32_t select) {
  auto rows = g.alias == "vod"        ? korisnici(ws_)
              : g.alias == "programi" ? programi_redovi(ws_)
                                      : pr_rows(ws_, g.alias);
  if (!rows) {
    shown(rows.error());
    return;
  }
  g.model->set_rows(std::move(*rows));
  const int row = select ? g.model->row_of(select) : -1;
  if (row >= 0) g.view->setCurrentIndex(g.model->index(row, g.last_column));
}

QWidget* difo::make_pr_grid(const std::string& alias) {
  auto table = ws_.tables.get(alias);
  if (!table) return new QLabel(q(data::not_open(alias).message()));
  const std::vector<pr_column> columns = pr_columns(alias);
  std::vector<app::ui::grid_column> shown_columns;
  for (const auto& c : columns)
    shown_columns.push_back({.header = q(std::string(c.header)),
                             .field = std::string(c.field),
                             .editable = true,
                             .width = 12});
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  table_grid* raw =
      &add_grid(page, layout, alias, table, std::move(shown_columns),
                [this, alias, columns](uint32_t recno, int column, const QString& text) {
                  return pr_write(ws_, alias, recno, columns[static_cast<size_t>(column)].field,
                                  text.toStdString());
                });
  connect(raw->view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, raw](const QModelIndex& now) {
            if (now.isValid()) raw->last_column = now.column();
            if (raw->alias == "pr42") show_account_name();
          });
  if (alias == "pr42") {
    account_name_ = new QLabel(page);
    layout->addWidget(account_name_);
  }
  auto* buttons = new QHBoxLayout;
  grid_button(page, buttons, alias, "novi", [this, alias] { pr_new(alias); });
  grid_button(page, buttons, alias, "briši", [this, alias] { pr_delete(alias); });
  QPushButton* pick = grid_button(page, buttons, alias, "izbor", [this, alias] { pr_pick(alias); });
  if (!ws_.windows.find(app::ui::picker_window_name)) {
    pick->setEnabled(false);
    pick->setToolTip(QString::fromUtf8("Izbor konta još nije ugrađen: konto upišite u ćeliju."));
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  reload(*raw);
  return page;
}

void difo::pr_new(const std::string& alias) {
  table_grid* g = grid_of(alias);
  if (!g) return;
  auto recno = pr_new_row(ws_, alias);
  if (!recno) return shown(recno.error());
  reload(*g, *recno);
  g->view->setFocus();
}

void difo::pr_delete(const std::string& alias) {
  table_grid* g = grid_of(alias);
  if (!g) return;
  if (const uint32_t recno = current_recno(*g)) {
    auto deleted = settings::pr_delete(ws_, alias, recno, confirmer());
    if (!deleted) shown(deleted.error());
    reload(*g, deleted && *deleted ? 0 : recno);
  }
  g->view->setFocus();
}

void difo::pr_pick(const std::string& alias) {
  table_grid* g = grid_of(alias);
  const auto* picker = ws_.windows.find(app::ui::picker_window_name);
  if (!g || !picker) return;
  const uint32_t recno = current_recno(*g);
  if (!recno) return;
  const std::vector<pr_column> columns = pr_columns(alias);
  const int column = g->last_column < static_cast<int>(columns.size()) ? g->last_column : 0;
  auto written = settings::pr_pick(
      ws_, columns[static_cast<size_t>(column)].john, recno,
      [&](app::workspace& w, const app::pick_request& r) { return (*picker)(this, w, r); });
  if (!written) shown(written.error());
  g->model->refresh();
  g->view->setFocus();
  g->view->setCurrentIndex(g->model->index(g->model->row_of(recno), column));
}

void difo::show_account_name() {
  table_grid* g = grid_of("pr42");
  if (!g || !account_name_) return;
  const QModelIndex at = g->view->currentIndex();
  const std::string konto =
      at.isValid() ? g->model->data(at, Qt::DisplayRole).toString().toStdString() : std::string();
  account_name_->setText(q(registers::kojiracun(ws_, konto)));
}

QWidget* difo::make_programi_grid(const difo_control& c) {
  auto table = ws_.tables.get("programi");
  if (!table) return new QLabel(q(data::not_open("programi").message()));
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(q(c.caption), page));
  table_grid& g = add_grid(
      page, layout, "programi", table,
      {{.header = QString::fromUtf8("šifra"), .field = "sprog", .editable = true, .width = 10},
       {.header = QString::fromUtf8("naziv"), .field = "imeprog", .editable = true, .width = 50}},
      [this](uint32_t recno, int column, const QString& text) {
        return promjena_programa(ws_, recno, column == 0, text.toStdString());
      });
  table_grid* raw = &g;
  connect(g.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [raw](const QModelIndex& now) {
            if (now.isValid()) raw->last_column = now.column();
          });
  // The rows stand on the shading colour.
  QPalette shade = g.view->palette();
  shade.setColor(QPalette::Base, app::ui::colour(ws_.boje.boja4));
  g.view->setPalette(shade);
  g.view->setMinimumHeight(180);
  auto* buttons = new QHBoxLayout;
  grid_button(page, buttons, "programi", "novi", [this] { programi_new(); });
  grid_button(page, buttons, "programi", "briši", [this] { programi_delete(); });
  buttons->addStretch(1);
  layout->addLayout(buttons);
  reload(g);
  return page;
}

void difo::programi_new() {
  table_grid* g = grid_of("programi");
  if (!g) return;
  auto at = novi_program(ws_);
  if (!at) return shown(at.error());
  g->last_column = 1;
  reload(*g, *at);
  g->view->setFocus();
}

void difo::programi_delete() {
  table_grid* g = grid_of("programi");
  if (!g) return;
  const uint32_t recno = current_recno(*g);
  if (recno == 0) return;
  auto question = pitanje_brisanja_programa(ws_, recno);
  if (!question) return shown(question.error());
  if (!dialogs().yes_no(*question)) return;
  shown(brisi_program(ws_, recno));
  reload(*g);
}

QWidget* difo::make_vod_grid() {
  auto table = ws_.tables.get("vod");
  if (!table) return new QLabel(q(data::not_open("vod").message()));
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  table_grid& g = add_grid(
      page, layout, "vod", table,
      {{.header = QString::fromUtf8("ime i prezime"), .field = "imevod", .editable = true}},
      [this](uint32_t recno, int, const QString& text) {
        return preimenuj_korisnika(ws_, recno, text.toStdString());
      });
  g.view->setMinimumHeight(180);
  auto* buttons = new QHBoxLayout;
  grid_button(page, buttons, "vod", "novi", [this] { vod_new(); });
  grid_button(page, buttons, "vod", "promjeni", [this] { vod_change(); });
  grid_button(page, buttons, "vod", "briši", [this] { vod_delete(); });
  buttons->addStretch(1);
  layout->addLayout(buttons);
  reload(g);
  return page;
}

void difo::vod_new() {
  table_grid* g = grid_of("vod");
  if (!g) return;
  auto recno = novi_korisnik(ws_);
  if (!recno) return shown(recno.error());
  reload(*g, *recno);
  g->view->setFocus();
  g->view->edit(g->view->currentIndex());
}

void difo::vod_change() {
  table_grid* g = grid_of("vod");
  if (!g) return;
  const uint32_t recno = current_recno(*g);
  if (!recno) return;
  // The dialog starts from the user as the table holds it now, and keeps
  // that for its save.
  auto start = korisnik_za_promjenu(ws_, recno);
  if (!start) {
    told(start.error());
    return reload(*g);
  }
  auto answer = dialogs().editvod(start->imevod);
  if (!answer) return;
  answer->procitan = start->procitan;
  const platform::status st = promjeni_korisnika(ws_, recno, *answer);
  if (!st.ok()) told(st);
  reload(*g, recno);
}

void difo::vod_delete() {
  table_grid* g = grid_of("vod");
  if (!g) return;
  const uint32_t recno = current_recno(*g);
  if (!recno) return;
  auto outcome = brisi_korisnika(
      ws_, recno, [this](const std::string& question) { return dialogs().yes_no(question); });
  if (!outcome)
    shown(outcome.error());
  else if (*outcome == brisanje::ne_moze)
    dialogs().warning(korisnik_ne_moze);
  reload(*g, outcome && *outcome == brisanje::pobrisan ? 0 : recno);
}

}  // namespace settings::ui
