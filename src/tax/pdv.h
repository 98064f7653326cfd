// `pdv`: the VAT return of the period `kordatod` to `kordatdo` (both days
// in it) computed from the books into the record the VAT return window
// holds, and totalled.
//
// The setting `korobveznikpdvponaplati` chooses the basis:
// - by invoices issued (po_izdanim.h): the outgoing invoices dated in the
//   period by their item lines, the incoming ones by their input VAT;
// - by payments received (po_naplati.h): the postings of the period that
//   pay invoices of this year and of the two years before.
// Each basis replaces or rebuilds the lines it fills and leaves every
// other line as it was, so a value typed into a line no basis fills
// survives a new computation. The record is then totalled (zbrojevi.h).
//
// Every run replaces the trace "pdv.txt" in the program folder: the date
// and time of the run, and on the payment basis a line for each invoice
// paid. The earlier years' folder settings are left trimmed and ending in
// a separator, and a deductible share of 0 becomes 100 (zbrojevi.h).
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"
#include "tax/obrazac_pdv.h"

namespace tax {

// The checks of the invoice basis: they only inform, and the record is
// complete whatever they say.
inline constexpr const char* izlazne_ne_stimaju = "izlazne fakture ne štimaju";
inline constexpr const char* ufa2_ne_stima = "knjiga ufa 2 ne štima";
inline constexpr const char* ulazne_ne_stimaju = "ulazne fakture ne štimaju";
// Their title, shown with the information icon.
inline constexpr const char* naslov_provjere = "greška";

// The trace of a run, in the program folder.
inline constexpr const char* ime_traga = "pdv.txt";

struct ishod_pdv {
  std::vector<std::string> provjere;  // the checks that failed, in order
  platform::status trag;              // the trace's writing: a failure to show
};

// Computes and totals `o`. A table that cannot be read leaves the record
// as it was and its failure comes back (a book of an earlier year that is
// not there is no failure: its invoices add nothing).
platform::result<ishod_pdv> pdv(app::workspace& ws, obrazac_pdv& o);

}  // namespace tax
