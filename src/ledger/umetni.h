// What the window "umetni iz..." of the posting grid works out before it
// hands over to an import or a takeover window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger {

struct razdoblje {
  platform::date od, do_;
};

// The period of a cash-desk takeover: from the earliest date of the
// voucher's postings (the voucher's date when none has one) to the later of
// the voucher's date and their latest date.
platform::result<razdoblje> razdoblje_blagajne(const app::workspace& ws, const std::string& codedok,
                                               platform::date datumtem);

// The postings table of a sibling program named by the folder setting
// `postavka` (tidied in place): its path, or not_found "Ne mogu pronaći
// datoteku <folder>/promet.dbf." when the folder holds none.
platform::result<std::string> promet_drugog_programa(const app::workspace& ws,
                                                     std::string& postavka);
// Its voucher file beside it, "tem.dbf": the same, not_found "Ne mogu
// pronaći datoteku <folder>/tem.dbf." when the folder holds none.
platform::result<std::string> tem_drugog_programa(const app::workspace& ws, std::string& postavka);

// One document of a sibling program a takeover window offers: its row
// text, its code and its date.
struct dokument_za_preuzimanje {
  std::string naziv, code;
  platform::date datum;
  friend bool operator==(const dokument_za_preuzimanje&, const dokument_za_preuzimanje&) = default;
};

// The row text: the date as "dd/mm/yyyy", a blank and the document's name.
std::string naziv_dokumenta(platform::date datum, std::string_view ime);

// The documents a takeover window lists: of `svi`, those dated later than
// the voucher's date less 366 days (one dated exactly 366 days before is
// left out, one dated after the voucher's date is listed), newest first,
// documents of one date in their order. An undated document is never
// listed; with an undated voucher every dated one is.
std::vector<dokument_za_preuzimanje> popis_dokumenata(std::vector<dokument_za_preuzimanje> svi,
                                                      platform::date datumtem);

// The list of a fixed-asset or small-inventory program's vouchers
// (`codedok`, `datumtem`, `imetem` of its "tem.dbf" at `path`, opened
// shared for reading) whose code ends in `vrsta` ("am" depreciation, "ra"
// write-off), bounded as popis_dokumenata does.
platform::result<std::vector<dokument_za_preuzimanje>> popis_iz_tem(platform::env& e,
                                                                    const std::string& path,
                                                                    std::string_view vrsta,
                                                                    platform::date datumtem);

}  // namespace ledger
