/*
 * Exercises the two services that settle an invoice from a voucher: oktrazi2ufa1 pays incoming
 * invoices and oktrazi2ifa1 receives money for outgoing ones. The fixtures ulazni and izlazni put
 * an invoice and a voucher into the books, and their placanje and primitak build the request. A
 * service spreads the amount over the invoice's lines, adds postings to the voucher and records
 * amount, date and document on the invoice. It also writes the last numbers used back into the
 * request, so one request can serve several calls in a row. The tests then read both the voucher
 * and the invoice again, and in network mode the shared table as well.
 */
#include "invoices/paying/oktrazi2.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "data/dataset.h"
#include "fixture.h"
#include "ledger/promet.h"
#include "platform/text.h"
#include "support/workstation.h"
#include "support/xbase.h"

using invoices_testing::amount;
using invoices_testing::day;

namespace {

namespace dbf = platform::dbf;
using platform::decimal;

// Trims both ends, so the padding of text fields and a leading blank, as in the account " 2300",
// don't show in comparisons.
std::string t(std::string_view s) { return platform::trimmed(s, platform::spaces_and_tabs); }

// Sets fields of one record of the book `alias` through its mirror (the
// shared copy too in network mode): texts and amounts by name.
void set_fields(app::workspace& ws, const char* alias, uint32_t recno,
                const std::vector<std::pair<std::string, std::string>>& texts,
                const std::vector<std::pair<std::string, const char*>>& amounts = {}) {
  // An alias other than "kur" means the outgoing book. ASSERT leaves only this helper when it
  // fails; the calling test runs on, with the failure already recorded.
  auto& book = std::string_view(alias) == "kur" ? ws.tables.kur() : ws.tables.kir();
  auto r = book.table()->read(recno);
  ASSERT_TRUE(r.ok());
  for (const auto& [f, v] : texts) ASSERT_TRUE(r->set_text(f, v).ok()) << f;
  for (const auto& [f, v] : amounts) ASSERT_TRUE(r->set_number(f, amount(v)).ok()) << f;
  auto st = book.write(*r);
  ASSERT_TRUE(st.ok()) << st.describe();
}

// The undeleted postings of a voucher: "rb erbe account debit credit".
std::vector<std::string> lines_of(app::workspace& ws, const std::string& codedok) {
  auto lines = ledger::read_voucher(ws, codedok);
  EXPECT_TRUE(lines.ok());
  std::vector<std::string> out;
  // The failure is already recorded above; the early return only keeps the loop from dereferencing
  // a result that isn't there.
  if (!lines.ok()) return out;
  for (const auto& l : *lines)
    out.push_back(std::to_string(l.rb) + " " + l.erbe.to_string(0) + " " + t(l.racun) + " " +
                  l.duguje.to_string(2) + " " + l.potrazuje.to_string(2));
  return out;
}

// An incoming invoice 55 of book 2 of partner 7, with a class-4 line
// between the lines given (suffix, credit account, amount), and an invoice
// of the same number in book 1 before it.
struct ulazni {
  invoices_testing::knjige b;
  // Record numbers in the incoming book: `drugi` is the invoice in book 1, which most cases must
  // leave alone, and `racun` the one in book 2 that is normally paid.
  uint32_t drugi = 0, racun = 0;
  ledger::tem h;
  explicit ulazni(const std::vector<std::tuple<const char*, const char*, const char*>>& linije,
                  bool network = false)
      : b(network) {
    auto& ws = b.ws();
    b.partner("7", "Dobavljač");
    // Both invoices have number 55 and partner 7, so only the book tells them apart. This one is
    // appended first, which makes it the one found when no book is given.
    drugi = b.invoice({.knjiga = 1, .broj = 55, .svota = "900", .skom = "7"}, "KPRVI");
    // 5 is already paid here, so that a payment that replaced the amount instead of adding to it
    // would show: 130 must lead to 135.
    racun = b.invoice({.knjiga = 2, .broj = 55, .svota = "130", .skom = "7", .placeno = "5"},
                      "KDRUGI");
    set_fields(ws, "kur", drugi, {{"racunp1", "2200"}}, {{"iznos1", "900"}});
    std::vector<std::pair<std::string, std::string>> texts = {{"napomena", "za ožujak"}};
    std::vector<std::pair<std::string, const char*>> amounts;
    // The suffix completes the field names racunp, poz and iznos. Each position is P and the
    // suffix, which lets the test see that a posting took its position from the invoice line.
    for (const auto& [s, racunp, iznos] : linije) {
      texts.push_back({std::string("racunp") + s, racunp});
      texts.push_back({std::string("poz") + s, std::string("P") + s});
      amounts.push_back({std::string("iznos") + s, iznos});
    }
    set_fields(ws, "kur", racun, texts, amounts);
    h = b.voucher(1, 1);
  }

