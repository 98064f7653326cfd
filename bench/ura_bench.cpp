// The posting grid's "URA" (built as ira_bench: "IRA") on the demo data set
// of a million postings: the list of the incoming (outgoing) invoices still
// open with their balances from the ledger (`korsaldokur` / `korsaldokir`
// 1), which reads the postings once however many invoices the book holds
// (goal: under 0.5 s), and the same list written into the picker's working
// table.
//
//   ura_bench [postings] [folder]
//   ira_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h).
#include <chrono>
#include <cstdio>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/placanja.h"
#include "invoices/paying/placanje_ufa.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/paying/za_placanje.h"
#include "platform/secret.h"

#ifdef IZLAZNA
constexpr auto knjiga = invoices::knjiga_racuna::izlazna;
constexpr const char* ime = "ira";
#else
constexpr auto knjiga = invoices::knjiga_racuna::ulazna;
constexpr const char* ime = "ura";
#endif

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, ime);
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  const bool izlazna = knjiga == invoices::knjiga_racuna::izlazna;
  std::printf("postings: %u, %s invoices: %u\n", ws.tables.get("promet")->count(),
              izlazna ? "outgoing" : "incoming", ws.tables.get(izlazna ? "kir" : "kur")->count());
  platform::decimal& saldo = izlazna ? ws.settings.korsaldokir : ws.settings.korsaldokur;
  saldo = platform::decimal(1);
  ws.settings.korsvefak = false;

  auto t0 = std::chrono::steady_clock::now();
  auto paid = invoices::zbroji_placanja(
      ws, izlazna ? invoices::placanja_izlaznih(ws.settings.korracpretporez)
                  : invoices::placanja_ulaznih());
  if (!paid) return bench::fail(paid.error());
  std::printf("of it, the pass over the postings alone: %.3f s\n", bench::seconds_since(t0));

  double worst = 0;
  for (int run = 1; run <= 3; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto list = invoices::racuni_za_placanje(ws, knjiga);
    if (!list) return bench::fail(list.error());
    const double s = bench::seconds_since(t);
    std::printf("the list, run %d: %.3f s (%zu invoices open)\n", run, s, list->size());
    worst = std::max(worst, s);
  }
  saldo = platform::decimal(2);
  auto t2 = std::chrono::steady_clock::now();
  auto typed = invoices::racuni_za_placanje(ws, knjiga);
  if (!typed) return bench::fail(typed.error());
  std::printf("the list by the paid amounts typed (no pass over the postings): %.3f s (%zu open)\n",
              bench::seconds_since(t2), typed->size());
  saldo = platform::decimal(1);

  auto t = std::chrono::steady_clock::now();
  auto table = izlazna ? invoices::traziifa1(ws) : invoices::traziufa1(ws);
  if (!table) return bench::fail(table.error());
  std::printf("the list into the working table: %.3f s (%u rows)\n", bench::seconds_since(t),
              (*table)->count());
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
#ifdef IZLAZNA
  bench::goals goals("ira_bench");
  goals.under("open outgoing invoices by the ledger, worst run", worst, 0.5);
#else
  bench::goals goals("ura_bench");
  goals.under("open incoming invoices by the ledger, worst run", worst, 0.5);
#endif
  return goals.exit_code();
}
