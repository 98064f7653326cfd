// The fixed-asset and small-inventory takeovers over "tem.dbf" and
// "promet.dbf" written by Debian's python3-dbf, held open by another
// program of the family: the documents offered, the postings written, and
// the other program's files as they were.
#include "ledger/nadodajoa.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "app/obaze.h"
#include "fixture.h"
#include "ledger/promet.h"
#include "sibling_fixture.h"
#include "support/killing_env.h"
#include "support/log_reading.h"
#include "support/workstation.h"
#include "support/table_bytes.h"
#include "support/xbase.h"

namespace {

using ledger::preuzimanje_osa;
using ledger_testing::day;
namespace st = sibling_testing;

// One row of tem is a document and the rows of promet are its lines, tied together by codedok.
const char* const tem_fields = "codedok C(10); datumtem D; imetem C(40)";
const char* const promet_fields =
    "codedok C(10); racun C(10); racun1 C(10); kol N(12,3); duguje N(15,5); a1r N(15,2)";

// A voucher to write into and the folder of the other program. tables() fills the folder that
// list() and take() read, take() writes into voucher h, and postings() reads that voucher back.
struct osa {
  ledger_testing::book b;
  std::string dir;
  ledger::tem h;

  // The flag picks which of the two settings gets the folder. It has to be set before pripremi_osa
  // runs, since that call is handed no path.
  explicit osa(bool sitni = false, bool network = false) : b(network) {
    dir = b.file(sitni ? "sitni" : "osa");
    (sitni ? b.ws().settings.korputsitni : b.ws().settings.korputosa) = dir;
    // list() passes this date on, and the age of the documents offered is measured back from it.
    h = b.voucher(1, 1, "", day(2019, 12, 31));
  }
  app::workspace& ws() { return b.ws(); }
  void tables(const std::string& tem, const std::string& promet) {
    st::make(dir + "/tem.dbf", tem_fields, tem);
    st::make(dir + "/promet.dbf", promet_fields, promet);
  }
  // Gives each offered document as "code|naziv". The strings are built before the preparation is
  // moved into `keep`. When the preparation fails the test is marked as failed, the list comes
  // back empty and `keep` stays untouched.
  std::vector<std::string> list(preuzimanje_osa v, ledger::priprema_osa* keep = nullptr) {
    auto p = ledger::pripremi_osa(ws(), v, h.datumtem);
    EXPECT_TRUE(p.ok()) << p.error().describe();
    std::vector<std::string> out;
    if (!p.ok()) return out;
    for (const auto& d : p->dokumenti) out.push_back(d.code + "|" + d.naziv);
    if (keep) *keep = std::move(*p);
    return out;
  }
  platform::result<ledger::ishod_osa> take(preuzimanje_osa v, const std::string& code,
                                           bool lokot = false) {
    // The takeover needs the preparation that list() read, so it is fetched afresh on each call. A
    // code that is not among the documents leaves u.red as it was made, which is how an empty
    // choice is tested.
    ledger::priprema_osa p;
    (void)list(v, &p);
    ledger::umetanje_osa u{h.codedok, lokot, {}};
    for (const auto& d : p.dokumenti)
      if (d.code == code) u.red = d;
    return ledger::nadodajoa(ws(), p, u);
  }
  // "erbe|racun|duguje|potrazuje|datum|naziv|napomena|sobr|isob"
  std::vector<std::string> postings() {
    // One string per posting, in the order voucher_lines gives them, so comparing the vectors
    // checks the order as well as the contents.
    std::vector<std::string> out;
    auto t = ws().tables.get("promet");
    auto lines = ledger::voucher_lines(ws(), h.codedok);
    EXPECT_TRUE(lines.ok());
    for (uint32_t n : *lines) {
      auto r = t->read(n);
      out.push_back(r->number("erbe").to_string(0) + "|" + r->text("racun") + "|" +
                    r->number("duguje").to_string(2) + "|" + r->number("potrazuje").to_string(2) +
                    "|" + r->day("datum").to_string() + "|" + r->text("naziv") + "|" +
                    r->text("napomena") + "|" + r->text("sobr") + "|" + r->text("isob"));
    }
    return out;
  }
};

// Measured from 31.12.2019, D4am is 365 days old and D3am 366, one on each side of the limit, and
// D5am has no date at all. D6am and D7am stand after the older D4am, so a list in file order would
// not pass for a sorted one.
const char* const docs = R"([
  {"codedok": "D1am", "datumtem": "2019-12-31", "imetem": "Amortizacija 2019"},
  {"codedok": "D2ra", "datumtem": "2019-06-30", "imetem": "Rashod"},
  {"codedok": "D3am", "datumtem": "2018-12-30", "imetem": "366 dana"},
  {"codedok": "D4am", "datumtem": "2018-12-31", "imetem": "365 dana"},
  {"codedok": "D5am", "datumtem": "", "imetem": "bez datuma"},
  {"codedok": "D6am", "datumtem": "2019-11-30", "imetem": "Pola centa"},
  {"codedok": "D7am", "datumtem": "2019-10-31", "imetem": "Bez konta"}])";
