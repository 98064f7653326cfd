/*
 * Shows the records of a dbf table in a Qt table view, hands typed cells to an edit callback, and
 * sizes the view's columns. The model keeps only record numbers and reads a record when the view
 * asks for a cell. data() remembers the text an editor starts from, and setData() compares it with
 * the file before the callback may write. The width helpers run from event filters and put their
 * work off with a zero timer, so that the layout settles first. The functions at the end move the
 * cursor by record number, which still means the same record after the rows change.
 */
#include "app/ui/grid.h"

#include <algorithm>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include "app/ui/amount_input.h"
#include "data/as_read.h"
#include "platform/dbf/view.h"

namespace app::ui {

namespace dbf = platform::dbf;

record_grid_model::record_grid_model(std::shared_ptr<dbf::table> t,
                                     std::vector<grid_column> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(t)), columns_(std::move(columns)) {
  // fields_ runs parallel to columns_, with -1 for a column that names no field. The lookup goes
  // through table_ because `t` has already been moved from.
  for (const auto& c : columns_)
    fields_.push_back(c.field.empty() ? -1 : table_->fields().find(c.field));
}

void record_grid_model::set_table(std::shared_ptr<dbf::table> t) {
  beginResetModel();
  table_ = std::move(t);
  // Another table may keep the same field at another position, so the numbers are looked up
  // afresh. The rows go too, as record numbers mean nothing in a different table; the grid is
  // empty until set_rows is called.
  fields_.clear();
  for (const auto& c : columns_)
    fields_.push_back(c.field.empty() ? -1 : table_->fields().find(c.field));
  rows_.clear();
  endResetModel();
}

void record_grid_model::set_rows(std::vector<uint32_t> recnos) {
  beginResetModel();
  rows_ = std::move(recnos);
  endResetModel();
}

// 0 stands for "no record"; record numbers start at 1.
uint32_t record_grid_model::recno_at(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)] : 0;
}

// A linear search that gives the first match, or -1.
int record_grid_model::row_of(uint32_t recno) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == recno) return static_cast<int>(i);
  return -1;
}

void record_grid_model::set_highlight(uint32_t recno) {
  // Both rows are repainted, the one losing the colour and the one gaining it, so the old row is
  // looked up before highlight_ is replaced. A `recno` of 0 just clears the highlight.
  int old = row_of(highlight_);
  highlight_ = recno;
  if (old >= 0) emit dataChanged(index(old, 0), index(old, columnCount() - 1));
  int now = row_of(recno);
  if (now >= 0) emit dataChanged(index(now, 0), index(now, columnCount() - 1));
}

void record_grid_model::refresh() {
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int record_grid_model::rowCount(const QModelIndex& parent) const {
  // A valid parent asks for rows beneath a cell, and a table has none there.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int record_grid_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant record_grid_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto& c = columns_[static_cast<size_t>(index.column())];
  if (role == Qt::TextAlignmentRole) return static_cast<int>(c.align);
  if (role == Qt::BackgroundRole) {
    // The highlight wins over the column's own background. The test for 0 keeps a row without a
    // record from matching when nothing is highlighted.
    if (recno_at(index.row()) == highlight_ && highlight_ != 0)
      return QBrush(QColor(0xCC, 0xFF, 0xCC));
    if (!c.background) return {};
    auto r = table_->peek(recno_at(index.row()));
    QColor colour = r ? c.background(*r) : QColor();
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  auto r = table_->peek(recno_at(index.row()));
  // A record that cannot be read shows as a question mark and leaves shown_ untouched.
  if (!r) return QString("?");
  QString text = cell_text(*r, index.column());
  // An editor opening over the cell: what it starts from is what the user saw.
  if (role == Qt::EditRole) shown_ = {recno_at(index.row()), index.column(), text};
  return text;
}

QString record_grid_model::cell_text(const dbf::record_view& r, int column) const {
  const auto& c = columns_[static_cast<size_t>(column)];
  // A column's own text function comes before its field.
  if (c.text) return c.text(r);
  int f = fields_[static_cast<size_t>(column)];
  return f < 0 ? QString() : QString::fromStdString(r.text(f));
}

platform::status record_grid_model::still_shown(uint32_t recno, int column) const {
  // Only the cell last asked for with EditRole is remembered; a write to any other cell passes
  // unchecked.
  if (shown_.recno != recno || shown_.column != column) return {};
  // Appended by another open since this one last looked.
  if (recno > table_->count())
    if (auto st = table_->refresh(); !st.ok()) return st;
  // The file name without folder and extension: "data/abc.dbf" gives "abc". Without a slash, npos
  // + 1 wraps to 0 and the whole name is kept.
  const std::string alias = [&] {
    std::string name = table_->path();
    name = name.substr(name.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
  }();
  // Still beyond the end after the refresh, the record is no longer there, which counts as
  // changed.
  if (recno < 1 || recno > table_->count()) return data::changed_since_read(alias, recno);
  // Straight from the file, past the copy the open keeps.
  std::string bytes(static_cast<size_t>(table_->record_length()), '\0');
  if (auto st = table_->read_records(recno, 1, bytes.data()); !st.ok()) return st;
  const dbf::record_view now(&table_->fields(), bytes.data(), recno);
  // The displayed texts are compared, so a change in another column, or one that looks the same in
  // this cell, does not stop the write.
  if (cell_text(now, column) == shown_.value) return {};
  return data::changed_since_read(alias, recno);
}

QVariant record_grid_model::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < static_cast<int>(columns_.size()))
    return columns_[static_cast<size_t>(section)].header;
  return {};
}

Qt::ItemFlags record_grid_model::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Without an edit callback the grid is read-only, whatever its columns say.
  if (index.isValid() && columns_[static_cast<size_t>(index.column())].editable && edit_)
    f |= Qt::ItemIsEditable;
  return f;
}

