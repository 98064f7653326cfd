// The account cards and the liabilities report over the demo data set of a
// year: "karticesve.html" (every card in one file) and the per-account
// layout ("kartice.html" and a page per account), each from one pass over
// the postings, and "obveze.html". Goals: each card layout under 4 s and
// 1 GB of memory, the liabilities report under 0.5 s.
//
//   kartice_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet.
// Each report runs in a process of its own, so that its peak memory is its
// own. What the folder's copy left unwritten is written out first
// (bench::written_out), so that the syncs of the pages do not wait for it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/menu.h"
#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "ledger/kartice.h"
#include "ledger/kontokarticecl.h"
#include "ledger/priprema.h"
#include "platform/secret.h"
#include "reports/obv.h"
#include "reports/priprema.h"

namespace {

struct outcome {
  double seconds = 0;
  double peak_mb = 0;
  double page_mb = 0;
  bool ok = false;
};

// Runs `report` in a child over the data set as the program opens it, with
// the period of the menu's button; the child writes its figures to a pipe.
outcome measured(const std::string& dir, const char* button,
                 const std::function<platform::result<std::string>(app::workspace&)>& report) {
  int fd[2];
  if (::pipe(fd) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fd[0]);
    platform::env& e = platform::default_env();
    app::workspace ws(e, dir, *platform::secret_key::random());
    ws.settings.korputbaze = dir;
    auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
    if (!opened.opened) ::_exit(2);
    ws.settings.korputbaze = opened.data_dir;
    ws.windows.declare({.name = "kontokarticecl",
                        .log_name = "KONTO KARTICE",
                        .prepare = &ledger::pripremi_kontokarticecl});
    ws.windows.declare({.name = "obv", .log_name = "OBVEZE", .prepare = &reports::pripremi_obv});
    if (!app::prepare(ws, button).messages.empty()) ::_exit(3);
    auto t = std::chrono::steady_clock::now();
    auto path = report(ws);
    outcome o;
    o.seconds = bench::seconds_since(t);
    if (!path) {
      std::fprintf(stderr, "%s\n", path.error().describe().c_str());
      ::_exit(4);
    }
    o.peak_mb = static_cast<double>(bench::peak_kib()) / 1024.0;
    auto f =
        e.open(platform::join_path(dir, platform::file_name(*path)), platform::open_mode::read);
    o.page_mb = f ? static_cast<double>(*(*f)->size()) / 1e6 : 0;
    o.ok = true;
    if (::write(fd[1], &o, sizeof o) != sizeof o) ::_exit(5);
    ::_exit(0);
  }
  ::close(fd[1]);
  outcome o;
  if (::read(fd[0], &o, sizeof o) != sizeof o) o.ok = false;
  ::close(fd[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "kartice");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  if (!bench::written_out(dir)) return 1;
  // The pass over the postings into cards alone, for the share of the
  // writing in the figures below.
  auto cards_alone = [](app::workspace& ws) -> platform::result<std::string> {
    ledger::odabir_kartica o;
    o.od = ws.period.datod;
    o.do_ = ws.period.datdo;
    auto k = ledger::izracunaj_kartice(ws, o);
    if (!k) return k.error();
    return std::string();
  };
  struct run {
    const char* name;
    const char* button;
    std::function<platform::result<std::string>(app::workspace&)> report;
    double goal_s, goal_mb;
  } runs[] = {
      {"the cards worked out (no page)", "kontokarticecl", cards_alone, 4.0, 1024},
      {"karticesve.html (all cards at once)", "kontokarticecl",
       [](app::workspace& ws) {
         ws.settings.korsvekartice = true;
         ledger::kontokarticecl::raspon_jedinica jedinice;
         return ledger::kontokarticecl::pisi(ws, jedinice);
       },
       4.0, 1024},
      {"kartice.html and a page per account", "kontokarticecl",
       [](app::workspace& ws) {
         ws.settings.korsvekartice = false;
         ws.settings.korkarticegrupa = false;
         ledger::kontokarticecl::raspon_jedinica jedinice;
         return ledger::kontokarticecl::pisi(ws, jedinice);
       },
       4.0, 1024},
      {"obveze.html (liabilities)", "obv",
       [](app::workspace& ws) { return reports::obv::pisi(ws); }, 0.5, 1024},
  };
  bench::goals goals("kartice_bench");
  for (const run& r : runs) {
    outcome o = measured(dir, r.button, r.report);
    if (!o.ok) {
      goals.check(r.name, "runs", "failed", false);
      continue;
    }
    std::printf("%-40s file %.1f MB\n", r.name, o.page_mb);
    goals.under(r.name, o.seconds, r.goal_s);
    goals.memory_under(std::string(r.name) + ", peak memory", o.peak_mb, r.goal_mb);
  }
  return goals.exit_code();
}
