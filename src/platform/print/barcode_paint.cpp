/*
 * Turns an encoded symbol into black and white, either as rectangles through a painter or as a
 * one-bit picture. Both walk the symbol's grid through at() and add quiet_modules of white on each
 * side; draw() fits its module size to the box, while image() works in whole pixels.
 */
#include "platform/print/barcode_paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::barcode {

void draw(QPainter& painter, const QRectF& box, const symbol& s) {
  if (s.rows <= 0 || s.columns <= 0 || box.isEmpty()) return;
  const double across = s.columns + 2.0 * quiet_modules;
  const double down = static_cast<double>(s.rows) * s.row_ratio + 2.0 * quiet_modules;
  // The tighter direction decides: a 100 by 50 box for 25 by 25 modules gives min(4, 2) = 2, and
  // the 50 units left over in width are split evenly.
  const double module = std::min(box.width() / across, box.height() / down);
  const double left = box.left() + (box.width() - module * across) / 2 + module * quiet_modules;
  const double top = box.top() + (box.height() - module * down) / 2 + module * quiet_modules;
  const double row_height = module * s.row_ratio;

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(left - module * quiet_modules, top - module * quiet_modules,
                          module * across, module * down));
  painter.setBrush(Qt::black);
  for (int r = 0; r < s.rows; ++r) {
    int c = 0;
    while (c < s.columns) {
      if (!s.at(r, c)) {
        ++c;
        continue;
      }
      // Dark columns 2 to 4 give end = 5 and one rectangle three modules wide, so no seams can
      // show between neighbours.
      int end = c;
      while (end < s.columns && s.at(r, end)) ++end;
      painter.drawRect(QRectF(left + c * module, top + r * row_height, (end - c) * module,
                              row_height));
      c = end;
    }
  }
  painter.restore();
}

QImage image(const symbol& s, int pixels_per_module) {
  const int p = std::max(1, pixels_per_module);
  const int width = (s.columns + 2 * quiet_modules) * p;
  const int height = (s.rows * s.row_ratio + 2 * quiet_modules) * p;
  QImage out(width, height, QImage::Format_Mono);
  // Pixel values are indexes into this table: 0 is white, 1 black.
  out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  out.fill(0);
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) {
      if (!s.at(r, c)) continue;
      const int x0 = (quiet_modules + c) * p, y0 = (quiet_modules + r * s.row_ratio) * p;
      for (int y = y0; y < y0 + s.row_ratio * p; ++y)
        for (int x = x0; x < x0 + p; ++x) out.setPixel(x, y, 1);
    }
  if (s.module_mm > 0) {
    // With 4 pixels a module and modules of 0.25 mm this is 16000 dots per metre.
    const int per_metre = static_cast<int>(std::lround(p * 1000.0 / s.module_mm));
    out.setDotsPerMeterX(per_metre);
    out.setDotsPerMeterY(per_metre);
  }
  return out;
}

}  // namespace platform::barcode
