#include "ledger/ui/promet2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/grid.h"
#include "data/dataset.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "ledger/ui/dnevnik.h"
#include "ledger/ui/kpromet.h"
#include "ledger/ui/ktem.h"
#include "ledger/ui/povratak.h"
#include "ledger/ui/register3.h"
#include "ledger/ui/trazipromet.h"
#include "ledger/ui/zbrojracuni.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"
#include "support/values.h"

namespace dbf = platform::dbf;

using testing_support::amount;
using testing_support::day;

namespace {

struct recorder : app::startup_ui {
  std::vector<std::string> infos, stops, errors;
  std::optional<std::string> ask(const std::string&, const std::string&) override { return {}; }
  void info(const std::string& t, const std::string&) override { infos.push_back(t); }
  void stop(const std::string& t, const std::string&) override { stops.push_back(t); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
};

struct viewer : app::opener {
  std::vector<std::string> opened;
  platform::status open_with_desktop(const std::string& path) override {
    opened.push_back(path);
    return {};
  }
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return {};
  }
  void show_message(const app::shown_message&) override {}
};

struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->ime_ = "Ana";
  }
  ledger::tem voucher(int64_t number, bool locked = false) {
    ledger::tem h;
    h.brojtem = number;
    h.vrstatem = 1;
    h.datumtem = day(2019, 3, 5);
    h.imetem = "izvod";
    auto made = ledger::upisi_zaglavlje(*ws, h);
    EXPECT_TRUE(made.ok());
    if (locked) {
      EXPECT_TRUE(
          ws->tables.get("tem")
              ->update(made->recno, [](dbf::record& r) { return r.set_flag("lokot", true); })
              .ok());
    }
    return *made;
  }
  uint32_t posting(const std::string& codedok, const std::string& racun, const char* duguje) {
    auto r = ws->tables.get("promet")->blank();
    EXPECT_TRUE(r.set_text("codedok", codedok).ok());
    EXPECT_TRUE(r.set_text("racun", racun).ok());
    EXPECT_TRUE(r.set_number("duguje", amount(duguje)).ok());
    EXPECT_TRUE(r.set_date("datum", day(2019, 3, 5)).ok());
    EXPECT_TRUE(r.set_number("erbe", platform::decimal(1)).ok());
    auto n = ledger::insert_posting(*ws, r);
    EXPECT_TRUE(n.ok());
    return *n;
  }
  void account(const std::string& racun) {
    auto r = ws->tables.get("kpl")->blank();
    EXPECT_TRUE(r.set_text("racun", racun).ok());
    EXPECT_TRUE(ws->tables.get("kpl")->append(r).ok());
  }
  ledger::stanje_promet2 grid_of(const ledger::tem& t) {
    auto o = ledger::otvori(*ws, t.recno);
    EXPECT_TRUE(o.ok());
    return ledger::promet2_temeljnice(*o);
  }
  size_t live_lines(const std::string& codedok) {
    auto l = ledger::voucher_lines(*ws, codedok);
    return l.ok() ? l->size() : 0;
  }
};

// The window shown, its messages and questions recorded.
struct shown {
  shown(book& b, ledger::stanje_promet2 s) : w(*b.ws, std::move(s)) {
    w.set_messages(&messages);
    w.set_confirmer(&questions);
    w.set_viewer(&pages);
    w.set_da_ne([this](const std::string& q) {
      asked.push_back(q);
      return true;
    });
    w.show();
    EXPECT_TRUE(testing_support::wait_active(&w));
  }
  ~shown() { w.done(QDialog::Rejected); }
  void key(Qt::Key k, QWidget* to = nullptr) {
    if (!w.isActiveWindow()) w.activateWindow();
    EXPECT_TRUE(testing_support::wait_active(&w));
    QTest::keyClick(to ? to : w.grid(), k);
  }
  // Types into a cell through its editor, as the user does.
  void type(int row, int column, const QString& text) {
    // The editor of the cell before may still wait to be deleted: typing
    // into it would reach no cell.
    wait_for_no_editor();
    w.grid()->setFocus();
    w.grid()->setCurrentIndex(w.model()->index(row, column));
    w.grid()->edit(w.model()->index(row, column));
    auto* editor = w.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The rules run once the editor has closed.
    wait_for_no_editor();
    QTest::qWait(20);
  }
  void wait_for_no_editor() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w.grid()->findChild<QLineEdit*>(); },
                                testing_support::window_wait_ms))
        << "the cell's editor stayed open";
  }
  recorder messages;
  app::scripted_confirmer questions;
  viewer pages;
  std::vector<std::string> asked;
  ledger::ui::promet2 w;
};

}  // namespace

