// OPZ-STAT-1: the reports and their rows, the fill from the open items,
// the e-form (checked with xmllint against the authority's schema) and the
// print (loaded in Chromium).
#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"
#include "support/chromium.h"
#include "support/reference.h"
#include "support/run.h"
#include "tax/datoteka_opz.h"
#include "tax/ispis_opz.h"
#include "tax/opzstat.h"
#include "tax/opzstat_redovi.h"
#include "tax/popuna_opz.h"

using namespace tax_testing;
using tax::redak_opz;

namespace {

// A set of books with one report, record 1 of opzstat, built anew in each test that needs data.
// Tests add invoices and payments with racun, duguje and uplata, or type report rows with red,
// then run the code under test and look at the result through redovi or pisi. The expected texts
// of the e-form and the print repeat the settings and customers set here, so a change here must be
// carried into them.
struct opz : knjige {
  opz() {
    // knjizenje puts the code DOK1 on a posting unless the caller adds another, so this voucher
    // has to carry the same code.
    voucher(1, 1, "DOK1");
    settings::record& s = ws().settings;
    // The ampersand, the angle brackets and the Croatian letters are there on purpose: the e-form
    // and the print must escape the first two and keep the letters.
    s.korime1 = "Škola & <Ćiril>";
    s.koroib = "12345678903";
    s.kormjesto = "Zagreb";
    s.korime2 = "Ilica";
    // Neither this field nor korime2 holds a house number, yet the e-form test expects Broj 15.
    s.korime2b = "";
    s.kormail = "skola@primjer.hr";
    s.korkontakt = "Ana Horvat";
    // The slash, the dash and the leading 0 must go: the e-form is expected to show +38512345678.
    s.kortel = "01/234-5678";
    // Left empty so that the fax in the e-form repeats the telephone.
    s.korfax = "";
    dodaj("kom", {{"skom", "K1"}, {"komitent", "Đuro & <sinovi>"}, {"oib", "69435151530"}});
    dodaj("kom", {{"skom", "K2"}, {"komitent", "Žito d.d."}, {"oib", "94577403194"}});
    // d1 is the date of the report and the key by which its rows are found, d2 the day up to which
    // payments count, and d3 to d4 the period.
    dodaj("opzstat",
          {{"d1", "2019-04-15"}, {"d2", "2019-04-30"}, {"d3", "2019-01-01"}, {"d4", "2019-03-31"}});
    // This is a copy read once. Edits made later through uredi_izvjesce_opz do not reach it, so
    // redovi, red and pisi go on using the date 15.04.2019.
    o = *tax::procitaj_izvjesce_opz(ws(), 1);
  }

  // An outgoing invoice of book `knjiga` and its debit on the customer's
  // account.
  void racun(const char* broj, const char* skom, const char* svota, const char* porez,
             const char* valuta = "2019-03-10", const char* knjiga = "1",
             const char* konto = "1200") {
    // The net amount is not given: the fill is expected to take it as gross less VAT, so 1000 with
    // 200 of VAT gives a row of 800.00 and 200.00.
    polja p = {{"vrstakir", knjiga}, {"brojkir", broj},   {"datumifa", "2019-02-10"},
               {"skom", skom},       {"svotaifa", svota}, {"porez23", porez}};
    // With an empty due date the field is left out of the record, which is how a test makes an
    // invoice that has none.
    if (*valuta) p.push_back({"valuta", valuta});
    izlazni(p);
    // The debit carries the invoice's number, book and customer, the three things that tie a
    // posting to its invoice here.
    duguje(broj, skom, svota, knjiga, konto);
  }
  // Called on its own, it makes a debit without an invoice, or a second debit line for an invoice
  // that racun has already posted.
  void duguje(const char* veza, const char* skom, const char* iznos, const char* knjiga = "1",
              const char* konto = "1200") {
    knjizenje({{"racun", konto},
               {"duguje", iznos},
               {"ifaufa", veza},
               {"vrstakur", knjiga},
               {"skom", skom},
               {"datum", "2019-02-10"}});
  }
  // The customer's side of a payment: a credit on 1200 whose date decides whether it falls before
  // or after d2.
  void uplata(const char* veza, const char* skom, const char* iznos, const char* datum,
              const char* knjiga = "1") {
    knjizenje({{"racun", "1200"},
               {"potrazuje", iznos},
               {"ifaufa", veza},
               {"vrstakur", knjiga},
               {"skom", skom},
               {"datum", datum}});
  }

