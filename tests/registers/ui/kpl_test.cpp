/*
 * Drives the chart of accounts through its keys, buttons, cells and dialogs and checks what
 * reaches the tables, the log, the settings and the recorded messages. Each test builds its own
 * accounts and postings before it opens the window, which reads them then and again when it is
 * activated. Handlers for dialogs are queued with when_open before the step that opens them.
 * Accounts are followed by record number, because rows shift when a number changes or a record is
 * deleted or restored. The last tests go past the chart, to the printed page, the window list and
 * the account card.
 */
#include "registers/ui/kpl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "app/ui/entry_grid.h"
#include "app/ui/grid.h"
#include "app/ui/lent_windows.h"
#include "ledger/ui/promet1.h"
#include "platform/env.h"
#include "registers/kpl_brisanje.h"
#include "registers/ui/kkpl.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/prozori.h"
#include "registers/ui/register.h"
#include "registers/ui/trazi2.h"
#include "registers/ui/trazi2uni.h"
#include "registers/ui/trazikpl.h"
#include "ui_support.h"

using registers::ui::kpl;
using registers_ui_testing::press;
using registers_ui_testing::recorder;
using registers_ui_testing::registri;
using registers_ui_testing::settle;
using registers_ui_testing::type;
using registers_ui_testing::viewer;
using registers_ui_testing::when_open;

namespace {

// A chart window with every message, question and viewer recorded.
struct prozor : registers_ui_testing::recorded_window<kpl> {
  // The search terms live outside the window when a test passes them in, so it can read what a
  // search left there.
  explicit prozor(registri& f, registers::ui::pojmovi* terms = nullptr)
      : recorded_window(f.w(), terms) {}
  std::vector<std::string> numbers() { return column(kpl::c_racun); }
  void to_row(int row, int c = kpl::c_naziv) { recorded_window::to_row(row, c); }
  // Rows follow the text order of the numbers, so a test that renumbers or deletes asks for the
  // row again instead of keeping it.
  int row_of(uint32_t recno) { return w.model()->row_of(recno); }
};

}  // namespace

TEST(kpl, says_why_the_ledger_balance_is_missing) {
  registri f;
  f.account("1000", "Blagajna");
  f.posting("1000", "10", "0");
  prozor p(f);
  // The balance has to be there first; otherwise the empty text checked below would prove nothing
  // about the closed table.
  ASSERT_EQ(p.w.saldo(), QString("10,00"));

  // The balance is worked out again each time the chart is active.
  f.w().tables.promet().close();
  // The window is not shown in this test, so the activation is sent by hand. sendEvent delivers it
  // before returning, and the result can be read at once.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&p.w, &activate);
  // The old 10,00 must not stay on screen: a balance that cannot be worked out is shown as empty,
  // with a message naming the table.
  EXPECT_EQ(p.w.saldo(), QString());
  EXPECT_NE(p.messages.all().find("promet"), std::string::npos) << p.messages.all();
}

