// The demo folder of the generator's default options and a workspace opened
// on it as the program's start opens it: the fixtures of the tests that hold
// the demo folder to what the program shows.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/workspace.h"
#include "demodata_lib.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/text.h"
#include "settings_record/files.h"

namespace platform {
// Amounts in the failures as the accountant reads them.
inline void PrintTo(const decimal& d, std::ostream* os) { *os << d.to_string(); }
}  // namespace platform

namespace demo_testing {

// Makes the demo folder in `dir`; `o` the options it is made with (the
// defaults but for the folder).
inline void make_demo(const std::string& dir, demodata::options& o) {
  o.out = dir;
  auto made = demodata::generate(platform::default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();
}

// The settings of the folder `settings_dir` and the tables they name opened
// into `ws`, as the start does after the login; with `no_warnings` a warning
// of the settings is a fault too.
inline void open_demo(app::workspace& ws, const std::string& settings_dir,
                      bool no_warnings = false) {
  std::vector<platform::status> warnings;
  auto st = ws.settings_files().restore_file(
      ws.settings, platform::join_path(settings_dir, settings::korisnik_mem), warnings);
  ASSERT_TRUE(st.ok()) << st.describe();
  if (no_warnings) {
    ASSERT_TRUE(warnings.empty()) << warnings.front().describe();
  }
  ws.ime_ = "test";
  auto opened = app::obaze(platform::default_env(), app::obaze_input_of(ws), ws.tables);
  ASSERT_TRUE(opened.opened) << opened.fatal_message;
}

}  // namespace demo_testing
