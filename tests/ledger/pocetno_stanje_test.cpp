// The opening balance by account (kinds 1, 2, 3, 4 and 11) from a last
// year's folder written by python3-dbf, and the frame every build shares:
// the header, the numbering, the log line, the completion message, the euro
// changeover and the refusals that write nothing.
#include "ledger/pocetno_stanje.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "app/lanjska_baza.h"
#include "godina_fixture.h"
#include "support/log_reading.h"

using godina_testing::godina;
using godina_testing::lanjska;
using ledger_testing::day;

namespace {

// Last year's postings: two units and two positions on an asset account, a
// customer account over two units with a deleted posting, a partner that
// balances, a supplier account with a payroll partner beside postings
// without partner, an account the card closing brought to zero, classes
// that are not carried and a result posting that is.
std::vector<lanjska> last_year() {
  // Fields left out keep their defaults. Account 1200 with partner 7 is 500 − 800 = −300 in unit
  // 1, the deleted 999 not counting, and 100 in unit 2; 1211 comes to 0 and gives no row. The
  // partner plaće01 is folded into the empty one, 200 + 100 = 300 on 2211. The posting with
  // codedok zaključak is skipped, so 1291 opens with 400, while the one with rezultat is carried.
  return {
      {.racun = "0221", .duguje = "1000", .soje = "2", .pozicija = "A1"},
      {.racun = "0221", .duguje = "500", .soje = "2", .pozicija = "B2"},
      {.racun = "1200", .duguje = "500", .skom = "7", .soje = "1"},
      {.racun = "1200", .potrazuje = "800", .skom = "7", .soje = "1"},
      {.racun = "1200", .duguje = "100", .skom = "7", .soje = "2"},
      {.racun = "1200", .duguje = "999", .skom = "7", .soje = "1", .deleted = true},
      {.racun = "1211", .duguje = "1000", .skom = "5", .soje = "1"},
      {.racun = "1211", .potrazuje = "1000", .skom = "5", .soje = "1"},
      {.racun = "2211", .potrazuje = "200", .skom = "plaće01", .soje = "1"},
      {.racun = "2211", .potrazuje = "100", .soje = "1"},
      {.racun = "2211", .potrazuje = "50", .skom = "8", .soje = "1"},
      {.racun = "1291", .duguje = "400", .soje = "1"},
      {.racun = "1291", .potrazuje = "400", .soje = "1", .codedok = "zaključak"},
      {.racun = "3111", .duguje = "900", .soje = "1"},
      {.racun = "5211", .potrazuje = "70", .soje = "1"},
      {.racun = "9111", .potrazuje = "830", .soje = "1"},
      {.racun = "9221", .potrazuje = "100", .soje = "1", .codedok = "rezultat"},
  };
}

TEST(pocetno_stanje, each_kind_carries_its_groups_of_the_balance_sheet_classes) {
  // The kinds differ in what splits an account: 1 by partner and unit, 2 by partner, 3 by nothing,
  // 4 by partner, unit and position. 11 splits like 4, but carries class 5 in place of class 9 and
  // has ps false. A balance lands on one side: for kind 2, account 1200 is −300 + 100, so 200 in
  // potrazuje.
  struct kind_case {
    int pstip;
    bool ps;
    std::vector<std::string> rows;  // racun|skom|soje|pozicija|duguje|potrazuje
  } cases[] = {
      {1,
       true,
       {"0221||2||1500.00|0.00", "1200|7|1||0.00|300.00", "1200|7|2||100.00|0.00",
        "1291||1||400.00|0.00", "2211||1||0.00|300.00", "2211|8|1||0.00|50.00",
        "9111||1||0.00|830.00", "9221||1||0.00|100.00"}},
      {2,
       true,
       {"0221||||1500.00|0.00", "1200|7|||0.00|200.00", "1291||||400.00|0.00",
        "2211||||0.00|300.00", "2211|8|||0.00|50.00", "9111||||0.00|830.00",
        "9221||||0.00|100.00"}},
      {3,
       true,
       {"0221||||1500.00|0.00", "1200||||0.00|200.00", "1291||||400.00|0.00", "2211||||0.00|350.00",
        "9111||||0.00|830.00", "9221||||0.00|100.00"}},
      {4,
       true,
       {"0221||2|A1|1000.00|0.00", "0221||2|B2|500.00|0.00", "1200|7|1||0.00|300.00",
        "1200|7|2||100.00|0.00", "1291||1||400.00|0.00", "2211||1||0.00|300.00",
        "2211|8|1||0.00|50.00", "9111||1||0.00|830.00", "9221||1||0.00|100.00"}},
      {11,
       false,
       {"0221||2|A1|1000.00|0.00", "0221||2|B2|500.00|0.00", "1200|7|1||0.00|300.00",
        "1200|7|2||100.00|0.00", "1291||1||400.00|0.00", "2211||1||0.00|300.00",
        "2211|8|1||0.00|50.00", "5211||1||0.00|70.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.pstip));
    // Made anew for each kind, since the voucher number 1 expected below belongs to a year without
    // earlier vouchers.
    godina g;
    godina_testing::write_last_year(g.lani(), last_year());
    auto out = g.build(c.pstip);
    EXPECT_EQ(g.rows(out.zaglavlje.codedok), c.rows);
    EXPECT_EQ(out.stavki, c.rows.size());
    auto header = ledger::tem_by_code(g.ws(), out.zaglavlje.codedok);
    ASSERT_TRUE(header.ok());
    // ASSERT, because front() on an empty vector is undefined. A second header under the same code
    // would mean the code is not unique.
    ASSERT_EQ(header->size(), 1u);
    EXPECT_EQ(header->front().ps, c.ps);
    EXPECT_EQ(header->front().vrstatem, 6);
    EXPECT_EQ(header->front().brojtem, 1);
    EXPECT_EQ(header->front().datumtem, day(2020, 1, 1));
    EXPECT_EQ(header->front().imetem, "Početno stanje");
    EXPECT_FALSE(header->front().lokot);
    // Kinds 1 and 9 take the usual eight-character voucher code, the others
    // the whole ten-character unique name.
    EXPECT_EQ(out.zaglavlje.codedok.size(), c.pstip == 1 || c.pstip == 11 ? 8u : 10u);
    EXPECT_TRUE(out.preracun.empty());
  }
}

TEST(pocetno_stanje, rows_carry_the_voucher_values_names_and_running_numbers) {
  godina g;
  // Account 1200, partner 7 and unit 1 are all that this year's registers know. Names on the
  // postings are looked up there; a row whose account or unit is not found is still written, with
  // the name left empty.
  ledger_testing::add_row(g.ws(), "kpl", {{"racun", "1200"}, {"imerac", "Potraživanja od kupaca"}});
  ledger_testing::add_row(
      g.ws(), "kom",
      {{"skom", "7"}, {"komitent", "Kupac d.o.o."}, {"komitent1", "Poslovnica Split"}});
  ledger_testing::add_row(g.ws(), "oje", {{"soje", "1"}, {"poje", "Matična škola"}});
  godina_testing::write_last_year(g.lani(), last_year());
  auto m = ledger::prijedlog_novitemps(g.ws(), 1);
  ASSERT_TRUE(m.ok()) << m.error().describe();
  // Changed after the proposal, so the checks below show that the postings take the date and text
  // handed to oknovitemps and not the proposed ones.
  m->datumtem = day(2020, 1, 2);
  m->imetem = "PS 2020";
  auto out = ledger::oknovitemps(g.ws(), *m);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  auto lines = ledger::read_voucher(g.ws(), out->zaglavlje.codedok);
  ASSERT_TRUE(lines.ok());
  // The eight groups that kind 1 gives for this data. ASSERT, because the fixed indexes further
  // down rely on it.
  ASSERT_EQ(lines->size(), 8u);
  for (size_t i = 0; i < lines->size(); ++i) {
    const auto& p = (*lines)[i];
    SCOPED_TRACE(p.racun);
    EXPECT_EQ(p.rb, static_cast<int64_t>(i + 1));
    EXPECT_EQ(p.datum, day(2020, 1, 2));
    EXPECT_EQ(p.napomena, "PS 2020");
    EXPECT_TRUE(p.erbe.is_zero());
    EXPECT_EQ(p.codepro.size(), 10u);
    EXPECT_EQ(p.codepro[0], '_');
    EXPECT_EQ(p.ufaifa + p.ifaufa + p.vrstakur, 0);
  }
  // Rows come by account, so index 0 is 0221 and index 1 is 1200 with partner 7 in unit 1, whose
  // three names are all in the registers. komitent1 follows komitent between slashes.
  const auto& customer = (*lines)[1];
  EXPECT_EQ(customer.imerac, "Potraživanja od kupaca");
  EXPECT_EQ(customer.komitent, "Kupac d.o.o. /Poslovnica Split/");
  EXPECT_EQ(customer.poje, "Matična škola");
  // Neither the asset account nor its unit is in this year's registers.
  EXPECT_EQ((*lines)[0].imerac, "");
  EXPECT_EQ((*lines)[0].poje, "");
  // The number is set to the right in ten places after one blank, so 1 has ten blanks before it
  // and 9999 in the next test has seven.
  EXPECT_EQ(out->poruka, "Kreirana je temeljnica broj          1");
  EXPECT_TRUE(out->poruke.empty());
}

TEST(pocetno_stanje, an_empty_number_becomes_9999_and_the_log_keeps_it_as_typed) {
  godina g;
  // With 2 here the completion message speaks of a nalog; the test above leaves the setting alone
  // and gets a temeljnica.
  g.ws().settings.kortemnal = platform::decimal(2);
  godina_testing::write_last_year(g.lani(), last_year());
  // The second argument is the voucher number, 0 for one left empty. The header and the message
  // get 9999, while the log line still has 0 after the voucher code.
  auto out = g.build(3, 0);
  EXPECT_EQ(out.zaglavlje.brojtem, 9999);
  EXPECT_EQ(out.poruka, "Kreiran je nalog broj       9999");
  const std::string log = testing_support::todays_log(g.data());
  EXPECT_NE(
      log.find("nova temeljnica početnog stanja " + out.zaglavlje.codedok + " 0 Početno stanje"),
      std::string::npos)
      << log;
}

TEST(pocetno_stanje, a_previous_year_without_carried_balances_gives_the_header_alone) {
  godina g;
  // Kind 4 carries neither class 3 nor class 6. Having nothing to carry is no refusal: the build
  // succeeds with stavki 0 and its header stays in tem.
  godina_testing::write_last_year(
      g.lani(), {{.racun = "3111", .duguje = "10"}, {.racun = "6111", .potrazuje = "10"}});
  auto out = g.build(4);
  EXPECT_EQ(out.stavki, 0u);
  EXPECT_EQ(g.rows(out.zaglavlje.codedok), std::vector<std::string>{});
  EXPECT_EQ(ledger::tem_by_code(g.ws(), out.zaglavlje.codedok)->size(), 1u);
}

TEST(pocetno_stanje, balances_of_a_kuna_year_are_carried_into_the_euro_year_at_the_fixed_rate) {
  godina g(2023);
  // Each balance is rounded by itself: 132.72 + 1.33 + 1.33 = 135.38 equals the converted 1020 on
  // 9111, so no difference is told. 0.03 / 7.5345 is about 0.004 and rounds to 0.00. The rows come
  // out by account, not in the order given here.
  godina_testing::write_last_year(g.lani(), {{.racun = "1000", .duguje = "10"},
                                             {.racun = "1001", .duguje = "10"},
                                             {.racun = "0221", .duguje = "1000"},
                                             {.racun = "9111", .potrazuje = "1020"},
                                             {.racun = "1002", .duguje = "0.03"},
                                             {.racun = "9112", .potrazuje = "0.03"}});
  auto out = g.build(3);
  // 10 kn is 1,3272 €, 1000 kn 132,7228 €, 1020 kn 135,3772 €; 0,03 kn is
  // less than half a cent and gives no row.
  EXPECT_EQ(g.rows(out.zaglavlje.codedok),
            (std::vector<std::string>{"0221||||132.72|0.00", "1000||||1.33|0.00",
                                      "1001||||1.33|0.00", "9111||||0.00|135.38"}));
  EXPECT_NE(out.preracun.find("7,53450"), std::string::npos) << out.preracun;
  EXPECT_EQ(out.preracun.find("razlikuju"), std::string::npos) << out.preracun;
}

TEST(pocetno_stanje, the_rounding_difference_of_the_changeover_is_told_not_booked) {
  godina g(2023);
  // Two balances of 10 kn give 1.33 + 1.33 = 2.66, while 20 kn in one piece is 2.6545 and rounds
  // to 2.65. The kuna sums agree, so the cent comes from rounding alone.
  godina_testing::write_last_year(g.lani(), {{.racun = "1000", .duguje = "10"},
                                             {.racun = "1001", .duguje = "10"},
                                             {.racun = "9111", .potrazuje = "20"}});
  auto out = g.build(3);
  EXPECT_EQ(
      g.rows(out.zaglavlje.codedok),
      (std::vector<std::string>{"1000||||1.33|0.00", "1001||||1.33|0.00", "9111||||0.00|2.65"}));
  EXPECT_NE(out.preracun.find("razlikuju se za 0,01 eura"), std::string::npos) << out.preracun;
  // A year already in euro is carried as it is.
  godina later(2024);
  godina_testing::write_last_year(
      later.lani(), {{.racun = "1000", .duguje = "10"}, {.racun = "9111", .potrazuje = "10"}});
  auto same = later.build(3);
  EXPECT_EQ(later.rows(same.zaglavlje.codedok),
            (std::vector<std::string>{"1000||||10.00|0.00", "9111||||0.00|10.00"}));
  EXPECT_TRUE(same.preracun.empty());
}

// An opening that does not balance is written as last year's balances
// give it and says so with the difference: nothing is booked to hide it.
TEST(pocetno_stanje, an_opening_out_of_balance_is_told_with_its_difference) {
  // Last year is already in euro here, so no conversion plays a part and the 2.00 comes from the
  // balances themselves.
  godina g(2024);
  godina_testing::write_last_year(
      g.lani(), {{.racun = "1000", .duguje = "10"}, {.racun = "9111", .potrazuje = "8"}});
  auto out = g.build(3);
  EXPECT_EQ(g.rows(out.zaglavlje.codedok),
            (std::vector<std::string>{"1000||||10.00|0.00", "9111||||0.00|8.00"}));
  EXPECT_EQ(out.neravnoteza,
            "Temeljnica nije u ravnoteži: duguje 10,00, potražuje 8,00, razlika 2,00.");
  godina balanced(2024);
  godina_testing::write_last_year(
      balanced.lani(), {{.racun = "1000", .duguje = "10"}, {.racun = "9111", .potrazuje = "10"}});
  // Equal sums leave the text empty, so an empty neravnoteza can be read as a balanced voucher.
  EXPECT_TRUE(balanced.build(3).neravnoteza.empty());
}

TEST(pocetno_stanje, a_missing_or_unreadable_last_year_writes_nothing) {
  // arrange puts the year into one bad state; kind and says are what the refusal must then report.
  // An ASSERT that fails inside arrange returns from the lambda only, and the test itself goes on.
  // The empty arrange works because last year's folder does not exist until a test makes it.
  struct refusal {
    const char* what;
    std::function<void(godina&)> arrange;
    platform::error_kind kind;
    const char* says;
  } cases[] = {
      {"no folder set", [](godina& g) { g.ws().settings.korputlane = "  "; },
       platform::error_kind::not_found, "nije upisana"},
      {"the folder is missing", [](godina&) {}, platform::error_kind::not_found, "ne postoji"},
      {"no postings table",
       [](godina& g) { ASSERT_TRUE(platform::default_env().make_dirs(g.lani()).ok()); },
       platform::error_kind::not_found, "nema tablice promet.dbf"},
      {"a damaged postings table",
       [](godina& g) {
         // The folder has to exist, or the case would end as a missing folder. 700 bytes of x form
         // no table header, so reading the table is what fails. The name is in small letters here
         // and in capitals in the next case, and both are found.
         ASSERT_TRUE(platform::default_env().make_dirs(g.lani()).ok());
         ASSERT_TRUE(platform::default_env()
                         .write_file_atomic(g.lani() + "/promet.dbf", std::string(700, 'x'))
                         .ok());
       },
       platform::error_kind::damaged, "ne može se pročitati"},
      {"a damaged amount",
       [](godina& g) {
         godina_testing::write_last_year(g.lani(), {{.racun = "1000", .duguje = "12.5"}});
         // The amount's bytes become letters, as a broken copy leaves them.
         auto bytes = *platform::default_env().read_file(g.lani() + "/PROMET.DBF");
         // 12.5 is stored with two decimals, hence the text 12.50. The replacement also has five
         // bytes, so the size and the record layout hold and just the number cannot be read.
         size_t at = bytes.rfind("12.50");
         ASSERT_NE(at, std::string::npos);
         bytes.replace(at, 5, "1x.5z");
         ASSERT_TRUE(
             platform::default_env().write_file_atomic(g.lani() + "/PROMET.DBF", bytes).ok());
       },
       platform::error_kind::damaged, "nije ispravan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    godina g;
    c.arrange(g);
    // Headers are counted and not looked up, because a refused build returns no voucher code to
    // search by.
    const uint32_t tem_before = g.ws().tables.get("tem")->count();
    auto proposed = ledger::prijedlog_novitemps(g.ws(), 2);
    ledger::novitemps_ulaz m;
    // A bad state may stop the proposal already or show itself only in the build, so both ways are
    // accepted. A proposal that fails must give the same kind of error as the build.
    if (proposed) {
      m = *proposed;
    } else {
      EXPECT_EQ(proposed.error().kind(), c.kind);
      // Filled in by hand so that oknovitemps runs without a proposal too: it has to refuse by
      // itself and not lean on an earlier check.
      m = {.pstip = 2,
           .ibk = 1,
           .codedok = "NEW12345",
           .brojtem = 1,
           .datumtem = day(2020, 1, 1),
           .imetem = "Početno stanje"};
    }
    auto out = ledger::oknovitemps(g.ws(), m);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().kind(), c.kind);
    EXPECT_NE(out.error().message().find(c.says), std::string::npos) << out.error().message();
    EXPECT_EQ(g.ws().tables.get("tem")->count(), tem_before);
    EXPECT_EQ(g.ws().tables.get("promet")->count(), 0u);
  }
}

TEST(pocetno_stanje, the_button_leaves_last_years_folder_trimmed_with_a_separator) {
  // A missing separator is added and one already there is not doubled, with a closing backslash
  // counting as one too. An empty text stays empty, since a lone slash would name the root folder.
  struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"  /srv/knj19  ", "/srv/knj19/"},
      {"/srv/knj19/", "/srv/knj19/"},
      {"c:\\ruzuviva\\knj19\\", "c:\\ruzuviva\\knj19\\"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(app::pripremljen_korputlane(c.typed), c.kept);
  }
  godina g;
  godina_testing::write_last_year(g.lani(), last_year());
  // The proposal alone writes the cleaned path back into the settings: the blanks are gone and the
  // separator is there before any build.
  g.ws().settings.korputlane = "  " + g.lani() + " ";
  auto m = ledger::prijedlog_novitemps(g.ws(), 1);
  ASSERT_TRUE(m.ok()) << m.error().describe();
  EXPECT_EQ(g.ws().settings.korputlane, g.lani() + "/");
  // The file name as the other program wrote it.
  EXPECT_EQ(m->fajl, g.lani() + "/PROMET.DBF");
}

}  // namespace
