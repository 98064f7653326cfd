// Budgets and their line files: the rows built from the chart, the orders
// by row length, the upgrade of older expense files, the record operations,
// the grid operations and the fills.
#include "plan/proracun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "fixture.h"
#include "plan/popuni.h"
#include "plan/proracun_ispis.h"
#include "plan/proracun_redovi.h"
#include "platform/dbf/order.h"
#include "platform/text.h"
#include "reports/fixture.h"
#include "support/run.h"
#include "support/xbase.h"

namespace {

using plan::vrsta;
using platform::decimal;
using reports_test::posting;

// The parse result is dereferenced unchecked, here and in dec, so pass only a real calendar date
// or a well-formed number.
platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }
decimal dec(const char* s) { return *decimal::parse(s); }

// Shared base of the tests: it adds budgets, opens their pair of line files and posts vouchers
// into the dataset the inherited fixture provides. Tests create the chart accounts before the
// budget, because a budget's rows are made from the chart when its files are made.
struct budzet : plan_testing::knjiga {
  // Returns the record number of the new budget, or 0 when nothing was stored. Two layers are
  // checked: an error fails the test here, while an ok result with no value (the answer to a
  // missing date) gives 0 without a failure.
  uint32_t proracun(const std::string& naziv, int godina = 2021, const std::string& poz = {},
                    platform::date d = day(2020, 12, 1)) {
    auto n = plan::dodaj_proracun(*ws, {d, naziv, godina, "", poz});
    EXPECT_TRUE(n.ok()) << (n.ok() ? "" : n.error().describe());
    return n.ok() && *n ? **n : 0;
  }
  // Opens both line files of a budget through its record. It returns a value, so it can use only
  // the EXPECT checks, which do not stop the test. When the files do not open, the caller gets an
  // empty pair, which is why some tests assert o.rashodi before using it.
  plan::otvoreni_proracun otvori(uint32_t recno) {
    auto p = plan::procitaj_proracun(*ws, recno);
    EXPECT_TRUE(p.ok());
    auto o = plan::fajli_proracuna(*ws, *p);
    EXPECT_TRUE(o.ok()) << (o.ok() ? "" : o.error().describe());
    return o.ok() ? std::move(*o) : plan::otvoreni_proracun{};
  }
  // Each posting gets its own key from the counter (P1, P2, ...), so postings with the same
  // content stay separate records. The function returns nothing so that the ASSERT checks can be
  // used in it.
  void knjizi(const posting& p) {
    auto r = reports_test::posting_record(*ws->tables.promet().table(), p,
                                          "P" + std::to_string(++postings));
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }
  int postings = 0;
};

// The undeleted rows: account → "iznos/iz02/iz03".
std::map<std::string, std::string> iznosi(platform::dbf::table& t) {
  std::map<std::string, std::string> out;
  EXPECT_TRUE(t.refresh().ok());
  for (uint32_t n = 1; n <= t.count(); ++n) {
    auto r = t.read(n);
    // Deleted rows are left out and so are unreadable ones, so a row missing from the map may mean
    // either.
    if (!r.ok() || r->deleted()) continue;
    // Two live rows with the same account would collapse into the later one. Amounts are
    // normalized, so expected strings carry no trailing zeros: 250.50 reads "250.5" and an empty
    // amount "0". A row without an account stands under the key "".
    out[r->text("racun")] = r->number("iznos").normalized().to_string() + "/" +
                            r->number("iz02").normalized().to_string() + "/" +
                            r->number("iz03").normalized().to_string();
  }
  return out;
}

// Keeps the order of the record numbers it is given, so comparing its result also checks the order
// in which the rows came. Each number must belong to a readable record.
std::vector<std::string> racuni(platform::dbf::table& t, const std::vector<uint32_t>& rows) {
  std::vector<std::string> out;
  for (uint32_t n : rows) out.push_back(t.read(n)->text("racun"));
  return out;
}

// The row length here is four characters: 38613 is too long and gets no row, while 3, 38 and 386
// get theirs beside 3861. 3911 and 6912 have the right length and still get none. Accounts
// beginning with 3 go to the expense file, those with 6 to the revenue file.
TEST(proracun_fajli, rows_from_the_chart_by_row_length_with_shorter_accounts_of_their_own) {
  budzet k;
  for (const char* r : {"3", "38", "386", "3861", "38613", "3911", "6", "6912", "671", "6711"})
    k.konto(r, std::string("ime ") + r);
  auto o = k.otvori(k.proracun("p"));
  ASSERT_TRUE(o.rashodi && o.prihodi);
  EXPECT_EQ(iznosi(*o.rashodi),
            (std::map<std::string, std::string>{
                {"3", "0/0/0"}, {"38", "0/0/0"}, {"386", "0/0/0"}, {"3861", "0/0/0"}}));
  EXPECT_EQ(iznosi(*o.prihodi), (std::map<std::string, std::string>{
                                    {"6", "0/0/0"}, {"671", "0/0/0"}, {"6711", "0/0/0"}}));
  // Rows are written in account order, so 3861 is the fourth record after 3, 38 and 386. The
  // checks of the index dumps below count on the same record numbers.
  EXPECT_EQ(o.rashodi->read(4)->text("imerac"), "ime 3861");
  EXPECT_FALSE(platform::trim(o.rashodi->read(4)->text("codepro")).empty());
  // The orders by length: cetiri holds only 3861, tri only 386.
  EXPECT_EQ(racuni(*o.rashodi, *plan::redovi_duljine(*o.rashodi, 4)),
            (std::vector<std::string>{"3861"}));
  EXPECT_EQ(racuni(*o.rashodi, *plan::redovi_duljine(*o.rashodi, 3)),
            (std::vector<std::string>{"386"}));
  EXPECT_EQ(o.nivopr, 8);
  EXPECT_EQ(o.nivora, 8);
  // The file's own tags read the same in the index file.
  auto tri = o.rashodi->order_of("tri");
  ASSERT_TRUE(tri.ok());
  EXPECT_EQ((*tri)->size(), 1u);
  auto cetiri = o.rashodi->order_of("cetiri");
  ASSERT_TRUE(cetiri.ok());
  EXPECT_EQ((*cetiri)->size(), 1u);
  // The second engine reads the same orders from the index file.
  const std::string path = *plan::putanja(*k.ws, vrsta::rashodi, o.zapis.codefpl);
  // Both handles are let go before another program opens the file. The path was taken first, since
  // it needs the code in o.zapis.
  o.prihodi.reset();
  o.rashodi.reset();
  // Without the external program this part is passed over and the test still succeeds on the
  // checks above.
  if (!testing_support::xbase_program().empty()) {
    auto v = testing_support::xbase({"verify", path});
    EXPECT_EQ(v.code, 0) << v.out;
    auto d = testing_support::xbase({"dump", path, "cetiri"});
    // The dump lists physical record numbers, not accounts: 4 is the row 3861 and, for the other
    // tag, 3 is the row 386.
    EXPECT_EQ(testing_support::dumped_records(d.out), (std::vector<uint32_t>{4})) << d.out;
    d = testing_support::xbase({"dump", path, "tri"});
    EXPECT_EQ(testing_support::dumped_records(d.out), (std::vector<uint32_t>{3})) << d.out;
  }
}

