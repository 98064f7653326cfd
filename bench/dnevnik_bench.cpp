// The journal over a full year of a large organisation: 20,000 vouchers of
// ten kinds and 1,000,000 postings with partners, documents and notes. Each
// layout is worked out and written as "dnevnik.html"; the goal is under 3 s
// a print and under 1 GB of memory (the peak resident size is printed).
//
//   dnevnik_bench [postings] [vouchers] [folder] [--keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "ledger/dnevnik.h"
#include "ledger_fixture.h"

namespace dbf = platform::dbf;
using ledger_bench::fail;
using ledger_bench::seconds_since;
using platform::decimal;

namespace {

double peak_mb() { return static_cast<double>(bench::peak_kib()) / 1024.0; }

// Headers and postings both take codedok from here, which is what ties a posting to its voucher;
// 12 gives "D0000012". Seven digits are a minimum width, and even the ten digits of the largest
// uint32_t fit the buffer.
std::string voucher_code(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "D%07u", v);
  return b;
}

// The month moves on with each voucher and the day after every twelve: v = 25 gives month 1 + 1
// and day 1 + 2, so 3 February 2019. Days stop at 28, so the date exists in every month and can be
// dereferenced unchecked. The year has to match the period set in main.
platform::date day_of(uint32_t v) {
  return *platform::date::from_ymd(2019, 1 + v % 12, 1 + (v / 12) % 28);
}