// For a firm without partners the plain grid is the voucher's only posting
// window: F5 and the arrow down from the last row add lines, which then
// take what is typed into them.
TEST(promet2_window, adds_lines_and_takes_what_is_typed) {
  book b;
  auto v = b.voucher(3);
  b.posting(v.codedok, "4221", "10");
  b.account("4221");
  b.account("22110");
  shown s(b, b.grid_of(v));
  ASSERT_EQ(s.w.model()->rowCount(), 1);
  s.key(Qt::Key_Down);
  EXPECT_EQ(b.live_lines(v.codedok), 2u);
  ASSERT_EQ(s.w.model()->rowCount(), 2);
  const uint32_t added = s.w.model()->recno_at(1);
  EXPECT_EQ(s.w.current_recno(), added);
  s.type(1, static_cast<int>(ledger::stupac2::racun), "22110");
  // Letters never reach an amount cell.
  s.type(1, static_cast<int>(ledger::stupac2::potrazuje), "1x0a,00");
  auto r = b.ws->tables.get("promet")->read(added);
  EXPECT_EQ(r->number("potrazuje"), amount("10"));
  r = b.ws->tables.get("promet")->read(added);
  EXPECT_EQ(r->text("racun"), "22110");
  EXPECT_EQ(r->number("potrazuje"), amount("10"));
  EXPECT_EQ(r->text("codedok"), v.codedok);
  EXPECT_EQ(r->day("datum"), day(2019, 3, 5));
  EXPECT_EQ(s.w.oznaka("ukupno_saldo").trimmed(), "0,00");
  s.key(Qt::Key_F5);
  EXPECT_EQ(b.live_lines(v.codedok), 3u);
  EXPECT_TRUE(s.messages.stops.empty()) << s.messages.stops.front();
}

// Closing asks about postings that would leave the books, whichever way the
// window is closed; "X" keeps it open.
TEST(promet2_window, closing_names_postings_without_a_date_or_a_known_account) {
  book b;
  b.account("4221");
  auto v = b.voucher(6);
  // The row the grid opens on is completed with the voucher's date; the
  // second is left as it is.
  b.posting(v.codedok, "88888", "0");
  const uint32_t n = b.posting(v.codedok, "4221", "10");
  ASSERT_TRUE(b.ws->tables.get("promet")
                  ->update(n, [](dbf::record& r) { return r.set_date("datum", {}); })
                  .ok());
  shown s(b, b.grid_of(v));
  const std::string question = ledger::pitanje_izvan_knjiga(b.ws->settings, {1, 0, 1});
  s.key(Qt::Key_Escape);
  EXPECT_EQ(s.questions.asked, std::vector<std::string>{question});
  EXPECT_TRUE(s.w.isVisible());
  EXPECT_FALSE(s.w.close());
  EXPECT_EQ(s.questions.asked.size(), 2u);
  s.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  s.w.button("X")->click();
  EXPECT_FALSE(s.w.isVisible());
}

// A locked voucher: no cell takes an edit, and adding, deleting and the
// picker answer with the lock message and change nothing.
TEST(promet2_window, refuses_every_change_of_a_locked_voucher) {
  book b;
  auto v = b.voucher(4, true);
  const uint32_t n = b.posting(v.codedok, "4221", "10");
  shown s(b, b.grid_of(v));
  EXPECT_FALSE(s.w.model()->flags(s.w.model()->index(0, 0)) & Qt::ItemIsEditable);
  s.key(Qt::Key_F5);
  s.key(Qt::Key_Down);
  s.key(Qt::Key_F7);
  s.key(Qt::Key_F8);
  EXPECT_EQ(s.messages.infos, std::vector<std::string>(4, "Temeljnica je zaključana"));
  EXPECT_EQ(b.live_lines(v.codedok), 1u);
  EXPECT_TRUE(s.questions.asked.empty());
  EXPECT_FALSE(b.ws->tables.get("promet")->read(n)->deleted());
}

// F7 deletes after the question, and "povratak brisanih" brings the line
// back.
TEST(promet2_window, deletes_and_restores) {
  book b;
  auto v = b.voucher(5);
  b.posting(v.codedok, "4221", "10");
  const uint32_t second = b.posting(v.codedok, "2211", "0");
  shown s(b, b.grid_of(v));
  s.w.idi(second);
  s.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  s.key(Qt::Key_F7);
  ASSERT_EQ(s.questions.asked.size(), 1u);
  EXPECT_EQ(s.questions.asked[0], "Zaista želite poništiti knjiženje 2211?");
  EXPECT_TRUE(b.ws->tables.get("promet")->read(second)->deleted());
  EXPECT_EQ(s.w.model()->rowCount(), 1);

  testing_support::when_open<ledger::ui::povratak>([](ledger::ui::povratak* d) {
    d->vrati();
    EXPECT_EQ(d->model()->rowCount(), 0);
    d->reject();
  });
  s.w.button("povratak brisanih")->click();
  EXPECT_FALSE(b.ws->tables.get("promet")->read(second)->deleted());
  EXPECT_EQ(s.w.model()->rowCount(), 2);

  s.w.button("povratak brisanih")->click();
  EXPECT_EQ(s.messages.infos.back(), "Nema pobrisanih.");
}

