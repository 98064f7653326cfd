// The payroll takeovers over a payroll folder written by Debian's
// python3-dbf (pay lines, earning types, calculations) and a settings file
// made byte by byte: the preparation's marks and lists, the look-ups, and
// the postings of the accrual and the payment.
#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger/nadodajpl.h"
#include "ledger/place.h"
#include "ledger/promet.h"
#include "sibling_fixture.h"
#include "support/log_reading.h"
#include "support/table_bytes.h"
#include "support/xbase.h"

namespace {

using ledger_testing::day;
namespace st = sibling_testing;
using kind = ledger::place::kind;

// sobr ties a pay line to its calculation in obr, and svp ties it to its earning type in vp. A
// test row names just the fields it needs; the expected sums count on the others adding nothing.
const char* const promet_fields =
    "sobr C(10); svp C(10); ime C(30); bruto N(12,2); neto N(12,2); krizniiz N(12,2); "
    "dopnazdr N(12,2); dopnaozlj N(12,2); dopnazap N(12,2); dopnainv N(12,2); "
    "dopizmio1 N(12,2); dopizmio2 N(12,2); porez1 N(12,2); porez2 N(12,2); porez3 N(12,2); "
    "porez4 N(12,2); prirez N(12,2)";
// An ending _o marks the account of the liability and _t that of the cost side: zdr_o answers
// konto_obveze, zdr_t answers konto_troska. soje and pozknj are 12 wide while the look-ups return
// 10 characters, so a full pozknj has to be cut.
const char* const vp_fields =
    "svp C(10); naziv C(30); soje C(12); pozknj C(12); zdr_o C(10); ozljede_o C(10); "
    "zap_o C(10); zapinv_o C(10); mio1_o C(10); mio2_o C(10); porez_o C(10); prirez_o C(10); "
    "neto_o C(10); zdr_t C(10); ozljede_t C(10); zap_t C(10); zapinv_t C(10); mio1_t C(10); "
    "mio2_t C(10); porez_t C(10); prirez_t C(10); neto_t C(10); prihod_t C(10); bruto_t C(10)";
// datisp is the posting date when it is filled, isplatasa picks the settings used where an earning
// type has no account, and npsate is the mark that pripremi_place rewrites.
const char* const obr_fields =
    "sobr C(10); imeobr C(40); datobr D; datisp D; isplatasa N(2,0); npsate L";

// The payroll program's settings of the scheme tests.
const char* const settings_json = R"({
  "korkontozdravstvo_p": "ZDRO", "korkontozdravstvo_d": "ZDRT",
  "korkontoozljede_p": "OZO", "korkontoozljede_d": "OZT",
  "korkontozap_p": "ZAPO", "korkontozap_d": "ZAPT",
  "korkontozapinv_p": "INVO", "korkontozapinv_d": "INVT",
  "korkontomio1_p": "MIO1", "korkontomio2_p": "MIO2",
  "korkontoporez_p": "POR", "korkontoprirez_p": "PRIR",
  "korkontoneto_p": "NETO", "korkontoneto_d": "NETT",
  "korkontoziro": "ZIRO", "korkontoziro_t": "BRUTO", "korojeziro": "J1", "korpozziro": "P1",
  "korkontovol": "VOL", "korkontovol_t": "VOLT", "korkontosku": "SKU",
  "korkontofik": "FIK", "KORIME1": "Škola"})";

// Holds one workspace, its payroll folder and a voucher dated 31/03/2019. That date counts beyond
// the header: the list is counted back from it, and a calculation without datisp is posted on it.
// Call tables(), and settings() where wanted, before list() or take(), since the constructor
// writes no payroll table.
struct placa {
  ledger_testing::book b;
  std::string dir;
  ledger::tem h;

  explicit placa(bool network = false) : b(network) {
    dir = b.file("do1");
    // pripremi_place gets no path as an argument, so the workspace must know the folder before the
    // first list().
    b.ws().settings.korputpl = dir;
    h = b.voucher(1, 1, "", day(2019, 3, 31));
  }
  app::workspace& ws() { return b.ws(); }

