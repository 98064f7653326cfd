// The demo data set a benchmark runs on, from its command line:
//   <bench> [postings] [folder]
// 1,000,000 postings and a folder of the temporary folder named after the
// benchmark by default; the folder is made with the demo data (and its last
// year) when it holds no postings yet.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "demodata_lib.h"
#include "platform/env.h"
#include "settings_record/files.h"

namespace bench {

inline platform::result<std::string> demo_folder(platform::env& e, int argc, char** argv,
                                                 const char* name) {
  const uint64_t postings = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::string dir =
      argc > 2 ? argv[2] : e.temp_dir() + "/ruzuviva-" + std::string(name) + "-bench";
  if (e.exists(dir + "/promet.dbf")) return dir;
  demodata::options o;
  o.out = dir;
  o.postings = postings;
  auto t = std::chrono::steady_clock::now();
  auto made = demodata::generate(e, o);
  if (!made) return made.error();
  std::printf("demo data: %llu + %llu postings written in %.1f s\n",
              static_cast<unsigned long long>(made->postings),
              static_cast<unsigned long long>(made->last_year_postings), seconds_since(t));
  return dir;
}

// The settings and the tables of the demo folder `dir` opened in `ws` as
// the start-up opens them; false, with the reason on the error stream, when they cannot be.
inline bool open_demo_tables(platform::env& e, app::workspace& ws, const std::string& dir) {
  // The demo folder's own settings (a VAT payer, its accounts), as the
  // program keeps them beside its books.
  std::vector<platform::status> warnings;
  if (auto st = ws.settings_files().restore_file(
          ws.settings, platform::join_path(dir, settings::korisnik_mem), warnings);
      !st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return false;
  }
  for (const platform::status& w : warnings) std::fprintf(stderr, "%s\n", w.message().c_str());
  ws.settings.korputbaze = dir;
  ws.ime_ = "bench";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) std::fprintf(stderr, "%s\n", opened.fatal_message.c_str());
  return opened.opened;
}

// The postings and voucher headers of the demo folder `dir` opened in `ws`,
// as the statements read them.
inline platform::status open_postings(platform::env& e, app::workspace& ws,
                                      const std::string& dir) {
  if (auto st = ws.tables.promet().open(dir, "", {}); !st.ok()) return st;
  auto tem = data::open_table(e, dir, *data::find_table("tem"));
  if (!tem) return tem.error();
  ws.tables.put("tem", *tem);
  return {};
}

}  // namespace bench
