/*
 * Shows the reports of the table "opzstat" as rows of dates typed in place, and adds, deletes and
 * opens them. An action takes its report from trenutni(), the record number of the current row,
 * where 0 means there is none. After adding, deleting or opening, reload() reads the list anew and
 * sets the cursor. Failures go to failed(), except that a refusal to open a report can appear as a
 * passing message.
 */
#include "tax/ui/opzstat.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "platform/text.h"
#include "tax/opzstat.h"
#include "tax/ui/opzstat1.h"

namespace tax::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;

QString naslov_opz(const app::workspace& ws) {
  return q(platform::trimmed(ws.settings.korime1) + " OPZSTAT1");
}

opzstat::opzstat(app::workspace& ws, QWidget* parent, app::confirmer* confirmer,
                 app::startup_ui* messages, app::opener* viewer)
    : app::ui::dialog(parent),
      ws_(ws),
      confirmer_(confirmer),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle(naslov_opz(ws_));
  setObjectName("opzstat");
  app::ui::set_background(this, ws_.boje.boja1);
  // Makes a column's reader for one date field. The field is looked up by name at each call, and a
  // table without it shows an empty cell.
  auto datum = [](const char* polje) {
    return [polje](const dbf::record_view& r) {
      const int f = r.fields().find(polje);
      return f < 0 ? QString() : q(r.day(f).to_string());
    };
  };
  std::vector<app::ui::grid_column> columns = {
      {.header = "datum", .text = datum("d1"), .editable = true, .width = 10},
      {.header = "valuta", .text = datum("d2"), .editable = true, .width = 10},
      {.header = "razdoblje od", .text = datum("d3"), .editable = true, .width = 10},
      {.header = "razdoblje do", .text = datum("d4"), .editable = true, .width = 10},
  };
  model_ = new app::ui::record_grid_model(ws_.tables.get("opzstat"), std::move(columns), this);
  // The editor gets a column's index, so `polja` has to keep the order of `columns` above: text
  // typed in column 2, "razdoblje od", goes to field d3.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    static const char* polja[] = {"d1", "d2", "d3", "d4"};
    return uredi_izvjesce_opz(ws_, recno, polja[column], s(text));
  });
  model_->on_error = [this](const platform::status& st) { failed(st); };

  auto* layout = new QHBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  layout->addWidget(grid_, 1);
  auto* side = new QVBoxLayout;
  app::ui::add_button(this, side, gumbi_, "novi", [this] { novi(); });
  app::ui::add_button(this, side, gumbi_, QString::fromUtf8("briši"), [this] { brisi(); });
  app::ui::add_button(this, side, gumbi_, "otvori", [this] { otvori(); });
  app::ui::add_button(this, side, gumbi_, "vrh", [this] { vrh(); });
  app::ui::add_button(this, side, gumbi_, "dno", [this] { dno(); });
  side->addStretch(1);
  QPushButton* x = app::ui::add_button(this, side, gumbi_, "X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(side);
  resize(560, 420);
  app::ui::centre_on_screen(this);
  // The window is still hidden here, so reload() leaves the column widths alone and fit_when_shown
  // takes care of them.
  reload();
  app::ui::fit_when_shown(grid_);
}

QPushButton* opzstat::gumb(const QString& natpis) const {
  return app::ui::button_of(gumbi_, natpis);
}

uint32_t opzstat::trenutni() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? model_->recno_at(i.row()) : 0;
}

void opzstat::failed(const platform::status& st) {
  app::ui::show_failure(ws_, messages_ ? *messages_ : boxes_, st, s(windowTitle()));
}

// Puts the cursor on record `keep`, or with 0 on the one that was current, whose number is read
// before set_rows replaces the rows. A record that is no longer listed gives way to the first row.
// When reading fails, the old rows stay.
void opzstat::reload(uint32_t keep) {
  auto rows = izvjesca_opz(ws_);
  if (!rows) return failed(rows.error());
  const uint32_t was = keep ? keep : trenutni();
  model_->set_rows(std::move(*rows));
  // The columns fit what they show now: a report's dates or a fill's rows
  // that were not there when the window opened.
  if (grid_->isVisible()) app::ui::fit_columns(grid_);
  if (model_->rows().empty()) return;
  if (was == 0 || model_->row_of(was) < 0)
    grid_->setCurrentIndex(model_->index(0, 0));
  else
    app::ui::go_to_record(grid_, model_, was);
}

void opzstat::novi() {
  auto n = novo_izvjesce_opz(ws_);
  if (!n) return failed(n.error());
  reload(*n);
}

void opzstat::brisi() {
  const uint32_t n = trenutni();
  if (!n) return;
  // Read first because the question names the report's date; any answer but `pot_da` keeps the
  // report.
  auto o = procitaj_izvjesce_opz(ws_, n);
  if (!o) return failed(o.error());
  if ((confirmer_ ? *confirmer_ : dialogs_).stopu(pitanje_brisanja_izvjesca(o->d1)) != app::pot_da)
    return;
  if (auto st = brisi_izvjesce_opz(ws_, n); !st.ok()) return failed(st);
  reload();
}

void opzstat::otvori() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto o = otvori_izvjesce_opz(ws_, n);
  if (!o) {
    // A refusal of kind invalid_input passes by only when the window uses its own boxes; a
    // caller's `messages` gets it through failed().
    if (o.error().kind() == platform::error_kind::invalid_input && !messages_)
      app::ui::passing_message(this, QMessageBox::Warning, q(o.error().message()));
    else
      failed(o.error());
    return;
  }
  // exec() returns when the rows window closes, so it can live on the stack; the list is then read
  // again with the cursor on the same report.
  opzstat1 redovi(ws_, *o, this, confirmer_, messages_, viewer_);
  redovi.exec();
  reload(n);
}

void opzstat::vrh() {
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void opzstat::dno() {
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

}  // namespace tax::ui
