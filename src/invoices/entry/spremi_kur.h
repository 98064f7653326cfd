// The working copy of an incoming invoice from its opening to its save
// (spremanje.h holds what both books' saves do): the values a new invoice
// starts with, the save of a new invoice ("OK" of `novikur`) and the save
// of an edited one (`okeditkur`).
//
// What the incoming book's saves do of their own: a new invoice of a
// supplier's number already in the book is refused; its balance `aldo`
// starts as its gross and `plado` as its payment date; a save of a new
// invoice sets the remembered notes. Both write the partner's posting
// templates whole (predlosci.h). Neither writes an activity-log line.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur.h"
#include "invoices/entry/unos.h"
#include "platform/status.h"

namespace invoices {

// What a new invoice starts with in book `knjiga`: the next number of the
// book, today's booking date, a new record code, the rate `korpostopdv` and
// share `korpostoodbi` on every line for a VAT payer (0 otherwise), and
// with `kornapnovaufa` the remembered notes `oldnapomena` and
// `oldnapomena2`. Everything else is empty or 0, the lines' units and the
// foreign-currency data included.
platform::result<kur> pripremi_novi_kur(app::workspace& ws, int64_t knjiga,
                                        const zapamcene_napomene& n);

inline constexpr const char* naslov_knjige_kur = "knjiga ulaznih računa";
inline constexpr const char* ista_faktura_dobavljaca =
    "Postoji faktura istog dobavljača sa istim brojem.";
// The same refusal when the invoice names no supplier: what is missing is
// the supplier, not another number.
inline constexpr const char* nema_dobavljaca = "Nije upisan dobavljač.";

// Whether an invoice of book `knjiga` (not deleted) has the partner code
// `skom` and the supplier's number `brojufa`, each trimmed of blanks at
// both ends and compared exactly.
platform::result<bool> ista_faktura(const app::workspace& ws, int64_t knjiga, std::string_view skom,
                                    std::string_view brojufa);

// "OK" of the new-invoice window, into book `knjiga` (the book shown). A
// number of 0 does nothing (the window stays, no message). Refused with
// its message, the window staying open: a number another invoice of the
// book (not deleted) has; an invoice of the book with the same partner
// code and supplier's number, both trimmed and compared with case (with
// no partner code the message is `nema_dobavljaca`). Stores
// `aldo` = the gross and `plado` = the payment date, the four header
// totals as the copy holds them, and none of the fields other work fills.
// Then writes the templates, and sets the remembered notes `n` from the
// invoice. A failure of the tables comes back as the status (nothing
// written when the record itself could not be).
platform::result<ishod_spremanja> spremi_novi_kur(app::workspace& ws, const kur& m, int64_t knjiga,
                                                  zapamcene_napomene& n);

// `okeditkur`: rewrites the invoice of book `knjiga` (the book shown) coded
// `m.codekur` from the working copy, its book from `m.vrstakur` (0 as 1),
// keeping `codekur`, `brojkur`, `aldo`, `plado` and the fields other work
// fills; then the templates. A missing invoice gives its code as the
// message and the window closes with nothing written. Moving the invoice
// to a book where another invoice has its number is refused with "Broj
// knjige već postoji." and the window stays open. The current row
// afterwards is the edited invoice, or none when it left the book shown.
platform::result<ishod_spremanja> okeditkur(app::workspace& ws, const kur& m, int64_t knjiga);

}  // namespace invoices
