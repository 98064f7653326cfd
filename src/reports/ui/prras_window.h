// The frame the PR-RAS and S-PR-RAS windows share: the table rules
// (`korcrte`) and a viewer setting, which these pages do not follow (they
// draw every rule and open in the desktop's program for HTML pages), the
// statement period ("PERIOD", "od:", "do:") bound to `datodp` and
// `datdop`, a button for each section of the statement, which computes it,
// writes its page and opens it (reports/prras.h), the button that writes
// every section into the workbook "Prorac" (reports/prras_workbook.h),
// optionally a status line that shows that run's progress, and "X", which
// closes the window as Esc does.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "platform/process.h"
#include "reports/prras.h"
#include "reports/prras_workbook.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace app::ui {
class date_box;
}

namespace reports::ui {

// What one of the windows is.
struct prras_window_kind {
  const char* title;
  std::span<const prras_section> sections;
  // The workbook button: its caption and its run.
  const char* workbook_caption;
  sve_ishod (*workbook)(app::workspace& ws, const sve_tools& tools);
  // A status line, with its caption until the workbook run writes into it
  // (nullptr: none).
  const char* status_caption = nullptr;
  // The comparative sections save the settings before they compute.
  bool comparative_saves_settings = false;
};

class prras_window : public app::ui::dialog {
 public:
  // `viewer_setting` is the window's viewer option; it must outlive the
  // window.
  prras_window(app::workspace& ws, const prras_window_kind& kind, platform::decimal& viewer_setting,
               QWidget* parent);

  // A section button, in AOP order: true when its page was written and
  // handed to the desktop.
  bool section(size_t i);
  // The workbook button: true when the workbook was saved.
  bool workbook();

  // Where messages and finished pages go; the message boxes and the
  // desktop unless set (tests record instead). Each must outlive the window.
  void set_messages(app::startup_ui* m) { messages_ = m; }
  void set_viewer(app::opener* v) { viewer_ = v; }
  // The question before a file is replaced, and where LibreOffice is
  // looked for (a legacy template); the dialogs and the search path unless
  // set.
  void set_confirmer(app::confirmer* c) { confirm_ = c; }
  void set_programs(platform::programs* p) { programs_ = p; }

  // The controls, for tests.
  app::ui::date_box* datodp() const { return datodp_; }
  app::ui::date_box* datdop() const { return datdop_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QPushButton* section_button(size_t i) const { return sections_.at(i); }
  QPushButton* workbook_button() const { return workbook_; }
  QLabel* status_line() const { return status_; }
  QPushButton* gumb_x() const { return x_; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  app::startup_ui& messages() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }
  bool dates_taken();

  app::workspace& ws_;
  prras_window_kind kind_;
  app::ui::date_box* datodp_ = nullptr;
  app::ui::date_box* datdop_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  std::vector<QPushButton*> sections_;
  QPushButton* workbook_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* x_ = nullptr;

  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::ui::dialog_confirmer questions_{this, ws_};
  platform::system_programs system_programs_;
  app::startup_ui* messages_ = nullptr;
  app::opener* viewer_ = nullptr;
  app::confirmer* confirm_ = nullptr;
  platform::programs* programs_ = nullptr;
};

}  // namespace reports::ui
