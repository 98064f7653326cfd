#include "reports/postings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/block_pass.h"
#include "fixture.h"
#include "ledger_journal.h"

using reports_test::fixture;

namespace {

// Every line of the totals as text: position, account, code and figures.
std::vector<std::string> lines(const reports::posting_totals& t) {
  std::vector<std::string> out;
  auto add = [&](const char* kind, const reports::posting_totals::line& ln) {
    reports::figures f = t.value(ln.s);
    out.push_back(std::string(kind) + " " + std::string(ln.pozicija) + "/" + std::string(ln.racun) +
                  "/" + std::string(ln.sifra) + " " + f.sumad.to_string() + " " +
                  f.sumap.to_string() + " " + f.sumapsd.to_string() + " " + f.sumapsp.to_string() +
                  " " + std::to_string(f.brost) + (ln.s.nonzero ? " *" : ""));
  };
  for (const auto& ln : t.accounts()) add("a", ln);
  for (const auto& ln : t.by_unit()) add("u", ln);
  for (const auto& ln : t.by_partner()) add("p", ln);
  for (const auto& ln : t.units()) add("j", ln);
  reports::posting_totals::line all;
  all.s = t.all();
  add("all", all);
  return out;
}

// A postings table as another program makes it, with the fields the pass
// reads and amounts of `width` digits and `decimals` decimals, in `dir`.
platform::status make_promet(const testing_support::temp_dir& dir, int width, int decimals) {
  namespace dbf = platform::dbf;
  dbf::table_def def;
  def.name = "promet";
  def.fields = {dbf::character("codedok", 10),
                dbf::date_field("datum"),
                dbf::character("racun", 10),
                dbf::character("soje", 10),
                dbf::character("skom", 10),
                dbf::character("pozicija", 10),
                dbf::numeric("duguje", width, decimals),
                dbf::numeric("potrazuje", width, decimals)};
  auto t = dbf::table::create(platform::default_env(), dir.file("promet.dbf"), def);
  return t ? platform::status() : t.error();
}

}  // namespace

TEST(posting_pass, records_shared_among_threads_give_the_same_sums) {
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {3000, 50, 11, 6, 30}).ok());
  // Amounts another program wrote with more decimals than the field has.
  auto promet = f.ws->tables.promet().table();
  for (uint32_t recno : {7u, 1500u, 2999u}) {
    auto r = promet->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("potrazuje", "        12.3456").ok());
    ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  }
  reports::selection s;
  s.pozicije = reports::choice::all();
  std::vector<std::string> one;
  // Each thread summing in tables of its own, or handing every posting on
  // to the thread that owns its account.
  for (const auto& [threads, own] :
       {std::pair{1, 0}, {2, 0}, {5, 0}, {16, 0}, {2, 1}, {5, 1}, {16, 1}}) {
    SCOPED_TRACE(std::to_string(threads) + (own ? " handing on" : ""));
    reports::breakdown b{true, true, true, threads};
    b.own_sums_bytes = static_cast<size_t>(own);
    auto t = reports::total_postings(*f.ws, s, b);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    if (threads == 1) {
      one = lines(*t);
      EXPECT_GT(one.size(), 300u);
      // The exact amounts are in: three times 12,3456 leaves 0,0068 in the
      // last two of four decimals of the credit total.
      const std::string credit = t->value(t->all()).sumap.to_string();
      ASSERT_GT(credit.size(), 5u);
      EXPECT_EQ(credit.substr(credit.size() - 5), credit.substr(credit.size() - 5, 3) + "68")
          << credit;
      EXPECT_EQ(credit[credit.size() - 5], '.') << credit;
    } else {
      EXPECT_EQ(lines(*t), one);
    }
  }

  // A damaged amount: the first one of the table is named, however the
  // records were shared out.
  for (uint32_t recno : {2400u, 600u}) {
    auto r = promet->read(recno);
    ASSERT_TRUE(r->set_raw("duguje", "       1x.00").ok());
    ASSERT_TRUE(f.ws->tables.promet().write(*r).ok());
  }
  for (const auto& [threads, own] : {std::pair{1, 0}, {3, 0}, {8, 0}, {8, 1}}) {
    SCOPED_TRACE(std::to_string(threads) + (own ? " handing on" : ""));
    reports::breakdown b{true, true, false, threads};
    b.own_sums_bytes = static_cast<size_t>(own);
    auto t = reports::total_postings(*f.ws, s, b);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), platform::error_kind::damaged);
    EXPECT_EQ(t.error().context(), "promet.dbf, zapis 600");
  }
}

