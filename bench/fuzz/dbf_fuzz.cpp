// libFuzzer target: a table file and its memo file made of the input, then
// opened and read through every record, field and memo. Nothing may crash or
// read out of bounds; damaged input must come back as an error.
//
// The first byte picks where the input splits into table and memo bytes.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"

namespace dbf = platform::dbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const std::string dir = [] {
    std::string d = "/tmp/dbf-fuzz-" + std::to_string(::getpid());
    (void)platform::default_env().make_dirs(d);
    return d;
  }();
  platform::env& e = platform::default_env();
  size_t split = 1 + (size - 1) * data[0] / 255;
  std::string table(reinterpret_cast<const char*>(data + 1), split - 1);
  std::string memo(reinterpret_cast<const char*>(data + split), size - split);
  for (const char* ext : {".fpt", ".dbt"}) (void)e.write_file_atomic(dir + "/f" + ext, memo);
  (void)e.write_file_atomic(dir + "/f.dbf", table);

  auto t = dbf::table::open(e, dir + "/f.dbf", {dbf::share_mode::exclusive, true});
  if (!t) return 0;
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
      if (l[f].type == dbf::field_type::memo) (void)(*t)->memo(*r, f);
    }
  }
  dbf::view v(*t);
  (void)v.count();
  return 0;
}
