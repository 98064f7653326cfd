// The cash-box check: 5,000 posted documents of cash box 1 (receipts and
// payments, two lines each) against the 1,000,000-posting demo data set,
// the postings read once by their cash-box document codes. Every second
// document has its postings in the ledger; the others are reported. The
// median of five rounds.
//
//   blagajna_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "demo_folder.h"
#include "platform/dbf/table.h"
#include "settings/alati.h"

namespace {

namespace dbf = platform::dbf;

// Builds one cash-box table at `path` and appends to `codes` the code of each document it writes,
// in record order. `kind` is both the table's name and the suffix of its code and number columns,
// and it picks the date column and the accounts. Stops with the status of the first checked step
// that fails.
platform::status cash_box_table(platform::env& e, const std::string& path, const char* kind,
                                int first, int count, std::vector<std::string>& codes) {
  dbf::table_def def;
  def.name = kind;
  const std::string k(kind);
  def.fields = {dbf::character("code" + k, 10), dbf::numeric("broj" + k, 10),
                dbf::date_field(k == "kur" ? "datumufa" : "datumifa"), dbf::logical("knjizeno")};
  // Eight groups of line columns are defined, though the loop below fills just two. The first unit
  // column carries no number: "soje", then "soje2" to "soje8".
  for (int n = 1; n <= 8; ++n) {
    def.fields.push_back(dbf::character(n == 1 ? "soje" : "soje" + std::to_string(n), 10));
    def.fields.push_back(dbf::character("racund" + std::to_string(n), 10));
    def.fields.push_back(dbf::character("racunp" + std::to_string(n), 10));
    def.fields.push_back(dbf::numeric("iznos" + std::to_string(n), 15, 2));
  }
  (void)e.remove(path);
  auto t = dbf::table::create(e, path, def);
  if (!t) return t.error();
  for (int i = 0; i < count; ++i) {
    auto r = (*t)->blank();
    char code[16];
    // Ten characters, the full width of the code column: 2501 gives "BL00002501". The codes depend
    // on the number alone, so a rerun makes the same ones and still matches postings appended
    // earlier.
    std::snprintf(code, sizeof code, "BL%08d", first + i);
    codes.push_back(code);
    if (auto st = r.set_text("code" + k, code); !st.ok()) return st;
    if (auto st = r.set_number("broj" + k, platform::decimal(first + i)); !st.ok()) return st;
    if (auto st = r.set_flag("knjizeno", true); !st.ok()) return st;
    (void)r.set_date(k == "kur" ? "datumufa" : "datumifa", *platform::date::from_ymd(2026, 3, 1));
    for (int n = 1; n <= 2; ++n) {
      const std::string s = std::to_string(n);
      (void)r.set_text(n == 1 ? "soje" : "soje" + s, "1");
      (void)r.set_text("racund" + s, k == "kur" ? "11311" : "42211");
      (void)r.set_text("racunp" + s, k == "kur" ? "63611" : "11311");
      (void)r.set_number("iznos" + s, platform::decimal(100 + n));
    }
    if (auto at = (*t)->append(r); !at) return at.error();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "blagajna");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  const std::string bl = platform::join_path(dir, "blagajna-bench");
  if (auto st = e.make_dirs(bl); !st.ok()) return bench::fail(st);
  std::vector<std::string> codes;
  // The order of these two calls matters: "kur" fills codes[0..2499] and "kir" codes[2500..4999],
  // and the posting loop tells the kinds apart by that index. The number ranges, 1-2500 and
  // 2501-5000, keep the codes unique.
  if (auto st = cash_box_table(e, bl + "/kur.dbf", "kur", 1, 2500, codes); !st.ok())
    return bench::fail(st);
  if (auto st = cash_box_table(e, bl + "/kir.dbf", "kir", 2501, 2500, codes); !st.ok())
    return bench::fail(st);

  app::workspace ws(e, bl, *platform::secret_key::random());
  ws.settings.korputbl = bl;
  // The postings are opened from the demo folder, while the workspace and `korputbl` point at the
  // subfolder with the cash-box tables.
  if (auto st = ws.tables.promet().open(dir, "", {}); !st.ok()) return bench::fail(st);
  auto t = ws.tables.get("promet");
  // Postings of every second document, as the cash-box voucher writes them,
  // appended once to the demo postings.
  {
    // The first code stands for the whole set, since index 0 is among those appended below. The
    // scan stops at the first match; without this test every rerun in the same folder would add
    // the postings again.
    bool present = false;
    const int f = t->fields().find("codebl");
    (void)t->scan([&](const dbf::record_view& r) {
      present = r.text(f) == codes.front();
      return !present;
    });
    if (!present) {
      // Even indexes only: 2,500 documents of two lines and two sides each, 10,000 postings.
      for (size_t i = 0; i < codes.size(); i += 2) {
        const bool kur = i < 2500;
        for (int n = 1; n <= 2; ++n) {
          for (int side = 0; side < 2; ++side) {
            auto r = t->blank();
            (void)r.set_text("codebl", codes[i]);
            (void)r.set_text("soje", "1");
            (void)r.set_text("racun",
                             side == 0 ? (kur ? "11311" : "42211") : (kur ? "63611" : "11311"));
            (void)r.set_number(side == 0 ? "duguje" : "potrazuje", platform::decimal(100 + n));
            if (auto at = t->append(r); !at) return bench::fail(at.error());
          }
        }
      }
    }
  }
  std::printf("postings: %u, cash-box documents: %zu\n", t->count(), codes.size());

  std::vector<double> rounds;
  size_t missing = 0;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto checked = settings::provjeri_blagajnu(ws);
    rounds.push_back(bench::seconds_since(start));
    if (!checked) return bench::fail(checked.error());
    // Overwritten each round, so the count printed is the last round's; it does not affect the
    // exit code.
    missing = checked->greske.size();
  }
  std::printf("cash-box check: %zu lines reported missing, peak memory %ld MiB\n", missing,
              bench::peak_kib() / 1024);
  bench::goals goals("blagajna_bench");
  // The bound of 2 s grows with RUZUVIVA_BENCH_POSTINGS above a million: 10 s at five million.
  goals.under("cash-box check of 5,000 documents, median of 5", bench::median(rounds), 2);
  return goals.exit_code();
}
