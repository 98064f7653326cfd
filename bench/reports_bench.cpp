// Figures of the trial balance, the journal and the first voucher list over
// generated ledgers of 5,000 accounts in vouchers of two to six postings
// (250,000 vouchers a million postings), beside Debian's `ledger` balancing
// the same postings written as its journal and a plain read of promet.dbf:
//
//   reports_bench [POSTINGS,...] [FOLDER] [--keep] [--demo DEMO-FOLDER]
//
// For each size (100000,1000000,5000000 unless given):
// - in this process: the trial balance computed, the pass alone on its
//   threads and on one, beside a plain read of the file;
// - whole processes, each run's output to /dev/null, the page cache warm:
//   `trial_balance` (the driver of this folder) against `ledger -f J bal`
//   and against `cat promet.dbf` and `pread_read promet.dbf 8` (the file
//   read by 8 threads, as many as the pass uses), five paired runs, the
//   medians and the median of the ratios of each pair (goals: ledger at
//   least 30 times slower, ours within 1,5 times of cat and of the 8-thread
//   read; the ratios against a read count from a million postings up and
//   are information below);
// - up to a million postings, the balances of every level compared with
//   Ledger's.
// The driver's peak memory (goal at a million postings: under 64 MiB).
// At a million postings also the journal of the year ("dnevnik.html",
// goal 3 s) and the first voucher list of a run (one pass for the counts
// and balances, goal 0,5 s), medians of five.
//
// With --demo, first the trial balance over a demo data folder as a whole
// process against `cat promet.dbf` (goal: faster than cat) and the 8-thread
// read (goal: within 1,3 times), from a million postings up, and its peak
// memory (goal: under 20 MiB).
//
// With --keep the data sets and journals stay in FOLDER and a later run uses
// those with the same number of postings. Exits 1 when a balance differs
// from Ledger's, a goal is missed or a run fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "data/block_pass.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "ledger/dnevnik.h"
#include "ledger/popis.h"
#include "report_tables.h"
#include "reports/bilanca.h"
#include "reports/ledger_journal.h"
#include "reports/postings.h"
#include "support/run.h"

namespace {

using bench::fail;
using bench::median;
using bench::seconds_since;

const std::string ledger_program = "/usr/bin/ledger";

// One generated ledger: its data folder, program folder and Ledger journal.
struct data_set {
  uint32_t postings = 0;
  std::string root;
  std::string data() const { return root + "/baza"; }
  std::string program() const { return root + "/program"; }
  std::string journal() const { return root + "/promet.ledger"; }
  std::string promet() const { return data() + "/promet.dbf"; }
};

// A workspace over the data set's tables.
struct opened {
  std::unique_ptr<app::workspace> ws;
  platform::status st;
  explicit opened(const data_set& d) {
    platform::env& e = platform::default_env();
    ws = std::make_unique<app::workspace>(e, d.program(), *platform::secret_key::random());
    st = bench::open_report_tables(*ws, d.data());
  }
};

platform::status prepare(const data_set& d, bool keep) {
  platform::env& e = platform::default_env();
  if (keep && e.exists(d.journal())) {
    auto t = platform::dbf::table::open(e, d.promet());
    if (t && (*t)->count() == d.postings) return {};
  }
  (void)e.remove_tree(d.root);
  if (auto st = e.make_dirs(d.program()); !st.ok()) return st;
  if (auto st = data::create_dataset(e, d.data(), d.program()); !st.ok()) return st;
  opened o(d);
  if (!o.st.ok()) return o.st;
  auto t = std::chrono::steady_clock::now();
  reports_ledger::generator_options g;
  g.postings = d.postings;
  g.accounts = 5000;
  g.units = 40;
  g.partners = 900;
  if (auto st = reports_ledger::generate(*o.ws, g); !st.ok()) return st;
  std::printf("  generated in %.1f s\n", seconds_since(t));
  t = std::chrono::steady_clock::now();
  if (auto st = reports_ledger::write_journal(*o.ws, d.journal()); !st.ok()) return st;
  std::printf("  Ledger's journal written in %.1f s\n", seconds_since(t));
  o.ws->tables.close_all();
  return {};
}

// The middle time of `runs` runs of `f`, which returns false on failure.
template <class F>
double median_of(int runs, F f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto t = std::chrono::steady_clock::now();
    if (!f()) return -1;
    times.push_back(seconds_since(t));
  }
  return median(times);
}

