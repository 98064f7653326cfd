// The invoices of a pupils' bill run: what their prints are given, their
// list read by headless Chromium, and their payment orders read back by
// Debian's python3-dbf.
#include "invoices/pupils/pisikirsuc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoices/prints/ispis_racuna.h"
#include "platform/env.h"
#include "platform/text.h"
#include "prijenos_fixture.h"
#include "support/chromium.h"
#include "zapisi_read.h"

namespace {

using invoices::ispis_prijenosa;
using invoices_testing::amount;
using invoices_testing::read_back;

std::vector<std::string> elementi(const std::string& payload) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t nl; (nl = payload.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(payload.substr(at, nl - at));
  out.push_back(payload.substr(at));
  return out;
}

}  // namespace

TEST(pisikirsuc, the_run_s_invoices_of_the_book_shown_in_the_book_s_order) {
  invoices_testing::prijenos f;
  f.racun(3, "0042", "10", {{"ručak", "8", "10"}});
  f.racun(1, "0042", "10", {{"ručak", "8", "10"}});
  f.racun(2, "0042", "10", {{"ručak", "8", "10"}}, "", "", "R2");
  const uint32_t other_book = f.racun(4, "0042", "10", {{"ručak", "8", "10"}});
  f.set_number(other_book, "vrstakir", "2");
  f.ws().settings.korporkir = platform::decimal(3);  // by book number
  auto r = invoices::racuni_prijenosa(f.ws(), "R1");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ(f.b.read_kir((*r)[0]).brojkir, 1);
  EXPECT_EQ(f.b.read_kir((*r)[1]).brojkir, 3);
  f.ws().settings.korporkir = platform::decimal(1);  // descending
  r = invoices::racuni_prijenosa(f.ws(), "R1");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ(f.b.read_kir((*r)[0]).brojkir, 3);
  EXPECT_TRUE(invoices::racuni_prijenosa(f.ws(), "").value().empty());
}

// The values every layout is given: the debt sentence of the plain print
// and of the slips, the amount to pay with and without the debt added, a
// new code given before the lines are read, the VAT sums.
TEST(pisikirsuc, each_print_gets_its_debt_note_amount_and_code) {
  struct slucaj {
    const char* name;
    ispis_prijenosa i;
    const char* dug;
    bool uvecaj;
    const char* zaplatiti;
    std::string napomenadug, recenica;
  };
  const std::string na_dan = "Prema našoj računovodstvenoj evidenciji na dan 03.03.2021";
  const slucaj cases[] = {
      {"slip, debt 12,50, not added", ispis_prijenosa::uplatnica, "12.5", false, "10.00", "",
       na_dan + " iznos Vašeg dugovanja iznosi 12,50 kn (ne uključujući ovaj račun). Ako ste u "
                "međuvremenu podmirili Vaše obaveze molimo Vas da zanemarite ovu napomenu."},
      {"plain, debt 12,50, not added", ispis_prijenosa::faktura1, "12.5", false, "10.00", "",
       na_dan + " iznos Vašeg dugovanja iznosi 12,50 kn. Ako ste u međuvremenu podmirili Vaše "
                "obaveze molimo Vas da zanemarite ovu napomenu."},
      {"overpayment", ispis_prijenosa::uplatnica, "-3", false, "10.00", "",
       na_dan + " iznos Vaše PREPLATE iznosi -3,00 kn."},
      {"nothing owed", ispis_prijenosa::faktura1, "0", false, "10.00", "",
       na_dan + " nemate niti dugovanja niti preplatu."},
      {"zero, added", ispis_prijenosa::uplatnica, "0", true, "10.00", "iznos preplate", ""},
      {"debt, added", ispis_prijenosa::faktura1, "12.5", true, "22.50", "iznos dugovanja", ""},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    invoices_testing::prijenos f;
    const uint32_t n = f.racun(15, "0042", "10",
                               {{"ručak", "8", "10"}, {"užina", "5", "0", 0, "0"}, {"ostalo", "1", "0", 10}});
    f.set_number(n, "iznosdug", c.dug);
    f.ws().settings.koruvecajukupniiznos = c.uvecaj;
    f.ws().settings.korprintsvrha2 = true;
    std::vector<std::string> napredak;
    auto v = invoices::pripremi_prijenos(f.ws(), {n}, c.i,
                                         [&](const std::string& t) { napredak.push_back(t); });
    ASSERT_TRUE(v.ok()) << v.error().describe();
    ASSERT_EQ(v->size(), 1u);
    const invoices::podaci_fakture& p = v->front();
    EXPECT_EQ(p.zaplatiti, amount(c.zaplatiti));
    EXPECT_EQ(p.napomenadug, c.napomenadug);
    EXPECT_EQ(p.recenica_duga, c.recenica);
    EXPECT_EQ(p.pnbo1, "05");
    EXPECT_EQ(p.pnbo2, "420321-15-1211");
    EXPECT_EQ(p.pdvosn25, amount("8"));
    EXPECT_EQ(p.pdvizn25, amount("2"));
    EXPECT_EQ(p.pdvosn00, amount("5"));  // quantity 0 counts as 1
    EXPECT_EQ(p.pdvosnbo, amount("1"));
    EXPECT_EQ(p.pdviznbo, amount("-1"));
    EXPECT_FALSE(f.ws().settings.korprintsvrha2);
    EXPECT_EQ(napredak, std::vector<std::string>{"izlazni račun 15(          10.00)kn"});
    EXPECT_TRUE(p.hub3.empty());
    EXPECT_TRUE(p.hub3_stavki.empty());
  }

  invoices_testing::prijenos f;
  const uint32_t n = f.racun(16, "0042", "10", {{"ručak", "8", "10"}});
  f.set(n, "codekir", "");
  // The lines of a code given now are found: none, as the invoice had none
  // under its empty code.
  auto v = invoices::pripremi_prijenos(f.ws(), {n}, ispis_prijenosa::faktura1);
  ASSERT_TRUE(v.ok()) << v.error().describe();
  const std::string code = platform::trimmed(f.b.read_kir(n).codekir);
  EXPECT_EQ(code.size(), 8u);
  EXPECT_EQ(v->front().codekir, code);
}

