/*
 * Shows the vouchers in a grid and runs the commands on the current one: new, open, delete, print,
 * lock and copy. `current_` holds the record number of that voucher, 0 for none, and `reload`
 * reads the list again and finds its row, so commands set `current_` first and reload afterwards.
 * Typed cells go through `edit` and ticks through `tick`; whatever needs a dialog or a new reading
 * is put off until the cell's editor is done. The kind buttons and the order box write to the
 * settings before the list is read again.
 */
#include "ledger/ui/tem.h"

#include "app/ui/desktop_opener.h"
#include "ledger/ui/ktem.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/failure.h"
#include "ledger/promet.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/later.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "app/workspace.h"
#include "ledger/brisi.h"
#include "ledger/novi.h"
#include "ledger/otvori.h"
#include "ledger/popis.h"
#include "ledger/ui/izrada_temeljnice.h"
#include "ledger/ui/novitem.h"
#include "ledger/ui/novitem1.h"
#include "ledger/ui/posting_windows.h"
#include "ledger/ui/trazi2tem.h"
#include "ledger/ui/trazitem.h"
#include "ledger/upis.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace ledger::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// The posting entry of an opened voucher when no posting window is part of
// the program yet.
std::string unos_stavki_kasnije(const settings::record& s) {
  return app::ui::dolazi_kasnije(std::string("Unos stavki ") +
                                 (nalog(s) ? "naloga" : "temeljnice"));
}

}  // namespace

