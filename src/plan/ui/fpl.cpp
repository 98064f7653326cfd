/*
 * Shows the list of financial plans and carries out what its buttons and cells ask for. Cell edits
 * go through uredi_plan and the buttons through the plan functions; afterwards the window either
 * reloads its rows, when plans may have been added or removed, or only refreshes them. The current
 * grid row decides which plan an action works on, and record number 0 stands for no row. razina_
 * carries the last level used from one entry dialog or opened plan to the next. Errors end in
 * failed, which reports them to the user.
 */
#include "plan/ui/fpl.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/pick_lists.h"
#include "app/ui/bound_controls.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "plan/planovi.h"
#include "plan/ui/fpl_stavke.h"
#include "platform/text.h"
#include "registers/poz.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;

namespace {

// Grid column numbers; they must follow the order of the columns and of the field names `polja` in
// the constructor.
constexpr int c_datum = 0, c_naziv = 1, c_pozicija = 2, c_razina = 3;

// The plans' grid: the default plan in bold.
class planovi_model : public app::ui::record_grid_model {
 public:
  using record_grid_model::record_grid_model;

  // Bold is looked up in the record at each request, so a refresh is enough to move it when the
  // default plan changes. Other roles go to the base model.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::FontRole && index.isValid()) {
      auto t = table_;
      auto r = t->read(recno_at(index.row()));
      if (r && r->flag("activan")) {
        QFont f;
        f.setBold(true);
        return f;
      }
    }
    return record_grid_model::data(index, role);
  }

  std::shared_ptr<dbf::table> table_;
};

// Entry of a plan's date, name and level. It writes into the caller's `u`, which must outlive the
// dialog.
class unos_dialog : public app::ui::dialog {
 public:
  unos_dialog(QWidget* parent, app::workspace& ws, const QString& naslov, novi_plan_unos& u)
      : app::ui::dialog(parent), u_(u) {
    setWindowTitle(naslov);
    app::ui::set_background(this, ws.boje.boja1);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    datum_ = new app::ui::date_box(u_.datum, this);
    datum_->show_date();
    naziv_ = new app::ui::entry_box(this);
    naziv_->setText(q(u_.naziv));
    naziv_->setMaxLength(80);
    razina_ = new app::ui::entry_box(this);
    razina_->setText(QString::number(u_.razina));
    form->addRow("datum:", datum_);
    form->addRow("naziv:", naziv_);
    form->addRow("razina:", razina_);
    layout->addLayout(form);
    auto* ok = app::ui::add_ok_row(this, layout, "OK", false);
    set_ok(ok);
    connect(ok, &QPushButton::clicked, this, [this] { potvrdi(); });
  }

  // Without a date the dialog stays open. A level that is not a whole number from 0 to 99 is
  // ignored and the earlier one kept: "150" or "abc" over 3 leaves 3, and the dialog still closes.
  void potvrdi() {
    if (!datum_->take() || u_.datum.empty()) return;
    u_.naziv = s(naziv_->text());
    bool ok = false;
    int r = razina_->text().trimmed().toInt(&ok);
    if (ok && r >= 0 && r < 100) u_.razina = r;
    accept();
  }

  // Enter confirms from any box, as F10 does.
  void keyPressEvent(QKeyEvent* e) override {
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; with Shift, Ctrl or
    // Alt the key goes on to the base dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      potvrdi();
      return;
    }
    app::ui::dialog::keyPressEvent(e);
  }

  app::ui::date_box* datum_;
  app::ui::entry_box *naziv_, *razina_;
  novi_plan_unos& u_;
};

}  // namespace

std::optional<novi_plan_unos> unos_plana(QWidget* parent, app::workspace& ws, const QString& naslov,
                                         const novi_plan_unos& pocetak) {
  // The dialog edits a copy, so `pocetak` keeps its values and a cancelled entry leaves nothing
  // behind.
  novi_plan_unos u = pocetak;
  unos_dialog d(parent, ws, naslov, u);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return u;
}

std::string pitanje_nove_pozicije(std::string_view pozicija) {
  return "upisana pozicija ne postoji. Upisati poziciju " + std::string(platform::trim(pozicija)) +
         " u registar?";
}

// Without a caller's level the window lends its own member. Only a reference is bound at this
// point, and the other constructor does not read the level while it builds the window.
fpl::fpl(app::workspace& ws, QWidget* parent) : fpl(ws, vlastita_razina_, parent) {}

