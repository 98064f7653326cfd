// The chart of accounts window over a large ledger: the balance and count
// of postings of every account, from one pass over a million postings, and
// the rows of the chart joined to them. The goal is under 0.5 s.
//
//   registers_bench [postings] [folder] [--keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "registers/kpl.h"

namespace dbf = platform::dbf;
using platform::decimal;

namespace {

using bench::fail;
using bench::seconds_since;

constexpr int accounts = 2000;

std::string account_number(int i) { return std::to_string(10000 + i * 37 % 90000); }

// A data set with the chart and `n` postings spread over its accounts.
platform::status generate(platform::env& e, const std::string& dir, uint32_t n) {
  if (auto st = data::create_dataset(e, dir, dir); !st.ok()) return st;
  auto kpl = dbf::table::open(e, data::table_path(e, dir, "kpl"), {dbf::share_mode::exclusive});
  if (!kpl) return kpl.error();
  for (int i = 0; i < accounts; ++i) {
    auto r = (*kpl)->blank();
    (void)r.set_text("racun", account_number(i));
    (void)r.set_text("imerac", "račun " + std::to_string(i));
    if (auto a = (*kpl)->append(r); !a) return a.error();
  }
  auto promet =
      dbf::table::open(e, data::table_path(e, dir, "promet"), {dbf::share_mode::exclusive});
  if (!promet) return promet.error();
  const auto& l = (*promet)->fields();
  const int code = l.find("codepro"), voucher = l.find("codedok"), racun = l.find("racun"),
            datum = l.find("datum"), debit = l.find("duguje"), credit = l.find("potrazuje");
  auto base = (*promet)->blank();
  for (uint32_t i = 0; i < n; ++i) {
    dbf::record r = base;
    char text[16];
    std::snprintf(text, sizeof text, "_%09u", i);
    (void)r.set_text(code, text);
    (void)r.set_text(voucher, std::to_string(i / 20));
    (void)r.set_text(racun, account_number(static_cast<int>(i * 7919u % accounts)));
    (void)r.set_date(datum, *platform::date::from_ymd(2026, 1 + i % 12, 1 + i % 28));
    (void)r.set_number(i % 2 ? credit : debit, decimal::from_units(i % 100000, 2));
    auto a = (*promet)->append(r);
    if (!a) return a.error();
    // Every thousandth posting is deleted, as stornos leave them.
    if (i % 1000 == 999)
      if (auto st = (*promet)->remove(*a); !st.ok()) return st;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000;
  platform::env& e = platform::default_env();
  std::string dir = (argc > 2 ? std::string(argv[2]) : e.temp_dir()) + "/registers_bench";
  // With --keep the generated data set stays for the next run, which then
  // skips generating it.
  bool keep = argc > 3 && std::string(argv[3]) == "--keep";
  bool reuse = false;
  if (keep) {
    auto old = dbf::table::open(e, data::table_path(e, dir, "promet"));
    reuse = old && (*old)->count() == n;
  }
  if (!reuse) {
    (void)e.remove_tree(dir);
    if (auto st = e.make_dirs(dir); !st.ok()) return fail(st);
    auto t = std::chrono::steady_clock::now();
    if (auto st = generate(e, dir, n); !st.ok()) return fail(st);
    std::printf("data set: %u postings over %d accounts, written in %.2f s\n", n, accounts,
                seconds_since(t));
  }

  app::workspace ws(e, dir, *platform::secret_key::random());
  ws.settings.korputbaze = dir;
  const auto* promet = data::find_table("promet");
  if (auto st = ws.tables.promet().open(dir, "", {.tags = promet->def.tags}); !st.ok())
    return fail(st);
  auto kpl = data::open_table(e, dir, *data::find_table("kpl"));
  if (!kpl) return fail(kpl.error());
  ws.tables.put("kpl", *kpl, "racun");

  // The pass reads the whole file: its size sets the floor of the time.
  if (auto f = e.open(data::table_path(e, dir, "promet"), platform::open_mode::read)) {
    auto size = (*f)->size();
    std::printf("promet.dbf: %.0f MiB, %d bytes a posting\n",
                size ? static_cast<double>(*size) / (1 << 20) : 0.0,
                ws.tables.promet().table()->record_length());
  }
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto all = registers::saldo_svih(ws);
    if (!all) return fail(all.error());
    // The chart's rows with their two computed columns, in number order.
    dbf::view v(*kpl);
    (void)v.set_order("racun");
    size_t rows = 0;
    int64_t postings = 0;
    decimal sum;
    auto st = v.for_each([&](const dbf::record_view& r) {
      auto p = all->of(r.text(r.fields().find("racun")));
      postings += p.stavki;
      sum += p.saldo;
      ++rows;
      return true;
    });
    if (!st.ok()) return fail(st);
    double s = seconds_since(t);
    best = std::min(best, s);
    std::printf("run %d: %.3f s  (%zu accounts, %lld postings, ledger balance %s, rows sum %s)\n",
                run + 1, s, rows, static_cast<long long>(postings),
                all->ukupno.to_string(2).c_str(), sum.to_string(2).c_str());
  }
  bench::goals goals("registers_bench");
  goals.under("chart of accounts with balances and counts over " + std::to_string(n) +
                  " postings, best of 5",
              best, 0.5);
  ws.tables.close_all();
  kpl->reset();
  if (!keep) (void)e.remove_tree(dir);
  return goals.exit_code();
}
