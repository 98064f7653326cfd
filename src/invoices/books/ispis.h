// What the prints of an invoice book share: the choices of the book's print
// dialog, the partner list of its "dobavljač:" box, the invoices a print
// covers, and the head of the page.
//
// The choices are the settings and globals the dialog is bound to
// (`korpobrdat`, `brojod`, `brojdo`, `datod`, `datdo`, `kornepl123`,
// `korskom`, the unit selection `iis`, `korcrte`), gathered once per print
// into `izbor_ispisa`. A print works on the book shown, in the book's order.
//
// The selection marks the prints keep are this print's own: they are
// worked out in memory for each print and never written into the book.
// That way two accountants printing the same book at once cannot change
// each other's pages.
//
// Unit selection: when every row is ticked, every invoice counts, also one
// without any unit. Otherwise an invoice counts when one of its lines is on
// the unit of a ticked row; the row "*** knjiženja bez upisane jedinice"
// takes the invoices none of whose lines has a unit, and where amounts are
// counted by unit it holds the lines without one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/selections.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"

namespace invoices {

// `korpobrdat`: what bounds the print.
inline constexpr int64_t po_brojevima = 1;  // "BROJEVI": book numbers
inline constexpr int64_t po_datumima = 2;   // "DATUMI": a period
inline constexpr int64_t po_valuti = 3;     // "VALUTA": due by a date

// `kornepl123`.
inline constexpr int64_t neplaceni = 1;  // "samo neplaćeni računi"
inline constexpr int64_t placeni = 2;    // "samo plaćeni računi"
inline constexpr int64_t svi_racuni = 3;

struct izbor_ispisa {
  int64_t knjiga = 1;   // the book shown, 1 to 4
  int64_t poredak = 1;  // `korporkur`: the book's order
  int64_t korpobrdat = po_brojevima;
  int64_t brojod = 1, brojdo = 0;
  platform::date datod, datdo;
  int64_t kornepl123 = svi_racuni;
  std::string korskom;      // the whole entry of the supplier list
  app::selection jedinice;  // the unit selection; no rows: every unit
  int korcrte = 2;
  int64_t korsaldokur = 2;
  std::string korracobavezapdv = "23921";
};

// "piši" of the book window, before the print dialog opens: the range of
// book numbers (`korpobrdat` 1), from the lowest number of the book shown,
// raised to 1, to the highest (1 to 0 in an empty book); all suppliers
// (`korskom` empty); a fresh unit selection in `iis` of every unit the
// postings carry and the row "***", all ticked; the activity-log line
// "KUR.Piši". The range comes back: the dialog holds it.
struct brojevi_ispisa {
  int64_t brojod = 1, brojdo = 0;
};
platform::result<brojevi_ispisa> pripremi_ispis(app::workspace& ws);

// The choices as the workspace holds them, with the dialog's book numbers.
izbor_ispisa izbor_iz(const app::workspace& ws, int64_t brojod, int64_t brojdo);

// What the prints of both books read alike of the workspace into their
// choices `iz`: the book shown `vrsta` and its order `poredak` (each book's
// own settings), the kind of range, the dialog's book numbers, the period,
// the paid state, the partner entry, the lines and the VAT liability
// account.
template <class I>
void izbor_knjige_iz(I& iz, const app::workspace& ws, const platform::decimal& vrsta,
                     const platform::decimal& poredak, int64_t brojod, int64_t brojdo) {
  const settings::record& s = ws.settings;
  iz.knjiga = prikazana_knjiga(vrsta);
  iz.poredak = platform::whole_part(poredak, 1);
  iz.korpobrdat = platform::whole_part(s.korpobrdat, po_brojevima);
  iz.brojod = brojod;
  iz.brojdo = brojdo;
  iz.datod = ws.period.datod;
  iz.datdo = ws.period.datdo;
  iz.kornepl123 = platform::whole_part(s.kornepl123, svi_racuni);
  iz.korskom = s.korskom;
  iz.korcrte = static_cast<int>(platform::whole_part(s.korcrte, 2));
  iz.korracobavezapdv = s.korracobavezapdv;
}

// The paid state a print applies: "VALUTA" always takes the open invoices,
// whatever `kornepl123` holds.
int64_t stanje_izbora(const izbor_ispisa& iz);
// The partner an entry of a print dialog's partner list names (`korskom`):
// its first ten characters, trimmed; empty for all partners.
std::string sifra_partnera(std::string_view korskom);
// The supplier chosen: sifra_partnera of the choices' `korskom`.
std::string sifra_dobavljaca(const izbor_ispisa& iz);

// Whether every row of the selection is ticked (a selection without rows
// is).
bool sve_jedinice(const app::selection& s);
// Whether `soje` is a unit whose row is ticked; an empty unit is none.
bool jedinica_odabrana(const app::selection& s, std::string_view soje);
// Whether a line on unit `soje` is on the unit of row `r`: the row "***"
// holds the lines without a unit.
bool na_jedinici(const app::selection_row& r, std::string_view soje);
// Whether `k` is printed under the selection: every unit ticked; a line of
// its twelve on a ticked unit; or, with the row "***" ticked, none of its
// lines on any unit.
bool na_jedinicama(const kur& k, const app::selection& s);

// How a print reads the choices.
struct pravila_odabira {
  // Which date "DATUMI" bounds: the statutory book the booking date
  // `datumkur`, the other prints the invoice date `datumufa`.
  bool po_datumu_knjizenja = false;
  // Whether "VALUTA" bounds by the due date; otherwise it selects nothing.
  bool valuta = true;
  // Whether the invoices ticked closed (`placeno1`) are left out of both
  // the open and the paid ones.
  bool bez_zatvorenih = true;
  // Whether the unit selection counts.
  bool jedinice = true;
  // The payments with `korsaldokur` 1 even when the selection does not
  // need them.
  bool s_placanjima = false;
};

// The invoices a print covers and what their selection needed.
struct odabir_racuna {
  std::vector<kur> racuni;  // in the book's order, memos read
  // The payments of every invoice from one pass over the postings: made
  // with `korsaldokur` 1 when the paid state needed them or the rules asked
  // for them.
  std::optional<invoices::placanja> uplate;
};

// The invoices of the book shown that pass the range, the paid state
// applied (stanje_izbora), the supplier and the units, in the book's
// order. Errors of the tables as they come; a damaged amount of a posting
// names its record.
platform::result<odabir_racuna> odaberi_racune(const app::workspace& ws, const izbor_ispisa& iz,
                                               const pravila_odabira& p);

// Whether the open amount of `k` is zero by the paid-state mode
// `korsaldokur`: mode 1 `stanjeufa` of the book shown from `p`, mode 2 the
// gross against `placeno`.
bool bez_duga(const kur& k, const izbor_ispisa& iz, const placanja* p);

// The number of an invoice as the prints show it: "17", and "17-3" in the
// books 2 to 4.
std::string broj_u_knjizi(int64_t brojkur, int64_t vrstakur);

// The notes `napomena`, `napomena1` and `napomena2` joined by blanks.
std::string napomene(const kur& k);

// The page of a print in the program folder, `name` ("knjiga_ulaznih_
// racuna.html"), titled `title`, in the rule style of `korcrte`.
platform::result<platform::html_page> zapocni_ispis(const app::workspace& ws, std::string_view name,
                                                    std::string_view title, int korcrte);
// Ends the page and names it in `korexcel` for the viewer; the page's path.
platform::result<std::string> zavrsi_ispis(app::workspace& ws, platform::html_page& page,
                                           std::string_view name);

// The firm's lines that open every page of the book: `korime1` (bold, size
// 3), `korime2a`, a blank and `korime2b` (bold, size 2), then `naslov`
// (bold, size 3).
void glava_knjige(platform::html_page& page, const app::workspace& ws, std::string_view naslov);

// The lines that say what the print covers, under the firm's lines: the
// period ("od", "do") with "DATUMI", the due date with "VALUTA" when
// `s_valutom`; "NEZATVORENI RAČUNI" or "PLAĆENI RAČUNI" by the paid state
// applied; the chosen supplier's entry; with `s_jedinicama`, when the units
// are restricted, the heading "Jedinice:" and the labels of the ticked
// rows.
struct glava_izbora {
  bool s_valutom = true;
  bool s_jedinicama = true;
  int64_t stanje = svi_racuni;  // the paid state applied
};
void opis_izbora(platform::html_page& page, const izbor_ispisa& iz, const glava_izbora& g);

// The entries of the partner box of a book's print dialog over the book
// table `alias` (all four books): the first the ten blanks and `svi`
// ("svi dobavljači"), then one per distinct partner code of the table, its
// text the code padded to ten characters, a blank and the partner's
// display name; ordered with `poredak` 1 by the numeric value of the code,
// with 2 by the name in Croatian letter order.
platform::result<app::pick_list> popis_partnera(const app::workspace& ws, std::string_view alias,
                                                int64_t poredak, std::string_view svi);

}  // namespace invoices
