/*
 * Shows the chart of accounts in an editable grid and switches it between two views, the chart and
 * the deleted accounts. `deleted_view_` decides what `rows` lists, whether edits and ticks are
 * taken and what the keys and Esc do; the two button groups are shown and hidden along with it.
 * `sums` fills `salda_`, where the computed columns find their figures by account number. Edits,
 * ticks and the picked unit or position are saved through `uredi`, while a typed number goes
 * through `change_number`. The labels below the grid name the unit and position of the current
 * account.
 */
#include "registers/ui/kpl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/code_entry.h"
#include "registers/kpl_brisanje.h"
#include "registers/kpl_ispis.h"
#include "registers/kpl_prozor.h"
#include "registers/kpl_unos.h"
#include "registers/kpl_zamjena.h"
#include "registers/picker.h"
#include "registers/ui/kkpl.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/prozori.h"
#include "registers/ui/trazi2uni.h"
#include "registers/ui/trazikpl.h"

namespace registers::ui {

namespace dbf = platform::dbf;
namespace rp = ::registers::kpl;
using app::ui::q;
using app::ui::s;
using platform::status;

kpl::kpl(app::workspace& ws, pojmovi* zadnji, QWidget* parent)
    : register_list(ws, zadnji,
                    {.title = QString::fromUtf8("računski plan"),
                     .table = detail::racuni,
                     .moved_action = "KPL.Grid",
                     .log = &log_kpl,
                     .deleted_current = true,
                     .from_current = true},
                    parent) {
  auto table = ws_.tables.get("kpl");
  const auto& l = table->fields();
  const int racun = l.find("racun");
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  // Reads `salda_` when a cell is drawn, so new sums need no new columns. With `have_salda_` false
  // the account gets empty figures.
  auto computed = [this, racun](const dbf::record_view& r) -> promet_racuna {
    if (!have_salda_) return {};
    return salda_.of(r.text(racun));
  };
  // The order must match the column numbers `c_racun` to `c_komi`, by which `edit`, `tick` and the
  // widths work. The last two have empty texts because their marks come from the fields `zbraja`
  // and `komi`.
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("račun"), .field = "racun", .editable = true, .width = 10},
      {.header = "naziv", .field = "imerac", .editable = true, .width = 40},
      {.header = "stavki",
       .text = [computed](const dbf::record_view& r) { return count_text(computed(r).stavki); },
       .align = right},
      {.header = "saldo",
       .text = [computed](const dbf::record_view& r) { return amount_text(computed(r).saldo); },
       .align = right},
      {.header = "jedinica", .field = "soje", .editable = true},
      {.header = "pozicija", .field = "pozicija", .editable = true},
      {.header = "zbr.", .text = [](const dbf::record_view&) { return QString(); }},
      {.header = "kom.", .text = [](const dbf::record_view&) { return QString(); }},
  };
  // Kept in `ticks_` as well, because ticking is switched off and on with the view.
  ticks_ = new app::ui::tick_model(
      table, std::move(columns), {{c_zbraja, l.find("zbraja")}, {c_komi, l.find("komi")}},
      [this](uint32_t recno, int column, bool on) { return tick(recno, column, on); }, this);
  use_model(ticks_);

  auto* layout = new QVBoxLayout(this);
  add_grid(layout);
  grid_->setColumnWidth(c_racun, 100);
  grid_->setColumnWidth(c_naziv, 360);
  grid_->setColumnWidth(c_stavki, 60);
  grid_->setColumnWidth(c_saldo, 120);
  grid_->setColumnWidth(c_jedinica, 80);
  grid_->setColumnWidth(c_pozicija, 80);
  grid_->setColumnWidth(c_zbraja, 40);

  auto* labels = new QHBoxLayout;
  // The dash stays until the user first moves in the chart; from then on `show_labels` fills both.
  jedinica_ = new QLabel("-", this);
  pozicija_ = new QLabel("-", this);
  saldo_ = new QLabel(this);
  labels->addWidget(jedinica_, 1);
  labels->addWidget(pozicija_, 1);
  labels->addWidget(saldo_, 0);
  layout->addLayout(labels);

  auto* actions = new QHBoxLayout;
  add_button(actions, "novi", [this] { novi(); });
  add_button(actions, QString::fromUtf8("briši"), [this] { brisi(); });
  add_button(actions, QString::fromUtf8("briši sve račune bez prometa"), [this] { brisi_sve(); });
  add_button(actions, QString::fromUtf8("traži"), [this] { trazi(); });
  add_button(actions, QString::fromUtf8("piši"), [this] { pisi(true); });
  add_button(actions, "promet", [this] { promet(true); });
  add_button(actions, "izbor jedinice", [this] { izbor_jedinice(); });
  add_button(actions, "izbor pozicije", [this] { izbor_pozicije(); });
  add_button(actions, "povratak izbrisanih", [this] { povratak_izbrisanih(); });
  // This button and the "X" below go into a group of their own, so that a change of view can swap
  // the two sets of buttons.
  add_button(
      actions, "povratak", [this] { povratak(); }, &deleted_buttons_);
  layout->addLayout(actions);
  auto* classes = new QHBoxLayout;
  // One button for each leading digit, 0 to 9. The digit is captured by value, so each button
  // keeps its own.
  for (int d = 0; d <= 9; ++d)
    add_button(classes, QString::number(d), [this, d] { klasa(d); })->setMaximumWidth(36);
  classes->addStretch(1);
  add_button(
      classes, "X", [this] { natrag(); }, &deleted_buttons_)
      ->setToolTip("Kraj");
  add_close(classes);
  layout->addLayout(classes);
  // The window opens on the chart, where the buttons of the other view have no use.
  for (auto* b : deleted_buttons_) b->hide();

  // The keys act while the chart is the active window and in its normal
  // view only: the deleted-accounts view has none of their buttons.
  auto in_normal_view = [this](void (kpl::*action)()) {
    return [this, action] {
      if (!deleted_view_) (this->*action)();
    };
  };
  // `pisi` and `promet` take an argument and so do not fit the wrapper; F11 and F12 make the same
  // check themselves. They pass false, which leaves out the log entry a button makes.
  app::ui::bind_keys(this, {{Qt::Key_F3, in_normal_view(&kpl::trazi)},
                            {Qt::Key_F5, in_normal_view(&kpl::novi)},
                            {Qt::Key_F7, in_normal_view(&kpl::brisi)},
                            {Qt::Key_F11,
                             [this] {
                               if (!deleted_view_) pisi(false);
                             }},
                            {Qt::Key_F12, [this] {
                               if (!deleted_view_) promet(false);
                             }}});
  resize(1040, 640);
  to_top_centre(this);
  // Last, because the sums it brings are written to `saldo_`, and the rows need the model and grid
  // set up above.
  activated();
}

