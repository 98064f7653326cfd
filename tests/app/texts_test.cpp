/*
 * Checks the functions that turn numbers, dates, codes and errors into the text a user reads.
 * Nearly all of it is tables: a row holds an input and the exact expected text, blanks included,
 * because the results go into fixed columns and printed forms. The formatters that take one
 * decimal share the check helper, and the others loop over their own rows. Amounts are parsed from
 * text, so the cases at a rounding boundary are exact decimal values.
 */
#include "app/texts.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"

using platform::decimal;

namespace {

// Dereferences the parse result without a test, so it is meant only for literals that are valid
// numbers.
decimal num(const char* text) { return *decimal::parse(text); }

struct amount_row {
  const char* in;
  const char* out;
};

// Takes a plain function pointer, so any formatter with one decimal argument fits. The trace adds
// the input to a failure, which would otherwise show only the two texts.
void check(std::string (*f)(const decimal&), std::initializer_list<amount_row> rows) {
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(f(num(r.in)), r.out);
  }
}

// Rounding comes first, then grouping and the sign: 999.995 becomes 1000.00 and so gains a
// separator, and -0.004 becomes zero and loses its minus. 2.675 has to give 2,68; as a binary
// double it would lie just below the half and give 2,67.
TEST(zarez, two_decimals_grouped_and_rounded_half_away_from_zero) {
  check(app::zarez, {
                        {"0", "0,00"},
                        {"0.5", "0,50"},
                        {"12", "12,00"},
                        {"123", "123,00"},
                        {"1234.5", "1.234,50"},
                        {"-1234.5", "-1.234,50"},
                        {"1234567.891", "1.234.567,89"},
                        {"999999999999.99", "999.999.999.999,99"},
                        {"0.004", "0,00"},
                        {"-0.25", "-0,25"},
                        {"-123", "-123,00"},
                        // Halves go away from zero on the exact value.
                        {"0.005", "0,01"},
                        {"-0.005", "-0,01"},
                        {"2.675", "2,68"},
                        {"1.0049999", "1,00"},
                        {"999.995", "1.000,00"},
                        {"-999999.995", "-1.000.000,00"},
                        // A value that rounds to zero carries no minus.
                        {"-0.004", "0,00"},
                        // Past the 15 characters of a report column: still
                        // the whole amount, never cut.
                        {"1234567890123.45", "1.234.567.890.123,45"},
                        {"-123456789012.5", "-123.456.789.012,50"},
                    });
}

TEST(zarez, overflow_value_is_starred_not_a_number) {
  // Both factors are close to 10 to the 20th, so the product needs about forty digits. That is
  // more than the type holds, and it sets the overflow flag instead of giving a wrong number.
  decimal huge = *decimal::parse("99999999999999999999") * *decimal::parse("99999999999999999999");
  ASSERT_TRUE(huge.overflowed());
  EXPECT_EQ(app::zarez(huge), "***");
  EXPECT_EQ(app::zarez0(huge), "***");
}

TEST(zarez1, one_decimal_grouped_blank_when_it_rounds_to_zero) {
  check(app::zarez1, {
                         {"0", " "},
                         {"0.04", " "},
                         {"-0.049", " "},
                         {"0.05", "0,1"},
                         {"-50", "-50,0"},
                         {"104.25", "104,3"},
                         {"-104.25", "-104,3"},
                         {"99.96", "100,0"},
                         {"12345.6", "12.345,6"},
                         {"1234567.891", "1.234.567,9"},
                     });
}

// Here the value is tested before rounding, the opposite of zarez1: 0.004 is not zero, so it
// prints as 0,00. The blank result is a run of spaces and not an empty text.
TEST(zarez00, only_an_exact_zero_is_blank) {
  check(app::zarez00, {
                          {"0", "          "},
                          {"0.00", "          "},
                          {"-0", "          "},
                          {"0.004", "0,00"},
                          {"-0.004", "0,00"},
                          {"0.005", "0,01"},
                          {"-1234.5", "-1.234,50"},
                          {"999999999999.99", "999.999.999.999,99"},
                      });
}

