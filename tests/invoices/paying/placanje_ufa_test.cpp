/*
 * Runs invoice payment end to end on a fresh set of books for each test. `racuni_za_placanje`
 * offers the open invoices, and `traziufa1` puts them in a working table where a tick and a typed
 * amount say what is paid. `upisi_ufa` then spreads each amount over the invoice's cost lines as
 * voucher postings and updates the paid fields of the invoice. A shorter path,
 * `otvori_placanje_jednog` and then `plati_jedan`, pays one row of an `app::pick_list` without a
 * voucher. The balance mode and `korsvefak` live in `ws.settings` and decide what counts as open,
 * so they must be set before an offer is made.
 */
#include "invoices/paying/placanje_ufa.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/pick_lists.h"
#include "fixture.h"
#include "invoices/paying/za_placanje.h"
#include "ledger/columns.h"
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

// A cost line of an invoice: suffix, credit account, amount, unit, position.
struct linija {
  // Completes the field names of the line: "9" gives `racunp9`, `iznos9`, `poz9`. The lines after
  // 9 are "0", "a" and "b".
  const char* sufiks;
  const char* racunp;
  const char* iznos;
  const char* soje = "";
  const char* poz = "";
  const char* sapdv = "";  // the amount with VAT; none when empty
};

// Writes cost lines into an invoice that is already in the book. Fields of lines not named keep
// what they held, so a second call adds to the first instead of starting over.
void set_lines(app::workspace& ws, uint32_t recno, const std::vector<linija>& lines,
               const std::string& napomena = "") {
  auto st = ws.tables.get("kur")->update(recno, [&](dbf::record& r) -> platform::status {
    for (const linija& l : lines) {
      const std::string s = l.sufiks;
      for (auto x : {r.set_text("racunp" + s, l.racunp), r.set_number("iznos" + s, amount(l.iznos)),
                     r.set_text(s == "1" ? std::string("soje") : "soje" + s, l.soje),
                     r.set_text("poz" + s, l.poz)})
        if (!x.ok()) return x;
    }
    // A line without an amount with VAT leaves its `sapdv` field untouched, which makes the spread
    // fall back on `iznos`.
    for (const linija& l : lines)
      if (*l.sapdv)
        if (auto x = r.set_number(std::string("sapdv") + l.sufiks, amount(l.sapdv)); !x.ok())
          return x;
    // The note is written on every call, so leaving it out empties a note set earlier.
    return r.set_text("napomena", napomena);
  });
  // A fatal assertion in a helper returns from the helper alone; the calling test goes on after
  // it, with the failure recorded.
  ASSERT_TRUE(st.ok()) << st.describe();
}

// Keeps the order in which the invoices are offered, so the comparisons check the sorting as well
// as the amounts. After a failed read it returns an empty list instead of touching the missing
// value.
std::vector<std::string> offered(app::workspace& ws) {
  auto list = invoices::racuni_za_placanje(ws, invoices::knjiga_racuna::ulazna);
  EXPECT_TRUE(list.ok()) << list.error().describe();
  std::vector<std::string> got;
  if (!list.ok()) return got;
  for (const auto& r : *list)
    got.push_back(std::to_string(r.broj) + "/" + std::to_string(r.knjiga) + " " +
                  r.saldo.to_string(2));
  return got;
}

// The undeleted postings of a voucher: "rb erbe account debit ufaifa/book".
std::vector<std::string> lines_of(app::workspace& ws, const std::string& codedok) {
  auto lines = ledger::read_voucher(ws, codedok);
  EXPECT_TRUE(lines.ok());
  std::vector<std::string> out;
  if (!lines.ok()) return out;
  // "6 9 2200 300.00 55/2" is `rb` 6, `erbe` 9, account 2200, debit 300.00, invoice 55 of book 2.
  // The credit is not part of the text, so a line that only credits 5 shows 0.00.
  for (const auto& l : *lines)
    out.push_back(std::to_string(l.rb) + " " + l.erbe.to_string(0) + " " +
                  platform::trimmed(l.racun, platform::spaces_and_tabs) + " " +
                  l.duguje.to_string(2) + " " + std::to_string(l.ufaifa) + "/" +
                  std::to_string(l.vrstakur));
  return out;
}

}  // namespace

