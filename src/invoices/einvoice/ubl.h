// The e-invoice of an outgoing invoice: a UBL 2.1 `Invoice` that keeps to
// EN 16931, for a public buyer and the state agency's B2G exchange.
//
// Two steps. `podaci_eracuna` gathers what the document says from the
// invoice record, its lines (`fakture`), its customer (`kom`), its contract
// or order (`ugo`), the settings and the message and attachments the
// e-invoice window gives; `ubl_dokument` turns that into the document's bytes and does
// nothing else, so its output depends on its argument alone.
// `napisi_eracun` does both and writes "eracun_" + book number + ".xml" into
// the program's folder. docs/formats/ubl.md describes the bytes.
//
// The amounts follow the lines exactly: a line's net amount is its quantity
// (1 when the quantity is 0) times its price without VAT, rounded to cents,
// or its whole total at rate 0; its VAT is its total less that. Every rate
// the lines use gets a VAT breakdown, so the document's VAT is the sum of
// the breakdowns and its amount due the sum of the lines' totals, as on the
// printed invoice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The media type an attached file goes with, by its name's extension (in
// any case): PDF, PNG, JPEG, CSV, XLSX and ODS, the types EN 16931 lets an
// e-invoice embed. invalid_input naming the file and the types allowed for
// any other (a Word file, a name without extension). The e-invoice window
// checks each file it is given with it.
platform::result<std::string_view> vrsta_priloga(std::string_view ime_datoteke);

// A file embedded in the document: its name without folder, its document
// type ("Document" for the invoice's PDF, "Prilog1" to "Prilog3"), its
// media type and its bytes.
struct datoteka_eracuna {
  std::string ime, vrsta, mime, bajtovi;
};

// A party of the invoice: the supplier (the firm) or the customer. Texts
// UTF-8 and trimmed; the contact only for the supplier.
struct strana_eracuna {
  std::string oib, ulica, mjesto, zip, naziv, kontakt, mail;
};

// One line: its name, quantity, price without VAT, rate in percent and
// total with VAT, as `fakture` holds them.
struct stavka_eracuna {
  std::string naziv;
  platform::decimal kol, cijenabp, zanaplatu;
  int64_t porez = 0;
  std::string jmj;  // the unit as typed ("kom", "sat")
};

// The UN/ECE recommendation 20 code of a unit as typed on a line, in any
// case and with or without its dot: "sat" HUR, "kg" KGM, "m2" MTK, …; a
// piece (H87) for "kom" and for a unit the list does not know.
std::string_view sifra_jedinice(std::string_view jmj);

// Everything the document says, texts UTF-8 and trimmed.
struct eracun {
  std::string valuta;  // ISO 4217 code of every amount ("EUR", "HRK")
  std::string broj;    // `cbc:ID`: the printed number and the suffix
  platform::date datum, dospijece;
  std::string napomena;  // `cbc:Note`, its lines joined by a carriage return
  platform::date razdod, razddo;
  std::string narudzba, ugovor;  // the order's and the contract's names
  std::vector<datoteka_eracuna> prilozi;
  strana_eracuna prodavatelj, kupac;
  std::string iban;
  // `cbc:PaymentID`: the invoice's payment reference as its print and slip
  // carry it ("HR00 551226-43-16422"; oznaka_placanja, poziv_na_broj.h).
  std::string poziv = "HR99";
  std::vector<stavka_eracuna> stavke;
};

// The document's bytes: UTF-8 without a byte-order mark, the declaration
// first, a CR LF before every later line, one element to a line. Texts are
// escaped (and characters XML cannot hold left out). An empty due date or
// service period leaves its element out. invalid_input for an invoice
// without lines, without a date, or with a line at a negative rate.
platform::result<std::string> ubl_dokument(const eracun& e);

// The namespace name of a UBL 2.1 document or of one of its component
// libraries ("Invoice-2", "CommonBasicComponents-2"), byte for byte as
// OASIS publishes it: readers match it exactly.
std::string ubl_prostor(std::string_view ime);

// The document's file name: "eracun_" + the book number + ".xml".
std::string ime_eracuna(int64_t brojkir);
// The invoice PDF's name: "racun" + the printed number as `folder` makes
// it safe for a file name + ".pdf".
std::string ime_pdf_racuna(std::string_view brojifa);

// What the window "e-računi" gives the e-invoices of its runs: the message
// (the first line of the document's note) and the paths of up to three
// attachments (an empty path is none). A send from the invoice lines
// window gives none.
struct poruka_eracuna {
  std::string tekstmemo;
  std::array<std::string, 3> attac;

  void clear() { *this = {}; }
};

// What the document says of invoice `k`, read with its note (its lines
// found by `codekir`): the business year's currency (`korgodina`; the
// invoice date's year when that is not a year), the settings' firm data
// and suffix, the customer by `skom` (empty when no live partner has it),
// the order's or contract's name by `codeugo`. `pdf` is the invoice just
// printed (nothing when the print made none), embedded first under
// `ime_pdf_racuna`; each attachment path of `poruka` that names a file is
// read and embedded as "Prilog" + its slot, one that names none is passed
// over; its message opens the note.
// invalid_input for an attachment of a type `vrsta_priloga` refuses; a
// read's error as it comes.
platform::result<eracun> podaci_eracuna(const app::workspace& ws, const kir& k,
                                        const poruka_eracuna& poruka,
                                        const std::optional<std::string>& pdf);

// `podaci_eracuna` and `ubl_dokument`, the bytes written (replacing an
// earlier file whole) to `ime_eracuna` in the program's folder. Returns the
// file's path; the errors of the steps and the write as they come, with no
// file left behind.
platform::result<std::string> napisi_eracun(const app::workspace& ws, const kir& k,
                                            const poruka_eracuna& poruka,
                                            const std::optional<std::string>& pdf);

}  // namespace invoices
