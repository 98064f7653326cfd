// The balance sheet's two passes (the statement period over this year's
// postings, the same days a year earlier over last year's) on the demo data
// set, beside a plain read of the two promet.dbf files they scan, in the
// same run: the median of five rounds each, taken in turns.
//
//   statement_bench [postings] [folder]
// The folder is made with the demo data (and its last year) when it holds
// no postings yet.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "reports/bilanca316.h"

namespace {

// A plain read of a file, in seconds.
double plain_read(platform::env& e, const std::string& path, uint64_t& bytes, uint64_t& sum) {
  auto t = std::chrono::steady_clock::now();
  bytes += bench::read_through(e, path, sum);
  return bench::seconds_since(t);
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "statement");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string lani = platform::join_path(dir, demodata::last_year_folder);

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (auto st = bench::open_postings(e, ws, dir); !st.ok()) return bench::fail(st);

  reports::bilanca316_input in;
  in.datodp = *platform::date::from_ymd(2026, 1, 1);
  in.datdop = *platform::date::from_ymd(2026, 12, 31);
  in.jedinice = in.pozicije = reports::choice::all();

  // The shared postings pass alone, with the same selection, over this
  // year's postings: what the engine adds on top of it.
  reports::selection bare;
  bare.datod = in.datodp;
  bare.datdo = in.datdop;
  bare.bez_zakljucka = true;
  reports::breakdown no_split;
  no_split.by_unit = no_split.by_partner = false;

  std::vector<double> plain, pass, shared;
  uint64_t bytes = 0, sum = 0, nonzero = 0;
  for (int round = 0; round < 5; ++round) {
    bytes = 0;
    plain.push_back(plain_read(e, dir + "/promet.dbf", bytes, sum) +
                    plain_read(e, lani + "/promet.dbf", bytes, sum));
    auto t0 = std::chrono::steady_clock::now();
    auto only = reports::total_postings(ws, bare, no_split);
    shared.push_back(bench::seconds_since(t0));
    if (!only) return bench::fail(only.error());
    ws.settings.korputlane = lani;
    auto t = std::chrono::steady_clock::now();
    auto r = reports::izracunaj_bilancu316(ws, in);
    pass.push_back(bench::seconds_since(t));
    if (!r) return bench::fail(r.error());
    if (!r->lani) {
      std::fprintf(stderr, "last year's postings were not read: %s\n", r->warning.c_str());
      return 1;
    }
    nonzero = 0;
    for (int aop = 1; aop <= 316; ++aop)
      nonzero += !r->values.get(aop, 1).is_zero() + !r->values.get(aop, 2).is_zero();
  }
  std::printf("plain read of both promet.dbf: %.3f s (%.1f MiB, checksum %llu)\n",
              bench::median(plain), static_cast<double>(bytes) / (1 << 20),
              static_cast<unsigned long long>(sum));
  std::printf("balance sheet, both columns: %.3f s (%llu values not zero), peak %ld MiB\n",
              bench::median(pass), static_cast<unsigned long long>(nonzero),
              bench::peak_kib() / 1024);
  std::printf("of it the shared postings pass over one year: %.3f s\n", bench::median(shared));
  bench::goals goals("statement_bench");
  goals.within("balance sheet of both years against a plain read of both postings",
               bench::median(pass), bench::median(plain), 1.5, "the plain read");
  return goals.exit_code();
}
