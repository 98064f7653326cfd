#include "ledger/ui/register.h"

#include <memory>

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "ledger/support.h"
#include "ledger/trazi.h"
#include "ledger/ui/k1gax.h"
#include "ledger/ui/karticedobavljaca.h"
#include "ledger/ui/kontokartice.h"
#include "ledger/ui/kontokarticecl.h"
#include "ledger/ui/promet_register.h"
#include "ledger/ui/register3.h"
#include "ledger/ui/register_ispis.h"
#include "ledger/ui/tem.h"

namespace ledger::ui {

pretraga& zadnja_pretraga() {
  static pretraga zadnja;
  return zadnja;
}

void register_ledger_windows() {
  // The last search is shown again the next time, also after the list was
  // closed and opened again, for as long as the program runs.
  app::ui::register_window("tem", [](QWidget* parent, app::workspace& ws) {
    if (auto t = detail::open_table(ws, "tem"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    tem list(ws, &zadnja_pretraga(), parent);
    list.exec();
  });
  register_ispis<kontokarticecl>("kontokarticecl");
  register_ispis<kontokartice>("kontokartice");
  register_ispis<k1gax>("k1gax");
  register_ispis<karticedobavljaca>("karticedobavljaca");
}

void register_windows() {
  register_ledger_windows();
  register_posting_grid();
  register_ledger3_windows();
}

}  // namespace ledger::ui
