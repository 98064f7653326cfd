// The buttons of the settings window: the settings password, the colour
// schemes, the opening-balance and closing vouchers, and the work that
// later versions bring.
#include <QLabel>

#include "app/ui/messages.h"
#include "ledger/ui/novitemps.h"
#include "settings/difo_korfina.h"
#include "settings/difo_save.h"
#include "settings/ui/difo.h"
#include "settings_record/difo_boje.h"

namespace settings::ui {

void difo::run_action(const std::string& action) {
  // Leaving a box for a button takes what was typed, as leaving it for any
  // other control does.
  commit_all();
  if (action == "promijeni_lozinku") return change_korfina();
  if (action.rfind("shema:", 0) == 0) return apply_scheme(action.substr(6));
  if (action.rfind("alati_", 0) == 0) return alati(action);
  if (action == "server_backup") return server_backup();
  if (action == "server_restore") return server_restore();
  if (int pstip = novitemps_kind(action)) return build_voucher(pstip);
  dialogs().info(later_version);
}

app::startup_ui& difo::messages() {
  if (messages_) return *messages_;
  if (!own_messages_) own_messages_ = std::make_unique<app::ui::message_ui>(this);
  return *own_messages_;
}

void difo::build_voucher(int pstip) {
  auto* label = qobject_cast<QLabel*>(control(pocetno_stanje_napredak));
  const auto* run = ws_.windows.find(ledger::ui::novitemps_name);
  if (!run) return dialogs().info(later_version);
  (*run)(this, ws_, pstip, messages(), [label](const std::string& text) {
    if (label) label->setText(QString::fromStdString(text));
  });
  // An opening balance leaves last year's folder as it was used.
  refresh_all();
}

void difo::change_korfina() {
  auto change = promijeni_lozinku(ws_.settings);
  if (!change) return shown(change.error());
  if (change->outcome == korfina_outcome::promijenjena) {
    if (auto st = save_difo(ws_); !st.ok()) {
      // The password is in force; only the file did not take it.
      shown(st);
    }
  }
  refresh_all();
  dialogs().info(change->message);
}

void difo::apply_scheme(const std::string& name) {
  const colour_scheme* scheme = find_scheme(name);
  if (!scheme) return;
  settings::apply_scheme(ws_.boje, *scheme);
  shown(ws_.settings_files().save_boje(ws_.boje));
  refresh_all();
  paint_backgrounds();
}

}  // namespace settings::ui
