// A second workspace on a data set another workspace of the test has open,
// opened as the start-up opens it: another workstation, or the program
// started again after a crash.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "platform/env.h"
#include "platform/secret.h"

namespace testing_support {

struct workstation_options {
  std::string name = "Ana";  // the user, `ime_`
  // A local folder of its own: network mode (`korbuffering`) over the
  // shared data folder. Empty: the settings' mode as `like` has it, no
  // local folder.
  std::string local_dir;
  // Runs on the new workspace before it opens the data set.
  std::function<void(app::workspace&)> before_open;
  // Takes the warnings of the opening.
  std::vector<std::string>* warnings = nullptr;
};

// A workspace through `e` on the program folder `program` and the data
// folder `data`, with the settings and the workstation (`lcthishex`) of
// `like`; null when the data set does not open or the opening is fatal.
inline std::unique_ptr<app::workspace> open_workstation(platform::env& e,
                                                        const std::string& program,
                                                        const std::string& data,
                                                        const app::workspace& like,
                                                        const workstation_options& o = {}) {
  auto ws = std::make_unique<app::workspace>(e, program, *platform::secret_key::random());
  ws->settings = like.settings;
  ws->settings.korputbaze = data;
  if (!o.local_dir.empty()) {
    ws->settings.korbuffering = true;
    ws->local_dir = o.local_dir;
  }
  ws->ime_ = o.name;
  ws->lcthishex = like.lcthishex;
  if (o.before_open) o.before_open(*ws);
  auto out = app::obaze(e, app::obaze_input_of(*ws), ws->tables);
  if (!out.opened || out.fatal) return nullptr;
  ws->settings.korputbaze = out.data_dir;
  if (o.warnings) *o.warnings = out.warnings;
  return ws;
}

}  // namespace testing_support