TEST(proracun_fajli, a_changed_row_length_adds_no_rows_to_existing_files) {
  budzet k;
  k.konto("3111", "plaće");
  uint32_t p = k.proracun("p");
  // The order matters: the files already exist, made from a chart with 3111 alone, when the length
  // setting changes and 3121 joins the chart. Opening them afterwards must not build rows again.
  k.ws->settings.korprornivo = decimal(1);
  k.konto("3121", "ostalo");
  auto o = k.otvori(p);
  EXPECT_EQ(iznosi(*o.rashodi), (std::map<std::string, std::string>{{"3111", "0/0/0"}}));
}

// A file written by another dBase program with seven ticks gains L08 to L12
// (false) at the end; the other program reads the amounts and ticks back.
TEST(proracun_fajli, upgrades_a_seven_tick_expense_file_that_another_reader_still_reads) {
  budzet k;
  uint32_t p = k.proracun("p");
  // The budget is pointed at a code of its own choosing, so that opening it finds the file written
  // below: code STARI7 means the expense file rastari7.dbf.
  auto st = k.ws->tables.get("proracun")->update(p, [](platform::dbf::record& r) {
    return r.set_text("codefpl", "STARI7");
  });
  ASSERT_TRUE(st.ok());
  const std::string path = k.dir.file("rastari7.dbf");
  // The values are given in field order. Only L01 and L07, the first and last of the old ticks,
  // are true in the first row, so ticks shifted by one column would show. The second row has an
  // amount but no account.
  auto made = testing_support::run(
      {testing_support::debian_python(), "-c",
       "import dbf, sys\n"
       "t = dbf.Table(sys.argv[1], 'racun C(10); imerac C(80); L01 L; L02 L; L03 L; L04 L; "
       "L05 L; L06 L; L07 L; uk N(15,2); codepro C(10); pobrisan L; iz01 N(12,0); "
       "iz02 N(12,0); iz03 N(12,0); iznos N(15,2)', codepage='cp1250')\n"
       "t.open(dbf.READ_WRITE)\n"
       "t.append(('3111', 'Plaće', True, False, False, False, False, False, True, 0, 'k1', "
       "False, 1, 2, 3, 250.5))\n"
       "t.append(('', 'bez računa', False, False, False, False, False, False, False, 0, 'k2', "
       "False, 0, 0, 0, 7))\n"
       "t.close()\n",
       path});
  ASSERT_EQ(made.code, 0) << made.out;

  auto o = k.otvori(p);
  ASSERT_TRUE(o.rashodi);
  const auto& l = o.rashodi->fields();
  // The new ticks must come after the last old field. Put in among the old ticks, they would
  // change the field order that the listing further down expects.
  EXPECT_GT(l.find("L08"), l.find("iznos"));
  // The expense row without an account stays.
  EXPECT_EQ(iznosi(*o.rashodi),
            (std::map<std::string, std::string>{{"", "7/0/0"}, {"3111", "250.5/2/3"}}));
  // Released before the other reader opens the upgraded file, so that it sees what was written to
  // disk.
  o.prihodi.reset();
  o.rashodi.reset();
  auto read = testing_support::run(
      {testing_support::debian_python(), "-c",
       "import dbf, sys\n"
       "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
       "print(' '.join(dbf.field_names(t)))\n"
       "for r in t:\n"
       "    print(r.racun.strip(), r.l01, r.l07, r.l08, r.l12, r.iz02, r.iznos)\n",
       path});
  ASSERT_EQ(read.code, 0) << read.out;
  // The second data line begins with a blank because its account is empty. Column iz02 has no
  // decimals and prints as 2, while iznos has two and prints as 250.5 and 7.0.
  EXPECT_EQ(read.out,
            "racun imerac l01 l02 l03 l04 l05 l06 l07 uk codepro pobrisan iz01 iz02 iz03 iznos "
            "l08 l09 l10 l11 l12\n"
            "3111 True True False False 2 250.5\n"
            " False False False False 0 7.0\n");
  if (!testing_support::xbase_program().empty()) {
    auto v = testing_support::xbase({"verify", path});
    EXPECT_EQ(v.code, 0) << v.out;
  }
}

