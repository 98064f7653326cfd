// The trial balance as one process, to time it whole beside other programs:
//
//   trial_balance DATA-FOLDER [--godina GGGG]
//
// starts with the program's memory policy, opens the data set's tables as
// the program does (the table catalogue, the postings as the mirrored
// table), computes the trial balance at the deepest
// level ("NIVO:" 10, the window's other defaults: unit and partner rows,
// the recap) for the year given, or for every posting without one, and
// prints a line per row of the main table, `code<TAB>debit<TAB>credit` with
// two decimals and a point, then `TOTAL<TAB>debit<TAB>credit`. Exits 0, or
// 1 with the error on the error stream (also when the rows could not all be
// written out).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "platform/env.h"
#include "platform/memory.h"
#include "report_tables.h"
#include "reports/bilanca.h"

int main(int argc, char** argv) {
  // The program's own memory policy, as its main sets it.
  platform::keep_freed_memory();
  if (argc < 2) {
    std::fprintf(stderr, "Upotreba: trial_balance MAPA-PODATAKA [--godina GGGG]\n");
    return 1;
  }
  const std::string dir = argv[1];
  int year = 0;
  if (argc > 3 && std::string(argv[2]) == "--godina") year = std::atoi(argv[3]);
  platform::env& e = platform::default_env();
  auto key = platform::secret_key::random();
  if (!key) return bench::fail(key.error());
  app::workspace ws(e, dir, *key);
  if (auto st = bench::open_report_tables(ws, dir); !st.ok()) return bench::fail(st);

  reports::options o;
  o.kornivo = 10;
  if (year > 0) {
    auto first = platform::date::from_ymd(year, 1, 1),
         last = platform::date::from_ymd(year, 12, 31);
    if (!first || !last) return bench::fail({platform::error_kind::invalid_input, "godina"});
    o.odabir.datod = *first;
    o.odabir.datdo = *last;
  }
  auto b = reports::bilanca::compute(ws, o);
  if (!b) return bench::fail(b.error());

  std::string out;
  out.reserve(b->retci.size() * 48 + 64);
  // The amounts are written straight into the output, as to_string(2)
  // writes them, without a string each.
  auto amount = [&](const platform::decimal& d) {
    char text[platform::decimal::format_room];
    out.append(text, d.format_to(text, 2, '.', 0));
  };
  auto line = [&](const std::string& code, const reports::figures& f) {
    out += code;
    out += '\t';
    amount(f.sumad);
    out += '\t';
    amount(f.sumap);
    out += '\n';
  };
  for (const auto& r : b->retci) line(r.racun, r.iznosi);
  line("TOTAL", b->ukupno);
  const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  ws.tables.close_all();
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "Bilanca nije ispisana do kraja.\n");
    std::_Exit(1);
  }
  // The rows are out and the tables closed: nothing is left to write, so
  // the process ends without taking the balance and the workspace apart
  // piece by piece; their memory goes back with the process.
  std::_Exit(0);
}
