/*
 * Edits the table `ioi` in a grid whose cells write straight to the records, and fills or prunes
 * it from its buttons. `aktiviraj` runs at the end of construction and again whenever the window
 * becomes active, so rows changed elsewhere appear on return. `reload` reads the rows and hands
 * them to the model, then `pomak` totals those same rows and looks up the position's name.
 * Operations that open a picker take the current record number first and write to that number
 * afterwards. Table errors go through `failed`.
 */
#include "plan/ui/ioi.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/pick_lists.h"
#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/lent_windows.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "ledger/grid.h"
#include "plan/ioi.h"
#include "plan/popuni.h"
#include "plan/stavke.h"
#include "plan/ui/stavke_mreze.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "registers/poz.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;

namespace {

// What each grid column holds: tick 1 to 12, then these.
constexpr int c_racun = 12, c_naziv = 13, c_pozicija = 14, c_iz02 = 15, c_iz03 = 16;

}  // namespace

// The window and its model share ownership of the table through `t_`, so it stays open at least as
// long as either holds it.
ioi::ioi(app::workspace& ws, std::shared_ptr<dbf::table> t, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), t_(std::move(t)) {
  app::breadcrumb mrvica(ws_, "PRORAS.Init.");
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8("izvještaj o izvršenju"));
  app::ui::set_background(this, ws_.boje.boja1);
  const QColor boja4 = app::ui::colour(ws_.boje.boja4);
  const QColor bijela(Qt::white);
  std::vector<app::ui::grid_column> columns;
  // Tick k stands at grid index k - 1, so the ticks fill indices 0 to 11. The columns pushed after
  // them must keep the order of the `c_` constants, by which the editor tells them apart.
  for (int k = 1; k <= 12; ++k) columns.push_back(stupac_kvacice(k));
  columns.push_back(
      {.header = QString::fromUtf8("račun"), .field = "racun", .editable = true, .width = 10});
  columns.push_back(stupac_naziva(ws_, 40));
  columns.push_back({.header = "pozicija", .field = "pozicija", .editable = true, .width = 10});
  const std::string godina = platform::trimmed(ws_.settings.korgodina);
  for (const char* polje : {"iz02", "iz03"}) {
    // The working year is part of the caption: with `korgodina` at 2031 the two headings read
    // "izvorni plan 2031" and "tekući plan 2031". They are put together once, when the window is
    // built.
    const std::string naslov =
        (std::string_view(polje) == "iz02" ? "izvorni plan " : "tekući plan ") + godina;
    columns.push_back(stupac_iznosa(q(naslov), polje));
  }
  // The columns alternate between white and `boja4`.
  for (size_t i = 0; i < columns.size(); ++i) {
    // Set after all columns exist, so it replaces any background the column helpers gave. The
    // shade follows the index alone: tick 1 at index 0 is white, the account at 12 is white and
    // the name at 13 has `boja4`.
    const QColor c = i % 2 ? boja4 : bijela;
    columns[i].background = [c](const dbf::record_view&) { return c; };
  }
  model_ = new app::ui::record_grid_model(t_, std::move(columns), this);
  // Any column below 12 is a tick, written to the field `kvacica(column + 1)`. Account and
  // position are cut to 10 characters. The name column falls through to an empty status, since it
  // has no value of its own to write here. Plan amounts are parsed first, so bad text returns its
  // error with the record untouched, and are stored without decimals.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) -> platform::status {
    app::breadcrumb::postavi(ws_, "PRORAS.Activate.end.");
    if (column < 12) {
      const bool da = kvacica_upisana(text);
      return t_->update(recno, [&](dbf::record& r) { return r.set_flag(kvacica(column + 1), da); });
    }
    if (column == c_racun) return upisi_racun_ioi(*t_, recno, s(text).substr(0, 10));
    if (column == c_pozicija) return upisi_poziciju_ioi(*t_, recno, s(text).substr(0, 10));
    if (column != c_iz02 && column != c_iz03) return {};
    auto d = upisani_iznos(text, 9);
    if (!d) return d.error();
    const char* polje = column == c_iz02 ? "iz02" : "iz03";
    return t_->update(recno, [&](dbf::record& r) { return r.set_number(polje, d->rounded(0)); });
  });
  // The refresh after the message makes the grid draw the stored values again, so a rejected entry
  // does not stay on show.
  model_->on_error = [this](const platform::status& st) {
    failed(st);
    model_->refresh();
  };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  auto* sums = new QHBoxLayout;
  pozicija_ = new QLabel(this);
  sums->addWidget(pozicija_, 1);
  for (auto& z : zbrojevi_) z = zbroj(this, sums);
  layout->addLayout(sums);

  auto* legend = new QGridLayout;
  legenda_ = legenda_izvora(this, legend, ws_);
  layout->addLayout(legend);

  auto* buttons = new QGridLayout;
  auto button = [&](const char* caption, std::function<void()> action) {
    return app::ui::add_button(this, buttons, 5, gumbi_, QString::fromUtf8(caption),
                               std::move(action));
  };
  button("briši", [this] { brisi(); });
  button("izbor računa", [this] { izbor_racuna(); });
  button("novi red", [this] { novi_red(); });
  button("briši račune bez iznosa", [this] { brisi_bez_iznosa(); });
  button("izbor pozicije", [this] { izbor_pozicije(); });
  button("popuni izvorni plan", [this] { popuni(false); });
  button("popuni tekući plan", [this] { popuni(true); });
  auto* x = button("X", [this] { reject(); });
  x->setToolTip("Kraj");
  // The report is there but not offered.
  button("izvještaj o izvršenju", [this] { (void)izvjestaj(); })->hide();
  layout->addLayout(buttons);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pomak(); });
  resize(1250, 640);
  app::ui::centre_on_screen(this);
  // Has to follow the building of the grid, the total labels and the legend, because activation
  // writes into all of them.
  aktiviraj();
  app::ui::fit_when_shown(grid_);
}