// Sums of one pair beyond 64 bits: amounts of nine hundred quadrillion in
// fields of nineteen digits, another program's table. Every line that holds
// them is exact, with amounts in other forms beside them.
TEST(posting_pass, sums_beyond_64_bits_are_exact_in_every_line) {
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  namespace dbf = platform::dbf;
  ASSERT_TRUE(make_promet(dir, 19, 0).ok());
  app::workspace ws(e, dir.path(), *platform::secret_key::random());
  ASSERT_TRUE(ws.tables.promet().open(dir.path(), "", {}).ok());
  auto t = ws.tables.promet().table();
  struct row {
    const char* racun;
    const char* soje;
    const char* skom;
    const char* d;
    const char* p;
    int times;
  } rows[] = {
      {"1200", "J1", "K1", "900000000000000000", "0", 12},
      {"1200", "J1", "K1", "0.5", "0", 2},  // more decimals than the field
      {"1200", "", "K2", "0", "-900000000000000000", 11},
      {"2200", "J1", "", "900000000000000000", "900000000000000000", 15},
  };
  for (const auto& r : rows)
    for (int i = 0; i < r.times; ++i) {
      auto rec = t->blank();
      ASSERT_TRUE(rec.set_date("datum", *platform::date::from_ymd(2024, 5, 1)).ok());
      for (auto [f, v] : {std::pair{"racun", r.racun}, {"soje", r.soje}, {"skom", r.skom}})
        ASSERT_TRUE(rec.set_text(f, v).ok());
      for (auto [f, v] : {std::pair{"duguje", r.d}, {"potrazuje", r.p}})
        ASSERT_TRUE(rec.set_raw(f, std::string(19 - std::string(v).size(), ' ') + v).ok());
      ASSERT_TRUE(t->append(rec).ok());
    }
  const std::vector<std::string> expected = {
      "a /1200/ 10800000000000000001.0 -9900000000000000000 0 0 25 *",
      "a /2200/ 13500000000000000000 13500000000000000000 0 0 15 *",
      "u /1200/J1 10800000000000000001.0 0 0 0 14 *",
      "u /2200/J1 13500000000000000000 13500000000000000000 0 0 15 *",
      "p /1200/K1 10800000000000000001.0 0 0 0 14 *",
      "p /1200/K2 0 -9900000000000000000 0 0 11 *",
      "j //J1 24300000000000000001.0 13500000000000000000 0 0 29 *",
      "all // 24300000000000000001.0 3600000000000000000 0 0 40 *",
  };
  // On one thread, and with the accounts shared among the sums of several.
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    auto totals = reports::total_postings(ws, {}, {true, true, false, threads});
    ASSERT_TRUE(totals.ok()) << totals.error().describe();
    EXPECT_EQ(lines(*totals), expected);
  }
}

// A pair's sums fit in 64 bits in each thread that read some of its
// postings, and only their sum does not: eleven postings of nine hundred
// quadrillion, each in a block of its own. The lines by unit and by partner
// keep such a sum exactly beside their own 64 bits.
TEST(posting_pass, pair_sums_beyond_64_bits_only_when_joined_are_exact) {
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  ASSERT_TRUE(make_promet(dir, 19, 0).ok());
  app::workspace ws(e, dir.path(), *platform::secret_key::random());
  ASSERT_TRUE(ws.tables.promet().open(dir.path(), "", {}).ok());
  auto t = ws.tables.promet().table();
  // A big posting at the start of each of eleven blocks, small ones on
  // another account after them.
  const uint32_t block = data::records_per_block(t->record_length()), bigs = 11,
                 records = (bigs + 1) * block;
  for (uint32_t i = 0; i < records; ++i) {
    const bool big = i % block == 0 && i / block < bigs;
    auto rec = t->blank();
    ASSERT_TRUE(rec.set_date("datum", *platform::date::from_ymd(2024, 5, 1)).ok());
    ASSERT_TRUE(rec.set_text("racun", big ? "1200" : "4000").ok());
    ASSERT_TRUE(rec.set_text("soje", "J1").ok());
    ASSERT_TRUE(rec.set_text("skom", big ? "K1" : "K2").ok());
    const std::string d = big ? "900000000000000000" : "1";
    ASSERT_TRUE(rec.set_raw("duguje", std::string(19 - d.size(), ' ') + d).ok());
    ASSERT_TRUE(rec.set_raw("potrazuje", std::string(18, ' ') + "0").ok());
    ASSERT_TRUE(t->append(rec).ok());
  }
  const std::string small = std::to_string(records - bigs);
  // Nine quintillion nine hundred quadrillion, and the small ones.
  std::string both = "99" + std::string(17, '0');
  both.replace(both.size() - small.size(), small.size(), small);
  const std::vector<std::string> expected = {
      "a /1200/ 9900000000000000000 0 0 0 11 *",
      "a /4000/ " + small + " 0 0 0 " + small + " *",
      "u /1200/J1 9900000000000000000 0 0 0 11 *",
      "u /4000/J1 " + small + " 0 0 0 " + small + " *",
      "p /1200/K1 9900000000000000000 0 0 0 11 *",
      "p /4000/K2 " + small + " 0 0 0 " + small + " *",
      "j //J1 " + both + " 0 0 0 " + std::to_string(records) + " *",
      "all // " + both + " 0 0 0 " + std::to_string(records) + " *",
  };
  for (const auto& [threads, own] : {std::pair{1, 0}, {4, 0}, {12, 0}, {4, 1}}) {
    SCOPED_TRACE(std::to_string(threads) + (own ? " handing on" : ""));
    reports::breakdown b{true, true, false, threads};
    b.own_sums_bytes = static_cast<size_t>(own);
    auto totals = reports::total_postings(ws, {}, b);
    ASSERT_TRUE(totals.ok()) << totals.error().describe();
    EXPECT_EQ(lines(*totals), expected);
  }
}

