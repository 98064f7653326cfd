// The SEPA credit-transfer file of a batch's marked orders: its name and
// its number.
//
// The file is "UN", the firm's OIB, the execution date shown in the orders
// window (yyyymmdd), the file number as four digits, the kind and ".xml",
// written into the program folder. The summary order prints the same name
// without ".xml" as the message identifier the file carries, so both ask
// these functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "payments/nalozi.h"
#include "payments/virman.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/process.h"

namespace payments {

// Which button writes the file.
enum class sepa_gumb {
  datoteka,  // "datoteka": written and copied into a chosen folder
  cd,        // "snimanje na CD": written and burned
};

// The kind of the file: with "datoteka" "530" when the first payer line of
// the view's first order, in upper case, holds "MINISTARSTVO" or "MZOŠ",
// otherwise "701"; "snimanje na CD" always "701".
std::string_view sepa_vrsta(std::string_view nalnaz1, sepa_gumb gumb);

// The file number of setting `korsepadatotekabroj`: its whole part
// (negative numbers as their digits).
int64_t sepa_broj_datoteke(const platform::decimal& korsepadatotekabroj);

// The file's name: "UN", `koroib` trimmed, `datum` as yyyymmdd (nothing for
// an empty date), `broj` with leading zeros cut to its last four digits,
// `vrsta` and ".xml". Of the OIB only letters and digits go in (any other
// character as "_"), so the name stays in its folder.
std::string sepa_ime(std::string_view koroib, platform::date datum, int64_t broj,
                     std::string_view vrsta);

// The message identifier of a file: its name without ".xml", cut to its
// first 28 characters. With an OIB of 11 digits that is the whole name; a
// longer one typed into the settings still gives an identifier the bank's
// schema takes (35 characters at most).
std::string sepa_oznaka_poruke(std::string_view ime);

// The message identifier the summary order prints: that of the file
// "datoteka" writes for the same values (`nalnaz1` the first payer line of
// the view's first order).
std::string sepa_oznaka_poruke(std::string_view koroib, platform::date datum, int64_t broj,
                               std::string_view nalnaz1);

// The number the writer takes: `broj` when its file does not exist in
// `folder` yet, else the next one whose file does not (of the ten thousand
// names, the number itself when all exist). The writer stores it back into
// the setting, so the summary printed afterwards names the file written.
int64_t sepa_slobodni_broj(platform::env& e, std::string_view folder, std::string_view koroib,
                           platform::date datum, int64_t broj, std::string_view vrsta);

// What the file is written from: the orders of the window's current view in
// table order (marked and unmarked: the first one names the debtor), the
// execution date shown for the current order and the batch's value date.
struct sepa_pogled {
  std::vector<virman> nalozi;
  platform::date datum_izvrsenja;
  platform::date datumv;
};

// The orders window's view as the file reads it: the orders of batch `s`
// in view `p`, in table order, the execution date shown and the batch's
// value date.
platform::result<sepa_pogled> sepa_pogled_prozora(const app::workspace& ws, const serija_naloga& s,
                                                  pogled p, platform::date prikazani_datum);

// The message when no order of the view is marked.
inline constexpr const char* nema_oznacenih = "Nema niti jednog naloga koji je označen za ispis";

// The payer's or payee's reference of the file from a model and a number,
// as the slip's symbol writes it (hub3.h poziv_za_banku): both empty
// "HR99"; no model "HR00" and the number trimmed, cut to 22 characters;
// else "HR", the model trimmed and cut or filled with blanks to two
// characters, and the number trimmed, cut to 22.
std::string sepa_poziv(std::string_view model, std::string_view broj);

// A name or text as it goes into the file before escaping: double quotes
// as blanks, trimmed, then "&", apostrophes, "<" and ">" as blanks; line
// breaks and other control characters (which have no place on the one
// line of their element) as blanks too, each carriage return dropped.
std::string sepa_ocisti(std::string_view text);

// The values of the document beyond the orders.
struct sepa_zaglavlje {
  std::string oznaka_poruke;     // MsgId: the file's name without ".xml"
  platform::date_time stvoreno;  // CreDtTm: the local moment of writing
  std::string inicijator;        // InitgPty/Nm: korkontakt, else korime1
  std::string duznik;            // Dbtr/Nm
  platform::date izvrsenje;      // ReqdExctnDt
  std::string valuta;            // Ccy: the business year's currency
};

// Why the marked orders of `p` cannot go into one file the bank takes, as
// the message the user reads; empty when they can. In this order: none
// marked; a marked order whose payer IBAN differs from the first order's
// of the view (one file debits one account), named by its payee and
// amount; the debtor's IBAN malformed; a payee whose IBAN is empty or
// malformed, or whose amount is not above zero, named.
std::string sepa_prepreka(const sepa_pogled& p);

// The document's bytes: UTF-8, the declaration first, one element per line,
// lines ended by CR LF but the last. The caller checked `p` with
// sepa_prepreka.
std::string sepa_dokument(const sepa_pogled& p, const sepa_zaglavlje& z);

// A file written (or, with `poruka`, not written and why).
struct sepa_datoteka {
  std::string poruka;   // no file: the message to show
  std::string ime;      // the file's name
  std::string putanja;  // in the program folder
};

// "datoteka" and "snimanje na CD" up to the written file (their button
// has logged "VIRMANN.SEPA" before): the check (sepa_prepreka); the file number, the
// next free one from `korsepadatotekabroj` on, stored back into that
// setting; the document written into the program folder. The debtor is
// the first payer line of the view's first order ("datoteka") or the firm
// `korime1` (CD); the initiating party `korkontakt` or, empty, `korime1`;
// the execution requested for the batch's value date, else the shown
// execution date, else today. The orders stay as they are. A failed write
// is the error.
platform::result<sepa_datoteka> napisi_sepa(app::workspace& ws, const sepa_pogled& p,
                                            sepa_gumb gumb);

// What the copy of "datoteka" reports, in order: "nema datoteke " and the
// name when the written file is gone, then "datoteka snimljena." or
// "datoteka NIJE snimljena." as the copy in `folder` exists or not.
// Nothing is copied (and nothing reported) for an empty `folder` (the
// chooser cancelled) or the program folder itself.
std::vector<std::string> kopiraj_sepa(const app::workspace& ws, const sepa_datoteka& d,
                                      const std::string& folder);

// Whether "snimanje na CD" can burn: invalid_input "U postavkama nije upisan
// program za snimanje CD-a." when the setting `korputcd` names no program.
// Asked before the file is written, so that a press without the setting
// writes no file and takes no file number.
platform::status program_za_cd(const app::workspace& ws);

// The arguments the CD-burning program gets, the file's path among them.
std::vector<std::string> argumenti_cd(const std::string& putanja);

// "snimanje na CD" after the file: the program of `korputcd` started (not
// waited for) in the program folder with argumenti_cd. not_found "nema
// datoteke " and the name when the file is not there; invalid_input when
// the setting names no program; the error of one that cannot be started.
platform::status snimi_na_cd(const app::workspace& ws, platform::programs& programi,
                             const sepa_datoteka& d);

}  // namespace payments
