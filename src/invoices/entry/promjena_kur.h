// Changing one invoice of either book from the book window, outside the entry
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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/books/ugovori.h"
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

// The outgoing book's twins of the changes above, the same pieces over
// `kir` (its postings name it through `ifaufa`).
//
// "briši": as obrisi_kur, its item lines in `fakture` marked deleted with
// it and the log line "KIR.BRIŠI" with `codekir`, `brojkir`, `skom`,
// `komitent`, `brojifa`, `datumifa`, `valuta`, `svotaifa`, `napomena` and
// the book shown.
platform::result<ishod_promjene> obrisi_kir(app::workspace& ws, uint32_t recno, int64_t knjiga,
                                            app::confirmer& c);
// A number typed in "br.knj.": as prenumeriraj_kur.
platform::result<ishod_promjene> prenumeriraj_kir(app::workspace& ws, uint32_t recno,
                                                  int64_t knjiga, int64_t novi);
// The picker's rows, as pripremi_izbor_veze.
platform::result<izbor_veze> pripremi_izbor_veze_kir(app::workspace& ws, uint32_t recno,
                                                     vrsta_veze v);
// The picker's answer: a key other than the present link becomes `codeugo`
// after the log line "KIR.IZBOR UGOVORA" (or "KIR.IZBOR NARUDŽBENICE")
// with `codekir`, `brojkir`, `skom`, the old and the new link; an empty one
// (the picker closed, or its row "nema pronađenih") changes nothing.
platform::result<ishod_promjene> povezi_kir(app::workspace& ws, uint32_t recno, vrsta_veze v,
                                            std::string_view prenos2);
// "briši ugovor / narudžb.": `codeugo` emptied, the log line
// "KIR.Briši ugovor/narudžbenicu" with `codekir`, `brojkir`, `skom`,
// `komitent`, `brojifa`, `datumifa`, `valuta`, `svotaifa`, `napomena1`,
// `ugovor` and the book shown.
platform::result<ishod_promjene> makni_vezu_kir(app::workspace& ws, uint32_t recno,
                                                int64_t knjiga);
// "storno": the question "Zaista želite stornirati račun " + the trimmed
// `brojifa` + " ?"; on "Da" the invoice is ticked paid and a copy appended
// to the book with the next number (under the book's append lock), a new
// code, today's booking date, `brojifa` followed by " STORNO", and the
// gross amount, the eight line amounts, the VAT `porez23`, the net
// `bezporifa` and the VAT total `pretporifa` negated; every other field is
// kept. Its item lines are copied with the quantity and `zanaplatu`
// negated (fakture.h). The copy becomes the current row. No log line.
platform::result<ishod_promjene> storniraj_kir(app::workspace& ws, uint32_t recno,
                                               int64_t knjiga, app::confirmer& c);
// "briši od...do": the range question `stopu2`; on "Da" every invoice of
// book `knjiga` (in order `poredak`, the list's) numbered from "od:" to
// "do:", both included, is deleted as by obrisi_kir without a question,
// with the log line "KIR.BRIŠI OD...DO"; one with postings stays, and its
// message "IRA " + number + " ne može biti pobrisana jer ima promet." is
// handed back, in the list's order.
platform::result<ishod_promjene> obrisi_raspon_kir(app::workspace& ws, int64_t knjiga,
                                                   int64_t poredak, app::confirmer& c);
// "kopija": the marked invoices of book `knjiga`, in stored order. None:
// "Nema označenih računa." Otherwise the question pitanje_kopije;
// on "Da" each in turn, `naslov` told "kopiram fakturu " + its number:
// its mark cleared, and a copy appended with a new code, the next number
// of the book (under the book's append lock) also as its printed number
// `brojifa`, today as `datumifa`, `datumkir` and `datfi`, `valuta` today
// plus `korrok` days, unpaid and unmarked (`placeno`, `aldo` 0, `placdat`,
// `plado` empty, `placeno1`, `selekt` off), an advance invoice's `rbpred`
// the next after the highest among the book's invoices of its partner;
// every other field kept, its item lines copied as they stand. The last
// copy becomes the current row.
platform::result<ishod_promjene> kopiraj_kir(
    app::workspace& ws, int64_t knjiga, app::confirmer& c,
    const std::function<void(const std::string&)>& naslov);
// The question of the copy of `n` marked invoices, its one question mark
// included; the count in words (app/texts.h, slovima, blanks trimmed) from five on.
std::string pitanje_kopije(size_t n);
// The next advance number `rbpred` of partner `skom` among `knjiga`.
std::string sljedeci_rbpred(const std::vector<kir>& knjiga, std::string_view skom);
std::string polja_dnevnika_kir(const kir& k, int64_t knjiga, bool napomena1);

}  // namespace invoices