  // On a failed read the expectation is recorded and an empty list comes back, so the calling test
  // goes on and reports its own differences as well.
  std::vector<redak_opz> redovi() {
    auto r = tax::procitaj_redove_opz(ws(), o.d1);
    EXPECT_TRUE(r.ok()) << r.error().describe();
    return r ? *r : std::vector<redak_opz>{};
  }

  // A row typed by hand.
  void red(const char* skom, const char* r2, const char* r4, const char* r6, const char* r7,
           const char* r9, bool dali = true) {
    // r1 is not set, because dodaj_redak_opz numbers the row within its customer. Dates are
    // written here as 01.03.2019, unlike the 2019-03-01 form that dodaj takes.
    redak_opz r;
    r.skom = skom;
    r.r2 = r2;
    r.r3 = day(2019, 2, 1);
    r.r4 = *platform::date::parse(r4);
    r.r6 = amount(r6);
    r.r7 = amount(r7);
    r.r9 = amount(r9);
    auto n = tax::dodaj_redak_opz(ws(), o.d1, r);
    ASSERT_TRUE(n.ok());
    // The row is added ticked and then unticked through the same edit call that a changed field
    // goes through.
    if (!dali) { ASSERT_TRUE(tax::uredi_redak_opz(ws(), *n, "dali", "F").ok()); }
  }

  // Writes the e-form; with `valjan` it must pass the authority's schema.
  std::string pisi(tax::ishod_opz* ishod = nullptr, bool valjan = true) {
    // Returns the text of the written file, or an empty string when writing or reading it failed.
    // The outcome is handed over before the checks, so a caller can examine the reported
    // shortcomings itself.
    auto r = tax::pisi_datoteku_opz(ws(), o);
    EXPECT_TRUE(r.ok()) << r.error().describe();
    if (!r) return "";
    if (ishod) *ishod = *r;
    if (valjan) {
      // front() is evaluated only if the expectation fails, that is when the list has at least one
      // entry, so an empty list does no harm.
      EXPECT_TRUE(r->nedostaci.empty()) << r->nedostaci.front();
      // xmllint ends with code 0 when the file fits the schema; its messages are shown if it does
      // not.
      auto v = testing_support::run(
          {"/usr/bin/xmllint", "--noout", "--schema",
           testing_support::reference_dir() + "/eporezna/OPZ-v1-0/ObrazacOPZ-v1-0.xsd", r->put});
      EXPECT_EQ(v.code, 0) << v.out;
    }
    auto b = platform::default_env().read_file(r->put);
    return b ? *b : "";
  }

  // The fixture's report as it stood at construction; it is passed to the fill, the e-form and the
  // print.
  tax::izvjesce_opz o;
};

// One line per row, in the order tick, customer, r1, r2, r3, r4, r6, r7, r9. A fresh first row
// thus reads T||1||||0.00|0.00|0.00: ticked, no customer, number 1, no invoice number and no
// dates. The record number is left out, so comparisons do not depend on where a row is stored.
std::string opis(const redak_opz& r) {
  return (r.dali ? "T|" : "F|") + r.skom + "|" + std::to_string(r.r1) + "|" + r.r2 + "|" +
         r.r3.to_string() + "|" + r.r4.to_string() + "|" + r.r6.to_string(2) + "|" +
         r.r7.to_string(2) + "|" + r.r9.to_string(2);
}

// The order of the rows is kept, so comparing two lists checks the order too.
std::vector<std::string> opisi(const std::vector<redak_opz>& rr) {
  std::vector<std::string> out;
  for (const auto& r : rr) out.push_back(opis(r));
  return out;
}

}  // namespace

