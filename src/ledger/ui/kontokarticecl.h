// The account cards' print window, captioned "ispis": the period
// ("RAZDOBLJE" od/do, the working period), the unit range ("JEDINICA"
// od/do), the table rules, the viewer and the ticks of the layout and its
// columns, each bound to its setting, and "piši", which writes the cards
// in the layout chosen and opens them with `korpr_kontokartice`. The window
// stays open for another print and closes with its close box (or Esc); it
// saves no settings itself.
#pragma once

#include "app/ui/print_dialog.h"
#include "ledger/raspon_jedinica.h"

class QCheckBox;

namespace app::ui {
class date_box;
class text_box;
}  // namespace app::ui

namespace ledger::ui {

class kontokarticecl : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // "JEDINICA" shows and sets `jedinice`, which the window's declaration
  // keeps for the run; it must outlive the window. Without it the window
  // keeps a range of its own.
  kontokarticecl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                 ledger::kontokarticecl::raspon_jedinica& jedinice, QWidget* parent = nullptr);
  kontokarticecl(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                 QWidget* parent = nullptr);

  // "piši" (also F10); true when the cards were written.
  bool pisi();

  // The controls, for tests.
  app::ui::date_box* datod() const { return datod_; }
  app::ui::date_box* datdo() const { return datdo_; }
  app::ui::text_box* sojeod() const { return sojeod_; }
  app::ui::text_box* sojedo() const { return sojedo_; }
  QCheckBox* grupa() const { return grupa_; }
  QCheckBox* sve() const { return sve_; }
  const ledger::kontokarticecl::raspon_jedinica& jedinice() const { return jedinice_; }

 protected:
  bool event(QEvent* e) override;

 private:
  ledger::kontokarticecl::raspon_jedinica vlastite_jedinice_;
  ledger::kontokarticecl::raspon_jedinica& jedinice_;
  app::ui::date_box* datod_ = nullptr;
  app::ui::date_box* datdo_ = nullptr;
  app::ui::text_box* sojeod_ = nullptr;
  app::ui::text_box* sojedo_ = nullptr;
  QCheckBox* grupa_ = nullptr;
  QCheckBox* sve_ = nullptr;
};

}  // namespace ledger::ui
