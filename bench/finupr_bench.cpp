// The statements window's financial-management report for 30 units x 50
// budget positions (1 500 rows and their subtotals) on the demo data set,
// the prior-year balances over the whole of its last year, beside a plain
// read of the two promet.dbf files it reads, in the same run: the median of
// five rounds each, taken in turns. Goal: the report within twice the plain
// read.
//
//   finupr_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "reports/izvzafinupr.h"

namespace {

// The selection's own rows, then made-up codes up to `rows` rows in all,
// "***" last; every row ticked.
app::selection padded(app::selection s, size_t rows, const char* prefix) {
  app::selection_row star{"***", "***", true};
  if (!s.rows.empty() && s.rows.back().code == "***") {
    star = s.rows.back();
    s.rows.pop_back();
  }
  for (int n = 1; s.rows.size() + 1 < rows; ++n)
    s.rows.push_back({prefix + std::to_string(n), prefix + std::to_string(n), true});
  if (s.rows.size() + 1 > rows) s.rows.resize(rows - 1);
  s.rows.push_back(star);
  for (auto& r : s.rows) r.dali = true;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "finupr");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  auto selections = app::report_selections_of(ws, true, false);
  if (!selections) return bench::fail(selections.error());
  ws.iis = padded(selections->units, 30, "X");
  ws.iis1 = padded(selections->positions, 50, "Y");
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);
  ws.settings.kornelani = false;

  std::vector<double> plain, report;
  uint64_t bytes = 0, sum = 0;
  size_t rows = 0;
  std::string total;
  for (int round = 0; round < 5; ++round) {
    bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    bytes += bench::read_through(e, dir + "/promet.dbf", sum);
    bytes += bench::read_through(e, lani + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.korputlane = lani;
    std::string warning;
    auto t = std::chrono::steady_clock::now();
    auto page = reports::izvzafinupr(ws, &warning);
    report.push_back(bench::seconds_since(t));
    if (!page) return bench::fail(page.error());
    if (!warning.empty()) {
      std::fprintf(stderr, "last year's postings were not read: %s\n", warning.c_str());
      return 1;
    }
    auto r = reports::izvzafinupr_compute(ws);
    if (!r) return bench::fail(r.error());
    rows = 0;
    for (const auto& u : r->jedinice) rows += u.retci.size();
    total = r->ukupno.ukupno().to_string(2);
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf("izvzafinupr.html, %zu rows: %.3f s (total %s), peak %ld MiB\n", rows,
              bench::median(report), total.c_str(), bench::peak_kib() / 1024);
  bench::goals goals("finupr_bench");
  goals.within(
      "the financial-management report of both years against a plain read of both postings",
      bench::median(report), bench::median(plain), 2.0, "the plain read");
  return goals.exit_code();
}
