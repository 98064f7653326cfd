/*
 * Runs record expressions end to end: expression::compile binds a source string to a field layout,
 * and eval or test then works the result out over a record_view. The record is one hand-laid run
 * of bytes owned by the sample fixture, so stored forms that are damaged, null or blank can be set
 * directly. Most tests walk a table of sources with their expected results, compiling through
 * compiled(), while the table of refusals calls compile itself to read the error. Sources are
 * UTF-8 and the record is windows-1250, so text results with Croatian letters are converted back
 * before comparing, except where the bytes themselves are the point.
 */
#include "platform/dbf/expr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::dbf {
namespace {

// A small table built by hand: the fields with their offsets and one record
// of bytes, windows-1250 for the Croatian letters.
class sample {
 public:
  // The order of steps matters. The add calls fix the offsets and the record length, the layout is
  // built from them, the bytes are then sized and blanked, and only after that can values be
  // written, because text, raw and binary look up offsets in the finished layout. The fields
  // prazno, nodate and nula are left at the blank fill on purpose of the cases that expect empty
  // text, an empty date and 0.
  sample() {
    add("racun", field_type::character, 10);
    add("komitent", field_type::character, 20);
    add("naziv", field_type::character, 30);
    add("codedok", field_type::character, 3);
    add("prazno", field_type::character, 5);
    add("datum", field_type::date, 8);
    add("nodate", field_type::date, 8);
    add("brojkur", field_type::numeric, 10);
    add("iznos", field_type::numeric, 12, 2);
    add("nula", field_type::numeric, 8, 2);
    add("placeno", field_type::logical, 1);
    add("otvoreno", field_type::logical, 1);
    add("opis", field_type::memo, 4);
    add("slika", field_type::general, 4);
    add("kolicina", field_type::integer, 4);
    add("cijena", field_type::currency, 8, 4);
    add("tezina", field_type::double_, 8, 3);
    add("vrijeme", field_type::datetime, 8);
    add("napomena", field_type::character, 10, 0, 0);
    add("_nullflags", field_type::nullflags, 1);
    // Must follow the last add, since length_ is final only then: 1 byte for the deletion mark
    // plus all the widths, 164 in total.
    fields_ = layout(infos_, length_, codepage::cp1250(), dialect::vfp);
    // Blanks are the neutral state of the record: byte 0 as a blank means not deleted, and an
    // unwritten character, date or numeric field reads as empty or zero.
    bytes_.assign(static_cast<size_t>(length_), ' ');

    text("racun", "123");
    text("komitent", "Čačić d.o.o.");
    text("naziv", "  Žuta kuća");
    text("codedok", "URA");
    raw("datum", "20240131");
    raw("brojkur", "      1234");
    raw("iznos", "    -1234.56");
    raw("placeno", "T");
    raw("otvoreno", "F");
    // The zero bytes of opis and slika are not evaluated by any case here; both fields serve the
    // cases where compile refuses their types.
    raw("opis", std::string(4, '\0'));
    raw("slika", std::string(4, '\0'));
    binary("kolicina", int64_t{42}, 4);
    binary("cijena", int64_t{123456}, 8);  // 12.3456
    // A double cannot go through binary(), which takes an integer and shifts its bytes out, so its
    // eight bytes are copied as they lie in memory.
    double weight = 2.5;
    std::memcpy(&bytes_[static_cast<size_t>(offset("tezina"))], &weight, 8);
    // Writes only the first four of the field's eight bytes. The other four keep the blank fill,
    // and the cases use this field for its day alone.
    binary("vrijeme", int64_t{2460341}, 4);  // 31.1.2024, as a Julian day
    binary("_nullflags", int64_t{1}, 1);     // napomena is null
  }

  const layout& fields() const { return fields_; }
  // The view is made from pointers into this object, so the sample must outlive it. The default
  // record number 7 is what the RECNO() case expects.
  record_view view(uint32_t recno = 7) const { return record_view(&fields_, bytes_.data(), recno); }
  // Byte 0 lies before the first field, as length_ starts at 1, so flipping the mark leaves every
  // field value as it was.
  void set_deleted(bool d) { bytes_[0] = d ? '*' : ' '; }
  // Copies the bytes with no padding and no width check: b must fit the field, and a shorter b
  // leaves the old bytes standing behind it. Numbers are therefore given right-aligned at full
  // width, such as six blanks and 1234 for the ten bytes of brojkur.
  void raw(std::string_view name, std::string_view b) {
    std::memcpy(&bytes_[static_cast<size_t>(offset(name))], b.data(), b.size());
  }
  // Converts first and sizes afterwards, so the width counts windows-1250 bytes, one for each
  // letter, and not UTF-8 bytes. The resize pads with blanks or cuts to the exact width, which
  // also wipes a longer earlier value. The text must have a form in the code page, because the
  // conversion result is used unchecked.
  void text(std::string_view name, std::string_view utf8) {
    std::string b = *codepage::cp1250().from_utf8(utf8);
    b.resize(static_cast<size_t>(fields_[fields_.find(name)].width), ' ');
    raw(name, b);
  }

