/*
 * Shows the `poz` table with amounts worked out from the postings beside the stored code, name and
 * plans. `sums` keeps the balances of all positions in `salda_`, and the column functions join
 * them with the plans of a record through `redak` whenever a cell asks for its text. The balances
 * must therefore be in place before the rows are loaded, and be taken again when the period end
 * changes. `edit` stores a name or a plan at once but leaves a new code to `change_code`, which
 * runs later from the event loop.
 */
#include "registers/ui/poz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/poz_ispis.h"
#include "registers/search.h"
#include "registers/ui/kpoz.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/prozori.h"
#include "registers/ui/trazikom.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace rz = ::registers::poz;
using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

namespace {

// Only the expense difference is shown with `zero_blank` false, so it takes the `zarez` form even
// when it is zero.
QString shown_amount(const decimal& d, bool zero_blank) {
  return zero_blank ? amount_text(d) : q(app::zarez(d));
}

// An amount as typed: "1.234,56" with the separators in force, or a plain
// "1234.56"; an empty box is zero.
platform::result<decimal> typed_amount(const QString& text) {
  std::string t = s(text.trimmed());
  if (t.empty()) return decimal(0);
  // A comma marks the local form: "1.234,56" loses its dot, the comma becomes a point and
  // "1234.56" is parsed. Without a comma the dot is the decimal point, so "1.234" is a little over
  // one.
  if (t.find(',') != std::string::npos) {
    std::string plain;
    for (char c : t)
      if (c != '.') plain += c == ',' ? '.' : c;
    t = plain;
  }
  auto d = decimal::parse(t);
  if (!d) return status(platform::error_kind::invalid_input, "Neispravan iznos: " + s(text), "poz");
  return *d;
}

}  // namespace

poz::poz(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : register_list(ws, zadnji,
                    {.title = "pozicije",
                     .table = detail::pozicije,
                     .moved_action = "POZ.Grid",
                     .log = &rz::log_poz,
                     .zamjena = &rz::promijeni_sifru,
                     .exact_codes = true},
                    parent) {
  app::ui::set_background(this, ws_.boje.boja1);
  auto table = ws_.tables.get("poz");
  const auto& l = table->fields();
  const int code = l.find("pozicija"), plan_e = l.find("planirano"), plan_r = l.find("planiranop");
  // `salda_` is read through `this` at each call, so new sums reach the cells without the columns
  // being built again.
  auto row_of = [this, code, plan_e, plan_r](const dbf::record_view& r) {
    return redak(salda_, r.text(code), r.number(plan_e), r.number(plan_r));
  };
  // The pointer to member picks one amount of the row, so the amount columns share a single
  // calculation and differ only in the member and in how zero looks.
  auto amount = [row_of](decimal redak_pozicije::*field, bool zero_blank) {
    return [row_of, field, zero_blank](const dbf::record_view& r) {
      return shown_amount(row_of(r).*field, zero_blank);
    };
  };
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  // The order must match the enum `column`. The same three captions occur twice, first for
  // expenses and then for revenues, so the position alone tells `edit` which plan was typed.
  std::vector<app::ui::grid_column> columns = {
      {.header = "pozicija", .field = "pozicija", .editable = true, .width = 10},
      {.header = "naziv", .field = "imepoz", .editable = true, .width = 40},
      {.header = "stavki",
       .text = [row_of](const dbf::record_view& r) { return count_text(row_of(r).stavki); },
       .align = right},
      {.header = "planirano",
       .text = amount(&redak_pozicije::planirano, true),
       .editable = true,
       .align = right,
       .amount = true},
      {.header = "ostvareno", .text = amount(&redak_pozicije::ostvareno, true), .align = right},
      {.header = "razlika", .text = amount(&redak_pozicije::razlika, false), .align = right},
      {.header = "planirano",
       .text = amount(&redak_pozicije::planiranop, true),
       .editable = true,
       .align = right,
       .amount = true},
      {.header = "ostvareno", .text = amount(&redak_pozicije::ostvarenop, true), .align = right},
      {.header = "razlika", .text = amount(&redak_pozicije::razlikap, true), .align = right},
  };
  use_model(new app::ui::record_grid_model(table, std::move(columns), this));

  auto* layout = new QVBoxLayout(this);
  auto* heads = new QHBoxLayout;
  // The stretches 3, 2 and 2 place each label roughly above its block of three 110-pixel columns,
  // leaving the first part for code, name and count.
  heads->addStretch(3);
  heads->addWidget(new QLabel("RASHODI", this), 2, Qt::AlignCenter);
  heads->addWidget(new QLabel("PRIHODI", this), 2, Qt::AlignCenter);
  layout->addLayout(heads);
  add_grid(layout);
  grid_->setColumnWidth(c_pozicija, 90);
  grid_->setColumnWidth(c_naziv, 300);
  for (int c = c_planirano; c <= c_razlikap; ++c) grid_->setColumnWidth(c, 110);

  auto* actions = new QHBoxLayout;
  add_button(actions, "novi", [this] { novi(); });
  add_button(actions, QString::fromUtf8("briši"), [this] { brisi(); });
  add_button(actions, QString::fromUtf8("piši"), [this] { pisi(true); });
  add_button(actions, QString::fromUtf8("traži"), [this] { trazi(); });
  add_button(actions, "promet", [this] { promet(); });
  actions->addStretch(1);
  add_close(actions);
  layout->addLayout(actions);

  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { trazi(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F11, [this] { pisi(false); }}});
  resize(1180, 600);
  to_top_centre(this);
  // The sums come first because the cells that `reload` brings up take their amounts from
  // `salda_`.
  sums();
  reload();
}

