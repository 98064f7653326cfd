/*
 * Checks the orders of a table as seen through views: walking, seeking, filtering, unique keys,
 * and keeping in step with writes. Nearly all of it rests on fill, which creates one small table,
 * appends rows in the given sequence and hands the table back open; a test then puts a view on it,
 * chooses an order by tag name and compares the codes it meets with a handwritten list. Views
 * share the table, but each keeps its own order, filter and position. Record numbers follow the
 * row sequence, so the literal numbers in the tests depend on it. The last test builds a table of
 * its own.
 */
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using testing_support::temp_dir;

namespace {

// Seven tags over four fields, so that one set of rows covers a unique key, a collated key,
// computed keys, a descending key, a numeric key and a filtered one.
dbf::table_def accounts() {
  dbf::table_def def;
  def.name = "kpl";
  def.fields = {dbf::character("racun", 10), dbf::character("imerac", 40), dbf::date_field("datum"),
                dbf::numeric("iznos", 12, 2)};
  // The values of a tag are, in turn, its name, key expression, filter condition, descending flag,
  // unique flag and collation. Only racun is unique, so rows may repeat a name, date or amount but
  // not a code.
  def.tags = {
      {"racun", "racun", "", false, true, ""},
      {"imerac", "imerac", "", false, false, "hr"},
      {"gornji", "UPPER(imerac)", "", false, false, ""},
      {"datumd", "datum", "", true, false, ""},
      {"iznos", "iznos", "", false, false, ""},
      {"klase", "racun", "LEN(ALLTRIM(racun))=3 .AND. !DELETED()", false, false, ""},
      {"spoj", "DTOS(datum)+racun", "", false, false, ""},
  };
  return def;
}

// One row to append. The day is a day of January 2024, with 0 for an empty date, and the amount is
// decimal text so that it is parsed exactly.
struct acct {
  const char* racun;
  const char* ime;
  int day;
  const char* iznos;
};

// Appends the rows one by one, so the first row becomes record 1, and returns the table still open
// for the tests to write through.
std::shared_ptr<dbf::table> fill(const temp_dir& dir, const std::vector<acct>& rows) {
  auto t = dbf::table::create(default_env(), dir.file("kpl.dbf"), accounts());
  EXPECT_TRUE(t.ok()) << t.error().describe();
  for (const auto& a : rows) {
    auto r = (*t)->blank();
    EXPECT_TRUE(r.set_text("racun", a.racun).ok());
    EXPECT_TRUE(r.set_text("imerac", a.ime).ok());
    // Day 0 must not reach from_ymd, whose result is dereferenced unchecked; it becomes the empty
    // date instead.
    EXPECT_TRUE(r.set_date("datum", a.day ? *date::from_ymd(2024, 1, a.day) : date()).ok());
    EXPECT_TRUE(r.set_number("iznos", *decimal::parse(a.iznos)).ok());
    auto n = (*t)->append(r);
    EXPECT_TRUE(n.ok()) << n.error().describe();
  }
  return *t;
}

// Collects one field from the first record of the view's order to the last. It moves the view and
// leaves it at eof, so a caller that needs a position has to set it again.
std::vector<std::string> walk(dbf::view& v, const char* field = "racun") {
  std::vector<std::string> out;
  EXPECT_TRUE(v.first().ok());
  while (!v.eof()) {
    out.push_back(v.current().text(field));
    EXPECT_TRUE(v.next().ok());
  }
  return out;
}

// The mirror of walk. Stepping back past the first record also ends in eof, which is what stops
// this loop.
std::vector<std::string> walk_back(dbf::view& v, const char* field = "racun") {
  std::vector<std::string> out;
  EXPECT_TRUE(v.last().ok());
  while (!v.eof()) {
    out.push_back(v.current().text(field));
    EXPECT_TRUE(v.prev().ok());
  }
  return out;
}

// Records 1 to 8 in this sequence. The codes include prefixes of one another (1, 10, 100, 1001),
// records 2 and 4 share a date, record 5 has none, and the names mix letter case with c, č and ć.
// The expected lists below depend on each of these.
const std::vector<acct> sample = {
    {"4", "Rashodi", 5, "10.00"},     {"100", "žiro račun", 2, "-5.50"},
    {"1", "Imovina", 9, "0.00"},      {"1001", "Čekovi", 2, "100.00"},
    {"321", "cesta", 0, "2.25"},      {"400", "ćup", 30, "-100.00"},
    {"12", "Dobavljači", 15, "7.00"}, {"10", "Šifre", 1, "0.05"},
};

}  // namespace