  // Tables a test does not care about are made empty and not left out, because a missing one is
  // refused.
  void tables(const std::string& obr, const std::string& promet = "[]",
              const std::string& vp = "[]") {
    st::make(dir + "/promet.dbf", promet_fields, promet);
    st::make(dir + "/vp.dbf", vp_fields, vp);
    st::make(dir + "/obr.dbf", obr_fields, obr);
  }
  // Kept apart from tables() so that a test can go without korisnik.mem, which gives a message and
  // not a refusal.
  void settings(const std::string& json = settings_json) { st::mem(dir + "/korisnik.mem", json); }

  // The codes the preparation of `vrsta` offers, in its order.
  std::vector<std::string> list(const char* vrsta, ledger::priprema_placa* keep = nullptr) {
    // More than a query: the preparation also rewrites npsate in obr.dbf to suit vrsta, so the
    // last list() called decides which marks a test then finds.
    auto p = ledger::pripremi_place(ws(), vrsta, h.datumtem);
    EXPECT_TRUE(p.ok()) << p.error().describe();
    std::vector<std::string> out;
    // EXPECT lets the function run on, so it must leave before p is dereferenced. keep then stays
    // as the caller passed it.
    if (!p.ok()) return out;
    for (const auto& o : p->obracuni) out.push_back(o.sobr + "|" + o.naziv);
    // Moved last, since the rows above are read from the same object.
    if (keep) *keep = std::move(*p);
    return out;
  }

  // Runs one takeover from the start: a new preparation for the kind, the offered row with the
  // code sobr, then the postings into voucher h. As the list is made anew, a second take() sees
  // the postings of the first.
  platform::result<ledger::ishod_place> take(bool obracun, const std::string& sobr,
                                             bool lokot = false) {
    ledger::priprema_placa p;
    auto l = list(obracun ? ledger::isob_obracun : ledger::isob_isplata, &p);
    // K77 is the partner handed over with the request; in the accrual test it shows up on the
    // gross posting to 2BR alone. lokot is set in the request and h is not changed.
    ledger::umetanje_place u{h.codedok, h.brojtem, h.datumtem, lokot, "K77", {}};
    // A code that the list does not offer leaves u.red as default-made, so pass a code the
    // preparation is expected to list.
    for (const auto& o : p.obracuni)
      if (o.sobr == sobr) u.red = o;
    // The numbers run against the order of work: nadodajpl2 makes the accrual, nadodajpl1 the
    // payment that follows it.
    return obracun ? ledger::nadodajpl2(ws(), p, u) : ledger::nadodajpl1(ws(), p, u);
  }

  // "erbe|racun|soje|pozicija|duguje|potrazuje|skom|datum|naziv|napomena|sobr|isob"
  std::vector<std::string> postings() {
    std::vector<std::string> out;
    auto t = ws().tables.get("promet");
    auto lines = ledger::voucher_lines(ws(), h.codedok);
    EXPECT_TRUE(lines.ok());
    // The rows keep the order voucher_lines gives, so comparing the result checks the sequence of
    // the postings as well as their content.
    for (uint32_t n : *lines) {
      auto r = t->read(n);
      out.push_back(r->number("erbe").to_string(0) + "|" + r->text("racun") + "|" +
                    r->text("soje") + "|" + r->text("pozicija") + "|" +
                    r->number("duguje").to_string(2) + "|" + r->number("potrazuje").to_string(2) +
                    "|" + r->text("skom") + "|" + r->day("datum").to_string() + "|" +
                    r->text("naziv") + "|" + r->text("napomena") + "|" + r->text("sobr") + "|" +
                    r->text("isob"));
    }
    return out;
  }
};