// Five paired whole-process runs of ours and another program, in turns
// first and second: the median times and the median of the pairs' ratios
// (theirs / ours).
struct paired {
  double ours = -1, theirs = -1, ratio = 0;
};
paired pair_up(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
  std::vector<double> a, b, r;
  for (int i = 0; i < 5; ++i) {
    double x, y;
    if (i % 2 == 0) {
      x = bench::timed_run(ours);
      y = bench::timed_run(theirs);
    } else {
      y = bench::timed_run(theirs);
      x = bench::timed_run(ours);
    }
    if (x <= 0 || y <= 0) return {};
    a.push_back(x);
    b.push_back(y);
    r.push_back(y / x);
  }
  return {median(a), median(b), median(r)};
}

// Our balance of every code against Ledger's; the number of codes that
// differ, or -1 when Ledger's answer could not be read.
long compare_with_ledger(const data_set& d, const reports::balance& b, int sum_level) {
  auto listed =
      testing_support::run({ledger_program, "-f", d.journal(), "bal", "-E", "--no-total",
                            "--format", "%(partial_account)\t%(account)\t%(display_total)\n"});
  bool ok = listed.code == 0;
  auto their = reports_ledger::parse_balances(listed.out, &ok);
  if (!ok) return -1;
  std::map<std::string, platform::decimal> ours;
  for (const auto& r : b.retci) ours[r.racun] = r.iznosi.saldo();
  long differ = 0;
  size_t compared = 0;
  for (const auto& [code, saldo] : their) {
    auto it = ours.find(code);
    // Ledger has a node for every prefix; codes longer than the sum level
    // that are no account have no row of ours.
    if (it == ours.end()) {
      if (static_cast<int>(code.size()) <= sum_level) ++differ;
      continue;
    }
    ++compared;
    if (!(it->second == saldo)) ++differ;
  }
  std::printf("  balances compared with ledger: %zu codes, %ld differ\n", compared, differ);
  return differ;
}