// The empty tag name stands for record order. In spoj the date comes first as text: the blank date
// of 321 leads, and 100 comes before 1001 because their dates are equal and the code decides.
TEST(order, walks_each_order_forwards_and_backwards) {
  temp_dir dir;
  auto t = fill(dir, sample);
  struct row {
    const char* tag;
    std::vector<std::string> expected;
  } rows[] = {
      {"", {"4", "100", "1", "1001", "321", "400", "12", "10"}},
      {"racun", {"1", "10", "100", "1001", "12", "321", "4", "400"}},
      // Croatian letter order, case-insensitive.
      {"imerac", {"321", "1001", "400", "12", "1", "4", "10", "100"}},
      // Newest first; the empty date last (it sorts first ascending). A
      // descending order is the ascending one read backwards, as the other
      // programs read a descending tag: of one date the later record first.
      {"datumd", {"400", "12", "1", "4", "1001", "100", "10", "321"}},
      {"iznos", {"400", "100", "1", "10", "321", "12", "4", "1001"}},
      {"klase", {"100", "321", "400"}},
      {"spoj", {"321", "10", "100", "1001", "4", "1", "12", "400"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.tag);
    dbf::view v(t);
    ASSERT_TRUE(v.set_order(c.tag).ok());
    EXPECT_EQ(walk(v), c.expected);
    // The backward walk must be the exact reverse, ties included: datumd gives 1001 then 100 going
    // forwards, so 100 then 1001 going back.
    auto back = c.expected;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(walk_back(v), back);
  }
}

// Each kind of key is sought with a value of its own type, in an order chosen just before; a seek
// works on whichever order the view has at that moment.
TEST(order, seeks_exact_keys_prefixes_numbers_and_dates) {
  temp_dir dir;
  auto t = fill(dir, sample);
  dbf::view v(t);
  ASSERT_TRUE(v.set_order("racun").ok());
  struct row {
    const char* key;
    bool exact;
    const char* found;  // nullptr: not found
  } rows[] = {
      {"1", true, "1"},    // exact: 1 is not 10 or 100
      {"1  ", true, "1"},  // trailing blanks are padding
      {"10", true, "10"},    {"2", true, nullptr},
      {"100", false, "100"},  // prefix finds the first key beginning with it
      {"40", false, "400"},  {"5", false, nullptr},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.key);
    auto found = v.seek(c.key, c.exact);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, c.found != nullptr);
    // A seek that finds nothing leaves the view at eof, not on a neighbouring record, so current()
    // is read only after a hit.
    EXPECT_EQ(v.eof(), c.found == nullptr);
    if (c.found) {
      EXPECT_EQ(v.current().text("racun"), c.found);
    }
  }
  // Walking on from a seek follows the order.
  ASSERT_TRUE(*v.seek("12"));
  // The key after 12 is 321, since character keys compare by their text and not as numbers.
  ASSERT_TRUE(v.next().ok());
  EXPECT_EQ(v.current().text("racun"), "321");

  ASSERT_TRUE(v.set_order("iznos").ok());
  // The amount was stored from "-5.50" and is found by -5.5: numeric keys match by value, whatever
  // the number of decimals written. The near miss of -5.51 finds nothing.
  ASSERT_TRUE(*v.seek(*decimal::parse("-5.5")));
  EXPECT_EQ(v.current().text("racun"), "100");
  EXPECT_FALSE(*v.seek(*decimal::parse("-5.51")));

  ASSERT_TRUE(v.set_order("datumd").ok());
  ASSERT_TRUE(*v.seek(*date::from_ymd(2024, 1, 2)));
  EXPECT_EQ(v.current().text("racun"), "1001");  // the later record of the two comes first

  ASSERT_TRUE(v.set_order("gornji").ok());
  // The key of gornji is the upper-case name, so the sought text is given in upper case; it finds
  // "Šifre", with the non-ASCII letter converted too.
  ASSERT_TRUE(*v.seek("ŠIFRE"));
  EXPECT_EQ(v.current().text("racun"), "10");

  ASSERT_TRUE(v.set_order("imerac").ok());
  ASSERT_TRUE(v.seek_near("d").ok());  // type-ahead: the first name from "d" on
  EXPECT_EQ(v.current().text("racun"), "12");
  ASSERT_TRUE(v.seek_near("ž").ok());
  EXPECT_EQ(v.current().text("racun"), "100");
}

