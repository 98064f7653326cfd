// The financial plan's print at level 5 with the realisation, the indices,
// the account rows and last year's rows, on the demo data set and its last
// year: one pass over each year's postings grouped by unit and account.
// The median of five rounds; the goal is under 2 s.
//
//   fpl_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "plan/ispis.h"
#include "plan/planovi.h"
#include "plan/redovi.h"
#include "plan/stavke.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "fpl");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korputlane = platform::join_path(dir, demodata::last_year_folder);

  // A plan of level 5 over every position, an amount on every row.
  auto n = plan::novi_plan(ws, {e.now().day, "bench", 5});
  if (!n || !*n) return bench::fail(n ? platform::status() : n.error());
  auto p = plan::procitaj(ws, **n);
  if (!p) return bench::fail(p.error());
  auto files = plan::fajli(ws, p->codefpl, "", 5);
  if (!files) return bench::fail(files.error());
  size_t rows = 0;
  for (auto v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
    auto& t = *files->datoteka(v);
    auto live = plan::zivi_redovi(t);
    if (!live) return bench::fail(live.error());
    int k = 0;
    for (uint32_t r : *live) {
      ++k;
      if (auto st = plan::upisi_iznos(t, r, 1 + k % 6, platform::decimal(1000 + k)); !st.ok())
        return bench::fail(st);
      ++rows;
    }
  }

  plan::izbor_ispisa izbor = plan::izbor_ispisa::iz_postavki(ws);
  izbor.nivo = 5;
  izbor.ostvarenje = izbor.indeksi = izbor.izvrsenje = izbor.promet = true;
  izbor.datdo = platform::date();
  const plan::plan_za_ispis za{files->prihodi, files->rashodi, "bench", ""};
  std::vector<double> run;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    auto r = plan::ispisplana(ws, za, izbor);
    run.push_back(bench::seconds_since(t0));
    if (!r) return bench::fail(r.error());
    if (!r->napomene.empty()) {
      std::fprintf(stderr, "%s\n", r->napomene.front().c_str());
      return 1;
    }
  }
  std::printf(
      "financijski_plan.html, level 5, %zu plan rows, realisation of both years: "
      "%.3f s, peak %ld MiB\n",
      rows, bench::median(run), bench::peak_kib() / 1024);
  bench::goals goals("fpl_bench");
  goals.under("the plan's print at level 5 with realisation and last year's rows",
              bench::median(run), 2.0);
  return goals.exit_code();
}
