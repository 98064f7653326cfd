// The tables the reports read, opened as the program opens them: the
// catalogue's orders, the postings as the mirrored table.
#pragma once

#include <string>

#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/dataset.h"

namespace bench {

inline platform::status open_report_tables(app::workspace& ws, const std::string& dir) {
  const auto* promet = data::find_table("promet");
  if (auto st = ws.tables.promet().open(dir, "", {.tags = promet->def.tags}); !st.ok()) return st;
  for (const char* alias : {"tem", "kpl", "oje", "kom", "poz"}) {
    auto t = data::open_table(ws.env(), dir, *data::find_table(alias));
    if (!t) return t.error();
    ws.tables.put(alias, *t);
  }
  return {};
}

}  // namespace bench
