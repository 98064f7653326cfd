#include "invoices/prints/ispis_racuna.h"

#include <gtest/gtest.h>

#include "app/workspace.h"
#include "fixture.h"
#include "invoices/prints/podaci_fakture.h"
#include "invoices/paying/ubacivir.h"
#include "invoices/einvoice/ubl.h"
#include "platform/hub3.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::stavka;

namespace {

invoices::stavka_fakture linija(const char* naziv, const char* kol, const char* bp, int64_t porez,
                                const char* c, const char* ukupno) {
  invoices::stavka_fakture s;
  s.naziv = naziv;
  s.iznosi = {amount(kol), amount(bp), amount(c), amount(ukupno), porez};
  return s;
}

// An outgoing book with customer 7 and invoices 1, 2 and 3 of 15.3.2019 in
// book 1, their lines in the lines table.
class ispis : public ::testing::Test {
 protected:
  void SetUp() override {
    ws().settings.korvrstakir = 1;
    ws().settings.korgodina = "2019";
    ws().settings.korpnbo = platform::decimal(1);
    ws().settings.koruismodel = "00";
    b.partner("7", "Čvorak d.o.o.",
              {{"komitent1", "Ured"},
               {"adresa", "Ilica 12"},
               {"mjesto", "10000 Zagreb"},
               {"oib", "69435151530"},
               {"mail", "racuni@cvorak.hr"}});
  }
  app::workspace& ws() { return b.ws(); }

  uint32_t racun(int64_t broj, const std::string& code, platform::date datum = day(2019, 3, 15)) {
    return b.invoice_kir({.knjiga = 1,
                          .broj = broj,
                          .svota = "125",
                          .skom = "7",
                          .brojifa = std::to_string(broj) + "-1-1",
                          .datumifa = datum,
                          .valuta = day(2019, 4, 1)},
                         code);
  }
  void stavke(const std::string& codekir, const std::vector<invoices::stavka_fakture>& s) {
    auto t = ws().tables.require("fakture");
    ASSERT_TRUE(t.ok());
    static int n = 0;
    for (const auto& x : s) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("codefak", "F" + std::to_string(++n)).ok());
      ASSERT_TRUE(r.set_text("codekir", codekir).ok());
      ASSERT_TRUE(r.set_text("naziv", x.naziv).ok());
      ASSERT_TRUE(r.set_number("kol", x.iznosi.kol).ok());
      ASSERT_TRUE(r.set_number("cijenabp", x.iznosi.cijenabp).ok());
      ASSERT_TRUE(r.set_number("cijena", x.iznosi.cijena).ok());
      ASSERT_TRUE(r.set_number("zanaplatu", x.iznosi.zanaplatu).ok());
      ASSERT_TRUE(r.set_number("porez", platform::decimal(x.iznosi.porez)).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }

  invoices_testing::knjige b;
};

}  // namespace

// The bases to the cent of cijenabp × quantity (1 at quantity 0), the VAT
// as what the total leaves over the base, a rate outside 0, 5, 13 and 25
// under "other".
TEST(pdv_vrijednosti, sums_bases_and_vat_by_rate) {
  invoices::podaci_fakture v;
  invoices::pdv_vrijednosti(
      {linija("a", "3", "3.33333", 25, "4.16666", "12.50"),
       linija("b", "0", "100", 13, "113", "113.00"), linija("c", "2", "10", 0, "10", "20.00"),
       linija("d", "1", "50", 10, "55", "55.00"), linija("e", "1", "8", 25, "10", "10.00")},
      v);
  EXPECT_EQ(v.pdvosn25, amount("18.00"));  // 10,00 + 8,00
  EXPECT_EQ(v.pdvizn25, amount("4.50"));
  EXPECT_EQ(v.pdvosn13, amount("100"));
  EXPECT_EQ(v.pdvizn13, amount("13"));
  EXPECT_EQ(v.pdvosn00, amount("20"));
  EXPECT_EQ(v.pdvosnbo, amount("50"));
  EXPECT_EQ(v.pdviznbo, amount("5"));
  EXPECT_TRUE(v.pdvosn05.is_zero());
  EXPECT_EQ(v.zanaplatu, amount("210.50"));
  EXPECT_EQ(v.zaplatiti, amount("210.50"));
}

