// The window "piši izlazni račun" opened from "novi iz...": a bill run of
// three invoices printed into one chained PDF read back by poppler's
// pdfinfo and pdftotext, its barcodes decoded by ZXing from pdftoppm's
// pictures; the batch of payment orders handed on; and the window
// "pošalji fakture na e-mail" refusing to start without a reply address.
#include "invoices/pupils/ui/pisikirsuc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "prijenos_fixture.h"
#include "invoices/bulk/ui/noviiz.h"
#include "invoices/pupils/ui/saljiirenaemailoddo.h"
#include "platform/env.h"
#include "platform/text.h"
#include "support/pdf_reading.h"
#include "support/recording_viewer.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "support/zxing.h"

using testing_support::pdf_text;
using testing_support::pdf_pages;
using testing_support::run;
using testing_support::when_open;

namespace {

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Run R1 with invoices 1 (a debt of 12,50), 2 (nothing owed) and 3 (two
// lines), and the window on it.
struct prozor {
  invoices_testing::prijenos f;
  invoices::suc s;
  std::vector<std::string> shown;

  prozor() {
    f.ws().settings.korporkir = platform::decimal(3);
    f.ws().settings.koruvecajukupniiznos = false;
    const uint32_t a = f.racun(1, "0042", "10", {{"ručak", "8", "10"}}, "U12");
    f.set_number(a, "iznosdug", "12.5");
    f.racun(2, "0042", "20", {{"ručak", "16", "20"}}, "U13");
    f.racun(3, "0042", "30", {{"ručak", "16", "20"}, {"užina", "8", "10"}}, "U12");
    s = f.open();
  }
  // The row of the bill run lists the book keeps for the run.
  int redak = 1;
  std::unique_ptr<invoices::ui::pisikirsuc> window() {
    auto popis = invoices::obracuni_s_racunima(f.ws(), s);
    EXPECT_TRUE(popis.ok());
    auto w = std::make_unique<invoices::ui::pisikirsuc>(f.ws(), s, std::move(*popis), redak);
    w->prikazi = [this](const platform::print::document&, const std::string& p) {
      shown.push_back(p);
    };
    return w;
  }
};

}  // namespace

// "ispis faktura" with the barcode: one document of three invoices with
// running page numbers, the debt sentence without "(ne uključujući ovaj
// račun)", a symbol under every line; the slips with it and one symbol on
// each invoice's slip.
TEST(pisikirsuc_window, a_run_prints_into_one_chained_pdf_with_its_barcodes) {
  prozor p;
  p.f.ws().settings.korbarcode = false;
  testing_support::temp_dir tmp;
  {
    auto w = p.window();
    w->barcode_tick()->setChecked(true);
    EXPECT_TRUE(p.f.ws().settings.korbarcode);
    ASSERT_EQ(w->list()->currentRow(), 0);
    QTest::mouseClick(w->button("ispis faktura"), Qt::LeftButton);
    ASSERT_EQ(p.shown.size(), 1u);
    const std::string pdf = w->zadnja_datoteka();
    EXPECT_EQ(p.shown[0], pdf);
    EXPECT_TRUE(platform::file_name(pdf).starts_with("racuni"));
    EXPECT_TRUE(pdf.ends_with(".pdf"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(pdf_pages(pdf), 3);
    const std::string t = pdf_text(pdf);
    for (const char* page : {"stranica 1", "stranica 2", "stranica 3"})
      EXPECT_EQ(count(t, page), 1u) << page << "\n" << t;
    EXPECT_LT(t.find("1-03-21"), t.find("2-03-21"));
    EXPECT_LT(t.find("2-03-21"), t.find("3-03-21"));
    EXPECT_NE(t.find("iznos Vašeg dugovanja iznosi 12,50 kn."), std::string::npos) << t;
    EXPECT_NE(t.find("nemate niti dugovanja niti preplatu."), std::string::npos) << t;
    EXPECT_EQ(t.find("ne uključujući"), std::string::npos) << t;
    // Invoice 3's two lines, each with its own symbol.
    const std::string png = testing_support::pdf_page_png(pdf, 3, 300, tmp.file("p3"));
    ASSERT_FALSE(png.empty());
    const std::string read = testing_support::read_pdf417(png).out;
    EXPECT_NE(read.find("000000000003000\n"), std::string::npos) << read;
    EXPECT_NE(read.find("\nCOST\nručak prehrana veljača"), std::string::npos) << read;
    EXPECT_NE(read.find("\nCOST\nužina prehrana veljača"), std::string::npos) << read;
  }
  {
    auto w = p.window();
    QTest::mouseClick(w->button("fakture sa uplatnicom na dnu (v1)"), Qt::LeftButton);
    const std::string pdf = w->zadnja_datoteka();
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf_pages(pdf), 3);
    const std::string t = pdf_text(pdf);
    EXPECT_NE(t.find("uključujući ovaj račun). Ako ste"), std::string::npos) << t;
    const std::string debt = "iznos Vašeg dugovanja iznosi 12,50 kn (ne";
    EXPECT_NE(t.find(debt), std::string::npos) << t;
    for (int page = 1; page <= 3; ++page) {
      SCOPED_TRACE(page);
      const std::string png =
          testing_support::pdf_page_png(pdf, page, 300, tmp.file("s" + std::to_string(page)));
      ASSERT_FALSE(png.empty());
      const std::string read = testing_support::read_pdf417(png).out;
      EXPECT_EQ(count(read, "HRVHUB30"), 1u) << read;
      EXPECT_NE(read.find("\nHR05\n420321-" + std::to_string(page) + "-1211\n"), std::string::npos)
          << read;
      EXPECT_NE(read.find("\nCOST\nručak prehrana veljača"), std::string::npos) << read;
    }
  }
}

// "popis" leaves the window open; "uplatnice" closes it and hands the new
// batch on; without a chosen run the prints do nothing.
TEST(pisikirsuc_window, the_list_stays_the_orders_close_and_hand_the_batch_on) {
  prozor p;
  auto w = p.window();
  testing_support::recording_viewer opened;
  w->opener = &opened;
  std::vector<std::string> batches;
  w->otvori_seriju = [&](const std::string& tip) { batches.push_back(tip); };
  w->show();
  QTest::mouseClick(w->button("popis"), Qt::LeftButton);
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_TRUE(opened.opened[0].ends_with("knjiga_izlaznih_racuna.html"));
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(w->button("uplatnice"), Qt::LeftButton);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_TRUE(batches[0].ends_with("su"));
  EXPECT_FALSE(w->isVisible());

  auto none = p.window();
  none->list()->setCurrentRow(-1);
  QTest::mouseClick(none->button("ispis faktura"), Qt::LeftButton);
  EXPECT_TRUE(none->zadnja_datoteka().empty());
  EXPECT_EQ(p.shown.size(), 0u);
}

// "piši račune prebačene iz suc (1)" of "novi iz..." opens the window on the
// runs that invoices name.
TEST(pisikirsuc_window, the_bulk_window_s_button_opens_it) {
  prozor p;
  invoices::ui::noviiz bulk(p.f.ws(), p.redak);
  bulk.show();
  QApplication::setActiveWindow(&bulk);
  bool seen = false;
  when_open<invoices::ui::pisikirsuc>([&](invoices::ui::pisikirsuc* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("piši izlazni račun"));
    ASSERT_EQ(w->list()->count(), 1);
    EXPECT_NE(w->list()->item(0)->text().indexOf("Prehrana"), -1);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(bulk.button(QString::fromUtf8("piši račune prebačene iz suc (1)")),
                    Qt::LeftButton);
  EXPECT_TRUE(seen);
}

// "pošalji" without a reply address writes no log and sends nothing.
TEST(saljiirenaemailoddo_window, a_reply_address_is_required) {
  invoices_testing::prijenos f;
  f.ws().settings.koriracc = "";
  invoices::ui::saljiirenaemailoddo w(f.ws(), 1, 3);
  testing_support::recording_viewer opened;
  w.opener = &opened;
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("pošalji fakture na e-mail"));
  EXPECT_EQ(w.od()->text(), "1");
  EXPECT_EQ(w.do_()->text(), "3");
  w.posalji();
  EXPECT_TRUE(opened.opened.empty());
  EXPECT_TRUE(w.dnevnik().empty());
  w.odgovor()->setText("tajnistvo@skola.hr");
  EXPECT_EQ(f.ws().settings.koriracc, "tajnistvo@skola.hr");
}
