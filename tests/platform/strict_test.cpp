/*
 * Feeds texts and bytes that come from outside the program to the strict readers and checks that
 * each is either taken exactly or refused with a message a user can act on. Most cases are tables
 * in which a row holds the input and either the expected value or a mark that it is refused.
 * Values are compared as decimals and dates, not as text, while refusals are compared by the start
 * of the message, which names the field and line from the place passed in, and by the reason
 * within it. The last case covers reading a whole file up to a size bound.
 */
#include "platform/strict.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "support/temp_dir.h"

namespace {

using platform::decimal;
namespace strict = platform::strict;

// Uses the parsed value without a check, so it is meant for literals that are valid decimals.
decimal dec(const char* text) { return *decimal::parse(text); }

TEST(StrictAmount, NumbersTakenAndRefused) {
  const strict::place at{"PayableAmount", 12};
  // The width of 14 counts the point and the decimals: 99999999999.99 is 11 + 1 + 2 characters and
  // just fits, while 999999999999.99 needs 15 and is refused.
  const strict::number_field svota{14, 2, "svotaufa"};
  // Serves two checks: a number with far too many digits is refused, and the message does not
  // repeat it in full.
  const std::string huge(400, '9');
  // The mark says which decimal sign the source uses, and the other sign is refused, not guessed
  // at. With either, one sign of either sort is taken, but "1,000.00" has both and fails. Blanks
  // and line ends around the number are dropped; inside it they are an error. Halves round away
  // from zero, so -2.345 becomes -2.35. The width is tested after rounding: 99999999999.995
  // becomes 100000000000.00, which is 15 characters.
  struct row {
    std::string text;
    strict::mark mark;
    const char* value;   // nullptr: refused
    const char* reason;  // in the message of a refusal
  } rows[] = {
      {"1250.40", strict::mark::point, "1250.40", ""},
      {"  -80.00\r\n", strict::mark::point, "-80.00", ""},
      {"+7", strict::mark::point, "7", ""},
      {".5", strict::mark::point, "0.50", ""},
      {"7.", strict::mark::point, "7", ""},
      {"106,50", strict::mark::comma, "106.50", ""},
      {"106,50", strict::mark::either, "106.50", ""},
      {"2.345", strict::mark::point, "2.35", ""},
      {"-2.345", strict::mark::point, "-2.35", ""},
      // Past the first dropped digit nothing changes the rounding, however
      // many digits follow.
      {"12.345000000000000000000000000000000000001", strict::mark::point, "12.35", ""},
      {"00000000000000000000000000000000000000000001.00", strict::mark::point, "1", ""},
      {"99999999999.99", strict::mark::point, "99999999999.99", ""},
      {"1e400", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"1O6,5X", strict::mark::comma, nullptr, "nije ispravan iznos"},
      {"106,5X", strict::mark::comma, nullptr, "nije ispravan iznos"},
      {"106,50", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"106.50", strict::mark::comma, nullptr, "nije ispravan iznos"},
      {"1 000.00", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"1,000.00", strict::mark::either, nullptr, "nije ispravan iznos"},
      {"12.40 EUR", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"0x10", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"-", strict::mark::point, nullptr, "nije ispravan iznos"},
      {".", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"--1", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"inf", strict::mark::point, nullptr, "nije ispravan iznos"},
      {"", strict::mark::point, nullptr, "je prazno"},
      {" \t", strict::mark::point, nullptr, "je prazno"},
      {huge + ".00", strict::mark::point, nullptr, "ima previše znamenki"},
      {"999999999999.99", strict::mark::point, nullptr, "ne stane u polje svotaufa"},
      // Rounding carries it past the width.
      {"99999999999.995", strict::mark::point, nullptr, "ne stane u polje svotaufa"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    auto got = strict::amount(r.text, at, svota, r.mark);
    if (r.value) {
      ASSERT_TRUE(got.ok()) << got.error().describe();
      // The comparison is by value, so "7." equals 7 and "106,50" equals 106.50, whatever was
      // written.
      EXPECT_EQ(*got, dec(r.value));
      continue;
    }
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind(), platform::error_kind::invalid_input);
    const std::string m = got.error().message();
    // rfind with position 0 can match only at the very start, so this tests that the message
    // begins with the field and its line.
    EXPECT_EQ(m.rfind("Polje PayableAmount (redak 12): ", 0), 0u) << m;
    EXPECT_NE(m.find(r.reason), std::string::npos) << m;
    EXPECT_LT(m.size(), 200u) << "the text is shortened";
  }
  // Empty where the field may be empty is zero.
  auto empty = strict::amount(" ", at, svota, strict::mark::point, true);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->is_zero());
  // A field without a name and a place without a line.
  auto bare = strict::amount("123456", {"iznos"}, {5, 2, ""});
  ASSERT_FALSE(bare.ok());
  EXPECT_EQ(bare.error().message().rfind("Polje iznos: iznos „123456“ ne stane u polje (5", 0), 0u)
      << bare.error().message();
  // A field of no decimals rounds to whole units.
  auto whole = strict::amount("2.5", {"kol"}, {5, 0, ""});
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(*whole, dec("3"));
}

