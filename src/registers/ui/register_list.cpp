/*
 * Keeps a register's list window in step with its table: rows() of the derived window gives record
 * numbers, the model shows them, and current_ names the record the window stands on. Reloads look
 * current_ up again among the new rows, while moved() updates it when the grid's current cell
 * changes. quiet_ marks the moves the code makes itself, so that they reach neither arrived() nor
 * the log. A derived constructor calls use_model before add_grid, and add_grid before the first
 * reload, because each step uses the pointer set by the one before.
 */
#include "registers/ui/register_list.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "platform/dbf/view.h"
#include "registers/code_entry.h"
#include "registers/ui/trazi2.h"

namespace registers::ui {

namespace dbf = platform::dbf;
using platform::status;

register_list::register_list(app::workspace& ws, pojmovi* zadnji, setup s, QWidget* parent)
    : app::ui::dialog(parent),
      setup_(std::move(s)),
      boxes_(std::make_unique<app::ui::message_ui>(this)),
      questions_(std::make_unique<app::ui::dialog_confirmer>(this, ws)),
      desktop_(std::make_unique<app::ui::desktop_opener>(this)),
      ws_(ws),
      zadnji_(zadnji ? zadnji : &own_terms_),
      messages_(boxes_.get()),
      confirmer_(questions_.get()),
      viewer_(desktop_.get()) {
  setWindowTitle(setup_.title);
  setModal(true);
  if (setup_.min_max) setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // confirmer_ is read when the question is asked, so a confirmer set later through set_confirmer
  // answers this one too.
  yes_no_ = [this](const std::string& question) { return confirmer_->da_ne(question); };
}

// Defined here because the header only forward-declares the classes its unique_ptr members hold,
// and deleting them needs the full types.
register_list::~register_list() = default;

void register_list::set_messages(app::startup_ui* ui) { messages_ = ui ? ui : boxes_.get(); }
void register_list::set_confirmer(app::confirmer* c) { confirmer_ = c ? c : questions_.get(); }
void register_list::set_viewer(app::opener* o) { viewer_ = o ? o : desktop_.get(); }
// An empty function leaves the present question in place, whereas null in the setters above brings
// back the window's own object.
void register_list::set_yes_no(std::function<bool(const std::string&)> ask) {
  if (ask) yes_no_ = std::move(ask);
}

// Buttons that add_button put into another group are not in buttons_ and are not found here.
QPushButton* register_list::button(const QString& caption) const {
  for (auto* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void register_list::use_model(app::ui::record_grid_model* m) {
  model_ = m;
  edit_in_place(true);
  model_->on_error = [this](const status& st) { later(st); };
}

void register_list::edit_in_place(bool on) {
  if (!on) return model_->set_editor({});
  model_->set_editor([this](uint32_t recno, int column, const QString& text) {
    return edit(recno, column, text);
  });
}

QTableView* register_list::add_grid(QBoxLayout* into) {
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  into->addWidget(grid_, 1);
  // A view gets a new selection model with each setModel, so giving the grid another model would
  // need this connection made again.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) { moved(now, before); });
  return grid_;
}

QPushButton* register_list::add_button(QBoxLayout* row, const QString& caption,
                                       std::function<void()> run,
                                       std::vector<QPushButton*>* group) {
  auto* b = new QPushButton(caption, this);
  // Push buttons in a dialog are auto-default, and Enter pressed in the grid could then click one
  // of them.
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [run] { run(); });
  row->addWidget(b);
  (group ? group : &buttons_)->push_back(b);
  return b;
}

QPushButton* register_list::add_close(QBoxLayout* row) {
  QPushButton* x = add_button(row, "X", [this] { done(QDialog::Rejected); });
  x->setToolTip("Kraj");
  return x;
}

platform::result<std::vector<uint32_t>> register_list::rows_in_order(std::string_view order) const {
  dbf::view v(ws_.tables.get(setup_.table.alias));
  (void)v.set_order(order);
  return v.recnos();
}

// With rows 5, 9, 12 and current_ 9, the window stays on 9; if 9 is gone, it falls back to row 0
// and current_ becomes 5. When rows() fails, the old rows and current_ stay as they were.
bool register_list::reload_rows() {
  auto recnos = rows();
  if (!recnos) {
    failed(recnos.error());
    return false;
  }
  // Read before the rows are replaced, which can lose the current index. Without a current index
  // column() is -1, and the first column is used.
  const int column = std::max(grid_->currentIndex().column(), 0);
  quiet_ = true;
  model_->set_rows(std::move(*recnos));
  int row = past_end_ ? -1 : model_->row_of(current_);
  if (row < 0 && !past_end_ && model_->rowCount() > 0) row = 0;
  current_ = model_->recno_at(row);
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column));
  } else if (setup_.clear_when_none) {
    grid_->selectionModel()->clear();
  }
  // moved() runs only when the grid's current index changes, so the highlight is set here for
  // reloads that leave the index alone.
  model_->set_highlight(current_);
  quiet_ = false;
  return true;
}

