// The offer book: offers ("ponuda") and pro-forma invoices ("predračun") to
// buyers, one header in `kpo` (the record layout of the outgoing invoice
// book with the flags `predracun` and `prehiceno`) and its lines in
// `ponude`, joined by `codekir`. Both tables are the data folder's own in
// every mode: no local copy, no mirror.
//
// The two kinds are one record; the flag `predracun` picks the number
// series once the user ticks or clears it, the heading of the lines window
// and the document print's file name. Offer numbers are free text: the
// proposals count by the number a text starts with ("12/2020" counts as
// 12), and nothing checks them for uniqueness.
//
// The list shows each offer's total, the sum of its live lines. The totals
// come from one pass over the lines (`zbrojevi_ponuda`), taken again after
// each write of the list's windows, never a scan of the lines per row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "data/as_read.h"
#include "data/mirror.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"
#include "platform/string_hash.h"

namespace invoices {

// The alias of the lines table the line functions (fakture.h) are told.
inline constexpr std::string_view tablica_ponuda = "ponude";

// One offer: the fields of the invoice layout it shares, and its own
// (data/records/kpo.def).
struct ponuda {
  kir k;
#define REC_DESCRIPTION "data/records/kpo.def"
#include "invoices/books/record_members.inc"
#undef REC_DESCRIPTION
  // The record as it was read, for the read-back check of "izmjena".
  data::as_read procitan;
};

// The offer `recno` of `kpo` with its note.
platform::result<ponuda> procitaj_ponudu(const app::workspace& ws, uint32_t recno);

// The number a text starts with, leading blanks skipped ("12/2020" gives 12,
// a text that does not start with a digit 0).
int64_t brojcana_vrijednost(std::string_view brojifa);

// Which offers a proposal counts: both kinds, the offers, the pro-forma
// invoices.
enum class serija { sve, ponude, predracuni };

// The highest numeric value of the live offers of `s`, plus one, as text.
platform::result<std::string> sljedeci_broj(const app::workspace& ws, serija s);

// The total of every offer by its key (trailing blanks aside): the sum of
// `zanaplatu` of its live lines, in one pass over `ponude`.
using iznosi_ponuda =
    std::unordered_map<std::string, platform::decimal, platform::string_hash, std::equal_to<>>;
platform::result<iznosi_ponuda> zbrojevi_ponuda(const app::workspace& ws);
// `iznospon`: one offer's total, 0 when it has no line.
platform::result<platform::decimal> iznospon(const app::workspace& ws, std::string_view codekir);

// The live offers in the list order of `korporkpo`: 1 newest date first, 2
// oldest first (equal dates in stored order), anything else stored order.
platform::result<std::vector<uint32_t>> redovi_ponuda(const app::workspace& ws, int64_t korporkpo);

// The list's "kupac" column: the name trimmed, then " /", the trimmed
// purpose and "/" when there is one.
std::string kupac_u_listi(const kir& k);

// The tick "predračun" of the list: stored at once, the number kept.
platform::status upisi_predracun(const app::workspace& ws, uint32_t recno, bool predracun);

// The header the dialogs "nova ponuda" and "izmjena" edit.
struct radna_ponuda {
  std::string codekir, skom, komitent, brojifa, napomena, natemelju, nacinpl;
  platform::date datumifa, valuta;
  bool predracun = false;
  // "izmjena": the offer as the dialog read it (data/as_read.h).
  data::as_read procitan;
};

// `novi`: the number proposed over both kinds, today, valid until today plus
// `korrokpon`, a new 8-character key, the texts of `kornatemelju` and
// `kornacinpl`.
platform::result<radna_ponuda> nova_radna_ponuda(app::workspace& ws);
radna_ponuda radna_od(const ponuda& p);

// The number after the tick "predračun" was changed to `predracun`: the next
// of the pro-forma invoices when ticked, of the offers when cleared.
platform::result<std::string> broj_za_vrstu(const app::workspace& ws, bool predracun);

// `valuta` of a date moved by the mouse wheel: the date plus `korrokpon`.
platform::date vrijedi_do(const app::workspace& ws, const platform::date& datum);

// "OK" of "nova ponuda": logs "KPO.NOVI" and stores the offer (key, partner,
// name, number, dates, note, flag; everything else empty). 0 when the key is
// empty (nothing stored), else the new record.
platform::result<uint32_t> upisi_novu_ponudu(app::workspace& ws, const radna_ponuda& p);
// "OK" of "izmjena": finds the offer by its key, logs "KIR.PROMJENI" and
// stores partner, name, number, dates, note and flag, under the record's
// lock and only while the record still holds what the dialog read
// (`procitan`): an offer another user or program changed meanwhile is
// refused with the message of data/as_read.h, and nothing is written.
// False when no live offer has the key (nothing written).
platform::result<bool> upisi_izmjenu_ponude(const app::workspace& ws, const radna_ponuda& p);

// The questions of "briši" and "kopija".
std::string pitanje_brisanja(const ponuda& p);
std::string pitanje_kopije(const ponuda& p);

// "briši": logs "KPO.BRIŠI", marks the offer and every line carrying its key
// deleted. An invoice made from it stays.
platform::status brisi_ponudu(const app::workspace& ws, uint32_t recno);

// "kopija": a new offer with every field of `recno` but a new 10-character
// key, today's date, valid until today plus `korrok` and the next number over
// both kinds; its live lines copied under the new key, each keeping its line
// key, number and values. Returns the copy's record; nothing is copied (0)
// when `codekir` is no longer the key of `recno`.
platform::result<uint32_t> kopiraj_ponudu(app::workspace& ws, uint32_t recno,
                                          std::string_view codekir);

// "traži": the live offers, in the list's order, whose number or stored name
// holds `tekst` (trimmed; letters compared without regard to case). Nothing
// for an empty text.
platform::result<std::vector<uint32_t>> trazi_ponude(const app::workspace& ws,
                                                     std::string_view tekst, int64_t korporkpo);

// The buyer's register data the lines window and the document print read;
// empty when the code names no partner.
struct kupac_ponude {
  bool u_registru = false;
  std::string komitent, komitent1, komitent2, mbkom, adresa, mjesto, oib;
};
platform::result<kupac_ponude> kupac_za_ponudu(const app::workspace& ws, std::string_view skom);

// What the lines window of an offer opens with.
struct otvorena_ponuda {
  ponuda p;
  kupac_ponude kupac;
  std::string imedok;  // "ponuda 12 (125,00 €)"
};

// The heading: "predračun " or "ponuda ", the trimmed number and, with a
// total, the total in the currency of business year `korgodina` (the
// offer's year when the setting holds none) in brackets: "ponuda 12
// (125,00 €)".
std::string naslov_ponude(const ponuda& p, const std::optional<platform::decimal>& iznos,
                          std::string_view korgodina);

// "stavke": logs "KPO.STAVKE", gives an offer without a key an 8-character
// one, and stores a first empty line when the offer has none.
platform::result<otvorena_ponuda> otvori_stavke(app::workspace& ws, uint32_t recno);
// The same for the offer just stored by "nova ponuda": its heading without
// the total, no log line.
platform::result<otvorena_ponuda> otvori_novu(app::workspace& ws, uint32_t recno);

// The record of the live offer with the key, 0 when there is none.
platform::result<uint32_t> ponuda_s_kljucem(const app::workspace& ws, std::string_view codekir);

// "briši" of the lines window: the line's `codedok` goes to `delcodedok`,
// `codedok` takes today's date and the line is marked deleted; when no live
// line is left a fresh one is stored. Returns the lines' sum of `kol` ×
// `cijena` (each to the cent) the window then shows.
platform::result<platform::decimal> obrisi_stavku_ponude(const app::workspace& ws,
                                                         std::string_view codekir, uint32_t recno);

// A text of the offer (`napomena`, `natemelju`, `nacinpl`) stored when it
// differs; false when no live offer has the key.
platform::result<bool> upisi_tekst_ponude(const app::workspace& ws, std::string_view codekir,
                                          std::string_view polje, std::string_view tekst);

// "X" of the lines window: the three texts stored where they differ, then
// every line with a zero total marked deleted.
platform::status zatvori_ponudu(const app::workspace& ws, std::string_view codekir,
                                std::string_view napomena, std::string_view natemelju,
                                std::string_view nacinpl);

// "piši" of the lines window: the working stamps become today, now and
// `korsoper`; on the offer the note is stored when it differs, each stamp it
// lacks is set and each it has is copied back (so the first print stamps it
// for good). Logs "PONUDE.PIŠI". False when no live offer has the key.
platform::result<bool> pisi_ponudu(const app::workspace& ws, std::string_view codekir,
                                   std::string_view napomena, zigovi_racuna& m);

// The log fields of an offer: key, book number, partner, name, number, date,
// valid-until date, amount and note.
std::string opis_ponude(const kir& k);

// The printed list "popis_ponuda.html" of the offers dated `od` to `do_`
// (both included) in the list order: date, partner code, the register's
// name, number, "DA" for a pro-forma invoice, the total; the sum below.
// With `korpobrdat` 2 a period line under the heading. Returns the path.
inline constexpr std::string_view ime_popisa_ponuda = "popis_ponuda.html";
platform::result<std::string> popis_ponuda(app::workspace& ws, const platform::date& od,
                                           const platform::date& do_);
// The period `printaj` proposes: the earliest and the latest offer date.
std::pair<platform::date, platform::date> razdoblje_ponuda(const app::workspace& ws);

}  // namespace invoices
