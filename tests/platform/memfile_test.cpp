/*
 * Checks the reading and writing of dBase-style memory variable files from two sides: values
 * written by write_mem must come back through read_mem, and files put together byte by byte must
 * read as the format says. The small builders at the top produce those bytes independently of the
 * writer, so an error shared by writer and reader still shows. Damaged files and values that do
 * not fit must fail as a whole with a fitting error kind. The last test goes through save_mem and
 * load_mem and checks that a failed save leaves the old file alone.
 */
#include "platform/memfile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/codepage.h"
#include "support/faulty_env.h"
#include "support/temp_dir.h"

using platform::date;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using platform::mem_value;
using platform::mem_variables;
using testing_support::temp_dir;

namespace {

// Dereferences the parse result unchecked, so pass only literals that are valid decimals.
decimal num(const char* s) { return *decimal::parse(s); }

// Builders for files made byte by byte, as the format describes them.
std::string u16(size_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

std::string f64(double v) {
  auto bits = std::bit_cast<uint64_t>(v);
  std::string s;
  // Shifting the bits puts the lowest byte first whatever the machine's own byte order: 2.0, with
  // the bits 0x4000000000000000, gives seven zero bytes and then 0x40.
  for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}

// A 32-byte header: name (NUL-padded, 11 bytes), type, 4 reserved, length
// byte(s) at 16 and 17, 14 reserved.
std::string header(std::string_view name, uint8_t type, uint8_t b16, uint8_t b17 = 0) {
  std::string h(32, '\0');
  // Replaces as many bytes as the name has, so the header stays 32 long. An empty name leaves byte
  // 0 as NUL, which marks the long-name form.
  h.replace(0, name.size(), name);
  h[11] = static_cast<char>(type);
  h[16] = static_cast<char>(b16);
  h[17] = static_cast<char>(b17);
  return h;
}

std::string text_var(std::string_view name, std::string_view cp1250, uint8_t type = 0xC3) {
  std::string h = header(name, type, 0);
  // The stored length counts the closing NUL: "abc" gives 4. It is split low byte first, so a
  // length of 257 becomes 0x01 and 0x01.
  size_t n = cp1250.size() + 1;
  h[16] = static_cast<char>(n & 0xFF);
  h[17] = static_cast<char>(n >> 8);
  return h + std::string(cp1250) + '\0';
}

// Long-name form with a plain lower-case type letter, as some writers leave it.
std::string long_text_var(std::string_view name, std::string_view cp1250) {
  std::string h = text_var("", cp1250, 'c');
  // Puts the name's two-byte length and the name between the 32-byte header and the value; the
  // length in the header still covers the value alone.
  return h.substr(0, 32) + u16(name.size()) + std::string(name) + h.substr(32);
}

// For a number, byte 17 holds the count of decimals and not the high half of a length as for text.
std::string number_var(std::string_view name, double v, uint8_t decimals = 0) {
  return header(name, 0xCE, 10, decimals) + f64(v);
}

// Covers the four kinds of value, an empty date, text past one length byte, and names for both the
// short and the long form. The order matters: the first test picks the entries at positions 3 and
// 8 by index.
mem_variables sample() {
  std::string long_text;
  while (long_text.size() < 600) long_text += "Račun čćžšđ ČĆŽŠĐ, ";  // > 255 bytes in the file
  std::string yu;
  for (int i = 0; i < 128; ++i) yu += "Ž";  // 256 bytes of UTF-8, 128 of windows-1250
  yu += std::string(130, 'z');              // 258 in the file: past one length byte
  return {
      {"korime1", mem_value::of_text("Osnovna škola Ćiril i Metod, Đakovo")},
      {"korime2", mem_value::of_text("")},
      {"korcrte", mem_value::of_number(num("2"))},
      {"korpostopdv", mem_value::of_number(num("-25.50"))},
      {"korbilnivo1boja", mem_value::of_number(num("10079487"))},
      {"kork1", mem_value::of_flag(true)},
      {"kor169", mem_value::of_flag(false)},
      {"datod", mem_value::of_day(*date::from_ymd(2024, 1, 1))},
      {"datodp", mem_value::of_day(date())},
      {"korfinacertlozinka", mem_value::of_text("Šifra € 123")},
      {"yu", mem_value::of_text(yu)},
      {"kordugitekst", mem_value::of_text(long_text)},
  };
}

}  // namespace

TEST(memfile, written_file_reads_back_in_order) {
  mem_variables in = sample();
  auto bytes = platform::write_mem(in);
  ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
  auto out = platform::read_mem(*bytes, "KORISNIK.MEM");
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // Needed before the loop, which indexes the result by the positions of the input.
  ASSERT_EQ(out->size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(in[i].first);
    EXPECT_EQ((*out)[i].first, in[i].first);
    EXPECT_TRUE((*out)[i].second == in[i].second);
  }
  // Checked as text because the trailing zero has to survive; the file stores it only as a count
  // of decimals.
  EXPECT_EQ((*out)[3].second.number.to_string(), "-25.50");
  EXPECT_TRUE((*out)[8].second.day.empty());
}

TEST(memfile, names_are_stored_upper_case_and_read_lower_case) {
  auto bytes = platform::write_mem(
      {{"KorIme1", mem_value::of_text("a")}, {"KorBilNivo1Boja", mem_value::of_flag(true)}});
  ASSERT_TRUE(bytes.ok());
  // Short name in the header; long name after an empty header name.
  EXPECT_EQ(bytes->substr(0, 8), std::string("KORIME1\0", 8));
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[11]), 0xC3);
  // The first variable takes a 32-byte header and two bytes of value, "a" and its NUL, so the
  // second header starts at 34.
  size_t second = 32 + 2;
  EXPECT_EQ((*bytes)[second], '\0');
  // After the second header comes the long name: two bytes of length, then 15 letters, 17 bytes in
  // all.
  EXPECT_EQ(bytes->substr(second + 32, 2 + 15), u16(15) + "KORBILNIVO1BOJA");
  auto vars = platform::read_mem(*bytes);
  ASSERT_TRUE(vars.ok());
  EXPECT_EQ((*vars)[0].first, "korime1");
  EXPECT_EQ((*vars)[1].first, "korbilnivo1boja");
  // The list holds lower-case names, yet the lookup must find them in any case. The null check has
  // to stop the test, as the next line dereferences the result.
  ASSERT_NE(platform::find_mem(*vars, "KORBILNIVO1BOJA"), nullptr);
  EXPECT_TRUE(platform::find_mem(*vars, "KorBilNivo1Boja")->flag);
  EXPECT_EQ(platform::find_mem(*vars, "nema"), nullptr);
}