kpl::~kpl() = default;

// Looks through both groups and passes over hidden buttons, so a caption is found only in the view
// that offers it. Otherwise the result is null.
QPushButton* kpl::button(const QString& caption) const {
  for (const auto* group : {&buttons_, &deleted_buttons_})
    for (auto* b : *group)
      if (b->text() == caption && !b->isHidden()) return b;
  return nullptr;
}

QString kpl::jedinica() const { return jedinica_->text(); }
QString kpl::pozicija() const { return pozicija_->text(); }
QString kpl::saldo() const { return saldo_->text(); }

void kpl::reject() {
  // Esc in the deleted-accounts view is its "X": back to the chart.
  if (deleted_view_) return natrag();
  app::ui::dialog::reject();
}

// A failure clears the label and switches the row figures off, so the grid does not go on showing
// earlier sums.
void kpl::sums() {
  auto s = saldo_svih(ws_);
  if (s) {
    salda_ = std::move(*s);
    // The ledger balance is shown even when the rows leave theirs out.
    have_salda_ = !salda_iskljucena(ws_);
    saldo_->setText(q(app::zarez(salda_.ukupno)));
  } else {
    have_salda_ = false;
    saldo_->clear();
    failed(s.error());
  }
}

// The chart is listed by account number; the other view takes its record numbers from `izbrisani`,
// in the order given there.
platform::result<std::vector<uint32_t>> kpl::rows() {
  if (!deleted_view_) return rows_in_order("racun");
  auto rows = rp::izbrisani(ws_);
  if (!rows) return rows.error();
  std::vector<uint32_t> recnos;
  for (const auto& r : *rows) recnos.push_back(r.recno);
  return recnos;
}

void kpl::reload() {
  // The labels follow the current account once the user has moved in the
  // chart.
  if (reload_rows() && moved_once_) show_labels();
}

// Marks the first move in the chart, after which `reload` keeps the labels up to date too.
void kpl::arrived() {
  moved_once_ = true;
  show_labels();
}

void kpl::show_labels() {
  // Cleared first, so that without a current account, or when its record cannot be read, the names
  // of the previous one do not remain.
  jedinica_->clear();
  pozicija_->clear();
  if (current_ == 0) return;
  auto r = ws_.tables.get("kpl")->read(current_);
  if (!r) return;
  jedinica_->setText(q(rp::naziv_jedinice(ws_, r->text("soje"))));
  pozicija_->setText(q(rp::naziv_pozicije(ws_, r->text("pozicija"))));
}

