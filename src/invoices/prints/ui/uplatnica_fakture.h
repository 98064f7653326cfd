// The payment slip at the foot of an invoice's last page.
#pragma once

#include <QRectF>

#include "invoices/prints/podaci_fakture.h"
#include "app/ui/hub3_uplatnica.h"

class QPainter;

namespace invoices::ui {

// The slip of invoice `v`: the customer pays the firm the amount to pay,
// with the firm's model and reference and the description of the payload;
// the symbol is the payload `v.hub3` as the window stored it.
app::ui::hub3_uplatnica uplatnica_fakture(const podaci_fakture& v);

// Draws the HUB-3 slip of invoice `v` into `box` (painter units, the
// slip's 210 × 99 mm): the firm as payee, the customer as payer, the amount
// to pay, the model and reference, the description and, from the payload
// `v.hub3`, its PDF417 symbol.
void nacrtaj_uplatnicu(QPainter& p, const QRectF& box, const podaci_fakture& v);

}  // namespace invoices::ui
