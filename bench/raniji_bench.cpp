// "Proračun, raniji obrasci" of the statements window on the demo data set:
// the workbook of the earlier layouts opened, the older balance sheet and
// the earlier PR-RAS computed over this year's postings and the same days
// of last year's, both sheets written and the workbook saved over itself;
// beside a plain read of the two promet.dbf files in the same run.
// The median of five rounds each, taken in turns.
//
//   raniji_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet; the template is made by tools/make_template.py.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "platform/process.h"
#include "reports/raniji.h"

namespace {

struct quiet_window : reports::ras_ui {
  std::string template_path;
  void status(const std::string&) override {}
  std::optional<std::string> choose_template(const std::string&) override { return template_path; }
  void refuse(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

struct quiet_desktop : app::opener {
  std::vector<std::string> messages;
  platform::status open_with_desktop(const std::string&) override { return {}; }
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return std::nullopt;
  }
  void show_message(const app::shown_message& m) override { messages.push_back(m.text); }
};

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "statement");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);
  // Every unit and position of the postings ticked, as the menu builds them.
  {
    auto s = app::report_selections_of(ws, false, false);
    if (!s) return bench::fail(s.error());
    ws.iis = std::move(s->units);
    ws.iis1 = std::move(s->positions);
  }
  ws.settings.kornelani = false;
  ws.settings.kornebil = false;

  const std::string work = dir + "/raniji-bench";
  (void)e.remove_tree(work);
  if (auto st = e.make_dirs(work); !st.ok()) return bench::fail(st);
  quiet_window window;
  window.template_path = work + "/Raniji.xlsx";
  platform::system_programs programs;
  const std::string tools = std::string(RUZUVIVA_SOURCE_DIR) + "/tools";
  auto made = programs.run("python3", {tools + "/make_template.py", window.template_path,
                                       "--layout", tools + "/rowtables/aopizrprras.txt", "--layout",
                                       tools + "/rowtables/aopbil310.txt"});
  if (!made) return bench::fail(made.error());
  if (!made->succeeded()) {
    std::fprintf(stderr, "make_template.py: %s\n", made->err.c_str());
    return 1;
  }
  quiet_desktop desktop;
  reports::proracun_tools t;
  t.ui = &window;
  t.desktop = &desktop;
  t.programs = &programs;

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
    desktop.messages.clear();
    reports::proracun_ishod r = reports::raniji_obrasci(ws, t);
    run.push_back(bench::seconds_since(t1));
    // The one message of a run is where last year's postings are looked for.
    if (r.kraj != reports::proracun_kraj::saved || desktop.messages.size() != 1) {
      std::fprintf(stderr, "the run did not save: %s\n",
                   desktop.messages.empty() ? "" : desktop.messages.back().c_str());
      return 1;
    }
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf("Proračun, raniji obrasci, both statements, both years, saved: %.3f s, peak %ld MiB\n",
              bench::median(run), bench::peak_kib() / 1024);
  bench::goals goals("raniji_bench");
  goals.within("Proračun, raniji obrasci (older balance sheet and PR-RAS of both years) against a plain read",
               bench::median(run), bench::median(plain), 2, "the plain read");
  return goals.exit_code();
}
