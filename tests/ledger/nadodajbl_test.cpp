// "nadodaj blagajnu" over cash-desk tables written by Debian's python3-dbf:
// the postings taken into the open voucher, and the marks read back by
// python3-dbf with every other field as it was.
#include "ledger/nadodajbl.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "ledger/promet.h"
#include "sibling_fixture.h"
#include "support/log_reading.h"
#include "support/table_bytes.h"
#include "support/xbase.h"

namespace {

using ledger_testing::day;
namespace st = sibling_testing;

// One line of a cash document: unit, debit account, credit account, amount and position. An
// account left empty gives no posting on that side. The pointers must not be null, because doc()
// appends them to a string.
struct ln {
  const char* soje;
  const char* d;
  const char* p;
  double iznos;
  const char* poz = "";
};

// One document of "kur" or "kir" as a JSON object.
std::string doc(const std::string& kind, const char* code, int broj, const char* datum, bool knj,
                const std::vector<ln>& lines, const std::string& extra = "") {
  // The field names follow the kind except for the date: "kur" gives codekur, brojkur and
  // datumufa, while "kir" gives codekir, brojkir and datumifa.
  std::string s = "{\"code" + kind + "\": \"" + code + "\", \"broj" + kind +
                  "\": " + std::to_string(broj) + ", \"datum" + (kind == "kur" ? "ufa" : "ifa") +
                  "\": \"" + datum + "\", \"knjizeno\": " + (knj ? "true" : "false");
  // Lines are numbered from 1, but the first unit field carries no number: soje, soje2, soje3
  // stand beside racund1, racund2, racund3. Values are not escaped, so a quote or backslash in
  // test data would break the JSON.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    s += std::string(", \"") + (i == 0 ? "soje" : "soje" + k) + "\": \"" + lines[i].soje +
         "\", \"racund" + k + "\": \"" + lines[i].d + "\", \"racunp" + k + "\": \"" + lines[i].p +
         "\", \"iznos" + k + "\": " + std::to_string(lines[i].iznos) + ", \"poz" + k + "\": \"" +
         lines[i].poz + "\"";
  }
  // `extra` lands inside the object after the last field, so it has to begin with a comma.
  return s + extra + "}";
}
std::string list(const std::vector<std::string>& docs) {
  std::string s = "[";
  // Only the first document finds the string one character long, so no comma goes in front of it.
  // Without documents the result is "[]".
  for (const auto& d : docs) s += (s.size() > 1 ? ", " : "") + d;
  return s + "]";
}
// A pay-in. With `knj` true the record starts out marked as posted, whether or not a posting
// stands behind the mark.
std::string kur(const char* code, int broj, const char* datum, const std::vector<ln>& lines,
                bool knj = false, const std::string& extra = "") {
  return doc("kur", code, broj, datum, knj, lines, extra);
}
// A pay-out, built like a pay-in but with the field names of "kir".
std::string kir(const char* code, int broj, const char* datum, const std::vector<ln>& lines,
                bool knj = false, const std::string& extra = "") {
  return doc("kir", code, broj, datum, knj, lines, extra);
}

// Joins a book that has one open voucher with the folder of a cash desk. A test first adjusts
// settings or adds postings, then writes the documents with tables(), calls run(), and finally
// compares postings() from the ledger with marks() from the cash desk's files.
struct blagajna {
  ledger_testing::book b;
  // Number of the cash desk, 1 or 2. It selects the folder setting here and is handed on to the
  // takeover by run().
  int box;
  std::string dir;
  ledger::tem h;

  explicit blagajna(int which = 1, bool network = false) : b(network), box(which) {
    auto& s = b.ws().settings;
    s.korgodina = "2019";
    // The two desks get different cash accounts, so a takeover that used the wrong one would show
    // 11311 where 11312 is expected.
    s.korracblagajna = "11311";
    s.korracblagajna1 = "11312";
    dir = b.file(box == 2 ? "bl1" : "bl");
    (box == 2 ? s.korputbl1 : s.korputbl) = dir;
    h = b.voucher(1, 1);
  }
  app::workspace& ws() { return b.ws(); }

