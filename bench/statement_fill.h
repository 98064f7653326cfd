// What the benchmarks of the statements window's fills share: a window and
// a desktop that answer without a screen, the year of the demo data as the
// period with every unit and position ticked, a template workbook made by
// tools/make_template.py, and the check that a run saved its workbook.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/selections.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "platform/date.h"
#include "platform/process.h"
#include "reports/ras.h"

namespace bench {

// The statements window: no status shown, the template chosen at once.
struct quiet_window : reports::ras_ui {
  std::string template_path;
  void status(const std::string&) override {}
  std::optional<std::string> choose_template(const std::string&) override { return template_path; }
  void refuse(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

// The desktop: nothing opened, the messages kept.
struct quiet_desktop : app::opener {
  std::vector<std::string> messages;
  platform::status open_with_desktop(const std::string&) override { return {}; }
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return std::nullopt;
  }
  void show_message(const app::shown_message& m) override { messages.push_back(m.text); }
};

// The demo data's year 2026 as the statements' period and, with `ticked`,
// every unit and position of the postings ticked, as the menu builds them.
inline platform::status statement_period(app::workspace& ws, bool ticked = true) {
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);
  if (!ticked) return {};
  auto s = app::report_selections_of(ws, false, false);
  if (!s) return s.error();
  ws.iis = std::move(s->units);
  ws.iis1 = std::move(s->positions);
  return {};
}

// A workbook at `path` made by tools/make_template.py with the arguments
// after the path, a layout given by its row table's name ("--layout"
// "aopbil310"); false, said on the error stream, when it was not made.
inline bool make_template(platform::system_programs& programs, const std::string& path,
                          const std::vector<std::string>& args) {
  const std::string tools = std::string(RUZUVIVA_SOURCE_DIR) + "/tools";
  std::vector<std::string> argv{tools + "/make_template.py", path};
  for (size_t i = 0; i < args.size(); ++i) {
    const bool layout = i > 0 && args[i - 1] == "--layout";
    argv.push_back(layout ? tools + "/rowtables/" + args[i] + ".txt" : args[i]);
  }
  auto made = programs.run("python3", argv);
  if (!made) {
    (void)fail(made.error());
    return false;
  }
  if (!made->succeeded()) {
    std::fprintf(stderr, "make_template.py: %s\n", made->err.c_str());
    return false;
  }
  return true;
}

// Whether a run saved its workbook with just `messages` messages shown;
// what it said otherwise on the error stream.
inline bool saved(const reports::proracun_ishod& r, const quiet_desktop& desktop,
                  size_t messages = 0) {
  if (r.kraj == reports::proracun_kraj::saved && desktop.messages.size() == messages) return true;
  std::fprintf(stderr, "the run did not save: %s\n",
               desktop.messages.empty() ? "" : desktop.messages.back().c_str());
  return false;
}

}  // namespace bench
