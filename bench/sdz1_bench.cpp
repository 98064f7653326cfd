// "konsolidacijski PR-RAS (Rerad)" and "konsolidacijski PR-RAS, 7 grupa" of
// the statements window on the demo data set: the template opened from the
// program's own folder, the four (or seven) groups of units summed in one
// pass over this year's postings, their columns written and the workbook
// saved on the desktop; beside a plain read of promet.dbf in the same run.
// The median of five rounds each, taken in turns.
//
//   sdz1_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet; the
// template is made by tools/make_template.py.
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
#include "reports/sdz1.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "statement");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  auto oje = data::open_table(e, dir, *data::find_table("oje"));
  if (!oje) return bench::fail(oje.error());
  ws.tables.put("oje", *oje);
  if (auto st = bench::statement_period(ws, false); !st.ok()) return bench::fail(st);

  const std::string work = dir + "/sdz1-bench";
  (void)e.remove_tree(work);
  if (auto st = e.make_dirs(work); !st.ok()) return bench::fail(st);
  if (auto st = e.make_dirs(reports::own_templates(ws)); !st.ok()) return bench::fail(st);
  bench::quiet_window window;
  platform::system_programs programs;
  const std::string four = reports::own_templates(ws) + "/prras_sdz_bench.xlsx";
  const std::string seven = reports::own_templates(ws) + "/prras_7_bench.xlsx";
  for (const auto& [path, layout] : {std::pair{four, "aopprras995"}, std::pair{seven, "aopprras995pgz"}}) {
    if (!bench::make_template(programs, path, {"--sheets", "1", "--layout", layout})) return 1;
  }
  app::scripted_confirmer replace;
  replace.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  bench::quiet_desktop desktop;
  reports::proracun_tools t;
  t.ui = &window;
  t.confirm = &replace;
  t.desktop = &desktop;
  t.programs = &programs;
  t.desktop_dir = work;

  std::vector<double> plain, run4, run7;
  uint64_t bytes = 0, sum = 0;
  // The run of the button of a row table.
  auto button_of = [](const char* name) {
    return [name](app::workspace& w, const reports::proracun_tools& tools) {
      return reports::table_fill(w, tools, *reports::find_row_table(name));
    };
  };
  auto timed = [&](const std::string& tpl, auto fill, std::vector<double>& into) {
    window.template_path = tpl;
    auto t1 = std::chrono::steady_clock::now();
    reports::proracun_ishod r = fill(ws, t);
    into.push_back(bench::seconds_since(t1));
    return bench::saved(r, desktop);
  };
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    bytes = bench::read_through(e, dir + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    if (!timed(four, button_of("aopprras995"), run4) ||
        !timed(seven, button_of("aopprras995pgz"), run7))
      return 1;
  }
  (void)e.remove(four);
  (void)e.remove(seven);
  std::printf("plain read of promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n", bench::median(plain),
              static_cast<double>(bytes) / (1 << 20), static_cast<unsigned long long>(sum));
  std::printf("konsolidacijski PR-RAS, four groups, saved: %.3f s; seven groups: %.3f s; peak %ld MiB\n",
              bench::median(run4), bench::median(run7), bench::peak_kib() / 1024);
  bench::goals goals("sdz1_bench");
  goals.within("konsolidacijski PR-RAS (four groups in one pass) against a plain read",
               bench::median(run4), bench::median(plain), 1.5, "the plain read");
  goals.within("konsolidacijski PR-RAS, 7 grupa (seven groups in one pass) against a plain read",
               bench::median(run7), bench::median(plain), 1.5, "the plain read");
  return goals.exit_code();
}