// The figures of one size; false when something failed or differed.
bool measure(const data_set& d, const std::string& driver, const std::string& reader,
             bool have_ledger, bench::goals& goals) {
  std::printf("\n%u postings (%s)\n", d.postings, d.root.c_str());
  goals.for_postings(d.postings);
  opened o(d);
  if (!o.st.ok()) return fail(o.st), false;
  app::workspace& ws = *o.ws;
  platform::env& e = ws.env();
  auto size = e.open(d.promet(), platform::open_mode::read);
  const uint64_t bytes = size ? (*size)->size().value_or(0) : 0;
  std::printf("  promet.dbf: %.1f MiB\n", static_cast<double>(bytes) / (1 << 20));

  // The floor in this process: reading the file's bytes and nothing else.
  uint64_t checksum = 0;
  const double plain =
      median_of(3, [&] { return bench::read_through(e, d.promet(), checksum) > 0; });
  reports::options opt;
  opt.kornivo = 10;
  platform::result<reports::balance> b = reports::balance{};
  const double compute = median_of(3, [&] {
    b = reports::bilanca::compute(ws, opt);
    return b.ok();
  });
  if (!b) return fail(b.error()), false;
  const reports::breakdown split{opt.korbiloj, opt.korbilkomi, false};
  const double pass =
      median_of(3, [&] { return reports::total_postings(ws, opt.odabir, split).ok(); });
  reports::breakdown one = split;
  one.threads = 1;
  const double pass_one =
      median_of(3, [&] { return reports::total_postings(ws, opt.odabir, one).ok(); });
  size_t subrows = 0;
  for (const auto& r : b->retci) subrows += r.jedinice.size() + r.komitenti.size();
  std::printf(
      "  in this process: plain read %.3f s; trial balance %.3f s (%zu rows, %zu unit and "
      "partner rows); the pass %.3f s on %zu threads, %.3f s on one\n",
      plain, compute, b->retci.size(), subrows, pass,
      data::pass_threads(ws.tables.promet().table()->count()), pass_one);

  // Whole processes. The file is read once first, so every run finds it in
  // the page cache.
  (void)bench::timed_run({"/bin/cat", d.promet()});
  const std::vector<std::string> ours = {driver, d.data()};
  const paired cat = pair_up(ours, {"/bin/cat", d.promet()});
  if (cat.ours < 0)
    return fail({platform::error_kind::refused, "trial_balance or cat failed"}), false;
  const std::string ledger_of =
      "ledger of 5,000 accounts, " + std::to_string(d.postings) + " postings";
  const bool counts = bench::ratio_counts(d.postings);
  goals.check_if(counts, "trial balance on the " + ledger_of + " against cat promet.dbf",
                 "<= 1.5x cat",
                 bench::goals::figure(1 / cat.ratio) + "x (" + bench::goals::figure(cat.ours) +
                     " s vs " + bench::goals::figure(cat.theirs) + " s, median of 5 pairs)",
                 1 / cat.ratio <= 1.5);
  // The floor of the pass: the same file read by as many threads as the
  // pass uses, in the same run.
  const paired floor = pair_up(ours, {reader, d.promet(), "8"});
  if (floor.ours < 0)
    return fail({platform::error_kind::refused, "trial_balance or pread_read failed"}), false;
  goals.check_if(counts, "trial balance on the " + ledger_of + " against an 8-thread pread",
                 "<= 1.5x the read",
                 bench::goals::figure(1 / floor.ratio) + "x (" + bench::goals::figure(floor.ours) +
                     " s vs " + bench::goals::figure(floor.theirs) + " s, median of 5 pairs)",
                 1 / floor.ratio <= 1.5);
  // The driver's peak memory, measured by Debian's time(1): a child forked
  // from this process would count this process's pages into its own peak.
  if (e.exists("/usr/bin/time")) {
    const std::string peak_file = d.root + "/trial_balance.peak";
    (void)testing_support::run({"/usr/bin/time", "-f", "%M", "-o", peak_file, driver, d.data()});
    std::string text;
    if (auto f = e.open(peak_file, platform::open_mode::read)) {
      text.resize(64);
      auto got = (*f)->read_at(0, text.data(), text.size());
      text.resize(got ? *got : 0);
    }
    (void)e.remove(peak_file);
    const double mib = static_cast<double>(std::atol(text.c_str())) / 1024;
    const std::string what = "trial balance on the " + ledger_of + ", peak memory";
    if (text.empty() || mib <= 0)
      std::printf("  the driver's peak memory could not be read\n");
    else if (d.postings == 1000000)
      goals.memory_under(what, mib, 64);
    else
      goals.information(what, "< 64 MiB at 1M postings", bench::goals::figure(mib) + " MiB");
  }
  bool ok = true;
  if (have_ledger) {
    const paired led = pair_up(ours, {ledger_program, "-f", d.journal(), "bal"});
    if (led.ours < 0) return fail({platform::error_kind::refused, "ledger bal failed"}), false;
    goals.check("trial balance on the " + ledger_of + " against ledger bal",
                ">= 30x faster than ledger",
                bench::goals::figure(led.ratio) + "x (" + bench::goals::figure(led.ours) +
                    " s vs " + bench::goals::figure(led.theirs) + " s, median of 5 pairs)",
                led.ratio >= 30);
    if (d.postings <= 1000000) {
      const long differ = compare_with_ledger(d, *b, opt.sum_level());
      goals.check(
          "balances of the " + ledger_of + " against ledger's", "every one equal",
          differ < 0 ? "ledger's answer unreadable" : std::to_string(differ) + " codes differ",
          differ == 0);
    }
  }

  if (d.postings == 1000000) {
    // The journal of the year in its first layout, as the print button
    // writes it.
    ws.settings.kordnrazdvtem = true;
    ws.settings.kordnrazdv = false;
    ws.settings.kordnrekap = true;
    const double journal = median_of(5, [&] {
      ws.period.datod = *platform::date::from_ymd(2024, 1, 1);
      ws.period.datdo = *platform::date::from_ymd(2024, 12, 31);
      return ledger::ispis_dnevnika(ws).ok();
    });
    // The first voucher list of a run: every run opens the data set anew.
    const double list = median_of(5, [&] {
      opened fresh(d);
      return fresh.st.ok() && ledger::popis(*fresh.ws).ok();
    });
    const double open = median_of(5, [&] { return opened(d).st.ok(); });
    goals.under("journal of the year (dnevnik.html) on the " + ledger_of + ", median of 5", journal,
                3);
    std::printf("  first voucher list: opening the tables alone %.3f s\n", open);
    goals.under("first voucher list on the " + ledger_of +
                    " (250,000 vouchers), the tables opened with it, median of 5",
                list, 0.5);
    ok = ok && journal > 0 && list > 0;
  }
  std::printf("  peak memory of this process: %.0f MiB\n",
              static_cast<double>(bench::peak_kib()) / 1024);
  return ok;
}

