/*
 * Checks the chart of accounts and the balances drawn from its postings: finding, adding, editing,
 * deleting and restoring accounts, and passes that total all accounts, partners or positions at
 * once. A test fills a small book through knjiga, calls the register functions on k.ws, then reads
 * the stored records or the activity log back. Two ways of matching numbers must be kept apart:
 * calls for a single account want exactly its number, while the bulk delete keeps an account if
 * the number of any live posting begins with the account's. Deletion marks a record and leaves it
 * in the table, so deleted accounts and postings stand beside live ones to show that they are
 * passed over.
 */
#include "registers/kpl.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <map>

#include "app/activity_log.h"
#include "fixture.h"
#include "registers/kom.h"
#include "registers/kpl_brisanje.h"
#include "registers/kpl_unos.h"
#include "registers/poz.h"

using platform::decimal;
using platform::error_kind;
using registers_test::knjiga;

namespace {

// The parse result is used without a check, so s must be a valid number.
decimal num(const char* s) { return *decimal::parse(s); }

// Reads the log of the book's current day and turns it from code page 1250 into UTF-8, so that
// Croatian letters can be searched for as they are written here. A log that cannot be read gives
// an empty text, in which a search for an entry then fails.
std::string activity_log(knjiga& k) {
  auto log = k.env.read_file(app::activity_log_path(k.data, k.env.now().day));
  return log.ok() ? platform::codepage::cp1250().to_utf8(*log) : std::string();
}

}  // namespace

TEST(kojiracun, answers_the_live_account_of_exactly_that_number) {
  knjiga k;
  k.account("12", "Potraživanja");
  k.account("121", "Kupci");
  uint32_t gone = k.account("13", "Stari");
  ASSERT_TRUE(k.table("kpl")->remove(gone).ok());
  struct row {
    const char* racun;
    // One blank, not an empty text, is the answer when no live account has the number.
    const char* name;
  } rows[] = {
      {"", " "},
      {"1", " "},  // not the name of 12
      {"12", "Potraživanja"},
      {"12   ", "Potraživanja"},  // trailing blanks do not count
      {"121", "Kupci"},
      {"1211", " "},
      {"13", " "},  // only a deleted account has it
      {" 12", " "},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string("'") + c.racun + "'");
    EXPECT_EQ(registers::kojiracun(k.ws, c.racun), c.name);
  }
}

TEST(saldo, sums_the_live_postings_of_exactly_that_number) {
  knjiga k;
  k.posting("121", "100.50", "0");
  k.posting("121", "0", "40.25");
  k.posting("121", "999", "0", "15.03.2026", true);  // deleted: not counted
  k.posting("1211", "7", "0");
  k.posting("12", "10", "10");
  // 121 gives 100.50 - 40.25 = 60.25 from two postings. 12 balances to 0 with one posting while
  // 999 gives 0 with none, so a zero balance does not tell that an account is unused. 1 finds
  // nothing, although 12 and 121 begin with it.
  struct row {
    const char* racun;
    const char* saldo;
    int64_t stavki;
  } rows[] = {
      {"121", "60.25", 2}, {"1211", "7", 1}, {"12", "0", 1},
      {"1", "0", 0},       {"999", "0", 0},  {"", "0", 0},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.racun);
    auto s = registers::saldo(k.ws, c.racun);
    ASSERT_TRUE(s.ok()) << s.error().describe();
    EXPECT_EQ(*s, num(c.saldo));
    auto n = registers::kolikostavki(k.ws, c.racun);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, c.stavki);
  }
}

