/*
 * Turns a stored choice number and the report named in the settings into either a started viewer
 * or a finished PDF. hitivanka wraps open_report, which resolves the number and the path and then
 * hands over to the desktop, to start_viewer or to make_pdf. For a PDF, convert tries one
 * converter after another in a scratch folder, and the result is copied out only once it has
 * proved to be a PDF. Failures travel up as a status and become a message in hitivanka alone. The
 * workspace settings are the shared state: they name the report and the viewers, and the desktop
 * choice writes the full report path back into them.
 */
#include "app/report_output.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/https.h"
#include "platform/machine.h"
#include "platform/removed_folder.h"
#include "platform/text.h"

namespace app {

using platform::error_kind;
using platform::status;

namespace {

// A viewer starts in the program folder and a converter in the report's:
// every path they are given must not depend on the folder they start in.
std::string absolute(platform::env& e, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return platform::join_path(e.current_dir(), path);
}

// The viewer setting of a choice and the words its messages use.
struct viewer {
  // Doubles as the status context when the path is not set, so it must be spelled as the settings
  // spell it.
  const char* setting;
  const char* what;  // "... put do <what>"
};

// The default branch serves both chrome and chrome_too. The cases must stay in step with
// viewer_path below, otherwise a message would name another setting than the one whose path was
// used.
viewer viewer_of(output_choice c) {
  switch (c) {
    case output_choice::word:
      return {"korputtp", "programa za obradu teksta"};
    case output_choice::spreadsheet:
      return {"korputtk", "tabličnog kalkulatora"};
    case output_choice::firefox:
      return {"korputfirefox", "preglednika Firefox"};
    default:
      return {"korputchrome", "preglednika Chrome"};
  }
}

// The result refers into the workspace settings and is not a copy, so it is good only while they
// are unchanged.
const std::string& viewer_path(const workspace& ws, output_choice c) {
  switch (c) {
    case output_choice::word:
      return ws.settings.korputtp;
    case output_choice::spreadsheet:
      return ws.settings.korputtk;
    case output_choice::firefox:
      return ws.settings.korputfirefox;
    default:
      return ws.settings.korputchrome;
  }
}

enum class converter_kind { wkhtmltopdf, chromium, other };

// Only the lower-cased file name decides, so a folder called "chromium" does not make its contents
// a browser. "/usr/bin/Chromium-Browser" contains "chrom" and counts as chromium.
converter_kind kind_of(std::string_view converter) {
  std::string name = platform::ascii_lower(platform::file_name(converter));
  if (name.find("chrom") != std::string::npos) return converter_kind::chromium;
  if (name.find("wkhtmltopdf") != std::string::npos) return converter_kind::wkhtmltopdf;
  return converter_kind::other;
}

// Expects a full report path, because the program starts in the program folder. An unset path is
// refused before anything is looked up, so the user reads which setting to fill in.
status start_viewer(const workspace& ws, platform::programs& progs, const report_tools& tools,
                    output_choice c, const std::string& report) {
  viewer v = viewer_of(c);
  std::string program = platform::trimmed(viewer_path(ws, c), platform::white_space);
  if (program.empty())
    return status(
        error_kind::invalid_input,
        std::string("U postavkama nije upisan put do ") + v.what + " (" + v.setting + ").",
        v.setting);
  // The lookup's own error kind is kept; only the text and the context gain the name of the
  // setting, which the lookup does not know.
  auto found = progs.find(program);
  if (!found)
    return status(found.error().kind(),
                  found.error().message() + " Provjerite put u postavci " + v.setting + ".",
                  std::string(v.setting) + ": " + found.error().context());
  std::vector<std::string> args;
  // Chromium refuses to run for the administrator unless its sandbox is
  // off; for anyone else it keeps it.
  if (kind_of(*found) == converter_kind::chromium && platform::running_as_root())
    args.push_back("--no-sandbox");
  // The report comes after any switch and is one argument of its own, so blanks in its path need
  // no quoting.
  args.push_back(report);
  return progs.start(*found, args, ws.program_dir(), tools.viewer_watch_ms);
}

// A missing file, one that cannot be opened and one shorter than five bytes all give false. Only
// the signature is compared; the rest of the file is not looked at.
bool starts_as_pdf(platform::env& e, const std::string& path) {
  if (!e.exists(path)) return false;
  auto f = e.open(path, platform::open_mode::read);
  if (!f) return false;
  char head[5];
  auto n = (*f)->read_at(0, head, sizeof head);
  return n && *n == sizeof head && std::string_view(head, sizeof head) == "%PDF-";
}

// The converters to try, found on the search path; the configured one alone
// when the settings name one.
platform::result<std::vector<std::string>> converters(platform::programs& progs,
                                                      const report_tools& tools) {
  // A configured converter that is not found ends the conversion with an error; the built-in names
  // are not tried in its place.
  std::string configured = platform::trimmed(tools.pdf_converter, platform::white_space);
  if (!configured.empty()) {
    auto found = progs.find(configured);
    if (!found)
      return status(found.error().kind(), found.error().message() + " (program za izradu PDF-a)",
                    found.error().context());
    return std::vector<std::string>{*found};
  }
  std::vector<std::string> out;
  // The order here is the order in which convert tries them. A name that is not found is skipped
  // without an error, so one installed program is enough.
  for (const char* name : {"wkhtmltopdf", "chromium", "chromium-browser"})
    if (auto found = progs.find(name)) out.push_back(*found);
  if (out.empty())
    return status(error_kind::not_found,
                  "Za izradu PDF-a potreban je program wkhtmltopdf ili chromium, a nijedan nije "
                  "instaliran.",
                  "pdf converter");
  return out;
}

// Converts `html` into `pdf` with the first converter that makes one.
status convert(platform::env& e, platform::programs& progs, const report_tools& tools,
               const std::string& html, const std::string& pdf, const std::string& scratch) {
  auto list = converters(progs, tools);
  if (!list) return list.error();
  // Keeps the reason of the latest failure. The list has at least one entry, since converters
  // answers an empty one with an error, so this is set before the loop ends without a PDF.
  status last;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string& converter = (*list)[i];
    // Each attempt gets a numbered profile folder, "profil0", "profil1" and so on, so a later
    // browser does not start on what a failed one left behind.
    std::string profile = platform::join_path(scratch, "profil" + std::to_string(i));
    platform::run_options options;
    // The limit holds for each attempt and not for the whole conversion: with the default 120000
    // ms and three converters found, the wait can reach six minutes.
    options.timeout_ms = tools.pdf_timeout_ms;
    options.working_dir = platform::parent_dir(html);
    // Debian's wkhtmltopdf is built on a Qt that wants a display; without
    // one it can still draw off screen.
    if (kind_of(converter) == converter_kind::wkhtmltopdf &&
        !platform::environment_variable("DISPLAY") &&
        !platform::environment_variable("WAYLAND_DISPLAY"))
      options.environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    (void)e.remove(pdf);
    auto ran = progs.run(converter,
                         pdf_arguments(converter, html, pdf, profile, platform::running_as_root()),
                         options);
    // A converter that could not be run does not end the conversion; the next one in the list gets
    // its turn.
    if (!ran) {
      last = ran.error();
      continue;
    }
    // Some converters answer 0 without a page and others complain about a
    // missing image with a page made: the PDF itself decides.
    if (starts_as_pdf(e, pdf)) return {};
    last = platform::exit_status(*ran, converter);
    // An exit code of 0 without a PDF would leave an ok status here, and the caller would go on to
    // copy a file that was not made. It is replaced by a refusal carrying at most the first 2000
    // bytes of the program's error output.
    if (last.ok())
      last = status(error_kind::refused, "Program " + converter + " nije napravio PDF.",
                    converter + ": " + ran->err.substr(0, 2000));
  }
  // Only the last converter's kind, message and context reach the user; the reasons of those tried
  // before it are dropped.
  return status(last.kind(), "Izvještaj nije pretvoren u PDF. " + last.message(), last.context());
}

// On entry `written` already holds the report's own path. It is replaced only after both copies
// are made, so after an earlier failure the user is still pointed to the report.
status make_pdf(const workspace& ws, opener& ui, platform::programs& progs,
                const report_tools& tools, const std::string& report, std::string& written) {
  platform::env& e = ws.env();
  const std::string name = pdf_name(platform::file_name(report));

  // The chooser starts on the desktop folder if it exists, else in the home folder, else in the
  // program folder. Nothing is created for it.
  std::string start = putevi(e, special_folder::desktop_directory, false);
  if (start.empty()) start = platform::environment_variable("HOME").value_or("");
  if (start.empty()) start = ws.program_dir();
  auto chosen = ui.choose_folder("izbor", "izaberite odredišnu mapu", start);
  // Closing the chooser ends with an ok status. The trimmed text only tests for a blank answer;
  // the folder itself is used exactly as chosen.
  if (!chosen || platform::trimmed(*chosen, platform::white_space).empty()) return {};
  const std::string folder = *chosen;
  if (!e.is_dir(folder))
    return status(error_kind::not_found, "Odredišna mapa ne postoji: " + folder + ".", folder);

  // Made only after the folder is chosen and checked, so a cancelled choice leaves no scratch
  // folder.
  auto scratch = scratch_folder(e, "pdf");
  if (!scratch) return scratch.error();
  // The path is made full because the converter runs in the report's folder, where a relative one
  // would lead elsewhere. The object must live until both copies are done, as the PDF and the
  // browser profiles lie in that folder.
  const platform::removed_folder own(e, absolute(e, *scratch));
  // The converter writes into a folder of its own, so that a PDF of an
  // earlier run, or half a page of a failed one, is never taken for this one.
  const std::string made = platform::join_path(own.path(), name);
  status st = convert(e, progs, tools, report, made, own.path());
  // The PDF goes to two places, next to the report and into the chosen folder. The second copy is
  // not tried when the first fails.
  const std::string beside = platform::join_path(platform::parent_dir(report), name);
  const std::string copy = platform::join_path(folder, name);
  if (st.ok()) st = e.copy_file(made, beside);
  if (st.ok()) st = e.copy_file(made, copy);
  if (!st.ok()) return st;
  // Set before the desktop is asked to open the file, so if opening fails the message names the
  // finished copy.
  written = copy;
  return ui.open_with_desktop(copy);
}

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Radna površina".
std::optional<std::string> user_dir_line(std::string_view line, std::string_view key,
                                         const std::string& home) {
  std::string l = platform::trimmed(line, platform::white_space);
  // The key must be followed directly by '=' and at least one more character. For the 15 letters
  // of XDG_DESKTOP_DIR a line needs 17 or more, and a line starting with '#' or with a longer key
  // does not match.
  if (l.size() <= key.size() + 1 || l.compare(0, key.size(), key) != 0 || l[key.size()] != '=')
    return std::nullopt;
  std::string v = l.substr(key.size() + 1);
  // The length test matters for a value that is a single quote mark: it is both first and last
  // character, and size() - 2 would wrap around.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v == "$HOME") return home;
  // With home "/home/ana", the value "$HOME/Radna površina" loses its first six characters and
  // becomes "/home/ana/Radna površina".
  if (v.rfind("$HOME/", 0) == 0) return platform::join_path(home, v.substr(6));
  if (!v.empty() && v.front() == '/') return v;
  return std::nullopt;  // the file's format allows no other form
}

// Without HOME the result is empty, even if the file names a full path. A file that cannot be
// read, or that has no usable line for the key, leads to the fallback under the home folder.
std::string user_dir(platform::env& e, std::string_view key, std::string_view fallback) {
  std::string home = platform::environment_variable("HOME").value_or("");
  if (home.empty()) return {};
  std::string config = platform::environment_variable("XDG_CONFIG_HOME").value_or("");
  if (config.empty()) config = platform::join_path(home, ".config");
  std::string found;
  if (auto text = e.read_file(platform::join_path(config, "user-dirs.dirs"))) {
    size_t from = 0;
    // A last line without a line end is still read: the search finds no '\n', the line runs to the
    // end of the text, and the loop stops after it.
    while (from <= text->size()) {
      size_t end = text->find('\n', from);
      std::string_view line(text->data() + from,
                            (end == std::string::npos ? text->size() : end) - from);
      // There is no break on a match, so when the key occurs several times the last usable line
      // wins.
      if (auto dir = user_dir_line(line, key, home)) found = *dir;
      if (end == std::string::npos) break;
      from = end + 1;
    }
  }
  return found.empty() ? platform::join_path(home, fallback) : found;
}

// A relative value of the variable is ignored as if it were unset. Without HOME the fallback is
// empty too, which putevi passes on as no folder.
std::string xdg_dir(std::string_view variable, std::string_view fallback) {
  std::string v = platform::environment_variable(variable).value_or("");
  if (!v.empty() && v.front() == '/') return v;
  std::string home = platform::environment_variable("HOME").value_or("");
  return home.empty() ? std::string() : platform::join_path(home, fallback);
}

}  // namespace