  // Writes both tables, because a takeover without one of them posts nothing. Records are stored
  // in the order given, which a test may choose to differ from the order of the document numbers.
  void tables(const std::vector<std::string>& uplate, const std::vector<std::string>& isplate) {
    st::make(dir + "/kur.dbf", st::blagajna_fields("kur"), list(uplate));
    st::make(dir + "/kir.dbf", st::blagajna_fields("kir"), list(isplate));
  }

  // The default period is March 2019, so documents of 28 February and 1 April lie just outside it
  // on either side. `lokot` passes the voucher as locked.
  platform::result<ledger::ishod_blagajne> run(platform::date od = day(2019, 3, 1),
                                               platform::date doo = day(2019, 3, 31),
                                               bool lokot = false) {
    ledger::nadodaj_blagajnu u;
    u.blagajna = box;
    u.codedok = h.codedok;
    u.brojtem = h.brojtem;
    u.imetem = "blagajna";
    u.lokot = lokot;
    u.od = od;
    u.do_ = doo;
    return ledger::nadodajbl(ws(), u);
  }

  // "erbe|racun|imerac|duguje|potrazuje|soje|pozicija|skom|komitent|naziv|datum|codebl|napomena"
  std::vector<std::string> postings() {
    auto v = ledger::read_voucher(ws(), h.codedok);
    EXPECT_TRUE(v.ok());
    std::vector<std::string> out;
    // The failed expectation above does not end the function, so it returns here before reading a
    // voucher that is not there.
    if (!v.ok()) return out;
    for (const ledger::promet& p : *v) {
      // Checked here and not in the text, since it has to be 0 for each posting of the voucher.
      EXPECT_EQ(p.rb, 0);
      out.push_back(p.erbe.to_string(0) + "|" + p.racun + "|" + p.imerac + "|" +
                    p.duguje.to_string(2) + "|" + p.potrazuje.to_string(2) + "|" + p.soje + "|" +
                    p.pozicija + "|" + p.skom + "|" + p.komitent + "|" + p.naziv + "|" +
                    p.datum.to_string() + "|" + p.codebl + "|" + p.napomena);
    }
    return out;
  }

  // "code|T|voucher" of every record of "kur" or "kir", as python3-dbf reads it.
  std::vector<std::string> marks(const std::string& kind) {
    std::vector<std::string> out;
    // The dump includes deleted records, with a star in front. The star is carried over, so
    // "*UX|F|" shows that a deleted document is still in the file and still unmarked.
    for (const auto& l : st::dump(dir + "/" + kind + ".dbf"))
      out.push_back((l.starts_with("*") ? "*" : "") + st::value(l, "code" + kind) + "|" +
                    st::value(l, "knjizeno") + "|" + st::value(l, "codedok"));
    return out;
  }
};

