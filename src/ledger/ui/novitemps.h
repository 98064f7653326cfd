// The dialog of an opening-balance or closing voucher, and the run of a
// button of the settings pages "početno stanje" and "zatvaranje godine".
//
// The dialog shows the proposed number, date and text for editing under
// "NOVA TEMELJNICA" ("NOVI NALOG"); Enter goes from field to field and on
// to "OK", which (also F10) takes them, and the voucher is built once the
// dialog has closed. Esc and the close box close it and nothing is built.
#pragma once

#include <functional>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/windows.h"
#include "app/workspace.h"
#include "ledger/novitemps.h"

class QLineEdit;

namespace ledger::ui {

class novitemps : public app::ui::dialog {
  Q_OBJECT

 public:
  // `m` holds the proposal; "OK" leaves the typed values in it. `ui` takes
  // the dialog's messages. Both must outlive the dialog.
  novitemps(app::workspace& ws, novitemps_ulaz& m, app::startup_ui& ui, QWidget* parent = nullptr);

  QLineEdit* broj() const { return broj_; }
  QLineEdit* datum() const { return datum_; }
  QLineEdit* opis() const { return opis_; }

  // "OK": takes the fields and closes the dialog accepted; a number or date
  // that cannot be read is told and the dialog stays.
  void ok();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  app::workspace& ws_;
  novitemps_ulaz& m_;
  app::startup_ui& ui_;
  QLineEdit* broj_;
  QLineEdit* datum_;
  QLineEdit* opis_;
};

// A button of kind `pstip`: the proposal (a refusal is told and nothing
// opens), the dialog, and after its "OK" the build, its completion message
// and what the network mirror has to say. `napredak` shows the group being
// written (the progress label of the page "početno stanje").
void izradi_novitemps(QWidget* parent, app::workspace& ws, int pstip, app::startup_ui& ui,
                      const std::function<void(const std::string&)>& napredak = {});

// izradi_novitemps, as the settings pages open it by name.
using izrada_novitemps = void(QWidget* parent, app::workspace& ws, int pstip, app::startup_ui& ui,
                              const std::function<void(const std::string&)>& napredak);
inline constexpr app::window_name<izrada_novitemps> novitemps_name{"novitemps"};

}  // namespace ledger::ui
