// The pupils' bulk invoicing over the demo data set of a million postings:
// 500 invoices appended by `upisikir`, each for another customer, each with
// its item lines and the customer's overdue debt, which reaches only that
// customer's postings through the partner order (goal: under 2 s for all
// 500). For scale, one plain pass over every posting is timed beside it.
//
// The demo's few dozen partners carry thousands of postings each, unlike
// pupils: the folder gets 500 pupils first (codes 90001 to 90500), each
// with 20 postings on the pupils' account, some naming an invoice of the
// book, and the calls are made for them. The invoices stay in the folder's
// book; a later run appends 500 more.
//
//   upisikir_bench [postings] [folder]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/pupils/upisikir.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/secret.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "upisikir");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korvrstakir = 1;

  auto promet = ws.tables.require("promet");
  if (!promet) return bench::fail(promet.error());
  std::vector<std::string> customers;
  for (int i = 1; i <= 500; ++i) customers.push_back(std::to_string(90000 + i));
  {
    const int skom = (*promet)->fields().find("skom");
    auto t = std::chrono::steady_clock::now();
    size_t seen = 0, pupils = 0;
    auto st = platform::dbf::for_each_live(**promet, [&](const platform::dbf::record_view& r) {
      ++seen;
      if (platform::trim(r.text(skom), platform::field_padding).starts_with("90")) ++pupils;
    });
    if (!st.ok()) return bench::fail(st);
    std::printf("postings: %zu; one plain pass over them: %.3f s\n", seen, bench::seconds_since(t));
    if (pupils == 0) {
      t = std::chrono::steady_clock::now();
      for (size_t c = 0; c < customers.size(); ++c) {
        for (int j = 0; j < 20; ++j) {
          auto r = (*promet)->blank();
          char code[32];
          std::snprintf(code, sizeof code, "UB%03d%02d", static_cast<int>(c), j);
          const bool paid = j % 4 == 3;
          for (platform::status s :
               {r.set_text("codepro", code), r.set_text("codedok", "UCENICI"),
                r.set_text("racun", "1211"), r.set_text("skom", customers[c]),
                r.set_number("duguje", *platform::decimal::parse(paid ? "0" : "25.00")),
                r.set_number("potrazuje", *platform::decimal::parse(paid ? "75.00" : "0")),
                r.set_number("ifaufa", platform::decimal(j % 5 == 0 ? 1 + (c + j) % 40 : 0)),
                r.set_date("datum", platform::date::from_ymd(2019, 1 + j % 6, 10).value())})
            if (!s.ok()) return bench::fail(s);
          if (auto n = (*promet)->append(r); !n) return bench::fail(n.error());
        }
      }
      std::printf("500 pupils with 20 postings each added in %.1f s\n", bench::seconds_since(t));
    }
  }
  auto next = invoices::sljedeci_broj(ws, invoices::knjiga_kir(), 1);
  if (!next) return bench::fail(next.error());

  const platform::date day = *platform::date::from_ymd(2019, 6, 15);
  auto t = std::chrono::steady_clock::now();
  for (size_t i = 0; i < customers.size(); ++i) {
    invoices::upis_kir u;
    char code[32];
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
  bench::goals goals("upisikir_bench");
  goals.under(std::to_string(customers.size()) + " pupils' invoices with their overdue debts", s,
              2);
  return goals.exit_code();
}