// The same rounding as zarez, one place further: -0.0005 becomes -0,001, while -0.0004 becomes
// zero and drops its sign. A zero is printed in full here, not left blank.
TEST(zarez3, three_decimals) {
  check(app::zarez3, {
                         {"0", "0,000"},
                         {"12.5", "12,500"},
                         {"98.7654", "98,765"},
                         {"98.7655", "98,766"},
                         {"-98.7655", "-98,766"},
                         {"1234.5", "1.234,500"},
                         {"-123.5", "-123,500"},
                         {"-123456.5", "-123.456,500"},
                         {"-0.0004", "0,000"},
                         {"-0.0005", "-0,001"},
                         {"99999999999.999", "99.999.999.999,999"},
                     });
}

TEST(zarez0, whole_units_blank_for_zero_plain_when_long) {
  check(app::zarez0, {
                         {"0", " "},
                         {"0.4", " "},
                         {"-0.25", " "},
                         {"-0.4999", " "},
                         {"0.5", "1"},
                         {"-0.5", "-1"},
                         {"999", "999"},
                         {"999.5", "1.000"},
                         {"1234.5", "1.235"},
                         {"-1234.5", "-1.235"},
                         {"-123", "-123"},
                         {"-1234", "-1.234"},
                         {"-123456", "-123.456"},
                         {"1234567", "1.234.567"},
                         {"123456789012", "123.456.789.012"},
                         // Thirteen characters or more, the minus counted.
                         {"-123456789012", "-123456789012"},
                         {"1234567890123", "1234567890123"},
                         {"-12345678901", "-12.345.678.901"},
                         {"123456789012.5", "123.456.789.013"},
                         {"999999999999.5", "1000000000000"},
                     });
}

// The number in a function's name is not its width. For 12345, matibroj3 gives the last two
// digits, 45, matibroj33 the last three, 345, and matibroj1 the last four, 2345. matibroj4 pads to
// four but never cuts, so it gives 12345.
TEST(matibroj, zero_padded_counters_keep_their_last_digits) {
  struct row {
    int64_t n;
    const char *m3, *m33, *m1, *m4;
  } rows[] = {
      {0, "00", "000", "0000", "0000"},          {7, "07", "007", "0007", "0007"},
      {12, "12", "012", "0012", "0012"},         {2026, "26", "026", "2026", "2026"},
      {12345, "45", "345", "2345", "12345"},     {999, "99", "999", "0999", "0999"},
      {1234567, "67", "567", "4567", "1234567"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(app::matibroj3(r.n), r.m3);
    EXPECT_EQ(app::matibroj33(r.n), r.m33);
    EXPECT_EQ(app::matibroj1(r.n), r.m1);
    EXPECT_EQ(app::matibroj4(r.n), r.m4);
  }
}

// The width is exact in both directions: 12345 at width 4 loses its first digit, at width 8 it
// gains three zeros. A width of zero or less gives an empty text.
TEST(matibroj, any_width) {
  struct row {
    int64_t n;
    int width;
    const char* out;
  } rows[] = {
      {7, 3, "007"}, {12345, 4, "2345"}, {7, 0, ""},      {12345, 0, ""},
      {7, -2, ""},   {7, 1, "7"},        {12345, 1, "5"}, {12345, 8, "00012345"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.n) + " width " + std::to_string(r.width));
    EXPECT_EQ(app::matibrojuni(r.n, r.width), r.out);
  }
}

TEST(dejttajm, fourteen_digits_day_first) {
  struct row {
    int y, mo, d, h, mi, s;
    const char* out;
  } rows[] = {
      {2026, 12, 21, 4, 35, 12, "21122026043512"},
      {2026, 1, 2, 0, 0, 0, "02012026000000"},
      {1999, 9, 9, 23, 59, 59, "09091999235959"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.out);
    // The 999 milliseconds show that fractions are dropped: rounding up would turn 23:59:59 into
    // the next day.
    platform::date_time at{*platform::date::from_ymd(r.y, r.mo, r.d), {r.h, r.mi, r.s, 999}};
    EXPECT_EQ(app::dejttajm(at), r.out);
  }
  // This form reads the clock, so the exact value cannot be known and only the length and the
  // digits are checked.
  std::string now = app::dejttajm(platform::default_env());
  EXPECT_EQ(now.size(), 14u);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
}

