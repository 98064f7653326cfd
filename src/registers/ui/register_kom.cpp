#include "registers/ui/register_kom.h"

#include <map>

namespace registers::ui {

namespace {

// The postings windows live for the whole program, like the main menu's
// list of windows: they register once at start.
std::map<std::string, promet_opener>& postings_windows() {
  static std::map<std::string, promet_opener> w;
  return w;
}

}  // namespace

void register_promet_prozor(const std::string& window, promet_opener open) {
  if (open)
    postings_windows()[window] = std::move(open);
  else
    postings_windows().erase(window);
}

const promet_opener* find_promet_prozor(const std::string& window) {
  auto it = postings_windows().find(window);
  return it == postings_windows().end() ? nullptr : &it->second;
}

}  // namespace registers::ui
