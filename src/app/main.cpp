// The program: the hidden application frame, the start-up, and the main
// menu window with its event loop.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "app/startup.h"
#include "app/ui/croatian.h"
#include "app/ui/messages.h"
#include "app/ui/verudidiv_.h"
#include "ledger/tem.h"
// Each domain that has windows registers them for the main menu.
#ifdef RUZUVIVA_SETTINGS_WINDOWS
#include "settings/ui/register.h"
#endif
#ifdef RUZUVIVA_REGISTERS_WINDOWS
#include "registers/ui/register.h"
#endif
#ifdef RUZUVIVA_LEDGER_WINDOWS
#include "ledger/ui/promet2.h"
#include "ledger/ui/promet_register.h"
#include "ledger/ui/register.h"
#include "ledger/ui/register3.h"
#endif
#if defined(RUZUVIVA_LEDGER_WINDOWS) && defined(RUZUVIVA_REGISTERS_WINDOWS)
#include "registers/ui/novikpl.h"
#include "registers/ui/novioje.h"
#include "registers/ui/register_kom.h"
#include "registers/ui/trazi2uni.h"
#endif
#ifdef RUZUVIVA_REPORTS_WINDOWS
#include "reports/ui/register.h"
#endif
#include "platform/secret.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8("RUZUVIVA knjiženje"));
  // Qt's standard buttons and menus speak Croatian as the program does.
  (void)app::ui::install_croatian(qt);
  // The application frame carries the program's name and stays hidden; the
  // main menu window is the program's face.
  QMainWindow frame;
  frame.setWindowTitle(QString::fromUtf8("RUZUVIVA knjiženje"));

#ifdef RUZUVIVA_SETTINGS_WINDOWS
  settings::ui::register_settings_windows();
#endif
#ifdef RUZUVIVA_REGISTERS_WINDOWS
  registers::ui::register_registers_windows();
#endif
#ifdef RUZUVIVA_LEDGER_WINDOWS
  ledger::ui::register_ledger_windows();
  ledger::ui::register_posting_grid();
  ledger::ui::register_ledger3_windows();
#endif
#if defined(RUZUVIVA_LEDGER_WINDOWS) && defined(RUZUVIVA_REGISTERS_WINDOWS)
  // The plain posting grid opens the registers' picker and new-record dialogs.
  {
    ledger::ui::okolina_promet2 o;
    o.izbornik = [](app::workspace& ws) { registers::ui::otvori_trazi2uni(nullptr, ws); };
    o.novi_racun = [](QWidget* parent, app::workspace& ws, const std::string& racun) {
      app::ui::message_ui boxes(parent);
      registers::ui::novikpl dialog(ws, {racun, "", false, false}, boxes, parent);
      dialog.exec();
    };
    o.nova_jedinica = [](QWidget* parent, app::workspace& ws, const std::string& soje) {
      (void)registers::ui::novioje(parent, ws, soje);
    };
    ledger::ui::set_okolina_promet2(std::move(o));
  }
  // The postings window over postings a review or a register chose.
  registers::ui::register_promet_prozor(
      "promet11", [](QWidget* parent, app::workspace& ws, const registers::ui::prikaz_stavki& p) {
        ledger::ui::otvori_promet2(parent, ws, ledger::promet2_popisa(p.stavke, p.imedok));
      });
#endif
#ifdef RUZUVIVA_REPORTS_WINDOWS
  reports::ui::register_reports_windows();
#endif

  app::ui::message_ui ui(nullptr);
  platform::env& e = platform::default_env();
  auto key_path = platform::default_key_path();
  auto key = key_path ? platform::load_or_create_key(*key_path)
                      : platform::result<platform::secret_key>(key_path.error());
  if (!key) {
    ui.stop(key.error().message(), "knjiženje");
    return 1;
  }
  app::workspace ws(e, QDir::currentPath().toStdString(), *key);
  ws.voucher_label = [&ws](const std::string& code) { return ledger::kojitem(ws, code); };

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  app::start_result started = app::start(ws, args, ui);
  switch (started.outcome) {
    case app::start_outcome::quit:
      return 0;
    case app::start_outcome::single_voucher:
#ifdef RUZUVIVA_LEDGER_WINDOWS
      // The posting grid of the one voucher; the program ends when it closes.
      ledger::ui::otvori_po_imenu(nullptr, ws);
#endif
      return 0;
    case app::start_outcome::main_menu:
      break;
  }
  app::ui::verudidiv_ menu(ws);
  menu.show();
  return qt.exec();
}