// Each number is mapped by name instead of being cast, so 7 or 8 cannot become an enumerator that
// does not exist. A value with no whole number gives none, and open_report then does nothing and
// succeeds.
output_choice output_choice_of(const platform::decimal& korpr) {
  auto n = korpr.to_int64();
  if (!n) return output_choice::none;
  switch (*n) {
    case 1:
      return output_choice::desktop;
    case 2:
      return output_choice::word;
    case 3:
      return output_choice::spreadsheet;
    case 4:
      return output_choice::chrome;
    case 5:
      return output_choice::firefox;
    case 6:
      return output_choice::pdf;
    case 9:
      return output_choice::chrome_too;
    default:
      return output_choice::none;
  }
}

status open_report(workspace& ws, const platform::decimal& choice, opener& ui,
                   const report_tools& tools, std::string* written) {
  std::string ignored;
  // Lets the code below write the path without asking whether the caller wanted it. Clearing it
  // first matters to hitivanka, which takes an empty path to mean that no file was found.
  std::string& file = written ? *written : ignored;
  file.clear();
  platform::programs& progs = tools.programs ? *tools.programs : platform::default_programs();
  output_choice c = output_choice_of(choice);
  // Tested before the report's name, so a choice that opens nothing is no error even when no
  // report is named.
  if (c == output_choice::none) return {};
  std::string name = platform::trimmed(ws.settings.korexcel, platform::white_space);
  if (name.empty()) return status(error_kind::not_found, "Nije zadan izvještaj za prikaz.");
  std::string path = report_path(ws, name);
  if (!ws.env().exists(path))
    return status(error_kind::not_found, "Izvještaj ne postoji: " + path + ".", path);
  // From here on a failure can tell the user where the report is, since the file is known to
  // exist.
  file = path;
  switch (c) {
    case output_choice::desktop:
      ws.settings.korexcel = path;
      return ui.open_with_desktop(path);
    case output_choice::pdf:
      return make_pdf(ws, ui, progs, tools, path, file);
    default:
      return start_viewer(ws, progs, tools, c, path);
  }
}

