/*
 * Exercises dBase tables through files in a temporary directory, one directory per test so that
 * none sees another's files. Most tests build a table with make(), fill it with add() on the
 * postings() layout, and check it through the same handle or a second open. Closing the table
 * between writing and reading makes the check rest on the file and not on what the handle
 * remembers. The damage tests go below the table class: they take the finished bytes, change a few
 * at offsets of the dBase header or record, write them back and open again. Operations that build
 * the file anew (pack, zap, added fields) need an exclusive open, so handles are dropped before
 * one is asked for.
 */
#include "platform/dbf/table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/dbf/view.h"
#include "support/faulty_env.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using testing_support::file_bytes;
using testing_support::temp_dir;
using testing_support::write_bytes;

namespace {

// The widths and their order matter outside this function: the damaged file test adds them up to
// find the memo pointer inside a record. A field added, moved or resized here must be followed
// there. The dialect decides the kind of memo file that goes with the table.
dbf::table_def postings(dbf::dialect d = dbf::dialect::vfp) {
  dbf::table_def def;
  def.name = "promet";
  def.format = d;
  def.fields = {dbf::character("codepro", 12),
                dbf::character("racun", 10),
                dbf::date_field("datum"),
                dbf::numeric("duguje", 15, 2),
                dbf::numeric("potrazuje", 15, 2),
                dbf::logical("printaj1"),
                dbf::memo("opis")};
  return def;
}

// Dereferences the parse result unchecked, so it is only for literals known to be valid decimals.
decimal num(const char* s) { return *decimal::parse(s); }

// The file takes its name from def.name, which is why tests reopen "promet.dbf" after using
// postings(). A failed create is recorded here and gives nullptr, so callers must ASSERT on the
// pointer before they use it.
std::shared_ptr<dbf::table> make(const temp_dir& dir, const dbf::table_def& def,
                                 dbf::open_options o = {}) {
  auto t = dbf::table::create(default_env(), dir.file(def.name + ".dbf"), def, o);
  EXPECT_TRUE(t.ok()) << t.error().describe();
  return t.ok() ? *t : nullptr;
}

// Appends one record and returns its number; numbers start at 1, so 0 stands for a failed append.
// Fields without a parameter here, potrazuje and printaj1, stay as blank() left them.
uint32_t add(dbf::table& t, const std::string& code, const std::string& account, const char* debit,
             const std::string& memo_text = {}) {
  auto r = t.blank();
  EXPECT_TRUE(r.set_text("codepro", code).ok());
  EXPECT_TRUE(r.set_text("racun", account).ok());
  EXPECT_TRUE(r.set_number("duguje", num(debit)).ok());
  EXPECT_TRUE(r.set_date("datum", *date::from_ymd(2024, 3, 15)).ok());
  // Without a text the memo field is not touched at all, so the tables built here can mix records
  // with and without a memo.
  if (!memo_text.empty()) {
    EXPECT_TRUE(r.set_text("opis", memo_text).ok());
  }
  auto n = t.append(r);
  EXPECT_TRUE(n.ok()) << n.error().describe();
  return n.ok() ? *n : 0;
}

}  // namespace

