// The book's "novi iz..." and the pupils' transfer from it, as the user
// drives them: the window opens, "novi iz suc (1)- pojedinačno" lists the
// runs of the data set, a run chosen and "upiši" make its invoices, which
// the book shows at once, while the window stays open, and after it closes.
#include "invoices/bulk/ui/noviiz.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "invoices/offers/ui/noviizponuda.h"
#include "invoices/ui/kir.h"
#include "invoices/pupils/ui/novikirsuc.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/run.h"
#include "support/suc_tables.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

using testing_support::when_open;

namespace {

TEST(noviiz, a_run_chosen_and_upisi_put_its_invoices_into_the_book) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korgodina = "2021";
  ws.settings.korvrstakir = 1;
  const std::string dir = f.dir.path() + "/suc";
  // The script builds the tables from this JSON. Run 7 (R1) charges two pupils and run 6 (R0) only
  // one, so two rows in the book later can only mean that run 7 alone was transferred.
  auto made = testing_support::run({testing_support::debian_python(),
                                    testing_support::suc_script(),
                                    "make", dir, R"({
    "racun": [{"codedok": "R0", "brojrac": 6, "datrac": "2021-08-31", "sifratec": "T1"},
              {"codedok": "R1", "brojrac": 7, "datrac": "2021-09-30", "sifratec": "T1",
               "mjesec": 9, "godina": 2021}],
    "tecaj": [{"sifratec": "T1", "imetec": "Prehrana", "racun1": "16711"}],
    "ljudi": [{"sifracov": "U1", "ime": "Ana", "prezime": "Horvat", "razred": "3.a"},
              {"sifracov": "U2", "ime": "Ivo", "prezime": "Kos", "razred": "2.b"}],
    "obracun": [{"codedok": "R0", "sifracov": "U1", "sifratec": "T1", "iznosmje": 5, "dana": 1},
                {"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 9, "dana": 1},
                {"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 7, "dana": 1}]
  })"});
  // Without the tables nothing below can work, so the test stops here and prints what the script
  // wrote.
  ASSERT_EQ(made.code, 0) << made.out;
  // The setting takes the folder with its closing slash, while the script gets it without.
  ws.settings.korputsuc = dir + "/";

  ledger::pretraga last;
  invoices::ui::kir book(ws, last);
  book.show();
  ASSERT_TRUE(testing_support::wait_active(&book));
  ASSERT_EQ(book.model()->rowCount(), 0);
  // Expectations inside a handler are not run when its window never opens. This flag makes that
  // case fail.
  bool listed = false;
  // The handlers nest as the windows do. This one is set before book.novi_iz(), the inner one
  // before the click that opens the list of runs, so each is waiting by the time its window comes
  // up.
  when_open<invoices::ui::noviiz>([&](invoices::ui::noviiz* w) {
    EXPECT_EQ(w->windowTitle(), QString("novi iz..."));
    QPushButton* single = w->button(QString::fromUtf8("novi iz suc (1)- pojedinačno"));
    ASSERT_NE(single, nullptr);
    when_open<invoices::ui::novikirsuc>([&](invoices::ui::novikirsuc* d) {
      listed = true;
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("novi izlazni račun"));
      ASSERT_EQ(d->list()->count(), 2);
      // Newest first.
      EXPECT_EQ(d->list()->item(0)->text(), QString("         7 30.09.2021 Prehrana"));
      d->list()->setCurrentRow(0);
      QTest::mouseClick(d->ok_button(), Qt::LeftButton);
    });
    QTest::mouseClick(single, Qt::LeftButton);
    EXPECT_TRUE(w->status_line().isEmpty());
    EXPECT_EQ(book.stanje().redak_obracuna, 1);
    EXPECT_EQ(book.model()->rowCount(), 2) << "the book follows while the window stays open";
    // The transfer leaves the bulk window open, so the handler has to close it before novi_iz()
    // can come back to the test.
    w->reject();
  });
  book.novi_iz();
  EXPECT_TRUE(listed);
  // Counted again after closing: the rows must neither vanish nor double when the bulk window
  // goes.
  EXPECT_EQ(book.model()->rowCount(), 2);
}

// The book names the customers of invoices transferred while it was open,
// also partners the transfer made after the book had read the register's
// names for the rows it showed before.
TEST(noviiz, the_book_names_the_partners_a_later_transfer_made) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korgodina = "2021";
  ws.settings.korvrstakir = 1;
  const std::string dir = f.dir.path() + "/suc";
  // Each run charges a different pupil, run 6 Ana Horvat and run 7 Ivo Kos. The second transfer
  // therefore needs a partner that the first one did not make.
  auto made = testing_support::run({testing_support::debian_python(),
                                    testing_support::suc_script(),
                                    "make", dir, R"({
    "racun": [{"codedok": "R0", "brojrac": 6, "datrac": "2021-08-31", "sifratec": "T1"},
              {"codedok": "R1", "brojrac": 7, "datrac": "2021-09-30", "sifratec": "T1"}],
    "tecaj": [{"sifratec": "T1", "imetec": "Prehrana", "racun1": "16711"}],
    "ljudi": [{"sifracov": "U1", "ime": "Ana", "prezime": "Horvat", "razred": "3.a"},
              {"sifracov": "U2", "ime": "Ivo", "prezime": "Kos", "razred": "2.b"}],
    "obracun": [{"codedok": "R0", "sifracov": "U1", "sifratec": "T1", "iznosmje": 5, "dana": 1},
                {"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 7, "dana": 1}]
  })"});
  ASSERT_EQ(made.code, 0) << made.out;
  ws.settings.korputsuc = dir + "/";

  ledger::pretraga last;
  invoices::ui::kir book(ws, last);
  book.show();
  ASSERT_TRUE(testing_support::wait_active(&book));
  // Reads the customer column from the book's model, so it sees the names the book shows, not
  // those stored in the register. It has to be called again after each transfer, as the list is a
  // copy.
  const auto kupci = [&] {
    QStringList out;
    for (int r = 0; r < book.model()->rowCount(); ++r)
      out << book.model()->index(r, invoices::ui::kir::c_kupac).data().toString().trimmed();
    return out;
  };
  // Transfers the run of the list's row (newest first).
  const auto transfer = [&](int row) {
    // The handler holds row by reference, so it must run before transfer returns. The call of
    // book.novi_iz() below opens the window it waits for.
    when_open<invoices::ui::noviiz>([&](invoices::ui::noviiz* w) {
      QPushButton* single = w->button(QString::fromUtf8("novi iz suc (1)- pojedinačno"));
      ASSERT_NE(single, nullptr);
      when_open<invoices::ui::novikirsuc>([&](invoices::ui::novikirsuc* d) {
        d->list()->setCurrentRow(row);
        QTest::mouseClick(d->ok_button(), Qt::LeftButton);
      });
      QTest::mouseClick(single, Qt::LeftButton);
      w->reject();
    });
    book.novi_iz();
  };
  transfer(1);  // run 6: Ana Horvat
  // Stops the test on an empty book, since kupci()[0] needs a row.
  ASSERT_EQ(book.model()->rowCount(), 1);
  ASSERT_TRUE(kupci()[0].contains("Horvat")) << kupci().join("|").toStdString();
  transfer(0);  // run 7: Ivo Kos, a partner made now
  ASSERT_EQ(book.model()->rowCount(), 2);
  const QStringList names = kupci();
  // filter() keeps the names that contain the text, so the check does not depend on the order of
  // the rows. A blank name for the new partner, or Horvat shown twice, fails it.
  EXPECT_TRUE(names.filter("Horvat").size() == 1 && names.filter("Kos").size() == 1)
      << names.join("|").toStdString();
}

// "novi iz ponuda" from the book: "upiši" writes an invoice for each
// offer, the window closes, and the book shows them standing on the last
// one written.
TEST(noviiz, the_book_stands_on_the_invoice_made_from_offers) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korvrstakir = 1;
  {
    // Both offers below refer to this partner by its skom, "1".
    auto kom = ws.tables.get("kom");
    auto r = kom->blank();
    ASSERT_TRUE(r.set_text("skom", "1").ok());
    ASSERT_TRUE(r.set_text("komitent", "Kupac").ok());
    ASSERT_TRUE(kom->append(r).ok());
    auto kpo = ws.tables.get("kpo");
    for (const char* key : {"N1", "N2"}) {
      auto o = kpo->blank();
      ASSERT_TRUE(o.set_text("codekir", key).ok());
      // key + 1 moves the pointer past the letter, so "N1" gives the number "1" and "N2" gives
      // "2".
      ASSERT_TRUE(o.set_text("brojifa", key + 1).ok());
      ASSERT_TRUE(o.set_text("skom", "1").ok());
      ASSERT_TRUE(o.set_date("datumifa", *platform::date::from_ymd(2021, 3, 1)).ok());
      ASSERT_TRUE(kpo->append(o).ok());
    }
  }
  ledger::pretraga last;
  invoices::ui::kir book(ws, last);
  book.show();
  ASSERT_TRUE(testing_support::wait_active(&book));
  ASSERT_EQ(book.model()->rowCount(), 0);
  std::vector<uint32_t> written;
  // There is no reject() here, unlike in the pupils' transfer: writing from offers closes the bulk
  // window by itself, and novi_iz() then returns.
  when_open<invoices::ui::noviiz>([&](invoices::ui::noviiz* w) {
    when_open<invoices::ui::noviizponuda>([&](invoices::ui::noviizponuda* d) {
      d->upisi();
      // Copied out while the offers' window still exists, because d must not be used once the
      // handler has ended.
      written = d->upisano().racuni;
    });
    QTest::mouseClick(w->button(QString::fromUtf8("novi iz ponuda")), Qt::LeftButton);
  });
  book.novi_iz();
  // Has to stop the test when nothing was written, as front() and back() are undefined on an empty
  // vector.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(book.model()->rowCount(), 2);
  // These are record numbers of the table, not row positions in the book.
  EXPECT_EQ(book.current_recno(), written.back());
  // With two different records, the check above really tells the last invoice from the first.
  EXPECT_NE(written.back(), written.front());
}

}  // namespace
