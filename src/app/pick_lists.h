// The pick lists of the workspace (`ardob`, `aroje`, `arkpl` ...), built
// from their registers by the windows' preparations and by the windows
// that rebuild them.
#pragma once

#include "app/windows.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace app {

// `ardob`: the partners as "code name" by the code's value, or with
// `name_form` their names alone in Croatian letter order.
platform::status build_ardob(workspace& ws, bool name_form);
platform::status build_aroje(workspace& ws);
// `arkpl`: the accounts longer than four characters, or with `every` all.
platform::status build_arkpl(workspace& ws, bool every = false);
// `arpoz`; `budget_form` puts "sve aktivnosti" first and sorts by the
// code's value.
platform::status build_arpoz(workspace& ws, bool budget_form);
platform::status build_arprog(workspace& ws);
// The open incoming invoices (`arufa`), newest first; `with_book` keeps
// each one's book.
platform::status build_arufa(workspace& ws, bool with_book);
platform::status build_arifa(workspace& ws);
pick_list arizvori(const workspace& ws);
pick_list arkons(const workspace& ws);

// The lists the register windows and the voucher list open with: the
// partners (`ardob`), the units (`aroje`) and the accounts (`arkpl`), each
// failure reported and the next list built all the same.
void build_register_lists(workspace& ws, preparing& p);

}  // namespace app