TEST(za_placanje, the_incoming_invoices_offered_for_each_balance_mode) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  // From the ledger this one is open by 1000 - 400 - 50 = 550: the posting on 1930 does not count,
  // and the one with book 0 does. With typed amounts it is open by the full 1000, as nothing is
  // typed on it.
  b.invoice({.knjiga = 1, .broj = 101, .svota = "1000"});
  // The same number in another book keeps its own balance. The ledger has 100 paid on it, which
  // leaves 200, although the typed 300 settles it in the other mode.
  b.invoice({.knjiga = 2, .broj = 101, .svota = "300", .placeno = "300"});
  b.invoice({.knjiga = 1, .broj = 102, .svota = "500", .placeno = "100"});
  // The paid tick keeps this invoice out of all four lists, even out of those that `korsvefak`
  // widens to every unpaid invoice.
  b.invoice({.knjiga = 1, .broj = 103, .svota = "200", .placeno1 = true});
  // Overpaid by the typed amounts: 50 - 80 = -30. A negative balance is still offered; what drops
  // out is a balance of zero.
  b.invoice({.knjiga = 3, .broj = 104, .svota = "50", .placeno = "80"});
  // An invoice with number 0 is missing from the plain ledger list but present in the other three.
  b.invoice({.knjiga = 1, .broj = 0, .svota = "70"});
  b.posting({.racun = "2200", .duguje = "400", .ufaifa = 101, .vrstakur = 1});
  b.posting({.racun = "1930", .duguje = "100", .ufaifa = 101, .vrstakur = 1});  // not a supplier
  b.posting({.racun = "2200", .duguje = "50", .ufaifa = 101, .vrstakur = 0});   // book 0 is 1
  b.posting({.racun = "2800", .duguje = "100", .ufaifa = 101, .vrstakur = 2});
  // Pays 102 in full, 500 - 500 = 0, so the ledger list lacks it. The typed list still shows 500 -
  // 100 = 400.
  b.posting({.racun = "2210", .duguje = "500", .ufaifa = 102, .vrstakur = 1});
  b.posting({.racun = "2900", .duguje = "9", .ufaifa = 104, .vrstakur = 3});  // outside 21-28

  // With `korsvefak` set, the amount is the gross of the invoice and no payment is subtracted, so
  // both balance modes must give the same list.
  struct row {
    const char* name;
    int korsaldokur;
    bool korsvefak;
    std::vector<std::string> offered;  // "number/book amount", highest number first
  } rows[] = {
      {"balances from the ledger", 1, false, {"104/3 50.00", "101/1 550.00", "101/2 200.00"}},
      {"paid amounts typed on the invoices",
       2,
       false,
       {"104/3 -30.00", "102/1 400.00", "101/1 1000.00", "0/1 70.00"}},
      {"every unpaid invoice with its gross, ledger",
       1,
       true,
       {"104/3 50.00", "102/1 500.00", "101/1 1000.00", "101/2 300.00", "0/1 70.00"}},
      {"every unpaid invoice with its gross, typed",
       2,
       true,
       {"104/3 50.00", "102/1 500.00", "101/1 1000.00", "101/2 300.00", "0/1 70.00"}},
  };
  // The four rows share one set of books, which works because making an offer changes nothing that
  // a later offer reads.
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    ws.settings.korsaldokur = platform::decimal(c.korsaldokur);
    ws.settings.korsvefak = c.korsvefak;
    EXPECT_EQ(offered(ws), c.offered);
  }
  // The offer writes nothing into the invoice book.
  EXPECT_TRUE(ws.tables.get("kur")->read(1)->number("saldo").is_zero());
}