// A null `zadnja` makes the list use its own search, which is gone when the list closes. A search
// passed in is not owned and must outlive the list.
tem::tem(app::workspace& ws, pretraga* zadnja, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      zadnja_(zadnja ? zadnja : &own_search_),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      messages_(boxes_.get()),
      confirmer_(questions_.get()) {
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  (void)ensure_tem_tags(ws_);
  auto table = ws_.tables.get("tem");
  const auto& l = table->fields();
  // The field positions are looked up once and copied into the cell functions, which run long
  // after the constructor has ended.
  const int broj = l.find("brojtem"), datum = l.find("datumtem"), opis = l.find("imetem"),
            vrsta = l.find("vrstatem");
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  // The count and the balance are not taken from the voucher's record but from `computed_`, which
  // `reload` fills. A record without an entry gives null, shown as 0 postings and an empty
  // balance.
  auto computed = [this](const dbf::record_view& r) -> const izracun* {
    auto it = computed_.find(r.recno());
    return it == computed_.end() ? nullptr : &it->second;
  };
  // The order of the columns has to match the constants `c_broj` to `c_ps`, by which widths, ticks
  // and edits address them. "lokot" and "PS" return no text because the tick model draws a tick
  // there.
  std::vector<app::ui::grid_column> columns = {
      {.header = "broj",
       .text = [broj](const dbf::record_view& r) { return q(std::to_string(r.whole(broj))); },
       .editable = true,
       .align = right},
      {.header = "datum",
       .text = [datum](const dbf::record_view& r) { return q(r.day(datum).to_string()); },
       .editable = true},
      {.header = "opis",
       .text = [opis](const dbf::record_view& r) { return q(r.text(opis)); },
       .editable = true},
      {.header = "vrsta",
       .text = [vrsta](const dbf::record_view& r) { return q(std::to_string(r.whole(vrsta))); },
       .editable = true,
       .align = right},
      {.header = "stavki",
       .text =
           [computed](const dbf::record_view& r) {
             const izracun* c = computed(r);
             return q(std::to_string(c ? c->stavki : 0));
           },
       .align = right},
      {.header = "lokot", .text = [](const dbf::record_view&) { return QString(); }},
      {.header = "saldo",
       .text =
           [computed](const dbf::record_view& r) {
             const izracun* c = computed(r);
             return q(c ? tekst_iznosa(c->saldo) : std::string());
           },
       .align = right},
      {.header = "PS", .text = [](const dbf::record_view&) { return QString(); }},
  };
  auto* model = new app::ui::tick_model(
      table, std::move(columns), {{c_lokot, l.find("lokot")}, {c_ps, l.find("ps")}},
      [this](uint32_t recno, int column, bool on) { return tick(recno, column, on); }, this);
  model_ = model;
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
  model_->on_error = [this](const status& st) { later(st); };

  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QGridLayout;
  kinds_ = new QButtonGroup(this);
  // The button's id is the kind itself, from 1, seven to a row: kind 7 is row 0, column 6, and
  // kind 8 is row 1, column 0.
  for (int k = 1; k <= 21; ++k) {
    auto* b = new QRadioButton(this);
    kinds_->addButton(b, k);
    kinds->addWidget(b, (k - 1) / 7, (k - 1) % 7);
    kind_buttons_.push_back(b);
  }
  layout->addLayout(kinds);
  order_ = new QComboBox(this);
  for (const auto& t : arportem()) order_->addItem(q(t));
  layout->addWidget(order_, 0, Qt::AlignLeft);

  grid_ = app::ui::make_grid(this, model_);
  grid_->setColumnWidth(c_broj, 90);
  grid_->setColumnWidth(c_datum, 90);
  grid_->setColumnWidth(c_opis, 320);
  grid_->setColumnWidth(c_vrsta, 50);
  grid_->setColumnWidth(c_stavki, 60);
  grid_->setColumnWidth(c_lokot, 50);
  grid_->setColumnWidth(c_saldo, 120);
  missing_ = new QLabel(this);
  missing_->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
  missing_->setWordWrap(true);
  missing_->hide();
  layout->addWidget(missing_);
  layout->addWidget(grid_, 1);

  auto* row = new QHBoxLayout;
  auto add = [&](const QString& caption, std::function<void()> run) {
    return app::ui::add_button(this, row, buttons_, caption, std::move(run));
  };
  add("novi", [this] { novi(); });
  add(QString::fromUtf8("briši"), [this] { brisi(); });
  add("otvori", [this] { otvori(); });
  add(QString::fromUtf8("piši"), [this] { printaj(); });
  oddo_ = add(q(natpis_ispisa_oddo(ws_.settings)), [this] { ispis_oddo(); });
  add(QString::fromUtf8("zaključaj sve"), [this] { zakljucaj_sve(true); });
  add(QString::fromUtf8("otključaj sve"), [this] { zakljucaj_sve(false); });
  add("kopija", [this] { kopija(); });
  layout->addLayout(row);

  // `idClicked` comes only from the user's click and not from `setChecked`, so `activated` can set
  // the button without starting another reading.
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int k) { izaberi_vrstu(k); });
  // Enter on a row (or a double click on a cell that is not typed into)
  // opens the voucher as F9 does.
  connect(grid_, &QAbstractItemView::activated, this, [this](const QModelIndex&) { otvori(); });
  // The box counts from 0 and the setting from 1, so the first entry is order 1. `activated` is
  // likewise not sent when the code sets the index.
  connect(order_, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { izaberi_poredak(i + 1); });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            // While `reload` swaps the rows the selection moves by itself; those moves must not
            // reach the log or change `current_`.
            if (quiet_) return;
            moved(before.isValid() ? model_->recno_at(before.row()) : 0,
                  now.isValid() ? model_->recno_at(now.row()) : 0);
          });
  // A key pressed in a dialog the list opened never reaches these: they
  // act only while the list is the active window.
  app::ui::bind_keys(this, {{Qt::Key_F3, [this] { isci(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F7, [this] { brisi(); }},
                            {Qt::Key_F9, [this] { otvori(); }},
                            {Qt::Key_F11, [this] { printaj(); }}});
  resize(1000, 640);
}

tem::~tem() = default;

// Null brings back the list's own message boxes. An object passed in is not owned and must live as
// long as the list uses it.
void tem::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }
void tem::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }

app::ui::record_grid_model* tem::model() const { return model_; }

// The caption must match exactly, and that of `oddo_` follows the settings, so a caption kept from
// earlier may find nothing.
QPushButton* tem::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

QRadioButton* tem::vrsta(int korvrstatem) const {
  return korvrstatem >= 1 && korvrstatem <= 21 ? kind_buttons_[static_cast<size_t>(korvrstatem - 1)]
                                               : nullptr;
}

bool tem::event(QEvent* e) {
  // The first showing reads the list too: the messages of a list that cannot
  // be read go where the caller set them, never to a box before the window.
  if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !shown_)) {
    shown_ = true;
    activated();
  }
  return app::ui::dialog::event(e);
}

