// One payment order: a domestic credit transfer from a payer's IBAN to a
// payee's, with its amount, references, description and dates.
//
// The orders live in `virman` in the program folder (one table for every
// data folder the program is pointed at) and belong to a batch by its key
// `tip`. The orders window edits a working copy of the current order (the
// shown values); the operations here store it, add a new or copied order,
// delete one and check the payees' IBANs. Nothing an order holds is
// validated when it is stored: the check only reports, and every action
// goes on whatever it finds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "data/as_read.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace payments {

// The fields of an order, all but the payload `datafield` and its barcode,
// which only the prints build. Texts without the blanks that pad them.
struct virman {
  bool printaj = false;  // "označen za ispis"
  std::string codevir;
  std::string tip;                        // the batch key
  std::string nalnaz1, nalnaz2, nalnaz3;  // payer: name, address, place
  std::string nalrac;
  std::string naliban;  // "IBAN platitelja:"
  std::string svrha1;   // "opis plaćanja:"
  std::string svrha2;
  std::string primaoc1, primaoc2, primaoc3;  // payee: name, address, place
  std::string par_ziro;
  std::string par_iban;  // "IBAN primatelja:"
  platform::decimal iznos;
  std::string pnbz1, pnbz2;  // payer's model and reference number
  std::string pnbo1, pnbo2;  // payee's model and reference number
  std::string s1, s2, s3;
  platform::date datum;   // "datum izvršenja:"
  platform::date datum1;  // "dat. podnošenja:"
  platform::date datumifa, valuta;
  platform::decimal brojkur;
  std::string brojifa, ugovor, razred, karensi;
  // The record as procitaj_virman read it (or the last save wrote it): the
  // next save is made only over that.
  data::as_read procitan;
};

// The batch the orders window has open: its key (`tipold`), its date and
// its value date, as the batch opener set them.
struct serija_naloga {
  std::string tip;
  platform::date datum;
  platform::date datumv;
};

// A passing notice the window shows for a moment ("Spremi", "Kopija",
// "Briši") before the operation goes on.
using obavijest = std::function<void(std::string_view)>;

// The order stored as record `recno` of `t`; not_found for a deleted one.
platform::result<virman> procitaj_virman(platform::dbf::table& t, uint32_t recno);

// Sets every field of `v` in `r`, each text cut to its field's width.
platform::status postavi_virman(platform::dbf::record& r, const virman& v);

// The orders of batch `tip` in table order (deleted ones hidden), as record
// numbers; with `samo_oznaceni` only the marked ones.
platform::result<std::vector<uint32_t>> nalozi_serije(platform::dbf::table& t, std::string_view tip,
                                                      bool samo_oznaceni = false);

// What a log line of an order tells after its action text: the code and
// the shown values (the three payer and payee lines and the description
// trimmed, both IBANs, the payee's and the payer's references, both dates
// and the amount), each after a blank.
std::string za_dnevnik(const virman& v);

// `spremi`: after the notice "Spremi", the log line "VIRMAN.SPREMI", then
// every shown value into order `recno`; an order without a batch key gets
// the open batch's (in `shown` too). The window then runs the check. An
// order another user or program changed since the window read it
// (`shown.procitan`; the mark for the print and the value date aside, which
// the window writes itself) is refused (locked) with nothing written; after
// a save `shown.procitan` is the order as written.
platform::status spremi(const app::workspace& ws, uint32_t recno, virman& shown,
                        const serija_naloga& s, const obavijest& notice);

// `novi`: appends an order of the batch with a fresh code (log line
// "VIRMAN.NOVI" and the code): the firm as payer, the execution date of the
// order shown before (`shown.datum`), the batch's value date as submission
// date, unmarked. `shown` then holds the new order with the proposals,
// which reach the order when it is saved: the description `korsvrha1`, the
// codes `kors1` to `kors3`, with `kordatumd` off tomorrow as execution date
// and then with `kordatum1d` off today, and the batch's value date as
// submission date. Returns the new order's record number.
platform::result<uint32_t> novi(const app::workspace& ws, virman& shown, const serija_naloga& s);

// `kopija`: after the notice "Kopija" and the log line "VIRMAN.KOPIJA
// (copy)" with the shown values, appends a copy of order `recno` as it is
// stored (unsaved edits are dropped) with a fresh code (log line
// "VIRMAN.KOPIJA (paste)" and the code), mark and all. `shown` then holds
// the copy with the date proposals: with `kordatumd` on tomorrow as
// execution and today as submission date, then with `kordatum1d` on today
// as execution date. Returns the copy's record number.
platform::result<uint32_t> kopija(const app::workspace& ws, uint32_t recno, virman& shown,
                                  const obavijest& notice);

// The question of `brisi`.
std::string pitanje_brisanja(const virman& shown);

// `brisi`: after the notice "Briši", asks `pitanje_brisanja`; on "Da" the
// log line "VIRMAN.BRIŠI" with the shown values and order `recno` marked
// deleted. Returns whether it was deleted.
platform::result<bool> brisi(const app::workspace& ws, app::confirmer& c, uint32_t recno,
                             const virman& shown, const obavijest& notice);

// The three messages of the check.
inline constexpr const char* prekratak_iban = "prekratak IBAN";
inline constexpr const char* iban_ne_hr = "IBAN ne počinje sa HR";
inline constexpr const char* neispravan_iban = "neispravan IBAN";
// And of the payee's reference when it does not fit its model (hub3.h
// poziv_ispravan), the symbol and the SEPA file writing it as it is.
inline constexpr const char* neispravan_poziv = "neispravan poziv na broj";

// The checks a payee's IBAN fails, in this order: shorter than 21
// characters when trimmed; not beginning with "HR"; characters 3 and 4
// other than the check digits of the rest (platform::zriban).
std::vector<const char*> greske_ibana(std::string_view par_iban);

// `provjera`: the check line of the orders shown (batch `tip`, only the
// marked with `samo_oznaceni`), in table order: for each failed check a
// blank, the payee's name trimmed, a blank and the message: the IBAN's,
// then the reference's. Empty when every order passes.
platform::result<std::string> provjera(const app::workspace& ws, std::string_view tip,
                                       bool samo_oznaceni);

}  // namespace payments
