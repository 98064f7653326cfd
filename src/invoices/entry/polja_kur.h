// The fields of the entry windows of an incoming invoice (polja_unosa.h
// says what is done with them): every field of data/records/kur.def that
// names a box, the header's in the order of the description (the page
// "faktura", the free note of the page "privici" and the four fields of
// the page "valuta") and then the eleven of each of the twelve cost lines
// (unit, debit account, credit account, net amount, position, VAT rate,
// VAT, deductible share, deductible VAT, non-deductible VAT, gross).
#pragma once

#include <optional>

#include "invoices/books/kur.h"
#include "invoices/entry/polja_unosa.h"

namespace invoices {

// One kind per box, named as the field.
enum class polje_kur {
#define REC_DESCRIPTION "data/records/kur.def"
#include "invoices/entry/entry_kinds.inc"
};

using polje = polje_unosa<polje_kur>;

// The fields of `kur` for polja_unosa.h. The picker kinds: the supplier 9
// (also `model` and `pnb`), the debit accounts of lines 1 to 8 11 to 18
// and of lines 9 to 12 2019 to 2022, units 21 to 28 and 2029 to 2032,
// credit accounts 31 to 38 and 2039 to 2042, positions 41 to 48 and 2049
// to 2052. The VAT columns show 0 as a blank, the net and the invoice
// amount as "0,00".
const polja_knjige<kur, kur_linija, polje_kur>& polja_knjige_od(polje_kur);

// The kind of field of the working copy `kur`, and the functions on a field
// alone (polja_unosa.h), so that the field may be given in braces.
inline polje_kur vrsta_polja_od(const kur&) { return {}; }
inline std::string ime_polja(const polje& p) { return ime_polja<polje_kur>(p); }
inline int kod_izbora(const polje& p) { return kod_izbora<polje_kur>(p); }
inline int duljina(const app::workspace& ws, const polje& p) { return duljina<polje_kur>(ws, p); }

// The field a picker kind serves (the supplier for 9); nothing for a kind
// of no field.
inline std::optional<polje> polje_izbora(int john) { return polje_za_izbor<polje_kur>(john); }

}  // namespace invoices