QPushButton* ioi::gumb(const QString& caption) const { return app::ui::button_of(gumbi_, caption); }

// Activation also comes when a picker or question closes and this window gets the focus back, so
// the rows may be read again in the middle of an operation. The event still goes on to the base
// class.
bool ioi::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) aktiviraj();
  return app::ui::dialog::event(e);
}

void ioi::aktiviraj() {
  app::breadcrumb mrvica(ws_, "PRORAS.Activate.start.");
  setWindowTitle(QString::fromUtf8("izvještaj o izvršenju"));
  mrvica("PRORAS.Activate.1.");
  napisi_legendu(legenda_, ws_);
  mrvica("PRORAS.Activate.2.");
  reload();
  grid_->setFocus();
  mrvica.ostavi("PRORAS.Activate.end.");
}

void ioi::failed(const platform::status& st) {
  app::ui::show_failure(ws_, *izlaz_.messages, st, "izvještaj o izvršenju");
}

uint32_t ioi::trenutni() const { return app::ui::current_record(grid_, model_); }

void ioi::reload(uint32_t keep) {
  auto rows = redovi_ioi(*t_);
  if (!rows) return failed(rows.error());
  app::ui::show_rows(grid_, model_, std::move(*rows), keep, 0);
  pomak();
}

// Totals the rows held by the model, so `reload` must hand over the new rows before calling this.
// If the totals fail, the position's name is left as it was.
void ioi::pomak() {
  auto z = zbrojevi_ioi(*t_, model_->rows());
  if (!z) return failed(z.error());
  for (size_t i = 0; i < 2; ++i) zbrojevi_[i]->setText(q(app::zarez((*z)[i])));
  std::string ime;
  if (const uint32_t n = trenutni())
    if (auto r = t_->peek(n)) {
      // `find` gives a negative index for a field the table lacks; the name then stays blank.
      const int f = r->fields().find("pozicija");
      if (f >= 0) ime = platform::trimmed(registers::kojipozicija(ws_, r->text(f)));
    }
  pozicija_->setText(q(ime));
}

bool ioi::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QModelIndex i = grid_->currentIndex();
    // Space turns the tick of the current cell over.
    if (k->key() == Qt::Key_Space && i.isValid() && i.column() < 12) {
      const uint32_t n = trenutni();
      const std::string polje = kvacica(i.column() + 1);
      auto st = t_->update(n, [&](dbf::record& r) { return r.set_flag(polje, !r.flag(polje)); });
      if (!st.ok()) failed(st);
      model_->refresh();
      return true;
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

// The question is built from the record and can itself fail, in which case nothing is asked or
// removed. Any answer other than `pot_da` leaves the row alone.
void ioi::brisi() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto pitanje = pitanje_brisanja_ioi(ws_, *t_, n);
  if (!pitanje) return failed(pitanje.error());
  if (izlaz_.confirmer->stopu(*pitanje) != app::pot_da) return;
  if (auto st = t_->remove(n); !st.ok()) return failed(st);
  reload();
}