TEST(opzstat, new_is_one_report_a_day_and_opening_gives_an_empty_report_its_first_row) {
  opz f;
  auto a = tax::novo_izvjesce_opz(f.ws());
  auto b = tax::novo_izvjesce_opz(f.ws());
  ASSERT_TRUE(a.ok() && b.ok());
  // The second call on the same day must find the first one's report and return its record number
  // instead of adding another.
  EXPECT_EQ(*a, *b);
  auto lista = tax::izvjesca_opz(f.ws());
  ASSERT_TRUE(lista.ok());
  // Record 1 is the fixture's report of 15.04.2019, which comes before one dated today.
  EXPECT_EQ(*lista, (std::vector<uint32_t>{1, *a})) << "in the order of d1";
  auto novo = *tax::procitaj_izvjesce_opz(f.ws(), *a);
  const platform::date danas = platform::default_env().now().day;
  EXPECT_EQ(novo.d1, danas);
  EXPECT_EQ(novo.d4, danas);

  // Opened twice: the first call gives the report its first row, and the second must see that row
  // and add nothing.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(tax::otvori_izvjesce_opz(f.ws(), 1).ok());
  EXPECT_EQ(opisi(f.redovi()), (std::vector<std::string>{"T||1||||0.00|0.00|0.00"}));

  // A date moved onto no report's rows shows a new first row; moved back,
  // the old rows are there again.
  ASSERT_TRUE(tax::uredi_izvjesce_opz(f.ws(), 1, "d1", "16.04.2019").ok());
  auto pomaknut = tax::otvori_izvjesce_opz(f.ws(), 1);
  ASSERT_TRUE(pomaknut.ok());
  // One row under each date shows that rows hang on the date d1 and not on the report's record
  // number.
  EXPECT_EQ(tax::redovi_opz(f.ws(), day(2019, 4, 16))->size(), 1u);
  EXPECT_EQ(tax::redovi_opz(f.ws(), day(2019, 4, 15))->size(), 1u);
  EXPECT_FALSE(tax::uredi_izvjesce_opz(f.ws(), 1, "d2", "32.13.2019").ok());

  // The edit itself accepts an empty date; it is the next opening that refuses it, with the
  // message checked below.
  ASSERT_TRUE(tax::uredi_izvjesce_opz(f.ws(), 1, "d2", "").ok());
  auto prazno = tax::otvori_izvjesce_opz(f.ws(), 1);
  ASSERT_FALSE(prazno.ok());
  EXPECT_EQ(prazno.error().message(), "Datumi ne smiju biti prazni.");

  EXPECT_EQ(tax::pitanje_brisanja_izvjesca(day(2019, 4, 16)),
            "Zaista želite izbrisati OPZ-STAT 1 za 16.04.2019?");
  // Record 1 now has the date 16.04.2019, so the rows of that date go with it, while those left
  // under 15.04.2019 belong to no report and remain.
  ASSERT_TRUE(tax::brisi_izvjesce_opz(f.ws(), 1).ok());
  EXPECT_EQ(*tax::izvjesca_opz(f.ws()), (std::vector<uint32_t>{*a}));
  EXPECT_TRUE(tax::redovi_opz(f.ws(), day(2019, 4, 16))->empty());
  EXPECT_EQ(tax::redovi_opz(f.ws(), day(2019, 4, 15))->size(), 1u) << "another date's rows stay";
}

TEST(opzstat, the_printed_quarter_starts_two_months_before_the_month_of_the_period_end) {
  // For 30.09.2016 two months back from September is July, so the quarter starts on 01.07.2016.
  // February 2020 shows that the step back may cross into the year before, and an empty date gives
  // an empty date.
  const std::vector<std::pair<platform::date, platform::date>> slucajevi = {
      {day(2016, 9, 30), day(2016, 7, 1)},  {day(2016, 12, 31), day(2016, 10, 1)},
      {day(2017, 3, 31), day(2017, 1, 1)},  {day(2017, 6, 30), day(2017, 4, 1)},
      {day(2017, 9, 30), day(2017, 7, 1)},  {day(2017, 12, 31), day(2017, 10, 1)},
      {day(2020, 2, 29), day(2019, 12, 1)}, {platform::date(), platform::date()},
  };
  for (const auto& [d4, od] : slucajevi) EXPECT_EQ(tax::pocetak_tromjesecja(d4), od) << d4.dtos();
}