// The inner block ends the first handle's life before the file is opened again, so the values
// compared below come from the file.
TEST(table, every_field_type_round_trips_through_the_file) {
  temp_dir dir;
  dbf::table_def def;
  def.name = "svasta";
  def.fields = {dbf::character("tekst", 20),
                dbf::numeric("iznos", 15, 2),
                dbf::numeric("cijeli", 6),
                dbf::date_field("dan"),
                dbf::logical("da"),
                dbf::memo("opis"),
                dbf::integer("broj"),
                dbf::datetime("kada"),
                dbf::currency("novac"),
                dbf::double_field("dvostruki", 3),
                {"mozdanull", dbf::field_type::numeric, 8, 2, dbf::field_nullable}};
  {
    auto t = make(dir, def);
    ASSERT_TRUE(t);
    auto r = t->blank();
    // The eleven characters take 21 bytes in UTF-8, one more than the field's width of 20. They
    // fit only because the width is counted in the table's one-byte code page, where they take 11.
    ASSERT_TRUE(r.set_text("tekst", "Čćđšž ČĆĐŠŽ").ok());
    ASSERT_TRUE(r.set_number("iznos", num("-1234567.89")).ok());
    ASSERT_TRUE(r.set_number("cijeli", num("42")).ok());
    ASSERT_TRUE(r.set_date("dan", *date::from_ymd(2024, 2, 29)).ok());
    ASSERT_TRUE(r.set_flag("da", true).ok());
    // A text far longer than one memo block, with a letter outside ASCII at its very end, so a
    // memo cut short or a tail left unconverted shows up in the comparison.
    ASSERT_TRUE(r.set_text("opis", std::string(3000, 'x') + " žaba").ok());
    // Too large for 16 bits and negative, so both the full width and the sign of the binary
    // integer are put to use.
    ASSERT_TRUE(r.set_number("broj", num("-70000")).ok());
    ASSERT_TRUE(r.set_stamp("kada", {*date::from_ymd(2023, 12, 31), {23, 59, 58, 0}}).ok());
    ASSERT_TRUE(r.set_number("novac", num("12.3456")).ok());
    // 0.125 is a power of two and exact in a binary double, so the comparison after reading can
    // ask for equality without a tolerance.
    ASSERT_TRUE(r.set_number("dvostruki", num("0.125")).ok());
    ASSERT_TRUE(r.set_null("mozdanull").ok());
    ASSERT_TRUE(t->append(r).ok());
    // A record appended just as blank() gives it: every field must read back as empty, zero or
    // false and not as an error.
    auto r2 = t->blank();
    ASSERT_TRUE(t->append(r2).ok());
  }
  auto t = dbf::table::open(default_env(), dir.file("svasta.dbf"));
  ASSERT_TRUE(t.ok()) << t.error().describe();
  ASSERT_EQ((*t)->count(), 2u);
  auto r = (*t)->read(1);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->text("tekst"), "Čćđšž ČĆĐŠŽ");
  EXPECT_EQ(r->number("iznos"), num("-1234567.89"));
  EXPECT_EQ(r->number("cijeli"), num("42"));
  EXPECT_EQ(r->day("dan"), *date::from_ymd(2024, 2, 29));
  EXPECT_TRUE(r->flag("da"));
  auto memo = (*t)->text_memo(r->view(), "opis");
  ASSERT_TRUE(memo.ok());
  EXPECT_EQ(*memo, std::string(3000, 'x') + " žaba");
  EXPECT_EQ(r->whole("broj"), -70000);
  auto when = r->stamp("kada");
  EXPECT_EQ(when.day, *date::from_ymd(2023, 12, 31));
  EXPECT_EQ(when.time.hour, 23);
  EXPECT_EQ(when.time.second, 58);
  EXPECT_EQ(r->number("novac"), num("12.3456"));
  EXPECT_EQ(r->number("dvostruki"), num("0.125"));
  EXPECT_TRUE(r->is_null("mozdanull"));

  auto empty = (*t)->read(2);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->text("tekst"), "");
  EXPECT_TRUE(empty->number("iznos").is_zero());
  EXPECT_TRUE(empty->day("dan").empty());
  EXPECT_FALSE(empty->flag("da"));
  EXPECT_EQ(*(*t)->text_memo(empty->view(), "opis"), "");
}

TEST(table, setters_refuse_values_that_do_not_fit) {
  temp_dir dir;
  auto t = make(dir, postings());
  ASSERT_TRUE(t);
  auto r = t->blank();
  // The setters run while the array is being built, all on the same record, and only their
  // statuses are kept. The record is used again after the loop, so a refused value must leave it
  // usable. The amount is refused because 1234567890123.50 takes 16 characters and the field has
  // 15: two decimals and the point leave room for 12 digits before it.
  struct row {
    const char* what;
    platform::status st;
  } rows[] = {
      {"text longer than the field", r.set_text("racun", "12345678901")},
      {"character outside windows-1250", r.set_text("racun", "Ж")},
      {"amount too wide", r.set_number("duguje", num("1234567890123.5"))},
      {"unknown field", r.set_text("nema", "x")},
      {"date into a character field", r.set_date("racun", *date::from_ymd(2024, 1, 1))},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.st.ok());
    EXPECT_FALSE(c.st.message().empty());
  }
  // Trailing blanks are padding, not text that is too long.
  EXPECT_TRUE(r.set_text("racun", "1234567890   ").ok());
  // Amounts are rounded to the field's decimals as dBase stores them.
  ASSERT_TRUE(r.set_number("duguje", num("0.205")).ok());
  // 0.205 lies exactly half way between two cents, since it is parsed as a decimal and not as a
  // binary fraction, and the half goes up to 0.21.
  EXPECT_EQ(r.number("duguje"), num("0.21"));
}