// Follows the working table through its life: filling, ordering, ticking, typing an amount, and
// replacement by the next opening. The rows are added highest number first, so numbers 9, 7 and 5
// become records 1, 2 and 3.
TEST(za_placanje, the_working_table_carries_the_invoice_and_orders_by_number_or_name) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokur = platform::decimal(2);
  b.invoice({.knjiga = 1, .broj = 5, .svota = "10", .skom = "7", .komitent = "Čelik d.o.o.",
             .brojufa = "R-5", .datumkur = day(2019, 3, 2), .valuta = day(2019, 4, 2)});
  b.invoice({.knjiga = 2, .broj = 9, .svota = "20", .skom = "8", .komitent = "Cvijet"});
  b.invoice({.knjiga = 1, .broj = 7, .svota = "30", .skom = "9", .komitent = "Zora"});
  auto t = invoices::traziufa1(ws);
  ASSERT_TRUE(t.ok()) << t.error().describe();
  // The table is also registered in the workspace under its alias, and both ways lead to the same
  // object.
  EXPECT_EQ(ws.tables.get(invoices::alias_traziufa1), *t);
  ASSERT_EQ((*t)->count(), 3u);
  // `poredak_ufa` returns record numbers and does not move the records, so the names are read back
  // through it. They are trimmed before the comparison because text fields of a DBF table are
  // padded with blanks.
  auto names = [&](int64_t order) {
    auto rows = invoices::poredak_ufa(**t, order);
    EXPECT_TRUE(rows.ok());
    std::vector<std::string> out;
    for (uint32_t recno : *rows) out.push_back((*t)->read(recno)->text("komitent"));
    for (auto& n : out) n = platform::trimmed(n, platform::spaces_and_tabs);
    return out;
  };
  EXPECT_EQ(names(1), (std::vector<std::string>{"Cvijet", "Zora", "Čelik d.o.o."}));
  // Croatian order puts Č after C and before Z. A comparison by bytes would put "Čelik" after
  // "Zora".
  EXPECT_EQ(names(2), (std::vector<std::string>{"Cvijet", "Čelik d.o.o.", "Zora"}));
  auto r = (*t)->read(3);  // number 5, the lowest, is the last one added: highest first
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->whole("brojkur"), 5);
  EXPECT_EQ(platform::trimmed(r->text("brojufa"), platform::spaces_and_tabs), "R-5");
  EXPECT_EQ(r->day("valuta"), day(2019, 4, 2));
  EXPECT_EQ(r->day("datumkur"), day(2019, 3, 2));
  EXPECT_EQ(r->number("saldo"), amount("10"));
  EXPECT_FALSE(r->flag("dali"));
  EXPECT_TRUE(r->number("placeno").is_zero());
  EXPECT_EQ(platform::trimmed(r->text("codeg"), platform::spaces_and_tabs).size(), 10u);

  // A tick proposes the whole balance, its removal 0; marking all only ticks.
  ASSERT_TRUE(invoices::oznaci_ufa(**t, 3, true).ok());
  // The balance proposed is the 10 the row was filled with; no fresh look at the ledger is
  // expected here.
  EXPECT_EQ((*t)->read(3)->number("placeno"), amount("10"));
  ASSERT_TRUE(invoices::oznaci_ufa(**t, 3, false).ok());
  EXPECT_TRUE((*t)->read(3)->number("placeno").is_zero());
  ASSERT_TRUE(invoices::oznaci_sve_ufa(**t, {1, 2, 3}, true).ok());
  EXPECT_TRUE((*t)->read(2)->flag("dali"));
  EXPECT_TRUE((*t)->read(2)->number("placeno").is_zero());
  // The amount is typed in the Croatian form, with a dot for thousands and a comma for decimals:
  // "1.234,50" is 1234.5.
  EXPECT_TRUE(invoices::promijeni_placeno_ufa(**t, 2, "1.234,50").ok());
  EXPECT_EQ((*t)->read(2)->number("placeno"), amount("1234.5"));
  // Text that is not a number is refused, and the amount typed before it must stay as it was.
  EXPECT_FALSE(invoices::promijeni_placeno_ufa(**t, 2, "12a").ok());
  EXPECT_EQ((*t)->read(2)->number("placeno"), amount("1234.5"));

  // The next opening starts a new table and removes the old one's file.
  const std::string old = (*t)->path();
  // Lets go of this test's share of the old table before the next opening, which has to remove its
  // file. `t` holds a null pointer from here on, hence the separate `again`.
  t = platform::result<std::shared_ptr<dbf::table>>(std::shared_ptr<dbf::table>());
  auto again = invoices::traziufa1(ws);
  ASSERT_TRUE(again.ok());
  EXPECT_NE((*again)->path(), old);
  EXPECT_FALSE(platform::default_env().exists(old));
}

