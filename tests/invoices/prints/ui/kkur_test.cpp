/*
 * Drives the print dialog of the incoming invoice book from the book window's write button to its
 * closing, on a small data set built for the test. The fixture fills settings, invoices, suppliers
 * and one posting before the window exists, since the dialog takes its first values from them. The
 * checks on the dialog run in a callback registered ahead of the click that opens it, and the
 * prints are counted through a recording viewer, so each step relies on the count left by the one
 * before. Choices made in the dialog are followed into the shared workspace settings and, at the
 * end, back into the book window.
 */
#include "invoices/prints/ui/kkur.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/ui/bound_controls.h"
#include "app/ui/selection_grid.h"
#include "invoices/prints/ui/kkurkon.h"
#include "invoices/ui/kur.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::message_recorder;
using testing_support::press;
using testing_support::recording_viewer;
using testing_support::when_open;

namespace {

struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korsaldokur = 2;
    ws->settings.korvrstakur = 1;
    ws->settings.korporkur = 7;  // number, ascending
    ws->settings.korpr_kkur = 1;
    ws->settings.kornepl123 = 3;
  }
  // The code joins book and number, as in "K1-3", so the same number in two books gives two codes.
  // The whole amount also goes to the first posting line, on account 3221 and unit 0100.
  void invoice(int64_t knjiga, int64_t broj, const char* svota, const char* skom) {
    auto r = ws->tables.kur().table()->blank();
    EXPECT_TRUE(
        r.set_text("codekur", "K" + std::to_string(knjiga) + "-" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkur", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaufa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("soje", "0100").ok());
    EXPECT_TRUE(r.set_number("iznos1", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("racund1", "3221").ok());
    EXPECT_TRUE(ws->tables.kur().insert(r).ok());
  }
  void partner(const char* skom, const char* name) {
    auto t = ws->tables.get("kom");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("komitent", name).ok());
    EXPECT_TRUE(t->append(r).ok());
  }
  // The posting's code is made from the unit alone, so a second call with the same unit would
  // repeat it.
  void posting_on_unit(const char* soje) {
    auto r = ws->tables.promet().table()->blank();
    EXPECT_TRUE(r.set_text("codepro", std::string("P") + soje).ok());
    EXPECT_TRUE(r.set_text("racun", "3221").ok());
    EXPECT_TRUE(r.set_text("soje", soje).ok());
    EXPECT_TRUE(r.set_number("duguje", amount("1.00")).ok());
    EXPECT_TRUE(ws->tables.promet().insert(r).ok());
  }
  // The printed pages are in code page 1250 and are converted so that they compare with the UTF-8
  // literals here. A file that can't be read gives an empty string, in which no text is found.
  std::string page(const std::string& path) {
    auto bytes = platform::default_env().read_file(path);
    return bytes.ok() ? platform::codepage::cp1250().to_utf8(*bytes) : std::string();
  }
};

}  // namespace