TEST(proracun_fajli, revenue_rows_without_an_account_go_expense_rows_stay) {
  budzet k;
  k.konto("6711", "prihod");
  k.konto("3111", "rashod");
  uint32_t p = k.proracun("p");
  auto o = k.otvori(p);
  // Both files accept a row with an empty account when it is added. The difference appears only at
  // the next opening, which drops it from the revenue file and keeps it in the expense file.
  ASSERT_TRUE(plan::novi_red_proracuna(*o.prihodi, "").ok());
  ASSERT_TRUE(plan::novi_red_proracuna(*o.rashodi, "").ok());
  // The new pair is opened while the old one is still held: the assignment lets the old handles go
  // only after the call has returned.
  o = k.otvori(p);
  EXPECT_EQ(iznosi(*o.prihodi).count(""), 0u);
  EXPECT_EQ(iznosi(*o.rashodi).count(""), 1u);
}

TEST(proracun_fajli, a_duplicate_account_is_refused_and_the_file_unchanged) {
  budzet k;
  for (const char* r : {"3111", "3121"}) k.konto(r, "x");
  auto o = k.otvori(k.proracun("p"));
  const auto prije = iznosi(*o.rashodi);
  // The rows come in account order, so the first is 3111 and the second 3121. The test renames the
  // second to 3111 and then adds another 3121, covering both ways a duplicate can arise.
  auto rows = plan::redovi_duljine(*o.rashodi, 4);
  ASSERT_EQ(rows->size(), 2u);
  auto st = plan::upisi_racun_proracuna(*o.rashodi, (*rows)[1], "3111");
  EXPECT_EQ(st.kind(), platform::error_kind::duplicate_key);
  auto added = plan::novi_red_proracuna(*o.rashodi, "3121");
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.error().kind(), platform::error_kind::duplicate_key);
  // Compares the whole file with the picture taken before, so a refused rename or addition that
  // left a half-written row would be noticed.
  EXPECT_EQ(iznosi(*o.rashodi), prije);
  // A deleted row frees its account.
  ASSERT_TRUE(o.rashodi->remove((*rows)[0]).ok());
  EXPECT_TRUE(plan::novi_red_proracuna(*o.rashodi, "3111").ok());
}

TEST(proracun, new_copy_delete_and_the_first_budget) {
  budzet k;
  k.konto("3111", "plaće");
  k.ws->settings.korgodina = "2020";
  // The first budget: the year after the working year, dated today, no name.
  EXPECT_TRUE(*plan::prvi_proracun(*k.ws, day(2020, 5, 4)));
  EXPECT_FALSE(*plan::prvi_proracun(*k.ws, day(2020, 5, 4)));
  auto prvi = plan::procitaj_proracun(*k.ws, 1);
  ASSERT_TRUE(prvi.ok());
  EXPECT_EQ(prvi->godina, 2021);
  EXPECT_EQ(prvi->datum, day(2020, 5, 4));
  EXPECT_EQ(platform::trim(prvi->imedok), "");
  EXPECT_EQ(prvi->codefpl.size(), 10u);

  // No date: nothing stored.
  auto bez = plan::dodaj_proracun(*k.ws, {platform::date(), "x", 2021, "", ""});
  ASSERT_TRUE(bez.ok());
  // The refusal is an ok result holding no value, so callers must look at both layers before using
  // the record number.
  EXPECT_FALSE(*bez);
  EXPECT_EQ(k.ws->tables.get("proracun")->count(), 1u);

  uint32_t izvor = k.proracun("izvorni", 2022, "A1");
  auto s = plan::procitaj_proracun(*k.ws, izvor);
  // Adding a budget already creates both of its files; no opening is needed first.
  EXPECT_TRUE(k.ima(vrsta::prihodi, s->codefpl) && k.ima(vrsta::rashodi, s->codefpl));
  auto o = k.otvori(izvor);
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*o.rashodi, 1, "iznos", dec("10.25")).ok());
  // The source's files are released before the copy is made from them.
  o.prihodi.reset();
  o.rashodi.reset();
  // Set on the source only to show that the copy does not take it over: the copy's nivopr is
  // checked to be 0 below.
  ASSERT_TRUE(plan::uredi_proracun(*k.ws, izvor, "nivopr", "2").ok());

  // The copy takes its lines from the source but its date, name, year and position from the values
  // passed. It gets a code of its own, and with it files of its own.
  auto kop = plan::kopiraj_proracun(
      *k.ws, izvor, {day(2021, 1, 2), plan::ime_kopije_proracuna(s->imedok), 2022, "", "A1"});
  ASSERT_TRUE(kop.ok() && *kop);
  auto c = plan::procitaj_proracun(*k.ws, (*kop)->recno);
  EXPECT_NE(c->codefpl, s->codefpl);
  EXPECT_EQ(platform::trim(c->imedok), "kopija izvorni");
  EXPECT_EQ(c->nivopr, 0);
  EXPECT_FALSE(c->selekt);
  auto oc = k.otvori((*kop)->recno);
  EXPECT_EQ(iznosi(*oc.rashodi), (std::map<std::string, std::string>{{"3111", "10.25/0/0"}}));
  // Changing the copy to 99 and then finding 10.25 in the source proves that the two budgets do
  // not share a file.
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*oc.rashodi, 1, "iznos", dec("99")).ok());
  oc.prihodi.reset();
  oc.rashodi.reset();
  auto os = k.otvori(izvor);
  EXPECT_EQ(iznosi(*os.rashodi), (std::map<std::string, std::string>{{"3111", "10.25/0/0"}}));
  os.prihodi.reset();
  os.rashodi.reset();

  // Deleted: no longer listed, its files stay.
  ASSERT_TRUE(plan::brisi_proracun(*k.ws, izvor).ok());
  // Record 2 was the source. The refused budget without a date took no number, so 1 and the copy
  // are what remains.
  EXPECT_EQ(*plan::zivi_proracuni(*k.ws), (std::vector<uint32_t>{1, (*kop)->recno}));
  EXPECT_TRUE(k.ima(vrsta::rashodi, s->codefpl));
  // Names are compared and written without trailing blanks: "stari " appears as "stari" in the
  // text, and "isti " against "isti" counts as no change and gives no text at all.
  EXPECT_EQ(*plan::promjena_naziva("stari ", "novi"), "promjena naziva stari *-* novi");
  EXPECT_FALSE(plan::promjena_naziva("isti ", "isti"));
}