TEST(minus1, constant_sources) {
  EXPECT_EQ(app::minus1(), -1);
  EXPECT_EQ(app::minus1c(), "----------");
}

// The words are joined without blanks, and the hundredths follow as a second number with no word
// for the currency. A whole part that ends in a round ten from twenty up, a round hundred,
// thousand or million keeps a trailing blank, and a zero whole part is a single blank, hence
// "stodvadeset pedeset" for 120.50. The form of the thousands follows the last number word:
// jednatisuća, dvijetisuće, pettisuća, but jedanaesttisuća. The minus is dropped in words and kept
// only where the amount falls back to figures.
TEST(slovima, numbers_in_croatian_words) {
  check(app::slovima,
        {
            {"0", " "},
            {"3", "tri"},
            {"1", "jedan"},
            {"10", "deset"},
            {"11", "jedanaest"},
            {"14", "četrnaest"},
            {"19", "devetnaest"},
            {"20", "dvadeset "},
            {"21", "dvadesetjedan"},
            {"46", "četrdesetšest"},
            {"99", "devedesetdevet"},
            {"100", "sto "},
            {"110", "stodeset"},
            {"111", "stojedanaest"},
            {"200", "dvjesto "},
            {"600", "šesto "},
            {"999", "devetstodevedesetdevet"},
            {"1000", "jednatisuća "},
            {"1001", "jednatisućajedan"},
            {"2000", "dvijetisuće "},
            {"4000", "četiritisuće "},
            {"5000", "pettisuća "},
            {"10000", "desettisuća "},
            {"11000", "jedanaesttisuća "},
            {"20000", "dvadesettisuća "},
            {"21000", "dvadesetjednatisuća "},
            {"22000", "dvadesetdvijetisuće "},
            {"25000", "dvadesetpettisuća "},
            {"100000", "stotisuća "},
            {"110000", "stodesettisuća "},
            {"115000", "stopetnaesttisuća "},
            {"150000", "stopedesettisuća "},
            {"200000", "dvjestotisuća "},
            {"1000000", "milijun "},
            {"1000001", "milijunjedan"},
            {"2500000", "dvamilijunapetstotisuća "},
            {"5000000", "petmilijuna "},
            {"1234", "jednatisućadvjestotridesetčetiri"},
            {"1234.56", "jednatisućadvjestotridesetčetiripedesetšest"},
            {"120.50", "stodvadeset pedeset"},
            {"125.50", "stodvadesetpetpedeset"},
            {"0.50", " pedeset"},
            {"0.05", " pet"},
            {"0.10", " deset"},
            {"0.13", " trinaest"},
            {"0.99", " devedesetdevet"},
            {"7.01", "sedamjedan"},
            {"-25", "dvadesetpet"},
            {"-0.5", " pedeset"},
            {"-999999.99", "devetstodevedesetdevettisućadevetstodevedesetdevetdevedesetdevet"},
            {"9999999.99",
             "devetmilijunadevetstodevedesetdevettisućadevetstodevedesetdevetdevedesetdevet"},
            // Rounded to two decimals first, halves away from zero.
            {"20.005", "dvadeset jedan"},
            {"0.004", " "},
            {"0.995", "jedan"},
            // No words from ten million on: the amount in figures instead.
            {"10000000", "10.000.000,00"},
            {"9999999.995", "10.000.000,00"},
            {"-12345678.5", "-12.345.678,50"},
        });
}

