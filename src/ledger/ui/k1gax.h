// The turnover window of the marked partners, captioned with the firm's
// name and " stanje": the table rules (`korcrte`), the viewer
// (`korpr_vst1`), the period "od:" and "do:" (the working period, so what
// is typed here stays for the windows opened later) and "piši", which
// writes "gax.html" and opens it. F10 presses "piši" (Enter after the last
// box moves to it); Esc, like the close box, closes the window.
#pragma once

#include "app/ui/print_dialog.h"

class QPushButton;

namespace app::ui {
class date_box;
}

namespace ledger::ui {

class k1gax : public app::ui::print_dialog {
  Q_OBJECT

 public:
  k1gax(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
        QWidget* parent = nullptr);

  // "piši"; true when the page was written.
  bool pisi();

  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }
  QPushButton* gumb_pisi() const { return pisi_; }

 protected:
  bool event(QEvent* e) override;

 private:
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  QPushButton* pisi_ = nullptr;
};

}  // namespace ledger::ui
