// What the two search windows of the posting window share, "otvorene
// stavke" (ktraziotv.h) and "neplaćeni ulazni/izlazni računi"
// (invoices/ui/ktraziufa1.h): a work table of rows the user ticks, the row
// of the document and date the new lines take, the order box, the grid of
// ticks and typed cells, the row "označi sve", "ispis", "upiši", "X" under
// it, and the checks before either opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "ledger/ui/register3.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QShowEvent;
class QTableView;

namespace app::ui {
class tick_model;
}

namespace ledger::ui {

class prozor_trazenja : public app::ui::dialog {
  Q_OBJECT

 public:
  ~prozor_trazenja() override;

  QTableView* grid() const { return grid_; }
  QPushButton* button(const QString& caption) const;
  QComboBox* order_box() const { return order_; }

  // "upiši": writes the lines and closes; false when it could not.
  virtual bool upisi() = 0;

 protected:
  prozor_trazenja(app::workspace& ws, std::shared_ptr<platform::dbf::table> radna,
                  app::startup_ui& messages, app::opener& viewer, QWidget* parent);

  // The top row: "po dokumentu:" over `naziv`, "datum:" over `datum` (the
  // mouse wheel moves it a day); the window adds what follows it.
  QHBoxLayout* red_dokumenta(std::string& naziv, platform::date& datum);
  // The order box of `poreci`, added to `row`.
  void dodaj_poredak(QHBoxLayout* row, const std::vector<std::string>& poreci);

  using tick_fn = std::function<platform::status(uint32_t recno, int column, bool on)>;
  using edit_fn = std::function<platform::status(uint32_t recno, int column, const QString&)>;
  // The grid over `columns`, column 0 the tick of field `mark` (`on_tick`
  // writes it), typed cells written by `edit` and their failures shown
  // once the cell's write is over; under it the row of `odznaci` (the
  // caption that unticks all), "ispis", "upiši" and "X".
  void postavi_mrezu(QBoxLayout* layout, std::vector<app::ui::grid_column> columns, int mark,
                     tick_fn on_tick, edit_fn edit, const QString& odznaci);
  // After a tick of all the rows shown: the failure, or the grid again from
  // its first row.
  void oznaceno_sve(const platform::status& st, bool prazno);

  // The first showing of the window: its rows.
  virtual void prvi_prikaz() = 0;
  virtual void mark_all(bool on) = 0;
  virtual void print() = 0;
  void failed(const platform::status& st);

  // A row's colour, light green while the field `mark` is ticked.
  static std::function<QColor(const platform::dbf::record_view&)> oznaceni(int mark);
  // The amount of `field`, "1.234,56".
  static std::function<QString(const platform::dbf::record_view&)> iznos(const char* field);

  void showEvent(QShowEvent* e) override;

  app::workspace& ws_;
  std::shared_ptr<platform::dbf::table> radna_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  app::ui::tick_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QComboBox* order_ = nullptr;

 private:
  bool opened_ = false;
  std::vector<QPushButton*> buttons_;
};

// What both windows check first: the lock message for a locked voucher, or
// the failure of its next order key, and false; else true with the next
// order key in `erbe`.
bool moze_upis(app::workspace& ws, const kontekst_prometa& k, app::startup_ui& messages,
               platform::decimal& erbe);

}  // namespace ledger::ui
