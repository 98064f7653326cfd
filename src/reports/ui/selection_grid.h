// The grids of the report selections (units, budget positions): one row
// per choice, a tick " ?" and the label, ticked rows on light green. The
// ticks are those of the selection the main menu built in the workspace;
// the grid changes them there and nothing else, so "piši" reads what the
// user sees.
#pragma once

#include <QAbstractTableModel>
#include <QGroupBox>

#include "app/selections.h"

class QPushButton;
class QTableView;

namespace reports::ui {

class selection_model : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `s` must outlive the model; `column` heads the labels ("jedinica").
  selection_model(app::selection& s, QString column, QObject* parent = nullptr);

  // Every row ticked, or none.
  void tick_all(bool on);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  app::selection& s_;
  QString column_;
};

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

}  // namespace reports::ui