TEST(proracun_redovi, totals_and_deletion_see_only_the_rows_given) {
  budzet k;
  for (const char* r : {"311", "312", "313"}) k.konto(r, "x");
  // With this setting at 1 the file's rows are three characters long, which makes 311, 312 and 313
  // records 1 to 3.
  k.ws->settings.korprornivo = decimal(1);
  auto o = k.otvori(k.proracun("p"));
  auto tri = *plan::redovi_duljine(*o.rashodi, 3);
  ASSERT_EQ(tri.size(), 3u);
  auto& t = *o.rashodi;
  ASSERT_TRUE(plan::upisi_iznos_proracuna(t, tri[0], "iznos", dec("1.50")).ok());
  // The projection columns hold whole units, so 2.5 is stored as 3. The total below is therefore
  // 3, while iznos keeps its decimals at 1.5.
  ASSERT_TRUE(plan::upisi_iznos_proracuna(t, tri[0], "iz02", dec("2.5")).ok());
  ASSERT_TRUE(plan::upisi_kvacicu(t, tri[1], 10, true).ok());
  // A row of another length added by hand is stored and not shown.
  auto dodan = plan::novi_red_proracuna(t, "3111");
  ASSERT_TRUE(dodan.ok());
  ASSERT_TRUE(plan::upisi_iznos_proracuna(t, *dodan, "iznos", dec("100")).ok());
  EXPECT_EQ(*plan::redovi_duljine(t, 3), tri);
  // The totals come back as iznos, iz02, iz03. The 100 on row 3111 is not in them, because its
  // record number is not in the list passed.
  auto z = *plan::zbrojevi_proracuna(t, tri);
  EXPECT_EQ(z[0], dec("1.5"));
  EXPECT_EQ(z[1], dec("3"));
  EXPECT_TRUE(z[2].is_zero());
  // 313 goes; 311 has amounts, 312 a tick among 08 to 12; 3111 is not shown.
  EXPECT_EQ(*plan::brisi_bez_iznosa(t, tri), 1u);
  EXPECT_EQ(iznosi(t), (std::map<std::string, std::string>{
                           {"311", "1.5/3/0"}, {"312", "0/0/0"}, {"3111", "100/0/0"}}));
}

TEST(proracun_redovi, accounts_offered_by_minimum_level) {
  // Each entry tests one limit for the revenue side: 671111111 is too long, 6911 is left out
  // despite its four characters, and 3111 is an expense account.
  std::vector<plan::konto> kpl = {{"6711", "a", ""},
                                  {"67111", "b", ""},
                                  {"671111111", "c", ""},
                                  {"6911", "d", ""},
                                  {"3111", "e", ""}};
  struct slucaj {
    int korminnivo;
    std::vector<std::string> racuni;
  };
  // Level 1 lets accounts in from four characters, level 2 from five, so 6711 drops out and 67111
  // stays. The upper limit lies below nine characters at both levels.
  for (const slucaj& s : {slucaj{1, {"6711", "67111"}}, slucaj{2, {"67111"}}}) {
    auto [od, do_] = plan::duljine_izbora(s.korminnivo);
    std::vector<std::string> got;
    for (const auto& p : plan::racuni_za_izbor(kpl, vrsta::prihodi, od, do_))
      got.push_back(p.racun);
    EXPECT_EQ(got, s.racuni) << s.korminnivo;
  }
}

// The fills from postings, from the activity budgets and the projection.
TEST(proracun_popuni, from_postings) {
  budzet k;
  for (const char* r : {"6711", "67111", "3111", "31111", "3121"}) k.konto(r, "ime");
  k.ws->settings.korminnivo = decimal(1);
  auto o = k.otvori(k.proracun("p"));
  // The two numbers are debit and credit. Revenue is credit less debit: 250.50 on 6711 and 10 on
  // 67111 make 260.5. Expense is debit less credit: 40 less 15 makes 25.
  k.knjizi({day(2020, 3, 1), "6711", "0", "250.50", "IR1"});
  k.knjizi({day(2020, 3, 1), "67111", "0", "10", "IR1"});
  k.knjizi({day(2020, 3, 1), "3111", "40", "0", "T1"});
  k.knjizi({day(2020, 3, 1), "3111", "0", "15", "T1"});
  // Two closing vouchers, recognised by their text. If they counted, 3111 would fall from 25 to 0
  // and 6711 from 260.5 to 10.
  k.knjizi({day(2020, 12, 31), "3111", "0", "25", "klase 3-8"});
  k.knjizi({day(2020, 12, 31), "6711", "250.50", "0", "zaključak"});
  k.knjizi({day(2020, 3, 1), "311", "99", "0", "T1"});

  // Planted so that the fill has something to clear: the 7 must be 0 afterwards.
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*o.prihodi, 1, "iz02", dec("7")).ok());
  // The last argument chooses the source: 2 sums the postings of the working year, 1 those of the
  // dataset at korputlane, 3 the budgets of the activities. The result is the number of rows
  // filled, here 1 because 67111 adds to the row of 6711.
  EXPECT_EQ(*plan::popuni_proracun(*k.ws, o, vrsta::prihodi, 2), 1u);
  // Revenue credits stored positive, the sub-account's summed into the
  // row of the grid's length (four characters); a second fill zeroes the
  // projections.
  EXPECT_EQ(iznosi(*o.prihodi), (std::map<std::string, std::string>{{"6711", "260.5/0/0"}}));
  EXPECT_EQ(*plan::popuni_proracun(*k.ws, o, vrsta::rashodi, 2), 1u);
  // The expense grid of a budget without an activity shows three
  // characters: 3111's balance goes into a new row 311. Its closing
  // voucher does not lower it; the posting on 311 itself is on no account
  // of the chart; 3121 has no postings and keeps its row.
  EXPECT_EQ(iznosi(*o.rashodi), (std::map<std::string, std::string>{
                                    {"311", "25/0/0"}, {"3111", "0/0/0"}, {"3121", "0/0/0"}}));

  // korminnivo 2: only the five-character accounts, summed into 6711.
  k.ws->settings.korminnivo = decimal(2);
  // A different amount is put in first, so the 10 below can only come from this fill. It replaces
  // the amount instead of adding to it, otherwise the row would read 11.
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*o.prihodi, 1, "iznos", dec("1")).ok());
  EXPECT_EQ(*plan::popuni_proracun(*k.ws, o, vrsta::prihodi, 2), 1u);
  EXPECT_EQ(iznosi(*o.prihodi), (std::map<std::string, std::string>{{"6711", "10/0/0"}}));
}

