// The windows the registers lend the rest of the program, which a domain
// below them (the ledger) opens too, so that what they take and give back
// is named here: the universal picker and the registers' new-record
// dialogs. The registers declare
// them in their ui/register.cpp; a caller finds them by name in
// `ws.windows` and does without them when none is declared.
#pragma once

#include <string>
#include <string_view>

#include "app/pick_lists.h"
#include "app/windows.h"

namespace app::ui {

// The universal picker "izbor", modal over `parent`: the answer of the row
// chosen, nothing after Esc or the close box.
using picker_window = std::optional<pick_answer>(QWidget* parent, workspace& ws,
                                                 const pick_request& r);
inline constexpr window_name<picker_window> picker_window_name{"trazi2uni"};

// What a register's new-record dialog is opened with: the code its box
// holds (its other boxes empty), and whether a code in use closes it
// instead of letting the user try another (the partner of the pupils'
// contracts).
struct new_record_request {
  std::string code;
  bool one_try = false;
};

// What a register's new-record dialog answers when it closes: whether it
// stored a record (`okej`) and the code its box held then, stored or not.
struct new_record {
  bool stored = false;
  std::string code;
};

// The new-record dialog of a register ("novikpl", "novioje", "novikom",
// "novipoz"), modal over `parent`.
using new_record_dialog = new_record(QWidget* parent, workspace& ws, const new_record_request& r);
inline window_name<new_record_dialog> new_record_window(std::string_view name) { return {name}; }

}  // namespace app::ui