TEST(kpl, shows_the_accounts_with_their_postings_and_the_ledger_balance) {
  registri f;
  f.add("kpl", {{"racun", "2200"}, {"imerac", "Dobavljači"}});
  const uint32_t blagajna =
      f.add("kpl", {{"racun", "1000"}, {"imerac", "Blagajna"}, {"soje", "1"}, {"pozicija", "9"}});
  f.account("12", "Potraživanja");
  // The last argument makes it a deleted account, which must be absent from the list below.
  f.account("1001", "Stari račun", true);
  f.add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
  f.add("poz", {{"pozicija", "9"}, {"imepoz", "Energija"}});
  f.posting("1000", "100.50", "0");
  f.posting("1000", "0", "30");
  f.posting("2200", "0", "50");
  // No account 99 exists, so no row shows this posting, but the ledger balance counts it: 100.50 -
  // 30 - 50 + 10 = 30.50.
  f.posting("99", "10", "0");

  prozor p(f);
  EXPECT_EQ(p.w.windowTitle(), QString::fromUtf8("računski plan"));
  // Text order: 1000 comes before 12 because the second characters are compared, 0 before 2.
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000", "12", "2200"}));
  struct expected_row {
    int row;
    const char* stavki;
    const char* saldo;
  };
  // Account 1000 has 100.50 - 30 = 70.50 over two postings. An account without postings shows
  // blanks, not zeros.
  for (const auto& e :
       std::vector<expected_row>{{0, "2", "70,50"}, {1, "", ""}, {2, "1", "-50,00"}}) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(p.cell(e.row, kpl::c_stavki), QString(e.stavki));
    EXPECT_EQ(p.cell(e.row, kpl::c_saldo), QString(e.saldo));
  }
  EXPECT_EQ(p.w.saldo(), QString("30,50"));
  // The chart opens on its first account; the labels wait for a move.
  EXPECT_EQ(p.w.current_recno(), blagajna);
  EXPECT_EQ(p.w.jedinica(), QString("-"));
  EXPECT_EQ(p.w.pozicija(), QString("-"));

  p.to_row(1);
  // Once the selection has moved, an account without a unit clears the label; the dash stands only
  // until the first move.
  EXPECT_EQ(p.w.jedinica(), QString());
  p.to_row(0, kpl::c_stavki);
  EXPECT_EQ(p.w.jedinica(), QString("Uprava"));
  EXPECT_EQ(p.w.pozicija(), QString("Energija"));
  p.to_row(0, kpl::c_saldo);  // another column of the same row
  // Two moves between accounts give two log lines, one for 12 and one for 1000. Opening the chart
  // and changing the column within a row add none.
  EXPECT_EQ(f.count_in_log("KPL.Grid"), 2u);
  EXPECT_EQ(f.count_in_log("KPL.Grid 12 Potraživanja"), 1u);
  EXPECT_EQ(f.count_in_log("KPL.Grid 1000 Blagajna"), 1u);

  // The ledger balance follows the postings each time the chart is active.
  f.posting("99", "0", "30.50");
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&p.w, &activate);
  // 30.50 less the new 30.50 on the credit side. The ledger balance shows a zero as 0,00, unlike
  // the blank cells of an account without postings.
  EXPECT_EQ(p.w.saldo(), QString("0,00"));
  EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
}

TEST(kpl, f5_adds_an_account_through_novikpl) {
  registri f;
  f.account("1000", "Blagajna");
  prozor p(f);
  p.show();
  when_open<registers::ui::novikpl>([&](registers::ui::novikpl* d) {
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("novi račun"));
    d->racun()->setText("1000");
    d->imerac()->setText("Druga blagajna");
    press(d, "OK");
    // A number the chart has keeps the dialog open with what was typed.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(p.messages.infos, (std::vector<std::string>{"Račun već postoji."}));
    d->racun()->setText("1200");
    d->imerac()->setText("Kupci");
    d->komi()->setChecked(true);
    press(d, "OK");
  });
  // The key comes after the handler is queued; the whole dialog, both tries included, has been
  // dealt with by the time the checks below run.
  QTest::keyClick(&p.w, Qt::Key_F5);

  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000", "1200"}));
  // The chart moves to the account just added, so the current record gives its number.
  const uint32_t added = p.w.current_recno();
  EXPECT_EQ(f.text("kpl", added, "racun"), "1200");
  EXPECT_EQ(f.text("kpl", added, "imerac"), "Kupci");
  EXPECT_EQ(p.w.model()->data(p.w.model()->index(1, kpl::c_komi), Qt::CheckStateRole).toInt(),
            Qt::Checked);
  // OK was pressed twice, but only the try that stored the account is logged.
  EXPECT_EQ(f.count_in_log("KPL.NOVI 1200 Kupci"), 1u);
}

