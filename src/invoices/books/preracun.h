// The recompute of every invoice's open balance that the main menu runs
// before it opens an invoice book.
//
// For each book table the payments of all invoices come from one pass over
// the postings (placanja.h); each invoice not deleted then gets its open
// balance `aldo` and the date of its last payment `plado`, its work mark
// `zatvor` cleared and, in the incoming book, the text of its contract or
// purchase order `ugovor` rebuilt from `ugo`. These are work values of this
// workstation: in network mode only the local copy of the book gets them.
#pragma once

#include <functional>
#include <string>

#include "app/windows.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace invoices {

// `progress` gets every book number divisible by 100 as it is reached, and
// an empty text at the end (the menu's label shows them).
using napredak = std::function<void(const std::string&)>;

// The incoming book `kur` (stanje.h gives the rule). not_found when the
// postings or the book are not open; a failed read or write of the book
// stops the recompute with its error (the invoices before keep theirs).
platform::status preracunaj_kur(const app::workspace& ws, const napredak& progress);

// The closing of the edit window: the balance of invoice `recno` of the
// incoming book recomputed from its stored fields by the recompute's rule
// (preracunaj_saldo in stanje.h, its postings found by its number) and
// written to the local copy only. A record deleted or out of the table is
// left alone.
platform::status preracunaj_zatvaranje(const app::workspace& ws, uint32_t recno);

// The outgoing book `kir`: `aldo` is the open amount of the invoice in its
// own book by the one rule of what pays it (stanjeifa.h, preracunaj_saldo).
platform::status preracunaj_kir(const app::workspace& ws, const napredak& progress);

// The unpaid invoices of both books as the payment of one posting lists
// them (`arufa`, `arifa`): built when the main menu opens a book, shown by
// the posting window's payments; the domain's declaration of the windows
// keeps them until the program ends.
struct neplaceni_racuni {
  app::pick_list ulazni, izlazni;
};

// What the main menu prepares before it opens the incoming book ("kur"):
// the unit, position and account lists, the open incoming invoices with
// their books (into `neplaceni`), then every invoice's balance (preracunaj_kur), its progress
// on the menu's label.
void pripremi_kur(app::workspace& ws, app::preparing& p, neplaceni_racuni& neplaceni);
// The same for the outgoing book ("kir"): the partners too, both books'
// open invoices, then preracunaj_kir.
void pripremi_kir(app::workspace& ws, app::preparing& p, neplaceni_racuni& neplaceni);

}  // namespace invoices