// The debt rules of the prints, one row per print and balance: what is
// added to the amount to pay, the label among the totals and the sentence.
TEST(primijeni_dug, each_print_by_its_rule) {
  using invoices::ispis_duga;
  const std::string na_dan = "Prema našoj računovodstvenoj evidenciji na dan 15.03.2019";
  const std::string dug = na_dan +
                          " iznos vašeg dugovanja iznosi 1.250,50 kn. Ako ste u međuvremenu "
                          "podmirili vaše obaveze molimo Vas da zanemarite ovu napomenu.";
  const std::string dug_bez = na_dan +
                              " iznos vašeg dugovanja (ne uključujući ovaj račun) iznosi 1.250,50 "
                              "kn. Ako ste u međuvremenu podmirili vaše obaveze molimo Vas da "
                              "zanemarite ovu napomenu.";
  const std::string nula = na_dan + " nemate niti dugovanja niti preplatu.";
  const std::string nula_bez =
      na_dan + " nemate niti dugovanja niti preplatu (ne uključujući ovaj račun).";
  const std::string preplata = na_dan + " iznos vaše PREPLATE iznosi -150,00 kn.";
  const std::string preplata_bez =
      na_dan + " iznos vaše PREPLATE (ne uključujući ovaj račun) iznosi -150,00 kn.";
  struct slucaj {
    ispis_duga ispis;
    const char* dug;
    bool uvecaj, upisi;
    const char* zaplatiti;
    const char* oznaka;
    std::string recenica;
    const char* iznosdug;
  } slucajevi[] = {
      // One invoice: the label with the addition, else the sentence.
      {ispis_duga::racun, "1250.50", true, true, "1350.50", "iznos dugovanja", "", "1250.50"},
      {ispis_duga::racun, "0", true, true, "100", "iznos preplate", "", "0"},
      {ispis_duga::racun, "-150", true, true, "100", "iznos preplate", "", "-150"},
      {ispis_duga::racun, "1250.50", false, true, "100", "", dug, "1250.50"},
      {ispis_duga::racun, "0", false, true, "100", "", nula, "0"},
      {ispis_duga::racun, "-150", false, true, "100", "", preplata, "-150"},
      // The range's "piši": a balance of 0 is no debt.
      {ispis_duga::raspon_pisi, "1250.50", true, true, "1350.50", "iznos dugovanja", dug,
       "1250.50"},
      {ispis_duga::raspon_pisi, "0", true, true, "100", "iznos preplate", nula, "0"},
      {ispis_duga::raspon_pisi, "-150", true, true, "100", "iznos preplate", preplata, "-150"},
      {ispis_duga::raspon_pisi, "1250.50", false, true, "100", "iznos dugovanja", dug, "1250.50"},
      {ispis_duga::raspon_pisi, "1250.50", true, false, "100", "iznos preplate", "", "0"},
      // The range's slips: a balance of 0 is a debt, the sentence always.
      {ispis_duga::raspon_uplatnica, "1250.50", true, false, "1350.50", "iznos dugovanja", dug_bez,
       "1250.50"},
      {ispis_duga::raspon_uplatnica, "0", true, false, "100", "iznos dugovanja", nula_bez, "0"},
      {ispis_duga::raspon_uplatnica, "-150", true, false, "100", "iznos preplate", preplata_bez,
       "-150"},
      {ispis_duga::raspon_uplatnica, "1250.50", false, false, "100", "iznos dugovanja", dug_bez,
       "1250.50"},
  };
  for (const slucaj& s : slucajevi) {
    SCOPED_TRACE(std::string(s.dug) + " rule " + std::to_string(static_cast<int>(s.ispis)) +
                 (s.uvecaj ? " uvecaj" : "") + (s.upisi ? " upisi" : ""));
    invoices::podaci_fakture v;
    v.datumifa = day(2019, 3, 15);
    v.zaplatiti = amount("100");
    invoices::primijeni_dug(v, amount(s.dug), s.ispis, s.uvecaj, s.upisi);
    EXPECT_EQ(v.zaplatiti, amount(s.zaplatiti));
    EXPECT_EQ(v.napomenadug, s.oznaka);
    EXPECT_EQ(v.recenica_duga, s.recenica);
    EXPECT_EQ(v.iznosdug, amount(s.iznosdug));
  }
}

