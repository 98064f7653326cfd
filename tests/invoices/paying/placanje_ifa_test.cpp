/*
 * Follows a receipt on outgoing invoices from the postings worked out for one invoice to the lines
 * written into a voucher. The table of cases calls stavke_primitka on invoices built in memory;
 * the other tests use a test ledger, where traziifa1 gathers the unpaid invoices into a table and
 * poredak_ufa puts its rows in order. Ticks and amounts are set on those rows before upisi_ifa
 * posts them and raises the paid fields, since an unticked row pays nothing. The printed list
 * reads the same table and order, and the last test sends both books through these steps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "invoices/paying/placanje_ufa.h"
#include "ledger/promet.h"
#include "platform/text.h"
#include "support/chromium.h"
#include "support/file_bytes.h"
#include "support/log_reading.h"

using invoices_testing::amount;
using invoices_testing::day;
using testing_support::file_bytes;

namespace {

namespace dbf = platform::dbf;

// A posting line of an outgoing invoice: debit, credit and revenue
// accounts, amount, taxable.
struct linija {
  const char* racund = "";
  const char* racunp = "";
  const char* prihod = "";
  const char* iznos = "0";
  bool pdv = true;
};

struct racun {
  int64_t pdv = 1;
  const char* svota = "0";
  const char* porez = "0";
  std::vector<linija> linije;
};

invoices::kir kir_of(const racun& r) {
  invoices::kir k;
  k.brojkir = 31;
  k.vrstakir = 1;
  k.pdv = r.pdv;
  k.svotaifa = amount(r.svota);
  k.porez23 = amount(r.porez);
  for (size_t i = 0; i < r.linije.size(); ++i) {
    k.linije[i].racund = r.linije[i].racund;
    k.linije[i].racunp = r.linije[i].racunp;
    k.linije[i].prihod = r.linije[i].prihod;
    k.linije[i].iznos = amount(r.linije[i].iznos);
    k.linije[i].pdv = r.linije[i].pdv;
  }
  return k;
}

// "rb erbe account D|P amount [K]" (K: a revenue posting that carries the
// customer; the debit-account postings always carry it, with the names).
std::vector<std::string> shown(const std::vector<invoices::stavka_primitka>& v) {
  std::vector<std::string> out;
  // The customer's names are expected on postings to the claim account. Account 9100 stands on
  // both sides in the cases: credited as a line's debit account (P30.00) it carries the names,
  // debited as a credit account (D40.00) it does not, hence the comparison of the amounts.
  for (const auto& s : v) {
    EXPECT_EQ(s.imena, s.racun.starts_with("1") || s.racun.starts_with("6000") ||
                           (s.racun.starts_with("9100") && s.potrazuje > s.duguje))
        << s.racun;
    if (s.imena) {
      EXPECT_TRUE(s.kupac);
    }
    out.push_back(std::to_string(s.rb) + " " + s.erbe.to_string(0) + " " + s.racun + " " +
                  (s.duguje.is_zero() && !s.potrazuje.is_zero() ? "P" : "D") +
                  (s.duguje.is_zero() ? s.potrazuje : s.duguje).to_string(2) +
                  (s.kupac && !s.imena ? " K" : ""));
  }
  return out;
}

// Fills the stored record's numbered fields, index 0 going to racund1, racunp1 and so on. The
// total is not written here: c.svota is ignored, and the caller has to give invoice_kir the same
// amount.
void set_lines(app::workspace& ws, uint32_t recno, const racun& c) {
  auto st = ws.tables.get("kir")->update(recno, [&](dbf::record& r) -> platform::status {
    for (auto x :
         {r.set_number("pdv", platform::decimal(c.pdv)), r.set_number("porez23", amount(c.porez))})
      if (!x.ok()) return x;
    for (size_t i = 0; i < c.linije.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      const linija& l = c.linije[i];
      for (auto x : {r.set_text("racund" + n, l.racund), r.set_text("racunp" + n, l.racunp),
                     r.set_text("prihod" + n, l.prihod), r.set_number("iznos" + n, amount(l.iznos)),
                     r.set_flag("pdv" + n, l.pdv)})
        if (!x.ok()) return x;
    }
    return {};
  });
  ASSERT_TRUE(st.ok()) << st.describe();
}

}  // namespace

TEST(placanje_ifa, the_receipt_postings_of_each_kind_of_invoice) {
  struct row {
    const char* name;
    racun r;
    // The payment is used up line by line from the first: 60 against lines of 100 and 50 gives
    // 60.00 and 0.00. On a taxed line the revenue gives up the same proportion of the VAT: 62.50
    // of 125 with VAT 25 posts 62.50 - 12.50 = 50.00.
    const char* paid;
    // The first posting gets 6 and 11, one past the start. The gaps are part of the expectation: a
    // line with only a 2400 revenue account begins at 7 12, because the missing claim posting
    // still uses up its number, while the class 4 line uses none.
    std::vector<std::string> postings;  // numbered on from rb 5 and the order key 10
  } rows[] = {
      {"no VAT, two claim lines paid in full",
       {1, "150", "0", {{"1200", "", "", "100"}, {"1200", "", "", "50"}}},
       "150",
       {"6 11 1200 P100.00", "7 12 1200 P50.00"}},
      {"a part payment stops within line 1; line 2 takes nothing",
       {1, "150", "0", {{"1200", "", "", "100"}, {"1200", "", "", "50"}}},
       "60",
       {"6 11 1200 P60.00", "7 12 1200 D0.00"}},
      {"debit of class 6 and 9 qualify, class 4 does not",
       {1, "60", "0", {{"6000", "", "", "10"}, {"4000", "", "", "20"}, {"9100", "", "", "30"}}},
       "60",
       {"6 11 6000 P10.00", "7 12 9100 P30.00"}},
      {"revenue of class 6 with its credit account, no VAT: one amount S",
       {1, "80", "0", {{"1200", "9600", "6711", "80"}}},
       "80",
       {"6 11 1200 P80.00", "7 12 6711 P80.00", "8 13 9600 D80.00"}},
      {"a class-2 revenue account alone: the debit number skipped, the customer carried",
       {1, "80", "0", {{"", "", "2400", "80"}}},
       "80",
       {"7 12 2400 P80.00 K"}},
      {"a revenue account of another class on line 1 skips its number",
       {1, "40", "0", {{"1200", "9100", "3100", "40"}}},
       "40",
       {"6 11 1200 P40.00", "8 13 9100 D40.00"}},
      {"VAT on line 1: the revenue less the whole VAT",
       {3, "125", "25", {{"1200", "9711", "6711", "125"}}},
       "125",
       {"6 11 1200 P125.00", "7 12 6711 P100.00", "8 13 9711 D100.00"}},
      // Each line takes off its own share of the VAT once: 125 / 250 * 50.
      {"VAT on two lines",
       {3, "250", "50", {{"1200", "9711", "6711", "125"}, {"1200", "9712", "6712", "125"}}},
       "250",
       {"6 11 1200 P125.00", "7 12 6711 P100.00", "8 13 9711 D100.00", "9 14 1200 P125.00",
        "10 15 6712 P100.00", "11 16 9712 D100.00"}},
      // An untaxed line 2: line 1 carries all the VAT of the taxed part and
      // posts its net; line 2 has no VAT of its own. The revenue is the
      // invoice's net, 200.
      {"an untaxed line",
       {3, "225", "25", {{"1200", "9711", "6711", "125"}, {"1200", "9712", "6712", "100", false}}},
       "225",
       {"6 11 1200 P125.00", "7 12 6711 P100.00", "8 13 9711 D100.00", "9 14 1200 P100.00",
        "10 15 6712 P100.00", "11 16 9712 D100.00"}},
      {"an untaxed line 1 of an invoice with VAT posts its whole share",
       {3, "100", "0", {{"1200", "9711", "6711", "100", false}}},
       "100",
       {"6 11 1200 P100.00", "7 12 6711 P100.00", "8 13 9711 D100.00"}},
      {"a part payment of line 1 takes off the VAT it carries",
       {3, "125", "25", {{"1200", "9711", "6711", "125"}}},
       "62.50",
       {"6 11 1200 P62.50", "7 12 6711 P50.00", "8 13 9711 D50.00"}},
      {"lines 4 to 8 need both the revenue and the credit account",
       {1,
        "30",
        "0",
        {{},
         {},
         {},
         {"1200", "", "6700", "10"},
         {"1200", "9700", "6700", "10"},
         {},
         {},
         {"1200", "", "", "10"}}},
       "30",
       {"6 11 1200 P10.00", "7 12 1200 P10.00", "8 13 6700 P10.00", "9 14 9700 D10.00",
        "10 15 1200 P10.00"}},
      {"line 3 credits its revenue whatever its class",
       {1, "20", "0", {{}, {}, {"1200", "9300", "3100", "20"}}},
       "20",
       {"6 11 1200 P20.00", "7 12 3100 P20.00", "8 13 9300 D20.00"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    int64_t rb = 5;
    platform::decimal erbe(10);
    auto got = invoices::stavke_primitka(kir_of(c.r), amount(c.paid), rb, erbe);
    EXPECT_EQ(shown(got), c.postings);
  }
}

TEST(placanje_ifa, upisi_writes_the_receipts_and_the_paid_fields) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokir = platform::decimal(2);
  b.partner("7", "Kupac", {{"komitent1", "Split"}});
  // One number in two books: only the ticked one is paid.
  const uint32_t other =
      b.invoice_kir({.knjiga = 1, .broj = 31, .svota = "90", .skom = "7", .brojifa = "31-1-1"});
  const uint32_t k = b.invoice_kir(
      {.knjiga = 2, .broj = 31, .svota = "150", .skom = "7", .brojifa = "31-2-1", .placeno = "10"},
      "KPAID");
  set_lines(ws, k, {1, "150", "0", {{"1200", "", "", "100"}, {"1210", "", "", "50"}}});
  // Stays unticked. It shares number 31 with the paid invoice, so a payment matched by number
  // alone would land here too and raise a placeno that must stay zero.
  set_lines(ws, other, {1, "90", "0", {{"1200", "", "", "90"}}});
  // Line 1 has no amount: the receipt still raises the paid amount.
  const uint32_t empty1 = b.invoice_kir({.knjiga = 1, .broj = 40, .svota = "30", .skom = "7"});
  set_lines(ws, empty1, {1, "30", "0", {{"1200", "", "", "0"}, {"1200", "", "", "30"}}});

  // The voucher already ends at rb 6, so the new postings take rb 7 onward. Its second posting has
  // no amounts and is the empty one that must go.
  auto h = b.voucher(1, 1);
  b.ledger_testing::book::posting(h.codedok,
                                  {.racun = "1000", .duguje = "5", .erbe = "7", .rb = 5});
  b.ledger_testing::book::posting(h.codedok, {.racun = "1000", .erbe = "8", .rb = 6});
  auto t = invoices::traziifa1(ws);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  auto order = invoices::poredak_ufa(**t, 1);
  ASSERT_TRUE(order.ok());
  ASSERT_EQ(order->size(), 3u);
  // The numbers in order are record numbers of the search table, not of the book, so k and other
  // are of no use here; the rows are picked by book and by invoice number.
  for (uint32_t recno : *order) {
    auto r = (*t)->read(recno);
    if (r->whole("vrstakir") == 2) {
      EXPECT_EQ(platform::trimmed(r->text("brojifa"), platform::spaces_and_tabs), "31-2-1");
      ASSERT_TRUE(invoices::oznaci_ufa(**t, recno, true).ok());
      // The tick alone pays the open amount in full, as invoice 40 shows with its 30. Here 150 -
      // 10 = 140 is open and the payment is then cut to 120, which raises placeno from 10 to 130.
      ASSERT_TRUE(invoices::promijeni_placeno_ufa(**t, recno, "120").ok());
    }
    if (r->whole("brojkir") == 40) {
      ASSERT_TRUE(invoices::oznaci_ufa(**t, recno, true).ok());
    }
  }
  // The 9 is the order key counted on from, so the first posting gets 10. The whole order is
  // handed over, the unticked row included, and the ticks decide what is paid.
  invoices::upis_ufa u{h.codedok, day(2019, 5, 6), "izvod 12", amount("9"), *order};
  auto done = invoices::upisi_ifa(ws, **t, u);
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_EQ(done->racuna, 2u);

  auto lines = ledger::read_voucher(ws, h.codedok);
  ASSERT_TRUE(lines.ok());
  std::vector<std::string> got;
  // Invoice 40 takes 7 10 for its zero line and 8 11 for the 30.00. The zero line is deleted and
  // the numbers are not closed up, so invoice 31 goes on with 9 12 and 10 13, its 120 split into
  // 100 and 20.
  for (const auto& l : *lines)
    got.push_back(std::to_string(l.rb) + " " + l.erbe.to_string(0) + " " +
                  platform::trimmed(l.racun, platform::spaces_and_tabs) + " " +
                  l.potrazuje.to_string(2) + " " + std::to_string(l.ifaufa) + "/" +
                  std::to_string(l.vrstakur) + " " +
                  platform::trimmed(l.skom, platform::spaces_and_tabs));
  // Rows in the list's order (40 before 31); the empty posting and the
  // zero share of line 1 of invoice 40 are tidied away.
  EXPECT_EQ(got, (std::vector<std::string>{"5 7 1000 0.00 0/0 ", "8 11 1200 30.00 40/1 7",
                                           "9 12 1200 100.00 31/2 7", "10 13 1210 20.00 31/2 7"}));
  for (size_t i = 1; i < lines->size(); ++i) {
    const auto& l = (*lines)[i];
    EXPECT_EQ(platform::trimmed(l.komitent, platform::spaces_and_tabs), "Kupac /Split/");
    EXPECT_EQ(l.datum, day(2019, 5, 6));
    EXPECT_EQ(platform::trimmed(l.naziv, platform::spaces_and_tabs), "izvod 12");
    EXPECT_EQ(platform::trimmed(l.codepro, platform::spaces_and_tabs).size(), 10u);
  }
  EXPECT_EQ(platform::trimmed((*lines)[2].codekir, platform::spaces_and_tabs), "KPAID");

  const invoices::kir paid = b.read_kir(k);
  EXPECT_EQ(paid.placeno, amount("130"));
  EXPECT_EQ(paid.placdat, day(2019, 5, 6));
  EXPECT_EQ(paid.placdok, "izvod 12");
  EXPECT_EQ(b.read_kir(empty1).placeno, amount("30"));
  EXPECT_EQ(b.read_kir(empty1).placdok, "izvod 12");
  EXPECT_TRUE(b.read_kir(other).placeno.is_zero());
  EXPECT_TRUE(b.read_kir(other).placdok.empty());
  EXPECT_NE(testing_support::todays_log(b.data()).find("TEMELJNICA.Upiši IFA 31 KPAID 7"),
            std::string::npos);
}

// VAT must not shorten the claim. The line is 125 with 25 of VAT and has no revenue account, and
// the credit on 1200 has to be the full 125; a net 100 would leave 25 open on the account.
TEST(placanje_ifa, a_receipt_in_full_leaves_nothing_open_on_the_claim) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokir = platform::decimal(1);
  const uint32_t k = b.invoice_kir({.knjiga = 1, .broj = 12, .svota = "125", .skom = "7"});
  set_lines(ws, k, {3, "125", "25", {{"1200", "7600", "", "125"}}});
  auto h = b.voucher(1, 1);
  // The invoice voucher's claim: the full line amount on class 1.
  b.ledger_testing::book::posting(h.codedok, {.racun = "1200", .duguje = "125", .rb = 1});
  auto t = invoices::traziifa1(ws);
  ASSERT_TRUE(t.ok());
  auto order = invoices::poredak_ufa(**t, 1);
  ASSERT_EQ(order->size(), 1u);
  ASSERT_TRUE(invoices::oznaci_ufa(**t, order->front(), true).ok());
  invoices::upis_ufa u{h.codedok, day(2019, 5, 6), "izvod 1", amount("2"), *order};
  ASSERT_TRUE(invoices::upisi_ifa(ws, **t, u).ok());
  // Searches again instead of reusing t, whose rows were gathered before the receipt. A settled
  // invoice is no longer found, so the new order is empty.
  auto again = invoices::traziifa1(ws);
  ASSERT_TRUE(again.ok());
  auto left = invoices::poredak_ufa(**again, 1);
  EXPECT_TRUE(left->empty()) << "the claim is settled";
}

TEST(placanje_ifa, the_unpaid_list_in_chromium_in_the_windows_order) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokir = platform::decimal(2);
  auto named = [&](uint32_t recno, const char* name) {
    ASSERT_TRUE(ws.tables.get("kir")
                    ->update(recno, [&](dbf::record& r) { return r.set_text("komitent", name); })
                    .ok());
  };
  named(b.invoice_kir({.knjiga = 1,
                       .broj = 8,
                       .svota = "100",
                       .skom = "3",
                       .brojifa = "R<1>",
                       .valuta = day(2019, 6, 1)}),
        "<&b>Kuća");
  named(b.invoice_kir({.knjiga = 2, .broj = 9, .svota = "50", .skom = "4", .placeno = "75"}),
        "Alfa");
  auto t = invoices::traziifa1(ws);
  ASSERT_TRUE(t.ok());
  auto by_name = invoices::poredak_ufa(**t, 2);
  ASSERT_TRUE(by_name.ok());
  auto path = invoices::ispis_neplacenih_ifa(ws, **t, *by_name);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // The name of the printed page is read from the settings after the call. Passing 0 to rfind
  // makes it a test of how the name begins; 15 more characters follow the fixed part.
  const std::string name = ws.settings.korexcel;
  EXPECT_EQ(name.rfind("neplaceni_izlazni_racuni", 0), 0u);
  EXPECT_EQ(name.size(), std::string("neplaceni_izlazni_racuni").size() + 10 + 5);

  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("neplaćeni izlazni računi"), std::string::npos);
  // The page is searched in its serialized form, where markup characters inside a text come back
  // as entities. Finding the name written so shows that the browser took it as text and not as a
  // tag.
  const size_t kuca = page.dom.find("&lt;&amp;b&gt;Kuća"), alfa = page.dom.find("Alfa");
  ASSERT_NE(kuca, std::string::npos) << "the name as text";
  EXPECT_EQ(page.dom.find("<b>Kuća"), std::string::npos);
  ASSERT_NE(alfa, std::string::npos);
  // In the order the window shows: its first row comes first.
  const std::string head =
      platform::trimmed((*t)->read(by_name->front())->text("komitent"), platform::spaces_and_tabs);
  // How a name that begins with a sign sorts is not assumed: the first row of by_name is asked for
  // its name, and whichever it is must come first in the page. Both positions were asserted to
  // exist above, so min compares real ones.
  EXPECT_EQ(std::min(kuca, alfa), head == "Alfa" ? alfa : kuca) << head;
  EXPECT_NE(page.dom.find("R&lt;1&gt;"), std::string::npos);
  // Every row summed: 100,00 and -25,00.
  EXPECT_NE(page.dom.find("75,00"), std::string::npos);
  EXPECT_NE(page.dom.find("-25,00"), std::string::npos);

  // An empty order is no error: the page still comes out, with its headings and a total of 0,00.
  auto none = invoices::ispis_neplacenih_ifa(ws, **t, {});
  ASSERT_TRUE(none.ok());
  const std::string html = file_bytes(*none);
  EXPECT_NE(html.find("broj knjige"), std::string::npos);
  EXPECT_NE(html.find("0,00"), std::string::npos);
}

// "upiši" of both lists goes one way: a row ticked by "označi sve" with
// nothing to pay pays nothing, a row whose invoice left the book is
// skipped, and the voucher's empty line is deleted with the list's own
// reason; the procedure names are the list window's.
TEST(placanje_ifa, both_lists_skip_rows_that_pay_nothing_and_tidy_with_their_own_reason) {
  struct knjiga {
    bool izlazna;
    const char* razlog;
    const char* kraj;
  } knjige[] = {
      {false, "UFA.duguje+potrazuje=0", "KTRAZIUFA1.upiši.end."},
      {true, "IFA.duguje+potrazuje=0", "KTRAZIIFA1.upiši.end."},
  };
  for (const knjiga& c : knjige) {
    SCOPED_TRACE(c.razlog);
    invoices_testing::knjige b;
    auto& ws = b.ws();
    ws.settings.korsaldokur = platform::decimal(2);
    ws.settings.korsaldokir = platform::decimal(2);
    const char* tablica = c.izlazna ? "kir" : "kur";
    auto racun = [&](int64_t broj, const char* svota) {
      const uint32_t k = c.izlazna ? b.invoice_kir({.knjiga = 1, .broj = broj, .svota = svota})
                                   : b.invoice({.knjiga = 1, .broj = broj, .svota = svota});
      EXPECT_TRUE(ws.tables.get(tablica)
                      ->update(k,
                               [&](dbf::record& r) -> platform::status {
                                 for (auto st : {r.set_text(c.izlazna ? "racund1" : "racunp1",
                                                            c.izlazna ? "1200" : "2200"),
                                                 r.set_number("iznos1", amount(svota))})
                                   if (!st.ok()) return st;
                                 return {};
                               })
                      .ok());
      return k;
    };
    const uint32_t k1 = racun(1, "100"), k2 = racun(2, "80"), k3 = racun(3, "60");
    auto placeno = [&](uint32_t k) {
      return c.izlazna ? b.read_kir(k).placeno : b.read(k).placeno;
    };
    auto h = b.voucher(1, 1);
    // The record number is kept, since read_voucher no longer returns the line once it is deleted.
    const uint32_t prazna = b.ledger_testing::book::posting(h.codedok, {});

    auto t = c.izlazna ? invoices::traziifa1(ws) : invoices::traziufa1(ws);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    auto order = invoices::poredak_ufa(**t, 1);  // highest number first
    ASSERT_TRUE(order.ok());
    ASSERT_EQ(order->size(), 3u);
    // The order is 3, 2, 1. Ticking all sets no amount to pay; the two ticks by hand then set the
    // open amount for 1 and 3, and number 2 remains ticked with nothing to pay.
    ASSERT_TRUE(invoices::oznaci_sve_ufa(**t, *order, true).ok());
    ASSERT_TRUE(invoices::oznaci_ufa(**t, (*order)[2], true).ok());  // number 1, by hand
    ASSERT_TRUE(invoices::oznaci_ufa(**t, (*order)[0], true).ok());  // number 3, by hand
    // Number 3 leaves the book before "upiši".
    ASSERT_TRUE(ws.tables.get(tablica)
                    ->update(k3,
                             [](dbf::record& r) {
                               // The row in t stays ticked with its 60; only the book's record is
                               // marked deleted, so "upiši" itself has to notice that the invoice
                               // is gone.
                               r.set_deleted(true);
                               return platform::status{};
                             })
                    .ok());
    invoices::upis_ufa u{h.codedok, day(2019, 5, 6), "izvod", amount("1"), *order};
    auto done = c.izlazna ? invoices::upisi_ifa(ws, **t, u) : invoices::upisi_ufa(ws, **t, u);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    EXPECT_EQ(done->racuna, 1u);
    EXPECT_EQ(done->stavki, 1u);
    EXPECT_FALSE(done->prazna_dodana);
    EXPECT_FALSE(done->zadnji_codepro.empty());
    EXPECT_EQ(ws.procedura, c.kraj);
    EXPECT_EQ(placeno(k1), amount("100"));
    EXPECT_TRUE(placeno(k2).is_zero());

    auto lines = ledger::read_voucher(ws, h.codedok);
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(c.izlazna ? (*lines)[0].potrazuje : (*lines)[0].duguje, amount("100"));
    EXPECT_EQ(c.izlazna ? (*lines)[0].ifaufa : (*lines)[0].ufaifa, 1);
    // Deletion only marks the record, so it can still be read by its number and the reason found
    // in stodel.
    auto empty = ws.tables.get("promet")->read(prazna);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->deleted());
    EXPECT_EQ(platform::trimmed(empty->text("stodel"), platform::spaces_and_tabs), c.razlog);
  }
}
