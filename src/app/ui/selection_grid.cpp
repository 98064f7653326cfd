/*
 * Shows an app::selection as a table of ticks and writes each change straight back into its rows.
 * The model holds a reference, not a copy: setData, tick_all and tick_prefix change the same
 * `dali` flags that data() reads for the check box and the row colour, and emit dataChanged so
 * that the views repaint. selection_view sets a table up for keyboard use, and selection_panel and
 * add_ticked_list put buttons beneath it. The rows themselves must not be added or removed while a
 * model shows them, since it sends no signals for that.
 */
#include "app/ui/selection_grid.h"

#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/qt_text.h"

namespace app::ui {

namespace {

// The space bar ticks the current row whichever of its cells is current: a
// click on a label makes that cell current, and the tick cell alone takes
// the key by itself.
class space_ticks : public QObject {
 public:
  explicit space_ticks(QTableView* grid) : QObject(grid), grid_(grid) {}

  // Returning false lets the event go on to the grid, so every key but a plain space on a cell
  // outside the tick column works as usual.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Space || k->modifiers() != Qt::NoModifier) return false;
    const QModelIndex now = grid_->currentIndex();
    if (!now.isValid() || now.column() == 0) return false;
    const QModelIndex tick = now.siblingAtColumn(0);
    const bool on = tick.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Goes through the model's setData, so the flag and the repaint are handled in one place, as
    // for a mouse click.
    grid_->model()->setData(tick, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // True stops the key here, so the table does not add its own handling of the space bar.
    return true;
  }

 private:
  QTableView* grid_;
};

}  // namespace

// The filter is a child of the grid and is deleted with it, so its pointer to the grid needs no
// separate care.
void tick_with_space(QTableView* grid) { grid->installEventFilter(new space_ticks(grid)); }

selection_model::selection_model(app::selection& s, QString column, QObject* parent,
                                 bool code_column)
    : QAbstractTableModel(parent), s_(s), column_(std::move(column)), code_column_(code_column) {}

void selection_model::tick_all(bool on) {
  for (auto& r : s_.rows) r.dali = on;
  // Without rows the last index would be asked for at row -1, which is no valid index, so nothing
  // is signalled.
  if (!s_.rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A code shorter than the prefix does not match: "32" takes "32" and "3211" but not "3". An empty
// prefix matches every row, and rows that do not match keep their tick.
void selection_model::tick_prefix(const std::string& prefix, bool on) {
  for (auto& r : s_.rows)
    if (r.code.compare(0, prefix.size(), prefix) == 0) r.dali = on;
  if (!s_.rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int selection_model::first_ticked() const {
  for (size_t i = 0; i < s_.rows.size(); ++i)
    if (s_.rows[i].dali) return static_cast<int>(i);
  return -1;
}

// A table is flat: Qt also asks for the children of a cell, and the answer there must be 0.
int selection_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(s_.rows.size());
}

int selection_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : code_column_ ? 3 : 2;
}

QVariant selection_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const app::selection_row& r = s_.rows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::CheckStateRole:
      // The empty value for the other columns keeps check boxes out of them.
      if (index.column() == 0) return r.dali ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::DisplayRole:
      // With a code column the order is tick 0, code 1, label 2; without one, column 1 is the
      // label and falls through to the next test.
      if (code_column_ && index.column() == 1) return q(r.code);
      if (index.column() == columnCount() - 1) return q(r.ime);
      return {};
    case Qt::BackgroundRole:
      // The column is not looked at, so the colour covers the whole row.
      return r.dali ? QColor(222, 255, 222) : QColor(Qt::white);
    default:
      return {};
  }
}

QVariant selection_model::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return QString(" ?");
  // A code column, section 1 of three, gets an empty caption; the base class would number it.
  return section == columnCount() - 1 ? column_ : QString();
}

Qt::ItemFlags selection_model::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without this flag the delegate would draw the tick but not let the user change it.
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool selection_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  // Only Qt::Checked ticks the row. A caller must pass a Qt::CheckState: a plain true converts to
  // 1, which is Qt::PartiallyChecked, and would untick it.
  s_.rows[static_cast<size_t>(index.row())].dali =
      static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  // The whole row changes colour with its tick.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

QTableView* selection_view(selection_model* model, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setModel(model);
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The ticks still work, as a check box is toggled without opening an editor.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control, as everywhere in a dialog; the arrows
  // move in the list and the space bar ticks.
  grid->setTabKeyNavigation(false);
  tick_with_space(grid);
  // The tick and the code as wide as they need, the label the rest.
  for (int c = 0; c + 1 < model->columnCount(); ++c)
    grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  grid->horizontalHeader()->setStretchLastSection(true);
  // A current row from the start lets the arrows and the space bar work as soon as the grid has
  // the focus.
  if (model->rowCount() > 0) grid->setCurrentIndex(model->index(0, 0));
  return grid;
}

selection_panel::selection_panel(app::selection& s, const QString& title, const QString& column,
                                 QWidget* parent)
    : QGroupBox(title, parent) {
  auto* layout = new QVBoxLayout(this);
  model_ = new selection_model(s, column, this);
  grid_ = selection_view(model_, this);
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  oznaci_ = new QPushButton(QString::fromUtf8("označi sve"), this);
  makni_ = new QPushButton("makni sve oznake", this);
  for (auto* b : {oznaci_, makni_}) {
    // Inside a dialog a push button is auto-default unless told otherwise, and would then become
    // the button Enter presses by taking the focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(oznaci_, &QPushButton::clicked, this, [this] { model_->tick_all(true); });
  connect(makni_, &QPushButton::clicked, this, [this] {
    model_->tick_all(false);
    if (model_->rowCount() > 0) {
      grid_->setCurrentIndex(model_->index(0, 0));
      grid_->scrollToTop();
    }
  });
}

ticked_list add_ticked_list(QWidget* parent, QVBoxLayout* layout, app::selection& s,
                            const QString& column, std::function<void()> upisi) {
  ticked_list list{};
  list.model = new selection_model(s, column, parent);
  list.grid = selection_view(list.model, parent);
  // The stretch gives the grid all the spare height, and the row of buttons keeps its own.
  layout->addWidget(list.grid, 1);
  auto* row = new QHBoxLayout;
  list.upisi = add_button(parent, row, QString::fromUtf8("upiši"), std::move(upisi));
  // The lambdas copy `list`, a few pointers, because the local is gone by the time of a click; the
  // model and the grid belong to `parent`.
  add_button(parent, row, QString::fromUtf8("označi sve"), [list] { tick_all(list, true); });
  add_button(parent, row, QString::fromUtf8("odznači sve"), [list] { tick_all(list, false); });
  row->addStretch(1);
  layout->addLayout(row);
  return list;
}

void tick_all(const ticked_list& list, bool on) {
  list.model->tick_all(on);
  if (list.model->rowCount() > 0) list.grid->setCurrentIndex(list.model->index(0, 0));
  // The click left the focus on the button; back in the grid, the space bar acts on the first row
  // at once.
  list.grid->setFocus();
}

}  // namespace app::ui
