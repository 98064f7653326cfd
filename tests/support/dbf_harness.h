// What the table engine's fuzz target does with one input, shared with the
// test that replays the inputs kept from fuzzing: the input becomes a table
// file and its memo file (the first byte says where it splits), which are
// then opened and read through every record, field and memo. Damaged input
// must come back as an error, never as a crash or a read out of bounds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"

namespace testing_support {

inline void read_everything(const std::string& dir, const uint8_t* data, size_t size) {
  namespace dbf = platform::dbf;
  if (size < 2) return;
  platform::env& e = platform::default_env();
  size_t split = 1 + (size - 1) * data[0] / 255;
  std::string table(reinterpret_cast<const char*>(data + 1), split - 1);
  std::string memo(reinterpret_cast<const char*>(data + split), size - split);
  for (const char* ext : {".fpt", ".dbt"}) (void)e.write_file_atomic(dir + "/f" + ext, memo);
  (void)e.write_file_atomic(dir + "/f.dbf", table);

  auto t = dbf::table::open(e, dir + "/f.dbf", {dbf::share_mode::exclusive, true});
  if (!t) return;
  const auto& l = (*t)->fields();
  uint32_t n = std::min<uint32_t>((*t)->count(), 2000);
  for (uint32_t i = 1; i <= n; ++i) {
    auto r = (*t)->peek(i);
    if (!r) continue;
    for (int f = 0; f < l.size(); ++f) {
      (void)r->text(f);
      (void)r->number(f);
      (void)r->day(f);
      (void)r->flag(f);
      (void)r->stamp(f);
      (void)r->is_null(f);
      int64_t u;
      (void)r->units(f, u);
      if (l[f].type == dbf::field_type::memo) (void)(*t)->memo(*r, f);
    }
  }
  dbf::view v(*t);
  (void)v.count();
}

}  // namespace testing_support
