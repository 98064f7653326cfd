// A journal voucher built from a range of incoming invoices of one book.
//
// Three steps: the preparation refreshes the posted marks of every invoice
// of the four books and proposes a range; the dialog lets the user change
// number, date, description and range; its OK builds the voucher.
//
// The posted mark `codedok` of an invoice is empty (not posted), "XXX"
// (postings for it exist that no generator wrote) or the code of the
// voucher it was generated into. An invoice counts as posted when a live
// posting linked to it by number and book credits an account of class 2 or
// one beginning "129" or "193"; the refresh empties the mark of an invoice
// without such a posting unless the voucher its mark names still holds a
// posting of the invoice (by `codekur`), so an invoice posted on other
// accounts is never taken twice.
//
// Every invoice taken balances by itself: each line debits its net amount
// and credits it; the invoice's VAT (for a VAT payer) is debited on the
// input VAT account (the not-yet-due one under cash accounting) and the
// non-deductible share on `korracneodbid`, and the whole VAT is credited
// with the first credit of its lines, the supplier's, so the supplier is
// credited with the invoice amount. An acquisition within the EU (book 2
// while `korura2stjecanje` says it holds them) is the exception: the
// supplier charged no VAT and is credited its lines alone, and the buyer
// owes the whole VAT itself, credited on the VAT liability account
// `korracobavezapdv` beside the input VAT it debits. All rows are worked
// out before anything is written: a missing account setting the voucher
// needs, or an invoice whose rows would not balance, writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "data/mirror.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur.h"
#include "ledger/imena_registara.h"
#include "ledger/izrada.h"
#include "ledger/novi.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/status.h"

