// The selection window of the partner cards, captioned "kartice
// komitenata": the period "od:" "do:" (`korkomidatod`, `korkomidatdo`), the
// account classes (`kork3`), "samo otvorene stavke"
// (`korkomikartsamootv`) and "dalje", which builds the partner list and
// opens it in `kkomi`; the window stays open for another list and closes
// with its close box (or Esc).
#pragma once

#include "app/ui/print_dialog.h"

namespace app::ui {
class date_box;
}  // namespace app::ui

namespace ledger::ui {

class karticedobavljaca : public app::ui::print_dialog {
  Q_OBJECT

 public:
  karticedobavljaca(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                    QWidget* parent = nullptr);

  // "dalje" (also F10): builds the list and opens it; false when the list
  // could not be built.
  bool dalje();

  app::ui::date_box* od() const { return od_; }
  app::ui::date_box* do_() const { return do__; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  app::ui::date_box* od_ = nullptr;
  app::ui::date_box* do__ = nullptr;
};

}  // namespace ledger::ui
