/*
 * Checks what happens when a main menu button is pressed: app::prepare takes a window's name,
 * writes the log line and runs the preparation declared for that window. The preparations read the
 * postings in promet and leave their results in the workspace, as a period from the first to the
 * last date and as selections of units, positions or accounts. Some also mark postings without an
 * account as deleted, and the tests pin down which windows do so. The rest covers which buttons a
 * firm sees and the making of the ioi table. Each test fills its own books, since a preparation
 * changes both tables and workspace.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/activity_log.h"
#include "app/selections.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "ledger/priprema.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/priprema.h"
#include "reports/priprema.h"
#include "support/temp_dir.h"

using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

// Dereferences the parse result unchecked, so it is meant for valid literals only.
decimal num(const char* s) { return *decimal::parse(s); }
// The year is fixed at 2026; the tests give just month and day.
date day(int m, int d) { return *date::from_ymd(2026, m, d); }

// The windows the tests press, with the log names and preparations their
// domains declare them with; `jedinice` holds the units the cards by
// positions keep, as the ledger's declaration does.
void declare_windows(app::window_registry& w, app::selection& jedinice) {
  w.declare({.name = "kpl", .log_name = "RAČUNSKI PLAN", .prepare = &registers::pripremi_kpl});
  w.declare({.name = "dnevnik", .log_name = "DNEVNIK", .prepare = &ledger::pripremi_dnevnik});
  w.declare({.name = "kontokarticecl",
             .log_name = "KONTO KARTICE",
             .prepare = &ledger::pripremi_kontokarticecl});
  w.declare({.name = "karticedobavljaca",
             .log_name = "KARTICE KOMITENATA",
             .prepare = &ledger::pripremi_karticedobavljaca});
  // This preparation needs a third argument, so a lambda supplies it. It holds the selection by
  // reference, which means the selection must live as long as the registry.
  w.declare({.name = "kontokartice",
             .log_name = "KONTO KARTICE PO POZICIJAMA",
             .prepare = [&jedinice](app::workspace& ws, app::preparing& p) {
               ledger::pripremi_kontokartice(ws, p, jedinice);
             }});
  w.declare({.name = "bilancapoz",
             .log_name = "BILANCA PO POZICIJAMA",
             .prepare = &reports::pripremi_bilancapoz});
  w.declare({.name = "obv", .log_name = "OBVEZE", .prepare = &reports::pripremi_obv});
  w.declare({.name = "ras", .log_name = "OBRASCI", .prepare = &reports::pripremi_ras});
}

struct books {
  temp_dir dir;
  // The units of the cards by positions.
  app::selection jedinice_po_pozicijama;
  // Declared after the selection on purpose: members are destroyed in reverse order, so the
  // registry inside ws is gone before the selection its lambda refers to.
  app::workspace ws{default_env(), dir.path(), *platform::secret_key::random()};

  books() {
    declare_windows(ws.windows, jedinice_po_pozicijama);
    // The table files have to exist before the loop below opens them.
    EXPECT_TRUE(data::create_dataset(default_env(), dir.path(), dir.path()).ok());
    ws.settings.korputbaze = dir.path();
    for (const auto& e : data::catalogue()) {
      // Entries without a work area or without fields have no table to open here.
      if (e.area == 0 || e.def.fields.empty()) continue;
      // A mirrored table can keep a local copy beside the shared one and is opened through its own
      // object; for other aliases the pointer is null and the table is opened directly.
      if (auto* m = ws.tables.mirrored(e.alias)) {
        // The empty second path means no local copy, the state of a single workstation. The
        // statements test reopens promet with a folder there to get network mode.
        EXPECT_TRUE(m->open(dir.path(), "", {.tags = e.def.tags}).ok());
      } else {
        auto t = data::open_table(default_env(), dir.path(), e);
        if (t) ws.tables.put(e.alias, *t);
      }
    }
  }
  // Adds one posting. Records are numbered in the order of the calls, so the third posting of a
  // test is read back as record 3. Leaving out soje or poz gives a posting without a unit or
  // position, which belongs to the "***" row.
  void posting(const char* racun, const char* duguje, const char* potrazuje, int ufa, int ifa,
               int book, date d, const char* soje = "", const char* poz = "") {
    auto r = ws.tables.promet().table()->blank();
    // The counter gives each posting its own code: M1, M2 and so on.
    EXPECT_TRUE(r.set_text("codepro", "M" + std::to_string(++count)).ok());
    EXPECT_TRUE(r.set_text("racun", racun).ok());
    EXPECT_TRUE(r.set_number("duguje", num(duguje)).ok());
    EXPECT_TRUE(r.set_number("potrazuje", num(potrazuje)).ok());
    EXPECT_TRUE(r.set_number("ufaifa", decimal(ufa)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", decimal(ifa)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", decimal(book)).ok());
    EXPECT_TRUE(r.set_date("datum", d).ok());
    EXPECT_TRUE(r.set_text("soje", soje).ok());
    EXPECT_TRUE(r.set_text("pozicija", poz).ok());
    // Inserted through the mirrored object and not through its table, so that in network mode the
    // shared table gets the row as well.
    EXPECT_TRUE(ws.tables.promet().insert(r).ok());
  }
  int count = 0;
};

}  // namespace

TEST(menu, a_button_logs_sets_the_period_and_builds_its_lists) {
  books l;
  l.ws.ime_ = "Ana";
  l.posting("40001", "10.00", "0", 0, 0, 0, day(2, 1), "1", "P1");
  l.posting("22111", "0", "10.00", 0, 0, 0, day(6, 30), "2", "");
  l.posting("", "5.00", "0", 0, 0, 0, day(1, 1));  // no account: goes, and is no date
  auto p = app::prepare(l.ws, "kpl");
  EXPECT_TRUE(p.messages.empty());
  // The line without an account is dated 1 January; had it counted, the period would start there
  // and not on 1 February.
  EXPECT_EQ(l.ws.period.datod, day(2, 1));
  EXPECT_EQ(l.ws.period.datdo, day(6, 30));
  EXPECT_TRUE(l.ws.tables.get("promet")->read(3)->deleted());
  auto log = default_env().read_file(app::activity_log_path(l.dir.path(), default_env().now().day));
  EXPECT_NE(platform::codepage::cp1250().to_utf8(*log).find(" Ana ulazim u RAČUNSKI PLAN"),
            std::string::npos);

  (void)app::prepare(l.ws, "bilancapoz");
  // Both postings that are still undeleted carry a unit, so the "***" row is added even when
  // nothing needs it.
  ASSERT_EQ(l.ws.iis.rows.size(), 3u);  // units 1 and 2, then ***
  EXPECT_EQ(l.ws.iis.rows[2].code, "***");
  EXPECT_EQ(l.ws.iis.rows[2].ime, "*** knjiženja bez upisane jedinice");
  // P1 and the "***" row, which stands for the second posting with its empty position.
  ASSERT_EQ(l.ws.iis1.rows.size(), 2u);
  EXPECT_EQ(l.ws.iis1.rows[0].code, "P1");
  EXPECT_FALSE(l.ws.iis1.rows[1].dali);  // the balance by positions starts without it
}

TEST(menu, the_buttons_follow_the_firm) {
  books l;
  // Gives each name in the menu order a window, with the name itself as caption, and leaves those
  // the fixture has declared alone.
  for (const auto& name : app::menu_order())
    if (!l.ws.windows.find(name)) l.ws.windows.declare({.name = name, .caption = name});
  // Asks for the buttons anew on each call, so a changed setting shows at once without building
  // the books again.
  auto has = [&](const char* w) {
    for (const auto& b : app::visible_buttons(l.ws))
      if (b.window == w) return true;
    return false;
  };
  l.ws.settings.korobveznikpdv = false;
  l.ws.settings.korbezkomi = false;
  // The two settings work in opposite directions: korobveznikpdv adds opzstat when on, while
  // korbezkomi takes away kom and karticedobavljaca when on.
  EXPECT_FALSE(has("opzstat"));
  EXPECT_TRUE(has("kom"));
  EXPECT_TRUE(has("karticedobavljaca"));
  // The buttons of both statement windows show.
  EXPECT_TRUE(has("prras"));
  EXPECT_TRUE(has("sprras"));
  l.ws.settings.korobveznikpdv = true;
  l.ws.settings.korbezkomi = true;
  EXPECT_TRUE(has("opzstat"));
  EXPECT_FALSE(has("kom"));
  EXPECT_FALSE(has("karticedobavljaca"));
  l.ws.settings.kortemnal = decimal(2);
  for (const auto& b : app::visible_buttons(l.ws)) {
    if (b.window == "tem") {
      // The window itself was not declared with this caption, so the text is chosen when the
      // buttons are listed, from the number in kortemnal.
      EXPECT_EQ(b.caption, "nalozi");
    }
  }
}

TEST(menu, the_execution_report_rows_are_made_once) {
  books l;
  auto kpl = l.ws.tables.get("kpl");
  // A mix of accounts to be kept and dropped: 3111 begins like 311 but is left out, and 391 and
  // 611 show that having three digits is not enough.
  for (const char* acc : {"311", "3111", "391", "422", "611"}) {
    auto r = kpl->blank();
    ASSERT_TRUE(r.set_text("racun", acc).ok());
    ASSERT_TRUE(r.set_text("imerac", std::string("konto ") + acc).ok());
    ASSERT_TRUE(kpl->append(r).ok());
  }
  ASSERT_TRUE(app::ensure_ioi(l.ws).ok());
  auto ioi = platform::dbf::table::open(default_env(), l.dir.file("ioi.dbf"));
  ASSERT_TRUE(ioi.ok());
  ASSERT_EQ((*ioi)->count(), 2u);  // 311 and 422
  EXPECT_EQ((*ioi)->read(1)->text("imerac"), "konto 311");
  // Lets go of the test's handle on the table before the files are looked at and ensure_ioi runs
  // again.
  ioi->reset();
  // The list is made under another name and moved with its index: nothing
  // of the making stays beside it, and the index under the table's name is
  // the one built with it (the second engine reads the table through it).
  EXPECT_FALSE(std::filesystem::exists(l.dir.file("ioi.dbf.nova.dbf")));
  EXPECT_FALSE(std::filesystem::exists(l.dir.file("ioi.dbf.nova.cdx")));
  EXPECT_TRUE(std::filesystem::exists(l.dir.file("ioi.cdx")));
  auto r = kpl->blank();
  ASSERT_TRUE(r.set_text("racun", "5111").ok());
  ASSERT_TRUE(kpl->append(r).ok());
  ASSERT_TRUE(app::ensure_ioi(l.ws).ok());
  EXPECT_EQ((*platform::dbf::table::open(default_env(), l.dir.file("ioi.dbf")))->count(), 2u);
}

TEST(menu, the_account_cards_button_builds_its_three_selections) {
  books l;
  auto kpl = l.ws.tables.get("kpl");
  // Added out of order, so that the sorted selection further down proves the sorting.
  for (const char* acc : {"40001", "22111"}) {
    auto r = kpl->blank();
    ASSERT_TRUE(r.set_text("racun", acc).ok());
    ASSERT_TRUE(r.set_text("imerac", std::string("konto ") + acc).ok());
    ASSERT_TRUE(kpl->append(r).ok());
  }
  l.posting("40001", "10.00", "0", 0, 0, 0, day(2, 1), "1", "P1");
  l.posting("22111", "0", "10.00", 0, 0, 0, day(6, 30), "2", "");
  l.posting("32111", "0", "10.00", 0, 0, 0, day(7, 1), "", "P2");  // not in the chart
  l.posting("", "5.00", "0", 0, 0, 0, day(1, 1), "3", "P3");       // no account: its codes count
  auto p = app::prepare(l.ws, "kontokartice");
  EXPECT_TRUE(p.messages.empty());
  // Packs a row into one text, its code and then + if ticked or - if not, so a whole selection is
  // compared at once, order included.
  auto codes = [](const app::selection& s) {
    std::vector<std::string> out;
    for (const auto& r : s.rows) out.push_back(r.code + (r.dali ? "+" : "-"));
    return out;
  };
  // Unit 3 occurs only on the line without an account, so its presence shows that such a line
  // still adds its codes.
  EXPECT_EQ(codes(l.jedinice_po_pozicijama), (std::vector<std::string>{"1+", "2+", "3+", "***+"}));
  EXPECT_EQ(codes(l.ws.iis1), (std::vector<std::string>{"P1+", "P2+", "P3+", "***+"}));
  // Accounts come from the chart: 32111 has a posting but no row in kpl, so it is missing here
  // although its position P2 is listed above.
  EXPECT_EQ(codes(l.ws.iis), (std::vector<std::string>{"22111+", "40001+"}));
  EXPECT_EQ(l.ws.iis.rows[0].ime, "konto 22111");
  // The two odd lines differ for the period: 32111 stretches it to 1 July, while the line without
  // an account, dated 1 January, does not move the start.
  EXPECT_EQ(l.ws.period.datod, day(2, 1));
  EXPECT_EQ(l.ws.period.datdo, day(7, 1));
  EXPECT_FALSE(l.ws.tables.get("promet")->read(4)->deleted());
}

TEST(menu, the_card_and_liability_buttons_leave_a_line_without_an_account_in_place) {
  struct {
    const char* window;
    bool removed;
    // Left empty where the case makes no claim about the period; the check below is then skipped.
    date datod, datdo;
  } cases[] = {
      {"kontokarticecl", false, day(1, 5), day(9, 1)},
      {"kontokartice", false, day(1, 5), day(9, 1)},
      {"karticedobavljaca", false, {}, {}},
      // The liabilities' period: the postings on accounts 23 to 26.
      {"obv", false, day(2, 1), day(3, 1)},
      // The journal and the trial balance still take such lines out.
      {"dnevnik", true, day(1, 5), day(9, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    // New books for each case, because a preparation may delete the last line and set the period,
    // which would spoil the next case.
    books l;
    l.posting("40001", "10.00", "0", 0, 0, 0, day(1, 5));
    // This and the next posting are the only ones within accounts 23 to 26, so "obv" runs from 1
    // February to 1 March while the wider windows run from 5 January to 1 September.
    l.posting("2310", "0", "10.00", 0, 0, 0, day(2, 1));
    l.posting("26001", "0", "10.00", 0, 0, 0, day(3, 1));
    l.posting("1200", "0", "10.00", 0, 0, 0, day(9, 1));
    // A line another workstation is still typing.
    l.posting("", "5.00", "0", 0, 0, 0, day(12, 31));
    auto p = app::prepare(l.ws, c.window);
    EXPECT_TRUE(p.messages.empty());
    EXPECT_EQ(l.ws.tables.get("promet")->read(5)->deleted(), c.removed);
    if (!c.datod.empty()) {
      EXPECT_EQ(l.ws.period.datod, c.datod);
      EXPECT_EQ(l.ws.period.datdo, c.datdo);
    }
  }
}

// "obrasci": its log line, the unit and position selections with their
// "***" rows, every row ticked, the statement period from the first to the
// last posting, the working period left as it was, and a line without an
// account marked deleted, with the day and the reason, in the shared table
// too (network mode: the local copy and the data folder's table).
TEST(menu, the_statements_button_prepares_its_window) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network mode" : "one workstation");
    books l;
    l.ws.ime_ = "Ana";
    if (network) {
      // The fixture has opened promet without a local copy, so it is closed first and opened again
      // with one.
      l.ws.tables.promet().close();
      ASSERT_TRUE(l.ws.tables.promet()
                      .open(l.dir.path(), l.dir.file("lokalno"),
                            {.tags = data::find_table("promet")->def.tags})
                      .ok());
    }
    // Dates that match no posting, so an overwritten working period would be noticed.
    l.ws.period.datod = day(3, 3);
    l.ws.period.datdo = day(4, 4);
    l.posting("40001", "10.00", "0", 0, 0, 0, day(2, 1), "1", "P1");
    l.posting("22111", "0", "10.00", 0, 0, 0, day(6, 30), "2", "");
    l.posting("", "5.00", "0", 0, 0, 0, day(1, 1));
    auto p = app::prepare(l.ws, "ras");
    // The message text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(p.messages.empty()) << p.messages.front().text;
    // The statements keep their period in fields of their own, datodp and datdop, apart from datod
    // and datdo, which the other windows set.
    EXPECT_EQ(l.ws.period.datodp, day(2, 1));
    EXPECT_EQ(l.ws.period.datdop, day(6, 30));
    EXPECT_EQ(l.ws.period.datod, day(3, 3));
    EXPECT_EQ(l.ws.period.datdo, day(4, 4));
    auto log =
        default_env().read_file(app::activity_log_path(l.dir.path(), default_env().now().day));
    EXPECT_NE(platform::codepage::cp1250().to_utf8(*log).find(" Ana ulazim u OBRASCI"),
              std::string::npos);
    ASSERT_EQ(l.ws.iis.rows.size(), 3u);
    EXPECT_EQ(l.ws.iis.rows[2].ime, "*** knjiženja bez upisane jedinice");
    ASSERT_EQ(l.ws.iis1.rows.size(), 2u);
    EXPECT_EQ(l.ws.iis1.rows[1].ime, "*** knjiženja bez upisane pozicije");
    for (const auto* s : {&l.ws.iis, &l.ws.iis1})
      for (const auto& r : s->rows) EXPECT_TRUE(r.dali) << r.code;

    // Opened afresh from the data folder, past the workspace. In network mode this is a different
    // file from the local copy; with one workstation it is the same table seen through a second
    // handle.
    auto shared = platform::dbf::table::open(default_env(), l.dir.file("promet.dbf"));
    ASSERT_TRUE(shared.ok());
    for (auto* t : {l.ws.tables.get("promet").get(), shared->get()}) {
      // The third posting, the one without an account; the record number is the same in both
      // tables.
      auto r = t->read(3);
      ASSERT_TRUE(r.ok());
      EXPECT_TRUE(r->deleted());
      EXPECT_EQ(r->day("datdel"), default_env().now().day);
      EXPECT_EQ(platform::trim(r->text("stodel")), "empty(racun)");
    }
  }
}
