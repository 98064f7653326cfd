// Paying incoming invoices from an open voucher.
//
// The posting grid's "URA" builds the list of the invoices still open
// (za_placanje.h) as a working table in this program's working folder,
// opened under the alias `traziufa1`; the window "neplaćeni ulazni računi"
// shows it, the user ticks the invoices being paid (a tick proposes the
// whole open amount, which can be overwritten with a part) and "upiši"
// writes, for every ticked row in the order shown:
// - the invoice's paid amount `placeno` raised by the amount, its last
//   payment date `placdat` and document `placdok` set to those the new
//   postings carry;
// - the amount spread over the invoice's cost lines whose credit account
//   begins with "2", in line order, each taking at most its own amount:
//   one debit posting per line that takes something, numbered on from the
//   voucher's highest `rb` and order key, linked to the invoice by
//   `ufaifa`, `vrstakur` and `codekur`;
// - an activity-log line "TEMELJNICA.Upiši UFA" with the book number and
//   the amount;
// and then tidies the voucher (lines of nothing deleted, one blank line
// when none is left).
//
// Also here: the print of the list ("neplaceni_ulazni_racuni" + a unique
// code + ".html") and the payment recorded on one invoice from the invoice
// list `arufa` (or, for the outgoing book, `arifa`), which writes no
// posting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "ledger/imena_registara.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* alias_traziufa1 = "traziufa1";
inline constexpr const char* alias_traziifa1 = "traziifa1";

// Builds the list into a new working table (the one of the opening before
// is closed and removed) and opens it under `traziufa1`. Errors: the book
// or the postings cannot be read, the working folder cannot be written.
platform::result<std::shared_ptr<platform::dbf::table>> traziufa1(app::workspace& ws);
// The same list of the outgoing invoices (`brojkir`, `brojifa`, `datumifa`,
// `vrstakir`), opened under `traziifa1`.
platform::result<std::shared_ptr<platform::dbf::table>> traziifa1(app::workspace& ws);

// The orders of the list, `korporkur1` 1 and 2.
const std::vector<std::string>& arporkur1();
// Those of the outgoing list, `korporkir1` 1 and 2.
const std::vector<std::string>& arporkir1();
// The rows of the list (of either book) in the order `korporkur1`: 1 by book number, highest
// first; 2 by supplier name in Croatian letter order. Any other value is 1.
platform::result<std::vector<uint32_t>> poredak_ufa(platform::dbf::table& radna,
                                                    int64_t korporkur1);

// The tick of a row typed by hand: ticked, the amount paid becomes the
// whole open amount; unticked, 0.
platform::status oznaci_ufa(platform::dbf::table& radna, uint32_t recno, bool dali);
// "označi sve" / "makni oznake": the ticks only, amounts as they were.
platform::status oznaci_sve_ufa(platform::dbf::table& radna, const std::vector<uint32_t>& redovi,
                                bool dali);
// The amount typed in the column "plaćeno". invalid_input, the row as it
// was, for a text that is no amount or does not fit 9,999,999.99.
platform::status promijeni_placeno_ufa(platform::dbf::table& radna, uint32_t recno,
                                       const std::string& tekst);

// The payment spread, the one rule by which every payment and receipt of
// an invoice posted from a voucher is shared out over the invoice's lines
// in line order: a line whose amount is `iznos` takes it while `ostatak`,
// what is still to be shared out, is greater, and `ostatak` is lowered by
// as much; otherwise it takes all that is left, which is then used up.
// Nothing is posted beyond the last line (the invoice's paid amount grows
// by the whole payment all the same).
platform::decimal udio_placanja(const platform::decimal& iznos, platform::decimal& ostatak);

// What one cost line takes of a payment.
struct udio_linije {
  size_t linija = 0;  // 0 to 11, in line order
  platform::decimal iznos;
};
// The spread of amount `a` over the invoice's lines credited to class 2
// (the account without its blanks begins with "2"), each line's amount
// being its amount with VAT (`sapdv`; the net amount when that is empty):
// every such line in line order, those that take nothing included.
std::vector<udio_linije> udjeli_placanja(const kur& k, const platform::decimal& a);
// The same without the lines that take nothing.
std::vector<udio_linije> raspodjela_placanja(const kur& k, const platform::decimal& a);

// What a payment posting of an incoming invoice carries beside the line's
// share.
struct placanje_kur {
  std::string codedok;  // the open voucher
  platform::date datum;
  std::string naziv;     // the payment's document
  std::string napomena;  // the posting's description
  int64_t ufaifa = 0;    // the invoice link: its number, or the year-coded one
  bool pozicija = true;  // the line's budget position
  bool brfakture = true;  // the invoice's own number
};

// Fills `r`, a blank posting, with the debit of share `d` of invoice `k`:
// line number `rb` and order key `erbe`, the line's credit account and its
// name, its unit and its name, the partner `skom` with `komitent`, and the
// links to the invoice (`ufaifa`, its book `vrstakur`, its code `codekur`).
platform::status stavka_placanja(platform::dbf::record& r, const kur& k, const udio_linije& d,
                                 int64_t rb, const platform::decimal& erbe,
                                 const placanje_kur& p, const std::string& komitent,
                                 ledger::imena_registara& imena);

struct upis_ufa {
  std::string codedok;           // the open voucher
  platform::date datum;          // the date of the new postings
  std::string naziv;             // their document reference
  platform::decimal erbe;        // the voucher's highest order key + 1
  std::vector<uint32_t> redovi;  // the list's rows, in the order shown
};