// The lines come in the order of the codes as stored, byte by byte without
// a sign: a code before the longer ones that extend it, a letter of the
// code page above the digits, and a code another program padded with NULs
// is the code padded with blanks. Whatever way the records were shared.
TEST(posting_pass, lines_follow_the_stored_order_of_their_codes) {
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  namespace dbf = platform::dbf;
  ASSERT_TRUE(make_promet(dir, 12, 2).ok());
  app::workspace ws(e, dir.path(), *platform::secret_key::random());
  ASSERT_TRUE(ws.tables.promet().open(dir.path(), "", {}).ok());
  auto t = ws.tables.promet().table();
  const std::string nul_padded("1200\0\0\0\0\0\0", 10);
  struct row {
    std::string racun;  // raw, as stored
    const char* soje;
    const char* skom;
  } rows[] = {
      {"1Č", "Ž", "K2"}, {"1200", "J2", "K1"}, {"12", "J1", ""},   {nul_padded, "J2", "K1"},
      {"1201", "", "Ć"}, {"120", "Č", "K1"},   {"1Č", "J1", "K2"}, {"12000", "J1", "Š"},
  };
  const platform::codepage& page = t->fields().page();
  for (int copies = 0; copies < 3000; ++copies)
    for (const auto& r : rows) {
      auto rec = t->blank();
      ASSERT_TRUE(rec.set_date("datum", *platform::date::from_ymd(2024, 5, 1)).ok());
      const std::string racun = r.racun == nul_padded ? r.racun : page.from_utf8(r.racun).value();
      ASSERT_TRUE(rec.set_raw("racun", racun + std::string(10 - racun.size(), ' ')).ok());
      ASSERT_TRUE(rec.set_text("soje", r.soje).ok());
      ASSERT_TRUE(rec.set_text("skom", r.skom).ok());
      ASSERT_TRUE(rec.set_raw("duguje", "        1.00").ok());
      ASSERT_TRUE(t->append(rec).ok());
    }
  const std::vector<std::string> expected = {
      "a 12 3000",     "a 120 3000",   "a 1200 6000",   "a 12000 3000",   "a 1201 3000",
      "a 1Č 6000",     "u 12 J1 3000", "u 120 Č 3000",  "u 1200 J2 6000", "u 12000 J1 3000",
      "u 1Č J1 3000",  "u 1Č Ž 3000",  "p 120 K1 3000", "p 1200 K1 6000", "p 12000 Š 3000",
      "p 1201 Ć 3000", "p 1Č K2 6000",
  };
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    auto totals = reports::total_postings(ws, {}, {true, true, false, threads});
    ASSERT_TRUE(totals.ok()) << totals.error().describe();
    std::vector<std::string> got;
    auto add = [&](const char* kind, const reports::posting_totals::line& ln) {
      std::string s = std::string(kind) + " " + totals->utf8(ln.racun);
      if (!ln.sifra.empty()) s += " " + totals->utf8(ln.sifra);
      got.push_back(s + " " + std::to_string(totals->value(ln.s).brost));
    };
    for (const auto& ln : totals->accounts()) add("a", ln);
    for (const auto& ln : totals->by_unit()) add("u", ln);
    for (const auto& ln : totals->by_partner()) add("p", ln);
    EXPECT_EQ(got, expected);
  }
}