// Writes go through the table while views on it already have their orders, and every later walk
// must show the result without the order being chosen again.
TEST(order, stays_in_step_with_every_write) {
  temp_dir dir;
  auto t = fill(dir, sample);
  dbf::view v(t);
  ASSERT_TRUE(v.set_order("racun").ok());
  // Walking before the writes matters: an order first built after them would come out right even
  // if the writes had not kept it up to date.
  ASSERT_EQ(walk(v).size(), 8u);  // the order is built now

  // Change a key, delete one, append one, recall one.
  ASSERT_TRUE(t->update(1, [](dbf::record& r) { return r.set_text("racun", "999"); }).ok());
  // Record 3 is code 1. The update turned 4 into 999 and the append adds 101, so the count stays
  // at 8, and 101 falls after 1001 because the third characters compare 0 before 1.
  ASSERT_TRUE(t->remove(3).ok());
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("racun", "101").ok());
  ASSERT_TRUE(t->append(r).ok());
  EXPECT_EQ(walk(v),
            (std::vector<std::string>{"10", "100", "1001", "101", "12", "321", "400", "999"}));

  // The filter of klase asks for three characters and a record not deleted. 999 comes in through
  // the update and 101 through the append, while 10, 12 and 1001 have the wrong length.
  dbf::view k(t);
  ASSERT_TRUE(k.set_order("klase").ok());
  EXPECT_EQ(walk(k), (std::vector<std::string>{"100", "101", "321", "400", "999"}));
  ASSERT_TRUE(t->remove(5).ok());  // 321: deleted records leave this order
  EXPECT_EQ(walk(k), (std::vector<std::string>{"100", "101", "400", "999"}));
  ASSERT_TRUE(t->recall(5).ok());
  EXPECT_EQ(walk(k), (std::vector<std::string>{"100", "101", "321", "400", "999"}));
  k.show_deleted(true);
  EXPECT_EQ(walk(k).size(), 5u);  // record 3 is deleted and its key is one character
}

// Refusal is tried on the three ways a key can come in: an append, a change and a recall.
TEST(order, a_unique_order_refuses_a_duplicate_and_leaves_the_table_as_it_was) {
  temp_dir dir;
  auto t = fill(dir, sample);
  const uint32_t before = t->count();
  // The raw bytes of each record are kept, to show later that a refused write altered none of
  // them, in any field.
  std::vector<std::string> bytes;
  for (uint32_t i = 1; i <= before; ++i) bytes.push_back(t->read(i)->bytes());

  auto dup = t->blank();
  ASSERT_TRUE(dup.set_text("racun", "1001").ok());
  auto n = t->append(dup);
  ASSERT_FALSE(n.ok());
  EXPECT_EQ(n.error().kind(), error_kind::duplicate_key);
  EXPECT_NE(n.error().message().find("1001"), std::string::npos) << n.error().message();

  // Record 2 holds 100, and 12 belongs to record 7, so the change would make a second 12.
  auto change = t->update(2, [](dbf::record& r) { return r.set_text("racun", "12"); });
  EXPECT_EQ(change.kind(), error_kind::duplicate_key);

  // Reopened from the file: nothing changed.
  auto again = dbf::table::open(default_env(), dir.file("kpl.dbf"), {.tags = accounts().tags});
  ASSERT_TRUE(again.ok());
  ASSERT_EQ((*again)->count(), before);
  for (uint32_t i = 1; i <= before; ++i) EXPECT_EQ((*again)->read(i)->bytes(), bytes[i - 1]);

  // A deleted record's key is free; recalling it while another holds the key is refused.
  ASSERT_TRUE(t->remove(4).ok());  // 1001
  auto reuse = t->blank();
  ASSERT_TRUE(reuse.set_text("racun", "1001").ok());
  ASSERT_TRUE(t->append(reuse).ok());
  auto recall = t->recall(4);
  EXPECT_EQ(recall.kind(), error_kind::duplicate_key);
  EXPECT_TRUE(t->read(4)->deleted());
}

TEST(order, views_of_one_table_do_not_disturb_each_other) {
  temp_dir dir;
  auto t = fill(dir, sample);
  dbf::view a(t), b(t);
  ASSERT_TRUE(a.set_order("racun").ok());
  // The filter reads field 0, racun, and keeps codes that begin with 1: 1, 10, 100, 1001 and 12,
  // hence the count of 5 below.
  a.set_filter([](const dbf::record_view& r) { return r.raw_text(0).substr(0, 1) == "1"; });
  ASSERT_TRUE(b.set_order("imerac").ok());
  ASSERT_TRUE(a.first().ok());
  ASSERT_TRUE(b.first().ok());
  // The moves of the two views alternate, so a position shared through the table would show up as
  // a wrong code in one of them.
  ASSERT_TRUE(a.next().ok());
  EXPECT_EQ(a.current().text("racun"), "10");
  EXPECT_EQ(b.current().text("racun"), "321");
  ASSERT_TRUE(b.next().ok());
  ASSERT_TRUE(a.next().ok());
  EXPECT_EQ(a.current().text("racun"), "100");
  EXPECT_EQ(b.current().text("racun"), "1001");
  EXPECT_EQ(*a.count(), 5u);
  EXPECT_EQ(*b.count(), 8u);

  // A filter can also be given as an expression. The chosen order stays in force, so 400 (ćup)
  // comes before 100 (žiro račun), and a filter naming an unknown field is refused.
  ASSERT_TRUE(b.set_filter("iznos < 0").ok());
  EXPECT_EQ(walk(b), (std::vector<std::string>{"400", "100"}));
  EXPECT_FALSE(b.set_filter("nepostojece = 1").ok());
}

