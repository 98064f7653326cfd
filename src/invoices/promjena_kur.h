// Changing one incoming invoice from the book window, outside the entry
// windows: deleting it, giving it another number in the book, reversing it
// by a storno invoice, and linking it to a contract or purchase order of
// its supplier or removing that link.
//
// Each works on one record of the book shown and writes through the
// book's mirror (data/mirror.h), so that in network mode the shared book
// gets the same change, the record found by its code: a deletion tells
// "Greška 8." when the shared file is missing and "Greška 7." when the
// record is; a new number and a link "Greška 5." and "Greška 4."; a storno
// "Greška 5.". The postings a new number relinks go through the ledger's
// write path with the same messages. What the shared table refused is kept
// and written there at the next refresh.
//
// The questions are asked through a confirmer (app/confirm.h); the link
// picker is the caller's, which hands over the key it answered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "invoices/kur.h"
#include "invoices/spremi_kur.h"
#include "invoices/ugovori.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ima_promet = "Faktura ne može biti pobrisana jer ima promet.";
inline constexpr const char* broj_postoji = "Broj već postoji.";

// What a change leaves for the book window.
struct ishod_promjene {
  bool promijenjeno = false;  // something was written
  // The row the book shows afterwards; 0 leaves the current row.
  uint32_t recno = 0;
  std::vector<poruka_spremanja> poruke;
};

// "briši" on record `recno` of book `knjiga` (the book shown). An invoice
// with a number and postings (kur.h: those of its book, book 1 taking
// those of book 0) is refused with "Faktura ne može biti pobrisana jer ima
// promet.". Otherwise the question "Zaista želite poništiti račun 17 ?";
// on "Da" the invoice is marked deleted, its attachments with it (the
// files stay), and the log gets "KUR.BRIŠI" with the invoice's fields.
// not_found when the record is gone.
platform::result<ishod_promjene> obrisi_kur(app::workspace& ws, uint32_t recno, int64_t knjiga,
                                            app::confirmer& c);

// A number typed in the grid's column "br.knj.": `novi` for record
// `recno` of book `knjiga`. The same number changes nothing. A number
// another invoice of the book (not deleted, in either copy of network
// mode) has is refused with "Broj već postoji." and the old number stays.
// Otherwise the invoice takes the number and, when its old number was not
// 0, each of its postings takes the new number as its link `ufaifa`, and
// in its document `naziv` the old number standing as a whole number (not
// as part of a longer one: 1 leaves "ura 101" as it is) becomes the new
// number. A document that would grow past its field refuses the whole
// change, nothing written. No log line. invalid_input for a number the
// field cannot hold.
platform::result<ishod_promjene> prenumeriraj_kur(app::workspace& ws, uint32_t recno,
                                                  int64_t knjiga, int64_t novi);

// The number typed in the grid, read: a whole number of up to six digits
// (what the book's numbers are typed with), blanks around it allowed.
// invalid_input with the message otherwise.
platform::result<int64_t> procitaj_broj_knjige(std::string_view tekst);

// In `naziv`, every run of digits that is exactly `stari` replaced by
// `novi`.
std::string zamijeni_broj(std::string_view naziv, int64_t stari, int64_t novi);

// "storno" on record `recno` of book `knjiga`: the question "Zaista želite
// stornirati račun " + the supplier's number + " ?" with the reason typed
// under it. On "Da" a new invoice is stored in the same book, a copy of
// every field of the reversed one with the next number of the book (taken
// under the book's append lock), today's booking date, a new code, the
// supplier's number followed by " STORNO", the reason (then a carriage
// return and the old note when there was one) as its note `napomenam`,
// and every amount negated: the gross and each line's net, VAT, deductible,
// non-deductible and gross amount, the four header totals and the two VAT
// totals, so that the statutory book and the VAT return cancel the
// invoice. The reversed invoice and the copy are both ticked paid with a
// balance of 0; attachments are not copied. The copy becomes the current
// row. No log line. A value the record cannot hold (the number grown past
// its field) refuses the storno, nothing written.
platform::result<ishod_promjene> storniraj_kur(app::workspace& ws, uint32_t recno,
                                               int64_t knjiga, app::confirmer& c);

// The picker of "izbor ugovora" or "izbor narudžb." for record `recno`:
// the rows (ugovori::izbor) and the row of the invoice's present link
// (1-based; 0 when no row holds it).
struct izbor_veze {
  std::vector<red_veze> redovi;
  int odabran = 0;
  std::string codeugo;  // the invoice's present link
};
platform::result<izbor_veze> pripremi_izbor_veze(app::workspace& ws, uint32_t recno,
                                                 vrsta_veze v);

// The picker's answer `prenos2` for record `recno` of book `knjiga`: a key
// becomes the invoice's link `codeugo`, an empty one (the picker closed)
// keeps the link; either way `ugovor` is made again from the link
// (ugovori::oznaka), written, and the log gets "KUR.Izbor ugovora" (or
// "KUR.Izbor narudžbenice") with the new text and the invoice's fields.
platform::result<ishod_promjene> povezi_kur(app::workspace& ws, uint32_t recno, int64_t knjiga,
                                            vrsta_veze v, std::string_view prenos2);

// "briši ugovor / narudžb.": `codeugo` and `ugovor` emptied, the log line
// "KUR.Briši ugovor/narudžbenicu" with the invoice's fields.
platform::result<ishod_promjene> makni_vezu_kur(app::workspace& ws, uint32_t recno,
                                                int64_t knjiga);

// The fields the log lines of these changes carry after their action:
// `codekur`, `codedok`, `brojkur`, `skom`, `komitent`, `brojufa`,
// `datumufa`, `valuta`, `svotaufa`, `napomena1`, `ugovor` and the book
// shown, each trimmed, separated by blanks.
std::string polja_dnevnika(const kur& k, int64_t knjiga);

}  // namespace invoices
