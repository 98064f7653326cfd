/*
 * Keeps the openers in one map shared by the whole process; registering an empty opener removes
 * its name, and looking up an unknown name gives null.
 */
#include "ledger/ui/posting_windows.h"

#include <map>

namespace ledger::ui {

namespace {
std::map<std::string, posting_window>& registry() {
  static std::map<std::string, posting_window> r;
  return r;
}
}  // namespace

void register_posting_window(const std::string& name, posting_window open) {
  if (open)
    registry()[name] = std::move(open);
  else
    registry().erase(name);
}

const posting_window* find_posting_window(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

}  // namespace ledger::ui
