/*
 * Drives the voucher list as a user would, by keys, clicks and cell edits, and checks what the
 * tables, the grid, the log and the recorded messages hold afterwards. The first test reaches the
 * list through the main menu; the others build a `book`, write any vouchers they need and only
 * then a `shown_list`, so the list finds the rows at its first reading. Dialogs are modal, so
 * whatever is to act on one is queued before the key or click that opens it. Questions go to a
 * scripted confirmer, whose `on_stopu` supplies the answer.
 */
#include "ledger/ui/tem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "app/ui/grid.h"
#include "app/ui/verudidiv_.h"
#include "ledger/ui/novitem.h"
#include "ledger/ui/novitem1.h"
#include "ledger/ui/posting_windows.h"
#include "ledger/ui/register.h"
#include "support/menu_login.h"
#include "ui_support.h"

using ledger_ui_testing::book;
using ledger_ui_testing::cell;
using ledger_ui_testing::posting_window_spy;
using ledger_ui_testing::press;
using ledger_ui_testing::recorder;
using ledger_ui_testing::row_of;
using ledger_ui_testing::shown_list;
using ledger_ui_testing::when_open;

TEST(tem, the_main_menu_opens_the_list_and_f5_makes_a_plain_voucher_through_both_dialogs) {
  book b;
  app::workspace& ws = b.w();
  ws.settings.korracziro = "1000";
  b.voucher(7, 1, "Izvod 7");
  testing_support::add_only_user(ws, "lozinka");
  ledger::ui::declare_windows(ws.windows);
  // An empty function stands for the posting window, so opening the new voucher ends in the
  // message checked below and not in one more modal window. It comes after declare_windows so that
  // the empty entry is the one that stays.
  ws.windows.replace(ledger::ui::posting_window_name("promet"), {});

  app::ui::verudidiv_ menu(ws);
  recorder menu_messages, messages;
  app::scripted_confirmer questions;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  ASSERT_TRUE(menu.button("tem")->isEnabled());

  std::vector<QString> rows_seen;
  // Handlers are armed from the outside in: this one before the menu's click, the two inside it
  // before F5. Each waits for its own dialog type, so the kind dialog is answered first and the
  // header dialog it leads to second.
  when_open<ledger::ui::tem>([&](ledger::ui::tem* list) {
    list->set_messages(&messages);
    list->set_confirmer(&questions);
    EXPECT_EQ(list->windowTitle(), QString("temeljnice"));
    when_open<ledger::ui::novitem1>([&](ledger::ui::novitem1* kinds) {
      EXPECT_TRUE(kinds->opcija(1)->isChecked());
      EXPECT_EQ(kinds->opcija(1)->text(), QString::fromUtf8("izvodi - žiro račun"));
      press(kinds, "dalje");
    });
    when_open<ledger::ui::novitem>([&](ledger::ui::novitem* header) {
      EXPECT_EQ(header->windowTitle(), QString("nova temeljnica"));
      EXPECT_EQ(header->broj()->text(), QString("8"));
      header->opis()->setText("Izvod 8");
      header->duguje()->setText("1.000,00");
      press(header, "OK");
    });
    // The keys act while the list is the active window.
    EXPECT_TRUE(testing_support::wait_active(list));
    QTest::keyClick(list, Qt::Key_F5);
    // The rows are read while the list is still open; the expectations on them run after it has
    // closed. The columns taken are number, description, count of postings and balance.
    for (int i = 0; i < list->model()->rowCount(); ++i)
      rows_seen.push_back(cell(list, i, 0) + "|" + cell(list, i, 2) + "|" + cell(list, i, 4) + "|" +
                          cell(list, i, 6));
    list->done(QDialog::Accepted);
  });
  // The click returns only after the handler has closed the list, so `rows_seen` is complete on
  // the next line.
  menu.button("tem")->click();

  EXPECT_TRUE(menu_messages.quiet()) << menu_messages.all();
  // The opening gave the voucher its first posting with the statement's
  // debit; the posting entry itself is not there yet and says so.
  EXPECT_EQ(rows_seen, (std::vector<QString>{"8|Izvod 8|1|1.000,00", "7|Izvod 7|0|"}));
  EXPECT_EQ(
      messages.infos,
      (std::vector<std::string>{"Unos stavki temeljnice dolazi u sljedećoj verziji programa."}));
  // `quiet` looks at stops and errors alone, so the information message expected above does not
  // spoil it.
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // `headers` goes by record number, not by the list's order: voucher 7 was written first and
  // comes first here, while the list shows 8 on top.
  EXPECT_EQ(b.headers(), (std::vector<std::string>{"7|Izvod 7|1", "8|Izvod 8|1"}));
  std::string log = b.log();
  EXPECT_NE(log.find("ulazim u TEMELJNICE"), std::string::npos);
  EXPECT_NE(log.find("nova temeljnica "), std::string::npos);
  EXPECT_NE(log.find("OTVARAM temeljnicu "), std::string::npos);
  menu.close();
}

