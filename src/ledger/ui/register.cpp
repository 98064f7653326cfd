#include "ledger/ui/register.h"

#include <memory>

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "ledger/support.h"
#include "ledger/trazi.h"
#include "ledger/ui/tem.h"

namespace ledger::ui {

void register_ledger_windows() {
  // The last voucher search is shown again the next time, also after the
  // list was closed and opened again, for as long as the program runs.
  auto zadnja = std::make_shared<pretraga>();
  app::ui::register_window("tem", [zadnja](QWidget* parent, app::workspace& ws) {
    if (auto t = detail::open_table(ws, "tem"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    tem list(ws, zadnja.get(), parent);
    list.exec();
  });
}

}  // namespace ledger::ui
