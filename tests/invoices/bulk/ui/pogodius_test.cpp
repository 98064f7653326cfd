// The bulk window's student-service and invoicing-file buttons as the user
// drives them: a contract file chosen, its rows reviewed in "upis" (a row
// unticked, a code typed over) and "upiši" make the invoices of the book
// shown; the invoicing file's review closed by its close box takes the
// bulk window with it; "datoteka" of the book's print options writes the
// file of the range.
#include "invoices/bulk/ui/pogodius.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "invoices/books/kir.h"
#include "invoices/bulk/ui/kugo2.h"
#include "invoices/bulk/ui/noviiz.h"
#include "platform/codepage.h"
#include "platform/dbf/live.h"
#include "platform/text.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

using testing_support::when_open;

namespace {

// Gives the invoices in record order, so k[0] is the earliest one stored. Records that cannot be
// read or are marked deleted are passed over, which makes the size of the result the number of
// live invoices.
std::vector<invoices::kir> book(app::workspace& ws) {
  std::vector<invoices::kir> out;
  auto t = ws.tables.get("kir");
  // Record numbers run from 1 to count() inclusive.
  for (uint32_t i = 1; i <= t->count(); ++i) {
    auto k = invoices::procitaj_kir(*t, i);
    if (k.ok() && !k->deleted) out.push_back(*k);
  }
  return out;
}

TEST(pogodius, a_contract_file_reviewed_and_written_becomes_invoices) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korvrstakir = 1;
  // This account is looked for twice below: in a box of the review, and as racund on the first
  // line of the invoice written.
  ws.settings.korkonto1us = "12111";
  const std::string folder = f.dir.path() + "/usluge";
  ASSERT_TRUE(platform::default_env().make_dirs(folder).ok());
  const std::string path = folder + "/ugovori.txt";
  std::string text;
  for (const char* l :
       {"x;U-1;2024;3;15;2024;3;1;S1;1.a;Ana;Horvat;-;0;10,00;1,00;100,00;5,00;;;;Škola d.o.o.;"
        "12345678903;",
        "x;U-2;2024;3;16;2024;3;1;S2;1.a;Ivo;Kos;-;0;0;0;50,00;0;;;;Vrtić;22222222226;",
        "x;U-3;2024;3;17;2024;3;1;S3;1.a;Eva;Bor;-;0;0;0;70,00;0;;;;Treći;33333333336;"})
    text += std::string(l) + "\r\n";
  // The reader takes windows-1250 bytes, so the UTF-8 text of this source is converted before it
  // is written.
  ASSERT_TRUE(platform::default_env()
                  .write_file_atomic(path, *platform::codepage::cp1250().from_utf8(text))
                  .ok());

  int redak = 1;
  invoices::ui::noviiz w(ws, redak);
  // Takes the place of the file dialog and checks the filter the window would offer there.
  w.set_file_chooser([&](const QString& filter) {
    EXPECT_TRUE(filter.contains("*.txt"));
    return path;
  });
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  bool reviewed = false;
  // Must be set before the click further down, which opens the review.
  when_open<invoices::ui::pogodius>([&](invoices::ui::pogodius* d) {
    reviewed = true;
    EXPECT_EQ(d->windowTitle(), QString("upis"));
    QAbstractItemModel* m = d->grid()->model();
    // The checks below address rows 0 to 2, so a different count has to stop the handler.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(),
              QString::fromUtf8("poslodavac (uč.servis)"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QString::fromUtf8("Škola d.o.o."));
    // The new partners' codes and the register's names beside them.
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QString("1"));
    // The codes follow the order of the rows: Škola gets 1 and Vrtić gets 2.
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), QString("2"));
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), QString::fromUtf8("Škola d.o.o."));
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 198, 226));
    // The second row unticked with the space bar: white.
    d->grid()->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(d->grid(), Qt::Key_Space);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // A code that is not in the register: its name blank.
    ASSERT_TRUE(m->setData(m->index(2, 2), "77", Qt::EditRole));
    EXPECT_EQ(m->data(m->index(2, 3)).toString(), QString());
    // The settings' boxes are there with their pickers.
    bool box = false;
    // One box with the account is enough, so the results are joined with |=.
    for (auto* e : d->findChildren<QLineEdit*>()) box |= e->text() == "12111";
    EXPECT_TRUE(box);
    // F10 does the work of "upiši": the invoices checked after the click come from this key.
    QTest::keyClick(d, Qt::Key_F10);
  });
  QTest::mouseClick(w.button(QString::fromUtf8("novi iz učeničkog servisa (1)")), Qt::LeftButton);
  EXPECT_TRUE(reviewed);
  EXPECT_TRUE(w.isVisible());  // the bulk window stays for another file
  EXPECT_TRUE(w.status_line().isEmpty());
  // The folder of the chosen file is kept in the settings, with a closing slash.
  EXPECT_EQ(ws.settings.korpathusdatoteka, folder + "/");

  auto k = book(ws);
  // Three rows were read, but U-2 was unticked and makes no invoice.
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0].brojkir, 1);
  EXPECT_EQ(k[0].skom, "1");
  // The total is net pay, both contributions and the commission: 100 + 10 + 1 + 5 = 116.
  EXPECT_EQ(k[0].svotaifa, *platform::decimal::parse("116"));
  EXPECT_EQ(k[0].linije[0].racund, "12111");
  EXPECT_EQ(k[0].napomena, "br.ug:U-1");
  // Numbers are given only to the rows written, so U-3 takes 2 and the unticked row leaves no gap.
  EXPECT_EQ(k[1].brojkir, 2);
  // The code typed over in the review is the one stored, although the register has no partner 77.
  EXPECT_EQ(k[1].skom, "77");
  EXPECT_EQ(k[1].napomena, "br.ug:U-3");
  w.reject();
}