// Croatian letters lose their marks, and blanks, control characters, dots, commas, quotes, slashes
// and asterisks are removed. Hyphen, underscore, ampersand and parentheses stay, as do other
// letters such as ü. With dots and slashes gone, "../../etc/passwd" cannot lead out of a folder.
// Input made up only of removed characters gives an empty name.
TEST(folder, safe_file_names) {
  struct row {
    const char* in;
    const char* out;
  } rows[] = {
      {"Žuta kuća d.o.o.", "Zutakucadoo"},
      {"Račun 12-2026/A", "Racun12-2026A"},
      {"   ", ""},
      {" . .. . ", ""},
      {"", ""},
      {"ŠĐČĆŽ šđčćž", "SDCCZsdccz"},
      {"a\"b'c,d.e/f*g\\h", "abcdefgh"},
      {"snake_case-99", "snake_case-99"},
      {"Müller & Söhne (Graz)", "Müller&Söhne(Graz)"},
      {"../../etc/passwd", "etcpasswd"},
      {"red\r\nnovi\tred", "rednovired"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(app::folder(r.in), r.out);
  }
}

// In the old seven-bit code the Croatian letters took the places of brackets, braces and a few
// other signs, so [ is read as Š and ~ as č. The replacement does not look at the context: a real
// bracket in a text would be changed as well. Letters that are already Croatian stay as they are,
// so mixed text is handled too.
TEST(nslova, old_seven_bit_letters_become_croatian) {
  struct row {
    std::string in;
    std::string out;
  } rows[] = {
      {"[kola", "Škola"},
      {"u~enik", "učenik"},
      {"]IRO ^UDNI \\UR\\A @ELJKO", "ĆIRO ČUDNI ĐURĐA ŽELJKO"},
      {"{ljiva }evap ~a| `aba", "šljiva ćevap čađ žaba"},
      {"Ivana Gunduli}a 12, Zagreb", "Ivana Gundulića 12, Zagreb"},
      {"obi\u010dan tekst", "obi\u010dan tekst"},
      {"", ""},
      // The ISO 8859-2 bytes, read as windows-1250 or left as bytes.
      {"\u00a9uma \u013eaba \u00aeIVA", "Šuma žaba ŽIVA"},
      {"\xa9uma \xbe"
       "aba \xae"
       "IVA",
       "Šuma žaba ŽIVA"},
      // Other characters, stray bytes included, pass unchanged.
      {"\xa8\u00e9", "\xa8\u00e9"},
  };
  // One input above is written in several pieces because a hex escape takes in all the hex digits
  // after it: \xbe followed directly by "aba" would be read as one oversized number.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(app::nslova(r.in), r.out);
  }
}

TEST(uuid, version_four_in_upper_case) {
  std::array<uint8_t, 16> bytes{};
  // The bytes run from F0 to FF, so each position shows in the text. Two of them are changed: byte
  // 6 goes from F6 to 46 for the version, and byte 8 from F8 to B8, because its top two bits must
  // be 10.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xF0 + i);
  EXPECT_EQ(app::uuid_text(bytes), "F0F1F2F3-F4F5-46F7-B8F9-FAFBFCFDFEFF");
  EXPECT_EQ(app::uuid_text({}), "00000000-0000-4000-8000-000000000000");

  // With random input only the form can be checked: the dashes, the fixed 4, and one of 8, 9, A or
  // B at position 19, which are the digits whose top two bits are 10. The set then shows that no
  // value came twice.
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    auto u = app::uuid();
    ASSERT_TRUE(u.ok()) << u.error().describe();
    ASSERT_EQ(u->size(), 36u);
    for (size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ((*u)[at], '-') << *u;
    EXPECT_EQ((*u)[14], '4') << *u;
    EXPECT_NE(std::string("89AB").find((*u)[19]), std::string::npos) << *u;
    EXPECT_EQ(u->find_first_not_of("0123456789ABCDEF-"), std::string::npos) << *u;
    seen.insert(*u);
  }
  EXPECT_EQ(seen.size(), 100u);
}

