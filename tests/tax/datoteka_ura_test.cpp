/*
 * Checks the URA file, the list of received invoices, in its two ways of choosing rows: by the
 * invoices of the period, or by the payments made in it when `korobveznikpdvponaplati` is set. The
 * fixture adds suppliers, and its helpers book invoices and payments in the data set. `pisi()`
 * then checks the header, writes the file, validates it against the schema and returns its text,
 * with the outcome and its messages on request. The tests count rows, compare fragments and
 * totals, and check which left-out or doubtful invoices are told to the user. The file's name is
 * checked on its own, without a data set.
 */
#include "tax/datoteka_ura.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "support/reference.h"
#include "support/run.h"
#include "tax/provjera_zaglavlja.h"

using namespace tax_testing;

namespace {

// D1 has a valid OIB and D2 has none, so a test picks the supplier to decide whether an invoice
// can be listed.
struct ura : knjige {
  ura() {
    settings::record& s = ws().settings;
    s.korime1 = "Škola & <Ćiril>";
    s.koroib = "12345678903";
    s.kormjesto = "Zagreb";
    s.korime2 = "Ilica";
    s.korime2b = "1";
    // This value comes out in the element PodrucjeDjelatnosti and the next one in
    // SifraDjelatnosti, as the first test expects.
    s.korsifradjelatnosti = "P";
    s.korpodrucjedjelatnosti = "8520";
    s.korsastaviola1 = "Ana";
    s.korsastaviola2 = "Horvat";
    // The same account is the default of `placa()`: a posting on it counts as a payment to a
    // supplier.
    s.korkontodobavljaci = "2200";
    s.kordatpdv = day(2019, 4, 10);
    dodaj("kom", {{"skom", "D1"},
                  {"komitent", "Đuro & sinovi <d.o.o.>"},
                  {"oib", "69435151530"},
                  {"mjesto", "Split"},
                  {"adresa", "Riva 2"}});
    dodaj("kom", {{"skom", "D2"}, {"komitent", "Bez OIB-a"}, {"mjesto", "Pula"}});
  }

  // An invoice of 1,250.00 at 25 % (VAT 250.00, 150.00 deductible) of
  // supplier `skom`, booked on `datumkur`.
  void racun(const char* knjiga, const char* broj, const char* skom, const char* datumkur,
             godina g = godina::ova) {
    // The amounts fit together: 1000 + 250 = 1250, and the VAT of 250 splits into 150 deductible
    // and 100 not. The supplier's own number is derived from `broj`, so "5" gives "R-5".
    ulazni({{"vrstakur", knjiga},
            {"brojkur", broj},
            {"brojufa", std::string("R-") + broj},
            {"datumufa", datumkur},
            {"datumkur", datumkur},
            {"skom", skom},
            {"svotaufa", "1250"},
            {"postopdv1", "25"},
            {"iznos1", "1000"},
            {"iznospdv1", "250"},
            {"odbi1", "150"},
            {"neodbi1", "100"},
            {"racund1", "4111"}},
           g);
  }
  // A purchase of 300.00 on a 0 % line of an expense account.
  void neoporezivi(const char* broj, const char* datumkur) {
    ulazni({{"vrstakur", "1"},
            {"brojkur", broj},
            {"brojufa", "N"},
            {"datumufa", datumkur},
            {"datumkur", datumkur},
            {"skom", "D1"},
            {"svotaufa", "300"},
            {"postopdv1", "0"},
            {"iznos1", "300"},
            {"racund1", "4222"}});
  }
  // `veza` and `knjiga` tie the posting to an invoice by its number and book. The date is fixed
  // inside the period, so whether a payment counts depends on the other arguments alone.
  void placa(const char* veza, const char* knjiga, const char* iznos, const char* konto = "2200") {
    knjizenje({{"racun", konto},
               {"duguje", iznos},
               {"ufaifa", veza},
               {"vrstakur", knjiga},
               {"datum", "2019-03-20"}});
  }