// The cash posting closes each day by mirroring the other side of what was taken. In the first
// case the credits 3 + 5 + 1 become its debit of 9.00 and the debit of 1 becomes its credit of
// 1.00. It carries the code of the day's last document, with pay-ins going before pay-outs. In the
// second case the negative line counts with its sign: 1 + 2 + 3 - 6 + 7 + 8 = 15.00.
TEST(nadodajbl, cases) {
  struct row {
    const char* name;
    int box;
    // Prepares the book before the tables are written; null where a case needs nothing beyond the
    // fixture.
    std::function<void(blagajna&)> set;
    // Given in record order, not posting order: the first case stores number 5 before number 3 and
    // expects 3 to be posted first.
    std::vector<std::string> uplate, isplate;
    // Compared as a whole, so the order of the postings and the numbers in front of them count
    // too.
    std::vector<std::string> want;
    std::vector<std::string> kur_marks, kir_marks;  // "code|T|" + "V" for the voucher's code
  } rows[] = {
      {"pay-ins 5 and 3 then pay-out 1: by number, the day's cash posting names the pay-out",
       1, nullptr,
       {kur("U5", 5, "2019-03-02", {{"A", "", "63611", 5, "P1"}},
            false, R"(, "skom": "77", "komitent": "Ćiro d.o.o.", "napomena": "gorivo")"),
        kur("U3", 3, "2019-03-02", {{"", "", "63611", 3}})},
       {kir("I1", 1, "2019-03-02", {{"", "42211", "22111", 1}})},
       {"1|63611||0.00|3.00|||||BL.upl.3|02.03.2019|U3|",
        "2|63611||0.00|5.00|A|P1|77|Ćiro d.o.o.|BL.upl.5|02.03.2019|U5|gorivo",
        "3|42211||1.00|0.00|||||BL.isp.1|02.03.2019|I1|",
        "4|22111||0.00|1.00|||||BL.isp.1|02.03.2019|I1|",
        "5|11311||9.00|1.00||||||02.03.2019|I1|promet"},
       {"U5|T|V", "U3|T|V"}, {"I1|T|V"}},
      {"lines 1 to 8 all taken; no account or no amount gives nothing; a negative amount stays "
       "on its side",
       1, nullptr,
       {kur("U1", 1, "2019-03-03",
            {{"A", "", "7001", 1}, {"B", "", "7002", 2}, {"C", "", "7003", 3},
             {"D", "", "", 4}, {"E", "", "7005", 0}, {"F", "", "7006", -6},
             {"G", "", "7007", 7}, {"H", "4008", "7008", 8}})},
       {},
       {"1|7001||0.00|1.00|A||||BL.upl.1|03.03.2019|U1|",
        "2|7002||0.00|2.00|B||||BL.upl.1|03.03.2019|U1|",
        "3|7003||0.00|3.00|C||||BL.upl.1|03.03.2019|U1|",
        "4|7006||0.00|-6.00|F||||BL.upl.1|03.03.2019|U1|",
        "5|7007||0.00|7.00|G||||BL.upl.1|03.03.2019|U1|",
        "6|4008||8.00|0.00|H||||BL.upl.1|03.03.2019|U1|",
        "7|7008||0.00|8.00|H||||BL.upl.1|03.03.2019|U1|",
        "8|11311||15.00|8.00||||||03.03.2019|U1|promet"},
       {"U1|T|V"}, {}},
      {"two days, each with its cash posting after its documents; deleted, undated, posted "
       "elsewhere and outside the period are left and keep their marks",
       1, nullptr,
       {kur("U2", 2, "2019-03-04", {{"", "", "63611", 2}}),
        kur("U1", 1, "2019-03-03", {{"", "", "63611", 1}}),
        kur("U0", 10, "", {{"", "", "63611", 9}}),
        kur("UX", 11, "2019-03-03", {{"", "", "63611", 9}}, false, R"(, "_deleted": true)"),
        kur("UA", 12, "2019-04-01", {{"", "", "63611", 9}}, true),
        kur("UB", 13, "2019-02-28", {{"", "", "63611", 9}})},
       {},
       {"1|63611||0.00|1.00|||||BL.upl.1|03.03.2019|U1|",
        "2|11311||1.00|0.00||||||03.03.2019|U1|promet",
        "3|63611||0.00|2.00|||||BL.upl.2|04.03.2019|U2|",
        "4|11311||2.00|0.00||||||04.03.2019|U2|promet"},
       {"U2|T|V", "U1|T|V", "U0|F|", "*UX|F|", "UA|T|", "UB|F|"}, {}},
      {"a mark without a posting behind it is cleared and the document taken again",
       1, nullptr,
       {kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}, true)}, {},
       {"1|63611||0.00|4.00|||||BL.upl.1|02.03.2019|U1|",
        "2|11311||4.00|0.00||||||02.03.2019|U1|promet"},
       {"U1|T|V"}, {}},
      {"a document posted in another voucher keeps its mark and is not taken",
       1,
       [](blagajna& f) {
         auto other = f.b.voucher(2, 1);
         // A posting that carries the document's code is what makes U1 count as posted. A mark
         // alone does not, as the case before this one shows.
         f.b.posting(other.codedok, {.racun = "63611", .potrazuje = "4", .codebl = "U1"});
       },
       {kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}, true),
        kur("U2", 2, "2019-03-02", {{"", "", "63611", 4}}, false)},
       {},
       {"1|63611||0.00|4.00|||||BL.upl.2|02.03.2019|U2|",
        "2|11311||4.00|0.00||||||02.03.2019|U2|promet"},
       {"U1|T|", "U2|T|V"}, {}},
      {"per unit and position: every posting of the day in the voucher joins its pair",
       1,
       [](blagajna& f) {
         // With this setting the cash posting is split by unit and position, carries no document
         // code and also counts postings that were in the voucher before. For A and P1 on 2 March,
         // the 10 entered below and the pay-out of 2 give a credit of 12.00, and the pay-in of 3
         // gives a debit of 3.00.
         f.ws().settings.korprometjedpoz = true;
         // Has order key 4, so the postings taken over continue from 5.
         f.b.posting(f.h.codedok, {.racun = "32111", .duguje = "10", .datum = day(2019, 3, 2),
                                   .soje = "A", .pozicija = "P1", .erbe = "4"});
         // The only account in the register, which is why the cash postings show a name and the
         // others leave it empty.
         ledger_testing::add_row(f.ws(), "kpl", {{"racun", "11311"}, {"imerac", "Blagajna"}});
       },
       {kur("U1", 1, "2019-03-02", {{"B", "", "63611", 7}, {"A", "", "63611", 3, "P1"}}),
        kur("U2", 2, "2019-03-03", {{"A", "", "63611", 1}})},
       {kir("I1", 1, "2019-03-02", {{"A", "42211", "", 2, "P1"}})},
       {"4|32111||10.00|0.00|A|P1||||02.03.2019||",
        "5|63611||0.00|7.00|B||||BL.upl.1|02.03.2019|U1|",
        "6|63611||0.00|3.00|A|P1|||BL.upl.1|02.03.2019|U1|",
        "7|42211||2.00|0.00|A|P1|||BL.isp.1|02.03.2019|I1|",
        "8|11311|Blagajna|3.00|12.00|A|P1||||02.03.2019||promet",
        "9|11311|Blagajna|7.00|0.00|B|||||02.03.2019||promet",
        "10|63611||0.00|1.00|A||||BL.upl.2|03.03.2019|U2|",
        "11|11311|Blagajna|1.00|0.00|A|||||03.03.2019||promet"},
       {"U1|T|V", "U2|T|V"}, {"I1|T|V"}},
      {"cash desk 2 posts on its own cash account; an empty line of the voucher goes",
       2,
       [](blagajna& f) { f.b.posting(f.h.codedok, {.racun = ""}); },
       {kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}})}, {},
       {"1|63611||0.00|4.00|||||BL.upl.1|02.03.2019|U1|",
        "2|11312||4.00|0.00||||||02.03.2019|U1|promet"},
       {"U1|T|V"}, {}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    // A fresh book and folder for each case, so neither postings nor marks carry over.
    blagajna f(c.box);
    if (c.set) c.set(f);
    f.tables(c.uplate, c.isplate);
    auto r = f.run();
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->poruke.empty());
    EXPECT_EQ(f.postings(), c.want);
    // The voucher's code is known only at run time, so the tables of cases write V for it:
    // "U1|T|V" becomes "U1|T|" followed by the code. Marks without V are compared as they stand.
    auto want = [&](std::vector<std::string> w) {
      for (auto& m : w)
        if (m.ends_with("|V")) m = m.substr(0, m.size() - 1) + f.h.codedok;
      return w;
    };
    EXPECT_EQ(f.marks("kur"), want(c.kur_marks));
    EXPECT_EQ(f.marks("kir"), want(c.kir_marks));
  }
}