// Handed to prepare as the callback that fills the data set: partners first, then voucher headers,
// then postings that refer to both by computed numbers. The first append that fails ends it with
// that error; the results of setting fields are discarded.
platform::status generate(platform::env& e, const std::string& data, const std::string& program,
                          uint32_t postings, uint32_t vouchers) {
  if (auto st = data::create_dataset(e, data, program); !st.ok()) return st;
  dbf::open_options excl;
  excl.mode = dbf::share_mode::exclusive;
  {
    auto kom = data::open_table(e, data, *data::find_table("kom"), excl);
    if (!kom) return kom.error();
    // Postings draw skom from the same range, 1 to 2000, so each one has its partner here; change
    // both together.
    for (int k = 1; k <= 2000; ++k) {
      auto r = (*kom)->blank();
      (void)r.set_text("skom", std::to_string(k));
      (void)r.set_text("komitent", "Partner d.o.o. " + std::to_string(k));
      if (auto n = (*kom)->append(r); !n) return n.error();
    }
    auto tem = data::open_table(e, data, *data::find_table("tem"), excl);
    if (!tem) return tem.error();
    // Numbers start at 1 and the kinds go round from 1 to 10: v = 9 gets kind 10 and v = 10 gets
    // kind 1 again.
    for (uint32_t v = 0; v < vouchers; ++v) {
      auto r = (*tem)->blank();
      (void)r.set_text("codedok", voucher_code(v));
      (void)r.set_number("brojtem", decimal(static_cast<int64_t>(v + 1)));
      (void)r.set_date("datumtem", day_of(v));
      (void)r.set_text("imetem", "temeljnica " + std::to_string(v + 1));
      (void)r.set_number("vrstatem", decimal(static_cast<int64_t>(1 + v % 10)));
      if (auto n = (*tem)->append(r); !n) return n.error();
    }
  }
  auto promet = data::open_table(e, data, *data::find_table("promet"), excl);
  if (!promet) return promet.error();
  auto base = (*promet)->blank();
  const auto& l = (*promet)->fields();
  // Positions are looked up once, so the loop over the postings does not search for fields by
  // name.
  const int codepro = l.find("codepro"), codedok = l.find("codedok"), racun = l.find("racun"),
            datum = l.find("datum"), duguje = l.find("duguje"), potrazuje = l.find("potrazuje"),
            skom = l.find("skom"), naziv = l.find("naziv"), napomena = l.find("napomena"),
            soje = l.find("soje");
  for (uint32_t i = 0; i < postings; ++i) {
    dbf::record r = base;
    char code[16];
    std::snprintf(code, sizeof code, "_%09u", i);
    // Postings go round the vouchers in turn, so a voucher's postings lie scattered: with 20,000
    // vouchers, voucher 0 gets postings 0, 20000, 40000 and so on. In the account, i * 7919 may
    // wrap in 32 bits, but the remainder still keeps it within 1000 to 5999. Amounts are in cents,
    // odd postings on the credit side: posting 12345 credits 123.45.
    const uint32_t v = i % vouchers;
    (void)r.set_text(codepro, code);
    (void)r.set_text(codedok, voucher_code(v));
    (void)r.set_text(racun, std::to_string(1000 + (i * 7919) % 5000));
    (void)r.set_text(soje, std::to_string(i % 40));
    (void)r.set_date(datum, day_of(v));
    (void)r.set_text(skom, std::to_string(1 + i % 2000));
    (void)r.set_text(naziv, "račun " + std::to_string(i % 90000));
    (void)r.set_text(napomena, "plaćanje po ugovoru & računu br. " + std::to_string(i));
    (void)r.set_number(i % 2 ? potrazuje : duguje, decimal::from_units(i % 100000, 2));
    if (auto n = (*promet)->append(r); !n) return n.error();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const ledger_bench::run run = ledger_bench::run_of(e, argc, argv, "ruzuviva-dnevnik-bench");
  if (auto st = ledger_bench::prepare(e, run, generate); !st.ok()) return fail(st);
  const std::string data = run.data(), program = run.program();

  app::workspace ws(e, program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  auto out = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!out.opened) return fail(platform::status(platform::error_kind::not_found, "no data set"));
  ws.settings.korputbaze = out.data_dir;
  std::printf("data set opened; peak memory so far %.0f MB\n", peak_mb());

  struct layout {
    const char* name;
    bool by_voucher, by_kind, recap;
  };
  const layout layouts[] = {
      {"A by vouchers with recapitulation", true, false, true},
      {"A by vouchers and kinds", true, true, true},
      {"B by kinds", false, true, true},
      {"C plain", false, false, true},
  };
  bench::goals goals("dnevnik_bench");
  for (const auto& l : layouts) {
    ws.settings.kordnrazdvtem = l.by_voucher;
    ws.settings.kordnrazdv = l.by_kind;
    ws.settings.kordnrekap = l.recap;
    ws.period.datod = *platform::date::from_ymd(2019, 1, 1);
    ws.period.datdo = *platform::date::from_ymd(2019, 12, 31);
    auto t = std::chrono::steady_clock::now();
    {
      // A first calculation, only printed and held to no goal. The block ends the life of its
      // result before the print is timed, so the two do not add up in the peak memory.
      ledger::opcije_dnevnika o = ledger::opcije_dnevnika_iz(ws.settings);
      o.kordatod = ws.period.datod;
      o.kordatdo = ws.period.datdo;
      auto d = ledger::izracunaj_dnevnik(ws, o);
      if (!d) return fail(d.error());
      std::printf("  worked out alone in %.2f s (%zu postings of the period)\n", seconds_since(t),
                  d->broj_stavki());
    }
    t = std::chrono::steady_clock::now();
    // Takes no options, only the workspace, which is why the layout and the period are set there
    // first. The clock was restarted above, so the goal covers this call alone.
    auto path = ledger::ispis_dnevnika(ws);
    if (!path) return fail(path.error());
    const double s = seconds_since(t);
    auto f = e.open(*path, platform::open_mode::read);
    const double mb = f ? static_cast<double>(*(*f)->size()) / 1e6 : 0;
    std::printf("journal, %-34s page %.0f MB\n", l.name, mb);
    goals.under(std::string("journal of the year, layout ") + l.name, s, 3);
    // The peak belongs to the whole process and does not fall, so a later layout's figure includes
    // the highest point of the earlier ones.
    goals.memory_under(std::string("journal of the year, layout ") + l.name + ", peak memory",
                       peak_mb(), 1024);
  }
  return goals.exit_code();
}
