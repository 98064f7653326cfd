// The fields of the entry windows of an outgoing invoice (polja_unosa.h
// says what is done with them): every field of data/records/kir.def that
// names a box, the header's in the order of the description and then the
// six of each of the eight posting lines (unit, debit account, credit
// account, revenue account, amount, position). The VAT category, the
// taxable flags, the EU flag and the book are buttons and ticks, set on the
// machine directly (unos_kir.h).
#pragma once

#include <optional>

#include "invoices/books/kir.h"
#include "invoices/entry/polja_unosa.h"

namespace invoices {

// One kind per box, named as the field.
enum class vrsta_kir {
#define REC_DESCRIPTION "data/records/kir.def"
#include "invoices/entry/entry_kinds.inc"
};

using polje_kir = polje_unosa<vrsta_kir>;

// The fields of `kir` for polja_unosa.h. The picker kinds: the customer 9,
// debit accounts 11 to 18, units 21 to 28, credit accounts 31 to 38,
// positions 41 to 48, revenue accounts 131 to 138. The rerad percentage is
// a whole number of at most three digits; the note takes any length.
const polja_knjige<kir, kir_linija, vrsta_kir>& polja_knjige_od(vrsta_kir);

// The kind of field of the working copy `kir`, and the functions on a field
// alone (polja_unosa.h), so that the field may be given in braces.
inline vrsta_kir vrsta_polja_od(const kir&) { return {}; }
inline std::string ime_polja(const polje_kir& p) { return ime_polja<vrsta_kir>(p); }
inline int kod_izbora(const polje_kir& p) { return kod_izbora<vrsta_kir>(p); }
inline int duljina(const app::workspace& ws, const polje_kir& p) {
  return duljina<vrsta_kir>(ws, p);
}

// The field a picker kind serves; nothing for a kind of no field.
inline std::optional<polje_kir> polje_izbora_kir(int john) {
  return polje_za_izbor<vrsta_kir>(john);
}

}  // namespace invoices
