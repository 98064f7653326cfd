// The lines of an outgoing invoice (`fakture`): the arithmetic that keeps a
// line's prices, rate and total in step as the user types one of them, and
// the line template files ".pred" that save a set of lines and load it back.
//
// Pure functions over exact decimals; the lines window and the offer lines
// call them for the cell the user has left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The amounts of one line: quantity, unit price without and with VAT, VAT
// rate in percent (whole, 0 for none) and the total to pay.
struct iznosi_stavke {
  platform::decimal kol, cijenabp, cijena, zanaplatu;
  int64_t porez = 0;
  friend bool operator==(const iznosi_stavke&, const iznosi_stavke&) = default;
};

// The cell the user left with a changed value.
enum class polje_stavke { kol, cijenabp, porez, cijena, zanaplatu };

// Recomputes the line after `polje` was left changed; all rounding half
// away from zero, prices at 5 decimals, totals at 2:
// - quantity, price without VAT or rate: cijena := cijenabp + cijenabp ×
//   porez / 100 (the VAT at 5 decimals), zanaplatu := cijena × kol;
// - price with VAT: cijenabp := cijena / (1 + porez / 100), then the total;
// - total: nothing changes at quantity 0; otherwise the typed total stays
//   and is split into prices. A VAT payer splits it at the line's own rate;
//   a line without a rate takes `korpostopdv`, which becomes its rate, so
//   prices, rate and total agree. A firm outside VAT (`obveznik_pdv` off)
//   takes both prices as total / quantity and leaves the rate alone.
void preracunaj_stavku(iznosi_stavke& s, polje_stavke polje, bool obveznik_pdv,
                       int64_t korpostopdv);

// One line as the template file holds it; texts in UTF-8, as stored
// (trailing blanks included).
struct stavka_fakture {
  std::string naziv, jmj;
  iznosi_stavke iznosi;
  friend bool operator==(const stavka_fakture&, const stavka_fakture&) = default;
};

// The template file's bytes for `stavke` in their order: windows-1250, a
// CR LF before every text line (so the file starts with an empty line and
// ends without a line end), eight tagged lines per invoice line ("{BROJREDA}"
// numbered from 1, "{NAZIV}", "{JMJ}", "{KOL}", "{CIJENABP}", "{POREZ}",
// "{CIJENA}", "{ZANAPLATU}"), each tag, one blank and the value. Numbers
// with a comma, a minus when negative, no thousands separator, at the
// field's decimals (quantity 3, prices 5, rate 0, total 2). A character
// windows-1250 lacks becomes "?".
std::string predlozak_tekst(const std::vector<stavka_fakture>& stavke);

// The lines of a template file (windows-1250 bytes). Split at CR and LF;
// for each text line the first tag of the list above it contains decides:
// "{BROJREDA}" begins a new line (its number is not read), another tag sets
// its field of the current line from the text with every occurrence of the
// tag removed. Texts are trimmed; numbers skip leading blanks, take a comma
// as the decimal point and stop at the first character that cannot go on
// (a point ends them), nothing readable giving 0; a rate outside 0..99 is
// read as 0. Lines without a tag, and tags before the first "{BROJREDA}",
// are passed over. Nothing is recomputed.
std::vector<stavka_fakture> procitaj_predlozak(std::string_view bajtovi);

// The leading number of `text` as the template reader takes it ("  2,500x"
// gives 2.5, "abc" 0).
platform::decimal broj_iz_teksta(std::string_view text);

}  // namespace invoices