// The lines by account and unit and by account and partner against a
// tally of the records themselves, one posting at a time: over a few units,
// and over more units than a grid of sums holds (its pairs then move to a
// hash table halfway through the pass), read on one thread and shared among
// several, the opening-balance voucher's parts apart.
TEST(posting_pass, unit_and_partner_lines_are_the_records_tallied) {
  struct tally {
    platform::decimal d, p, od, op;
    int64_t n = 0;
  };
  struct chart {
    int units, partners;
  };
  for (const chart c : {chart{6, 25}, chart{300, 40}}) {
    SCOPED_TRACE(c.units);
    fixture f;
    ASSERT_TRUE(reports_ledger::generate(*f.ws, {6000, 70, 5, c.units, c.partners}).ok());
    auto promet = f.ws->tables.promet().table();
    std::map<std::string, tally> expected;  // "u racun/soje", "p racun/skom", "a racun"
    for (uint32_t recno = 1; recno <= promet->count(); ++recno) {
      auto r = promet->read(recno);
      ASSERT_TRUE(r.ok());
      const bool ps = r->text("codedok") == "T1";
      auto count = [&](const std::string& key) {
        tally& t = expected[key];
        t.d += r->number("duguje");
        t.p += r->number("potrazuje");
        if (ps) t.od += r->number("duguje"), t.op += r->number("potrazuje");
        ++t.n;
      };
      const std::string racun = r->text("racun");
      count("a " + racun);
      if (!r->text("soje").empty()) count("u " + racun + "/" + r->text("soje"));
      if (!r->text("skom").empty()) count("p " + racun + "/" + r->text("skom"));
    }
    auto text = [](const tally& t) {
      return t.d.to_string(2) + " " + t.p.to_string(2) + " " + t.od.to_string(2) + " " +
             t.op.to_string(2) + " " + std::to_string(t.n);
    };
    std::map<std::string, std::string> want;
    for (const auto& [key, t] : expected) want[key] = text(t);
    // Each thread summing in tables of its own, and each handing every
    // posting on to the thread that owns its account.
    for (const auto& [threads, own] : {std::pair{1, 0}, {4, 0}, {8, 0}, {4, 1}, {8, 1}}) {
      SCOPED_TRACE(std::to_string(threads) + (own ? " handing on" : ""));
      reports::breakdown b{true, true, true, threads};
      b.own_sums_bytes = static_cast<size_t>(own);
      auto t = reports::total_postings(*f.ws, {}, b);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      std::map<std::string, std::string> got;
      auto add = [&](const std::string& key, const reports::posting_totals::line& ln) {
        const reports::figures v = t->value(ln.s);
        EXPECT_TRUE(got.emplace(key, text({v.sumad, v.sumap, v.sumapsd, v.sumapsp, v.brost})).second)
            << key << " twice";
      };
      for (const auto& ln : t->accounts()) add("a " + t->utf8(ln.racun), ln);
      for (const auto& ln : t->by_unit())
        add("u " + t->utf8(ln.racun) + "/" + t->utf8(ln.sifra), ln);
      for (const auto& ln : t->by_partner())
        add("p " + t->utf8(ln.racun) + "/" + t->utf8(ln.sifra), ln);
      EXPECT_EQ(got, want);
    }
  }
}

// Lines whose accounts carry a date part and the postings of "klase 3-8"
// apart: the same whether the threads sum in tables of their own or hand
// every posting on to the thread that owns its account.
TEST(posting_pass, lines_split_by_month_are_the_same_handed_on) {
  fixture f;
  ASSERT_TRUE(reports_ledger::generate(*f.ws, {5000, 40, 9, 8, 30}).ok());
  reports::selection s;
  for (const auto dates : {reports::date_split::month, reports::date_split::first_day}) {
    std::vector<std::string> one;
    for (const auto& [threads, own] : {std::pair{1, 0}, {6, 1}}) {
      SCOPED_TRACE(std::to_string(threads) + (own ? " handing on" : ""));
      reports::breakdown b{true, true, true, threads};
      b.dates = dates;
      b.klase38_apart = true;
      b.own_sums_bytes = static_cast<size_t>(own);
      auto t = reports::total_postings(*f.ws, s, b);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      std::vector<std::string> got = lines(*t);
      for (const auto& ln : t->accounts()) got.push_back(std::to_string(ln.dio));
      if (threads == 1) {
        one = got;
        EXPECT_GT(one.size(), 400u);
      } else {
        EXPECT_EQ(got, one);
      }
    }
  }
}
