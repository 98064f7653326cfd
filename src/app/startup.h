// The start of the program, from its arguments to the main menu: folders,
// the single-instance guard, the machine's address, the settings with their
// repairs, the data folder, the tables, and the "otpri" start that opens one
// voucher.
//
// The steps are plain logic over a workspace; what they show or ask goes
// through a startup_ui, which the program gives as message boxes and tests
// as a recorder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/machine.h"

namespace app {

class startup_ui {
 public:
  virtual ~startup_ui() = default;
  // The input box titled "nema baze"; nothing when it is cancelled.
  virtual std::optional<std::string> ask(const std::string& title, const std::string& prompt) = 0;
  // Message boxes with the information and the stop icon.
  virtual void info(const std::string& text, const std::string& title) = 0;
  virtual void stop(const std::string& text, const std::string& title) = 0;
  // A message of the error handler.
  virtual void error(const shown_message& m) = 0;
  // A passing note of what is being done ("76", the work area opened).
  virtual void progress(const std::string&) {}
};

// Shows nothing: for a step whose caller has no window to show it in (the
// error log still gets every failure).
class silent_ui : public startup_ui {
 public:
  std::optional<std::string> ask(const std::string&, const std::string&) override { return {}; }
  void info(const std::string&, const std::string&) override {}
  void stop(const std::string&, const std::string&) override {}
  void error(const shown_message&) override {}
};

enum class start_outcome {
  main_menu,       // open the main menu window and run the event loop
  single_voucher,  // "otpri": open the posting grid of `codedok`
  quit,            // end the program
};

struct start_result {
  start_outcome outcome = start_outcome::quit;
  std::string codedok;  // the voucher of a single-voucher start
  // Held while the program runs (the single-instance guard).
  std::unique_ptr<platform::instance_guard> guard;
};

// The name of the program, for the single-instance guard and its message.
inline constexpr const char* program_name = "VERUDIDIV";

// Runs the start-up. `args` are the start arguments without the program's
// own name.
start_result start(workspace& ws, const std::vector<std::string>& args, startup_ui& ui);

// What the opening of the tables needs from the settings.
obaze_input obaze_input_of(const workspace& ws);

// Opens the tables with obaze and takes in what it returns: the data folder,
// the login list; warnings and failures are shown through `ui`. False when
// the program must end.
bool open_tables(workspace& ws, startup_ui& ui);

// Opens the tables again after a restore or a copy from a USB stick: from
// the program folder when it holds "promet.dbf", else from `korputbaze`;
// it never asks for a folder. False when no table could be opened.
bool reopen_tables(workspace& ws, startup_ui& ui);

}  // namespace app
