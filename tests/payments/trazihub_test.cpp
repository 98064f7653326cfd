/*
 * Runs payments::trazihub against a real set of tables and checks what a batch of payment orders
 * leaves behind: debit postings on a voucher, and the paid amount, date and document on the
 * invoice. Each test builds a hub, appends orders with order(), calls trazihub with the request
 * from upis(), then reads the voucher back as short strings through lines_of(). Line numbers,
 * order keys and the invoice link are part of those strings, so a change in numbering fails a test
 * just as a wrong amount does. Further cases cover skipped orders, last year's book, a locked
 * voucher and network mode.
 */
#include "payments/trazihub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "data/veza_racuna.h"
#include "fixture.h"
#include "ledger/promet.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "support/log_reading.h"
#include "support/xbase.h"

using invoices_testing::amount;
using invoices_testing::day;

namespace {

namespace dbf = platform::dbf;
using platform::decimal;

// Character fields of a dbf record are padded to their width, so they are trimmed before being
// compared with plain literals.
std::string t(std::string_view s) { return platform::trimmed(s, platform::spaces_and_tabs); }

// Sets the lines of a record of a book table (suffix, credit account,
// amount) and its note.
platform::status set_lines(dbf::record& r,
                           const std::vector<std::tuple<const char*, const char*, const char*>>& l,
                           const std::string& napomena) {
  // The suffix completes the field names: "2" fills racunp2, iznos2 and poz2. All three setters of
  // a line run before the first status is looked at, and the first failure ends the function.
  // Suffixes left out of the list keep what the record already held.
  for (const auto& [s, racunp, iznos] : l)
    for (auto st : {r.set_text(std::string("racunp") + s, racunp),
                    r.set_number(std::string("iznos") + s, amount(iznos)),
                    r.set_text(std::string("poz") + s, "P1")})
      if (!st.ok()) return st;
  return r.set_text("napomena", napomena);
}

// Reads the stored record, changes its lines and writes it back, so the fields set by invoice()
// survive. A failed ASSERT leaves only this helper; the calling test goes on.
void lines_of_invoice(invoices_testing::knjige& b, uint32_t recno,
                      const std::vector<std::tuple<const char*, const char*, const char*>>& l,
                      const std::string& napomena = "") {
  auto r = b.ws().tables.kur().table()->read(recno);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(set_lines(*r, l, napomena).ok());
  ASSERT_TRUE(b.ws().tables.kur().write(*r).ok());
}

// Appends one order to the virman table. `tip` is the batch that trazihub is asked for, and
// `brojkur` the invoice number it looks up; orders are expected to be handled in the order of
// these calls.
void order(app::workspace& ws, const std::string& tip, int64_t brojkur, const char* iznos) {
  payments::virman v;
  v.tip = tip;
  v.codevir = "V";
  v.brojkur = decimal(brojkur);
  v.iznos = amount(iznos);
  auto tb = ws.tables.get("virman");
  auto r = tb->blank();
  ASSERT_TRUE(payments::postavi_virman(r, v).ok());
  ASSERT_TRUE(tb->append(r).ok());
}

// "rb erbe account debit ufaifa/book"
std::vector<std::string> lines_of(app::workspace& ws, const std::string& codedok) {
  // A failed read is reported here and gives an empty list, so the caller's comparison fails too
  // instead of touching a missing result.
  auto lines = ledger::read_voucher(ws, codedok);
  EXPECT_TRUE(lines.ok());
  std::vector<std::string> out;
  if (!lines.ok()) return out;
  for (const auto& l : *lines)
    out.push_back(std::to_string(l.rb) + " " + l.erbe.to_string(0) + " " + t(l.racun) + " " +
                  l.duguje.to_string(2) + " " + std::to_string(l.ufaifa) + "/" +
                  std::to_string(l.vrstakur));
  return out;
}

// Invoice 45 of book 2 with supplier lines of 100,00 and 25,00 and a
// class-4 line between, and a voucher holding one line (line 3, order key
// 7).
struct hub {
  invoices_testing::knjige b;
  // Record number of invoice 45, with which the tests read its paid amount back.
  uint32_t racun = 0;
  ledger::tem h;
  explicit hub(bool network = false) : b(network) {
    auto& ws = b.ws();
    ws.settings.korgodina = "2019";
    b.partner("7", "Dobavljač");
    // 10,00 is already paid, so the tests can tell adding to the paid amount from overwriting it.
    racun = b.invoice({.knjiga = 2, .broj = 45, .svota = "125", .skom = "7", .placeno = "10"},
                      "KHUB");
    lines_of_invoice(b, racun, {{"1", "2200", "100"}, {"2", "4000", "40"}, {"3", "2210", "25"}},
                     "za travanj");
    h = b.voucher(1, 1);
    // The qualified call picks the posting() of the ledger book whatever knjige itself declares
    // under that name. The line has only a credit, which is why lines_of() shows it as "3 7 1000
    // 0.00 0/0".
    b.ledger_testing::book::posting(h.codedok,
                                    {.racun = "1000", .potrazuje = "5", .erbe = "7", .rb = 3});
  }
  // The closing 8 is where the order keys go on from: the first new posting is expected with key
  // 9, though the voucher's own highest key is 7. Line numbers follow the voucher instead, from 3
  // to 4.
  payments::upis_huba upis(const std::string& tip) {
    return {tip, h.codedok, false, day(2019, 5, 6), "izvod 12", decimal(8)};
  }
};

}  // namespace

