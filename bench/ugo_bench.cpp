// The contracts window "ugovori" with 500 contracts and every one of the
// demo data set's invoices linked to one of them, over its million
// postings: what the window does as it opens (the contracts in the list
// order, the totals of every invoice link from one pass over each book and
// one over the postings) and the sums of its first screen, goal under
// 0.5 s.
//
//   ugo_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h); the contracts and links are added when it has none.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/contracts/registar_ugovora.h"
#include "invoices/contracts/zbrojevi_ugovora.h"
#include "platform/secret.h"

namespace {

constexpr int contracts = 500;

std::string key(int i) { return "B" + std::to_string(1000000 + i) + "ug"; }

platform::status fill(app::workspace& ws) {
  auto ugo = ws.tables.get("ugo");
  if (ugo->count() >= static_cast<uint32_t>(contracts)) return {};
  const platform::date start = *platform::date::from_ymd(2021, 1, 1);
  for (int i = 0; i < contracts; ++i) {
    auto r = ugo->blank();
    for (platform::status st : {r.set_text("codeugo", key(i)), r.set_text("codedok", key(i)),
                                r.set_text("brojufa", std::to_string(i + 1)),
                                r.set_date("datumtem", start.plus_days(i % 365)),
                                r.set_text("komitent", "Dobavljač " + std::to_string(i % 300)),
                                r.set_number("iznos", platform::decimal(10000 + i))})
      if (!st.ok()) return st;
    if (auto n = ugo->append(r); !n) return n.error();
  }
  // Every invoice of both books linked to a contract, round the list.
  int n = 0;
  for (const char* alias : {"kur", "kir"}) {
    auto t = ws.tables.get(alias);
    for (uint32_t recno = 1; recno <= t->count(); ++recno)
      if (auto st = t->update(recno,
                              [&](platform::dbf::record& r) {
                                return r.set_text("codeugo", key(n++ % contracts));
                              });
          !st.ok())
        return st;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "ugo");
  if (!folder) return bench::fail(folder.error());
  app::workspace ws(e, *folder, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, *folder)) return 1;
  auto t0 = std::chrono::steady_clock::now();
  if (auto st = fill(ws); !st.ok()) return bench::fail(st);
  std::printf("postings: %u, invoices: %u + %u, contracts: %u (filled in %.1f s)\n",
              ws.tables.get("promet")->count(), ws.tables.get("kur")->count(),
              ws.tables.get("kir")->count(), ws.tables.get("ugo")->count(),
              bench::seconds_since(t0));

  double worst = 0;
  for (int run = 1; run <= 3; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto rows = invoices::redovi_registra(ws, invoices::vrsta_ugovora::ugovor, 1);
    if (!rows) return bench::fail(rows.error());
    auto sums = invoices::zbrojevi_ugovora::izracunaj(ws);
    if (!sums) return bench::fail(sums.error());
    platform::decimal shown;
    for (size_t i = 0; i < rows->size() && i < 40; ++i) {
      auto z = invoices::procitaj_ugovor(ws, (*rows)[i]);
      if (!z) return bench::fail(z.error());
      shown += sums->fakturirano(z->codeugo, ws.settings) + sums->priznos(z->codeugo);
    }
    const double s = bench::seconds_since(t);
    worst = std::max(worst, s);
    std::printf("opening the contracts (%zu rows, first screen %s), run %d: %.3f s\n", rows->size(),
                shown.to_string(2).c_str(), run, s);
  }
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("ugo_bench");
  goals.under("contracts window of 500 contracts over 1,000,000 postings opened, worst run", worst,
              0.5);
  return goals.exit_code();
}