TEST(nadodajbl, a_second_run_writes_nothing_and_logs_nothing) {
  blagajna f;
  f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}})},
           {kir("I1", 1, "2019-03-05", {{"", "42211", "", 1}})});
  ASSERT_TRUE(f.run().ok());
  const auto first = f.postings();
  // Two documents on two different days, each followed by a cash posting for its day.
  ASSERT_EQ(first.size(), 4u);
  // Read between the runs, so that the comparison at the end covers only what the second run might
  // add.
  const std::string log = testing_support::todays_log(f.b.data());
  EXPECT_NE(log.find("nova temeljnica blagajne " + f.h.codedok + " 1 blagajna"),
            std::string::npos)
      << log;
  auto again = f.run();
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->dokumenata, 0u);
  EXPECT_EQ(f.postings(), first);
  EXPECT_EQ(testing_support::todays_log(f.b.data()), log);
}

// Whether a document has been taken is decided by the postings that carry its code, so deleting
// them makes it available again although its mark is still set.
TEST(nadodajbl, a_document_whose_postings_were_deleted_is_taken_again) {
  blagajna f;
  f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}),
            kur("U2", 2, "2019-03-02", {{"", "", "63611", 5}})},
           {});
  ASSERT_TRUE(f.run().ok());
  // U1's own posting goes; the day's cash posting still names U2.
  auto lines = ledger::read_voucher(f.ws(), f.h.codedok);
  ASSERT_TRUE(lines.ok());
  // The posting of U1, the posting of U2 and one cash posting for both.
  ASSERT_EQ(lines->size(), 3u);
  ASSERT_EQ((*lines)[0].codebl, "U1");
  // Removed by record number, which leaves the order keys 2 and 3 of the remaining postings as
  // they were.
  ASSERT_TRUE(ledger::remove_posting(f.ws(), (*lines)[0].recno).ok());
  auto again = f.run();
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->dokumenata, 1u);
  // The postings still in the voucher stay unchanged, including the cash posting of 9.00. The new
  // cash posting holds just the 4.00 taken in this run, and numbering goes on from the highest
  // key, 3.
  EXPECT_EQ(f.postings(), (std::vector<std::string>{
                              "2|63611||0.00|5.00|||||BL.upl.2|02.03.2019|U2|",
                              "3|11311||9.00|0.00||||||02.03.2019|U2|promet",
                              "4|63611||0.00|4.00|||||BL.upl.1|02.03.2019|U1|",
                              "5|11311||4.00|0.00||||||02.03.2019|U1|promet"}));
}

