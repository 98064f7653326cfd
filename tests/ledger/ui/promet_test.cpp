/*
 * Drives the posting grid window with real key presses and button clicks over a book's workspace,
 * then checks what the grid shows, what was asked or told, and what the tables hold. A test fills
 * the chart and the voucher first, then builds a shown_grid, which opens the voucher by its recno
 * and puts recorders in place of the message, confirm and Yes/No windows. Keys need the window
 * active, so the constructor waits for that. The book is declared before the grid, so it outlives
 * the window working on its tables. Handlers for windows that open from inside a call are
 * registered before that call.
 */
#include "ledger/ui/promet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/ui/lent_windows.h"
#include "ledger/grid.h"
#include "ledger/ui/ktraziotv.h"
#include "ledger/ui/promet_register.h"
#include "ledger/ui/register3.h"
#include "ui_support.h"

using ledger::stupac;
using ledger_ui_testing::book;
using ledger_ui_testing::recorder;

namespace {

// Returns void because gtest's ASSERT macros need it. A failed one leaves this helper and not the
// calling test, which goes on with the failure recorded.
void add_account(app::workspace& ws, const char* racun, const char* imerac) {
  auto t = ws.tables.get("kpl");
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("racun", racun).ok());
  ASSERT_TRUE(r.set_text("imerac", imerac).ok());
  ASSERT_TRUE(t->append(r).ok());
}

// The grid window over a voucher, its messages and questions recorded.
struct shown_grid {
  // The recorders are set before show(), so whatever the window says while it opens is caught too.
  // The checks are EXPECT because gtest's ASSERT cannot be used in a constructor.
  shown_grid(app::workspace& ws, const ledger::tem& h) {
    auto o = ledger::otvori(ws, h.recno);
    EXPECT_TRUE(o.ok());
    w = std::make_unique<ledger::ui::promet>(ws, *o);
    w->set_messages(&messages);
    w->set_confirmer(&questions);
    // `yes` is read when the question comes, so a test may change it while the window is open. The
    // lambda keeps `this` and the window keeps pointers to the members, so a shown_grid must stay
    // where it was built.
    w->set_question([this](const std::string& q) {
      yes_no.push_back(q);
      return yes;
    });
    w->show();
    EXPECT_TRUE(testing_support::wait_active(w.get()));
  }

  // Types `text` into a cell as the user does: the cell becomes current, the
  // first key opens its editor, Enter accepts it.
  void type(int row, stupac column, const QString& text) {
    // For "12345" the view gets "1", which opens the editor, and the editor gets "2345". The
    // editor is found as the focus widget, which is why the window must be active. An empty text
    // sends no key, so no editor opens and the assertion fails.
    QTableView* v = w->grid();
    v->setCurrentIndex(v->model()->index(row, ledger::indeks(column)));
    QTest::keyClicks(v, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != v) << "no editor opened";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the events queued by Enter run before the test looks at the grid.
    QTest::qWait(5);
  }

  // Sends the key to the grid itself. Tests that mean the window's own keys, such as Esc or F8,
  // send them to g.w.get() instead.
  void key(Qt::Key k) {
    QTest::keyClick(w->grid(), k);
    QTest::qWait(5);
  }

  // Gives the displayed text, so amounts come in the form the user sees, "100,50", and not as the
  // "100.50" that to_string(2) gives for the stored value.
  QString cell(int row, stupac column) const {
    auto* m = w->grid()->model();
    return m->data(m->index(row, ledger::indeks(column)), Qt::DisplayRole).toString();
  }

  recorder messages;
  app::scripted_confirmer questions;
  std::vector<std::string> yes_no;
  bool yes = false;  // the answer to the Yes/No questions
  // Declared last so that it is destroyed first: the window points to the recorders above and must
  // not outlive them.
  std::unique_ptr<ledger::ui::promet> w;
};

}  // namespace

