// The start-up's table opening (with its repairs and the three warnings'
// scans) on the demo data set, beside a plain read of the same table files.
//
//   startup_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/obaze.h"
#include "bench_support.h"
#include "data/open_set.h"
#include "demo_folder.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "startup");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  // Plain read of every table and memo file of the folder.
  uint64_t bytes = 0, sum = 0;
  auto t0 = std::chrono::steady_clock::now();
  auto files = e.list(dir);
  for (const auto& f : *files) {
    if (f.name.size() < 4) continue;
    std::string ext = f.name.substr(f.name.size() - 4);
    if (ext != ".dbf" && ext != ".fpt") continue;
    bytes += bench::read_through(e, dir + "/" + f.name, sum);
  }
  double plain = bench::seconds_since(t0);

  app::obaze_input in;
  in.program_dir = dir;
  in.korputbaze = dir;
  in.korgodina = "2026";
  in.today = e.now().day;
  data::open_set set(e);
  auto t1 = std::chrono::steady_clock::now();
  app::obaze_result out = app::obaze(e, in, set);
  double opening = bench::seconds_since(t1);
  std::printf("plain read of the tables: %.3f s (%.1f MiB, checksum %llu)\n", plain,
              static_cast<double>(bytes) / (1 << 20), static_cast<unsigned long long>(sum));
  std::printf("table opening with repairs and warnings: %.3f s (%zu warnings, %zu failures)\n",
              opening, out.warnings.size(), out.failures.size());
  for (const auto& f : out.failures)
    std::printf("  %s %s\n", f.procedura.c_str(), f.error.describe().c_str());
  std::printf("ratio: %.2f (goal: at most 1.5)\n", opening / plain);
  return out.opened ? 0 : 1;
}