TEST(ocisti_svrhu, removes_brackets_then_the_name_line_of_who_pays) {
  struct {
    const char *svrha, *komitent1, *platitelj1, *pl_oib, *ocekivano;
  } slucajevi[] = {
      {"Ured () najam Ured", " Ured ", "Majka", "", "  najam "},
      {"Ured () najam Majka", "Ured", " Majka ", "123", "Ured  najam "},
      {"(()) najam", "", "", "", "() najam"},
      {"najam", "  ", "", "", "najam"},
  };
  for (const auto& s : slucajevi)
    EXPECT_EQ(invoices::ocisti_svrhu(s.svrha, s.komitent1, s.platitelj1, s.pl_oib), s.ocekivano)
        << s.svrha;
}

// The debt at the invoice date: the one-invoice print counts a posting of
// the invoice date itself, the range's prints count only what came before
// it. Each stores what it computed on the invoice.
TEST_F(ispis, a_posting_on_the_invoice_date_counts_for_one_invoice_not_for_the_range) {
  const uint32_t recno = racun(1, "R1");
  stavke("R1", {linija("Najam", "1", "100", 25, "125", "125.00")});
  b.posting(stavka{"1200", "50.00", "0", 0, 1, day(2019, 3, 1), 0, "7"});
  b.posting(stavka{"1200", "30.00", "0", 0, 1, day(2019, 3, 15), 0, "7"});  // on the date
  b.posting(stavka{"1290", "999.00", "0", 0, 1, day(2019, 3, 1), 0, "7"});  // never counts
  ws().settings.koruvecajukupniiznos = true;
  ws().settings.korupizdug = true;

  auto jedan = invoices::pripremi_racun(ws(), "R1", invoices::ispis_jednog::pisi);
  ASSERT_TRUE(jedan.ok()) << jedan.error().describe();
  EXPECT_EQ(jedan->v.iznosdug, amount("80"));
  EXPECT_EQ(jedan->v.zaplatiti, amount("205"));
  EXPECT_EQ(jedan->v.zanaplatu, amount("125"));
  EXPECT_EQ(jedan->v.napomenadug, "iznos dugovanja");
  EXPECT_EQ(jedan->mail, "racuni@cvorak.hr");
  EXPECT_EQ(b.read_kir(recno).iznosdug, amount("80"));

  for (auto vrsta : {invoices::ispis_raspona::pisi, invoices::ispis_raspona::uplatnica}) {
    auto raspon = invoices::pripremi_raspon(ws(), {recno}, vrsta);
    ASSERT_TRUE(raspon.ok()) << raspon.error().describe();
    ASSERT_EQ(raspon->racuni.size(), 1u);
    EXPECT_EQ(raspon->racuni.front().iznosdug, amount("50"));
    EXPECT_EQ(raspon->racuni.front().zaplatiti, amount("175"));
    EXPECT_EQ(b.read_kir(recno).iznosdug, amount("50"));
  }

  // The slip of the one invoice takes the stored debt, not a new one.
  auto uplatnica = invoices::pripremi_racun(ws(), "R1", invoices::ispis_jednog::uplatnica);
  ASSERT_TRUE(uplatnica.ok());
  EXPECT_EQ(uplatnica->v.iznosdug, amount("50"));
  EXPECT_EQ(uplatnica->v.zaplatiti, amount("175"));
  // The invoice above the slip shows its lines' total like the plain print.
  EXPECT_EQ(uplatnica->v.zanaplatu, amount("125"));
}

