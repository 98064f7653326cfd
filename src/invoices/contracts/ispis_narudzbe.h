// A purchase order as it leaves the program: the HTML document
// "narudzbenica<number>.html" (the firm's letterhead, the supplier's box,
// the named lines with their discounts, VAT and totals, the foot note and
// two signature lines), and what the mail to the supplier carries: the PDF
// file's name, the supplier's address data and recipient, the subject.
//
// The supplier is the order's partner, found by its code `skom`; an order
// whose code names no partner shows the order's stored name with no
// address, and its mail goes without a recipient for the user to fill in.
#pragma once

#include <string>

#include "app/workspace.h"
#include "invoices/contracts/stavke_narudzbe.h"
#include "platform/status.h"

namespace invoices {

// The supplier's data from the partner register by the order's code.
struct dobavljac_narudzbe {
  bool u_registru = false;
  std::string komitent, adresa, mjesto, oib, mail;
};
platform::result<dobavljac_narudzbe> dobavljac(const app::workspace& ws, const zapis_ugovora& z);

// "narudzbenica" and the number made safe as a whole by `folder`, ".html":
// "narudzbenica7.html" for the order "7 ".
std::string ime_dokumenta_narudzbe(const zapis_ugovora& z);

// "piši" of the order's print dialog: writes the document into the program
// folder over its previous print, sets `korexcel` and returns the path.
platform::result<std::string> dokument_narudzbe(app::workspace& ws, const zapis_ugovora& z);

// What the sending needs: the PDF's path in the program folder
// ("narudzbenica", the number made safe, a new 10-character unique name,
// ".pdf"), the supplier, and the subject: `korime1`, `korime2` and
// "Narudžbenica br." with the order's number.
struct slanje_narudzbe {
  std::string pdf;
  dobavljac_narudzbe dobavljac;
  std::string predmet;
};
platform::result<slanje_narudzbe> pripremi_slanje(const app::workspace& ws, const zapis_ugovora& z);

}  // namespace invoices
