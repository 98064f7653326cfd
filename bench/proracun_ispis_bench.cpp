// The budgets' realisation report for 20 ticked budgets (ten of the whole
// institution, ten of the demo's positions) and the execution report by
// activity (its rows at every position, this year's and last year's
// postings), each written end to end on the demo data set: one pass over
// each year's postings into running sums by account and position. The
// median of five rounds; the goal is under 2 s each.
//
//   proracun_ispis_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "plan/ioi.h"
#include "plan/popuni.h"
#include "plan/proracun.h"
#include "plan/proracun_ispis.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "proracun_ispis");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korputlane = platform::join_path(dir, demodata::last_year_folder);
  ws.settings.korminnivo = platform::decimal(1);

  // The demo's positions.
  std::vector<std::string> pozicije;
  {
    auto poz = ws.tables.require("poz");
    if (!poz) return bench::fail(poz.error());
    (void)(*poz)->scan([&](const platform::dbf::record_view& r) {
      if (!r.deleted()) pozicije.push_back(platform::trimmed(r.text(r.fields().find("pozicija"))));
      return pozicije.size() < 10;
    });
  }
  // Twenty ticked budgets, each filled from this year's postings.
  const bool built = plan::zivi_proracuni(ws) && plan::zivi_proracuni(ws)->size() >= 20;
  for (int i = 0; !built && i < 20; ++i) {
    const std::string poz = i >= 10 && !pozicije.empty() ? pozicije[static_cast<size_t>(i) % pozicije.size()] : "";
    auto n = plan::dodaj_proracun(ws, {e.now().day, "bench " + std::to_string(i), 2021, "", poz});
    if (!n || !*n) return bench::fail(n ? platform::status() : n.error());
    if (auto st = plan::uredi_proracun(ws, **n, "selekt", "T"); !st.ok()) return bench::fail(st);
    auto p = plan::procitaj_proracun(ws, **n);
    if (!p) return bench::fail(p.error());
    auto o = plan::fajli_proracuna(ws, *p);
    if (!o) return bench::fail(o.error());
    for (auto v : {plan::vrsta::prihodi, plan::vrsta::rashodi})
      if (auto r = plan::popuni_proracun(ws, *o, v, 2); !r) return bench::fail(r.error());
  }
  auto oznaceni = plan::oznaceni_proracuni(ws);
  if (!oznaceni) return bench::fail(oznaceni.error());

  // The execution report's rows: every three-character expense row of the
  // chart at each position.
  if (auto st = app::ensure_ioi(ws); !st.ok()) return bench::fail(st);
  auto ioi = plan::otvori_ioi(ws);
  if (!ioi) return bench::fail(ioi.error());
  auto redovi = plan::redovi_ioi(**ioi);
  if (!redovi) return bench::fail(redovi.error());
  if (redovi->size() < 2 * pozicije.size()) {
    std::vector<std::string> racuni;
    for (uint32_t n : *redovi) racuni.push_back(platform::trimmed((*ioi)->read(n)->text("racun")));
    for (const auto& poz : pozicije)
      for (const auto& r : racuni) {
        auto n = plan::novi_red_ioi(ws, **ioi, r);
        if (!n) return bench::fail(n.error());
        if (auto st = plan::upisi_poziciju_ioi(**ioi, *n, poz); !st.ok()) return bench::fail(st);
      }
  }

  std::vector<double> real, izvrsenje;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    auto r = plan::ispisi_realizaciju(ws, *oznaceni);
    if (!r) return bench::fail(r.error());
    real.push_back(bench::seconds_since(t0));
    t0 = std::chrono::steady_clock::now();
    auto i = plan::pisi_ioi(ws, **ioi);
    if (!i) return bench::fail(i.error());
    if (!i->napomene.empty()) std::printf("%s\n", i->napomene.front().c_str());
    izvrsenje.push_back(bench::seconds_since(t0));
  }
  std::printf("realisation of %zu ticked budgets: %.3f s; execution report of %zu positions: %.3f s, "
              "peak %ld MiB\n",
              oznaceni->size(), bench::median(real), pozicije.size(), bench::median(izvrsenje),
              bench::peak_kib() / 1024);
  bench::goals goals("proracun_ispis_bench");
  goals.under("the realisation report of 20 ticked budgets", bench::median(real), 2.0);
  goals.under("the execution report by activity, both years", bench::median(izvrsenje), 2.0);
  return goals.exit_code();
}