// Type 1 has accounts of its own, type 2 has none and falls to the settings, and type 3 is deleted
// and must act like the unknown 77. Code 1 occurs twice: getting ZO1 and not DRUGI shows that the
// first row counts.
TEST(place, the_lookups_take_the_field_or_the_setting_of_the_kind_or_the_paying_source) {
  placa f;
  f.tables(R"([{"sobr": "S9", "datobr": "2019-03-01", "isplatasa": 9},
               {"sobr": "S11", "datobr": "2019-03-01", "isplatasa": 11},
               {"sobr": "S16", "datobr": "2019-03-01", "isplatasa": 16},
               {"sobr": "S2", "datobr": "2019-03-01", "isplatasa": 2}])",
           "[]",
           R"([{"svp": "1", "zdr_o": "ZO1", "zdr_t": "ZT1", "soje": "ABC",
                "pozknj": "123456789012", "prihod_t": "PR1", "bruto_t": "BR1", "neto_o": "NO1"},
               {"svp": "2"},
               {"svp": "1", "zdr_o": "DRUGI"},
               {"svp": "3", "zdr_o": "OBRISAN", "_deleted": true}])");
  // korkontosku_t is filled, so the empty gross account of source 11 comes from the rule for that
  // source and not from a lacking setting. korkontomio1_p is absent for the opposite case, where
  // the lack itself gives the empty account.
  f.settings(R"({"korkontozdravstvo_p": "KZP", "korkontozdravstvo_d": "KZD",
                 "korkontoneto_p": "KNP", "korkontovol": "VOL", "korkontovol_t": "VOLT",
                 "korojevol": "JV", "korpozvol": "POZVOL", "korkontosku": "SKU",
                 "korkontosku_t": "SKUT", "korojeziro": "JZ"})");
  ledger::priprema_placa p;
  (void)f.list(ledger::isob_obracun, &p);
  auto lookups = [&](const char* sobr) {
    // promet has no line here, yet the look-ups must exist: they rest on the paying source, the
    // earning types and the settings, not on pay lines.
    auto o = ledger::procitaj_obracun(f.ws(), p, sobr);
    EXPECT_TRUE(o.ok() && o->lookups);
    return *o->lookups;
  };
  // Type 2 tells the sources apart: its payment account is VOL under source 9, SKU under 11 and
  // empty under 16. Its unit is JV under 9 but JZ, from korojeziro, under 2.
  const auto s9 = lookups("S9"), s11 = lookups("S11"), s16 = lookups("S16"), s2 = lookups("S2");
  // Some rows join several look-ups with a comma or a bar to check them together. Units and
  // positions come back ten characters wide, so a lacking one is ten blanks and not an empty text:
  // ABC gains seven blanks, 123456789012 loses its last two digits.
  struct row {
    const char* name;
    std::string got, want;
  } rows[] = {
      {"the field", s9.konto_obveze(kind::zdr, "1"), "ZO1"},
      {"trailing blanks of the code do not count", s9.konto_obveze(kind::zdr, "1   "), "ZO1"},
      {"an empty field: the kind's setting", s9.konto_obveze(kind::zdr, "2"), "KZP"},
      {"an unknown earning type: the setting", s9.konto_obveze(kind::zdr, "77"), "KZP"},
      {"a deleted earning type does not count", s9.konto_obveze(kind::zdr, "3"), "KZP"},
      {"the debit side: _t, else _d", s9.konto_troska(kind::zdr, "1") + "," +
                                          s9.konto_troska(kind::zdr, "2"),
       "ZT1,KZD"},
      {"the net pay", s9.konto_obveze(kind::neto, "1") + "," + s9.konto_obveze(kind::neto, "2"),
       "NO1,KNP"},
      {"a setting the file lacks is empty", s9.konto_obveze(kind::mio1, "2"), ""},
      {"payment account: the field, then source 9's", s9.konto_prihoda("1") + "," +
                                                          s9.konto_prihoda("2"),
       "PR1,VOL"},
      {"gross pay of source 9", s9.konto_bruta("2"), "VOLT"},
      {"source 11: a payment account but no gross one", s11.konto_prihoda("2") + "," +
                                                            s11.konto_bruta("2"),
       "SKU,"},
      {"source 16 has no settings", s16.konto_prihoda("2") + "|" + s16.jedinica("2") + "|" +
                                        s16.pozicija("2"),
       "|          |          "},
      {"a unit of 3 padded to 10, a position of 12 cut to 10",
       s9.jedinica("1") + "|" + s9.pozicija("1"), "ABC       |1234567890"},
      {"the source's unit and position", s9.jedinica("2") + "|" + s9.pozicija("2") + "|" +
                                             s2.jedinica("2"),
       "JV        |POZVOL    |JZ        "},
  };
  for (const row& c : rows) EXPECT_EQ(c.got, c.want) << c.name;
}