// The first argument selects the rule. 1 and 2 look at the status text, 3 at korsaldokur, 5 at
// korsaldokir, and the rest have a fixed colour. A deleted row is black before any of these rules
// applies.
TEST(dynbc, cell_colours) {
  const app::rgb white{255, 255, 255}, grey{222, 222, 222}, red{255, 0, 0}, black{0, 0, 0};
  // boja4 16777136: red 176, green 255, blue 255.
  const app::rgb boja4{176, 255, 255};
  struct row {
    const char* name;
    int n;
    app::dynbc_row r;
    int korsaldokur, korsaldokir;
    app::rgb colour;
  };
  // Row for rule 3. With korsaldokur 1 it is settled when aldo is zero, with 2 when svotaufa
  // equals placeno; an overpaid row is not equal and stays white.
  auto kur = [](const char* aldo, const char* svota, const char* placeno) {
    app::dynbc_row r;
    r.aldo = num(aldo);
    r.svotaufa = num(svota);
    r.placeno = num(placeno);
    return r;
  };
  // Row for rule 5, with the same two ways of judging. The balance is compared after rounding to
  // the cent: 0.004 counts as zero, while -0.005 becomes -0.01 and is still open.
  auto kir = [](const char* stanje, const char* svota, const char* placeno) {
    app::dynbc_row r;
    r.stanjeifa = num(stanje);
    r.svotaifa = num(svota);
    r.placeno = num(placeno);
    return r;
  };
  app::dynbc_row rejected;
  rejected.kojistaterac = "REJECTED 12.01.2026";
  app::dynbc_row accepted;
  accepted.kojistaterac = "ACCEPTED";
  // Built from a settled row, which would be grey, so black in rule 3 shows that deletion wins.
  // The deleted rejected row does the same against red.
  app::dynbc_row deleted = kur("0", "100", "100");
  deleted.deleted = true;
  app::dynbc_row deleted_rejected = rejected;
  deleted_rejected.deleted = true;
  app::dynbc_row lower_rejected;
  lower_rejected.kojistaterac = "rejected";

  row rows[] = {
      {"1 rejected", 1, rejected, 2, 2, red},
      {"1 accepted", 1, accepted, 2, 2, white},
      {"1 status case matters", 1, lower_rejected, 2, 2, white},
      {"2 rejected", 2, rejected, 2, 2, red},
      {"2 accepted", 2, accepted, 2, 2, boja4},
      {"3 korsaldokur 1 settled", 3, kur("0", "100", "0"), 1, 2, grey},
      {"3 korsaldokur 1 open", 3, kur("0.01", "100", "100"), 1, 2, white},
      {"3 korsaldokur 2 settled", 3, kur("5", "100.00", "100"), 2, 2, grey},
      {"3 korsaldokur 2 open", 3, kur("0", "100", "99.99"), 2, 2, white},
      {"3 korsaldokur 2 overpaid", 3, kur("0", "100", "100.01"), 2, 2, white},
      {"3 korsaldokur 3", 3, kur("0", "100", "100"), 3, 2, white},
      {"4", 4, app::dynbc_row{}, 2, 2, boja4},
      {"5 korsaldokir 1 settled to the cent", 5, kir("0.004", "100", "0"), 2, 1, grey},
      {"5 korsaldokir 1 open", 5, kir("-0.005", "100", "100"), 2, 1, white},
      {"5 korsaldokir 2 settled", 5, kir("3", "250", "250"), 2, 2, grey},
      {"5 korsaldokir 2 overpaid", 5, kir("0", "250", "251"), 2, 2, white},
      {"5 korsaldokir 0", 5, kir("0", "250", "250"), 2, 0, white},
      {"6", 6, app::dynbc_row{}, 2, 2, boja4},
      {"7", 7, app::dynbc_row{}, 2, 2, white},
      {"0", 0, app::dynbc_row{}, 2, 2, white},
      {"8", 8, rejected, 2, 2, white},
      {"deleted 1", 1, deleted, 2, 2, black},
      {"deleted 2 rejected", 2, deleted_rejected, 2, 2, black},
      {"deleted 3", 3, deleted, 2, 2, black},
      {"deleted 4", 4, deleted, 2, 2, black},
      {"deleted 7", 7, deleted, 2, 2, black},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Only the two switches are set; the colours come from the defaults of the settings.
    app::dynbc_settings s;
    s.korsaldokur = r.korsaldokur;
    s.korsaldokir = r.korsaldokir;
    EXPECT_EQ(app::dynbc(r.n, r.r, s), r.colour);
  }
}

