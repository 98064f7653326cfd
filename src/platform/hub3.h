// The HUB-3 payment data: the text behind the PDF417 symbol of every
// Croatian payment slip the program prints, for invoices and payment orders
// alike.
//
// The text is fourteen lines joined by line feeds, none after the last: the
// header "HRVHUB30", the currency code, the amount in cents as fifteen
// digits, the payer's name, address and place, the payee's name, address and
// place, the payee's IBAN, "HR" and the payee's model, the payee's
// reference, the purpose code "COST" and the description. A bank's reader
// takes the fields by their line, so every field is always written, empty
// or not, and no field may hold a line break of its own. docs/formats/hub3.md
// describes the format as written here.
#pragma once

#include <string>
#include <string_view>

#include "platform/barcode.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace platform {

// The values of one payment, UTF-8, as the callers hold them: untrimmed
// fields, any length, line breaks allowed. The names are those of a
// payment order (`virman`); an invoice fills them from its own values.
struct hub3_podaci {
  // ISO 4217 code of the amount: app::valuta_godine(korgodina).
  std::string valuta;
  platform::decimal iznos;
  std::string nalnaz1, nalnaz2, nalnaz3;     // payer: name, address, place
  std::string primaoc1, primaoc2, primaoc3;  // payee: name, address, place
  std::string par_iban;                      // payee's IBAN
  std::string pnbo1;                         // payee's model, two characters, no "HR"
  std::string pnbo2;                         // payee's reference (poziv_za_banku)
  std::string svrha1;                        // description
};

// A payee's model and reference as a bank reads them, written the same in
// the slip's symbol and in the SEPA file: neither given is model "HR99"
// with no number; a number without a model is "HR00"; else "HR" and the
// model's two characters (trimmed, cut, or filled with blanks). The number
// is trimmed and cut to 22 characters. What an order holds goes in as it
// is, valid for its model or not; the orders' check line names one that is
// not (poziv_ispravan).
struct poziv_banke {
  std::string model;  // "HR" and two characters
  std::string broj;
};
poziv_banke poziv_za_banku(std::string_view model, std::string_view broj);

// Whether a model and number, as poziv_za_banku writes them, are a
// reference a bank takes: a model of two digits; with "99" no number;
// otherwise a number (possibly none) of digits in at most three parts
// joined by single dashes, of at most 22 characters. Letters, blanks or a
// number longer than 22 characters fail.
bool poziv_ispravan(std::string_view model, std::string_view broj);

// The most characters each line carries, in line order.
inline constexpr int hub3_sirine[14] = {8, 3, 15, 30, 27, 27, 25, 25, 27, 21, 4, 22, 4, 35};

// The amount line: cents, digits only, zero-filled on the left to fifteen
// digits (1,50 gives twelve zeros and 150). The amount is first rounded half
// away from zero to cents. A negative amount (a reversal) or one too large
// for fifteen digits gives fifteen zeros: the slip asks for no amount rather
// than a wrong one.
std::string hub3_iznos(const platform::decimal& iznos);

// One field as it goes into the payload: each carriage return and line
// feed a blank, then cut to `sirina` characters (never half a letter), then
// stripped of blanks at both ends.
std::string hub3_polje(std::string_view vrijednost, int sirina);

// The payload of `p` (UTF-8): what `datafield` stores and the symbol
// carries.
std::string hub3_datafield(const hub3_podaci& p);

// The symbol settings of every payment slip: error correction 4, nine data
// columns, bars 0,296 mm, rows three bars high.
inline constexpr platform::barcode::pdf417_settings hub3_simbol{4, 9, 0.296, 3};

// The symbol of a payload (the `datafield` as stored); invalid_input when
// the payload is empty or libzint refuses it.
platform::result<platform::barcode::symbol> hub3_barkod(std::string_view datafield);

// The picture file of an invoice's symbol: "c_bar", the invoice's key
// trimmed, ".png".
std::string hub3_slika_ime(std::string_view kljuc);

// Writes the symbol of `datafield` as the picture hub3_slika_ime(kljuc) in
// `folder` (replacing one that is there) and gives the picture's full path,
// the value of `alink`. Errors as platform::barcode::write_png.
platform::result<std::string> hub3_slika(std::string_view datafield, const std::string& folder,
                                         std::string_view kljuc);

}  // namespace platform