TEST(kpl, cells_are_written_as_they_are_left) {
  registri f;
  const uint32_t blagajna = f.account("1000", "Blagajna");
  const uint32_t posting =
      f.add("promet", {{"racun", "1000"}, {"imerac", "Blagajna"}, {"duguje", "5"}});
  prozor p(f);
  p.show();
  p.to_row(0, kpl::c_naziv);
  QTest::keyClick(p.w.grid(), Qt::Key_F2);
  // The cell's editor has no name to look it up by; it is whatever line edit took the focus after
  // F2.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // Typing must replace the old name, not add to it.
  editor->selectAll();
  type(editor, "Glavna blagajna");
  QTest::keyClick(editor, Qt::Key_Return);
  settle();  // the grid writes a cell once its editor has closed
  EXPECT_EQ(f.text("kpl", blagajna, "imerac"), "Glavna blagajna");
  // Names already on postings stay as they were.
  EXPECT_EQ(f.text("promet", posting, "imerac"), "Blagajna");

  auto* m = p.w.model();
  EXPECT_TRUE(m->setData(m->index(0, kpl::c_jedinica), "7", Qt::EditRole));
  EXPECT_TRUE(m->setData(m->index(0, kpl::c_komi), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(f.text("kpl", blagajna, "soje"), "7");
  auto r = f.ws->tables.get("kpl")->read(blagajna);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->flag("komi"));
  // The two check boxes are separate fields; ticking one must leave the other as it was.
  EXPECT_FALSE(r->flag("zbraja"));
  settle();
  EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
}

TEST(kpl, a_new_number_asks_first_and_then_rewrites_the_postings) {
  registri f;
  const uint32_t acc = f.account("121", "Kupci");
  f.account("1000", "Blagajna");
  const uint32_t on_121 = f.posting("121", "10", "0");
  // An account whose number merely begins with 121. Renumbering 121 must match whole numbers, or
  // this posting would be dragged along.
  const uint32_t on_1211 = f.posting("1211", "10", "0");
  prozor p(f);
  p.to_row(p.row_of(acc), kpl::c_racun);
  auto* m = p.w.model();
  // Looks the row up on each call, since an earlier change may have moved the account, and lets
  // the event loop run, because the question and the rewriting come after setData has returned.
  auto number = [&](const char* typed) {
    EXPECT_TRUE(m->setData(m->index(p.row_of(acc), kpl::c_racun), typed, Qt::EditRole));
    settle();
  };

  number("   ");   // emptied: the old number stays, nothing is asked
  number("121 ");  // the same number
  // Trailing blanks are not part of a number, so "121 " is no change and raises no question.
  EXPECT_TRUE(p.yes_no.empty());

  p.yes = false;
  number("125");
  EXPECT_EQ(p.yes_no, (std::vector<std::string>{"Zaista želite zamijeniti 121 sa 125?"}));
  // Answered No, the cell's new text is dropped and the table keeps 121.
  EXPECT_EQ(f.text("kpl", acc, "racun"), "121");

  p.yes = true;
  number("125");
  EXPECT_EQ(f.text("kpl", acc, "racun"), "125");
  EXPECT_EQ(f.text("promet", on_121, "racun"), "125");
  EXPECT_EQ(f.text("promet", on_1211, "racun"), "1211");
  // Rewriting the number must not lose the user's place: the same record stays current.
  EXPECT_EQ(p.w.current_recno(), acc);
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000", "125"}));

  // A number another account holds is refused and nothing changes.
  number("1000");
  EXPECT_EQ(f.text("kpl", acc, "racun"), "125");
  // Exactly one stop message, which names the number that is taken.
  ASSERT_EQ(p.messages.stops.size(), 1u);
  EXPECT_NE(p.messages.stops[0].find("1000"), std::string::npos);
  EXPECT_EQ(f.text("promet", on_121, "racun"), "125");

  // An account without a number gets one without a question; nothing else
  // can name it.
  const uint32_t bare = f.account("", "Bez broja");
  // Questions from the earlier steps are still in the list, so only a growth of this count would
  // show a new one.
  const size_t asked = p.yes_no.size();
  // The account was added behind the window's back; activation makes the chart read it in, and
  // only then does it have a row.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&p.w, &activate);
  ASSERT_GE(p.row_of(bare), 0);
  EXPECT_TRUE(m->setData(m->index(p.row_of(bare), kpl::c_racun), "1300", Qt::EditRole));
  settle();
  EXPECT_EQ(p.yes_no.size(), asked);
  EXPECT_EQ(f.text("kpl", bare, "racun"), "1300");
  EXPECT_EQ(f.text("kpl", acc, "racun"), "125");
}

TEST(kpl, f7_deletes_an_account_without_postings_after_the_question) {
  registri f;
  f.account("1000", "Blagajna");
  const uint32_t kupci = f.account("12", "Kupci");
  const uint32_t dobavljaci = f.account("2200", "Dobavljači");
  f.posting("1000", "10", "0");
  prozor p(f);
  p.show();

  // The first account has postings: a message, no question.
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.messages.infos, (std::vector<std::string>{registers::kpl::ima_promet_poruka}));
  EXPECT_TRUE(p.questions.asked.empty());

  p.to_row(p.row_of(kupci));
  // The question is answered with something other than yes, and the account has to survive it.
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_x); };
  p.w.brisi();
  EXPECT_EQ(p.questions.asked, (std::vector<std::string>{"Zaista želite poništiti račun 12 ?"}));
  EXPECT_FALSE(f.deleted("kpl", kupci));

  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  p.w.brisi();
  EXPECT_TRUE(f.deleted("kpl", kupci));
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000", "2200"}));
  // Account 12 stood between 1000 and 2200; once it is gone the selection goes on to the following
  // account, not back to the first.
  EXPECT_EQ(p.w.current_recno(), dobavljaci);
  EXPECT_EQ(f.count_in_log("KPL.BRIŠI 12 Kupci"), 1u);
}

