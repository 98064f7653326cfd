// The budget positions `poz`: the lookups and sums the whole program makes,
// and adding, editing, renumbering and deleting positions.
//
// A position is a code with a name under which postings are classified,
// with planned expenses (`planirano`) and planned revenues (`planiranop`)
// set against what the postings realised. Codes are compared exactly,
// trailing blanks ignored, letter case counting; only the new-position
// dialog and the code change compare them trimmed and in capitals, so that
// no two live positions share a code.
//
// Realised expenses of a position: over the postings on accounts beginning
// "3" or "4" that carry the position, the absolute value of debit minus
// credit; realised revenues: over accounts beginning "6" or "7", the
// absolute value of credit minus debit. With the report-period end `datdo`
// set, only postings dated on or before it count. Other classes never count.
//
// A position that postings name cannot be deleted; only the postings are
// asked. A new code rewrites every reference (`mjesta_pozicije`), all or
// nothing, as detail.h describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/string_hash.h"
#include "registers/code_change.h"
#include "registers/code_entry.h"

namespace registers {

// The name of the first live position whose code equals `pozicija`,
// right-trimmed; 80 blanks when no position has it (an empty code finds a
// position without a code).
std::string kojipozicija(const app::workspace& ws, std::string_view pozicija);

// The same, but 100 blanks for an empty code or one no position has.
std::string kojipoz(const app::workspace& ws, std::string_view pozicija);

// What the postings hold for one position.
struct promet_pozicije {
  int64_t stavki = 0;         // `kolikostavkipoz`: postings carrying it, any account or date
  platform::decimal rashodi;  // `saldopoz`: realised expenses
  platform::decimal prihodi;  // `saldopozp`: realised revenues
};

struct salda_pozicija {
  // By position code (UTF-8, trailing blanks removed); the empty code holds
  // the postings without a position. A code without postings is not there.
  std::unordered_map<std::string, promet_pozicije, platform::string_hash, std::equal_to<>> pozicije;
  promet_pozicije of(std::string_view pozicija) const;
};

// The columns of a position's row in the positions window: its count,
// and for expenses and revenues the plan, the realised amount and the plan
// less the realised amount.
struct redak_pozicije {
  int64_t stavki = 0;
  platform::decimal planirano, ostvareno, razlika;
  platform::decimal planiranop, ostvarenop, razlikap;
};
redak_pozicije redak(const salda_pozicija& s, std::string_view pozicija,
                     const platform::decimal& planirano, const platform::decimal& planiranop);

// One pass over the non-deleted postings, whatever filter a window keeps;
// `datdo` limits the realised amounts when it is set. not_found when the
// postings are not open; invalid_input when they lack the fields; damaged
// naming the first posting of a realised amount that is not a number.
platform::result<salda_pozicija> salda_svih_pozicija(const app::workspace& ws,
                                                     platform::date datdo);

// The single sums by the names the rest of the program calls. `saldopoz`
// and `saldopozp` are 0 for an empty code; `kolikostavkipoz` of an empty
// code counts the postings without a position.
platform::result<platform::decimal> saldopoz(const app::workspace& ws, std::string_view pozicija,
                                             platform::date datdo);
platform::result<platform::decimal> saldopozp(const app::workspace& ws, std::string_view pozicija,
                                              platform::date datdo);
platform::result<int64_t> kolikostavkipoz(const app::workspace& ws, std::string_view pozicija);

}  // namespace registers

namespace registers::poz {

// An activity-log line of the positions: the action ("POZ.Grid",
// "POZ.NOVI", "POZ.BRIŠI", ...), the code and the name, trimmed, joined by
// blanks.
platform::status log_poz(const app::workspace& ws, std::string_view action,
                         std::string_view pozicija, std::string_view imepoz);

// The order of the register the settings ask for (`kororderpozicija`):
// "pozicija" (numeric, 1) or "pozicijac" (by name, 2).
std::string poredak(const app::workspace& ws);

// The proposal of "novi": the highest numeric value of the live positions'
// codes plus one ("1" when none has a numeric code), and past it while a
// deleted position holds the code.
platform::result<std::string> sljedeca_sifra(const app::workspace& ws);

// The message of a code that a live position already has (titled with the
// organisation's name `korime1`), word for word as the register has always
// shown it.
inline constexpr const char* pozicija_postoji = "Pozicija već postoji već postoji.";

// "OK" of `novipoz`: adds the position with the code (blanks around it
// removed), the name and both plans zero, and appends
// "POZ.NOVI". Returns the new record's number. Refused, with nothing
// written: an empty code (invalid_input, empty message); a code a live
// position has, compared trimmed and in capitals (duplicate_key
// `pozicija_postoji`); a text a field cannot hold.
platform::result<uint32_t> novipoz(const app::workspace& ws, std::string_view pozicija,
                                   std::string_view imepoz);

// The cells the positions window edits in place; what is not set stays.
struct izmjena {
  std::optional<std::string> imepoz;
  std::optional<platform::decimal> planirano;   // planned expenses
  std::optional<platform::decimal> planiranop;  // planned revenues
};

// Writes `m` into the live position at record `recno` at once. A plan
// beyond 999.999.999,99 either way, or a name the field cannot hold, is
// refused with invalid_input (nothing written); not_found when the record
// is no live position.
platform::status uredi(const app::workspace& ws, uint32_t recno, const izmjena& m);

// Every table that holds position codes, in the order a code change writes
// them (after the position itself).
const std::vector<detail::mjesto>& mjesta_pozicije();

// Gives the live position at record `recno`, whose code is `stari`, the
// code `novi` (blanks around it removed) and rewrites every reference; a
// change of letter case alone is a change. The caller has asked
// `registers::pitanje_zamjene`. Refused, with nothing changed, with
// duplicate_key when another live position has the new code, compared
// trimmed and in capitals: two positions under one code could never be
// told apart again, nor could either be deleted while the other's postings
// carry the code. The other refusals and failures are those of
// `detail::change_code`. A position without a code takes the new one alone.
platform::result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                                        std::string_view stari,
                                                        std::string_view novi);

// The question before a delete: "Zaista želite poništiti poziciju " + the
// code as stored (padded to its 10 characters) + " ?".
std::string pitanje_brisanja(std::string_view pozicija);

inline constexpr const char* ima_promet_poruka = "Poziciju nije moguće izbrisati jer ima promet.";

// Whether a non-deleted posting carries exactly this position (in network
// mode the shared postings are asked too).
platform::result<bool> ima_promet(app::workspace& ws, std::string_view pozicija);

// After "Da": marks the live position at record `recno`, whose code is
// `pozicija`, deleted and appends "POZ.BRIŠI" with its code and name; when
// that record no longer holds the code, the first live position that does.
// Refused with invalid_input and `ima_promet_poruka` when a posting carries
// it (asked again here); not_found when no live position has the code.
platform::status brisi(app::workspace& ws, uint32_t recno, std::string_view pozicija);

// The postings of a position for its postings window: the heading
// (`m.imedok`: the code padded to 10 directly followed by the name), the
// record numbers of its live postings in record order (their positions are
// the running numbers `rb1`, kept in memory), and the partner pick list
// `ardob` of the partners those postings name, in the numeric order of
// their codes.
struct promet_pozicije_prozor {
  std::string imedok;
  std::vector<uint32_t> stavke;
  app::pick_list ardob;
};
platform::result<promet_pozicije_prozor> prometi(const app::workspace& ws,
                                                 std::string_view pozicija);

}  // namespace registers::poz