// A refusal must leave both sides untouched, so each case checks the voucher as well as the marks.
// A missing table is handled differently: the run succeeds and returns a message in place of an
// error.
TEST(nadodajbl, refusals_write_nothing) {
  struct row {
    const char* name;
    bool kir, lokot;
    std::function<void(settings::record&)> set;
    platform::error_kind kind;
    std::string message;
  } rows[] = {
      {"a locked voucher", true, true, nullptr, platform::error_kind::locked,
       "Temeljnica je zaključana"},
      {"a locked \"nalog\"", true, true, [](settings::record& s) { s.kortemnal = 2; },
       platform::error_kind::locked, "Nalog je zaključan"},
      {"an empty cash account", true, false, [](settings::record& s) { s.korracblagajna = " "; },
       platform::error_kind::invalid_input, "korracblagajna"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    blagajna f;
    // Changes the settings after the fixture has filled them in, so a case overrides only what it
    // needs. An account made of a single blank counts as empty.
    if (c.set) c.set(f.ws().settings);
    f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}})}, {});
    auto r = f.run(day(2019, 3, 1), day(2019, 3, 31), c.lokot);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), c.kind);
    EXPECT_NE(r.error().message().find(c.message), std::string::npos) << r.error().describe();
    EXPECT_TRUE(f.postings().empty());
    // The document is still unmarked and names no voucher, so a later run can take it.
    EXPECT_EQ(f.marks("kur"), std::vector<std::string>{"U1|F|"});
  }
  // A folder without the pay-outs: nothing is written, and the user is told.
  blagajna f;
  // Written directly instead of through tables(), which would create the pay-outs as well.
  st::make(f.dir + "/kur.dbf", st::blagajna_fields("kur"),
           list({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}})}));
  auto r = f.run();
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->poruke.size(), 1u);
  // The message has to name the file that could not be found.
  EXPECT_NE(r->poruke[0].find("kir.dbf"), std::string::npos) << r->poruke[0];
  EXPECT_TRUE(f.postings().empty());
  EXPECT_EQ(f.marks("kur"), std::vector<std::string>{"U1|F|"});
}

