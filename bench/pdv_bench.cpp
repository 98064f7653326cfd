// The VAT return of the demo data set's whole year on the data set of a
// million postings: by invoices issued (the outgoing invoices with their
// lines and the incoming invoices; goal: under 0.5 s) and by payments
// received (one pass over the postings summing what pays each invoice by
// its link and book, then the invoices of this and the two earlier years;
// goal: under 1 s). Each figure is the median of three runs.
//
//   pdv_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "platform/secret.h"
#include "tax/pdv.h"

namespace {

// The median time of three computations of the return; the II and III
// taxes are shown, so that a run that computed nothing is seen.
platform::result<double> measured(app::workspace& ws, const char* what) {
  std::vector<double> times;
  tax::obrazac_pdv o;
  for (int i = 0; i < 3; ++i) {
    o = {};
    auto t = std::chrono::steady_clock::now();
    auto out = tax::pdv(ws, o);
    times.push_back(bench::seconds_since(t));
    if (!out) return out.error();
  }
  std::printf("%s: %.3f s (II tax %s, III tax %s)\n", what, bench::median(times),
              o.podatak200p.to_string(2).c_str(), o.podatak300p.to_string(2).c_str());
  return bench::median(times);
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "pdv");
  if (!folder) return bench::fail(folder.error());
  // The trace of every run goes to a program folder of the benchmark's own,
  // not into the data set.
  const std::string program = e.temp_dir() + "/ruzuviva-pdv-bench-program";
  if (auto st = e.make_dirs(program); !st.ok()) return bench::fail(st);
  app::workspace ws(e, program, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, *folder)) return 1;
  std::printf("postings: %u, outgoing invoices: %u, their lines: %u, incoming invoices: %u\n",
              ws.tables.get("promet")->count(), ws.tables.get("kir")->count(),
              ws.tables.get("fakture")->count(), ws.tables.get("kur")->count());
  const int year = std::atoi(ws.settings.korgodina.c_str());
  ws.settings.kordatod = *platform::date::from_ymd(year, 1, 1);
  ws.settings.kordatdo = *platform::date::from_ymd(year, 12, 31);

  ws.settings.korobveznikpdvponaplati = false;
  auto izdane = measured(ws, "by invoices issued, the whole year");
  if (!izdane) return bench::fail(izdane.error());
  ws.settings.korobveznikpdvponaplati = true;
  auto naplata = measured(ws, "by payments received, the whole year");
  if (!naplata) return bench::fail(naplata.error());
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);

  bench::goals goals("pdv_bench");
  goals.under("VAT return by invoices issued, a year (median of 3)", *izdane, 0.5);
  goals.under("VAT return by payments received, a year (median of 3)", *naplata, 1);
  return goals.exit_code();
}
