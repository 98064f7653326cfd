// The settings window `difo`, captioned "postavke": twenty pages whose
// controls edit the settings record in place, the colours, the users and
// the counter-posting tables.
//
// There is no OK or Cancel. A value is in force as soon as its control is
// left; closing the window, however it is closed, writes the settings file
// (when the organisation has a name). Table rows and colours are written as
// they are edited.
//
// The controls come from the table of settings::difo_controls(): the window
// makes one widget per row and moves values through the table's functions,
// so this file holds no knowledge of single settings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "settings/azp.h"
#include "settings/difo_opomena.h"
#include "settings/difo_pages.h"
#include "settings/ui/difo_dialogs.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace app::ui {
class record_grid_model;
struct grid_column;
}  // namespace app::ui

namespace settings::ui {

class difo : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit difo(app::workspace& ws, QWidget* parent = nullptr);
  ~difo() override;

  // Whether the window may open: when the settings password is set it is
  // asked first, and a wrong or cancelled answer keeps the window shut
  // ("pogrešna lozinka" for a wrong one).
  static bool admit(app::workspace& ws, difo_dialogs& dialogs);

  // Where the window's boxes and questions go; the program's own unless set
  // (tests answer through their own so that no box waits for a click).
  void set_dialogs(difo_dialogs* d) { dialogs_ = d; }
  void set_confirmer(app::confirmer* c) { confirmer_ = c; }
  // Where the cash-box check's page is opened; the desktop unless set.
  void set_opener(app::opener* o) { opener_ = o; }
  // The messages of the opening-balance and closing vouchers.
  void set_messages(app::startup_ui* m) { messages_ = m; }

  // For tests: the page frame, and the widget of the `nth` control of that
  // name (setting, memo, colour, action or table); the grids' own buttons
  // are named "<table>.novi", "<table>.briši", "<table>.izbor", "vod.promjeni".
  QTabWidget* pages() const { return pages_; }
  // The names of the pages, beside them: every page in view, the current one
  // chosen; choosing one shows its page.
  QListWidget* page_list() const { return page_list_; }
  QWidget* control(std::string_view name, int nth = 0) const;
  QTableView* grid(std::string_view table) const;
  QLabel* account_name() const { return account_name_; }

  // Takes every box into the record, as leaving it does.
  void commit_all();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void done(int r) override;

 private:
  struct bound {
    const difo_control* c = nullptr;
    QWidget* widget = nullptr;
    QButtonGroup* options = nullptr;
    QWidget* line = nullptr;  // what is hidden with the control
    QLabel* label = nullptr;  // its caption, where it has one apart
  };
  struct table_grid {
    std::string alias;
    QTableView* view = nullptr;
    app::ui::record_grid_model* model = nullptr;
    int last_column = 0;
  };

  difo_dialogs& dialogs();
  app::confirmer& confirmer();
  app::startup_ui& messages();
  void shown(const platform::status& st);

  // The frame and the pages (difo.cpp).
  QWidget* build_page(int page);
  void activated();
  void page_changed(int index);
  void paint_backgrounds();

  // The generic controls (difo_bindings.cpp).
  void build_controls(QGridLayout* grid, const std::vector<const difo_control*>& rows);
  QWidget* make_control(const difo_control& c, size_t index);
  // `texts`: the reminder texts the memos show, read once for all controls.
  void refresh(const bound& b, const platform::result<opomena_tekst>& texts);
  void refresh_all(const QWidget* except = nullptr);
  void take_text(const bound& b);
  void take_memo(const bound& b);
  void choose_path(const bound& b);
  void choose_colour(const bound& b);
  void run_action(const std::string& action);

  // The grids (difo_grids.cpp).
  // A refusal of what was typed is told; any other failure is reported.
  void told(const platform::status& st);
  // The grid of `alias` on `page`, cells written by `editor`.
  table_grid& add_grid(QWidget* page, QVBoxLayout* layout, const std::string& alias,
                       std::shared_ptr<platform::dbf::table> table,
                       std::vector<app::ui::grid_column> columns,
                       std::function<platform::status(uint32_t, int, const QString&)> editor);
  // A button under a grid, named "<alias>.<caption>".
  QPushButton* grid_button(QWidget* page, QHBoxLayout* row, const std::string& alias,
                           const char* caption, const std::function<void()>& run);
  QWidget* make_grid(const difo_control& c);
  QWidget* make_pr_grid(const std::string& alias);
  QWidget* make_vod_grid();
  QWidget* make_programi_grid(const difo_control& c);
  void reload(table_grid& g, uint32_t select = 0);
  table_grid* grid_of(std::string_view alias);
  uint32_t current_recno(const table_grid& g) const;
  void pr_new(const std::string& alias);
  void pr_delete(const std::string& alias);
  void pr_pick(const std::string& alias);
  void vod_new();
  void vod_change();
  void vod_delete();
  void show_account_name();

  // The buttons (difo_actions.cpp).
  void change_korfina();
  void apply_scheme(const std::string& name);
  void build_voucher(int pstip);

  // The tools (difo_alati.cpp): the reviews, the stick copies and the
  // cash-box check of "alati", the backup and restore of "sigurnost".
  void alati(const std::string& action);
  void stick(bool natrag);
  void cash_box_check();
  void server_backup();
  void server_restore();
  void tell(const poruka_servisa& p);
  // After the tables were opened again, the grids show the new ones.
  void tables_reopened();
  void programi_new();
  void programi_delete();

  app::workspace& ws_;
  difo_dialogs* dialogs_ = nullptr;
  app::confirmer* confirmer_ = nullptr;
  app::opener* opener_ = nullptr;
  // The amount of the searches of "alati", kept while the window is open.
  platform::decimal duguje_;
  std::unique_ptr<difo_dialogs> own_dialogs_;
  std::unique_ptr<app::confirmer> own_confirmer_;
  app::startup_ui* messages_ = nullptr;
  std::unique_ptr<app::startup_ui> own_messages_;
  QTabWidget* pages_ = nullptr;
  QListWidget* page_list_ = nullptr;
  std::vector<QWidget*> page_widgets_;
  std::vector<bound> bound_;
  std::vector<std::unique_ptr<table_grid>> grids_;
  std::multimap<std::string, QWidget*, std::less<>> named_;
  QLabel* account_name_ = nullptr;
  int page_ = 0;
  bool taking_ = false;
  bool closed_ = false;
};

}  // namespace settings::ui
