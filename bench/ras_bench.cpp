// "Proračun" of the statements window on the demo data set: the template
// opened, the balance sheet and PR-RAS computed over this year's postings
// and the same days of last year's, both sheets written and the workbook
// saved; beside a plain read of the two promet.dbf files in the same run.
// The median of five rounds each, taken in turns.
//
//   ras_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet; the template is made by tools/make_template.py.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "statement_fill.h"
#include "platform/process.h"
#include "reports/ras.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "statement");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  if (auto st = bench::statement_period(ws); !st.ok()) return bench::fail(st);
  ws.settings.kornelani = false;
  ws.settings.kornebil = false;

  const std::string work = dir + "/ras-bench";
  (void)e.remove_tree(work);
  if (auto st = e.make_dirs(work); !st.ok()) return bench::fail(st);
  bench::quiet_window window;
  window.template_path = work + "/Prorac.xlsx";
  platform::system_programs programs;
  if (!bench::make_template(programs, window.template_path,
                             {"--layout", "aopprras992", "--layout", "aopbilanca316"}))
    return 1;
  app::scripted_confirmer replace;
  replace.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  bench::quiet_desktop desktop;
  reports::proracun_tools t;
  t.ui = &window;
  t.confirm = &replace;
  t.desktop = &desktop;
  t.programs = &programs;
  t.desktop_dir = work;

  std::vector<double> plain, run;
  uint64_t bytes = 0, sum = 0;
  for (int round = 0; round < 5; ++round) {
    bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    bytes += bench::read_through(e, dir + "/promet.dbf", sum);
    bytes += bench::read_through(e, lani + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.korputlane = lani;
    ws.settings.kordirproracxls = work;
    auto t1 = std::chrono::steady_clock::now();
    reports::proracun_ishod r = reports::proracun(ws, t);
    run.push_back(bench::seconds_since(t1));
    if (!bench::saved(r, desktop)) return 1;
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf("Proračun, balance sheet and PR-RAS, both years, saved: %.3f s, peak %ld MiB\n",
              bench::median(run), bench::peak_kib() / 1024);
  bench::goals goals("ras_bench");
  goals.within("Proračun (balance sheet and PR-RAS of both years) against a plain read",
               bench::median(run), bench::median(plain), 2, "the plain read");
  return goals.exit_code();
}
