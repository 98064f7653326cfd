// Drawing an encoded barcode symbol with Qt's painter.
//
// The symbol is drawn as filled rectangles, one per run of dark modules, so
// a PDF keeps it as vectors and a printer gets sharp bars at any
// resolution; the picture form gives whole pixels per module for screens
// and image files.
#pragma once

#include <QImage>
#include <QRectF>

#include "platform/barcode.h"

class QPainter;

namespace platform::barcode {

// Draws `s` black on white into `box` (painter units), its quiet zone
// included: the symbol keeps its proportions (modules square across, rows
// `row_ratio` modules high) and is centred in the box at the largest size
// that fits. The painter's pen and brush are left as they were.
void draw(QPainter& painter, const QRectF& box, const symbol& s);

// `s` as a picture with its quiet zone, each module `pixels_per_module`
// pixels wide, black on white, one bit a pixel; its dots per metre are set
// so the picture prints at the symbol's own module width.
QImage image(const symbol& s, int pixels_per_module = 4);

}  // namespace platform::barcode