// With the barcode: one payload per line on the plain invoice, its
// description the line's name and the purpose, and one on the invoice for
// the slips, led by the first line's name; the amount to pay in hundredths.
TEST(pisikirsuc, the_barcode_per_line_on_the_plain_print_and_per_invoice_on_the_slips) {
  invoices_testing::prijenos f;
  f.ws().settings.korbarcode = true;
  f.ws().settings.koruvecajukupniiznos = false;
  const uint32_t n = f.racun(15, "0042", "1.56", {{"ručak", "1", "1.25"}, {"užina", "0.25", "0.31"}});
  auto plain = invoices::pripremi_prijenos(f.ws(), {n}, ispis_prijenosa::faktura1);
  ASSERT_TRUE(plain.ok()) << plain.error().describe();
  const auto& lines = plain->front().hub3_stavki;
  ASSERT_EQ(lines.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto e = elementi(lines[i]);
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0], "HRVHUB30");
    EXPECT_EQ(e[2], "000000000000156");
    EXPECT_EQ(e[3], "Čvorak d.o.o.");
    EXPECT_EQ(e[10], "HR05");
    EXPECT_EQ(e[11], "420321-15-1211");
    EXPECT_EQ(e[13], i == 0 ? "ručak prehrana veljača" : "užina prehrana veljača");
  }
  EXPECT_TRUE(platform::default_env().exists(
      platform::join_path(f.ws().program_dir(), "bar417.png")));

  auto slip = invoices::pripremi_prijenos(f.ws(), {n}, ispis_prijenosa::uplatnica);
  ASSERT_TRUE(slip.ok()) << slip.error().describe();
  const auto e = elementi(slip->front().hub3);
  ASSERT_EQ(e.size(), 14u);
  EXPECT_EQ(e[13], "ručak prehrana veljača");
  const invoices::kir k = f.b.read_kir(n);
  EXPECT_EQ(k.datafield, slip->front().hub3);
  EXPECT_EQ(platform::file_name(platform::trimmed(k.alink)), "c_barK15.png");
  EXPECT_TRUE(platform::default_env().exists(platform::trimmed(k.alink)));
}

