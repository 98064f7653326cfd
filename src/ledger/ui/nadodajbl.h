// "nadodaj blagajnu": the period "od:" / "do:" of a cash-desk takeover
// (bound to the program's working period, which keeps what is typed) and
// "OK", which takes the cash desk's unposted documents of the period into
// the open voucher (ledger/nadodajbl.h) and closes the window, whether or
// not anything was taken. The close box and Esc close it without reading
// or writing anything.
#pragma once

#include "app/startup.h"
#include "app/ui/bound_controls.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/nadodajbl.h"

class QPushButton;

namespace ledger::ui {

class nadodajbl : public app::ui::dialog {
  Q_OBJECT

 public:
  // `u` gives the cash desk and the open voucher; the period is the
  // workspace's.
  nadodajbl(app::workspace& ws, nadodaj_blagajnu u, app::startup_ui& messages,
            QWidget* parent = nullptr);

  QPushButton* ok() const { return ok_; }
  app::ui::date_box* od() const { return od_; }
  app::ui::date_box* do_() const { return do__; }

  // "OK": false, the window staying open, when a date box holds no date.
  bool preuzmi();

 private:
  app::workspace& ws_;
  nadodaj_blagajnu u_;
  app::startup_ui& messages_;
  app::ui::date_box* od_ = nullptr;
  app::ui::date_box* do__ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace ledger::ui
