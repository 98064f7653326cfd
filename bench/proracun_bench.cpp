// The budget's fill from last year's postings on the demo data set's last
// year: one pass over the postings, every account of the chart of four to
// eight characters written into both line files. The median of five
// rounds; the goal is under 1 s.
//
//   proracun_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "plan/popuni.h"
#include "plan/proracun.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "proracun");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korputlane = platform::join_path(dir, demodata::last_year_folder);
  ws.settings.korminnivo = platform::decimal(1);

  auto n = plan::dodaj_proracun(ws, {e.now().day, "bench", 2021, "", ""});
  if (!n || !*n) return bench::fail(n ? platform::status() : n.error());
  auto p = plan::procitaj_proracun(ws, **n);
  if (!p) return bench::fail(p.error());
  auto o = plan::fajli_proracuna(ws, *p);
  if (!o) return bench::fail(o.error());
  std::vector<double> run;
  size_t rows = 0;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    rows = 0;
    for (auto v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
      auto r = plan::popuni_proracun(ws, *o, v, 1);
      if (!r) return bench::fail(r.error());
      rows += *r;
    }
    run.push_back(bench::seconds_since(t0));
  }
  std::printf("budget fill from last year's postings, %zu rows written: %.3f s, peak %ld MiB\n",
              rows, bench::median(run), bench::peak_kib() / 1024);
  bench::goals goals("proracun_bench");
  goals.under("the budget's fill of both sides from last year's postings", bench::median(run), 1.0);
  return goals.exit_code();
}
