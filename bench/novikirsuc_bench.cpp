// The bulk invoicing from the pupils' ledger over the demo data set of a
// million postings: one bill run of 500 charges, each for another pupil,
// transferred into 500 invoices with their lines, partners and overdue
// debts, the charges linked back in the pupils' tables (goal: under 10 s;
// each invoice's debt reads only its partner's postings). Then the
// balances by class over 5,000 pupils' invoices (goal: under 2 s).
//
// The pupils' data set is made in a folder of its own beside the demo's
// tables, anew at each run; the 5,000 invoices are copies of the ones the
// transfer made.
//
//   novikirsuc_bench [postings] [folder]
#include <chrono>
#include <cstdio>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/pupils/novikirsuc.h"
#include "invoices/pupils/salda_razredi.h"
#include "invoices/pupils/suc.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/secret.h"

namespace {

namespace dbf = platform::dbf;
using dbf::character;
using dbf::date_field;
using dbf::logical;
using dbf::numeric;

// Removes whatever the last run left at the path, creates the table without an index file and
// hands it to `fill` while it is open. The table's handle goes out of scope on return, so the data
// set can be opened by its reader afterwards. The result of the removal is ignored, because on a
// first run there is no file to remove.
platform::status make_table(platform::env& e, const std::string& path,
                            std::vector<dbf::field_def> fields,
                            const std::function<platform::status(dbf::table&)>& fill) {
  (void)e.remove(path);
  dbf::table_def def;
  def.name = platform::file_name(path);
  def.fields = std::move(fields);
  auto t = dbf::table::create(e, path, def, {.index_file = false});
  if (!t) return t.error();
  return fill(**t);
}

// The tables are tied together by their keys: "BENCH" joins the bill run to its charges, "T1"
// joins both to the one course, and the numbers 1 to 500 join each charge to its pupil. A key
// changed in one table has to change in the others. The first failure stops the rest.
platform::status make_pupils(platform::env& e, const std::string& dir) {
  if (auto st = e.make_dirs(dir); !st.ok()) return st;
  // Agrees with month 6 and year 2019 written into the bill run below; the due date comes out as
  // 15 July 2019.
  const auto day = *platform::date::from_ymd(2019, 6, 30);
  // Appends one record filled by `set`. A failed setter returns before the append, so a
  // half-filled record does not reach the table.
  auto one = [](dbf::table& t, const std::function<platform::status(dbf::record&)>& set) {
    dbf::record r = t.blank();
    if (auto st = set(r); !st.ok()) return st;
    auto n = t.append(r);
    return n ? platform::status() : n.error();
  };
  platform::status st = make_table(
      e, dir + "/racun.dbf",
      {character("codedok", 10), numeric("brojrac", 10, 0), date_field("datrac"),
       date_field("rokrac"), character("sifratec", 10), numeric("mjesec", 2, 0),
       numeric("godina", 4, 0), character("napomena", 100), logical("prehiceno"),
       character("codekir", 10)},
      [&](dbf::table& t) {
        // One bill run for all the charges. Its codekir is not set here and stays blank, as it
        // does on the charges.
        return one(t, [&](dbf::record& r) {
          for (auto s :
               {r.set_text("codedok", "BENCH"), r.set_number("brojrac", platform::decimal(6)),
                r.set_date("datrac", day), r.set_date("rokrac", day.plus_days(15)),
                r.set_text("sifratec", "T1"), r.set_number("mjesec", platform::decimal(6)),
                r.set_number("godina", platform::decimal(2019))})
            if (!s.ok()) return s;
          return platform::status();
        });
      });
  if (!st.ok()) return st;
  st = make_table(e, dir + "/tecaj.dbf",
                  {character("sifratec", 10), character("imetec", 40), character("racun1", 10),
                   character("racun9", 10), character("racun", 10), character("soje", 10),
                   character("pozicija", 10)},
                  [&](dbf::table& t) {
                    return one(t, [](dbf::record& r) {
                      for (auto s : {r.set_text("sifratec", "T1"), r.set_text("imetec", "Prehrana"),
                                     r.set_text("racun1", "1211"), r.set_text("racun9", "9611"),
                                     r.set_text("racun", "6615")})
                        if (!s.ok()) return s;
                      return platform::status();
                    });
                  });
  if (!st.ok()) return st;
  st = make_table(
      e, dir + "/ljudi.dbf",
      {character("sifracov", 10), character("ime", 30), character("prezime", 30),
       character("razred", 10), character("adresa", 40), character("zip", 5),
       character("posta", 30), character("oib", 11), character("platitelj", 40),
       character("oibrod", 11), character("skom", 10)},
      [&](dbf::table& t) {
        // The remainder spreads the pupils over eight classes, 62 or 63 in each: pupil 7 is in
        // "8.a" and pupil 8 in "1.a". Each has a partner code of its own, 90001 to 90500, so no
        // two invoices share a partner. Every third pupil, 166 in all, names a payer, and the
        // others leave it empty.
        for (int i = 1; i <= 500; ++i) {
          auto s = one(t, [&](dbf::record& r) {
            for (auto s1 : {r.set_text("sifracov", std::to_string(i)), r.set_text("ime", "Učenik"),
                            r.set_text("prezime", std::to_string(i)),
                            r.set_text("razred", std::to_string(1 + i % 8) + ".a"),
                            r.set_text("skom", std::to_string(90000 + i)),
                            r.set_text("platitelj", i % 3 ? "" : "Roditelj")})
              if (!s1.ok()) return s1;
            return platform::status();
          });
          if (!s.ok()) return s;
        }
        return platform::status();
      });
  if (!st.ok()) return st;
  st = make_table(
      e, dir + "/obracun.dbf",
      {character("codedok", 10), character("sifracov", 10), character("sifratec", 10),
       numeric("iznosmje", 12, 2), numeric("dana", 3, 0), character("napomena", 100),
       character("ssub", 5), numeric("iznossub", 12, 2), character("brpr", 20),
       character("codekir", 10)},
      [&](dbf::table& t) {
        // One charge per pupil, over the same numbers 1 to 500 as the pupils above. Each is 100,
        // and every fourth, 125 in all, also has 25 in iznossub, so charges with and without that
        // amount both occur.
        for (int i = 1; i <= 500; ++i) {
          auto s = one(t, [&](dbf::record& r) {
            for (auto s1 :
                 {r.set_text("codedok", "BENCH"), r.set_text("sifracov", std::to_string(i)),
                  r.set_text("sifratec", "T1"), r.set_number("iznosmje", platform::decimal(100)),
                  r.set_number("dana", platform::decimal(20)),
                  r.set_number("iznossub", platform::decimal(i % 4 ? 0 : 25))})
              if (!s1.ok()) return s1;
            return platform::status();
          });
          if (!s.ok()) return s;
        }
        return platform::status();
      });
  if (!st.ok()) return st;
  // Both tables share one layout and stay empty, but they have to exist, because main names them
  // among the tables to open.
  for (const char* name : {"ugo", "subv"}) {
    st = make_table(e, dir + "/" + name + ".dbf",
                    {character("sifracov", 10), character("sifratec", 10), character("imeugo", 20),
                     character("ssub", 5), character("imesub", 40)},
                    [](dbf::table&) { return platform::status(); });
    if (!st.ok()) return st;
  }
  return {};
}

}  // namespace