// The trial balance over a demo data folder, whole processes against cat,
// and its peak memory.
bool measure_demo(const std::string& dir, const std::string& driver, const std::string& reader,
                  bench::goals& goals) {
  const std::string promet = dir + "/promet.dbf";
  std::printf("\ndemo data folder %s\n", dir.c_str());
  (void)bench::timed_run({"/bin/cat", promet});
  const std::vector<std::string> ours = {driver, dir};
  const paired cat = pair_up(ours, {"/bin/cat", promet});
  if (cat.ours < 0)
    return fail({platform::error_kind::refused, "trial_balance or cat failed"}), false;
  long peak = 0;
  if (bench::timed_run(ours, &peak) < 0) return false;
  auto t = platform::dbf::table::open(platform::default_env(), promet, {.read_only = true});
  const std::string what = "trial balance on the demo data folder of " +
                           std::to_string(t ? (*t)->count() : 0) + " postings";
  const bool counts = bench::ratio_counts(t ? (*t)->count() : 0);
  goals.check_if(counts, what + " against cat promet.dbf", "faster than cat",
                 bench::goals::figure(1 / cat.ratio) + "x (" + bench::goals::figure(cat.ours) +
                     " s vs " + bench::goals::figure(cat.theirs) + " s, median of 5 pairs)",
                 1 / cat.ratio < 1);
  const paired floor = pair_up(ours, {reader, promet, "8"});
  if (floor.ours < 0)
    return fail({platform::error_kind::refused, "trial_balance or pread_read failed"}), false;
  goals.check_if(counts, what + " against an 8-thread pread", "<= 1.3x the read",
                 bench::goals::figure(1 / floor.ratio) + "x (" + bench::goals::figure(floor.ours) +
                     " s vs " + bench::goals::figure(floor.theirs) + " s, median of 5 pairs)",
                 1 / floor.ratio <= 1.3);
  goals.memory_under(what + ", peak memory", static_cast<double>(peak) / 1024, 20);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  std::vector<uint32_t> sizes = {100000, 1000000, 5000000};
  int arg = 1;
  if (argc > arg && argv[arg][0] >= '0' && argv[arg][0] <= '9') {
    sizes.clear();
    std::stringstream list(argv[arg++]);
    for (std::string n; std::getline(list, n, ',');)
      sizes.push_back(static_cast<uint32_t>(std::atol(n.c_str())));
  }
  const std::string folder = argc > arg && argv[arg][0] != '-' ? argv[arg++] : e.temp_dir();
  bool keep = false;
  std::string demo;
  for (; arg < argc; ++arg) {
    const std::string a = argv[arg];
    if (a == "--keep") keep = true;
    if (a == "--demo" && arg + 1 < argc) demo = argv[++arg];
  }
  // The driver beside this program.
  std::string self = argv[0];
  const std::string driver = self.substr(0, self.find_last_of('/') + 1) + "trial_balance";
  if (!e.exists(driver)) return fail({platform::error_kind::not_found, driver + " is missing"});
  const std::string reader = self.substr(0, self.find_last_of('/') + 1) + "pread_read";
  if (!e.exists(reader)) return fail({platform::error_kind::not_found, reader + " is missing"});
  const bool have_ledger = e.exists(ledger_program);
  if (!have_ledger)
    std::printf("ledger: %s is not installed (scripts/deps.sh)\n", ledger_program.c_str());

  bool ok = true;
  bench::goals goals("reports_bench");
  // The demo folder first, while this process is small: a child forked
  // from it starts with a copy of its pages, which the kernel counts into
  // the child's peak memory even after the child runs another program.
  if (!demo.empty()) ok = measure_demo(demo, driver, reader, goals);
  for (uint32_t n : sizes) {
    data_set d{n, folder + "/reports_bench-" + std::to_string(n)};
    std::printf("preparing %u postings\n", n);
    if (auto st = prepare(d, keep); !st.ok()) return fail(st);
    ok = measure(d, driver, reader, have_ledger, goals) && ok;
    if (!keep) (void)e.remove_tree(d.root);
  }
  return ok && !goals.missed() ? 0 : 1;
}
