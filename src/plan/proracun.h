// The budgets of `proracun` and their line files: revenue "pr" + code with
// seven funding-source ticks and expense "ra" + code with twelve, one row
// per account or account prefix, the budget year in `iznos` and the two
// years after it in `iz02` and `iz03` (for schools and homes the initial
// and the current plan of the working year), in whole units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "plan/planovi.h"
#include "plan/stavke.h"
#include "platform/date.h"

namespace plan {

// Whether an account belongs to the revenue rows of a budget (classes 6 to
// 8 but 69, 79, 89) or to the expense rows (3 to 5 but 39, 49, 59).
bool pripada_proracunu(vrsta v, std::string_view racun);

// The rows of a new budget line file: every distinct first-n-characters
// prefix of the chart's accounts of the side, and each shorter account as a
// row of its own, in account order, each named after the chart account
// equal to it (blank when there is none).
std::vector<red> redovi_proracuna(const std::vector<konto>& kontni_plan, vrsta v, size_t n);

// A budget record as the windows hand it on.
struct proracun_zapis {
  uint32_t recno = 0;
  std::string codefpl;  // trimmed
  std::string imedok;
  platform::date datum;
  int godina = 0;
  std::string sprog;     // trimmed; empty: every programme
  std::string pozicija;  // trimmed; empty (or "sve aktivn"): no activity
  int nivopr = 0, nivora = 0;
  bool selekt = false;

  bool ima_aktivnost() const { return !pozicija.empty() && pozicija != "sve aktivn"; }
};

inline constexpr const char* bez_sifre_proracuna = "Prvo morate upisati datum i naziv proračuna.";
inline constexpr const char* datum_obavezan = "Datum je obavezan.";
inline constexpr const char* nivo_nije_odabran =
    "Nivo proračuna nije odabran. Odaberite ga u stupcu \"nivo prorač.\" popisa proračuna.";

// The live budget at record `recno`; not_found when there is none.
platform::result<proracun_zapis> procitaj_proracun(const app::workspace& ws, uint32_t recno);
// The live budgets in date order.
platform::result<std::vector<uint32_t>> zivi_proracuni(const app::workspace& ws);

// The row length of the line files: `korprornivo` + 2 (3, 4 or 5).
size_t duljina_reda(const app::workspace& ws);
// A budget level as the files are read: 0 (never chosen) is 8.
inline int razina_proracuna(int nivo) { return nivo <= 0 ? 8 : nivo; }

// The two line files of one budget, each open on its own, with the
// budget's working values.
struct otvoreni_proracun {
  proracun_zapis zapis;
  int nivopr = 8, nivora = 8;  // 0 read as 8
  std::shared_ptr<platform::dbf::table> prihodi, rashodi;
  std::vector<std::string> napomene;

  const std::shared_ptr<platform::dbf::table>& datoteka(vrsta v) const {
    return v == vrsta::prihodi ? prihodi : rashodi;
  }
};

// Opens a budget's line files: builds the missing ones from the chart, adds
// the ticks 08 to 12 an older expense file lacks, deletes the revenue rows
// without an account (expense rows without one stay), both left shared.
platform::result<otvoreni_proracun> fajli_proracuna(const app::workspace& ws,
                                                    const proracun_zapis& p);

// What a new budget or a copy takes from its dialog.
struct novi_proracun {
  platform::date datum;
  std::string naziv;
  int godina = 0;
  std::string sprog, pozicija;  // empty: every programme, no activity
};

// Inserts a new budget and builds its line files. Nothing when the date is
// empty (nothing is stored). Returns its record number.
platform::result<std::optional<uint32_t>> dodaj_proracun(const app::workspace& ws,
                                                         const novi_proracun& n);

// Inserts a copy of budget `izvor` with a new code and copies the source's
// line files and their index files to the new code (a file that is not
// there is skipped and named in `napomena`). Nothing when the date is empty.
platform::result<std::optional<kopija_rezultat>> kopiraj_proracun(const app::workspace& ws,
                                                                  uint32_t izvor,
                                                                  const novi_proracun& n);

// Marks the budget deleted; its line files stay.
platform::status brisi_proracun(const app::workspace& ws, uint32_t recno);

// When `proracun` holds no live budget, appends one: a new code, the year
// after the working year, dated `danas`. Whether it appended.
platform::result<bool> prvi_proracun(const app::workspace& ws, platform::date danas);

// "kopija " + the trimmed name, the name a copy is proposed.
std::string ime_kopije_proracuna(std::string_view naziv);
// The working year `korgodina` as a number; 0 when it is none.
int radna_godina(const app::workspace& ws);

// A cell of the list typed in place: "datum", "godina", "naziv", "sprog",
// "pozicija", "nivopr", "nivora" (the levels as 1, 2, 3; 3, 4, 5 shown) or
// "selekt" ("T"/"F"); invalid_input with a Croatian message for a value that
// cannot be taken (nothing stored).
platform::status uredi_proracun(const app::workspace& ws, uint32_t recno, std::string_view polje,
                                std::string_view tekst);

// The line "promjena naziva <staro> *-* <novo>" of a renamed budget for the
// activity log; nothing when the trimmed names agree.
std::optional<std::string> promjena_naziva(std::string_view staro, std::string_view novo);

}  // namespace plan
