// Opening the book of incoming invoices from the main menu on the demo data
// set of a million postings: the button's preparation, whose heart is the
// recompute of every invoice's open balance from one pass over the
// postings (goal: under 1 s), and then the rows of the book shown and the
// cost of showing a page of its grid (which reads the records shown and
// never the whole table).
//
//   kur_bench [postings] [folder] [pages]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h); `pages` grid pages are shown (2000 unless given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/menu.h"
#include "app/pick_lists.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/preracun.h"
#include "invoices/books/stanje.h"
#include "ledger/imena_registara.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "kur");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  const uint32_t posting_count = ws.tables.get("promet")->count();
  const uint32_t invoice_count = ws.tables.get("kur")->count();
  std::printf("postings: %u, incoming invoices: %u\n", posting_count, invoice_count);

  // The pass alone, then the whole button (log line, lists, recompute), twice.
  auto t0 = std::chrono::steady_clock::now();
  auto paid = invoices::zbroji_placanja(ws, invoices::placanja_ulaznih());
  if (!paid) return bench::fail(paid.error());
  const double pass = bench::seconds_since(t0);
  std::printf("one pass over the postings: %.3f s (%zu invoice numbers paid)\n", pass,
              paid->size());

  invoices::neplaceni_racuni neplaceni_knjiga;
  ws.windows.declare({.name = "kur",
                      .log_name = "ULAZNI RAČUNI",
                      .prepare = [&neplaceni_knjiga](app::workspace& w, app::preparing& p) {
                        invoices::pripremi_kur(w, p, neplaceni_knjiga);
                      }});
  double worst = 0;
  for (int run = 1; run <= 2; ++run) {
    auto t = std::chrono::steady_clock::now();
    app::prepared p = app::prepare(ws, "kur");
    const double s = bench::seconds_since(t);
    for (const auto& m : p.messages) std::printf("  message: %s\n", m.text.c_str());
    std::printf("opening the book from the menu, run %d: %.3f s\n", run, s);
    worst = std::max(worst, s);
  }
  auto t1 = std::chrono::steady_clock::now();
  if (auto st = invoices::preracunaj_kur(ws, {}); !st.ok()) return bench::fail(st);
  std::printf("of which the recompute of every invoice: %.3f s\n", bench::seconds_since(t1));
  auto t4 = std::chrono::steady_clock::now();
  app::pick_list neplaceni;
  if (auto st = app::build_arufa(ws, true, neplaceni); !st.ok()) return bench::fail(st);
  std::printf("of which the invoice list for the payments: %.3f s\n", bench::seconds_since(t4));

  // The rows of book 1 in the default order, and pages of 40 rows.
  const invoices::opis_knjige& o = invoices::knjiga_kur();
  auto t2 = std::chrono::steady_clock::now();
  auto rows = invoices::redovi_knjige(ws, o, 1, 1);
  if (!rows) return bench::fail(rows.error());
  std::printf("rows of book 1 (%zu) in their order: %.3f s\n", rows->size(),
              bench::seconds_since(t2));
  auto table = ws.tables.get("kur");
  const invoices::kur_polja fields(table->fields());
  ledger::imena_registara names(ws);
  std::mt19937 random(7);
  const int pages = argc > 3 ? std::atoi(argv[3]) : 2000, page = 40;
  size_t characters = 0;
  auto t3 = std::chrono::steady_clock::now();
  for (int i = 0; i < pages && !rows->empty(); ++i) {
    const size_t first = random() % rows->size();
    for (size_t r = first; r < std::min(rows->size(), first + page); ++r) {
      auto view = table->peek((*rows)[r]);
      if (!view) return bench::fail(view.error());
      for (const auto& c : invoices::stupci_kur()) {
        // As the grid asks: one record read per cell.
        auto again = table->peek((*rows)[r]);
        const invoices::kur k = invoices::redak_popisa(fields, *again);
        characters += invoices::celija_kur(k, c.stupac,
                                           invoices::stanje_za_prikaz(k, ws.settings, true), names)
                          .size();
      }
    }
  }
  const double per_page = bench::seconds_since(t3) / std::max(pages, 1);
  std::printf("a page of %d rows and 13 columns: %.3f ms (%zu characters shown)\n", page,
              per_page * 1000, characters);
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("kur_bench");
  goals.under("incoming book opened from the main menu (recompute of every invoice), worst run",
              worst, 1);
  return goals.exit_code();
}