TEST(kkur_window, from_the_books_write_button_each_print_with_the_keyboard) {
  book f;
  app::workspace& ws = *f.ws;
  f.partner("20", "Dvadeseti");
  f.partner("3", "Treći");
  f.invoice(1, 3, "300.00", "20");
  f.invoice(1, 5, "500.00", "3");
  f.invoice(1, 9, "900.00", "3");
  // This one lies in another book under a number below 3, so a range starting at 3 shows that only
  // book 1 was looked at.
  f.invoice(2, 1, "100.00", "20");
  f.posting_on_unit("0100");
  // A leftover supplier choice, which opening the dialog must clear.
  ws.settings.korskom = "stari izbor";

  ledger::pretraga zadnja;
  invoices::ui::kur w(ws, zadnja);
  message_recorder messages;
  recording_viewer viewer;
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  ASSERT_TRUE(w.button(QString::fromUtf8("piši"))->isEnabled());

  // The checks on the dialog sit in the callback; without this flag the test would pass if the
  // dialog never opened.
  bool seen = false;
  when_open<invoices::ui::kkur>([&](invoices::ui::kkur* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("ULAZNI RAČUNI"));
    ASSERT_EQ(d->stranice()->count(), 3);
    EXPECT_EQ(d->stranice()->tabText(0), QString("BROJEVI"));
    EXPECT_EQ(d->stranice()->tabText(2), QString("VALUTA"));
    EXPECT_EQ(d->stranice()->currentIndex(), 0);
    // The opener: the book's numbers, all suppliers, every unit ticked.
    EXPECT_EQ(d->brojod()->text(), QString("3"));
    EXPECT_EQ(d->brojdo()->text(), QString("9"));
    // The setting follows the page: index 0 stores 1 here, and index 2 stores 3 further down.
    EXPECT_EQ(ws.settings.korpobrdat, platform::decimal(1));
    EXPECT_EQ(ws.settings.korskom, "");
    ASSERT_EQ(d->jedinice()->model()->rowCount(), 2);
    EXPECT_EQ(ws.iis.rows.back().ime, "*** knjiženja bez upisane jedinice");
    // The two suppliers and the line for all of them. Supplier 3 stands before 20, though 20 was
    // added first and would also come first if the codes were compared as text.
    ASSERT_EQ(d->dobavljac()->count(), 3);
    EXPECT_EQ(d->dobavljac()->itemText(0), QString::fromUtf8("          svi dobavljači"));
    EXPECT_EQ(d->dobavljac()->itemText(1), QString::fromUtf8("3          Treći"));
    // By name, "Dvadeseti" comes first; the choice is kept.
    d->slaganje()->button(2)->click();
    EXPECT_EQ(d->dobavljac()->itemText(1), QString::fromUtf8("20         Dvadeseti"));

    // "VALUTA" takes the open invoices: the paid-state group is disabled
    // and keeps its choice.
    d->stranice()->setCurrentIndex(2);
    EXPECT_EQ(ws.settings.korpobrdat, platform::decimal(3));
    EXPECT_FALSE(d->stanje()->button(1)->isEnabled());
    d->stranice()->setCurrentIndex(0);
    EXPECT_TRUE(d->stanje()->button(3)->isEnabled());
    EXPECT_EQ(d->stanje()->checkedId(), 3);

    // A click on a unit's label, then the space bar: the row's tick turns
    // over, and back; the buttons tick and untick every row.
    QTableView* units = d->jedinice()->grid();
    // Column 1 holds the label, so the click only makes that cell current, and the space bar must
    // reach the row's tick from there.
    const QRect label = units->visualRect(d->jedinice()->model()->index(0, 1));
    QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, label.center());
    ASSERT_EQ(units->currentIndex().column(), 1);
    QTest::keyClick(units, Qt::Key_Space);
    EXPECT_FALSE(ws.iis.rows[0].dali);
    EXPECT_TRUE(ws.iis.rows[1].dali);
    QTest::keyClick(units, Qt::Key_Space);
    EXPECT_TRUE(ws.iis.rows[0].dali);
    d->jedinice()->makni_sve()->click();
    EXPECT_FALSE(ws.iis.rows[0].dali || ws.iis.rows[1].dali);
    d->jedinice()->oznaci_sve()->click();
    EXPECT_TRUE(ws.iis.rows[0].dali && ws.iis.rows[1].dali);

    // Another order: the rows of the print follow it, and the book's too.
    emit d->redoslijed()->activated(0);
    EXPECT_EQ(ws.settings.korporkur, platform::decimal(1));

    // F10 writes the book.
    d->brojod()->setFocus();
    QTest::keyClick(d, Qt::Key_F10);
    ASSERT_EQ(viewer.opened.size(), 1u) << messages.all();
    EXPECT_NE(viewer.opened[0].find("knjiga_ulaznih_racuna.html"), std::string::npos);
    const std::string book_page = f.page(viewer.opened[0]);
    // The closing bracket before the number and the opening one after it match a whole cell, so
    // the 9 of an amount such as 900 isn't taken for invoice 9.
    const size_t nine = book_page.find("#FFFFFF\">9<");
    const size_t three = book_page.find("#FFFFFF\">3<");
    // Both must be found before they are compared: npos is the largest size_t, so a missing 3
    // would otherwise count as standing after the 9.
    EXPECT_NE(nine, std::string::npos);
    EXPECT_NE(three, std::string::npos);
    EXPECT_LT(nine, three) << "the order chosen: numbers down";

    press(d, "ispis sa stanjem");
    ASSERT_EQ(viewer.opened.size(), 2u) << messages.all();
    EXPECT_NE(viewer.opened[1].find("knjiga_ulaznih_racuna_sa_stanjem.html"), std::string::npos);

    // "ispis kontiranja" asks for its recapitulations; F10 writes.
    when_open<invoices::ui::kkurkon>([&](invoices::ui::kkurkon* k) {
      EXPECT_EQ(k->windowTitle(), QString("ispis kontiranja"));
      EXPECT_TRUE(k->po_jedinicama()->isChecked());
      // The tick for units was on, so this click takes it off; the setting turns false and the
      // page must hold no recapitulation.
      k->po_jedinicama()->click();
      k->po_pozicijama()->click();
      QTest::keyClick(k, Qt::Key_F10);
    });
    press(d, "ispis kontiranja");
    ASSERT_EQ(viewer.opened.size(), 3u) << messages.all();
    EXPECT_NE(viewer.opened[2].find("knjiga_ulaznih_racunaoje.html"), std::string::npos);
    EXPECT_EQ(f.page(viewer.opened[2]).find("Rekapitulacija"), std::string::npos);
    EXPECT_FALSE(ws.settings.korrekpojed);
    // Its close box prints nothing.
    when_open<invoices::ui::kkurkon>(
        [&](invoices::ui::kkurkon* k) { QTest::keyClick(k, Qt::Key_Escape); });
    press(d, "ispis kontiranja");
    EXPECT_EQ(viewer.opened.size(), 3u);

    // A date that is none is told, and nothing is printed.
    d->stranice()->setCurrentIndex(1);
    d->datod()->setText("31.02.2019");
    press(d, "ispis knjige");
    EXPECT_EQ(viewer.opened.size(), 3u);
    ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
    EXPECT_EQ(messages.stops[0], "Neispravan datum.");
    d->datod()->setText("01.01.2019");
    // The refused print leaves the dialog open for a correction; Escape then closes it and lets
    // the click that opened it return.
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::mouseClick(w.button(QString::fromUtf8("piši")), Qt::LeftButton);
  EXPECT_TRUE(seen);
  // The message about the date was recorded among the stops, so the list of errors must still be
  // empty.
  EXPECT_TRUE(messages.errors.empty()) << messages.all();
  // The book window shows the order the dialog chose.
  EXPECT_EQ(w.poredak()->currentIndex(), 0);
  EXPECT_NE(testing_support::todays_log(ws.program_dir()).find("KUR.Piši"), std::string::npos);
}
