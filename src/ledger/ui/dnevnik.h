// The journal's window, captioned "dnevnik": the period "od:" and "do:"
// (the working period, so a period typed here stays for the other windows),
// the order of the vouchers (`kordnbd`), the ticks "razdvojeno po vrsti
// temeljnice" (`kordnrazdv`), "rekapitulacija" (`kordnrekap`) and
// "razdvojeno po temeljnicama" (`kordnrazdvtem`), the viewer
// (`korpr_dnevnik`) and "piši", which writes "dnevnik.html" and opens it.
// The window stays open for another print; it saves no settings itself.
#pragma once

#include "app/ui/print_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace ledger::ui {

class dnevnik : public app::ui::print_dialog {
  Q_OBJECT

 public:
  dnevnik(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
          QWidget* parent = nullptr);

  // "piši"; true when the journal was written.
  bool pisi();

  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do_box_; }
  QButtonGroup* redoslijed() const { return order_; }
  QCheckBox* po_vrsti() const { return by_kind_; }
  QCheckBox* rekapitulacija() const { return recap_; }
  QCheckBox* po_temeljnicama() const { return by_voucher_; }

 protected:
  bool event(QEvent* e) override;

 private:
  void captions();

  QLineEdit* od_ = nullptr;
  QLineEdit* do_box_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QCheckBox* by_kind_ = nullptr;
  QCheckBox* recap_ = nullptr;
  QCheckBox* by_voucher_ = nullptr;
};

}  // namespace ledger::ui
