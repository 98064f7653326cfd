/*
 * Finds windows by name in the order declared, and turns failed preparation steps into messages
 * for the menu.
 */
#include "app/windows.h"

#include "app/workspace.h"

namespace app {

void preparing::fail(const platform::status& st) {
  if (!st.ok()) messages_.push_back(ws_.report(st));
}

void window_registry::declare(window w) {
  if (find(w.name)) {
    twice_.push_back(w.name);
    return;
  }
  // Growing a deque at its end leaves its elements in place, so pointers that find gave out stay
  // valid.
  windows_.push_back(std::move(w));
}

void window_registry::replace(window w) {
  for (auto& d : windows_)
    if (d.name == w.name) {
      d = std::move(w);
      return;
    }
  windows_.push_back(std::move(w));
}

const window* window_registry::find(std::string_view name) const {
  for (const auto& w : windows_)
    if (w.name == name) return &w;
  return nullptr;
}

std::vector<std::string> window_registry::typed_names() const {
  std::vector<std::string> out;
  // The map sorts by name first, so one name's signatures are neighbours and comparing with the
  // last suffices.
  for (const auto& [k, open] : typed_)
    if (out.empty() || out.back() != k.first) out.push_back(k.first);
  return out;
}

const window_opener* window_registry::opener(std::string_view name) const {
  const window* w = find(name);
  return w && w->open ? &w->open : nullptr;
}

}  // namespace app