TEST(opzstat, rows_are_numbered_per_customer_and_renumbered_when_one_goes) {
  opz f;
  f.red("K1", "1", "01.03.2019", "10", "0", "0");
  f.red("K1", "2", "01.03.2019", "10", "0", "0");
  f.red("K2", "3", "01.03.2019", "10", "0", "0");
  auto r = f.redovi();
  // K1's rows are numbered 1 and 2, and the numbering begins again at 1 for K2.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].r1, 2);
  EXPECT_EQ(r[2].r1, 1);

  // "novi red" on a row of K1: numbered after K1's rows, no customer.
  auto novi = tax::novi_redak_opz(f.ws(), f.o.d1, r[0].recno);
  ASSERT_TRUE(novi.ok());
  auto kopija = tax::kopiraj_redak_opz(f.ws(), f.o.d1, r[2].recno);
  ASSERT_TRUE(kopija.ok());
  r = f.redovi();
  ASSERT_EQ(r.size(), 5u);
  // The new row takes 3, the number after K1's two rows, although its own customer is empty.
  EXPECT_EQ(opis(r[3]), "T||3||||0.00|0.00|0.00");
  // The copy keeps the invoice number, dates and amounts of K2's row and gets the next number of
  // that customer, 2.
  EXPECT_EQ(opis(r[4]), "T|K2|2|3|01.02.2019|01.03.2019|10.00|0.00|0.00");

  EXPECT_EQ(tax::pitanje_brisanja_retka(1), "Zaista želite poništiti red 1 ?");
  ASSERT_TRUE(tax::brisi_redak_opz(f.ws(), f.o.d1, r[0].recno).ok());
  r = f.redovi();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].skom + std::to_string(r[0].r1), "K11") << "K1's second row is now its first";
  // The rows live in opzstat1. Record 1 is the first row typed, the one just deleted: it is only
  // marked, so it can still be read with its time stamp.
  auto t = f.ws().tables.get("opzstat1");
  auto obrisan = t->read(1);
  ASSERT_TRUE(obrisan.ok());
  EXPECT_TRUE(obrisan->deleted());
  EXPECT_FALSE(obrisan->stamp("timdel").day.empty()) << "stamped when deleted";

  ASSERT_TRUE(tax::oznaci_sve_opz(f.ws(), f.o.d1, false).ok());
  for (const auto& x : f.redovi()) EXPECT_FALSE(x.dali);
  // Deleting every row leaves the report with a fresh first row, whose record number is returned
  // and used for the edits below.
  auto prvi = tax::brisi_sve_opz(f.ws(), f.o.d1);
  ASSERT_TRUE(prvi.ok());
  EXPECT_EQ(opisi(f.redovi()), (std::vector<std::string>{"T||1||||0.00|0.00|0.00"}));

  EXPECT_FALSE(tax::uredi_redak_opz(f.ws(), *prvi, "r6", "12,345").ok()) << "three decimals";
  EXPECT_FALSE(tax::uredi_redak_opz(f.ws(), *prvi, "r3", "sutra").ok());
  // The point separates thousands and the comma decimals, so this is stored as 1234.50.
  ASSERT_TRUE(tax::uredi_redak_opz(f.ws(), *prvi, "r6", "1.234,50").ok());
  ASSERT_TRUE(tax::uredi_redak_opz(f.ws(), *prvi, "skom", "NEMA").ok());
  EXPECT_EQ(opisi(f.redovi()), (std::vector<std::string>{"T|NEMA|1||||1234.50|0.00|0.00"}))
      << "a code no partner has is kept";
}

