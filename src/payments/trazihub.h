// The payments of a batch of payment orders posted into the open voucher
// (the posting grid's "HUB").
//
// For every order of the batch, in the batch's order, the incoming invoice
// it pays is looked up by its book number: this year's book first (the
// first invoice of that number, whatever its book), else last year's book
// in `korputlane`; an order whose invoice is in neither, or whose last
// year's book is missing, is skipped. The order's amount is shared out over
// the invoice's lines credited to class 2 by the payment spread
// (invoices/paying/placanje_ufa.h), one debit posting per such line, linked to the
// invoice by its number, book and code; a payment of last year's invoice is
// linked as the opening balance links that invoice (data/veza_racuna.h),
// its description naming the invoice's number and year. This year's
// invoice gets the order's amount added to its paid amount (on the
// workstation's copy of the book in network mode, as every balance worked
// out from the postings) with the voucher's date and document as its last
// payment; last year's book is only read. Line numbers and order keys run
// on from order to order; at the end the voucher's lines with nothing on
// either side go. The other side of the payments (the bank) is not posted.
//
// Every posting goes through the ledger's write path, so network mode
// repeats it on the shared table with the same code, line number and order
// key. A locked voucher is refused and nothing is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "ledger/imena_registara.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace payments {

struct upis_huba {
  std::string tip;  // the batch chosen
  std::string codedok;
  bool lokot = false;
  platform::date datumold;  // the grid's working date and document
  std::string nazivold;
  platform::decimal erbe;  // the voucher's highest order key + 1
};

struct ishod_huba {
  size_t naloga = 0;       // orders whose invoice was found
  size_t preskoceno = 0;   // orders whose invoice was not
  size_t stavki = 0;       // postings written (before the tidy)
  std::string zadnji_codepro;
  bool prazna_dodana = false;
  std::vector<std::string> poruke;  // the mirror's ("Greška 8.")
};

// Errors: locked ("Temeljnica je zaključana" / "Nalog je zaključan"), a
// table cannot be read or written (what was written before stays).
platform::result<ishod_huba> trazihub(app::workspace& ws, const upis_huba& u);

// Where the postings of one order stand: what is still to share out and
// the last line number and order key given out.
struct tijek_huba {
  platform::decimal iznosold;
  int64_t rb = 0;
  platform::decimal erbe;
};

// What the postings of one order say of its invoice.
struct racun_huba {
  std::string napomena;
  int64_t ufaifa = 0;  // the invoice link
};

// The postings of one order on invoice `k` (this year's or last year's),
// dated and documented as `u` says; `t` left advanced.
platform::status upisihubkur(app::workspace& ws, const upis_huba& u, const invoices::kur& k,
                             const racun_huba& v, tijek_huba& t, ishod_huba& out,
                             ledger::imena_registara& imena);

}  // namespace payments
