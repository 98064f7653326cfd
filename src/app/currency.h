// The currency of every amount the program keeps, prints and sends.
//
// Books, invoices, payment orders and statements are all in kuna. The code
// and the words live here alone, so a print, a payment file or an e-form
// never spells them out on its own: a change of currency is a change of this
// file and of the tests that read it.
#pragma once

#include <string_view>

namespace app {

// The ISO 4217 code, as payment files, e-invoices and HUB-3 slips carry it.
inline constexpr std::string_view valuta = "HRK";
// The sign behind an amount on prints and in messages ("1.234,50 kn").
inline constexpr std::string_view valuta_oznaka = "kn";
// The whole unit and its hundredth, in their dictionary form.
inline constexpr std::string_view valuta_jedinica = "kuna";
inline constexpr std::string_view valuta_stotinka = "lipa";

}  // namespace app