// Each invoice stands for one reason to be listed or passed over. Listed are the overpaid, the
// partly paid and the unpaid ones; passed over are the one settled exactly, the one ticked paid,
// the debits that lead to no invoice of this year, and the one on account 1290.
TEST(opzstat, the_fill_gives_one_row_per_unpaid_invoice_of_a_customer_account) {
  opz f;
  f.red("K9", "stari", "01.01.2019", "1", "0", "0");  // replaced by the fill
  f.racun("1", "K1", "1250", "250");                  // paid in full by d2
  f.uplata("1", "K1", "1250", "2019-04-10");
  f.racun("2", "K1", "1000", "200");  // overpaid by d2
  f.uplata("2", "K1", "1200", "2019-04-10");
  // Of the payments below only the first counts: it is in time and has the same customer and book.
  // The row therefore shows 100.00 paid, not 220.00.
  f.racun("3", "K1", "500", "100");  // paid in part
  f.uplata("3", "K1", "100", "2019-03-20");
  f.uplata("3", "K1", "50", "2019-05-05");       // after d2
  f.uplata("3", "K2", "40", "2019-03-21");       // another customer's
  f.uplata("3", "K1", "30", "2019-03-22", "2");  // another book's
  // Without a due date the row is expected to show 25.02.2019, fifteen days after the invoice date
  // of 10.02.2019.
  f.racun("4", "K2", "125", "25", "");           // no due date
  // Two open debits of one invoice must still give a single row, with amounts from the invoice:
  // 600 less 100 is 500.00.
  f.racun("5", "K2", "600", "100");              // open on two lines
  f.duguje("5", "K2", "50", "1", "1210");
  f.racun("6", "K1", "80", "0");  // ticked paid
  // Invoices enter kir in the order of their numbers, so record 6 is invoice 6. Adding another
  // invoice before it would tick the wrong one.
  EXPECT_TRUE(f.ws()
                  .tables.get("kir")
                  ->update(6, [](platform::dbf::record& r) { return r.set_flag("placeno1", true); })
                  .ok());
  f.duguje("0", "K1", "300");                                // no link
  f.duguje("180007", "K1", "70");                            // carried over from 2018
  f.duguje("99", "K1", "90");                                // no such invoice
  f.racun("7", "K2", "40", "0", "2019-03-10", "1", "1290");  // other claims
  f.racun("8", "K1", "33", "0", "2019-03-10", "2");          // book 2
  // Set to one customer to show that the fill lists K2 as well, and that the setting is empty
  // afterwards.
  f.ws().settings.korsamojedanskom = "K1";

  auto n = tax::upisi_sve_opz(f.ws(), f.o);
  ASSERT_TRUE(n.ok()) << n.error().describe();
  // The typed row of K9 is gone. r1 counts per customer, so invoice 8 is K1's third row although
  // K2's rows stand between.
  EXPECT_EQ(opisi(f.redovi()), (std::vector<std::string>{
                                   "T|K1|1|2|10.02.2019|10.03.2019|800.00|200.00|1200.00",
                                   "T|K1|2|3|10.02.2019|10.03.2019|400.00|100.00|100.00",
                                   "T|K2|1|4|10.02.2019|25.02.2019|100.00|25.00|0.00",
                                   "T|K2|2|5|10.02.2019|10.03.2019|500.00|100.00|0.00",
                                   "T|K1|3|8|10.02.2019|10.03.2019|33.00|0.00|0.00",
                               }));
  EXPECT_EQ(*n, 5u);
  EXPECT_TRUE(f.ws().settings.korsamojedanskom.empty());
  // The period end that the books were opened with must be unchanged after the fill.
  EXPECT_EQ(f.ws().settings.kordatdo, day(2019, 3, 31));
}

