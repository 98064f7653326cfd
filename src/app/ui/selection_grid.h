// The grids of the report selections (units, budget positions, accounts):
// one row per choice, a tick " ?", the code where the list shows it apart
// and the label, ticked rows on light green. The ticks are those of the
// selection the main menu built in the workspace; the grid changes them
// there and nothing else, so "piši" reads what the user sees.
#pragma once

#include <QAbstractTableModel>
#include <QGroupBox>

#include <functional>

#include "app/selections.h"

class QPushButton;
class QTableView;
class QVBoxLayout;

namespace app::ui {

class selection_model : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `s` must outlive the model; `column` heads the labels ("jedinica").
  // With `code_column` the codes stand in a column of their own before the
  // labels (the accounts: number, then name), both without a caption.
  selection_model(app::selection& s, QString column, QObject* parent = nullptr,
                  bool code_column = false);

  // Every row ticked, or none.
  void tick_all(bool on);
  // The rows whose code begins with `prefix` ticked or unticked.
  void tick_prefix(const std::string& prefix, bool on);
  // The first ticked row; -1 when none is.
  int first_ticked() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  app::selection& s_;
  QString column_;
  bool code_column_;
};

// The space bar ticks the current row of `grid` (its first column holds
// the tick) whichever of its cells is current.
void tick_with_space(QTableView* grid);

// The grid of a selection: whole rows, one at a time, the tick taken with
// the space bar, the first row current.
QTableView* selection_view(selection_model* model, QWidget* parent);

// The grid under its label with the buttons "označi sve" and "makni sve
// oznake"; the second also goes back to the first row.
class selection_panel : public QGroupBox {
 public:
  selection_panel(app::selection& s, const QString& title, const QString& column, QWidget* parent);

  QTableView* grid() const { return grid_; }
  selection_model* model() const { return model_; }
  QPushButton* oznaci_sve() const { return oznaci_; }
  QPushButton* makni_sve() const { return makni_; }

 private:
  selection_model* model_;
  QTableView* grid_;
  QPushButton* oznaci_;
  QPushButton* makni_;
};

// The list of a run's choices ticked row by row, with "upiši", "označi
// sve" and "odznači sve" beneath it, added to `layout` of `parent`: the
// windows that write one invoice per ticked row. "označi sve" and
// "odznači sve" tick every row or none and put the focus on the first.
struct ticked_list {
  selection_model* model;
  QTableView* grid;
  QPushButton* upisi;  // runs `upisi`
};
ticked_list add_ticked_list(QWidget* parent, QVBoxLayout* layout, app::selection& s,
                            const QString& column, std::function<void()> upisi);
// What "označi sve" (true) and "odznači sve" (false) do.
void tick_all(const ticked_list& list, bool on);

}  // namespace app::ui