namespace invoices {

// What the two books differ in for their vouchers beside the book's fields
// (`opis`, knjiga.h).
struct opis_knjige_racuna {
  const opis_knjige& opis;
  const char* prefiks;  // of the document text and the description: "ura "
  // Incoming: posted by a credit on class 2, "129" or "193"; outgoing: by
  // a debit on class 1.
  bool ulazni;
  const char* naziv;  // "Tablica ulaznih računa"
};
const opis_knjige_racuna& knjiga_ulaznih();
const opis_knjige_racuna& knjiga_izlaznih();
// The book's table through its mirror.
data::mirrored_table& knjiga_racuna(app::workspace& ws, const opis_knjige_racuna& o);

// The range of the dialog (`odbroja` ... `dodatuma`), kept for the life of
// the program: the dates stay as the user last typed them.
struct raspon_racuna {
  int64_t odbroja = 0, dobroja = 0;
  platform::date oddatuma, dodatuma;
};

// The posted test of every invoice of a book, from one pass over the
// postings: how many postings count each invoice as posted, by book (1 to
// 4) and number, and the keys of the invoices whose marked voucher still
// holds one of their postings.
struct knjizenost {
  std::unordered_map<int64_t, int64_t> broj[4];
  std::unordered_map<std::string, bool> u_temeljnici;  // by `codekur` / `codekir`
  int64_t koliko(int64_t knjiga, int64_t broj_racuna) const;
};

// What the refresh did.
struct osvjezavanje {
  size_t ispraznjeno = 0, oznaceno = 0;
};

// The posted test over all postings (the local copy in network mode) for
// the invoices of the link field `veza` ("ufaifa"); `oznake` gives the
// voucher mark of each invoice key to check. A damaged amount names its
// record.
platform::result<knjizenost> kolikoknjizenja(
    const app::workspace& ws, const opis_knjige_racuna& o,
    const std::unordered_map<std::string, std::string>& oznake);

// The preparation of either book for voucher book `knjiga`: refreshes the
// marks of every invoice of the four books (through the book's mirror),
// proposes the range (the lowest unposted number above 0 with a total, the
// highest unposted number) and the description ("ura a - b"); clears
// `okej`.
platform::result<osvjezavanje> pripremi(app::workspace& ws, const opis_knjige_racuna& o,
                                        int64_t knjiga, ledger::nova_temeljnica& m,
                                        raspon_racuna& r);

// A posting date of the business year: a date of another year, or none,
// becomes 1 January of `korgodina` (kept when that is no year).
platform::date u_godini(const settings::record& s, platform::date d);

// invalid_input: the account setting `postavka` the voucher needs is empty.
platform::status nema_postavke(const char* opis, const char* postavka);

// invalid_input: the postings of invoice `broj` ("Ulazni" / "Izlazni")
// would not balance; nothing is written.
platform::status neuravnotezen(const char* racun, int64_t broj, const platform::decimal& duguje,
                               const platform::decimal& potrazuje, const std::string& kljuc);

// The rows of a voucher from invoices and the invoices taken.
struct izrada_racuna {
  std::vector<ledger::redak_izrade> retci;
  std::vector<uint32_t> racuni;
};

// The invoices a voucher of book `korvrstakur` / `korvrstakir` takes from
// the book of `o` (open through its mirror): those of voucher book `knjiga`
// with an empty mark and a number in the range, in ascending number; with
// `po_datumu`, those whose invoice date (field `datum_racuna`) is in the
// date range, in order of the entry date (field `datum_unosa`). Errors:
// the book is not open or lacks the mark, number or book field.
struct izbor_racuna {
  platform::dbf::table* knjiga = nullptr;
  std::vector<uint32_t> redovi;
};
platform::result<izbor_racuna> izaberi_racune(app::workspace& ws, const opis_knjige_racuna& o,
                                              int64_t knjiga, const raspon_racuna& r,
                                              bool po_datumu = false,
                                              const char* datum_racuna = "",
                                              const char* datum_unosa = "");

// Writes a built voucher: logs `akcija` with the code, number and
// description, writes the header, marks the invoices with its code
// (through the book's mirror) and writes the postings (rows with a code
// suffix get it after a new line code).
platform::result<ledger::tem> upisi_izradu(app::workspace& ws, const opis_knjige_racuna& o,
                                           ledger::nova_temeljnica& m, const izrada_racuna& izrada,
                                           const std::string& akcija,
                                           std::vector<std::string>& poruke);

// The preparation `noviizkur`: refreshes the marks of `kur` (through the
// book's mirror), proposes the range of book `korvrstakur` (the lowest
// unposted number above 0 with a total, the highest unposted number) and
// the description "ura a - b"; clears `okej`. The number and date come
// from the new-voucher action.
platform::result<osvjezavanje> noviizkur(app::workspace& ws, ledger::nova_temeljnica& m,
                                         raspon_racuna& r);

// The description the dialog rebuilds when a range field is left: "ura "
// with the two numbers, or by date the two dates.
std::string opis_raspona(const raspon_racuna& r, bool po_datumu);

// The rows of the voucher: the invoices of book `korvrstakur` with an empty
// mark in the range (by invoice date with `koruradatum`, in order of entry
// date; else by number), each invoice's rows. `racuni` gets the record
// numbers of the invoices taken. invalid_input for a setting the rows need
// that is empty, or an invoice that would not balance.
platform::result<izrada_racuna> retci_kur(app::workspace& ws, const raspon_racuna& r);

// Where a row of an invoice voucher comes from: the line of the invoice (0
// for line 1) and its side; -1 for the invoice's VAT rows.
struct izvor_retka {
  int linija = -1;
  bool duguje = false;
};

// What the rows of one invoice add up to, and what of their settings is
// missing.
struct zbroj_retka {
  platform::decimal duguje, potrazuje;
  platform::decimal odbitni, neodbitni;  // incoming: the VAT rows' amounts
  bool bez_pretporeza = false, bez_neodbitnog = false;
  // incoming, an acquisition within the EU: the VAT credited as owed, and
  // whether the liability account is set
  platform::decimal stjecanje;
  bool bez_obveze = false;
  bool pdv_redak = false;  // outgoing: a VAT row was made
};

// The rows the voucher writes for incoming invoice `k` into voucher book
// `knjiga`, their line numbers `rb` counting on, on the accounts of at
// least `najmanje` characters; with `izvori`, where each row comes from.
// Nothing is checked: the caller refuses a missing setting or an invoice
// whose rows do not balance. The ledger check expects exactly these rows.
zbroj_retka retci_jednog_kur(const settings::record& s, ledger::imena_registara& imena,
                             const kur& k, int64_t knjiga, size_t najmanje, int64_t& rb,
                             std::vector<ledger::redak_izrade>& retci,
                             std::vector<izvor_retka>* izvori);

// OK of the dialog: nothing with a zero number. Otherwise works out the
// rows, then logs "nova temeljnica ulaznih faktura", writes the header,
// marks the invoices with its code (through the book's mirror) and writes
// the postings (through the ledger's write path). Returns the header for
// the voucher list to open. `poruke` gets what the mirrors have to say.
// OK of the dialog of either book: nothing with a zero number; else the
// rows `retci` works out, then the log line `akcija`, the header, the marks
// and the postings (upisi_izradu).
platform::result<std::optional<ledger::tem>> oknovitem(
    app::workspace& ws, const opis_knjige_racuna& o, ledger::nova_temeljnica& m,
    const raspon_racuna& r,
    platform::result<izrada_racuna> (*retci)(app::workspace&, const raspon_racuna&),
    const std::string& akcija, std::vector<std::string>& poruke);

platform::result<std::optional<ledger::tem>> oknovitemkur(app::workspace& ws,
                                                          ledger::nova_temeljnica& m,
                                                          const raspon_racuna& r,
                                                          std::vector<std::string>& poruke);

}  // namespace invoices
