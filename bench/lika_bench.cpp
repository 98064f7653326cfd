// The county monthly table ("tablica za Rozed izodevo zadivade") on the
// demo data set: both sheets computed from one pass over this year's
// postings, every cell of both grids written and the chosen workbook saved
// over itself; beside a plain read of promet.dbf in the same run. The
// median of five rounds each, taken in turns. Goal: within 1.5 times the
// plain read.
//
//   lika_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet; the workbook is made by tools/make_template.py.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "statement_fill.h"
#include "platform/process.h"
#include "reports/lika.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "statement");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  ws.settings.korgodina = "2026";
  if (auto st = bench::statement_period(ws); !st.ok()) return bench::fail(st);
  ws.period.datdo = ws.period.datdop;

  const std::string work = dir + "/lika-bench";
  (void)e.remove_tree(work);
  if (auto st = e.make_dirs(work); !st.ok()) return bench::fail(st);
  bench::quiet_window window;
  window.template_path = work + "/Lika.xlsx";
  platform::system_programs programs;
  if (!bench::make_template(programs, window.template_path,
                             {"--sheets", "3", "--layout", "likaprihodi41", "--layout", "likarashodi"}))
    return 1;
  bench::quiet_desktop desktop;
  reports::proracun_tools t;
  t.ui = &window;
  t.desktop = &desktop;
  t.programs = &programs;

  std::vector<double> plain, run;
  uint64_t bytes = 0, sum = 0;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    bytes = bench::read_through(e, dir + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.kordirproracxls = work;
    auto t1 = std::chrono::steady_clock::now();
    reports::proracun_ishod r = reports::tablica_lika(ws, t);
    run.push_back(bench::seconds_since(t1));
    if (!bench::saved(r, desktop)) return 1;
  }
  // What the table holds: the year's revenues and expenditures.
  reports::pass_request request;
  request.od = ws.period.datodp;
  request.to = ws.period.datdop;
  request.jedinice = reports::choice::of(ws.iis);
  request.pozicije = reports::choice::of(ws.iis1);
  auto v = reports::lika_compute(ws, request);
  if (!v) return bench::fail(v.error());
  std::printf("R41 (classes 6 to 8) %s, R62 (classes 3 to 5) %s\n",
              v->prihodi.get(41, reports::lika_quarter_column(4)).to_string(2).c_str(),
              v->rashodi.get(62, reports::lika_quarter_column(4)).to_string(2).c_str());
  std::printf("plain read of promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n", bench::median(plain),
              static_cast<double>(bytes) / (1 << 20), static_cast<unsigned long long>(sum));
  std::printf("county monthly table, both sheets, saved: %.3f s, peak %ld MiB\n",
              bench::median(run), bench::peak_kib() / 1024);
  bench::goals goals("lika_bench");
  goals.within("the county monthly table (both sheets, saved) against a plain read",
               bench::median(run), bench::median(plain), 1.5, "the plain read");
  return goals.exit_code();
}