TEST(StrictDate, DaysThatExistAndTheRest) {
  using strict::date_form;
  // The iso form needs two-digit months and days and ignores a time or zone after the day, but not
  // other text. The croatian form takes single digits and a closing point, and needs a year. The
  // dtos form is exactly eight digits. In each form the day must exist: 29 February passes in 2024
  // and fails in 2025.
  struct row {
    const char* text;
    date_form form;
    int y, m, d;  // y 0: refused
  } rows[] = {
      {"2026-03-05", date_form::iso, 2026, 3, 5},
      {" 2024-02-29 ", date_form::iso, 2024, 2, 29},
      {"2026-03-05T10:20:00", date_form::iso, 2026, 3, 5},
      {"2026-03-05Z", date_form::iso, 2026, 3, 5},
      {"2026-03-05+01:00", date_form::iso, 2026, 3, 5},
      {"2026-02-31", date_form::iso, 0, 0, 0},
      {"2025-02-29", date_form::iso, 0, 0, 0},
      {"2026-13-01", date_form::iso, 0, 0, 0},
      {"2026-00-10", date_form::iso, 0, 0, 0},
      {"2026-3-5", date_form::iso, 0, 0, 0},
      {"05.03.2026", date_form::iso, 0, 0, 0},
      {"2026-03-05 junk", date_form::iso, 0, 0, 0},
      {"0000-01-01", date_form::iso, 0, 0, 0},
      {"5.3.2026", date_form::croatian, 2026, 3, 5},
      {"05.03.2026.", date_form::croatian, 2026, 3, 5},
      {"31.02.2026", date_form::croatian, 0, 0, 0},
      {"31.02.", date_form::croatian, 0, 0, 0},
      {"45.13.", date_form::croatian, 0, 0, 0},
      {"45.13.2026", date_form::croatian, 0, 0, 0},
      {"  .  .    ", date_form::croatian, 0, 0, 0},
      {"20260305", date_form::dtos, 2026, 3, 5},
      {"20260231", date_form::dtos, 0, 0, 0},
      {"2026030", date_form::dtos, 0, 0, 0},
      {"2026O305", date_form::dtos, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Empty is allowed here, so the refused rows fail on their content. In particular the date
    // template of blanks and points does not count as empty.
    auto got = strict::day(r.text, {"IssueDate", 4}, r.form, true);
    if (r.y) {
      ASSERT_TRUE(got.ok()) << got.error().describe();
      EXPECT_EQ(*got, *platform::date::from_ymd(r.y, r.m, r.d));
      continue;
    }
    ASSERT_FALSE(got.ok()) << got->to_string();
    const std::string m = got.error().message();
    EXPECT_EQ(m.rfind("Polje IssueDate (redak 4): „", 0), 0u) << m;
    EXPECT_NE(m.find("nije ispravan datum"), std::string::npos) << m;
  }
  // Empty: the empty date only where the field may be empty.
  auto may = strict::day("  ", {"DueDate", 5}, date_form::iso, true);
  ASSERT_TRUE(may.ok());
  EXPECT_TRUE(may->empty());
  auto must = strict::day("", {"datum", 3}, date_form::croatian, false);
  ASSERT_FALSE(must.ok());
  EXPECT_EQ(must.error().message(), "Polje datum (redak 3): nema datuma, a mora ga imati.");
}

TEST(StrictOib, CheckDigitAndRow) {
  // The eleventh digit is a check digit by ISO 7064 MOD 11,10. For 1234567890 the running value
  // ends at 8, and 11 - 8 = 3, so 12345678903 is valid and 12345678901 is not. "ABCDEFGHIJK" has
  // the right length, so its refusal must name the digits and not the length.
  struct row {
    const char* text;
    const char* value;  // nullptr: refused
    const char* reason;
  } rows[] = {
      {"69435151530", "69435151530", ""},
      {" 12345678903 ", "12345678903", ""},
      {"ABCDEFGHIJK", nullptr, "isključivo brojke"},
      {"12345678901", nullptr, "kontrolna znamenka"},
      {"1234567890", nullptr, "11 brojki"},
      {"123456789031", nullptr, "11 brojki"},
      {"1234 5678903", nullptr, "11 brojki"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    auto got = strict::oib(r.text, {"OIB", 7}, false);
    if (r.value) {
      ASSERT_TRUE(got.ok()) << got.error().describe();
      EXPECT_EQ(*got, r.value);
      continue;
    }
    ASSERT_FALSE(got.ok());
    const std::string m = got.error().message();
    EXPECT_EQ(m.rfind("Polje OIB (redak 7): „", 0), 0u) << m;
    EXPECT_NE(m.find(r.reason), std::string::npos) << m;
  }
  EXPECT_FALSE(strict::oib("", {"OIB", 2}, false).ok());
  // Where empty is allowed, blanks come back as an empty string, trimmed like the digits in the
  // table.
  auto empty = strict::oib(" ", {"OIB", 2}, true);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, "");
}

TEST(StrictEncoding, BytesOfTheDeclaredPage) {
  // "Osnovna škola Kovačić" in windows-1250: š 0x9A, č 0xE8, ć 0xE6.
  const std::string cp1250 = "<a>\n<b>Osnovna \x9Akola Kova\xE8i\xE6</b>";
  // The offset expected is where the bad sequence starts, not the byte at which it breaks: the
  // surrogate after "x" gives 1, the cut-off letter after "ok " gives 3. One literal is split
  // before its "b" because a hex escape takes in every hex digit that follows, so "\x8Db" would be
  // read as a single, too large value.
  struct row {
    std::string bytes;
    int page;
    size_t bad;  // npos: valid
  } rows[] = {
      {"Osnovna škola Kovačić € 𝄞", strict::utf8, std::string::npos},
      {cp1250, strict::utf8, 15},
      {cp1250, 1250, std::string::npos},
      {"ok \xC3", strict::utf8, 3},           // cut short
      {"\xC0\xAF", strict::utf8, 0},          // overlong '/'
      {"\xE0\x80\xAF", strict::utf8, 0},      // overlong, three bytes
      {"x\xED\xA0\x80", strict::utf8, 1},     // a surrogate
      {"\xF4\x90\x80\x80", strict::utf8, 0},  // beyond U+10FFFF
      {"\x80", strict::utf8, 0},              // a lone continuation
      {"a\xC4\x8D"
       "b\xC4",
       strict::utf8, 4},
      {"ab\x81", 1250, 2},                        // undefined in windows-1250
      {"\x80\x8A\x9A", 1250, std::string::npos},  // €, Š, š
      {"", strict::utf8, std::string::npos},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bytes);
    EXPECT_EQ(strict::first_invalid_byte(r.bytes, r.page), r.bad);
  }
  const platform::status st = strict::encoding(cp1250, strict::utf8, "racun.xml");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(st.message(),
            "Datoteka racun.xml nije ispravno zapisana u kodnoj stranici UTF-8: redak 2 ima bajt "
            "0x9A koji ta stranica ne poznaje.");
  EXPECT_TRUE(strict::encoding(cp1250, 1250, "racun.xml").ok());
}

