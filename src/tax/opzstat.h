// The OPZ-STAT-1 reports `opzstat`: one record per report, identified by
// its date `d1`, with the date up to which payments count `d2` and the
// reported period `d3` to `d4` (the e-form's period, the fill's cut-off
// and the date in the e-form's name). Its rows (opzstat_redovi.h) belong
// to it by `d1` alone, so a report whose date is edited onto another's
// shares that report's rows.
//
// Deleted reports stay in the file, marked, and are never listed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace tax {

// The dates of the report being worked on, as "otvori" loads them.
struct izvjesce_opz {
  uint32_t recno = 0;
  platform::date d1, d2, d3, d4;
};

// The live reports in the order of `d1` (equal dates in record order).
platform::result<std::vector<uint32_t>> izvjesca_opz(const app::workspace& ws);

// The report at `recno`; not_found for a deleted or missing one.
platform::result<izvjesce_opz> procitaj_izvjesce_opz(const app::workspace& ws, uint32_t recno);

// "novi": today's live report, or a new one with all four dates today.
platform::result<uint32_t> novo_izvjesce_opz(const app::workspace& ws);

// "Zaista želite izbrisati OPZ-STAT 1 za <d1>?"
std::string pitanje_brisanja_izvjesca(platform::date d1);
// Marks the report deleted, and every live row of its date.
platform::status brisi_izvjesce_opz(const app::workspace& ws, uint32_t recno);

// A date typed into the list: field "d1", "d2", "d3" or "d4", the text as
// typed (dd.mm.yyyy; empty clears it); invalid_input for a text that is no
// date (nothing stored).
platform::status uredi_izvjesce_opz(const app::workspace& ws, uint32_t recno,
                                    std::string_view polje, std::string_view tekst);

inline constexpr const char* datumi_prazni = "Datumi ne smiju biti prazni.";

// "otvori": the report's dates; invalid_input with datumi_prazni when `d1`
// or `d2` is empty. A report without rows gets its first row (numbered 1,
// ticked, empty).
platform::result<izvjesce_opz> otvori_izvjesce_opz(const app::workspace& ws, uint32_t recno);

// The start of the reported quarter printed with the report: the first day
// of the month two months before the month of `d4` (1 July for
// 30 September); empty for an empty `d4`.
platform::date pocetak_tromjesecja(platform::date d4);

}  // namespace tax