TEST(kpl, deleting_all_without_postings_keeps_group_accounts_of_used_ones) {
  registri f;
  const uint32_t group = f.account("12", "Potraživanja");
  const uint32_t used = f.account("121", "Kupci");
  const uint32_t unused = f.account("2200", "Dobavljači");
  f.posting("121", "10", "0");
  prozor p(f);
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  p.w.button(QString::fromUtf8("briši sve račune bez prometa"))->click();
  EXPECT_EQ(p.questions.asked, (std::vector<std::string>{registers::kpl::pitanje_brisanja_svih}));
  // 12 has no postings of its own, but it is the beginning of 121, which has one. Deleting it
  // would leave 121 without its group.
  EXPECT_FALSE(f.deleted("kpl", group));
  EXPECT_FALSE(f.deleted("kpl", used));
  EXPECT_TRUE(f.deleted("kpl", unused));
  // The deleted record carries a mark that tells it went in the mass deletion.
  EXPECT_EQ(f.text("kpl", unused, "stodel"), "briši sve.");
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"12", "121"}));
  EXPECT_EQ(p.w.current_recno(), group);
}

TEST(kpl, the_deleted_view_restores_an_account_and_goes_back) {
  registri f;
  const uint32_t blagajna = f.account("1000", "Blagajna");
  const uint32_t stari = f.account("2200", "Dobavljači", true);
  f.account("3000", "Obrisani", true);
  prozor p(f);
  p.show();
  p.w.button("povratak izbrisanih")->click();
  ASSERT_TRUE(p.w.izbrisani());
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"2200", "3000"}));
  // The view swaps the buttons: adding and the class buttons disappear, and the button that
  // restores takes their place.
  EXPECT_EQ(p.w.button("novi"), nullptr);
  EXPECT_EQ(p.w.button("0"), nullptr);
  EXPECT_NE(p.w.button("povratak"), nullptr);
  EXPECT_FALSE(p.w.model()->flags(p.w.model()->index(0, kpl::c_naziv)) & Qt::ItemIsEditable);
  // The keys of the normal view do nothing here.
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  QTest::keyClick(&p.w, Qt::Key_F7);
  // The question would have been answered yes, so an F7 that still worked here would show up as an
  // asked question.
  EXPECT_TRUE(p.questions.asked.empty());

  // Esc is the view's "X": back without restoring.
  QTest::keyClick(&p.w, Qt::Key_Escape);
  EXPECT_FALSE(p.w.izbrisani());
  EXPECT_TRUE(p.w.isVisible());
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000"}));

  p.w.povratak_izbrisanih();
  // The view opens on the first deleted account, 2200, which is therefore the one the button
  // restores.
  EXPECT_EQ(p.w.current_recno(), stari);
  p.w.button("povratak")->click();
  EXPECT_FALSE(p.w.izbrisani());
  EXPECT_FALSE(f.deleted("kpl", stari));
  EXPECT_EQ(p.numbers(), (std::vector<std::string>{"1000", "2200"}));
  // Back in the normal view the chart stands on its first account, not on the one just restored.
  EXPECT_EQ(p.w.current_recno(), blagajna);
  EXPECT_NE(p.w.button("novi"), nullptr);
  // The view was opened twice, but only the second visit restored anything, hence one line for the
  // restored account.
  EXPECT_EQ(f.count_in_log("KPL.Povratak izbrisanih"), 2u);
  EXPECT_EQ(f.count_in_log("KPL.Vraćen iz izbrisanih 2200"), 1u);
  EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
}