struct ishod_upisa_ufa {
  size_t stavki = 0;                // postings written
  size_t racuna = 0;                // invoices paid
  std::string zadnji_codepro;       // the last posting written (empty: none)
  bool prazna_dodana = false;       // the voucher was left empty and got its blank line
  std::vector<std::string> poruke;  // the mirror's
};

// "upiši" over the ticked rows of `u.redovi`. A ticked row whose invoice is
// no longer in the book, or whose amount is 0, is skipped. Errors: a table cannot be read or
// written (what was written before stays, as each step stands alone).
platform::result<ishod_upisa_ufa> upisi_ufa(app::workspace& ws, platform::dbf::table& radna,
                                           const upis_ufa& u);

// The list print: rows `redovi` of the list, ticked or not, with the total
// of the open amounts; leaves the file name in `korexcel` and returns its
// path.
platform::result<std::string> ispis_neplacenih_ufa(app::workspace& ws,
                                                   platform::dbf::table& radna,
                                                   const std::vector<uint32_t>& redovi);

// The outgoing list's print, "neplaceni_izlazni_racuni" + a unique code.
platform::result<std::string> ispis_neplacenih_ifa(app::workspace& ws,
                                                   platform::dbf::table& radna,
                                                   const std::vector<uint32_t>& redovi);

// --- Receipts of outgoing invoices -------------------------------------------
//
// "upiši" of the outgoing list writes, for every ticked row with an amount P
// in the order shown, the invoice found by its book and number:
// - `placeno` raised by P, `placdat` and `placdok` set (whatever line 1
//   holds);
// - an activity-log line "TEMELJNICA.Upiši IFA" with the book number, the
//   invoice's code and the customer;
// - per line of the eight that qualifies (its debit account of class 1, 6
//   or 9, or its revenue account of class 2 or 6), in order, its share S of
//   what is left of P, at most the line's amount (the claim was debited the
//   full line amount, so a receipt in full leaves nothing open on it):
//   a credit of S on the debit account; a credit on the revenue account and
//   a debit of the same amount on the credit account: S net of its share
//   of the VAT, every line alike (a taxed line's share of the invoice's VAT
//   `porez23` in proportion to the invoice's taxed part, its total less the
//   untaxed lines; none on an untaxed line), so that a receipt in full posts
//   the invoice's net as revenue; a class-2 revenue account on line 1 or 2
//   is credited S (line 2: less its VAT share) with the customer.
// The running line number and order key go up before the debit-account
// posting of every qualifying line and before the revenue posting of lines
// 1 and 2 whenever they have a revenue account, written or not.

// One receipt posting worked out: the amounts and which line it comes from.
struct stavka_primitka {
  size_t linija = 0;  // 0 to 7
  int64_t rb = 0;
  platform::decimal erbe;
  std::string racun;
  platform::decimal duguje, potrazuje;
  bool kupac = false;   // carries the customer
  bool imena = false;   // the debit-account posting: account and unit names too
};

// The postings of a receipt of `p` on `k`, numbered on from `rb` and
// `erbe` (both left at the last number given out).
std::vector<stavka_primitka> stavke_primitka(const kir& k, const platform::decimal& p,
                                             int64_t& rb, platform::decimal& erbe);

// "upiši" over the ticked rows of `u.redovi` of the outgoing list; as
// `upisi_ufa`.
platform::result<ishod_upisa_ufa> upisi_ifa(app::workspace& ws, platform::dbf::table& radna,
                                           const upis_ufa& u);

// --- A payment recorded on one invoice, from `arufa` or `arifa` ----------
//
// The list's rows name an invoice by its book number and book; the same
// steps serve the incoming book and, as `trazi2ifa`, the outgoing one.

struct placanje_jednog {
  app::pick_list* popis = nullptr;  // `arufa`, or `arifa`
  bool izlazni = false;             // the list is of the outgoing book `kir`
  size_t izabran = 0;               // the row chosen
  platform::decimal ostatak;        // the amount left to record
  std::string naziv;                // the document of the payment
  platform::date datum;             // its date
};

// Opens over amount `a`: the first row whose open amount is `a`, else the
// first row. `izlazni`: the list is `arifa` of the outgoing book.
placanje_jednog otvori_placanje_jednog(app::pick_list& arufa, const platform::decimal& a,
                                       std::string naziv, platform::date datum,
                                       bool izlazni = false);
// The captions of the full and the part payment ("Plati ulazni račun br.",
// "Plaćen izlazni račun br." with the book number, " sa " or " dijelom od "
// and the amount left in the currency of the payment's year: "60,00 €").
std::string natpis_punog(const placanje_jednog& p);
std::string natpis_djelomicnog(const placanje_jednog& p);
// The question asked when the invoice has a paid amount `p`.
std::string pitanje_zamjene(const platform::decimal& p, const platform::decimal& a);
// What the part window proposes: the smaller of the amount left and the
// chosen row's open amount.
platform::decimal prijedlog_dijela(const placanje_jednog& p);

// Records `iznos` on the chosen invoice, asking `c` to replace or add when
// it has a paid amount already. Returns whether it was recorded ("X" and
// an empty list record nothing); with it the list row's open amount and
// text follow. `dio` false (full payment): the amount left becomes zero;
// true: it is lowered by `iznos`. Errors: the book cannot be written.
platform::result<bool> plati_jedan(const app::workspace& ws, placanje_jednog& p,
                                   const platform::decimal& iznos, bool dio, app::confirmer& c);

}  // namespace invoices