// The lines of D1am and D2ra are mixed, so a takeover has to pick its own by codedok. A
// depreciation's amount is kol times duguje, a write-off's is a1r.
const char* const lines = R"([
  {"codedok": "D1am", "racun": "A", "racun1": "C", "kol": 2, "duguje": 10.12345},
  {"codedok": "D2ra", "racun": "A", "racun1": "C", "a1r": 40},
  {"codedok": "D1am", "racun": "B", "racun1": "C", "kol": 1, "duguje": 5},
  {"codedok": "D2ra", "racun": "B", "racun1": "C", "a1r": 2.5},
  {"codedok": "D1am", "racun": "E", "racun1": "C", "kol": 1, "duguje": 3},
  {"codedok": "D1am", "racun": "E", "racun1": "C", "kol": -1, "duguje": 3},
  {"codedok": "D6am", "racun": "A", "racun1": "C", "kol": 1, "duguje": 0.005},
  {"codedok": "D6am", "racun": "B", "racun1": "C", "kol": 1, "duguje": 0.005},
  {"codedok": "D7am", "racun": "", "racun1": "C", "kol": 1, "duguje": 4}])";

TEST(nadodajoa, the_documents_of_the_kind_within_366_days_newest_first) {
  osa f;
  f.tables(docs, lines);
  // D3am is left out at 366 days, so the limit itself is already too old, and D5am is left out for
  // want of a date.
  EXPECT_EQ(f.list(preuzimanje_osa::amortizacija),
            (std::vector<std::string>{"D1am|31/12/2019 Amortizacija 2019",
                                      "D6am|30/11/2019 Pola centa", "D7am|31/10/2019 Bez konta",
                                      "D4am|31/12/2018 365 dana"}));
  EXPECT_EQ(f.list(preuzimanje_osa::rashod_osa),
            std::vector<std::string>{"D2ra|30/06/2019 Rashod"});
}

TEST(nadodajoa, a_depreciation_debits_the_accounts_and_credits_the_counter_account) {
  osa f;
  f.tables(docs, lines);
  // An earlier posting numbered 7 shows that the takeover adds to the voucher and goes on
  // numbering from 8.
  f.b.posting(f.h.codedok, {.racun = "X", .duguje = "1", .erbe = "7"});
  auto r = f.take(preuzimanje_osa::amortizacija, "D1am");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  // What the postings of one takeover share: the document's date, the kind of takeover, the
  // document's naziv, its code and the mark of the kind.
  const std::string tail = "|31.12.2019|amortizacija|31/12/2019 Amortizacija 2019|D1am|ao";
  // 2 x 10.12345 is 20.2469, 20.25 in cents; E's lines cancel out.
  const std::vector<std::string> want = {"7|X|1.00|0.00|01.03.2019||||",
                                         "8|A|20.25|0.00" + tail, "9|B|5.00|0.00" + tail,
                                         "11|C|0.00|25.25" + tail};
  // The counter posting skips one number after the last account, so C is 11 after B's 9. E, at 3 -
  // 3 = 0, gets neither a posting nor a number.
  EXPECT_EQ(f.postings(), want);
  const std::string log = testing_support::todays_log(f.b.data());
  EXPECT_NE(log.find("UMETNI AMORTIZACIJU OSA "), std::string::npos);
  EXPECT_NE(log.find(" C 31.12.2019 31/12/2019 Amortizacija 2019 25.25 12 D1am"),
            std::string::npos)
      << log;
  // Taken over again: written again.
  ASSERT_TRUE(f.take(preuzimanje_osa::amortizacija, "D1am").ok());
  // Four postings from before and three new ones. The second round starts at 12, one past the
  // highest number in the voucher.
  EXPECT_EQ(f.postings().size(), 7u);
  EXPECT_EQ(f.postings()[4], "12|A|20.25|0.00" + tail);
}