// Counting the voucher's day, 31/03/2019, as the first, 31/03/2018 is the 366th day back, so C is
// listed and B, one day older, is not. There is no upper limit, so D from May stays; E without a
// date and G from 2017 are left out.
TEST(place, the_list_holds_the_last_366_days_newest_first_and_the_marks_follow_the_postings) {
  REQUIRE_XBASE();
  placa f;
  f.tables(R"([{"sobr": "A", "imeobr": "Plaća 2/2019", "datobr": "2019-03-15", "isplatasa": 2,
                "npsate": true},
               {"sobr": "B", "imeobr": "366 dana", "datobr": "2018-03-30", "npsate": false},
               {"sobr": "C", "imeobr": "365 dana", "datobr": "2018-03-31", "npsate": false},
               {"sobr": "D", "imeobr": "poslije", "datobr": "2019-05-01", "npsate": false},
               {"sobr": "E", "imeobr": "bez datuma", "datobr": "", "npsate": false},
               {"sobr": "F", "imeobr": "preuzet", "datobr": "2019-02-15", "npsate": false},
               {"sobr": "G", "imeobr": "drži ga plaće", "datobr": "2017-01-01", "npsate": false}])");
  // F was accrued in another voucher; a deleted posting of D does not count.
  auto other = f.b.voucher(2, 1);
  auto t = f.ws().tables.get("promet");
  // F has an accrual, A just a payment, and D an accrual that is deleted again. So F drops out of
  // the accrual list and A out of the payments' list, while D stays in both.
  for (auto [code, isob, del] : {std::tuple{"F", "ob", false}, std::tuple{"D", "ob", true},
                                 std::tuple{"A", "is", false}}) {
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codedok", other.codedok).ok());
    ASSERT_TRUE(r.set_text("sobr", code).ok());
    ASSERT_TRUE(r.set_text("isob", isob).ok());
    ASSERT_TRUE(r.set_number("duguje", ledger_testing::amount("1")).ok());
    auto n = ledger::insert_posting(f.ws(), r);
    ASSERT_TRUE(n.ok());
    // Inserted first and then removed, so that a deleted record with D's code really is in the
    // table.
    if (del) { ASSERT_TRUE(ledger::remove_posting(f.ws(), *n).ok()); }
  }
  const auto before = st::dump(f.dir + "/obr.dbf");
  {
    // The payroll program holds the table and edits G.
    testing_support::xbase_running other_program({"hold", f.dir + "/obr.dbf", "7", "2"});
    // Waiting for this line puts the hold in place before the preparation starts; without it the
    // test could pass without ever meeting a held table.
    ASSERT_EQ(other_program.first_line(), "held");
    // The preparation must succeed while G, record 7, is held. G has no accrual, so its mark is
    // false before and after.
    EXPECT_EQ(f.list(ledger::isob_obracun),
              (std::vector<std::string>{"D|01/05/2019 poslije", "A|15/03/2019 Plaća 2/2019",
                                        "C|31/03/2018 365 dana"}));
  }
  auto after = st::dump(f.dir + "/obr.dbf");
  st::only_changed(before, after, {"npsate"});
  std::string marks;
  for (const auto& l : after) marks += st::value(l, "npsate");
  // One letter per record, A to G. Calculation A came in marked and is cleared, as its posting is
  // a payment; the single T in sixth place is calculation F, accrued in the other voucher.
  EXPECT_EQ(marks, "FFFFFTF");
  // The payments' list: A is paid, F is not.
  EXPECT_EQ(f.list(ledger::isob_isplata),
            (std::vector<std::string>{"D|01/05/2019 poslije", "F|15/02/2019 preuzet",
                                      "C|31/03/2018 365 dana"}));
  marks.clear();
  for (const auto& l : st::dump(f.dir + "/obr.dbf")) marks += st::value(l, "npsate");
  // The same column now answers for payments: calculation A is marked and calculation F, marked a
  // moment ago, is cleared. The marks are rebuilt for the kind asked for, not added up.
  EXPECT_EQ(marks, "TFFFFFF");
}