TEST(StrictKind, InvoicesAndCreditNotesOnly) {
  // A namespace prefix before the colon is ignored, and the rest must match exactly, letter case
  // included, so "invoice" and "InvoiceX" are refused. The value returned is true for a credit
  // note and false for an invoice.
  struct row {
    const char* root;
    int credit;  // -1: refused
  } rows[] = {
      {"Invoice", 0},        {"ns2:Invoice", 0}, {"CreditNote", 1},
      {"ubl:CreditNote", 1}, {"Order", -1},      {"ApplicationResponse", -1},
      {"invoice", -1},       {"", -1},           {"InvoiceX", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.root);
    auto got = strict::einvoice_kind(r.root);
    if (r.credit >= 0) {
      ASSERT_TRUE(got.ok());
      EXPECT_EQ(*got, r.credit == 1);
      continue;
    }
    ASSERT_FALSE(got.ok());
    EXPECT_NE(got.error().message().find("nije e-račun"), std::string::npos);
    EXPECT_NE(got.error().message().find(r.root), std::string::npos);
  }
}

}  // namespace

namespace {

TEST(StrictTable, DamagedFieldsOfAnotherProgramsRecord) {
  using platform::dbf::field_info;
  using platform::dbf::field_type;
  // kol N(8,2) at 1, datum D at 9: records of nine bytes and the flag.
  const platform::dbf::layout l(
      {{"kol", field_type::numeric, 8, 2, 1}, {"datum", field_type::date, 8, 0, 9}}, 17,
      platform::codepage::cp1250(), platform::dbf::dialect::vfp);
  // The year carries three outcomes, because a blank date is a valid empty one and not an error,
  // just as a blank number reads as zero. The last row pairs a good number with a month 13: each
  // field is judged on its own, and one bad field does not spoil the other.
  struct row {
    const char* kol_bytes;    // 8 bytes
    const char* datum_bytes;  // 8 bytes
    const char* kol;          // nullptr: refused
    int y, m, d;              // y 0: empty; -1: refused
  } rows[] = {
      {"   12.50", "20260305", "12.50", 2026, 3, 5}, {"        ", "        ", "0", 0, 0, 0},
      {"   1O.50", "20260231", nullptr, -1, 0, 0},   {"********", "2026 305", nullptr, -1, 0, 0},
      {"      -3", "20251301", "-3", -1, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.kol_bytes) + "|" + r.datum_bytes);
    // The leading blank is the record's flag byte. It puts kol at offset 1 and datum at offset 9,
    // as the layout states, and makes 1 + 8 + 8 = 17 bytes.
    const std::string bytes = std::string(" ") + r.kol_bytes + r.datum_bytes;
    // The view below gets a bare pointer and no length, so a row of the wrong width has to stop
    // the test before the fields are read.
    ASSERT_EQ(bytes.size(), 17u);
    // The 12 is the record number that the messages show as "zapis 12".
    const platform::dbf::record_view v(&l, bytes.data(), 12);
    auto kol = strict::table_number(v, 0, "promet.dbf");
    if (r.kol) {
      ASSERT_TRUE(kol.ok()) << kol.error().describe();
      EXPECT_EQ(*kol, dec(r.kol));
    } else {
      ASSERT_FALSE(kol.ok());
      EXPECT_EQ(kol.error().message().rfind("Polje kol (zapis 12) tablice promet.dbf: „", 0), 0u)
          << kol.error().message();
    }
    auto day = strict::table_day(v, 1, "promet.dbf", true);
    if (r.y < 0) {
      ASSERT_FALSE(day.ok());
      EXPECT_NE(day.error().message().find("nije ispravan datum"), std::string::npos);
    } else {
      ASSERT_TRUE(day.ok()) << day.error().describe();
      EXPECT_EQ(day->empty(), r.y == 0);
      if (r.y) {
        EXPECT_EQ(*day, *platform::date::from_ymd(r.y, r.m, r.d));
      }
      // The same field read again with empty not allowed: the blank date is now refused, while a
      // real day is still taken.
      EXPECT_EQ(strict::table_day(v, 1, "promet.dbf", false).ok(), r.y != 0);
    }
  }
}

}  // namespace

namespace {

TEST(OutsideFile, ReadWholeUpToItsBound) {
  testing_support::temp_dir dir;
  const std::string path = dir.file("izvod.txt");
  ASSERT_TRUE(platform::default_env().write_file_atomic(path, std::string(1000, 'x')).ok());
  // The bound is inclusive: 1000 bytes pass with a bound of 1000 and fail with 999. The refusal
  // names the file without its folder.
  auto whole = platform::read_outside_file(platform::default_env(), path, 1000);
  ASSERT_TRUE(whole.ok()) << whole.error().describe();
  EXPECT_EQ(whole->size(), 1000u);
  auto big = platform::read_outside_file(platform::default_env(), path, 999);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(big.error().message(), "Datoteka izvod.txt je prevelika: ima više od 999 bajtova.");
  EXPECT_FALSE(platform::read_outside_file(platform::default_env(), dir.file("nema.txt")).ok());
  // A megabyte is counted here as 1048576 bytes, so 64 shifted left by 20 bits gives a round 64.
  EXPECT_EQ(platform::size_text(uint64_t{64} << 20), "64 MB");
}

}  // namespace