// "popis": the run's heading from the pupils' tables, one row per invoice
// with the OIB the register gives, the total of exactly those listed; a
// partner's name is text, not markup.
TEST(pisikirsuc, the_list_of_a_run_read_by_chromium) {
  invoices_testing::prijenos f;
  f.b.partner("0044", "<b>&", {{"oib", "11111111111"}, {"pl_oib", "22222222222"}});
  f.racun(1, "0042", "10.50", {{"ručak", "8", "10.5"}});
  const uint32_t odd = f.racun(2, "0044", "20", {{"ručak", "16", "20"}});
  f.set(odd, "komitent", "<b>&");
  f.racun(3, "0042", "99", {{"ručak", "1", "99"}}, "", "", "R2");
  auto s = f.open();
  auto path = invoices::popis_prijenosa(f.ws(), s, "R1");
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(platform::file_name(*path), "knjiga_izlaznih_racuna.html");
  auto dom = testing_support::chromium_dom(*path);
  ASSERT_TRUE(dom.loaded);
  const std::string& t = dom.dom;
  EXPECT_NE(t.find("izlazni računi prebačeni iz SUC po broju obračuna 7"), std::string::npos) << t;
  EXPECT_NE(t.find("28.02.2021"), std::string::npos) << t;
  EXPECT_NE(t.find("T1 Prehrana"), std::string::npos) << t;
  EXPECT_NE(t.find("&lt;b&gt;&amp;"), std::string::npos) << t;
  EXPECT_EQ(t.find("<b>&amp;"), std::string::npos) << t;
  EXPECT_NE(t.find("69435151530"), std::string::npos) << t;
  EXPECT_NE(t.find("22222222222"), std::string::npos) << t;  // the payer's OIB
  EXPECT_NE(t.find("30,50"), std::string::npos) << t;
  EXPECT_EQ(t.find("99,00"), std::string::npos) << t;

  // A run the pupils' table no longer holds: number 0, no date or service.
  auto missing = invoices::popis_prijenosa(f.ws(), s, "R2");
  ASSERT_TRUE(missing.ok());
  auto dom2 = testing_support::chromium_dom(*missing);
  ASSERT_TRUE(dom2.loaded);
  EXPECT_NE(dom2.dom.find("po broju obračuna 0"), std::string::npos) << dom2.dom;
  EXPECT_NE(dom2.dom.find("99,00"), std::string::npos) << dom2.dom;
}

// The payment orders of a run: one per invoice with an amount (a negative
// one kept, a zero one left out), the payer's lines from the pupil; the
// double click's reference from the pupil's code and the printed number.
TEST(pisikirsuc, payment_orders_of_a_run_read_back_by_python_dbf) {
  invoices_testing::prijenos f;
  f.racun(15, "0042", "10", {{"ručak", "8", "10"}}, "U12");
  f.racun(16, "0042", "0", {}, "U13");
  f.racun(17, "0043", "-4", {{"povrat", "-4", "-4"}}, "U13");
  f.racun(18, "0042", "7", {{"ručak", "7", "7"}}, "");
  f.ws().settings.korporkir = platform::decimal(3);
  auto s = f.open();
  auto out = invoices::virmani_prijenosa(f.ws(), s, "R1", invoices::virmani_iz::uplatnice);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out->virmana, 3u);
  EXPECT_EQ(out->tip.size(), 10u);
  EXPECT_TRUE(out->tip.ends_with("su"));
  EXPECT_EQ(read_back(f.b.data(), "vrk", {"datum", "datumv", "opis", "tip"}),
            std::vector<std::string>{"-\t\t\t\t" + out->tip});
  const auto rows =
      read_back(f.b.program(), "virman",
                {"tip", "nalnaz1", "nalnaz2", "nalnaz3", "razred", "svrha1", "svrha2", "iznos",
                 "primaoc1", "primaoc2", "primaoc3", "par_iban", "pnbz1", "pnbz2", "pnbo1",
                 "pnbo2", "datum", "datum1", "printaj"});
  const std::string firm =
      "Osnovna škola Đurđevac\tTrg 1 48350\tĐurđevac\tHR1210010051863000160\t00\t";
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "-\t" + out->tip + "\tČvorak d.o.o.\tIlica 5 Zagreb\tOIB: 12345678903\t3.b\t"
                      "obrok 15\tprehrana veljača\t10.00\t" + firm +
                          "15-03-21\t05\t420321-15-1211\t2021-03-03\t2021-03-18\tTrue",
                      "-\t" + out->tip + "\tBez adrese j.d.o.o.\tVukovarska 1, 10000 Zagreb\t\t"
                      "2.a\tobrok 17\tprehrana veljača\t-4.00\t" + firm +
                          "17-03-21\t05\t430321-17-1211\t2021-03-03\t2021-03-18\tTrue",
                      "-\t" + out->tip + "\tČvorak d.o.o.\t\t\t\tobrok 18\tprehrana veljača\t"
                      "7.00\t" + firm + "18-03-21\t05\t420321-18-1211\t2021-03-03\t2021-03-18\tTrue",
                  }));

  auto dvoklik = invoices::virmani_prijenosa(f.ws(), s, "R1", invoices::virmani_iz::dvoklik);
  ASSERT_TRUE(dvoklik.ok());
  EXPECT_NE(dvoklik->tip, out->tip);
  const auto d = read_back(f.b.program(), "virman", {"tip", "pnbo1", "pnbo2"});
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[3], "-\t" + dvoklik->tip + "\t00\tU12-150321-1211");
  EXPECT_EQ(d[5], "-\t" + dvoklik->tip + "\t00\t-180321-1211");
}