// current_ is set and past_end_ cleared before the reload, which then looks for `recno`. A record
// that is not among the rows leaves the window on the first one.
void register_list::go_to(uint32_t recno, int column) {
  current_ = recno;
  past_end_ = false;
  reload();
  int row = model_->row_of(recno);
  if (row >= 0 && column >= 0) {
    quiet_ = true;
    grid_->setCurrentIndex(model_->index(row, column));
    quiet_ = false;
  }
  grid_->setFocus();
}

bool register_list::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return app::ui::dialog::event(e);
}

// after_failure_ is used up by one activation, which takes only the rows; the next one works out
// the sums again.
void register_list::activated() {
  if (failure_open_) return;
  if (after_failure_) {
    after_failure_ = false;
  } else {
    sums();
  }
  refresh_rows();
  grid_->setFocus();
}

// A cell's editor is a widget inside the grid, so focus below the grid, but not on the grid
// itself, means a cell is being typed in.
bool register_list::editing() const {
  QWidget* f = QApplication::focusWidget();
  return f && f != grid_ && grid_->isAncestorOf(f);
}

void register_list::refresh_rows() {
  // A cell being typed in keeps its editor: the rows are taken again once
  // it is written.
  if (editing())
    model_->refresh();
  else
    reload();
}

void register_list::moved(const QModelIndex& now, const QModelIndex& before) {
  const uint32_t to = now.isValid() ? model_->recno_at(now.row()) : 0;
  // Taken before current_ is overwritten below. With current_ 7 and no previous row, landing on 7
  // gives from = 7 and no log line when from_current is set; otherwise from = 0 and the move is
  // logged.
  const uint32_t none = setup_.from_current ? current_ : 0;
  const uint32_t from = before.isValid() ? model_->recno_at(before.row()) : none;
  current_ = to;
  model_->set_highlight(to);
  if (quiet_) return;
  past_end_ = false;
  // Runs before the check below, so it is also called when only the column changed or no record is
  // current.
  arrived();
  if (to == 0 || to == from) return;
  std::string code, name;
  // The log keeps the way through the register; a lost line stops nothing.
  if (current_record(code, name)) (void)setup_.log(ws_, setup_.moved_action, code, name);
}

// On false both strings are left untouched.
bool register_list::current_record(std::string& code, std::string& name) const {
  if (current_ == 0) return false;
  auto r = ws_.tables.get(setup_.table.alias)->read(current_);
  if (!r || (r->deleted() && !setup_.deleted_current)) return false;
  code = r->text(setup_.table.code);
  name = r->text(setup_.table.name);
  return true;
}

void register_list::change_code(uint32_t recno, const std::string& stari, const std::string& novi) {
  app::breadcrumb mrvica(ws_);
  if (setup_.change_step) mrvica(setup_.change_step);
  const registers::korak_zamjene step = registers::zamjena_unosa(stari, novi, setup_.exact_codes);
  if (step == registers::korak_zamjene::nista) return model_->refresh();
  // A "no" writes nothing; the refresh drops the typed code and shows the record's own again.
  if (step == registers::korak_zamjene::uz_pitanje &&
      !yes_no_(registers::pitanje_zamjene(stari, novi)))
    return model_->refresh();
  auto z = setup_.zamjena(ws_, recno, stari, novi);
  if (!z)
    failed(z.error());
  else
    app::ui::show_all(*messages_, z->poruke);
  // Done after a failed change as well, so that the window shows what the tables hold either way.
  sums();
  reload();
}

// If the check for postings itself fails, nothing is deleted. With rows 5, 9, 12, deleting 9 moves
// to 12 and deleting 12 moves back to 9; the neighbour is looked up before the delete, while the
// row is still in the model.
void register_list::delete_current(const platform::result<bool>& posted, const std::string& refusal,
                                   const std::string& question,
                                   const std::function<status()>& remove) {
  if (!posted) return failed(posted.error());
  if (*posted) return messages_->info(refusal, "");
  if (confirmer_->stopu(question) != app::pot_da) return;
  const int row = model_->row_of(current_);
  uint32_t next = model_->recno_at(row + 1);
  if (next == 0) next = model_->recno_at(row - 1);
  if (auto st = remove(); !st.ok()) {
    failed(st);
    return reload();
  }
  go_to(next);
}

// Turns the list's 1-based row into an index: row 3 gives 2. A single hit is taken without opening
// the list.
std::optional<size_t> register_list::choose(const std::vector<std::string>& texts) {
  if (texts.empty()) return std::nullopt;
  if (texts.size() == 1) return 0;
  trazi2 list(texts, 1, this);
  if (list.exec() != QDialog::Accepted) return std::nullopt;
  const int i = list.i();
  if (i < 1 || i > static_cast<int>(texts.size())) return std::nullopt;
  return static_cast<size_t>(i - 1);
}

void register_list::failed(const status& st) {
  failure_open_ = true;
  app::ui::show_failure(ws_, *messages_, st, message_title());
  failure_open_ = false;
  after_failure_ = true;
}

// The status is captured by value because the caller's may be gone when the timer fires; with the
// window as context, the call is dropped if the window is destroyed first.
void register_list::later(const status& st) {
  // Out of the cell's write: a message box there would close the editor
  // under the grid.
  QTimer::singleShot(0, this, [this, st] { failed(st); });
}

}  // namespace registers::ui
