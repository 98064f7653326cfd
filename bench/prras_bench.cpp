// The PR-RAS window's section of AOP 001 to 250 (the same days a year
// earlier over last year's postings, the statement period over this
// year's, the index) on the demo data set, beside a plain read of the two
// promet.dbf files it scans, in the same run: the median of five rounds
// each, taken in turns. Goal: the section within twice the plain read.
//
//   prras_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "reports/prras.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "prras");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);
  const reports::prras_section& s = reports::prras_sections()[0];

  std::vector<double> plain, section;
  uint64_t bytes = 0, sum = 0, nonzero = 0;
  for (int round = 0; round < 5; ++round) {
    bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    bytes += bench::read_through(e, dir + "/promet.dbf", sum);
    bytes += bench::read_through(e, lani + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.korputlane = lani;
    auto t = std::chrono::steady_clock::now();
    auto v = reports::compute_section(ws, s);
    section.push_back(bench::seconds_since(t));
    if (!v) return bench::fail(v.error());
    if (!v->warning.empty()) {
      std::fprintf(stderr, "last year's postings were not read: %s\n", v->warning.c_str());
      return 1;
    }
    nonzero = 0;
    for (int aop = s.first; aop <= s.last; ++aop)
      nonzero += !v->values.get(aop, 1).is_zero() + !v->values.get(aop, 2).is_zero();
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf("PR-RAS 001-250, three columns: %.3f s (%llu values not zero), peak %ld MiB\n",
              bench::median(section), static_cast<unsigned long long>(nonzero),
              bench::peak_kib() / 1024);
  bench::goals goals("prras_bench");
  goals.within("PR-RAS 001-250 of both years against a plain read of both postings",
               bench::median(section), bench::median(plain), 2.0, "the plain read");
  return goals.exit_code();
}