// A budget whose postings stand on sub-accounts below the grid's rows: the
// fill writes their sums into the rows the grid shows, the grid's rows and
// totals, the print's sums by prefix and the projection of the rows shown
// read the same figures. Amounts a sub-account row held from before would
// be added in twice by the print: the fill clears them.
TEST(proracun_popuni, postings_on_sub_accounts_fill_the_rows_the_grid_shows) {
  budzet k;
  for (const char* r : {"311", "3111", "31111", "31112", "312", "3121", "31211", "321", "3211",
                        "6711", "67111", "67112", "6712"})
    k.konto(r, std::string("ime ") + r);
  k.ws->settings.korminnivo = decimal(2);
  // The last value is the activity. Activity A1 has 1000 + 250.40 - 50.40 = 1200 under 3111, and
  // B2 has 99.99 under 3121. A budget without an activity takes both.
  k.knjizi({day(2020, 2, 1), "31111", "1000", "0", "T1", "", "", "A1"});
  k.knjizi({day(2020, 2, 1), "31112", "250.40", "0", "T1", "", "", "A1"});
  k.knjizi({day(2020, 2, 1), "31112", "0", "50.40", "T1", "", "", "A1"});
  k.knjizi({day(2020, 2, 1), "31211", "99.99", "0", "T1", "", "", "B2"});
  k.knjizi({day(2020, 2, 1), "67111", "0", "700", "IR1"});
  k.knjizi({day(2020, 2, 1), "67112", "0", "300.50", "IR1"});
  k.knjizi({day(2020, 2, 1), "67112", "20", "0", "IR1"});  // a refund lowers the revenue
  // The percentages for iz02 and iz03. From 1200 they give 1320 and 600. From 99.99 they give
  // 109.989 and 49.995, rounded to 110 and 50. The revenue 980.50 gives 1078.55 and 490.25, so
  // 1079 and 490.
  k.ws->settings.korpostotak1 = decimal(110);
  k.ws->settings.korpostotak2 = decimal(50);

  // One case per grid shape. The length follows from the side and the activity: expenses show
  // three characters without an activity and four with one, revenue four. The case name also
  // serves as the budget's name.
  struct slucaj {
    const char* sto;
    vrsta v;
    std::string pozicija;
    size_t duljina;
    std::map<std::string, std::string> redovi;  // the rows shown after the fill
  } slucajevi[] = {
      {"expenses without an activity", vrsta::rashodi, "", 3,
       {{"311", "1200/1320/600"}, {"312", "99.99/110/50"}, {"321", "0/0/0"}}},
      {"expenses of an activity", vrsta::rashodi, "A1", 4,
       {{"3111", "1200/1320/600"}, {"3121", "0/0/0"}, {"3211", "0/0/0"}}},
      {"revenue", vrsta::prihodi, "", 4, {{"6711", "980.5/1079/490"}, {"6712", "0/0/0"}}},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.sto);
    auto o = k.otvori(k.proracun(c.sto, 2021, c.pozicija));
    auto& t = *o.datoteka(c.v);
    ASSERT_EQ(plan::duljina_mreze(*k.ws, o.zapis, c.v), c.duljina);
    // What an earlier fill or a hand left on a sub-account row.
    auto stari = plan::novi_red_proracuna(t, c.v == vrsta::prihodi ? "67111" : "31111");
    ASSERT_TRUE(stari.ok());
    ASSERT_TRUE(plan::upisi_iznos_proracuna(t, *stari, "iznos", dec("1000")).ok());
    ASSERT_TRUE(plan::upisi_iznos_proracuna(t, *stari, "iz02", dec("5")).ok());

    ASSERT_TRUE(plan::popuni_proracun(*k.ws, o, c.v, 2).ok());
    auto shown = plan::redovi_duljine(t, c.duljina);
    ASSERT_TRUE(shown.ok());
    // Runs after the fill, since the fill sets the projections to zero and the percentages need
    // the new amounts.
    ASSERT_TRUE(plan::popuni_projekciju(t, *shown, k.ws->settings.korpostotak1,
                                        k.ws->settings.korpostotak2)
                    .ok());

    auto linije = plan::linije_proracuna(t);
    ASSERT_TRUE(linije.ok());
    std::map<std::string, std::string> grid, print;
    std::array<decimal, 3> ukupno{};
    for (uint32_t n : *shown) {
      auto r = t.read(n);
      ASSERT_TRUE(r.ok());
      const std::string racun = platform::trimmed(r->text("racun"));
      grid[racun] = r->number("iznos").normalized().to_string() + "/" +
                    r->number("iz02").normalized().to_string() + "/" +
                    r->number("iz03").normalized().to_string();
      // The print adds up every line beginning with the account, at any depth. It can agree with
      // the grid only if the deeper rows hold nothing: the 1000 planted on 31111 would otherwise
      // make 311 read 2200 in print and 1200 in the grid.
      const auto z = plan::zbroj_pod(*linije, racun);
      print[racun] = z.iznos.normalized().to_string() + "/" + z.iz02.normalized().to_string() +
                     "/" + z.iz03.normalized().to_string();
      ukupno[0] += z.iznos;
      ukupno[1] += z.iz02;
      ukupno[2] += z.iz03;
    }
    EXPECT_EQ(grid, c.redovi);
    EXPECT_EQ(print, c.redovi);
    // The grid's totals are the print's.
    auto zbrojevi = plan::zbrojevi_proracuna(t, *shown);
    ASSERT_TRUE(zbrojevi.ok());
    EXPECT_EQ(*zbrojevi, ukupno);
    // The sub-account row holds nothing of its own any more.
    EXPECT_EQ(iznosi(t)[c.v == vrsta::prihodi ? "67111" : "31111"], "0/0/0");
  }
}

