// What the ledger's benchmarks share: the command line
// `<bench> [postings] [vouchers] [folder] [--keep]`, the generated data set
// kept between runs on request, timing and reporting a failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench_support.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/status.h"

namespace ledger_bench {

using bench::fail;
using bench::seconds_since;

struct run {
  uint32_t postings = 1000000;
  uint32_t vouchers = 20000;
  std::string dir;  // the data set in "baza", the program folder in "program"
  bool keep = false;
  std::string data() const { return dir + "/baza"; }
  std::string program() const { return dir + "/program"; }
};

// The command line; `folder` is the folder under the temporary one when no
// folder is given.
inline run run_of(platform::env& e, int argc, char** argv, const char* folder) {
  run r;
  if (argc > 1) r.postings = static_cast<uint32_t>(std::atol(argv[1]));
  if (argc > 2) r.vouchers = static_cast<uint32_t>(std::atol(argv[2]));
  r.dir = argc > 3 ? argv[3] : e.temp_dir() + "/" + folder;
  r.keep = argc > 4 && std::string(argv[4]) == "--keep";
  return r;
}

using generator = std::function<platform::status(platform::env&, const std::string& data,
                                                 const std::string& program, uint32_t postings,
                                                 uint32_t vouchers)>;

// Makes the data set with `generate` in a new folder, unless `--keep` was
// given and the one there has postings enough; says which and how long it
// took.
inline platform::status prepare(platform::env& e, const run& r, const generator& generate) {
  auto t0 = std::chrono::steady_clock::now();
  bool reuse = false;
  if (r.keep) {
    auto old = platform::dbf::table::open(e, data::table_path(e, r.data(), "promet"));
    reuse = old && (*old)->count() >= r.postings;
  }
  if (!reuse) {
    (void)e.remove_tree(r.dir);
    if (auto st = generate(e, r.data(), r.program(), r.postings, r.vouchers); !st.ok()) return st;
  }
  std::printf("data set: %u vouchers, %u postings, made in %.2f s%s\n", r.vouchers, r.postings,
              seconds_since(t0), reuse ? " (kept from the last run)" : "");
  return {};
}

}  // namespace ledger_bench
