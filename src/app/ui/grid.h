// The grids of the list windows: a table of records (the rows a logic
// function chose, in its order) shown through columns that read fields or
// values computed for the row.
//
// The model fetches a record only when its row is shown, so a list of a
// million postings costs a vector of record numbers, not a million reads.
// Edits go to a callback the window routes to its logic function; the
// model never writes a table itself.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/status.h"

namespace app::ui {

struct grid_column {
  QString header;
  // The text of the cell; by default the field `field` as text.
  std::string field;
  std::function<QString(const platform::dbf::record_view&)> text;
  bool editable = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  int width = 0;  // in characters; 0: as the view decides
  // The cell's background for the row; none (an invalid colour, or no
  // function) leaves the view's own.
  std::function<QColor(const platform::dbf::record_view&)> background;
  // The cell takes an amount: its editor accepts only what an amount can be
  // (amount_input.h).
  bool amount = false;
};

class record_grid_model : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Writes one typed cell: the window's logic function. An error keeps the
  // old value and is shown by the window (on_error). The function writes
  // only the cell's field, over the record as the file holds it, so a
  // change another user or program made to another field stays; a cell
  // whose own value another user or program changed since the grid showed
  // it to the editor is refused before the function is called (the value
  // now stored shows instead).
  using edit_fn = std::function<platform::status(uint32_t recno, int column, const QString& text)>;

  record_grid_model(std::shared_ptr<platform::dbf::table> t, std::vector<grid_column> columns,
                    QObject* parent = nullptr);

  // The rows, as record numbers in the order to show them.
  void set_rows(std::vector<uint32_t> recnos);
  const std::vector<uint32_t>& rows() const { return rows_; }
  const std::vector<grid_column>& columns() const { return columns_; }
  uint32_t recno_at(int row) const;
  int row_of(uint32_t recno) const;
  void set_editor(edit_fn f) { edit_ = std::move(f); }
  void set_highlight(uint32_t recno);
  // Reads the shown rows again (after writes).
  void refresh();
  // Shows the rows of `t` from now on: the same table opened again (after a
  // restore); the rows are emptied until set again.
  void set_table(std::shared_ptr<platform::dbf::table> t);
  std::function<void(const platform::status&)> on_error;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::shared_ptr<platform::dbf::table> table_;
  std::vector<grid_column> columns_;
  std::vector<int> fields_;
  std::vector<uint32_t> rows_;
  edit_fn edit_;
  uint32_t highlight_ = 0;
  // The cell an editor last took its value from, and that value.
  struct shown_cell {
    uint32_t recno = 0;
    int column = -1;
    QString value;
  };
  mutable shown_cell shown_;
  // The text of column `column` for a record's bytes.
  QString cell_text(const platform::dbf::record_view& r, int column) const;
  // Refused (data/as_read.h) when the file no longer holds `shown_.value`
  // in the cell the editor took it from.
  platform::status still_shown(uint32_t recno, int column) const;
};

// A table view set up as the list windows show their grids: whole rows
// selected, one at a time, no grid editing unless a column allows it, the
// amount columns taking only amounts, one line of text a row, the columns
// fitted to what they show when the grid is first shown (fit_columns).
QTableView* make_grid(QWidget* parent, record_grid_model* model);

// Fits the columns of `view` to what they show: each at least as wide as
// its header (a header is never broken inside a word) and as the texts of
// the rows in sight, up to `most_chars` characters (a long description is
// elided, not allowed to push the other columns out of sight); a width the
// window gave a column is the least it gets (the view's default width is
// no one's choice), and an amount column has room for millions
// (amount_room). Then the grid is scrolled to its first column, so that
// the account, unit, partner, document and date are in view.
// `fit_when_shown` does it once, when the view is first shown with its
// rows.
void fit_columns(QTableView* view, int most_chars = 36);
void fit_when_shown(QTableView* view, int most_chars = 36);

// The columns of `view` share its width by what they show: fitted first as
// fit_columns does (up to `most_chars`), then the room left over goes to
// the text columns in proportion to their widths, or, when they do not all
// fit, the widest text columns give way down to `least_chars` characters
// (never below their header), so that every column stays in view and no
// move along a row scrolls the first ones away. Amount columns keep their
// room. `share_width_always` does it when the view is first shown and
// again whenever it changes size (the window maximised, the screen
// changed).
void share_width(QTableView* view, int most_chars = 60, int least_chars = 8);
void share_width_always(QTableView* view, int most_chars = 60, int least_chars = 8);

// Makes the row of record `recno` current in `view` (over `model`), in the
// column that was current, and scrolls it into sight; then reads the shown
// rows again. Returns `recno`, or 0 when no row shows it (nothing moves).
uint32_t go_to_record(QTableView* view, record_grid_model* model, uint32_t recno);

// The record of the current row of `view` over `model`; 0 when no row is
// current.
uint32_t current_record(const QTableView* view, const record_grid_model* model);

// Shows `rows` in `view` over `model` and keeps a row current: that of
// record `keep`, or when 0 of the record that was current, in the column
// that was current (`first_column` when none was); the first row when the
// record is no longer among them. An empty list leaves no row current.
void show_rows(QTableView* view, record_grid_model* model, std::vector<uint32_t> rows,
               uint32_t keep, int first_column);

}  // namespace app::ui
