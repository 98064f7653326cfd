// What the print dialog "ispis" of an offer computes before a layout
// draws: the invoice prints' values (podaci_fakture) filled from the offer,
// its buyer and its lines. Both prints work out the payment reference, the
// VAT by rate and the line count; the print with the payment slip also
// makes each line's HUB-3 payload and barcode when the firm asks for them.
//
// The plain document goes to "ponuda" (or "predracun") + the number made
// safe for a file name + a new unique name + ".pdf", the print with the
// slip to "racun" + the same, both in the working folder. The running
// number of the references that carry one (schemes 1 and 2) is the offer
// number's numeric value, since an offer has no book number; schemes 6 to 8
// are those of the invoice print.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/prints/podaci_fakture.h"
#include "invoices/offers/ponude.h"
#include "platform/env.h"
#include "platform/status.h"

namespace invoices {

enum class ispis_ponude { pisi, uplatnica };

struct ponuda_za_ispis {
  podaci_fakture v;
  // The offer has no line with a name or a total (the empty line the lines
  // window starts with does not count): the message to show instead of any
  // print.
  bool bez_stavki = false;
  // The layout's total line: on with more than one line.
  bool ispiszbroja_l = false;
  // The buyer's e-mail address, for "pošalji na e-mail kupca".
  std::string mail;
  // The last line's barcode picture ("bar417.png" in the working folder)
  // after a print with the slip and `korbarcode_pon`; empty otherwise.
  std::string slika_barkoda;
};

// "Nije upisana niti jedna stavka u ponudu." / "… u predračun."
std::string poruka_bez_stavki(bool predracun);

// The PDF's path in `folder` for print `i`.
std::string ime_pdf_ponude(platform::env& e, const std::string& folder, const ponuda& p,
                           ispis_ponude i);

// Prepares offer `o` with the stamps `z` for print `i`. With the slip and
// `korbarcode_pon`, every line of the offer gets the payload in
// `datafield` and its picture in `barcode`; without the option they keep
// what an earlier print stored.
platform::result<ponuda_za_ispis> pripremi_ponudu(const app::workspace& ws,
                                                  const otvorena_ponuda& o, const zigovi_racuna& z,
                                                  ispis_ponude i);

}  // namespace invoices
