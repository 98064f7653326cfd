// The fields of the entry windows of an outgoing invoice: which they are,
// how each shows its value and reads what the user types, the picker kind
// each sets when it gets the focus, and its name for the breadcrumb.
//
// The header (number, customer, printed number, dates, total, VAT, rerad
// percentage, paid fields, payment reference, delivery text and service
// period, the two notes and the edit window's payment purpose) and the
// eight posting lines of six fields each (unit, debit account, credit
// account, revenue account, position, amount). The VAT category, the
// taxable flags, the EU flag and the book are buttons and ticks, set on the
// machine directly (unos_kir.h). Amounts show "1.234,56" and are read the
// Croatian way, as in the incoming windows (polja_kur.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/kir.h"
#include "invoices/polja_kur.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_kir {
  brojkir,
  skom,
  komitent,
  brojifa,
  datumifa,
  valuta,
  svotaifa,
  porez23,
  postotak,
  placeno,
  placdok,
  placdat,
  pnbmodel,
  pnb,
  datispo,
  razdod,
  razddo,
  napomena1,
  napomena,
  svrha2,
  // the fields of a posting line, in their order on the window
  soje,
  racund,
  racunp,
  prihod,
  poz,
  iznos,
};

struct polje_kir {
  vrsta_kir vrsta = vrsta_kir::brojkir;
  int linija = 0;  // 0 to 7 for the fields of a line; 0 otherwise
  bool operator==(const polje_kir&) const = default;
};

bool polje_linije(vrsta_kir v);
// The line's code fields: unit, the three accounts, position.
bool sifra_linije(vrsta_kir v);
// The record's field ("racund2", "soje" for line 1's unit, "prihod8").
std::string ime_polja(const polje_kir& p);
// The picker kind the field sets in `john` when it gets the focus: the
// customer 9, debit accounts 11 to 18, units 21 to 28, credit accounts 31
// to 38, positions 41 to 48, revenue accounts 131 to 138; 0 for none.
int kod_izbora(const polje_kir& p);
// The field a picker kind serves; nothing for a kind of no field.
std::optional<polje_kir> polje_izbora_kir(int john);

oblik oblik_polja(vrsta_kir v);
// The value as the window shows it.
std::string prikaz(const kir& m, const polje_kir& p);
// The typed text into the working copy; invalid_input with the message to
// show for a text that is no value of the field (the copy is unchanged).
platform::status upisi(kir& m, const polje_kir& p, std::string_view tekst);
// The most characters the field takes; 0 for the note without a limit.
int duljina(const app::workspace& ws, const polje_kir& p);
// The working copy's amount of an amount field (nullptr for another).
platform::decimal* iznos_polja(kir& m, const polje_kir& p);
// The code of a line's code field (nullptr for another field).
std::string* sifra_polja(kir& m, const polje_kir& p);

}  // namespace invoices
