#include "ledger/brisipromet.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "app/activity_log.h"
#include "app/confirm.h"
#include "data/dataset.h"
#include "fixture.h"
#include "ledger/otvori.h"
#include "ledger/povratak.h"
#include "platform/codepage.h"
#include "support/log_reading.h"

using ledger_testing::amount;
using ledger_testing::day;
namespace dbf = platform::dbf;

namespace {

struct link {
  std::string codekur, codekir, codebl;
};

// A posting with its invoice and cash-box links.
uint32_t post(ledger_testing::book& b, const std::string& codedok, ledger_testing::line l,
              const link& k) {
  uint32_t n = b.posting(codedok, l);
  auto r = b.ws().tables.get("promet")->read(n);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r->set_text("codekur", k.codekur).ok());
  EXPECT_TRUE(r->set_text("codekir", k.codekir).ok());
  EXPECT_TRUE(r->set_text("codebl", k.codebl).ok());
  EXPECT_TRUE(ledger::write_posting(b.ws(), *r).ok());
  return n;
}

void invoice(data::mirrored_table& book, const char* code_field, const std::string& code,
             const char* placeno, const std::string& codedok = "") {
  auto r = book.table()->blank();
  ASSERT_TRUE(r.set_text(code_field, code).ok());
  ASSERT_TRUE(r.set_number("placeno", amount(placeno)).ok());
  ASSERT_TRUE(r.set_text("placdok", "ručno").ok());
  ASSERT_TRUE(r.set_text("codedok", codedok).ok());
  ASSERT_TRUE(book.insert(r).ok());
}

// "placeno|placdok|placdat|codedok" of the invoice with the code, as the
// table `t` holds it.
std::string paid(const std::shared_ptr<dbf::table>& t, const char* field, const std::string& code) {
  for (uint32_t i = 1; i <= t->count(); ++i) {
    auto r = t->read(i);
    if (r->text(field) != code) continue;
    return r->number("placeno").to_string(2) + "|" + r->text("placdok") + "|" +
           r->day("placdat").to_string() + "|" + r->text("codedok");
  }
  return "none";
}

std::shared_ptr<dbf::table> shared(ledger_testing::book& b, const char* name) {
  auto t = dbf::table::open(platform::default_env(),
                            data::table_path(platform::default_env(), b.data(), name));
  EXPECT_TRUE(t.ok());
  return t.ok() ? *t : nullptr;
}

ledger::otvorena_temeljnica opened(ledger_testing::book& b, const ledger::tem& t) {
  auto o = ledger::otvori(b.ws(), t.recno);
  EXPECT_TRUE(o.ok());
  return o.ok() ? *o : ledger::otvorena_temeljnica{};
}

ledger::ishod_brisanja remove(ledger_testing::book& b, uint32_t recno,
                              std::vector<uint32_t> rows = {}) {
  app::scripted_confirmer yes;
  yes.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  if (rows.empty()) rows = {recno};
  auto out = ledger::brisipromet(b.ws(), recno, {rows, "", {}, 1, "izvodi"}, yes);
  EXPECT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out.ok() && out->obrisano);
  return out.ok() ? *out : ledger::ishod_brisanja{};
}

void restore(ledger_testing::book& b, const ledger::otvorena_temeljnica& o, uint32_t recno) {
  auto out = ledger::povratakbrisanih1(b.ws(), o, recno);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->vraceno);
}

std::string log_of(ledger_testing::book& b) { return testing_support::todays_log(b.data()); }

}  // namespace

