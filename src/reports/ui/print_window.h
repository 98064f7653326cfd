// What the print windows of the trial balances share: the modal frame
// captioned "ispis" with a close button only, the period boxes bound to the
// report period, where messages and finished pages go, the place on the
// screen and the "piši" step that checks the dates, runs the report and
// opens its page.
#pragma once

#include <functional>
#include <string>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QBoxLayout;

namespace app::ui {
class date_box;
}

namespace reports::ui {

class print_window : public app::ui::dialog {
  Q_OBJECT

 public:
  // Where messages and finished reports go; the message boxes and the
  // desktop unless set (tests record instead). Each must outlive the window.
  void set_messages(app::startup_ui* m) { messages_ = m; }
  void set_viewer(app::opener* v) { viewer_ = v; }

  // The period boxes, for tests.
  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }

 protected:
  print_window(app::workspace& ws, QWidget* parent);

  // The row "od:" … "do:" with the two period boxes.
  QBoxLayout* period_row();
  // "piši": takes the typed dates into the period, runs `report` and opens
  // the page it names with the viewer `korpr`. False, with the message
  // shown, when a date is wrong or the page was not written; a date box
  // left empty then shows the date the open period was given.
  bool print(const std::function<platform::result<std::string>()>& report,
             const platform::decimal& korpr);

  void showEvent(QShowEvent* e) override;

  app::startup_ui& messages() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }

  app::workspace& ws_;

 private:
  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::startup_ui* messages_ = nullptr;
  app::opener* viewer_ = nullptr;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
};

}  // namespace reports::ui