fpl::fpl(app::workspace& ws, int& razina, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), razina_(razina) {
  setWindowTitle("financijski planovi");
  app::ui::set_background(this, ws_.boje.boja1);
  auto table = ws_.tables.get("fpl");
  auto razina_text = [](const dbf::record_view& r) {
    const int f = r.fields().find("razina");
    return f < 0 ? QString()
                 : QString::number(static_cast<long long>(r.number(f).rounded(0).units()));
  };
  // The date is stored as year, month and day digits; one that does not parse, such as a blank,
  // shows as an empty cell.
  auto datum_text = [](const dbf::record_view& r) {
    const int f = r.fields().find("datum");
    if (f < 0) return QString();
    auto d = platform::date::from_dtos(r.raw(f));
    return d ? q(d->to_string()) : QString();
  };
  std::vector<app::ui::grid_column> columns = {
      {.header = "datum", .text = datum_text, .editable = true, .width = 10},
      {.header = "naziv", .field = "naziv", .editable = true, .width = 40},
      {.header = "pozicija", .field = "pozicija", .editable = true, .width = 10},
      {.header = "razina",
       .text = razina_text,
       .editable = true,
       .align = Qt::AlignRight | Qt::AlignVCenter,
       .width = 6},
  };
  auto* model = new planovi_model(table, std::move(columns), this);
  // Set before any rows are loaded, since data() reads the table as soon as a cell is drawn.
  model->table_ = table;
  model_ = model;
  // Stores an edited cell. The status returned tells the grid whether the edit was taken.
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    static const char* polja[] = {"datum", "naziv", "pozicija", "razina"};
    auto st = uredi_plan(ws_, recno, polja[column], s(text));
    // A position the register lacks is offered for registering once the
    // cell is left; the plan keeps it as typed either way.
    if (st.ok() && column == c_pozicija)
      QTimer::singleShot(0, this, [this, recno] { nepoznata_pozicija(recno); });
    return st;
  });
  model_->on_error = [this](const platform::status& st) { failed(st); };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  grid_ = app::ui::make_grid(this, model_);
  top->addWidget(grid_, 1);
  auto* side = new QVBoxLayout;
  pozicija_ = new QLabel(this);
  pozicija_->setWordWrap(true);
  pozicija_->setMinimumWidth(180);
  side->addWidget(pozicija_);
  auto button = [&](const QString& caption, auto action) {
    auto* b = new QPushButton(caption, this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the grid would
    // then press one of them.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, action);
    side->addWidget(b);
    return b;
  };
  button("novi", [this] { novi(); });
  button(QString::fromUtf8("briši"), [this] { brisi(); });
  button("otvori plan prihoda", [this] { otvori(false); });
  button("otvori plan rashoda", [this] { otvori(true); });
  button("kopija", [this] { kopija(); });
  button("izbor pozicije", [this] { izbor_pozicije(); });
  button("postavi kao zadani plan", [this] { postavi_zadani(); });
  side->addStretch(1);
  auto* x = new QPushButton("X", this);
  x->setAutoDefault(false);
  x->setToolTip("Kraj");
  connect(x, &QPushButton::clicked, this, &QDialog::reject);
  side->addWidget(x);
  top->addLayout(side);
  layout->addLayout(top);

  // Connected once the grid has its model, because setting a model gives a view a new selection
  // model.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { oznaka(); });
  resize(820, 480);
  app::ui::centre_on_screen(this);
  // The grid is not visible yet, so this reload skips fitting the columns; the call below sees to
  // it when the window is shown.
  reload();
  app::ui::fit_when_shown(grid_);
}

uint32_t fpl::trenutni() const { return app::ui::current_record(grid_, model_); }

void fpl::failed(const platform::status& st) { app::ui::message_ui(this).error(ws_.report(st)); }

// Reads the live plans again and puts the cursor on `keep`, or on the plan that was current when
// `keep` is 0.
void fpl::reload(uint32_t keep) {
  auto rows = zivi_planovi(ws_);
  if (!rows) return failed(rows.error());
  // Taken before set_rows, which replaces the rows the current index refers to.
  const uint32_t was = keep ? keep : trenutni();
  model_->set_rows(std::move(*rows));
  // The first plan of an empty list, and every change after, fits the
  // columns again as the opening did.
  if (grid_->isVisible()) app::ui::fit_columns(grid_);
  if (model_->rows().empty()) {
    oznaka();
    return;
  }
  // A record no longer listed, such as a plan just deleted, sends the cursor to the first row.
  if (was == 0 || model_->row_of(was) < 0)
    grid_->setCurrentIndex(model_->index(0, 0));
  else
    app::ui::go_to_record(grid_, model_, was);
  // Called directly, because the label must be right even when the current index did not change
  // and no signal came.
  oznaka();
}

// Shows the register's name of the current plan's position. No row, an unreadable plan or an empty
// position clears the label.
void fpl::oznaka() {
  const uint32_t n = trenutni();
  std::string ime;
  if (n) {
    if (auto p = procitaj(ws_, n); p && !p->pozicija.empty())
      ime = std::string(platform::trim(registers::kojipozicija(ws_, p->pozicija)));
  }
  pozicija_->setText(q(ime));
}

