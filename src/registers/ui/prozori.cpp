#include "registers/ui/prozori.h"

#include <map>

namespace registers::ui {

namespace {

// The registries live for the whole program, like the main menu's list of
// windows: the windows register once at start.
std::map<izbor_popis, novi_zapis>& dialogs() {
  static std::map<izbor_popis, novi_zapis> d;
  return d;
}

promet1_opener& postings() {
  static promet1_opener p;
  return p;
}

}  // namespace

void register_novi_zapis(izbor_popis popis, novi_zapis open) {
  if (open)
    dialogs()[popis] = std::move(open);
  else
    dialogs().erase(popis);
}

const novi_zapis* find_novi_zapis(izbor_popis popis) {
  auto it = dialogs().find(popis);
  return it == dialogs().end() ? nullptr : &it->second;
}

void register_promet1(promet1_opener open) { postings() = std::move(open); }

const promet1_opener* find_promet1() { return postings() ? &postings() : nullptr; }

}  // namespace registers::ui