// A customer with nothing open: the range's "piši" calls it an
// overpayment, its slips a debt.
TEST_F(ispis, a_balance_of_zero_is_an_overpayment_for_pisi_and_a_debt_for_the_slips) {
  const uint32_t recno = racun(1, "R1");
  stavke("R1", {linija("Najam", "1", "100", 25, "125", "125.00")});
  b.posting(stavka{"1200", "50.00", "0", 0, 1, day(2019, 3, 1), 0, "7"});
  b.posting(stavka{"1200", "0", "50.00", 0, 1, day(2019, 3, 2), 0, "7"});
  auto pisi = invoices::pripremi_raspon(ws(), {recno}, invoices::ispis_raspona::pisi);
  auto slip = invoices::pripremi_raspon(ws(), {recno}, invoices::ispis_raspona::uplatnica);
  auto jedan = invoices::pripremi_racun(ws(), "R1", invoices::ispis_jednog::pisi);
  ASSERT_TRUE(pisi.ok() && slip.ok() && jedan.ok());
  EXPECT_EQ(pisi->racuni.front().napomenadug, "iznos preplate");
  EXPECT_EQ(jedan->v.napomenadug, "iznos preplate");
  EXPECT_EQ(slip->racuni.front().napomenadug, "iznos dugovanja");
  EXPECT_EQ(slip->racuni.front().recenica_duga,
            "Prema našoj računovodstvenoj evidenciji na dan 15.03.2019 nemate niti dugovanja "
            "niti preplatu (ne uključujući ovaj račun).");
}

// The range in the list's order (book number descending by default), the
// ends included, other books and deleted invoices left out; the marking
// pass clears the mark of an invoice without lines, which is left out of
// the print and told; "piši" gives an invoice without a key one of eight
// characters.
TEST_F(ispis, the_range_in_list_order_with_its_marks_and_keys) {
  const uint32_t r1 = racun(1, "R1");
  const uint32_t r2 = racun(2, "R2");
  const uint32_t r3 = racun(3, "R3");
  racun(4, "R4");
  b.invoice_kir({.knjiga = 2, .broj = 2, .skom = "7"}, "DRUGA");
  stavke("R1", {linija("Najam", "1", "100", 25, "125", "125.00")});
  {
    auto t = ws().tables.kir().table();
    auto r = t->read(r2);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->set_flag("selekt", true).ok());
    ASSERT_TRUE(ws().tables.kir().write(*r).ok());
    auto r3_ = t->read(r3);
    ASSERT_TRUE(r3_.ok());
    ASSERT_TRUE(r3_->set_text("codekir", "").ok());
    ASSERT_TRUE(t->write(*r3_).ok());
  }
  ws().settings.korporkir = platform::decimal(1);
  auto rows = invoices::racuni_raspona(ws(), 1, 3);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (std::vector<uint32_t>{r3, r2, r1}));
  ws().settings.korporkir = platform::decimal(3);
  rows = invoices::racuni_raspona(ws(), 2, 3);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (std::vector<uint32_t>{r2, r3}));

  auto v = invoices::pripremi_raspon(ws(), {r1, r2, r3}, invoices::ispis_raspona::pisi);
  ASSERT_TRUE(v.ok()) << v.error().describe();
  ASSERT_EQ(v->racuni.size(), 1u);
  EXPECT_EQ(v->racuni[0].stavke.size(), 1u);
  EXPECT_EQ(v->bez_stavki, (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(invoices::poruka_bez_stavaka(v->bez_stavki),
            "Računi 2, 3 nemaju stavaka i nisu ispisani.");
  EXPECT_FALSE(b.read_kir(r2).selekt);
  EXPECT_EQ(b.read_kir(r3).codekir.size(), 8u);
  EXPECT_EQ(v->racuni[0].komitent, "Čvorak d.o.o.");
  EXPECT_EQ(v->racuni[0].pnbo2, "70319-1");
}

// The slip print: the HUB-3 payload of the amount to pay into `datafield`,
// its picture "c_bar" + key beside the program, its path in `alink`; the
// range makes it only with "ispis barkoda".
TEST_F(ispis, the_slip_stores_its_payload_and_picture) {
  ws().settings.korime1 = "Škola";
  ws().settings.korime2a = "Trg 1";
  ws().settings.korime2b = "48350";
  ws().settings.kormjesto = "Đurđevac";
  ws().settings.koriban = "HR1210010051863000160";
  ws().settings.koruvecajukupniiznos = false;
  const uint32_t recno = racun(45, "R45");
  stavke("R45", {linija("", "1", "1", 25, "1.25", "1.25"),
                 linija("Najam", "1", "0.2", 25, "0.25", "0.25")});
  auto r = invoices::pripremi_racun(ws(), "R45", invoices::ispis_jednog::uplatnica);
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_TRUE(ws().settings.korbarcode);
  const invoices::kir k = b.read_kir(recno);
  EXPECT_EQ(k.datafield, r->v.hub3);
  EXPECT_EQ(k.alink, r->slika_barkoda);
  EXPECT_EQ(k.alink, platform::join_path(ws().program_dir(), "c_barR45.png"));
  EXPECT_TRUE(ws().env().exists(k.alink));
  EXPECT_EQ(r->v.hub3,
            "HRVHUB30\nHRK\n000000000000150\nČvorak d.o.o.\nIlica 12\n10000 Zagreb\nŠkola\n"
            "Trg 1\n48350 Đurđevac\nHR1210010051863000160\nHR00\n70319-45\nCOST\nNajam");

  ws().settings.korbarcode = false;
  auto raspon = invoices::pripremi_raspon(ws(), {recno}, invoices::ispis_raspona::uplatnica);
  ASSERT_TRUE(raspon.ok());
  EXPECT_TRUE(raspon->racuni.front().hub3.empty());
  std::vector<std::string> captions;
  ws().settings.korbarcode = true;
  raspon = invoices::pripremi_raspon(ws(), {recno}, invoices::ispis_raspona::uplatnica,
                                     [&](const std::string& t) { captions.push_back(t); });
  ASSERT_TRUE(raspon.ok());
  EXPECT_FALSE(raspon->racuni.front().hub3.empty());
  EXPECT_EQ(captions, (std::vector<std::string>{"Ispisujem 45 pripremam...",
                                                "Ispisujem 45 još malo pripremam ...",
                                                "Ispisujem 45 dodajem barkod..."}));
}

TEST_F(ispis, an_invoice_the_book_does_not_show_is_not_found) {
  b.invoice_kir({.knjiga = 2, .broj = 1, .skom = "7"}, "DRUGA");
  auto r = invoices::pripremi_racun(ws(), "DRUGA", invoices::ispis_jednog::pisi);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), platform::error_kind::not_found);
}

