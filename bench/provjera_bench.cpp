// The incoming book's check against the ledger ("provjera") on the demo
// data set of a million postings, over a period of book 1 holding 10,000
// invoices: the postings are reached by invoice number and book from one
// pass, not looked for line by line (goal: under 2 s). The outgoing book's
// check and the unit check over the whole book are timed beside it.
//
//   provjera_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/kur.h"
#include "invoices/journal/provjera.h"
#include "invoices/books/veza.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "provjera");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  std::printf("postings: %u, incoming invoices: %u, outgoing invoices: %u\n",
              ws.tables.get("promet")->count(), ws.tables.get("kur")->count(),
              ws.tables.get("kir")->count());

  // The period: from the first entry date of book 1 to the 10,000th.
  std::vector<platform::date> days;
  {
    platform::dbf::table& t = *ws.tables.get("kur");
    const invoices::kur_polja f(t.fields());
    for (uint32_t i = 1; i <= t.count(); ++i) {
      auto r = t.peek(i);
      if (!r) return bench::fail(r.error());
      if (r->deleted() || invoices::knjiga(r->whole(f.vrstakur)) != 1) continue;
      if (!r->day(f.datumkur).empty()) days.push_back(r->day(f.datumkur));
    }
  }
  if (days.empty()) return std::fprintf(stderr, "no incoming invoice\n"), 1;
  std::sort(days.begin(), days.end());
  const size_t last = std::min<size_t>(days.size(), 10000) - 1;
  ws.settings.korvrstakur = platform::decimal(1);
  ws.settings.korporkur = platform::decimal(1);
  ws.period.datod = days.front();
  ws.period.datdo = days[last];
  ws.period.datisp = days[last];
  size_t in_period = 0;
  for (const platform::date& d : days) in_period += !(d < days.front()) && !(days[last] < d);
  std::printf("period %s - %s: %zu invoices of book 1\n", days.front().to_string().c_str(),
              days[last].to_string().c_str(), in_period);

  double worst = 0;
  int64_t shown = 0;
  for (int run = 1; run <= 3; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto out =
        invoices::provjeri_kur(ws, invoices::izbor_provjere_kur(ws), [&](int64_t) { ++shown; });
    if (!out) return bench::fail(out.error());
    const double s = bench::seconds_since(t);
    std::printf("incoming check, run %d: %.3f s (%zu invoices listed)\n", run, s,
                out->greske.size());
    worst = std::max(worst, s);
  }

  ws.settings.korvrstakir = platform::decimal(1);
  ws.settings.korporkir = platform::decimal(1);
  auto t1 = std::chrono::steady_clock::now();
  auto kir = invoices::provjeri_kir(ws, invoices::izbor_provjere_kir(ws));
  if (!kir) return bench::fail(kir.error());
  std::printf("outgoing check over the same period: %.3f s (%zu invoices listed)\n",
              bench::seconds_since(t1), kir->greske.size());

  auto t2 = std::chrono::steady_clock::now();
  auto oj = invoices::provjerioj(ws, 1, 1);
  if (!oj) return bench::fail(oj.error());
  std::printf("unit check over the whole of book 1: %.3f s (%zu lines listed)\n",
              bench::seconds_since(t2), oj->stavke.size());
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("provjera_bench");
  goals.under("check of the incoming book against the ledger, worst run", worst, 2);
  return goals.exit_code();
}
