/*
 * Shows one of a plan's two line files as an editable grid and keeps the totals, the account's
 * name and the green row in step with it. A typed cell goes through the model's editor into the
 * table `t_`, and the model's `dataChanged` then leads to `pomak`, which works out what stands
 * under the grid. The row operations change the table first and call `reload` after it, which
 * reads the rows again and ends in `pomak`. Printing is given the whole of `plan_`, not just the
 * file on show.
 */
#include "plan/ui/fpl_stavke.h"

#include <QBrush>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/pick_lists.h"
#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "ledger/grid.h"
#include "plan/redovi.h"
#include "plan/ui/kfpl.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;

namespace {

const QColor zelena(222, 255, 222), zuta(255, 255, 222);

// The line grid's model: the current row light green across the grid.
class stavke_model : public app::ui::record_grid_model {
 public:
  using record_grid_model::record_grid_model;
  // Record number of the row to paint green, 0 for none. It is a record number and not a row
  // index, so it still names the same line after rows are added or removed. Setting it repaints
  // nothing; `pomak` calls `refresh` after changing it.
  uint32_t trenutni = 0;

  // The background is answered here before the base class is asked, so on the current row green
  // wins over the column's own yellow or white. Other roles and rows fall through to the base.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::BackgroundRole && index.isValid() && trenutni != 0 &&
        recno_at(index.row()) == trenutni)
      return QBrush(zelena);
    return record_grid_model::data(index, role);
  }
};

// The dialog "novi račun" of the new account line.
class novi_racun_dialog : public app::ui::dialog {
 public:
  novi_racun_dialog(app::workspace& ws, dbf::table& t, QWidget* parent)
      : app::ui::dialog(parent), ws_(ws), t_(t) {
    setWindowTitle(QString::fromUtf8("novi račun"));
    app::ui::set_background(this, ws.boje.boja1);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    racun_ = new app::ui::entry_box(this);
    racun_->setMaxLength(10);
    naziv_ = new app::ui::entry_box(this);
    naziv_->setMaxLength(80);
    form->addRow(QString::fromUtf8("račun:"), racun_);
    form->addRow("naziv:", naziv_);
    layout->addLayout(form);
    auto* ok = app::ui::add_ok_row(this, layout);
    set_ok(ok);
    connect(ok, &QPushButton::clicked, this, [this] { potvrdi(); });
  }

  // The dialog closes only when a line was added or brought back. A table error, a refused entry,
  // an account that is too long or one already in the chart all return without `accept`, so the
  // typed text stays for correction.
  void potvrdi() {
    auto r = plan::novi_racun(ws_, t_, s(racun_->text()), s(naziv_->text()));
    if (!r) {
      app::ui::message_ui(this).error(ws_.report(r.error()));
      return;
    }
    switch (*r) {
      case novi_racun_ishod::odbijen:
        return;
      case novi_racun_ishod::predug:
        app::ui::message_ui(this).stop(predug_racun, " ");
        return;
      case novi_racun_ishod::u_kontnom:
        app::ui::message_ui(this).stop(racun_postoji, "računski plan");
        return;
      case novi_racun_ishod::vracen:
      case novi_racun_ishod::dodan:
        accept();
        return;
    }
  }

 private:
  app::workspace& ws_;
  dbf::table& t_;
  app::ui::entry_box *racun_, *naziv_;
};

}  // namespace

// Puts `t` into the slot that matches `v` and leaves the other one null, with an empty position.
// `plan_` of such a window therefore holds one file, and whatever receives it has to allow for the
// null one.
fpl_stavke::fpl_stavke(app::workspace& ws, vrsta v, std::shared_ptr<dbf::table> t,
                       const std::string& naziv, QWidget* parent)
    : fpl_stavke(ws, v,
                 plan_za_ispis{v == vrsta::prihodi ? t : nullptr, v == vrsta::rashodi ? t : nullptr,
                               naziv, ""},
                 parent) {}