// A fill refused halfway is taken back whole: the rows it wrote before the
// refusal are as they were, and no journal of it is left.
TEST(proracun_popuni, a_fill_refused_halfway_is_taken_back_whole) {
  budzet k;
  for (const char* r : {"6711", "6712", "67121"}) k.konto(r, "ime");
  k.ws->settings.korminnivo = decimal(1);
  auto o = k.otvori(k.proracun("p"));
  k.knjizi({day(2020, 3, 1), "6711", "0", "100", "IR1"});
  k.knjizi({day(2020, 3, 1), "6712", "0", "30", "IR1"});
  // A fill that succeeds comes first, so the rows hold real amounts that a failed fill could
  // damage.
  ASSERT_EQ(*plan::popuni_proracun(*k.ws, o, vrsta::prihodi, 2), 2u);
  const auto before = iznosi(*o.prihodi);
  ASSERT_EQ(before, (std::map<std::string, std::string>{{"6711", "100/0/0"}, {"6712", "30/0/0"}}));
  // 6711 is written first; 6712's sum then does not fit the amount field.
  k.knjizi({day(2020, 4, 1), "6711", "0", "50", "IR2"});
  // Each posting has twelve digits before the decimals and fits alone. With the 30 already there,
  // 6712 and its sub-account 67121 come to 1800000000030, one digit more.
  k.knjizi({day(2020, 4, 1), "6712", "0", "900000000000", "IR2"});
  k.knjizi({day(2020, 4, 1), "67121", "0", "900000000000", "IR2"});
  auto n = plan::popuni_proracun(*k.ws, o, vrsta::prihodi, 2);
  ASSERT_FALSE(n.ok());
  EXPECT_NE(n.error().describe().find("poništeno"), std::string::npos) << n.error().describe();
  // Row 6711 is the one to watch: its sum had risen from 100 to 150, and it must read 100 again.
  EXPECT_EQ(iznosi(*o.prihodi), before);
  bool journal = false;
  // A journal left in the data folder would mean the undoing was not finished.
  for (const auto& f : std::filesystem::directory_iterator(k.dir.path()))
    journal = journal || f.path().extension() == ".jnl";
  EXPECT_FALSE(journal);
}

TEST(proracun_popuni, an_activity_takes_only_its_postings) {
  budzet k;
  k.konto("3111", "plaće");
  k.ws->settings.korminnivo = decimal(1);
  k.knjizi({day(2020, 3, 1), "3111", "40", "0", "T1", "", "", "A1"});
  k.knjizi({day(2020, 3, 1), "3111", "5", "0", "T1", "", "", "B2"});
  // The expense grid of an activity shows four characters, of none three.
  struct slucaj {
    std::string pozicija, racun, iznos;
  };
  // Each case has a budget of its own, so the fills do not mix. A1 takes its 40 alone. The
  // position "sve aktivn" behaves like an empty one: both activities, 40 + 5 = 45, in a
  // three-character row.
  for (const slucaj& s : {slucaj{"A1", "3111", "40/0/0"}, slucaj{"", "311", "45/0/0"},
                          slucaj{"sve aktivn", "311", "45/0/0"}}) {
    auto o = k.otvori(k.proracun("p", 2021, s.pozicija));
    ASSERT_TRUE(plan::popuni_proracun(*k.ws, o, vrsta::rashodi, 2).ok());
    EXPECT_EQ(iznosi(*o.rashodi)[s.racun], s.iznos) << s.pozicija;
  }
}

TEST(proracun_popuni, last_year_missing_names_the_file_and_fills_nothing) {
  budzet k;
  k.konto("3111", "plaće");
  // Only the path is set and no dataset is created there, so the fill must stop with not_found and
  // name the path in its message.
  k.ws->settings.korputlane = k.dir.file("nema");
  auto o = k.otvori(k.proracun("p"));
  auto r = plan::popuni_proracun(*k.ws, o, vrsta::rashodi, 1);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), platform::error_kind::not_found);
  EXPECT_NE(r.error().message().find("nema"), std::string::npos) << r.error().message();
}

TEST(proracun_popuni, last_year_closed_by_klase_3_8_keeps_its_amounts) {
  budzet k;
  k.konto("3111", "plaće");
  k.ws->settings.korminnivo = decimal(1);
  const std::string lani = k.dir.file("lani");
  ASSERT_TRUE(data::create_dataset(k.env(), lani, lani).ok());
  k.ws->settings.korputlane = lani;
  {
    // The postings go straight into last year's own table, not into the working dataset as with
    // knjizi. The block closes the table before the fill reads it.
    auto t = data::open_table(k.env(), lani, *data::find_table("promet"));
    ASSERT_TRUE(t.ok());
    for (const posting& p : {posting{day(2019, 3, 1), "3111", "80", "0", "T1"},
                             posting{day(2019, 12, 31), "3111", "0", "80", "klase 3-8"}}) {
      // Shares the counter with knjizi but has another prefix, so the keys stay distinct. The
      // closing credit of 80 would bring the account to 0 if it counted.
      auto r = reports_test::posting_record(**t, p, "L" + std::to_string(++k.postings));
      ASSERT_TRUE((*t)->append(r).ok());
    }
  }
  auto o = k.otvori(k.proracun("p"));
  ASSERT_TRUE(plan::popuni_proracun(*k.ws, o, vrsta::rashodi, 1).ok());
  // Into the three-character row the grid of a budget without an activity
  // shows.
  EXPECT_EQ(iznosi(*o.rashodi)["311"], "80/0/0");
}

