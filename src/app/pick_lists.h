// The pick lists of the workspace (`ardob`, `aroje`, `arkpl` ...), built
// from their registers by the windows' preparations and by the windows
// that rebuild them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/windows.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace app {

// What a window asks the universal picker for: the kind of list (the
// field code, `john`: 2 an account of a posting, 3 a unit, 4 a partner
// ...), the code the list opens on (`prenos3`; empty: the first row) and
// what the partner and plan lists read besides the settings.
struct pick_request {
  int kind = 0;
  std::string start;
  // Partner rows end with the OIB (1) or the IBAN (2).
  int komizboroibiban = 1;
  // The plan kind lists the plans of this budget position; all when empty.
  std::string pozicija;
};

// The row the picker answers with: its code as the row holds it
// (`prenos1`) and its text without the code part (`prenos2`).
struct pick_answer {
  std::string code;
  std::string text;
};

// The universal picker over the workspace's pick list of the kind asked
// for: nothing when it closed without an answer.
using picker = std::function<std::optional<pick_answer>(workspace& ws, const pick_request& r)>;

// `ardob`: the partners as "code name" by the code's value, or with
// `name_form` their names alone in Croatian letter order.
platform::status build_ardob(workspace& ws, bool name_form);
platform::status build_aroje(workspace& ws);
// `arkpl`: the accounts longer than four characters, or with `every` all.
platform::status build_arkpl(workspace& ws, bool every = false);
// `arpoz`; `budget_form` puts "sve aktivnosti" first and sorts by the
// code's value.
platform::status build_arpoz(workspace& ws, bool budget_form);
platform::status build_arprog(const workspace& ws, pick_list& out);
// The programmes (`arprog`), "svi programi" first, into `out`.
// The open incoming invoices (`arufa`) into `out`, newest first;
// `with_book` keeps each one's book. `build_arifa`: the outgoing ones.
platform::status build_arufa(const workspace& ws, bool with_book, pick_list& out);
platform::status build_arifa(const workspace& ws, pick_list& out);
pick_list arizvori(const workspace& ws);
pick_list arkons(const workspace& ws);

// The lists the register windows and the voucher list open with: the
// partners (`ardob`), the units (`aroje`) and the accounts (`arkpl`), each
// failure reported and the next list built all the same.
void build_register_lists(workspace& ws, preparing& p);

}  // namespace app