// The paid amount goes over the lines in order, each taking at most its own amount, and lines
// whose account is not a supplier's are passed over. So 400 over 300 and 200 gives 300 and 100,
// and 250 stays within the first line. Of 600 only 500 finds a line, and the rest gets no posting.
// A negative amount goes whole to the first supplier line. Where a line has an amount with VAT,
// that is its limit: 1300 over 1250 and 113 gives 1250 and 50.
TEST(placanje_ufa, the_spread_writes_the_postings_and_the_paid_fields) {
  struct row {
    const char* name;
    std::vector<linija> lines;
    // The amount typed into the row. It may differ from the open balance, which is 600 - 10 = 590
    // here.
    const char* paid;
    std::vector<std::string> postings;  // "rb erbe account debit ufaifa/book", after the one there
  } rows[] = {
      {"400 over two supplier lines",
       {{"1", "2200", "300"}, {"2", "2210", "200"}, {"3", "4000", "100"}},
       "400",
       {"6 9 2200 300.00 55/2", "7 10 2210 100.00 55/2"}},
      {"250 within the first line",
       {{"1", "2200", "300"}, {"2", "2210", "200"}, {"3", "4000", "100"}},
       "250",
       {"6 9 2200 250.00 55/2"}},
      {"600, more than the supplier lines",
       {{"1", "2200", "300"}, {"2", "2210", "200"}, {"3", "4000", "100"}},
       "600",
       {"6 9 2200 300.00 55/2", "7 10 2210 200.00 55/2"}},
      {"exactly the first line", {{"1", "2200", "300"}, {"2", "2210", "200"}}, "300",
       {"6 9 2200 300.00 55/2"}},
      {"a credit line of class 4 only", {{"1", "4000", "300"}}, "300", {}},
      {"a credit account with leading blanks", {{"1", "  2300", "300"}}, "120",
       {"6 9 2300 120.00 55/2"}},
      {"lines 9 to b",
       {{"9", "2209", "10"}, {"0", "2200", "20"}, {"a", "220a", "30"}, {"b", "220b", "40"}},
       "100",
       {"6 9 2209 10.00 55/2", "7 10 2200 20.00 55/2", "8 11 220a 30.00 55/2",
        "9 12 220b 40.00 55/2"}},
      {"a negative open amount", {{"1", "2200", "300"}, {"2", "2210", "200"}}, "-50",
       {"6 9 2200 -50.00 55/2"}},
      // The supplier holds the amounts with VAT: paying the invoice in full
      // leaves nothing of it open on the supplier's account.
      {"lines with VAT paid in full",
       {{"1", "2200", "1000", "", "", "1250"}, {"2", "2200", "100", "", "", "113"}},
       "1363",
       {"6 9 2200 1250.00 55/2", "7 10 2200 113.00 55/2"}},
      {"lines with VAT paid in part",
       {{"1", "2200", "1000", "", "", "1250"}, {"2", "2200", "100", "", "", "113"}},
       "1300",
       {"6 9 2200 1250.00 55/2", "7 10 2200 50.00 55/2"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    invoices_testing::knjige b;
    auto& ws = b.ws();
    // With typed amounts both invoices are open without any ledger posting, so both get a row in
    // the working table.
    ws.settings.korsaldokur = platform::decimal(2);
    b.partner("7", "Dobavljač", {{"komitent1", "Split"}});
    // Shares number 55, customer and total with the invoice being paid and differs in the book. A
    // payment matched by number alone would reach this one too.
    const uint32_t other =
        b.invoice({.knjiga = 1, .broj = 55, .svota = "600", .skom = "7"}, "KOTHER");
    const uint32_t k = b.invoice(
        {.knjiga = 2, .broj = 55, .svota = "600", .skom = "7", .placeno = "10"}, "KPAID");
    set_lines(ws, k, c.lines, "za ožujak");
    set_lines(ws, other, {{"1", "2200", "600"}});
    auto h = b.voucher(1, 1);
    // The qualified name picks the base class's `posting`, which takes the voucher's code. The
    // line gets `rb` 5, so the new postings must go on from 6.
    b.ledger_testing::book::posting(h.codedok,
                                    {.racun = "1000", .potrazuje = "5", .erbe = "7", .rb = 5});
    auto t = invoices::traziufa1(ws);
    ASSERT_TRUE(t.ok()) << t.error().describe();
    auto order = invoices::poredak_ufa(**t, 1);
    ASSERT_TRUE(order.ok());
    // The number cannot tell the two rows apart, so the row is found by its book. DBF record
    // numbers start at 1, which leaves 0 free to mean that no row was found.
    uint32_t row_of_book2 = 0;
    for (uint32_t recno : *order)
      if ((*t)->read(recno)->whole("vrstakur") == 2) row_of_book2 = recno;
    ASSERT_NE(row_of_book2, 0u);
    // The tick comes first because it fills in the whole balance. Ticking after the amount is
    // typed would overwrite that amount.
    ASSERT_TRUE(invoices::oznaci_ufa(**t, row_of_book2, true).ok());
    ASSERT_TRUE(invoices::promijeni_placeno_ufa(**t, row_of_book2, c.paid).ok());

    // The 8 is the last `erbe` in use, so the first new posting gets 9, whatever the voucher's own
    // line holds. The order names both rows, but the unticked one pays nothing.
    invoices::upis_ufa u{h.codedok, day(2019, 5, 6), "izvod 12", amount("8"), *order};
    auto done = invoices::upisi_ufa(ws, **t, u);
    ASSERT_TRUE(done.ok()) << done.error().describe();
    std::vector<std::string> want = {"5 7 1000 0.00 0/0"};
    want.insert(want.end(), c.postings.begin(), c.postings.end());
    EXPECT_EQ(lines_of(ws, h.codedok), want);
    // `stavki` counts postings and `racuna` counts invoices. With a class 4 line only, they are 0
    // and 1: the invoice is recorded as paid without a posting.
    EXPECT_EQ(done->stavki, c.postings.size());
    EXPECT_EQ(done->racuna, 1u);

    // The paid fields, whatever the first line holds; the other book's
    // invoice of the same number is left alone.
    const invoices::kur paid = b.read(k);
    // The payment is added to the 10 already there, so 400 gives 410. It is the full typed amount
    // that is added, also when part of it found no line, as with 600.
    EXPECT_EQ(paid.placeno, amount("10") + amount(c.paid));
    EXPECT_EQ(paid.placdat, day(2019, 5, 6));
    EXPECT_EQ(paid.placdok, "izvod 12");
    EXPECT_TRUE(b.read(other).placeno.is_zero());
    EXPECT_TRUE(b.read(other).placdok.empty());

    auto lines = ledger::read_voucher(ws, h.codedok);
    ASSERT_TRUE(lines.ok());
    // Starts after the line that was on the voucher before. For the case without postings the loop
    // has nothing to do.
    for (size_t i = 1; i < lines->size(); ++i) {
      const auto& l = (*lines)[i];
      EXPECT_EQ(l.skom, "7");
      EXPECT_EQ(platform::trimmed(l.komitent, platform::spaces_and_tabs), "Dobavljač /Split/");
      EXPECT_EQ(l.datum, day(2019, 5, 6));
      EXPECT_EQ(platform::trimmed(l.naziv, platform::spaces_and_tabs), "izvod 12");
      EXPECT_EQ(platform::trimmed(l.napomena, platform::spaces_and_tabs), "za ožujak");
      EXPECT_EQ(platform::trimmed(l.codekur, platform::spaces_and_tabs), "KPAID");
      EXPECT_TRUE(l.potrazuje.is_zero());
      EXPECT_EQ(platform::trimmed(l.codepro, platform::spaces_and_tabs).size(), 10u);
    }
    EXPECT_NE(testing_support::todays_log(b.data()).find("TEMELJNICA.Upiši UFA 55 " +
                                                         amount(c.paid).to_string(2)),
              std::string::npos);
  }
}

// The tick proposes the whole 50, which covers the lines of 20 and 30 exactly. That is what makes
// both produce a posting, so the unit and position of the first line can be told from those of the
// second.
TEST(placanje_ufa, units_positions_and_names_of_the_lines_reach_the_postings) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokur = platform::decimal(2);
  const uint32_t k = b.invoice({.knjiga = 1, .broj = 3, .svota = "50", .skom = "7"}, "KU");
  set_lines(ws, k, {{"1", "2200", "20", "01", "P1"}, {"2", "2210", "30", "02", "P2"}});
  auto h = b.voucher(1, 1);
  auto t = invoices::traziufa1(ws);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(invoices::oznaci_ufa(**t, 1, true).ok());
  auto done = invoices::upisi_ufa(ws, **t, {h.codedok, day(2019, 5, 6), "x", amount("1"), {1}});
  ASSERT_TRUE(done.ok()) << done.error().describe();
  auto lines = ledger::read_voucher(ws, h.codedok);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ(platform::trimmed((*lines)[0].soje, platform::spaces_and_tabs), "01");
  EXPECT_EQ(platform::trimmed((*lines)[0].pozicija, platform::spaces_and_tabs), "P1");
  EXPECT_EQ(platform::trimmed((*lines)[1].soje, platform::spaces_and_tabs), "02");
  EXPECT_EQ(platform::trimmed((*lines)[1].pozicija, platform::spaces_and_tabs), "P2");
}

// The three steps share one voucher and depend on their order: the second needs the empty line the
// first leaves behind, and the third needs invoice 1 to be paid already.
TEST(placanje_ufa, rows_that_pay_nothing_and_the_tidy_of_the_voucher) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokur = platform::decimal(2);
  const uint32_t k1 = b.invoice({.knjiga = 1, .broj = 1, .svota = "100"}, "K1");
  const uint32_t k2 = b.invoice({.knjiga = 1, .broj = 2, .svota = "80"}, "K2");
  set_lines(ws, k1, {{"1", "2200", "100"}});
  set_lines(ws, k2, {{"1", "2200", "80"}});
  auto h = b.voucher(1, 1);
  // The voucher's only line is the empty one a new voucher gets.
  b.ledger_testing::book::posting(h.codedok, {});

  {
    SCOPED_TRACE("an empty list only tidies");
    auto t = invoices::traziufa1(ws);
    ASSERT_TRUE(t.ok());
    auto done = invoices::upisi_ufa(ws, **t, {h.codedok, day(2019, 5, 6), "x", amount("1"), {}});
    ASSERT_TRUE(done.ok());
    // The voucher ends with one empty line although one was added, so the line it had before is
    // gone. The two blanks in a row in the expected text are the empty account.
    EXPECT_TRUE(done->prazna_dodana);
    EXPECT_EQ(lines_of(ws, h.codedok), (std::vector<std::string>{"0 0  0.00 0/0"}));
  }
  {
    SCOPED_TRACE("a row marked by marking all keeps 0 and pays nothing");
    auto t = invoices::traziufa1(ws);
    ASSERT_TRUE(t.ok());
    auto order = invoices::poredak_ufa(**t, 1);
    ASSERT_TRUE(order.ok());
    ASSERT_TRUE(invoices::oznaci_sve_ufa(**t, *order, true).ok());
    // Highest number first puts number 2 at index 0 and number 1 at index 1. Ticking a row that is
    // already marked still fills in its balance, here 100.
    ASSERT_TRUE(invoices::oznaci_ufa(**t, (*order)[1], true).ok());  // number 1, by hand
    auto done =
        invoices::upisi_ufa(ws, **t, {h.codedok, day(2019, 5, 6), "izvod", amount("1"), *order});
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->racuna, 1u);
    EXPECT_FALSE(done->prazna_dodana);
    // The empty line went; the new line alone stays.
    EXPECT_EQ(lines_of(ws, h.codedok), (std::vector<std::string>{"1 2 2200 100.00 1/1"}));
    EXPECT_TRUE(b.read(k2).placeno.is_zero());
    EXPECT_TRUE(b.read(k2).placdat.empty());
    EXPECT_EQ(b.read(k1).placeno, amount("100"));
  }
  {
    SCOPED_TRACE("a row whose invoice left the book is skipped");
    auto t = invoices::traziufa1(ws);
    ASSERT_TRUE(t.ok());
    ASSERT_EQ((*t)->count(), 1u);  // number 2 alone is still open
    ASSERT_TRUE(invoices::oznaci_ufa(**t, 1, true).ok());
    // The invoice is deleted after its row was filled and ticked, so the row points to nothing by
    // the time it is paid. The call must still succeed, with both counts at 0.
    ASSERT_TRUE(ws.tables.get("kur")->update(k2, [](dbf::record& r) {
      r.set_deleted(true);
      return platform::status{};
    }).ok());
    auto done = invoices::upisi_ufa(ws, **t, {h.codedok, day(2019, 5, 6), "x", amount("3"), {1}});
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->racuna, 0u);
    EXPECT_EQ(done->stavki, 0u);
  }
}

