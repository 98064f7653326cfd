// What the list windows of the registers (the chart of accounts, the
// partners, units and budget positions) share: a grid over the register's
// records through a record_grid_model, edited in place; rows of buttons;
// the messages, questions and viewer that tests replace; the rows taken
// again each time the window becomes active; the current record and the
// activity-log line when the user moves to another; the delete of the
// current record after its checks and question; the code change typed
// into the code cell; and the choice among several search hits.
//
// Each window keeps what is its own: its columns and the logic functions
// behind its cells, its buttons and keys, its sums and its other actions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/status.h"
#include "registers/code_change.h"
#include "registers/records.h"
#include "registers/ui/support.h"

class QBoxLayout;
class QModelIndex;
class QPushButton;
class QTableView;

namespace app::ui {
class dialog_confirmer;
class desktop_opener;
class message_ui;
class record_grid_model;
}  // namespace app::ui

namespace registers::ui {

class register_list : public app::ui::dialog {
  Q_OBJECT

 public:
  ~register_list() override;

  // Where messages, questions and finished lists go; message boxes, the
  // question dialogs and the desktop unless set (tests record instead).
  // Each must outlive the window.
  void set_messages(app::startup_ui* ui);
  void set_confirmer(app::confirmer* c);
  void set_viewer(app::opener* o);
  // The question before a code change, answered yes or no (a message box
  // with No preselected unless set).
  void set_yes_no(std::function<bool(const std::string& question)> ask);

  // What the window shows, for tests.
  uint32_t current_recno() const { return current_; }
  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }
  // The first button with the caption.
  QPushButton* button(const QString& caption) const;

 protected:
  using log_fn = platform::status (*)(const app::workspace& ws, std::string_view action,
                                      std::string_view code, std::string_view name);
  using zamjena_fn = platform::result<detail::zamjena_sifre> (*)(app::workspace& ws, uint32_t recno,
                                                                 std::string_view stari,
                                                                 std::string_view novi);

  // How a window differs from the others in what they share.
  struct setup {
    QString title;
    detail::register_table table;
    // The log line of a move to another record ("KPL.Grid") and the
    // register's log function that writes it.
    const char* moved_action = "";
    log_fn log = nullptr;
    bool min_max = true;  // minimise and maximise boxes
    // The current record may be a deleted one (a view of deleted records).
    bool deleted_current = false;
    // A move from no row counts as a move from the current record, so that
    // landing on it again writes no log line.
    bool from_current = false;
    // Nothing current: the grid's selection is cleared too.
    bool clear_when_none = false;
    // The code change of the code cell; its breadcrumb (nullptr: none) and
    // whether blanks before a code make it another code.
    zamjena_fn zamjena = nullptr;
    const char* change_step = nullptr;
    bool exact_codes = false;
  };

  // The register must be open. `zadnji` holds the last search terms of the
  // registers for the whole run (nullptr: the window keeps its own); it
  // must outlive the window. The window builds its grid and buttons in its
  // own constructor and then takes its rows.
  register_list(app::workspace& ws, pojmovi* zadnji, setup s, QWidget* parent);

  // The grid's model, owned by the window: its edits go to `edit`, its
  // errors to `later`.
  void use_model(app::ui::record_grid_model* m);
  // Whether the cells can be typed in (through `edit`).
  void edit_in_place(bool on);
  // The grid, added to `into` with all the room there is.
  QTableView* add_grid(QBoxLayout* into);
  // A button added to `row` that runs `run`; into `group` (the window's
  // buttons unless given).
  QPushButton* add_button(QBoxLayout* row, const QString& caption, std::function<void()> run,
                          std::vector<QPushButton*>* group = nullptr);
  // "X", which closes the window.
  QPushButton* add_close(QBoxLayout* row);

  // The rows of the register in the window's order.
  virtual platform::result<std::vector<uint32_t>> rows() = 0;
  platform::result<std::vector<uint32_t>> rows_in_order(std::string_view order) const;
  // Takes the rows again and stands on the current record, the first when
  // it is gone (none after a search that chose none: `past_end_`). False,
  // the failure shown, when the rows could not be read.
  bool reload_rows();
  virtual void reload() { (void)reload_rows(); }
  // Takes the rows again and moves to `recno`, in `column` when given.
  void go_to(uint32_t recno, int column = -1);

  // Each time the window becomes active: the sums, then the rows (a cell
  // being typed in keeps its editor: the rows shown are read again), and
  // the focus to the grid.
  virtual void activated();
  virtual void sums() {}
  bool editing() const;
  void refresh_rows();

  // After a move to another row, before its log line.
  virtual void arrived() {}
  // The current record's code and name; false when there is none.
  bool current_record(std::string& code, std::string& name) const;

  // A typed cell of record `recno`.
  virtual platform::status edit(uint32_t recno, int column, const QString& text) = 0;
  // The code change of `setup::zamjena`, asked first unless the record had
  // no code; then the sums and the rows again.
  void change_code(uint32_t recno, const std::string& stari, const std::string& novi);

  // "novi" of a register whose new-record dialog takes a proposed code and
  // a name: `Dialog` (ws, code, "", messages, window) opens with `code`
  // (its failure shown instead), and the window moves to the record the
  // dialog added, in `column`.
  template <class Dialog>
  void add_new(const platform::result<std::string>& code, int column) {
    if (!code) return failed(code.error());
    Dialog dialog(ws_, *code, "", *messages_, this);
    if (dialog.exec() != QDialog::Accepted || dialog.dodan() == 0) return;
    go_to(dialog.dodan(), column);
  }

  // Deletes the current record with `remove` once `posted` said no
  // postings name it (else `refusal`) and the user answered `question`
  // "Da"; the window then stands on the next record, or the one before when
  // it was the last.
  void delete_current(const platform::result<bool>& posted, const std::string& refusal,
                      const std::string& question, const std::function<platform::status()>& remove);

  // The hit to move to: the only one, or the one the user chooses in the
  // list `trazi2`; nullptr when the list is closed choosing none.
  template <class Hit>
  const Hit* choose_hit(const std::vector<Hit>& hits) {
    std::vector<std::string> texts;
    for (const auto& h : hits) texts.push_back(h.tekst);
    auto i = choose(texts);
    return i ? &hits[*i] : nullptr;
  }

  // A failed step, shown under `message_title`; `later` once the step that
  // failed (a cell's write) is over.
  virtual std::string message_title() const { return {}; }
  void failed(const platform::status& st);
  void later(const platform::status& st);

  bool event(QEvent* e) override;

 private:
  void moved(const QModelIndex& now, const QModelIndex& before);
  std::optional<size_t> choose(const std::vector<std::string>& texts);

  // Made before the places below that point into them.
  setup setup_;
  pojmovi own_terms_;
  std::unique_ptr<app::ui::message_ui> boxes_;
  std::unique_ptr<app::ui::dialog_confirmer> questions_;
  std::unique_ptr<app::ui::desktop_opener> desktop_;

 protected:
  app::workspace& ws_;
  pojmovi* zadnji_;
  app::startup_ui* messages_;
  app::confirmer* confirmer_;
  app::opener* viewer_;
  std::function<bool(const std::string&)> yes_no_;

  uint32_t current_ = 0;  // `brojreda`
  bool quiet_ = false;
  // A failure message is open, or has just closed: the activation its
  // closing brings must not work out the sums again and show it anew.
  bool failure_open_ = false;
  bool after_failure_ = false;
  bool past_end_ = false;  // nothing is current though there are rows
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace registers::ui
