/*
 * Writes the VAT return from two sources: the header from the settings, the body from the record
 * by walking the table retci_pdv. Each entry of that table carries a field number and member
 * pointers that pick its amounts out of obrazac_pdv, so the table decides the order and shape of
 * the lines. pisi_datoteku_pdv first makes sure of the report date, then creates the metadata,
 * composes all the bytes and hands them to pisi_eobrazac.
 */
#include "tax/datoteka_pdv.h"

#include <cstdio>

#include "tax/retci_pdv.h"

namespace tax {

using platform::result;
using platform::status;

namespace {

void zaglavlje(platform::xml_redovi& x, const settings::record& k) {
  x.otvori("Zaglavlje");
  xmlrazdoblje(x, k.kordatod, k.kordatdo);
  x.otvori("Obveznik");
  x.element("Naziv", xmltekst(k.korime1));
  x.element("OIB", xmltekst(k.koroib));
  xmladresa(x, k.kormjesto, k.korime2, k.korime2b);
  x.zatvori("Obveznik");
  xmlsastavio(x, k.korsastaviola1, k.korsastaviola2);
  x.element("Ispostava", xmltekst(k.korbrojispostave));
  if (!xmltekst(k.korzastime1).empty()) {
    x.otvori("Zastupnik");
    x.element("Naziv", xmltekst(k.korzastime1));
    x.element("OIB", xmltekst(k.korzastoib));
    xmladresa(x, k.korzastmjesto, k.korzastime2a, k.korzastime2b);
    x.zatvori("Zastupnik");
  }
  x.zatvori("Zaglavlje");
}

void tijelo(platform::xml_redovi& x, const obrazac_pdv& o, const settings::record& k) {
  x.otvori("Tijelo");
  for (const redak_pdv& r : retci_pdv()) {
    char ime[16];
    // Pads the number to three digits: 7 becomes "Podatak007".
    std::snprintf(ime, sizeof ime, "Podatak%03d", r.broj);
    if (r.v && r.p) {
      x.otvori(ime);
      x.element("Vrijednost", xmliznos(o.*r.v));
      x.element("Porez", xmliznos(o.*r.p));
      x.zatvori(ime);
    } else if (r.v && r.b) {
      x.otvori(ime);
      x.element("Vrijednost", xmliznos(o.*r.v));
      x.element("Broj", xmlbroj(o.*r.b));
      x.zatvori(ime);
    } else {
      // One amount alone: the base if the entry has one, otherwise the tax. An entry must have at
      // least one of the two pointers.
      x.element(ime, xmliznos(o.*(r.v ? r.v : r.p)));
    }
  }
  x.element("Podatak870", k.korobveznikpdvponaplati ? "true" : "false");
  // The sign is turned: -250.40 is written as 250.40. At zero or above the element is left out.
  if (o.podatak600.sign() < 0) x.element("Predujam", xmliznos(-o.podatak600));
  x.zatvori("Tijelo");
}

}  // namespace

std::string ime_datoteke_pdv(platform::date kordatpdv) {
  // Cuts yyyymmdd at fixed positions, so the date must not be empty; pisi_datoteku_pdv refuses an
  // empty one before calling.
  const std::string d = kordatpdv.dtos();
  return "PDV_" + d.substr(0, 4) + "_" + d.substr(4, 2) + "_" + d.substr(6, 2) + ".xml";
}

std::string datoteka_pdv(const obrazac_pdv& o, const settings::record& k, const metapodaci& m) {
  platform::xml_redovi x;
  pocni_eobrazac(x, eobrazac::pdv, m);
  zaglavlje(x, k);
  tijelo(x, o, k);
  zavrsi_eobrazac(x, eobrazac::pdv);
  return std::move(x.bajtovi());
}

result<std::string> pisi_datoteku_pdv(const app::workspace& ws, const obrazac_pdv& o) {
  app::breadcrumb mrvica(ws, "PDV.datoteka.start.");
  const settings::record& k = ws.settings;
  if (k.kordatpdv.empty())
    return status(platform::error_kind::invalid_input,
                  "Upišite datum izvješća: po njemu se zove datoteka.", "kordatpdv");
  mrvica("PDV.datoteka.meta.");
  auto m = novi_metapodaci(ws, k.korsastaviola1, k.korsastaviola2, k.kordatpdv);
  if (!m) return m.error();
  mrvica("PDV.datoteka.tijelo.");
  const std::string bajtovi = datoteka_pdv(o, k, *m);
  mrvica("PDV.datoteka.kraj_obrasca.");
  auto put = pisi_eobrazac(ws, ime_datoteke_pdv(k.kordatpdv), bajtovi);
  mrvica.ostavi("PDV.datoteka.end.");
  return put;
}

}  // namespace tax