// A is marked although it has no accrual posting, so a preparation that got as far as marking
// would clear it. Finding T afterwards shows that the tables are checked first.
TEST(place, a_missing_payroll_table_is_told_and_nothing_is_marked) {
  for (const char* missing : {"promet", "vp", "obr"}) {
    SCOPED_TRACE(missing);
    placa f;
    f.tables(R"([{"sobr": "A", "datobr": "2019-03-15", "npsate": true}])");
    ASSERT_TRUE(platform::default_env().remove(f.dir + "/" + missing + ".dbf").ok());
    // Called directly because list() expects success and would fail the test.
    auto p = ledger::pripremi_place(f.ws(), ledger::isob_obracun, f.h.datumtem);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error().message(),
              "Ne mogu pronaći datoteku " + f.dir + "/" + missing + ".dbf.");
    if (std::string(missing) != "obr") {
      EXPECT_EQ(st::value(st::dump(f.dir + "/obr.dbf")[0], "npsate"), "T");
    }
  }
}

// One calculation of two earning types: "10" takes every account from the
// settings (its net liability is the default one), "20" has its own net
// accounts, a gross account of class 2, a payment account and a unit.
const char* const lines_json = R"([
  {"sobr": "O1", "svp": "10", "bruto": 1000, "neto": 700, "krizniiz": 50, "dopnazdr": 165,
   "dopizmio1": 150, "dopizmio2": 50, "porez1": 60, "porez2": 20, "prirez": 10},
  {"sobr": "O1", "svp": "20", "bruto": 500, "neto": 350, "dopnazdr": 82.5,
   "dopizmio1": 75, "dopizmio2": 25, "porez1": 40, "prirez": 5},
  {"sobr": "O2", "svp": "10", "bruto": 9999, "neto": 9999},
  {"sobr": "O1", "svp": "10", "bruto": 100, "neto": 70, "dopnazdr": 16.5,
   "dopizmio1": 15, "dopizmio2": 5, "porez1": 8, "prirez": 2}])";
// An account given here goes before the setting. Type 10 names nothing, so its unit J1 and
// position P1 come from the settings of source 2; type 20 has its own unit J2 but no pozknj, and
// so takes P1 too.
const char* const types_json = R"([
  {"svp": "10"},
  {"svp": "20", "soje": "J2", "neto_o": "NET2", "neto_t": "NT2", "bruto_t": "2BR",
   "prihod_t": "PRH2"}])";
// O1 is posted on its datisp, 10/03/2019; O9 has none and falls back on the voucher's date. datobr
// serves the list and the text of the postings instead.
const char* const calcs_json = R"([
  {"sobr": "O1", "imeobr": "Plaća 3/2019", "datobr": "2019-03-15", "datisp": "2019-03-10",
   "isplatasa": 2},
  {"sobr": "O9", "imeobr": "Volonteri", "datobr": "2019-03-16", "datisp": "", "isplatasa": 9}])";

