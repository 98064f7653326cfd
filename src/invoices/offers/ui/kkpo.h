// The list print "ponude" of the offer list: the period "od:" "do:" (the
// earliest and the latest offer date to start with), the table rules and
// the viewer of `korpr_kkpo`; "piši" writes "popis_ponuda.html" and opens
// it, and the window stays open until its close box.
#pragma once

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

namespace app::ui {
class date_box;
}

namespace invoices::ui {

class kkpo : public app::ui::print_dialog {
  Q_OBJECT

 public:
  kkpo(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
       QWidget* parent = nullptr);

  // "piši": false when nothing was written (the failure shown).
  bool pisi();

 private:
  app::ui::date_box* od_ = nullptr;
  app::ui::date_box* do_ = nullptr;
};

}  // namespace invoices::ui
