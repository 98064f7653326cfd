// The print window of the payment cover sheet "prilog 1", captioned "ispis": the
// category of the orders `korprilog1` ("plaća", "jubilarne, smjenski i
// slično", "tekući izdaci") and the viewer `korpr_kprilog1`. "piši" writes
// "prilog1.html" for the orders the orders window shows and opens it; the
// window stays open. The close box (and Esc) closes it; the settings are
// not saved here.
#pragma once

#include <string>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"

class QButtonGroup;

namespace payments::ui {

class kprilog1 : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // The orders window's view: batch `tip`, only its marked orders when
  // `samo_oznaceni`. `messages` and `viewer` must outlive the dialog.
  kprilog1(app::workspace& ws, std::string tip, bool samo_oznaceni, app::startup_ui& messages,
           app::opener& viewer, QWidget* parent = nullptr);

  // "piši". True when the page was written.
  bool ispis();
  QButtonGroup* vrsta() const { return vrsta_; }

 private:
  std::string tip_;
  bool samo_oznaceni_;
  QButtonGroup* vrsta_ = nullptr;
};

}  // namespace payments::ui
