// A party's address as a bank and a receiver read it: the street on one
// line, the postal code with the place on the next, and for the e-invoice
// the place and the postal code apart. The register and the settings hold
// the postal code beside the place (`zip`, `korzip`), and sometimes in
// front of it too ("10000 Zagreb").
#pragma once

#include <string>
#include <string_view>

namespace invoices {

// The place line: the postal code `zip` and the place, the code once
// (a place that already begins with it keeps it), trimmed.
std::string mjesto_s_postom(std::string_view zip, std::string_view mjesto);

// The place without a postal code it begins with (five digits and a
// blank), and the postal code: `zip` when it is set, else that leading code.
struct mjesto_i_posta {
  std::string mjesto, zip;
};
mjesto_i_posta razdvoji_mjesto(std::string_view mjesto, std::string_view zip);

// The firm's place line under its street `korime2a`: the postal code with
// the place `kormjesto`, the code from `korzip`, else the one the second
// address line `korime2b` begins with ("10000 Zagreb", "48350"); without a
// place, that second line as typed.
std::string mjesto_firme(std::string_view korime2b, std::string_view korzip,
                         std::string_view kormjesto);

}  // namespace invoices
