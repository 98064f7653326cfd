// Deleting a partner.
//
// A partner that postings name cannot be deleted; only the postings are
// asked, not the invoices, contracts, orders and offers. Deleting stamps
// the time of the change (`dzp`) and marks the record deleted: it stays in
// the table with its code, which no new partner may take (kom_unos.h). The
// partners window has no view of deleted partners.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"

namespace registers::kom {

// The question before the delete: "Zaista želite poništiti komitenta " +
// the code as stored (padded with blanks to its 10 characters) + " ?".
std::string pitanje_brisanja(std::string_view skom);

// The message of a delete refused because postings name the partner:
// "komitent " + the trimmed code + " ne može biti pobrisan jer ima promet.".
std::string ima_promet_poruka(std::string_view skom);

// Whether a non-deleted posting names exactly this partner (in network
// mode the shared postings are asked too).
platform::result<bool> ima_promet(app::workspace& ws, std::string_view skom);

// `brisi`, after the user answered "Da": sets `dzp` now, marks the live
// partner `skom` deleted and appends "KOM.BRIŠI" with the code as stored
// and the trimmed name. Refused with invalid_input and `ima_promet_poruka`
// when a posting names the partner (asked again here); not_found when no
// live partner has the code any longer.
platform::status brisi(app::workspace& ws, std::string_view skom);

}  // namespace registers::kom
