// The start-up on the demo data set, up to the login window: the program's
// start steps (settings and their repairs, the opening of every table with
// its repairs and the three warnings' scans, the login list) as a process
// of its own, beside `cat` of the same table files, whole processes in
// turns; and the opening of the tables alone in this process, beside a
// plain read of them.
//
//   startup_bench [postings] [folder]
//   startup_bench --start FOLDER   (the start-up alone, as one process)
// The folder is made with the demo data when it holds no postings yet.
// Goal: the start-up within 1.5 times cat of the tables from a million
// postings up, within 2 times below (where its fixed cost shows).
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/obaze.h"
#include "bench_support.h"
#include "data/open_set.h"
#include "demo_folder.h"
#include "platform/dbf/table.h"

namespace {

// The program's start up to the login window, with no window shown: the
// folder is the program folder, as the demo folder is when the program is
// started in it.
int start_alone(const std::string& dir) {
  platform::env& e = platform::default_env();
  auto key = platform::secret_key::random();
  if (!key) return bench::fail(key.error());
  app::workspace ws(e, dir, *key);
  app::silent_ui ui;
  app::start_result r = app::start(ws, {}, ui);
  if (r.outcome != app::start_outcome::main_menu) {
    std::fprintf(stderr, "the start-up did not reach the login window\n");
    return 1;
  }
  std::printf("%zu users to log in\n", ws.arvod.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--start") return start_alone(argv[2]);
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "startup");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  bench::goals goals("startup_bench");

  // The table and memo files of the folder.
  std::vector<std::string> files;
  auto listed = e.list(dir);
  if (!listed) return bench::fail(listed.error());
  for (const auto& f : *listed) {
    if (f.name.size() < 4) continue;
    std::string ext = f.name.substr(f.name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dbf" || ext == ".fpt") files.push_back(dir + "/" + f.name);
  }

  // Whole processes: the start-up against cat of the tables, in turns, with
  // a guard folder of their own so that a program running meanwhile does
  // not stop the start.
  const std::string runtime = dir + "/.startup_bench";
  (void)e.make_dirs(runtime);
  // Only a folder nobody else may enter is taken for the guard: another
  // would send it to the user's folder, shared with every copy running.
  (void)::chmod(runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::vector<std::string> cat = {"/bin/cat"};
  cat.insert(cat.end(), files.begin(), files.end());
  const std::vector<std::string> start = {argv[0], "--start", dir};
  (void)bench::timed_run(cat);  // the files in the page cache
  if (bench::timed_run(start) < 0) {
    goals.check("start-up to the login window", "runs", "failed", false);
    return goals.exit_code();
  }
  std::vector<double> ours, theirs;
  for (int i = 0; i < 7; ++i) {
    double a, b;
    if (i % 2 == 0) {
      a = bench::timed_run(start);
      b = bench::timed_run(cat);
    } else {
      b = bench::timed_run(cat);
      a = bench::timed_run(start);
    }
    if (a < 0 || b < 0) return bench::fail({platform::error_kind::io, "a run failed"});
    ours.push_back(a);
    theirs.push_back(b);
  }
  // From a million postings the start reads about as much as cat does; at
  // fewer the fixed cost of the start (libraries, settings files, the
  // single-instance guard) shows, and is held to twice the read.
  uint32_t postings = 0;
  if (auto p = platform::dbf::table::open(e, dir + "/promet.dbf", {.read_only = true})) postings = (*p)->count();
  const double bound = bench::ratio_counts(postings) ? 1.5 : 2.0;
  goals.check("start-up to the login window (whole process) against cat of its tables, " +
                  std::to_string(postings) + " postings",
              "<= " + bench::goals::figure(bound) + "x cat",
              bench::goals::figure(bench::median_ratio(ours, theirs)) + "x (" +
                  bench::goals::figure(bench::median(ours)) + " s vs " +
                  bench::goals::figure(bench::median(theirs)) + " s, median of 7 pairs)",
              bench::median_ratio(ours, theirs) <= bound);
  (void)e.remove_tree(runtime);

  // In this process: the opening of the tables alone, beside a plain read.
  uint64_t bytes = 0, sum = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& f : files) bytes += bench::read_through(e, f, sum);
  const double plain = bench::seconds_since(t0);
  app::obaze_input in;
  in.program_dir = dir;
  in.korputbaze = dir;
  in.korgodina = "2026";
  in.today = e.now().day;
  data::open_set set(e);
  auto t1 = std::chrono::steady_clock::now();
  app::obaze_result out = app::obaze(e, in, set);
  const double opening = bench::seconds_since(t1);
  std::printf("plain read of the tables: %.3f s (%.1f MiB, checksum %llu)\n", plain,
              static_cast<double>(bytes) / (1 << 20), static_cast<unsigned long long>(sum));
  std::printf("table opening with repairs and warnings: %.3f s (%zu warnings, %zu failures)\n",
              opening, out.warnings.size(), out.failures.size());
  for (const auto& f : out.failures)
    std::printf("  %s %s\n", f.procedura.c_str(), f.error.describe().c_str());
  if (!out.opened) return 1;
  return goals.exit_code();
}