TEST(opzstat, the_eform_groups_ticked_rows_by_customer_code_and_passes_the_schema) {
  // pisi checks the file against a schema from the reference folder, so this test depends on it;
  // those that pass valjan as false do not.
  REQUIRE_REFERENCE();
  opz f;
  f.red("K2", "10", "10.05.2019", "100", "25", "0");  // due after d2
  f.red("K1", "11", "01.03.2019", "1000", "250", "50");
  f.red("K1", "12", "31.03.2019", "1.5", "0.37", "0");
  f.red("K1", "13", "01.03.2019", "999", "1", "0", false);  // unticked
  f.red("", "14", "01.03.2019", "7", "0", "0");             // no customer
  const std::string b = f.pisi();
  EXPECT_TRUE(
      b.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ObrazacOPZ "
                    "verzijaSheme=\"1.0\" xmlns=\"http://e-porezna.porezna-uprava.hr/"
                    "sheme/zahtjevi/ObrazacOPZ/v1-0\">\r\n<Metapodaci xmlns="));
  EXPECT_FALSE(b.ends_with("\n"));
  // Looks for a line feed with something other than a carriage return before it.
  EXPECT_FALSE(std::regex_search(b, std::regex("[^\r]\n"))) << "CR LF between lines";
  EXPECT_NE(b.find("<Autor dc=\"http://purl.org/dc/elements/1.1/creator\">Ana Horvat</Autor>"),
            std::string::npos);
  // The match stops at the T, so the time of day may be anything.
  EXPECT_NE(b.find("<Datum dc=\"http://purl.org/dc/elements/1.1/date\">2019-04-15T"),
            std::string::npos);
  EXPECT_NE(b.find("<DatumOd>2019-01-01</DatumOd>\r\n<DatumDo>2019-03-31</DatumDo>"),
            std::string::npos);
  EXPECT_NE(
      b.find("<OIB>12345678903</OIB>\r\n<Naziv>Škola &amp; &lt;Ćiril&gt;</Naziv>\r\n"
             "<Adresa>\r\n<Mjesto>Zagreb</Mjesto>\r\n<Ulica>Ilica</Ulica>\r\n<Broj>15</Broj>"),
      std::string::npos);
  EXPECT_NE(b.find("<Ime>Ana</Ime>\r\n<Prezime>Horvat</Prezime>\r\n<Telefon>+38512345678"
                   "</Telefon>\r\n<Fax>+38512345678</Fax>\r\n<Email>skola@primjer.hr</Email>"),
            std::string::npos);
  EXPECT_NE(b.find("<NaDan>2019-04-15</NaDan>\r\n<NisuNaplaceniDo>2019-04-30</NisuNaplaceniDo>"),
            std::string::npos);
  // K1 comes first by its code although K2's row was typed first. Its two ticked rows give 1000 +
  // 1.50 = 1001.50 net and 250.37 VAT, together 1251.87; less 50.00 paid, 1201.87 is left.
  EXPECT_NE(b.find("<K1>1</K1>\r\n<K2>1</K2>\r\n<K3>69435151530</K3>\r\n<K4>Đuro &amp; "
                   "&lt;sinovi&gt;</K4>\r\n<K5>1001.50</K5>\r\n<K6>250.37</K6>\r\n<K7>1251.87</K7>"
                   "\r\n<K8>50.00</K8>\r\n<K9>1201.87</K9>"),
            std::string::npos);
  // From 01.03.2019 to d2, 30.04.2019, is 60 days. R8 is R6 plus R7, and R10 is R8 less R9.
  EXPECT_NE(b.find("<R1>1</R1>\r\n<R2>11</R2>\r\n<R3>2019-02-01</R3>\r\n<R4>2019-03-01</R4>\r\n"
                   "<R5>60</R5>\r\n<R6>1000.00</R6>\r\n<R7>250.00</R7>\r\n<R8>1250.00</R8>\r\n"
                   "<R9>50.00</R9>\r\n<R10>1200.00</R10>"),
            std::string::npos);
  EXPECT_NE(b.find("<K1>2</K1>\r\n<K2>1</K2>\r\n<K3>94577403194</K3>\r\n<K4>Žito d.d.</K4>"),
            std::string::npos);
  EXPECT_NE(b.find("<R4>2019-05-10</R4>\r\n<R5>0</R5>"), std::string::npos)
      << "not yet due on d2: no days late";
  EXPECT_EQ(b.find("<R2>13</R2>"), std::string::npos) << "unticked";
  EXPECT_EQ(b.find("<R2>14</R2>"), std::string::npos) << "no customer";
  // The form's totals are the sums of the customers' K5 to K9.
  EXPECT_NE(b.find("<UkupanIznosRacunaObrasca>1101.50</UkupanIznosRacunaObrasca>\r\n"
                   "<UkupanIznosPdvObrasca>275.37</UkupanIznosPdvObrasca>\r\n"
                   "<UkupanIznosRacunaSPdvObrasca>1376.87</UkupanIznosRacunaSPdvObrasca>\r\n"
                   "<UkupniPlaceniIznosRacunaObrasca>50.00</UkupniPlaceniIznosRacunaObrasca>\r\n"
                   "<NeplaceniIznosRacunaObrasca>1326.87</NeplaceniIznosRacunaObrasca>\r\n"
                   "<OPZUkupanIznosRacunaSPdv>0.00</OPZUkupanIznosRacunaSPdv>\r\n"
                   "<OPZUkupanIznosPdv>0.00</OPZUkupanIznosPdv>\r\n</Tijelo>\r\n</ObrazacOPZ>"),
            std::string::npos);

  // Another file, another identifier; the settings were saved first.
  auto id = [](const std::string& x) {
    // Takes the 36 characters of the identifier, or an empty string if there is none, which the
    // check on b below would catch.
    std::smatch m;
    std::regex_search(x, m, std::regex("identifier\">([0-9a-f-]{36})<"));
    return m.size() > 1 ? m[1].str() : std::string();
  };
  // Without a contact the form is expected to carry the stand-by name abc 123, split into first
  // name and surname.
  f.ws().settings.korkontakt = "";
  f.ws().settings.korfax = "+385 1 555 0000";
  const std::string c = f.pisi();
  EXPECT_FALSE(id(b).empty());
  EXPECT_NE(id(b), id(c));
  EXPECT_NE(c.find("creator\">abc 123</Autor>"), std::string::npos);
  EXPECT_NE(c.find("<Ime>abc</Ime>\r\n<Prezime>123</Prezime>"), std::string::npos);
  EXPECT_NE(c.find("<Fax>+38515550000</Fax>"), std::string::npos);
  EXPECT_TRUE(platform::default_env().exists(
      platform::join_path(f.ws().program_dir(), "opzstat120190331.xml")));
}