// Titles, kinds and order are taken from the settings at every activation, since another window
// may have changed them meanwhile.
void tem::activated() {
  const settings::record& s = ws_.settings;
  setWindowTitle(q(naslov_popisa(s)));
  oddo_->setText(q(natpis_ispisa_oddo(s)));
  for (int k = 1; k <= 21; ++k) vrsta(k)->setText(q(natpis_vrste(s, k - 1)));
  const int64_t restriction = platform::whole_part(s.korvrstatem);
  // A restriction outside 2 to 21 falls back to the first button: 5 checks button 5, while 0 and
  // 25 check button 1.
  if (auto* b = vrsta(static_cast<int>(restriction >= 2 && restriction <= 21 ? restriction : 1)))
    b->setChecked(true);
  const int64_t order = platform::whole_part(s.korportem);
  // An order outside 1 to 6 leaves the box with nothing chosen.
  order_->setCurrentIndex(order >= 1 && order <= 6 ? static_cast<int>(order) - 1 : -1);
  // A cell being typed in keeps its editor: the rows are taken again once
  // it is written.
  if (editing())
    model_->refresh();
  else
    reload();
  grid_->setFocus();
}

// True only while a cell is being typed in; focus on the grid itself does not count.
bool tem::editing() const {
  // An open cell editor is a child of the grid that has the focus.
  QWidget* f = QApplication::focusWidget();
  return f && f != grid_ && grid_->isAncestorOf(f);
}

// Reads the vouchers again and puts the grid back on `current_`. When the reading fails, the label
// tells why and the rows already shown stay in the grid.
void tem::reload() {
  auto rows = popis(ws_);
  missing_->setVisible(!rows);
  if (!rows) {
    missing_->setText(q(rows.error().message()));
    // Told once: closing the message activates the list, which reads again.
    if (!reload_failed_) {
      reload_failed_ = true;
      failed(rows.error());
    }
    return;
  }
  // A good reading clears the mark, so a later failure is told again.
  reload_failed_ = false;
  // A stored amount that is not a number, counted as 0 in the totals: told
  // once while the list is open, not at every reading.
  if (auto w = voucher_totals_warning(ws_); w && !w->empty() && *w != told_) {
    told_ = *w;
    messages_->info(*w, "");
  }
  computed_.clear();
  std::vector<uint32_t> recnos;
  recnos.reserve(rows->size());
  for (const auto& r : *rows) {
    recnos.push_back(r.temeljnica.recno);
    computed_[r.temeljnica.recno] = {r.stavki, r.saldo};
  }
  // The column has to be read before the rows are replaced. With no current cell it is -1, which
  // becomes 0.
  const int column = std::max(grid_->currentIndex().column(), 0);
  quiet_ = true;
  model_->set_rows(std::move(recnos));
  // A voucher the list no longer shows gives its place to the first one.
  int row = model_->row_of(current_);
  if (row < 0 && model_->rowCount() > 0) row = 0;
  // The row may have fallen back to the first, so `current_` is set from it; with an empty list it
  // becomes 0 and the commands that need a voucher do nothing.
  current_ = model_->recno_at(row);
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  }
  quiet_ = false;
}

void tem::go_to(uint32_t recno) {
  // Set before `reload`, which looks for the row of `current_`. A record the list does not show
  // ends on the first row.
  current_ = recno;
  reload();
  grid_->setFocus();
}

void tem::moved(uint32_t from, uint32_t to) {
  // The log keeps the way through the grid; a lost line stops nothing.
  if (from != 0) (void)zapisi_grid(ws_, from, true);
  if (to != 0) {
    current_ = to;
    (void)zapisi_grid(ws_, to, false);
  }
}

