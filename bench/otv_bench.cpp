// The open-items engine over all partners, as the posting window's
// "otvorene stavke" runs it, on the demo data set of a million postings and
// on one of twice as many. Goals: under 3 s on the first (at a million
// postings; the bound grows with the postings above), and at most 2.2
// times as long on the second, the median of five pairs run in turns (no
// pass may go over the postings once per row).
//
//   otv_bench [postings] [folder] [folder of twice the postings]
// Each folder is made with the demo data when it holds no postings yet.
// Each run is in a process of its own, so that the cache of one data set
// does not help the other and the peak memory is the run's own.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "ledger/otv.h"
#include "platform/secret.h"

namespace {

struct outcome {
  double seconds = 0;
  double peak_mb = 0;
  uint32_t postings = 0;
  uint64_t rows = 0;
  bool ok = false;
};

// The median of three runs of the engine over the data set in `dir`.
outcome measured(const std::string& dir) {
  int fd[2];
  if (::pipe(fd) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fd[0]);
    platform::env& e = platform::default_env();
    app::workspace ws(e, dir, *platform::secret_key::random());
    ws.settings.korputbaze = dir;
    auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
    if (!opened.opened) ::_exit(2);
    ws.settings.korputbaze = opened.data_dir;
    ws.local_dir = e.temp_dir() + "/ruzuviva-otv-bench-" + std::to_string(::getpid());
    outcome o;
    o.postings = ws.tables.get("promet")->count();
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
      ledger::otv_ulaz u;
      u.kordatdo = e.now().day;
      u.disablegrid = true;
      auto t = std::chrono::steady_clock::now();
      auto out = ledger::otv(ws, u);
      times.push_back(bench::seconds_since(t));
      if (!out) {
        std::fprintf(stderr, "%s\n", out.error().describe().c_str());
        ::_exit(3);
      }
      o.rows = out->stavke.size();
    }
    (void)e.remove_tree(ws.local_dir);
    o.seconds = bench::median(times);
    o.peak_mb = static_cast<double>(bench::peak_kib()) / 1024.0;
    o.ok = true;
    (void)!::write(fd[1], &o, sizeof o);
    ::_exit(0);
  }
  ::close(fd[1]);
  outcome o;
  if (::read(fd[0], &o, sizeof o) != sizeof o) o = {};
  ::close(fd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return o;
}

platform::result<std::string> doubled(platform::env& e, uint64_t postings, int argc, char** argv) {
  const std::string dir = argc > 3 ? argv[3] : e.temp_dir() + "/ruzuviva-otv2-bench";
  if (e.exists(dir + "/promet.dbf")) return dir;
  demodata::options o;
  o.out = dir;
  o.postings = postings * 2;
  auto t = std::chrono::steady_clock::now();
  auto made = demodata::generate(e, o);
  if (!made) return made.error();
  std::printf("demo data of twice the postings: %llu written in %.1f s\n",
              static_cast<unsigned long long>(made->postings), bench::seconds_since(t));
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const uint64_t postings = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  auto one = bench::demo_folder(e, argc, argv, "otv");
  if (!one) return bench::fail(one.error());
  auto two = doubled(e, postings, argc, argv);
  if (!two) return bench::fail(two.error());

  // Five pairs, once and twice in turns, so that a drift of the machine's
  // speed moves both sides of a pair alike; the median of the pairs' ratios.
  outcome a, b;
  std::vector<double> once, twice;
  for (int pair = 0; pair < 5; ++pair) {
    if (pair % 2 == 0) {
      a = measured(*one);
      b = measured(*two);
    } else {
      b = measured(*two);
      a = measured(*one);
    }
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
    for (const outcome* o : {&a, &b})
      std::printf("%u postings: %.3f s (median of 3), %llu open items, peak %.0f MB\n", o->postings,
                  o->seconds, static_cast<unsigned long long>(o->rows), o->peak_mb);
    once.push_back(a.seconds);
    twice.push_back(b.seconds);
  }
  bench::goals goals("otv_bench");
  goals.for_postings(a.postings);
  goals.under("open items of all partners over " + std::to_string(a.postings) +
                  " postings, median of 5 runs of a median of 3",
              bench::median(once), 3);
  const double ratio = bench::median_ratio(twice, once);
  goals.check("open items over twice the postings, against once", "<= 2.2x the time of once",
              bench::goals::figure(ratio) + "x (" + bench::goals::figure(bench::median(twice)) +
                  " s vs " + bench::goals::figure(bench::median(once)) + " s, median of 5 pairs)",
              ratio <= 2.2);
  return goals.exit_code();
}