// The sentence names the currency of the invoice's year: kuna up to 2022,
// euro from the changeover on.
TEST(recenica_duga, the_currency_of_the_invoice_year) {
  using invoices::ispis_duga;
  const platform::decimal dug = platform::decimal::from_units(125050, 2);
  struct slucaj {
    int godina;
    const char* kraj;
  } slucajevi[] = {
      {2022, "iznosi 1.250,50 kn."}, {2023, "iznosi 1.250,50 €."}, {2026, "iznosi 1.250,50 €."}};
  for (const slucaj& s : slucajevi) {
    const std::string t =
        invoices::recenica_duga(dug, *platform::date::from_ymd(s.godina, 3, 15), ispis_duga::racun);
    EXPECT_NE(t.find(s.kraj), std::string::npos) << s.godina << ": " << t;
  }
}

// One invoice carries one reference under every scheme: its slip's barcode,
// the payment order made from it and its e-invoice's payment identifier
// write what its print says.
TEST_F(ispis, the_slip_the_order_and_the_e_invoice_carry_the_printed_reference) {
  settings::record& s = ws().settings;
  s.korrkp = "9265";
  s.korkonto = "661511";
  s.korpnbpozicija = "7730";
  s.koruispnb = "2026-77";
  s.korbarcode = true;
  s.koriban = "HR1723600001101234567";
  const uint32_t recno = racun(43, "R1");
  stavke("R1", {linija("Najam", "1", "100", 25, "125", "125.00")});
  const invoices::serija_virmana batch{day(2019, 4, 1), {}, "izlazni računi", "12345678ir"};
  for (int scheme = 1; scheme <= 8; ++scheme) {
    SCOPED_TRACE(scheme);
    s.korpnbo = platform::decimal(scheme);
    s.koruismodel = scheme == 2 || scheme == 5 || scheme == 8 ? "64" : "00";
    auto print = invoices::pripremi_racun(ws(), "R1", invoices::ispis_jednog::pisi);
    ASSERT_TRUE(print.ok()) << print.error().describe();
    const std::string model = print->v.pnbo1, broj = print->v.pnbo2;
    EXPECT_FALSE(broj.empty());

    auto slip = invoices::pripremi_racun(ws(), "R1", invoices::ispis_jednog::uplatnica);
    ASSERT_TRUE(slip.ok()) << slip.error().describe();
    std::vector<std::string> lines;
    std::string line;
    for (char c : slip->v.hub3)
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    lines.push_back(line);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[10], "HR" + model) << "the barcode's model";
    EXPECT_EQ(lines[11], broj) << "the barcode's reference";

    const invoices::kir k = b.read_kir(recno);
    auto order = invoices::ubacivir(ws(), k, batch);
    ASSERT_TRUE(order.ok()) << order.error().describe();
    auto virman = ws().tables.require("virman");
    ASSERT_TRUE(virman.ok());
    auto r = (*virman)->read((*virman)->count());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::string(platform::trim(r->text("pnbo1"))), model) << "the order's model";
    EXPECT_EQ(std::string(platform::trim(r->text("pnbo2"))), broj) << "the order's reference";

    auto e = invoices::podaci_eracuna(ws(), k, {}, std::nullopt);
    ASSERT_TRUE(e.ok()) << e.error().describe();
    EXPECT_EQ(e->poziv, "HR" + model + " " + broj) << "the e-invoice's payment identifier";
  }
}

