// A batch of payment orders filled from 1,000 marked incoming invoices on
// the demo data set of a million postings, with the open amounts from the
// ledger (`korsaldokur` 1): the postings are read in one pass, whatever
// the number of invoices (goal: the batch made and filled under 1 s), and
// the batch opened afterwards.
//
//   virmani_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h). The first 1,000 invoices of book 1 still open are
// marked, every other invoice unmarked.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/placanja.h"
#include "invoices/books/stanje.h"
#include "payments/vrk.h"
#include "platform/secret.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "virmani");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  for (const char* alias : {"vrk", "virman"})
    if (!ws.tables.get(alias)) {
      std::fprintf(stderr, "%s is not open\n", alias);
      return 1;
    }
  ws.settings.korsaldokur = platform::decimal(1);
  ws.settings.korvrstakur = platform::decimal(1);
  ws.settings.korporkur = platform::decimal(1);
  std::printf("postings: %u, incoming invoices: %u\n", ws.tables.get("promet")->count(),
              ws.tables.get("kur")->count());

  // The invoices to mark: the first 1,000 of book 1 that the postings
  // leave open, so that each becomes an order.
  auto t0 = std::chrono::steady_clock::now();
  auto paid = invoices::zbroji_placanja(ws, invoices::placanja_ulaznih());
  if (!paid) return bench::fail(paid.error());
  std::printf("the pass over the postings alone: %.3f s\n", bench::seconds_since(t0));
  auto kur = ws.tables.kur().table();
  int marked = 0;
  for (uint32_t i = 1; i <= kur->count(); ++i) {
    auto k = invoices::procitaj_kur(*kur, i);
    if (!k) return bench::fail(k.error());
    bool mark = false;
    if (!k->deleted && k->vrstakur <= 1 && marked < 1000)
      mark = !invoices::stanjeufa(*paid, *k, 1).is_zero();
    if (mark) ++marked;
    auto st =
        kur->update(i, [&](platform::dbf::record& rec) { return rec.set_flag("selekt", mark); });
    if (!st.ok()) return bench::fail(st);
  }
  std::printf("marked: %d open invoices of book 1\n", marked);

  double worst = 0;
  for (int run = 1; run <= 3; ++run) {
    auto m = payments::pripremi_seriju(ws, payments::iz_ulaznih);
    if (!m) return bench::fail(m.error());
    auto t = std::chrono::steady_clock::now();
    auto made = payments::oknovivrk(ws, *m);
    if (!made) return bench::fail(made.error());
    const double s = bench::seconds_since(t);
    worst = std::max(worst, s);
    auto t2 = std::chrono::steady_clock::now();
    auto opened = payments::otvori(ws, made->recno);
    if (!opened) return bench::fail(opened.error());
    std::printf("run %d: the batch made and filled %.3f s (%zu orders), opened %.3f s\n", run, s,
                made->nalozi, bench::seconds_since(t2));
    app::scripted_confirmer yes;
    yes.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
    if (auto gone = payments::brisi_seriju(ws, yes, made->recno); !gone)
      return bench::fail(gone.error());
  }
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("virmani_bench");
  goals.under("batch of payment orders from 1,000 marked invoices, worst run", worst, 1);
  return goals.exit_code();
}
