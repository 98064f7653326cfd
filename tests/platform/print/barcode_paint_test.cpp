// Symbols drawn with Qt's painter and as pictures, read back by Debian's
// ZXing.
#include "platform/print/barcode_paint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/temp_dir.h"
#include "support/zxing.h"

namespace {

const std::string payload = "HRVHUB30\nEUR\n000000000012355\nĐurđa Žužić\nIlica 5";

TEST(BarcodePaint, PictureReadsBackAtItsOwnSize) {
  auto sym = platform::barcode::pdf417(payload);
  ASSERT_TRUE(sym.ok());
  const QImage img = platform::barcode::image(*sym, 3);
  const int q = platform::barcode::quiet_modules;
  EXPECT_EQ(img.width(), (sym->columns + 2 * q) * 3);
  EXPECT_EQ(img.height(), (sym->rows * 3 + 2 * q) * 3);
  // Three pixels a module of 0,296 mm: about 257 dots an inch.
  EXPECT_NEAR(img.dotsPerMeterX() / 1000.0 * 0.296, 3.0, 0.01);
  // The quiet zone is white, the start pattern's first bar black.
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(q * 3, q * 3), QColor(Qt::black));

  testing_support::temp_dir dir;
  ASSERT_TRUE(img.save(QString::fromStdString(dir.file("p.png"))));
  EXPECT_EQ(testing_support::read_pdf417(dir.file("p.png")).out, payload);
}

TEST(BarcodePaint, DrawnIntoABoxKeepsItsProportions) {
  auto sym = platform::barcode::pdf417(payload);
  ASSERT_TRUE(sym.ok());
  // A box far wider than the symbol: the symbol is as high as the box and
  // centred, its modules square across and rows three modules high.
  QImage page(4000, 400, QImage::Format_RGB32);
  page.fill(QColor(230, 230, 230));
  {
    QPainter p(&page);
    platform::barcode::draw(p, QRectF(0, 0, 4000, 400), *sym);
  }
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixelColor(x, y) == QColor(Qt::black)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const double down = sym->rows * 3 + 2.0 * platform::barcode::quiet_modules;
  const double module = 400 / down;
  EXPECT_NEAR(right - left + 1, sym->columns * module, 2.0);
  EXPECT_NEAR(bottom - top + 1, sym->rows * 3 * module, 2.0);
  EXPECT_NEAR((left + right) / 2.0, 2000, 2.0);
  // The quiet zone around it is painted white over the grey page.
  EXPECT_EQ(page.pixelColor(left - 1, 200), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(10, 200), QColor(230, 230, 230));

  testing_support::temp_dir dir;
  ASSERT_TRUE(page.save(QString::fromStdString(dir.file("d.png"))));
  EXPECT_EQ(testing_support::read_pdf417(dir.file("d.png")).out, payload);
}

}  // namespace
