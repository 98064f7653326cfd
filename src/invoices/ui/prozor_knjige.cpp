/*
 * Runs the modal window around one invoice book. The book and order live in settings held by
 * reference, so a choice is written there first and reload() then reads the rows for it.
 * Activation, choices, ticks and finished changes end in that read, unless a cell is being typed
 * in. Cursor moves made in code go through land(), which keeps current_ in step with the grid and
 * tells the derived window through moved(). build() must run before anything that touches the
 * grid, the model or the list of orders.
 */
#include "invoices/ui/prozor_knjige.h"

#include <QComboBox>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cctype>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "data/mirror.h"
#include "invoices/ui/trazi2kur.h"
#include "invoices/ui/trazikur.h"

namespace invoices::ui {

using app::ui::q;
using platform::status;

namespace {

// The book shown is orange, the others the buttons' grey.
const char* const shown_book = "background-color: rgb(255, 128, 64);";
const char* const other_book = "background-color: rgb(240, 240, 240);";

}  // namespace

// The window owns its message boxes, opener and confirmer, and the raw pointers beside them start
// at these defaults. A setter given null points back to the default, so these pointers are never
// null. The widgets exist only after build().
prozor_knjige::prozor_knjige(app::workspace& ws, const opis_knjige& o, platform::decimal& knjiga,
                             platform::decimal& poredak, ledger::pretraga& zadnja, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      opis_(o),
      vlastiti_datum_ios_(ws.env().now().day),
      knjiga_(knjiga),
      poredak_(poredak),
      zadnja_(zadnja),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      messages_(boxes_.get()),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      viewer_(desktop_.get()),
      dialogs_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      confirmer_(dialogs_.get()) {
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

prozor_knjige::~prozor_knjige() = default;

void prozor_knjige::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }

void prozor_knjige::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : dialogs_.get(); }

app::startup_ui* prozor_knjige::set_messages_of() const {
  return messages_ == static_cast<app::startup_ui*>(boxes_.get()) ? nullptr : messages_;
}

void prozor_knjige::set_viewer(app::opener* v) { viewer_ = v ? v : desktop_.get(); }

app::ui::record_grid_model* prozor_knjige::model() const { return model_; }

int64_t prozor_knjige::knjiga() const { return prikazana_knjiga(knjiga_); }

void prozor_knjige::build(std::vector<app::ui::grid_column> columns,
                          std::unordered_map<int, int> ticks, tick_fn on_tick,
                          app::ui::record_grid_model::edit_fn on_edit) {
  layout_ = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("tip knjige:", this));
  for (int64_t k = 1; k <= 4; ++k) {
    auto* b = new QPushButton(q(std::to_string(k)), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // a book button.
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance("000") + 16);
    connect(b, &QPushButton::clicked, this, [this, k] { izaberi_knjigu(k); });
    top->addWidget(b);
    books_.push_back(b);
  }
  top->addSpacing(16);
  order_ = new QComboBox(this);
  for (const auto& p : opis_.poretci) order_->addItem(QString::fromUtf8(p.naslov));
  // activated comes only from the user's choice, so setCurrentIndex elsewhere does not start
  // another read. The list counts from 0 and the orders from 1: the third item gives order 3.
  connect(order_, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { izaberi_poredak(i + 1); });
  top->addWidget(order_);
  top->addStretch(1);
  layout_->addLayout(top);

  auto table = ws_.tables.get(opis_.alias);
  model_ = new app::ui::tick_model(table, std::move(columns), std::move(ticks), std::move(on_tick),
                                   this);
  model_->set_editor(std::move(on_edit));
  // The status is copied into the queued call because the reference ends with the callback. With
  // this window as the context, the call is dropped if the window is destroyed first.
  model_->on_error = [this](const status& st) {
    // Out of the cell's write: a box there would close the editor under the grid.
    QMetaObject::invokeMethod(
        this, [this, st] { failed(st); }, Qt::QueuedConnection);
  };
  grid_ = app::ui::make_grid(this, model_);
  // Tab leaves the grid for the buttons; the arrows move between cells.
  grid_->setTabKeyNavigation(false);
  layout_->addWidget(grid_, 1);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            // While quiet_ is set, code is moving the cursor. Passing such moves on would
            // overwrite current_ before reload() has looked it up again, and would call moved()
            // twice for one landing.
            if (quiet_) return;
            current_ = now.isValid() ? model_->recno_at(now.row()) : 0;
            moved(current_);
          });
  status_ = new QLabel(this);
  layout_->addWidget(status_);
  app::ui::set_background(this, ws_.boje.boja1);
}