TEST(kpl, class_buttons_go_to_the_first_account_of_the_class) {
  registri f;
  f.account("1000", "Blagajna");
  f.account("2200", "Dobavljači");
  // Added last but first of its class by number, so the button has to go by the order of the chart
  // and not by that of the records.
  const uint32_t d21 = f.account("2100", "Krediti");
  prozor p(f);
  p.w.button("2")->click();
  EXPECT_EQ(p.w.current_recno(), d21);
  EXPECT_EQ(p.w.grid()->currentIndex().column(), kpl::c_racun);
  p.w.button("5")->click();
  // A class without accounts leaves nothing selected: record number 0 and an invalid index,
  // instead of staying on 2100.
  EXPECT_EQ(p.w.current_recno(), 0u);
  EXPECT_FALSE(p.w.grid()->currentIndex().isValid());
}

TEST(kpl, the_default_unit_is_picked_through_the_universal_picker) {
  registri f;
  const uint32_t blagajna = f.account("1000", "Blagajna");
  f.add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
  f.add("oje", {{"soje", "2"}, {"poje", "Računovodstvo"}});
  prozor p(f);
  p.show();
  when_open<registers::ui::trazi2uni>([](registers::ui::trazi2uni* picker) {
    // The value asked of the picker tells which register it lists: 3 for units here, 5 for
    // positions further down.
    EXPECT_EQ(picker->john(), 3);
    EXPECT_EQ(picker->lista()->count(), 2);
    type(picker->tekst(), QString::fromUtf8("raču"));
    // "raču" leads to "Računovodstvo" despite the small letter, and Enter takes it. The account
    // gets the unit's code, 2, while the label shows its name.
    QTest::keyClick(picker->tekst(), Qt::Key_Return);
  });
  p.w.button("izbor jedinice")->click();
  EXPECT_EQ(f.text("kpl", blagajna, "soje"), "2");
  EXPECT_EQ(p.w.jedinica(), QString::fromUtf8("Računovodstvo"));

  // Esc changes nothing.
  when_open<registers::ui::trazi2uni>(
      [](registers::ui::trazi2uni* picker) { QTest::keyClick(picker->tekst(), Qt::Key_Escape); });
  p.w.izbor_jedinice();
  EXPECT_EQ(f.text("kpl", blagajna, "soje"), "2");
  // The position picker with no positions gives a blank row only.
  when_open<registers::ui::trazi2uni>([](registers::ui::trazi2uni* picker) {
    EXPECT_EQ(picker->john(), 5);
    // Accepting the blank row is valid and leaves the account with an empty position.
    picker->ok();
  });
  p.w.izbor_pozicije();
  EXPECT_EQ(f.text("kpl", blagajna, "pozicija"), "");
}

