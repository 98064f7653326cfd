/*
 * Copies the firm's part of an invoice from the settings record into a plain value, loading the
 * logo's bytes and filtering the first foot note on the way.
 */
#include "invoices/prints/podaci_fakture.h"

#include "app/report_output.h"
#include "app/texts.h"
#include "platform/outside_file.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"
#include "settings_record/record.h"

namespace invoices {

// Both texts are trimmed before comparing, so stray spaces around the stock text do not make it
// print. If the catalogue lacks the setting, the note is returned unchanged.
std::string napomena_na_dnu(const settings::record& k) {
  const settings::setting_info* stock = settings::find_setting("kornapomenanadnu");
  if (k.korobveznikpdv && stock &&
      platform::trimmed(k.kornapomenanadnu) == platform::trimmed(stock->default_text))
    return {};
  return k.kornapomenanadnu;
}

firma_fakture firma_iz_postavki(const settings::record& k, platform::env& e) {
  firma_fakture f;
  f.korime1 = k.korime1;
  f.korime2a = k.korime2a;
  f.korime2b = k.korime2b;
  f.kormjesto = k.kormjesto;
  f.korzip = k.korzip;
  f.koriban = k.koriban;
  f.koroib = k.koroib;
  f.kortel = k.kortel;
  f.korfax = k.korfax;
  f.obveznik_pdv = k.korobveznikpdv;
  const std::string logo = platform::trimmed(k.korlogo);
  if (!logo.empty() && e.exists(logo)) {
    // A failed read is not reported: the logo stays empty and the rest of the letterhead is still
    // filled.
    auto bytes = platform::read_outside_file(e, logo);
    if (bytes) f.logo = std::move(*bytes);
  }
  // The setting is a tick for leaving the reference out, hence the negation.
  f.ispis_pnb = !k.korfakpisipnb;
  f.potpis_fakturirao = k.korpotpisfakturirao;
  f.potpis_zaprimio = k.korpotpiszaprimio;
  f.potpis_oo = k.korpotpisoo;
  f.fakturirao = k.korfakturirao;
  f.zaprimio = k.korzaprimio;
  f.disa = k.kordisa;
  f.naslov_oo = app::odgovornaosoba(k.korpotfakoo);
  f.napomenanadnu = napomena_na_dnu(k);
  f.napomenanadnu1 = k.kornapomenanadnu1;
  f.napomenanadnu2 = k.kornapomenanadnu2;
  return f;
}

}  // namespace invoices