// Two vouchers take the same steps. The first has 100,50 on both sides and must close unasked; the
// second differs by 0,01 (100 against 99,99), which is already enough for the question.
TEST(promet, a_balanced_voucher_closes_without_the_question_an_unbalanced_one_asks) {
  book b;
  auto& ws = b.w();
  add_account(ws, "12345", "Materijal");
  add_account(ws, "12000", "Kupci");
  auto h = b.voucher(1, 1, "Izvod 1");
  {
    // The inner scope destroys this window before the stored lines are read and the second voucher
    // is opened. Row 0 can be typed into at once because opening an empty voucher gives it a first
    // line.
    shown_grid g(ws, h);
    EXPECT_EQ(g.w->windowTitle(), QString("promet"));
    g.type(0, stupac::racun, "12345");
    // Enter goes on to the next column.
    EXPECT_EQ(g.w->grid()->currentIndex().column(), ledger::indeks(stupac::soje));
    g.type(0, stupac::duguje, "100,50");
    g.key(Qt::Key_Down);  // from the last line: a new line
    ASSERT_EQ(g.w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(g.w->grid()->currentIndex().row(), 1);
    g.type(1, stupac::racun, "12000");
    g.type(1, stupac::potrazuje, "100,50");
    EXPECT_EQ(g.cell(0, stupac::duguje), QString("100,50"));
    EXPECT_EQ(g.cell(1, stupac::potrazuje), QString("100,50"));
    EXPECT_EQ(g.cell(1, stupac::datum), g.cell(0, stupac::datum));
    // indexOf gives -1 when the text is absent, so this asks that the amount appears somewhere in
    // the label, whatever else stands there.
    EXPECT_NE(g.w->total_label()->text().indexOf("100,50"), -1);
    QTest::keyClick(g.w.get(), Qt::Key_Escape);
    EXPECT_TRUE(g.questions.asked.empty());
    EXPECT_FALSE(g.w->isVisible());
    EXPECT_TRUE(g.messages.quiet()) << g.messages.all();
  }
  auto lines = *ledger::read_voucher(ws, h.codedok);
  ASSERT_EQ(lines.size(), 2u);
  // Account and amount are joined into one string, so a failure prints both together.
  EXPECT_EQ(lines[0].racun + "|" + lines[0].duguje.to_string(2), "12345|100.50");
  EXPECT_EQ(lines[1].racun + "|" + lines[1].potrazuje.to_string(2), "12000|100.50");

  auto other = b.voucher(2, 1, "Izvod 2");
  shown_grid g(ws, other);
  g.type(0, stupac::racun, "12345");
  g.type(0, stupac::duguje, "100");
  g.key(Qt::Key_Down);
  g.type(1, stupac::racun, "12000");
  g.type(1, stupac::potrazuje, "99,99");
  QTest::keyClick(g.w.get(), Qt::Key_Escape);
  // No answer has been scripted yet, and the confirmer's answer without one keeps the window open.
  EXPECT_EQ(g.questions.asked, std::vector<std::string>{ledger::pitanje_salda});
  EXPECT_TRUE(g.w->isVisible());
  // "X" with the answer "Da" leaves all the same.
  g.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  g.w->button("X")->click();
  EXPECT_FALSE(g.w->isVisible());
}

TEST(promet, the_close_box_runs_the_exit_questions_of_x) {
  book b;
  auto& ws = b.w();
  add_account(ws, "12345", "Materijal");
  auto h = b.voucher(1, 1, "Izvod 1");
  shown_grid g(ws, h);
  g.type(0, stupac::racun, "12345");
  g.type(0, stupac::duguje, "100");
  // The window manager's close (the title-bar button, its Alt+F4) asks as
  // "X" does, and the answer "X" keeps the window and the voucher open.
  EXPECT_FALSE(g.w->close());
  // The single line of 100 has nothing against it, so the voucher is out of balance. close()
  // returns false when the window refuses the close event.
  EXPECT_EQ(g.questions.asked, std::vector<std::string>{ledger::pitanje_salda});
  EXPECT_TRUE(g.w->isVisible());
  EXPECT_TRUE(g.w->windowFlags() & Qt::WindowCloseButtonHint);
  g.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  EXPECT_TRUE(g.w->close());
  EXPECT_FALSE(g.w->isVisible());
  // The second close asks again instead of remembering the earlier answer.
  EXPECT_EQ(g.questions.asked.size(), 2u);
}

TEST(promet, f8_opens_the_picker_of_the_column_and_missing_codes_open_the_panel) {
  book b;
  auto& ws = b.w();
  add_account(ws, "12345", "Materijal");
  auto h = b.voucher(1, 1);
  shown_grid g(ws, h);
  int opened = 0;
  // Stands in for the picker window and answers with account 12345 at once, so no dialog waits for
  // input. It captures `opened` by reference to prove that F8 reached it exactly once.
  ws.windows.replace(app::ui::picker_window_name,
                     [&](QWidget*, app::workspace&, const app::pick_request& r) {
                       ++opened;
                       EXPECT_EQ(r.kind, 2);
                       return std::optional<app::pick_answer>({"12345", ""});
                     });
  // The current column decides which picker F8 asks for; the account column must request kind 2.
  g.w->grid()->setCurrentIndex(g.w->grid()->model()->index(0, ledger::indeks(stupac::racun)));
  QTest::keyClick(g.w.get(), Qt::Key_F8);
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g.cell(0, stupac::racun), QString("12345"));

  // Replaced by an account the chart lacks: the question, then the panel
  // filled with the code.
  g.yes = true;
  // The cell already holds 12345, so typing another code asks first, and `yes` must be set before
  // this. The chart holds just 12345, so 45678 then opens the panel.
  g.type(0, stupac::racun, "45678");
  EXPECT_EQ(g.yes_no, std::vector<std::string>{"Želite li zamijeniti račun 12345 sa 45678"});
  ASSERT_TRUE(g.w->panel()->isVisible());
  EXPECT_EQ(g.w->panel_code()->text(), QString("45678"));
  // The panel and the total label take turns: the label is hidden while the panel is up and is
  // back once it closes.
  EXPECT_FALSE(g.w->total_label()->isVisible());
  // Esc is the panel's X: the panel closes, the window stays, nothing asked.
  g.yes_no.clear();
  QTest::keyClick(g.w->panel_name(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(g.w->panel()->isVisible());
  EXPECT_TRUE(g.w->isVisible());
  EXPECT_TRUE(g.questions.asked.empty());
  // Leaving the panel by Esc must add nothing to the chart, which still has the one account.
  EXPECT_EQ(ws.tables.get("kpl")->count(), 1u);

  // Typing the same missing code again must bring the panel back. This time the name is filled in
  // and the account written, so the chart grows from 1 to 2.
  g.type(0, stupac::racun, "45678");
  ASSERT_TRUE(g.w->panel()->isVisible());
  QTest::keyClicks(g.w->panel_name(), "Novi konto");
  ledger_ui_testing::press(g.w->panel(), QString::fromUtf8("upiši novi konto"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(g.w->panel()->isVisible());
  EXPECT_TRUE(g.w->total_label()->isVisible());
  EXPECT_EQ(ws.tables.get("kpl")->count(), 2u);
  EXPECT_EQ(g.cell(0, stupac::racun), QString("45678"));
  // Once the account exists, the grid goes on to the next column, just as Enter does after a known
  // account.
  EXPECT_EQ(g.w->grid()->currentIndex().column(), ledger::indeks(stupac::soje));
}

// The panel says what the account cell holds: an account typed over the
// missing one takes the panel away, and the names above the grid follow.
TEST(promet, the_panel_follows_the_account_in_its_cell) {
  book b;
  auto& ws = b.w();
  add_account(ws, "32211", "Uredski materijal");
  auto h = b.voucher(1, 1);
  shown_grid g(ws, h);
  // Typing over a filled account cell asks whether to replace it. With yes as the answer, the
  // codes typed later in this test can take the place of the earlier ones.
  g.yes = true;
  g.type(0, stupac::racun, "88888");
  ASSERT_TRUE(g.w->panel()->isVisible());
  EXPECT_EQ(g.w->panel_code()->text(), QString("88888"));
  g.type(0, stupac::racun, "32211");
  QCoreApplication::processEvents();
  EXPECT_FALSE(g.w->panel()->isVisible());
  EXPECT_TRUE(g.w->total_label()->isVisible());
  EXPECT_EQ(g.cell(0, stupac::racun), QString("32211"));
  EXPECT_EQ(ws.tables.get("kpl")->count(), 1u);
  // A second missing code after a known one must open the panel afresh with 77777, not with the
  // 88888 it showed before.
  g.type(0, stupac::racun, "77777");
  ASSERT_TRUE(g.w->panel()->isVisible());
  EXPECT_EQ(g.w->panel_code()->text(), QString("77777"));
}

// The posting grid takes the screen's free area and every column stays in
// view: the description shares the width by what it shows, and moving to
// the last column of a line keeps the account in sight.
TEST(promet, the_grid_fills_the_screen_and_keeps_every_column_in_view) {
  book b;
  auto& ws = b.w();
  add_account(ws, "12345", "Materijal");
  auto h = b.voucher(1, 1, "Izvod 1");
  shown_grid g(ws, h);
  g.type(0, stupac::racun, "12345");
  // A long description gives this column a reason to claim more width than the narrow ones, which
  // the comparison with soje below relies on.
  g.type(0, stupac::napomena, "uplata po ugovoru o najmu dvorane za prosinac");
  QTest::qWait(50);
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  // Some slack is allowed for the window frame: on a free area of 1920 by 1040 the window must
  // measure at least 1900 by 980.
  EXPECT_GE(g.w->frameGeometry().width(), free.width() - 20);
  EXPECT_GE(g.w->frameGeometry().height(), free.height() - 60);
  // On a screen as wide as an accountant's (the test's own screen is
  // smaller), the columns share the room again as the window grows.
  g.w->resize(1400, 860);
  QTest::qWait(50);
  QTableView* v = g.w->grid();
  QHeaderView* head = v->horizontalHeader();
  int total = 0;
  for (int c = 0; c < head->count(); ++c)
    if (!head->isSectionHidden(c)) total += head->sectionSize(c);
  // Compared with the viewport, not the window, because the frame, row header and scroll bar take
  // their share first. A scroll bar maximum of 0 says the same from the other side: there is
  // nothing to scroll to.
  EXPECT_LE(total, v->viewport()->width());
  EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0);
  const int chars = v->fontMetrics().averageCharWidth();
  // The floor follows the font: with an average character of 7 pixels, each of these two columns
  // must keep at least 56.
  EXPECT_GE(head->sectionSize(ledger::indeks(stupac::napomena)), 8 * chars);
  EXPECT_GE(head->sectionSize(ledger::indeks(stupac::komitent)), 8 * chars);
  EXPECT_GT(head->sectionSize(ledger::indeks(stupac::napomena)),
            head->sectionSize(ledger::indeks(stupac::soje)));
  v->setCurrentIndex(v->model()->index(0, ledger::indeks(stupac::vrstakur)));
  v->scrollTo(v->currentIndex());
  // A column scrolled off to the left has a negative viewport position, so 0 or more means the
  // account column still starts in view.
  EXPECT_GE(v->columnViewportPosition(ledger::indeks(stupac::racun)), 0);
}

TEST(promet, buttons_of_windows_still_to_come_say_so_and_the_lock_refuses) {
  book b;
  auto& ws = b.w();
  auto h = b.voucher(1, 1);
  {
    shown_grid g(ws, h);
    g.w->button("piši")->click();
    g.w->button("zbroj po računima")->click();
    EXPECT_EQ(g.messages.infos,
              (std::vector<std::string>{"Prozor „kpromet“ još nije dostupan u programu.",
                                        "Prozor „zbrojracuni“ još nije dostupan u programu."}));
    g.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
    g.w->button("X")->click();
  }
  // The lock is set in the table after the first window is gone. The next shown_grid uses no more
  // of h than its recno and opens the voucher anew, so it finds the lock.
  ASSERT_TRUE(ws.tables.get("tem")
                  ->update(h.recno, [](auto& r) { return r.set_flag("lokot", true); })
                  .ok());
  shown_grid g(ws, h);
  EXPECT_FALSE(g.w->grid()->model()->flags(g.w->grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
  for (const char* caption : {"umetni ispod", "briši", "promet", "IRA"}) {
    SCOPED_TRACE(caption);
    // Cleared for each button, so each one must give exactly one lock message of its own;
    // SCOPED_TRACE names the button that fails.
    g.messages.infos.clear();
    g.w->button(caption)->click();
    EXPECT_EQ(g.messages.infos, std::vector<std::string>{"Temeljnica je zaključana"});
  }
  g.w->button("X")->click();
}

TEST(promet, the_single_voucher_start_opens_it_by_name) {
  book b;
  auto& ws = b.w();
  auto h = b.voucher(5, 1);
  ws.parametara = 2;
  ws.para2 = h.codedok;
  bool seen = false;
  // Registered before the call, since `seen` is read as soon as otvori_po_imenu returns. The
  // handler also closes the window it was given.
  ledger_ui_testing::when_open<ledger::ui::promet>([&](ledger::ui::promet* w) {
    seen = true;
    EXPECT_TRUE(w->machine().jedna());
    EXPECT_EQ(w->machine().temeljnica().codedok, h.codedok);
    // An empty voucher balances: Esc closes it at once.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ledger::ui::otvori_po_imenu(nullptr, ws);
  // The checks inside the handler prove nothing if it never ran, so this makes sure that it did.
  EXPECT_TRUE(seen);
  // Opening gave the empty voucher its first line.
  EXPECT_EQ(ledger::read_voucher(ws, h.codedok)->size(), 1u);
}

TEST(promet, after_a_window_it_opened_the_grid_returns_to_its_line) {
  book b;
  auto& ws = b.w();
  ws.settings.kortagpromet = platform::decimal(1);
  auto h = b.voucher(1, 1);
  b.posting(h.codedok, "12345", "1", "0");
  b.posting(h.codedok, "12000", "0", "1");
  shown_grid g(ws, h);
  g.w->grid()->setCurrentIndex(g.w->grid()->model()->index(1, ledger::indeks(stupac::naziv)));
  // The line is remembered by its codepro, because its row number will no longer hold once another
  // line is put in front.
  const std::string on = g.w->machine().stavka()->codepro;
  int opened = 0;
  ws.windows.replace(ledger::ui::prozor_nad_prometom_name("kpromet"),
                     [&](QWidget*, app::workspace& w, const ledger::ui::kontekst_prometa&) {
                       ++opened;
                       // The window adds a line in front of the others meanwhile.
                       auto t = w.tables.get("promet");
                       auto r = t->blank();
                       EXPECT_TRUE(r.set_text("codedok", h.codedok).ok());
                       EXPECT_TRUE(r.set_text("racun", "99999").ok());
                       EXPECT_TRUE(r.set_number("erbe", platform::decimal::from_units(5, 1)).ok());
                       EXPECT_TRUE(ledger::insert_posting(w, r).ok());
                     });
  QTest::keyClick(g.w.get(), Qt::Key_F11);
  QTest::qWait(5);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g.w->grid()->model()->rowCount(), 3);
  // The grid stood on row 1 of two lines. With 99999 added in front the same line is row 2 of
  // three, and both the machine and the view must have followed it there.
  EXPECT_EQ(g.w->machine().stavka()->codepro, on);
  EXPECT_EQ(g.w->machine().red(), 2);
  EXPECT_EQ(g.w->grid()->currentIndex().row(), 2);
  g.w->button("X")->click();
}

TEST(promet, open_items_marked_and_written_show_in_the_grid) {
  book b;
  auto& ws = b.w();
  ws.settings.kortagpromet = platform::decimal(1);
  auto invoices = b.voucher(1, 1);
  {
    auto r = ws.tables.get("promet")->blank();
    // The setters all run, in order, while the list is built, so the loop checks finished results
    // and does not stop between fields.
    for (auto st :
         {r.set_text("codedok", invoices.codedok), r.set_text("racun", "1200"),
          r.set_text("skom", "7"), r.set_number("duguje", ledger_ui_testing::amount("100")),
          r.set_number("ifaufa", platform::decimal(5)), r.set_date("datum", ws.env().now().day)})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(ledger::insert_posting(ws, r).ok());
  }
  auto h = b.voucher(2, 1);
  shown_grid g(ws, h);
  // Under the name the grid looks up, this puts a function that passes the same parent and context
  // on to the real traziotv window, so the path from button to written posting is tested whole.
  ws.windows.replace(
      ledger::ui::prozor_nad_prometom_name("traziotv"),
      [](QWidget* parent, app::workspace& w, const ledger::ui::kontekst_prometa& k) {
        ledger::ui::prozor_prometa("traziotv", parent, w, k);
      });
  // Starts at a value no row count can have, so the check after the click also fails if the dialog
  // never opened. An ASSERT inside the handler leaves just the handler.
  int rows = -1;
  ledger_ui_testing::when_open<ledger::ui::ktraziotv>([&](ledger::ui::ktraziotv* d) {
    auto* m = d->grid()->model();
    rows = m->rowCount();
    // Class "sve": the customer's item of class 1 shows.
    d->class_group()->button(4)->click();
    rows = m->rowCount();
    ASSERT_EQ(rows, 1);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString(), "1200");
    // Ticks the item through the model's check state, as a click on its box would; the button then
    // writes the ticked items.
    ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    ledger_ui_testing::press(d, QString::fromUtf8("upiši"));
  });
  g.w->button("otvorene stavke")->click();
  QTest::qWait(5);
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(g.messages.quiet());
  // The empty first line is swept; the closing line is the one shown.
  ASSERT_EQ(g.w->grid()->model()->rowCount(), 1);
  EXPECT_EQ(g.cell(0, stupac::racun), "1200");
  // The invoice stands at 100 in duguje, so the line that closes it carries 100 in potrazuje.
  EXPECT_EQ(g.w->machine().stavka()->potrazuje, ledger_ui_testing::amount("100"));
  // The voucher now holds a single line of 100 on one side, so it does not balance and X will ask;
  // this answer lets it close.
  g.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  g.w->button("X")->click();
}