std::string where_written(std::string_view path) {
  return "Izvještaj je zapisan u datoteku " + platform::file_name(path) + " u mapi " +
         platform::parent_dir(path) + ".";
}

// A success shows nothing, and that includes a choice that opens nothing and a folder chooser
// closed by the user.
void hitivanka(workspace& ws, const platform::decimal& choice, opener& ui,
               const report_tools& tools) {
  std::string written;
  status st = open_report(ws, choice, ui, tools, &written);
  if (st.ok()) return;
  shown_message m = ws.report(st);
  if (!written.empty()) m.text += "\r" + where_written(written);
  ui.show_message(m);
}

// "a.b.html" gives "a.b.pdf", as only the last extension goes. In "/a.b/izvoz" the last point, at
// 2, lies before the name, which starts at 5, so ".pdf" is added. ".html" becomes ".html.pdf". A
// folder in front stays in the result.
std::string pdf_name(std::string_view korexcel) {
  size_t slash = korexcel.find_last_of('/');
  size_t dot = korexcel.find_last_of('.');
  size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  // A leading point makes a hidden name, not an extension.
  if (dot == std::string_view::npos || dot <= name_start) return std::string(korexcel) + ".pdf";
  return std::string(korexcel.substr(0, dot)) + ".pdf";
}