TEST(trazihub, each_order_spread_over_the_supplier_lines) {
  struct row {
    const char* order;
    std::vector<std::string> postings;  // after the voucher's own line
  } rows[] = {
      {"125", {"4 9 2200 100.00 45/2", "5 10 2210 25.00 45/2"}},
      // The second line's zero is tidied away.
      {"50", {"4 9 2200 50.00 45/2"}},
      // 25,00 beyond the lines is not posted, yet paid.
      {"150", {"4 9 2200 100.00 45/2", "5 10 2210 25.00 45/2"}},
  };
  // A fresh hub for each row keeps the voucher and the paid amount of one case out of the next.
  for (const auto& c : rows) {
    SCOPED_TRACE(c.order);
    hub x;
    auto& ws = x.b.ws();
    order(ws, "SERIJA01", 45, c.order);
    order(ws, "DRUGA001", 45, "999");  // another batch
    auto done = payments::trazihub(ws, x.upis("SERIJA01"));
    ASSERT_TRUE(done.ok()) << done.error().describe();
    std::vector<std::string> want = {"3 7 1000 0.00 0/0"};
    want.insert(want.end(), c.postings.begin(), c.postings.end());
    EXPECT_EQ(lines_of(ws, x.h.codedok), want);
    EXPECT_EQ(done->naloga, 1u);

    const invoices::kur k = x.b.read(x.racun);
    // The whole order counts as paid, not just the posted part: for 150 this is 160,00, while the
    // postings add up to 125,00.
    EXPECT_EQ(k.placeno, amount("10") + amount(c.order));
    EXPECT_EQ(k.placdat, day(2019, 5, 6));
    EXPECT_EQ(k.placdok, "izvod 12");
    auto lines = ledger::read_voucher(ws, x.h.codedok);
    // Starts at 1 to pass over the voucher's own line, which belongs to no invoice.
    for (size_t i = 1; i < lines->size(); ++i) {
      const auto& l = (*lines)[i];
      EXPECT_EQ(t(l.codekur), "KHUB");
      EXPECT_EQ(t(l.skom), "7");
      EXPECT_EQ(t(l.komitent), "Dobavljač");
      EXPECT_EQ(t(l.napomena), "za travanj");
      EXPECT_EQ(t(l.naziv), "izvod 12");
      EXPECT_EQ(l.datum, day(2019, 5, 6));
      // The invoice lines do carry a position, "P1" from set_lines(); the postings must not take
      // it over.
      EXPECT_TRUE(t(l.pozicija).empty());
      EXPECT_TRUE(l.potrazuje.is_zero());
    }
    EXPECT_NE(testing_support::todays_log(x.b.data()).find("TEMELJNICA.Upiši HUB SERIJA01"),
              std::string::npos);
  }
}

