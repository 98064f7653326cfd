// The printed lists of the contracts and orders register, written into the
// program folder and replaced each time: "narudzbenice.html", the orders
// with what was ordered, paid and is left, and under each paid order its
// goods receipts (`temm`); and "ugovori.html", the contracts with what was
// agreed, invoiced and paid and the two differences against the agreed
// amount. Both list the live records of their kind in the lists' order
// `korredtem`, with the sums of invoices/contracts/zbrojevi_ugovora.h and a totals
// row; an empty register writes the heads and a totals row of zeros.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"

namespace invoices {

inline constexpr std::string_view ime_popisa_narudzbi = "narudzbenice.html";
inline constexpr std::string_view ime_popisa_ugovora = "ugovori.html";

// `ispisnar`: writes "narudzbenice.html" (title "primke"), sets `korexcel`
// and returns the path.
platform::result<std::string> popis_narudzbi(app::workspace& ws);

// "piši" of `ktemugo`: writes "ugovori.html" (title "popis ugovora"), sets
// `korexcel` and returns the path.
platform::result<std::string> popis_ugovora(app::workspace& ws);

}  // namespace invoices
