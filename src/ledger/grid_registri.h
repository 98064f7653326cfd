// What the posting grid asks of the four registers: the chart of accounts
// `kpl`, the units `oje`, the partners `kom` and the budget positions `poz`.
// Names for the labels and the name column, the account's flags and
// defaults, whether a code exists, and the records the grid adds on the
// spot when a typed code is missing (the new-record panel).
//
// Codes are compared whole, trailing blanks ignored, exactly as typed: a
// code that differs from a register's only in letter case is not found
// there. The panel, which adds a record, does compare without letter case,
// so such a code is then refused as a duplicate.
//
// Every lookup reads through a view of its own; no caller's position moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "ledger/grid.h"
#include "platform/status.h"

namespace ledger {

// An account of the chart as the grid uses it.
struct racun_kpl {
  std::string racun, imerac, soje, pozicija;  // trimmed
  bool komi = false;                          // a partner may go on its lines
  bool zbraja = false;                        // counts into the statement check
};

// The undeleted account whose number is `racun`; nothing for an empty
// number, one missing from the chart, or a chart that is not open.
std::optional<racun_kpl> nadji_racun(const app::workspace& ws, std::string_view racun);

// Trimmed names; empty for an empty code or one the register lacks.
std::string kojiracun(const app::workspace& ws, std::string_view racun);
std::string kojipoje(const app::workspace& ws, std::string_view soje);
std::string kojipozicija(const app::workspace& ws, std::string_view pozicija);
// The partner's name "komitent /komitent1/" (the second part only when the
// second name line is set), trimmed; empty for an empty or unknown code.
std::string kojikomitent(const app::workspace& ws, std::string_view skom);

// The account's flags; false for an empty account or one not in the chart.
bool dalikomi(const app::workspace& ws, std::string_view racun);
bool dalizbraja(const app::workspace& ws, std::string_view racun);

// The register a code belongs to (`noviupis`).
enum class noviupis { kpl, oje, kom, poz };

// Whether the register holds an undeleted record with the code (exactly,
// trailing blanks ignored). An empty code counts as present: nothing is
// missing. not_found when the register is not open.
platform::result<bool> u_registru(const app::workspace& ws, noviupis vrsta, std::string_view sifra);

// How the new-record panel speaks for each register.
struct tekstovi_panela {
  const char* oznaka_sifre;  // "konto:" / "šifra:"
  const char* poruka;        // "upisani konto ne postoji."
  const char* gumb;          // "upiši novi konto"
  const char* duplikat;      // "Konto već postoji."
  const char* dnevnik;       // "TEMELJNICA.Upis novog konta"
  stupac sljedeci;           // where the cursor goes after an add
};
const tekstovi_panela& tekstovi(noviupis vrsta);

struct ishod_upisa {
  bool dodano = false;
  uint32_t recno = 0;  // of the new record
  std::string poruka;  // the duplicate message, shown with a blank title
};

// The panel's add button: adds a record of the register with `sifra` and
// `naziv` (trimmed of blanks around them) and no other field, unless the
// code is empty (nothing, no message) or an undeleted record has the code
// when both are trimmed and upper-cased (the kind's duplicate message).
// Appends the kind's log line with the code and the name as typed (for a
// unit before the record is written, for the others after). invalid_input
// for a code or name the register's fields cannot hold.
platform::result<ishod_upisa> upisi_novi(const app::workspace& ws, noviupis vrsta,
                                         std::string_view sifra, std::string_view naziv);

}  // namespace ledger
