// The voucher from the cash-box program, over receipts and payments tables
// written by Debian's python3-dbf as that program writes them; the marks
// are read back by python3-dbf and by the second dBase engine.
#include <gtest/gtest.h>

#include <functional>

#include "data/dataset.h"
#include "invoices/journal/noviizbl.h"
#include "ledger/novi.h"
#include "ledger/promet.h"
#include "platform/dbf/table.h"
#include "support/cash_box_tables.h"
#include "support/dataset_fixture.h"
#include "support/run.h"
#include "support/xbase.h"

namespace {

namespace dbf = platform::dbf;

using platform::default_env;
using testing_support::cash_box_marks;
using testing_support::write_cash_box;

// "rb|racun|imerac|duguje|potrazuje|soje|pozicija|skom|komitent|naziv|datum|codebl|napomena".
std::vector<std::string> postings(app::workspace& ws, const std::string& codedok) {
  // A voucher that cannot be read gives an empty list, just as a voucher without postings does;
  // the EXPECT is what tells the two apart in cases that want no postings.
  auto v = ledger::read_voucher(ws, codedok);
  EXPECT_TRUE(v.ok());
  std::vector<std::string> out;
  if (!v.ok()) return out;
  for (const ledger::promet& p : *v) {
    // `erbe` is not part of the text built below, so it is checked here: it has to be zero on each
    // posting.
    EXPECT_TRUE(p.erbe.is_zero());
    // Amounts are always written with two decimals and an empty field leaves its bars side by
    // side: rb 1000 on account 63611 without a name and without a debit starts
    // "1000|63611||0.00|".
    out.push_back(std::to_string(p.rb) + "|" + p.racun + "|" + p.imerac + "|" +
                  p.duguje.to_string(2) + "|" + p.potrazuje.to_string(2) + "|" + p.soje + "|" +
                  p.pozicija + "|" + p.skom + "|" + p.komitent + "|" + p.naziv + "|" +
                  p.datum.to_string() + "|" + p.codebl + "|" + p.napomena);
  }
  return out;
}

// The table is opened anew by its path under `korputbaze`, not through the workspace. The number
// means something only against another one taken before the run, since a table that does not open
// counts as 0.
size_t headers(app::workspace& ws) {
  auto t = dbf::table::open(default_env(), data::table_path(default_env(), ws.settings.korputbaze,
                                                            "tem"));
  return t.ok() ? (*t)->count() : 0;
}

// `made` is an error for a refusal, and a success with an empty optional when the run took no
// document. `codedok` comes from the prepared voucher, so the postings can be looked up in that
// case too.
struct run_result {
  platform::result<std::optional<ledger::tem>> made = std::optional<ledger::tem>();
  std::string codedok;
};

// The order matters: `noviizbl` prepares the voucher, then the number is set over whatever the
// preparation left there, and only then does `oknovitembl` write. A test that runs twice on one
// dataset passes a different number the second time.
run_result run_box(app::workspace& ws, int box, int64_t number = 7) {
  auto m = ledger::novi(ws);
  EXPECT_TRUE(m.ok());
  invoices::noviizbl(*m);
  m->brojtem = number;
  std::vector<std::string> poruke;
  run_result r;
  r.made = invoices::oknovitembl(ws, *m, box, poruke);
  r.codedok = m->codedok;
  // Holds for refused runs as well: the refusal is reported in `made`, not in the list of
  // messages.
  EXPECT_TRUE(poruke.empty());
  return r;
}

// The last element of a document, after its lines: partner and note. It is spliced into the raw
// strings below; documents written without it want empty partner and note fields.
const char* const P = R"({"skom": "77", "komitent": "Ćiro d.o.o.", "napomena": "gorivo"})";

TEST(noviizbl, cases) {
  // Each case is the two input tables, the postings wanted in voucher order, and the marks wanted
  // in the order the documents were written, which can differ: receipts U5 and U3 are posted as
  // U3, U5 but their marks are read as U5, U3.
  struct row {
    const char* name;
    int box;
    // Null when the default settings will do. It is called after the defaults are set, so what it
    // assigns wins.
    std::function<void(settings::record&, app::periods&)> set;
    // JSON lists of documents: code, number, date, already posted or not, lines, then optionally
    // the partner object. A line is unit, debit account, credit account, amount and optionally
    // position, so ["A", "", "63611", 100, "P1"] credits 63611 with 100.
    std::string kur, kir;
    std::vector<std::string> want;
    std::vector<std::string> kur_marks, kir_marks;  // "code|T" or "code|F"
  } rows[] = {
      {"a receipt with only a credit account: the cash is debited",
       1, nullptr,
       std::string(R"([["U1", 17, "2019-03-02", false, [["A", "", "63611", 100, "P1"]], )") + P +
           "]]",
       "[]",
       {"1000|63611||0.00|100.00|A|P1|77|Ćiro d.o.o.|BL.upl.17|02.03.2019|U1|gorivo",
        "1001|11311||100.00|0.00||||||02.03.2019|U1|promet"},
       {"U1|T"}, {}},
      {"a payment line with both accounts: both sides and both on the cash posting",
       1, nullptr, "[]",
       R"([["I1", 4, "2019-03-02", false, [["A", "42211", "22111", 50]]]])",
       {"1000|42211||50.00|0.00|A||||BL.isp.4|02.03.2019|I1|",
        "1001|22111||0.00|50.00|A||||BL.isp.4|02.03.2019|I1|",
        "1002|11311||50.00|50.00||||||02.03.2019|I1|promet"},
       {}, {"I1|T"}},
      {"a line without an account or without an amount gives nothing; a zero day no cash posting",
       1, nullptr,
       R"([["U1", 1, "2019-03-02", false, [["A", "", "", 100], ["A", "42211", "63611", 0]]]])",
       "[]", {}, {"U1|T"}, {}},
      {"receipts 5 and 3 and payment 1: receipt 3 first, the cash posting names the payment",
       1, nullptr,
       R"([["U5", 5, "2019-03-02", false, [["", "", "63611", 5]]],
           ["U3", 3, "2019-03-02", false, [["", "", "63611", 3]]]])",
       R"([["I1", 1, "2019-03-02", false, [["", "42211", "", 1]]]])",
       {"1000|63611||0.00|3.00|||||BL.upl.3|02.03.2019|U3|",
        "1001|63611||0.00|5.00|||||BL.upl.5|02.03.2019|U5|",
        "1002|42211||1.00|0.00|||||BL.isp.1|02.03.2019|I1|",
        "1003|11311||8.00|1.00||||||02.03.2019|I1|promet"},
       {"U5|T", "U3|T"}, {"I1|T"}},
      {"two days in one voucher, numbered on from 1000; posted and undated documents stay",
       1, nullptr,
       R"([["U2", 2, "2019-03-04", false, [["", "", "63611", 2]]],
           ["U1", 1, "2019-03-03", false, [["", "", "63611", 1]]],
           ["U9", 9, "2019-03-03", true, [["", "", "63611", 9]]],
           ["U0", 10, "", false, [["", "", "63611", 9]]]])",
       "[]",
       {"1000|63611||0.00|1.00|||||BL.upl.1|03.03.2019|U1|",
        "1001|11311||1.00|0.00||||||03.03.2019|U1|promet",
        "1002|63611||0.00|2.00|||||BL.upl.2|04.03.2019|U2|",
        "1003|11311||2.00|0.00||||||04.03.2019|U2|promet"},
       {"U2|T", "U1|T", "U9|T", "U0|F"}, {}},
      {"without \"sve neproknjiženo\" a document after the period is left",
       1,
       [](settings::record& s, app::periods& p) {
         // With the setting off the period decides, and its last day belongs to it: U1 of 31 March
         // is posted, U2 of 1 April keeps its F.
         s.korsveneproknj = false;
         p.datod = *platform::date::from_ymd(2019, 3, 1);
         p.datdo = *platform::date::from_ymd(2019, 3, 31);
       },
       R"([["U1", 1, "2019-03-31", false, [["", "", "63611", 1]]],
           ["U2", 2, "2019-04-01", false, [["", "", "63611", 2]]]])",
       "[]",
       {"1000|63611||0.00|1.00|||||BL.upl.1|31.03.2019|U1|",
        "1001|11311||1.00|0.00||||||31.03.2019|U1|promet"},
       {"U1|T", "U2|F"}, {}},
      {"cash box 1: last year's date on 1 January, no partner off classes 1 and 2 with kork2",
       1, [](settings::record& s, app::periods&) { s.kork2 = true; },
       std::string(R"([["U1", 1, "2018-12-30", false, [["", "22111", "42211", 10]], )") + P +
           "]]",
       "[]",
       {"1000|22111||10.00|0.00|||77|Ćiro d.o.o.|BL.upl.1|01.01.2019|U1|gorivo",
        "1001|42211||0.00|10.00|||||BL.upl.1|01.01.2019|U1|gorivo",
        "1002|11311||10.00|10.00||||||01.01.2019|U1|promet"},
       {"U1|T"}, {}},
      {"cash box 2 keeps the date and the partner, its own cash account",
       2,
       [](settings::record& s, app::periods&) {
         // Both settings act on cash box 1 in the cases around this one, and are switched on here
         // to show that box 2 ignores them: 42211 keeps its partner, and the cash posting stays a
         // single one without a unit although the line names unit A.
         s.kork2 = true;
         s.korprometjedpoz = true;
       },
       std::string(R"([["U1", 1, "2018-12-30", false, [["A", "22111", "42211", 10]], )") + P +
           "]]",
       "[]",
       {"1000|22111||10.00|0.00|A||77|Ćiro d.o.o.|BL.upl.1|30.12.2018|U1|gorivo",
        "1001|42211||0.00|10.00|A||77|Ćiro d.o.o.|BL.upl.1|30.12.2018|U1|gorivo",
        "1002|11312||10.00|10.00||||||30.12.2018|U1|promet"},
       {"U1|T"}, {}},
      {"units A and B split the cash posting, A first, each of the day's own postings",
       1, [](settings::record& s, app::periods&) { s.korprometjedpoz = true; },
       R"([["U1", 1, "2019-03-02", false, [["B", "", "63611", 7], ["A", "", "63611", 3]]],
           ["U2", 2, "2019-03-03", false, [["A", "", "63611", 1]]]])",
       R"([["I1", 1, "2019-03-02", false, [["A", "42211", "", 2]]]])",
       {"1000|63611||0.00|7.00|B||||BL.upl.1|02.03.2019|U1|",
        "1001|63611||0.00|3.00|A||||BL.upl.1|02.03.2019|U1|",
        "1002|42211||2.00|0.00|A||||BL.isp.1|02.03.2019|I1|",
        "1003|11311|Blagajna|3.00|2.00|A|||||02.03.2019||promet",
        "1004|11311|Blagajna|7.00|0.00|B|||||02.03.2019||promet",
        "1005|63611||0.00|1.00|A||||BL.upl.2|03.03.2019|U2|",
        "1006|11311|Blagajna|1.00|0.00|A|||||03.03.2019||promet"},
       {"U1|T", "U2|T"}, {"I1|T"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    // A new dataset for each case, so the voucher number 7 is free again and no marks are carried
    // over.
    testing_support::dataset_fixture set;
    auto& ws = *set.ws;
    ws.settings.korgodina = "2019";
    // The two cash accounts differ so that a posting on 11312 proves that box 2 used its own
    // setting.
    ws.settings.korracblagajna = "11311";
    ws.settings.korracblagajna1 = "11312";
    ws.settings.kork2 = false;
    // Box 2 has its own folder and its own path setting; only the path of the box under test is
    // pointed at the tables written here.
    const std::string bl = set.dir.file(c.box == 2 ? "bl1" : "bl");
    (c.box == 2 ? ws.settings.korputbl1 : ws.settings.korputbl) = bl;
    if (c.set) c.set(ws.settings, ws.period);
    write_cash_box(bl, "kur", c.kur);
    write_cash_box(bl, "kir", c.kir);
    // The first letter of the name picks the case about units, the one that wants "Blagajna" in
    // its postings. Renaming that case drops this record and breaks it; a new case starting with
    // "u" gets the record too.
    if (c.name[0] == 'u') {
      // The cash account's name on the unit cash postings.
      auto kpl = dbf::table::open(default_env(), data::table_path(default_env(), set.dir.path(),
                                                                  "kpl"));
      ASSERT_TRUE(kpl.ok());
      auto rec = (*kpl)->blank();
      ASSERT_TRUE(rec.set_text("racun", "11311").ok());
      ASSERT_TRUE(rec.set_text("imerac", "Blagajna").ok());
      ASSERT_TRUE((*kpl)->append(rec).ok());
    }
    // Taken right before the run, because only the difference is checked.
    const size_t before = headers(ws);
    auto r = run_box(ws, c.box);
    ASSERT_TRUE(r.made.ok()) << r.made.error().describe();
    // One header is added even if the voucher has no postings, as in the case of lines without an
    // account or an amount.
    EXPECT_EQ(headers(ws), before + 1);
    // A header is returned once a document has been taken, whether or not it gave postings: U1
    // with its two unusable lines still counts.
    EXPECT_EQ(r.made->has_value(), !c.kur_marks.empty() || !c.kir_marks.empty());
    EXPECT_EQ(postings(ws, r.codedok), c.want);
    // The voucher's code is known only after the run, so it is added to the wanted marks here:
    // "U1|T" becomes "U1|T|" plus the code, "U2|F" becomes "U2|F|". U9 was posted before the run,
    // so its code stays empty.
    auto want_marks = [&](const std::vector<std::string>& w) {
      std::vector<std::string> out;
      for (const std::string& m : w) out.push_back(m + "|" + (m.ends_with("T") && m != "U9|T" ? r.codedok : ""));
      return out;
    };
    EXPECT_EQ(cash_box_marks(bl, "kur"), want_marks(c.kur_marks));
    EXPECT_EQ(cash_box_marks(bl, "kir"), want_marks(c.kir_marks));
  }
}

