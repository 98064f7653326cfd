// The program: the hidden application frame, the start-up, and the main
// menu window with its event loop.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "app/startup.h"
#include "app/ui/activation.h"
#include "app/ui/croatian.h"
#include "program/domain_windows.h"
#include "app/ui/messages.h"
#include "app/ui/verudidiv_.h"
#include "ledger/tem.h"
#include "platform/memory.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::keep_freed_memory();
  app::ui::use_croatian_locale();
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(app::ui::program_title));
  // Qt's standard buttons and menus speak Croatian as the program does.
  (void)app::ui::install_croatian(qt);
  app::ui::return_activation(qt);
  // The application frame carries the program's name and stays hidden; the
  // main menu window is the program's face.
  QMainWindow frame;
  frame.setWindowTitle(QString::fromUtf8(app::ui::program_title));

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
  program::declare_domain_windows(ws.windows);
  ws.voucher_label = [&ws](const std::string& code) { return ledger::kojitem(ws, code); };

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  app::start_result started = app::start(ws, args, ui);
  switch (started.outcome) {
    case app::start_outcome::quit:
      return 0;
    case app::start_outcome::single_voucher:
      // The posting grid of the one voucher; the program ends when it closes.
      if (const app::window_opener* grid = ws.windows.opener("promet")) (*grid)(nullptr, ws);
      return 0;
    case app::start_outcome::main_menu:
      break;
  }
  app::ui::verudidiv_ menu(ws);
  menu.show();
  return qt.exec();
}