// The expression names a field the table does not have. The error comes from the open itself,
// before any view asks for the order.
TEST(order, tags_that_do_not_compile_stop_the_open) {
  temp_dir dir;
  fill(dir, sample);
  auto t = dbf::table::open(default_env(), dir.file("kpl.dbf"),
                            {.tags = {{"los", "UPPER(nema)", "", false, false, ""}}});
  ASSERT_FALSE(t.ok());
  EXPECT_EQ(t.error().kind(), error_kind::invalid_input);
}

// Two opens of the same file in one process: t writes, and the view reads through the other.
TEST(order, another_opens_writes_are_seen_after_refresh) {
  temp_dir dir;
  auto t = fill(dir, sample);
  auto other = dbf::table::open(default_env(), dir.file("kpl.dbf"), {.tags = accounts().tags});
  ASSERT_TRUE(other.ok());
  dbf::view v(*other);
  ASSERT_TRUE(v.set_order("racun").ok());
  // Gives the second open an order of its own from before the writes, which the later walk has to
  // bring up to date.
  ASSERT_EQ(walk(v).size(), 8u);

  // The append adds 0 and the update turns 100 into 5, so nine codes are expected, with 100 gone.
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("racun", "0").ok());
  ASSERT_TRUE(t->append(r).ok());
  ASSERT_TRUE(t->update(2, [](dbf::record& x) { return x.set_text("racun", "5"); }).ok());
  // first() refreshes, and the order is rebuilt from the file.
  EXPECT_EQ(walk(v),
            (std::vector<std::string>{"0", "1", "10", "1001", "12", "321", "4", "400", "5"}));
  // The unique order of the other open knows the new key too.
  auto dup = (*other)->blank();
  ASSERT_TRUE(dup.set_text("racun", "0").ok());
  EXPECT_EQ((*other)->append(dup).error().kind(), error_kind::duplicate_key);
}

// An order built from the whole table, of keys that agree in their first
// eight or sixteen bytes and differ only after them: the keys in the order
// of their bytes, equal keys in record order, and read backwards when
// descending.
TEST(order, built_from_the_table_keys_that_agree_in_their_first_bytes) {
  temp_dir dir;
  dbf::table_def def;
  def.name = "sifre";
  def.fields = {dbf::character("kod", 30)};
  {
    // The table is created without tags and closed at the end of this block, so both orders must
    // be built from records already in the file.
    auto t = dbf::table::create(default_env(), dir.file("sifre.dbf"), def);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (const char* kod :
         {"ABCDEFGHIJKLMNOPz", "ABCDEFGHIJKLMNOPa", "ABCDEFGHb", "ABCDEFGHa", "ABCDEFGHIJKLMNOPa",
          "A", "ABCDEFGHIJKLMNOP", "ABCDEFGH", "ABCDEFGHIJKLMNOPa"}) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("kod", kod).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  dbf::open_options o;
  o.tags = {{"kod", "kod", "", false, false, ""}, {"kodd", "kod", "", true, false, ""}};
  o.index_file = false;
  auto t = dbf::table::open(default_env(), dir.file("sifre.dbf"), o);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  const std::vector<uint32_t> ascending = {6, 8, 7, 2, 5, 9, 1, 4, 3};
  for (const char* tag : {"kod", "kodd"}) {
    SCOPED_TRACE(tag);
    dbf::view v(*t);
    ASSERT_TRUE(v.set_order(tag).ok());
    std::vector<uint32_t> recnos;
    ASSERT_TRUE(v.first().ok());
    while (!v.eof()) {
      recnos.push_back(v.recno());
      ASSERT_TRUE(v.next().ok());
    }
    auto expected = ascending;
    // Reversing the whole list also reverses the equal keys, so the descending order must give 9,
    // 5, 2 and not 2, 5, 9.
    if (std::string(tag) == "kodd") std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(recnos, expected);
  }
}