// `n` is taken before the picker opens and used after it closes, so the account goes to the row
// that was current at the click, even if the window reloads on being activated again.
void ioi::izbor_racuna() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto kpl = kontni_plan(ws_);
  if (!kpl) return failed(kpl.error());
  const std::string racun = odaberi_racun(this, ws_, racuni_za_ioi(*kpl), 223);
  if (racun.empty()) return;
  if (auto st = upisi_racun_ioi(*t_, n, racun); !st.ok()) return failed(st);
  reload(n);
}

// The account is chosen before the row is made, so leaving the picker empty-handed adds nothing.
// The new record is then passed to `reload` as the one to keep.
void ioi::novi_red() {
  auto kpl = kontni_plan(ws_);
  if (!kpl) return failed(kpl.error());
  const std::string racun = odaberi_racun(this, ws_, racuni_za_ioi(*kpl), 223);
  if (racun.empty()) return;
  auto n = novi_red_ioi(ws_, *t_, racun);
  if (!n) return failed(n.error());
  reload(*n);
  grid_->setFocus();
}

void ioi::brisi_bez_iznosa() {
  app::breadcrumb mrvica(ws_, "PRORAS.brisi.");
  if (izlaz_.confirmer->stopu(pitanje_ioi_bez_iznosa) != app::pot_da) return;
  // Works on the rows now in the model, which are the ones the user was looking at when answering.
  if (auto n = brisi_ioi_bez_iznosa(*t_, model_->rows()); !n) return failed(n.error());
  reload();
  if (!model_->rows().empty())
    grid_->setCurrentIndex(model_->index(0, grid_->currentIndex().column()));
  grid_->setFocus();
}

void ioi::izbor_pozicije() {
  app::breadcrumb mrvica(ws_, "IOI.trazi2.");
  const uint32_t n = trenutni();
  if (!n) return;
  if (auto st = app::build_arpoz(ws_, false); !st.ok()) return failed(st);
  // `arpoz` is rebuilt just before this on each call, so the picker offers the register as it
  // stands now.
  const std::string poz = odaberi(this, ws_, ws_.arpoz, 5);
  if (poz.empty()) return;
  if (auto st = upisi_poziciju_ioi(*t_, n, poz); !st.ok()) return failed(st);
  reload(n);
}

// Fills one plan column from a chosen financial plan: `iz03` when `tekuci` is true, otherwise
// `iz02`. The plan's file is opened before the question is put, so a plan that can't be opened is
// reported without asking. Leaving the picker or answering no ends here with the table unchanged.
void ioi::popuni(bool tekuci) {
  app::breadcrumb mrvica(ws_, "POPUNI.start.");
  auto planovi = planovi_za_ioi(ws_);
  if (!planovi) return failed(planovi.error());
  ws_.arfpl.clear();
  // The picker's list carries just text and code, so the position is looked up again by code in
  // `planovi` below. The workspace's earlier `arfpl` is overwritten.
  for (const auto& p : *planovi) ws_.arfpl.push_back({p.tekst, p.codefpl});
  const std::string code = odaberi(this, ws_, ws_.arfpl, 77);
  if (code.empty()) return;
  std::string pozicija;
  for (const auto& p : *planovi)
    if (p.codefpl == code) pozicija = p.pozicija;
  auto plan = otvori_plan_za_punjenje(ws_, code);
  if (!plan) return failed(plan.error());
  const char* pitanje =
      tekuci ? "Želite li popuniti tekući plan?" : "Želite li popuniti izvorni plan?";
  if (!izlaz_.confirmer->da_ne(pitanje)) return;
  auto n = popuni_ioi(ws_, *t_, **plan, pozicija, tekuci ? "iz03" : "iz02");
  // Lets go of the plan's file before an error is shown or the grid is read again, and not just at
  // the end of the function.
  plan->reset();
  if (!n) return failed(n.error());
  reload();
  if (!model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
}

// False means the report could not be made, and the error has been shown. Notes gathered while
// writing it are shown one by one before the page goes to the viewer.
bool ioi::izvjestaj() {
  auto r = pisi_ioi(ws_, *t_);
  if (!r) {
    app::ui::show_failure(ws_, *izlaz_.messages, r.error());
    return false;
  }
  for (const auto& n : r->napomene) izlaz_.messages->info(n, "");
  app::hitivanka(ws_, decimal(3), *izlaz_.viewer);
  return true;
}

}  // namespace plan::ui