TEST(dynbc, colour_numbers_hold_red_in_the_lowest_byte) {
  // In hexadecimal 10079487 is 99CCFF: the lowest byte FF is red 255, CC is green 204 and 99 is
  // blue 153. This is the reverse of the order used in web colours.
  EXPECT_EQ(app::colour_of(10079487), (app::rgb{255, 204, 153}));
  EXPECT_EQ(app::colour_of(4928), (app::rgb{64, 19, 0}));
  EXPECT_EQ(app::colour_of(0), (app::rgb{0, 0, 0}));
}

}  // namespace

// A number too large for its field, as the user reads it: in the words of
// the field; every other refusal keeps its own message.
TEST(u_rijecima, a_number_too_large_for_its_field_in_the_users_words) {
  testing_support::temp_dir dir;
  platform::dbf::table_def def;
  def.name = "fakture";
  // The width of a numeric field includes the decimal point. 11 with 3 decimals leaves seven
  // digits before the point, 11 with 2 leaves eight, and 8 with 2 leaves five, so the nine-digit
  // value below fits none of them.
  def.fields = {platform::dbf::numeric("kol", 11, 3), platform::dbf::numeric("cijena", 11, 2),
                platform::dbf::numeric("zanaplatu", 11, 2), platform::dbf::numeric("ukupno", 8, 2),
                platform::dbf::character("naziv", 4)};
  auto t = platform::dbf::table::create(platform::default_env(), dir.file("fakture.dbf"), def);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  auto r = (*t)->blank();
  struct row {
    const char* field;
    const char* words;
  } rows[] = {{"kol", "Količina je prevelika."},
              {"cijena", "Cijena je prevelika."},
              {"zanaplatu", "Iznos za naplatu je prevelik."},
              {"ukupno", "Iznos je prevelik za polje „ukupno“."}};
  // Three of the fields have a sentence of their own. ukupno has none and gets the general one,
  // which names the field.
  for (const row& c : rows) {
    SCOPED_TRACE(c.field);
    const platform::status st = r.set_number(c.field, num("999999999"));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(app::u_rijecima(st), c.words);
  }
  // Seven digits are the most that kol can hold, so this is the largest whole number it accepts.
  EXPECT_TRUE(r.set_number("kol", num("9999999")).ok());
  // Seven letters for a field of four: the text is refused and not cut, and the message stays as
  // the table wrote it.
  const platform::status text = r.set_text("naziv", "predugo");
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(app::u_rijecima(text), text.message());
  // This error names kol too, but for another reason. The field name alone must not bring up the
  // sentence about size.
  const platform::status other(platform::error_kind::invalid_input, "Stopa PDV-a je cijeli broj.",
                               "kol");
  EXPECT_EQ(app::u_rijecima(other), "Stopa PDV-a je cijeli broj.");
}

// Amounts in titles and messages: Croatian digits and the currency of the
// business year, the year of the document's date when the setting is empty.
TEST(iznos_s_valutom, croatian_amount_and_the_years_currency) {
  // The year decides the currency: kuna for 2019 and 2021, euro from 2023, when Croatia changed
  // over. In the last row the setting " 2023 " is read without its blanks and wins over a date in
  // 2019; the date counts only when the setting is empty.
  struct row {
    const char* iznos;
    const char* korgodina;
    int godina_datuma;
    const char* out;
  } rows[] = {{"363", "2026", 0, "363,00 €"},
              {"1234.5", "2019", 0, "1.234,50 kn"},
              {"-0.5", "", 2021, "-0,50 kn"},
              {"99999999", " 2023 ", 2019, "99.999.999,00 €"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.out);
    // Zero stands for no date and gives a default date. Otherwise any day of the year would do,
    // since only the year matters.
    const platform::date d =
        r.godina_datuma ? *platform::date::from_ymd(r.godina_datuma, 6, 1) : platform::date();
    EXPECT_EQ(app::iznos_s_valutom(num(r.iznos), r.korgodina, d), r.out);
  }
}
