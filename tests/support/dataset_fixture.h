// A complete, empty data set in a temporary folder with a workspace over
// it and every table open, as the start-up leaves them: the fixture of most
// logic and window tests.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/workspace.h"
#include "data/dataset.h"
#include "platform/secret.h"
#include "support/temp_dir.h"

namespace testing_support {

class dataset_fixture {
 public:
  dataset_fixture() {
    // The single-instance guard lives in the runtime folder: each fixture
    // its own, so tests running side by side do not meet.
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    if (!data::create_dataset(platform::default_env(), dir.path(), dir.path()).ok()) std::abort();
    ws = std::make_unique<app::workspace>(platform::default_env(), dir.path(),
                                          *platform::secret_key::random());
    ws->settings.korputbaze = dir.path();
    ws->lcthishex = "00-11-22-33-44-55";
    open_all();
  }

  // Opens (again) every table of the catalogue the start-up opens.
  void open_all() {
    ws->tables.close_all();
    for (const auto& e : data::catalogue()) {
      if (e.area == 0 || e.def.fields.empty()) continue;
      const std::string& folder = dir.path();
      if (auto* m = ws->tables.mirrored(e.alias)) {
        if (!m->open(folder, "", {.tags = e.def.tags}).ok()) std::abort();
      } else if (auto t = data::open_table(platform::default_env(), folder, e)) {
        ws->tables.put(e.alias, *t);
      }
    }
  }

  temp_dir dir;
  std::unique_ptr<app::workspace> ws;
};

}  // namespace testing_support
