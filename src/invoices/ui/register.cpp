#include "invoices/ui/register.h"

#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "invoices/preracun.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/kur.h"
#include "ledger/ui/register.h"
#include "registers/detail.h"

namespace invoices::ui {

void register_windows() {
  register_preparations();
  app::ui::register_window("kur", [](QWidget* parent, app::workspace& ws) {
    if (auto t = registers::detail::open_table(ws, "kur"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    kur book(ws, ledger::ui::zadnja_pretraga(), parent);
    book.exec();
  });
  app::ui::register_window("kir", [](QWidget* parent, app::workspace& ws) {
    if (auto t = registers::detail::open_table(ws, "kir"); !t) {
      app::ui::message_ui(parent).error(ws.report(t.error()));
      return;
    }
    kir book(ws, ledger::ui::zadnja_pretraga(), parent);
    book.exec();
  });
}

}  // namespace invoices::ui