TEST(tem, a_locked_voucher_opens_read_only_and_the_list_still_edits_its_header) {
  // Both settings change together in a row: 1 with false expects the window "promet" and a refusal
  // that speaks of a "temeljnica", 2 with true expects "promet2" and a "nalog".
  struct row {
    const char* name;
    int kortemnal;
    bool korbezkomi;
    const char* window;
    const char* refusal;
  } rows[] = {
      {"temeljnica, full grid", 1, false, "promet", "Temeljnica je zaključana"},
      {"nalog, plain grid", 2, true, "promet2", "Nalog je zaključan"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    book b;
    b.w().settings.kortemnal = platform::decimal(c.kortemnal);
    b.w().settings.korbezkomi = c.korbezkomi;
    auto open = b.voucher(1, 1, "Otvorena");
    auto locked = b.voucher(2, 1, "Zaključana");
    b.posting(locked.codedok, "1000", "5", "0");
    // The spy replaces only the window named in the row, so a voucher opened through the other one
    // would leave `opened` short. Declared before the list, it is also destroyed after it and
    // outlives every opening.
    posting_window_spy spy(b.w(), c.window);
    shown_list s(b.w());

    // The tick of "lokot", toggled from the keyboard.
    s.select(locked.recno, ledger::ui::tem::c_lokot);
    // Sent to the grid itself, because the space acts on the grid's current cell; `key` would send
    // it to the list window.
    QTest::keyClick(s.list.grid(), Qt::Key_Space);
    ASSERT_TRUE(ledger::read_tem(b.w(), locked.recno)->lokot);
    EXPECT_EQ(s.list.model()->data(
                  s.list.model()->index(row_of(&s.list, locked.recno), ledger::ui::tem::c_lokot),
                  Qt::CheckStateRole),
              QVariant(Qt::Checked));

    s.select(locked.recno);
    s.key(Qt::Key_F9);
    // Enter on the row opens it as F9 does.
    s.select(open.recno);
    QTest::keyClick(s.list.grid(), Qt::Key_Return);
    // The spy's two vectors grow together: index 0 is the locked voucher opened by F9, index 1 the
    // open one opened by Enter. The ASSERT stops the test before the indexing below could run past
    // the end.
    ASSERT_EQ(spy.opened.size(), 2u);
    EXPECT_EQ(spy.opened[0].codedok, locked.codedok);
    EXPECT_TRUE(spy.opened[0].lokot);
    EXPECT_EQ(spy.refused[0], c.refusal);
    EXPECT_EQ(spy.opened[1].codedok, open.codedok);
    EXPECT_FALSE(spy.opened[1].lokot);
    EXPECT_EQ(spy.refused[1], "");

    // The list itself does not look at the lock.
    auto index = s.list.model()->index(row_of(&s.list, locked.recno), ledger::ui::tem::c_opis);
    EXPECT_TRUE(
        s.list.model()->setData(index, QString::fromUtf8("Zaključana, ispravljena"), Qt::EditRole));
    EXPECT_EQ(ledger::read_tem(b.w(), locked.recno)->imetem, "Zaključana, ispravljena");
    EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
  }
}

TEST(tem, lock_and_unlock_all_touch_only_the_vouchers_shown) {
  book b;
  auto k2a = b.voucher(1, 2), k2b = b.voucher(2, 2), k1 = b.voucher(3, 1);
  shown_list s(b.w());
  // The argument is the position of the kind button, not the kind: position 1 is "sve" and
  // position n stands for kind n - 1, so 3 restricts the list to kind 2.
  s.list.izaberi_vrstu(3);  // kind 2
  EXPECT_EQ(s.column(0), (std::vector<QString>{"2", "1"}));
  press(&s.list, QString::fromUtf8("zaključaj sve"));
  EXPECT_TRUE(ledger::read_tem(b.w(), k2a.recno)->lokot);
  EXPECT_TRUE(ledger::read_tem(b.w(), k2b.recno)->lokot);
  EXPECT_FALSE(ledger::read_tem(b.w(), k1.recno)->lokot);
  // Position 1 lifts the restriction, so the unlocking covers the vouchers of both kinds.
  s.list.izaberi_vrstu(1);
  press(&s.list, QString::fromUtf8("otključaj sve"));
  for (const auto& v : {k2a, k2b, k1}) EXPECT_FALSE(ledger::read_tem(b.w(), v.recno)->lokot);
  EXPECT_TRUE(s.questions.asked.empty());
}

TEST(tem, delete_asks_and_removes_the_voucher_with_its_postings) {
  // "Da" is the answer that deletes; "X" must leave the voucher, its postings and the list's
  // position as they were.
  struct row {
    const char* answer;
    bool removed;
  } rows[] = {{"X", false}, {"Da", true}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.answer);
    book b;
    auto first = b.voucher(3, 1, "Prva");
    // Written second but numbered highest, so its place in the list (first) differs from its place
    // in the table (second).
    auto doomed = b.voucher(5, 1, "Za brisanje");
    auto last = b.voucher(1, 1, "Zadnja");
    b.posting(doomed.codedok, "1000", "10", "0");
    b.posting(doomed.codedok, "2000", "0", "10");
    b.posting(first.codedok, "1000", "1", "0");
    shown_list s(b.w());
    s.questions.on_stopu = [&](const std::string&) { return std::string(c.answer); };
    EXPECT_EQ(s.column(0), (std::vector<QString>{"5", "3", "1"}));
    s.select(doomed.recno);
    s.key(Qt::Key_F7);
    EXPECT_EQ(s.questions.asked,
              (std::vector<std::string>{"Zaista želite poništiti temeljnicu 5 ?"}));
    auto lines = ledger::voucher_lines(b.w(), doomed.codedok);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->size(), c.removed ? 0u : 2u);
    // `first` has a posting on account 1000 just as the deleted voucher does; that it survives
    // shows the postings are removed by voucher and not by account.
    EXPECT_EQ(ledger::voucher_lines(b.w(), first.codedok)->size(), 1u);
    if (c.removed) {
      EXPECT_EQ(b.headers(), (std::vector<std::string>{"3|Prva|1", "1|Zadnja|1"}));
      EXPECT_EQ(s.column(0), (std::vector<QString>{"3", "1"}));
      // The list stands where the voucher was.
      EXPECT_EQ(s.list.current_recno(), first.recno);
    } else {
      EXPECT_EQ(b.headers().size(), 3u);
      EXPECT_EQ(s.list.current_recno(), doomed.recno);
    }
    EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
    (void)last;
  }
}

