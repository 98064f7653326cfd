// The takeovers from the sibling programs against the 1,000,000-posting
// demo data set: a cash-desk takeover of 2,000 unposted documents (1,000
// pay-ins and 1,000 pay-outs of two lines each, over 20 days) into a new
// voucher, whose mark refresh reads the postings once by `codebl`; and the
// preparation of a payroll takeover over 500 calculations, which reads the
// postings once by `sobr`. Goal: under 2 s each.
//
//   preuzimanja_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "ledger/nadodajbl.h"
#include "ledger/place.h"
#include "ledger/tem.h"
#include "platform/dbf/table.h"

namespace {

namespace dbf = platform::dbf;

// A cash desk's table of `count` unposted documents; codes start with
// `prefix` so that each round's are new to the ledger.
platform::status cash_desk(platform::env& e, const std::string& path, const std::string& k,
                           const std::string& prefix, int count) {
  // Column names are built from `k`: "kur" gives "codekur", "brojkur" and the date column
  // "datumufa", any other value the date column "datumifa". The setters below build the names by
  // the same rule, so both places must change together.
  dbf::table_def def;
  def.name = k;
  def.fields = {dbf::character("code" + k, 10), dbf::numeric("broj" + k, 10),
                dbf::date_field(k == "kur" ? "datumufa" : "datumifa"), dbf::logical("knjizeno"),
                dbf::character("codedok", 8), dbf::character("skom", 10),
                dbf::character("komitent", 40), dbf::character("napomena", 254)};
  // Eight groups of line columns, of which only the first breaks the naming: "soje" has no number
  // there, while the rest run "racund1", "racunp1", "iznos1", "poz1", then "soje2", "racund2" and
  // so on.
  for (int n = 1; n <= 8; ++n) {
    const std::string s = std::to_string(n);
    def.fields.push_back(dbf::character(n == 1 ? "soje" : "soje" + s, 10));
    def.fields.push_back(dbf::character("racund" + s, 10));
    def.fields.push_back(dbf::character("racunp" + s, 10));
    def.fields.push_back(dbf::numeric("iznos" + s, 15, 2));
    def.fields.push_back(dbf::character("poz" + s, 10));
  }
  (void)e.remove(path);
  // The path was cleared just before, so a table left by an earlier run does not mix its documents
  // with these.
  auto t = dbf::table::create(e, path, def);
  if (!t) return t.error();
  for (int i = 0; i < count; ++i) {
    auto r = (*t)->blank();
    char code[16];
    // With a five-character prefix the code is exactly the ten characters of its column: "B025U"
    // and 42 give "B025U00042". A longer prefix would not fit the column.
    std::snprintf(code, sizeof code, "%s%05d", prefix.c_str(), i);
    (void)r.set_text("code" + k, code);
    (void)r.set_number("broj" + k, platform::decimal(i + 1));
    (void)r.set_date(k == "kur" ? "datumufa" : "datumifa",
                     *platform::date::from_ymd(2026, 3, 1 + i % 20));
    (void)r.set_text("napomena", "promet blagajne");
    // Only two of the eight line groups are filled, with amounts 101 and 102, so each document
    // comes to 203. A "kur" document names its account in "racunp", the other kind in "racund";
    // the opposite account stays blank.
    for (int n = 1; n <= 2; ++n) {
      const std::string s = std::to_string(n);
      (void)r.set_text(n == 1 ? "soje" : "soje" + s, "1");
      (void)r.set_text((k == "kur" ? "racunp" : "racund") + s, k == "kur" ? "63611" : "42211");
      (void)r.set_number("iznos" + s, platform::decimal(100 + n));
    }
    if (auto at = (*t)->append(r); !at) return at.error();
  }
  return {};
}

// Builds the payroll folder: "promet" and "vp" are created without rows, and "obr" gets the 500
// calculations.
platform::status payroll(platform::env& e, const std::string& dir) {
  if (auto st = e.make_dirs(dir); !st.ok()) return st;
  for (const char* name : {"promet", "vp"}) {
    dbf::table_def def;
    def.name = name;
    def.fields = {dbf::character("sobr", 10), dbf::character("svp", 10)};
    (void)e.remove(dir + "/" + name + ".dbf");
    auto t = dbf::table::create(e, dir + "/" + name + ".dbf", def);
    if (!t) return t.error();
  }
  dbf::table_def def;
  def.name = "obr";
  def.fields = {dbf::character("sobr", 10), dbf::character("imeobr", 40),
                dbf::date_field("datobr"), dbf::date_field("datisp"),
                dbf::numeric("isplatasa", 2), dbf::logical("npsate")};
  (void)e.remove(dir + "/obr.dbf");
  auto t = dbf::table::create(e, dir + "/obr.dbf", def);
  if (!t) return t.error();
  // Months cycle through 12 and days stop at 28, so every date exists and the dereference holds: i
  // = 59 gives 4 December. "datisp", "isplatasa" and "npsate" stay blank.
  for (int i = 0; i < 500; ++i) {
    auto r = (*t)->blank();
    (void)r.set_text("sobr", "OB" + std::to_string(i));
    (void)r.set_text("imeobr", "Plaća " + std::to_string(i));
    (void)r.set_date("datobr", *platform::date::from_ymd(2026, 1 + i % 12, 1 + i % 28));
    if (auto at = (*t)->append(r); !at) return at.error();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "preuzimanja");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  const std::string bl = platform::join_path(dir, "blagajna-preuzimanje");
  if (auto st = e.make_dirs(bl); !st.ok()) return bench::fail(st);
  // The takeover gets its folder through the settings, so this must name the folder where the two
  // tables are written below.
  ws.settings.korputbl = bl;
  ws.settings.korracblagajna = "11311";
  std::printf("postings: %u\n", ws.tables.get("promet")->count());

  // A fresh voucher and fresh documents: every run takes 2,000 documents.
  char prefix[8];
  // Minutes and seconds of the clock, cut to three digits: 17 min 5 s is 1025, which gives "B025".
  std::snprintf(prefix, sizeof prefix, "B%03d",
                (e.now().time.minute * 60 + e.now().time.second) % 1000);
  if (auto st = cash_desk(e, bl + "/kur.dbf", "kur", std::string(prefix) + "U", 1000); !st.ok())
    return bench::fail(st);
  if (auto st = cash_desk(e, bl + "/kir.dbf", "kir", std::string(prefix) + "I", 1000); !st.ok())
    return bench::fail(st);
  ledger::tem h;
  h.brojtem = 99999;
  h.vrstatem = 1;
  h.datumtem = *platform::date::from_ymd(2026, 3, 1);
  h.imetem = "blagajna";
  // The voucher's header is written first, because the takeover's request below needs the code it
  // returns.
  auto made = ledger::upisi_zaglavlje(ws, h);
  if (!made) return bench::fail(made.error());
  // The period spans all of March 2026, so the documents' dates, 1 to 20 March, lie inside it.
  ledger::nadodaj_blagajnu u{1, made->codedok, h.brojtem, "blagajna", false,
                             *platform::date::from_ymd(2026, 3, 1),
                             *platform::date::from_ymd(2026, 3, 31)};
  // Timed once, with the tables and the voucher already made, so neither counts towards the goal.
  auto t = std::chrono::steady_clock::now();
  auto out = ledger::nadodajbl(ws, u);
  const double takeover = bench::seconds_since(t);
  if (!out) return bench::fail(out.error());
  bench::goals goals("preuzimanja_bench");
  goals.under("cash-desk takeover of " + std::to_string(out->dokumenata) + " documents (" +
                  std::to_string(out->stavki) + " postings)",
              takeover, 2.0);

  ws.settings.korputpl = platform::join_path(dir, "place-preuzimanje");
  if (auto st = payroll(e, ws.settings.korputpl); !st.ok()) return bench::fail(st);
  std::vector<double> rounds;
  size_t offered = 0;
  // The preparation is repeated over the same folder and voucher date; `offered` keeps the count
  // of the last round.
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto p = ledger::pripremi_place(ws, ledger::isob_obracun, h.datumtem);
    // The time is taken before the result is checked, so only the call itself is measured.
    rounds.push_back(bench::seconds_since(start));
    if (!p) return bench::fail(p.error());
    offered = p->obracuni.size();
  }
  goals.under("payroll takeover's preparation, " + std::to_string(offered) +
                  " calculations offered, median of 5",
              bench::median(rounds), 2.0);
  // Both goals were put to the same object, so this one exit code stands for the two of them.
  return goals.exit_code();
}