// An incoming invoice of 150,00 paid by two vouchers (100,00 and 50,00),
// whose own voucher also carries its code on the cost lines. Each step
// works the paid state out from what is live afterwards into the book this
// workstation reads; in network mode the shared book keeps what users
// typed, a paid state worked out from the postings being the local copy's.
TEST(brisipromet, the_paid_state_follows_the_live_payments_of_an_invoice) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "local");
    ledger_testing::book b(network);
    invoice(b.ws().tables.kur(), "codekur", "_K1", "150", "GEN");
    auto gen = b.voucher(1, 3, "GEN");
    auto first = b.voucher(2, 1, "IZV1");
    auto second = b.voucher(3, 1, "IZV2");
    // The invoice's own lines pay nothing: a debit on a cost account and a
    // credit on the supplier account.
    post(b, gen.codedok, {.racun = "4221", .duguje = "150", .datum = day(2019, 3, 1)}, {"_K1"});
    post(b, gen.codedok, {.racun = "2211", .potrazuje = "150", .datum = day(2019, 3, 1)}, {"_K1"});
    uint32_t p100 = post(
        b, first.codedok,
        {.racun = "2211", .duguje = "100", .datum = day(2019, 3, 10), .naziv = "izvod 1"}, {"_K1"});
    uint32_t p50 = post(
        b, second.codedok,
        {.racun = "2211", .duguje = "50", .datum = day(2019, 3, 20), .naziv = "izvod 2"}, {"_K1"});
    auto o_first = opened(b, first), o_second = opened(b, second);
    const std::string typed = network ? paid(shared(b, "kur"), "codekur", "_K1") : "";

    struct step {
      const char* what;
      std::function<void()> act;
      const char* expected;
    };
    const step steps[] = {
        {"the second payment deleted", [&] { remove(b, p50); }, "100.00|izvod 1|10.03.2019|GEN"},
        {"and restored", [&] { restore(b, o_second, p50); }, "150.00|izvod 2|20.03.2019|GEN"},
        {"the first deleted", [&] { remove(b, p100); }, "50.00|izvod 2|20.03.2019|GEN"},
        {"both deleted", [&] { remove(b, p50); }, "0.00|||GEN"},
        {"the first restored", [&] { restore(b, o_first, p100); }, "100.00|izvod 1|10.03.2019|GEN"},
    };
    for (const auto& s : steps) {
      SCOPED_TRACE(s.what);
      s.act();
      EXPECT_EQ(paid(b.ws().tables.get("kur"), "codekur", "_K1"), s.expected);
      if (network) {
        EXPECT_EQ(paid(shared(b, "kur"), "codekur", "_K1"), typed);
        EXPECT_TRUE(ledger::mirror_messages(b.ws()).empty());
      }
    }
  }
}

// An outgoing invoice is paid by credits on customer accounts (class 1 but
// not 129); its own debit on the customer account and a credit on 129 pay
// nothing.
TEST(brisipromet, an_outgoing_invoice_counts_credits_on_customer_accounts) {
  ledger_testing::book b;
  invoice(b.ws().tables.kir(), "codekir", "_R1", "0");
  auto v = b.voucher(1, 1, "IZV1");
  post(b, v.codedok, {.racun = "1211", .duguje = "900", .datum = day(2019, 3, 1)}, {"", "_R1"});
  post(b, v.codedok, {.racun = "1291", .potrazuje = "200", .datum = day(2019, 3, 2)}, {"", "_R1"});
  uint32_t r300 =
      post(b, v.codedok,
           {.racun = "1211", .potrazuje = "300", .datum = day(2019, 3, 3), .naziv = "uplata"},
           {"", "_R1"});
  uint32_t r400 =
      post(b, v.codedok,
           {.racun = "1211", .potrazuje = "400", .datum = day(2019, 3, 4), .naziv = "uplata 2"},
           {"", "_R1"});
  remove(b, r400, {r300, r400});
  EXPECT_EQ(paid(b.ws().tables.get("kir"), "codekir", "_R1"), "300.00|uplata|03.03.2019|");
  restore(b, opened(b, v), r400);
  EXPECT_EQ(paid(b.ws().tables.get("kir"), "codekir", "_R1"), "700.00|uplata 2|04.03.2019|");
}

// Restoring a cost line of an invoice whose posted mark was emptied marks
// it posted in that voucher again; a payment never marks it.
TEST(brisipromet, a_restored_cost_line_marks_an_unposted_invoice_a_payment_does_not) {
  ledger_testing::book b;
  invoice(b.ws().tables.kur(), "codekur", "_K1", "0");
  invoice(b.ws().tables.kur(), "codekur", "_K2", "0");
  auto v = b.voucher(1, 3, "URA1");
  uint32_t cost = post(b, v.codedok, {.racun = "4221", .duguje = "80"}, {"_K1"});
  uint32_t payment = post(b, v.codedok, {.racun = "2211", .duguje = "80"}, {"_K2"});
  remove(b, cost);
  remove(b, payment);
  auto o = opened(b, v);
  restore(b, o, cost);
  restore(b, o, payment);
  EXPECT_EQ(paid(b.ws().tables.get("kur"), "codekur", "_K1"), "0.00|||URA1");
  EXPECT_EQ(paid(b.ws().tables.get("kur"), "codekur", "_K2"), "80.00||01.03.2019|");
}

