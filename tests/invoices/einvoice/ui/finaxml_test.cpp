// The e-invoice window "e-računi" from the outgoing book, with a stand-in
// for the work on each invoice: the range the book presets, the runs of
// "šalji" and "datoteka", the attachment slots, the keyboard and what
// closing empties.
#include "invoices/einvoice/ui/finaxml.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "invoices/ui/kir.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/settle.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"

using invoices::ui::finaxml;
using testing_support::message_recorder;
using testing_support::settle;
using testing_support::when_open;

namespace {

struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2026";
    ws->settings.korsaldokir = 2;
    ws->settings.korvrstakir = 1;
    ws->settings.korporkir = 1;  // numbers descending
  }
  uint32_t invoice(int64_t knjiga, int64_t broj) {
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(
        r.set_text("codekir", "R" + std::to_string(knjiga) + "-" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    auto n = ws->tables.kir().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }
  // What the stand-in send leaves: the service's answer in the log.
  void answer(const std::string& codekir, const std::string& status, const std::string& text) {
    auto log = ws->tables.get("eracun");
    auto e = log->blank();
    EXPECT_TRUE(e.set_text("codekir", codekir).ok());
    static int second = 0;
    EXPECT_TRUE(e.set_text("messid", "202603011015" + std::to_string(10 + ++second)).ok());
    EXPECT_TRUE(e.set_text("ackstatus", status).ok());
    EXPECT_TRUE(e.set_text("ackstattxt", text).ok());
    EXPECT_TRUE(log->append(e).ok());
  }
};

struct call {
  std::string codekir;
  int nacin;
  std::string tekstmemo, attac1;
  bool demo;
  bool operator==(const call&) const = default;
};

}  // namespace

