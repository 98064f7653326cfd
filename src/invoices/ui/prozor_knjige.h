// The frame both invoice book windows share: the book buttons "1" to "4"
// beside "tip knjige:" (the book shown in orange), the list of orders, the
// grid of the book shown in the order chosen, the empty status line that
// the checks of the book fill, the rows of buttons, "vrh", "dno" and "X"
// (also Esc), and the search by number or date.
//
// The book shown and the order are settings (`korvrstakur`, `korporkur` of
// the incoming book), so they stay as chosen after the window closes. The
// rows are read again each time the window becomes active, so they follow
// whatever a window opened from here changed; scrolling reads only the
// records shown. A book window derives from this, gives its columns and
// buttons, and works on the current record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/entry/promjena_kur.h"
#include "ledger/trazi.h"
#include "platform/date.h"
#include "platform/decimal.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace app::ui {
class message_ui;
class tick_model;
}  // namespace app::ui

namespace invoices::ui {

class prozor_knjige : public app::ui::dialog {
  Q_OBJECT

 public:
  ~prozor_knjige() override;

  // Where the window's messages go; message boxes unless set (tests record
  // instead). It must outlive the window.
  void set_messages(app::startup_ui* ui);
  // Where the prints go; the desktop unless set (tests record instead). It
  // must outlive the window.
  void set_viewer(app::opener* v);
  // Where the questions go; the dialogs unless set (tests answer instead).
  // It must outlive the window.
  void set_confirmer(app::confirmer* c);
  // The date of the statements of open items (`datumios`, "datum IOS:"),
  // which both books share for the run; the window keeps its own, today,
  // when none is given. It must outlive the window.
  void set_datum_ios(platform::date* d) { datum_ios_ = d ? d : &vlastiti_datum_ios_; }
  // The partner picker's option "naziv+oib" / "naziv+iban" of the entry
  // windows (`komizboroibiban`, 1 the OIB, 2 the IBAN), which the entry
  // windows of both books share for the run; the window keeps its own, the
  // OIB, when none is given. It must outlive the window.
  void set_komizboroibiban(int* k) { komizboroibiban_ = k ? k : &vlastiti_komizboroibiban_; }

  // The actions of the frame.
  void izaberi_knjigu(int64_t knjiga);  // a book button
  void izaberi_poredak(int64_t poredak);
  void vrh();
  void dno();
  void isci();  // "traži"
  // Goes to a record of the rows (the first row when it is not one).
  void idi(uint32_t recno);

  // What the window shows, for tests.
  uint32_t current_recno() const { return current_; }
  int64_t knjiga() const;
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const;
  QPushButton* button(const QString& caption) const;
  QPushButton* book_button(int64_t knjiga) const;
  QComboBox* poredak() const { return order_; }
  QLabel* status_line() const { return status_; }

 protected:
  // `knjiga` and `poredak` are the settings that hold the book shown and
  // the order; `zadnja` the last search by number or date, shared with the
  // voucher list's. All must outlive the window.
  prozor_knjige(app::workspace& ws, const opis_knjige& o, platform::decimal& knjiga,
                platform::decimal& poredak, ledger::pretraga& zadnja, QWidget* parent);

  // Builds the frame around the grid of `columns`; `ticks` maps a column to
  // the logical field it shows as a tick box, which `on_tick` writes; a
  // typed cell goes to `on_edit`. Call once, from the derived constructor.
  using tick_fn = std::function<platform::status(uint32_t recno, int column, bool on)>;
  void build(std::vector<app::ui::grid_column> columns, std::unordered_map<int, int> ticks,
             tick_fn on_tick, app::ui::record_grid_model::edit_fn on_edit);
  // A row of buttons under the grid, and a button in it. A button whose
  // action belongs to a later part of the program is shown disabled.
  QHBoxLayout* button_row();
  QPushButton* add(QHBoxLayout* row, const QString& caption, std::function<void()> run);
  QPushButton* later(QHBoxLayout* row, const QString& caption);
  // The last row: "vrh", "dno" and "X".
  void add_ends(QHBoxLayout* row);

  // Off: the tick columns show their ticks but cannot be changed.
  void set_ticking(bool on);

  // Reads the rows again, staying on the current record when the book still
  // shows it, else on the first.
  void reload();
  // The window became active again (it opened, or a window opened from it
  // closed), just before the rows are read again.
  virtual void activating() {}
  // The grid's current record changed to `recno` (0: none).
  virtual void moved(uint32_t recno) {}

  app::startup_ui& messages() { return *messages_; }
  // The messages set in place of the window's own boxes; nullptr for none.
  // A window opened over this one takes them, or shows its own boxes over
  // itself.
  app::startup_ui* set_messages_of() const;
  app::opener& viewer() { return *viewer_; }
  // Sets the status line and shows it at once, for a check that runs.
  std::function<void(const QString&)> status_shower();
  void failed(const platform::status& st);
  // Shows what the mirror could not write to the shared table (network
  // mode), once each.
  void mirror_messages();
  // Shows what a change of the list left (promjena_kur.h) and goes to the
  // row it names, else to `dalje`.
  void tell(const platform::result<invoices::ishod_promjene>& out, uint32_t dalje = 0);
  // The row that becomes current once `recno` is deleted: the one below it,
  // the one above at the end of the book.
  uint32_t row_after_delete(uint32_t recno) const;
  app::confirmer& confirmer() { return *confirmer_; }
  // A tick clicked in the grid: the mark `selekt` or the paid tick
  // `placeno1` written through the mirror, then the rows read again so
  // that the payment columns and their colours follow.
  void upisi_kvacicu(uint32_t recno, bool selekt, bool on);

  bool event(QEvent* e) override;

  app::workspace& ws_;
  const opis_knjige& opis_;
  platform::date vlastiti_datum_ios_;
  platform::date* datum_ios_ = &vlastiti_datum_ios_;
  int vlastiti_komizboroibiban_ = 1;
  int* komizboroibiban_ = &vlastiti_komizboroibiban_;

 private:
  void activated();
  void colour_books();
  // Makes row `row` current, in `column` (-1: the cursor's column).
  void land(int row, int column = -1);

  platform::decimal& knjiga_;
  platform::decimal& poredak_;
  ledger::pretraga& zadnja_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  app::startup_ui* messages_ = nullptr;
  std::unique_ptr<app::opener> desktop_;
  app::opener* viewer_ = nullptr;
  std::unique_ptr<app::confirmer> dialogs_;
  app::confirmer* confirmer_ = nullptr;
  uint32_t current_ = 0;
  bool quiet_ = false;
  bool shown_ = false;
  bool reload_failed_ = false;

  QVBoxLayout* layout_ = nullptr;
  std::vector<QPushButton*> books_;
  QComboBox* order_ = nullptr;
  app::ui::tick_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* status_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace invoices::ui