// Records read alone (far apart) and records read a page at a time are
// both read anew after the file is built anew: a pack moves records onto
// numbers the cache held others under.
TEST(table, records_read_before_a_pack_are_read_anew_after_it) {
  temp_dir dir;
  auto t = make(dir, postings(), {dbf::share_mode::exclusive});
  ASSERT_TRUE(t);
  for (int i = 1; i <= 400; ++i) add(*t, "k" + std::to_string(i), "1000", "1.00");
  // Far apart, then one after another.
  for (uint32_t n : {350u, 20u, 200u, 100u, 101u, 102u, 103u, 104u, 105u})
    ASSERT_TRUE(t->peek(n).ok());
  // remove() only marks the records, so 1 to 10 keep their numbers until the pack. After it each
  // remaining record stands ten places lower: number 20 holds what was 30, number 350 what was
  // 360.
  for (uint32_t n = 1; n <= 10; ++n) ASSERT_TRUE(t->remove(n).ok());
  ASSERT_TRUE(t->pack().ok());
  for (uint32_t n : {350u, 20u, 200u, 100u, 101u, 102u, 103u, 104u, 105u})
    EXPECT_EQ(t->read(n)->text("codepro"), "k" + std::to_string(n + 10)) << n;
}

// Follows five records through their marks: 2 and 4 are removed, 4 is recalled, and record 3 keeps
// its number throughout. Only record 2 is still marked at the pack, which therefore leaves k1, k3,
// k4 and k5 under the numbers 1 to 4.
TEST(table, records_keep_their_numbers_until_pack) {
  temp_dir dir;
  auto t = make(dir, postings(), {dbf::share_mode::exclusive});
  ASSERT_TRUE(t);
  for (int i = 1; i <= 5; ++i) add(*t, "k" + std::to_string(i), "100" + std::to_string(i), "1.00");
  ASSERT_TRUE(t->remove(2).ok());
  ASSERT_TRUE(t->remove(4).ok());
  EXPECT_EQ(t->count(), 5u);
  EXPECT_TRUE(t->read(2)->deleted());
  EXPECT_EQ(t->read(3)->text("codepro"), "k3");
  ASSERT_TRUE(t->recall(4).ok());
  EXPECT_FALSE(t->read(4)->deleted());

  // The table counts marked records, the view leaves them out until show_deleted(true). With
  // record 2 alone marked that makes 5 against 4.
  dbf::view v(t);
  auto visible = v.count();
  ASSERT_TRUE(visible.ok());
  EXPECT_EQ(*visible, 4u);  // deleted records are hidden
  v.show_deleted(true);
  EXPECT_EQ(*v.count(), 5u);

  ASSERT_TRUE(t->pack().ok());
  ASSERT_EQ(t->count(), 4u);
  std::vector<std::string> codes;
  for (uint32_t i = 1; i <= t->count(); ++i) codes.push_back(t->read(i)->text("codepro"));
  EXPECT_EQ(codes, (std::vector<std::string>{"k1", "k3", "k4", "k5"}));

  ASSERT_TRUE(t->zap().ok());
  EXPECT_EQ(t->count(), 0u);
  // Appends with a memo, so that the memo file as well as the table must take new data after the
  // zap.
  add(*t, "n1", "2000", "5.00", "poslije zap");
  // The short timeout keeps the test from waiting out the usual one: t still holds the table, so
  // this open can only end in a lock error.
  auto again = dbf::table::open(default_env(), dir.file("promet.dbf"), {.lock_timeout_ms = 200});
  ASSERT_FALSE(again.ok());  // still ours exclusively
  EXPECT_EQ(again.error().kind(), error_kind::locked);
}

