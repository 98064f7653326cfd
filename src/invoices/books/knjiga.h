// What the two invoice books' windows share: a book table shown one book
// (1 to 4) at a time in one of its orders, the proposed number of a new
// invoice, the marks and notes typed in the grid, marking the whole book,
// and the search by number or date.
//
// The incoming book `kur` and the outgoing book `kir` are twins that differ
// in their field names and captions; `opis_knjige` names them, and every
// function here works on either.
//
// Writes. A tick or a note typed in the grid goes through the book's mirror
// (data/mirror.h), so that in network mode the shared table gets it too,
// the record found by its code ("Greška 4." when the shared record is
// missing, "Greška 5." when the shared file is); marking or unmarking the
// whole book changes this workstation's copy only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/mirror.h"
#include "ledger/trazi.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// One order of the book's list: its caption ("1.redoslijed po broju knjige
// naopačke") and the index tag that gives it.
struct poredak_knjige {
  const char* naslov;
  const char* tag;
};

struct opis_knjige {
  const char* alias;   // "kur"
  const char* kod;     // the record code, "codekur"
  const char* knjiga;  // the book field, "vrstakur"
  const char* broj;    // the number in the book, "brojkur"
  const char* datum;   // the invoice date the search looks for, "datumufa"
  // The orders by the setting's value 1, 2, 3 ...
  std::vector<poredak_knjige> poretci;
  const char* procedura_trazenja;  // the breadcrumb of the search, "KUR.trazi."
  const char* svota;               // the gross, "svotaufa"
  const char* broj_racuna;         // the invoice's own number, "brojufa"
  const char* veza;                // the postings' link to the invoice's number, "ufaifa"
};

// The captions of the orders, in the setting's order (the lists
// `arporkur`, `arporkir`).
std::vector<std::string> naslovi_poredaka(const opis_knjige& o);

// The book a setting names (`korvrstakur`): 1 to 4; anything else is 1.
int64_t prikazana_knjiga(const platform::decimal& korvrstakur);

// The index tag of order `poredak` (1 to the number of orders); nullptr for
// any other value, which leaves the stored record order.
const char* tag_poretka(const opis_knjige& o, int64_t poredak);

// The records not deleted of book `knjiga` (a record of book 0 counts as
// book 1) in order `poredak`: what the book's grid shows; with `uz`, only
// those it keeps. not_found when the book table is not open.
platform::result<std::vector<uint32_t>> redovi_knjige(
    const app::workspace& ws, const opis_knjige& o, int64_t knjiga, int64_t poredak,
    const std::function<bool(const platform::dbf::record_view&)>& uz = {});

// The lowest and the highest number of the records not deleted of book
// `knjiga`; both 0 in a book without invoices.
struct raspon_brojeva {
  int64_t najmanji = 0, najveci = 0;
};
platform::result<raspon_brojeva> brojevi_knjige(const app::workspace& ws, const opis_knjige& o,
                                                int64_t knjiga);

// The number a new invoice of the book gets: the highest number of its
// records not deleted plus one; 1 in a book without invoices.
platform::result<int64_t> sljedeci_broj(const app::workspace& ws, const opis_knjige& o,
                                        int64_t knjiga);

// Whether a record not deleted of the book, other than `osim` (a record
// number; 0 for none), has the number `broj`. Number 0 is never taken.
platform::result<bool> broj_zauzet(const app::workspace& ws, const opis_knjige& o, int64_t knjiga,
                                   int64_t broj, uint32_t osim = 0);

// The numbers of the book as every workstation sees them, for a save that
// gives an invoice a number in a book (a new invoice, or one moved to
// another book): read while the book's append lock is held, so that no
// other workstation can store the same number between the check and the
// write. In network mode the shared table counts beside this workstation's
// copy (whose changes the shared table may not have taken yet).
class brojevi_pod_bravom {
 public:
  brojevi_pod_bravom(const app::workspace& ws, const opis_knjige& o, platform::dbf::table* shared)
      : ws_(ws), opis_(o), shared_(shared) {}
  // Whether a record not deleted of book `knjiga` (0 counting as 1), other
  // than the record coded `osim` (empty: none), has the number `broj`.
  // Number 0 is never taken.
  platform::result<bool> zauzet(int64_t knjiga, int64_t broj, std::string_view osim = {}) const;
  // The number a new invoice of book `knjiga` gets: one above the highest
  // number of its records not deleted, in either copy; 1 in a book without
  // invoices.
  platform::result<int64_t> sljedeci(int64_t knjiga) const;

 private:
  const app::workspace& ws_;
  const opis_knjige& opis_;
  platform::dbf::table* shared_;
};