QHBoxLayout* prozor_knjige::button_row() {
  auto* row = new QHBoxLayout;
  // Under the grid, above the status line.
  layout_->insertLayout(layout_->count() - 1, row);
  return row;
}

QPushButton* prozor_knjige::add(QHBoxLayout* row, const QString& caption,
                                std::function<void()> run) {
  return app::ui::add_button(this, row, buttons_, caption, std::move(run));
}

QPushButton* prozor_knjige::later(QHBoxLayout* row, const QString& caption) {
  QPushButton* b = add(row, caption, [] {});
  b->setEnabled(false);
  b->setToolTip(QString::fromUtf8("Ova mogućnost još nije dostupna u programu."));
  return b;
}

void prozor_knjige::add_ends(QHBoxLayout* row) {
  add(row, "vrh", [this] { vrh(); });
  add(row, "dno", [this] { dno(); });
  row->addStretch(1);
  QPushButton* x = add(row, "X", [this] { reject(); });
  x->setToolTip("Kraj");
}

// Searches the buttons made through add(), by exact caption; the book buttons are not among them.
// The first match wins, and an unknown caption gives nullptr.
QPushButton* prozor_knjige::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

QPushButton* prozor_knjige::book_button(int64_t k) const {
  return k >= 1 && k <= 4 ? books_[static_cast<size_t>(k - 1)] : nullptr;
}

bool prozor_knjige::event(QEvent* e) {
  // The first showing reads the rows too, so that a book that cannot be
  // read is told where the caller set the messages.
  if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !shown_)) {
    // The window opens with the cursor in the grid.
    if (!shown_) grid_->setFocus();
    // Set before the read, since a message shown during it can bring further events to this
    // window, which must not count as the first showing.
    shown_ = true;
    activated();
  }
  return app::ui::dialog::event(e);
}

void prozor_knjige::set_ticking(bool on) { model_->set_ticking(on); }

void prozor_knjige::activated() {
  activating();
  // The setting is a decimal: 2.7 counts as order 2, and a value that does not fit an integer as
  // 0. An order outside the list leaves no item selected.
  const int64_t order = poredak_.truncated(0).to_int64().value_or(0);
  order_->setCurrentIndex(order >= 1 && order <= order_->count() ? static_cast<int>(order) - 1
                                                                 : -1);
  colour_books();
  // A cell being typed in keeps its editor; its write reads the rows again.
  QWidget* f = focusWidget();
  if (f && f != grid_ && grid_->isAncestorOf(f))
    model_->refresh();
  else
    reload();
}

void prozor_knjige::colour_books() {
  for (int64_t k = 1; k <= 4; ++k)
    book_button(k)->setStyleSheet(k == knjiga() ? shown_book : other_book);
}

void prozor_knjige::reload() {
  const int64_t order = poredak_.truncated(0).to_int64().value_or(0);
  auto rows = redovi_knjige(ws_, opis_, knjiga(), order);
  if (!rows) {
    // Told once: closing the message activates the window, which reads again.
    if (!reload_failed_) {
      // Set before the message opens, because the activation that follows its closing calls
      // reload() again. A successful read clears it, so a later failure is told anew. After a
      // failure the old rows stay in the grid.
      reload_failed_ = true;
      failed(rows.error());
    }
    return;
  }
  reload_failed_ = false;
  // The cursor keeps its column: the rows are read again after each tick.
  const int column = grid_->currentIndex().column();
  quiet_ = true;
  model_->set_rows(std::move(*rows));
  quiet_ = false;
  // The record is found by number, not by position: if record 57 moved from row 12 to row 3, the
  // cursor lands on row 3.
  int row = model_->row_of(current_);
  land(row < 0 ? 0 : row, column);
}

void prozor_knjige::land(int row, int column) {
  if (column < 0) column = std::max(grid_->currentIndex().column(), 0);
  // An empty book ends here too, with row 0 from reload() or -1 from dno(), and moved(0) reports
  // that no record is current.
  if (row < 0 || row >= model_->rowCount()) {
    current_ = 0;
    moved(0);
    return;
  }
  quiet_ = true;
  grid_->setCurrentIndex(model_->index(row, column));
  grid_->scrollTo(model_->index(row, column));
  quiet_ = false;
  current_ = model_->recno_at(row);
  moved(current_);
}

