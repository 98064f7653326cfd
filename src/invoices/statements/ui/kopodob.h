// The partner list windows of the statements of open items and the
// reminders, three twins over the rows of `iis`:
//   `kopodob` (the incoming book's "IOS"): suppliers, "valuta do:",
//     "najmanji iznos:", "datum IOS:", "napomena na dnu IOS:", "piši" and a
//     status line that follows the print;
//   `kopokup` (the outgoing book's "IOS"): customers, "stanje na dan:",
//     "najmanji saldo:", the same two boxes, "izvod otvorenih stavki";
//   `kopo` "ispis opomena" (the outgoing book's "opomene"): customers,
//     "stanje na dan:", "najmanji saldo:", "opomena v.1" and "opomena v.2",
//     the print's progress in the title.
// The grid: the tick, the partner and its amount, which can be typed over;
// ticked rows pink. "označi sve" ticks every row, "makni sve oznake" /
// "odznači sve" none. Leaving the threshold box with a changed value ticks
// again by it; leaving the date box with a changed date works every amount
// out again and ticks by the threshold (izvodi.h). The output program is
// `korpr_kopo`. Printing leaves the window open; its close box (or Esc)
// closes it.
#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "app/ui/print_dialog.h"
#include "invoices/statements/izvodi.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace app::ui {
class date_box;
}  // namespace app::ui

namespace invoices::ui {

class iis_model : public QAbstractTableModel {
  Q_OBJECT

 public:
  iis_model(std::vector<iis_redak>& rows, QString amount_header, QObject* parent = nullptr);

  void tick_all(bool on);
  void changed_all();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::vector<iis_redak>& rows_;
  QString amount_header_;
};

class kopodob : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // "datum IOS:" shows and sets `datum_ios` (`datumios`), which both
  // books' windows share for the run; it must outlive the window.
  kopodob(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, vrsta_izvoda v,
          std::vector<iis_redak> rows, size_t current, platform::date& datum_ios,
          QWidget* parent = nullptr);

  // The print buttons: the statements, or reminders of version 1 or 2.
  bool pisi(int verzija = 1);
  // What leaving the boxes does, for the window and its tests.
  void date_left();
  void threshold_left();
  void oznaci_sve(bool on);

  const std::vector<iis_redak>& rows() const { return rows_; }
  app::ui::date_box* date() const { return date_; }
  QLineEdit* threshold() const { return threshold_; }
  QTableView* grid() const { return grid_; }
  QLabel* status_line() const { return status_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void go_to(size_t row);

  vrsta_izvoda vrsta_;
  std::vector<iis_redak> rows_;
  platform::date& datum_ios_;
  iis_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  app::ui::date_box* date_ = nullptr;
  QLineEdit* threshold_ = nullptr;
  QLabel* status_ = nullptr;
  platform::date date_at_entry_;
  platform::decimal threshold_at_entry_;
};

// Opens the window of `v` over the rows of its calling book, with the
// run's `datumios`.
void otvori_iis(QWidget* parent, app::workspace& ws, vrsta_izvoda v, std::vector<iis_redak> rows,
                size_t current, platform::date& datum_ios);

}  // namespace invoices::ui