TEST(place, the_accrual_and_the_payment_of_one_calculation) {
  placa f;
  f.tables(calcs_json, lines_json, types_json);
  f.settings();
  EXPECT_EQ(f.list(ledger::isob_obracun),
            (std::vector<std::string>{"O9|16/03/2019 Volonteri", "O1|15/03/2019 Plaća 3/2019"}));
  auto r = f.take(true, "O1");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_TRUE(r->poruke.empty());
  // Starts with a bar because the partner stands right before it: an empty partner gives two bars
  // in a row, and K77 fits between them.
  const std::string tail = "|10.03.2019|1|15/03/2019 Plaća 3/2019|O1|ob";
  // The settings also name accounts such as OZO, ZAPO and INVO, but the pay lines have no amounts
  // for them, and a zero sum gives no posting.
  std::vector<std::string> want = {
      "1|ZDRT|J1|P1|181.50|0.00|" + tail, "2|ZDRT|J2|P1|82.50|0.00|" + tail,
      "3|ZDRO|J1|P1|0.00|181.50|" + tail, "4|ZDRO|J2|P1|0.00|82.50|" + tail,
      "5|MIO1|J1|P1|0.00|165.00|" + tail, "6|MIO1|J2|P1|0.00|75.00|" + tail,
      "7|MIO2|J1|P1|0.00|55.00|" + tail,  "8|MIO2|J2|P1|0.00|25.00|" + tail,
      "9|POR|J1|P1|0.00|88.00|" + tail,   "10|POR|J2|P1|0.00|40.00|" + tail,
      "11|PRIR|J1|P1|0.00|12.00|" + tail, "12|PRIR|J2|P1|0.00|5.00|" + tail,
      // The gross pay: the class-2 account carries the grid's partner.
      "13|2BR|J2|P1|500.00|0.00|K77" + tail, "14|BRUTO|J1|P1|1100.00|0.00|" + tail,
      // The own net account has its counter-posting, the default one none.
      "15|NET2|J2|P1|0.00|350.00|" + tail, "16|NT2|J2|P1|350.00|0.00|" + tail,
      "17|NETO|J1|P1|0.00|720.00|" + tail};
  EXPECT_EQ(f.postings(), want);
  const std::string log = testing_support::todays_log(f.b.data());
  EXPECT_NE(log.find("UMETNI PLAĆE-OBRAČUN"), std::string::npos);
  EXPECT_EQ(log.find(" 2BR "), std::string::npos) << "the gross pay is not logged";
  EXPECT_NE(log.find(" NETO J1  10.03.2019 15/03/2019 Plaća 3/2019 720.00 P1 17 1 O1"),
            std::string::npos)
      << log;

  // Accrued: out of the accrual list, still in the payments' list.
  EXPECT_EQ(f.list(ledger::isob_obracun), std::vector<std::string>{"O9|16/03/2019 Volonteri"});
  EXPECT_EQ(f.list(ledger::isob_isplata),
            (std::vector<std::string>{"O9|16/03/2019 Volonteri", "O1|15/03/2019 Plaća 3/2019"}));

  // The payment goes into the same voucher, so its running numbers go on at 18.
  r = f.take(false, "O1");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  const std::string is = "|10.03.2019|1|15/03/2019 Plaća 3/2019|O1|is";
  // For J1 the debits are 181.50 + 165 + 55 + 88 + 12 + 720 = 1221.50, and krizniiz of 50 brings
  // the credit on ZIRO to 1271.50. J2 has no krizniiz, so 577.50 is just the sum of its debits.
  // FIK carries 577.50 + 1271.50 = 1849 on both sides and so shifts no balance.
  std::vector<std::string> paid = {
      "18|ZDRO|J1|P1|181.50|0.00|" + is, "19|ZDRO|J2|P1|82.50|0.00|" + is,
      "20|MIO1|J1|P1|165.00|0.00|" + is, "21|MIO1|J2|P1|75.00|0.00|" + is,
      "22|MIO2|J1|P1|55.00|0.00|" + is,  "23|MIO2|J2|P1|25.00|0.00|" + is,
      "24|POR|J1|P1|88.00|0.00|" + is,   "25|POR|J2|P1|40.00|0.00|" + is,
      "26|PRIR|J1|P1|12.00|0.00|" + is,  "27|PRIR|J2|P1|5.00|0.00|" + is,
      "28|NET2|J2|P1|350.00|0.00|" + is, "29|NETO|J1|P1|720.00|0.00|" + is,
      // The full net pay is paid: the credits exceed the debits by krizniiz.
      "30|PRH2|J2|P1|0.00|577.50|" + is, "31|ZIRO|J1|P1|0.00|1271.50|" + is,
      "32|FIK|||1849.00|1849.00|" + is};
  // want still holds the 17 lines of the accrual: the payment must add to them and leave them as
  // they were.
  for (const auto& l : paid) want.push_back(l);
  EXPECT_EQ(f.postings(), want);
  EXPECT_NE(testing_support::todays_log(f.b.data())
                .find("UMETNI PLAĆE-ISPLATE " ),
            std::string::npos);
  // The two kinds are tracked apart, and only now is O1 gone from both lists. O9 has no postings
  // and stays.
  EXPECT_EQ(f.list(ledger::isob_isplata), std::vector<std::string>{"O9|16/03/2019 Volonteri"});
  EXPECT_EQ(f.list(ledger::isob_obracun), std::vector<std::string>{"O9|16/03/2019 Volonteri"});
}

