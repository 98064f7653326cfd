// The financial plans of `fpl`: new plan, copy, delete and the default plan.
// Plans are kept and listed in the order of entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "plan/stavke.h"
#include "platform/date.h"

namespace plan {

// What a new plan or a copy takes from its dialog.
struct novi {
  platform::date datum;
  std::string naziv;
  int razina = 3;
};

// A plan record as the windows hand it on.
struct plan_zapis {
  uint32_t recno = 0;
  std::string codefpl;  // trimmed
  std::string naziv;
  std::string pozicija;  // trimmed
  int razina = 0;
  bool activan = false;
};

// The live plan at record `recno`; not_found when there is none.
platform::result<plan_zapis> procitaj(const app::workspace& ws, uint32_t recno);

// Inserts a new plan: a new code, nivo 5, no position, and the default
// mark when `fpl` holds no live plan. Returns its record number, or nothing
// when the date is empty (nothing is stored).
platform::result<std::optional<uint32_t>> novi_plan(const app::workspace& ws, const novi& n);

// Inserts a copy of plan `izvor` (its position; the rest from `n`), never
// the default, and copies the source's line files and their index files in
// the data folder to the new code; a file that is not there is skipped.
// Nothing when the date is empty. A source code that cannot name a file
// stores the plan and copies nothing: the answer's `napomena` says so.
struct kopija_rezultat {
  uint32_t recno = 0;
  std::string napomena;
};
platform::result<std::optional<kopija_rezultat>> kopiraj_plan(const app::workspace& ws,
                                                              uint32_t izvor, const novi& n);

// "Zaista želite poništiti <naziv> ?"
std::string pitanje_brisanja(std::string_view naziv);
// Marks the plan deleted; its line files stay.
platform::status brisi(app::workspace& ws, uint32_t recno);

// The default mark moves to plan `recno`: every other live plan loses it.
platform::status postavi_zadani(const app::workspace& ws, uint32_t recno);
// The first live plan in entry order that carries the default mark.
platform::result<std::optional<plan_zapis>> zadani_plan(const app::workspace& ws);

// The incoming invoice book's step: the default plan's line files built or
// brought up to date and opened; nothing when there is no default plan.
platform::result<std::optional<otvoreni_plan>> otvori_zadani(const app::workspace& ws);

// The live plans in entry order.
platform::result<std::vector<uint32_t>> zivi_planovi(const app::workspace& ws);

// A cell of the list typed in place: "datum" (dd.mm.yyyy), "naziv",
// "pozicija" or "razina"; invalid_input with a Croatian message for a date
// or level that cannot be taken (nothing stored).
platform::status uredi_plan(const app::workspace& ws, uint32_t recno, std::string_view polje,
                            std::string_view tekst);

// "kopija od " + the trimmed name, the name a copy is proposed.
std::string ime_kopije(std::string_view naziv);

}  // namespace plan