// An invoice without lines is not printed: neither alone nor in a range,
// neither the invoice nor its slip, whose barcode of the debt alone is
// never made; the window says "Račun nema stavaka.".
TEST_F(ispis, an_invoice_without_lines_is_never_printed_with_the_book_shown_as_nothing) {
  const uint32_t recno = racun(5, "R5");
  b.posting(stavka{"1200", "80.00", "0", 0, 1, day(2019, 3, 1), 0, "7"});
  ws().settings.korbarcode = true;
  for (auto i : {invoices::ispis_jednog::pisi, invoices::ispis_jednog::uplatnica}) {
    auto r = invoices::pripremi_racun(ws(), "R5", i);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->bez_stavki);
    EXPECT_TRUE(r->v.hub3.empty());
    EXPECT_TRUE(r->slika_barkoda.empty());
  }
  EXPECT_EQ(invoices::nema_stavki, "Račun nema stavaka.");
  EXPECT_TRUE(b.read_kir(recno).datafield.empty());
  for (auto i : {invoices::ispis_raspona::pisi, invoices::ispis_raspona::uplatnica}) {
    auto r = invoices::pripremi_raspon(ws(), {recno}, i);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->racuni.empty());
    EXPECT_EQ(r->bez_stavki, std::vector<int64_t>{5});
    EXPECT_EQ(invoices::poruka_bez_stavaka(r->bez_stavki), "Račun 5 nema stavaka.");
  }
  EXPECT_TRUE(b.read_kir(recno).datafield.empty());
}

// The stock foot note says that no VAT was charged: a VAT payer's invoice
// leaves it out; a note the user typed, or a firm outside VAT, keeps it.
TEST(foot_note, the_stock_exemption_text_is_left_out_for_a_vat_payer) {
  const std::string stock = settings::defaults(day(2026, 1, 1), day(2026, 12, 31)).kornapomenanadnu;
  ASSERT_NE(stock.find("nije zaračunat"), std::string::npos);
  struct slucaj {
    bool obveznik;
    std::string tekst, ispis;
  } slucajevi[] = {
      {true, stock, ""},     {true, "  " + stock + "  ", ""},
      {false, stock, stock}, {true, "Prijenos porezne obveze.", "Prijenos porezne obveze."},
      {true, "", ""},
  };
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(std::to_string(c.obveznik) + " " + c.tekst);
    settings::record k;
    k.korobveznikpdv = c.obveznik;
    k.kornapomenanadnu = c.tekst;
    EXPECT_EQ(invoices::napomena_na_dnu(k), c.ispis);
    EXPECT_EQ(invoices::firma_iz_postavki(k, platform::default_env()).napomenanadnu, c.ispis);
  }
}
