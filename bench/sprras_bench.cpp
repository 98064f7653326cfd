// "ispisi" of the S-PR-RAS window on the demo data set: every section of
// both years (the same days a year earlier over last year's postings, the
// statement period over this year's) written into sheet 10 of the template
// "obrasci/Prorac.xlsx" and saved, beside a plain read of the two
// promet.dbf files it scans, in the same run: the median of five rounds
// each, taken in turns. Goal: within twice the plain read.
//
//   sprras_bench [postings] [folder]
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
#include "platform/process.h"
#include "reports/prras.h"
#include "reports/prras_workbook.h"

namespace {

// Answers the folder chooser with `folder`; keeps the messages.
struct folder_desktop : app::opener {
  std::string folder;
  std::vector<std::string> messages;
  platform::status open_with_desktop(const std::string&) override { return {}; }
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return folder;
  }
  void show_message(const app::shown_message& m) override { messages.push_back(m.text); }
};

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "sprras");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);
  ws.period.datodp = *platform::date::from_ymd(2026, 1, 1);
  ws.period.datdop = *platform::date::from_ymd(2026, 12, 31);

  platform::system_programs programs;
  const std::string tools = std::string(RUZUVIVA_SOURCE_DIR) + "/tools";
  if (auto st = e.make_dirs(platform::join_path(dir, "obrasci")); !st.ok()) return bench::fail(st);
  auto made = programs.run(
      "python3", {tools + "/make_template.py", platform::join_path(dir, reports::prorac_xlsx),
                  "--sheets", "10", "--layout", tools + "/rowtables/aopsprras126.txt"});
  if (!made) return bench::fail(made.error());
  if (!made->succeeded()) {
    std::fprintf(stderr, "make_template.py: %s\n", made->err.c_str());
    return 1;
  }
  folder_desktop desktop;
  desktop.folder = dir + "/sprras-ispisi";
  (void)e.remove_tree(desktop.folder);
  if (auto st = e.make_dirs(desktop.folder); !st.ok()) return bench::fail(st);
  app::scripted_confirmer replace;
  replace.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  std::string last;
  reports::sve_tools t;
  t.desktop = &desktop;
  t.confirm = &replace;
  t.programs = &programs;
  t.progress = [&](std::string_view s) { last = s; };
  std::vector<double> plain, ispisi;
  uint64_t bytes = 0, sum = 0;
  for (int round = 0; round < 5; ++round) {
    bytes = 0;
    auto t0 = std::chrono::steady_clock::now();
    bytes += bench::read_through(e, dir + "/promet.dbf", sum);
    bytes += bench::read_through(e, lani + "/promet.dbf", sum);
    plain.push_back(bench::seconds_since(t0));
    ws.settings.korputlane = lani;
    desktop.messages.clear();
    auto t1 = std::chrono::steady_clock::now();
    reports::sve_ishod r = reports::sprras_ispisi(ws, t);
    ispisi.push_back(bench::seconds_since(t1));
    if (r.kraj != reports::sve_kraj::saved || last != "gotovo...100%") {
      std::fprintf(stderr, "\"ispisi\" did not save: %s\n",
                   desktop.messages.empty() ? "" : desktop.messages.front().c_str());
      return 1;
    }
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf(
      "\"ispisi\", every section of both years into sheet 10, saved: %.3f s, peak %ld MiB\n",
      bench::median(ispisi), bench::peak_kib() / 1024);
  bench::goals goals("sprras_bench");
  goals.within("\"ispisi\" (every section of both years, workbook saved) against a plain read",
               bench::median(ispisi), bench::median(plain), 2.0, "the plain read");
  return goals.exit_code();
}