namespace {

void cash_box(const std::string& dir, const std::vector<std::string>& receipts) {
  platform::env& e = platform::default_env();
  ASSERT_TRUE(e.make_dirs(dir).ok());
  for (auto [name, field] : {std::pair{"kur", "codekur"}, std::pair{"kir", "codekir"}}) {
    dbf::table_def d;
    d.name = name;
    d.fields = {dbf::character(field, 10), dbf::logical("knjizeno"), dbf::character("codedok", 10)};
    auto t = dbf::table::create(e, dir + "/" + name + ".dbf", d);
    ASSERT_TRUE(t.ok());
    if (std::string(name) != "kur") continue;
    for (const auto& c : receipts) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text(field, c).ok());
      ASSERT_TRUE(r.set_flag("knjizeno", true).ok());
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
}

std::string document(const std::string& dir, const std::string& code) {
  auto t = dbf::table::open(platform::default_env(), dir + "/kur.dbf");
  for (uint32_t i = 1; t.ok() && i <= (*t)->count(); ++i) {
    auto r = (*t)->read(i);
    if (r->text("codekur") == code)
      return std::string(r->flag("knjizeno") ? "knjiženo" : "nije") + "|" + r->text("codedok");
  }
  return "none";
}

}  // namespace

// A cash-box receipt taken over with a cash posting and a counter posting:
// it stays taken over while either is live, and a restore marks it again.
// A voucher of cash box 2 reaches the second cash box's files.
TEST(brisipromet, a_cash_box_document_stays_posted_while_any_of_its_postings_remains) {
  for (int kind : {2, 8}) {
    SCOPED_TRACE(kind == 2 ? "cash box 1" : "cash box 2");
    ledger_testing::book b;
    b.ws().settings.korputbl = b.file("bl");
    b.ws().settings.korputbl1 = b.file("bl1");
    const std::string dir = kind == 2 ? b.file("bl") : b.file("bl1");
    const std::string other = kind == 2 ? b.file("bl1") : b.file("bl");
    cash_box(dir, {"_B1"});
    cash_box(other, {"_B1"});
    auto v = b.voucher(1, kind, "BL1");
    uint32_t cash = post(b, v.codedok, {.racun = "11311", .duguje = "40"}, {"", "", "_B1"});
    uint32_t income = post(b, v.codedok, {.racun = "6615", .potrazuje = "40"}, {"", "", "_B1"});
    remove(b, cash, {cash, income});
    EXPECT_EQ(document(dir, "_B1"), "knjiženo|");
    remove(b, income, {income});
    EXPECT_EQ(document(dir, "_B1"), "nije|");
    EXPECT_EQ(document(other, "_B1"), "knjiženo|");
    restore(b, opened(b, v), income);
    EXPECT_EQ(document(dir, "_B1"), "knjiženo|BL1");
  }
}

