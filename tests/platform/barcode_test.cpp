// PDF417 symbols from libzint, read back by Debian's ZXing.
#include "platform/barcode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/zxing.h"

namespace {

TEST(Pdf417, BytesComeBackAsGiven) {
  // Data mode: neither UTF-8 nor windows-1250 text is re-encoded, and no ECI
  // is put in front of it.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"ASCII", "HRVHUB30\nEUR\n000000000012355"},
      {"UTF-8 letters", "Đurđa Žužić-Čačić, Šetalište 3"},
      {"windows-1250 bytes", "\xC8\xE8\xC6\xE6\xD0\xF0\x8A\x9A\x8E\x9E"},
      {"a single byte", "7"},
  };
  testing_support::temp_dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string png = dir.file("s.png");
    ASSERT_TRUE(platform::barcode::write_png(c.bytes, png).ok());
    auto read = testing_support::read_pdf417(png);
    EXPECT_EQ(read.out, c.bytes);
  }
}

TEST(Pdf417, SymbolFollowsTheSettings) {
  const std::string text(150, 'A');
  auto sym = platform::barcode::pdf417(text);
  ASSERT_TRUE(sym.ok()) << sym.error().describe();
  // Start and stop patterns, two row indicators and nine data columns of
  // seventeen modules each.
  EXPECT_EQ(sym->columns, 17 + 17 + 9 * 17 + 17 + 18);
  EXPECT_GT(sym->rows, 2);
  EXPECT_EQ(sym->dark.size(), static_cast<size_t>(sym->rows * sym->columns));
  // Every row opens with the start pattern: eight bars, a space...
  for (int r = 0; r < sym->rows; ++r)
    for (int c = 0; c < 8; ++c) ASSERT_TRUE(sym->at(r, c)) << r << "," << c;
  EXPECT_FALSE(sym->at(0, 8));
  EXPECT_DOUBLE_EQ(sym->width_mm(), sym->columns * 0.296);
  EXPECT_DOUBLE_EQ(sym->height_mm(), sym->rows * 3 * 0.296);

  // A higher error correction level takes more codewords, so more rows at
  // the same nine columns.
  platform::barcode::pdf417_settings stronger;
  stronger.error_correction = 6;
  auto more = platform::barcode::pdf417(text, stronger);
  ASSERT_TRUE(more.ok());
  EXPECT_EQ(more->columns, sym->columns);
  EXPECT_GT(more->rows, sym->rows);
}

TEST(Pdf417, RefusalsAreErrors) {
  testing_support::temp_dir dir;
  platform::barcode::pdf417_settings bad_level;
  bad_level.error_correction = 9;
  const struct {
    const char* what;
    std::string bytes;
    platform::barcode::pdf417_settings settings;
  } cases[] = {
      {"nothing to encode", "", {}},
      {"too long for a symbol", std::string(3000, '\xE8'), {}},
      {"level out of range", "HRVHUB30", bad_level},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sym = platform::barcode::pdf417(c.bytes, c.settings);
    ASSERT_FALSE(sym.ok());
    EXPECT_EQ(sym.error().kind(), platform::error_kind::invalid_input);
    EXPECT_FALSE(sym.error().message().empty());
    platform::status st = platform::barcode::write_png(c.bytes, dir.file("x.png"), c.settings);
    EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
  }
}

}  // namespace
