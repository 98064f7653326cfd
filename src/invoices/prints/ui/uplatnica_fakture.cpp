#include "invoices/prints/ui/uplatnica_fakture.h"

#include "app/texts.h"
#include "invoices/books/adresa.h"
#include "invoices/prints/ispis_racuna.h"
#include "app/ui/hub3_uplatnica.h"
#include "platform/text.h"

namespace invoices::ui {

app::ui::hub3_uplatnica uplatnica_fakture(const podaci_fakture& v) {
  const firma_fakture& f = v.firma;
  app::ui::hub3_uplatnica u;
  platform::hub3_podaci& d = u.podaci;
  d.valuta = v.valuta_iznosa;
  d.iznos = v.zaplatiti;
  d.nalnaz1 = v.komitent;
  d.nalnaz2 = ulica_platitelja(v);
  d.nalnaz3 = mjesto_s_postom(v.zip, v.mjesto);
  d.primaoc1 = f.korime1;
  d.primaoc2 = platform::trimmed(f.korime2a);
  d.primaoc3 = mjesto_firme(f.korime2b, f.korzip, f.kormjesto);
  d.par_iban = f.koriban;
  d.pnbo1 = v.pnbo1;
  d.pnbo2 = v.pnbo2;
  d.svrha1 = v.opis_placanja;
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
