/*
 * Runs the check of each book against the ledger through the windows, as a user would with mouse
 * and keys. The fixture stores one invoice per book and no postings, so each check has exactly one
 * invoice to report. Each test hands when_open a callback before clicking the book's button; the
 * callback drives the dialog while it is open, and the click returns once it is closed. Results
 * are read from the dialog's ishod(), the recorded viewer, the status line and, for the outgoing
 * book, the day's log.
 */
#include "invoices/journal/ui/kprovjeri.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ui/bound_controls.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/kur.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::message_recorder;
using testing_support::recording_viewer;
using testing_support::when_open;

namespace {

// Month comes first: day(3, 1) is 1 March 2019. The result is dereferenced unchecked, so the pair
// must be a real date.
platform::date day(int m, int d) { return *platform::date::from_ymd(2019, m, d); }

// The period covers all of 2019, and the invoices carry the same 1 in vrstakur and vrstakir as the
// settings here.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korvrstakur = 1;
    ws->settings.korporkur = 7;  // number, ascending
    ws->settings.korvrstakir = 1;
    ws->settings.korporkir = 3;
    ws->settings.korpr_kkur = 1;
    ws->settings.korpr_kkir = 1;
    ws->period.datod = day(1, 1);
    ws->period.datdo = day(12, 31);
    ws->period.datisp = day(12, 31);
  }
  // An incoming invoice never posted, paid by its tick; an outgoing one
  // never posted.
  void invoices() {
    auto r = ws->tables.kur().table()->blank();
    // The braced list runs every setter, left to right, before the loop looks at the first result.
    // A failed setter fails the test but doesn't stop the insert. The single line's 100 equals the
    // invoice total.
    for (auto st : {r.set_text("codekur", "K1"), r.set_number("vrstakur", 1),
                    r.set_number("brojkur", 12), r.set_number("svotaufa", amount("100")),
                    r.set_date("datumkur", day(3, 2)), r.set_date("datumufa", day(3, 1)),
                    r.set_text("soje", "0100"), r.set_text("racund1", "42210"),
                    r.set_text("racunp1", "22100"), r.set_number("iznos1", amount("100")),
                    r.set_flag("placeno1", true)})
      EXPECT_TRUE(st.ok());
    EXPECT_TRUE(ws->tables.kur().insert(r).ok());
    auto k = ws->tables.kir().table()->blank();
    for (auto st : {k.set_text("codekir", "R1"), k.set_number("vrstakir", 1),
                    k.set_number("brojkir", 34), k.set_number("svotaifa", amount("50")),
                    k.set_date("datumifa", day(3, 2)), k.set_text("racund1", "12000"),
                    k.set_text("racunp1", "75000"), k.set_number("iznos1", amount("50"))})
      EXPECT_TRUE(st.ok());
    EXPECT_TRUE(ws->tables.kir().insert(k).ok());
  }
};

// simplified() trims the ends and folds runs of spaces into one, so padding in the status text
// doesn't affect the comparison.
QString words_of(QLabel* l) { return l->text().simplified(); }

}  // namespace

TEST(kprovjeri_window, incoming_book_check_from_the_keyboard_and_the_unit_check) {
  book f;
  app::workspace& ws = *f.ws;
  f.invoices();
  ledger::pretraga zadnja;
  invoices::ui::kur w(ws, zadnja);
  message_recorder messages;
  recording_viewer viewer;
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  QPushButton* check = w.button(QString::fromUtf8("provjeri da li je sve točno prebačeno u glavnu knjigu"));
  ASSERT_TRUE(check && check->isEnabled());

  // The expectations in the callback count only if it runs; without this flag, a dialog that never
  // opened would go unnoticed there.
  bool seen = false;
  when_open<invoices::ui::kprovjeri>([&](invoices::ui::kprovjeri* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), QString("provjera"));
    EXPECT_EQ(d->gumb()->text(), QString("provjeri"));
    EXPECT_EQ(d->findChildren<QCheckBox*>().size(), 0);
    // A new period typed into "od:", then F10 runs the check.
    auto boxes = d->findChildren<app::ui::date_box*>();
    ASSERT_EQ(boxes.size(), 3);
    boxes[0]->setFocus();
    // Selecting the old date first makes the typed one replace it.
    boxes[0]->selectAll();
    QTest::keyClicks(boxes[0], "01.03.2019");
    QTest::keyClick(boxes[0], Qt::Key_F10);
    // F10 pressed inside the box must also take over the typed date. K1, dated 1 and 2 March,
    // still lies within the shortened period and is listed.
    EXPECT_EQ(ws.period.datod, day(3, 1));
    ASSERT_EQ(d->ishod().greske, std::vector<std::string>{"K1"});
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_NE(viewer.opened[0].find("greske.html"), std::string::npos);
    EXPECT_EQ(words_of(w.status_line()), QString::fromUtf8("Provjera završena."));
    // It stays open for another run; its close box is Esc.
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();

  // Cleared so that the same closing text below can only come from the unit check.
  w.status_line()->clear();
  QTest::mouseClick(w.button("provjeri jedinice (zaduženje - plaćanje)"), Qt::LeftButton);
  EXPECT_EQ(words_of(w.status_line()), QString::fromUtf8("Provjera završena."));
  // The viewer still holds the first page, so the unit check's page is the second, at index 1.
  ASSERT_EQ(viewer.opened.size(), 2u);
  EXPECT_NE(viewer.opened[1].find("greskeoj.html"), std::string::npos);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

TEST(kprovjeri_window, outgoing_book_check_with_its_tick_and_log_line) {
  book f;
  app::workspace& ws = *f.ws;
  f.invoices();
  ledger::pretraga zadnja;
  invoices::ui::kir w(ws, zadnja);
  message_recorder messages;
  recording_viewer viewer;
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  bool seen = false;
  when_open<invoices::ui::kprovjeri>([&](invoices::ui::kprovjeri* d) {
    seen = true;
    EXPECT_EQ(d->gumb()->text(), QString::fromUtf8("piši"));
    auto ticks = d->findChildren<QCheckBox*>();
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_EQ(ticks[0]->text(), QString("bez provjere jedinica"));
    ticks[0]->setFocus();
    // Space toggles the focused box, and the setting must follow at once, before F10 starts the
    // check.
    QTest::keyClick(ticks[0], Qt::Key_Space);
    EXPECT_TRUE(ws.settings.korprobezoj);
    QTest::keyClick(ticks[0], Qt::Key_F10);
    ASSERT_EQ(d->ishod().greske, std::vector<std::string>{"R1"});
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_EQ(words_of(w.status_line()), QString::fromUtf8("Provjera završena."));
    d->close();
  });
  QTest::mouseClick(w.button(QString::fromUtf8("provjeri da li je sve točno prebačeno u GK")),
                    Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("KIR.provjeri da li sve točno prebačeno u glavnu knjigu"), std::string::npos)
      << log;
}