// The journal window writes its page for the period typed and hands it to
// the viewer; a wrong date is refused.
TEST(dnevnik_window, prints_the_journal_of_the_period_typed) {
  book b;
  auto v = b.voucher(1);
  b.posting(v.codedok, "4221", "10");
  recorder messages;
  viewer pages;
  ledger::ui::dnevnik w(*b.ws, messages, pages);
  w.od()->setText("1.3.2019");
  w.do_()->setText("31.3.2019");
  EXPECT_TRUE(w.pisi());
  ASSERT_EQ(pages.opened.size(), 1u);
  EXPECT_EQ(pages.opened[0], app::report_path(*b.ws, "dnevnik.html"));
  EXPECT_EQ(b.ws->settings.kordatod, day(2019, 3, 1));
  EXPECT_EQ(b.ws->period.datdo, day(2019, 3, 31));

  w.od()->setText("");
  EXPECT_TRUE(w.pisi());
  EXPECT_EQ(w.od()->text(), "01.01.1001");
  w.do_()->setText("32.3.2019");
  EXPECT_FALSE(w.pisi());
  EXPECT_EQ(messages.stops.back(), "Upisani datum nije ispravan.");
  b.ws->settings.kortemnal = 2;
  w.activateWindow();
  w.show();
  EXPECT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.po_vrsti()->text(), "razdvojeno po vrsti naloga");
  w.reject();
}

// The print windows write their page and hand it to the viewer; the
// account totals close after the print.
TEST(print_windows, write_and_open_their_pages) {
  book b;
  auto v = b.voucher(1);
  const uint32_t n = b.posting(v.codedok, "4221", "10");
  recorder messages;
  viewer pages;
  ledger::ui::kpromet k(*b.ws, {n}, {"Temeljnica 1", 1, day(2019, 3, 5)}, messages, pages);
  k.stupac(ledger::stupac_ispisa::pozicija)->setChecked(true);
  EXPECT_TRUE(b.ws->settings.korprintprometpozicija);
  EXPECT_TRUE(k.pisi());
  ledger::ui::zbrojracuni z(*b.ws, v.codedok, "Temeljnica 1", "izvod", messages, pages);
  ASSERT_EQ(z.lista()->count(), 1);
  z.show();
  EXPECT_TRUE(z.pisi());
  EXPECT_FALSE(z.isVisible());
  ASSERT_EQ(pages.opened.size(), 2u);
  EXPECT_EQ(pages.opened[0], app::report_path(*b.ws, "promet.html"));
  EXPECT_EQ(pages.opened[1], app::report_path(*b.ws, "analitika.html"));
  EXPECT_TRUE(messages.stops.empty() && messages.errors.empty());
}

// The voucher list's two print windows: "Dalje" prints the list, "piši" the
// range typed, each opened in its own viewer; a range that is no number is
// refused.
TEST(print_windows, the_voucher_list_prints) {
  book b;
  auto v = b.voucher(7);
  b.posting(v.codedok, "4221", "10");
  recorder messages;
  viewer pages;
  b.ws->settings.korpr_ktem = 1;
  b.ws->settings.korpr_ktempromet = 1;
  ledger::ui::ktem list(*b.ws, messages, pages);
  EXPECT_TRUE(list.dalje());
  ledger::ui::ktempromet range(*b.ws, messages, pages);
  auto boxes = range.findChildren<QLineEdit*>();
  ASSERT_EQ(boxes.size(), 2);
  boxes[0]->setText("7");
  boxes[1]->setText("7");
  EXPECT_TRUE(range.pisi());
  EXPECT_EQ(b.ws->settings.kortemod, platform::decimal(7));
  ASSERT_EQ(pages.opened.size(), 2u);
  EXPECT_EQ(pages.opened[1], app::report_path(*b.ws, "temeljnice.html"));
  boxes[1]->setText("sedam");
  EXPECT_FALSE(range.pisi());
  EXPECT_EQ(messages.stops.back(), "Upisani broj nije ispravan.");
}

// The windows a posting window opens by name work on the postings it
// names in its context, and tell their messages where the context says:
// the search sends the window to the row found.
TEST(print_windows, the_windows_opened_by_name_work_on_the_context) {
  book b;
  auto v = b.voucher(8);
  const uint32_t first = b.posting(v.codedok, "4221", "10");
  const uint32_t second = b.posting(v.codedok, "2211", "0");
  recorder messages;
  viewer pages;

  auto o = ledger::otvori(*b.ws, v.recno);
  ASSERT_TRUE(o.ok());
  uint32_t went = 0;
  ledger::ui::kontekst_prometa k{*o, {first, second}, first, [&](uint32_t n) { went = n; }};
  k.poruke = &messages;
  k.preglednik = &pages;
  testing_support::when_open<ledger::ui::trazipromet>([](ledger::ui::trazipromet* d) {
    d->racun()->setText("22");
    d->accept();
  });
  ledger::ui::prozor_prometa("trazipromet", nullptr, *b.ws, k);
  EXPECT_EQ(went, second);

  ledger::ui::prozor_prometa("povratak", nullptr, *b.ws, k);
  ASSERT_EQ(messages.infos.size(), 1u);
  EXPECT_EQ(messages.infos.back(), "Nema pobrisanih.");
}