TEST(tem, leaving_the_date_cell_asks_whether_the_postings_take_the_new_date) {
  const platform::date old_day = ledger_ui_testing::day(2019, 3, 1);
  const platform::date new_day = ledger_ui_testing::day(2019, 3, 2);
  // `asked` is how many questions the edit must raise; `header` and `postings` are the dates
  // stored afterwards. The three typed forms also show that leading zeros and the century may be
  // left out.
  struct row {
    const char* name;
    const char* typed;
    const char* answer;
    size_t asked;
    platform::date header, postings;
  } rows[] = {
      {"unchanged date asks nothing", "01.03.2019", "Da", 0, old_day, old_day},
      {"yes moves the postings", "2.3.2019", "Da", 1, new_day, new_day},
      {"no keeps the postings' dates", "02.03.19", "X", 1, new_day, old_day},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    book b;
    // `book` sets the current year; the dates here lie in 2019, so the year is set to match and no
    // warning about it gets in the way.
    b.w().settings.korgodina = "2019";
    auto v = b.voucher(1, 1, "Izvod", old_day);
    uint32_t p = b.posting(v.codedok, "1000", "1", "0", old_day);
    shown_list s(b.w());
    s.questions.on_stopu = [&](const std::string&) { return std::string(c.answer); };
    auto index = s.list.model()->index(row_of(&s.list, v.recno), ledger::ui::tem::c_datum);
    EXPECT_TRUE(s.list.model()->setData(index, QString(c.typed), Qt::EditRole));
    // The question may come only after setData has returned, so QTRY_COMPARE runs the event loop
    // until the count is reached. The wait after it lets anything still queued run before the
    // tables are read.
    QTRY_COMPARE(s.questions.asked.size(), c.asked);
    QTest::qWait(20);
    if (c.asked) {
      EXPECT_EQ(s.questions.asked[0],
                "Da li želite zamijeniti sve datume u temeljnici Izvod na 02.03.2019?");
    }
    // The header takes the new date whatever the answer; only the postings depend on it. With "X"
    // the header ends on 2 March and the posting stays on 1 March.
    EXPECT_EQ(ledger::read_tem(b.w(), v.recno)->datumtem, c.header);
    EXPECT_EQ(b.w().tables.get("promet")->read(p)->day("datum"), c.postings);
    EXPECT_EQ(cell(&s.list, row_of(&s.list, v.recno), ledger::ui::tem::c_datum),
              QString::fromStdString(c.header.to_string()));
    EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
  }
}