TEST(saldo_svih, one_pass_gives_what_each_account_would_give_alone) {
  knjiga k;
  const char* accounts[] = {"1000", "1200", "12001", "2200", "4000", "9"};
  for (auto a : accounts) k.account(a);
  struct p {
    const char* racun;
    const char* d;
    const char* c;
    bool deleted;
  } postings[] = {
      {"1000", "1234.56", "0", false},
      {"1200", "0", "0.01", false},
      {"12001", "5", "5", false},
      {"1000", "0", "234.56", false},
      {"2200", "3", "0", true},
      {"4000", "0.10", "0.20", false},
      {"1200", "99999999.99", "0", false},
      {"7777", "1", "0", false},  // an account the chart lacks
  };
  for (const auto& x : postings) k.posting(x.racun, x.d, x.c, "01.02.2026", x.deleted);
  auto all = registers::saldo_svih(k.ws);
  ASSERT_TRUE(all.ok()) << all.error().describe();
  // Adds up the balances asked for one by one, including 7777, to show that the total also covers
  // postings whose account is not in the chart.
  decimal ledger;
  for (auto a : {"1000", "1200", "12001", "2200", "4000", "9", "7777"}) {
    SCOPED_TRACE(a);
    auto one = registers::saldo(k.ws, a);
    auto count = registers::kolikostavki(k.ws, a);
    ASSERT_TRUE(one.ok() && count.ok());
    // This must hold for 9 as well, which has no posting: of answers with zeros, as the single
    // calls do.
    EXPECT_EQ(all->of(a).saldo, *one);
    EXPECT_EQ(all->of(a).stavki, *count);
    ledger += *one;
  }
  EXPECT_EQ(all->ukupno, ledger);
  // The parts are 1000.00 for 1000, 99999999.98 for 1200, 0 for 12001, -0.10 for 4000 and 1 for
  // 7777. The fixed figure guards against both ways of adding being wrong alike.
  EXPECT_EQ(all->ukupno, num("100001000.88"));
  EXPECT_EQ(all->of("2200").stavki, 0);
  EXPECT_FALSE(registers::salda_iskljucena(k.ws));
}

TEST(stavke_racuna, are_the_live_postings_in_record_order) {
  knjiga k;
  uint32_t a = k.posting("121", "1", "0");
  k.posting("12", "1", "0");
  k.posting("121", "1", "0", "01.01.2026", true);
  uint32_t b = k.posting("121", "0", "1");
  auto s = registers::stavke_racuna(k.ws, "121");
  ASSERT_TRUE(s.ok());
  // Comparing vectors checks the order too: a was added before b and must come first. The posting
  // on 12 and the deleted one are left out.
  EXPECT_EQ(*s, (std::vector<uint32_t>{a, b}));
}

TEST(novikpl, adds_a_new_number_and_refuses_one_that_is_taken) {
  knjiga k;
  k.account("121", "Kupci");
  uint32_t gone = k.account("13", "Stari");
  ASSERT_TRUE(k.table("kpl")->remove(gone).ok());
  struct row {
    const char* racun;
    const char* name;
    error_kind kind;
    // Here nullptr leaves the message unchecked, while an empty text demands that the message be
    // empty.
    const char* message;
  } rows[] = {
      {"", "Prazan", error_kind::invalid_input, ""},
      {"   ", "Prazan", error_kind::invalid_input, ""},
      {"121", "Dvojnik", error_kind::duplicate_key, "Račun već postoji."},
      {" 121 ", "Dvojnik", error_kind::duplicate_key, "Račun već postoji."},
      {"12345678901", "Predug", error_kind::invalid_input, nullptr},
      {"13", "Novi trinaest", error_kind::none, nullptr},  // only a deleted one had it
      {" 4000 ", "Rashodi", error_kind::none, nullptr},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string("'") + c.racun + "'");
    // Taken before the call, so that a refusal can be shown to leave no new record behind, not
    // even an empty one.
    auto before = k.table("kpl")->count();
    auto r = registers::novikpl(k.ws, {c.racun, c.name, true, false});
    if (c.kind == error_kind::none) {
      ASSERT_TRUE(r.ok()) << r.error().describe();
      // The number is stored without the blanks around it: " 4000 " becomes "4000".
      EXPECT_EQ(k.text("kpl", *r, "racun"),
                std::string(platform::trim(c.racun, platform::field_padding)));
      EXPECT_EQ(k.text("kpl", *r, "imerac"), c.name);
      // The two flags were given as true and false, so a swap of zbraja and komi would show.
      EXPECT_TRUE(k.table("kpl")->read(*r)->flag("zbraja"));
      EXPECT_FALSE(k.table("kpl")->read(*r)->flag("komi"));
      EXPECT_NE(activity_log(k).find(std::string("KPL.NOVI ") +
                                     std::string(platform::trim(c.racun, platform::field_padding)) +
                                     " " + c.name),
                std::string::npos);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), c.kind) << r.error().describe();
      if (c.message) {
        EXPECT_EQ(r.error().message(), c.message);
      }
      EXPECT_EQ(k.table("kpl")->count(), before);
    }
  }
}

