// The voucher list: which vouchers it shows and in what order, the counts
// and balances of its rows, and the actions on the list's vouchers that do
// not open another window: edits of the header fields, the change of a
// voucher's date with its postings, locking and unlocking all shown, the
// copy of a voucher with its postings, and the log lines of moving in the
// grid.
//
// The list shows the voucher table through the kind restriction
// `korvrstatem` (1 every voucher, k + 1 the vouchers of kind k) in the
// order `korportem`. It does not look at the lock: a locked voucher is still
// renumbered, re-dated, copied and deleted here.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/tem.h"
#include "platform/dbf/view.h"

namespace ledger {

// Whether the list restricted by `korvrstatem` shows a voucher of kind
// `vrstatem`. A voucher whose kind lies outside 1 to 20 shows only under
// "sve"; a restriction outside 2 to 21 is taken as "sve".
bool prikazan(int64_t korvrstatem, int64_t vrstatem);
// The six texts of the order list (`arportem`), value 1 first.
const std::vector<std::string>& arportem();
// The tag of order `korportem` ("brojtemd" ...), "" (stored order) for any
// other value.
std::string tag_porekta(int64_t korportem);

// Captions by `kortemnal` and the kind settings.
std::string naslov_popisa(const settings::record& s);       // "temeljnice" / "nalozi"
std::string natpis_ispisa_oddo(const settings::record& s);  // "ispis temeljnica od...do"
// The kind button k (1 to 20): "3 - ura"; 0 gives "sve".
std::string natpis_vrste(const settings::record& s, int k);

// Puts `v` (a view of `tem`) in the list's order and restriction.
platform::status postavi_pogled(const app::workspace& ws, platform::dbf::view& v);

struct redak_popisa {
  tem temeljnica;
  int64_t stavki = 0;  // temstavki; -1 when counts are off
  platform::decimal duguje, potrazuje;
  platform::decimal saldo;  // saldotem: shown blank when zero
};

// The rows of the list as it stands, with their counts and balances from
// one pass over the postings (promet.h).
platform::result<std::vector<redak_popisa>> popis(const app::workspace& ws);

// One more than the highest number among the vouchers the list shows, or
// among all vouchers when `kornovitemsve` is on; 1 when there is none.
platform::result<int64_t> sljedeci_broj(const app::workspace& ws);
// Whether a voucher the list shows (by its restriction) has number `broj`.
platform::result<bool> broj_u_popisu(const app::workspace& ws, int64_t broj);

// Edits of the header cells, written as they are made; nothing is checked.
platform::status upisi_broj(const app::workspace& ws, uint32_t recno, int64_t brojtem);
platform::status upisi_opis(const app::workspace& ws, uint32_t recno, const std::string& imetem);
platform::status upisi_vrstu(const app::workspace& ws, uint32_t recno, int64_t vrstatem);
platform::status upisi_lokot(const app::workspace& ws, uint32_t recno, bool lokot);
platform::status upisi_ps(const app::workspace& ws, uint32_t recno, bool ps);

// The question asked when the "datum" cell is left with `novi`: empty when
// the date did not change (nothing is asked and nothing written).
std::string pitanje_datuma(const tem& t, platform::date novi);
// Writes the new date into the header and, when `i_stavke` (the answer was
// yes), into every posting of the voucher, mirrored ("Greška 5." when the
// shared table is missing). Returns the messages for the user.
platform::result<std::vector<std::string>> promijeni_datum(app::workspace& ws, uint32_t recno,
                                                           platform::date novi, bool i_stavke);

// "zaključaj sve" (true) and "otključaj sve" (false): the lock of every
// voucher the list shows.
platform::status zakljucaj_sve(const app::workspace& ws, bool lokot);

// "kopija": the question, and the copy made after a yes.
std::string pitanje_kopije(const tem& t);
struct kopija {
  tem temeljnica;                   // the new header
  size_t stavki = 0;                // postings copied
  std::vector<std::string> poruke;  // mirror messages for the user
};
// A new header (next number, today, the description + " (kopija)", the
// source's kind or 1, a new eight-character code) and a copy of every
// undeleted posting with the new code, the new date and new line codes;
// every other field as it was. Logs "kopirana temeljnica". not_found, with
// nothing written, when the postings table is not open.
platform::result<kopija> kopiraj(app::workspace& ws, uint32_t recno);

// The log lines of the grid: "grid BEFORE" before leaving a cell, "grid
// AFTER" after entering one, with the voucher's code, number and
// description.
platform::status zapisi_grid(const app::workspace& ws, uint32_t recno, bool before);

// The text of a voucher in the log lines: code, number, trimmed description.
std::string opis_za_dnevnik(const tem& t);

}  // namespace ledger
