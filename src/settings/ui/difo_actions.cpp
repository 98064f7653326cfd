// The buttons of the settings window: the settings password, the colour
// schemes, and the work that later versions bring.
#include "settings/difo_boje.h"
#include "settings/difo_korfina.h"
#include "settings/difo_save.h"
#include "settings/ui/difo.h"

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
  dialogs().info(later_version);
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
