// A supplier's e-invoice (a UBL 2.1 Invoice or CreditNote) taken into the
// incoming invoice book: "novi iz XML datoteke" of the book window.
//
// Reading. Values are looked up by literal paths (platform/xml.h), so the
// reader knows four spellings of the element prefixes, its mode:
//   1  "cac:" aggregates, "cbc:" basics     3  "ns3:" aggregates, no basics
//   2  no prefixes                          4  "e:" aggregates, "f:" basics
// The supplier's identifier (its OIB) sets the mode, tried in this order
// under the supplier party: a party identifier whose scheme is "9934", the
// tax scheme's company identifier without "HR", the endpoint identifier and
// the party identifier (mode 1); the party identifier and the endpoint
// (modes 2 and 3); the party identifier (mode 4). The first non-empty one
// wins; "9934:" is then removed from it. When none gives one, the mode is
// the first spelling in which the supplier party is there at all (4 when
// none is), so the other values of the file are still read.
//
// What is read: the supplier's number, the issue and due dates, the notes
// (up to six, the invoice period and the payment terms, one a line), the
// contract and order references, the payment note, model and reference,
// the payable amount, and of the supplier its name, address, city, postal
// code, phone, e-mail and IBAN; and up to three embedded documents. A
// credit note's amount comes in with the opposite sign, so a supplier's
// credit lowers what is owed. Nothing else of the file plays a part: no
// lines, taxes, currencies or buyer.
//
// The reader is strict (platform/strict.h): a document element other than
// Invoice or CreditNote, an issue or due date that is not a day that
// exists (2026-02-31), a payable amount that is not a plain number with a
// point ("1e400", "12,40", "12.40 EUR") or has more digits than any amount
// can are refused, naming the element and its line. An absent date is
// empty and an absent amount 0; bytes the file's encoding does not allow
// are refused when it is loaded (platform/xml.h).
//
// Taking in (`prihvateracuna`), in this order:
//   - a document the reader refused is refused with the reader's message,
//     and nothing is written;
//   - a payable amount that the invoice's amount fields cannot hold (more
//     digits than they have) is refused with its name and the amount as
//     written, and nothing is written;
//   - a file whose supplier (found by its OIB) already has an invoice of
//     the same number in the book is refused with "Postoji faktura istog
//     dobavljača sa istim brojem." and nothing is written;
//   - the embedded documents are saved into the attachments folder
//     (`korputposta`) under their own names reduced to the last component
//     (so a name can never lead out of the folder), or "Att_", "Att1_",
//     "Att2_" and the invoice's code when a name is missing or unusable; a
//     name in use gets "_1", "_2" ... before its extension; each file gets
//     its `kurattac` row (the code and the path only);
//   - the partner: found by OIB, it keeps its code and gives its posting
//     templates to the twelve lines; where the file would change its name,
//     address, city, postal code, phone, e-mail or IBAN the user is asked
//     first and nothing is replaced without a yes. Not found, it is added
//     with the next free code and what the file gives. Without an OIB
//     nothing is looked up ("Prazan OIB") and the invoice has no partner;
//   - the invoice: the next number of the book taken while the book's
//     append lock is held (so two workstations cannot take one number),
//     today's booking date, the payable amount as gross, balance and line
//     1's amount; through the book's mirror, so the shared book of network
//     mode gets it too ("Greška 5." when its file is missing).
// Texts are brought into the tables' code page (a character it lacks
// becomes "?") and cut to their fields' widths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/xml.h"

namespace invoices {

// One embedded document: its place among the first three references (0 to
// 2), the `filename` attribute as written, and the Base64 text.
struct ugradjeni_dokument {
  int mjesto = 0;
  std::string ime, base64;
};

// What the reader takes from the file, as UTF-8 texts.
struct procitani_eracun {
  int nacin = 4;           // the spelling, 1 to 4
  std::string oib;         // the supplier's identifier; empty when none
  bool odobrenje = false;  // a CreditNote: the amount is negated
  std::string brojufa;
  platform::date datumufa, valuta;
  std::string napomena, napomena1, ugovor, model, pnb;
  platform::decimal iznos;
  // The payable amount as the file writes it (blanks around it trimmed).
  std::string iznos_zapisan;
  // Why the strict reader refuses the document (the first value it
  // refused, named with its line), for the user; empty when it takes it.
  std::string odbijeno;
  std::string komitent, adresa, mjesto, zip, tel, mail, iban;
  std::vector<ugradjeni_dokument> prilozi;
};

procitani_eracun procitaj_eracun(const platform::xml::document& d);

// Lenient conversions of an ISO date and an amount, for callers that show
// what a file says without taking it in; the reader itself is strict.
// An ISO date: day from characters 9-10, month 6-7, year 1-4; empty when
// impossible or not digits.
platform::date iso_datum(std::string_view text);
// The number at the start of the text, a point before its decimals,
// rounded to cents; 0 when there is none, and when it has more digits
// before the point than any amount can.
platform::decimal iznos_eracuna(std::string_view text);

inline constexpr const char* prazan_oib = "Prazan OIB";

struct ishod_prihvata {
  // The invoice written (the book's current row afterwards); 0 for none.
  uint32_t recno = 0;
  std::string codekur;
  std::string skom;
  bool novi_komitent = false;
  // No supplier identifier: "Prazan OIB" is shown (passing, information).
  bool bez_oiba = false;
  // Refusals and what went wrong on the way (a Base64 text that is not one,
  // a file that could not be written), for the user; the import goes on
  // after the latter.
  std::vector<poruka_spremanja> poruke;
};

struct okolina_prihvata {
  // Asked with the list of the partner's data the file would change:
  // whether to replace them. None: nothing is replaced.
  std::function<bool(const std::string& pitanje)> zamijeni_podatke;
  // Asked when the supplier's identifier is longer than the register's OIB
  // field holds (a foreign VAT number) and a partner has its first part:
  // whether that partner is the supplier (pitanje_isti_dobavljac). None, or
  // no: a new partner, for two suppliers never become one on a cut key.
  std::function<bool(const std::string& pitanje)> isti_dobavljac;
};

// The question of `isti_dobavljac`: the whole identifier, and the partner's
// code, name and stored OIB.
std::string pitanje_isti_dobavljac(std::string_view identifikator, std::string_view skom,
                                   std::string_view komitent, std::string_view oib);

// Takes the loaded document into book `knjiga` (the book shown). A failure
// of the tables comes back as the status; what was written before it stays.
platform::result<ishod_prihvata> prihvateracuna(app::workspace& ws,
                                                const platform::xml::document& d, int64_t knjiga,
                                                const okolina_prihvata& o);

// "novi iz XML datoteke" once the file is chosen: the file loaded
// (platform/xml.h: no DOCTYPE, at most the size an e-invoice needs) and
// taken in. A file that cannot be loaded comes back as its status, the
// reader's message for the user, with nothing read or written.
platform::result<ishod_prihvata> novi_iz_xml(app::workspace& ws, const std::string& put,
                                             int64_t knjiga, const okolina_prihvata& o);

}  // namespace invoices
