// `ispis`: the outgoing invoice whose lines are open as one HTML page,
// "ira.html" in the program's folder: the firm's letterhead, the customer's
// address box, the lines with a total other than 0, the total with its VAT
// by rate, the notes, the payment reference, the signatures and the foot
// notes from the settings.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/status.h"

namespace invoices {

// What the lines window holds of the invoice and its customer.
struct racun_ispisa {
  std::string brojifa;
  platform::date datumifa, valuta, datispo;
  std::string natemelju, nacinpl, napomena, skom;
  std::string komitent, komitent1, komitent2, adresa, mjesto;
};

// A rate's VAT base and VAT as the page sums them: over the lines of the
// rate, with q the quantity or 1 at quantity 0, the base adds cijenabp × q
// and the VAT cijena × q less that, each product to the cent (a typed line
// total does not enter it).
struct pdv_stope {
  int64_t porez = 0;
  platform::decimal osnovica, pdv;
};
// One entry per distinct rate among `stavke`, rates ascending.
std::vector<pdv_stope> pdv_po_stopama(const std::vector<stavka_fakture>& stavke);

// Writes the page for `m` and its lines `stavke` (stored order) and returns
// its path; the report opener's file name (`korexcel`) becomes "ira.html".
platform::result<std::string> ispis(app::workspace& ws, const racun_ispisa& m,
                                    const std::vector<stavka_fakture>& stavke);

}  // namespace invoices