// The steps build on one another: the pupils' tables are written before they are opened, the
// transfer makes the 500 invoices, and the balances are measured once those have been multiplied
// to 5,000.
int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "novikirsuc");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;
  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  ws.settings.korvrstakir = 1;
  ws.settings.korsaldokir = 1;
  // A folder below the demo's own, so tables such as racun.dbf are replaced here without touching
  // a file of the same name beside the postings.
  ws.settings.korputsuc = dir + "/suc_bench";
  if (auto st = make_pupils(e, ws.settings.korputsuc); !st.ok()) return bench::fail(st);

  auto s = invoices::otvori_suc(ws, 1,
                                {invoices::suc_subv, invoices::suc_ugo, invoices::suc_ljudi,
                                 invoices::suc_racun, invoices::suc_obracun, invoices::suc_tecaj});
  if (!s) return bench::fail(s.error());
  // The timer starts after the tables are made and opened, so the figure is that of the transfer
  // alone.
  auto t = std::chrono::steady_clock::now();
  auto out = invoices::novikirsuc(ws, **s, "BENCH", {});
  if (!out) return bench::fail(out.error());
  const double transfer = bench::seconds_since(t);
  std::printf("%zu charges, %zu invoices in %.2f s\n", out->obracuna, out->racuna, transfer);

  // 4,500 more pupils' invoices: copies of those just made.
  {
    auto kir = ws.tables.kir().table();
    // Read once, before copying: the copies are appended behind this record, and a count taken
    // afresh would make the later rounds copy copies. The loop below relies on the transfer's 500
    // invoices being the last 500 records. With a count of 10,500 it reads 10,001 to 10,500 nine
    // times, giving 4,500 copies.
    const uint32_t last = kir->count();
    for (int copy = 0; copy < 9; ++copy)
      for (uint32_t n = last - 499; n <= last; ++n) {
        auto r = kir->read(n);
        if (!r) return bench::fail(r.error());
        // A blank record that receives five fields, not a full duplicate: the invoice's code and
        // number stay empty in the copies. The field contents are moved across raw, without being
        // parsed and formatted again.
        dbf::record c = kir->blank();
        for (auto f : {"sifracov", "razred", "svotaifa", "vrstakir", "codesuc"})
          if (auto st = c.set_raw(f, r->view().raw(r->fields().find(f))); !st.ok())
            return bench::fail(st);
        if (auto a = kir->append(c); !a) return bench::fail(a.error());
      }
  }
  // Restarted here, so the time spent appending the copies does not count towards the balances.
  t = std::chrono::steady_clock::now();
  auto page = invoices::salda_razredi(ws, 1);
  if (!page) return bench::fail(page.error());
  const double balances = bench::seconds_since(t);

  bench::goals goals("novikirsuc_bench");
  goals.under("a bill run of 500 charges into invoices", transfer, 10);
  goals.under("the balances by class over 5,000 pupils' invoices", balances, 2);
  return goals.exit_code();
}
