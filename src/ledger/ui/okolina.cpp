#include "ledger/ui/okolina.h"

#include <string>

#include "app/ui/lent_windows.h"

namespace ledger::ui {

namespace {

using novi = std::function<void(QWidget* parent, app::workspace& ws, const std::string& sifra)>;

// The picker, over no window, as the grids have always opened it.
birac izbornik(const app::workspace& ws) {
  if (!ws.windows.find(app::ui::picker_window_name)) return {};
  return [](app::workspace& w, const app::pick_request& r) -> std::optional<app::pick_answer> {
    if (const auto* open = w.windows.find(app::ui::picker_window_name))
      return (*open)(nullptr, w, r);
    return std::nullopt;
  };
}

// The new-record dialog `name`, opened with the code the grid met; the grid
// reads the register again afterwards instead of the dialog's answer.
novi novi_zapis(const app::workspace& ws, const char* name) {
  if (!ws.windows.find(app::ui::new_record_window(name))) return {};
  return [name](QWidget* parent, app::workspace& w, const std::string& sifra) {
    if (const auto* open = w.windows.find(app::ui::new_record_window(name)))
      (void)(*open)(parent, w, {sifra});
  };
}

}  // namespace

okolina_promet2 okolina_promet2_prozora(const app::workspace& ws) {
  okolina_promet2 o;
  o.izbornik = izbornik(ws);
  o.novi_racun = novi_zapis(ws, "novikpl");
  o.nova_jedinica = novi_zapis(ws, "novioje");
  return o;
}

okolina_kartice okolina_kartice_prozora(const app::workspace& ws) {
  okolina_kartice k;
  k.izbornik = izbornik(ws);
  k.novi_racun = novi_zapis(ws, "novikpl");
  k.novi_komitent = novi_zapis(ws, "novikom");
  k.nova_jedinica = novi_zapis(ws, "novioje");
  return k;
}

}  // namespace ledger::ui
