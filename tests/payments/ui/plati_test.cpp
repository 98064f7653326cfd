#include "payments/ui/plati.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/workspace.h"
#include "payments/plati.h"
#include "payments/ui/kplat.h"
#include "payments/ui/kprilog1.h"
#include "payments/ui/noviplat.h"
#include "payments/ui/virmann.h"
#include "payments/virman.h"
#include "payments/vrk.h"
#include "platform/date.h"
#include "platform/html.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/ui_fakes.h"

using testing_support::message_recorder;
using testing_support::when_open;

namespace {

struct book_fixture : testing_support::dataset_fixture {
  book_fixture() {
    EXPECT_TRUE(payments::dodaj_platitelja(*ws, {"1", "OŠ Centar", "Ulica 1", "Zagreb", ""}).ok());
  }
  std::vector<payments::platitelj> entries() {
    std::vector<payments::platitelj> out;
    auto rows = payments::platitelji(*ws);
    EXPECT_TRUE(rows.ok());
    if (!rows.ok()) return out;
    for (uint32_t n : *rows) {
      auto p = payments::procitaj_platitelja(*ws, n);
      EXPECT_TRUE(p.ok()) << n << ": " << (p.ok() ? "" : p.error().describe());
      if (p.ok()) out.push_back(*p);
    }
    return out;
  }
  uint32_t order(const std::string& tip, bool marked) {
    auto t = ws->tables.require("virman");
    payments::virman v;
    v.tip = tip;
    v.printaj = marked;
    v.primaoc1 = "Stari primatelj";
    auto r = (*t)->blank();
    EXPECT_TRUE(payments::postavi_virman(r, v).ok());
    return *(*t)->append(r);
  }
  payments::virman read(uint32_t n) {
    return *payments::procitaj_virman(**ws->tables.require("virman"), n);
  }
};

// Types `text` into the box, replacing what it holds.
void type(QWidget* focused, const QString& text) {
  auto* box = qobject_cast<QLineEdit*>(focused);
  ASSERT_NE(box, nullptr);
  box->selectAll();
  // The test library types only ASCII keys; other letters go in as input.
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(box, text);
  else
    box->insert(text);
}

}  // namespace

