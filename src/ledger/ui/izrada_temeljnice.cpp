/*
 * Keeps one run per hand-over in a table shared by the whole process; registering an empty run
 * removes the entry, and a lookup without one gives null.
 */
#include "ledger/ui/izrada_temeljnice.h"

#include <map>

namespace ledger::ui {

namespace {
std::map<predaja, izrada_temeljnice>& runs() {
  static std::map<predaja, izrada_temeljnice> all;
  return all;
}
}  // namespace

void register_izrada(predaja kamo, izrada_temeljnice run) {
  if (run)
    runs()[kamo] = std::move(run);
  else
    runs().erase(kamo);
}

const izrada_temeljnice* find_izrada(predaja kamo) {
  auto it = runs().find(kamo);
  return it == runs().end() ? nullptr : &it->second;
}

}  // namespace ledger::ui
