// What the window "umetni iz..." works out before a takeover: the list of
// a sibling program's documents of the last 366 days.
#include "ledger/umetni.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace {

namespace dbf = platform::dbf;
using ledger::dokument_za_preuzimanje;
using ledger_testing::day;

// The limit is strict. Counted back from 1 March 2024, 366 days give 1 March 2023, which is left
// out, and 365 days give 2 March 2023, which is listed. There is no upper limit, so a document
// dated ten days after the voucher still comes first.
TEST(umetni_popis, documents_of_the_last_366_days_newest_first) {
  const platform::date voucher = day(2024, 3, 1);
  struct row {
    const char* code;
    platform::date datum;
    bool listed;
  } rows[] = {
      {"a", voucher.plus_days(-366), false},  // exactly 366 days before
      {"b", voucher.plus_days(-365), true},  {"c", voucher, true},
      {"d", voucher.plus_days(10), true},  // after the voucher's date
      {"e", platform::date(), false},      // undated
      {"f", voucher.plus_days(-365), true},  {"g", voucher.plus_days(-1000), false},
  };
  std::vector<dokument_za_preuzimanje> all;
  // The code also serves as the name here, because only the date and the order read decide this
  // list. "b" and "f" share a date on purpose: "f" must stay behind "b", so the sort has to be
  // stable.
  for (const row& r : rows) all.push_back({r.code, r.code, r.datum});
  std::vector<std::string> codes;
  for (const auto& d : ledger::popis_dokumenata(all, voucher)) codes.push_back(d.code);
  // Newest first; one date in the order read.
  EXPECT_EQ(codes, (std::vector<std::string>{"d", "c", "b", "f"}));
  // A leap year's 29 February counts as a day like any other.
  EXPECT_EQ(ledger::popis_dokumenata({{"x", "x", day(2023, 3, 1)}}, day(2024, 2, 29)).size(), 1u);
  // From 28 February 2023 to 29 February 2024 is 366 days, one more than from 1 March 2023, so
  // this document falls just outside.
  EXPECT_EQ(ledger::popis_dokumenata({{"x", "x", day(2023, 2, 28)}}, day(2024, 2, 29)).size(), 0u);
}

// Day and month are padded to two digits and the year has four. The name follows unchanged, with
// its own slashes or letters outside ASCII.
TEST(umetni_popis, row_text_is_the_date_with_slashes_a_blank_and_the_name) {
  EXPECT_EQ(ledger::naziv_dokumenta(day(2024, 3, 5), "amortizacija 1/2024"),
            "05/03/2024 amortizacija 1/2024");
  EXPECT_EQ(ledger::naziv_dokumenta(day(2024, 12, 31), "Šljunak"), "31/12/2024 Šljunak");
}

// A fixed-asset program's "tem.dbf" of depreciation ("am") and write-off
// ("ra") vouchers.
std::string tem_file(const testing_support::temp_dir& dir) {
  dbf::table_def def;
  def.name = "tem";
  // The codes below have nine characters in a field of ten, so the kind is not at the very end of
  // the stored field. The list must give the code back without the padding.
  def.fields = {dbf::character("codedok", 10), dbf::date_field("datumtem"),
                dbf::character("imetem", 40)};
  const std::string path = dir.file("tem.dbf");
  auto t = dbf::table::create(platform::default_env(), path, def);
  // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(t.ok());
  // For "am" and a voucher of 1 March 2024 only the first and third rows qualify. The others fail
  // by kind, by age, by being deleted, or by "AM" in capitals, since the kind is compared with
  // case.
  struct {
    const char* code;
    platform::date datum;
    const char* ime;
    bool deleted;
  } rows[] = {
      {"0000001am", day(2024, 1, 31), "amortizacija siječanj", false},
      {"0000002ra", day(2024, 2, 10), "rashod opreme", false},
      {"0000003am", day(2024, 2, 29), "amortizacija veljača", false},
      {"0000004am", day(2022, 12, 31), "stara amortizacija", false},
      {"0000005am", day(2024, 2, 1), "obrisana", true},
      {"0000006AM", day(2024, 2, 2), "velika slova", false},
  };
  for (const auto& r : rows) {
    auto rec = (*t)->blank();
    EXPECT_TRUE(rec.set_text("codedok", r.code).ok());
    EXPECT_TRUE(rec.set_date("datumtem", r.datum).ok());
    EXPECT_TRUE(rec.set_text("imetem", r.ime).ok());
    auto n = (*t)->append(rec);
    EXPECT_TRUE(n.ok());
    if (r.deleted) {
      EXPECT_TRUE((*t)->remove(*n).ok());
    }
  }
  return path;
}

TEST(umetni_popis, a_sibling_voucher_file_lists_the_documents_of_one_kind) {
  testing_support::temp_dir dir;
  const std::string path = tem_file(dir);
  auto am = ledger::popis_iz_tem(platform::default_env(), path, "am", day(2024, 3, 1));
  ASSERT_TRUE(am.ok()) << am.error().describe();
  EXPECT_EQ(*am, (std::vector<dokument_za_preuzimanje>{
                     {"29/02/2024 amortizacija veljača", "0000003am", day(2024, 2, 29)},
                     {"31/01/2024 amortizacija siječanj", "0000001am", day(2024, 1, 31)}}));
  // The same file read for the other kind shows that the kind alone separates the two lists.
  auto ra = ledger::popis_iz_tem(platform::default_env(), path, "ra", day(2024, 3, 1));
  ASSERT_TRUE(ra.ok());
  ASSERT_EQ(ra->size(), 1u);
  EXPECT_EQ((*ra)[0].naziv, "10/02/2024 rashod opreme");
}

TEST(umetni_popis, a_sibling_folder_without_its_files_is_named_in_the_message) {
  ledger_testing::book b;
  testing_support::temp_dir dir;
  // Blanks around the folder and a slash at its end must be dropped, or the paths compared below
  // would hold a doubled slash or stray blanks.
  std::string setting = "  " + dir.path() + "/ ";
  auto promet = ledger::promet_drugog_programa(b.ws(), setting);
  ASSERT_FALSE(promet.ok());
  EXPECT_EQ(promet.error().message(), "Ne mogu pronaći datoteku " + dir.path() + "/promet.dbf.");
  // Only tem.dbf is created, so the second look-up succeeds while promet.dbf is still absent: each
  // look-up asks for its own file alone.
  tem_file(dir);
  auto tem = ledger::tem_drugog_programa(b.ws(), setting);
  ASSERT_TRUE(tem.ok());
  EXPECT_EQ(*tem, dir.path() + "/tem.dbf");
}

}  // namespace