 private:
  // Places the field at the current end of the record and moves the end on: racun takes bytes 1 to
  // 10, so komitent starts at 11. A null_bit of -1 means the field cannot be null; napomena gets
  // bit 0, which is the bit set by the value 1 in _nullflags.
  void add(std::string name, field_type t, int width, int decimals = 0, int null_bit = -1) {
    field_info f;
    f.name = std::move(name);
    f.type = t;
    f.width = width;
    f.decimals = decimals;
    f.offset = length_;
    f.null_bit = null_bit;
    if (null_bit >= 0) f.flags = field_nullable;
    infos_.push_back(f);
    length_ += width;
  }
  // The name must be one given to add, and fields_ must already be built; the result of find is
  // used as an index without a check.
  int offset(std::string_view name) const { return fields_[fields_.find(name)].offset; }
  // Writes the low byte first whatever the host's own order is: 42 in four bytes becomes 2A 00 00
  // 00, and 123456 starts 40 E2 01. A size over 8 would shift past the width of int64_t.
  void binary(std::string_view name, int64_t v, int size) {
    for (int i = 0; i < size; ++i)
      bytes_[static_cast<size_t>(offset(name) + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

  std::vector<field_info> infos_;
  int length_ = 1;  // the deletion mark
  layout fields_;
  // Sized once in the constructor and only overwritten in place afterwards, so the pointer handed
  // out by view() stays valid while the sample lives.
  std::string bytes_;
};

// A failed compile is reported with its source, and a default expression is returned so that the
// caller has something valid to hold instead of reading a failed result. EXPECT rather than ASSERT
// is needed here because ASSERT cannot be used in a function that returns a value.
expression compiled(const sample& s, const std::string& source) {
  auto e = expression::compile(source, s.fields());
  EXPECT_TRUE(e.ok()) << source << ": " << e.error().describe();
  if (!e) return {};
  return std::move(*e);
}

// The text must be a well-formed decimal, as the parse result is dereferenced unchecked.
decimal num(const char* text) { return *decimal::parse(text); }

std::string repeated(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

struct text_case {
  std::string source;
  std::string expected;  // UTF-8; compared with every blank
};

// Several rows fix less obvious rules. Minus between texts moves the trailing blanks of the left
// side to the end: racun - codedok gives 123URA and seven blanks, still 13 long. Counts below zero
// act as zero, a SUBSTR start of 0 acts as 1, and PADL to a smaller length keeps the left part.
// STR(123.456, 5, 2) would need six places, so it drops a decimal and gives 123.5, while STR(0.5,
// 3, 2) saves its place by leaving out the leading zero.
TEST(dbf_expr, evaluates_text_expressions) {
  const std::vector<text_case> cases = {
      {"racun", "123       "},
      {"DTOS(datum)+codedok", "20240131URA"},
      {"dtos(DATUM) + CODEDOK", "20240131URA"},
      {"DTOS(nodate)", "        "},
      {"DTOS(vrijeme)", "20240131"},
      {"DTOS(datum + 1)", "20240201"},
      {"DTOS(datum - 31)", "20231231"},
      {"DTOC(datum)", "31.01.2024"},
      {"DTOC(nodate)", "  .  .    "},
      {"UPPER(komitent)", "ČAČIĆ D.O.O.        "},
      {"LOWER(komitent)", "čačić d.o.o.        "},
      {"UPPER('čćđšž abc')", "ČĆĐŠŽ ABC"},
      {"LOWER(\"ČĆĐŠŽ\")", "čćđšž"},
      {"ALLTRIM(naziv)", "Žuta kuća"},
      {"TRIM(naziv)", "  Žuta kuća"},
      {"RTRIM(naziv)", "  Žuta kuća"},
      {"LTRIM(naziv)", "Žuta kuća" + std::string(19, ' ')},
      {"ALLTRIM(prazno)", ""},
      {"LEFT(racun, 2)", "12"},
      {"LEFT(racun, 0)", ""},
      {"LEFT(racun, -3)", ""},
      {"LEFT(racun, 50)", "123       "},
      {"RIGHT(racun, 3)", "   "},
      {"RIGHT(ALLTRIM(racun), 2)", "23"},
      {"SUBSTR(komitent, 3, 3)", "čić"},
      {"SUBSTR(komitent, 7)", "d.o.o.        "},
      {"SUBSTR(racun, 20, 2)", ""},
      {"SUBSTR(racun, 0, 2)", "12"},
      {"SUBS(komitent, 1, 5)", "Čačić"},
      {"PADL(ALLTRIM(racun), 6, '0')", "000123"},
      {"PADR(ALLTRIM(racun), 5)", "123  "},
      {"PADL('abcdef', 3)", "abc"},
      {"PADR(codedok, 5, '.')", "URA.."},
      {"SPACE(3)", "   "},
      {"SPACE(0)", ""},
      {"REPLICATE('ab', 3)", "ababab"},
      {"REPLICATE('-', 0)", ""},
      {"racun - codedok", "123URA       "},
      {"racun + codedok", "123       URA"},
      {"ALLTRIM(racun) + '/' + codedok", "123/URA"},
      {"\"a\" + 'b' + [c]", "abc"},
      {"IIF(placeno, 'DA', 'NE')", "DA"},
      {"IIF(otvoreno, 'DA', 'NE!')", "NE!"},
      {"MIN('b', 'a ')", "a "},
      {"MAX(codedok, 'UR', 'A')", "URA"},
      // Lengths known only per record.
      {"LEFT(komitent, LEN(ALLTRIM(racun)))", "Čač"},
      {"PADL(codedok, LEN(ALLTRIM(racun)) + 2, '*')", "**URA"},
      {"SPACE(brojkur - 1230)", "    "},
      {"REPLICATE(codedok, kolicina - 40)", "URAURA"},
      // STR: width 10 and no decimals unless asked, halves away from zero,
      // right-aligned, fewer decimals when only they do not fit, '*' when the
      // whole part does not.
      {"STR(brojkur,10)", "      1234"},
      {"STR(brojkur)", "      1234"},
      {"STR(iznos, 10, 2)", "  -1234.56"},
      {"STR(iznos, 8, 1)", " -1234.6"},
      {"STR(iznos)", "     -1235"},
      {"STR(2.5)", "         3"},
      {"STR(-2.5, 3)", " -3"},
      {"STR(0.125, 5, 2)", " 0.13"},
      {"STR(0.5, 3, 2)", ".50"},
      {"STR(-0.004, 5, 2)", " 0.00"},
      {"STR(123.456, 5, 2)", "123.5"},
      {"STR(12345, 4)", "****"},
      {"STR(iznos, 4)", "****"},
      {"STR(-5, 1)", "*"},
      {"STR(brojkur, 0)", ""},
      {"STR(kolicina, 3)", " 42"},
      {"STR(cijena, 8, 2)", "   12.35"},
      {"STR(tezina, 5, 1)", "  2.5"},
      {"STR(brojkur, LEN(codedok) + 3)", "  1234"},
      {"STR(1234567890123456789012345678901234567, 40)",
       "   1234567890123456789012345678901234567"},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    expression e = compiled(s, c.source);
    // ASSERT leaves the whole test, not just this row, so after a wrong kind the later rows do not
    // run; SCOPED_TRACE names the row that stopped it.
    ASSERT_EQ(e.kind(), value_kind::text);
    value v = e.eval(s.view());
    EXPECT_EQ(s.fields().page().to_utf8(v.text), c.expected);
    // Keys are padded to width(), so no result may be longer.
    EXPECT_LE(v.text.size(), static_cast<size_t>(e.width()));
  }
}

TEST(dbf_expr, keeps_code_page_bytes) {
  sample s;
  value v = compiled(s, "UPPER(SUBSTR(komitent, 1, 2)) + 'ž'").eval(s.view());
  // The literal is split after C8 because A is also a hex digit: written together, the escape
  // would run on and take the A into its value.
  EXPECT_EQ(v.text,
            "\xC8"
            "A\x9E");  // Č, A and ž in windows-1250
}

struct number_case {
  std::string source;
  const char* expected;
};

// Arithmetic never fails on a zero divisor: brojkur / (kolicina - 42) gives 0 and 7 % 0 gives back
// 7. The remainder takes the sign of the divisor, so -10 % 3 is 2, since -10 = -4 * 3 + 2, and 10
// % -3 is -2. Quotients are rounded to eight decimals, as 2 / 3 shows. ROUND takes halves away
// from zero and accepts negative places: 1250 at -2 becomes 1300. Subtracting an empty date gives
// 0, not a huge count of days.
TEST(dbf_expr, evaluates_number_expressions) {
  const std::vector<number_case> cases = {
      {"brojkur", "1234"},
      {"iznos", "-1234.56"},
      {"nula", "0"},
      {"kolicina", "42"},
      {"cijena", "12.3456"},
      {"tezina", "2.5"},
      {"brojkur + kolicina", "1276"},
      {"iznos * 2", "-2469.12"},
      {"2 + 3 * 4", "14"},
      {"(2 + 3) * 4", "20"},
      {"-2 * -3", "6"},
      {"2 - -1", "3"},
      {"-brojkur", "-1234"},
      {"+brojkur", "1234"},
      {".5 + 1.5", "2"},
      {"brojkur / 3", "411.33333333"},
      {"2 / 3", "0.66666667"},
      {"brojkur / (kolicina - 42)", "0"},
      {"10 % 3", "1"},
      {"-10 % 3", "2"},
      {"10 % -3", "-2"},
      {"5.5 % 2", "1.5"},
      {"7 % 0", "7"},
      {"LEN(racun)", "10"},
      {"LEN(ALLTRIM(racun))", "3"},
      {"LEN('')", "0"},
      {"LEN(racun - codedok)", "13"},
      {"AT('d.o', komitent)", "7"},
      {"AT('x', racun)", "0"},
      {"AT('', racun)", "0"},
      {"AT('a', 'banana', 2)", "4"},
      {"AT('a', 'banana', 4)", "0"},
      {"VAL('  12.50abc')", "12.5"},
      {"VAL('abc')", "0"},
      {"VAL(racun)", "123"},
      {"VAL('-3')", "-3"},
      {"VAL('7.')", "7"},
      {"YEAR(datum)", "2024"},
      {"MONTH(datum)", "1"},
      {"DAY(datum)", "31"},
      {"YEAR(nodate)", "0"},
      {"datum - {^2024-01-01}", "30"},
      {"{^2024-03-01} - {^2024-02-01}", "29"},
      {"datum - nodate", "0"},
      {"RECNO()", "7"},
      {"ABS(iznos)", "1234.56"},
      {"INT(iznos)", "-1234"},
      {"INT(2.9)", "2"},
      {"ROUND(iznos, 1)", "-1234.6"},
      {"ROUND(2.5, 0)", "3"},
      {"ROUND(-2.5, 0)", "-3"},
      {"ROUND(1249, -2)", "1200"},
      {"ROUND(1250, -2)", "1300"},
      {"MIN(brojkur, kolicina)", "42"},
      {"MAX(1, 3, 2)", "3"},
      {"IIF(placeno, 1, 2.5)", "1"},
      {"IIF(otvoreno, 1, 2.5)", "2.5"},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    expression e = compiled(s, c.source);
    ASSERT_EQ(e.kind(), value_kind::number);
    value v = e.eval(s.view());
    // Compares decimal values and not their texts; the text is only printed when a row fails.
    EXPECT_EQ(v.number, num(c.expected)) << v.number.to_string();
  }
}

struct logical_case {
  std::string source;
  bool expected;
};

// Equality does not match prefixes: racun = '12' is false for a stored 123, and BETWEEN(codedok,
// 'A', 'U') is false because URA sorts after U padded with blanks. An empty text is not found by $
// in anything tried here, in line with AT giving 0 for it. That .NOT. is looser than = shows in
// .NOT. brojkur = 1, which negates the comparison; bound to brojkur alone it would be negating a
// number.
TEST(dbf_expr, evaluates_conditions) {
  const std::vector<logical_case> cases = {
      {"placeno", true},
      {"!placeno", false},
      {".NOT. otvoreno", true},
      {"NOT otvoreno", true},
      {".T. .AND. .F.", false},
      {".t. .or. .f.", true},
      {".Y.", true},
      {".N.", false},
      {"placeno AND NOT otvoreno", true},
      {"placeno = .T.", true},
      // .AND. binds tighter than .OR., and .NOT. is looser than =.
      {"otvoreno .OR. placeno .AND. .F.", false},
      {"!otvoreno .AND. placeno", true},
      {".NOT. brojkur = 1", true},
      {"placeno = !otvoreno", true},
      // Text compares with trailing blanks ignored; == wants the same bytes.
      {"racun = '123'", true},
      {"racun = '123  '", true},
      {"'123' = racun", true},
      {"racun = '12'", false},
      {"racun = '1234'", false},
      {"racun == '123'", false},
      {"racun == '123       '", true},
      {"ALLTRIM(racun) == '123'", true},
      {"racun != '123'", false},
      {"racun <> '124'", true},
      {"racun # '124'", true},
      {"'ab' < 'abc'", true},
      {"'abc' > 'ab'", true},
      {"'ab' <= 'ab '", true},
      {"'ab' >= 'ab '", true},
      {"'ab' < 'ab '", false},
      {"'ab' > 'ab\x01'", true},  // the padding blank is above the control byte
      {"'a' < 'b'", true},
      {"'Č' > 'Z'", true},  // bytes compare unsigned
      {"'z' < 'ž'", true},
      {"'d.o' $ komitent", true},
      {"'D.O' $ komitent", false},
      {"'xyz' $ komitent", false},
      {"'' $ komitent", false},
      {"LEN(ALLTRIM(racun))=3 .AND. !DELETED()", true},
      {"DELETED()", false},
      {"!DELE()", true},
      {"brojkur > 1000 .AND. iznos < 0", true},
      {"brojkur = 1234.00", true},
      {"iznos = -1234.56", true},
      {"iznos >= -1234.56 AND iznos <= -1234.56", true},
      {"datum = {^2024-01-31}", true},
      {"datum > {^2024-01-30}", true},
      {"datum = vrijeme", true},
      {"nodate = {}", true},
      {"nodate < datum", true},
      {"datum + 1 > datum", true},
      {"EMPTY(prazno)", true},
      {"EMPTY(racun)", false},
      {"EMPTY(nula)", true},
      {"EMPTY(brojkur)", false},
      {"EMPTY(nodate)", true},
      {"EMPTY(datum)", false},
      {"EMPTY(otvoreno)", true},
      {"EMPTY('  \t')", true},
      {"BETWEEN(brojkur, 1000, 2000)", true},
      {"BETWEEN(brojkur, 1235, 2000)", false},
      {"BETWEEN(codedok, 'A', 'U')", false},
      {"BETWEEN(codedok, 'A', 'URA  ')", true},
      {"BETWEEN(datum, {^2024-01-01}, {^2024-12-31})", true},
      {"INLIST(codedok, 'IRA', 'URA')", true},
      {"INLIST(codedok, 'IRA', 'UR')", false},
      {"INLIST(brojkur, 1, 2)", false},
      {"ISNULL(napomena)", true},
      {"ISNULL(racun)", false},
      {"IIF(brojkur > 5, .T., .F.)", true},
      {"Upper(RACUN) = '123'", true},
      {"ALLT(racun) == '123'", true},
      {"SUBS(racun,1,2) = '12'", true},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    expression e = compiled(s, c.source);
    ASSERT_EQ(e.kind(), value_kind::logical);
    // test() and eval() are separate ways to the same answer, so both are held to the expected
    // value.
    EXPECT_EQ(e.test(s.view()), c.expected);
    EXPECT_EQ(e.eval(s.view()).flag, c.expected);
  }
}

// Each expression is compiled once and run again after the bytes change, so nothing about the
// record may be fixed at compile time.
TEST(dbf_expr, condition_leaves_out_deleted_records) {
  sample s;
  expression cond = compiled(s, "LEN(ALLTRIM(racun))=3 .AND. !DELETED()");
  expression deleted = compiled(s, "DELETED()");
  EXPECT_TRUE(cond.test(s.view()));
  EXPECT_FALSE(deleted.test(s.view()));
  s.set_deleted(true);
  EXPECT_FALSE(cond.test(s.view()));
  EXPECT_TRUE(deleted.test(s.view()));
  // The mark is cleared before racun changes, so that the last check can fail the condition only
  // through the length, now 4 instead of 3.
  s.set_deleted(false);
  s.text("racun", "1234");
  EXPECT_FALSE(cond.test(s.view()));
}

struct date_case {
  std::string source;
  const char* expected;  // as DTOS gives it
};

// An empty date stays empty when days are added, and a fraction of a day is dropped, so datum +
// 1.9 moves one day on. Date literals accept slashes and single digits. Results past either end of
// the calendar stop at 31.12.9999 or 1.1.0001 instead of wrapping.
TEST(dbf_expr, evaluates_dates) {
  const std::vector<date_case> cases = {
      {"datum", "20240131"},
      {"vrijeme", "20240131"},
      {"datum + 1", "20240201"},
      {"1 + datum", "20240201"},
      {"datum + 1.9", "20240201"},
      {"datum - 31", "20231231"},
      {"nodate + 5", "        "},
      {"{}", "        "},
      {"{ }", "        "},
      {"{^2024-02-29}", "20240229"},
      {"{^2024/3/5}", "20240305"},
      {"IIF(placeno, datum, nodate)", "20240131"},
      {"MAX(datum, {^2025-01-01})", "20250101"},
      {"MIN(datum, {^2025-01-01})", "20240131"},
      // Far beyond the calendar the day stops at its end.
      {"datum + 100000000", "99991231"},
      {"datum - 100000000", "00010101"},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    expression e = compiled(s, c.source);
    ASSERT_EQ(e.kind(), value_kind::date);
    EXPECT_EQ(e.eval(s.view()).day.dtos(), c.expected);
  }
}

// Eight stored bytes that form no real day, such as 29 February 2023, month 13, letters or zeros,
// must give an empty date and not an error or a nearby day.
TEST(dbf_expr, damaged_stored_date_reads_as_empty) {
  struct row {
    const char* stored;
    const char* dtos;
  };
  const std::vector<row> rows = {
      {"20240229", "20240229"}, {"20230229", "        "}, {"20241301", "        "},
      {"2024013 ", "        "}, {"00000000", "        "}, {"2024AB31", "        "},
      {"        ", "        "},
  };
  sample s;
  expression text = compiled(s, "DTOS(datum)");
  expression empty = compiled(s, "EMPTY(datum)");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.stored);
    // raw does not pad, so the rows are all exactly eight characters long; a shorter one would
    // keep digits from the row before.
    s.raw("datum", r.stored);
    EXPECT_EQ(text.eval(s.view()).text, r.dtos);
    EXPECT_EQ(empty.test(s.view()), std::string_view(r.dtos) == "        ");
  }
}

struct shape_case {
  std::string source;
  value_kind kind;
  int width;  // checked for text only
  int decimals;
  const char* field;  // the single field, or nullptr
};

// The width is the longest result possible, worked out at compile time: DTOS(datum)+codedok is 8 +
// 3 = 11, and SUBSTR(komitent, 19, 5) is 2 because only places 19 and 20 exist. A constant length
// such as 2 * 6 is worked out too, while PADL(racun, brojkur) depends on the record and gets 254.
// Decimals add up in a product (2 + 4 = 6), take the larger side in a sum or IIF, and are 8 in a
// quotient.
TEST(dbf_expr, knows_kind_width_decimals_and_single_field) {
  const auto T = value_kind::text, N = value_kind::number, D = value_kind::date,
             L = value_kind::logical;
  const std::vector<shape_case> cases = {
      {"racun", T, 10, 0, "racun"},
      {"RACUN", T, 10, 0, "racun"},
      {"(racun)", T, 10, 0, "racun"},
      {"UPPER(racun)", T, 10, 0, nullptr},
      {"DTOS(datum)+codedok", T, 11, 0, nullptr},
      {"racun - codedok", T, 13, 0, nullptr},
      {"STR(brojkur,10)", T, 10, 0, nullptr},
      {"STR(brojkur)", T, 10, 0, nullptr},
      {"STR(brojkur, 2 * 6)", T, 12, 0, nullptr},
      {"ALLTRIM(komitent)", T, 20, 0, nullptr},
      {"LEFT(komitent, 5)", T, 5, 0, nullptr},
      {"LEFT(komitent, 50)", T, 20, 0, nullptr},
      {"SUBSTR(komitent, 5)", T, 16, 0, nullptr},
      {"SUBSTR(komitent, 5, 3)", T, 3, 0, nullptr},
      {"SUBSTR(komitent, 19, 5)", T, 2, 0, nullptr},
      {"PADL(racun, 15)", T, 15, 0, nullptr},
      {"PADR(racun, 4)", T, 4, 0, nullptr},
      {"PADL(racun, brojkur)", T, 254, 0, nullptr},
      {"IIF(placeno, racun, komitent)", T, 20, 0, nullptr},
      {"DTOC(datum)", T, 10, 0, nullptr},
      {"'ab' + 'cd'", T, 4, 0, nullptr},
      {"iznos", N, 0, 2, "iznos"},
      {"brojkur", N, 0, 0, "brojkur"},
      {"cijena", N, 0, 4, "cijena"},
      {"kolicina", N, 0, 0, "kolicina"},
      {"iznos * 2", N, 0, 2, nullptr},
      {"iznos * cijena", N, 0, 6, nullptr},
      {"iznos + brojkur", N, 0, 2, nullptr},
      {"brojkur / 3", N, 0, 8, nullptr},
      {"ROUND(iznos, 1)", N, 0, 1, nullptr},
      {"INT(iznos)", N, 0, 0, nullptr},
      {"IIF(placeno, iznos, cijena)", N, 0, 4, nullptr},
      {"1.50", N, 0, 2, nullptr},
      {"datum", D, 0, 0, "datum"},
      {"datum + 1", D, 0, 0, nullptr},
      {"placeno", L, 0, 0, "placeno"},
      {"LEN(ALLTRIM(racun)) = 3", L, 0, 0, nullptr},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    expression e = compiled(s, c.source);
    EXPECT_EQ(e.kind(), c.kind);
    if (c.kind == value_kind::text) {
      EXPECT_EQ(e.width(), c.width);
    }
    if (c.kind == value_kind::number) {
      EXPECT_EQ(e.decimals(), c.decimals);
    }
    // Brackets around a field keep it a single field, but a function or operator does not, even
    // where the width stays the same as in UPPER(racun). RACUN finds racun, so the case of the
    // name does not matter.
    EXPECT_EQ(e.single_field(), c.field ? s.fields().find(c.field) : -1);
    EXPECT_EQ(e.source(), c.source);
  }
}

// The message quotes only the first 200 bytes of a long source. The sources used with it are plain
// ASCII, so the cut cannot fall inside a letter. A caller may pass just the start of its source if
// that is at least 200 long: brojkur with 30 repeats is 7 + 30 * 10 = 307.
std::string too_deep(const std::string& source) {
  return "Izraz „" + source.substr(0, 200) + "…“ je preduboko ugniježđen";
}

struct error_case {
  std::string source;
  std::string message;  // the whole message, or its beginning
};

// Places count from 1 and point at the operator for mismatched types, at the name for an unknown
// field or function, and one past the end when something is missing: racun + has seven characters
// and fails at 8. In the row with č the = is character 13 but byte 14.
TEST(dbf_expr, refuses_bad_expressions_naming_the_place) {
  const std::vector<error_case> cases = {
      {"xyz", "Nepoznato polje „xyz“ u izrazu „xyz“ kod znaka 1"},
      {"racun + xyz", "Nepoznato polje „xyz“ u izrazu „racun + xyz“ kod znaka 9"},
      {"racun + 1", "Nespojive vrste podataka u izrazu „racun + 1“ kod znaka 7"},
      {"1 + racun", "Nespojive vrste podataka u izrazu „1 + racun“ kod znaka 3"},
      // Positions count characters, not bytes.
      {"'č' + racun = 1", "Nespojive vrste podataka u izrazu „'č' + racun = 1“ kod znaka 13"},
      {"datum + datum", "Nespojive vrste podataka"},
      {"brojkur - datum", "Nespojive vrste podataka"},
      {"-racun", "Nespojive vrste podataka u izrazu „-racun“ kod znaka 1"},
      {".NOT. racun", "Nespojive vrste podataka"},
      {"racun .AND. placeno", "Nespojive vrste podataka"},
      {"placeno < otvoreno", "Nespojive vrste podataka"},
      {"racun = brojkur", "Nespojive vrste podataka"},
      {"brojkur $ racun", "Nespojive vrste podataka"},
      {"IIF(placeno, 1, 'a')", "Nespojive vrste podataka"},
      {"MIN(racun, 1)", "Nespojive vrste podataka"},
      {"INLIST(racun, 'a', 1)", "Nespojive vrste podataka"},
      {"opis", "Polje „opis“ vrste M ne može biti u izrazu „opis“ kod znaka 1"},
      {"UPPER(opis)", "Polje „opis“ vrste M ne može biti u izrazu „UPPER(opis)“ kod znaka 7"},
      {"slika", "Polje „slika“ vrste G ne može biti"},
      {"UPPER(brojkur)",
       "Pogrešna vrsta argumenta funkcije „UPPER“ u izrazu „UPPER(brojkur)“ "
       "kod znaka 1"},
      {"IIF(1, 2, 3)", "Pogrešna vrsta argumenta funkcije „IIF“"},
      {"ISNULL(1)", "Pogrešna vrsta argumenta funkcije „ISNULL“"},
      {"LEFT(racun)",
       "Pogrešan broj argumenata funkcije „LEFT“ u izrazu „LEFT(racun)“ kod "
       "znaka 1"},
      {"DELETED(1)", "Pogrešan broj argumenata funkcije „DELETED“"},
      {"foo(racun)", "Nepoznata funkcija „foo“ u izrazu „foo(racun)“ kod znaka 1"},
      {"UPP(racun)", "Nepoznata funkcija „UPP“"},
      {"racun +", "Pogrešan izraz „racun +“ kod znaka 8"},
      {"(racun", "Pogrešan izraz „(racun“ kod znaka 7: nedostaje „)“"},
      {"UPPER(racun", "Pogrešan izraz „UPPER(racun“ kod znaka 12"},
      {"racun racun", "Pogrešan izraz „racun racun“ kod znaka 7"},
      {"racun ** 2", "Pogrešan izraz „racun ** 2“ kod znaka 8"},
      {"7abc", "Pogrešan izraz „7abc“ kod znaka 2"},
      {"@", "Pogrešan izraz „@“ kod znaka 1"},
      {"racun = .X.", "Pogrešan izraz „racun = .X.“ kod znaka 9"},
      {"'abc", "Nezavršen tekst u izrazu „'abc“ kod znaka 1"},
      {"racun = [abc", "Nezavršen tekst"},
      {"{^2024-02-30}", "Pogrešan datum u izrazu „{^2024-02-30}“ kod znaka 1"},
      {"{31.01.2024}", "Pogrešan datum"},
      {"{^2024-01-31", "Pogrešan datum"},
      {"racun = 'я'", "Tekst u izrazu „racun = 'я'“ kod znaka 9 nema zapis u kodnoj stranici"},
      {"REPLICATE('ab', 40000)", "Izraz „REPLICATE('ab', 40000)“ daje tekst dulji od 65535"},
      // Nesting that would run the stack out; long sources are quoted cut.
      {std::string(5000, '(') + "racun" + std::string(5000, ')'), too_deep(std::string(5000, '('))},
      {std::string(100000, '-') + "1", too_deep(std::string(100000, '-'))},
      {std::string(100000, '!') + "placeno", too_deep(std::string(100000, '!'))},
      {"brojkur" + repeated(" + brojkur", 2000), too_deep("brojkur" + repeated(" + brojkur", 30))},
      {"", "Izraz je prazan"},
      {"   ", "Izraz je prazan"},
  };
  sample s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = expression::compile(c.source, s.fields());
    // Must stop here on an unexpected success, since the next lines read the error.
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.error().kind(), error_kind::invalid_input);
    // Cutting the real message to the expected length lets a row give only the beginning; a real
    // message that is shorter stays short and fails.
    EXPECT_EQ(e.error().message().substr(0, c.message.size()), c.message) << e.error().message();
  }
}

// The other side of the depth limit: 50 brackets and a sum of 400 additions must pass, where 5000
// brackets and 2000 additions are refused. The sum is 1234 * 400 = 493600.
TEST(dbf_expr, accepts_deep_but_sane_nesting) {
  sample s;
  expression parens = compiled(s, std::string(50, '(') + "brojkur" + std::string(50, ')') + " + 1");
  EXPECT_EQ(parens.eval(s.view()).number, decimal(1235));
  expression sum = compiled(s, "0" + repeated(" + brojkur", 400));
  EXPECT_EQ(sum.eval(s.view()).number, decimal(1234 * 400));
  // Concatenations stay flat however many parts they have.
  expression text = compiled(s, "codedok" + repeated(" + codedok", 2000));
  EXPECT_EQ(text.eval(s.view()).text, repeated("URA", 2001));
}

// This form of eval writes into a value the caller keeps, so old content must not show through.
// The first result is 12 + 1 + 9 = 22 bytes long and the second only 2, which would expose a
// leftover tail; the last part changes the kind from text to number.
TEST(dbf_expr, reused_value_holds_only_the_last_result) {
  sample s;
  expression e = compiled(s, "ALLTRIM(komitent) + '|' + ALLTRIM(naziv)");
  value v;
  e.eval(s.view(), v);
  EXPECT_EQ(s.fields().page().to_utf8(v.text), "Čačić d.o.o.|Žuta kuća");
  s.text("komitent", "A");
  s.text("naziv", "");
  e.eval(s.view(), v);
  EXPECT_EQ(v.kind, value_kind::text);
  EXPECT_EQ(v.text, "A|");

  expression n = compiled(s, "brojkur * 2");
  n.eval(s.view(), v);
  EXPECT_EQ(v.kind, value_kind::number);
  EXPECT_EQ(v.number, decimal(2468));
}

// Goes through both move construction and move assignment, then checks that the result and the
// width, 3 + 10 = 13, came along.
TEST(dbf_expr, moved_expression_still_evaluates) {
  sample s;
  expression a = compiled(s, "UPPER(codedok) + racun");
  expression b = std::move(a);
  expression c;
  c = std::move(b);
  EXPECT_EQ(c.eval(s.view()).text, "URA123       ");
  EXPECT_EQ(c.width(), 13);
  // A default expression holds nothing, yet must answer without crashing: it tests false and has
  // no field. compiled() returns one after a failed compile.
  expression none;
  EXPECT_FALSE(none.test(s.view()));
  EXPECT_EQ(none.single_field(), -1);
}

}  // namespace
}  // namespace platform::dbf
