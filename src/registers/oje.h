// The organisational units `oje`: the lookup the whole program makes, and
// adding, editing, renumbering and deleting units.
//
// Postings, invoice lines, an account's default and a partner's template
// name a unit by its code. Each unit also carries the position of its
// funding source in `arizvori` (1 "- - -", 2 to 13 the sources `korfpl01`
// to `korfpl12`) and of its consolidation group in `arkons` (1 "- - -", 2
// to 11 the groups `korkons01` to `korkons10`); 0, never chosen, counts as
// 1. Codes are unique among the live units, compared trimmed and in
// capitals.
//
// A unit that postings name cannot be deleted; only the postings are asked.
// A new code rewrites every reference (`mjesta_jedinice`), all or nothing,
// as detail.h describes.
//
// Refusals come back as statuses whose message the window shows as it is
// (invalid_input, duplicate_key, not_found); other kinds go to the error
// handler.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "registers/code_change.h"
#include "registers/code_entry.h"

namespace registers {

// The name of the live unit whose code equals `soje` (trailing blanks
// ignored), right-trimmed; 100 blanks when the code is empty, no live unit
// has it or the units are not open.
std::string kojipoje(const app::workspace& ws, std::string_view soje);

// The record number of the live unit whose code equals `soje`; 0 when
// there is none.
platform::result<uint32_t> zapis_jedinice(const app::workspace& ws, std::string_view soje);

}  // namespace registers

namespace registers::oje {

// An activity-log line of the units: the action ("OJE.Grid", "OJE.NOVI",
// "OJE.BRIŠI"), the code and the name, trimmed, joined by blanks.
platform::status log_oje(const app::workspace& ws, std::string_view action, std::string_view soje,
                         std::string_view poje);

// `novi`: the highest numeric value of the live units' codes plus one ("1"
// when none has a numeric code), and past it while a deleted unit holds the
// code, so that a unit's old references are never taken over by a new one.
platform::result<std::string> sljedeca_sifra(const app::workspace& ws);

// The message of a code that a live unit already has (titled "jedinice").
inline constexpr const char* sifra_postoji = "Šifra već postoji.";

// "OK (F10)" of `novioje`: adds the unit with the code (blanks around it
// removed) and the name, funding source and group not chosen, and appends
// "OJE.NOVI". Returns the new record's number.
// Refused, with nothing written: an empty code (invalid_input, empty
// message); a code a live unit has, compared trimmed and in capitals
// (duplicate_key `sifra_postoji`); a text a field cannot hold.
platform::result<uint32_t> novioje(const app::workspace& ws, std::string_view soje,
                                   std::string_view poje);

// The cells the units window edits in place; what is not set stays.
struct izmjena {
  std::optional<std::string> poje;
  std::optional<int> izvor;  // a position in `arizvori`, 1 to 13
  std::optional<int> kons;   // a position in `arkons`, 1 to 11
};

// Writes `m` into the live unit at record `recno` at once. invalid_input for
// a position outside its list or a name the field cannot hold (nothing
// written); not_found when the record is no live unit.
platform::status uredi(const app::workspace& ws, uint32_t recno, const izmjena& m);

// The name of funding source `izvor` and of consolidation group `kons`
// (positions as stored; 0 counts as 1); empty for a position past the list.
std::string ime_izvora(const app::workspace& ws, int izvor);
std::string ime_grupe(const app::workspace& ws, int kons);

// Every table that holds unit codes, in the order a code change writes them
// (after the unit itself).
const std::vector<detail::mjesto>& mjesta_jedinice();

// Gives the live unit at record `recno`, whose code is `stari`, the code
// `novi` (blanks around it removed) and rewrites every reference. The
// caller has asked `registers::pitanje_zamjene`. Refused, with nothing
// changed, with duplicate_key when another live unit has the new code,
// compared trimmed and in capitals; the other refusals and failures are
// those of `detail::change_code`. A unit without a code takes the new one
// alone.
platform::result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                                        std::string_view stari,
                                                        std::string_view novi);

// The question before a delete: "Zaista želite poništiti jedinicu " + the
// trimmed code + " ?".
std::string pitanje_brisanja(std::string_view soje);

inline constexpr const char* ima_promet_poruka = "Jedinicu nije moguće izbrisati jer ima promet.";

// Whether a non-deleted posting names exactly this unit (in network mode
// the shared postings are asked too).
platform::result<bool> ima_promet(app::workspace& ws, std::string_view soje);

// `brisi`, after "Da": marks the live unit `soje` deleted and appends
// "OJE.BRIŠI" with its code and name; no deletion stamps. Refused with
// invalid_input and `ima_promet_poruka` when a posting names it (asked
// again here); not_found when no live unit has the code any longer.
platform::status brisi(app::workspace& ws, std::string_view soje);

// The postings of a unit for its postings window: the heading (`m.imedok`,
// the name padded to 80 directly followed by the code) and the record
// numbers of its live postings in date order. Their positions (1, 2, ...)
// are the running numbers `rb1`, kept in memory, never written into the
// shared postings.
struct promet_jedinice {
  std::string imedok;
  std::vector<uint32_t> stavke;
};
platform::result<promet_jedinice> prometi(const app::workspace& ws, std::string_view soje);

}  // namespace registers::oje
