// A student-service contract file of 10,000 lines read (and checked) and its employers
// matched against a register of 20,000 partners, half of the lines' OIBs
// in the register and half new (goal: under 1 s, the file read and every
// partner found or made).
//
//   pogodius_bench [folder]
#include <chrono>
#include <cstdio>
#include <string>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "invoices/bulk/pogodius.h"
#include "invoices/bulk/usdatoteka.h"
#include "invoices/bulk/uvoz_usluga.h"
#include "platform/checkdigits.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/secret.h"

namespace {

int fail(const platform::status& st) {
  std::fprintf(stderr, "%s\n", st.describe().c_str());
  return 1;
}

// An OIB whose first ten digits are `n` and whose check digit holds, as
// the import takes only those.
std::string oib(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%010d", n);
  std::string out = b;
  return out + std::to_string(platform::kboib(out + "0").value_or(0));
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const std::string dir = argc > 1 ? argv[1] : e.temp_dir() + "/ruzuviva-pogodius-bench";
  (void)e.remove_tree(dir);
  const std::string data = dir + "/baza", program = dir + "/program";
  if (auto st = data::create_dataset(e, data, program); !st.ok()) return fail(st);
  {
    platform::dbf::open_options excl;
    excl.mode = platform::dbf::share_mode::exclusive;
    auto kom = data::open_table(e, data, *data::find_table("kom"), excl);
    if (!kom) return fail(kom.error());
    (*kom)->begin_batch();
    for (int k = 1; k <= 20000; ++k) {
      auto r = (*kom)->blank();
      (void)r.set_text("skom", std::to_string(k));
      (void)r.set_text("komitent", "Partner d.o.o. " + std::to_string(k));
      (void)r.set_text("oib", oib(k * 2));
      if (auto n = (*kom)->append(r); !n) return fail(n.error());
    }
    if (auto st = (*kom)->end_batch(); !st.ok()) return fail(st);
  }
  std::string file;
  for (int i = 0; i < 10000; ++i) {
    // Even OIBs up to 40,000 are in the register, odd ones are new (each
    // twice).
    const int n = i % 2 ? 1 + (i / 4) * 2 : (i % 20000) * 2 + 2;
    file += "x;U-" + std::to_string(i) + ";2024;3;15;2024;3;1;S;1.a;Ana;Horvat;-;1500,00;150,00;"
            "7,50;1200,00;90,00;rad;;P;Tvrtka " + std::to_string(n) + ";" + oib(n) +
            ";;;Ilica 1;Zagreb;01;091;t@t.hr;Ivo;napomena;\r\n";
  }
  const std::string path = dir + "/ugovori.txt";
  if (auto st = e.write_file_atomic(path, *platform::codepage::cp1250().from_utf8(file)); !st.ok())
    return fail(st);

  app::workspace ws(e, program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  auto out = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!out.opened) return fail(platform::status(platform::error_kind::not_found, "no data set"));
  ws.settings.korputbaze = out.data_dir;

  auto t = std::chrono::steady_clock::now();
  auto read = invoices::ucitaj_usluge(e, path, 1);
  if (!read) return fail(read.error());
  std::vector<invoices::procitani_red>& rows = read->redovi;
  auto made = invoices::upari_komitente(ws, rows, false);
  const double s = bench::seconds_since(t);
  if (!made) return fail(made.error());
  size_t matched = 0;
  for (const auto& r : rows) matched += r.red.skom.empty() ? 0 : 1;
  bench::goals goals("pogodius_bench");
  goals.check("student-service file of " + std::to_string(rows.size()) +
                  " lines against 20,000 partners, every employer found or made",
              "every one", std::to_string(matched) + " of " + std::to_string(rows.size()) +
                  " (" + std::to_string(*made) + " made)",
              matched == rows.size());
  goals.under("student-service file of " + std::to_string(rows.size()) +
                  " lines read and matched against 20,000 partners",
              s, 1.0);
  (void)e.remove_tree(dir);
  return goals.exit_code();
}