TEST(pogodius, closing_the_invoicing_files_review_closes_the_bulk_window) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korvrstakir = 1;
  const std::string path = f.dir.path() + "/KIR_1_1.txt";
  // One invoice record and one line record. The key and the line's code are padded with spaces to
  // ten characters, and the file opens with an empty line.
  ASSERT_TRUE(platform::default_env()
                  .write_file_atomic(path,
                                     "\r\nS;1;2024;3;5;0;0;0;-;-;AB000001  ;-;1-1;    125,00;0.00;"
                                     "0.00;    100,00;0.00;;-;;Kupac;;;;;;;;;;;;"
                                     "\r\nF;usluga;kom;          1,000;      125,00000;AB000001  ;"
                                     "L1        ;1000;25;100,00000;125,00;")
                  .ok());
  int redak = 1;
  invoices::ui::noviiz w(ws, redak);
  w.set_file_chooser([&](const QString&) { return path; });
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  // Set before iz_datoteke(), which opens the review and comes back once it is closed.
  when_open<invoices::ui::pogodius>([&](invoices::ui::pogodius* d) {
    EXPECT_EQ(d->windowTitle(),
              QString::fromUtf8("upis izlaznih računa iz datoteke fakturiranja"));
    EXPECT_EQ(d->grid()->model()->headerData(1, Qt::Horizontal).toString(),
              QString::fromUtf8("kupac (fakturiranje)"));
    ASSERT_EQ(d->grid()->model()->rowCount(), 1);
    // Five "izbor" buttons are expected to be there but disabled for this kind of file.
    int disabled = 0;
    for (auto* b : d->findChildren<QPushButton*>())
      if (b->text() == "izbor" && !b->isEnabled()) ++disabled;
    EXPECT_EQ(disabled, 5);
    // Escape leaves the review without writing its invoice.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  w.iz_datoteke();
  EXPECT_FALSE(w.isVisible());
  // Nothing written but the line, which waits under its invoice's key.
  EXPECT_TRUE(book(ws).empty());
  auto lines = ws.tables.get("fakture");
  // The line was stored although the review was given up, so reading the file already writes to
  // this table.
  ASSERT_EQ(lines->count(), 1u);
  // Trimmed because the key may carry padding spaces.
  EXPECT_EQ(platform::trimmed(lines->read(1)->text("codekir")), "AB000001");
}

TEST(pogodius, datoteka_writes_the_file_of_the_range) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korvrstakir = 1;
  ws.settings.kordatotekamail = "";
  invoices::ui::kugo2 w(ws);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_EQ(w.windowTitle(), QString("ispis"));
  // The two ends typed here come back in the file's name and in the settings.
  w.od()->setText("3");
  w.do_()->setText("7");
  // This test puts no invoice into the book, and a file is still expected for the range.
  const std::string path = w.datoteka();
  EXPECT_EQ(platform::file_name(path), "KIR_3_7.txt");
  EXPECT_TRUE(platform::default_env().exists(path));
  // The boxes hold text, while the settings keep the range as numbers.
  EXPECT_EQ(ws.settings.korbrojkirod, platform::decimal(3));
  EXPECT_EQ(ws.settings.korbrojkirdo, platform::decimal(7));
  // Writing the file does not close the print window.
  EXPECT_TRUE(w.isVisible());
  (void)platform::default_env().remove(path);
  w.reject();
}

}  // namespace