// Removes the first record so that both survivors change their numbers. A memo is reached through
// the pointer in its record, so the pack must keep each record and its text together: number 1
// must then give the second text, not the first.
TEST(table, pack_keeps_memos_of_the_records_it_keeps) {
  temp_dir dir;
  auto t = make(dir, postings(), {dbf::share_mode::exclusive});
  ASSERT_TRUE(t);
  add(*t, "a", "1", "1", "prvi opis");
  add(*t, "b", "2", "1", "drugi opis");
  add(*t, "c", "3", "1", "treći opis");
  ASSERT_TRUE(t->remove(1).ok());
  ASSERT_TRUE(t->pack().ok());
  ASSERT_EQ(t->count(), 2u);
  EXPECT_EQ(*t->text_memo(t->read(1)->view(), "opis"), "drugi opis");
  EXPECT_EQ(*t->text_memo(t->read(2)->view(), "opis"), "treći opis");
}

// make() opens for shared use unless told otherwise. Each refusal must be a lock error and must
// come before anything is changed, hence the count at the end.
TEST(table, pack_zap_and_new_fields_need_exclusive_use) {
  temp_dir dir;
  auto t = make(dir, postings());
  ASSERT_TRUE(t);
  add(*t, "a", "1", "1");
  EXPECT_EQ(t->pack().kind(), error_kind::locked);
  EXPECT_EQ(t->zap().kind(), error_kind::locked);
  EXPECT_EQ(t->add_fields({dbf::character("novo", 5)}).kind(), error_kind::locked);
  EXPECT_EQ(t->count(), 1u);
}

// Adding fields changes the record length, so every record has to be carried over to a new layout.
// 300 records, a memo in each third one and one deletion mark show whether values, memos and marks
// stay with their records.
TEST(table, added_fields_keep_every_record_and_memo) {
  temp_dir dir;
  auto def = postings();
  {
    auto t = make(dir, def);
    ASSERT_TRUE(t);
    for (int i = 0; i < 300; ++i)
      add(*t, "c" + std::to_string(i), std::to_string(1000 + i), "2.50",
          i % 3 == 0 ? "opis " + std::to_string(i) : "");
    // Record 7 was written with i = 6 and so has a memo, "opis 6". A removed record must come
    // through with both its mark and its memo.
    ASSERT_TRUE(t->remove(7).ok());
  }
  auto t = dbf::table::open(default_env(), dir.file("promet.dbf"), {dbf::share_mode::exclusive});
  ASSERT_TRUE(t.ok());
  // A name the table already has is passed over and does not fail the call; the loop below checks
  // that the old racun still holds its values.
  ASSERT_TRUE((*t)->add_fields({dbf::character("soje", 10), dbf::numeric("erbe", 20, 10),
                                dbf::character("racun", 10) /* already there */})
                  .ok());
  ASSERT_EQ((*t)->count(), 300u);
  EXPECT_GE((*t)->fields().find("soje"), 0);
  EXPECT_GE((*t)->fields().find("erbe"), 0);
  for (uint32_t i = 1; i <= 300; ++i) {
    auto r = (*t)->read(i);
    ASSERT_TRUE(r.ok());
    // Record numbers start at 1 and the counter that filled the table at 0, so record 1 carries
    // account 1000 and "opis 0".
    int k = static_cast<int>(i) - 1;
    EXPECT_EQ(r->text("racun"), std::to_string(1000 + k));
    EXPECT_EQ(r->number("duguje"), num("2.5"));
    EXPECT_EQ(r->text("soje"), "");
    EXPECT_TRUE(r->number("erbe").is_zero());
    EXPECT_EQ(r->deleted(), i == 7);
    EXPECT_EQ(*(*t)->text_memo(r->view(), "opis"), k % 3 == 0 ? "opis " + std::to_string(k) : "");
  }
  // The new field takes values like any other.
  ASSERT_TRUE(
      (*t)->update(5, [](dbf::record& r) { return r.set_number("erbe", num("1.0000000001")); })
          .ok());
  EXPECT_EQ((*t)->read(5)->number("erbe"), num("1.0000000001"));
}

TEST(table, a_table_without_memos_gains_a_memo_file_with_its_first_memo_field) {
  temp_dir dir;
  dbf::table_def def;
  def.name = "bez";
  def.fields = {dbf::character("a", 3)};
  auto t = make(dir, def, {dbf::share_mode::exclusive});
  ASSERT_TRUE(t);
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("a", "x").ok());
  ASSERT_TRUE(t->append(r).ok());
  ASSERT_TRUE(t->add_fields({dbf::memo("napomena")}).ok());
  // The memo file comes into being with the field, before any memo is written.
  EXPECT_TRUE(default_env().exists(dir.file("bez.fpt")));
  ASSERT_TRUE(
      t->update(1, [](dbf::record& x) { return x.set_text("napomena", "dugi tekst"); }).ok());
  EXPECT_EQ(*t->text_memo(t->read(1)->view(), "napomena"), "dugi tekst");
}

