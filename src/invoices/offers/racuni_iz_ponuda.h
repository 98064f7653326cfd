// Outgoing invoices made from offers: the window "novi iz ponuda" of the
// bulk invoicing lists the offers not yet invoiced, and "upiši" writes one
// invoice of the book shown for each ticked offer, with the offer's lines
// copied into the invoice lines.
//
// The invoice carries the offer's key as its own, and so do its lines: an
// offer counts as invoiced while an invoice of any book carries its key.
// The mark `prehiceno` of the offers follows that rule each time the list
// is built. Like every selection the list is this program's own, kept in
// memory.
//
// "upiši" writes each invoice under the lock of the book every workstation
// adds to: an offer that an invoice carries by then (another workstation
// invoiced it after the list was built) is passed over, and the book
// number is one above the highest of the book in the local copy and in the
// data folder's own book.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// One row of the list `iis`: the tick, the text shown (the offer date, the
// trimmed number and the partner's register name), the offer's key and
// date.
struct ponuda_za_racun {
  bool dali = true;
  std::string naziv;
  std::string codekir;
  platform::date datumifa;
};

// "novi iz ponuda" of the window "novi iz...": sets `prehiceno` of every
// live offer (true when an invoice of any book carries its key, written
// only where it changes) and returns the live offers not so marked whose
// partner code names a live partner, ordered by the key.
platform::result<std::vector<ponuda_za_racun>> ponude_za_racune(const app::workspace& ws);

// The VAT of an invoice made from lines: the total less the sum of the
// lines' bases as the prints count them (net price × quantity, a quantity of
// 0 counting as 1, each to the cent); the category 1 when that VAT is 0,
// else 3 when a line has the rate 25, else 2.
struct pdv_iz_stavki {
  platform::decimal ukupno, porez;
  int64_t kategorija = 1;
};
pdv_iz_stavki pdv_stavki(const std::vector<stavka_fakture>& stavke);

// What "upiši" did: the invoices written (their records in the book shown,
// in order) and the offers passed over because an invoice carried them by
// then.
struct upisani_racuni {
  std::vector<uint32_t> racuni;
  std::vector<std::string> preskocene;
  // The mirror's messages ("Greška 5." when the shared book is missing).
  std::vector<std::string> poruke;
};

// "upiši": one invoice of book `korvrstakir` for each ticked row, in the
// rows' order, as the header of this file says; an offer deleted meanwhile
// is skipped without a trace. Logs "KIR.NOVIKIRSUC1" for each invoice.
platform::result<upisani_racuni> upisi_racune_iz_ponuda(app::workspace& ws,
                                                        const std::vector<ponuda_za_racun>& redovi);

}  // namespace invoices