TEST(nadodajoa, half_cents_on_every_line_still_balance) {
  osa f;
  f.tables(docs, lines);
  ASSERT_TRUE(f.take(preuzimanje_osa::amortizacija, "D6am").ok());
  const std::string tail = "|30.11.2019|amortizacija|30/11/2019 Pola centa|D6am|ao";
  // Each 0.005 is rounded to 0.01 first and C gets the sum of the rounded amounts, 0.02. Rounding
  // the raw sum of 0.010 would give 0.01 and leave the voucher a cent out.
  EXPECT_EQ(f.postings(), (std::vector<std::string>{"1|A|0.01|0.00" + tail,
                                                    "2|B|0.01|0.00" + tail,
                                                    "4|C|0.00|0.02" + tail}));
}

TEST(nadodajoa, a_write_off_credits_the_accounts_and_debits_the_counter_account) {
  // The same two tables serve both kinds; what changes is the setting that names the folder, the
  // kind asked for and the texts written.
  for (bool sitni : {false, true}) {
    SCOPED_TRACE(sitni ? "small inventory" : "fixed assets");
    osa f(sitni);
    f.tables(docs, lines);
    const auto v = sitni ? preuzimanje_osa::rashod_si : preuzimanje_osa::rashod_osa;
    auto r = f.take(v, "D2ra");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    const std::string tail = std::string("|30.06.2019|") + (sitni ? "rashod SI" : "rashod OSA") +
                             "|30/06/2019 Rashod|D2ra|" + (sitni ? "rs" : "ro");
    // The sides are the reverse of a depreciation: A and B are credited with 40 and 2.5 from a1r,
    // and C is debited with their sum, 42.50.
    EXPECT_EQ(f.postings(), (std::vector<std::string>{"1|A|0.00|40.00" + tail,
                                                      "2|B|0.00|2.50" + tail,
                                                      "4|C|42.50|0.00" + tail}));
    const std::string log = testing_support::todays_log(f.b.data());
    EXPECT_NE(log.find(sitni ? "UMETNI RASHOD SIT " : "UMETNI RASHOD OSA "), std::string::npos);
  }
}

TEST(nadodajoa, the_other_programs_files_stay_as_they_were_while_it_holds_them) {
  REQUIRE_XBASE();
  osa f;
  f.tables(docs, lines);
  const auto tem = st::dump(f.dir + "/tem.dbf");
  const auto promet = st::dump(f.dir + "/promet.dbf");
  {
    // Waiting for "held" makes sure that the other program has the file before the takeover
    // starts; without it the two might never overlap.
    testing_support::xbase_running a({"hold", f.dir + "/tem.dbf", "2", "2"});
    ASSERT_EQ(a.first_line(), "held");
    testing_support::xbase_running b({"hold", f.dir + "/promet.dbf", "2", "2"});
    ASSERT_EQ(b.first_line(), "held");
    ASSERT_TRUE(f.take(preuzimanje_osa::amortizacija, "D1am").ok());
  }
  // Compared once the two holders are out of scope, against the dumps taken before they started.
  EXPECT_EQ(st::dump(f.dir + "/tem.dbf"), tem);
  EXPECT_EQ(st::dump(f.dir + "/promet.dbf"), promet);
}

TEST(nadodajoa, network_mode_repeats_each_posting_and_says_when_the_shared_table_is_missing) {
  osa f(false, true);
  f.tables(docs, lines);
  auto r = f.take(preuzimanje_osa::amortizacija, "D1am");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_TRUE(r->poruke.empty());
  // Three postings, for A, B and C, are in the shared table too.
  EXPECT_EQ(f.b.expect_in_shared(f.h.codedok), 3u);
  // Without the shared table the local postings stay and "Greška 5." is told.
  ASSERT_TRUE(platform::default_env()
                  .remove(data::table_path(platform::default_env(), f.b.data(), "promet"))
                  .ok());
  r = f.take(preuzimanje_osa::amortizacija, "D1am");
  // The missing shared table does not fail the takeover: the result is still good and the trouble
  // is told in `poruke`, so a caller must look there as well.
  ASSERT_TRUE(r.ok()) << r.error().describe();
  ASSERT_FALSE(r->poruke.empty());
  EXPECT_NE(r->poruke[0].find("Greška 5."), std::string::npos) << r->poruke[0];
  EXPECT_EQ(f.postings().size(), 6u);
}