// Writes one typed cell. An error returned here reaches `on_error`, which shows it later, and
// nothing is read again.
status tem::edit(uint32_t recno, int column, const QString& text) {
  const std::string typed = s(text);
  switch (column) {
    case c_broj: {
      auto n = broj_upisa(typed);
      if (!n) return n.error();
      if (auto st = upisi_broj(ws_, recno, *n); !st.ok()) return st;
      break;
    }
    case c_datum: {
      auto d = datum_upisa(typed);
      if (!d) return d.error();
      // The question opens once the cell's editor has closed.
      QTimer::singleShot(0, this, [this, recno, d = *d] { change_date(recno, d); });
      return {};
    }
    case c_opis:
      if (auto st = upisi_opis(ws_, recno, typed); !st.ok()) return st;
      break;
    case c_vrsta: {
      auto n = broj_upisa(typed);
      if (!n) return n.error();
      if (auto st = upisi_vrstu(ws_, recno, *n); !st.ok()) return st;
      break;
    }
    default:
      return {};
  }
  // Under an order by the changed value the row takes its new place.
  QTimer::singleShot(0, this, [this] {
    // The user may already be typing in another cell, and new rows would take that editor away.
    if (!editing()) reload();
  });
  return {};
}

status tem::tick(uint32_t recno, int column, bool on) {
  // The model has just two tick columns, so whatever is not `c_lokot` is the PS tick.
  return column == c_lokot ? upisi_lokot(ws_, recno, on) : upisi_ps(ws_, recno, on);
}

void tem::change_date(uint32_t recno, platform::date d) {
  app::breadcrumb mrvica(ws_, "TEM.datum.");
  auto h = read_tem(ws_, recno);
  if (!h) return failed(h.error());
  const std::string question = pitanje_datuma(*h, d);
  // An empty question means there is nothing to change, so the date is not written.
  if (question.empty()) return;
  // The answer decides only about the postings. Any answer other than `pot_da` still changes the
  // voucher's date, with `postings` false.
  const bool postings = confirmer_->stopu(question) == app::pot_da;
  auto poruke = promijeni_datum(ws_, recno, d, postings);
  if (!poruke)
    failed(poruke.error());
  else
    app::ui::show_all(*messages_, {}, *poruke);
  reload();
}

void tem::failed(const status& st) { app::ui::show_failure(ws_, *messages_, st); }

void tem::later(const status& st) {
  // Out of the cell's write: a message box there would close the editor
  // under the grid.
  QTimer::singleShot(0, this, [this, st] { failed(st); });
}

// The first dialog chooses how the voucher is made. `predaja::novitem` leads to the header window
// and any other choice to a window from the registry; both ways end in `open` with the new voucher
// current.
void tem::novi() {
  app::breadcrumb mrvica(ws_, "TEM.novi.1.");
  auto m = ledger::novi(ws_);
  if (!m) return failed(m.error());
  // Moves the list to its first row up front, so that is where it stands if the dialog is
  // cancelled.
  current_ = model_->recno_at(0);
  reload();
  novitem1 kinds(ws_, *m, this);
  if (kinds.exec() != QDialog::Accepted) return;
  const otprema& o = kinds.predaja();
  // A message in the handover ends the command here: it is shown and no voucher is made.
  if (!o.poruka.empty()) return messages_->info(o.poruka, "knjiženje");
  if (o.kamo != predaja::novitem) {
    const auto* run = ws_.windows.find(izrada_name(o.kamo));
    if (!run) return;
    auto made = (*run)(this, ws_, *m, *messages_);
    if (!made) return reload();
    current_ = made->recno;
    return open(current_);
  }
  novitem header(ws_, *m, *messages_, this);
  // Accepting alone is not enough: without a written header there is no record to open.
  if (header.exec() != QDialog::Accepted || !header.upisana()) return;
  // The new voucher opens even when the list's restriction hides its kind;
  // the list then stands on it, or on its first voucher.
  current_ = header.upisana()->recno;
  open(current_);
}

void tem::otvori() {
  if (current_ != 0) open(current_);
}

// Opens the voucher, tells its messages and then hands it to the posting window named in `prozor`.
// The list is read again afterwards, since the postings may have changed the count and the
// balance.
void tem::open(uint32_t recno) {
  app::breadcrumb mrvica(ws_, "TEM.otvori.");
  auto o = ledger::otvori(ws_, recno);
  if (!o) {
    failed(o.error());
    return reload();
  }
  // The call succeeded but the voucher was not opened, so nothing is shown and the list stays as
  // it is.
  if (!o->otvorena) return;
  app::ui::show_all(*messages_, o->obavijesti, o->poruke);
  if (const auto* w = ws_.windows.find(posting_window_name(o->prozor)))
    (*w)(this, ws_, *o);
  else
    messages_->info(unos_stavki_kasnije(ws_.settings), "knjiženje");
  reload();
}