// The customer name and the invoice number contain characters with a meaning in HTML, and one
// invoice is overpaid, so the page has to escape text and total a negative amount.
TEST(placanje_ufa, the_list_print_opens_in_chromium_with_names_as_text) {
  invoices_testing::knjige b;
  auto& ws = b.ws();
  ws.settings.korsaldokur = platform::decimal(2);
  ws.settings.korime1 = "Škola";
  b.invoice({.knjiga = 1, .broj = 8, .svota = "100", .skom = "3", .komitent = "<&b>Kuća",
             .brojufa = "R<1>", .valuta = day(2019, 6, 1)});
  b.invoice({.knjiga = 1, .broj = 9, .svota = "50", .placeno = "75"});
  auto t = invoices::traziufa1(ws);
  ASSERT_TRUE(t.ok());
  auto order = invoices::poredak_ufa(**t, 1);
  ASSERT_TRUE(order.ok());
  auto first = invoices::ispis_neplacenih_ufa(ws, **t, *order);
  ASSERT_TRUE(first.ok()) << first.error().describe();
  // The print leaves its file name in `korexcel`. It is copied here because the next print is free
  // to change the setting.
  const std::string name = ws.settings.korexcel;
  EXPECT_EQ(name.rfind("neplaceni_ulazni_racuni", 0), 0u);
  EXPECT_EQ(name.size(), std::string("neplaceni_ulazni_racuni").size() + 10 + 5);
  auto second = invoices::ispis_neplacenih_ufa(ws, **t, *order);
  ASSERT_TRUE(second.ok());
  // Every print goes to a file of its own. The first one must still exist after the second, as it
  // may be open in a browser.
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(platform::default_env().exists(*first));

  // The searches run on the DOM that Chromium builds from the page, so they see names and amounts
  // as the browser understood them and not as the file spells them.
  const auto page = testing_support::chromium_dom(*first);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("neplaćeni ulazni računi"), std::string::npos);
  EXPECT_NE(page.dom.find("&lt;&amp;b&gt;Kuća"), std::string::npos) << "the name as text";
  EXPECT_EQ(page.dom.find("<b>Kuća"), std::string::npos);
  EXPECT_NE(page.dom.find("R&lt;1&gt;"), std::string::npos);
  EXPECT_NE(page.dom.find("01.06.2019"), std::string::npos);
  // The overpaid invoice lowers the total: 100,00 - 25,00.
  EXPECT_NE(page.dom.find("-25,00"), std::string::npos);
  EXPECT_NE(page.dom.find("75,00"), std::string::npos);

  // An empty list: the header row and a total of 0,00.
  ws.settings.korsvefak = false;
  auto none = invoices::ispis_neplacenih_ufa(ws, **t, {});
  ASSERT_TRUE(none.ok());
  // The empty list is checked in the bytes of the file, without the browser.
  const std::string html = file_bytes(*none);
  EXPECT_NE(html.find("broj knjige"), std::string::npos);
  EXPECT_NE(html.find("0,00"), std::string::npos);
}

