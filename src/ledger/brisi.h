// Deleting a voucher with everything posted in it.
//
// After the user's yes the deletion frees what the voucher took from other
// data, then marks its postings and its header deleted: the cash-box
// documents of a cash-box voucher are marked not taken over again in the
// cash-box program's tables, the invoices whose posted mark holds the
// voucher's code are marked not posted, and in network mode the shared
// posting table loses the voucher's lines too. The lock does not stop a
// deletion. A header with an empty code is removed alone.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/tem.h"

namespace ledger {

// "Zaista želite poništiti temeljnicu 12 ?" (or "nalog").
std::string pitanje_brisanja(const settings::record& s, const tem& t);

struct brisanje {
  size_t stavki = 0;     // postings deleted here
  size_t racuni = 0;     // invoices of `kur` and `kir` unmarked
  size_t dokumenti = 0;  // cash-box documents unmarked
  // A missing cash-box file ("… /kur.dbf ne postoji.") with the information
  // icon; the mirror's messages with the stop icon.
  std::vector<std::string> obavijesti, poruke;
};

// Deletes the voucher whose header is record `recno` of `tem` (the caller
// has asked). Logs "BRIŠEM temeljnicu".
platform::result<brisanje> brisi(app::workspace& ws, uint32_t recno);

// The cash-box folder of behaviour 2 (`korputbl`) or 3 (`korputbl1`),
// trimmed and without a trailing separator, as the deletion stores it back.
std::string mapa_blagajne(app::workspace& ws, int ponasanje);

}  // namespace ledger