TEST(memfile, hand_made_file_reads) {
  std::string yu(256, '\0');
  // Byte 0 becomes 1, so that no NUL sits inside the text. The other bytes include 0x1A, so the
  // reader may not look for the end mark by searching, and also bytes to which windows-1250
  // assigns no character.
  for (int i = 0; i < 256; ++i) yu[i] = static_cast<char>(i == 0 ? 1 : i);
  std::string path = "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
  std::string file = text_var("KORIME1", "\x8Akola \xE8\xE6\xF0");  // Škola čćđ in windows-1250
  file += number_var("KORCRTE", 2.0);
  // The sum is stored as 0.30000000000000004; with two decimals in the header it has to read as
  // 0.30.
  file += number_var("KORSTOPA", 0.1 + 0.2, 2);  // binary noise, two decimals
  file += number_var("KORIZNOS", -1234567.89, 2);
  file += header("KORK1", 0xCC, 1) + '\x01';
  file += header("KORPRINT", 'L', 1) + '\x00';      // dBase writes plain letters
  // Dates are stored as a double holding the Julian day number, with 0 for an empty date.
  file += header("DATOD", 0xC4, 8) + f64(2460311);  // 1 January 2024
  file += header("DATPRAZAN", 0xC4, 8) + f64(0);    // empty date
  // The long-name form is not limited to text: the number's eight bytes follow the name directly.
  file += header("", 0xEE, 10) + u16(15) + "KORBILNIVO1BOJA" + f64(10079487);  // long name
  file += long_text_var("KORPUTCHROME", path);
  file += text_var("YU", yu);
  file += '\x1A';

  auto vars = platform::read_mem(file, "nsl2mjv.mem");
  ASSERT_TRUE(vars.ok()) << vars.error().describe();
  ASSERT_EQ(vars->size(), 11u);
  auto at = [&](const char* n) {
    const mem_value* v = platform::find_mem(*vars, n);
    EXPECT_NE(v, nullptr) << n;
    // A missing name counts as a failure above and yields a default value, so the remaining checks
    // still run. ASSERT could not be used here, because it returns nothing from a lambda that must
    // return a value.
    return v ? *v : mem_value();
  };
  EXPECT_EQ(at("korime1").text, "Škola čćđ");
  EXPECT_EQ(at("korcrte").number, num("2"));
  EXPECT_EQ(at("korstopa").number.to_string(), "0.30");
  EXPECT_EQ(at("koriznos").number.to_string(), "-1234567.89");
  EXPECT_EQ(at("kork1").kind, platform::mem_kind::flag);
  EXPECT_TRUE(at("kork1").flag);
  EXPECT_FALSE(at("korprint").flag);
  EXPECT_EQ(at("datod").day, *date::from_ymd(2024, 1, 1));
  EXPECT_TRUE(at("datprazan").day.empty());
  EXPECT_EQ(at("datprazan").kind, platform::mem_kind::day);
  EXPECT_EQ(at("korbilnivo1boja").number, num("10079487"));
  EXPECT_EQ(at("korputchrome").text, path);
  // The collation table: 256 bytes, every one kept.
  EXPECT_EQ(platform::codepage::cp1250().from_utf8(at("yu").text).value_or(""), yu);
  EXPECT_EQ((*vars)[0].first, "korime1");
  // First and last positions are checked because the reader has to keep the order of the file.
  EXPECT_EQ((*vars)[10].first, "yu");
}

