/*
 * Runs the VAT return calculation over small sets of books and compares the resulting record field
 * by field. For each case in a table a fresh data set is filled, tax::pdv works on the record it
 * holds, and lines that the case does not list must be zero, except totals. The first cases go by
 * invoice date; those that call po_naplati go by payments, where the paid share of an invoice
 * decides its figures. Later tests run the calculation twice on one record, feed tax::zbrojevi
 * with amounts set by hand, and check the table of field names that the comparison relies on.
 */
#include "tax/pdv.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "fixture.h"
#include "tax/zbrojevi.h"

using namespace tax_testing;

namespace {

// The total lines, which a case checks only where it names them.
const std::set<std::string> totals = {"podatak000",  "podatak100",  "podatak200v", "podatak200p",
                                      "podatak300v", "podatak300p", "podatak400",  "podatak500",
                                      "podatak600",  "podatak810"};

// pripremi runs on books that already have the fixture's settings, so it can override any of them.
// Fields not named in ocekivano must come out as 0, which makes an amount that lands on the wrong
// line fail twice: once where it is missing and once where it appeared.
struct slucaj {
  const char* ime;
  std::function<void(knjige&)> pripremi;
  std::vector<std::pair<const char*, const char*>> ocekivano;  // every other line 0
  // Empty by default, so a case that names no message also asserts that none is given.
  std::vector<std::string> provjere = {};
};

// An incoming invoice of one line: book, number, date, gross, and the
// line's rate, net, VAT and deductible VAT (the rest not deductible).
polja ulazni(const char* knjiga, const char* broj, const char* datum, const char* svota,
             const char* stopa, const char* iznos, const char* pdv, const char* odbi,
             const char* konto = "4111") {
  // Keeps the two parts adding up to the VAT: 250 with 150 deductible leaves 100.00.
  const std::string neodbi = (amount(pdv) - amount(odbi)).to_string(2);
  // Everything goes into the first of the invoice's numbered line fields, and racund1 is the
  // account of that line.
  return {{"vrstakur", knjiga}, {"brojkur", broj}, {"datumufa", datum}, {"svotaufa", svota},
          {"postopdv1", stopa}, {"iznos1", iznos}, {"iznospdv1", pdv},  {"odbi1", odbi},
          {"neodbi1", neodbi},  {"racund1", konto}};
}

// A posting paying an incoming invoice (a debit) or an outgoing one (a
// credit).
polja placa_ulazni(const char* konto, const char* iznos, const char* veza, const char* knjiga,
                   const char* datum = "2019-03-20") {
  // The link to an incoming invoice stands in ufaifa, and the book in vrstakur.
  return {{"racun", konto},
          {"duguje", iznos},
          {"ufaifa", veza},
          {"vrstakur", knjiga},
          {"datum", datum}};
}
polja placa_izlazni(const char* konto, const char* iznos, const char* veza, const char* knjiga,
                    const char* datum = "2019-03-20") {
  // An outgoing invoice is linked through ifaufa, but its book too is written to vrstakur.
  return {{"racun", konto},
          {"potrazuje", iznos},
          {"ifaufa", veza},
          {"vrstakur", knjiga},
          {"datum", datum}};
}

// Switches the books to the payments basis and names the suppliers' and customers' accounts. A
// case that wants another setting must change it after this call.
void po_naplati(knjige& k) {
  k.ws().settings.korobveznikpdvponaplati = true;
  k.ws().settings.korkontodobavljaci = "2200";
  k.ws().settings.korkontokupci = "1200";
}

// Built once, at the first call. The functions in it do nothing until the test runs them, each on
// its own books.
const std::vector<slucaj>& slucajevi() {
  static const std::vector<slucaj> s = {
      {"an outgoing invoice without lines adds nothing",
       [](knjige& k) {
         // The header has a gross and a VAT amount, but by invoice date the figures come from the
         // item lines, and there are none.
         k.izlazni({{"vrstakir", "1"},
                    {"brojkir", "1"},
                    {"datumifa", "2019-03-05"},
                    {"svotaifa", "1250"},
                    {"pdv", "3"},
                    {"porez23", "250"}});
       },
       {}},
      {"a supply within the EU adds its gross to I.3 alone",
       [](knjige& k) {
         // The flag podatak103 sends the gross of 500 to I.3, and the 25 % line must then add
         // nothing to the 25 % supplies.
         k.izlazni({{"brojkir", "1"},
                    {"datumifa", "2019-03-05"},
                    {"svotaifa", "500"},
                    {"podatak103", "T"}},
                   {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "400"}, {"zanaplatu", "500"}}});
       },
       {{"podatak103", "500.00"}}},
      {"lines at a rate outside 0, 5, 13 and 25 reach no line, nor incoming ones",
       [](knjige& k) {
         k.izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-05"}, {"svotaifa", "110"}},
                   {{{"porez", "10"}, {"kol", "1"}, {"cijenabp", "100"}, {"zanaplatu", "110"}}});
         k.ulazni(ulazni("1", "1", "2019-03-05", "110", "10", "100", "10", "10"));
       },
       {}},
      {"1,250.00 gross at 25 % with quantity 0 has VAT 250.00",
       [](knjige& k) {
         // The date is the last day of the period and still counts. Quantity 0 is taken as 1, so
         // the VAT is 1250 less 1000. With quantity 2 the net is 2 times 50, and 105 less 100
         // leaves 5.00.
         k.izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-31"}},
                   {{{"porez", "25"}, {"kol", "0"}, {"cijenabp", "1000"}, {"zanaplatu", "1250"}},
                    {{"porez", "5"}, {"kol", "2"}, {"cijenabp", "50"}, {"zanaplatu", "105"}},
                    {{"porez", "13"}, {"kol", "1"}, {"cijenabp", "100"}, {"zanaplatu", "113"}}});
         // Outside the period.
         k.izlazni({{"brojkir", "2"}, {"datumifa", "2019-04-01"}},
                   {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "1"}, {"zanaplatu", "1.25"}}});
       },
       {{"podatak203v", "1000.00"},
        {"podatak203p", "250.00"},
        {"podatak201v", "100.00"},
        {"podatak201p", "5.00"},
        {"podatak202v", "100.00"},
        {"podatak202p", "13.00"}}},
      {"a check difference of exactly 1.00 shows nothing",
       [](knjige& k) {
         // The lines give 26 of VAT while 25 % of 100 is 25. A difference of 1.00 is still within
         // the tolerance.
         k.izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-05"}},
                   {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "100"}, {"zanaplatu", "126"}}});
       },
       {{"podatak203v", "100.00"}, {"podatak203p", "26.00"}}},
      {"a check difference of 1.01 is told",
       [](knjige& k) {
         // One hundredth more than the tolerance brings the message, but the amounts stay as the
         // lines give them.
         k.izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-05"}},
                   {{{"porez", "25"}, {"kol", "1"}, {"cijenabp", "100"}, {"zanaplatu", "126.01"}}});
       },
       {{"podatak203v", "100.00"}, {"podatak203p", "26.01"}},
       {tax::izlazne_ne_stimaju}},
      {"0 % lines: book 2 to I.1 when it holds reverse-charge supplies, else I.8",
       [](knjige& k) {
         // Both invoices have number 1, which is allowed because they are in different books. The
         // setting for book 2 is left as the fixture has it, and the next case turns it off.
         k.izlazni({{"vrstakir", "2"}, {"brojkir", "1"}, {"datumifa", "2019-03-05"}},
                   {{{"porez", "0"}, {"kol", "1"}, {"cijenabp", "300"}, {"zanaplatu", "300"}}});
         k.izlazni({{"vrstakir", "1"}, {"brojkir", "1"}, {"datumifa", "2019-03-05"}},
                   {{{"porez", "0"}, {"kol", "1"}, {"cijenabp", "70"}, {"zanaplatu", "70"}}});
       },
       {{"podatak101", "300.00"}, {"podatak108", "70.00"}}},
      {"0 % lines of book 2 go to I.8 when book 2 is no reverse charge",
       [](knjige& k) {
         k.ws().settings.korira2prijenos = false;
         k.izlazni({{"vrstakir", "2"}, {"brojkir", "1"}, {"datumifa", "2019-03-05"}},
                   {{{"porez", "0"}, {"kol", "1"}, {"cijenabp", "300"}, {"zanaplatu", "300"}}});
       },
       {{"podatak108", "300.00"}}},
      {"incoming invoices: the deductible part, book 2 as acquisitions copied to II",
       [](knjige& k) {
         // Of 250 VAT 150 is deductible, a share of 0.6, so the net is cut to 600.00 as well.
         k.ulazni(ulazni("1", "1", "2019-03-05", "1250", "25", "1000", "250", "150"));
         // An acquisition appears twice, as input VAT in III and as VAT owed in II.
         k.ulazni(ulazni("2", "1", "2019-03-06", "113", "13", "100", "13", "13"));
         // Dated one day before the period, so it adds nothing.
         k.ulazni(ulazni("1", "2", "2019-02-28", "1250", "25", "1000", "250", "250"));
       },
       {{"podatak303v", "600.00"},
        {"podatak303p", "150.00"},
        {"podatak306v", "100.00"},
        {"podatak306p", "13.00"},
        {"podatak206v", "100.00"},
        {"podatak206p", "13.00"}}},
      {"book 2 is domestic input VAT when it holds no acquisitions; its check",
       [](knjige& k) {
         // With the setting off, the same invoice moves to the domestic 13 % line and is no longer
         // copied to II. Its VAT of 15 against a computed 13 also brings the message.
         k.ws().settings.korura2stjecanje = false;
         k.ulazni(ulazni("2", "1", "2019-03-06", "113", "13", "100", "15", "15"));
       },
       {{"podatak302v", "100.00"}, {"podatak302p", "15.00"}},
       {tax::ulazne_ne_stimaju}},
      {"book 2's own check",
       [](knjige& k) { k.ulazni(ulazni("2", "1", "2019-03-06", "113", "13", "100", "15", "15")); },
       {{"podatak306v", "100.00"},
        {"podatak306p", "15.00"},
        {"podatak206v", "100.00"},
        {"podatak206p", "15.00"}},
       {tax::ufa2_ne_stima}},

      // On payments.
      {"an incoming invoice of 1,250.00 paid 500.00 adds 400.00 and 100.00",
       [](knjige& k) {
         po_naplati(k);
         // The invoice is from January: on this basis the date of the payment matters, not that of
         // the invoice.
         k.ulazni(ulazni("1", "7", "2019-01-05", "1250", "25", "1000", "250", "250"));
         k.knjizenje(placa_ulazni("2200", "300", "7", "1"));
         // A posting with book 0 still pays the invoice of book 1. Together 300 and 200 are 0.4 of
         // 1250, hence 400.00 and 100.00.
         k.knjizenje(placa_ulazni("2200", "200", "7", "0"));
         // Outside the period, on another account, of an opening voucher.
         k.knjizenje(placa_ulazni("2200", "100", "7", "1", "2019-04-01"));
         // The posting carries the invoice's number, but it is not on the suppliers' account.
         k.knjizenje(placa_ulazni("4111", "1000", "7", "1"));
         // Marks the voucher PS as an opening one, so the 50 posted under it below must not count
         // as paid in the period.
         k.dodaj("tem", {{"codedok", "PS"}, {"ps", "T"}});
         polja ps = placa_ulazni("2200", "50", "7", "1");
         // knjizenje has already put DOK1 in this field. Fields are set in list order, so the
         // later PS wins.
         ps.push_back({"codedok", "PS"});
         k.knjizenje(ps);
       },
       {{"podatak303v", "400.00"}, {"podatak303p", "100.00"}}},
      {"an empty suppliers' account is class 2: the invoice's own lines do not pay it",
       [](knjige& k) {
         po_naplati(k);
         // Must follow po_naplati, which would otherwise fill it in again.
         k.ws().settings.korkontodobavljaci = "";
         k.ulazni(ulazni("1", "7", "2019-01-05", "1250", "25", "1000", "250", "250"));
         // This posting and the next are the invoice's own cost and VAT lines, on accounts outside
         // class 2. Only the 625 on 2211 counts, half of 1250, which gives 500.00 and 125.00.
         k.knjizenje(placa_ulazni("4111", "1000", "7", "1"));
         k.knjizenje(placa_ulazni("14061", "250", "7", "1"));
         k.knjizenje(placa_ulazni("2211", "625", "7", "1"));
       },
       {{"podatak303v", "500.00"}, {"podatak303p", "125.00"}}},
      {"a paid invoice of book 2 is an acquisition whatever the tick says",
       [](knjige& k) {
         po_naplati(k);
         // Turned off to show that it has no say on the payments basis. No line of section II is
         // listed either, so there is no copy there as in the case by invoice date.
         k.ws().settings.korura2stjecanje = false;
         k.ulazni(ulazni("2", "7", "2019-01-05", "1250", "25", "1000", "250", "250"));
         k.knjizenje(placa_ulazni("2200", "1250", "7", "2"));
       },
       {{"podatak307v", "1000.00"}, {"podatak307p", "250.00"}}},
      {"a paid invoice with a gross of 0 gives no figures",
       [](knjige& k) {
         po_naplati(k);
         // The paid share is the payment divided by the gross, which does not exist for a gross of
         // 0.
         k.ulazni(ulazni("1", "7", "2019-01-05", "0", "25", "1000", "250", "250"));
         k.knjizenje(placa_ulazni("2200", "100", "7", "1"));
       },
       {}},
      {"an outgoing invoice of category 3 paid 625.00 adds 500.00 and 125.00",
       [](knjige& k) {
         po_naplati(k);
         // The category in pdv picks the line: 3 for 25 %, 2 for 13 % and 1 for I.8. Paying 625 of
         // 1250 takes half of the net 1000 and half of the VAT.
         k.izlazni({{"brojkir", "9"}, {"svotaifa", "1250"}, {"pdv", "3"}, {"porez23", "250"}});
         k.izlazni({{"brojkir", "10"}, {"svotaifa", "1130"}, {"pdv", "2"}, {"porez23", "130"}});
         k.izlazni({{"brojkir", "11"}, {"svotaifa", "400"}, {"pdv", "1"}});
         k.knjizenje(placa_izlazni("1200", "625", "9", "1"));
         // 12001 begins with the customers' account 1200, so a payment there counts.
         k.knjizenje(placa_izlazni("12001", "1130", "10", "1"));
         k.knjizenje(placa_izlazni("1200", "150", "11", "1"));
         // Account 7600 is not a customers' account; were it counted, I.8 would show more than
         // 150.00.
         k.knjizenje(placa_izlazni("7600", "400", "11", "1"));
       },
       {{"podatak203v", "500.00"},
        {"podatak203p", "125.00"},
        {"podatak202v", "1000.00"},
        {"podatak202p", "130.00"},
        {"podatak108", "150.00"}}},
      {"a payment of book 3 pays book 3's invoice of that number, not book 1's",
       [](knjige& k) {
         po_naplati(k);
         k.izlazni({{"vrstakir", "1"},
                    {"brojkir", "7"},
                    {"svotaifa", "1130"},
                    {"pdv", "2"},
                    {"porez23", "130"}});
         k.izlazni({{"vrstakir", "3"},
                    {"brojkir", "7"},
                    {"svotaifa", "1250"},
                    {"pdv", "3"},
                    {"porez23", "250"}});
         // If the book were ignored, this could be matched to the 13 % invoice of book 1 and fill
         // podatak202v instead.
         k.knjizenje(placa_izlazni("1200", "625", "7", "3"));
       },
       {{"podatak203v", "500.00"}, {"podatak203p", "125.00"}}},
      {"links of 2019: 180,123 last year's 123, 171,234 and 180,000 the year before last's",
       [](knjige& k) {
         po_naplati(k);
         // Each number also stands in the other years' books at another
         // rate, so a look-up in the wrong year lands on another line.
         k.ulazni(ulazni("1", "123", "2018-12-05", "125", "25", "100", "25", "25"), godina::lani);
         // This year's invoice 123, at 13 %: a link read without its year would end here and fill
         // the wrong line.
         k.ulazni(ulazni("1", "123", "2019-01-05", "113", "13", "100", "13", "13"));
         k.ulazni(ulazni("1", "1234", "2017-12-05", "105", "5", "100", "5", "5"), godina::predlani);
         k.ulazni(ulazni("1", "1234", "2018-12-05", "113", "13", "100", "13", "13"), godina::lani);
         // No item lines are needed, as the payments basis uses the header; the empty list is
         // there to reach the year argument.
         k.izlazni({{"brojkir", "10000"}, {"svotaifa", "1250"}, {"pdv", "3"}, {"porez23", "250"}},
                   {}, godina::predlani);
         k.izlazni({{"brojkir", "10000"}, {"svotaifa", "1130"}, {"pdv", "2"}, {"porez23", "130"}},
                   {}, godina::lani);
         // 169999 lies just under the links of earlier years, so it is an invoice number of the
         // working year.
         k.ulazni(ulazni("1", "169999", "2019-01-05", "1250", "25", "1000", "250", "250"));
         // Less 180000 this leaves 123, last year's invoice.
         k.knjizenje(placa_ulazni("2200", "125", "180123", "1"));
         k.knjizenje(placa_ulazni("2200", "105", "171234", "1"));
         // The edge between the two years: 180000 is read as 170000 plus 10000, the year before
         // last's invoice 10000, and not as number 0 of last year.
         k.knjizenje(placa_izlazni("1200", "1250", "180000", "1"));
         k.knjizenje(placa_ulazni("2200", "1250", "169999", "1"));
       },
       {{"podatak303v", "1100.00"},
        {"podatak303p", "275.00"},
        {"podatak301v", "100.00"},
        {"podatak301p", "5.00"},
        {"podatak203v", "1000.00"},
        {"podatak203p", "250.00"}}},
      {"an earlier year without a book adds nothing",
       [](knjige& k) {
         po_naplati(k);
         // The folder does not exist. The calculation must still succeed, with nothing added for
         // the link.
         k.ws().settings.korputlane = "/nema/takve/mape";
         k.knjizenje(placa_ulazni("2200", "125", "180123", "1"));
       },
       {}},

      // Totals.
      {"a deductible share of 60 scales the input VAT; IV and VI below zero for a refund",
       [](knjige& k) {
         // The share of 60 cuts the total of 250 to 150.00, while the line itself keeps 250.00.
         // With nothing in II, IV is -150.00, and adding the 100 set in korporkr makes VI -50.00.
         k.ws().settings.korpostoodbi = 60;
         k.ws().settings.korporkr = amount("100");
         k.ulazni(ulazni("1", "1", "2019-03-05", "1250", "25", "1000", "250", "250"));
       },
       {{"podatak303v", "1000.00"},
        {"podatak303p", "250.00"},
        {"podatak300v", "1000.00"},
        {"podatak300p", "150.00"},
        {"podatak500", "100.00"},
        {"podatak400", "-150.00"},
        {"podatak600", "-50.00"}}},
  };
  return s;
}

}  // namespace

