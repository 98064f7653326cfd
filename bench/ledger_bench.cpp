// Figures of the voucher list over a year of a large organisation: 20,000
// vouchers and 1,000,000 postings. The list with its counts and balances
// must come in under half a second, and one voucher's lines without a pass
// over the whole posting table.
//
//   ledger_bench [postings] [vouchers] [folder] [--keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "ledger/erbe.h"
#include "ledger/popis.h"
#include "ledger/poredak.h"
#include "ledger/promet.h"
#include "ledger_fixture.h"

namespace dbf = platform::dbf;
using ledger_bench::fail;
using ledger_bench::seconds_since;
using platform::decimal;

namespace {

// The number is padded to seven digits, so voucher 7 gets "V0000007" and the codes sort in number
// order up to 9,999,999. main calls this again to name vouchers it wants to read, so the generator
// and the lookups have to keep sharing one format.
std::string voucher_code(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "V%07u", v);
  return b;
}

// The data set: headers and postings appended to tables opened exclusively.
platform::status generate(platform::env& e, const std::string& data, const std::string& program,
                          uint32_t postings, uint32_t vouchers) {
  // The data set has to exist before the two tables can be opened from it.
  if (auto st = data::create_dataset(e, data, program); !st.ok()) return st;
  dbf::open_options excl;
  excl.mode = dbf::share_mode::exclusive;
  {
    // The block ends the life of the exclusive handle on the headers before the postings are
    // opened.
    auto tem = data::open_table(e, data, *data::find_table("tem"), excl);
    if (!tem) return tem.error();
    // Month and day come from remainders, 1 to 12 and 1 to 28, so the date exists in whatever
    // month it falls and the dereference of from_ymd holds. Voucher 30 gets 3 July. The postings
    // below repeat the same formula, which keeps a line's date equal to its header's.
    for (uint32_t v = 0; v < vouchers; ++v) {
      auto r = (*tem)->blank();
      (void)r.set_text("codedok", voucher_code(v));
      (void)r.set_number("brojtem", decimal(static_cast<int64_t>(v + 1)));
      (void)r.set_date("datumtem", *platform::date::from_ymd(2019, 1 + v % 12, 1 + v % 28));
      (void)r.set_text("imetem", "temeljnica " + std::to_string(v + 1));
      (void)r.set_number("vrstatem", decimal(static_cast<int64_t>(1 + v % 10)));
      if (auto n = (*tem)->append(r); !n) return n.error();
    }
  }
  auto promet = data::open_table(e, data, *data::find_table("promet"), excl);
  if (!promet) return promet.error();
  auto base = (*promet)->blank();
  const auto& l = (*promet)->fields();
  // Field positions are looked up once here; by name, the loop below would search the field list
  // six times for each of a million postings.
  const int codepro = l.find("codepro"), codedok = l.find("codedok"), racun = l.find("racun"),
            datum = l.find("datum"), duguje = l.find("duguje"), potrazuje = l.find("potrazuje"),
            erbe = l.find("erbe");
  // Posting 20,007 of the default set goes to voucher 7 as its second line (erbe 2), on account
  // 1433, with 200.07 on the credit side because its number is odd. With an even number of
  // vouchers the lines of one voucher all share a side. The product for the account passes 32 bits
  // from posting 542,363 on; unsigned arithmetic wraps, and the remainder still gives accounts
  // 1000 to 5999.
  for (uint32_t i = 0; i < postings; ++i) {
    dbf::record r = base;
    char code[16];
    std::snprintf(code, sizeof code, "_%09u", i);
    uint32_t v = i % vouchers;  // lines of one voucher lie all over the table
    (void)r.set_text(codepro, code);
    (void)r.set_text(codedok, voucher_code(v));
    (void)r.set_text(racun, std::to_string(1000 + (i * 7919) % 5000));
    (void)r.set_date(datum, *platform::date::from_ymd(2019, 1 + v % 12, 1 + v % 28));
    (void)r.set_number(i % 2 ? potrazuje : duguje, decimal::from_units(i % 100000, 2));
    (void)r.set_number(erbe, decimal(static_cast<int64_t>(i / vouchers + 1)));
    if (auto n = (*promet)->append(r); !n) return n.error();
  }
  return {};
}

}  // namespace