TEST(memfile, numbers_keep_their_value_and_decimals) {
  // No entry has more than 15 significant digits, which a double can carry both ways without loss.
  // The 21-digit value still fits, since only its first digit is significant.
  const char* cases[] = {"0",
                         "0.00",
                         "-0.05",
                         "1234567.89",
                         "10079487",
                         "0.1",
                         "2.50",
                         "999999999999999",
                         "0.000001",
                         "-123456789.012345",
                         "0.000000000000000001",
                         "100000000000000000000"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    auto bytes = platform::write_mem({{"n", mem_value::of_number(num(c))}});
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    auto back = platform::read_mem(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().describe();
    // Compares text, not value, so that "0.00" may not come back as "0".
    EXPECT_EQ((*back)[0].second.number.to_string(), c);
  }
}

TEST(memfile, empty_list_is_just_the_end_mark) {
  auto bytes = platform::write_mem({});
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(*bytes, "\x1A");
  auto back = platform::read_mem(*bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->empty());
  // Padding with end marks, as old DOS tools did, is still a good file.
  EXPECT_TRUE(platform::read_mem(text_var("A", "x") + "\x1A\x1A\x1A").ok());
}

TEST(memfile, damaged_files_are_refused_whole) {
  // The good file is 77 bytes: 36 for the text variable, 40 for the number and one end mark.
  // Cutting 5 bytes off therefore leaves four of the number's eight bytes, while cutting one
  // removes only the end mark.
  std::string good = text_var("KORIME1", "abc") + number_var("KORCRTE", 2) + "\x1A";
  struct row {
    const char* name;
    std::string bytes;
    error_kind kind;
  };
  double nan = std::numeric_limits<double>::quiet_NaN();
  double inf = std::numeric_limits<double>::infinity();
  // The length of 3 fits the bytes present, but the third is a letter where the closing NUL
  // belongs.
  std::string text_no_nul = header("A", 0xC3, 3) + "abc" + "\x1A";
  // The same name in two cases: the reader lower-cases names, so they collide.
  std::string two_long = header("", 0xC3, 2) + u16(11) + "KORIMENAZIV" + "x" + '\0' +
                         header("", 0xC3, 2) + u16(11) + "korimenaziv" + "y" + '\0' + "\x1A";
  // Array and date-time are types the reader knows but does not take, hence unsupported and not
  // damaged. A text of length 0 is damaged, because even empty text counts its NUL and has length
  // 1.
  row rows[] = {
      {"empty file", "", error_kind::damaged},
      {"header cut short", good.substr(0, 20), error_kind::damaged},
      {"no end mark", good.substr(0, good.size() - 1), error_kind::damaged},
      {"value cut short", good.substr(0, good.size() - 5), error_kind::damaged},
      {"text longer than the file", header("A", 0xC3, 200) + "abc" + "\x1A", error_kind::damaged},
      {"text without NUL", text_no_nul, error_kind::damaged},
      {"text of length 0", header("A", 0xC3, 0) + "\x1A", error_kind::damaged},
      {"yes/no neither 0 nor 1", header("A", 0xCC, 1) + "\x07\x1A", error_kind::damaged},
      {"date with a fraction", header("A", 0xC4, 8) + f64(2460311.5) + "\x1A", error_kind::damaged},
      {"negative date", header("A", 0xC4, 8) + f64(-5) + "\x1A", error_kind::damaged},
      {"date past year 9999", header("A", 0xC4, 8) + f64(9e7) + "\x1A", error_kind::damaged},
      {"number NaN", number_var("A", nan) + "\x1A", error_kind::damaged},
      {"number infinite", number_var("A", -inf) + "\x1A", error_kind::damaged},
      {"number beyond 10^38", number_var("A", 1e40) + "\x1A", error_kind::damaged},
      {"unknown type", header("A", 0xD8, 1) + "x\x1A", error_kind::damaged},
      {"array", header("A", 0xC1, 1) + "\x1A", error_kind::unsupported},
      {"date-time", header("A", 0xD4, 8) + f64(1) + "\x1A", error_kind::unsupported},
      {"blank in a name", text_var("A B", "x") + "\x1A", error_kind::damaged},
      {"name starting with a digit", text_var("1A", "x") + "\x1A", error_kind::damaged},
      {"name of 11 bytes without NUL",
       "ABCDEFGHIJK" + header("", 0xC3, 2).substr(11) + "x" + '\0' + "\x1A", error_kind::damaged},
      {"long name longer than the file", header("", 0xC3, 2) + u16(400) + "KOR\x1A",
       error_kind::damaged},
      {"empty long name", header("", 0xC3, 2) + u16(0) + "x" + '\0' + "\x1A", error_kind::damaged},
      {"a name twice", two_long, error_kind::damaged},
      {"bytes after the end mark", good + "junk", error_kind::damaged},
      {"plain text file", "korime1=Škola\r\nkorcrte=2\r\n", error_kind::damaged},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto v = platform::read_mem(r.bytes, "KORISNIK.MEM");
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error().kind(), r.kind) << v.error().describe();
    // The label passed to read_mem must appear in the message, so that a user learns which file is
    // bad.
    EXPECT_NE(v.error().message().find("KORISNIK.MEM"), std::string::npos);
  }
}