bool record_grid_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !edit_) return false;
  const uint32_t recno = recno_at(index.row());
  platform::status st = still_shown(recno, index.column());
  // Cleared whatever the outcome, so that a later write to this cell is not measured against an
  // old text.
  shown_ = {};
  if (!st.ok()) {
    // The value stored now shows in place of the one typed over.
    (void)table_->refresh();
    if (on_error) on_error(st);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return false;
  }
  st = edit_(recno, index.column(), value.toString());
  if (!st.ok()) {
    if (on_error) on_error(st);
    return false;
  }
  // The whole row is announced, since a column with a text function may depend on the field just
  // written.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

QTableView* make_grid(QWidget* parent, record_grid_model* model) {
  auto* v = new QTableView(parent);
  // The view does not take ownership of the model, which has to outlive its use here.
  v->setModel(model);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
  v->verticalHeader()->hide();
  v->horizontalHeader()->setStretchLastSection(true);
  v->setWordWrap(false);
  for (size_t i = 0; i < model->columns().size(); ++i)
    if (model->columns()[i].amount) amount_column(v, static_cast<int>(i));
  fit_when_shown(v);
  return v;
}

void fit_columns(QTableView* view, int most_chars) {
  QHeaderView* h = view->horizontalHeader();
  QAbstractItemModel* m = view->model();
  if (!m) return;
  const int most = view->fontMetrics().averageCharWidth() * most_chars;
  const bool stretch = h->stretchLastSection();
  // A stretched last column would report the room it fills, not a width of its own, so stretching
  // is off while the columns are measured.
  h->setStretchLastSection(false);
  for (int c = 0; c < m->columnCount(); ++c) {
    if (h->isSectionHidden(c)) continue;
    // Through the base class: the table view's own override is protected.
    const int content = std::min(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c), most);
    // A width the window set is the least the column gets; the view's
    // default width is no choice of anyone's.
    int given = h->sectionSize(c) == h->defaultSectionSize() ? 0 : h->sectionSize(c);
    if (is_amount_column(view, c)) given = std::max(given, amount_room(view));
    // Only the content is capped: with a limit of 300, content of 420 counts as 300, but a set
    // width of 350 still wins.
    h->resizeSection(c, std::max({given, h->sectionSizeHint(c), content}));
  }
  h->setStretchLastSection(stretch);
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

namespace {

// Fits the columns at the first show, once the layout has given the view
// its size and the window its rows.
class fit_on_show : public QObject {
 public:
  // The view is the parent, so the filter goes with it if it is never shown.
  fit_on_show(QTableView* view, int most_chars) : QObject(view), most_chars_(most_chars) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* view = static_cast<QTableView*>(watched);
      // Removed at once, so later shows leave the widths alone.
      view->removeEventFilter(this);
      const int most = most_chars_;
      // The limit is copied because this object may be gone when the timer fires; with the view as
      // context, the call is dropped if the view is destroyed first.
      QTimer::singleShot(0, view, [view, most] { fit_columns(view, most); });
      // Not a plain delete, as the object is still running its own eventFilter.
      deleteLater();
    }
    return false;
  }

 private:
  int most_chars_;
};

}  // namespace

