// The windows the registers lend the rest of the program, which a domain
// below them (the ledger) opens too, so that what they take and give back
// is named here: the registers' new-record dialogs. The registers declare
// them in their ui/register.cpp; a caller finds them by name in
// `ws.windows` and does without them when none is declared.
#pragma once

#include <string>
#include <string_view>

#include "app/windows.h"

namespace app::ui {

// What a register's new-record dialog answers when it closes: whether it
// stored a record (`okej`) and the code its box held then, stored or not.
struct new_record {
  bool stored = false;
  std::string code;
};

// The new-record dialog of a register ("novikpl", "novioje", "novikom",
// "novipoz"), modal over `parent`, its code box holding `code` and its
// other boxes empty.
using new_record_dialog = new_record(QWidget* parent, workspace& ws, const std::string& code);
inline window_name<new_record_dialog> new_record_window(std::string_view name) { return {name}; }

}  // namespace app::ui