// "X" to the question changes nothing and logs nothing; the row after the
// deleted one becomes current, the last row when the last was deleted, and
// a named row or date wins when it is still shown.
TEST(brisipromet, the_question_the_log_and_the_row_that_becomes_current) {
  ledger_testing::book b;
  auto v = b.voucher(7, 1, "V1");
  uint32_t a = b.posting(v.codedok, {.racun = "4000", .duguje = "1", .datum = day(2019, 3, 1)});
  uint32_t c = b.posting(v.codedok, {.racun = "4001", .duguje = "2", .datum = day(2019, 3, 2)});
  uint32_t d = b.posting(v.codedok, {.racun = "4002", .duguje = "3", .datum = day(2019, 3, 3)});
  uint32_t e = b.posting(v.codedok, {.racun = "4003", .duguje = "4", .datum = day(2019, 3, 2)});
  const std::vector<uint32_t> rows = {a, c, d, e};

  app::scripted_confirmer no;
  auto kept = ledger::brisipromet(b.ws(), c, {rows}, no);
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(kept->obrisano);
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_EQ(no.asked[0], "Zaista želite poništiti knjiženje 4001?");
  EXPECT_EQ(b.ws().tables.get("promet")->read(c)->deleted(), false);
  EXPECT_EQ(log_of(b).find("BRIŠI RED."), std::string::npos);

  struct row_case {
    const char* name;
    uint32_t deleted;
    ledger::pogled_brisanja view;
    uint32_t current;
  };
  auto all = [&](std::vector<uint32_t> r) { return r; };
  b.posting(v.codedok, {.racun = "4004"});
  const row_case cases[] = {
      {"the next row", c, {all({a, c, d, e})}, d},
      {"the last row deleted", e, {all({a, d, e})}, d},
      {"a named row", d, {all({a, d}), "", {}}, a},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto out = remove(b, k.deleted, k.view.redovi);
    EXPECT_EQ(out.tekuci, k.current);
  }
  EXPECT_NE(log_of(b).find("BRIŠI RED. "), std::string::npos);

  // Named by code and by date.
  uint32_t f = b.posting(v.codedok, {.racun = "4005", .datum = day(2019, 4, 1)});
  uint32_t g = b.posting(v.codedok, {.racun = "4006", .datum = day(2019, 4, 2)});
  uint32_t h = b.posting(v.codedok, {.racun = "4007", .datum = day(2019, 4, 3)});
  app::scripted_confirmer yes;
  yes.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  const std::string code_f = b.ws().tables.get("promet")->read(f)->text("codepro");
  auto by_code = ledger::brisipromet(b.ws(), g, {{f, g, h}, code_f, {}}, yes);
  ASSERT_TRUE(by_code.ok());
  EXPECT_EQ(by_code->tekuci, f);
  auto by_date = ledger::brisipromet(b.ws(), f, {{f, h}, "", day(2019, 4, 3)}, yes);
  ASSERT_TRUE(by_date.ok());
  EXPECT_EQ(by_date->tekuci, h);
  EXPECT_EQ(by_date->redovi, std::vector<uint32_t>{h});
}

// Opening the restore window: the lock message, "Nema pobrisanih.", or the
// voucher's deleted postings; a locked voucher restores nothing.
TEST(povratak, opening_the_restore_window_and_the_lock) {
  ledger_testing::book b;
  auto v = b.voucher(1, 1, "V1");
  auto other = b.voucher(2, 1, "V2");
  uint32_t x = b.posting(v.codedok, {.racun = "4000", .duguje = "5"});
  uint32_t y = b.posting(other.codedok, {.racun = "4000", .duguje = "5"});
  auto o = opened(b, v);

  auto none = ledger::povratakbrisanih(b.ws(), o);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->poruka, "Nema pobrisanih.");

  remove(b, x);
  remove(b, y);
  auto listed = ledger::povratakbrisanih(b.ws(), o);
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->poruka, "");
  EXPECT_EQ(listed->stavke, std::vector<uint32_t>{x});

  // Another voucher's deleted posting is not this voucher's to restore.
  auto foreign = ledger::povratakbrisanih1(b.ws(), o, y);
  EXPECT_FALSE(foreign.ok());

  o.lokot = true;
  b.ws().settings.kortemnal = 2;
  auto locked = ledger::povratakbrisanih(b.ws(), o);
  ASSERT_TRUE(locked.ok());
  EXPECT_EQ(locked->poruka, "Nalog je zaključan");
  auto refused = ledger::povratakbrisanih1(b.ws(), o, x);
  ASSERT_TRUE(refused.ok());
  EXPECT_FALSE(refused->vraceno);
  EXPECT_TRUE(b.ws().tables.get("promet")->read(x)->deleted());

  o.lokot = false;
  auto back = ledger::povratakbrisanih1(b.ws(), o, x);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->stavke.empty());
  EXPECT_FALSE(b.ws().tables.get("promet")->read(x)->deleted());
  EXPECT_NE(log_of(b).find("POVRATAK BRISANIH. "), std::string::npos);
}