void prozor_knjige::idi(uint32_t recno) {
  const int row = model_->row_of(recno);
  land(row < 0 ? 0 : row);
  grid_->setFocus();
}

void prozor_knjige::izaberi_knjigu(int64_t k) {
  knjiga_ = platform::decimal(k);
  // Forgetting the record makes the new book open on its first row. izaberi_poredak() keeps it, so
  // there the cursor follows the record to its new place.
  current_ = 0;
  colour_books();
  reload();
  grid_->setFocus();
}

void prozor_knjige::izaberi_poredak(int64_t p) {
  poredak_ = platform::decimal(p);
  order_->setCurrentIndex(p >= 1 && p <= order_->count() ? static_cast<int>(p) - 1 : -1);
  reload();
  grid_->setFocus();
}

void prozor_knjige::vrh() {
  land(0);
  grid_->setFocus();
}

void prozor_knjige::dno() {
  land(model_->rowCount() - 1);
  grid_->setFocus();
}

void prozor_knjige::isci() {
  trazikur search(ws_, opis_, knjiga(), zadnja_, *messages_, this);
  if (search.exec() != QDialog::Accepted || search.pogoci().empty()) return;
  const std::vector<pogodak_knjige>& hits = search.pogoci();
  int64_t broj = hits.front().broj;
  if (hits.size() > 1) {
    trazi2kur choice(ws_, hits, 1, this);
    if (choice.exec() != QDialog::Accepted) return;
    const int i = choice.i();
    // The choice counts from 1: with three hits, 2 takes hits[1], while 0 or 4 leaves the cursor
    // where it was.
    if (i < 1 || i > static_cast<int>(hits.size())) return;
    broj = hits[static_cast<size_t>(i - 1)].broj;
  }
  auto at = prvi_s_brojem(ws_, opis_, model_->rows(), broj);
  if (!at) return failed(at.error());
  idi(*at);
}

std::function<void(const QString&)> prozor_knjige::status_shower() {
  return [this](const QString& text) {
    status_->setText(text);
    // repaint() draws at once; a check that runs without returning to the event loop would
    // otherwise show its text only at the end.
    status_->repaint();
  };
}

void prozor_knjige::failed(const status& st) { app::ui::show_failure(ws_, *messages_, st); }

void prozor_knjige::mirror_messages() {
  if (data::mirrored_table* m = ws_.tables.mirrored(opis_.alias))
    app::ui::show_all(*messages_, {}, m->take_messages());
}

void prozor_knjige::tell(const platform::result<invoices::ishod_promjene>& out, uint32_t dalje) {
  if (!out) {
    failed(out.error());
  } else {
    for (const auto& p : out->poruke) {
      if (p.stop)
        messages().stop(p.tekst, p.naslov);
      else
        messages().info(p.tekst, p.naslov);
    }
  }
  mirror_messages();
  app::ui::show_all(messages(), {}, ws_.tables.promet().take_messages());
  // Read before the jump, since a record just added is not yet among the model's rows.
  reload();
  const uint32_t to = out && out->recno ? out->recno : dalje;
  // Tested here because idi() falls back to the first row; a record not shown leaves the cursor
  // where reload() put it.
  if (to && model()->row_of(to) >= 0)
    idi(to);
  else
    grid()->setFocus();
}

void prozor_knjige::upisi_kvacicu(uint32_t recno, bool selekt, bool on) {
  std::string prefix = opis_.alias;
  // toupper is undefined for negative values, hence the cast to unsigned char. Alias "kur" gives
  // the breadcrumb "KUR.selekt." or "KUR.placeno1.".
  for (char& ch : prefix) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  app::breadcrumb mrvica(ws_, prefix + (selekt ? ".selekt." : ".placeno1."));
  status st = upisi_oznaku(ws_, opis_, recno, selekt ? "selekt" : "placeno1", on);
  mirror_messages();
  if (!st.ok()) failed(st);
  // Runs after a failed write as well, so the grid is read again from the table.
  reload();
}

// Ask before deleting, while the record is still among the rows. With rows 7, 9, 4, deleting 9
// gives 4 and deleting 4 gives 9; a sole or unknown record gives 0.
uint32_t prozor_knjige::row_after_delete(uint32_t recno) const {
  const auto& rows = model()->rows();
  const int row = model()->row_of(recno);
  if (row >= 0 && row + 1 < static_cast<int>(rows.size()))
    return rows[static_cast<size_t>(row) + 1];
  if (row > 0) return rows[static_cast<size_t>(row) - 1];
  return 0;
}

}  // namespace invoices::ui
