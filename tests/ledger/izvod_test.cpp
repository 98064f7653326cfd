/*
 * Builds bank statements as text from the fixture's fixed-width records and checks what
 * ledger::procitaj_izvod makes of them: the statement's name, totals and date, and the fields of
 * its transactions. The helpers for national letters and payment references are also called
 * directly. The tests share no state, since each builds its own input.
 */
#include "ledger/izvod.h"

#include <gtest/gtest.h>

#include "izvod_fixture.h"
#include "platform/codepage.h"

namespace {

using izvod_testing::promet;
using izvod_testing::spoji;
using izvod_testing::zaglavlje;
using izvod_testing::zapis;
using platform::decimal;

TEST(izvod, one_header_and_three_transactions_give_totals_texts_and_lines) {
  const std::string f = spoji({
      zaglavlje("012").l,
      promet("10", "HR1210010051863000160", "DOBAVLJAC D.O.O.", "20260105", "0000000000100", "50",
             "HR01-45-7", "", "placanje racuna")
          .l,
      promet("10", "HR1210010051863000161", "DRUGI", "20260106", "0000000000020", "25").l,
      promet("20", "HR1210010051863000162", "KUPAC", "20260107", "0000000001000", "00").l,
  });
  // Blanks around the prefix are dropped before the header's number is joined to it: "  I- " and
  // 012 give I-012.
  const auto i = ledger::procitaj_izvod(f, "  I- ");
  EXPECT_EQ(i.naziv, "I-012");
  // Direction 10 adds to izlaz, 100.50 + 20.25 = 120.75, and direction 20 to ulaz.
  EXPECT_EQ(i.izlaz, decimal::parse("120.75").value());
  EXPECT_EQ(i.ulaz, decimal(1000));
  EXPECT_EQ(i.datum, platform::date::from_ymd(2026, 1, 7).value());
  ASSERT_EQ(i.prometi.size(), 3u);
  const auto& p = i.prometi[0];
  EXPECT_EQ(p.linija, 2u);
  EXPECT_EQ(p.smjer, "10");
  EXPECT_EQ(p.iban, "HR1210010051863000160");
  // The name keeps its trailing blanks, so the next check compares just its beginning.
  EXPECT_EQ(p.komitent.size(), 45u);
  EXPECT_EQ(p.komitent.substr(0, 16), "DOBAVLJAC D.O.O.");
  EXPECT_EQ(p.iznos, decimal::parse("100.50").value());
  EXPECT_EQ(p.datum, platform::date::from_ymd(2026, 1, 5).value());
  EXPECT_EQ(p.napomena.substr(0, 15), "placanje racuna");
  EXPECT_EQ(p.naziv, "I-012");
  EXPECT_EQ(ledger::broj_racuna_iz_poziva(p.poziv_platitelja), 45);
  EXPECT_EQ(i.prometi[2].linija, 4u);
}

TEST(izvod, a_blank_description_is_a_dash_and_national_letters_are_ours) {
  const std::string f = spoji({promet("20", "", "^ETKOVI] [IME @ELJKO {ef |ak `ena ~aj \\uro",
                                      "20260105", "0000000000001", "00")
                                   .l},
                              "\n");
  const auto i = ledger::procitaj_izvod(f, "I-");
  ASSERT_EQ(i.prometi.size(), 1u);
  EXPECT_EQ(i.prometi[0].napomena, "-");
  // substr counts UTF-8 bytes, and the national letters take two each, so the length comes from
  // the expected text.
  EXPECT_EQ(i.prometi[0].komitent.substr(
                0, std::string("ČETKOVIĆ ŠIME ŽELJKO šef đak žena čaj Đuro").size()),
            "ČETKOVIĆ ŠIME ŽELJKO šef đak žena čaj Đuro");
  // Without a header the text is empty.
  EXPECT_EQ(i.naziv, "");
  EXPECT_EQ(i.prometi[0].naziv, "");
}

TEST(izvod, nslova_keeps_the_length_and_maps_the_latin2_bytes) {
  const std::string in = "\xA9\xB9\xAE\xBE[]^\\@{}~|`A";
  const std::string out = ledger::nslova(in);
  // One byte in gives one byte out; the sizes are compared before the conversion to UTF-8, which
  // makes the text longer.
  EXPECT_EQ(out.size(), in.size());
  EXPECT_EQ(platform::codepage::cp1250().to_utf8(out), "ŠšŽžŠĆČĐŽšćčđžA");
}

TEST(izvod, two_headers_and_skipped_lines) {
  const std::string f = spoji({
      promet("10", "", "A", "20260101", "0000000000001", "00").l,
      zaglavlje("001").l,
      "kratki redak",
      promet("10", "", "B", "20260102", "0000000000002", "00").l,
      zapis("904").l,
      zaglavlje("002").l,
      promet("15", "", "C", "20260103", "0000000000004", "00").l,
  });
  const auto i = ledger::procitaj_izvod(f, "I-");
  EXPECT_EQ(i.naziv, "I-002");
  ASSERT_EQ(i.prometi.size(), 3u);
  EXPECT_EQ(i.prometi[0].naziv, "I-002");  // above the first header: the last one
  EXPECT_EQ(i.prometi[1].naziv, "I-001");
  EXPECT_EQ(i.prometi[1].linija, 4u);  // the short line counts
  EXPECT_EQ(i.prometi[2].naziv, "I-002");
  EXPECT_EQ(i.prometi[2].linija, 7u);
  // Direction "15" counts in neither total.
  EXPECT_EQ(i.izlaz, decimal(3));
  EXPECT_EQ(i.ulaz, decimal());
}

TEST(izvod, references_name_the_invoice_and_the_oib) {
  struct {
    const char* poziv;
    int64_t broj;
  } brojevi[] = {{"a-45-b", 45}, {"HR01-45", 0}, {"1-2-3-4", 0}, {"", 0}, {"x- 12-y ", 12}};
  // The number is the middle one of exactly three parts between dashes, blanks around it dropped;
  // two or four parts, or an empty text, give 0.
  for (const auto& c : brojevi)
    EXPECT_EQ(ledger::broj_racuna_iz_poziva(c.poziv), c.broj) << c.poziv;
  struct {
    const char* poziv;
    const char* oib;
  } oibi[] = {{"12-34-12345678901", "12345678901"},
              {"12-34-5678-12345678901  ", "12345678901"},
              {"12345678901", "12345678901"},
              {"HR00-12345678901", "12345678901"},
              {"1-2-", ""}};
  // The expected code is what follows the last dash, without trailing blanks, or the whole text
  // when it has no dash.
  for (const auto& c : oibi) EXPECT_EQ(ledger::oib_iz_poziva(c.poziv), c.oib) << c.poziv;
}

}  // namespace
