/*
 * Checks a decimal value type that holds a 128-bit count of units and a scale, the number of
 * decimals in that count, from reading text through arithmetic to output. Many tests walk a table
 * of rows, build operands from text with num and compare the resulting text. Text shows the scale
 * as well as the value, which equality does not: 1.5 equals 1.50. Two outcomes of bad input are
 * kept apart: parsing, division and field writing report an error, while operators and conversions
 * into a decimal yield an overflow value that carries a sign and persists through later
 * arithmetic.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

// A text that does not parse records a failure and the test goes on with a default decimal. The
// fatal ASSERT macros are not possible here, because they return without a value.
decimal num(std::string_view text) {
  auto r = decimal::parse(text);
  EXPECT_TRUE(r.ok()) << text << ": " << r.error().describe();
  return r.value_or(decimal());
}

// The complement of zero is 2^128 - 1, and shifting it right once gives 2^127 - 1. The shift has
// to happen while the value is unsigned, so that a zero bit enters at the top.
__int128 i128_max() { return static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1); }

// The scale is the number of digits typed after the mark, which may be a point or a comma. So
// -0,05 is -5 units at scale 2, and 0.00 keeps scale 2 although its value is zero.
TEST(decimal, parses_typed_and_stored_forms) {
  struct row {
    const char* text;
    int64_t units;
    int scale;
  };
  const std::vector<row> rows = {
      {"1234.5", 12345, 1},
      {"-0,05", -5, 2},
      {".5", 5, 1},
      {"7.", 7, 0},
      {"  +12  ", 12, 0},
      {"\t3,10 ", 310, 2},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"0.00", 0, 2},
      {"000123.4500", 1234500, 4},
      {"-.75", -75, 2},
      // Zeros past the last decimal a value can keep are dropped, not refused.
      {"1.50000000000000000000000", 1500000000000000000, 18},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    auto d = decimal::parse(r.text);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    // The narrowing loses nothing: the largest row is 1.5 * 10^18 units, below the 64-bit limit of
    // about 9.2 * 10^18.
    EXPECT_EQ(static_cast<int64_t>(d->units()), r.units);
    EXPECT_EQ(d->scale(), r.scale);
  }
}

// 2^127 is about 1.7 * 10^38, so every count of 38 digits fits and not every one of 39. The second
// number spends its 38 digits as 20 before the point and 18 after it, which is also the largest
// scale.
TEST(decimal, parses_the_widest_numbers_exactly) {
  auto big = decimal::parse("99999999999999999999999999999999999999");  // 38 digits
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big->to_string(), "99999999999999999999999999999999999999");
  auto fine = decimal::parse("-12345678901234567890.123456789012345678");
  ASSERT_TRUE(fine.ok());
  EXPECT_EQ(fine->to_string(), "-12345678901234567890.123456789012345678");
  EXPECT_EQ(fine->scale(), 18);
}

// The whole text has to be one number: after the surrounding blanks are passed over, nothing may
// be left at either end, and neither grouping nor an exponent is understood.
TEST(decimal, refuses_what_is_not_a_number) {
  const std::vector<const char*> rows = {
      "",
      "   ",
      "abc",
      "1.2.3",
      "1,2.3",
      "1 000",
      "1e5",
      "-",
      ".",
      "+-1",
      "--1",
      "12-",
      "- 5",
      "0x10",
      "1.5x",
      "١٢",                                       // Arabic-Indic digits are not ours
      "1.0000000000000000001",                    // 19 significant decimals
      "999999999999999999999999999999999999999",  // 39 digits
  };
  for (const char* text : rows) {
    SCOPED_TRACE(text);
    auto d = decimal::parse(text);
    ASSERT_FALSE(d.ok()) << d->to_string();
    EXPECT_EQ(d.error().kind(), error_kind::invalid_input);
    EXPECT_FALSE(d.error().message().empty());
  }
}

// A field differs from typed text in what emptiness means: blanks, NUL bytes or no characters at
// all read as zero here, while parse refuses an empty or blank text. Asterisks and other marks
// still give no value.
TEST(decimal, reads_table_fields) {
  using namespace std::string_literals;
  struct row {
    std::string field;
    std::optional<std::string> value;  // to_string(), nothing for "not a number"
  };
  // The s suffix keeps the NUL bytes. A plain literal would end at its first NUL on conversion to
  // std::string, and the row of four NULs would turn into a second empty row.
  const std::vector<row> rows = {
      {"          ", "0"},          {"", "0"},
      {"\0\0\0\0"s, "0"},           {"    -12.50", "-12.50"},
      {"12.5      ", "12.5"},       {"  1.5\0\0"s, "1.5"},
      {"       .25", "0.25"},       {"**********", std::nullopt},
      {"  ****.**", std::nullopt},  {"     1*.00", std::nullopt},
      {"    1 2.00", std::nullopt}, {"    12.0-", std::nullopt},
      {"   abc    ", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("[" + r.field + "]");
    auto d = decimal::parse_field(r.field);
    ASSERT_EQ(d.has_value(), r.value.has_value());
    // The assertion above has shown that both sides hold a value or neither does, so testing one
    // is enough before reading both.
    if (d) {
      EXPECT_EQ(d->to_string(), *r.value);
    }
  }
}

// Rounding looks at the size and not the sign: -0.005 at 2 places is half a unit and becomes
// -0.01, while truncating goes toward zero and gives 0.00. Asking for more places than the value
// has pads it with zeros.
TEST(decimal, rounds_half_away_from_zero) {
  struct row {
    const char* value;
    int places;
    const char* rounded;
    const char* truncated;
  };
  const std::vector<row> rows = {
      {"0.205", 2, "0.21", "0.20"},
      {"-0.005", 2, "-0.01", "0.00"},
      {"0.204999", 2, "0.20", "0.20"},
      {"-0.015", 2, "-0.02", "-0.01"},
      {"-1.239", 2, "-1.24", "-1.23"},
      {"2.5", 0, "3", "2"},
      {"-2.5", 0, "-3", "-2"},
      {"0.004", 2, "0.00", "0.00"},
      {"-0.004", 2, "0.00", "0.00"},  // no negative zero
      {"999.995", 2, "1000.00", "999.99"},
      {"1.5", 3, "1.500", "1.500"},
      {"7", 2, "7.00", "7.00"},
      {"0.000000000000000005", 17, "0.00000000000000001", "0.00000000000000000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.value) + " at " + std::to_string(r.places));
    EXPECT_EQ(num(r.value).rounded(r.places).to_string(), r.rounded);
    EXPECT_EQ(num(r.value).truncated(r.places).to_string(), r.truncated);
    // Writing with a number of places rounds in the same way as rounded and does not cut digits
    // off.
    EXPECT_EQ(num(r.value).to_string(r.places), r.rounded);
  }
}

// The scale stops at zero, so the zeros of 100 stay: they belong to the whole part.
TEST(decimal, normalized_drops_trailing_zeros_only) {
  EXPECT_EQ(num("1.500").normalized().to_string(), "1.5");
  EXPECT_EQ(num("0.000").normalized().to_string(), "0");
  EXPECT_EQ(num("100").normalized().to_string(), "100");
  EXPECT_EQ(num("-2.010").normalized().to_string(), "-2.01");
}

// 0.10 has no exact binary form, so a sum kept in a double would drift. Here each step adds 10
// units to a count at scale 2, and a million steps make 10000000 units, which is 100000.00.
TEST(decimal, million_additions_of_ten_lipa_are_exact) {
  decimal sum = decimal::from_units(0, 2);
  const decimal ten = num("0.10");
  for (int i = 0; i < 1000000; ++i) sum += ten;
  EXPECT_EQ(sum, num("100000.00"));
  EXPECT_EQ(sum.to_string(), "100000.00");
  EXPECT_EQ(sum.scale(), 2);
}

// A sum takes the larger scale, even when it cancels to 0.00. In the first wide case, 1.8 * 10^20
// at 18 decimals would need 1.8 * 10^38 units, over the limit near 1.7 * 10^38, but the sum needs
// only about 8 * 10^37. In the second, 10^21 leaves room for 17 decimals and not 18.
TEST(decimal, adds_and_subtracts_across_scales) {
  EXPECT_EQ((num("1.5") + num("2.25")).to_string(), "3.75");
  EXPECT_EQ((num("1") - num("0.001")).to_string(), "0.999");
  EXPECT_EQ((num("-5.5") + num("5.50")).to_string(), "0.00");
  EXPECT_EQ((-num("1.5")).to_string(), "-1.5");
  // The operands do not fit side by side at 18 decimals, the exact sum does.
  EXPECT_EQ(
      (num("180000000000000000000") + num("-99999999999999999999.999999999999999999")).to_string(),
      "80000000000000000000.000000000000000001");
  // The exact sum fits once its trailing zero decimals are dropped.
  EXPECT_EQ((num("1000000000000000000000") + num("0.500000000000000000")).to_string(),
            "1000000000000000000000.50000000000000000");
}

// The scales of the factors add up, to at most 18. With 9 and 10 decimals, 1 * 15 units is 15 at
// scale 19, which rounds to 2 at scale 18. For 10^22 times 1 with 18 decimals the units reach
// 10^40, so trailing zeros go until 16 decimals are left.
TEST(decimal, multiplies_exactly_and_caps_the_scale) {
  struct row {
    const char* a;
    const char* b;
    const char* product;
  };
  const std::vector<row> rows = {
      {"33.33", "3", "99.99"},
      {"1.5", "1.5", "2.25"},
      {"-0.25", "4", "-1.00"},
      {"12.34", "0", "0.00"},
      // 19 decimals are rounded back to 18, half away from zero.
      {"0.000000001", "0.0000000015", "0.000000000000000002"},
      {"-0.000000001", "0.0000000015", "-0.000000000000000002"},
      {"0.000000001", "0.0000000014", "0.000000000000000001"},
      // The product of the units needs more than 128 bits; the value does not.
      {"10000000000000000000000", "1.000000000000000000",
       "10000000000000000000000.0000000000000000"},
      {"123456789012345678.9", "0.000000000000000001", "0.123456789012345679"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " * " + r.b);
    EXPECT_EQ((num(r.a) * num(r.b)).to_string(), r.product);
  }
}

// The caller's places set the scale of the quotient, whatever the operands have. 1 / 8 at 2 places
// is 12.5 hundredths, and the half goes away from zero to 0.13, or to -0.13 for -1 / 8.
TEST(decimal, divides_at_the_places_asked) {
  struct row {
    const char* a;
    const char* b;
    int places;
    const char* quotient;
  };
  const std::vector<row> rows = {
      {"100.00", "3", 2, "33.33"},
      {"2", "3", 2, "0.67"},
      {"-2", "3", 2, "-0.67"},
      {"2", "-3", 2, "-0.67"},
      {"1", "8", 2, "0.13"},
      {"-1", "8", 2, "-0.13"},
      {"10", "0.25", 0, "40"},
      {"1", "3", 18, "0.333333333333333333"},
      {"0.000000000000000001", "1000000000000000000", 2, "0.00"},
      {"99999999999999999999.99", "0.000000000000000001", 0,
       "99999999999999999999990000000000000000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " / " + r.b);
    auto q = decimal::divide(num(r.a), num(r.b), r.places);
    ASSERT_TRUE(q.ok()) << q.error().describe();
    EXPECT_EQ(q->to_string(), r.quotient);
  }
}

TEST(decimal, refuses_division_by_zero_and_oversized_quotients) {
  for (const char* zero : {"0", "0.00", "-0"}) {
    SCOPED_TRACE(zero);
    auto q = decimal::divide(num("5"), num(zero), 2);
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error().kind(), error_kind::invalid_input);
  }
  // The quotient would be near 10^56, far beyond 128 bits, and is reported as an error instead of
  // an overflow value.
  auto huge = decimal::divide(num("99999999999999999999999999999999999999"),
                              num("0.000000000000000001"), 2);
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().kind(), error_kind::invalid_input);
}

TEST(decimal, compares_by_value_across_scales) {
  struct row {
    const char* a;
    const char* b;
    int order;  // sign of a <=> b
  };
  const std::vector<row> rows = {
      {"1.5", "1.50", 0},
      {"0", "0.000", 0},
      {"-0.00", "0", 0},
      {"1.5", "1.51", -1},
      {"-1.5", "-1.51", 1},
      {"-0.1", "0", -1},
      {"1", "0.999999999999999999", 1},
      {"-1", "-0.999999999999999999", -1},
      // Too far apart to align in 128 bits.
      {"1000000000000000000000", "0.000000000000000001", 1},
      {"-1000000000000000000000", "-0.000000000000000001", -1},
      {"-1000000000000000000000", "0.000000000000000001", -1},
      {"1000000000000000000000.000000000000000", "1000000000000000000000", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
    decimal a = num(r.a), b = num(r.b);
    auto c = a <=> b;
    // The sign of the ordering is turned into -1, 0 or 1 so that it can be compared with the row
    // and printed on failure.
    EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), r.order);
    EXPECT_EQ(a == b, r.order == 0);
    // Swapping the operands has to reverse the order, so each row also tests the mirrored pair.
    auto back = b <=> a;
    EXPECT_EQ(back < 0 ? -1 : (back > 0 ? 1 : 0), -r.order);
  }
}

// Rounding comes before grouping, since it can add a digit: 999.999 becomes 1000.00 and only then
// 1.000,00. A thousands mark of 0 turns grouping off, and no mark follows the minus sign in
// -123.456.
TEST(decimal, formats_for_the_user) {
  struct row {
    const char* value;
    int places;
    char mark;
    char thousands;
    const char* text;
  };
  const std::vector<row> rows = {
      {"1234567.891", 2, ',', '.', "1.234.567,89"},
      {"-1234.5", 2, ',', '.', "-1.234,50"},
      {"0", 2, ',', '.', "0,00"},
      {"-0.25", 2, ',', '.', "-0,25"},
      {"999.999", 2, ',', '.', "1.000,00"},
      {"123", 0, ',', '.', "123"},
      {"-123456", 0, ',', '.', "-123.456"},
      {"1234567.891", 2, ',', 0, "1234567,89"},
      {"12.5", 3, ',', '.', "12,500"},
      {"-123456.5", 3, '.', ',', "-123,456.500"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(num(r.value).format(r.places, r.mark, r.thousands), r.text);
  }
  EXPECT_EQ(decimal::from_units(0, 2).to_string(), "0.00");
  EXPECT_EQ(decimal::from_units(-5, 3).to_string(), "-0.005");
  EXPECT_EQ(decimal(-42).to_string(), "-42");
}

TEST(decimal, writes_every_count_of_digits) {
  // Digits are written two at a time below 64 bits and one at a time above:
  // every length from one digit to 38, on both sides of a power of ten,
  // whole and with decimals, with and without thousands.
  for (size_t k = 1; k <= 38; ++k) {
    const std::string nines(k, '9');
    const std::string power = "1" + std::string(k - 1, '0');
    // One digit needs its own case: k - 2 would wrap around to a huge size_t and the string
    // constructor would throw.
    const std::string ends_in_one = k == 1 ? "1" : "1" + std::string(k - 2, '0') + "1";
    for (const std::string& digits : {nines, power, ends_in_one}) {
      SCOPED_TRACE(digits);
      EXPECT_EQ(num(digits).to_string(), digits);
      EXPECT_EQ(num("-" + digits).to_string(), "-" + digits);
      // At least one digit has to stand before the point, because two digits would give a text
      // such as .99, which is written back as 0.99.
      if (k > 2) {
        const std::string cents = digits.substr(0, k - 2) + "." + digits.substr(k - 2);
        EXPECT_EQ(num(cents).to_string(2), cents);
      }
      std::string grouped;
      for (size_t i = 0; i < k; ++i) {
        // k - i digits are still to come, and a mark belongs wherever that is a multiple of three.
        // For k = 4 it falls before the second digit, as in 9.999; i > 0 keeps it from leading
        // when k is 3.
        if (i > 0 && (k - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
      }
      EXPECT_EQ(num(digits).format(0, ',', '.'), grouped);
    }
  }
}

// The width counts the sign and the point, and shorter numbers are filled with blanks on the left.
// A lone zero before the point is given up when space is short: 0.5 is 0.50 in four characters and
// .50 in three. A number that still does not fit is refused and never cut.
TEST(decimal, writes_table_fields_or_refuses) {
  struct row {
    const char* value;
    int width, decimals;
    std::optional<std::string> field;
  };
  const std::vector<row> rows = {
      {"12.5", 10, 2, "     12.50"},  {"-12.5", 6, 2, "-12.50"},
      {"12.345", 8, 2, "   12.35"},   {"0", 5, 0, "    0"},
      {"0.5", 3, 2, ".50"},           {"-0.5", 4, 2, "-.50"},
      {"0.5", 4, 2, "0.50"},          {"1234.5", 6, 2, std::nullopt},
      {"99.995", 5, 2, std::nullopt},  // rounds up to 100.00
      {"-1", 1, 0, std::nullopt},     {"1", 0, 0, std::nullopt},
      {"1", 5, -1, std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.value) + " N(" + std::to_string(r.width) + "," +
                 std::to_string(r.decimals) + ")");
    auto f = num(r.value).to_field(r.width, r.decimals);
    ASSERT_EQ(f.ok(), r.field.has_value()) << (f.ok() ? *f : f.error().describe());
    if (f.ok()) {
      EXPECT_EQ(*f, *r.field);
      // What was written has to read back as the rounded value. An optional equals a plain value
      // only if it holds one, so a field that cannot be read fails here too.
      EXPECT_EQ(decimal::parse_field(*f), num(r.value).rounded(r.decimals));
    } else {
      EXPECT_EQ(f.error().kind(), error_kind::invalid_input);
    }
  }
}

// Only values without a fraction convert: 12.00 does despite its scale, and 12.5 gives nothing
// instead of being rounded. The last two rows sit at the 64-bit edge, where -2^63 fits and 2^63
// does not.
TEST(decimal, converts_to_whole_numbers) {
  EXPECT_EQ(num("12.00").to_int64(), 12);
  EXPECT_EQ(num("-7").to_int64(), -7);
  EXPECT_EQ(num("12.5").to_int64(), std::nullopt);
  EXPECT_EQ(num("-9223372036854775808").to_int64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(num("9223372036854775808").to_int64(), std::nullopt);
}

TEST(decimal, converts_to_and_from_double) {
  // The comparison is exact, so the conversion must reach the very double the compiler picks for
  // the same literal.
  EXPECT_EQ(num("0.1").to_double(), 0.1);
  EXPECT_EQ(num("-123.45").to_double(), -123.45);
  EXPECT_EQ(num("12345678901234567890.5").to_double(), 12345678901234567890.5);

  struct row {
    double value;
    int places;
    const char* text;
  };
  // The exact binary value is rounded, not its short decimal text. That shows in 0.1 at 18 places,
  // where the stored double is slightly above a tenth and ends in 6.
  const std::vector<row> rows = {
      {0.1, 2, "0.10"},
      // The double nearest 2.675 lies just below it, so it rounds down.
      {2.675, 2, "2.67"},
      {1.005, 2, "1.00"},
      {0.125, 2, "0.13"},  // exactly half
      {-0.125, 2, "-0.13"},
      {0.5, 0, "1"},
      {-0.0, 2, "0.00"},
      {123456789.125, 2, "123456789.13"},
      {1e20, 2, "100000000000000000000.00"},
      {5e-324, 18, "0.000000000000000000"},
      {0.1, 18, "0.100000000000000006"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(decimal::from_double(r.value, r.places).to_string(), r.text);
  }
  // Rounding in two steps recovers the typed number: 3 places give 2.675 exactly, and its half
  // then rounds up to 2.68.
  EXPECT_EQ(decimal::from_double(2.675, 3).rounded(2).to_string(), "2.68");
  EXPECT_TRUE(decimal::from_double(std::nan(""), 2).overflowed());
  EXPECT_TRUE(decimal::from_double(-HUGE_VAL, 2).overflowed());
  EXPECT_EQ(decimal::from_double(-HUGE_VAL, 2).sign(), -1);
  EXPECT_TRUE(decimal::from_double(1e300, 2).overflowed());
}

// Units at a scale: a scale in range is kept, a larger one rounded to the
// most decimals a value keeps, a negative one multiplies; the most negative
// 128-bit count, which has no positive twin, and a product too large are
// the overflow value.
TEST(decimal, takes_units_at_any_scale) {
  // Written as a subtraction because 2^127 itself does not fit, so the value cannot be formed by
  // negating a positive one.
  const __int128 lowest = -i128_max() - 1;
  struct row {
    __int128 units;
    int scale;
    const char* text;  // nullptr: the overflow value
    int sign;
  } rows[] = {
      {12345, 2, "123.45", 1},
      {-5, 3, "-0.005", -1},
      {7, 0, "7", 1},
      {1, 18, "0.000000000000000001", 1},
      {15, 19, "0.000000000000000002", 1},
      {-15, 19, "-0.000000000000000002", -1},
      {4, 40, "0.000000000000000000", 0},
      {12, -2, "1200", 1},
      {0, -3, "0", 0},
      {lowest, 2, nullptr, -1},
      {lowest, 0, nullptr, -1},
      {lowest, 20, nullptr, -1},
      {i128_max(), -1, nullptr, 1},
  };
  for (const auto& r : rows) {
    // A std::string must not be built from a null pointer, so overflow rows are traced under the
    // text an overflow value prints.
    SCOPED_TRACE(std::string(r.text ? r.text : "***") + " at " + std::to_string(r.scale));
    const decimal d = decimal::from_units(r.units, r.scale);
    EXPECT_EQ(d.sign(), r.sign);
    if (!r.text) {
      EXPECT_TRUE(d.overflowed());
      // An overflow row has only a sign to check; there is no text to compare.
      continue;
    }
    EXPECT_FALSE(d.overflowed());
    EXPECT_EQ(d.to_string(), r.text);
  }
  // The largest count at a scale in range is a number, not the overflow.
  EXPECT_FALSE(decimal::from_units(-i128_max(), 0).overflowed());
  EXPECT_EQ(decimal::from_units(-i128_max(), 0), -decimal::from_units(i128_max(), 0));
}

TEST(decimal, overflow_is_never_a_wrong_number) {
  const decimal top = decimal::from_units(i128_max(), 0);
  const decimal over = top * decimal(10);
  ASSERT_TRUE(over.overflowed());
  EXPECT_EQ(over.sign(), 1);
  EXPECT_FALSE(over.is_zero());
  // An overflow value equals nothing, itself included, much like NaN, since its true amount is not
  // known. It still orders by sign beyond every number, as the comparison with top shows.
  EXPECT_FALSE(over == over);
  EXPECT_FALSE(over == top);
  EXPECT_TRUE(over > top);
  EXPECT_EQ(over.to_string(), "***");
  EXPECT_EQ(over.format(2, ',', '.'), "***");
  EXPECT_FALSE(over.to_field(20, 2).ok());
  EXPECT_FALSE(decimal::divide(over, decimal(2), 2).ok());
  EXPECT_EQ(over.to_int64(), std::nullopt);
  EXPECT_EQ(over.to_double(), HUGE_VAL);

  // It stays through further arithmetic, whatever is added.
  EXPECT_TRUE((over - top).overflowed());
  // Even a factor of zero does not bring back a number, because a plain 0 would hide the earlier
  // overflow.
  EXPECT_TRUE((over * decimal(0)).overflowed());
  EXPECT_TRUE(over.rounded(2).overflowed());

  const decimal under = -top - decimal(10);
  ASSERT_TRUE(under.overflowed());
  EXPECT_EQ(under.sign(), -1);
  EXPECT_TRUE(under < -top);
  EXPECT_TRUE((-under).overflowed());
  EXPECT_EQ((-under).sign(), 1);
  // Overflows of opposite sign leave no direction to report, so the sum converts to NaN and not to
  // an infinity.
  EXPECT_TRUE(std::isnan((over + under).to_double()));

  // Just inside the range nothing overflows.
  EXPECT_FALSE((top - decimal(1) + decimal(1)).overflowed());
  EXPECT_TRUE((top + decimal(1)).overflowed());
  // Scaling up past the range on rounding keeps the value instead.
  EXPECT_EQ(top.rounded(2), top);
}

// The fraction is cut toward zero, so -2.99 gives -2. small_whole looks at the whole part after
// that cut: 999.5 still gives 999, while 1000 and -1000 yield the fallback.
TEST(decimal, whole_parts_as_settings_are_read) {
  struct row {
    const char* in;
    int64_t whole;
    int small;  // otherwise 9
  };
  const row rows[] = {
      {"0", 0, 0},         {"2", 2, 2},          {"2.99", 2, 2},
      {"-2.99", -2, -2},   {"999.5", 999, 999},  {"1000", 1000, 9},
      {"-1000", -1000, 9}, {"-999", -999, -999}, {"123456789012345678", 123456789012345678, 9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(whole_part(num(r.in)), r.whole);
    EXPECT_EQ(small_whole(num(r.in), 9), r.small);
  }
  // Beyond 64 bits only the fallback is left.
  const decimal huge = num("99999999999999999999999");
  // Without a second argument the fallback is 0, which looks the same as a real zero. A caller
  // that must tell them apart passes another value, as the next check does with -1.
  EXPECT_EQ(whole_part(huge), 0);
  EXPECT_EQ(whole_part(huge, -1), -1);
  EXPECT_EQ(small_whole(huge, 9), 9);
}

}  // namespace

}  // namespace platform
