// One HUB-3 payment slip drawn with Qt's painter: the invoices' slip at the
// foot of the page and the payment-order forms.
//
// The slip is the domestic payment form of one third of an A4 sheet: the
// order on the left (payer and payee, currency and amount, both IBANs,
// models and references, purpose code, description, execution date, the
// PDF417 symbol of its HUB-3 data under the payee) and the payer's receipt
// on the right. Everything is laid out in millimetres of a 210 by 99 mm
// slip, scaled to the box it is drawn into; the symbol keeps its own bar
// width of 0,296 mm when the box is the slip's full size.
#pragma once

#include <QRectF>

#include <string>

#include "platform/hub3.h"
#include "platform/date.h"

class QPainter;

namespace app::ui {

// What one slip shows, beside the payment data its symbol carries.
struct hub3_uplatnica {
  platform::hub3_podaci podaci;
  std::string naliban;       // payer's IBAN
  std::string pnbz1, pnbz2;  // payer's model and reference
  platform::date datum;      // execution date; empty leaves its box empty
  // The payload behind the symbol, as stored in `datafield` (normally
  // hub3_datafield(podaci)); empty draws no symbol.
  std::string datafield;
  // Only the values, at their places, for forms printed beforehand (the
  // dot-matrix layouts); otherwise the whole form with its frames and
  // captions.
  bool samo_podaci = false;
};

// The size of a slip in millimetres.
inline constexpr double uplatnica_sirina_mm = 210.0;
inline constexpr double uplatnica_visina_mm = 99.0;

// Draws `u` into `box` (painter units) at the largest size of the slip's
// proportions that fits, top left. A payload libzint refuses leaves the
// symbol's place empty and is returned; the rest of the slip is drawn
// all the same.
platform::status draw_hub3_uplatnica(QPainter& painter, const QRectF& box,
                                     const hub3_uplatnica& u);

}  // namespace app::ui
