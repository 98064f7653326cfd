#include "invoices/prints/ui/uplatnica_fakture.h"

#include "app/ui/hub3_uplatnica.h"
#include "invoices/prints/ispis_racuna.h"

namespace invoices::ui {

app::ui::hub3_uplatnica uplatnica_fakture(const podaci_fakture& v) {
  app::ui::hub3_uplatnica u;
  u.podaci = hub3_racuna(v, v.firma, v.opis_placanja);
  u.datafield = v.hub3;
  return u;
}

void nacrtaj_uplatnicu(QPainter& p, const QRectF& box, const podaci_fakture& v) {
  // A payload the symbol cannot carry leaves the symbol's place empty; the
  // print window that made the payload has already said so, when it made
  // the barcode picture from the same payload.
  (void)app::ui::draw_hub3_uplatnica(p, box, uplatnica_fakture(v));
}

}  // namespace invoices::ui
