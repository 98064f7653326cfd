#include "app/menu.h"

#include "app/activity_log.h"
#include "app/windows.h"

namespace app {

using platform::error_kind;
using platform::status;

const std::vector<std::string>& menu_order() {
  // Three buttons a row, as the menu shows them.
  // clang-format off
  static const std::vector<std::string> order = {
      "kpl",               "kom",               "oje",
      "poz",               "tem",               "dnevnik",
      "kur",               "kir",               "kpo",
      "ugo",               "nar",               "kontokarticecl",
      "karticedobavljaca", "kontokartice",      "vrk",
      "pdv",               "opzstat",           "bilanca",
      "bilancapoz",        "obv",               "fpl",
      "proracun",          "ioi",               "ras",
      "difo",              "sprras",            "prras",
  };
  // clang-format on
  return order;
}

std::string tem_caption(const settings::record& s) {
  auto v = s.kortemnal.truncated(0).to_int64();
  return v && *v == 2 ? "nalozi" : "temeljnice";
}

std::vector<menu_button> visible_buttons(const workspace& ws) {
  std::vector<menu_button> out;
  for (const auto& name : menu_order()) {
    const window* w = ws.windows.find(name);
    if (!w) continue;
    if (name == "opzstat" && !ws.settings.korobveznikpdv) continue;
    if ((name == "kom" || name == "karticedobavljaca") && ws.settings.korbezkomi) continue;
    out.push_back({name, name == "tem" ? tem_caption(ws.settings) : w->caption});
  }
  return out;
}

status refresh_copies(workspace& ws, std::vector<shown_message>& messages) {
  for (auto& n : ws.tables.take_notices()) messages.push_back({n, "", false});
  app::breadcrumb mrvica(ws, "apdejt baza.start.");
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()}) {
    if (!m->is_open()) continue;
    status st = m->refresh();
    for (auto& t : m->take_messages()) messages.push_back({t, "", false});
    if (!st.ok()) return st;
  }
  mrvica.ostavi("apdejt baza.end.");
  return {};
}

prepared prepare(workspace& ws, const std::string& window,
                 const std::function<void(const std::string&)>& progress) {
  prepared out;
  const app::window* w = ws.windows.find(window);
  if (!w) return out;
  preparing steps(ws, out.messages, progress);
  auto refresh = [&]() {
    status st = refresh_copies(ws, out.messages);
    if (!st.ok()) {
      out.fatal = st.kind() == error_kind::not_found;
      out.messages.push_back({st.message(), "", false});
    }
    return st.ok();
  };
  app::breadcrumb mrvica(ws, "VERUDIDIV." + window + ".start.");
  if (!w->log_name.empty()) steps.fail(log_action(ws, "ulazim u " + w->log_name));
  if (w->refreshes && !refresh()) return out;
  if (w->prepare) w->prepare(ws, steps);
  // What the shared postings table refused of the preparation's writes.
  for (auto& t : ws.tables.promet().take_messages()) out.messages.push_back({t, "", false});
  return out;
}

}  // namespace app
