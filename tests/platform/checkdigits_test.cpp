/*
 * Pins the check-digit rules for the OIB and for Croatian account numbers with tables of inputs
 * and expected results. In both areas one function computes the digits and another judges a
 * finished number, and the tests hold the two against each other, down to building an IBAN and
 * validating it. Input that cannot be used comes back as an error with a message, as false or as
 * an empty string, depending on the function.
 */
#include "platform/checkdigits.h"

#include <gtest/gtest.h>

namespace {

TEST(kboib, check_digit_and_refusals) {
  // The digit is worked out from the first ten digits. For 10000000000 the running value starts at
  // 10 and goes 2, 4, 8, 5, 10, 9, 7, 3, 6, 1. The row with a leading blank has twelve characters
  // and still gets the message about digits, so that check comes before the one for length.
  struct row {
    const char* oib;
    int digit;  // -1: refused
    const char* message;
  } rows[] = {
      {"69435151530", 0, ""},
      {"1234567890"
       "3",
       3, ""},
      // The last running value is 1: 11 - 1 = 10 is written 0.
      {"10000000000", 0, ""},
      // Trailing blanks pass; the eleventh digit itself is not compared here.
      {"12345678901 ", 3, ""},
      {" 12345678903", -1, "OIB mora sadržavati isključivo brojke:  12345678903"},
      {"1234567890A", -1, "OIB mora sadržavati isključivo brojke: 1234567890A"},
      {"1234567890", -1, "OIB mora imati 11 brojki: 1234567890"},
      {"", -1, "OIB mora imati 11 brojki: "},
      {"123456789012", -1, "OIB mora imati 11 brojki: 123456789012"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.oib);
    auto got = platform::kboib(r.oib);
    if (r.digit < 0) {
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.error().kind(), platform::error_kind::invalid_input);
      EXPECT_EQ(got.error().message(), r.message);
    } else {
      ASSERT_TRUE(got.ok()) << got.error().describe();
      EXPECT_EQ(*got, r.digit);
    }
  }
}

TEST(kboib, oib_valid_compares_the_last_digit) {
  // A number that kboib refuses, such as one that is too short, is simply false here. Blanks are
  // accepted behind the number but not in front of it.
  struct row {
    const char* oib;
    bool valid;
  } rows[] = {
      {"69435151530", true},  {"69435151531", false}, {"12345678903", true}, {"12345678904", false},
      {"69435151530 ", true}, {" 6943515153", false}, {"6943515153", false}, {"6943515153X", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.oib);
    EXPECT_EQ(platform::oib_valid(r.oib), r.valid);
  }
}

TEST(zriban, check_digits_of_domestic_accounts) {
  // The dash and outer blanks do not change the result. The digits are 98 less the remainder by 97
  // of the account followed by HR00, with H as 17 and R as 27. For the empty account that is
  // 172700, remainder 40, hence 58. Results below ten keep two places, as in "04".
  struct row {
    const char* account;
    const char* digits;
  } rows[] = {
      {"1234567-1234567890", "35"},
      {"12345671234567890", "35"},
      {"  1234567-1234567890 ", "35"},
      // Real accounts: the national bank's and a ministry's.
      {"1001005-1863000160", "12"},
      {"1001005-1563100472", "84"},
      // A leading zero is kept.
      {"2360000-0000000007", "04"},
      // Nothing but "HR00": the check digits of the empty account.
      {"", "58"},
      // A finished IBAN comes back as it is, trimmed.
      {" HR3512345671234567890 ", "HR3512345671234567890"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.account);
    EXPECT_EQ(platform::zriban(r.account), r.digits);
  }
}

TEST(zriban, non_digits_count_as_zero) {
  EXPECT_EQ(platform::zriban("1234567-123456789X"), platform::zriban("1234567-1234567890"));
}

TEST(hr_iban, builds_and_keeps) {
  // The bank code and the account are joined without the dash behind HR and the check digits; a
  // finished IBAN only loses its outer blanks.
  EXPECT_EQ(platform::hr_iban("1234567-1234567890"), "HR3512345671234567890");
  EXPECT_EQ(platform::hr_iban("1001005-1863000160"), "HR1210010051863000160");
  EXPECT_EQ(platform::hr_iban(" HR1210010051863000160"), "HR1210010051863000160");
}

TEST(iban_valid, real_and_broken_ibans) {
  // Foreign IBANs may contain letters, as the British one does, and have other lengths. The
  // stricter rule of digits only and 21 characters applies to those that begin with HR.
  struct row {
    const char* iban;
    bool valid;
  } rows[] = {
      {"HR1210010051863000160", true},
      {"HR8410010051563100472", true},
      {"HR3512345671234567890", true},
      {" HR1210010051863000160 ", true},
      {"DE89370400440532013000", true},
      {"GB82WEST12345698765432", true},
      // One digit changed, two digits swapped, check digits wrong.
      {"HR1210010051863000161", false},
      {"HR1210010051863001060", false},
      {"HR1310010051863000160", false},
      // Croatian IBANs are 21 characters of digits after the country.
      {"HR121001005186300016", false},
      {"HR12100100518630001600", false},
      {"HR12100100518630001A0", false},
      {"hr1210010051863000160", false},
      {"", false},
      {"HR", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.iban);
    EXPECT_EQ(platform::iban_valid(r.iban), r.valid);
  }
}

TEST(iban_valid, agrees_with_zriban) {
  for (const char* account : {"2340009-1110098294", "2484008-1100123456", "2360000-1101234567"}) {
    SCOPED_TRACE(account);
    EXPECT_TRUE(platform::iban_valid(platform::hr_iban(account)));
  }
}

TEST(sbanktobic, table_lookup) {
  EXPECT_EQ(platform::sbanktobic(" 2340009 "), "PBZGHR2X");
  EXPECT_EQ(platform::sbanktobic("2360000"), "ZABAHR2X");
  EXPECT_EQ(platform::sbanktobic("1001005"), "NBHRHR2D");
  // A bank code that the table lacks gives an empty string and not an error, so callers have to
  // check for it.
  EXPECT_EQ(platform::sbanktobic("2340008"), "");
  EXPECT_EQ(platform::sbanktobic(""), "");
}

}  // namespace
