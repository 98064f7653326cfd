/*
 * Compares the sums data::posting_pass gathers per code with totals added up one record at a time.
 * ledger_of_codes writes the postings and keeps the expected totals as it appends. Each test gives
 * the pass a callback that picks the entry and the sums a record goes into, and repeats the run
 * with several thread counts, since the split of the work must not change the result.
 */
#include "data/posting_pass.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/decimal.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

decimal money(const std::string& text) { return *decimal::parse(text); }

// Postings of a few codes over several blocks, with the sums each code must
// come to: sum 0 of every posting, sum 1 of the even records.
struct ledger_of_codes {
  std::shared_ptr<dbf::table> t;
  struct expected {
    // The index is the number of the sum; d holds debits, p credits and n the number of postings.
    decimal d[2], p[2];
    int64_t n[2] = {0, 0};
  };
  std::map<std::string, expected> sums;

  explicit ledger_of_codes(const temp_dir& dir) {
    dbf::table_def def;
    def.name = "promet";
    def.fields = {dbf::character("sifra", 10), dbf::numeric("duguje", 19),
                  dbf::numeric("potrazuje", 19)};
    // Wide records: a few hundred to a block.
    for (int i = 0; i < 4; ++i) def.fields.push_back(dbf::character("f" + std::to_string(i), 250));
    auto made = dbf::table::create(default_env(), dir.file("promet.dbf"), def);
    EXPECT_TRUE(made.ok()) << made.error().describe();
    t = *made;
    // The first matching branch wins, and the record number is i + 1. A falls on i = 7, 67 to
    // 1147: 20 postings, all in even records, so they count in both sums. Their total is 20 x
    // 900000000000000000 = 18000000000000000000, above the signed 64-bit limit of about 9.22e18. B
    // falls on odd records and reaches sum 0 only.
    for (int i = 0; i < 1200; ++i) {
      // 20 debits and 20 credits of nine hundred quadrillion: a sum beyond
      // 64 bits; "1.5" has more decimals than its field; one code padded
      // with NULs by another program.
      if (i % 60 == 7)
        add("A", "900000000000000000", "0");
      else if (i % 60 == 8)
        add("B", "0", "-900000000000000000");
      else if (i % 400 == 9)
        add("D", "1.5", "0");
      else if (i % 7 == 0)
        add(std::string("C\0\0\0\0\0\0\0\0\0", 10), "3", "4", "C");
      else
        add("C", "10", "0");
    }
    // A deleted posting counts nowhere.
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("sifra", "A").ok());
    EXPECT_TRUE(r.set_raw("duguje", "900000000000000000").ok());
    r.set_deleted(true);
    // Appended without add, so the expected totals leave it out. It becomes record 1201.
    EXPECT_TRUE(t->append(r).ok());
  }

  // raw_code goes into the field and code is the key expected back. They differ only for the
  // NUL-padded C, which must join the ordinary C and not form a code of its own.
  void add(const std::string& raw_code, const char* d, const char* p, std::string code = {}) {
    if (code.empty()) code = raw_code;
    auto r = t->blank();
    EXPECT_TRUE(r.set_raw("sifra", raw_code).ok());
    EXPECT_TRUE(r.set_raw("duguje", d).ok());
    EXPECT_TRUE(r.set_raw("potrazuje", p).ok());
    auto n = t->append(r);
    ASSERT_TRUE(n.ok());
    expected& e = sums[code];
    for (int k = 0; k < 2; ++k) {
      // The same rule as in the first test's callback: odd records count in sum 0 only.
      if (k == 1 && *n % 2 != 0) continue;
      e.d[k] += money(d);
      e.p[k] += money(p);
      ++e.n[k];
    }
  }
};

}  // namespace

TEST(posting_pass, sums_by_code_are_exact_beyond_64_bits_however_the_blocks_fall) {
  temp_dir dir;
  ledger_of_codes l(dir);
  auto amounts = data::posting_amounts::of(l.t->fields());
  ASSERT_TRUE(amounts.ok());
  for (int threads : {1, 2, 5}) {
    SCOPED_TRACE(threads);
    data::posting_pass<2> pass(*amounts, 10);
    auto found = pass.run(
        *l.t, "oštećeno",
        [&](auto& w, const char* rec, uint32_t recno) {
          const data::posting_amount* a = w.amount(rec, recno);
          if (!a) return false;
          // The first byte of a dbf record is its deletion mark, so rec + 1 is the start of sifra,
          // the first field. The 10 given to the pass is that field's width.
          const uint32_t e = w.entry(rec + 1);
          w.add(e, 0, *a);
          if (recno % 2 == 0) w.add(e, 1, *a);
          return true;
        },
        threads);
    ASSERT_TRUE(found.ok()) << found.error().describe();
    ASSERT_EQ(found->size(), l.sums.size());
    for (const auto& m : *found) {
      SCOPED_TRACE(m.code);
      // Has to come before the lookup below, where operator[] would quietly add an empty entry for
      // an unknown code.
      ASSERT_TRUE(l.sums.count(m.code));
      const auto& e = l.sums[m.code];
      for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(m.sums[k].debit(0) == e.d[k]) << m.sums[k].debit(0).to_string();
        EXPECT_TRUE(m.sums[k].credit(0) == e.p[k]) << m.sums[k].credit(0).to_string();
        EXPECT_EQ(m.sums[k].count, e.n[k]);
      }
    }
  }
  EXPECT_EQ(l.sums["A"].d[0].to_string(), "18000000000000000000");
}

TEST(posting_pass, a_damaged_amount_names_the_first_such_record_or_counts_as_zero) {
  temp_dir dir;
  ledger_of_codes l(dir);
  // The later record is damaged as well, and with several threads it may be met first. The error
  // must still name record 350.
  for (uint32_t recno : {1000u, 350u}) {
    auto r = l.t->read(recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_raw("potrazuje", "12x").ok());
    ASSERT_TRUE(l.t->write(*r).ok());
  }
  auto amounts = data::posting_amounts::of(l.t->fields());
  ASSERT_TRUE(amounts.ok());
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    data::posting_pass<1> pass(*amounts, 10);
    auto stopped = pass.run(
        *l.t, "Iznos nije broj.",
        [&](auto& w, const char* rec, uint32_t recno) {
          const data::posting_amount* a = w.amount(rec, recno);
          if (!a) return false;
          w.add(w.entry(rec + 1), 0, *a);
          return true;
        },
        threads);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().kind(), platform::error_kind::damaged);
    EXPECT_EQ(stopped.error().message(), "Iznos nije broj.");
    EXPECT_EQ(stopped.error().context(), "promet.dbf, zapis 350");

    // The pass that was stopped is used again, so nothing of the broken run may stay in the new
    // sums.
    auto counted = pass.run(
        *l.t, "",
        [&](auto& w, const char* rec, uint32_t recno) {
          w.add(w.entry(rec + 1), 0, w.amount_or_zero(rec, recno));
          return true;
        },
        threads);
    ASSERT_TRUE(counted.ok());
    int64_t n = 0;
    for (const auto& m : *counted) n += m.sums[0].count;
    // Both damaged postings are still counted, with zero for the amount that cannot be read; only
    // the deleted one is missing.
    EXPECT_EQ(n, 1200);
  }
}