TEST(memfile, every_cut_of_a_good_file_is_refused) {
  auto bytes = platform::write_mem(sample());
  ASSERT_TRUE(bytes.ok());
  // The longest cut lacks only the end mark, and some cuts fall exactly between two variables.
  // Those hold nothing but whole values, so the missing end mark is all that gives them away.
  for (size_t n = 0; n < bytes->size(); ++n) {
    auto v = platform::read_mem(std::string_view(*bytes).substr(0, n), "KORISNIK.MEM");
    ASSERT_FALSE(v.ok()) << "cut at " << n;
    EXPECT_EQ(v.error().kind(), error_kind::damaged) << "cut at " << n;
  }
}

TEST(memfile, values_the_file_cannot_hold_are_refused) {
  // The product comes close to 10^39. The overflow raises nothing here; it stays in the value
  // until write_mem has to refuse it.
  decimal big = num("9999999999999999999") * num("99999999999999999999");
  struct row {
    const char* name;
    mem_variables vars;
  };
  // Several rows sit just past a limit: 65535 letters and a NUL make 65536, one more than two
  // length bytes can hold, and 1234567890123.456 has 16 significant digits. The check after the
  // loop takes the values just inside, 254 letters for a name and 65534 for a text.
  row rows[] = {
      {"empty name", {{"", mem_value::of_flag(true)}}},
      {"name starting with a digit", {{"1kor", mem_value::of_flag(true)}}},
      {"blank in a name", {{"kor ime", mem_value::of_flag(true)}}},
      {"Croatian letter in a name", {{"korčaj", mem_value::of_flag(true)}}},
      {"name of 255 characters", {{std::string(255, 'k'), mem_value::of_flag(true)}}},
      {"a name twice",
       {{"korime1", mem_value::of_text("a")}, {"KORIME1", mem_value::of_text("b")}}},
      {"character outside windows-1250", {{"korime1", mem_value::of_text("škola 日本")}}},
      {"text too long", {{"korime1", mem_value::of_text(std::string(65535, 'a'))}}},
      {"16 significant digits", {{"koriznos", mem_value::of_number(num("1234567890123.456"))}}},
      {"overflowed number", {{"koriznos", mem_value::of_number(big)}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto bytes = platform::write_mem(r.vars);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().kind(), error_kind::invalid_input);
    // The error has to speak of the variable, since no file name is known at this point.
    EXPECT_NE(bytes.error().message().find("Varijabla"), std::string::npos);
  }
  // The longest of each still fits.
  EXPECT_TRUE(
      platform::write_mem({{std::string(254, 'k'), mem_value::of_text(std::string(65534, 'a'))}})
          .ok());
}

TEST(memfile, save_and_load_through_the_env) {
  temp_dir dir;
  std::string path = dir.file("KORISNIK.MEM");
  auto missing = platform::load_mem(default_env(), path);
  ASSERT_FALSE(missing.ok());
  // A file that is not there has a kind of its own, so callers can tell it from a damaged one.
  EXPECT_EQ(missing.error().kind(), error_kind::not_found);

  ASSERT_TRUE(platform::save_mem(default_env(), path, sample()).ok());
  auto back = platform::load_mem(default_env(), path);
  ASSERT_TRUE(back.ok()) << back.error().describe();
  EXPECT_EQ(back->size(), sample().size());

  // A save that cannot be made leaves the old file as it was.
  auto before = default_env().read_file(path);
  ASSERT_TRUE(before.ok());
  // This save fails because the text has no form in windows-1250, before any faulty write is
  // involved.
  EXPECT_FALSE(
      platform::save_mem(default_env(), path, {{"korime1", mem_value::of_text("日本")}}).ok());
  testing_support::faulty_env faulty;
  // Makes the write itself fail, although the value is a good one; the old content must outlast
  // this kind of failure too.
  faulty.arm_write(1);
  EXPECT_FALSE(platform::save_mem(faulty, path, {{"korime1", mem_value::of_text("novo")}}).ok());
  EXPECT_EQ(default_env().read_file(path).value_or(""), *before);
  auto names = default_env().list(dir.path());
  ASSERT_TRUE(names.ok());
  // Only the file itself may be in the directory, so neither failed save left a temporary file
  // behind.
  EXPECT_EQ(names->size(), 1u);

  // A damaged file names itself.
  ASSERT_TRUE(default_env().write_file_atomic(path, before->substr(0, 40)).ok());
  // The 40 bytes kept are the first header and eight bytes of its text, so the file breaks off
  // inside the first value.
  auto damaged = platform::load_mem(default_env(), path);
  ASSERT_FALSE(damaged.ok());
  EXPECT_EQ(damaged.error().kind(), error_kind::damaged);
  // load_mem is given no separate label, so the name in the message has to come from the path.
  EXPECT_NE(damaged.error().message().find("KORISNIK.MEM"), std::string::npos);
}
