// The pupils' bulk invoicing over the demo data set of a million postings:
// 500 invoices appended by `upisikir`, each for another customer, each with
// its item lines and the customer's overdue debt, which reaches only that
// customer's postings through the partner order (goal: under 2 s for all
// 500). For scale, one plain pass over every posting is timed beside it.
// The invoices stay in the folder's book; a later run appends 500 more.
//
//   upisikir_bench [postings] [folder]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/kir_knjiga.h"
#include "invoices/knjiga.h"
#include "invoices/upisikir.h"
#include "platform/secret.h"
#include "registers/detail.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "upisikir");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korvrstakir = 1;

  // 500 customers that have postings, in the partner order.
  auto promet = registers::detail::open_table(ws, "promet");
  if (!promet) return bench::fail(promet.error());
  std::vector<std::string> customers;
  {
    const int skom = (*promet)->fields().find("skom");
    std::string last;
    auto t = std::chrono::steady_clock::now();
    size_t seen = 0;
    auto st = registers::detail::for_each_live(**promet, [&](const platform::dbf::record_view& r) {
      ++seen;
      std::string s(registers::detail::trim(r.text(skom)));
      if (s.empty() || customers.size() >= 500) return;
      for (const std::string& c : customers)
        if (c == s) return;
      customers.push_back(s);
    });
    if (!st.ok()) return bench::fail(st);
    std::printf("postings: %zu; one plain pass over them (with the customer list): %.3f s\n",
                seen, bench::seconds_since(t));
  }
  std::printf("customers: %zu\n", customers.size());
  auto next = invoices::sljedeci_broj(ws, invoices::knjiga_kir(), 1);
  if (!next) return bench::fail(next.error());

  const platform::date day = *platform::date::from_ymd(2019, 6, 15);
  auto t = std::chrono::steady_clock::now();
  for (size_t i = 0; i < customers.size(); ++i) {
    invoices::upis_kir u;
    char code[16];
    std::snprintf(code, sizeof code, "U%07zu", (static_cast<size_t>(*next) * 1000 + i) % 10000000);
    u.codekir = code;
    u.brojkir = *next + static_cast<int64_t>(i);
    u.brojifa = std::to_string(u.brojkir) + "-1-1";
    u.datumifa = u.datumkir = day;
    u.valuta = day.plus_days(15);
    u.skom = customers[i];
    u.komitent = "Učenik " + customers[i];
    u.napomena1 = "Prehrana 6/2019";
    u.iznosmje = *platform::decimal::parse("100.00");
    u.iznossub = *platform::decimal::parse("20.00");
    u.kol = platform::decimal(3);
    u.racund1 = "1211";
    u.racunp1 = "6615";
    u.racun = "6615";
    auto r = invoices::upisikir(ws, u);
    if (!r) return bench::fail(r.error());
  }
  const double s = bench::seconds_since(t);
  std::printf("upisikir x %zu: %.3f s (goal < 2 s) %s\n", customers.size(), s,
              s < 2.0 ? "met" : "NOT MET");
  return 0;
}