// Fields added to a table that already has records start empty in those
// records, whatever their kind: a blank binary memo pointer or number would
// read as a value (a memo block far beyond the file, a huge count).
TEST(table, fields_added_to_records_that_exist_read_as_empty) {
  temp_dir dir;
  dbf::table_def def;
  def.name = "stari";
  def.fields = {dbf::character("a", 3)};
  auto t = make(dir, def, {dbf::share_mode::exclusive});
  ASSERT_TRUE(t);
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("a", "x").ok());
  ASSERT_TRUE(t->append(r).ok());
  ASSERT_TRUE(t->add_fields({dbf::memo("napomena"),
                             {"slika", dbf::field_type::blob, 4, 0, 0},
                             dbf::integer("broj"),
                             dbf::currency("iznos"),
                             dbf::datetime("kada")})
                  .ok());
  auto old = t->read(1);
  ASSERT_TRUE(old.ok());
  EXPECT_EQ(old->text("a"), "x");
  for (const char* memo_field : {"napomena", "slika"}) {
    SCOPED_TRACE(memo_field);
    // memo() takes the position of the field where text_memo() takes its name, and its result is
    // checked before use because a bad pointer is reported as an error and not as an empty text.
    auto m = t->memo(old->view(), t->fields().find(memo_field));
    ASSERT_TRUE(m.ok()) << m.error().describe();
    EXPECT_EQ(*m, "");
  }
  EXPECT_EQ(old->whole("broj"), 0);
  EXPECT_TRUE(old->number("iznos").is_zero());
  EXPECT_TRUE(old->day("kada").empty());
}

// Guards against lost updates between two open handles. Both read the record before either writes,
// so mine still holds the old potrazuje when it is written. If write() put back the whole record,
// the 3.00 of the other handle would be gone.
TEST(table, write_changes_only_the_fields_that_were_set) {
  temp_dir dir;
  auto t = make(dir, postings());
  ASSERT_TRUE(t);
  add(*t, "a", "1000", "10.00");
  auto other = dbf::table::open(default_env(), dir.file("promet.dbf"));
  ASSERT_TRUE(other.ok());
  // Both opens read the record, each changes another field.
  auto mine = t->read(1);
  auto theirs = (*other)->read(1);
  ASSERT_TRUE(mine.ok() && theirs.ok());
  ASSERT_TRUE(theirs->set_number("potrazuje", num("3.00")).ok());
  ASSERT_TRUE((*other)->write(*theirs).ok());
  ASSERT_TRUE(mine->set_text("racun", "2000").ok());
  ASSERT_TRUE(t->write(*mine).ok());
  // The other handle has changed the file since t read the record, so t is refreshed before the
  // result is checked.
  ASSERT_TRUE(t->refresh().ok());
  auto now = t->read(1);
  EXPECT_EQ(now->text("racun"), "2000");
  EXPECT_EQ(now->number("potrazuje"), num("3.00"));
  EXPECT_EQ(now->number("duguje"), num("10.00"));
}