TEST(nadodajbl, the_marks_go_in_while_the_cash_desk_holds_its_tables_and_nothing_else_changes) {
  REQUIRE_XBASE();
  blagajna f;
  // Blanks around the path and a slash at its end have to be tolerated. The check after the run
  // expects the setting to hold the plain path again.
  f.ws().settings.korputbl = "  " + f.dir + "/  ";
  // The second document of each table is dated in May, outside the period, so the other program
  // can hold it while the first one is marked.
  f.tables({kur("U1", 1, "2019-03-02", {{"A", "", "63611", 4, "P"}}, false,
                R"(, "skom": "9", "komitent": "Šimić", "napomena": "uplata")"),
            kur("U2", 2, "2019-05-02", {{"", "", "63611", 5}})},
           {kir("I1", 1, "2019-03-02", {{"B", "42211", "", 1}}),
            kir("I2", 2, "2019-05-02", {{"B", "42211", "", 1}})});
  // The cash desk keeps its tables ordered by number.
  ASSERT_EQ(testing_support::xbase({"index", f.dir + "/kur.dbf", "brojkur", "brojkur"}).code, 0);
  ASSERT_EQ(testing_support::xbase({"index", f.dir + "/kir.dbf", "brojkir", "brojkir"}).code, 0);
  // Taken after the indexes are built and before the other program starts, so the differences
  // found later come from the time both programs had the tables open.
  const auto kur_before = st::dump(f.dir + "/kur.dbf");
  const auto kir_before = st::dump(f.dir + "/kir.dbf");
  {
    // The cash-desk program has both open and edits U2 and I2, out of the
    // period.
    testing_support::xbase_running other({"hold", f.dir + "/kur.dbf", "2", "2"});
    // Waiting for this line makes sure that the other process has its hold before the takeover
    // starts.
    ASSERT_EQ(other.first_line(), "held");
    testing_support::xbase_running other2({"hold", f.dir + "/kir.dbf", "2", "2"});
    ASSERT_EQ(other2.first_line(), "held");
    // Runs inside the block because both helper processes have to be alive while the marks are
    // written.
    auto r = f.run();
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_EQ(r->dokumenata, 2u);
  }
  EXPECT_EQ(f.ws().settings.korputbl, f.dir);
  const auto kur_after = st::dump(f.dir + "/kur.dbf");
  // Compares the records field by field, so the partner, note and amounts of a marked document
  // must come through unchanged.
  st::only_changed(kur_before, kur_after, {"knjizeno", "codedok"});
  EXPECT_EQ(st::value(kur_after[0], "knjizeno"), "T");
  EXPECT_EQ(st::value(kur_after[0], "codedok"), f.h.codedok);
  // The document held by the other program was outside the period and stays unmarked.
  EXPECT_EQ(st::value(kur_after[1], "knjizeno"), "F");
  st::only_changed(kir_before, st::dump(f.dir + "/kir.dbf"), {"knjizeno", "codedok"});
  for (const char* t : {"/kur.dbf", "/kir.dbf"}) {
    auto v = testing_support::xbase({"verify", f.dir + t});
    EXPECT_EQ(v.code, 0) << v.out;
  }
}

TEST(nadodajbl, network_mode_sees_what_another_workstation_posted_and_repeats_each_posting) {
  // The second argument turns on network mode, in which the book has a shared table next to the
  // workstation's own copy.
  blagajna f(1, true);
  f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}),
            kur("U2", 2, "2019-03-02", {{"", "", "63611", 5}})},
           {});
  // Another workstation took U1 into its voucher: the shared table has the
  // posting, this workstation's copy does not yet.
  {
    // Opens the shared file directly and not through the workspace, so that the workstation's copy
    // does not learn of the posting.
    auto shared = platform::dbf::table::open(
        platform::default_env(),
        data::table_path(platform::default_env(), f.b.data(), "promet"));
    ASSERT_TRUE(shared.ok());
    auto rec = (*shared)->blank();
    ASSERT_TRUE(rec.set_text("codepro", "DRUGI00001").ok());
    ASSERT_TRUE(rec.set_text("codedok", "DRUGI").ok());
    // The document code is what the takeover looks for; the codes above only make the posting
    // belong to another voucher.
    ASSERT_TRUE(rec.set_text("codebl", "U1").ok());
    ASSERT_TRUE(rec.set_number("potrazuje", ledger_testing::amount("4")).ok());
    ASSERT_TRUE((*shared)->append(rec).ok());
  }
  auto r = f.run();
  ASSERT_TRUE(r.ok()) << r.error().describe();
  // Only U2 is taken: U1 is recognised from the shared table although the local copy has no
  // posting for it.
  EXPECT_EQ(r->dokumenata, 1u);
  EXPECT_EQ(f.postings(), (std::vector<std::string>{
                              "1|63611||0.00|5.00|||||BL.upl.2|02.03.2019|U2|",
                              "2|11311||5.00|0.00||||||02.03.2019|U2|promet"}));
  // U1 started unmarked and ends up marked without a voucher code, since its posting lies outside
  // this voucher. U2 gets both the mark and the code.
  EXPECT_EQ(f.marks("kur"),
            (std::vector<std::string>{"U1|T|", "U2|T|" + f.h.codedok}));
  // Both postings in the shared table under the same codes and order keys.
  f.b.expect_in_shared();
}

}  // namespace

