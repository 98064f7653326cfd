// Handing a finished report to its viewer.
//
// A report writes its page into the working folder (the program folder),
// puts the file's name into `korexcel` and calls `hitivanka` with its own
// `korpr_*` setting. The value picks the viewer: 1 the desktop's program for
// the file's kind, 2 the word processor of `korputtp`, 3 the spreadsheet of
// `korputtk`, 4 and 9 the browser of `korputchrome`, 5 that of
// `korputfirefox`, 6 a PDF made from the page, copied into a folder the user
// picks and opened there. Any other value opens nothing.
//
// Programs are started with the report's path as their one argument, never
// through a shell, and the viewer is not waited for. What the desktop does
// (open a file with its program, ask for a folder, show a message) goes
// through an `opener` that the windows give and tests fake.
//
// Beside it live the small services of the same kind: the special folders
// (`putevi`), the check that a workbook is open in the office suite before a
// fill writes it, and the signature title under invoices and offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/errors.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/status.h"

namespace app {

// What the report opener asks of the desktop.
class opener {
 public:
  virtual ~opener() = default;
  // Opens the file with the program the desktop associates with its kind,
  // maximised where the desktop allows; refused when it has none.
  virtual platform::status open_with_desktop(const std::string& path) = 0;
  // The folder chooser titled `title` with `prompt`, starting in `start`;
  // nothing when the user closes it without choosing.
  virtual std::optional<std::string> choose_folder(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& start) = 0;
  // A message the user reads and closes.
  virtual void show_message(const shown_message& m) = 0;
};

// The output choices of the print dialogs (the values of `korpr_*`).
enum class output_choice {
  none = 0,
  desktop = 1,
  word = 2,
  spreadsheet = 3,
  chrome = 4,
  firefox = 5,
  pdf = 6,
  chrome_too = 9,
};

// The choice a `korpr_*` value names; none for any other value (7, 8, 0, a
// fraction).
output_choice output_choice_of(const platform::decimal& korpr);

// What the report opener uses besides the workspace.
struct report_tools {
  // Where the viewers and converters are looked for; the system's PATH when
  // not given.
  platform::programs* programs = nullptr;
  // The HTML-to-PDF converter: a path, or a program name looked for on the
  // search path. When empty, wkhtmltopdf, then chromium, then
  // chromium-browser, whichever is there and makes a PDF first.
  std::string pdf_converter;
  // How long a conversion may take before it is ended.
  int pdf_timeout_ms = 120000;
  // How long a started viewer is watched: one that ends with a failure
  // within that time did not show the report (programs.h, start).
  int viewer_watch_ms = 1500;
};

// Opens the report named by `korexcel` (relative to the program folder, or
// a full path) as `choice` says and returns without waiting for the viewer.
// Choice 1 leaves the full path in `korexcel`. A browser of the Chromium
// family is started with its sandbox turned off only when this program
// runs as the administrator, which the sandbox refuses. Errors: no report
// named or the file missing (not_found), the viewer's path not set or not
// found, a program that cannot be started or ends with a failure at once,
// a conversion that fails or makes no PDF, a copy that cannot be written.
// Choice 6 closed without a folder is no error and writes nothing. Nothing
// is shown here. `written`, when given, gets the full path of the file the
// user can open by hand once a viewer failed: the report, or its PDF copy.
platform::status open_report(workspace& ws, const platform::decimal& choice, opener& ui,
                             const report_tools& tools = {}, std::string* written = nullptr);

// As open_report; a failure goes to the error handler (the error log gets
// its line) and its message is shown through `ui`, with the name and the
// folder of the file written, so the user can still find the report. The
// call every report ends with.
void hitivanka(workspace& ws, const platform::decimal& choice, opener& ui,
               const report_tools& tools = {});

// The line a viewer's failure message ends with: where the report is.
std::string where_written(std::string_view path);

// The name of the PDF made of report `korexcel`: its extension (".html")
// replaced by ".pdf" ("komitenti.html" gives "komitenti.pdf"); a name
// without an extension gets ".pdf" added. Only the file's own name counts:
// a point in a folder name is no extension.
std::string pdf_name(std::string_view korexcel);

// The full path of a report file named `korexcel`: a full path as it is,
// else the name in the program folder (made full from the current folder
// when the program folder is given relative to it).
std::string report_path(const workspace& ws, std::string_view korexcel);

// A file path as a file URL, every byte outside the unreserved set
// percent-encoded (a blank, '#' or '%' in a folder name must not end the
// path for a browser).
std::string file_url(std::string_view path);

// The argument list that makes `converter` (a path; its file name tells the
// kind) write `html` as the PDF `pdf`. Chromium gets a profile folder of its
// own, `profile_dir`, and its sandbox is turned off only when this program
// runs as the administrator, which the sandbox refuses.
std::vector<std::string> pdf_arguments(std::string_view converter, const std::string& html,
                                       const std::string& pdf, const std::string& profile_dir,
                                       bool as_root);

// Special folders by the numbers the settings and the start-up use.
namespace special_folder {
inline constexpr int desktop = 0;
inline constexpr int documents = 5;
inline constexpr int desktop_directory = 16;
inline constexpr int application_data = 26;
inline constexpr int local_application_data = 28;
inline constexpr int program_files = 38;
}  // namespace special_folder

// The path of special folder `folder` without a trailing '/': the desktop
// and documents folders as the user's desktop names them
// (~/.config/user-dirs.dirs, else ~/Desktop and ~/Documents), the
// application data folders of the desktop's conventions. A folder that does
// not exist is created when `create` is set, else the result is empty; so is
// the result for a folder this system does not have (the program-files
// folder: programs are found on PATH) and for any other number.
std::string putevi(platform::env& e, int folder, bool create);

// A fresh folder under the program's own temporary folder, its name
// beginning with `purpose` ("pdf"); the caller removes it when done.
platform::result<std::string> scratch_folder(platform::env& e, std::string_view purpose);

// The signature title under invoices and offers for `korpotfakoo`:
// 1 "odgovorna osoba", 2 "Ravnatelj", 3 "Ravnateljica", else empty.
std::string odgovornaosoba(const platform::decimal& korpotfakoo);

}  // namespace app