// Runs `f` holding the book's append lock (data/mirror.h); `f` checks the
// numbers and writes: the saves that take the book's next number (storno,
// copy, an accepted e-invoice) and upisi_uz_slobodan_broj below. locked
// when another workstation holds the lock too long; otherwise what `f`
// returns.
platform::status uz_bravu_knjige(app::workspace& ws, const opis_knjige& o,
                                 const std::function<platform::status(const brojevi_pod_bravom&)>& f);

// A message of a save, with the icon of its box.
struct poruka_spremanja {
  bool stop = false;  // the stop icon; else the information icon
  std::string tekst, naslov;
};

// The outcome of the save of an entry window of either book.
struct ishod_spremanja {
  // The window closes (the invoice is stored, or an edited invoice is gone);
  // otherwise it stays open with every value as typed.
  bool zatvori = false;
  // The record the book shows as its current row afterwards; 0 for none.
  uint32_t recno = 0;
  std::vector<poruka_spremanja> poruke;
};

inline constexpr const char* broj_knjige_postoji = "Broj knjige već postoji.";

// How a save of either book reaches the shared book of network mode: a new
// invoice is inserted there too ("Greška 5." when the file is missing); an
// edited one is rewritten by its code, silently when the shared book no
// longer has it.
inline constexpr data::mirror_texts novi_u_dijeljenu{5, 0, true};
inline constexpr data::mirror_texts izmjena_u_dijeljenoj{5, 0};

// The save of every write that gives the invoice coded `kod` the number
// `broj` in book `knjiga` (a new invoice of either book, one moved to
// another book, one renumbered): holding the book's append lock, runs
// `upisi` when no other record of that book has the number
// (brojevi_pod_bravom; a new invoice passes an empty `kod`); false, with
// nothing run, when one has. `upisi` may still find a reason of its own not
// to write, under the same lock; it then tells its caller itself.
platform::result<bool> upisi_uz_slobodan_broj(app::workspace& ws, const opis_knjige& o,
                                              int64_t knjiga, int64_t broj, std::string_view kod,
                                              const std::function<platform::status()>& upisi);

// The record not deleted of book `knjiga` whose code is `kod`, blanks at
// both ends aside; 0 when none has it or the code is empty. An edit finds
// its invoice so, never by the number, which is unique only within a book.
platform::result<uint32_t> zapis_s_kodom(const app::workspace& ws, const opis_knjige& o,
                                         int64_t knjiga, std::string_view kod);

// A tick typed in the grid (`selekt`, `placeno1`) and a note typed there,
// written through the mirror. not_found for a deleted or missing record;
// invalid_input for a field the table lacks or a text too long for it.
platform::status upisi_oznaku(app::workspace& ws, const opis_knjige& o, uint32_t recno,
                              std::string_view polje, bool on);
platform::status upisi_tekst(app::workspace& ws, const opis_knjige& o, uint32_t recno,
                             std::string_view polje, std::string_view tekst);

// The paid amount of a book's payment state kept by hand, typed in the
// dialog "plaćeno": the amount, the document and the date of the payment,
// written into the record `recno` alone through the mirror. invalid_input
// for an amount past 9.999.999,99 either way (what the dialog's box takes)
// or a document too long for its field; not_found as above.
struct placeno_rucno {
  platform::decimal placeno;
  std::string placdok;
  platform::date placdat;
};
platform::status upisi_placeno(app::workspace& ws, const opis_knjige& o, uint32_t recno,
                               const placeno_rucno& p);

// "označi sve" and "makni sve oznake": `selekt` on or off on every record
// not deleted of the book, on this workstation's copy only (the incoming
// book's marks are its own choice for its payment orders); with
// `i_dijeljenoj` ("odznači sve" of the outgoing book) each change goes
// through the mirror to the shared table as well.
platform::status oznaci_sve(app::workspace& ws, const opis_knjige& o, int64_t knjiga, bool on,
                            bool i_dijeljenoj = false);

// A hit of the search: the number right-aligned in ten characters, a blank
// and the invoice date; and the number.
struct pogodak_knjige {
  std::string tekst;
  int64_t broj = 0;
};

// The search of the book window, among the records not deleted of the book
// shown, sorted by number: those numbered `trazi03` when it is not 0 (the
// date is then not looked at), else those dated `trazi04` when it is not
// empty, else those without a number. Taking the hits from the book shown
// only makes every hit one the window can go to.
platform::result<std::vector<pogodak_knjige>> trazi_u_knjizi(const app::workspace& ws,
                                                             const opis_knjige& o, int64_t knjiga,
                                                             const ledger::pretraga& p);

// The first of `redovi` (the grid's rows, in its order) whose number is
// `broj`; 0 when none is.
platform::result<uint32_t> prvi_s_brojem(const app::workspace& ws, const opis_knjige& o,
                                         const std::vector<uint32_t>& redovi, int64_t broj);

}  // namespace invoices
