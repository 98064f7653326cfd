/*
 * Keeps window openers in one map by name; a later registration replaces the earlier one.
 */
#include "app/ui/windows.h"

#include <map>

namespace app::ui {

namespace {
std::map<std::string, window_opener>& registry() {
  // Built on first use, so static initialisers may already register.
  static std::map<std::string, window_opener> r;
  return r;
}
}  // namespace

void register_window(const std::string& name, window_opener open) {
  registry()[name] = std::move(open);
}

const window_opener* find_window(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

}  // namespace app::ui
