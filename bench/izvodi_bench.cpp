// Statements of open items and reminders for 200 ticked customers over the
// demo data set of a million postings: one engine run per letter, over the
// postings and books read once for the print. Goal: the statements under
// 5 s.
//
//   izvodi_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/statements/iis.h"
#include "invoices/statements/opomene.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto dir = bench::demo_folder(e, argc, argv, "izvodi");
  if (!dir) return bench::fail(dir.error());
  const std::string program = e.temp_dir() + "/ruzuviva-izvodi-bench-program";
  (void)e.make_dirs(program);
  app::workspace ws(e, program, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, *dir)) return 1;
  ws.local_dir = program + "/lokalno";
  ws.settings.kordatdo = e.now().day;

  auto t = std::chrono::steady_clock::now();
  auto list = invoices::iis_za_kupce(ws);
  if (!list) return bench::fail(list.error());
  std::printf("%u postings, %zu customers listed in %.3f s\n", ws.tables.get("promet")->count(),
              list->redovi.size(), bench::seconds_since(t));
  // 200 letters: the customers by their balances, largest first, taken
  // again from the first when the data set has fewer (each letter is one
  // engine run for its customer, as in a list of 200 ticked rows).
  std::vector<invoices::iis_redak> by_amount = list->redovi;
  std::stable_sort(by_amount.begin(), by_amount.end(),
                   [](const auto& a, const auto& b) { return a.iznos > b.iznos; });
  if (by_amount.empty()) return 1;
  std::vector<invoices::iis_redak> rows;
  for (size_t i = 0; i < 200; ++i) {
    rows.push_back(by_amount[i % by_amount.size()]);
    rows.back().dali = true;
  }
  const size_t ticked = rows.size();

  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    t = std::chrono::steady_clock::now();
    auto page = invoices::pisi_izvode(ws, false, rows, ws.env().now().day);
    times.push_back(bench::seconds_since(t));
    if (!page) return bench::fail(page.error());
  }
  const double statements = bench::median(times);
  t = std::chrono::steady_clock::now();
  auto reminders = invoices::pisi_opomene(ws, 1, rows);
  const double reminder_time = bench::seconds_since(t);
  if (!reminders) return bench::fail(reminders.error());
  (void)e.remove_tree(program);
  std::printf("statements of %zu customers: %.3f s (median of 3); reminders v.1: %.3f s\n", ticked,
              statements, reminder_time);
  std::printf("peak %.0f MB\n", static_cast<double>(bench::peak_kib()) / 1024.0);
  bench::goals goals("izvodi_bench");
  goals.under("statements of open items for 200 ticked customers, median of 3", statements, 5);
  return goals.exit_code();
}
