// The main menu's buttons, in their order, which of them a user sees, and
// what the menu does before a button's window opens: the activity-log line,
// the refresh of the network copies, the window's own preparation (declared
// with the window, windows.h) and the messages of the shared postings table.
// A button's caption, log name, preparation and opener are its window's
// declaration; the menu itself names only the windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"

namespace app {

// The windows of the menu's buttons, in the menu's order.
const std::vector<std::string>& menu_order();

struct menu_button {
  std::string window;   // the window it opens ("kpl", "tem", ...)
  std::string caption;  // as the button shows it
};

// The buttons a logged-in user sees, in the menu's order, for the windows
// declared in `ws.windows`: the OPZ-STAT-1 button only for VAT payers, the
// partner buttons only when the firm keeps partners.
std::vector<menu_button> visible_buttons(const workspace& ws);
// The caption of the voucher button: "nalozi" when `kortemnal` is 2, else
// "temeljnice".
std::string tem_caption(const settings::record& s);

// What a button's preparation reports: messages to show, and whether the
// program must end (a shared table of network mode is gone).
struct prepared {
  std::vector<shown_message> messages;
  bool fatal = false;
};

// Runs the preparation of the window `window` as declared in `ws.windows`
// (nothing for a window not declared). `progress` gets what the menu's
// label shows meanwhile (the invoice books' recompute of balances).
prepared prepare(workspace& ws, const std::string& window,
                 const std::function<void(const std::string&)>& progress = {});

// The refresh of the network copies, the first common step.
platform::status refresh_copies(workspace& ws, std::vector<shown_message>& messages);

}  // namespace app
