// The values a printed outgoing invoice is drawn from.
//
// A print window ("ispis" of one invoice or of a range) fills one
// `podaci_fakture` per invoice: the firm's part from the settings
// (`firma_iz_postavki`), the invoice's and the customer's working values,
// its lines in stored order, and what the window computes (VAT by rate,
// amount to pay, debt, payment reference, HUB-3 payload). The layouts
// (invoices/layouts/fakture.h) draw exactly these values and compute nothing
// but the sums of their own rows: a layout never reads a table or a
// setting, so the same invoice prints the same from every window.
//
// Texts are UTF-8 as stored (the layouts trim what they show); amounts are
// exact decimals, written by the layouts in the Croatian form (1.250,00).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"

namespace settings {
struct record;
}

namespace invoices {

// The firm's letterhead, signatures and foot notes, and the options the
// layouts read: what the settings give every invoice alike.
struct firma_fakture {
  // Letterhead: name, address lines, place, IBAN, OIB, telephone, fax.
  std::string korime1, korime2a, korime2b, kormjesto, korzip, koriban, koroib, kortel, korfax;
  // A VAT payer (`korobveznikpdv`): the "R-1" box and the columns "%PDV"
  // and "cijena" of the lines.
  bool obveznik_pdv = false;
  // The bytes of the logo picture `korlogo` (JPG, PNG, GIF, BMP), drawn by
  // the layouts of the second version; empty, or bytes no picture reader
  // takes: none.
  std::string logo;
  // The payment reference is printed unless `korfakpisipnb` is ticked.
  bool ispis_pnb = true;
  // The three signatures: whether each is printed (`korpotpisfakturirao`,
  // `korpotpiszaprimio`, `korpotpisoo`), the name under it
  // (`korfakturirao`, `korzaprimio`, `kordisa`) and the responsible
  // person's title (`app::odgovornaosoba` of `korpotfakoo`).
  bool potpis_fakturirao = true, potpis_zaprimio = false, potpis_oo = true;
  std::string fakturirao, zaprimio, disa, naslov_oo = "odgovorna osoba";
  // The caption over the first signature (an offer's: "sastavio-la:").
  std::string naslov_fakturirao = "fakturirao-la:";
  // The foot notes `kornapomenanadnu`, `kornapomenanadnu1`,
  // `kornapomenanadnu2`; a blank one is left out.
  std::string napomenanadnu, napomenanadnu1, napomenanadnu2;
};

// The firm's part as the settings hold it now, the logo read through `e`
// (a logo file that is missing or cannot be read gives none).
firma_fakture firma_iz_postavki(const settings::record& k, platform::env& e);

// The first foot note as an invoice prints it: `kornapomenanadnu`, except
// that a VAT payer's invoice leaves out the setting's stock text, which says
// that no VAT was charged: on an invoice that charges VAT it would tell the
// customer an untruth. Any other text the user typed prints as typed.
std::string napomena_na_dnu(const settings::record& k);

struct podaci_fakture {
  firma_fakture firma;

  // The document's kind as its heading names it ("RAČUN"; an offer's
  // "PONUDA" or "PREDRAČUN"); an offer's dates read "Datum ponude:" and
  // "Vrijedi do:".
  std::string vrsta = "RAČUN";
  bool ponuda = false;

  // The invoice: key, printed number, book number, dates (an empty date is
  // left out), basis, payment method, note, time of issue, operator.
  std::string codekir, brojifa;
  int64_t brojkir = 0;
  platform::date datumifa, valuta, datispo;
  std::string natemelju, nacinpl, napomena, vrifi, soper;
  // The payment purpose as the slip shows it (`m.svrha2`, cleaned by the
  // single-invoice print, as stored by the range print).
  std::string svrha2;

  // The customer: code, name lines, street, place, and the OIB the invoice
  // shows (`kojioib`: the payer's OIB when the partner has one).
  std::string skom, komitent, komitent1, komitent2, adresa, mjesto, oib;
  // The customer's house number and postal code, for the payment slip's
  // payer lines.
  std::string kbr, zip;
  // The customer's stored note when the window passes it (`m.napomenakom`).
  std::string napomenakom;

  // The lines in stored order; a line whose total is 0 is not printed.
  std::vector<stavka_fakture> stavke;

  // VAT bases at 0, 5, 13, 25 % and any other rate, and the VAT at 5, 13,
  // 25 % and any other rate (`m.pdvosn00` … `m.pdviznbo`). A rate whose
  // base and VAT are both 0 gets no row.
  platform::decimal pdvosn00, pdvosn05, pdvosn13, pdvosn25, pdvosnbo;
  platform::decimal pdvizn05, pdvizn13, pdvizn25, pdviznbo;
  // The lines' total (`m.zanaplatu`) and the amount to pay (`m.zaplatiti`,
  // with the debt when the window added it).
  platform::decimal zanaplatu, zaplatiti;
  // The debt (positive) or overpayment (negative) and its label among the
  // totals (`m.napomenadug` as "iznos dugovanja" / "iznos preplate"); the
  // row is shown when the label is set and the amount is not 0.
  platform::decimal iznosdug;
  std::string napomenadug;
  // The debt sentence ("Prema našoj računovodstvenoj evidenciji na dan …")
  // printed among the notes; empty: none.
  std::string recenica_duga;

  // Payment model and reference (`m.pnbo1`, `m.pnbo2`), printed as
  // "HR" + model + " " + reference unless `firma.ispis_pnb` is off; an
  // empty reference prints nothing.
  std::string pnbo1, pnbo2;

  // The ISO code of the amounts' currency (that of the invoice's
  // business year, app/currency.h), written after the amount to pay and on
  // the slip.
  std::string valuta_iznosa = "EUR";

  // The HUB-3 payload (`datafield`) the slip layouts encode as the PDF417
  // symbol; empty: the slip is drawn without a symbol.
  std::string hub3;
  // The HUB-3 payloads of the lines, by the lines' positions in `stavke`
  // (the plain layout of a pupils' bill run with the barcode prints one
  // under each line); empty: none.
  std::vector<std::string> hub3_stavki;
  // The payment description the slip shows: the payload's description
  // element as the window built it (first line's name, note, purpose).
  std::string opis_placanja;
};

}  // namespace invoices