TEST(table, damaged_files_are_refused_with_the_file_named) {
  temp_dir dir;
  {
    auto t = make(dir, postings());
    ASSERT_TRUE(t);
    add(*t, "a", "1", "1", "memo");
    add(*t, "b", "2", "2");
  }
  const std::string good = file_bytes(dir.file("promet.dbf"));
  // Header length and record length are 16-bit numbers, low byte first, at offsets 8 and 10. The
  // casts keep a byte above 0x7F from being widened as a negative char. For these seven fields the
  // header is 32 + 7 * 32 + 1 + 263 = 520 bytes, stored as 0x08 0x02.
  const size_t hl = static_cast<uint8_t>(good[8]) | (static_cast<uint8_t>(good[9]) << 8);
  const size_t rl = static_cast<uint8_t>(good[10]) | (static_cast<uint8_t>(good[11]) << 8);
  struct row {
    const char* what;
    std::string bytes;
  };
  std::vector<row> rows;
  // Keeps the header, one whole record and half of the next, while the header still counts two.
  rows.push_back({"cut inside the second record", good.substr(0, hl + rl + rl / 2)});
  // 40 bytes are the 32 of the fixed part and 8 of the first field descriptor, so the list of
  // fields breaks off inside its first entry.
  rows.push_back({"cut inside the header", good.substr(0, 40)});
  rows.push_back({"empty file", ""});
  {
    std::string b = good;
    // The low byte of the 32-bit record count, which starts at offset 4.
    b[4] = 100;  // claims 100 records
    rows.push_back({"count beyond the file", b});
  }
  {
    std::string b = good;
    // Low byte first this is 0x7FFF, a header of 32767 bytes.
    b[8] = '\xFF';
    b[9] = '\x7F';
    rows.push_back({"header length beyond the file", b});
  }
  {
    std::string b = good;
    b[10] = static_cast<char>(rl + 3);
    rows.push_back({"record length that the fields do not add up to", b});
  }
  {
    std::string b = good;
    b[0] = 0x47;
    rows.push_back({"unknown version byte", b});
  }
  {
    std::string b = good;
    // 263 bytes follow the terminator in such a header, so it stands 264 before the end: at 520 -
    // 264 = 256, right after the seven descriptors.
    b[hl - 264] = 'X';  // the descriptor terminator of a Visual FoxPro header
    rows.push_back({"no descriptor terminator", b});
  }
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    write_bytes(dir.file("promet.dbf"), c.bytes);
    auto t = dbf::table::open(default_env(), dir.file("promet.dbf"));
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), error_kind::damaged);
    EXPECT_NE(t.error().message().find("promet.dbf"), std::string::npos) << t.error().message();
  }

  // A memo pointer into nowhere: the table opens, the memo read says so.
  std::string b = good;
  // One byte of deletion mark, then the widths of the six fields before opis, which gives hl + 62
  // in the first record. That record has to be one written with a memo.
  const size_t memo_at = hl + 1 + 12 + 10 + 8 + 15 + 15 + 1;
  // Low byte first the three bytes make 0x0F4240, block 1,000,000, far past the end of a memo file
  // that holds one short text.
  b[memo_at] = '\x40';
  b[memo_at + 1] = '\x42';
  b[memo_at + 2] = '\x0F';
  write_bytes(dir.file("promet.dbf"), b);
  auto t = dbf::table::open(default_env(), dir.file("promet.dbf"));
  ASSERT_TRUE(t.ok()) << t.error().describe();
  auto m = (*t)->memo((*t)->read(1)->view(), (*t)->fields().find("opis"));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().kind(), error_kind::damaged);
  EXPECT_NE(m.error().message().find("promet.fpt"), std::string::npos);
}

// A file longer than its count is accepted, while one shorter than its count is refused as
// damaged. The header's count alone decides which records exist, which is why an append writes it
// last.
TEST(table, a_record_written_without_its_count_is_not_seen) {
  // What a crash between the record and the header of an append leaves.
  temp_dir dir;
  {
    auto t = make(dir, postings());
    ASSERT_TRUE(t);
    add(*t, "a", "1", "1");
    add(*t, "b", "2", "2");
  }
  std::string b = file_bytes(dir.file("promet.dbf"));
  b[4] = 1;
  write_bytes(dir.file("promet.dbf"), b);
  auto t = dbf::table::open(default_env(), dir.file("promet.dbf"));
  ASSERT_TRUE(t.ok()) << t.error().describe();
  EXPECT_EQ((*t)->count(), 1u);
  // The next append takes the place of the half-finished one.
  add(**t, "c", "3", "3");
  EXPECT_EQ((*t)->count(), 2u);
  EXPECT_EQ((*t)->read(2)->text("codepro"), "c");
}