// `plati_jedan` records the amount on the chosen invoice and, when something is already paid
// there, first asks whether to replace it or add to it. It also lowers `ostatak` and the row's
// open amount. Replacing 30 by 100 leaves 0 open, adding 50 to 30 leaves 100 - 80 = 20, and a part
// of 40 leaves 60 both to record and open. Any other answer, such as "X", must leave everything as
// it was.
TEST(placanje_ufa, a_payment_recorded_on_one_invoice) {
  struct row {
    const char* name;
    const char* placeno;  // on the invoice before
    bool dio;
    const char* iznos;    // recorded (the part typed, for a part payment)
    const char* answer;   // to the question; "" when none may be asked
    bool recorded;
    const char* placeno_after;
    const char* ostatak;  // left to record
    const char* open;     // the row's open amount after
  } rows[] = {
      {"nothing paid: replaced without a question", "0", false, "100", "", true, "100", "0",
       "0"},
      {"replace", "30", false, "100", "Zamijeni", true, "100", "0", "0"},
      {"add", "30", false, "50", "Nadodaj", true, "80", "0", "20"},
      {"X records nothing", "30", false, "100", "X", false, "30", "100", "70"},
      {"a part of 40,00 out of 100,00", "0", true, "40", "", true, "40", "60", "60"},
  };
  // The same steps record a payment on an incoming invoice from `arufa`
  // and, as `trazi2ifa`, on an outgoing one from `arifa`; number 6 stands
  // in books 2 and 1, and the row pays the invoice of its own book.
  for (bool izlazni : {false, true})
    for (const auto& c : rows) {
      SCOPED_TRACE(std::string(izlazni ? "outgoing: " : "incoming: ") + c.name);
      invoices_testing::knjige b;
      auto& ws = b.ws();
      // The record to be paid. In both books it is the second one added, which is why records 1
      // and 3 are the ones that must stay unpaid.
      uint32_t k = 0;
      // `plati_jedan` gets `p` and not the list, yet the list's row shows the new open amount
      // afterwards. `p` therefore works on this list, which has to outlive it.
      app::pick_list list;  // the book's unpaid invoices
      if (izlazni) {
        b.invoice_kir({.knjiga = 1, .broj = 4, .svota = "100", .skom = "1"});
        k = b.invoice_kir({.knjiga = 2, .broj = 6, .svota = "100", .placeno = c.placeno});
        b.invoice_kir({.knjiga = 1, .broj = 6, .svota = "100"});
        ASSERT_TRUE(app::build_arifa(ws, list).ok());
      } else {
        b.invoice({.knjiga = 1,
                   .broj = 4,
                   .svota = "100",
                   .komitent = "Prvi",
                   .datumkur = day(2019, 2, 1)});
        k = b.invoice({.knjiga = 2,
                       .broj = 6,
                       .svota = "100",
                       .komitent = "Drugi",
                       .datumkur = day(2019, 2, 2),
                       .placeno = c.placeno});
        b.invoice({.knjiga = 1, .broj = 6, .svota = "100", .komitent = "Treći"});
        ASSERT_TRUE(app::build_arufa(ws, true, list).ok());
      }
      ASSERT_EQ(list.size(), 3u);
      // A part payment opens with the whole 100 to record and pays 40 of it below. Otherwise the
      // amount opened with is the amount paid, so a recorded payment leaves 0.
      auto p = invoices::otvori_placanje_jednog(list, c.dio ? amount("100") : amount(c.iznos),
                                                "izvod 3", day(2019, 5, 7), izlazni);
      p.izabran = 0;  // number 6 of book 2, highest first
      ASSERT_EQ(list[0].code, "6");
      ASSERT_EQ(list[0].book, 2);
      app::scripted_confirmer confirm;
      // Stands in for the user. The confirmer keeps the questions in `asked`, so the test can tell
      // that no question came up when nothing was paid before.
      confirm.on_stopu1 = [&](const std::string&) { return std::string(c.answer); };
      auto done = invoices::plati_jedan(ws, p, amount(c.iznos), c.dio, confirm);
      ASSERT_TRUE(done.ok()) << done.error().describe();
      EXPECT_EQ(*done, c.recorded);
      EXPECT_EQ(confirm.asked.size(), std::string(c.answer).empty() ? 0u : 1u);
      if (!confirm.asked.empty()) {
        EXPECT_EQ(confirm.asked[0], invoices::pitanje_zamjene(amount(c.placeno), amount(c.iznos)));
      }
      // Reads the paid amount and document from whichever book the case uses, so the checks below
      // serve both.
      auto paid = [&](uint32_t recno) {
        if (izlazni) {
          const invoices::kir r = b.read_kir(recno);
          return std::pair(r.placeno, r.placdok);
        }
        const invoices::kur r = b.read(recno);
        return std::pair(r.placeno, r.placdok);
      };
      EXPECT_EQ(paid(k).first, amount(c.placeno_after));
      EXPECT_EQ(paid(k).second, c.recorded ? "izvod 3" : "");
      EXPECT_EQ(p.ostatak, amount(c.ostatak));
      EXPECT_EQ(list[0].amount, amount(c.open));
      // The row's text ends with the amount, right-aligned in 12 characters with a decimal comma.
      // The dot stands at 12 - 3 = 9, before the two decimals: "60.00" becomes "60,00" behind
      // seven blanks.
      EXPECT_EQ(list[0].text.substr(list[0].text.size() - 12),
                ledger::right_aligned(amount(c.open).to_string(2), 12).replace(12 - 3, 1, ","));
      EXPECT_TRUE(paid(1).first.is_zero()) << "the other invoice";
      EXPECT_TRUE(paid(3).first.is_zero()) << "number 6 of book 1";
      // The payment is dated 2019, so the captions speak of kuna. The next test has them in euro
      // for a 2026 date and for an empty one.
      if (c.dio) {
        const std::string lead = izlazni ? "Plaćen izlazni račun br.6" : "Plati ulazni račun br.6";
        EXPECT_EQ(invoices::natpis_punog(p), lead + " sa 60,00 kn");
        EXPECT_EQ(invoices::natpis_djelomicnog(p), lead + " dijelom od 60,00 kn");
      }
    }
}

