// The PR-RAS window `prras`, captioned "PR-RAS": the table rules
// (`korcrte`) and the viewer (`korpr_prras`), which these pages do not
// follow (they draw every rule and open in the desktop's program for HTML
// pages), the statement period ("PERIOD", "od:", "do:") bound to `datodp`
// and `datdop`, a button for each section of the statement, which computes
// it, writes its page and opens it (reports/prras.h), "sve", which writes
// every section into the workbook "Prorac" and saves it in the folder the
// user picks (reports/prras_workbook.h), and "X", which closes the window
// as Esc does. The window saves nothing of its own.
#pragma once

#include <array>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "platform/process.h"

class QButtonGroup;
class QPushButton;

namespace app::ui {
class date_box;
}

namespace reports::ui {

class prras : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit prras(app::workspace& ws, QWidget* parent = nullptr);

  // A section button, 0 to 4 in AOP order: true when its page was written
  // and handed to the desktop.
  bool section(size_t i);
  // "sve": true when the workbook was saved.
  bool sve_all();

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
  QPushButton* section_button(size_t i) const { return sections_[i]; }
  QPushButton* sve() const { return sve_; }
  QPushButton* gumb_x() const { return x_; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  app::startup_ui& messages() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }
  bool dates_taken();

  app::workspace& ws_;
  app::ui::date_box* datodp_ = nullptr;
  app::ui::date_box* datdop_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  std::array<QPushButton*, 5> sections_{};
  QPushButton* sve_ = nullptr;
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