TEST(kpl, f3_searches_and_the_terms_stay_for_the_next_search) {
  registri f;
  f.account("1000", "Blagajna");
  const uint32_t devizna = f.account("1001", "Blagajna devizna");
  const uint32_t dobavljaci = f.account("2200", "Dobavljači");
  // Declared before the window, which is given its address, so it outlives the window.
  registers::ui::pojmovi terms;
  prozor p(f, &terms);
  p.show();
  when_open<registers::ui::trazikpl>([&](registers::ui::trazikpl* d) {
    d->trazi02()->setText("xyz");
    press(d, "OK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(p.messages.infos, (std::vector<std::string>{"Nema pronađenih."}));
    // The term is stored trimmed and in capitals, so "  blag " comes back as BLAG when the dialog
    // is next opened.
    d->trazi02()->setText("  blag ");
    press(d, "OK");
  });
  when_open<registers::ui::trazi2>([](registers::ui::trazi2* list) {
    EXPECT_EQ(list->lista()->count(), 2);
    // The number is padded to ten characters before the name: four digits and six blanks for 1001.
    EXPECT_EQ(list->lista()->item(1)->text(), QString("1001      Blagajna devizna"));
    list->lista()->setCurrentRow(1);
    press(list, "OK");
  });
  QTest::keyClick(&p.w, Qt::Key_F3);
  EXPECT_EQ(p.w.current_recno(), devizna);
  EXPECT_EQ(terms.trazi02, "BLAG");

  // One hit moves the chart at once; the dialog opens with the last terms.
  when_open<registers::ui::trazikpl>([](registers::ui::trazikpl* d) {
    EXPECT_EQ(d->trazi02()->text(), QString("BLAG"));
    d->trazi02()->setText(QString::fromUtf8("dobavljač"));
    press(d, "OK");
  });
  p.w.trazi();
  EXPECT_EQ(p.w.current_recno(), dobavljaci);
  // Capitals are made for Croatian letters too: č becomes Č, which a conversion of plain ASCII
  // would leave alone.
  EXPECT_EQ(terms.trazi02, "DOBAVLJAČ");
}

TEST(kpl, f11_prints_the_chart_and_only_the_button_logs_it) {
  registri f;
  f.account("1000", "Blagajna");
  // With this value the page goes to the recorded viewer; the test of a failing viewer sets
  // another and ends up at the browser from the settings.
  f.ws->settings.korpr_kkpl = platform::decimal(1);
  prozor p(f);
  p.show();
  when_open<registers::ui::kkpl>([&](registers::ui::kkpl* d) {
    EXPECT_EQ(d->windowTitle(), QString("ispis"));
    // A day that does not exist prints nothing.
    d->od()->setText("31.02.2026");
    press(d, QString::fromUtf8("piši"));
    EXPECT_EQ(p.messages.stops, (std::vector<std::string>{"Neispravan datum."}));
    EXPECT_TRUE(p.desk.opened.empty());
    d->od()->setText("01.01.2026");
    d->crte()->button(1)->click();
    // The button's id is one above the class here: id 2 is kept in the settings as 2 and prints
    // the page headed KLASA 1.
    d->klase()->button(2)->click();  // class 1
    press(d, QString::fromUtf8("piši"));
    EXPECT_TRUE(d->isVisible());  // the dialog stays for another print
    d->done(QDialog::Rejected);
  });
  QTest::keyClick(&p.w, Qt::Key_F11);
  EXPECT_EQ(f.ws->settings.korcrte, platform::decimal(1));
  EXPECT_EQ(f.ws->settings.korispklase, platform::decimal(2));
  // "piši" was pressed twice, but the try with the bad date must not have opened a page.
  ASSERT_EQ(p.desk.opened.size(), 1u);
  EXPECT_NE(p.desk.opened[0].find("racunski_plan.html"), std::string::npos);
  auto page = platform::default_env().read_file(p.desk.opened[0]);
  ASSERT_TRUE(page.ok());
  EXPECT_NE(page->find("KLASA 1"), std::string::npos);
  EXPECT_EQ(f.count_in_log("KPL.PIŠI"), 0u);

  when_open<registers::ui::kkpl>([](registers::ui::kkpl* d) { d->done(QDialog::Rejected); });
  p.w.button(QString::fromUtf8("piši"))->click();
  EXPECT_EQ(f.count_in_log("KPL.PIŠI"), 1u);
  // The date typed into the dialog outlives it in the workspace's period.
  EXPECT_EQ(f.ws->period.datod, *platform::date::parse("01.01.2026"));
}

TEST(kpl, a_viewer_that_fails_says_so_with_where_the_print_is) {
  registri f;
  f.account("1000", "Blagajna");
  // A browser that refuses to start, as Chromium does for the administrator
  // without its sandbox flag.
  const std::string browser = f.dir.file("preglednik");
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before it is run. It complains on the error output and exits with 1.
  std::ofstream(browser) << "#!/bin/sh\necho 'Running as root without --no-sandbox' >&2\nexit 1\n";
  ::chmod(browser.c_str(), 0755);
  // The script needs its execute permission, set just above, before it can stand in for the
  // browser.
  f.ws->settings.korputchrome = browser;
  f.ws->settings.korpr_kkpl = platform::decimal(4);
  prozor p(f);
  p.show();
  when_open<registers::ui::kkpl>([&](registers::ui::kkpl* d) {
    press(d, QString::fromUtf8("piši"));
    EXPECT_TRUE(d->isVisible());  // the dialog stays for another try
    d->done(QDialog::Rejected);
  });
  QTest::keyClick(&p.w, Qt::Key_F11);
  ASSERT_EQ(p.desk.messages.size(), 1u);
  const std::string& text = p.desk.messages[0];
  // The message has to name the command that failed, the printed page and the program's directory,
  // so that the user can still find the print.
  EXPECT_NE(text.find(browser), std::string::npos) << text;
  EXPECT_NE(text.find("racunski_plan.html"), std::string::npos) << text;
  EXPECT_NE(text.find(f.w().program_dir()), std::string::npos) << text;
}

TEST(kpl, f12_hands_the_postings_of_the_account_to_its_window) {
  registri f;
  f.account("1000", "Blagajna");
  const uint32_t empty = f.account("2200", "Dobavljači");
  const uint32_t gone = f.account("2300", "Obrisano");
  const uint32_t a = f.posting("1000", "10", "0");
  f.posting("2100", "5", "0");
  const uint32_t b = f.posting("1000", "0", "4");
  // Its only posting is deleted, so account 2300 has to count as one without postings.
  ASSERT_TRUE(f.ws->tables.get("promet")->remove(f.posting("2300", "1", "0")).ok());
  // A partner left over from elsewhere; opening the postings of an account must clear it.
  f.ws->settings.korskom = "7";
  prozor p(f);
  p.show();

  // Until the postings window is part of the program the chart says so.
  f.ws->windows.replace(registers::ui::promet1_name, {});
  QTest::keyClick(&p.w, Qt::Key_F12);
  EXPECT_EQ(p.messages.infos,
            (std::vector<std::string>{"Promet računa dolazi u sljedećoj verziji programa."}));
  // Nothing was opened, so nothing is logged as opened.
  EXPECT_EQ(f.count_in_log("KPL.PROMET"), 0u);

  std::vector<registers::ui::prikaz_prometa> handed;
  f.ws->windows.replace(registers::ui::promet1_name,
                        [&](QWidget*, app::workspace&, const registers::ui::prikaz_prometa& pp) {
                          handed.push_back(pp);
                        });
  p.w.button("promet")->click();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].racun, "1000");
  EXPECT_EQ(handed[0].imedok, "1000 Blagajna");
  // Record numbers of this account's postings in table order; the one on 2100 that lies between
  // them is left out.
  EXPECT_EQ(handed[0].stavke, (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(handed[0].samo_na_racunu);
  EXPECT_EQ(f.ws->settings.korskom, "");
  EXPECT_EQ(f.count_in_log("KPL.PROMET 1000 Blagajna"), 1u);

  // An account without postings opens nothing, nor one whose postings are
  // all deleted.
  p.to_row(p.row_of(empty));
  p.w.promet(false);
  // The count stays at the one hand-over from before; a second entry would mean that an empty list
  // had been passed on.
  EXPECT_EQ(handed.size(), 1u);
  p.to_row(p.row_of(gone));
  p.w.promet(false);
  EXPECT_EQ(handed.size(), 1u);
}

TEST(kpl, the_main_menu_opens_the_chart_by_name) {
  registri f;
  f.account("1000", "Blagajna");
  registers::ui::declare_windows(f.w().windows);
  const app::window_opener* open = f.w().windows.opener("kpl");
  // Stops the test here if the name is not declared, since the pointer is called below.
  ASSERT_NE(open, nullptr);
  ASSERT_NE(f.w().windows.find(app::ui::new_record_window("novikpl")), nullptr);
  bool seen = false;
  when_open<kpl>([&](kpl* w) {
    seen = true;
    EXPECT_EQ(w->model()->rowCount(), 1);
    // In its normal view the chart closes on Esc, which lets the opener return.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  (*open)(nullptr, f.w());
  EXPECT_TRUE(seen);
}

// The chart's "promet" opens the account card; a debit typed into its grid
// is in the posting once the card is closed, and the totals followed it.
TEST(kpl, promet_opens_the_account_card_and_keeps_a_changed_debit) {
  registri f;
  f.account("1000", "Blagajna");
  const uint32_t a = f.posting("1000", "10", "0");
  f.posting("1000", "0", "4");
  registers::ui::declare_windows(f.w().windows);
  prozor p(f);
  p.show();
  bool seen = false;
  when_open<ledger::ui::promet1>([&](ledger::ui::promet1* card) {
    seen = true;
    EXPECT_EQ(card->windowTitle(), "promet");
    EXPECT_EQ(card->oznaka("labelduguje").trimmed(), "10,00");
    auto* grid = card->grid();
    grid->setFocus();
    grid->setCurrentIndex(
        grid->model()->index(0, static_cast<int>(ledger::kartica::kolona::duguje)));
    settle();
    type(grid, "2");  // the first key opens the cell's editor
    // The editor has the focus by now, so the second digit goes there and not to the grid;
    // together the keys give 25.
    type(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(card->oznaka("labelduguje").trimmed(), "25,00");
    // The new debit of 25 less the credit of 4.
    EXPECT_EQ(card->oznaka("labelsaldo").trimmed(), "21,00");
    press(card, "X");
  });
  p.w.button("promet")->click();
  EXPECT_TRUE(seen);
  // Read from the table and not from the card, to show that the change was really stored.
  auto r = f.ws->tables.get("promet")->read(a);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->number("duguje").to_string(2), "25.00");
  EXPECT_EQ(f.count_in_log("PROMET1.Grid"), 1u);  // the first line as it opened; no other row
}