TEST(nadodajoa, refusals_write_nothing) {
  {
    SCOPED_TRACE("a line without an account");
    osa f;
    f.tables(docs, lines);
    // D7am's one line has an amount of 4 but an empty racun. The document is still offered in the
    // list and is refused at the takeover, with its code in the message.
    auto r = f.take(preuzimanje_osa::amortizacija, "D7am");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message().find("D7am"), std::string::npos);
    EXPECT_TRUE(f.postings().empty());
  }
  {
    SCOPED_TRACE("a locked voucher");
    osa f;
    f.tables(docs, lines);
    // The same document goes in when `lokot` is false, so the flag alone brings the refusal.
    auto r = f.take(preuzimanje_osa::rashod_osa, "D2ra", true);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), platform::error_kind::locked);
    EXPECT_TRUE(f.postings().empty());
  }
  {
    SCOPED_TRACE("no voucher file of the program");
    osa f;
    // Only promet.dbf is made, so the preparation itself fails and there is nothing to hand to
    // nadodajoa.
    st::make(f.dir + "/promet.dbf", promet_fields, lines);
    auto p = ledger::pripremi_osa(f.ws(), preuzimanje_osa::amortizacija, f.h.datumtem);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error().message(), "Ne mogu pronaći datoteku " + f.dir + "/tem.dbf.");
  }
  {
    SCOPED_TRACE("an empty list on an empty voucher: its one blank line");
    osa f;
    f.tables("[]", "[]");
    // No document matches the empty code. The call succeeds, and its posting has number 0, no
    // account, no date and zero amounts.
    auto r = f.take(preuzimanje_osa::amortizacija, "");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(f.postings(), std::vector<std::string>{"0||0.00|0.00|||||"});
  }
}

// A document of thirty accounts: thirty-one postings.
std::string thirty_lines() {
  // The raw strings break off inside the account's value so that the number joins it: i = 0 gives
  // account "A0" with 1, i = 29 gives "A29" with 30. The accounts differ, so no lines are summed
  // together.
  std::string out = "[";
  for (int i = 0; i < 30; ++i)
    out += std::string(i ? ", " : "") + R"({"codedok": "D1am", "racun": "A)" + std::to_string(i) +
           R"(", "racun1": "C", "kol": 1, "duguje": )" + std::to_string(i + 1) + "}";
  return out + "]";
}

// Another workspace on the fixture's folders, with its file access going through `e`: counting,
// killing or plain.
std::unique_ptr<app::workspace> opened_on(platform::env& e, osa& f) {
  return testing_support::open_workstation(e, f.b.program(), f.b.data(), f.ws());
}

// The takeover of D1am into the fixture's voucher through `ws`.
platform::result<ledger::ishod_osa> take_d1am(app::workspace& ws, osa& f,
                                              testing_support::killing_env* arm = nullptr,
                                              int at = 0) {
  auto p = ledger::pripremi_osa(ws, preuzimanje_osa::amortizacija, f.h.datumtem);
  if (!p) return p.error();
  ledger::umetanje_osa u{f.h.codedok, false, {}};
  for (const auto& d : p->dokumenti)
    if (d.code == "D1am") u.red = d;
  // Armed after the preparation and just before the takeover, so that the kill falls among the
  // takeover's writes and not in the opening or reading.
  if (arm) arm->arm(at);
  return ledger::nadodajoa(ws, *p, u);
}