TEST(tem, the_header_cells_write_what_is_typed_and_refuse_what_is_not_a_number) {
  struct row {
    const char* name;
    int column;
    const char* typed;
    const char* stored;  // "number|description|kind" after the edit
    const char* stop;    // message shown, "" for none
  } rows[] = {
      {"number", ledger::ui::tem::c_broj, "42", "42|Izvod|1", ""},
      {"a number may repeat and be negative", ledger::ui::tem::c_broj, "-3", "-3|Izvod|1", ""},
      {"description", ledger::ui::tem::c_opis, "Žiro račun", "1|Žiro račun|1", ""},
      // The kind is not checked: 25 is kept and shown only under "sve".
      {"kind out of the list", ledger::ui::tem::c_vrsta, "25", "1|Izvod|25", ""},
      {"letters in the number", ledger::ui::tem::c_broj, "12a", "1|Izvod|1",
       "Upisani broj nije ispravan."},
      {"a date that does not exist", ledger::ui::tem::c_datum, "31.02.2019", "1|Izvod|1",
       "Upisani datum nije ispravan."},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    book b;
    // The refused rows in the table above expect "1|Izvod|1", which is this voucher unchanged.
    auto v = b.voucher(1, 1, "Izvod");
    shown_list s(b.w());
    auto index = s.list.model()->index(row_of(&s.list, v.recno), c.column);
    // The result of setData is left aside, since accepted and refused edits share this loop; the
    // stored header and the messages tell them apart.
    s.list.model()->setData(index, QString::fromUtf8(c.typed), Qt::EditRole);
    QTest::qWait(20);
    EXPECT_EQ(b.headers(), (std::vector<std::string>{c.stored}));
    // `*c.stop` is the first character of the text: for "" it is the terminating zero, and the
    // expectation becomes an empty list, so an accepted edit must show no message at all.
    EXPECT_EQ(s.messages.stops,
              *c.stop ? std::vector<std::string>{c.stop} : std::vector<std::string>{});
    EXPECT_TRUE(s.messages.errors.empty()) << s.messages.all();
  }
}

TEST(tem, kind_buttons_orders_and_captions_follow_the_settings) {
  book b;
  b.w().settings.kortemnal = platform::decimal(2);
  auto a = b.voucher(3, 1, "Banka");
  auto c = b.voucher(1, 3, "Čarape");
  b.voucher(2, 1, "Auto");
  b.posting(a.codedok, "1000", "10.50", "0");
  b.posting(a.codedok, "2000", "0", "4");
  b.posting(c.codedok, "1000", "1", "0");
  b.posting(c.codedok, "2000", "0", "1");
  shown_list s(b.w());
  EXPECT_EQ(s.list.windowTitle(), QString("nalozi"));
  EXPECT_NE(s.list.button(QString::fromUtf8("ispis naloga od...do")), nullptr);
  EXPECT_EQ(s.list.vrsta(1)->text(), QString("sve"));
  EXPECT_EQ(s.list.vrsta(4)->text(), QString("3 - ura"));
  // Number descending, the default; a balanced voucher shows no balance.
  EXPECT_EQ(s.column(0), (std::vector<QString>{"3", "2", "1"}));
  EXPECT_EQ(s.column(ledger::ui::tem::c_stavki), (std::vector<QString>{"2", "0", "2"}));
  // Voucher 3 has 10,50 debit and 4 credit, so 6,50 remains. Voucher 2 has no postings and voucher
  // 1 has 1 against 1, and both cells are blank rather than "0,00".
  EXPECT_EQ(s.column(ledger::ui::tem::c_saldo), (std::vector<QString>{"6,50", "", ""}));

  s.list.vrsta(4)->click();
  EXPECT_EQ(s.column(0), (std::vector<QString>{"1"}));
  // The setting keeps the button's position, 4, and not the kind it shows, 3.
  EXPECT_EQ(b.w().settings.korvrstatem, platform::decimal(4));
  EXPECT_EQ(s.list.current_recno(), c.recno);

  // Back to "sve" first, since an order could not be seen on the single row left by the
  // restriction.
  s.list.vrsta(1)->click();
  // The user's choice in the order list: by description, Croatian letter
  // order.
  emit s.list.poredak()->activated(4);
  EXPECT_EQ(s.column(ledger::ui::tem::c_opis),
            (std::vector<QString>{"Auto", "Banka", QString::fromUtf8("Čarape")}));
  // The signal carries the entry's index from zero while the setting counts from one: index 4 is
  // stored as 5, the number that also begins the entry's caption.
  EXPECT_EQ(b.w().settings.korportem, platform::decimal(5));
  // Emitting the signal does not move the combo box by itself, so this entry is current only
  // because the list put it there.
  EXPECT_EQ(s.list.poredak()->currentText(), QString("5.redoslijed po nazivu"));
}