void tem::brisi() {
  if (current_ == 0) return;
  app::breadcrumb mrvica(ws_, "TEM.brisi.1.");
  // The heading is read from the table for the question, not taken from the grid.
  auto h = read_tem(ws_, current_);
  if (!h) return failed(h.error());
  if (confirmer_->stopu(pitanje_brisanja(ws_.settings, *h)) != app::pot_da) return;
  // The list stays where the voucher was: on the next one, or the one
  // before when it was the last.
  const int row = model_->row_of(current_);
  // The neighbour must be found before the deletion, while the row still exists. With records 5,
  // 8, 9 in the grid, deleting 8 leads to 9 and deleting 9 leads to 8; deleting a lone voucher
  // gives 0.
  uint32_t next = model_->recno_at(row + 1);
  if (next == 0) next = model_->recno_at(row - 1);
  auto b = ledger::brisi(ws_, current_);
  if (!b) {
    failed(b.error());
    return reload();
  }
  app::ui::show_all(*messages_, b->obavijesti, b->poruke);
  go_to(next);
}

void tem::isci() {
  app::breadcrumb mrvica(ws_, "TEM.isci.");
  trazitem search(ws_, *zadnja_, *messages_, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  const std::vector<pogodak>& hits = search.pogoci();
  // A single hit is taken without asking. The pointer goes into the results held by `search`, so
  // that dialog object has to live until `polozaj` is done.
  const pogodak* chosen = &hits.front();
  if (hits.size() > 1) {
    trazi2tem picker(hits, 1, this);
    if (picker.exec() != QDialog::Accepted) return;
    const int i = picker.i();
    // The picker counts from 1, so choice 3 is `hits[2]`; a number outside the list counts as no
    // choice.
    if (i < 1 || i > static_cast<int>(hits.size())) return;
    chosen = &hits[static_cast<size_t>(i - 1)];
  }
  auto at = polozaj(ws_, *chosen);
  if (!at) return failed(at.error());
  go_to(*at);
}

void tem::printaj() {
  app::ui::desktop_opener viewer(this);
  // A viewer set from outside has precedence; otherwise the local desktop viewer serves, which
  // lives until the window has closed.
  ktem w(ws_, *messages_, viewer_ ? *viewer_ : viewer, this);
  w.exec();
}

void tem::ispis_oddo() {
  app::ui::desktop_opener viewer(this);
  ktempromet w(ws_, *messages_, viewer_ ? *viewer_ : viewer, this);
  w.exec();
}

void tem::zakljucaj_sve(bool lokot) {
  app::breadcrumb mrvica(ws_, lokot ? "TEM.zakljucaj." : "TEM.otkljucaj.");
  // A failure is shown first and the list is read again either way, so the grid shows the locks as
  // they are stored.
  if (auto st = ledger::zakljucaj_sve(ws_, lokot); !st.ok()) failed(st);
  reload();
}

void tem::kopija() {
  if (current_ == 0) return;
  app::breadcrumb mrvica(ws_, "TEM.kopija.");
  auto h = read_tem(ws_, current_);
  if (!h) return failed(h.error());
  if (confirmer_->stopu(pitanje_kopije(*h)) != app::pot_da) return;
  auto k = kopiraj(ws_, current_);
  if (!k) {
    failed(k.error());
    return reload();
  }
  app::ui::show_all(*messages_, {}, k->poruke);
  // The list moves to the copy, not back to the voucher it was made from.
  go_to(k->temeljnica.recno);
}

void tem::izaberi_vrstu(int korvrstatem) {
  ws_.settings.korvrstatem = platform::decimal(korvrstatem);
  if (auto* b = vrsta(korvrstatem)) b->setChecked(true);
  current_ = 0;
  // 0 matches no voucher, so the newly restricted list starts at its first row.
  go_to(0);
}

void tem::izaberi_poredak(int korportem) {
  ws_.settings.korportem = platform::decimal(korportem);
  order_->setCurrentIndex(korportem >= 1 && korportem <= 6 ? korportem - 1 : -1);
  // `current_` is left alone, so the same voucher stays chosen at its place in the new order.
  reload();
}

}  // namespace ledger::ui
