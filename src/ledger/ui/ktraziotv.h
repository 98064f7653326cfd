// The window "otvorene stavke" over the open-items work table, opened from
// the posting window of an open voucher (`traziotv`), and its print window
// "ispis".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/ktraziotv.h"
#include "ledger/ui/prozor_trazenja.h"
#include "ledger/ui/register3.h"
#include "platform/date.h"

class QButtonGroup;
class QLineEdit;

namespace ledger::ui {

// The print window `kotv`: the table rules, the viewer (`korpr_kotv`) and
// "piši" over the rows the open-items window shows.
class kotv : public app::ui::ispis_liste {
  Q_OBJECT

 public:
  kotv(app::workspace& ws, platform::dbf::table& radna, std::vector<uint32_t> redovi,
       app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);
};

// What the posting window hands the open-items window.
struct ulaz_ktraziotv {
  kontekst_prometa kontekst;
  platform::decimal erbe;  // the voucher's highest order key + 1
  platform::date datumold;
  std::string nazivold;
};

class ktraziotv : public prozor_trazenja {
  Q_OBJECT

 public:
  ktraziotv(app::workspace& ws, std::shared_ptr<platform::dbf::table> radna, ulaz_ktraziotv u,
            app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);
  ~ktraziotv() override;

  QLineEdit* partner_box() const { return partner_; }
  QLineEdit* position_box() const { return position_; }
  QButtonGroup* class_group() const { return classes_; }
  const prikaz_otv& shown() const { return shown_; }

  bool upisi() override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void prvi_prikaz() override { refilter(okidac_otv::aktivacija); }
  void refilter(okidac_otv o);
  void mark_all(bool on) override;
  void print() override;

  ulaz_ktraziotv u_;
  imena_registara imena_;
  prikaz_otv shown_;
  QLineEdit* partner_ = nullptr;
  QLineEdit* position_ = nullptr;
  QButtonGroup* classes_ = nullptr;
};

// "otvorene stavke" of the posting window: the lock message for a locked
// voucher, else the engine over all partners up to today, "Nema otvorenih
// stavki." when nothing is open, else the window, modally.
void traziotv(QWidget* parent, app::workspace& ws, const kontekst_prometa& k,
              app::startup_ui& messages, app::opener& viewer);

}  // namespace ledger::ui