TEST(noviizbl, the_marks_read_the_same_in_the_second_engine_and_a_later_run_takes_nothing) {
  REQUIRE_XBASE();
  testing_support::dataset_fixture set;
  auto& ws = *set.ws;
  ws.settings.korgodina = "2019";
  const std::string bl = set.dir.file("bl");
  // Blanks around the path: the tables must be found all the same, and the run leaves the setting
  // trimmed, as checked below.
  ws.settings.korputbl = "  " + bl + "  ";
  write_cash_box(bl, "kur", R"([["U1", 1, "2019-03-02", false, [["", "", "63611", 1]]],
                             ["U2", 2, "2019-03-02", true, [["", "", "63611", 2]]]])");
  write_cash_box(bl, "kir", R"([["I1", 1, "2019-03-02", false, [["", "42211", "", 1]]]])");
  auto r = run_box(ws, 1);
  ASSERT_TRUE(r.made.ok() && *r.made);
  EXPECT_EQ(ws.settings.korputbl, bl);
  auto dump = testing_support::xbase({"dump", bl + "/kur.dbf"});
  ASSERT_EQ(dump.code, 0) << dump.out;
  auto l = testing_support::lines(dump.out);
  ASSERT_GE(l.size(), 2u);
  // The first record is U1, marked by this run with the voucher's code. The second is U2, written
  // as already posted: it keeps its T and gets no code, which shows that the run passed it by.
  EXPECT_NE(l[0].find("|KNJIZENO=T|CODEDOK=" + r.codedok + "|"), std::string::npos) << l[0];
  EXPECT_NE(l[1].find("|KNJIZENO=T|CODEDOK=|"), std::string::npos) << l[1];
  // Nothing but the two marks changed: the rest of the record as written.
  EXPECT_NE(l[0].find("|RACUNP1=63611|IZNOS1=1.00|"), std::string::npos) << l[0];
  dump = testing_support::xbase({"dump", bl + "/kir.dbf"});
  ASSERT_EQ(dump.code, 0) << dump.out;
  EXPECT_NE(dump.out.find("|KNJIZENO=T|CODEDOK=" + r.codedok + "|"), std::string::npos);

  // By now every document is marked posted, so the second run succeeds with nothing to take.
  auto again = run_box(ws, 1, 8);
  ASSERT_TRUE(again.made.ok());
  EXPECT_FALSE(*again.made);  // an empty voucher: the posting grid does not open
  EXPECT_TRUE(postings(ws, again.codedok).empty());
}