  invoices::placanje_ufa1 placanje(const char* iznos, int64_t knjiga = 2) {
    invoices::placanje_ufa1 p;
    // Voucher code, lock, then the last line number and the last erbe used. The service counts on
    // from them, so the first posting gets 5 and 10.
    p.temeljnica = {h.codedok, false, 4, decimal(9)};
    p.prenos3 = 55;
    p.knjiga = knjiga;
    p.iznos = amount(iznos);
    p.datum = day(2019, 5, 6);
    p.naziv = "izvod 12";
    return p;
  }
};

}  // namespace

// Each supplier line takes the smaller of its own amount and what is left of the payment. With 100
// over 60, 70 and 50 that is 60, then 40, then 0, and the line with 0 is posted too. A line on
// account 4000 is passed over: it uses up neither money nor a number.
TEST(oktrazi2ufa1, the_spread_over_the_supplier_lines) {
  struct row {
    const char* name;
    std::vector<std::tuple<const char*, const char*, const char*>> lines;
    const char* paid;
    std::vector<std::string> postings;  // "rb erbe account debit credit"
  } rows[] = {
      {"130 pays both lines",
       {{"1", "2200", "60"}, {"2", "4000", "20"}, {"3", "2210", "70"}},
       "130",
       {"5 10 2200 60.00 0.00", "6 11 2210 70.00 0.00"}},
      {"100 leaves 30 of the second line",
       {{"1", "2200", "60"}, {"2", "4000", "20"}, {"3", "2210", "70"}},
       "100",
       {"5 10 2200 60.00 0.00", "6 11 2210 40.00 0.00"}},
      {"50 within the first line: the second is posted with nothing",
       {{"1", "2200", "60"}, {"2", "4000", "20"}, {"3", "2210", "70"}},
       "50",
       {"5 10 2200 50.00 0.00", "6 11 2210 0.00 0.00"}},
      {"200: the lines' amounts and no more",
       {{"1", "2200", "60"}, {"2", "4000", "20"}, {"3", "2210", "70"}},
       "200",
       {"5 10 2200 60.00 0.00", "6 11 2210 70.00 0.00"}},
      {"a third line of 50 gets nothing of 100",
       {{"1", "2200", "60"}, {"3", "2210", "70"}, {"5", " 2300", "50"}},
       "100",
       {"5 10 2200 60.00 0.00", "6 11 2210 40.00 0.00", "7 12 2300 0.00 0.00"}},
      {"and all of its 50 of 200",
       {{"1", "2200", "60"}, {"3", "2210", "70"}, {"5", " 2300", "50"}},
       "200",
       {"5 10 2200 60.00 0.00", "6 11 2210 70.00 0.00", "7 12 2300 50.00 0.00"}},
      {"the twelfth line like the first",
       {{"1", "2200", "60"}, {"b", "220b", "70"}},
       "200",
       {"5 10 2200 60.00 0.00", "6 11 220b 70.00 0.00"}},
      {"an invoice without supplier lines", {{"1", "4000", "60"}}, "60", {}},
      // The paid amount grows whatever line 1 holds.
      {"line 1 without an amount", {{"2", "2200", "60"}}, "25", {"5 10 2200 25.00 0.00"}},
      {"nothing paid: every supplier line with nothing",
       {{"1", "2200", "60"}, {"3", "2210", "70"}},
       "0",
       {"5 10 2200 0.00 0.00", "6 11 2210 0.00 0.00"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // A new set of books for each case, since a payment changes both the invoice and the voucher.
    ulazni u(c.lines);
    auto& ws = u.b.ws();
    auto p = u.placanje(c.paid);
    auto done = invoices::oktrazi2ufa1(ws, p);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    EXPECT_TRUE(done->nadjen);
    EXPECT_EQ(lines_of(ws, u.h.codedok), c.postings);
    // Postings of nothing count as well. Both counters move by one for each posting: three
    // postings take 4 to 7 and 9 to 12, and an invoice without supplier lines leaves them at 4 and
    // 9.
    EXPECT_EQ(done->stavki, c.postings.size());
    EXPECT_EQ(p.temeljnica.rb, 4 + static_cast<int64_t>(c.postings.size()));
    EXPECT_EQ(p.temeljnica.erbe, decimal(9 + static_cast<int64_t>(c.postings.size())));

    const invoices::kur k = u.b.read(u.racun);
    // The invoice takes the whole payment, even where the postings stop at the sum of the lines:
    // 200 over lines of 60 and 70 posts 130, but the paid amount goes from 5 to 205.
    EXPECT_EQ(k.placeno, amount("5") + amount(c.paid));
    EXPECT_EQ(k.placdat, day(2019, 5, 6));
    EXPECT_EQ(k.placdok, "izvod 12");
    EXPECT_TRUE(u.b.read(u.drugi).placeno.is_zero());

    auto lines = ledger::read_voucher(ws, u.h.codedok);
    ASSERT_TRUE(lines.ok());
    // Every posting carries the number, book and code of the incoming invoice together with its
    // partner and note; the fields for outgoing invoices stay empty.
    for (const auto& l : *lines) {
      EXPECT_EQ(l.ufaifa, 55);
      EXPECT_EQ(l.vrstakur, 2);
      EXPECT_EQ(t(l.codekur), "KDRUGI");
      EXPECT_EQ(t(l.skom), "7");
      EXPECT_EQ(t(l.komitent), "Dobavljač");
      EXPECT_EQ(t(l.napomena), "za ožujak");
      EXPECT_EQ(t(l.naziv), "izvod 12");
      EXPECT_EQ(l.datum, day(2019, 5, 6));
      EXPECT_EQ(t(l.pozicija).front(), 'P');
      EXPECT_EQ(l.ifaufa, 0);
      EXPECT_TRUE(t(l.codekir).empty());
      EXPECT_TRUE(t(l.veza).empty());
      EXPECT_EQ(t(l.codepro).size(), 10u);
    }
  }
}

TEST(oktrazi2ufa1, which_invoice_is_paid_and_when_nothing_is) {
  {
    SCOPED_TRACE("no book given: the first invoice of the number");
    ulazni u({{"1", "2200", "60"}});
    // Book 0 stands for no book given. The search then goes by number alone and reaches the
    // invoice in book 1, whose 40 must not show on the other one.
    auto p = u.placanje("40", 0);
    auto done = invoices::oktrazi2ufa1(u.b.ws(), p);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(u.b.read(u.drugi).placeno, amount("40"));
    EXPECT_EQ(u.b.read(u.racun).placeno, amount("5"));
    auto lines = ledger::read_voucher(u.b.ws(), u.h.codedok);
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(t((*lines)[0].codekur), "KPRVI");
    EXPECT_EQ((*lines)[0].vrstakur, 1);
  }
  // Number 0 and a number that isn't in the book end alike: the call succeeds with nadjen false,
  // posts nothing and leaves the counters of the request as they were.
  for (int64_t broj : {0, 56}) {
    SCOPED_TRACE(broj);
    ulazni u({{"1", "2200", "60"}});
    auto p = u.placanje("40");
    p.prenos3 = broj;
    auto done = invoices::oktrazi2ufa1(u.b.ws(), p);
    ASSERT_TRUE(done.ok());
    EXPECT_FALSE(done->nadjen);
    EXPECT_EQ(done->stavki, 0u);
    EXPECT_TRUE(lines_of(u.b.ws(), u.h.codedok).empty());
    EXPECT_EQ(u.b.read(u.racun).placeno, amount("5"));
    EXPECT_EQ(p.temeljnica.rb, 4);
  }
}

// The setting kortemnal chooses only the wording, "Temeljnica" for 1 and "Nalog" for 2. The
// refusal itself has to come before any write, so both the voucher and the two invoices are
// checked afterwards.
TEST(oktrazi2, a_locked_voucher_is_refused_by_both_services) {
  for (int kortemnal : {1, 2}) {
    SCOPED_TRACE(kortemnal);
    const char* message = kortemnal == 1 ? "Temeljnica je zaključana" : "Nalog je zaključan";
    ulazni u({{"1", "2200", "60"}});
    auto& ws = u.b.ws();
    ws.settings.kortemnal = decimal(kortemnal);
    // An outgoing invoice with the same number, so that the receipt would have something to book
    // if the lock were ignored.
    u.b.invoice_kir({.knjiga = 1, .broj = 55, .svota = "60"});
    auto p = u.placanje("40");
    // The lock is set in the request alone, so the services go by the header the caller hands
    // them.
    p.temeljnica.lokot = true;
    auto done = invoices::oktrazi2ufa1(ws, p);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind(), platform::error_kind::locked);
    EXPECT_EQ(done.error().message(), message);

    invoices::primitak_ifa1 r;
    // Copies the header with the lock already set, so the receipt meets the same locked voucher.
    r.temeljnica = p.temeljnica;
    r.prenos3 = 55;
    r.iznosold = amount("40");
    auto received = invoices::oktrazi2ifa1(ws, r);
    ASSERT_FALSE(received.ok());
    EXPECT_EQ(received.error().message(), message);

    EXPECT_TRUE(lines_of(ws, u.h.codedok).empty());
    EXPECT_EQ(u.b.read(u.racun).placeno, amount("5"));
    EXPECT_TRUE(u.b.read_kir(1).placeno.is_zero());
  }
}

namespace {

// An outgoing invoice 77 of book 3 of customer 8, its lines given as
// (debit account, credit account, revenue account, amount), and a voucher
// holding a line of 30,00 and -30,00 and a line without a line number.
struct izlazni {
  invoices_testing::knjige b;
  uint32_t racun = 0;
  ledger::tem h;
  izlazni(const char* svota, const char* porez,
          const std::vector<std::tuple<const char*, const char*, const char*, const char*>>& linije,
          bool network = false)
      : b(network) {
    auto& ws = b.ws();
    b.partner("8", "Kupac");
    racun = b.invoice_kir({.knjiga = 3, .broj = 77, .svota = svota, .skom = "8"}, "IKUPAC");
    // The blanks around the first note are deliberate: the postings must show the two notes
    // trimmed and joined by one blank, "prva druga".
    std::vector<std::pair<std::string, std::string>> texts = {{"napomena", " prva "},
                                                              {"napomena1", "druga"}};
    // The VAT of the whole invoice; the service has to work out the part that belongs to each
    // line's share.
    std::vector<std::pair<std::string, const char*>> amounts = {{"porez23", porez}};
    for (size_t i = 0; i < linije.size(); ++i) {
      const std::string s = std::to_string(i + 1);
      const auto& [d, p, pr, iznos] = linije[i];
      texts.push_back({"racund" + s, d});
      texts.push_back({"racunp" + s, p});
      texts.push_back({"prihod" + s, pr});
      // The field of the first line is named without a number, those of the later lines with one:
      // soje, soje2, soje3.
      texts.push_back({i == 0 ? std::string("soje") : "soje" + s, "J" + s});
      amounts.push_back({"iznos" + s, iznos});
    }
    set_fields(ws, "kir", racun, texts, amounts);
    h = b.voucher(1, 1);
    // The debit and credit of this line add up to nothing, but it does move the balance by 60, so
    // it has to survive the removal of empty lines.
    b.ledger_testing::book::posting(h.codedok,
                                    {.racun = "4000", .duguje = "30", .potrazuje = "-30", .erbe = "7", .rb = 3});
    // Has no line number on purpose. Its erbe of 8 is the highest in the voucher, which is why the
    // request below starts from 8.
    b.ledger_testing::book::posting(h.codedok, {.racun = "4100", .duguje = "1", .erbe = "8"});
  }

  invoices::primitak_ifa1 primitak(const char* iznos) {
    invoices::primitak_ifa1 p;
    p.temeljnica = {h.codedok, false, 4, decimal(8)};
    p.prenos3 = 77;
    p.iznosold = amount(iznos);
    p.datumold = day(2019, 6, 1);
    p.nazivold = "izvod 20";
    return p;
  }
};

}  // namespace

// Each share gives up to three postings: a credit on the debit account, a credit on the revenue
// account less VAT, and a debit of the same net amount on the credit account. The VAT of a share
// is share * VAT / gross: 50 * 25 / 125 = 10 leaves 40. A gross of 0 can't be divided by, so the
// whole VAT comes off instead: 50 - 25 = 25. Unlike payments, receipts leave no postings of zero
// behind.
TEST(oktrazi2ifa1, the_receipt_revenue_and_release_of_each_line) {
  // The voucher's two lines first: 30,00 and -30,00 stays (it moves the
  // balance), the line without a number gets its record number, 2.
  const std::vector<std::string> before = {"3 7 4000 30.00 -30.00", "2 8 4100 1.00 0.00"};
  struct row {
    const char* name;
    const char* svota;
    const char* porez;
    std::vector<std::tuple<const char*, const char*, const char*, const char*>> lines;
    const char* received;
    std::vector<std::string> postings;  // after the voucher's two lines
  } rows[] = {
      {"50 of 125 with 25 VAT: 10 of VAT, 40 of revenue",
       "125",
       "25",
       {{"1200", "9600", "7600", "125"}},
       "50",
       {"5 9 1200 0.00 50.00", "6 10 7600 0.00 40.00", "7 11 9600 40.00 0.00"}},
      {"the whole gross: revenue and release of the gross less the VAT",
       "125",
       "25",
       {{"1200", "9600", "7600", "125"}},
       "125",
       {"5 9 1200 0.00 125.00", "6 10 7600 0.00 100.00", "7 11 9600 100.00 0.00"}},
      {"a gross of 0: each share less the whole VAT",
       "0",
       "25",
       {{"1200", "9600", "7600", "125"}},
       "50",
       {"5 9 1200 0.00 50.00", "6 10 7600 0.00 25.00", "7 11 9600 25.00 0.00"}},
      {"two lines in part, the VAT of each on its own share; the lines' zeros go",
       "150",
       "30",
       {{"1200", "9600", "7600", "100"}, {"1210", "9610", "7610", "50"}, {"1220", "9620", "7620", "10"}},
       "110",
       {"5 9 1200 0.00 100.00", "6 10 7600 0.00 80.00", "7 11 9600 80.00 0.00",
        "8 12 1210 0.00 10.00", "9 13 7610 0.00 8.00", "10 14 9610 8.00 0.00"}},
      {"a revenue account without a credit account: the receipt alone",
       "100",
       "0",
       {{"1200", "", "7600", "100"}},
       "100",
       {"5 9 1200 0.00 100.00"}},
      // The paid amount grows whatever line 1 holds.
      {"line 1 without an amount",
       "80",
       "0",
       {{"", "", "", "0"}, {"1200", "", "", "80"}},
       "50",
       {"5 9 1200 0.00 50.00"}},
      {"debit accounts of class 6 and 9 like receivables, class 2 skipped",
       "300",
       "0",
       {{"6700", "", "", "100"}, {"2400", "", "", "100"}, {" 9700", "", "", "100"}},
       "250",
       {"5 9 6700 0.00 100.00", "6 10 9700 0.00 100.00"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    izlazni u(c.svota, c.porez, c.lines);
    auto& ws = u.b.ws();
    auto p = u.primitak(c.received);
    auto done = invoices::oktrazi2ifa1(ws, p);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    EXPECT_TRUE(done->nadjen);
    std::vector<std::string> want = before;
    // The voucher's own two lines come first in every case, then what the receipt added.
    want.insert(want.end(), c.postings.begin(), c.postings.end());
    EXPECT_EQ(lines_of(ws, u.h.codedok), want);
    // The request named no book; the service writes the book of the invoice it found back into it.
    EXPECT_EQ(p.vrstakir, 3);

    const invoices::kir k = u.b.read_kir(u.racun);
    EXPECT_EQ(k.placeno, amount(c.received));
    EXPECT_EQ(k.placdat, day(2019, 6, 1));
    EXPECT_EQ(k.placdok, "izvod 20");

    auto lines = ledger::read_voucher(ws, u.h.codedok);
    ASSERT_TRUE(lines.ok());
    // Starts at 2 to pass over the voucher's own lines, which don't belong to the invoice.
    for (size_t i = 2; i < lines->size(); ++i) {
      const auto& l = (*lines)[i];
      // A receipt is a credit outside class 7: revenue is a credit too, but on 7600, and the
      // release is a debit. Only receipts carry the partner's code and name.
      const bool receipt = !l.potrazuje.is_zero() && t(l.racun).front() != '7';
      EXPECT_EQ(l.ifaufa, 77);
      EXPECT_EQ(l.vrstakur, 3);
      EXPECT_EQ(t(l.codekir), "IKUPAC");
      EXPECT_EQ(t(l.veza), "XXX");
      EXPECT_EQ(t(l.napomena), "prva druga");
      EXPECT_EQ(t(l.naziv), "izvod 20");
      EXPECT_EQ(l.datum, day(2019, 6, 1));
      EXPECT_EQ(t(l.soje).front(), 'J');
      EXPECT_TRUE(t(l.pozicija).empty());
      EXPECT_EQ(l.ufaifa, 0);
      EXPECT_EQ(t(l.skom), receipt ? "8" : "") << l.racun;
      EXPECT_EQ(t(l.komitent).empty(), !receipt) << l.racun;
    }
  }
}

TEST(oktrazi2ifa1, statement_mode) {
  {
    SCOPED_TRACE("line 1 takes the statement's credit whole, the mode stays on");
    izlazni u("300", "0", {{"1200", "", "", "100"}, {"1210", "", "", "100"}});
    auto p = u.primitak("150");
    p.iztxt = true;
    p.izvod.potrazuje = amount("120");
    auto done = invoices::oktrazi2ifa1(u.b.ws(), p);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    EXPECT_EQ(lines_of(u.b.ws(), u.h.codedok),
              (std::vector<std::string>{"3 7 4000 30.00 -30.00", "2 8 4100 1.00 0.00",
                                        "5 9 1200 0.00 120.00", "6 10 1210 0.00 100.00"}));
    // The mode stays on because an invoice was found and the statement line itself wasn't used, so
    // the next call with the same request can still post it.
    EXPECT_TRUE(p.iztxt);
    EXPECT_EQ(u.b.read_kir(u.racun).placeno, amount("150"));

    SCOPED_TRACE("an invoice not in the book: the statement line itself, once");
    p.prenos3 = 78;
    // In order: posting code, naziv, note, partner's name, date, debit and credit. All of them go
    // into the new posting as they stand, with no account and no partner code.
    p.izvod = {"IZV0000001", "izvod 21", "uplata kupca", "NETKO d.o.o.", day(2019, 6, 2),
               decimal(), amount("44")};
    done = invoices::oktrazi2ifa1(u.b.ws(), p);
    ASSERT_TRUE(done.ok());
    EXPECT_FALSE(done->nadjen);
    // Posting the statement line switches the mode off, so the same line can't be added by a
    // further call.
    EXPECT_FALSE(p.iztxt);
    auto lines = ledger::read_voucher(u.b.ws(), u.h.codedok);
    // The voucher's two lines, the two of the first receipt and the statement line. The numbers
    // run on from that receipt: 4 + 2 + 1 = 7 and 8 + 2 + 1 = 11.
    ASSERT_EQ(lines->size(), 5u);
    const auto& l = lines->back();
    EXPECT_EQ(t(l.codepro), "IZV0000001");
    EXPECT_EQ(l.rb, 7);
    EXPECT_EQ(l.erbe, decimal(11));
    EXPECT_EQ(t(l.naziv), "izvod 21");
    EXPECT_EQ(t(l.napomena), "uplata kupca");
    EXPECT_EQ(t(l.komitent), "NETKO d.o.o.");
    EXPECT_EQ(l.datum, day(2019, 6, 2));
    EXPECT_EQ(l.potrazuje, amount("44"));
    EXPECT_TRUE(t(l.racun).empty());
    EXPECT_TRUE(t(l.skom).empty());
    EXPECT_EQ(t(l.veza), "XXX");
    EXPECT_EQ(l.vrstakur, 3);  // the book of the invoice handled before

    // With the mode off, an unknown invoice adds nothing.
    p.izvod.codepro = "IZV0000002";
    // The new posting code makes a second line distinguishable from the first, so a count that
    // stays at 5 really means nothing was added.
    done = invoices::oktrazi2ifa1(u.b.ws(), p);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(ledger::read_voucher(u.b.ws(), u.h.codedok)->size(), 5u);
  }
}

TEST(oktrazi2ifa1, a_voucher_left_empty_gets_its_blank_line) {
  invoices_testing::knjige b;
  auto h = b.voucher(1, 1);
  // An account without amounts moves nothing, so the tidying at the end of the call removes this
  // line and leaves the voucher empty.
  b.ledger_testing::book::posting(h.codedok, {.racun = "4000"});
  invoices::primitak_ifa1 p;
  p.temeljnica = {h.codedok, false, 0, decimal(1)};
  auto done = invoices::oktrazi2ifa1(b.ws(), p);
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_TRUE(done->prazna_dodana);
  auto lines = ledger::read_voucher(b.ws(), h.codedok);
  // One line before and one after, so the count proves little by itself; the empty account shows
  // that it is the new blank line and not the one on 4000.
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_TRUE(t((*lines)[0].racun).empty());
}

namespace {

// Another workstation on the data set of `b`, with a local folder of its own.
std::unique_ptr<app::workspace> workstation(invoices_testing::knjige& b, const std::string& name) {
  // The folder is named after the workstation, which keeps its local copies apart from those of
  // others on the same data.
  return testing_support::open_workstation(platform::default_env(), b.program(), b.data(), b.ws(),
                                           {.name = name, .local_dir = b.file("lokalno-" + name)});
}

// The undeleted postings of `codedok` in `t`, by line code: "rb|erbe|
// account|debit|credit|codekur|codekir".
std::map<std::string, std::string> by_code(dbf::table& tb, const std::string& codedok) {
  std::map<std::string, std::string> out;
  // Records are numbered from 1, so the count itself is the last valid number.
  for (uint32_t i = 1; i <= tb.count(); ++i) {
    auto r = tb.read(i);
    if (!r.ok() || r->deleted() || t(r->text("codedok")) != codedok) continue;
    // Keyed by posting code because the same posting can have different record numbers in the
    // local and the shared copy. Two postings with one code would fall together here, which the
    // size checks in the test would show.
    out[t(r->text("codepro"))] = r->number("rb").to_string(0) + "|" +
                                 r->number("erbe").to_string(0) + "|" + t(r->text("racun")) + "|" +
                                 r->number("duguje").to_string(2) + "|" +
                                 r->number("potrazuje").to_string(2) + "|" +
                                 t(r->text("codekur")) + "|" + t(r->text("codekir"));
  }
  return out;
}

}  // namespace

TEST(oktrazi2, network_mode_puts_each_workstations_postings_into_the_shared_table) {
  ulazni u({{"1", "2200", "60"}, {"3", "2210", "70"}}, true);
  auto& ana = u.b.ws();
  u.b.partner("8", "Kupac");
  const uint32_t kir = u.b.invoice_kir({.knjiga = 1, .broj = 77, .svota = "125", .skom = "8"},
                                       "IKUPAC");
  // In network mode this goes to the shared copy too, so the accounts and amounts are in the data
  // folder when the second workstation copies it.
  set_fields(ana, "kir", kir, {{"racund1", "1200"}, {"racunp1", "9600"}, {"prihod1", "7600"}},
             {{"iznos1", "125"}, {"porez23", "25"}});
  auto iva_voucher = u.b.voucher(2, 1);
  // Iva's workstation copies the data folder as it now stands.
  auto iva = workstation(u.b, "Iva");
  ASSERT_TRUE(iva);

  // 100 over lines of 60 and 70 gives 60 and 40, two postings from Ana's side.
  auto p = u.placanje("100");
  auto paid = invoices::oktrazi2ufa1(ana, p);
  ASSERT_TRUE(paid.ok()) << paid.error().describe();
  EXPECT_TRUE(paid->poruke.empty());

  invoices::primitak_ifa1 r;
  r.temeljnica = {iva_voucher.codedok, false, 0, decimal(1)};
  r.prenos3 = 77;
  r.iznosold = amount("50");
  r.datumold = day(2019, 6, 1);
  r.nazivold = "izvod 20";
  // A line of Iva's without a line number: the receipt's tidy numbers it
  // alike in both copies (its record number differs between them).
  {
    // Written through insert_posting on Iva's workspace, so the line stands in her copy and in the
    // shared table before the receipt tidies the voucher.
    auto line = iva->tables.get("promet")->blank();
    ASSERT_TRUE(line.set_text("codedok", t(iva_voucher.codedok)).ok());
    ASSERT_TRUE(line.set_text("codepro", "BEZBROJA01").ok());
    ASSERT_TRUE(line.set_text("racun", "4000").ok());
    ASSERT_TRUE(line.set_number("duguje", amount("3")).ok());
    ASSERT_TRUE(ledger::insert_posting(*iva, line).ok());
  }
  auto received = invoices::oktrazi2ifa1(*iva, r);
  ASSERT_TRUE(received.ok()) << received.error().describe();
  EXPECT_TRUE(received->poruke.empty());

  const auto ana_local = by_code(*ana.tables.get("promet"), t(u.h.codedok));
  const auto iva_local = by_code(*iva->tables.get("promet"), t(iva_voucher.codedok));
  // Two supplier lines for Ana. For Iva the unnumbered line and three postings of the receipt: 50
  // received, 40 of revenue and 40 released, since 50 * 25 / 125 = 10 is VAT.
  EXPECT_EQ(ana_local.size(), 2u);
  EXPECT_EQ(iva_local.size(), 4u);
  ASSERT_TRUE(iva_local.count("BEZBROJA01"));
  // The text starts with the line number, so "0|" at the front would mean that the line was never
  // numbered.
  EXPECT_NE(iva_local.at("BEZBROJA01").substr(0, 2), "0|");
  // Opened directly from the data folder and read-only, so the comparison sees what is stored
  // there and not what either workstation holds in its local copy.
  auto shared = dbf::table::open(platform::default_env(),
                                 data::table_path(platform::default_env(), u.b.data(), "promet"),
                                 {.read_only = true});
  ASSERT_TRUE(shared.ok());
  EXPECT_EQ(by_code(**shared, t(u.h.codedok)), ana_local);
  EXPECT_EQ(by_code(**shared, t(iva_voucher.codedok)), iva_local);
  // The receipt's postings end in the code of the outgoing invoice, so there is no bar after it.
  // The code of the incoming invoice is the last but one field and has a bar on both sides.
  for (const auto& [code, line] : iva_local)
    if (code != "BEZBROJA01") { EXPECT_NE(line.find("|IKUPAC"), std::string::npos); }
  for (const auto& [code, line] : ana_local) EXPECT_NE(line.find("|KDRUGI|"), std::string::npos);

  // The second engine reads the shared table whole and in its orders.
  REQUIRE_XBASE();
  const std::string path = data::table_path(platform::default_env(), u.b.data(), "promet");
  auto v = testing_support::xbase({"verify", path});
  EXPECT_EQ(v.code, 0) << v.out;
  auto d = testing_support::xbase({"dump", path});
  ASSERT_EQ(d.code, 0) << d.out;
  // Looks just for the posting codes in the dump, so the check doesn't depend on how the other
  // engine prints numbers and dates.
  for (const auto& m : {ana_local, iva_local})
    for (const auto& [code, line] : m) EXPECT_NE(d.out.find(code), std::string::npos) << code;
}