TEST(uredi, writes_only_the_fields_given) {
  knjiga k;
  uint32_t a = k.account("121", "Kupci");
  // Members that are not named here keep their defaults, which uredi must read as not given: the
  // name stays "Kupci" while soje and komi change.
  ASSERT_TRUE(registers::uredi(k.ws, "121", {.soje = "7", .komi = true}).ok());
  EXPECT_EQ(k.text("kpl", a, "soje"), "7");
  EXPECT_EQ(k.text("kpl", a, "imerac"), "Kupci");
  EXPECT_TRUE(k.table("kpl")->read(a)->flag("komi"));
  EXPECT_EQ(registers::uredi(k.ws, "999", {.imerac = "x"}).kind(), error_kind::not_found);
  // A name of 81 characters is refused as a whole. The check after it shows that no shortened
  // piece was stored.
  EXPECT_EQ(registers::uredi(k.ws, "121", {.imerac = std::string(81, 'x')}).kind(),
            error_kind::invalid_input);
  EXPECT_EQ(k.text("kpl", a, "imerac"), "Kupci");
}

TEST(brisi, refuses_an_account_postings_name_and_deletes_one_without) {
  knjiga k;
  // The user's name opens the log entry that is looked for further down.
  k.ws.ime_ = "Ana";
  uint32_t group = k.account("12", "Grupa");
  uint32_t used = k.account("121", "Kupci");
  uint32_t quiet = k.account("4000", "Bez prometa");
  k.posting("121", "10", "0");
  k.posting("4000", "5", "0", "01.01.2026", true);  // only a deleted posting

  auto refused = registers::kpl::brisi(k.ws, "121");
  EXPECT_EQ(refused.kind(), error_kind::invalid_input);
  EXPECT_EQ(refused.message(), "Račun nije moguće izbrisati jer ima promet.");
  EXPECT_FALSE(k.deleted("kpl", used));

  // The single delete tests the exact number: 12 goes though 121 has postings.
  for (auto [racun, recno] : {std::pair{"12", group}, std::pair{"4000", quiet}}) {
    SCOPED_TRACE(racun);
    ASSERT_TRUE(registers::kpl::brisi(k.ws, racun).ok());
    EXPECT_TRUE(k.deleted("kpl", recno));
    // The single delete leaves both stamps empty, unlike brisisve, which fills them.
    EXPECT_TRUE(k.table("kpl")->read(recno)->day("datdel").empty());
    EXPECT_EQ(k.text("kpl", recno, "stodel"), "");
  }
  EXPECT_NE(activity_log(k).find("Ana KPL.BRIŠI 4000 Bez prometa"), std::string::npos);
  // The record still exists but is deleted, so a second delete finds no live account.
  EXPECT_EQ(registers::kpl::brisi(k.ws, "4000").kind(), error_kind::not_found);
  // The number may come with the padding of its field, which must not show in the question.
  EXPECT_EQ(registers::kpl::pitanje_brisanja("121       "), "Zaista želite poništiti račun 121 ?");
}

