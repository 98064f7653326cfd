/*
 * Drives the outgoing-invoice book's print window from the keyboard and through its controls, over
 * a small set of invoices and customers put into the tables beforehand. The window is handed a
 * message recorder, a recording viewer and a callback for the chosen order, so each effect can be
 * read back without a real dialog or browser. All checks on the open window run inside the
 * when_open callback, which has to be set before exec() blocks. The Escape at its end lets exec()
 * return. Many steps build on earlier ones: the count of opened reports grows from 1 to 4 over the
 * test.
 */
#include "invoices/ui/kkir.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/ui/bound_controls.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"

using testing_support::message_recorder;
using testing_support::press;
using testing_support::recording_viewer;
using testing_support::when_open;

namespace {

struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korsaldokir = 2;
    ws->settings.korvrstakir = 1;
    ws->settings.korporkir = 1;
    ws->settings.korpr_kkir = 1;
    ws->settings.korbeznapomene = false;
    ws->settings.kornepl = false;
  }
  // The key joins book and number, so book 1, number 3 gets "I1-3", while the printed number "R3"
  // leaves the book out. Later searches in the report look for that "R3".
  void invoice(int64_t knjiga, int64_t broj, const char* svota, const char* skom) {
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(
        r.set_text("codekir", "I" + std::to_string(knjiga) + "-" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    // The parsed amount is dereferenced without a check, so `svota` must be a valid decimal with a
    // point, such as "300.00".
    EXPECT_TRUE(r.set_number("svotaifa", *platform::decimal::parse(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("brojifa", "R" + std::to_string(broj)).ok());
    EXPECT_TRUE(ws->tables.kir().insert(r).ok());
  }
  void partner(const char* skom, const char* name) {
    auto t = ws->tables.get("kom");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("komitent", name).ok());
    EXPECT_TRUE(t->append(r).ok());
  }
  // The report is written in cp1250 and converted here, so it can be searched with UTF-8 text. A
  // file that can't be read gives an empty string; the order check on it then fails, because both
  // finds return npos and npos is not less than itself.
  std::string page(const std::string& path) {
    auto bytes = platform::default_env().read_file(path);
    return bytes.ok() ? platform::codepage::cp1250().to_utf8(*bytes) : std::string();
  }
};

}  // namespace

TEST(kkir_window, the_choices_the_prints_and_the_comparison_from_the_keyboard) {
  book f;
  app::workspace& ws = *f.ws;
  // Added out of order on purpose for the checks below: by code the list must read 3, 7, 20, which
  // is numeric order, since as text "20" would come before "3".
  f.partner("20", "Dvadeseti");
  f.partner("3", "Treći");
  f.partner("7", "Sedmi");
  f.invoice(1, 3, "300.00", "20");
  f.invoice(1, 5, "500.00", "3");
  f.invoice(2, 1, "100.00", "7");
  invoices::brojevi_ispisa raspon{3, 5};
  ws.settings.korskom = "";
  // The test never creates this directory, so last year's book can't be found there when the
  // comparison asks for it.
  ws.settings.korputlane = ws.program_dir() + "/nema";

  message_recorder messages;
  recording_viewer viewer;
  std::vector<int64_t> orders;
  // The recorders and `orders` are declared before the window, so they outlive it.
  invoices::ui::kkir d(ws, raspon, messages, viewer, [&](int64_t p) { orders.push_back(p); });
  bool seen = false;
  when_open<invoices::ui::kkir>([&](invoices::ui::kkir* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("IZLAZNI RAČUNI"));
    ASSERT_EQ(d->stranice()->count(), 3);
    EXPECT_EQ(d->stranice()->tabText(1), QString("po datumu fakture"));
    EXPECT_EQ(d->stranice()->tabText(2), QString::fromUtf8("po datumu plaćanja"));
    EXPECT_EQ(d->brojod()->text(), QString("3"));
    EXPECT_EQ(d->brojdo()->text(), QString("5"));
    EXPECT_TRUE(d->gumb("datoteka")->isEnabled());
    // The customers of every book, by code; by name the choice stays.
    ASSERT_EQ(d->kupac()->count(), 4);
    // Entry 0 stands for all customers, so the three partners take entries 1 to 3 and the count is
    // 4.
    EXPECT_EQ(d->kupac()->itemText(0), QString::fromUtf8("          svi kupci"));
    EXPECT_EQ(d->kupac()->itemText(1), QString::fromUtf8("3          Treći"));
    EXPECT_EQ(d->kupac()->itemText(2), QString::fromUtf8("7          Sedmi"));
    // Emitting activated() reports a choice without moving the combo box itself. Index 3 is the
    // last customer by code, 20, and the setting takes the entry's whole text, padding included.
    emit d->kupac()->activated(3);
    EXPECT_EQ(ws.settings.korskom, "20         Dvadeseti");
    d->slaganje()->button(2)->click();
    EXPECT_EQ(d->kupac()->itemText(1), QString::fromUtf8("20         Dvadeseti"));
    // Sorted by name, Dvadeseti moves from entry 3 to entry 1, and the selection has to follow the
    // customer rather than the old index.
    EXPECT_EQ(d->kupac()->currentIndex(), 1);
    EXPECT_EQ(ws.settings.korskom, "20         Dvadeseti");
    emit d->kupac()->activated(0);
    EXPECT_EQ(ws.settings.korskom, "          svi kupci");

    // A new order is the book's at once.
    emit d->redoslijed()->activated(2);
    // The setting counts from 1 and the list from 0, so entry 2 is stored as 3, and the callback
    // gets the same 3.
    EXPECT_EQ(ws.settings.korporkir, platform::decimal(3));
    EXPECT_EQ(orders, std::vector<int64_t>{3});

    // "bez napomene": one setting, shown on every page.
    auto ticks = d->stranice()->findChildren<QCheckBox*>();
    ASSERT_EQ(ticks.size(), 3);
    // Only the first page's box is clicked; the other two must follow it.
    ticks[0]->click();
    EXPECT_TRUE(ws.settings.korbeznapomene);
    EXPECT_TRUE(ticks[1]->isChecked() && ticks[2]->isChecked());

    // F10 writes the book, numbers 3 to 5 up, without the notes.
    d->brojod()->setFocus();
    QTest::keyClick(d, Qt::Key_F10);
    ASSERT_EQ(viewer.opened.size(), 1u) << messages.all();
    EXPECT_NE(viewer.opened[0].find("knjiga_izlaznih_racuna.html"), std::string::npos);
    const std::string page = f.page(viewer.opened[0]);
    EXPECT_LT(page.find(">R3<"), page.find(">R5<"));
    EXPECT_EQ(page.find(">napomena<"), std::string::npos);
    press(d, "ispis sa stanjem");
    press(d, "ispis kontiranja");
    // Each print opens one file, so the two presses bring the count from 1 to 3 and the names can
    // be checked by position.
    ASSERT_EQ(viewer.opened.size(), 3u) << messages.all();
    EXPECT_NE(viewer.opened[1].find("knjiga_izlaznih_racuna_sa_stanjem.html"), std::string::npos);
    EXPECT_NE(viewer.opened[2].find("knjiga_izlaznih_racunaoje.html"), std::string::npos);

    // The comparison names last year's book first, which is not there.
    press(d, QString::fromUtf8("usporedi sa prošlom godinom"));
    ASSERT_EQ(messages.infos.size(), 1u) << messages.all();
    EXPECT_NE(messages.infos[0].find("/nema/kir.dbf"), std::string::npos) << messages.infos[0];
    // The missing book is only an information message: the comparison is still written and opened
    // as the fourth file.
    ASSERT_EQ(viewer.opened.size(), 4u) << messages.all();
    EXPECT_NE(viewer.opened[3].find("usporedba.html"), std::string::npos);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("IZLAZNI RAČUNI"));

    // The pages by date share their two dates; the page shown is the basis.
    d->stranice()->setCurrentIndex(1);
    // Page index 1 is stored as 2 and index 2 as 3, the same shift by one as for the order.
    EXPECT_EQ(ws.settings.korpobrdat, platform::decimal(2));
    auto* od = d->stranice()->widget(1)->findChildren<app::ui::date_box*>().at(0);
    od->setText("01.02.2019");
    d->stranice()->setCurrentIndex(2);
    EXPECT_EQ(ws.settings.korpobrdat, platform::decimal(3));
    auto* placod = d->stranice()->widget(2)->findChildren<app::ui::date_box*>().at(0);
    // Typed on the page by invoice date, the date shows up on the page by payment date and in the
    // workspace's period.
    EXPECT_EQ(placod->text(), QString("01.02.2019"));
    EXPECT_EQ(ws.period.datod, *platform::date::from_ymd(2019, 2, 1));
    // A date that is none is told, and nothing is printed.
    placod->setText("31.02.2019");
    press(d, "ispis knjige");
    // The count stays at 4, which proves the refused date stopped the print before any file was
    // opened.
    EXPECT_EQ(viewer.opened.size(), 4u);
    ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
    EXPECT_EQ(messages.stops[0], "Neispravan datum.");
    // A valid date is put back before the window is closed with Escape.
    placod->setText("01.02.2019");
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  d.exec();
  EXPECT_TRUE(seen);
  // Only errors must be absent here, because one information message and one stop were provoked
  // above.
  EXPECT_TRUE(messages.errors.empty()) << messages.all();
}