TEST(pdv, computes_the_lines_each_basis_fills) {
  for (const slucaj& c : slucajevi()) {
    SCOPED_TRACE(c.ime);
    // New books and a new record for each case, so nothing carries over from the one before.
    knjige k;
    c.pripremi(k);
    auto out = tax::pdv(k.ws(), k.zapis);
    // A failure here ends the whole test, so the cases after it are not run.
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(out->provjere, c.provjere);
    EXPECT_TRUE(out->trag.ok()) << out->trag.describe();
    std::map<std::string, platform::decimal> ocekivano;
    for (const auto& [ime, v] : c.ocekivano) {
      // The loop below goes through the record's own fields and would never meet a misspelt name
      // from a case, so it is caught here.
      ASSERT_NE(polje(k.zapis, ime), nullptr) << ime;
      ocekivano[ime] = amount(v);
    }
    for (const tax::redak_pdv& r : tax::retci_pdv())
      for (tax::polje_pdv p : {r.v, r.p, r.b}) {
        // A row need not have all three of its fields; a missing one is a null member pointer and
        // must not be used.
        if (!p) continue;
        const std::string ime = tax::ime_polja(r, p);
        auto it = ocekivano.find(ime);
        // A total that a case does not name is passed over, since it follows from the lines; one
        // that it names is compared.
        if (it == ocekivano.end() && totals.count(ime)) continue;
        const platform::decimal want = it == ocekivano.end() ? platform::decimal() : it->second;
        EXPECT_EQ(k.zapis.*p, want) << ime << " is " << (k.zapis.*p).to_string(2);
      }
  }
}

