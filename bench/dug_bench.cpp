// The customer's debt as "piši" of the invoice lines computes it, over the
// demo data set of a million postings: for the customer with the most
// postings and for a typical one, through the partner order and the book
// (goal: under 0.1 s each). For scale, one plain pass over every posting
// is timed beside it.
//
//   dug_bench [postings] [folder]
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/dug_kupca.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/secret.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "dug");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korvrstakir = 1;

  auto promet = ws.tables.require("promet");
  if (!promet) return bench::fail(promet.error());
  std::map<std::string, size_t> counts;
  {
    const int skom = (*promet)->fields().find("skom");
    auto t = std::chrono::steady_clock::now();
    auto st = platform::dbf::for_each_live(**promet, [&](const platform::dbf::record_view& r) {
      std::string s(platform::trim(r.text(skom), platform::field_padding));
      if (!s.empty()) ++counts[s];
    });
    if (!st.ok()) return bench::fail(st);
    std::printf("one plain pass over the postings (counting per customer): %.3f s\n",
                bench::seconds_since(t));
  }
  if (counts.empty()) return 1;
  std::string most = counts.begin()->first;
  for (const auto& [s, n] : counts)
    if (n > counts[most]) most = s;
  const std::string typical = std::next(counts.begin(), counts.size() / 2)->first;

  const platform::date day = *platform::date::from_ymd(2019, 6, 15);
  bench::goals goals("dug_bench");
  for (const std::string& who : {most, typical}) {
    // The first computation sets the due-date copies; the second is what
    // every later "piši" costs.
    for (int run = 1; run <= 2; ++run) {
      auto t = std::chrono::steady_clock::now();
      auto d = invoices::dug_kupca(ws, who, day, 1);
      const double s = bench::seconds_since(t);
      if (!d) return bench::fail(d.error());
      std::printf("debt of %s (%zu postings), run %d: %s\n", who.c_str(), counts[who], run,
                  d->to_string(2).c_str());
      goals.under(std::string("debt of the customer with ") +
                      (who == most ? "the most" : "a typical number of") + " postings (" +
                      std::to_string(counts[who]) + "), " + (run == 1 ? "first" : "second") +
                      " call",
                  s, 0.1);
    }
  }
  return goals.exit_code();
}
