// The statutory book of incoming invoices ("ispis knjige") of a year's book
// on the demo data set of a million postings. Open invoices with the
// balances from the ledger need the payments of every invoice, which come
// from one pass over the postings, not one scan per invoice (goal: the
// whole page under 1 s); every invoice by the book numbers alone needs no
// pass at all. What the folder's copy left unwritten is written out first
// (bench::written_out), so that the page's own sync does not wait for it.
//
//   kkur_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h).
#include <chrono>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/ispis.h"
#include "invoices/prints/ispis_knjige.h"
#include "invoices/books/placanja.h"
#include "invoices/books/stanje.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "kkur");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  std::printf("postings: %u, incoming invoices: %u\n", ws.tables.get("promet")->count(),
              ws.tables.get("kur")->count());
  if (!bench::written_out(dir)) return 1;

  auto t0 = std::chrono::steady_clock::now();
  auto paid = invoices::zbroji_placanja(ws, invoices::placanja_ulaznih());
  if (!paid) return bench::fail(paid.error());
  std::printf("the pass over the postings alone: %.3f s\n", bench::seconds_since(t0));

  invoices::izbor_ispisa iz;
  iz.knjiga = 1;
  iz.poredak = 1;
  iz.korpobrdat = invoices::po_brojevima;
  iz.brojod = 1;
  iz.korsaldokur = 1;
  // The goal's book of 10,000 invoices (the first 10,000 numbers), then
  // the demo's whole book.
  double worst = 0;
  for (int64_t last : {int64_t{10000}, int64_t{999999999}}) {
    iz.brojdo = last;
    for (int64_t state : {invoices::neplaceni, invoices::svi_racuni}) {
      iz.kornepl123 = state;
      for (int run = 1; run <= 2; ++run) {
        auto t = std::chrono::steady_clock::now();
        auto page = invoices::ispis_knjige(ws, iz);
        const double s = bench::seconds_since(t);
        if (!page) return bench::fail(page.error());
        std::printf("numbers 1 to %s, %s, run %d: %.3f s\n", last == 10000 ? "10,000" : "the last",
                    state == invoices::neplaceni ? "open invoices by the ledger" : "every invoice",
                    run, s);
        if (last == 10000) worst = std::max(worst, s);
      }
    }
  }
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("kkur_bench");
  goals.under("statutory book of 10,000 incoming invoices, worst run", worst, 1);
  return goals.exit_code();
}
