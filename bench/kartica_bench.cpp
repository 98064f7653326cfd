// The account card "promet" over the demo data set of a million postings:
// the card of the account with the most postings opened as the chart opens
// it (its postings named by the index, read, the live ones kept, put in
// order, their totals and balances),
// then row moves, each with its labels and its log line. The first card is
// opened cold: the pages of promet.dbf and promet.cdx dropped from the page
// cache before it (posix_fadvise DONTNEED), as after a night when the
// machine read other files. Goals: opening under 0.5 s, cold or warm, at
// every size up to 5M postings; a row move under 20 ms (no pass over the
// card's lines). For information, the card is opened once more with only
// the index's pages dropped and once with only the table's, which tells
// what of the cold opening each of them takes.
//
//   kartica_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet. The
// row moves write their log lines into the folder, as the program does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "ledger/kartica.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/memory.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "registers/kpl.h"

int main(int argc, char** argv) {
  // As the program starts.
  platform::keep_freed_memory();
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "kartica");
  if (!folder) return bench::fail(folder.error());
  app::workspace ws(e, *folder, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, *folder)) return 1;

  // The account with the most postings (not timed).
  std::unordered_map<std::string, size_t> counts;
  auto t = ws.tables.get("promet");
  const int racun = t->fields().find("racun");
  if (auto st = t->scan([&](const platform::dbf::record_view& r) {
        if (!r.deleted())
          ++counts[std::string(platform::trimmed(r.raw(racun), platform::spaces_and_tabs))];
        return true;
      });
      !st.ok())
    return bench::fail(st);
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const auto& [code, n] : counts) ranked.push_back({n, code});
  std::sort(ranked.rbegin(), ranked.rend());
  if (ranked.empty()) return 1;

  bench::goals goals("kartica_bench");
  // The account with the most postings in three orders, and for scale the
  // tenth of them in the opener's order.
  // The first run cold: the pages of promet and its index dropped from the
  // page cache beforehand, where the machine allows; the last two with the
  // pages of one of the two files dropped.
  enum class pages { warm, cold, index_cold, table_cold };
  struct card_run {
    size_t rank;
    int order;
    pages cache;
  };
  const card_run runs[] = {{0, 0, pages::cold},      {0, 0, pages::warm}, {0, 6, pages::warm},
                           {0, 2, pages::warm},      {9, 0, pages::warm}, {0, 0, pages::index_cold},
                           {0, 0, pages::table_cold}};
  for (auto [rank, order, cache] : runs) {
    if (rank >= ranked.size()) continue;
    const std::string& most = ranked[rank].second;
    std::vector<const char*> drop;
    if (cache == pages::cold || cache == pages::table_cold) drop.push_back("promet.dbf");
    if (cache == pages::cold || cache == pages::index_cold) drop.push_back("promet.cdx");
    const char* which = cache == pages::cold         ? ", the table's pages dropped from the cache"
                        : cache == pages::index_cold ? ", the index's pages dropped from the cache"
                        : cache == pages::table_cold ? ", promet.dbf's pages dropped from the cache"
                                                     : "";
    std::printf("account %s: %zu postings of %u%s\n", most.c_str(), ranked[rank].first, t->count(),
                which);
    ws.settings.kortagpromet = platform::decimal(order);
    if (!drop.empty()) {
      bool dropped = true;
      for (const char* f : drop) dropped = bench::drop_from_cache(*folder + "/" + f) && dropped;
      if (!dropped) std::printf("  the pages could not be dropped: the run is warm\n");
    }
    const bool cold = cache == pages::cold;
    auto start = std::chrono::steady_clock::now();
    auto stavke = registers::kandidati_racuna(ws, most);
    if (!stavke) return bench::fail(stavke.error());
    const double found_s = bench::seconds_since(start);
    ledger::kartica::stroj card(ws, {ledger::kartica::vrsta::racun, most, most, *stavke, true}, {});
    auto opened = card.korak(ledger::kartica::otvori{});
    if (!opened) return bench::fail(opened.error());
    const double open_s = bench::seconds_since(start);

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(0, card.broj_redaka() - 1);
    const int moves = 2000;
    double worst = 0, total = 0;
    for (int i = 0; i < moves; ++i) {
      auto m = std::chrono::steady_clock::now();
      auto out = card.korak(ledger::kartica::na_celiju{row(rng), ledger::kartica::kolona::naziv});
      if (!out) return bench::fail(out.error());
      const double s = bench::seconds_since(m);
      worst = std::max(worst, s);
      total += s;
    }
    std::printf("order %2d: the postings found in %.3f s; %d row moves: mean %.3f ms\n", order,
                found_s, moves, total / moves * 1000);
    const std::string what =
        "card of the account with the " + std::string(rank == 0 ? "most" : "tenth most") +
        " postings (" + std::to_string(ranked[rank].first) + "), order " + std::to_string(order) +
        (cold ? ", cold" : "");
    if (cache == pages::index_cold || cache == pages::table_cold) {
      // What the cold opening owes to each file, beside the goal.
      goals.information(what + (cache == pages::index_cold ? ", only promet.cdx cold, opened"
                                                           : ", only promet.dbf cold, opened"),
                        "-",
                        bench::goals::figure(open_s) + " s (postings found in " +
                            bench::goals::figure(found_s) + " s)");
      continue;
    }
    goals.under_at_any_size(what + " opened", open_s, 0.5);
    if (!cold)
      goals.check(what + ", worst of " + std::to_string(moves) + " row moves", "< 20 ms",
                  bench::goals::figure(worst * 1000) + " ms", worst < 0.020);
  }
  return goals.exit_code();
}
