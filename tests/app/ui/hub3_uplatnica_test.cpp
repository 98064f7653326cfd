// The HUB-3 payment slip drawn into a PDF as a print does: read back by
// Debian's poppler (the picture of the page, its text) and ZXing (the
// symbol), as a bank's reader and the user would.
#include "app/ui/hub3_uplatnica.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <fstream>
#include <sstream>

#include "support/run.h"
#include "support/temp_dir.h"
#include "support/zxing.h"

namespace {

app::ui::hub3_uplatnica slip(const char* iznos, const char* platitelj, const char* opis) {
  app::ui::hub3_uplatnica u;
  platform::hub3_podaci& p = u.podaci;
  p.valuta = "EUR";
  p.iznos = *platform::decimal::parse(iznos);
  p.nalnaz1 = platitelj;
  p.nalnaz2 = "Šetalište 3";
  p.nalnaz3 = "31000 Osijek";
  p.primaoc1 = "Dječji vrtić Šumica";
  p.primaoc2 = "Vukovarska 12";
  p.primaoc3 = "21000 Split";
  p.par_iban = "HR1210010051863000160";
  p.pnbo1 = "01";
  p.pnbo2 = "7336-68949637625-00001";
  p.svrha1 = opis;
  u.naliban = "HR6323600001101234565";
  u.datum = *platform::date::from_ymd(2026, 3, 14);
  u.datafield = platform::hub3_datafield(p);
  return u;
}

std::string text_of(const std::string& pdf) {
  return testing_support::run({"/usr/bin/pdftotext", "-layout", pdf, "-"}).out;
}

TEST(Hub3Uplatnica, PrintedSlipReadsBack) {
  testing_support::temp_dir dir;
  const std::string pdf = dir.file("slips.pdf");
  const std::vector<app::ui::hub3_uplatnica> slips = {
      slip("1234.50", "Đurđa Žužić-Čačić", "Uplata za\r\nsiječanj 2026."),
      slip("1.50", "Obiteljsko poljoprivredno gospodarstvo X", "Račun 12-1-1"),
  };
  {
    QPdfWriter w(QString::fromStdString(pdf));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(1200);
    QPainter p(&w);
    const double per_mm = w.resolution() / 25.4;
    // An invoice's slip at the foot of the page, then a form at the top.
    ASSERT_TRUE(app::ui::draw_hub3_uplatnica(
                    p, QRectF(0, 198 * per_mm, 210 * per_mm, 99 * per_mm), slips[0])
                    .ok());
    w.newPage();
    ASSERT_TRUE(
        app::ui::draw_hub3_uplatnica(p, QRectF(0, 0, 210 * per_mm, 99 * per_mm), slips[1])
            .ok());
  }
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const std::string png =
        testing_support::pdf_page_png(pdf, page, 300, dir.file("p" + std::to_string(page)));
    ASSERT_FALSE(png.empty());
    auto read = testing_support::read_pdf417(png);
    EXPECT_EQ(read.out, slips[static_cast<size_t>(page - 1)].datafield);
  }

  const std::string text = text_of(pdf);
  for (const char* shown : {"NALOG ZA PLAĆANJE", "PLATITELJ", "PRIMATELJ", "Đurđa Žužić-Čačić",
                            "Šetalište 3", "1.234,50", "HR1210010051863000160",
                            "HR6323600001101234565", "HR01", "7336-68949637625-00001", "COST",
                            "14.03.2026", "Dječji vrtić Šumica", "1,50"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The description's line break is a blank on the form too.
  EXPECT_NE(text.find("siječanj"), std::string::npos);
}

TEST(Hub3Uplatnica, BarsOfTheirOwnWidthAtFullSize) {
  // Ten pixels a millimetre: the symbol of nine columns (222 modules of
  // 0,296 mm) spans 657 pixels.
  app::ui::hub3_uplatnica u = slip("10", "Ivo Ivić", "Članarina");
  u.samo_podaci = true;  // no frames, so every black pixel left of the tear line is a bar or text
  u.podaci.nalnaz1.clear();
  QImage page(2100, 990, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    ASSERT_TRUE(app::ui::draw_hub3_uplatnica(p, QRectF(0, 0, 2100, 990), u).ok());
  }
  auto sym = platform::hub3_barkod(u.datafield);
  ASSERT_TRUE(sym.ok());
  // The symbol's band: below the payee's lines, left of the order's boxes.
  int left = 9999, right = -1, top = 9999, bottom = -1;
  for (int y = 520; y < 990; ++y)
    for (int x = 0; x < 720; ++x)
      if (qGray(page.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(right - left + 1, sym->columns * 2.96, 3.0);
  EXPECT_NEAR(bottom - top + 1, sym->rows * 3 * 2.96, 3.0);
}

TEST(Hub3Uplatnica, ValuesOnlyAndRefusedSymbol) {
  testing_support::temp_dir dir;
  const std::string pdf = dir.file("values.pdf");
  app::ui::hub3_uplatnica values = slip("55", "Ivo Ivić", "Članarina");
  values.samo_podaci = true;
  app::ui::hub3_uplatnica refused = slip("66", "Ana Anić", "Upisnina");
  refused.datafield = std::string(3000, 'x');
  platform::status st;
  {
    QPdfWriter w(QString::fromStdString(pdf));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(600);
    QPainter p(&w);
    const double per_mm = w.resolution() / 25.4;
    ASSERT_TRUE(app::ui::draw_hub3_uplatnica(
                    p, QRectF(0, 0, 210 * per_mm, 99 * per_mm), values)
                    .ok());
    w.newPage();
    st = app::ui::draw_hub3_uplatnica(p, QRectF(0, 0, 210 * per_mm, 99 * per_mm), refused);
  }
  EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);

  const std::string first =
      testing_support::run({"/usr/bin/pdftotext", "-f", "1", "-l", "1", pdf, "-"}).out;
  EXPECT_EQ(first.find("NALOG ZA PLAĆANJE"), std::string::npos);
  EXPECT_EQ(first.find("PLATITELJ"), std::string::npos);
  EXPECT_NE(first.find("Ivo Ivić"), std::string::npos);
  EXPECT_NE(first.find("55,00"), std::string::npos);
  EXPECT_EQ(testing_support::read_pdf417(
                testing_support::pdf_page_png(pdf, 1, 300, dir.file("v")))
                .out,
            values.datafield);

  // The refused symbol leaves its place empty; the rest of the slip is there.
  const std::string second =
      testing_support::run({"/usr/bin/pdftotext", "-f", "2", "-l", "2", pdf, "-"}).out;
  EXPECT_NE(second.find("Ana Anić"), std::string::npos);
  EXPECT_NE(second.find("66,00"), std::string::npos);
  EXPECT_EQ(testing_support::read_pdf417(testing_support::pdf_page_png(pdf, 2, 300, dir.file("r")))
                .out,
            "");
}

}  // namespace
