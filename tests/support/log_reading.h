// Reading what the program wrote to the activity log of a data folder.
#pragma once

#include <string>

#include "app/activity_log.h"
#include "platform/codepage.h"
#include "platform/env.h"

namespace testing_support {

// Today's activity log of `data_dir` as UTF-8 text; empty when nothing was
// logged there today.
inline std::string todays_log(const std::string& data_dir) {
  auto& env = platform::default_env();
  auto text = env.read_file(app::activity_log_path(data_dir, env.now().day));
  return text.ok() ? platform::codepage::cp1250().to_utf8(*text) : std::string();
}

}  // namespace testing_support
