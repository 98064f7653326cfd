// The postings that name chosen invoices of a book, gathered from one pass
// over the postings.
//
// A posting names an invoice by its number in the link field (`ufaifa` for
// the incoming book, `ifaufa` for the outgoing one) and by the book in its
// `vrstakur`, read by the link rule of kur.h (`pripada_knjizi`: book 1 also
// owns the postings whose book is 0). The prints that list what was posted
// on an invoice, and the cards that look an invoice's postings up, take
// them from here, so a list never disagrees with another over which
// postings belong to an invoice.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// One posting, its texts trimmed.
struct knjizenje_racuna {
  uint32_t recno = 0;
  std::string racun, soje, naziv, napomena, codedok, skom, komitent, pozicija;
  platform::decimal duguje, potrazuje;
  platform::date datum;
};

// By invoice number, each invoice's postings in stored order.
using knjizenja_po_broju = std::unordered_map<int64_t, std::vector<knjizenje_racuna>>;

// The live postings (the local copy in network mode) that name one of
// `brojevi` of book `knjiga` through the link field `veza`. Number 0 names
// no invoice. not_found when the postings are not open; invalid_input when
// they lack the link or the book; a damaged amount names its record.
platform::result<knjizenja_po_broju> knjizenja_racuna(const app::workspace& ws, const char* veza,
                                                      int64_t knjiga,
                                                      const std::unordered_set<int64_t>& brojevi);

// The live postings (the local copy in network mode) whose invoice key
// `polje` ("codekir") is one of `kljucevi`, by key, in stored order. An
// empty key names no invoice. Errors as above.
using knjizenja_po_kljucu = std::unordered_map<std::string, std::vector<knjizenje_racuna>>;
platform::result<knjizenja_po_kljucu> knjizenja_kljuceva(
    const app::workspace& ws, const char* polje, const std::unordered_set<std::string>& kljucevi);

}  // namespace invoices