void fpl::novi() {
  auto u = unos_plana(this, ws_, "novi plan", {ws_.env().now().day, std::string(), razina_});
  if (!u) return;
  // Kept even if creating the plan then fails, so the next entry starts with the level just typed.
  razina_ = u->razina;
  auto n = novi_plan(ws_, {u->datum, u->naziv, u->razina});
  if (!n) return failed(n.error());
  // An empty result becomes 0, which makes reload stay on the current plan.
  reload(n->value_or(0));
}

void fpl::brisi() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto p = procitaj(ws_, n);
  if (!p) return;
  // Anything but the answer "Da" leaves the plan alone.
  if (confirmer_->stopu(pitanje_brisanja(p->naziv)) != "Da") return;
  // The `plan::` is needed: inside the class, plain `brisi` means the member function.
  if (auto st = plan::brisi(ws_, n); !st.ok()) return failed(st);
  reload();
}

void fpl::otvori(bool rashodi) {
  const uint32_t n = trenutni();
  // No current row is turned into a not_found error, so it and an unreadable plan both end in the
  // message below.
  auto p = n ? procitaj(ws_, n)
             : platform::result<plan_zapis>(
                   platform::status(platform::error_kind::not_found, "", "fpl"));
  if (!p) {
    app::ui::passing_message(this, QMessageBox::Information,
                             "Prvo morate upisati datum i naziv plana.");
    return;
  }
  razina_ = p->razina;
  // Both files are opened whichever side was asked for, as the grid is given the two tables.
  auto o = fajli(ws_, p->codefpl, p->pozicija, p->razina);
  if (!o) return failed(o.error());
  for (const auto& m : o->napomene) app::ui::message_ui(this).info(m, "");
  fpl_stavke grid(ws_, rashodi ? vrsta::rashodi : vrsta::prihodi,
                  {o->prihodi, o->rashodi, std::string(platform::trim(p->naziv)), p->pozicija},
                  this);
  grid.exec();
  // The rows are read again after the grid closes, with the cursor back on the plan that was
  // opened.
  reload(n);
}

void fpl::kopija() {
  const uint32_t n = trenutni();
  std::string naziv;
  // With no current row the name stays empty and the entry dialog still opens.
  if (n)
    if (auto p = procitaj(ws_, n)) naziv = p->naziv;
  auto u = unos_plana(this, ws_, "kopija", {ws_.env().now().day, ime_kopije(naziv), razina_});
  if (!u) return;
  razina_ = u->razina;
  auto c = kopiraj_plan(ws_, n, {u->datum, u->naziv, u->razina});
  if (!c) return failed(c.error());
  // A copy can succeed and still carry a remark; it is shown before the list moves to the new
  // plan.
  if (*c && !(*c)->napomena.empty()) app::ui::message_ui(this).stop((*c)->napomena, "");
  reload(*c ? (*c)->recno : 0);
}

void fpl::izbor_pozicije() {
  const uint32_t n = trenutni();
  if (!n) return;
  // The picker's list is rebuilt before the picker opens, so it offers the register's present
  // positions.
  if (auto st = app::build_arpoz(ws_, false); !st.ok()) return failed(st);
  const auto* open = ws_.windows.find(app::ui::picker_window_name);
  if (!open) return;
  auto answer = (*open)(this, ws_, {.kind = 5});
  // A closed picker or an empty code changes nothing, so the plan's position cannot be cleared
  // this way.
  if (!answer || answer->code.empty()) return;
  if (auto st = uredi_plan(ws_, n, "pozicija", answer->code); !st.ok()) return failed(st);
  model_->refresh();
  // The row stays the same, so no selection signal comes and the label has to be renewed here.
  oznaka();
}

// Runs after the cell edit has ended and reads the plan anew, so it judges the position as it was
// stored, not as it was typed.
void fpl::nepoznata_pozicija(uint32_t recno) {
  auto p = procitaj(ws_, recno);
  if (!p || p->pozicija.empty()) return;
  // The register's lookup gives 80 blanks for a code it does not have.
  if (registers::kojipozicija(ws_, p->pozicija) != std::string(80, ' ')) return;
  // Looked up before the question, so the user is not asked about registering when no window can
  // do it.
  const auto* open = ws_.windows.find(app::ui::new_record_window("novipoz"));
  if (!open) return;
  if (confirmer_->stopu(pitanje_nove_pozicije(p->pozicija)) != "Da") return;
  const app::ui::new_record answer = (*open)(this, ws_, {p->pozicija});
  // Registered under a code corrected in the dialog: the plan takes it.
  if (answer.stored && answer.code != p->pozicija)
    if (auto st = uredi_plan(ws_, recno, "pozicija", answer.code); !st.ok()) return failed(st);
  model_->refresh();
  oznaka();
}

void fpl::postavi_zadani() {
  const uint32_t n = trenutni();
  if (!n) return;
  if (auto st = plan::postavi_zadani(ws_, n); !st.ok()) return failed(st);
  // No plan is added or removed; redrawing the rows is enough to show the new default in bold.
  model_->refresh();
}

}  // namespace plan::ui