// `t_` is chosen from the member `plan_`, because the parameter has been moved from by then. This
// relies on `plan_` being declared before `t_` in the class, since members are initialised in that
// order.
fpl_stavke::fpl_stavke(app::workspace& ws, vrsta v, plan_za_ispis plan, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      vrsta_(v),
      plan_(std::move(plan)),
      t_(v == vrsta::prihodi ? plan_.prihodi : plan_.rashodi) {
  setWindowTitle(q(plan_.naziv));
  app::ui::set_background(this, ws_.boje.boja1);
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  std::vector<app::ui::grid_column> columns;
  columns.push_back(
      {.header = QString::fromUtf8("račun"), .field = "racun", .editable = true, .width = 10});
  // Grid column k is funding source k, because the account takes column 0; the editor below
  // depends on this. Odd sources are yellow and even ones white. Both lambdas capture by value, as
  // `k` and `boja` are gone once the loop ends.
  for (int k = 1; k <= 12; ++k) {
    const QColor boja = k % 2 == 1 ? zuta : QColor(Qt::white);
    columns.push_back({.header = q(platform::trim(ime_izvora(ws_, k))),
                       .text = [k](const dbf::record_view& r) { return iznos_celije(iznos(r, k)); },
                       .editable = true,
                       .align = right,
                       .width = 12,
                       .background = [boja](const dbf::record_view&) { return boja; },
                       .amount = true});
  }
  // The total is added up from the record whenever the cell is drawn and is not stored, so it has
  // no field and is not editable.
  columns.push_back({.header = "ukupno",
                     .text =
                         [](const dbf::record_view& r) {
                           decimal u;
                           for (int k = 1; k <= 12; ++k) u += iznos(r, k);
                           return iznos_celije(u);
                         },
                     .align = right,
                     .width = 13,
                     .background = [](const dbf::record_view&) { return zuta; }});
  auto* model = new stavke_model(t_, std::move(columns), this);
  model_ = model;
  // Column 0 writes the account, cut to its first 10 characters. Columns 1 to 12 parse the text as
  // an amount and write it to the source of the same number; text that can't be parsed returns its
  // error before the table is touched. Column 13, the total, returns an empty status and writes
  // nothing.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) -> platform::status {
    if (column == 0) return upisi_racun(*t_, recno, s(text).substr(0, 10));
    if (column < 1 || column > 12) return {};
    auto d = upisani_iznos(text, 8);
    if (!d) return d.error();
    return upisi_iznos(*t_, recno, column, *d);
  });
  model_->on_error = [this](const platform::status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  auto* naslov = new QLabel(vrsta_ == vrsta::prihodi ? "PRIHODI" : "RASHODI", this);
  QFont f = naslov->font();
  f.setBold(true);
  naslov->setFont(f);
  layout->addWidget(naslov, 0, Qt::AlignCenter);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  auto* sums = new QGridLayout;
  // Thirteen captions with their values below, seven to a line. Index 8 gives 8 / 7 * 2 = 2 and 8
  // % 7 = 1, so its caption stands in row 2, column 1 and its value in row 3. The grand total,
  // index 12, lands in column 5 of the same pair of rows.
  for (int k = 0; k < 13; ++k) {
    zbrojevi_[static_cast<size_t>(k)] = new QLabel("0", this);
    zbrojevi_[static_cast<size_t>(k)]->setAlignment(right);
    sums->addWidget(new QLabel(k < 12 ? q(platform::trim(ime_izvora(ws_, k + 1))) : "ukupno", this),
                    k / 7 * 2, k % 7);
    sums->addWidget(zbrojevi_[static_cast<size_t>(k)], k / 7 * 2 + 1, k % 7);
  }
  layout->addLayout(sums);
  ime_ = new QLabel(this);
  layout->addWidget(ime_);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& caption, std::function<void()> action) {
    return app::ui::add_button(this, buttons, caption, std::move(action));
  };
  button(QString::fromUtf8("piši"), [this] { pisi(); });
  button(QString::fromUtf8("briši račun"), [this] { brisi_racun(); });
  button(QString::fromUtf8("izbor računa"), [this] { izbor_racuna(); });
  button("novi red", [this] { novi_red(); });
  button(QString::fromUtf8("briši račune koji nemaju prometa"), [this] { brisi_bez_prometa(); });
  buttons->addStretch(1);
  auto* x = button("X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(buttons);

  // The selection model belongs to the view's present model. Giving the grid another model later
  // would replace it, and this connection would no longer fire.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pomak(); });
  // The totals follow each change of a cell at once.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { pomak(); });
  resize(1200, 620);
  app::ui::centre_on_screen(this);
  // Must come after the total labels and `ime_` are made, since `reload` ends in `pomak`, which
  // writes into them.
  reload();
  app::ui::fit_when_shown(grid_);
}

