// The S-PR-RAS window `sprras`, captioned "ispis": the table rules
// (`korcrte`) and the viewer (`korpr_sprras`), which the pages do not
// follow (they draw every rule and open in the desktop's program for HTML
// pages), the statement period ("PERIOD", "od:", "do:") bound to `datodp`
// and `datdop`, a button for each of the three sections, which computes
// it, writes its page and opens it (reports/prras.h), "ispisi", which
// writes every section into sheet 10 of the workbook "Prorac" and saves it
// in the folder the user picks (reports/prras_workbook.h), the status line
// of "ispisi" and "X", which closes the window as Esc does. The first two
// section buttons save the settings before they compute; the third does
// not.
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
class QLabel;
class QPushButton;

namespace app::ui {
class date_box;
}

namespace reports::ui {

class sprras : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit sprras(app::workspace& ws, QWidget* parent = nullptr);

  // A section button, 0 to 2 in AOP order: true when its page was written
  // and handed to the desktop.
  bool section(size_t i);
  // "ispisi": true when the workbook was saved.
  bool ispisi_all();

  // Where messages and finished pages go; the message boxes and the
  // desktop unless set (tests record instead). Each must outlive the window.
  void set_messages(app::startup_ui* m) { messages_ = m; }
  void set_viewer(app::opener* v) { viewer_ = v; }
  void set_confirmer(app::confirmer* c) { confirm_ = c; }
  void set_programs(platform::programs* p) { programs_ = p; }

  // The controls, for tests.
  app::ui::date_box* datodp() const { return datodp_; }
  app::ui::date_box* datdop() const { return datdop_; }
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QPushButton* section_button(size_t i) const { return sections_[i]; }
  QPushButton* ispisi() const { return ispisi_; }
  QPushButton* gumb_x() const { return x_; }
  QLabel* status_line() const { return label3_; }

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
  std::array<QPushButton*, 3> sections_{};
  QPushButton* ispisi_ = nullptr;
  QPushButton* x_ = nullptr;
  QLabel* label3_ = nullptr;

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