// No workspace is needed here: the choice of row, the proposal and the captions follow from the
// list, the amount left and the date.
TEST(placanje_ufa, the_row_chosen_first_the_question_and_the_part_proposed) {
  app::pick_list l = {{"a", "3", amount("10"), 1}, {"b", "2", amount("25"), 1}};
  // The row whose open amount equals the payment is chosen, so 25 picks the second. When none
  // matches, as with 7, the first row is taken.
  EXPECT_EQ(invoices::otvori_placanje_jednog(l, amount("25"), "", {}).izabran, 1u);
  EXPECT_EQ(invoices::otvori_placanje_jednog(l, amount("7"), "", {}).izabran, 0u);
  auto p = invoices::otvori_placanje_jednog(l, amount("40"), "", {});
  // The proposed part is the smaller of the row's open amount and what is left to record: 10 of 40
  // here, then 4 once only 4 is left.
  EXPECT_EQ(invoices::prijedlog_dijela(p), amount("10"));
  p.ostatak = amount("4");
  EXPECT_EQ(invoices::prijedlog_dijela(p), amount("4"));
  p.ostatak = platform::decimal();
  EXPECT_EQ(invoices::natpis_punog(p), "Plati ulazni račun br.3 sa 0,00 €");
  p.ostatak = amount("1234.5");
  p.datum = day(2026, 2, 1);
  EXPECT_EQ(invoices::natpis_djelomicnog(p), "Plati ulazni račun br.3 dijelom od 1.234,50 €");
  // The amount already paid is shown with two decimals and the new one rounded to a whole number,
  // so 99.6 reads as 100.
  EXPECT_EQ(invoices::pitanje_zamjene(amount("30"), amount("99.6")),
            "upisan je plaćeni iznos od 30.00 kn. Želite li taj iznos zamijeniti sa 100kn ili "
            "želite 100kn nadodati na 30.00 kn?");
}

