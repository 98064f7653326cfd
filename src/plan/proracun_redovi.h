// What the budget line grids do to the rows of an open budget line file:
// the rows of the grid's row length, typed ticks, accounts and amounts, new
// rows, deletions (the record's mark), the three totals and the accounts
// the pickers offer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "plan/proracun.h"

namespace plan {

// The ticks of a side: 7 for revenue, 12 for expenses.
inline int broj_kvacica(vrsta v) { return v == vrsta::prihodi ? 7 : 12; }
// "L01" ... "L12".
std::string kvacica(int k);

// The row length of the grid of side `v` of budget `p`: the expense grid
// shows the three-character rows of a budget without an activity and the
// four-character rows of one with an activity; the revenue grid the line
// files' row length (duljina_reda). The fill from postings writes its sums
// at this length, so that the grid shows every figure it filled.
size_t duljina_mreze(const app::workspace& ws, const proracun_zapis& p, vrsta v);

// The rows a grid of row length `duljina` shows: the undeleted rows whose
// trimmed account has that many characters, by account.
platform::result<std::vector<uint32_t>> redovi_duljine(platform::dbf::table& t, size_t duljina);

// The amount columns: the budget year, the year after, the second year after.
inline constexpr std::array<const char*, 3> stupci_iznosa = {"iznos", "iz02", "iz03"};

// Writes an amount: `iznos` with two decimals, `iz02`/`iz03` rounded to
// whole units. invalid_input for an amount the column cannot hold.
platform::status upisi_iznos_proracuna(platform::dbf::table& t, uint32_t recno,
                                       std::string_view stupac, const platform::decimal& d);
platform::status upisi_kvacicu(platform::dbf::table& t, uint32_t recno, int k, bool da);
// Writes the row's account; duplicate_key (the row unchanged) when another
// undeleted row holds it.
platform::status upisi_racun_proracuna(platform::dbf::table& t, uint32_t recno,
                                       std::string_view racun);
// Appends a row of only that account (no name, no key, ticks false, amounts
// zero); duplicate_key (nothing added) when a row holds it.
platform::result<uint32_t> novi_red_proracuna(platform::dbf::table& t, std::string_view racun);

// The sums of `iznos`, `iz02` and `iz03` over the rows given.
platform::result<std::array<platform::decimal, 3>> zbrojevi_proracuna(
    platform::dbf::table& t, const std::vector<uint32_t>& redovi);

inline constexpr const char* pitanje_bez_iznosa = "Zaista želite poništiti sve račune bez iznosa?";
// Deletes, of the rows given, those without an amount and without a tick;
// how many.
platform::result<size_t> brisi_bez_iznosa(platform::dbf::table& t,
                                          const std::vector<uint32_t>& redovi);

// One account a picker offers.
struct ponuda {
  std::string racun, imerac;
};
// The chart's accounts of the side whose number, without blanks, has
// `od` to `do_` characters, by account.
std::vector<ponuda> racuni_za_izbor(const std::vector<konto>& kontni_plan, vrsta v, size_t od,
                                    size_t do_);
// The lengths "izbor" offers by `korminnivo`: 4 to 8 (1), 5 to 8 (2), and
// every length when there is no minimum (3).
std::pair<size_t, size_t> duljine_izbora(int korminnivo);

}  // namespace plan
