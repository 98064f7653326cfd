// "upiši sve" of OPZ-STAT-1 on the demo data set of a million postings: the
// open items of all partners at the year's end, the invoices they name and
// what each customer paid of them by a fortnight later, written as the
// report's rows. Goal: under 4 s (median of three fills of one report,
// each replacing the rows of the one before).
//
//   opzstat_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h); the fills write the report and its rows into it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "platform/secret.h"
#include "tax/opzstat.h"
#include "tax/popuna_opz.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "opzstat");
  if (!folder) return bench::fail(folder.error());
  const std::string program =
      e.temp_dir() + "/ruzuviva-opzstat-bench-" + std::to_string(::getpid());
  if (auto st = e.make_dirs(program); !st.ok()) return bench::fail(st);
  app::workspace ws(e, program, *platform::secret_key::random());
  ws.local_dir = program;
  if (!bench::open_demo_tables(e, ws, *folder)) return 1;
  const int year = std::atoi(ws.settings.korgodina.c_str());
  tax::izvjesce_opz o;
  o.d4 = *platform::date::from_ymd(year, 12, 31);
  o.d3 = *platform::date::from_ymd(year, 10, 1);
  o.d1 = o.d4;
  o.d2 = o.d4.plus_days(15);
  std::printf("postings: %u, outgoing invoices: %u\n", ws.tables.get("promet")->count(),
              ws.tables.get("kir")->count());

  std::vector<double> times;
  size_t rows = 0;
  for (int i = 0; i < 3; ++i) {
    auto t = std::chrono::steady_clock::now();
    auto n = tax::upisi_sve_opz(ws, o);
    times.push_back(bench::seconds_since(t));
    if (!n) return bench::fail(n.error());
    rows = *n;
  }
  (void)e.remove_tree(program);
  std::printf("upiši sve: %.3f s (median of 3), %zu rows, peak memory %ld MiB\n",
              bench::median(times), rows, bench::peak_kib() / 1024);
  bench::goals goals("opzstat_bench");
  goals.under("OPZ-STAT-1 \"upiši sve\", all partners (median of 3)", bench::median(times), 4);
  return goals.exit_code();
}
