#include "payments/sepa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

platform::date d(int y, int m, int dd) { return *platform::date::from_ymd(y, m, dd); }

}  // namespace

// The file's name and kind: OIB trimmed, the date as eight digits, the
// number as its last four digits with leading zeros, the kind by the
// button and the first payer line (the Croatian Š upper-cased too).
TEST(sepa, file_name_and_kind) {
  using payments::sepa_gumb;
  struct slucaj {
    const char* oib;
    platform::date datum;
    int64_t broj;
    const char* nalnaz1;
    sepa_gumb gumb;
    const char* ime;
  } slucajevi[] = {
      {"12345678903", d(2026, 3, 9), 37, "OŠ Ivana Gorana Kovačića", sepa_gumb::datoteka,
       "UN12345678903202603090037701.xml"},
      {"12345678903  ", d(2026, 12, 31), 37, "", sepa_gumb::cd, "UN12345678903202612310037701.xml"},
      {"12345678903", d(2026, 3, 9), 12345, "x", sepa_gumb::datoteka,
       "UN12345678903202603092345701.xml"},
      {"12345678903", d(2026, 3, 9), 1, "Ministarstvo znanosti", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "za mInIsTaRsTvO", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "ministarstvo", sepa_gumb::cd,
       "UN12345678903202603090001701.xml"},
      {"12345678903", d(2026, 3, 9), 1, "mzoš", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "mzos", sepa_gumb::datoteka,
       "UN12345678903202603090001701.xml"},
      {"123", d(2026, 3, 9), 10000, "x", sepa_gumb::datoteka, "UN123202603090000701.xml"},
      {"", {}, 0, "x", sepa_gumb::datoteka, "UN0000701.xml"},
  };
  for (const auto& s : slucajevi) {
    auto vrsta = payments::sepa_vrsta(s.nalnaz1, s.gumb);
    auto ime = payments::sepa_ime(s.oib, s.datum, s.broj, vrsta);
    EXPECT_EQ(ime, s.ime) << s.nalnaz1;
    std::string bez = s.ime;
    bez.resize(bez.size() - 4);
    EXPECT_EQ(payments::sepa_oznaka_poruke(ime), bez);
    // The summary's identifier is the one of "datoteka".
    if (s.gumb == sepa_gumb::datoteka)
      EXPECT_EQ(payments::sepa_oznaka_poruke(s.oib, s.datum, s.broj, s.nalnaz1), bez);
  }
}

TEST(sepa, file_number_of_the_setting) {
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(37)), 37);
  EXPECT_EQ(payments::sepa_broj_datoteke(*platform::decimal::parse("37.9")), 37);
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(-5)), 5);
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(4320)), 4320);
}

// A number whose file is on disk already gives way to the next free one,
// so no earlier file is overwritten.
TEST(sepa, the_next_number_whose_file_does_not_exist) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "sepa_slobodni";
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto& e = platform::default_env();
  auto datum = d(2026, 3, 9);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 37, "701"), 37);
  for (int n : {37, 38})
    std::ofstream(dir / payments::sepa_ime("12345678903", datum, n, "701")) << "x";
  std::ofstream(dir / payments::sepa_ime("12345678903", datum, 39, "530")) << "x";
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 37, "701"), 39);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 38, "530"), 38);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 39, "530"), 40);
  // Past 9999 the name wraps to 0000.
  std::ofstream(dir / payments::sepa_ime("12345678903", datum, 9999, "701")) << "x";
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 9999, "701"),
            10000);
  fs::remove_all(dir);
}