poz::~poz() = default;

// Replaces all balances in one step. On an error the previous ones stay in `salda_`.
void poz::sums() {
  auto s = salda_svih_pozicija(ws_, ws_.period.datdo);
  if (!s) return failed(s.error());
  salda_ = std::move(*s);
}

// The order is asked for at each load, so a changed setting takes effect with the next one.
platform::result<std::vector<uint32_t>> poz::rows() { return rows_in_order(rz::poredak(ws_)); }

status poz::edit(uint32_t recno, int column, const QString& text) {
  auto r = ws_.tables.get("poz")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string code = r->text("pozicija");
  rz::izmjena m;
  switch (column) {
    case c_pozicija:
      // `typed` is converted now, because `text` is a reference that may no longer be valid when
      // the timer fires. The delay lets the grid finish with its editor before the code changes.
      QTimer::singleShot(0, this,
                         [this, recno, code, typed = s(text)] { change_code(recno, code, typed); });
      return {};
    case c_naziv:
      m.imepoz = s(text);
      break;
    case c_planirano:
    case c_planiranop: {
      // Text that is no amount returns here with nothing written. An emptied cell is not an error:
      // it sets the plan to zero.
      auto d = typed_amount(text);
      if (!d) return d.error();
      (column == c_planirano ? m.planirano : m.planiranop) = *d;
      break;
    }
    default:
      return {};
  }
  return rz::uredi(ws_, recno, m);
}

void poz::novi() {
  app::breadcrumb mrvica(ws_, "POZ.novi.");
  add_new<novipoz_dialog>(rz::sljedeca_sifra(ws_), c_pozicija);
}

void poz::brisi() {
  std::string code, name;
  if (!current_record(code, name)) return;
  app::breadcrumb mrvica(ws_, "POZ.brisi.");
  // `current_` is read when the deletion runs, while `code` was copied above; both must still mean
  // the same record at that moment.
  delete_current(rz::ima_promet(ws_, code), rz::ima_promet_poruka, rz::pitanje_brisanja(code),
                 [&] { return rz::brisi(ws_, current_, code); });
}

void poz::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "POZ.PIŠI");
  kpoz dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
  // The dialog's day is the window's too.
  sums();
  // `sums` changes only `salda_`, so the model has to be refreshed for the cells to show the new
  // amounts.
  model_->refresh();
}

void poz::trazi() {
  app::breadcrumb mrvica(ws_, "POZ.trazi1.");
  std::string chosen;
  // Because the handler returns false, the choice leaves the dialog through `chosen` and not
  // through the result of `exec`. If several searches each end in a choice, the last one counts.
  // The grid moves only after the dialog has closed.
  trazikom search(
      ws_, *zadnji_, *messages_,
      [this](std::string& t01, std::string& t02) { return rz::trazi1(ws_, t01, t02); },
      [this, &chosen](const std::vector<registers::search_hit>& hits) {
        if (const registers::search_hit* hit = choose_hit(hits)) chosen = hit->sifra;
        // The search stays open for another search.
        return false;
      },
      ws_.settings.korime1, true, this);
  search.exec();
  if (chosen.empty()) return;
  auto poz_table = ws_.tables.get("poz");
  auto at = data::record_holding(*poz_table, "pozicija", chosen);
  if (!at) return failed(at.error());
  // Record number 0 means that no position holds the code, and the grid stays where it is.
  if (*at != 0) go_to(*at, c_pozicija);
}

void poz::promet() {
  std::string code, name;
  if (!current_record(code, name)) return;
  auto p = rz::prometi(ws_, code);
  if (!p) return failed(p.error());
  // Unlike a unit, a position without postings opens nothing and leaves the workspace values below
  // untouched.
  if (p->stavke.empty()) return;
  // These are set before the window opens, so whatever it reads from the workspace already belongs
  // to this position.
  ws_.ardob = p->ardob;
  ws_.settings.korskom.clear();
  (void)app::log_action(ws_, "POZ.PROMET2");
  if (const auto* open = ws_.windows.find(promet_prozor_name("promet2")))
    (*open)(this, ws_,
            {std::string(platform::trim(code, platform::field_padding)), p->imedok,
             std::move(p->stavke)});
  else
    messages_->info(app::ui::dolazi_kasnije("Promet pozicije"), ws_.settings.korime1);
}

}  // namespace registers::ui