// The table under test works through an environment that can be told to fail, and each result is
// checked by a second open through the ordinary one, which sees just what reached the file.
TEST(table, a_failed_write_leaves_a_table_the_next_open_reads) {
  temp_dir dir;
  testing_support::faulty_env fe;
  auto created = dbf::table::create(fe, dir.file("promet.dbf"), postings());
  ASSERT_TRUE(created.ok());
  // Moves the pointer out so that created keeps no share in the table. Otherwise t.reset() further
  // down would not close it and the exclusive open would be locked out.
  auto t = std::move(*created);
  add(*t, "a", "1", "1.00", "opis");
  // Each write step of an append fails in turn: memo block, memo pointer,
  // record, header.
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    // Makes the write with this number fail, counted from here; 0 below switches that off, so the
    // next round starts from a working environment.
    fe.arm_write(step);
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codepro", "x").ok());
    ASSERT_TRUE(r.set_text("opis", "novi opis").ok());
    auto n = t->append(r);
    EXPECT_FALSE(n.ok());
    fe.arm_write(0);
    auto again = dbf::table::open(default_env(), dir.file("promet.dbf"));
    ASSERT_TRUE(again.ok()) << again.error().describe();
    // Only a lower limit: what matters is that the first record and its memo survive every
    // failure.
    ASSERT_GE((*again)->count(), 1u);
    EXPECT_EQ((*again)->read(1)->text("codepro"), "a");
    EXPECT_EQ(*(*again)->text_memo((*again)->read(1)->view(), "opis"), "opis");
  }
  // A failed pack leaves the old table in place.
  t.reset();
  auto ex = dbf::table::open(fe, dir.file("promet.dbf"), {dbf::share_mode::exclusive});
  ASSERT_TRUE(ex.ok()) << ex.error().describe();
  // Taken from the file as it stands after the failed appends, so the comparison after the pack
  // does not depend on how many records they left.
  uint32_t before = (*ex)->count();
  // With renames failing, the pack can build its new file but not put it in place of the old one.
  // It must report that, leave the old table as it was and remove the half-way file, which the
  // last check looks for by name.
  fe.fail_renames(true);
  EXPECT_FALSE((*ex)->pack().ok());
  fe.fail_renames(false);
  ex->reset();
  auto after = dbf::table::open(default_env(), dir.file("promet.dbf"));
  ASSERT_TRUE(after.ok());
  EXPECT_EQ((*after)->count(), before);
  EXPECT_FALSE(default_env().exists(dir.file("promet.dbf.nova~")));
}

TEST(table, dbase3_tables_with_dbt_memos_are_written_and_read) {
  temp_dir dir;
  auto def = postings(dbf::dialect::dbase3_memo);
  {
    auto t = make(dir, def);
    ASSERT_TRUE(t);
    // 700 characters do not fit in one 512-byte block of a .dbt file, so this memo runs into a
    // second one and the short memo after it must start behind both.
    add(*t, "a", "1", "1", std::string(700, 'm'));
    add(*t, "b", "2", "2", "kratko");
  }
  EXPECT_TRUE(default_env().exists(dir.file("promet.dbt")));
  auto t = dbf::table::open(default_env(), dir.file("promet.dbf"));
  ASSERT_TRUE(t.ok()) << t.error().describe();
  EXPECT_EQ(*(*t)->text_memo((*t)->read(1)->view(), "opis"), std::string(700, 'm'));
  EXPECT_EQ(*(*t)->text_memo((*t)->read(2)->view(), "opis"), "kratko");
}

// Definitions are checked before anything is written, so a refused one must leave no file behind.
// Names are compared without regard to case, so "a" and "A" clash. A numeric field of 4 with 3
// decimals lacks room for the point and a digit before it, which would take 5.
TEST(table, create_refuses_definitions_no_dbase_program_could_open) {
  temp_dir dir;
  struct row {
    const char* what;
    std::vector<dbf::field_def> fields;
  } rows[] = {
      {"name over ten characters", {dbf::character("predugackoime", 5)}},
      {"name with a letter outside ASCII", {dbf::character("račun", 5)}},
      {"same name twice", {dbf::character("a", 5), dbf::numeric("A", 5)}},
      {"character field of 300", {dbf::character("a", 300)}},
      {"numeric field of 21", {dbf::numeric("a", 21, 2)}},
      {"more decimals than room", {dbf::numeric("a", 4, 3)}},
      {"no fields", {}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    dbf::table_def def;
    def.name = "los";
    def.fields = c.fields;
    auto t = dbf::table::create(default_env(), dir.file("los.dbf"), def);
    EXPECT_FALSE(t.ok());
    EXPECT_EQ(t.error().kind(), error_kind::invalid_input);
    EXPECT_FALSE(default_env().exists(dir.file("los.dbf")));
  }
  auto first = make(dir, postings());
  // The same valid definition again, this time over a table that exists: create() must refuse and
  // not replace it.
  auto second = dbf::table::create(default_env(), dir.file("promet.dbf"), postings());
  EXPECT_FALSE(second.ok());
}
