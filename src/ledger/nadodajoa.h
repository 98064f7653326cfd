// The takeovers from the fixed-asset and small-inventory programs into the
// open voucher: "umetni amortizaciju" (`nadodajoa`, a depreciation of the
// fixed assets), "umetni rashod" (`nadodajor`, a write-off of fixed assets,
// and `nadodajsr`, of small inventory).
//
// Those programs keep their documents in "tem.dbf" (`codedok` ending in
// "am" for a depreciation, "ra" for a write-off, `datumtem`, `imetem`) and
// their lines in "promet.dbf" (`codedok`, account `racun`, counter account
// `racun1`, and the amount: quantity `kol` times `duguje` for a
// depreciation, `a1r` for a write-off), in the folders `korputosa` and
// `korputsitni`; nothing is written there. The documents of the last 366
// days are offered, newest first; one already taken over is offered again.
//
// A document becomes one posting per account, summed over its lines, and
// one per counter account on the other side (a depreciation debits the
// accounts and credits the counter accounts, a write-off the other way
// round). Each line's amount is rounded to cents before it is summed, so
// both sides add the same amounts and the voucher balances. The postings
// carry the document's date, the row's text in `napomena`, "amortizacija",
// "rashod OSA" or "rashod SI" in `naziv`, and the document's code in `sobr`
// with "ao", "ro" or "rs" in `isob`; the order keys run on from the
// voucher's highest + 1, one left free between the two sides. Every posting
// goes through the ledger's write path ("Greška 5." when the shared table is
// missing in network mode) and gets its line in the activity log. A
// document with an amount on a line without an account or counter account
// writes nothing (the next start would delete such a posting).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "data/sibling.h"
#include "ledger/umetni.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger {

enum class preuzimanje_osa { amortizacija, rashod_osa, rashod_si };

// "dd/mm/gggg name", the document's code and date.
using dokument_osa = dokument_za_preuzimanje;

struct priprema_osa {
  preuzimanje_osa vrsta = preuzimanje_osa::amortizacija;
  data::sibling_set tablice;  // "OSAPROMET", "OSATEM" or "SITPROMET", "SITTEM"
  std::vector<dokument_osa> dokumenti;  // newest first
};

// The import window's button: opens the program's "promet.dbf" and
// "tem.dbf" (not_found "Ne mogu pronaći datoteku <path>." for the first
// one missing) and lists its documents of the kind dated later than
// `datumtem` minus 366 days.
platform::result<priprema_osa> pripremi_osa(app::workspace& ws, preuzimanje_osa vrsta,
                                            platform::date datumtem);

struct umetanje_osa {
  std::string codedok;
  bool lokot = false;
  dokument_osa red;  // the row chosen; empty when the list is
};

struct ishod_osa {
  size_t stavki = 0;
  // The voucher's line to make current: the one that was its last before
  // (0 when it had none).
  uint32_t tekuci = 0;
  std::vector<std::string> poruke;  // what the mirror had to say
};

// "umetni". A locked voucher is refused (locked). A voucher left without
// lines gets one blank line.
platform::result<ishod_osa> nadodajoa(app::workspace& ws, priprema_osa& p,
                                      const umetanje_osa& u);

}  // namespace ledger
