// The lines of a purchase order in `prometm`, tied to the order by its key
// in `codedok`: what the lines window "narudžbenica" opens with, the
// amounts it keeps in step, the lines it adds, completes, deletes and
// removes when it closes, its two totals, the three header texts it writes
// on the order at once, and the item picker's names and copies.
//
// The amounts of a line hold together within 0,03 on each stored amount:
// the line amount `ukupno` is quantity × unit price, the discount amount
// `rabatiz` is the line amount × discount % (while the % is not 0), and the
// amount to pay `ukupnop` is the line amount less the discount with VAT on
// it. An amount whose recomputed value is 0,03 or less from the stored one
// keeps the stored one, so that what the user typed is not moved by a
// rounding. The discount and the amount to pay may be typed; typing the
// amount to pay works the unit price back from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/contracts/registar_ugovora.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The amounts of one line.
struct iznosi_narudzbe {
  platform::decimal kol, iznos, ukupno, rabat, rabatiz, porez, ukupnop;
  bool operator==(const iznosi_narudzbe&) const = default;
};

// The column left with a changed value.
enum class stupac_narudzbe { kol, iznos, rabat, porez, rabatiz, ukupnop };

// Works the line's amounts out again after `stupac` changed (its new value
// already in `i`). An amount to pay typed on a line with a discount of
// 100 %, which no price can give, changes no other amount.
void preracunaj_narudzbu(iznosi_narudzbe& i, stupac_narudzbe stupac);

// One line as the window shows it.
struct linija_narudzbe {
  uint32_t recno = 0;
  std::string codedok, codepro, imeosa, jmj, napomena;
  iznosi_narudzbe iznosi;
  platform::date datum;
};

// The live lines of the order `codedok`, in stored order.
platform::result<std::vector<linija_narudzbe>> linije_narudzbe(const app::workspace& ws,
                                                               std::string_view codedok);

// The two totals under the grid: the line amounts and the amounts to pay.
struct zbroj_narudzbe {
  platform::decimal ukupno, ukupnop;
};
zbroj_narudzbe zbroji_narudzbu(const std::vector<linija_narudzbe>& linije);

// What the lines window opens with: the order's working values and the VAT
// rate a new line starts from (`korpostopdv`).
struct otvorena_narudzba {
  zapis_ugovora z;
  platform::decimal porezold;
};

// "otvori": the order `recno` and, when it has no line, a first one
// carrying its key and a new line key; logs "NAR.OTVORI".
platform::result<otvorena_narudzba> otvori_narudzbu(const app::workspace& ws, uint32_t recno);

// A cell of line `recno` left with `tekst`: "imeosa", "jmj" and "napomena"
// as typed; the amounts (blank is zero, a point or a comma before the
// decimals) work the line out again when they changed. True when an amount
// changed. invalid_input for a text that is no amount.
platform::result<bool> upisi_celiju_narudzbe(const app::workspace& ws, uint32_t recno,
                                             std::string_view polje, std::string_view tekst);

// The cursor reached line `recno`: it takes the order's key when it has
// none, and a line key when it has none, with the VAT rate and discount of
// `prethodna` (the line the cursor left; none: nothing taken) where its own
// are 0.
platform::status dopuni_liniju_narudzbe(const app::workspace& ws, uint32_t recno,
                                        std::string_view codedok, const linija_narudzbe* prethodna);

// "novi red": logs "PROMETPRIMKA.novi red" and adds a line with the order's
// key, a new line key, the VAT rate `porez` and the date `datum`.
platform::result<uint32_t> novi_red_narudzbe(const app::workspace& ws, std::string_view codedok,
                                             const platform::decimal& porez,
                                             const platform::date& datum);

// A line added by moving below the last: the order's key alone; the cursor
// reaching it gives it its line key, rate and discount.
platform::result<uint32_t> prazna_linija_narudzbe(const app::workspace& ws,
                                                  std::string_view codedok);

// The log values of a line: order key, line key, name, quantity, unit, unit
// price, line amount and note.
std::string opis_linije_narudzbe(const linija_narudzbe& l);

// The question of "briši": "Zaista želite poništiti Papir A4?".
std::string pitanje_brisanja_linije(const linija_narudzbe& l);
// "briši" answered "Da": logs "PROMETPRIMKA.BRIŠI" and marks the line deleted.
platform::status brisi_liniju_narudzbe(const app::workspace& ws, uint32_t recno);

// Closing the window: the order's lines without a name are deleted.
platform::status zatvori_narudzbu(const app::workspace& ws, std::string_view codedok);

// A header box left with a changed text: `imetem`, `odobrio` or `inicirao`
// of the order `codedok` written at once; false when no live order has the
// key.
platform::result<bool> upisi_zaglavlje_narudzbe(const app::workspace& ws, std::string_view codedok,
                                                std::string_view polje, std::string_view tekst);

// The item picker's rows: the distinct names of the live lines of every
// order beginning with `prenos3` (every name when it is empty), in Croatian
// letter order; the single row "nema pronađenih" when none does.
inline constexpr std::string_view nema_stavki = "nema pronađenih";
platform::result<std::vector<std::string>> arstvari(const app::workspace& ws,
                                                    std::string_view prenos3);

// "izbor stavke" chose `naziv` for line `recno`: it takes the name,
// quantity, unit, VAT rate, unit price, line amount and amount to pay of
// the line of that name with the latest date among the other lines of every
// order (the first in stored order of that date), keeping its own discount,
// note and date; with no such line its name and unit become empty and those
// amounts 0.
platform::status preuzmi_stavku(const app::workspace& ws, uint32_t recno, std::string_view naziv);

}  // namespace invoices