TEST(proracun_popuni, sum_of_activity_budgets) {
  budzet k;
  k.konto("3111", "plaće");
  k.konto("3121", "ostalo");
  // Budgets a and b share the year 2021 and are summed. The one for 2022 holds 1000, large enough
  // to stand out if the year were ignored.
  auto a = k.otvori(k.proracun("a", 2021, "A1", day(2020, 1, 1)));
  auto b = k.otvori(k.proracun("b", 2021, "B1", day(2020, 2, 1)));
  auto drugi = k.otvori(k.proracun("c", 2022, "C1", day(2020, 3, 1)));
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*a.rashodi, 1, "iznos", dec("10")).ok());
  ASSERT_TRUE(plan::upisi_kvacicu(*a.rashodi, 1, 11, true).ok());
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*b.rashodi, 1, "iznos", dec("5.5")).ok());
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*b.rashodi, 1, "iz03", dec("3")).ok());
  ASSERT_TRUE(plan::upisi_kvacicu(*b.rashodi, 1, 2, true).ok());
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*drugi.rashodi, 1, "iznos", dec("1000")).ok());
  // A removed row of b does not count.
  ASSERT_TRUE(b.rashodi
                  ->update(2,
                           [](platform::dbf::record& r) {
                             // The row is marked through its own pobrisan field and the record is
                             // not deleted, so the fill has to check that flag itself. The lambda
                             // returns the first failed step.
                             if (auto s = r.set_number("iznos", dec("8")); !s.ok()) return s;
                             return r.set_flag("pobrisan", true);
                           })
                  .ok());
  auto ukupni = k.otvori(k.proracun("svi", 2021));
  // The total budget has no activity and the year 2021: 10 + 5.5 = 15.5 and iz03 is 3. Account
  // 3121 gets no row, being zero in a and removed in b, and the row the budget had for it from the
  // chart is gone.
  EXPECT_EQ(*plan::popuni_proracun(*k.ws, ukupni, vrsta::rashodi, 3), 1u);
  EXPECT_EQ(iznosi(*ukupni.rashodi), (std::map<std::string, std::string>{{"3111", "15.5/0/3"}}));
  // The last record is the row this fill wrote. It carries tick 11 from a but not tick 2 from b,
  // and unlike a row made from the chart it has no codepro.
  auto r = ukupni.rashodi->read(ukupni.rashodi->count());
  EXPECT_TRUE(r->flag("L11"));
  EXPECT_FALSE(r->flag("L02"));
  EXPECT_EQ(platform::trim(r->text("codepro")), "");
  // A year without activity budgets leaves the side without rows.
  auto prazan = k.otvori(k.proracun("prazan", 2030));
  EXPECT_EQ(*plan::popuni_proracun(*k.ws, prazan, vrsta::rashodi, 3), 0u);
  EXPECT_TRUE(iznosi(*prazan.rashodi).empty());
}

TEST(proracun_popuni, projection_whole_units_halves_away_from_zero) {
  struct slucaj {
    const char *iznos, *postotak, *ishod;
  };
  // The product is rounded once, to whole units: 250.50 at 110 is 275.55, so 276. A half moves
  // away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
  for (const slucaj& s :
       {slucaj{"250.50", "110", "276"}, slucaj{"5.00", "50", "3"}, slucaj{"5.00", "0", "0"},
        slucaj{"-5.00", "50", "-3"}, slucaj{"123.45", "100", "123"}, slucaj{"10", "33.333", "3"}})
    EXPECT_EQ(plan::projekcija(dec(s.iznos), dec(s.postotak)), dec(s.ishod))
        << s.iznos << " " << s.postotak;
  budzet k;
  k.konto("311", "x");
  k.ws->settings.korprornivo = decimal(1);
  auto o = k.otvori(k.proracun("p"));
  auto& t = *o.rashodi;
  ASSERT_TRUE(plan::novi_red_proracuna(t, "3111").ok());
  // Records 1 and 2 are 311 from the chart and the added 3111, with equal amounts. Only 311 is in
  // the list of three-character rows passed below, so 3111 keeps its zero projections; the second
  // percentage of zero gives 0 in iz03.
  for (uint32_t n = 1; n <= 2; ++n)
    ASSERT_TRUE(plan::upisi_iznos_proracuna(t, n, "iznos", dec("250.50")).ok());
  ASSERT_TRUE(plan::popuni_projekciju(t, *plan::redovi_duljine(t, 3), dec("110"), decimal()).ok());
  EXPECT_EQ(iznosi(t),
            (std::map<std::string, std::string>{{"311", "250.5/276/0"}, {"3111", "250.5/0/0"}}));
}

