// The offer list "ponude" with 5,000 offers and 50,000 lines in a fresh
// data set: what the list does as it opens (the rows in the list order,
// every offer's total in one pass over the lines, the e-invoice states),
// goal under 0.5 s, beside the same totals taken by a scan of the lines
// for each offer, which the list must never do.
//
//   ponude_bench [folder]
// The folder (a new temporary one unless given) gets the data set and the
// offers when it holds no offers yet.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "data/dataset.h"
#include "invoices/books/eracun.h"
#include "invoices/offers/ponude.h"
#include "platform/secret.h"

namespace {

constexpr int offers = 5000;
constexpr int lines_per_offer = 10;

platform::status fill(app::workspace& ws) {
  auto kpo = ws.tables.get("kpo");
  auto lines = ws.tables.get("ponude");
  if (kpo->count() >= offers) return {};
  const platform::date start = *platform::date::from_ymd(2021, 1, 1);
  for (int i = 0; i < offers; ++i) {
    const std::string key = "P" + std::to_string(100000 + i);
    auto r = kpo->blank();
    for (platform::status st :
         {r.set_text("codekir", key), r.set_text("brojifa", std::to_string(i + 1)),
          r.set_text("skom", std::to_string(i % 300)),
          r.set_text("komitent", "Kupac " + std::to_string(i % 300)),
          r.set_date("datumifa", start.plus_days(i % 365)), r.set_flag("predracun", i % 4 == 0)})
      if (!st.ok()) return st;
    if (auto n = kpo->append(r); !n) return n.error();
    for (int j = 0; j < lines_per_offer; ++j) {
      auto l = lines->blank();
      for (platform::status st :
           {l.set_text("codekir", key), l.set_text("codefak", key + "-" + std::to_string(j)),
            l.set_text("naziv", "Stavka " + std::to_string(j)),
            l.set_number("kol", platform::decimal(1 + j)),
            l.set_number("cijenabp", platform::decimal(100)),
            l.set_number("porez", platform::decimal(25)),
            l.set_number("cijena", platform::decimal(125)),
            l.set_number("zanaplatu", platform::decimal(125 * (1 + j)))})
        if (!st.ok()) return st;
      if (auto n = lines->append(l); !n) return n.error();
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const std::string dir = argc > 1 ? argv[1]
                                   : (std::filesystem::temp_directory_path() /
                                      ("ponude_bench_" + std::to_string(::getpid())))
                                         .string();
  const std::string data = dir + "/baza", program = dir + "/program";
  if (auto st = data::create_dataset(e, data, program); !st.ok()) return bench::fail(st);
  app::workspace ws(e, program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) {
    std::fprintf(stderr, "the data set did not open\n");
    return 1;
  }
  ws.settings.korputbaze = opened.data_dir;
  auto t0 = std::chrono::steady_clock::now();
  if (auto st = fill(ws); !st.ok()) return bench::fail(st);
  std::printf("offers: %u, lines: %u (filled in %.1f s)\n", ws.tables.get("kpo")->count(),
              ws.tables.get("ponude")->count(), bench::seconds_since(t0));

  std::vector<double> runs;
  size_t rows = 0;
  for (int run = 0; run < 5; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto r = invoices::redovi_ponuda(ws, 1);
    if (!r) return bench::fail(r.error());
    auto totals = invoices::zbrojevi_ponuda(ws);
    if (!totals) return bench::fail(totals.error());
    auto states = invoices::statusi_eracuna::procitaj(ws);
    if (!states) return bench::fail(states.error());
    runs.push_back(bench::seconds_since(t));
    rows = r->size();
    std::printf("opening the list (%zu offers, %zu totals), run %d: %.3f s\n", rows, totals->size(),
                run + 1, runs.back());
  }
  double worst = 0;
  for (double r : runs) worst = std::max(worst, r);

  // The rule the list avoids: a scan of the lines for each of 200 offers.
  auto t = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i)
    if (auto s = invoices::iznospon(ws, "P" + std::to_string(100000 + i)); !s)
      return bench::fail(s.error());
  const double per_offer = bench::seconds_since(t) / 200;
  std::printf("a scan of the lines per offer: %.4f s, for all %d offers %.1f s\n", per_offer,
              offers, per_offer * offers);
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  if (argc <= 1) std::filesystem::remove_all(dir);
  bench::goals goals("ponude_bench");
  goals.under("offer list of 5,000 offers with 50,000 lines opened, worst run", worst, 0.5);
  return goals.exit_code();
}