// Saves one typed cell, setting only that column's member of `m`. In the deleted-accounts view,
// and for a record deleted meanwhile, it returns success without writing.
status kpl::edit(uint32_t recno, int column, const QString& text) {
  if (deleted_view_) return {};
  auto r = ws_.tables.get("kpl")->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const std::string racun = r->text("racun"), typed = s(text);
  izmjena_racuna m;
  switch (column) {
    case c_racun:
      // The question opens once the cell's editor has closed.
      QTimer::singleShot(0, this,
                         [this, recno, racun, typed] { change_number(recno, racun, typed); });
      return {};
    case c_naziv:
      m.imerac = typed;
      break;
    case c_jedinica:
      m.soje = typed;
      break;
    case c_pozicija:
      m.pozicija = typed;
      break;
    default:
      return {};
  }
  status st = uredi(ws_, racun, m);
  // Only a new unit or position changes the labels, so a new name is left out. The call waits
  // until this method has returned to the model.
  if (st.ok() && column != c_naziv) QTimer::singleShot(0, this, [this] { show_labels(); });
  return st;
}

status kpl::tick(uint32_t recno, int column, bool on) {
  if (deleted_view_) return {};
  auto r = ws_.tables.get("kpl")->read(recno);
  if (!r) return r.error();
  // Only the clicked mark is set: `zbraja` for its own column, `komi` for the other one.
  izmjena_racuna m;
  (column == c_zbraja ? m.zbraja : m.komi) = on;
  return uredi(ws_, r->text("racun"), m);
}

// Carries out a typed account number in one of three ways: nothing to do, a first number for an
// account that has none, or a change that the user must confirm. The texts are taken by value
// because the call comes delayed from `edit`.
void kpl::change_number(uint32_t recno, std::string stari, std::string novi) {
  app::breadcrumb mrvica(ws_, "KPL.zamjena.");
  const registers::korak_zamjene step = registers::zamjena_unosa(stari, novi, false);
  // Nothing was written by `edit`, so a refresh is enough to bring the stored number back into the
  // cell. A refused question ends the same way.
  if (step == registers::korak_zamjene::nista) return model_->refresh();
  // An account without a number just gets one, by its record.
  if (step == registers::korak_zamjene::bez_pitanja) {
    if (auto st = rp::broj_praznom(ws_, recno, novi); !st.ok()) failed(st);
    return reload();
  }
  if (!yes_no_(rp::pitanje_zamjene(stari, novi))) return model_->refresh();
  auto z = rp::promijeni_broj(ws_, stari, novi);
  if (!z)
    failed(z.error());
  else
    app::ui::show_all(*messages_, z->poruke);
  // Runs after success and failure alike; a changed number can also move the account to another
  // place in the order.
  reload();
}

