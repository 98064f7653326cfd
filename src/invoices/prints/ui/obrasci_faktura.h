// The printed outgoing invoice: its seven layouts, each drawing one
// invoice's prepared values (invoices/prints/podaci_fakture.h) on as many A4
// pages as its lines need.
//
// Every layout prints the letterhead, the customer's box, the invoice's
// dates, the lines, the VAT by rate, the totals with the amount to pay, the
// notes, the payment reference (unless the firm turned it off), the
// signatures and the foot notes; the page numbers run on through a
// document of several invoices.
// - `faktura1`: the plain invoice, letterhead at the left and the
//   customer's box at the right;
// - `fakturav2`: the second version, the logo at the top left and the firm
//   at the top right; `fakturav2bezlogo`: the same with the firm's name in
//   the logo's place;
// - `faktura2`: `faktura1` with a HUB-3 payment slip at the foot of its
//   last page, its PDF417 symbol from the payload;
// - `faktura2_1`: the second version with the slip (with the logo when the
//   firm has one);
// - `faktura2_2`, `faktura2_3`: the first and the second version with the
//   slip in small type, without the signatures, so that many lines still
//   fit the page of the slip.
#pragma once

#include <optional>
#include <string_view>

#include "invoices/prints/podaci_fakture.h"
#include "platform/print/print.h"

namespace invoices::ui {

enum class obrazac { faktura1, fakturav2, fakturav2bezlogo, faktura2, faktura2_1, faktura2_2,
                     faktura2_3 };

// The layout of a name ("faktura2_1"); nothing for any other name.
std::optional<obrazac> obrazac_imena(std::string_view ime);
std::string_view ime_obrasca(obrazac o);
// Whether the layout draws the payment slip.
bool s_uplatnicom(obrazac o);

// Draws `v` by layout `o` from the top of the current page of `pg`, going
// on to further pages as the lines need.
void nacrtaj(platform::print::page& pg, obrazac o, const podaci_fakture& v);

// The render of `v` by `o` for a document; it keeps its own copy of `v`.
platform::print::layout render(obrazac o, podaci_fakture v);

// Each layout by its name, as nacrtaj draws it.
void faktura1(platform::print::page& pg, const podaci_fakture& v);
void fakturav2(platform::print::page& pg, const podaci_fakture& v);
void fakturav2bezlogo(platform::print::page& pg, const podaci_fakture& v);
void faktura2(platform::print::page& pg, const podaci_fakture& v);
void faktura2_1(platform::print::page& pg, const podaci_fakture& v);
void faktura2_2(platform::print::page& pg, const podaci_fakture& v);
void faktura2_3(platform::print::page& pg, const podaci_fakture& v);

}  // namespace invoices::ui
