// Opening the book of outgoing invoices over the demo data set of a million
// postings, with at least 10,000 invoices in book 1 (the demo's invoices
// are topped up with copies under new numbers when it has fewer): the main
// menu's preparation (the recompute of every balance), then what the
// window does as it opens with the payment state from the ledger (one pass
// for the payments of every invoice, the e-invoice statuses, the contracts
// and the rows of the book in its order; goal: under 0.5 s), and pages of
// its grid, whose cells read only the records shown and never a table.
//
//   kir_bench [postings] [folder] [pages]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h); `pages` grid pages are shown (2000 unless given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/menu.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/eracun.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/preracun.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/books/ugovori.h"
#include "kir_fixture.h"
#include "ledger/imena_registara.h"
#include "platform/secret.h"

namespace {

constexpr uint32_t book_size = 10000;

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "kir");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  if (auto st = bench::top_up_kir(ws, book_size); !st.ok()) return bench::fail(st);
  ws.settings.korsaldokir = 1;
  ws.settings.korvrstakir = 1;
  ws.settings.korporkir = 1;
  const uint32_t posting_count = ws.tables.get("promet")->count();
  const uint32_t invoice_count = ws.tables.get("kir")->count();
  std::printf("postings: %u, outgoing invoices: %u\n", posting_count, invoice_count);

  invoices::neplaceni_racuni neplaceni;
  ws.windows.declare({.name = "kir",
                      .log_name = "IZLAZNI RAČUNI",
                      .prepare = [&neplaceni](app::workspace& w, app::preparing& p) {
                        invoices::pripremi_kir(w, p, neplaceni);
                      }});
  for (int run = 1; run <= 2; ++run) {
    auto t = std::chrono::steady_clock::now();
    app::prepared p = app::prepare(ws, "kir");
    const double s = bench::seconds_since(t);
    for (const auto& m : p.messages) std::printf("  message: %s\n", m.text.c_str());
    std::printf("the menu's preparation (lists and the recompute), run %d: %.3f s\n", run, s);
  }

  // What the window does as it opens, twice.
  double worst = 0;
  invoices::okolnosti_kir state;
  std::vector<uint32_t> rows;
  for (int run = 1; run <= 2; ++run) {
    auto t = std::chrono::steady_clock::now();
    if (auto st = bench::open_kir_window(ws, state, rows); !st.ok()) return bench::fail(st);
    const double sec = bench::seconds_since(t);
    std::printf("opening the window over book 1 (%zu rows, %zu numbers paid), run %d: %.3f s\n",
                rows.size(), state.placeno.size(), run, sec);
    worst = std::max(worst, sec);
  }

  // Pages of 40 rows: every cell's text and colour, one record read each.
  auto table = ws.tables.get("kir");
  const invoices::kir_polja fields(table->fields());
  ledger::imena_registara names(ws);
  std::mt19937 random(7);
  const int pages = argc > 3 ? std::atoi(argv[3]) : 2000, page = 40;
  size_t characters = 0;
  const uint64_t before = table->generation();
  auto t3 = std::chrono::steady_clock::now();
  for (int i = 0; i < pages && !rows.empty(); ++i) {
    const size_t first = random() % rows.size();
    for (size_t r = first; r < std::min(rows.size(), first + page); ++r) {
      for (const auto& c : invoices::stupci_kir()) {
        auto view = table->peek(rows[r]);
        if (!view) return bench::fail(view.error());
        const invoices::kir k = fields.redak(*view);
        characters += invoices::celija_kir(k, c.stupac, state, names).size();
        characters +=
            static_cast<size_t>(invoices::boja_kir(k, c, state, ws.settings, ws.boje.boja4).red);
      }
    }
  }
  const double per_page = bench::seconds_since(t3) / std::max(pages, 1);
  std::printf("a page of %d rows and 12 columns with their colours: %.3f ms (%zu)\n", page,
              per_page * 1000, characters);
  std::printf("writes to the book while paging: %llu\n",
              static_cast<unsigned long long>(table->generation() - before));
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("kir_bench");
  goals.under(
      "outgoing book of 10,000 invoices opened with the payments from the ledger, worst run", worst,
      0.5);
  return goals.exit_code();
}
