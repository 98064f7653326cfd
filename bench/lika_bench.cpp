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
#include "platform/process.h"
#include "reports/lika.h"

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

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  ws.settings.korgodina = "2026";
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);
  ws.period.datdo = ws.period.datdop;
  // Every unit and position of the postings ticked, as the menu builds them.
  {
    auto s = app::report_selections_of(ws, false, false);
    if (!s) return bench::fail(s.error());
    ws.iis = std::move(s->units);
    ws.iis1 = std::move(s->positions);
  }

  const std::string work = dir + "/lika-bench";
  (void)e.remove_tree(work);
  if (auto st = e.make_dirs(work); !st.ok()) return bench::fail(st);
  quiet_window window;
  window.template_path = work + "/Lika.xlsx";
  platform::system_programs programs;
  const std::string tools = std::string(RUZUVIVA_SOURCE_DIR) + "/tools";
  auto made =
      programs.run("python3", {tools + "/make_template.py", window.template_path, "--sheets", "3",
                               "--layout", tools + "/rowtables/likaprihodi41.txt", "--layout",
                               tools + "/rowtables/likarashodi.txt"});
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
    auto t0 = std::chrono::steady_clock::now();
    bytes = bench::read_through(e, dir + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.kordirproracxls = work;
    auto t1 = std::chrono::steady_clock::now();
    reports::proracun_ishod r = reports::tablica_lika(ws, t);
    run.push_back(bench::seconds_since(t1));
    if (r.kraj != reports::proracun_kraj::saved || !desktop.messages.empty()) {
      std::fprintf(stderr, "the run did not save: %s\n",
                   desktop.messages.empty() ? "" : desktop.messages.front().c_str());
      return 1;
    }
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
