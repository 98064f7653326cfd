// Outside programs: viewers the program hands a finished file to, and
// converters it waits for.
//
// A program is always started with an argument list, never through a shell:
// each argument reaches it byte for byte, whatever blanks, quotes, `;` or
// `$(...)` it holds, and a path from the settings is a path, never a piece of
// a command line. The started program inherits none of this program's open
// files (an inherited table would keep its locks for as long as a browser
// stays open) and reads its input from /dev/null.
//
// Programs are reached through a `programs` object so that tests can look
// them up in a folder of their own instead of the user's PATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace platform {

struct run_options {
  // Folder the program starts in; this program's current folder when empty.
  std::string working_dir;
  // The program and whatever it started are ended when it has not finished
  // by then.
  int timeout_ms = 120000;
  // Bytes kept of each of its standard output and error; the rest is read
  // and dropped so that the program never blocks on a full pipe.
  size_t output_limit = 1 << 20;
  // Environment variables set (or replaced) for the program only.
  std::vector<std::pair<std::string, std::string>> environment;
};

struct run_output {
  int exit_code = -1;  // when it ended by itself
  int signal = 0;      // the signal that ended it; 0 when it exited
  std::string out;     // its standard output
  std::string err;     // its standard error
  bool succeeded() const { return signal == 0 && exit_code == 0; }
};

class programs {
 public:
  virtual ~programs() = default;

  // The full path of a program. A name holding '/' is a path and is taken
  // as it is; a bare name is looked for in the folders of the search path.
  // invalid_input for an empty name, not_found when there is no such file,
  // refused when the file is a folder or not executable.
  virtual result<std::string> find(std::string_view name) = 0;

  // Starts the program (found as find() finds it) with `args` and returns
  // without waiting for it to end; the program lives on by itself, also
  // after this one ends. The error of a program that cannot be started
  // comes back here. With `watch_ms` the call watches the program for up
  // to that long: one that ends with a failure meanwhile (a viewer that
  // refuses to run, as Chromium does for the administrator without its
  // sandbox flag) is refused with its exit code; one still running then,
  // or ended successfully, is a success. The call returns as soon as it
  // knows.
  virtual status start(std::string_view program, const std::vector<std::string>& args,
                       const std::string& working_dir = {}, int watch_ms = 0) = 0;

  // Runs the program with `args` and waits for it. Its exit code and output
  // come back whatever the code is; errors are a program that cannot be
  // started and one that ran past the time-out (refused), which is ended
  // together with every process it started.
  virtual result<run_output> run(std::string_view program, const std::vector<std::string>& args,
                                 const run_options& options = {}) = 0;
};

// The system's programs, found in the folders of `search_path` (joined by
// ':'), by default the PATH of this process.
class system_programs final : public programs {
 public:
  system_programs();
  explicit system_programs(std::string search_path);

  result<std::string> find(std::string_view name) override;
  status start(std::string_view program, const std::vector<std::string>& args,
               const std::string& working_dir = {}, int watch_ms = 0) override;
  result<run_output> run(std::string_view program, const std::vector<std::string>& args,
                         const run_options& options = {}) override;

 private:
  std::string search_path_;
};

// The system's programs on the PATH of this process.
programs& default_programs();

// The failure of a program that ran but did not succeed: its exit code or
// signal and the last line it wrote to its standard error. Success when it
// succeeded.
status exit_status(const run_output& out, std::string_view program);

// Whether this program runs as the system's administrator (some programs
// refuse to start so unless told).
bool running_as_root();

// A variable of this process's environment; nothing when it is not set.
std::optional<std::string> environment_variable(std::string_view name);

}  // namespace platform
