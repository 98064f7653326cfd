// The fields of the entry windows of an incoming invoice: which they are,
// how each shows its value and reads what the user types, the picker kind
// each sets when it gets the focus, and its name for the breadcrumb.
//
// The header of the page "faktura", its twelve cost lines of eleven fields
// each (unit, debit account, credit account, net amount, position, VAT
// rate, VAT, deductible share, deductible VAT, non-deductible VAT, gross),
// the free note of the page "privici" and the four fields of the page
// "valuta". Amounts are shown "1.234,56", rates and shares "25,000", the
// exchange rate "7,53466"; the VAT columns show 0 as a blank, the net and
// the invoice amount as "0,00". Typed amounts are read the Croatian way
// (ledger/upis.h).
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/kur.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

enum class polje_kur {
  // the header of the page "faktura"
  brojkur,
  skom,
  komitent,
  brojufa,
  datumufa,
  datumkur,
  valuta,
  svotaufa,
  placeno,
  placdok,
  placdat,
  model,
  pnb,
  napomena,
  napomena1,
  napomena2,
  // the page "privici"
  napomenam,
  // the page "valuta"
  svotaeur,
  valuta_,
  tecaj,
  napotec,
  // the fields of a cost line, in their order on the page
  soje,
  racund,
  racunp,
  iznos,
  poz,
  postopdv,
  iznospdv,
  postoodbi,
  odbi,
  neodbi,
  sapdv,
};

struct polje {
  polje_kur vrsta = polje_kur::brojkur;
  int linija = 0;  // 0 to 11 for the fields of a line; 0 otherwise
  bool operator==(const polje&) const = default;
};

// Whether the kind belongs to a cost line.
bool polje_linije(polje_kur v);
// The record's field ("racund2", "soje" for line 1's unit, "sapdv0").
std::string ime_polja(const polje& p);
// The picker kind the field sets in `john` when it gets the focus: the
// supplier 9 (also `model` and `pnb`), the debit accounts of lines 1 to 8
// 11 to 18 and of lines 9 to 12 2019 to 2022, units 21 to 28 and 2029 to
// 2032, credit accounts 31 to 38 and 2039 to 2042, positions 41 to 48 and
// 2049 to 2052; 0 for a field that sets none.
int kod_izbora(const polje& p);
// The field a picker kind serves (the supplier for 9); nothing for a kind
// of no field.
std::optional<polje> polje_izbora(int john);

// The value of the field as the window shows it.
std::string prikaz(const kur& m, const polje& p);
// The typed text into the field's working copy. invalid_input with the
// message to show for a text that is not a value of the field (a negative
// rate or share, too many digits, a day that does not exist); the working
// copy is then unchanged.
platform::status upisi(kur& m, const polje& p, std::string_view tekst);
// The most characters the field takes: the table's width for a text, the
// form's for a number; 0 for a note without a limit.
int duljina(const app::workspace& ws, const polje& p);

// The text fields, the number fields with their decimals, the dates.
enum class oblik { tekst, broj, iznos, postotak, tecaj, datum };
oblik oblik_polja(polje_kur v);

// What both books' entry fields share for a number of form `o` (broj,
// iznos, postotak, tecaj): the typed text read the Croatian way, refused
// with its message when it is negative as a rate or has too many digits;
// the value as the field shows it; the most characters the field takes
// (10 for a date).
platform::result<platform::decimal> broj_upisa_polja(oblik o, std::string_view tekst);
std::string prikaz_broja(const platform::decimal& v, oblik o);
int duljina_broja(oblik o);

// The working copy's number of a number field (nullptr for another field).
platform::decimal* broj_polja(kur& m, const polje& p);
const platform::decimal* broj_polja(const kur& m, const polje& p);

}  // namespace invoices