// From the book: the range starts on the current invoice; "šalji" (F10)
// sends the book shown's invoices of the range by number ascending though
// the book lists them descending, with the message typed and the file
// picked; the book then stands on the last one sent and its label shows
// the answer; "datoteka" saves instead. A range from above its end sends
// nothing. Esc closes and empties message and attachments, not the range.
TEST(finaxml_window, from_the_book_runs_over_the_range_and_shows_the_status) {
  book f;
  app::workspace& ws = *f.ws;
  f.invoice(1, 1);
  const uint32_t two = f.invoice(1, 2);
  f.invoice(2, 3);
  const uint32_t three = f.invoice(1, 3);
  f.invoice(1, 4);
  testing_support::temp_dir tmp;
  const std::string pdf = tmp.file("ponuda.pdf");
  const std::string docx = tmp.file("ugovor.docx");
  for (const auto& p : {pdf, docx})
    ASSERT_TRUE(platform::default_env().write_file_atomic(p, "x").ok());

  ledger::pretraga last;
  invoices::ui::kir w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  std::vector<call> calls;
  w.slanje = [&](uint32_t, const invoices::kir& k, int nacin,
                 const invoices::poruka_eracuna& poruka, bool demo) {
    calls.push_back({k.codekir, nacin, poruka.tekstmemo, poruka.attac[0], demo});
    if (nacin == 1) f.answer(k.codekir, k.brojkir == 3 ? "REJECTED" : "RECEIVED", "Odgovor");
  };
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  w.idi(two);
  ASSERT_EQ(w.current_recno(), two);

  bool seen = false;
  when_open<finaxml>([&](finaxml* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("e-računi"));
    EXPECT_EQ(d->od()->text(), QString("2"));
    EXPECT_EQ(d->do_()->text(), QString("2"));
    EXPECT_EQ(QApplication::focusWidget(), d->od());
    EXPECT_EQ(d->od()->selectedText(), QString("2"));

    // The keyboard: od, do, the message, then each slot and its "odaberi",
    // then the two runs.
    std::vector<QWidget*> order{d->od(), d->do_(), d->poruka()};
    for (int n = 0; n < 3; ++n) {
      order.push_back(d->privitak(n));
      order.push_back(d->gumb_pregledaj(n));
    }
    order.push_back(d->gumb_salji());
    order.push_back(d->gumb_datoteka());
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      order[i]->setFocus();
      QTest::keyClick(order[i], Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << "after widget " << i;
    }
    EXPECT_EQ(order[4]->property("text").toString(), QString("odaberi"));

    // Range 2..3 typed; Enter in "od:" goes on to "do:".
    d->od()->setFocus();
    d->od()->selectAll();
    QTest::keyClicks(d->od(), "2");
    QTest::keyClick(d->od(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->do_());
    d->do_()->selectAll();
    QTest::keyClicks(d->do_(), "3");
    // Letters do not go in.
    QTest::keyClicks(d->do_(), "x");
    EXPECT_EQ(d->do_()->text(), QString("3"));
    d->poruka()->setFocus();
    QTest::keyClicks(d->poruka(), "Po");
    d->poruka()->insertPlainText(QString::fromUtf8("š"));
    QTest::keyClicks(d->poruka(), "tovani");

    // "odaberi": a Word file is refused and leaves the slot empty; the PDF
    // goes in; a cancelled dialog empties the slot.
    std::vector<QString> answers{QString::fromStdString(docx), QString::fromStdString(pdf),
                                 QString()};
    int asked = 0;
    d->izaberi_datoteku = [&](int) { return answers.at(asked++); };
    d->pregledaj(0);
    EXPECT_TRUE(d->privitak(0)->text().isEmpty());
    ASSERT_EQ(messages.stops.size(), 1u);
    EXPECT_NE(messages.stops[0].find("ugovor.docx"), std::string::npos) << messages.stops[0];
    EXPECT_TRUE(d->vrijednosti().attac[0].empty());
    messages.stops.clear();
    d->pregledaj(0);
    EXPECT_EQ(d->privitak(0)->text(), QString::fromStdString(pdf));
    d->pregledaj(1);
    EXPECT_TRUE(d->privitak(1)->text().isEmpty());
    // A Word file typed into a slot is refused as well.
    d->privitak(2)->setFocus();
    QTest::keyClicks(d->privitak(2), QString::fromStdString(docx));
    QTest::keyClick(d->privitak(2), Qt::Key_Tab);
    EXPECT_TRUE(d->privitak(2)->text().isEmpty());
    EXPECT_EQ(messages.stops.size(), 1u);
    messages.stops.clear();

    // "šalji" from anywhere with F10: the test endpoint is left.
    ws.settings.korfinademo = true;
    QTest::keyClick(d->poruka(), Qt::Key_F10);
    EXPECT_EQ(calls, (std::vector<call>{{"R1-2", 1, "Poštovani", pdf, false},
                                        {"R1-3", 1, "Poštovani", pdf, false}}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(w.current_recno(), three);
    EXPECT_EQ(w.label_eracun()->text(), QString("Odgovor REJECTED"));

    // "datoteka" does not touch the endpoint setting.
    calls.clear();
    ws.settings.korfinademo = true;
    QTest::mouseClick(d->gumb_datoteka(), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<call>{{"R1-2", 2, "Poštovani", pdf, true},
                                        {"R1-3", 2, "Poštovani", pdf, true}}));

    // From above its end: nothing at all.
    calls.clear();
    d->od()->setText("4");
    d->do_()->setText("1");
    d->salji();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages.quiet()) << messages.all();

    QTest::keyClick(d->poruka(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->vrijednosti().tekstmemo.empty());
    for (const auto& a : d->vrijednosti().attac) EXPECT_TRUE(a.empty());
  });
  w.posalji_eracun();
  ASSERT_TRUE(seen);
  // The range stays as the last run took it.
  EXPECT_EQ(w.raspon().brojod, 4);
  EXPECT_EQ(w.raspon().brojdo, 1);
  EXPECT_EQ(w.current_recno(), three);

  // Opened again, on invoice 4: the message and the slots are empty.
  w.idi(w.model()->recno_at(0));
  when_open<finaxml>([&](finaxml* d) {
    EXPECT_EQ(d->od()->text(), QString("4"));
    EXPECT_TRUE(d->poruka()->toPlainText().isEmpty());
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(d->privitak(n)->text().isEmpty());
    // The close box does what Esc does.
    d->poruka()->setPlainText("druga poruka");
    EXPECT_EQ(d->vrijednosti().tekstmemo, "druga poruka");
    d->close();
    EXPECT_TRUE(d->vrijednosti().tekstmemo.empty());
  });
  w.posalji_eracun();
}