// The order of the steps is part of what is measured: the first list comes before the repeated
// ones, and the first voucher read pays for building the order by voucher. Moving a step shifts
// that cost into another figure.
int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const ledger_bench::run run = ledger_bench::run_of(e, argc, argv, "ruzuviva-ledger-bench");
  // A kept set is accepted by its number of postings alone, while the voucher count is taken from
  // the command line. With --keep, pass the count the set was made with, or the codes computed
  // below may name vouchers it does not hold.
  if (auto st = ledger_bench::prepare(e, run, generate); !st.ok()) return fail(st);
  const uint32_t vouchers = run.vouchers;
  const std::string data = run.data(), program = run.program();

  app::workspace ws(e, program, *platform::secret_key::random());
  // The path has to be set before obaze_input_of draws its input from the workspace; afterwards it
  // is replaced by the folder reported as opened.
  ws.settings.korputbaze = data;
  auto t = std::chrono::steady_clock::now();
  auto out = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!out.opened) return fail(platform::status(platform::error_kind::not_found, "no data set"));
  ws.settings.korputbaze = out.data_dir;
  std::printf("opening the data set (start-up repairs):   %.3f s\n", seconds_since(t));

  bench::goals goals("ledger_bench");
  t = std::chrono::steady_clock::now();
  auto list = ledger::popis(ws);
  if (!list) return fail(list.error());
  goals.under("first voucher list of " + std::to_string(list->size()) + " vouchers",
              seconds_since(t), 0.5);

  // The slowest of the five counts against the goal, so one slow list is not hidden by an average.
  // The last list is kept for the sums below.
  double worst = 0;
  for (int i = 0; i < 5; ++i) {
    t = std::chrono::steady_clock::now();
    list = ledger::popis(ws);
    if (!list) return fail(list.error());
    worst = std::max(worst, seconds_since(t));
  }
  int64_t lines = 0;
  decimal balance;
  for (const auto& r : *list) lines += r.stavki, balance += r.saldo;
  std::printf("voucher list with counts and balances: %lld postings, balance %s\n",
              static_cast<long long>(lines), balance.to_string(2).c_str());
  goals.under("voucher list with counts and balances again, worst of 5", worst, 0.5);

  // A posting written through the ledger keeps the order in step: the next
  // list needs no pass over the table.
  auto r = ws.tables.get("promet")->blank();
  (void)r.set_text("codedok", voucher_code(7));
  (void)r.set_text("racun", "4000");
  (void)r.set_number("duguje", decimal(5));
  if (auto n = ledger::insert_posting(ws, r); !n) return fail(n.error());
  t = std::chrono::steady_clock::now();
  list = ledger::popis(ws);
  if (!list) return fail(list.error());
  std::printf("voucher list after a new posting:          %.3f s\n", seconds_since(t));

  // With 20,000 vouchers this is "V0010000", whose 50 lines are postings 10,000, 30,000, 50,000
  // and so on, far apart in the table.
  const std::string one = voucher_code(vouchers / 2);
  t = std::chrono::steady_clock::now();
  auto mine = ledger::read_voucher(ws, one);
  if (!mine) return fail(mine.error());
  // The one timer t is restarted for each step, so a figure has to be stored before the next step
  // begins.
  double read = seconds_since(t);
  t = std::chrono::steady_clock::now();
  auto ordered = ledger::poredak(ws, one, true, 2);
  if (!ordered) return fail(ordered.error());
  double order = seconds_since(t);
  t = std::chrono::steady_clock::now();
  auto keys = ledger::kljucevi(ws, one);
  if (!keys) return fail(keys.error());
  std::printf(
      "one voucher's lines (%zu), the first voucher opened (builds the order by voucher): "
      "%.3f s\n",
      mine->size(), read);
  std::printf("  in account order with balances: %.6f s; order keys: %.6f s\n", order,
              seconds_since(t));
  // A different voucher from the one above (6,666 by default), so the figure shows a read once the
  // order by voucher has been built.
  const std::string another = voucher_code(vouchers / 3);
  t = std::chrono::steady_clock::now();
  auto next = ledger::read_voucher(ws, another);
  if (!next) return fail(next.error());
  std::printf("another voucher's lines (%zu):               %.6f s\n", next->size(),
              seconds_since(t));
  return goals.exit_code();
}
