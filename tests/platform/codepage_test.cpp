/*
 * Checks conversion between UTF-8 and single-byte pages, the case maps of a page, and the weights
 * and sort keys that the collation gives to page 1250 bytes. Text literals here are UTF-8:
 * cp1250() turns them into page bytes, and key() hands those bytes on to the collation, so a
 * broken conversion also shows up in the sorting tests. Tables hold chosen edge cases, while loops
 * over the 256 byte values test rules that must hold across a whole page. Pages are compared by
 * address where the tests need to know that one shared object is handed out.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// A number added here joins the round-trip and case-map loops; the table of single bytes per page
// needs its own rows.
const int pages[] = {1250, 1252, 852, 437, 850};

// A refused conversion is recorded as a failure but does not stop the test: the caller gets an
// empty string and goes on.
std::string cp1250(std::string_view utf8) {
  auto r = codepage::cp1250().from_utf8(utf8);
  EXPECT_TRUE(r.ok()) << r.error().describe();
  return r.value_or("");
}

TEST(codepage, croatian_letters_round_trip_to_the_exact_bytes) {
  const std::string utf8 = "ČĆĐŠŽčćđšž";
  // One byte per letter, in the order of the text above: Č is C8, Ć is C6, down to ž as 9E. The
  // ten letters take twenty bytes in UTF-8 and ten here.
  const std::string bytes = "\xC8\xC6\xD0\x8A\x8E\xE8\xE6\xF0\x9A\x9E";
  EXPECT_EQ(cp1250(utf8), bytes);
  EXPECT_EQ(codepage::cp1250().to_utf8(bytes), utf8);
  EXPECT_EQ(cp1250("Račun 12,50 €"), "Ra\xE8un 12,50 \x80");
}

TEST(codepage, windows_1250_is_every_byte_as_the_c_library_converts_it) {
  // The page is built in, not from the conversion modules: each of its 256
  // bytes must stand for the character the C library gives it, and a byte
  // the C library does not convert for itself.
  iconv_t cd = iconv_open("UTF-32LE", "CP1250");
  // iconv_open reports failure as -1 cast to its handle type, not as null. The test must stop
  // here, since the loop would use the handle.
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t in_left = 1, out_left = sizeof out;
    // Null arguments put the converter back into its initial state, so a byte that failed cannot
    // affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t rc = iconv(cd, &inp, &in_left, &outp, &out_left);
    // A single character fills exactly four bytes of the eight, as UTF-32LE writes no byte order
    // mark. Byte 0x80 gives AC 20 00 00, which is put together as 0x20AC. A failed conversion or
    // any other output length falls back to the value of the byte itself.
    const char32_t expected =
        rc == static_cast<size_t>(-1) || out_left != sizeof out - 4
            ? static_cast<char32_t>(b)
            : out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(codepage::cp1250().code_point(static_cast<char>(b)), expected) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(codepage, each_page_has_its_own_bytes) {
  struct row {
    int page;
    uint8_t byte;
    char32_t cp;
  };
  const std::vector<row> rows = {
      {1250, 0x80, 0x20AC},
      {1250, 0xC8, 0x010C},
      {1250, 0xB9, 0x0105},
      {1250, 0xFF, 0x02D9},
      {1252, 0x80, 0x20AC},
      {1252, 0x8A, 0x0160},
      {1252, 0xE8, 0x00E8},
      {1252, 0x9F, 0x0178},
      {852, 0xAC, 0x010C},
      {852, 0x9F, 0x010D},
      {852, 0xD1, 0x0110},
      {852, 0xE6, 0x0160},
      {437, 0x81, 0x00FC},
      {437, 0xC4, 0x2500},
      {850, 0xD5, 0x0131},
      {850, 0x9D, 0x00D8},
      // Bytes the page leaves undefined keep their value as C1 controls.
      {1250, 0x81, 0x81},
      {1250, 0x83, 0x83},
      {1250, 0x88, 0x88},
      {1250, 0x90, 0x90},
      {1250, 0x98, 0x98},
      {1252, 0x81, 0x81},
      {1252, 0x9D, 0x9D},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.page) + " byte " + std::to_string(r.byte));
    // Where char is signed, 0xC8 arrives as -56, so the lookup has to treat its argument as
    // unsigned to find entry 200.
    EXPECT_EQ(codepage::get(r.page).code_point(static_cast<char>(r.byte)), r.cp);
  }
}

TEST(codepage, every_byte_of_every_page_round_trips) {
  for (int number : pages) {
    SCOPED_TRACE(number);
    const codepage& page = codepage::get(number);
    EXPECT_EQ(page.number(), number);
    std::string all;
    // Zero is among the bytes, so the conversions must go by length and not stop at a terminator.
    // Coming back unchanged also requires that no two bytes of a page share a character.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = page.to_utf8(all);
    auto back = page.from_utf8(utf8);
    // Stops the test before the result is dereferenced below.
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(*back, all);
    EXPECT_EQ(page.from_utf8_lossy(utf8), all);
  }
}

TEST(codepage, unknown_numbers_give_windows_1250_and_pages_are_built_once) {
  // Comparing addresses shows that the fallback is the very same object as cp1250(), not an equal
  // copy.
  EXPECT_EQ(&codepage::get(1251), &codepage::cp1250());
  EXPECT_EQ(&codepage::get(0), &codepage::cp1250());
  // Sized before the threads start, so each one writes its own element without a lock and nothing
  // is reallocated. The elements are read only after the joins.
  std::vector<const codepage*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &codepage::get(850); });
  for (auto& t : threads) t.join();
  for (const codepage* p : seen) EXPECT_EQ(p, &codepage::get(850));
}

TEST(codepage, refuses_characters_the_page_lacks) {
  struct row {
    const char* text;
    const char* named;
  };
  // Each text names the character expected in the message. In the first row ć exists in the page,
  // so the check mark must be blamed; in the last, € passes and ₤ is refused.
  const std::vector<row> rows = {
      {"plaćeno ✓", "✓"},
      {"Жиро", "Ж"},
      {"a\xE2\x80\x8B", "U+200B"},  // zero-width space: named by number as well
      {"€ and ₤", "₤"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    auto bytes = codepage::cp1250().from_utf8(r.text);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().kind(), error_kind::invalid_input);
    EXPECT_NE(bytes.error().message().find(r.named), std::string::npos) << bytes.error().message();
  }
  // Č has a form in DOS Latin 2 but not in DOS Latin US.
  EXPECT_TRUE(codepage::get(852).from_utf8("Č").ok());
  EXPECT_FALSE(codepage::get(437).from_utf8("Č").ok());
}

TEST(codepage, refuses_malformed_utf8) {
  const std::vector<std::string> rows = {
      "\xC3",              // cut short
      "ab\xC3(",           // no continuation
      "\xE2\x82",          // cut short
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong '/'
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",
      "\x80",  // stray continuation
      "\xFF",
  };
  for (const auto& text : rows) {
    // Printed with escapes, because these bytes would not be readable as text in a failure report.
    SCOPED_TRACE(testing::PrintToString(text));
    auto bytes = codepage::cp1250().from_utf8(text);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().kind(), error_kind::invalid_input);
    // None of the inputs contains an underscore, so finding one proves that a replacement was
    // made.
    std::string lossy = codepage::cp1250().from_utf8_lossy(text, '_');
    EXPECT_NE(lossy.find('_'), std::string::npos);
  }
}

TEST(codepage, lossy_conversion_replaces_only_what_is_missing) {
  // One mark stands for one character, not one byte: the three-byte ✓ becomes a single '?', and
  // the two Cyrillic letters become two. The expected literal is split because a hex escape takes
  // in the hex digits that follow it, and the 'a' would be read as part of \x9A.
  EXPECT_EQ(codepage::cp1250().from_utf8_lossy("šal ✓ Жа"),
            "\x9A"
            "al ? ??");
  // Only the lead byte is replaced. The '(' after it is no continuation byte, so it must survive
  // as a character of its own.
  EXPECT_EQ(codepage::cp1250().from_utf8_lossy("a\xC3(b", '#'), "a#(b");
  EXPECT_EQ(codepage::cp1250().from_utf8_lossy("\xEF\xBF\xBD"), "?");  // U+FFFD itself
}

TEST(codepage, changes_case_of_letters) {
  const codepage& page = codepage::cp1250();
  const std::string lower = cp1250("abcčćdđšžzłľşáőűřňťďůý");
  const std::string upper = cp1250("ABCČĆDĐŠŽZŁĽŞÁŐŰŘŇŤĎŮÝ");
  // The loop pairs letters by index, which works only while both strings have one byte per letter.
  ASSERT_EQ(lower.size(), upper.size());
  for (size_t i = 0; i < lower.size(); ++i) {
    SCOPED_TRACE(page.to_utf8(lower.substr(i, 1)));
    EXPECT_EQ(page.upper(lower[i]), upper[i]);
    EXPECT_EQ(page.lower(upper[i]), lower[i]);
    EXPECT_EQ(page.upper(upper[i]), upper[i]);
    EXPECT_EQ(page.lower(lower[i]), lower[i]);
  }
  // No capital in the page, and characters that are no letters at all.
  for (std::string_view same : {"ß", "1", "€", "×", "÷", "§", " ", "˙", "µ"}) {
    SCOPED_TRACE(std::string(same));
    char c = cp1250(same)[0];
    EXPECT_EQ(page.upper(c), c);
    EXPECT_EQ(page.lower(c), c);
  }
  // Other pages place the same letters elsewhere.
  const codepage& latin2 = codepage::get(852);
  EXPECT_EQ(latin2.upper('\x9F'), '\xAC');  // č -> Č
  EXPECT_EQ(latin2.lower('\xE6'), '\xE7');  // Š -> š
  const codepage& west = codepage::get(1252);
  // The distance between the two cases is not constant within a page: ÿ to Ÿ is 0x60 here and œ to
  // Œ is 0x10, so adding a fixed offset would not do.
  EXPECT_EQ(west.upper('\xFF'), '\x9F');  // ÿ -> Ÿ
  EXPECT_EQ(west.upper('\x9C'), '\x8C');  // œ -> Œ
}

// A letter whose partner is not in the page has to stay unchanged. Page 437 has á but no Á;
// turning á into A would fail here, because A goes back to a.
TEST(codepage, case_maps_agree_in_every_page) {
  for (int number : pages) {
    SCOPED_TRACE(number);
    const codepage& page = codepage::get(number);
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      char u = page.upper(c), l = page.lower(c);
      SCOPED_TRACE(b);
      // A byte changed by one map is changed back by the other.
      if (u != c) {
        EXPECT_EQ(page.lower(u), c);
      }
      if (l != c) {
        EXPECT_EQ(page.upper(l), c);
      }
      // A byte is a capital, a small letter or neither, so at most one of the maps may move it.
      EXPECT_FALSE(u != c && l != c);
    }
  }
}

TEST(codepage, utf8_helpers_round_trip_code_points) {
  // The values sit on both sides of each change in encoded length: 7F and 80, 7FF and 800, FFFF
  // and 10000, up to the last code point.
  for (char32_t cp : {U'\0', U'A', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFD', U'\xFFFF',
                      U'\x10000', U'\x10FFFF'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::string s;
    append_utf8(s, cp);
    size_t pos = 0;
    EXPECT_EQ(next_code_point(s, pos), cp);
    EXPECT_EQ(pos, s.size());
  }
  std::string s;
  // A surrogate and a number past 10FFFF have no valid encoding, so each is written as U+FFFD, the
  // bytes EF BF BD.
  append_utf8(s, 0xD800);
  append_utf8(s, 0x110000);
  EXPECT_EQ(s, "\xEF\xBF\xBD\xEF\xBF\xBD");
  size_t pos = 0;
  std::string bad = "\xC3(";
  EXPECT_EQ(next_code_point(bad, pos), U'\xFFFD');
  // Only the bad lead byte is consumed, which lets the next call read '(' normally.
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(next_code_point(bad, pos), U'(');
}

// Keys are compared as plain strings. std::string compares its characters as unsigned, so weights
// above 0x7F still come after lower ones.
std::string key(std::string_view utf8) { return collation::croatian().key(cp1250(utf8)); }

TEST(collation, sorts_words_in_croatian_order) {
  const std::vector<std::string> words = {"cesta", "čaša", "ćup", "dom", "đak",
                                          "sat",   "šal",  "zec", "žaba"};
  // Comparing neighbours is enough, since the order of strings is transitive.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    SCOPED_TRACE(words[i] + " < " + words[i + 1]);
    EXPECT_LT(key(words[i]), key(words[i + 1]));
  }
  std::vector<std::string> shuffled = {"Žaba", "šal", "ZEC", "ćup",  "Čaša",
                                       "dom",  "Sat", "Đak", "cesta"};
  std::sort(shuffled.begin(), shuffled.end(),
            [](const std::string& a, const std::string& b) { return key(a) < key(b); });
  EXPECT_EQ(shuffled, (std::vector<std::string>{"cesta", "Čaša", "ćup", "dom", "Đak", "Sat", "šal",
                                                "ZEC", "Žaba"}));
}

TEST(collation, orders_by_kind_and_ignores_case) {
  struct row {
    const char* a;
    const char* b;
    int order;
  };
  // Accents count at their own position, not as a tie-break afterwards. With a tie-break, "ä"
  // would first compare as "a" and come before the longer "az"; the table demands the opposite.
  const std::vector<row> rows = {
      {"ČAŠA", "čaša", 0},   {"Đak", "đAK", 0},
      {"Šal", "šal", 0},     {" ", "!", -1},  // blank before punctuation
      {"!", "0", -1},                         // punctuation before digits
      {"€", "0", -1},        {"9", "a", -1},  // digits before letters
      {"\t", " ", -1},                        // control characters first
      {"cest", "cesta", -1}, {"Zagreb", "zagreb d.o.o.", -1},
      {"c", "ç", -1},  // an accented letter right after its base
      {"ç", "č", -1},  // and before the Croatian letters that follow it
      {"zz", "ža", -1},      {"az", "ä", -1},
      {"ä", "b", -1},        {"sz", "ša", -1},
      {"ß", "š", -1},        {"nivo", "njiva", -1},  // nj is two letters here
      {"njiva", "nož", -1},  {"10", "9", -1},        // text, not numbers
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
    int c = key(r.a).compare(key(r.b));
    // Only the sign of compare() is specified, so it is reduced to -1, 0 or 1.
    EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), r.order);
  }
}

TEST(collation, every_letter_of_the_page_sorts_as_a_letter) {
  const codepage& page = codepage::cp1250();
  const collation& yu = collation::croatian();
  // The weight of '9' is the dividing line: letters lie above it, everything else at or below it.
  const uint8_t nine = yu.weight('9');
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    SCOPED_TRACE(page.to_utf8(std::string(1, c)));
    // ß is added by hand, as neither case map changes it and it would otherwise count as no
    // letter.
    bool letter = page.upper(c) != c || page.lower(c) != c || b == 0xDF;  // ß
    EXPECT_EQ(yu.weight(c) > nine, letter);
    EXPECT_EQ(yu.weight(c), yu.weight(page.upper(c)));
  }
  // Letters that differ apart from case weigh differently.
  std::vector<uint8_t> weights;
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    // Capitals share the weight of their small letter, so they are left out; otherwise each pair
    // would look like a duplicate.
    if (yu.weight(c) > nine && page.lower(c) == c) weights.push_back(yu.weight(c));
  }
  std::sort(weights.begin(), weights.end());
  // Equal weights are neighbours after sorting, so finding no equal pair means that the letters
  // are all distinct.
  EXPECT_EQ(std::adjacent_find(weights.begin(), weights.end()), weights.end());
}

}  // namespace
}  // namespace platform
