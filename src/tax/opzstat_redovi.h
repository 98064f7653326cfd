// The rows of an OPZ-STAT-1 report, `opzstat1`: one unpaid invoice each,
// grouped by customer (`skom`) and numbered within the customer (`r1`).
// The rows of a report follow each other in the order they were added. A
// row deleted by "briši red" or "briši sve" is stamped (`timdel`) before it
// is marked deleted; deleted rows are never read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace tax {

struct redak_opz {
  uint32_t recno = 0;
  bool dali = false;  // ticked: it goes into the e-form
  std::string skom;   // trimmed
  int64_t r1 = 0;
  std::string r2;  // trimmed
  platform::date r3, r4;
  platform::decimal r6, r7, r9;

  platform::decimal ukupno() const { return r6 + r7; }
  platform::decimal neplaceno() const { return r6 + r7 - r9; }
};

// The live rows of the report of date `d1`, in record order.
platform::result<std::vector<uint32_t>> redovi_opz(const app::workspace& ws, platform::date d1);
platform::result<std::vector<redak_opz>> procitaj_redove_opz(const app::workspace& ws,
                                                             platform::date d1);

// Adds a row of report `d1`: ticked, customer `skom`, `r1` the next number
// of that customer in the report. Gives its record number.
platform::result<uint32_t> dodaj_redak_opz(const app::workspace& ws, platform::date d1,
                                           const redak_opz& r);

// "novi red": an empty ticked row numbered after the highest `r1` of the
// current row's customer (`tekuci`, 0 for none); its customer is empty.
platform::result<uint32_t> novi_redak_opz(const app::workspace& ws, platform::date d1,
                                          uint32_t tekuci);
// "kopiraj red": a copy of row `tekuci`, numbered after its customer's
// highest `r1`.
platform::result<uint32_t> kopiraj_redak_opz(const app::workspace& ws, platform::date d1,
                                             uint32_t tekuci);

// "Zaista želite poništiti red <r1> ?"
std::string pitanje_brisanja_retka(int64_t r1);
inline constexpr const char* pitanje_brisanja_svih = "Zaista želite poništiti CIJELI obrazac?";

// "briši red": stamps and deletes row `recno`, and lowers by one the
// numbers above it of the same customer in the report.
platform::status brisi_redak_opz(const app::workspace& ws, platform::date d1, uint32_t recno);
// "briši sve": stamps and deletes every row of the report and adds a fresh
// first row; gives it.
platform::result<uint32_t> brisi_sve_opz(const app::workspace& ws, platform::date d1);
// Deletes every row of the report without a stamp (the fill, the report's
// deletion).
platform::status izbrisi_redove_opz(const app::workspace& ws, platform::date d1);

// "označi sve" / "makni oznake".
platform::status oznaci_sve_opz(const app::workspace& ws, platform::date d1, bool dali);

// A cell typed in the grid: "dali" ("T"/"F"), "skom", "r1", "r2", "r3",
// "r4" (dd.mm.yyyy), "r6", "r7", "r9" (amounts, "," or "." before the
// cents). invalid_input for a value the field cannot take (nothing stored).
platform::status uredi_redak_opz(const app::workspace& ws, uint32_t recno, std::string_view polje,
                                 std::string_view tekst);

}  // namespace tax