// Resolving a full path again changes nothing, so the report can be opened once more after choice
// 1 has stored its full path in the settings.
std::string report_path(const workspace& ws, std::string_view korexcel) {
  if (!korexcel.empty() && korexcel.front() == '/') return std::string(korexcel);
  return absolute(ws.env(), platform::join_path(ws.program_dir(), korexcel));
}

std::string file_url(std::string_view path) {
  return "file://" + platform::percent_encoded(path, "/");
}

std::vector<std::string> pdf_arguments(std::string_view converter, const std::string& html,
                                       const std::string& pdf, const std::string& profile_dir,
                                       bool as_root) {
  switch (kind_of(converter)) {
    case converter_kind::chromium: {
      std::vector<std::string> args = {"--headless", "--disable-gpu"};
      if (as_root) args.push_back("--no-sandbox");
      // The profile folder of its own keeps this run apart from a browser the user already has
      // open. The page is given as a URL, so that '#' or '%' in its path is not read as URL
      // syntax.
      args.insert(args.end(), {"--no-first-run", "--no-default-browser-check",
                               "--disable-extensions", "--user-data-dir=" + profile_dir,
                               "--no-pdf-header-footer", "--print-to-pdf=" + pdf, file_url(html)});
      return args;
    }
    case converter_kind::wkhtmltopdf:
      // The page links "stil.css" beside it; newer builds refuse local files
      // unless allowed.
      return {"--quiet", "--enable-local-file-access", html, pdf};
    case converter_kind::other:
      break;
  }
  // A converter of unknown kind gets no switches, only the page and then the PDF to write; a
  // configured program must accept these two in this order.
  return {html, pdf};
}