// Each case spoils one condition and then wants an error, an unchanged number of headers and
// receipt U1 still unmarked.
TEST(noviizbl, refusals_write_nothing) {
  struct row {
    const char* name;
    int box;
    bool kir;  // the payments table exists
    std::function<void(settings::record&)> set;
    // Looked for anywhere in the error's description, so a file name or a setting's name is
    // enough.
    std::string message;
  } rows[] = {
      {"no payments table", 1, false, nullptr, "kir.dbf"},
      {"an empty cash account", 1, true, [](settings::record& s) { s.korracblagajna = " "; },
       "korracblagajna"},
      {"cash box 2's empty cash account", 2, true,
       [](settings::record& s) { s.korracblagajna1 = ""; }, "korracblagajna1"},
      {"cash box 2 with a number the list shows", 2, true, nullptr, "Broj već postoji."},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    testing_support::dataset_fixture set;
    auto& ws = *set.ws;
    ws.settings.korgodina = "2019";
    const std::string bl = set.dir.file("bl");
    ws.settings.korputbl = bl;
    // Both boxes read the same folder, so one pair of tables serves whichever box the case runs.
    ws.settings.korputbl1 = bl;
    if (c.set) c.set(ws.settings);
    write_cash_box(bl, "kur", R"([["U1", 1, "2019-03-02", false, [["", "", "63611", 1]]]])");
    if (c.kir) write_cash_box(bl, "kir", "[]");
    int64_t number = 7;
    // This message also selects the preparation: a voucher numbered 7 is written first, so that
    // the run with 7 collides with it. The text has to stay equal to the one in the case. The
    // headers are counted afterwards, so this voucher is not taken for one the refused run wrote.
    if (c.message == "Broj već postoji.") {
      auto m = ledger::novi(ws);
      ASSERT_TRUE(m.ok());
      m->brojtem = 7;
      ASSERT_TRUE(ledger::oknovitem(ws, *m).ok());
    }
    const size_t before = headers(ws);
    auto r = run_box(ws, c.box, number);
    ASSERT_FALSE(r.made.ok());
    EXPECT_NE(r.made.error().describe().find(c.message), std::string::npos)
        << r.made.error().describe();
    EXPECT_EQ(headers(ws), before);
    EXPECT_EQ(cash_box_marks(bl, "kur"), (std::vector<std::string>{"U1|F|"}));
  }
}

TEST(noviizbl, a_long_payment_note_is_cut_to_240_characters) {
  testing_support::dataset_fixture set;
  auto& ws = *set.ws;
  ws.settings.korgodina = "2019";
  const std::string bl = set.dir.file("bl");
  ws.settings.korputbl = bl;
  // 254 equal letters, 14 over the limit: the comparison below tells how many characters are kept,
  // not which end they come from.
  const std::string note(254, 'n');
  write_cash_box(bl, "kur", "[]");
  write_cash_box(
      bl, "kir",
      R"([["I1", 1, "2019-03-02", false, [["", "42211", "", 1]], {"napomena": ")" + note + "\"}]]");
  auto r = run_box(ws, 1);
  ASSERT_TRUE(r.made.ok() && *r.made);
  auto v = ledger::read_voucher(ws, r.codedok);
  ASSERT_TRUE(v.ok());
  // The payment line's posting, then the cash posting; the note is checked on the first.
  ASSERT_EQ(v->size(), 2u);
  EXPECT_EQ((*v)[0].napomena, note.substr(0, 240));
}

}  // namespace