void fpl_stavke::failed(const platform::status& st) {
  app::ui::message_ui(this).error(ws_.report(st));
}

uint32_t fpl_stavke::trenutni() const { return app::ui::current_record(grid_, model_); }

void fpl_stavke::reload(uint32_t keep) {
  auto rows = zivi_redovi(*t_);
  if (!rows) return failed(rows.error());
  app::ui::show_rows(grid_, model_, std::move(*rows), keep, 1);
  pomak();
}

// Runs on every move of the current cell and on every change of data. The totals come from the
// table, not from the text in the cells. An account that can't be read leaves the name blank
// without a message.
void fpl_stavke::pomak() {
  auto z = plan::zbrojevi(*t_);
  if (!z) return failed(z.error());
  for (size_t k = 0; k < 13; ++k) zbrojevi_[k]->setText(q(app::zarez((*z)[k])));
  const uint32_t n = trenutni();
  std::string ime;
  if (n)
    if (auto r = t_->read(n)) ime = registers::kojiracun(ws_, r->text("racun"));
  ime_->setText(q(ime));
  auto* m = static_cast<stavke_model*>(model_);
  // Moving along the same row leaves the record unchanged and skips the repaint. The new number is
  // stored before `refresh`, so a call that came back here from the repaint would find it equal
  // and stop.
  if (m->trenutni != n) {
    m->trenutni = n;
    model_->refresh();
  }
}

// In the expenditure grid a plain Down on the last row, or in an empty grid, appends a line and
// makes it the one to keep. The key is consumed even when adding fails; with Shift or Ctrl it goes
// on as usual.
bool fpl_stavke::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress && vrsta_ == vrsta::rashodi) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QModelIndex i = grid_->currentIndex();
    if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier &&
        (model_->rows().empty() || (i.isValid() && i.row() == model_->rowCount() - 1))) {
      auto n = plan::novi_red(*t_);
      if (!n) {
        failed(n.error());
        return true;
      }
      reload(*n);
      return true;
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

void fpl_stavke::brisi_racun() {
  const uint32_t n = trenutni();
  if (!n) return;
  if (izlaz_.confirmer->stopu(pitanje_brisanja_reda(*t_, n)) != "Da") return;
  if (auto st = brisi_red(*t_, n); !st.ok()) return failed(st);
  reload();
}

// Refills the workspace's shared list `arkpl` and thins it before the picker opens: a
// seven-character code stays, an eight-character one goes. With no picker registered, or no
// account chosen, row `recno` is left as it was.
void fpl_stavke::odaberi_racun(uint32_t recno) {
  if (auto st = app::build_arkpl(ws_, true); !st.ok()) return failed(st);
  // Every account shorter than eight characters.
  std::erase_if(ws_.arkpl,
                [](const app::pick_row& r) { return platform::trim(r.code).size() >= 8; });
  const auto* open = ws_.windows.find(app::ui::picker_window_name);
  if (!open) return;
  auto answer = (*open)(this, ws_, {.kind = vrsta_ == vrsta::prihodi ? 222 : 223});
  if (!answer || answer->code.empty()) return;
  if (auto st = upisi_racun(*t_, recno, answer->code); !st.ok()) return failed(st);
  reload(recno);
}

void fpl_stavke::izbor_racuna() {
  const uint32_t n = trenutni();
  if (n) odaberi_racun(n);
}

// The line is written before the account is chosen, so leaving the picker without an answer keeps
// an added line with no account from it. The `plan::` prefix is needed, as the bare name would
// find this method itself.
void fpl_stavke::novi_red() {
  auto n = plan::novi_red(*t_);
  if (!n) return failed(n.error());
  reload(*n);
  grid_->setFocus();
  odaberi_racun(*n);
}

void fpl_stavke::brisi_bez_prometa() {
  if (izlaz_.confirmer->stopu(pitanje_bez_prometa) != "Da") return;
  if (auto n = plan::brisi_bez_prometa(*t_); !n) return failed(n.error());
  reload();
}

void fpl_stavke::pisi() {
  kfpl w(ws_, plan_, *izlaz_.messages, *izlaz_.viewer, this);
  w.exec();
}

void fpl_stavke::novi_racun() {
  novi_racun_dialog d(ws_, *t_, this);
  d.exec();
  reload();
}

}  // namespace plan::ui