TEST(place, network_mode_repeats_every_posting_with_its_code_and_order_key) {
  placa f(true);
  f.tables(calcs_json, lines_json, types_json);
  f.settings();
  for (bool obracun : {true, false}) {
    auto r = f.take(obracun, "O1");
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->poruke.empty());
  }
  // The accrual's 17 postings and the payment's 15, net counter-postings
  // and the memo line included.
  EXPECT_EQ(f.b.expect_in_shared(f.h.codedok), 32u);
}

// The gross posting does not use bruto here: 150 + 50 = 200 goes to VOLT and the 1000 appears
// nowhere. The net of 0 gives no posting.
TEST(place, paying_source_9_accrues_the_pension_contributions_as_gross_on_the_vouchers_date) {
  placa f;
  f.tables(calcs_json, R"([{"sobr": "O9", "svp": "10", "bruto": 1000, "neto": 0,
                            "dopizmio1": 150, "dopizmio2": 50}])",
           types_json);
  f.settings();
  auto r = f.take(true, "O9");
  ASSERT_TRUE(r.ok()) << r.error().describe();
  const std::string tail = "|31.03.2019|1|16/03/2019 Volonteri|O9|ob";
  // Source 9 has no unit or position settings here.
  EXPECT_EQ(f.postings(), (std::vector<std::string>{"1|MIO1|||0.00|150.00|" + tail,
                                                    "2|MIO2|||0.00|50.00|" + tail,
                                                    "3|VOLT|||200.00|0.00|" + tail}));
}