namespace {

// Overwrites the one place `from` stands in the file with `to`, of the same
// length, as another program writing a field wrongly would leave it.
void patch(const std::string& path, const std::string& from, const std::string& to) {
  // A failed ASSERT in here returns from this helper only, so the calling test carries on with its
  // next statement.
  auto bytes = platform::default_env().read_file(path);
  ASSERT_TRUE(bytes.ok());
  const size_t at = bytes->find(from);
  ASSERT_NE(at, std::string::npos) << from;
  // A second match would leave it open which field was changed, so the text has to be unique in
  // the whole file.
  ASSERT_EQ(bytes->find(from, at + 1), std::string::npos) << from;
  // Records have a fixed width, so a replacement of another length would shift all the bytes after
  // it.
  ASSERT_EQ(from.size(), to.size());
  bytes->replace(at, from.size(), to);
  ASSERT_TRUE(platform::default_env().write_file_atomic(path, *bytes).ok());
}

// The damage sits in the second pay-in while the first is sound, so an empty voucher afterwards
// shows that the takeover is refused as a whole and does not stop halfway.
TEST(nadodajbl, a_document_the_cash_desk_wrote_wrongly_refuses_the_takeover) {
  struct row {
    const char* name;
    // The amount 1234.56 and the date 20190307 occur in the second document only, which patch()
    // relies on to find its place.
    const char* from;  // bytes of the second pay-in
    const char* to;
    const char* said;
  } rows[] = {
      {"an amount with a letter", "1234.56", "12E4.56",
       "Polje iznos1 (zapis 2) tablice kur.dbf: „12E4.56“ nije ispravan broj."},
      {"a day that does not exist", "20190307", "20190231",
       "Polje datumufa (zapis 2) tablice kur.dbf: „20190231“ nije ispravan datum."},
      {"a date of letters", "20190307", "2019O3O7", "Polje datumufa (zapis 2)"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    blagajna f;
    f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}),
              kur("U2", 2, "2019-03-07", {{"", "", "63611", 1234.56}})},
             {});
    patch(f.dir + "/kur.dbf", c.from, c.to);
    // Taken after the damage is done, so a difference could come only from the run. It covers the
    // ledger's folders as well as the cash desk's.
    const auto before = testing_support::table_bytes({f.b.data(), f.b.program(), f.dir});
    auto r = f.run();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), platform::error_kind::invalid_input);
    // The document is named by kind and number, as its postings would name it, so the user can
    // find it at the cash desk.
    EXPECT_NE(r.error().message().find("Dokument BL.upl.2 blagajne nije ispravno zapisan: "),
              std::string::npos)
        << r.error().message();
    EXPECT_NE(r.error().message().find(c.said), std::string::npos) << r.error().message();
    EXPECT_NE(r.error().message().find("Ništa nije knjiženo."), std::string::npos);
    EXPECT_TRUE(f.postings().empty());
    // Compared inside EXPECT_TRUE, so a failure does not print the contents of the tables.
    EXPECT_TRUE(testing_support::table_bytes({f.b.data(), f.b.program(), f.dir}) == before);
  }
  // A damaged document already posted is not read again: the rest is taken.
  blagajna f;
  // U2 is marked and gets a posting with its code below. Both are needed, as a mark without a
  // posting would be cleared and the damaged document read after all.
  f.tables({kur("U1", 1, "2019-03-02", {{"", "", "63611", 4}}),
            kur("U2", 2, "2019-03-07", {{"", "", "63611", 1234.56}}, true)},
           {});
  ASSERT_NE(f.b.posting(f.h.codedok, {.racun = "63611", .potrazuje = "1234.56", .codebl = "U2"}),
            0u);
  // Damaged only once the posting exists; the amount that can no longer be read must not matter
  // from here on.
  patch(f.dir + "/kur.dbf", "1234.56", "12E4.56");
  auto r = f.run();
  ASSERT_TRUE(r.ok()) << r.error().describe();
  // The posting entered above, the one for U1 and the cash posting for U1's day.
  EXPECT_EQ(f.postings().size(), 3u);
}

}  // namespace
