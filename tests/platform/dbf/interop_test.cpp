// The engine against another implementation: Debian's python3-dbf writes
// tables the engine must read, and reads the tables the engine writes.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::run;
using testing_support::temp_dir;

namespace {

// The path is fixed at build time from the source directory, so the test runs from any working
// directory.
const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/platform/dbf/dbf_interop.py";

// getline yields no extra empty line after a final line break, so the number of lines equals the
// number of records the script printed.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace

TEST(interop, tables_written_by_python_dbf_are_read_by_the_engine) {
  // The script writes the same four records in each format, so one set of expectations serves all
  // three.
  for (const char* kind : {"fp", "vfp", "db3"}) {
    SCOPED_TRACE(kind);
    temp_dir dir;
    const std::string path = dir.file("tuđa.dbf");
    auto w = run({testing_support::debian_python(), script, "write", path, kind});
    ASSERT_EQ(w.code, 0) << "python3-dbf could not write the table";

    // No definition is passed: names, types and the text encoding have to come from the file
    // itself.
    auto t = dbf::table::open(default_env(), path);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    // The count includes the record marked as deleted; the view further down hides it and gives 3.
    ASSERT_EQ((*t)->count(), 4u);
    auto r1 = (*t)->read(1);
    EXPECT_EQ(r1->text("racun"), "1234");
    EXPECT_EQ(r1->text("naziv"), "Čćđšž ČĆĐŠŽ");
    EXPECT_EQ(r1->number("iznos"), *decimal::parse("12.50"));
    EXPECT_EQ(r1->number("kolicina"), decimal(3));
    EXPECT_EQ(r1->day("datum"), *date::from_ymd(2024, 1, 31));
    EXPECT_TRUE(r1->flag("zaklj"));
    // Memo text goes through the table, as it is stored in a separate file and the record holds
    // only a reference to it.
    EXPECT_EQ(*(*t)->text_memo(r1->view(), "opis"), "Prvi opis: čćđšž");
    EXPECT_FALSE(r1->deleted());

    auto r2 = (*t)->read(2);
    EXPECT_TRUE(r2->deleted());
    // A negative amount below one has only a zero before the point, so the sign is easily lost in
    // parsing.
    EXPECT_EQ(r2->number("iznos"), *decimal::parse("-0.05"));
    EXPECT_TRUE(r2->day("datum").empty());

    auto r3 = (*t)->read(3);
    EXPECT_EQ(r3->number("iznos"), *decimal::parse("1234567.89"));
    std::string long_memo;
    // 80 times 10 characters makes 800, more than one 512-byte block of a dBASE III memo file, so
    // the reader has to go on past the first block. Trailing spaces are cut from both texts, so
    // the comparison does not depend on whether the writer kept them.
    for (int i = 0; i < 80; ++i) long_memo += "dugi opis ";
    while (!long_memo.empty() && long_memo.back() == ' ') long_memo.pop_back();
    auto m3 = (*t)->text_memo(r3->view(), "opis");
    ASSERT_TRUE(m3.ok());
    std::string got = *m3;
    while (!got.empty() && got.back() == ' ') got.pop_back();
    EXPECT_EQ(got, long_memo);

    dbf::view v(*t);
    EXPECT_EQ(*v.count(), 3u);  // the deleted record is hidden

    // And the engine can go on writing the other program's table.
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("naziv", "dodao program").ok());
    ASSERT_TRUE(r.set_text("opis", "novi memo").ok());
    ASSERT_TRUE((*t)->append(r).ok());
    // The table is closed before the script opens the same file.
    t->reset();
    auto back = run({testing_support::debian_python(), script, "read", path});
    ASSERT_EQ(back.code, 0);
    auto rows = lines_of(back.out);
    // The four records of the script and the one appended, which comes last at index 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[4].find("\"naziv\": \"dodao program\""), std::string::npos) << rows[4];
    EXPECT_NE(rows[4].find("\"opis\": \"novi memo\""), std::string::npos) << rows[4];
  }
}

TEST(interop, tables_the_engine_writes_are_read_by_python_dbf) {
  // The table has a memo field because that is where these formats differ most: each dialect keeps
  // its memo file in another layout.
  for (auto d : {dbf::dialect::vfp, dbf::dialect::foxpro2_memo, dbf::dialect::dbase3_memo}) {
    SCOPED_TRACE(static_cast<int>(d));
    temp_dir dir;
    dbf::table_def def;
    def.name = "nasa";
    def.format = d;
    def.fields = {dbf::character("racun", 10),  dbf::character("naziv", 40),
                  dbf::numeric("iznos", 15, 2), dbf::date_field("datum"),
                  dbf::logical("zaklj"),        dbf::memo("opis")};
    {
      auto t = dbf::table::create(default_env(), dir.file("nasa.dbf"), def);
      ASSERT_TRUE(t.ok()) << t.error().describe();
      struct row {
        const char* racun;
        const char* naziv;
        const char* iznos;
        // 0 stands for no date; any other value is a day in June 2024.
        int day;
        bool zaklj;
        const char* opis;
      } rows[] = {
          {"4000", "Šećer i čaj, đak", "-1234.56", 5, true, "žuta ćuprija"},
          {"100", "obrisat ću", "0.10", 0, false, ""},
          {"", "", "0", 0, false, ""},
      };
      for (const auto& x : rows) {
        auto r = (*t)->blank();
        ASSERT_TRUE(r.set_text("racun", x.racun).ok());
        ASSERT_TRUE(r.set_text("naziv", x.naziv).ok());
        ASSERT_TRUE(r.set_number("iznos", *decimal::parse(x.iznos)).ok());
        ASSERT_TRUE(r.set_date("datum", x.day ? *date::from_ymd(2024, 6, x.day) : date()).ok());
        ASSERT_TRUE(r.set_flag("zaklj", x.zaklj).ok());
        // An empty memo is not set at all, so the field stays as blank() left it and the reader
        // meets a record without memo text.
        if (*x.opis) {
          ASSERT_TRUE(r.set_text("opis", x.opis).ok());
        }
        ASSERT_TRUE((*t)->append(r).ok());
      }
      // Removing only marks the record: the script must still list it, with "_deleted" true, and
      // so print three lines.
      ASSERT_TRUE((*t)->remove(2).ok());
      // A changed memo is rewritten: the reader must see the new one.
      ASSERT_TRUE(
          (*t)->update(1,
                       [](dbf::record& r) { return r.set_text("opis", "žuta ćuprija, drugi put"); })
              .ok());
    }
    // The block above has closed the table, so the script sees the finished files.
    auto out = run({testing_support::debian_python(), script, "read", dir.file("nasa.dbf")});
    ASSERT_EQ(out.code, 0) << "python3-dbf could not read the table";
    auto rows = lines_of(out.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].find("\"naziv\": \"Šećer i čaj, đak\""), std::string::npos) << rows[0];
    // The script prints the amount as text, which lets the check compare every digit without
    // rounding.
    EXPECT_NE(rows[0].find("\"iznos\": \"-1234.56\""), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"datum\": \"2024-06-05\""), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"zaklj\": true"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"opis\": \"žuta ćuprija, drugi put\""), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"_deleted\": false"), std::string::npos);
    EXPECT_NE(rows[1].find("\"_deleted\": true"), std::string::npos) << rows[1];
    // The third row had day 0; an empty date must reach the other program as no date, not as some
    // default day.
    EXPECT_NE(rows[2].find("\"datum\": null"), std::string::npos) << rows[2];
  }
}