TEST(pdv, a_second_run_gives_the_same_record_and_keeps_lines_it_does_not_fill) {
  knjige k;
  k.izlazni({{"brojkir", "1"}, {"datumifa", "2019-03-05"}},
            {{{"porez", "25"}, {"kol", "2"}, {"cijenabp", "500"}, {"zanaplatu", "1250"}}});
  k.ulazni(ulazni("1", "1", "2019-03-05", "1250", "25", "1000", "250", "250"));
  k.zapis.podatak104 = amount("77.00");  // typed: no basis fills I.4
  k.zapis.podatak203v = amount("1.00");  // typed over a computed line
  ASSERT_TRUE(tax::pdv(k.ws(), k.zapis).ok());
  // The second run starts from the result of the first, so a calculation that added to its lines
  // instead of setting them afresh would show 2000.00 in podatak203v.
  const tax::obrazac_pdv first = k.zapis;
  ASSERT_TRUE(tax::pdv(k.ws(), k.zapis).ok());
  EXPECT_EQ(k.zapis, first);
  EXPECT_EQ(first.podatak104, amount("77.00"));
  EXPECT_EQ(first.podatak203v, amount("1000.00"));
  // The typed line is kept and also enters the total of section I; with the 1000.00 of section II
  // it makes 1077.00 overall.
  EXPECT_EQ(first.podatak100, amount("77.00"));
  EXPECT_EQ(first.podatak000, amount("1077.00"));
  EXPECT_EQ(first.podatak400, amount("0.00"));
}