  // The outcome is handed over before the schema check, so a test can look at the messages even
  // for a file that does not validate.
  std::string pisi(tax::ishod_ura* ishod = nullptr) {
    EXPECT_TRUE(tax::nedostaci_zaglavlja(ws().settings, tax::eobrazac::ura).empty());
    auto r = tax::pisi_datoteku_ura(ws());
    EXPECT_TRUE(r.ok()) << r.error().describe();
    // Without a result there is no path to validate or read, so the empty text is returned early.
    if (!r) return "";
    if (ishod) *ishod = *r;
    auto v = testing_support::run(
        {"/usr/bin/xmllint", "--noout", "--schema",
         testing_support::reference_dir() + "/eporezna/URA-v1-0/ObrazacURA-v1-0.xsd", r->put});
    EXPECT_EQ(v.code, 0) << v.out;
    auto b = platform::default_env().read_file(r->put);
    return b ? *b : "";
  }
};

// Counts the opening tags of whole rows; with its closing bracket the pattern does not match R1 to
// R18.
size_t rows(const std::string& b) {
  size_t n = 0;
  for (size_t p = b.find("<R>"); p != std::string::npos; p = b.find("<R>", p + 1)) ++n;
  return n;
}

}  // namespace

TEST(datoteka_ura, an_empty_period_has_no_rows_and_eleven_zero_totals) {
  REQUIRE_REFERENCE();
  ura f;
  const std::string b = f.pisi();
  EXPECT_TRUE(b.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ObrazacURA "));
  EXPECT_FALSE(b.ends_with("\n"));
  EXPECT_EQ(rows(b), 0u);
  for (int u = 8; u <= 18; ++u) {
    const std::string t = "<U" + std::to_string(u) + ">0.00</U" + std::to_string(u) + ">";
    EXPECT_NE(b.find(t), std::string::npos) << t;
  }
  EXPECT_NE(b.find("<meta:Naslov dc=\"http://purl.org/dc/elements/1.1/title\">Knjiga primljenih "
                   "(ulaznih) računa</meta:Naslov>"),
            std::string::npos);
  EXPECT_NE(b.find("<Naziv>Škola &amp; &lt;Ćiril&gt;</Naziv>"), std::string::npos);
  EXPECT_NE(b.find("<PodrucjeDjelatnosti>P</PodrucjeDjelatnosti>\r\n<SifraDjelatnosti>8520<"),
            std::string::npos);
}

TEST(datoteka_ura, by_invoices_every_book_but_no_untaxed_purchase_nor_supplier_without_oib) {
  REQUIRE_REFERENCE();
  ura f;
  // The next two invoices share number 1 but lie in different books, and both must be listed.
  f.racun("1", "1", "D1", "2019-03-05");
  f.racun("2", "1", "D1", "2019-03-31");
  f.racun("1", "2", "D2", "2019-03-06");  // no OIB: left out, silently
  f.racun("1", "3", "D1", "2019-04-01");  // outside the period
  f.neoporezivi("4", "2019-03-07");
  tax::ishod_ura i;
  const std::string b = f.pisi(&i);
  // In this mode a supplier without an OIB gives no message; on payments it does.
  EXPECT_TRUE(i.poruke.empty());
  EXPECT_EQ(rows(b), 2u);
  // The ampersand in a supplier's name is dropped, leaving two spaces, while the angle brackets
  // are escaped; the header's name keeps its ampersand in escaped form. R5 joins place and
  // address.
  EXPECT_NE(b.find("<R1>1</R1>\r\n<R2>R-1</R2>\r\n<R3>2019-03-05</R3>\r\n<R4>Đuro  sinovi "
                   "&lt;d.o.o.&gt;</R4>\r\n<R5>Split Riva 2</R5>\r\n<R6>1</R6>\r\n<R7>69435151530"
                   "</R7>\r\n<R8>0.00</R8>\r\n<R9>0.00</R9>\r\n<R10>1000.00</R10>\r\n<R11>1250.00"
                   "</R11>\r\n<R12>250.00</R12>"),
            std::string::npos);
  EXPECT_NE(b.find("<R17>150.00</R17>\r\n<R18>100.00</R18>"), std::string::npos);
  // Twice the one invoice: 2 x 1000, 2 x 1250 and 2 x 250.
  EXPECT_NE(b.find("<U10>2000.00</U10>\r\n<U11>2500.00</U11>\r\n<U12>500.00</U12>"),
            std::string::npos);
  EXPECT_NE(b.find("<U17>300.00</U17>\r\n<U18>200.00</U18>"), std::string::npos);
}

// A supplier's OIB stored by another program or an import that fails its
// check digits: the supplier is named once however many of its invoices
// are listed, and its rows are written as they stand.
TEST(datoteka_ura, a_supplier_oib_that_fails_its_check_digits_is_named_once) {
  REQUIRE_REFERENCE();
  ura f;
  // D1's OIB with the last digit changed from 0 to 1, so only the check digit is wrong.
  f.dodaj("kom", {{"skom", "D3"}, {"komitent", "Krivi OIB d.o.o."}, {"oib", "69435151531"}});
  f.racun("1", "1", "D1", "2019-03-05");
  f.racun("1", "2", "D3", "2019-03-06");
  f.racun("2", "3", "D3", "2019-03-07");
  tax::ishod_ura i;
  const std::string b = f.pisi(&i);
  EXPECT_EQ(rows(b), 3u);
  // Stops the test here if the count differs, since the message is indexed next.
  ASSERT_EQ(i.poruke.size(), 1u);
  EXPECT_EQ(i.poruke[0].tekst,
            "Upozorenje: dobavljač D3 Krivi OIB d.o.o. ima neispravan OIB 69435151531 "
            "(kontrolna znamenka ne odgovara).");
  EXPECT_FALSE(i.poruke[0].prolazna);
}

TEST(datoteka_ura, by_payments_one_row_per_paid_invoice_with_last_years_by_their_link) {
  REQUIRE_REFERENCE();
  ura f;
  // Switches the list from invoices to payments, so it must be set before `pisi()`.
  f.ws().settings.korobveznikpdvponaplati = true;
  // Booked in January, outside the period; it is listed because its payments fall in March.
  f.racun("1", "7", "D1", "2019-01-05");
  f.placa("7", "1", "500");
  f.placa("7", "0", "100");           // book 0 is book 1: the same invoice
  f.placa("7", "1", "1000", "4111");  // the invoice's own line is no payment
  f.racun("2", "8", "D1", "2019-01-05");
  f.placa("8", "2", "1250");  // book 2 is never listed on payments
  // Last year's invoice 5 is linked as 180005: the year 18, then the number in four digits. The
  // row shows the link in R1, but the supplier's number and the date come from the invoice itself.
  f.racun("1", "5", "D1", "2018-11-05", godina::lani);
  f.placa("180005", "1", "1250");
  f.racun("1", "9", "D2", "2019-01-05");
  f.placa("9", "1", "10");   // no OIB: told
  f.placa("77", "1", "10");  // no such invoice: told
  f.neoporezivi("10", "2019-01-07");
  // Paid in the period, yet an untaxed purchase gives neither a row nor a message.
  f.placa("10", "1", "300");
  tax::ishod_ura i;
  const std::string b = f.pisi(&i);
  // Invoice 7, once for its two payments, and last year's invoice 5.
  EXPECT_EQ(rows(b), 2u);
  EXPECT_NE(b.find("<R1>7</R1>"), std::string::npos);
  EXPECT_NE(b.find("<R1>180005</R1>\r\n<R2>R-5</R2>\r\n<R3>2018-11-05</R3>"), std::string::npos);
  // 2 x 1250, although only 500 + 100 was paid on invoice 7.
  EXPECT_NE(b.find("<U11>2500.00</U11>"), std::string::npos)
      << "the whole invoice, not the part paid";
  ASSERT_EQ(i.poruke.size(), 2u);
  EXPECT_EQ(i.poruke[0].tekst, "Greška: UFA 9 - dobavljač nema upisan OIB");
  EXPECT_FALSE(i.poruke[0].prolazna);
  EXPECT_EQ(i.poruke[1].tekst, "Ne mogu pronaći fakturu 77");
  EXPECT_TRUE(i.poruke[1].prolazna);
}

TEST(datoteka_ura, the_name_takes_the_periods_year_and_the_report_dates_month_and_day) {
  // The two years differ on purpose: a December period reported in January keeps 2019 in the name,
  // with 01_20 from the report date.
  EXPECT_EQ(tax::ime_datoteke_ura(day(2019, 12, 31), day(2020, 1, 20)), "URA_2019_01_20.xml");
  EXPECT_EQ(tax::ime_datoteke_ura(day(2019, 3, 31), day(2019, 4, 5)), "URA_2019_04_05.xml");
}