TEST(place, nothing_is_written_without_an_account_settings_file_or_on_a_locked_voucher) {
  {
    SCOPED_TRACE("an accrual kind without an account");
    placa f;
    f.tables(calcs_json, lines_json, types_json);
    // Just the credit account for dopnazdr is set. Type 10 has no accounts of its own, so its
    // debit side finds none, and the message names that type and side.
    f.settings(R"({"korkontozdravstvo_p": "ZDRO"})");
    auto r = f.take(true, "O1");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), platform::error_kind::invalid_input);
    EXPECT_NE(r.error().message().find("Vrsta primanja 10 nema konta za zdravstvo.trošak"),
              std::string::npos)
        << r.error().message();
    EXPECT_TRUE(f.postings().empty());
  }
  {
    SCOPED_TRACE("a payment group without an account");
    placa f;
    f.tables(calcs_json, lines_json, types_json);
    // The other groups of this payment have their accounts and only the bank side lacks one. The
    // voucher staying empty shows that nothing is written until the accounts of the whole takeover
    // are known.
    std::string s = settings_json;
    // 22 is the length in bytes of the searched text, quotes included. The quote that ends the key
    // keeps korkontoziro_t from matching. If the text were not found, replace would throw
    // out_of_range.
    s.replace(s.find("\"korkontoziro\": \"ZIRO\""), 22, "\"korkontoziro\": \"\"");
    f.settings(s);
    auto r = f.take(false, "O1");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message().find("Vrsta primanja 10 nema konta za isplata"),
              std::string::npos)
        << r.error().message();
    EXPECT_TRUE(f.postings().empty());
  }
  {
    SCOPED_TRACE("no settings file");
    placa f;
    f.tables(calcs_json, lines_json, types_json);
    auto r = f.take(true, "O1");
    // A lacking settings file is no error: the result is ok and poruke holds the reason. A caller
    // that looks at ok() alone would take this for a finished accrual.
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->poruke.size(), 1u);
    EXPECT_NE(r->poruke[0].find("korisnik.mem"), std::string::npos);
    // An empty voucher keeps its one blank line.
    EXPECT_EQ(f.postings(), std::vector<std::string>{"0||||0.00|0.00||||||"});
  }
  for (bool obracun : {true, false}) {
    SCOPED_TRACE("a locked voucher");
    placa f;
    f.tables(calcs_json, lines_json, types_json);
    f.settings();
    // The lock is refused by the takeover itself; the preparation inside take() still succeeds.
    auto r = f.take(obracun, "O1", true);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), platform::error_kind::locked);
    EXPECT_EQ(r.error().message(), "Temeljnica je zaključana");
    EXPECT_TRUE(f.postings().empty());
  }
}

}  // namespace

namespace {

TEST(place, a_field_the_payroll_wrote_wrongly_refuses_the_calculation) {
  // from must occur once in the table and to must have the same length, so that the record layout
  // holds and a single value goes wrong. 82.50 is dopnazdr of the second pay line; 20190230 has
  // the form of a date, but February has no 30th day.
  struct row {
    const char* name;
    const char* table;
    const char* from;
    const char* to;
    const char* said;
  } rows[] = {
      {"an amount with a letter", "promet.dbf", "82.50", "8Z.50",
       "Polje dopnazdr (zapis 2) tablice promet.dbf: „8Z.50“ nije ispravan broj."},
      {"a payment day that does not exist", "obr.dbf", "20190310", "20190230",
       "Polje datisp (zapis 1) tablice obr.dbf: „20190230“ nije ispravan datum."},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    placa f;
    f.tables(calcs_json, lines_json, types_json);
    f.settings();
    const std::string path = f.dir + "/" + c.table;
    auto bytes = platform::default_env().read_file(path);
    ASSERT_TRUE(bytes.ok());
    const size_t at = bytes->find(c.from);
    ASSERT_NE(at, std::string::npos);
    // With a second match another field might be spoiled, and the field and record named in the
    // expected message would no longer hold.
    ASSERT_EQ(bytes->find(c.from, at + 1), std::string::npos);
    bytes->replace(at, std::string(c.from).size(), c.to);
    ASSERT_TRUE(platform::default_env().write_file_atomic(path, *bytes).ok());
    // Taken after the damage and before both runs, so neither the preparation inside take() nor
    // the takeover may change a byte in the tables of these three folders.
    const auto before = testing_support::table_bytes({f.b.data(), f.b.program(), f.dir});
    for (bool obracun : {true, false}) {
      auto r = f.take(obracun, "O1");
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), platform::error_kind::invalid_input);
      EXPECT_EQ(r.error().message(),
                std::string("Obračun O1 nije ispravno zapisan: ") + c.said + " Ništa nije upisano.");
      EXPECT_TRUE(f.postings().empty());
    }
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both sets of bytes on a failure.
    EXPECT_TRUE(testing_support::table_bytes({f.b.data(), f.b.program(), f.dir}) == before);
  }
}

}  // namespace