// The fill of a school's initial or current plan from a financial plan.
struct iz_plana : budzet {
  iz_plana() {
    // With the setting at 2 the budget files hold rows of up to four characters, so 311 and 3111
    // stand side by side and the fill has to choose between them.
    for (const char* r : {"311", "3111", "3112", "312", "3121"}) konto(r, std::string("ime ") + r);
    ws->settings.korprornivo = decimal(2);
  }
  // A plan of position `poz` with expense lines (account, source, amount).
  std::string plan_s(const std::string& poz,
                     std::vector<std::tuple<std::string, int, const char*, bool>> linije) {
    uint32_t p = plan("plan", 5);
    set(p, "pozicija", poz);
    auto z = zapis(p);
    auto o = plan::fajli(*ws, z.codefpl, z.pozicija, 5);
    EXPECT_TRUE(o.ok());
    auto& t = *o->rashodi;
    // Rows that the plan's file already has are deleted, so the sums come from the given lines
    // alone.
    for (uint32_t n = 1; n <= t.count(); ++n) EXPECT_TRUE(t.remove(n).ok());
    for (auto& [racun, izvor, iznos, pobrisan] : linije) {
      auto r = t.blank();
      EXPECT_TRUE(r.set_text("racun", racun).ok());
      // Sources count from 1 and the column list from 0. A source below 1 or beyond the list would
      // read outside it.
      EXPECT_TRUE(r.set_number(plan::izvori[static_cast<size_t>(izvor - 1)], dec(iznos)).ok());
      EXPECT_TRUE(r.set_flag("pobrisan", pobrisan).ok());
      EXPECT_TRUE(t.append(r).ok());
    }
    return z.codefpl;
  }
  // Fills one column of the expense rows from the plan and returns the rows afterwards. It opens
  // the budget's files itself, so tests drop their own handles before calling it. The level sets
  // how many leading characters form a group: three at level 1, ten at 0.
  std::map<std::string, std::string> popuni(uint32_t b, const std::string& code, int nivopr,
                                            const char* stupac = "iz02") {
    auto o = otvori(b);
    // The local variable has the same name as the namespace. Names before :: are looked up among
    // namespaces and types only, so the later plan:: calls still reach the namespace.
    auto plan = plan::otvori_plan_za_punjenje(*ws, code);
    EXPECT_TRUE(plan.ok()) << (plan.ok() ? "" : plan.error().describe());
    if (!plan.ok()) return {};
    EXPECT_TRUE(plan::popuni_iz_plana(*ws, *o.rashodi, **plan, nivopr, stupac).ok());
    return iznosi(*o.rashodi);
  }
};

TEST(proracun_iz_plana, groups_by_level_into_rows_and_new_rows) {
  // The account with a trailing blank belongs to 3111 as well, and the lines use different source
  // columns, all of which count: 100 + 50 + 25 = 175. Had the removed line counted, 312 would get
  // 139.50 and round to 140.
  iz_plana k;
  const std::string code = k.plan_s("A1", {{"3111", 1, "100", false},
                                           {"3111 ", 5, "50", false},
                                           {"3112", 2, "25", false},
                                           {"3121", 3, "99.50", false},
                                           {"3122", 4, "40", true}});
  // Level 1: 3111 and 3112 → 311 gets 175; 312 gets 99,50 → 100 (the
  // removed 3122 left out).
  uint32_t b = k.proracun("b", 2021, "A1");
  auto prije = k.otvori(b);
  // Record 1 is the row 311. Its amount of 1 must survive the fills, which write only the column
  // they are told to.
  ASSERT_TRUE(plan::upisi_iznos_proracuna(*prije.rashodi, 1, "iznos", dec("1")).ok());
  prije.prihodi.reset();
  prije.rashodi.reset();
  auto got = k.popuni(b, code, 1);
  // 311 is the first row beginning with 311: it takes the group, its
  // budget year untouched; 3111 keeps its amounts.
  EXPECT_EQ(got["311"], "1/175/0");
  EXPECT_EQ(got["312"], "0/100/0");
  EXPECT_EQ(got["3111"], "0/0/0");
  // The current plan from the same plan: equal iz02 and iz03.
  got = k.popuni(b, code, 1, "iz03");
  EXPECT_EQ(got["311"], "1/175/175");
}

TEST(proracun_iz_plana, a_missing_group_becomes_a_row_zero_groups_and_unset_levels_change_nothing) {
  iz_plana k;
  // The lines under 312 cancel out, 10 less 10, so no row is made for that group. Those under 311
  // add up to 175.
  const std::string code = k.plan_s("", {{"3111", 1, "100", false},
                                         {"3112", 2, "75", false},
                                         {"3121", 1, "10", false},
                                         {"3121 ", 2, "-10", false}});
  uint32_t b = k.proracun("b", 2021);
  {
    auto o = k.otvori(b);
    // No budget row beginning with 311 or 312.
    for (uint32_t n = 1; n <= o.rashodi->count(); ++n) ASSERT_TRUE(o.rashodi->remove(n).ok());
  }
  auto got = k.popuni(b, code, 1);
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"311", "0/175/0"}}));
  auto o = k.otvori(b);
  // The added row is the last record. It takes its name from the chart and a codepro of its own,
  // and its ticks start unset.
  auto r = o.rashodi->read(o.rashodi->count());
  EXPECT_EQ(r->text("imerac"), "ime 311");
  EXPECT_FALSE(platform::trim(r->text("codepro")).empty());
  EXPECT_FALSE(r->flag("L01"));
  o.prihodi.reset();
  o.rashodi.reset();
  // A level never chosen: keys of ten characters, which four-character
  // accounts do not reach.
  uint32_t c = k.proracun("c", 2021);
  auto prije = k.otvori(c);
  // Taken before the fill, so the comparison covers every row and not just those of the groups.
  auto p = iznosi(*prije.rashodi);
  prije.prihodi.reset();
  prije.rashodi.reset();
  EXPECT_EQ(k.popuni(c, code, 0), p);
}

TEST(proracun_iz_plana, offered_plans_are_those_of_the_activity_newest_first) {
  iz_plana k;
  k.plan_s("A1", {});
  // A second plan for the same activity, given its own date so that the order can be checked. The
  // plan for B1 must not be offered.
  uint32_t drugi = k.plan("drugi", 5);
  k.set(drugi, "pozicija", "A1");
  auto st = k.ws->tables.get("fpl")->update(
      drugi, [](platform::dbf::record& r) { return r.set_date("datum", day(2019, 6, 1)); });
  ASSERT_TRUE(st.ok());
  k.plan_s("B1", {});
  auto a = plan::planovi_aktivnosti(*k.ws, "A1");
  ASSERT_EQ(a->size(), 2u);
  EXPECT_EQ((*a)[0].datum, day(2019, 6, 1));
  EXPECT_TRUE(plan::planovi_aktivnosti(*k.ws, "C9")->empty());
  // An empty activity offers no plans at all, just as an unknown one does; it does not stand for
  // all activities here.
  EXPECT_TRUE(plan::planovi_aktivnosti(*k.ws, "")->empty());
}

}  // namespace
