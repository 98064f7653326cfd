// Figures of the trial balance over a generated ledger of a million
// postings: the computation beside a plain read of promet.dbf, the whole
// report with its page, and Ledger (Debian's `ledger`) balancing the same
// postings written as its journal, with the two sets of balances compared.
//
//   reports_bench [postings] [folder] [--keep]
//
// With --keep the generated data set and journal stay in the folder and a
// later run with the same number of postings uses them.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "data/block_pass.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "reports/bilanca.h"
#include "reports/ledger_journal.h"
#include "reports/postings.h"
#include "support/run.h"

namespace {

using bench::fail;
using bench::peak_kib;
using bench::seconds_since;

// The best of a few runs: the figure of the work, not of a cold cache or a
// busy neighbour.
template <class F>
double best_of(int runs, F f) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto t = std::chrono::steady_clock::now();
    if (!f()) return -1;
    best = std::min(best, seconds_since(t));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000;
  platform::env& e = platform::default_env();
  const std::string root = (argc > 2 ? std::string(argv[2]) : e.temp_dir()) + "/reports_bench";
  const bool keep = argc > 3 && std::string(argv[3]) == "--keep";
  const std::string data_dir = root + "/baza", program_dir = root + "/program";
  const std::string journal = root + "/promet.ledger";
  const std::string ledger = "/usr/bin/ledger";

  bool reuse = false;
  if (keep && e.exists(journal)) {
    auto t = platform::dbf::table::open(e, data::table_path(e, data_dir, "promet"));
    reuse = t && (*t)->count() == n;
  }
  if (!reuse) {
    (void)e.remove_tree(root);
    if (auto st = e.make_dirs(program_dir); !st.ok()) return fail(st);
    if (auto st = data::create_dataset(e, data_dir, program_dir); !st.ok()) return fail(st);
  }
  auto key = platform::secret_key::random();
  if (!key) return fail(key.error());
  app::workspace ws(e, program_dir, *key);
  const auto* promet = data::find_table("promet");
  if (auto st = ws.tables.promet().open(data_dir, "", {.tags = promet->def.tags}); !st.ok())
    return fail(st);
  for (const char* alias : {"tem", "kpl", "oje", "kom"}) {
    auto t = data::open_table(e, data_dir, *data::find_table(alias));
    if (!t) return fail(t.error());
    ws.tables.put(alias, *t);
  }

  if (!reuse) {
    auto t = std::chrono::steady_clock::now();
    reports_ledger::generator_options g;
    g.postings = n;
    g.accounts = 5000;
    g.units = 40;
    g.partners = 900;
    if (auto st = reports_ledger::generate(ws, g); !st.ok()) return fail(st);
    std::printf("generated:   %u postings in %.1f s\n", ws.tables.promet().table()->count(),
                seconds_since(t));
    t = std::chrono::steady_clock::now();
    if (auto st = reports_ledger::write_journal(ws, journal); !st.ok()) return fail(st);
    std::printf("journal:     written in %.1f s\n", seconds_since(t));
  }
  const std::string path = data::table_path(e, data_dir, "promet");
  auto size = e.open(path, platform::open_mode::read);
  const uint64_t bytes = size ? (*size)->size().value_or(0) : 0;
  std::printf("promet.dbf:  %u records, %.1f MiB\n", ws.tables.promet().table()->count(),
              static_cast<double>(bytes) / (1 << 20));

  // The floor: reading the file's bytes and nothing else.
  uint64_t checksum = 0;
  const double plain = best_of(3, [&] { return bench::read_through(e, path, checksum) > 0; });

  // Every account and every level, with unit and partner rows and the
  // recap: the defaults of the window but "NIVO:" 10.
  reports::options o;
  o.kornivo = 10;
  platform::result<reports::balance> b = reports::balance{};
  const double compute = best_of(3, [&] {
    b = reports::bilanca::compute(ws, o);
    return b.ok();
  });
  if (!b) return fail(b.error());
  // The pass alone: one read of the postings and their sums.
  const double pass = best_of(3, [&] {
    return reports::total_postings(ws, o.odabir, {o.korbiloj, o.korbilkomi, false}).ok();
  });
  const double pass_one = best_of(3, [&] {
    return reports::total_postings(ws, o.odabir, {o.korbiloj, o.korbilkomi, false, 1}).ok();
  });
  const double whole = best_of(3, [&] { return reports::bilanca::ispis(ws, o).ok(); });

  size_t subrows = 0;
  for (const auto& r : b->retci) subrows += r.jedinice.size() + r.komitenti.size();
  std::printf("plain read of promet.dbf:      %.3f s  (checksum %llu)\n", plain,
              static_cast<unsigned long long>(checksum));
  std::printf(
      "trial balance, computed:       %.3f s  (%zu rows, %zu unit and partner rows, "
      "debit %s, credit %s)\n",
      compute, b->retci.size(), subrows, b->ukupno.sumad.to_string(2).c_str(),
      b->ukupno.sumap.to_string(2).c_str());
  std::printf("  of which the pass:           %.3f s  (%zu threads)\n", pass,
              data::pass_threads(ws.tables.promet().table()->count()));
  std::printf("  the pass on one thread:      %.3f s\n", pass_one);
  std::printf("trial balance with its page:   %.3f s\n", whole);
  std::printf("  computed / plain read:       %.2fx  (goal: within 2x)\n", compute / plain);

  if (!e.exists(ledger)) {
    std::printf("ledger: %s is not installed (scripts/deps.sh)\n", ledger.c_str());
    return 0;
  }
  testing_support::run_result plain_bal;
  const double theirs = best_of(1, [&] {
    plain_bal = testing_support::run({ledger, "-f", journal, "bal"});
    return plain_bal.code == 0;
  });
  if (theirs < 0) return fail({platform::error_kind::refused, "ledger bal failed"});
  std::printf("ledger bal on the same journal: %.3f s\n", theirs);
  std::printf("  ledger / ours (computed):    %.1fx  (goal: at least 20x)\n", theirs / compute);
  std::printf("  ledger / ours (with page):   %.1fx\n", theirs / whole);

  // The same balances? Ledger once more, in a form that names every level.
  auto listed = testing_support::run({ledger, "-f", journal, "bal", "-E", "--no-total", "--format",
                                      "%(partial_account)\t%(account)\t%(display_total)\n"});
  bool ok = listed.code == 0;
  auto their = reports_ledger::parse_balances(listed.out, &ok);
  size_t differ = 0;
  std::map<std::string, platform::decimal> ours;
  for (const auto& r : b->retci) ours[r.racun] = r.iznosi.saldo();
  // Codes longer than "NIVO ZBROJA:" that are not accounts have no row of
  // ours; Ledger has a node for every prefix.
  size_t compared = 0;
  for (const auto& [code, saldo] : their) {
    auto it = ours.find(code);
    if (it == ours.end()) {
      if (static_cast<int>(code.size()) <= o.sum_level()) ++differ;
      continue;
    }
    ++compared;
    if (!(it->second == saldo)) ++differ;
  }
  std::printf("balances compared with ledger: %zu codes, %zu differ%s\n", compared, differ,
              ok ? "" : " (ledger's output not read in full)");
  std::printf("peak memory: %.1f MiB\n", static_cast<double>(peak_kib()) / 1024);
  ws.tables.close_all();
  if (!keep) (void)e.remove_tree(root);
  return differ == 0 && ok ? 0 : 1;
}