TEST(zbrojevi, totals_and_their_signs) {
  // The last two strings are the total of III and the share as expected after the call, because
  // the calculation may change both.
  struct c {
    const char *ime, *ii, *iii, *udio, *v, *iv, *vi, *iii_nakon, *udio_nakon;
  };
  // IV is II less III, so 1000 against 1300 gives -300.00, and VI adds the 100 of V to make
  // -200.00. In the last case 60 % of 1000 leaves 600.00.
  for (const c& x : std::vector<c>{
           {"refund: III above II", "1000", "1300", "100", "100", "-300.00", "-200.00", "1300.00",
            "100"},
           {"payable: II above III", "1300", "1000", "100", "100", "300.00", "400.00", "1000.00",
            "100"},
           {"a share of 0 leaves III as summed and becomes 100", "0", "1000", "0", "0", "-1000.00",
            "-1000.00", "1000.00", "100"},
           {"a share of 60", "0", "1000", "60", "0", "-600.00", "-600.00", "600.00", "60"},
       }) {
    SCOPED_TRACE(x.ime);
    tax::obrazac_pdv o;
    settings::record s;
    o.podatak203p = amount(x.ii);
    o.podatak303p = amount(x.iii);
    o.podatak315 = amount("0");
    // The two parts make the 4.00 expected in podatak810; the 9 in podatak830 must stay out of
    // that sum.
    o.podatak811 = amount("1.50");
    o.podatak815 = amount("2.50");
    o.podatak830 = amount("9");
    s.korpostoodbi = amount(x.udio);
    s.korporkr = amount(x.v);
    // Works on the settings as well as the record: a share of 0 is replaced by 100 in s.
    tax::zbrojevi(o, s);
    EXPECT_EQ(o.podatak400, amount(x.iv));
    EXPECT_EQ(o.podatak600, amount(x.vi));
    EXPECT_EQ(o.podatak300p, amount(x.iii_nakon));
    EXPECT_EQ(s.korpostoodbi, amount(x.udio_nakon));
    EXPECT_EQ(o.podatak500, amount(x.v));
    EXPECT_EQ(o.podatak810, amount("4.00"));
  }
}