void share_width(QTableView* view, int most_chars, int least_chars) {
  QHeaderView* h = view->horizontalHeader();
  QAbstractItemModel* m = view->model();
  if (!m) return;
  // Switched off before the fit, which puts back the setting it finds; the widths summed below are
  // then real ones. Amount columns keep their fitted width, and only the text columns give or
  // take.
  h->setStretchLastSection(false);
  fit_columns(view, most_chars);
  std::vector<int> text;  // the visible columns that give and take room
  int total = 0;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (h->isSectionHidden(c)) continue;
    total += h->sectionSize(c);
    if (!is_amount_column(view, c)) text.push_back(c);
  }
  const int room = view->viewport()->width();
  // Before the first layout the viewport may have no width to share.
  if (text.empty() || room <= 0 || total == room) return;
  const int step = std::max(1, view->fontMetrics().averageCharWidth());
  auto floor_of = [&](int c) { return std::max(h->sectionSizeHint(c), step * least_chars); };
  // A text column with little in it yet (the partner of a new line) gets
  // its least width first, where there is room.
  for (int c : text) {
    // When the columns are already too wide, room - total is negative and nothing is raised. A
    // column of 50 with a least width of 80 and 20 to spare grows to 70.
    const int raise = std::min(floor_of(c) - h->sectionSize(c), room - total);
    if (raise <= 0) continue;
    h->resizeSection(c, h->sectionSize(c) + raise);
    total += raise;
  }
  // Spare room is split in proportion to width, and the last column takes what rounding leaves: 50
  // spare over widths of 100 and 300 gives 12 and 38.
  if (total < room) {
    int text_total = 0;
    for (int c : text) text_total += h->sectionSize(c);
    int left = room - total;
    for (size_t i = 0; i < text.size(); ++i) {
      const int c = text[i];
      const int more = i + 1 == text.size()
                           ? left
                           : static_cast<int>(static_cast<long long>(room - total) *
                                              h->sectionSize(c) / std::max(text_total, 1));
      h->resizeSection(c, h->sectionSize(c) + more);
      left -= more;
    }
  } else if (total > room) {
    // The widest text column gives a character at a time until all fit or
    // none can give more.
    int over = total - room;
    while (over > 0) {
      int widest = -1;
      for (int c : text)
        if (h->sectionSize(c) > floor_of(c) &&
            (widest < 0 || h->sectionSize(c) > h->sectionSize(widest)))
          widest = c;
      // Every text column is at its least width; the view scrolls sideways for the rest.
      if (widest < 0) break;
      // At least 1 each round, so the loop ends. With a step of 7 and 10 too many, a wide column
      // gives 7, then the widest gives 3.
      const int give = std::min({step, over, h->sectionSize(widest) - floor_of(widest)});
      h->resizeSection(widest, h->sectionSize(widest) - give);
      over -= give;
    }
  }
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

namespace {

class share_on_resize : public QObject {
 public:
  share_on_resize(QTableView* view, int most_chars, int least_chars)
      : QObject(view), most_(most_chars), least_(least_chars) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
      // The filter sits on the viewport, whose parent is the table view.
      auto* view = qobject_cast<QTableView*>(watched->parent());
      if (view && !pending_) {
        // A burst of resize events ends in one sharing; the flag is cleared before the work, so a
        // resize the work itself causes can queue another.
        pending_ = true;
        QTimer::singleShot(0, this, [this, view] {
          pending_ = false;
          share_width(view, most_, least_);
        });
      }
    }
    return false;
  }

 private:
  int most_, least_;
  bool pending_ = false;
};

}  // namespace

void share_width_always(QTableView* view, int most_chars, int least_chars) {
  // The viewport's size is the room the columns share.
  view->viewport()->installEventFilter(new share_on_resize(view, most_chars, least_chars));
}

void fit_when_shown(QTableView* view, int most_chars) {
  view->installEventFilter(new fit_on_show(view, most_chars));
}

uint32_t go_to_record(QTableView* view, record_grid_model* model, uint32_t recno) {
  const int row = model->row_of(recno);
  if (row >= 0) {
    // With no current cell the column is -1, which becomes the first column.
    const int column = std::max(view->currentIndex().column(), 0);
    view->setCurrentIndex(model->index(row, column));
    view->scrollTo(model->index(row, column));
  }
  // Repaints even when the record is not among the rows; the caller learns that from the 0
  // returned.
  model->refresh();
  return row >= 0 ? recno : 0;
}

uint32_t current_record(const QTableView* view, const record_grid_model* model) {
  const QModelIndex i = view->currentIndex();
  return i.isValid() ? model->recno_at(i.row()) : 0;
}

void show_rows(QTableView* view, record_grid_model* model, std::vector<uint32_t> rows,
               uint32_t keep, int first_column) {
  // Record and column are read before set_rows, because the model's reset clears the current cell.
  const uint32_t was = keep ? keep : current_record(view, model);
  const int column = view->currentIndex().isValid() ? view->currentIndex().column() : first_column;
  model->set_rows(std::move(rows));
  if (model->rows().empty()) return;
  const int row = was ? model->row_of(was) : -1;
  // A record no longer among the rows puts the cursor on the first one, in the same column.
  view->setCurrentIndex(model->index(row < 0 ? 0 : row, column));
}

}  // namespace app::ui