// An empty result is the only sign of failure, so the caller has to test for it, as make_pdf does
// before it opens the chooser.
std::string putevi(platform::env& e, int folder, bool create) {
  std::string path;
  switch (folder) {
    case special_folder::desktop:
    case special_folder::desktop_directory:
      path = user_dir(e, "XDG_DESKTOP_DIR", "Desktop");
      break;
    case special_folder::documents:
      path = user_dir(e, "XDG_DOCUMENTS_DIR", "Documents");
      break;
    case special_folder::application_data:
      path = xdg_dir("XDG_CONFIG_HOME", ".config");
      break;
    case special_folder::local_application_data:
      path = xdg_dir("XDG_DATA_HOME", ".local/share");
      break;
    default:
      return {};
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Empty here means that HOME is not set and no full path was configured.
  if (path.empty()) return {};
  if (e.is_dir(path)) return path;
  if (create && e.make_dirs(path).ok()) return path;
  return {};
}

platform::result<std::string> scratch_folder(platform::env& e, std::string_view purpose) {
  std::string own = platform::own_temp_dir(e);
  if (own.empty())
    return status(error_kind::io, "Privremena mapa ne može se napraviti.", e.temp_dir());
  std::string base = platform::join_path(own, std::string(purpose) + "-");
  // The tick count alone can repeat within one tick, so a counter is added: if "pdf-5000-0"
  // exists, "pdf-5000-1" is tried. Only a taken name leads to another attempt; a folder that
  // cannot be made ends the search at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string dir = base + std::to_string(e.ticks()) + "-" + std::to_string(attempt);
    if (e.exists(dir)) continue;
    if (auto st = e.make_dirs(dir); !st.ok()) return st;
    return dir;
  }
  return status(error_kind::io, "Privremena mapa ne može se napraviti.", e.temp_dir());
}

// A value that is no whole number is treated like an unknown one and gives an empty title.
std::string odgovornaosoba(const platform::decimal& korpotfakoo) {
  auto n = korpotfakoo.to_int64();
  if (!n) return {};
  switch (*n) {
    case 1:
      return "odgovorna osoba";
    case 2:
      return "Ravnatelj";
    case 3:
      return "Ravnateljica";
    default:
      return {};
  }
}

}  // namespace app
