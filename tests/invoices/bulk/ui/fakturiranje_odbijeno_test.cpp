// "novi iz datoteke fakturiranja" on a file it cannot read whole: the
// message says what the file is, no review opens, the bulk window stays,
// and neither the lines, the partners nor the book change by a byte. A
// paid invoice whose key the file names keeps its figures.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "invoices/bulk/ui/noviiz.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "support/dataset_fixture.h"
#include "support/table_bytes.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using testing_support::when_open;

TEST(fakturiranje_odbijeno, a_file_it_cannot_read_is_told_and_nothing_changes) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  // This is the same vrstakir the stored invoice gets below, so invoice 43 stands in the book the
  // window works on.
  ws.settings.korvrstakir = 1;
  {
    // Invoice 43, paid.
    auto kir = ws.tables.get("kir");
    ASSERT_TRUE(kir);
    auto r = kir->blank();
    ASSERT_TRUE(r.set_text("codekir", "AB000043").ok());
    ASSERT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    ASSERT_TRUE(r.set_number("brojkir", platform::decimal(43)).ok());
    ASSERT_TRUE(r.set_number("svotaifa", *platform::decimal::parse("106.50")).ok());
    ASSERT_TRUE(r.set_number("placeno", *platform::decimal::parse("106.50")).ok());
    ASSERT_TRUE(kir->append(r).ok());
  }
  const std::string racun =
      "S;43;2024;3;5;0;0;0;-;-;AB000043;-;43-1-1;    1O6,5X;0.00;0.00;     85,20;0.00;;-;;Kupac;"
      "12345678903;;;;;;;;;;;";
  const std::string stavka =
      "F;usluga;kom;          1,000;      106,50000;AB000043;L1;1000;25;85,20000;106,50;";
  // The texts count lines from 1, and each case but the XML one opens with an empty line. The cut
  // case ends inside the invoice record: 60 characters close 15 fields and leave "0." open, which
  // is not counted. The same 60 characters hold the bad amount, yet the cut is what gets reported.
  const struct {
    const char* ime;
    std::string bytes, poruka;
  } slucajevi[] = {
      {"KIR_43_43.txt", "\r\n" + racun + "\r\n" + stavka,
       "Datoteka KIR_43_43.txt nije ispravna: u retku 2 polje 14 (iznos s PDV-om) „1O6,5X“ "
       "nije ispravan iznos. Ništa nije upisano."},
      {"KIR_1_9.txt", "\r\n" + stavka + "\r\n" + racun.substr(0, 60),
       "Datoteka KIR_1_9.txt nije cijela: zadnji redak (3, zapis računa) je prekinut, ima 15 od "
       "33 polja. Zatražite datoteku ponovo. Ništa nije upisano."},
      {"eracun.txt", "<?xml version=\"1.0\"?>\n<Invoice><cbc:ID>43</cbc:ID></Invoice>\n",
       "Datoteka eracun.txt nije datoteka fakturiranja nego XML dokument (na primjer e-račun). "
       "Ništa nije upisano."},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    const std::string path = f.dir.path() + "/" + c.ime;
    ASSERT_TRUE(platform::default_env().write_file_atomic(path, c.bytes).ok());
    // Taken after the input file is written, because that file goes into the same directory.
    const auto prije = testing_support::table_bytes({f.dir.path()});
    // Two empty snapshots would be equal and prove nothing.
    ASSERT_FALSE(prije.empty());
    int redak = 1;
    invoices::ui::noviiz w(ws, redak);
    w.set_file_chooser([&](const QString&) { return path; });
    w.show();
    ASSERT_TRUE(testing_support::wait_active(&w));
    QString shown;
    // Set up before iz_datoteke() is called, because the box appears inside that call.
    when_open<QMessageBox>([&](QMessageBox* box) {
      shown = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    w.iz_datoteke();
    // If no box opens, shown stays empty and this comparison fails too.
    EXPECT_EQ(shown.toStdString(), c.poruka);
    EXPECT_TRUE(w.isVisible());
    // Compared outside EXPECT_EQ, which would print the tables' bytes on a failure.
    EXPECT_TRUE(testing_support::table_bytes({f.dir.path()}) == prije);
    w.reject();
  }
  auto kir = ws.tables.get("kir");
  auto r = kir->read(1);
  ASSERT_TRUE(r.ok());
  // The first two files name this invoice's key, AB000043, so an update from either would land on
  // this record.
  EXPECT_EQ(r->number("svotaifa"), *platform::decimal::parse("106.50"));
  EXPECT_EQ(r->number("placeno"), *platform::decimal::parse("106.50"));
}

}  // namespace
