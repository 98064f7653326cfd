/*
 * Drives the dialog that builds a voucher from the incoming or the outgoing invoice book, working
 * its widgets as a user would. The steps for the dialog are handed to when_open before
 * izradi_iz_ulaznih or izradi_iz_izlaznih is called, because that call returns only with the
 * outcome of the dialog. What follows the call then compares the returned header with the voucher
 * lines, the invoice records and the day's log.
 */
#include "invoices/journal/ui/novitemkur.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "ledger/promet.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/ui_fakes.h"

using testing_support::message_recorder;
using testing_support::when_open;

namespace {

// Year 2019 and incoming book 1, with both ticks off, so the dialog starts on a range of numbers
// and not of dates.
struct books : testing_support::dataset_fixture {
  books() {
    ws->settings.korgodina = "2019";
    ws->settings.korvrstakur = 1;
    ws->settings.korura = false;
    ws->settings.koruradatum = false;
  }
  // Puts the same amount into svotaufa and iznos1 with one pair of accounts, so an invoice gives
  // two voucher lines. The date is the same for each of them, which leaves the number as what
  // tells them apart.
  void invoice(const char* code, int64_t broj, const char* iznos) {
    auto r = ws->tables.kur().table()->blank();
    for (auto st : {r.set_text("codekur", code), r.set_number("vrstakur", 1),
                    r.set_number("brojkur", platform::decimal(broj)),
                    r.set_number("svotaufa", *platform::decimal::parse(iznos)),
                    r.set_date("datumufa", *platform::date::from_ymd(2019, 3, 4)),
                    r.set_text("racund1", "42210"), r.set_text("racunp1", "22100"),
                    r.set_number("iznos1", *platform::decimal::parse(iznos))})
      EXPECT_TRUE(st.ok());
    EXPECT_TRUE(ws->tables.kur().insert(r).ok());
  }
};

// Finds the label by its buddy link, so the test reads the text tied to this very field. An empty
// string comes back when no label under the field's parent has it as buddy.
QString label_of(QLineEdit* field) {
  auto* form = field->parentWidget();
  for (auto* l : form->findChildren<QLabel*>())
    if (l->buddy() == field) return l->text();
  return {};
}

}  // namespace

// The hand-over of the voucher list opens the dialog on the proposal;
// leaving a range field rebuilds the description; the ticks write their
// settings and the date tick switches the range to dates; a blank number
// keeps the dialog open; OK writes the voucher of the range, F10 as well.
TEST(novitemkur_window, proposes_switches_and_builds_the_voucher) {
  books f;
  app::workspace& ws = *f.ws;
  f.invoice("A1", 1, "10.00");
  f.invoice("A2", 2, "20.00");
  f.invoice("A3", 3, "30.00");
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  m->vrstatem = 3;
  std::optional<ledger::tem> made;
  when_open<invoices::ui::novitemkur>([&](invoices::ui::novitemkur* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "ulazni računi");
    EXPECT_EQ(d->od()->text().toStdString(), "1");
    EXPECT_EQ(d->do_()->text().toStdString(), "3");
    EXPECT_EQ(d->opis()->text().toStdString(), "ura 1 - 3");
    EXPECT_EQ(label_of(d->od()).toStdString(), "od broja");

    // In Qt setText does not count as finished editing. The field gets the focus first so that Tab
    // really leaves it and the description is rebuilt.
    d->od()->setFocus();
    d->od()->setText("2");
    QTest::keyClick(d->od(), Qt::Key_Tab);
    EXPECT_EQ(d->opis()->text().toStdString(), "ura 2 - 3");

    // Clicked twice in all, so korura is off again before the voucher is built.
    d->samo_broj()->click();
    EXPECT_TRUE(ws.settings.korura);
    d->samo_broj()->click();
    d->datum_upisa()->click();
    EXPECT_EQ(ws.settings.kordatumtemizufa, platform::decimal(2));
    d->datum_racuna()->click();
    EXPECT_EQ(ws.settings.kordatumtemizufa, platform::decimal(1));

    d->po_datumu_tick()->click();
    EXPECT_TRUE(ws.settings.koruradatum);
    EXPECT_EQ(label_of(d->od()).toStdString(), "od datuma");
    // Going back to numbers has to bring back the typed "2", not the proposed "1".
    d->po_datumu_tick()->click();
    EXPECT_EQ(label_of(d->do_()).toStdString(), "do broja");
    EXPECT_EQ(d->od()->text().toStdString(), "2");

    d->broj()->clear();
    d->ok();
    EXPECT_TRUE(d->isVisible());
    d->broj()->setText("12");
    // The number field has the focus while F10 goes to the dialog itself, so the key has to work
    // without a press on the OK button.
    d->broj()->setFocus();
    QTest::keyClick(d, Qt::Key_F10);
  });
  made = invoices::ui::izradi_iz_ulaznih(nullptr, ws, *m, ui);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->brojtem, 12);
  EXPECT_EQ(made->imetem, "ura 2 - 3");
  auto lines = ledger::read_voucher(ws, made->codedok);
  ASSERT_TRUE(lines.ok());
  // Invoices 2 and 3 give two lines each, 4 together, so indexes 0 and 2 are the first lines of
  // the two invoices.
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ((*lines)[0].ufaifa, 2);
  EXPECT_EQ((*lines)[2].ufaifa, 3);
  EXPECT_TRUE(ui.quiet()) << ui.all();
  EXPECT_NE(testing_support::todays_log(f.dir.path())
                .find("nova temeljnica ulaznih faktura " + made->codedok + " 12 ura 2 - 3"),
            std::string::npos);
}