TEST(za_placanje, the_outgoing_invoices_offered_for_a_receipt) {
  ledger_testing::book b;
  auto& ws = b.ws();
  // Fills the record field by field, including a stored `saldo` that the offer must not use: book
  // 2's invoice 17 stores 25 and is offered with 80 in every mode.
  auto invoice = [&](int64_t number, const char* total, const char* placeno, const char* saldo,
                     int64_t book = 1) {
    auto t = ws.tables.get("kir");
    auto r = t->blank();
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(number)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(book)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount(total)).ok());
    EXPECT_TRUE(r.set_number("placeno", amount(placeno)).ok());
    EXPECT_TRUE(r.set_number("saldo", amount(saldo)).ok());
    EXPECT_TRUE(
        r.set_text("codekir", "_K" + std::to_string(number) + "_" + std::to_string(book)).ok());
    EXPECT_TRUE(t->append(r).ok());
  };
  invoice(17, "1000", "0", "0");
  invoice(18, "500", "100", "0");
  invoice(19, "300", "300", "0");
  invoice(17, "80", "0", "25", 2);  // the same number in another book
  auto h = b.voucher(1, 1);
  // The one posting that counts for invoice 17: 1000 - 400 = 600. The credits on 1290 and 2200
  // below it change nothing. No posting names a book, and they are taken as book 1.
  b.posting(h.codedok, {.racun = "1200", .potrazuje = "400", .ifaufa = 17});
  b.posting(h.codedok, {.racun = "1290", .potrazuje = "100", .ifaufa = 17});
  b.posting(h.codedok, {.racun = "2200", .potrazuje = "50", .ifaufa = 17});
  b.posting(h.codedok, {.racun = "1200", .potrazuje = "300", .ifaufa = 19});
  // A debit on the customer's account is not a payment, so 18 stays open with its whole 500 in the
  // ledger mode. The typed mode gives 500 - 100 = 400.
  b.posting(h.codedok, {.racun = "1200", .duguje = "999", .ifaufa = 18});

  struct row {
    const char* name;
    int korsaldokir;
    bool korsvefak;
    std::vector<std::string> offered;  // "number/book amount"
  } rows[] = {
      // 19 is paid in full; 17 of book 2 is another invoice, which nothing
      // has paid.
      {"balances from the ledger", 1, false, {"18/1 500.00", "17/1 600.00", "17/2 80.00"}},
      {"paid amounts typed on the invoices",
       2,
       false,
       {"18/1 400.00", "17/1 1000.00", "17/2 80.00"}},
      {"every invoice with its total",
       1,
       true,
       {"19/1 300.00", "18/1 500.00", "17/1 1000.00", "17/2 80.00"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    ws.settings.korsaldokir = platform::decimal(c.korsaldokir);
    ws.settings.korsvefak = c.korsvefak;
    auto list = invoices::racuni_za_placanje(ws, invoices::knjiga_racuna::izlazna);
    ASSERT_TRUE(list.ok()) << list.error().describe();
    std::vector<std::string> got;
    for (const auto& r : *list) {
      got.push_back(std::to_string(r.broj) + "/" + std::to_string(r.knjiga) + " " +
                    r.saldo.to_string(2));
      // A row starts unticked and with nothing to pay, also for an overpaid or partly paid
      // invoice; an amount comes in with a later tick.
      EXPECT_EQ(r.codeg.size(), 10u);
      EXPECT_FALSE(r.dali);
      EXPECT_TRUE(r.placeno.is_zero());
    }
    EXPECT_EQ(got, c.offered);
  }
  // The offer writes nothing into the invoice book.
  EXPECT_TRUE(ws.tables.get("kir")->read(1)->number("saldo").is_zero());
}