TEST(brisisve, deletes_and_stamps_every_account_no_posting_begins_with) {
  knjiga k;
  // What counts is whether the posting's number begins with the account's, not the reverse: 121
  // begins with 1 and with 12, so these groups stay, but it does not begin with 1211, so that
  // account goes.
  struct row {
    const char* racun;
    bool stays;
  } rows[] = {
      {"1", true},                                  // group of 121
      {"12", true},                                 // group of 121
      {"121", true},                                // has postings
      {"1211", false}, {"4", false}, {"5", false},  // its posting is deleted
      {"", true},  // an empty number stays while any posting exists
  };
  std::map<std::string, uint32_t> recno;
  for (const auto& c : rows) recno[c.racun] = k.account(c.racun);
  k.posting("121", "1", "0");
  k.posting("5", "1", "0", "01.01.2026", true);
  auto done = registers::kpl::brisisve(k.ws);
  ASSERT_TRUE(done.ok()) << done.error().describe();
  EXPECT_EQ(done->izbrisani, (std::vector<std::string>{"1211", "4", "5"}));
  // The day comes from the book's own environment, the same clock that names the day's activity
  // log.
  const auto today = k.env.now().day;
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string("'") + c.racun + "'");
    uint32_t r = recno[c.racun];
    EXPECT_EQ(k.deleted("kpl", r), !c.stays);
    EXPECT_EQ(k.text("kpl", r, "stodel"), c.stays ? "" : "briši sve.");
    // An account that stays must carry no stamp at all; a default platform::date is the empty
    // date.
    EXPECT_EQ(k.table("kpl")->read(r)->day("datdel"), c.stays ? platform::date() : today);
  }
}

TEST(vrati, brings_a_deleted_account_back_with_its_stamps_unless_its_number_is_live) {
  knjiga k;
  uint32_t four = k.account("4", "Četiri");
  uint32_t five = k.account("5", "Pet");
  k.account("6", "Šest");  // stays: has postings
  k.posting("6", "1", "0");
  // brisisve is used here rather than brisi because it stamps what it deletes, and the stamps are
  // checked after the return.
  ASSERT_TRUE(registers::kpl::brisisve(k.ws).ok());

  auto view = registers::kpl::povratak_izbrisanih(k.ws, "6", "Šest");
  ASSERT_TRUE(view.ok());
  ASSERT_EQ(view->size(), 2u);
  EXPECT_EQ((*view)[0].racun, "4");
  EXPECT_EQ((*view)[0].stodel, "briši sve.");
  EXPECT_EQ((*view)[1].racun, "5");

  ASSERT_TRUE(registers::kpl::vrati(k.ws, four).ok());
  EXPECT_FALSE(k.deleted("kpl", four));
  // Since the stamp outlives the return, a filled stodel does not prove that an account is
  // deleted. Only the deletion mark of the record does.
  EXPECT_EQ(k.text("kpl", four, "stodel"), "briši sve.");
  EXPECT_EQ(registers::kojiracun(k.ws, "4"), "Četiri");
  EXPECT_NE(activity_log(k).find("KPL.Vraćen iz izbrisanih 4 Četiri"), std::string::npos);
  // The record is live again, so there is nothing left to bring back.
  EXPECT_EQ(registers::kpl::vrati(k.ws, four).kind(), error_kind::not_found);

  // A new account 5 was made meanwhile: the old one may not come back beside it.
  auto fresh = registers::novikpl(k.ws, {"5", "Novi pet"});
  ASSERT_TRUE(fresh.ok());
  // vrati takes a record number because an account number would not be enough: the deleted account
  // and the new one both have 5.
  auto refused = registers::kpl::vrati(k.ws, five);
  EXPECT_EQ(refused.kind(), error_kind::duplicate_key);
  EXPECT_NE(refused.message().find("Račun 5 već postoji"), std::string::npos);
  EXPECT_TRUE(k.deleted("kpl", five));
  EXPECT_EQ(registers::kojiracun(k.ws, "5"), "Novi pet");
  // 4 has come back and the refused call changed nothing, so the old 5 is the only deleted account
  // left.
  auto left = registers::kpl::izbrisani(k.ws);
  ASSERT_TRUE(left.ok());
  ASSERT_EQ(left->size(), 1u);
  EXPECT_EQ((*left)[0].recno, five);
}