// "novi" opens "novi platitelj" with the proposed code in the first box;
// Tab and typing fill the lines; a code in use shows "Šifra već postoji."
// and the dialog stays with what was typed; Enter through the last box
// reaches "OK", which adds the entry. Esc in another new dialog adds
// nothing.
TEST(plati_window, a_new_entry_by_keyboard_with_a_taken_code_refused_first) {
  book_fixture f;
  app::workspace& ws = *f.ws;
  payments::ui::plati w(ws, {"SERIJA01", false});
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.windowTitle(), "platitelji / primatelji");
  EXPECT_EQ(w.model()->rowCount(), 1);
  EXPECT_EQ(w.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QString::fromUtf8("šifra"));
  // Without keys of its own, the window's buttons are reached by Tab.
  ASSERT_TRUE(w.grid()->hasFocus());
  QTest::keyClick(w.grid(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w.button("novi"));
  w.grid()->setFocus();

  bool seen = false;
  when_open<payments::ui::noviplat>([&](payments::ui::noviplat* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), "novi platitelj");
    EXPECT_EQ(d->splat()->text(), "2");
    EXPECT_TRUE(d->nalnaz1()->text().isEmpty());
    type(QApplication::focusWidget(), " 1 ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), QString::fromUtf8("Grad Šibenik"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    type(QApplication::focusWidget(), "Trg 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), "22000 Šibenik");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), "HR6623400091110096789");
    QTest::keyClick(d, Qt::Key_F10);
    ASSERT_TRUE(d->isVisible());
    ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
    EXPECT_EQ(messages.infos[0], "Šifra već postoji.");
    EXPECT_EQ(d->nalnaz3()->text(), QString::fromUtf8("22000 Šibenik"));
    d->splat()->setFocus();
    type(d->splat(), "7");
    // Enter from box to box, and from the last one to "OK", which it presses.
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  QTest::mouseClick(w.button("novi"), Qt::LeftButton);
  EXPECT_TRUE(seen);
  auto entries = f.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].splat, "7");
  EXPECT_EQ(entries[1].nalnaz1, "Grad Šibenik");
  EXPECT_EQ(entries[1].nalnaz2, "Trg 2");
  EXPECT_EQ(entries[1].nalnaz3, "22000 Šibenik");
  EXPECT_EQ(entries[1].naliban, "HR6623400091110096789");
  EXPECT_EQ(w.model()->rowCount(), 2);
  EXPECT_EQ(w.model()->row_of(w.current_recno()), 1);

  ASSERT_TRUE(testing_support::wait_active(&w));
  when_open<payments::ui::noviplat>([&](payments::ui::noviplat* d) {
    EXPECT_EQ(d->splat()->text(), "8");
    type(d->nalnaz1(), "Ne spremati");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::mouseClick(w.button("novi"), Qt::LeftButton);
  EXPECT_EQ(f.entries().size(), 2u);
}

// "promjeni" opens "promjena podataka" on the current entry; an emptied
// code shows "Prazna šifra." and keeps the dialog; Esc keeps the entry as
// it was; F10 saves the edit under a free code.
TEST(plati_window, editing_by_keyboard_refuses_an_empty_code_and_esc_saves_nothing) {
  book_fixture f;
  app::workspace& ws = *f.ws;
  ASSERT_TRUE(payments::dodaj_platitelja(ws, {"2", "Drugi", "", "", ""}).ok());
  payments::ui::plati w(ws, {"SERIJA01", false});
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  QTest::keyClick(w.grid(), Qt::Key_Down);
  ASSERT_EQ(w.model()->row_of(w.current_recno()), 1);

  when_open<payments::ui::editplat>([&](payments::ui::editplat* d) {
    EXPECT_EQ(d->windowTitle(), "promjena podataka");
    EXPECT_EQ(d->splat()->text(), "2");
    EXPECT_EQ(d->nalnaz1()->text(), "Drugi");
    type(d->splat(), "");
    QTest::keyClick(d->splat(), Qt::Key_Delete);
    QTest::keyClick(d, Qt::Key_F10);
    ASSERT_TRUE(d->isVisible());
    ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
    EXPECT_EQ(messages.infos[0], "Prazna šifra.");
    type(d->nalnaz1(), "Ne spremati");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::mouseClick(w.button("promjeni"), Qt::LeftButton);
  EXPECT_EQ(f.entries()[1].nalnaz1, "Drugi");

  ASSERT_TRUE(testing_support::wait_active(&w));
  when_open<payments::ui::editplat>([&](payments::ui::editplat* d) {
    type(d->splat(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), "Drugi d.d.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  });
  QTest::mouseClick(w.button("promjeni"), Qt::LeftButton);
  auto entries = f.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].splat, "12");
  EXPECT_EQ(entries[1].nalnaz1, "Drugi d.d.");
  EXPECT_EQ(w.model()->row_of(w.current_recno()), 1);
  EXPECT_EQ(messages.infos.size(), 1u) << messages.all();
}

// The copy buttons write the current entry onto the marked orders of the
// view and tell the orders window; "briši" asks first; "piši" opens the
// print options, whose "ispiši" writes the list and hands it on.
TEST(plati_window, copy_delete_and_print_from_the_buttons) {
  book_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t marked = f.order("SERIJA01", true);
  const uint32_t unmarked = f.order("SERIJA01", false);
  payments::ui::plati w(ws, {"SERIJA01", true});
  message_recorder messages;
  testing_support::recording_viewer viewer;
  app::scripted_confirmer confirmer;
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.set_confirmer(&confirmer);
  int told = 0;
  w.nakon_prepisa = [&] { ++told; };
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));

  QTest::mouseClick(w.button("promjeni primatelja na virmanima"), Qt::LeftButton);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(f.read(marked).primaoc1, "OŠ Centar");
  EXPECT_EQ(f.read(marked).par_iban, "");
  EXPECT_EQ(f.read(unmarked).primaoc1, "Stari primatelj");
  QTest::mouseClick(w.button("promjeni platitelja na virmanima"), Qt::LeftButton);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(f.read(marked).nalnaz1, "OŠ Centar");
  EXPECT_EQ(f.read(unmarked).nalnaz1, "");

  bool printed = false;
  when_open<payments::ui::kplat>([&](payments::ui::kplat* d) {
    EXPECT_EQ(d->windowTitle(), "ispis");
    testing_support::press(d, QString::fromUtf8("ispiši"));
    printed = true;
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::mouseClick(w.button(QString::fromUtf8("piši")), Qt::LeftButton);
  EXPECT_TRUE(printed);
  ASSERT_EQ(viewer.opened.size(), 1u);
  EXPECT_NE(viewer.opened[0].find("platitelji.html"), std::string::npos);

  ASSERT_TRUE(testing_support::wait_active(&w));
  QTest::mouseClick(w.button(QString::fromUtf8("briši")), Qt::LeftButton);
  ASSERT_EQ(confirmer.asked.size(), 1u);
  EXPECT_EQ(confirmer.asked[0], "Zaista želite poništiti OŠ Centar ?");
  EXPECT_EQ(w.model()->rowCount(), 0);
  EXPECT_TRUE(f.entries().empty());
  EXPECT_TRUE(messages.quiet()) << messages.all();

  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_NE(log.find("VIRMAN.PLATITELJI.PIŠI"), std::string::npos) << log;
}

// "prilog 1": the category chosen in the window decides the row; "piši"
// writes the page for the view and leaves the window open.
TEST(plati_window, the_cover_sheet_window_prints_the_chosen_category) {
  book_fixture f;
  app::workspace& ws = *f.ws;
  f.order("SERIJA01", true);
  message_recorder messages;
  testing_support::recording_viewer viewer;
  payments::ui::kprilog1 d(ws, "SERIJA01", false, messages, viewer);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&d));
  EXPECT_EQ(d.windowTitle(), "ispis");
  ASSERT_EQ(d.vrsta()->buttons().size(), 3);
  d.vrsta()->button(3)->click();
  EXPECT_EQ(ws.settings.korprilog1.to_string(0), "3");
  testing_support::press(&d, QString::fromUtf8("piši"));
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(viewer.opened.size(), 1u);
  EXPECT_NE(viewer.opened[0].find("prilog1.html"), std::string::npos);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
}

// From the orders window in the view "samo za ispis": "platitelji /
// primatelji" logs once and opens the book over that view; its payee copy
// reaches the marked orders of the batch, and the orders window shows its
// first order again with the new payee. "prilog 1" counts the view's
// orders.
TEST(plati_window, the_orders_window_opens_the_book_and_the_cover_sheet_over_its_view) {
  book_fixture f;
  app::workspace& ws = *f.ws;
  payments::nova_serija m{*platform::date::from_ymd(2019, 5, 2),
                          *platform::date::from_ymd(2019, 5, 3), "plaće", "SERIJA01"};
  auto made = payments::oknovivrk(ws, m);
  ASSERT_TRUE(made.ok());
  const uint32_t marked = f.order("SERIJA01", true);
  const uint32_t unmarked = f.order("SERIJA01", false);
  const uint32_t other = f.order("SERIJA02", true);
  auto opened = payments::otvori(ws, made->recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  testing_support::recording_viewer viewer;
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  testing_support::press(&w, "samo za ispis");

  bool seen = false;
  when_open<payments::ui::plati>([&](payments::ui::plati* book) {
    seen = true;
    EXPECT_EQ(book->model()->row_of(book->current_recno()), 0);
    testing_support::press(book, "promjeni primatelja na virmanima");
    QTest::keyClick(book, Qt::Key_Escape);
  });
  testing_support::press(&w, "platitelji / primatelji");
  EXPECT_TRUE(seen);
  EXPECT_EQ(f.read(marked).primaoc1, "OŠ Centar");
  EXPECT_EQ(f.read(unmarked).primaoc1, "Stari primatelj");
  EXPECT_EQ(f.read(other).primaoc1, "Stari primatelj");
  EXPECT_EQ(w.current_recno(), marked);
  EXPECT_EQ(w.shown().primaoc1, "OŠ Centar");
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  size_t times = 0;
  for (size_t at = log.find("VIRMANN.Platitelji / primatelji"); at != std::string::npos;
       at = log.find("VIRMANN.Platitelji / primatelji", at + 1))
    ++times;
  EXPECT_EQ(times, 1u) << log;

  ASSERT_TRUE(testing_support::wait_active(&w));
  ws.settings.korprilog1 = 1;
  bool printed = false;
  when_open<payments::ui::kprilog1>([&](payments::ui::kprilog1* d) {
    printed = true;
    testing_support::press(d, QString::fromUtf8("piši"));
    QTest::keyClick(d, Qt::Key_Escape);
  });
  testing_support::press(&w, "prilog 1");
  EXPECT_TRUE(printed);
  ASSERT_EQ(viewer.opened.size(), 1u);
  auto page = platform::default_env().read_file(viewer.opened[0]);
  ASSERT_TRUE(page.ok());
  // One order shown (the marked one), of no amount: counted 0, total 0,00.
  EXPECT_NE(page->find("<B>0</B>"), std::string::npos);
  EXPECT_NE(page->find("<B>0,00</B>"), std::string::npos);
  EXPECT_EQ(w.current_recno(), marked);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}