// A first run counts the writes of a whole takeover. Then children are killed at drawn points, and
// after each one the parent opens the data again and looks at what is left.
TEST(nadodajoa, a_takeover_killed_at_any_write_is_there_whole_or_not_at_all) {
  REQUIRE_XBASE();
  int writes = 0;
  {
    osa f;
    f.tables(docs, thirty_lines());
    // The fixture's own workspace lets go of the tables first, so that the workspace under test
    // works on them alone.
    f.ws().tables.close_all();
    testing_support::killing_env counting;
    auto ws = opened_on(counting, f);
    ASSERT_TRUE(ws);
    // Armed with 0, the env counts and lets the takeover finish.
    auto r = take_d1am(*ws, f, &counting, 0);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    ASSERT_EQ(r->stavki, 31u);
    writes = counting.writes_seen();
  }
  ASSERT_GT(writes, 10);
  // A fixed seed draws the same numbers on each run, so a failing trial can be repeated.
  std::mt19937 rng(71);
  for (int trial = 0; trial < 20; ++trial) {
    // Runs from 1 to writes + 2. With 40 writes that is 1 to 42, and at 41 or 42 the takeover
    // should end before the kill comes, which tests the finished case too.
    const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(writes + 2));
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    osa f;
    f.tables(docs, thirty_lines());
    f.ws().tables.close_all();
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs no destructors of the fixture it shares with the
    // parent and does not go on into the remaining tests.
    if (child == 0) {
      testing_support::killing_env e;
      auto ws = opened_on(e, f);
      if (!ws) ::_exit(2);
      auto r = take_d1am(*ws, f, &e, at);
      e.arm(0);
      ::_exit(r && r->stavki == 31 ? 0 : 4);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(child, &st, 0), child);
    // Either the kill struck or the takeover finished with its 31 postings. Exit codes 2 and 4, a
    // workspace that did not open or a takeover that failed, stop the test here.
    ASSERT_TRUE((WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) ||
                (WIFEXITED(st) && WEXITSTATUS(st) == 0))
        << st;
    // Opened through the plain env, as a user would start the program again after the crash.
    auto ws = opened_on(platform::default_env(), f);
    ASSERT_TRUE(ws);
    auto lines_now = ledger::voucher_lines(*ws, f.h.codedok);
    ASSERT_TRUE(lines_now.ok());
    // The voucher's postings of the document, all or none.
    const size_t n = lines_now->size();
    EXPECT_TRUE(n == 0 || n == 31) << n;
    // Closed before the second engine checks the table, so it reads the files with no workspace of
    // this process on them.
    ws->tables.close_all();
    auto v = testing_support::xbase(
        {"verify", data::table_path(platform::default_env(), f.b.data(), "promet")});
    EXPECT_EQ(v.code, 0) << v.out;
    // A takeover that left nothing must not stand in the way of the next: the same document goes
    // in whole on a second try.
    if (n == 0) {
      auto again = opened_on(platform::default_env(), f);
      ASSERT_TRUE(again);
      auto r = take_d1am(*again, f);
      ASSERT_TRUE(r.ok()) << r.error().describe();
      EXPECT_EQ(r->stavki, 31u);
    }
  }
}

}  // namespace

namespace {

TEST(nadodajoa, an_amount_the_other_program_wrote_wrongly_refuses_the_document) {
  osa f;
  f.tables(docs, lines);
  const std::string path = f.dir + "/promet.dbf";
  auto bytes = platform::default_env().read_file(path);
  ASSERT_TRUE(bytes.ok());
  const size_t at = bytes->find("10.12345");
  ASSERT_NE(at, std::string::npos);
  // The letter O takes the place of the zero. The length stays at 8, so the fields and records
  // after it do not shift and just this one amount is unreadable.
  bytes->replace(at, 8, "1O.12345");
  ASSERT_TRUE(platform::default_env().write_file_atomic(path, *bytes).ok());
  // Taken after the amount is spoiled and over all three folders, so the comparison below shows
  // any write by the refused takeover.
  const auto before = testing_support::table_bytes({f.b.data(), f.b.program(), f.dir});
  // take() also expects the preparation to succeed, so the document is still offered and the
  // refusal comes from nadodajoa.
  auto r = f.take(preuzimanje_osa::amortizacija, "D1am");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(r.error().message(),
            "Dokument D1am nije ispravno zapisan: Polje duguje (zapis 1) tablice promet.dbf: "
            "„1O.12345“ nije ispravan broj. Ništa nije upisano.");
  EXPECT_TRUE(f.postings().empty());
  EXPECT_TRUE(testing_support::table_bytes({f.b.data(), f.b.program(), f.dir}) == before);
  // Another document of the same table is read as before.
  ASSERT_TRUE(f.take(preuzimanje_osa::rashod_osa, "D2ra").ok());
  // A, B and C of D2ra. The spoiled record is still in the table but belongs to D1am, so it does
  // not hold up this document.
  EXPECT_EQ(f.postings().size(), 3u);
}

}  // namespace