// The balances of accounts, partners and positions come from passes shared
// among workers: however many, the same figures; a damaged amount leaves
// them unknown, naming the posting, instead of counting as zero.
TEST(salda, the_same_figures_on_any_number_of_workers_and_none_over_a_damaged_amount) {
  knjiga k;
  const char* accounts[] = {"1200", "12001", "1290", "2200", "3211", "4000", "6361", "9221"};
  // The remainders spread the postings over accounts, partners, positions and days. For i = 100
  // the amount is 1 + 3 and 10 + 11, so 4.21; the decimals run from 10 to 98 and always have two
  // digits. Days stop at 28, so the date is valid in any month. Each fifth posting has no partner,
  // each third no position, and each fiftieth is deleted.
  for (int i = 0; i < 900; ++i) {
    const std::string amount = std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 89);
    k.add("promet",
          {{"racun", accounts[i % 8]},
           {"skom", i % 5 ? std::to_string(i % 13) : ""},
           {"pozicija", i % 3 ? "P" + std::to_string(i % 5) : ""},
           {"datum", std::to_string(1 + i % 28) + "." + std::to_string(1 + i % 12) + ".2026"},
           {i % 2 ? "potrazuje" : "duguje", amount}},
          i % 50 == 0);
  }
  // Puts the figures of all three passes into one text, so that two runs compare in a single step.
  // The letters a, k and p keep equal codes of different kinds apart, and the map sorts the lines,
  // so the order in which a pass returns its results does not matter. On an error it returns that
  // error and leaves out empty.
  auto figures = [&](std::string& out) {
    out.clear();
    auto a = registers::saldo_svih(k.ws);
    auto p = registers::salda_svih_komitenata(k.ws, 1);
    auto z = registers::salda_svih_pozicija(k.ws, *platform::date::from_ymd(2026, 6, 30));
    if (!a.ok()) return a.error();
    if (!p.ok()) return p.error();
    if (!z.ok()) return z.error();
    std::map<std::string, std::string> lines;
    for (const auto& [code, r] : a->racuni)
      lines["a" + code] = r.saldo.to_string() + "/" + std::to_string(r.stavki);
    for (const auto& [code, r] : p->komitenti)
      lines["k" + code] = r.saldo.to_string() + "/" + std::to_string(r.stavki);
    for (const auto& [code, r] : z->pozicije)
      lines["p" + code] =
          r.rashodi.to_string() + "/" + r.prihodi.to_string() + "/" + std::to_string(r.stavki);
    for (const auto& [key, value] : lines) out += key + " " + value + "\n";
    out += a->ukupno.to_string() + " " + p->ukupno.to_string();
    return platform::status();
  };
  std::string one, more;
  k.ws.pass_threads = 1;
  ASSERT_TRUE(figures(one).ok());
  // Makes sure that the comparison below is not one of two nearly empty texts.
  EXPECT_GT(one.size(), 300u);
  for (int threads : {3, 8}) {
    k.ws.pass_threads = threads;
    ASSERT_TRUE(figures(more).ok());
    EXPECT_EQ(more, one) << threads;
  }

  // A class-3 posting of the first half of the year with a partner: every
  // one of the three passes reads its amount.
  auto t = k.table("promet");
  uint32_t damaged = 0;
  // With step i stored as record i + 1, the search passes over i = 404, which falls in month 9,
  // and stops at i = 412: month 1 + 412 % 12 = 5, partner 9, position P2.
  for (uint32_t n = 400; n <= t->count() && damaged == 0; ++n) {
    auto r = t->read(n);
    ASSERT_TRUE(r.ok());
    if (!r->deleted() && r->text("racun") == "3211" && !r->text("skom").empty() &&
        !r->text("pozicija").empty() && r->day("datum").month() <= 6)
      damaged = n;
  }
  ASSERT_NE(damaged, 0u);
  auto r = t->read(damaged);
  // Account 3211 falls on even steps, whose amount is in duguje, so the damage hits the column
  // that holds the amount. set_raw puts the text in as it stands, which lets a value that is no
  // number reach the file.
  ASSERT_TRUE(r->set_raw("duguje", "      12x").ok());
  ASSERT_TRUE(t->write(*r).ok());
  k.ws.pass_threads = 4;
  auto a = registers::saldo_svih(k.ws);
  auto p = registers::salda_svih_komitenata(k.ws, 4);
  auto z = registers::salda_svih_pozicija(k.ws, *platform::date::from_ymd(2026, 6, 30));
  // Each pass must fail and name this very record, although the work is shared among four workers.
  for (const platform::status& st : {a.error(), p.error(), z.error()}) {
    EXPECT_EQ(st.kind(), error_kind::damaged) << st.describe();
    EXPECT_EQ(st.context(), "promet.dbf, zapis " + std::to_string(damaged));
  }
}