void kpl::novi() {
  app::breadcrumb mrvica(ws_, "KPL.novi.");
  novikpl dialog(ws_, {}, *messages_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
  go_to(dialog.dodan(), c_racun);
}

void kpl::brisi() {
  std::string racun, imerac;
  if (!current_record(racun, imerac)) return;
  app::breadcrumb mrvica(ws_, "KPL.brisi.");
  // The posting check is done before the call, and `rp::brisi` is only handed over as a callback
  // for `delete_current` to run.
  delete_current(ima_promet(ws_, racun), rp::ima_promet_poruka, rp::pitanje_brisanja(racun),
                 [&] { return rp::brisi(ws_, racun); });
}

void kpl::brisi_sve() {
  app::breadcrumb mrvica(ws_, "KPL.brisisve.");
  // Any answer other than `pot_da` leaves the chart untouched.
  if (confirmer_->stopu(rp::pitanje_brisanja_svih) != app::pot_da) return;
  auto b = rp::brisisve(ws_);
  if (!b) failed(b.error());
  // Returns to the first account even after a failure, since the account that was current may be
  // among the deleted ones.
  go_to(0);
}

void kpl::trazi() {
  app::breadcrumb mrvica(ws_, "KPL.trazi1.");
  trazikpl search(ws_, *zadnji_, *messages_, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  const rp::pogodak* chosen = choose_hit(search.pogoci());
  // Without a choice the current account stays as it was.
  if (!chosen) return;
  auto at = zapis_racuna(ws_, chosen->racun);
  if (!at) return failed(at.error());
  if (*at != 0) go_to(*at, c_racun);
}

void kpl::pisi(bool gumb) {
  if (gumb) (void)app::log_action(ws_, "KPL.PIŠI");
  kkpl dialog(ws_, *messages_, *viewer_, this);
  dialog.exec();
}

void kpl::promet(bool gumb) {
  std::string racun, imerac;
  if (!current_record(racun, imerac)) return;
  app::breadcrumb mrvica(ws_, "KPL.otvori.start.");
  // Logged before the postings are read, so the button leaves an entry even for an account that
  // turns out to have none.
  if (gumb) (void)log_kpl(ws_, "KPL.PROMET", racun, imerac);
  mrvica("KPL.otvori.1.");
  // The card reads the postings the index names and keeps the live ones:
  // they are read once.
  auto stavke = kandidati_racuna(ws_, racun);
  if (!stavke) return failed(stavke.error());
  if (stavke->empty()) return;
  mrvica("KPL.otvori.3.");
  // The window gets the number, a heading of number and name, and the postings, which are moved
  // and no longer usable in `stavke`.
  prikaz_prometa p{racun, platform::joined_by_blank(racun, imerac), std::move(*stavke), true};
  ws_.settings.korskom.clear();
  mrvica("KPL.otvori.5.");
  if (const auto* open = ws_.windows.find(promet1_name))
    (*open)(this, ws_, p);
  else
    messages_->info(app::ui::dolazi_kasnije("Promet računa"), "računski plan");
  mrvica.ostavi("KPL.otvori.end.");
}

// Lets the user pick a unit or a position for the current account and saves it. `unit` chooses the
// field that is read for the start and written at the end, so it has to agree with the list kind
// in `john`.
void kpl::pick(int john, bool unit) {
  std::string racun, imerac;
  if (!current_record(racun, imerac)) return;
  app::breadcrumb mrvica(ws_, unit ? "KPL.izboroje.start." : "KPL.izborpoz.start.");
  // The list is rebuilt before it opens; if that fails, nothing is shown but the failure.
  if (auto built = obnovi_izbor(ws_, john, ""); !built) return failed(built.error());
  auto r = ws_.tables.get("kpl")->read(current_);
  // The list opens on the account's present default.
  app::pick_request asked{.kind = john};
  if (r) asked.start = r->text(unit ? "soje" : "pozicija");
  const auto answer = otvori_trazi2uni(this, ws_, asked);
  mrvica.ostavi(unit ? "KPL.izboroje.end." : "KPL.izborpoz.end.");
  // The padding is cut off, so a blank code counts as no choice, just like closing the list, and
  // the account keeps its present value.
  const std::string code =
      answer ? std::string(platform::trim(answer->code, platform::field_padding)) : std::string();
  if (code.empty()) return;
  izmjena_racuna m;
  (unit ? m.soje : m.pozicija) = code;
  if (auto st = uredi(ws_, racun, m); !st.ok()) return failed(st);
  model_->refresh();
  show_labels();
}

// Kind 3 goes with `soje` and kind 5 with `pozicija`; a mixed pair would store a code from one
// list in the other field.
void kpl::izbor_jedinice() { pick(3, true); }
void kpl::izbor_pozicije() { pick(5, false); }

void kpl::klasa(int znamenka) {
  // The digit becomes a character, so 4 looks for the first account of class '4'. A result of 0
  // means the class has none.
  auto at = rp::prvi_u_klasi(ws_, static_cast<char>('0' + znamenka));
  if (!at) return failed(at.error());
  if (*at == 0) {
    // A class without accounts leaves no account current.
    quiet_ = true;
    grid_->selectionModel()->clear();
    grid_->setCurrentIndex(QModelIndex());
    quiet_ = false;
    // Set before `show_labels`, which finds no current account and leaves both labels empty.
    current_ = 0;
    past_end_ = true;
    model_->set_highlight(0);
    show_labels();
    grid_->setFocus();
    return;
  }
  go_to(*at, c_racun);
}

void kpl::povratak_izbrisanih() {
  std::string racun, imerac;
  (void)current_record(racun, imerac);
  // Read before anything is switched, so a failure leaves the user in the unchanged chart.
  auto rows = rp::povratak_izbrisanih(ws_, racun, imerac);
  if (!rows) return failed(rows.error());
  // Has to be set before `reload`, because `rows` chooses its list by it.
  deleted_view_ = true;
  ticks_->set_ticking(false);
  edit_in_place(false);
  for (auto* b : buttons_) b->hide();
  saldo_->hide();
  for (auto* b : deleted_buttons_) b->show();
  // Starts at the first deleted account. With none, the view still opens, empty, and `povratak`
  // then restores nothing.
  current_ = rows->empty() ? 0 : rows->front().recno;
  reload();
  grid_->setFocus();
}

// Restores the current deleted account, if there is one, and goes back to the chart even when
// restoring failed.
void kpl::povratak() {
  if (current_ != 0)
    if (auto st = rp::vrati(ws_, current_); !st.ok()) failed(st);
  normal_view();
}

void kpl::natrag() { normal_view(); }

void kpl::normal_view() {
  // Cleared before the move at the end, so that the rows are those of the chart again. The steps
  // undo what `povratak_izbrisanih` switched.
  deleted_view_ = false;
  ticks_->set_ticking(true);
  edit_in_place(true);
  for (auto* b : deleted_buttons_) b->hide();
  for (auto* b : buttons_) b->show();
  saldo_->show();
  // Back at the first account of the chart.
  go_to(0);
}

}  // namespace registers::ui
