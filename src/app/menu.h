// The main menu's buttons and what each prepares before its window opens:
// the activity-log line, the refresh of the network copies, the report
// period, the pick lists, the report selections and the steps the domains
// add (for the two invoice books, every invoice's open balance).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"

namespace app {

struct menu_button {
  std::string window;    // the window it opens ("kpl", "tem", ...)
  std::string caption;   // as the button shows it
  std::string log_name;  // "RAČUNSKI PLAN"; empty: the button logs nothing
};

// The buttons a logged-in user sees, in the menu's order: the OPZ-STAT-1
// button only for VAT payers, the partner buttons only when the firm keeps
// partners; the two PR-RAS buttons never.
std::vector<menu_button> visible_buttons(const workspace& ws);
// Every button, the hidden ones included.
const std::vector<menu_button>& all_buttons();
// The caption of the voucher button: "nalozi" when `kortemnal` is 2, else
// "temeljnice".
std::string tem_caption(const settings::record& s);

// What a button's preparation reports: messages to show, and whether the
// program must end (a shared table of network mode is gone).
struct prepared {
  std::vector<shown_message> messages;
  bool fatal = false;
};

// Runs the preparations of the button that opens `window`. `progress` gets
// the numbers the progress label shows while invoice balances are computed.
prepared prepare(workspace& ws, const std::string& window,
                 const std::function<void(const std::string&)>& progress = {});

// The common steps and lists, for the buttons and the windows that rebuild
// them.
platform::status refresh_copies(workspace& ws, std::vector<shown_message>& messages);
// Postings without an account are marked deleted and the report period
// becomes the first and last posting date. In network mode only the local
// copy is marked.
platform::status set_period(workspace& ws);
// The report period becomes the first and last date of the postings with
// an account; a posting without one is left as it is (it may be a line
// another workstation is still typing), and the reports leave it out.
platform::status set_period_of_accounts(workspace& ws);
platform::status build_ardob(workspace& ws, bool name_form);
platform::status build_aroje(workspace& ws);
// `arkpl`: the accounts longer than four characters, or with `every` all.
platform::status build_arkpl(workspace& ws, bool every = false);
platform::status build_arpoz(workspace& ws, bool budget_form);
platform::status build_arprog(workspace& ws);
platform::status build_arufa(workspace& ws, bool with_book);
platform::status build_arifa(workspace& ws);
pick_list arizvori(const workspace& ws);
pick_list arkons(const workspace& ws);

// A step a domain adds to the preparation of the button that opens
// `window`, run after the button's own steps (the invoice books register
// the recompute of every invoice's balance). `progress` gets what the
// menu's label shows meanwhile. A later registration for the same window
// replaces the earlier one; an empty step takes it out.
using preparation = std::function<platform::status(
    workspace& ws, const std::function<void(const std::string&)>& progress)>;
void register_preparation(const std::string& window, preparation step);

}  // namespace app