TEST(trazihub, the_orders_of_a_batch_run_on_and_which_are_skipped) {
  hub x;
  auto& ws = x.b.ws();
  // Invoice 46 in book 1 and again in book 3: the first found is paid. Its
  // first line holds nothing: the paid amount grows all the same.
  const uint32_t prvi = x.b.invoice({.knjiga = 1, .broj = 46, .skom = "7"}, "K46A");
  const uint32_t drugi = x.b.invoice({.knjiga = 3, .broj = 46, .skom = "7"}, "K46B");
  lines_of_invoice(x.b, prvi, {{"2", "2200", "30"}});
  lines_of_invoice(x.b, drugi, {{"1", "2200", "30"}});
  order(ws, "S", 45, "60");
  order(ws, "S", 99, "70");  // no such invoice in either year
  order(ws, "S", 46, "20");
  order(ws, "S", 0, "5");    // no invoice number
  order(ws, "S", 45, "80");
  auto done = payments::trazihub(ws, x.upis("S"));
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_EQ(lines_of(ws, x.h.codedok),
            (std::vector<std::string>{"3 7 1000 0.00 0/0", "4 9 2200 60.00 45/2",
                                      "6 11 2200 20.00 46/1", "7 12 2200 80.00 45/2"}));
  EXPECT_EQ(done->naloga, 3u);
  // The two skipped are number 99, which is not found, and the order with number 0.
  EXPECT_EQ(done->preskoceno, 2u);
  // 10,00 paid beforehand, plus 60,00 and 80,00.
  EXPECT_EQ(x.b.read(x.racun).placeno, amount("150"));
  EXPECT_EQ(x.b.read(prvi).placeno, amount("20"));
  EXPECT_TRUE(x.b.read(drugi).placeno.is_zero());
  auto lines = ledger::read_voucher(ws, x.h.codedok);
  // The reported key has to belong to a posting that is still on the voucher after the tidying.
  EXPECT_EQ(t(lines->back().codepro), done->zadnji_codepro);
}

