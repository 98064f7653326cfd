// The balances of the pupils' invoices by class, "salda_razredi.html": for
// every class of the invoices, each pupil with what the book shown invoiced
// to the pupil, what was paid and what is open, and the class's totals.
//
// First the class of every invoice of the book shown that names a pupil is
// brought up to the pupil's present class in the pupils' data set (in the
// local book only in network mode). The paid amounts come from the ledger
// (`korsaldokir` 1) or from the paid amount kept on each invoice (2), and
// stay in memory: two accountants listing at once never change each other's
// figures.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_salda_razredi = "salda_razredi.html";
inline constexpr const char* nema_razreda =
    "Nijedan račun nema upisan razred. Popis nije napravljen.";

// Writes the list for data set `skup` (1 or 2) into the program folder and
// returns its path. not_found when the data set's pupil file is missing
// (the classes and names need it); invalid_input `nema_razreda` when no
// invoice of any book has a class (nothing written). Logs "KIR.POPIS SALDA
// PO RAZREDIMA".
platform::result<std::string> salda_razredi(app::workspace& ws, int skup);

}  // namespace invoices