TEST(opzstat, what_the_schema_would_refuse_is_told_and_the_form_is_written_all_the_same) {
  opz f;
  // The fax setting is empty too, so with no telephone there is nothing for it to repeat.
  f.ws().settings.kortel = "";
  f.ws().settings.kormail = "";
  tax::ishod_opz i;
  std::string b = f.pisi(&i, false);
  EXPECT_NE(b.find("<Kupci>\r\n</Kupci>\r\n<UkupanIznosRacunaObrasca>0.00<"), std::string::npos);
  EXPECT_EQ(b.find("<Telefon>"), std::string::npos) << "an empty optional value is left out";
  EXPECT_EQ(b.find("<Email>"), std::string::npos);
  // The missing telephone and e-mail are not reported: being optional, they are only left out.
  EXPECT_EQ(i.nedostaci,
            (std::vector<std::string>{"Obrazac mora imati barem jednog označenog kupca."}));

  f.red("K1", "7", "01.03.2019", "100", "25", "200");  // overpaid; a one-digit number
  f.red("NEMA", "77", "01.03.2019", "100", "25", "0");
  // Leaves three digits after +385, under the minimum of eight. The fax repeats the telephone and
  // so is reported as well.
  f.ws().settings.kortel = "01 23";
  b = f.pisi(&i, false);
  EXPECT_NE(b.find("<R10>-75.00</R10>"), std::string::npos) << "the data as they stand";
  // Sender's data come first, then the customers in the order of their codes. NEMA has no partner
  // record, so its name and OIB are empty; its invoice number 77 has two characters and passes.
  EXPECT_EQ(i.nedostaci, (std::vector<std::string>{
                             "Telefon mora biti + i od 8 do 13 znamenki (bit će upisano: "
                             "\"+385123\").",
                             "Fax mora biti + i od 8 do 13 znamenki (bit će upisano: \"+385123\").",
                             "Kupac K1, red 1: broj računa mora imati od 2 do 128 znakova.",
                             "Kupac K1, red 1: iznosi ne smiju biti negativni.",
                             "Kupac NEMA: naziv mora imati od 2 do 128 znakova.",
                             "Kupac NEMA: OIB \"\" mora imati 11 brojki.",
                         }));
}

// A customer's OIB stored by another program or an import: one that fails
// its check digits and one that is not eleven digits are each named with
// the customer before the file is copied; the form is written all the same.
TEST(opzstat, a_customer_oib_that_fails_its_check_digits_or_length_is_named) {
  opz f;
  // Differs from K1's number in the last digit alone, which is the check digit.
  f.dodaj("kom", {{"skom", "K3"}, {"komitent", "Krivi OIB d.o.o."}, {"oib", "69435151531"}});
  f.dodaj("kom", {{"skom", "K4"}, {"komitent", "Kratki OIB"}, {"oib", "6943515"}});
  f.red("K1", "R-1", "01.03.2019", "100", "25", "0");
  f.red("K3", "R-3", "01.03.2019", "100", "25", "0");
  f.red("K3", "R-4", "01.03.2019", "50", "0", "0");
  f.red("K4", "R-5", "01.03.2019", "100", "25", "0");
  tax::ishod_opz i;
  const std::string b = f.pisi(&i, false);
  EXPECT_NE(b.find("<K3>69435151531</K3>"), std::string::npos) << "the data as they stand";
  // K3 has two rows but is named once, since the OIB belongs to the customer and not to the row.
  EXPECT_EQ(i.nedostaci,
            (std::vector<std::string>{
                "Kupac K3 Krivi OIB d.o.o.: OIB 69435151531 nije ispravan (kontrolna znamenka "
                "ne odgovara).",
                "Kupac K4 Kratki OIB: OIB \"6943515\" mora imati 11 brojki.",
            }));
}