TEST(trazihub, last_years_invoice_is_linked_as_the_opening_balance_links_it) {
  hub x;
  auto& ws = x.b.ws();
  const std::string lani = x.b.file("lani");
  ASSERT_TRUE(data::create_dataset(platform::default_env(), lani, x.b.file("lani-program")).ok());
  const std::string path = data::table_path(platform::default_env(), lani, "kur");
  {
    // The inner block closes the table before it is dumped and before trazihub reads the same
    // file.
    auto k = dbf::table::open(platform::default_env(), path);
    ASSERT_TRUE(k.ok());
    auto r = (*k)->blank();
    ASSERT_TRUE(r.set_text("codekur", "KLANI").ok());
    ASSERT_TRUE(r.set_number("brojkur", decimal(312)).ok());
    ASSERT_TRUE(r.set_number("vrstakur", decimal(4)).ok());
    ASSERT_TRUE(r.set_text("skom", "7").ok());
    ASSERT_TRUE(set_lines(r, {{"1", "2200", "40"}, {"2", "2210", "60"}}, "stara").ok());
    ASSERT_TRUE((*k)->append(r).ok());
  }
  // Without the outside xbase program the dump stays empty, and the comparison at the end of the
  // test is left out.
  const std::string before = testing_support::xbase_program().empty()
                                 ? ""
                                 : testing_support::xbase({"dump", path}).out;
  ws.settings.korputlane = lani;
  order(ws, "S", 312, "50");
  auto done = payments::trazihub(ws, x.upis("S"));
  ASSERT_TRUE(done.ok()) << done.error().describe();
  // The link packs year and number together: 18 * 10000 + 312 = 180312. Last year's postings carry
  // it where this year's carry the plain invoice number.
  const int64_t veza = (2019 - 2001) * 10000 + 312;
  EXPECT_EQ(lines_of(ws, x.h.codedok),
            (std::vector<std::string>{"3 7 1000 0.00 0/0",
                                      "4 9 2200 40.00 " + std::to_string(veza) + "/4",
                                      "5 10 2210 10.00 " + std::to_string(veza) + "/4"}));
  // The link reads back as last year's invoice 312, as the opening balance's.
  EXPECT_EQ(data::racun_veze(2019, veza), (data::racun_po_vezi{data::godina_racuna::lani, 312}));
  EXPECT_EQ(data::prenesena_veza(2019, 312), veza);
  auto lines = ledger::read_voucher(ws, x.h.codedok);
  // The note gets the number and year of the old invoice in front of its own text.
  EXPECT_EQ(t(lines->back().napomena), "312/2018 stara");
  EXPECT_EQ(t(lines->back().codekur), "KLANI");
  // This year's invoice of another number is left alone; last year's book
  // is only read.
  EXPECT_EQ(x.b.read(x.racun).placeno, amount("10"));
  if (!before.empty()) { EXPECT_EQ(testing_support::xbase({"dump", path}).out, before); }

  // Without last year's book the order is skipped.
  ws.settings.korputlane = x.b.file("nema");
  // The order is still in the batch after the first run, so this call meets it again. The three
  // lines counted below are the voucher's own and the two from that first run.
  auto again = payments::trazihub(ws, x.upis("S"));
  ASSERT_TRUE(again.ok()) << again.error().describe();
  EXPECT_EQ(again->preskoceno, 1u);
  EXPECT_EQ(lines_of(ws, x.h.codedok).size(), 3u);
}

TEST(trazihub, a_locked_voucher_or_no_batch_writes_nothing) {
  for (int kortemnal : {1, 2}) {
    hub x;
    auto& ws = x.b.ws();
    // The setting decides only the wording of the refusal; the error kind is the same for both
    // values.
    ws.settings.kortemnal = decimal(kortemnal);
    order(ws, "S", 45, "60");
    auto u = x.upis("S");
    u.lokot = true;
    auto done = payments::trazihub(ws, u);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind(), platform::error_kind::locked);
    EXPECT_EQ(done.error().message(),
              kortemnal == 1 ? "Temeljnica je zaključana" : "Nalog je zaključan");
    auto none = payments::trazihub(ws, x.upis(""));
    ASSERT_TRUE(none.ok());
    // Both calls ran on this hub, so the unchanged voucher and paid amount speak for the locked
    // one as well.
    EXPECT_EQ(lines_of(ws, x.h.codedok).size(), 1u);
    EXPECT_EQ(x.b.read(x.racun).placeno, amount("10"));
  }
}

TEST(trazihub, network_mode_writes_the_same_postings_into_the_shared_table) {
  hub x(true);
  auto& ws = x.b.ws();
  order(ws, "S", 45, "125");
  order(ws, "S", 45, "50");
  auto done = payments::trazihub(ws, x.upis("S"));
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_TRUE(done->poruke.empty());
  const auto local = x.b.local_lines(), shared = x.b.shared_lines();
  // The voucher's own line, two postings for 125,00 and one for 50,00, whose zero second line is
  // gone.
  EXPECT_EQ(local.size(), 4u);
  EXPECT_EQ(local, shared);
  REQUIRE_XBASE();
  // Has an outside program check the shared promet file itself, beyond reading the rows back
  // through the same code that wrote them.
  auto v = testing_support::xbase(
      {"verify", data::table_path(platform::default_env(), x.b.data(), "promet")});
  EXPECT_EQ(v.code, 0) << v.out;
}