TEST(zbrojevi, section_totals_and_iii15_counts_with_the_tax) {
  tax::obrazac_pdv o;
  settings::record s;
  // The first and last lines of a section are filled, so a sum that stops one short at either end
  // is noticed.
  o.podatak101 = amount("1"), o.podatak110 = amount("10");
  o.podatak201v = amount("100"), o.podatak215v = amount("15"), o.podatak215p = amount("3");
  o.podatak301v = amount("50"), o.podatak314v = amount("4"), o.podatak314p = amount("1");
  // Has no net amount: it lowers the VAT of III from 1 to 0.60 and leaves the net total at 54.
  o.podatak315 = amount("-0.40");
  tax::zbrojevi(o, s);
  EXPECT_EQ(o.podatak100, amount("11"));
  EXPECT_EQ(o.podatak200v, amount("115"));
  EXPECT_EQ(o.podatak200p, amount("3"));
  EXPECT_EQ(o.podatak300v, amount("54"));
  EXPECT_EQ(o.podatak300p, amount("0.60"));
  EXPECT_EQ(o.podatak000, amount("126"));
}

TEST(retci_pdv, hold_the_96_fields_once_each) {
  std::set<std::string> imena;
  // Counts every field met, while the set keeps distinct names. Both reaching 96 means that no
  // name occurs twice.
  size_t n = 0;
  for (const tax::redak_pdv& r : tax::retci_pdv())
    for (tax::polje_pdv p : {r.v, r.p, r.b})
      if (p) ++n, imena.insert(tax::ime_polja(r, p));
  EXPECT_EQ(n, 96u);
  EXPECT_EQ(imena.size(), 96u);
  // Samples of the ways a name can end: with no letter, with b and with p.
  EXPECT_TRUE(imena.count("podatak315") && imena.count("podatak833b") &&
              imena.count("podatak000") && imena.count("podatak214p"));
}
