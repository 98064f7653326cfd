// The VAT return as the tax authority's e-form `ObrazacPDV` 9.0 (the frame:
// tax/eobrazac.h), written from the record as it stands, nothing
// recomputed: "PDV_" + the report date `kordatpdv` as yyyy_mm_dd + ".xml".
//
// `Zaglavlje`: the period, the taxpayer (`korime1`, `koroib`, the address
// `kormjesto`, `korime2`, `korime2b`), who compiled it, the tax office's
// number, and the tax representative when `korzastime1` is set; the
// representative comes last, where the authority's schema has it.
// `Tijelo`: all 96 fields of the record in the form's order, zeros
// included (a line of a base and a tax as `Vrijednost` and `Porez`, the
// real-estate lines as `Vrijednost` and `Broj`), `Podatak870` the payment
// basis, and `Predujam`, the refund, when line VI is below zero.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "settings_record/record.h"
#include "tax/eobrazac.h"
#include "tax/obrazac_pdv.h"

namespace tax {

// "PDV_2019_04_15.xml".
std::string ime_datoteke_pdv(platform::date kordatpdv);

// The form's bytes.
std::string datoteka_pdv(const obrazac_pdv& o, const settings::record& k, const metapodaci& m);

// Writes the form of `o` into the program folder and gives its path;
// invalid_input when the report date is empty (it names the file).
platform::result<std::string> pisi_datoteku_pdv(const app::workspace& ws, const obrazac_pdv& o);

}  // namespace tax
