// The HUB-3 payment data of the slips: the amount line, the cut and trimmed
// fields, and the symbol read back by Debian's ZXing as a bank's reader
// would read it.
#include "platform/hub3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/currency.h"
#include "support/temp_dir.h"
#include "support/zxing.h"

namespace {

platform::decimal amount(const char* text) { return *platform::decimal::parse(text); }

std::vector<std::string> fields(const std::string& payload) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t lf = payload.find('\n', start);
    out.push_back(payload.substr(start, lf == std::string::npos ? lf : lf - start));
    if (lf == std::string::npos) return out;
    start = lf + 1;
  }
}

// An order as the payment-order window holds it.
platform::hub3_podaci order() {
  platform::hub3_podaci p;
  p.valuta = std::string(app::valuta_godine(2026));
  p.iznos = amount("123.55");
  p.nalnaz1 = "PETAR KORETIĆ";
  p.nalnaz2 = "Ilica 5";
  p.nalnaz3 = "10000 Zagreb";
  p.primaoc1 = "OSNOVNA ŠKOLA";
  p.primaoc2 = "Vukovarska 12";
  p.primaoc3 = "21000 Split";
  p.par_iban = "HR1210010051863000160";
  p.pnbo1 = "01";
  p.pnbo2 = "7336-68949637625-00001";
  p.svrha1 = "Uplata za 1. mjesec";
  return p;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

TEST(Hub3Iznos, CentsAsFifteenDigits) {
  const struct {
    const char* iznos;
    const char* line;
  } cases[] = {
      {"1.50", "000000000000150"},
      {"1,50", "000000000000150"},
      {"0.05", "000000000000005"},
      {"123.55", "000000000012355"},
      {"99999999.99", "000009999999999"},
      {"0", "000000000000000"},
      // Rounded half away from zero to cents first.
      {"2.675", "000000000000268"},
      {"2.674", "000000000000267"},
      // The largest amount fifteen digits hold, and one cent more.
      {"9999999999999.99", "999999999999999"},
      {"10000000000000.00", "000000000000000"},
      // A reversal asks for no amount.
      {"-10.00", "000000000000000"},
      {"-0.01", "000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iznos);
    EXPECT_EQ(platform::hub3_iznos(amount(c.iznos)), c.line);
  }
}

TEST(Hub3Datafield, FourteenFieldsCutThenTrimmed) {
  const std::string name40 = "Obiteljsko poljoprivredno gospodarstvo X";  // 40 characters
  ASSERT_EQ(name40.size(), 40u);
  const struct {
    const char* what;
    void (*change)(platform::hub3_podaci&);
    int field;  // 0-based line that differs from the plain order
    std::string expected;
  } cases[] = {
      {"plain order", [](platform::hub3_podaci&) {}, 3, "PETAR KORETIĆ"},
      {"kuna year", [](platform::hub3_podaci& p) { p.valuta = app::valuta_godine(2022); }, 1,
       "HRK"},
      {"euro year", [](platform::hub3_podaci& p) { p.valuta = app::valuta_godine(2023); }, 1,
       "EUR"},
      {"1,50", [](platform::hub3_podaci& p) { p.iznos = *platform::decimal::parse("1,50"); }, 2,
       "000000000000150"},
      // As the SEPA file writes a reference without a model.
      {"empty model", [](platform::hub3_podaci& p) { p.pnbo1.clear(); }, 10, "HR00"},
      {"model cut to two", [](platform::hub3_podaci& p) { p.pnbo1 = "681"; }, 10, "HR68"},
      {"model with a blank", [](platform::hub3_podaci& p) { p.pnbo1 = "0 "; }, 10, "HR0"},
      {"empty reference", [](platform::hub3_podaci& p) { p.pnbo2.clear(); }, 11, ""},
      {"40-character payer",
       [](platform::hub3_podaci& p) { p.nalnaz1 = "Obiteljsko poljoprivredno gospodarstvo X"; },
       3, "Obiteljsko poljoprivredno gosp"},
      // Cut to 30 first: the two blanks in front take two of the thirty
      // places, then go.
      {"cut before trim, leading blanks",
       [](platform::hub3_podaci& p) { p.nalnaz1 = "  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"; }, 3,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01"},
      // Characters 24 to 26 of the payee's name are blanks: the cut leaves
      // two of them at the end, the trim takes them away, nothing after them
      // comes in.
      {"cut before trim, blank at the cut",
       [](platform::hub3_podaci& p) { p.primaoc1 = "Gradska knjižnica Split   d.o.o."; }, 6,
       "Gradska knjižnica Split"},
      {"trimmed, not filled", [](platform::hub3_podaci& p) { p.nalnaz2 = "   Ilica 5   "; }, 4,
       "Ilica 5"},
      // Croatian letters count as one character each and stay UTF-8.
      {"Croatian letters",
       [](platform::hub3_podaci& p) { p.nalnaz3 = "ČĆĐŠŽčćđšž ČĆĐŠŽčćđšž ČĆĐŠŽčćđšž"; }, 5,
       "ČĆĐŠŽčćđšž ČĆĐŠŽčćđšž ČĆĐŠŽ"},
      {"two-line description",
       [](platform::hub3_podaci& p) { p.svrha1 = "Uplata za\r\nsiječanj 2026."; }, 13,
       "Uplata za  siječanj 2026."},
      {"description cut to 35",
       [](platform::hub3_podaci& p) {
         p.svrha1 = "Članarina za prvo polugodište školske godine 2026./2027.";
       },
       13, "Članarina za prvo polugodište škols"},
      // No field may add a line of its own.
      {"line feed in an address", [](platform::hub3_podaci& p) { p.primaoc2 = "Vukovarska\n12"; },
       7, "Vukovarska 12"},
      {"carriage return in a reference",
       [](platform::hub3_podaci& p) { p.pnbo2 = "7336\r68949637625"; }, 11,
       "7336 68949637625"},
      {"IBAN cut to 21", [](platform::hub3_podaci& p) { p.par_iban = " HR1210010051863000160XX"; },
       9, "HR121001005186300016"},
  };
  const std::vector<std::string> plain = {
      "HRVHUB30",      "EUR",        "000000000012355",       "PETAR KORETIĆ",
      "Ilica 5",       "10000 Zagreb", "OSNOVNA ŠKOLA",       "Vukovarska 12",
      "21000 Split",   "HR1210010051863000160", "HR01",         "7336-68949637625-00001",
      "COST",          "Uplata za 1. mjesec"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::hub3_podaci p = order();
    c.change(p);
    std::vector<std::string> expected = plain;
    expected[static_cast<size_t>(c.field)] = c.expected;
    const std::string payload = platform::hub3_datafield(p);
    EXPECT_EQ(payload, joined(expected));
    EXPECT_NE(payload.back(), '\n');
    EXPECT_EQ(fields(payload).size(), 14u);
  }
}

TEST(Hub3Datafield, EmptyOrderKeepsEveryLine) {
  platform::hub3_podaci p;
  p.valuta = "EUR";
  EXPECT_EQ(platform::hub3_datafield(p),
            "HRVHUB30\nEUR\n000000000000000\n\n\n\n\n\n\n\nHR99\n\nCOST\n");
}

// What each order of the table must come back as, field by field.
std::vector<platform::hub3_podaci> orders_to_read() {
  std::vector<platform::hub3_podaci> out;
  out.push_back(order());
  platform::hub3_podaci p = order();
  p.iznos = amount("1.50");
  p.pnbo1.clear();
  p.pnbo2.clear();
  out.push_back(p);
  p = order();
  p.iznos = amount("0.05");
  p.valuta = std::string(app::valuta_godine(2019));
  p.nalnaz1 = "Obiteljsko poljoprivredno gospodarstvo X";
  out.push_back(p);
  p = order();
  p.nalnaz1 = "Đurđa Žužić-Čačić";
  p.nalnaz3 = "31000 Osijek, Šetalište 3";
  p.primaoc1 = "Dječji vrtić „Šumica”";
  p.svrha1 = "Uplata za\r\nsiječanj";
  out.push_back(p);
  return out;
}

TEST(Hub3Barkod, ReaderGetsThePayloadBytesBack) {
  testing_support::temp_dir dir;
  int n = 0;
  for (const platform::hub3_podaci& p : orders_to_read()) {
    const std::string payload = platform::hub3_datafield(p);
    SCOPED_TRACE(payload);
    auto path = platform::hub3_slika(payload, dir.path(), "  00" + std::to_string(++n) + "ab  ");
    ASSERT_TRUE(path.ok()) << path.error().describe();
    EXPECT_EQ(*path, dir.file("c_bar00" + std::to_string(n) + "ab.png"));
    auto read = testing_support::read_pdf417(*path);
    ASSERT_FALSE(read.out.empty()) << "ZXing found no PDF417 symbol";
    // The same UTF-8 bytes, no ECI, no other character set, at the slips'
    // error correction level.
    EXPECT_EQ(read.out, payload);
    const std::string about = testing_support::describe_pdf417(*path);
    EXPECT_NE(about.find("EC Level:   4"), std::string::npos) << about;
    EXPECT_NE(about.find("HasECI:     false"), std::string::npos) << about;
    const std::vector<std::string> got = fields(read.out);
    ASSERT_EQ(got.size(), 14u);
    EXPECT_EQ(got[0], "HRVHUB30");
    EXPECT_EQ(got[1], p.valuta);
    EXPECT_EQ(got[2], platform::hub3_iznos(p.iznos));
    EXPECT_EQ(got[3], platform::hub3_polje(p.nalnaz1, 30));
    EXPECT_EQ(got[4], platform::hub3_polje(p.nalnaz2, 27));
    EXPECT_EQ(got[5], platform::hub3_polje(p.nalnaz3, 27));
    EXPECT_EQ(got[6], platform::hub3_polje(p.primaoc1, 25));
    EXPECT_EQ(got[7], platform::hub3_polje(p.primaoc2, 25));
    EXPECT_EQ(got[8], platform::hub3_polje(p.primaoc3, 27));
    EXPECT_EQ(got[9], p.par_iban);
    EXPECT_EQ(got[10], p.pnbo1.empty() ? "HR99" : "HR" + p.pnbo1);
    EXPECT_EQ(got[11], p.pnbo2);
    EXPECT_EQ(got[12], "COST");
    EXPECT_EQ(got[13], platform::hub3_polje(p.svrha1, 35));
  }
}

TEST(Hub3Barkod, PictureReplacedAndFailuresReported) {
  testing_support::temp_dir dir;
  const std::string first = platform::hub3_datafield(order());
  platform::hub3_podaci other = order();
  other.iznos = amount("9.99");
  const std::string second = platform::hub3_datafield(other);
  ASSERT_TRUE(platform::hub3_slika(first, dir.path(), "K1").ok());
  auto again = platform::hub3_slika(second, dir.path(), "K1");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(testing_support::read_pdf417(*again).out, second);
  // Nothing but the picture is left in the folder.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++files;
    EXPECT_EQ(e.path().filename(), "c_barK1.png");
  }
  EXPECT_EQ(files, 1);

  auto missing = platform::hub3_slika(first, dir.file("nema"), "K2");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), platform::error_kind::io);
  EXPECT_FALSE(std::filesystem::exists(dir.file("nema")));

  auto empty = platform::hub3_barkod("");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().kind(), platform::error_kind::invalid_input);
}

}  // namespace