TEST(opzstat, compiler_telephone_and_days_late_as_the_form_writes_them) {
  // The first word is the first name and the rest the surname, with extra blanks dropped. A single
  // word counts as the surname, and the first name becomes abc.
  const std::vector<std::tuple<const char*, const char*, const char*>> imena = {
      {"", "abc", "123"},
      {"Horvat", "abc", "Horvat"},
      {"  Ana   Marija Horvat ", "Ana", "Marija Horvat"},
  };
  for (const auto& [k, ime, prezime] : imena) {
    const tax::sastavljac s = tax::sastavljac_opz(k);
    EXPECT_EQ(s.ime, ime) << k;
    EXPECT_EQ(s.prezime, prezime) << k;
  }
  // Separators are dropped, then one leading 0, and +385 is put in front unless it is there
  // already. So 00385-1-234 becomes 003851234, then 03851234, and ends as +38503851234.
  const std::vector<std::pair<const char*, const char*>> telefoni = {
      {"", ""},
      {"01/234-5678", "+38512345678"},
      {" 021 345 678", "+38521345678"},
      {"+385 1 234 5678", "+38512345678"},
      {"00385-1-234", "+38503851234"},  // no "+385": the rule as it stands
  };
  for (const auto& [t, ocekivano] : telefoni) EXPECT_EQ(tax::telefon_opz(t), ocekivano) << t;
  settings::record k;
  k.kortel = "01/234-5678";
  EXPECT_EQ(tax::fax_opz(k), "+38512345678") << "an empty fax repeats the telephone";
  k.korfax = "01/999-8888";
  EXPECT_EQ(tax::fax_opz(k), "+38519998888");

  // The day of the due date itself counts as no delay, and neither does a later or an empty due
  // date.
  EXPECT_EQ(tax::dana_kasnjenja(day(2019, 3, 1), day(2019, 4, 30)), 60);
  EXPECT_EQ(tax::dana_kasnjenja(day(2019, 4, 30), day(2019, 4, 30)), 0);
  EXPECT_EQ(tax::dana_kasnjenja(day(2019, 5, 1), day(2019, 4, 30)), 0);
  EXPECT_EQ(tax::dana_kasnjenja(platform::date(), day(2019, 4, 30)), 0);
  // The date in the name is the end of the period, d4, as year, month and day.
  EXPECT_EQ(tax::ime_datoteke_opz(day(2019, 3, 31)), "opzstat120190331.xml");
}

TEST(opzstat, the_print_lists_every_row_with_a_running_number_and_the_totals) {
  opz f;
  // 1000 and 250 give the 1.250,00 looked for below, and less the 50 paid, 1.200,00. The second
  // row is all zeros and leaves the totals as they are.
  f.red("K1", "11", "01.03.2019", "1000", "250", "50");
  f.red("K2", "12", "01.03.2019", "0", "0", "0", false);
  f.ws().settings.korcrte = platform::decimal(1);
  auto put = tax::ispis_opz(f.ws(), f.o);
  ASSERT_TRUE(put.ok()) << put.error().describe();
  EXPECT_EQ(f.ws().settings.korexcel, "opzstat1.html");
  // The strings below are compared with the page as Chromium gives it back after loading, not with
  // the bytes of the file.
  const auto page = testing_support::chromium_dom(*put);
  ASSERT_TRUE(page.loaded);
  const std::string& d = page.dom;
  EXPECT_NE(d.find("<title>OPZ-STAT 1</title>"), std::string::npos);
  EXPECT_NE(d.find("Škola &amp; &lt;Ćiril&gt;"), std::string::npos);
  EXPECT_NE(d.find("01.01.2019-31.03.2019"), std::string::npos) << "the printed quarter";
  EXPECT_NE(d.find("&nbsp;&nbsp;valuta: "), std::string::npos) << "two blanks the page keeps";
  EXPECT_NE(d.find("Đuro &amp; &lt;sinovi&gt;"), std::string::npos);
  EXPECT_NE(d.find("<i>2</i>"), std::string::npos) << "the unticked row is printed too";
  EXPECT_NE(d.find("1.250,00"), std::string::npos);
  EXPECT_NE(d.find("1.200,00"), std::string::npos);
  EXPECT_NE(d.find("0,00"), std::string::npos);
}