// The close box writes nothing: no header, no mark.
TEST(novitemkur_window, the_close_box_writes_nothing) {
  books f;
  app::workspace& ws = *f.ws;
  f.invoice("A1", 1, "10.00");
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  // Counted after ledger::novi, so the comparison below covers just the dialog.
  const uint32_t headers = ws.tables.get("tem")->count();
  when_open<invoices::ui::novitemkur>([&](invoices::ui::novitemkur* d) { d->close(); });
  auto made = invoices::ui::izradi_iz_ulaznih(nullptr, ws, *m, ui);
  EXPECT_FALSE(made);
  EXPECT_EQ(ws.tables.get("tem")->count(), headers);
  // Record 1 is A1, the one invoice added; an empty codedok shows that no voucher has claimed it.
  auto k = invoices::procitaj_kur(*ws.tables.kur().table(), 1);
  ASSERT_TRUE(k.ok());
  EXPECT_EQ(k->codedok, "");
}

// The outgoing book's dialog: by number only, "ira", the voucher written.
TEST(novitemkur_window, the_outgoing_dialog_takes_a_range_of_numbers) {
  books f;
  app::workspace& ws = *f.ws;
  // The fixture sets up just the incoming book, so the outgoing one is chosen here.
  ws.settings.korvrstakir = 1;
  auto r = ws.tables.kir().table()->blank();
  for (auto st : {r.set_text("codekir", "I1"), r.set_number("vrstakir", 1),
                  r.set_number("brojkir", 4), r.set_number("svotaifa", 10),
                  r.set_date("datumifa", *platform::date::from_ymd(2019, 3, 4)),
                  r.set_text("racund1", "12000"), r.set_text("racunp1", "75000"),
                  r.set_number("iznos1", 10)})
    ASSERT_TRUE(st.ok());
  ASSERT_TRUE(ws.tables.kir().insert(r).ok());
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  when_open<invoices::ui::novitemkur>([&](invoices::ui::novitemkur* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "izlazni računi");
    EXPECT_EQ(label_of(d->od()).toStdString(), "od broja:");
    // One dialog class serves both books. The date widgets still exist here and can be asked for,
    // but they stay hidden.
    EXPECT_FALSE(d->po_datumu_tick()->isVisible());
    EXPECT_FALSE(d->datum_racuna()->isVisible());
    EXPECT_EQ(d->opis()->text().toStdString(), "ira 4 - 4");
    d->do_()->setFocus();
    // The upper end may lie above the last invoice: 4 - 9 still finds invoice 4 alone, hence the
    // two voucher lines below.
    d->do_()->setText("9");
    QTest::keyClick(d->do_(), Qt::Key_Tab);
    EXPECT_EQ(d->opis()->text().toStdString(), "ira 4 - 9");
    QTest::keyClick(d, Qt::Key_F10);
  });
  auto made = invoices::ui::izradi_iz_izlaznih(nullptr, ws, *m, ui);
  ASSERT_TRUE(made);
  auto lines = ledger::read_voucher(ws, made->codedok);
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines->size(), 2u);
  auto k = invoices::procitaj_kir(*ws.tables.kir().table(), 1);
  ASSERT_TRUE(k.ok());
  EXPECT_EQ(k->codedok, made->codedok);
  EXPECT_NE(testing_support::todays_log(f.dir.path()).find("nova temeljnica izlaznih faktura"),
            std::string::npos);
}