TEST(tem, the_copy_asks_and_makes_a_new_voucher_with_the_postings) {
  book b;
  auto v = b.voucher(4, 2, "Blagajna");
  b.posting(v.codedok, "1000", "3", "0");
  b.posting(v.codedok, "2000", "0", "3");
  shown_list s(b.w());
  s.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  s.select(v.recno);
  press(&s.list, "kopija");
  EXPECT_EQ(s.questions.asked,
            (std::vector<std::string>{"Da li želite napraviti kopiju temeljnice Blagajna?"}));
  // The list must have moved to the copy. The cells below are read from the current voucher's row,
  // which would otherwise be the original's.
  ASSERT_NE(s.list.current_recno(), v.recno);
  int row = row_of(&s.list, s.list.current_recno());
  // The copy gets the next number, 4 + 1, and not the number of the voucher it was made from.
  EXPECT_EQ(cell(&s.list, row, ledger::ui::tem::c_broj), QString("5"));
  EXPECT_EQ(cell(&s.list, row, ledger::ui::tem::c_opis), QString("Blagajna (kopija)"));
  EXPECT_EQ(cell(&s.list, row, ledger::ui::tem::c_stavki), QString("2"));
  EXPECT_TRUE(s.messages.quiet()) << s.messages.all();
}

TEST(tem, moving_in_the_grid_logs_the_voucher_left_and_the_voucher_entered) {
  book b;
  auto one = b.voucher(1, 1, "Prva");
  auto two = b.voucher(2, 1, "Druga");
  shown_list s(b.w());
  s.select(two.recno);
  // Numbers run downwards in the list, so the Down key goes from voucher 2 to voucher 1.
  QTest::keyClick(s.list.grid(), Qt::Key_Down);
  EXPECT_EQ(s.list.current_recno(), one.recno);
  std::string log = b.log();
  EXPECT_NE(log.find("grid BEFORE " + two.codedok + " 2 Druga"), std::string::npos) << log;
  EXPECT_NE(log.find("grid AFTER " + one.codedok + " 1 Prva"), std::string::npos) << log;
}

TEST(tem, the_prints_open_their_options_window) {
  book b;
  shown_list s(b.w());
  // Each print opens its options window ("ispis"); it is closed at once here.
  std::vector<QString> shown;
  // Queues a closing for the next modal window. The timer fires inside that window's own event
  // loop, while the call that opened it is still waiting. If no modal window is up by then,
  // nothing is recorded and the comparison at the end fails.
  auto close_next = [&shown] {
    QTimer::singleShot(0, [&shown] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        shown.push_back(m->windowTitle());
        m->close();
      }
    });
  };
  close_next();
  s.key(Qt::Key_F11);
  // A single-shot timer serves one window, so it is armed again for the second print.
  close_next();
  press(&s.list, QString::fromUtf8("ispis temeljnica od...do"));
  EXPECT_EQ(shown, (std::vector<QString>{"ispis", "ispis"}));
  EXPECT_TRUE(s.messages.infos.empty());
}

TEST(tem, a_list_that_cannot_be_read_says_so_once_not_at_every_activation) {
  book b;
  b.voucher(1, 1);
  // Closed before the list is built, so the list's very first reading already fails.
  b.w().tables.promet().close();
  shown_list s(b.w());
  QWidget other;
  for (int i = 0; i < 3; ++i) {
    // What closing the error's message box does: another window was active,
    // then the list is again.
    other.show();
    other.activateWindow();
    // Each change of the active window is waited for; without that the two activations could run
    // together and the list might never see itself lose and regain the focus.
    ASSERT_TRUE(testing_support::wait_active(&other));
    s.list.activateWindow();
    ASSERT_TRUE(testing_support::wait_active(&s.list));
  }
  // The one message belongs to the first reading; the three returns to the list add none.
  EXPECT_EQ(s.messages.stops.size(), 1u) << s.messages.all();
  EXPECT_TRUE(s.messages.errors.empty()) << s.messages.all();
}
