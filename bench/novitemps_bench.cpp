// The opening balance by invoice (kind 9) and the closing of the cards with
// partners (kind 8) over the demo data set of a million postings: one pass
// over the postings each, under 3 s, memory under 1 GB.
//
//   novitemps_bench [postings] [folder] [9|8] [kept]
// The folder gets the demo data when it holds no postings yet. Kind 9 is
// built into a new, empty data set of the following year in the temporary
// folder, with "lanjska baza" pointing at the folder, which it only reads,
// and the new data set is removed again; kind 8 into the folder itself,
// and its voucher is deleted again afterwards so that the folder can serve
// the next run. A third argument builds that kind alone: 9 leaves the
// folder as it was, for a folder others read at the same time. A fourth
// names a folder that kind 9's data set is moved to instead of removed,
// to compare the postings two builds of the program write.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "data/dataset.h"
#include "demodata_lib.h"
#include "ledger/brisi.h"
#include "ledger/novitemps.h"
#include "ledger/tem.h"
#include "platform/dbf/table.h"

namespace {

constexpr int demo_year = 2026;

std::unique_ptr<app::workspace> open(platform::env& e, const std::string& data,
                                     const std::string& program, int year) {
  auto ws = std::make_unique<app::workspace>(e, program, *platform::secret_key::random());
  ws->settings.korputbaze = data;
  ws->settings.korgodina = std::to_string(year);
  ws->ime_ = "bench";
  auto out = app::obaze(e, app::obaze_input_of(*ws), ws->tables);
  if (!out.opened || out.fatal) {
    std::fprintf(stderr, "the data set in %s did not open: %s\n", data.c_str(),
                 out.fatal_message.c_str());
    return nullptr;
  }
  ws->settings.korputbaze = out.data_dir;
  return ws;
}

// Builds kind `pstip` as its button proposes it; prints the time of the
// build itself.
int build(app::workspace& ws, int pstip, const char* what, std::string& codedok,
          bench::goals& goals) {
  auto m = ledger::prijedlog_novitemps(ws, pstip);
  if (!m) return bench::fail(m.error());
  auto t = std::chrono::steady_clock::now();
  // The progress is told from the first posting written on, and "" at
  // the end: the time of writing the postings.
  std::chrono::steady_clock::time_point writing;
  double written = -1;
  auto out = ledger::oknovitemps(ws, *m, [&](const std::string& grupa) {
    if (!grupa.empty() && written < 0 && writing == std::chrono::steady_clock::time_point{})
      writing = std::chrono::steady_clock::now();
    if (grupa.empty() && writing != std::chrono::steady_clock::time_point{})
      written = bench::seconds_since(writing);
  });
  const double s = bench::seconds_since(t);
  if (!out) return bench::fail(out.error());
  if (written >= 0) std::printf("%s: the postings written in %.2f s\n", what, written);
  codedok = out->zaglavlje.codedok;
  goals.under(std::string(what) + ", " + std::to_string(out->stavki) + " rows", s, 3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t postings = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  platform::env& e = platform::default_env();
  const std::string dir = argc > 2 ? argv[2] : e.temp_dir() + "/ruzuviva-novitemps-bench";
  const int only = argc > 3 ? std::atoi(argv[3]) : 0;
  const std::string kept = argc > 4 ? argv[4] : "";
  if (only != 0 && only != 8 && only != 9) {
    std::fprintf(stderr, "the kind to build alone is 8 or 9, not %s\n", argv[3]);
    return 2;
  }
  if (!e.exists(data::table_path(e, dir, "promet"))) {
    demodata::options o;
    o.out = dir;
    o.postings = postings;
    o.year = demo_year;
    auto t = std::chrono::steady_clock::now();
    auto made = demodata::generate(e, o);
    if (!made) return bench::fail(made.error());
    std::printf("demo data: %llu postings written in %.1f s\n",
                static_cast<unsigned long long>(made->postings), bench::seconds_since(t));
  }

  // For scale: the postings read block by block, doing nothing with them.
  {
    auto t = platform::dbf::table::open(e, data::table_path(e, dir, "promet"), {.read_only = true});
    if (!t) return bench::fail(t.error());
    uint64_t sum = 0;
    auto t0 = std::chrono::steady_clock::now();
    auto st = (*t)->scan_blocks([&](const char* recs, uint32_t, uint32_t n) {
      for (uint32_t i = 0; i < n; ++i)
        sum += static_cast<uint8_t>(recs[static_cast<size_t>(i) * (*t)->record_length()]);
      return true;
    });
    if (!st.ok()) return bench::fail(st);
    std::printf("plain read of the postings: %.2f s (%u records, checksum %llu)\n",
                bench::seconds_since(t0), (*t)->count(), static_cast<unsigned long long>(sum));
  }

  bench::goals goals("novitemps_bench");
  // Kind 9: the next year's opening balance from the demo folder.
  const std::string next =
      e.temp_dir() + "/ruzuviva-novitemps-sljedeca-" + std::to_string(::getpid());
  if (only != 8) {
    if (auto st = data::create_dataset(e, next, next); !st.ok()) return bench::fail(st);
    auto ws = open(e, next, next, demo_year + 1);
    int rc = 1;
    if (ws) {
      ws->settings.korputlane = dir;
      std::string code;
      rc = build(*ws, 9, "opening balance by invoice (kind 9)", code, goals);
    }
    ws.reset();
    if (!kept.empty() && rc == 0) {
      (void)e.remove_tree(kept);
      if (auto st = e.rename(next, kept); !st.ok()) return bench::fail(st);
    }
    (void)e.remove_tree(next);
    if (rc) return rc;
  }
  if (only == 9) {
    goals.memory_under("peak memory", static_cast<double>(bench::peak_kib()) / 1024, 1024);
    return goals.exit_code();
  }

  // Kind 8 over the demo year itself; a closing left by an interrupted run
  // goes first.
  auto ws = open(e, dir, dir, demo_year);
  if (!ws) return 1;
  auto remove_closing = [&]() -> int {
    auto held = ledger::tem_by_code(*ws, "zaključak");
    if (!held) return bench::fail(held.error());
    for (const auto& t : *held)
      if (auto gone = ledger::brisi(*ws, t.recno); !gone) return bench::fail(gone.error());
    return 0;
  };
  if (int rc = remove_closing()) return rc;
  std::string code;
  if (int rc = build(*ws, 8, "closing of the cards with partners (kind 8)", code, goals)) return rc;
  if (int rc = remove_closing()) return rc;
  goals.memory_under("peak memory", static_cast<double>(bench::peak_kib()) / 1024, 1024);
  return goals.exit_code();
}
