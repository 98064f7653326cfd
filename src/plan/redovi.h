// What the line grids do to the rows of an open plan line file: the live
// rows in account order, typed amounts and accounts, removals (a mark in
// `pobrisan`, the record stays), the column totals and the new account.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "plan/stavke.h"

namespace plan {

// The rows whose `pobrisan` is false, by account.
platform::result<std::vector<uint32_t>> zivi_redovi(platform::dbf::table& t);

// Writes the amount of source k (1..12) of row `recno`.
platform::status upisi_iznos(platform::dbf::table& t, uint32_t recno, int k,
                             const platform::decimal& d);
// Writes the row's account; its name and key stay.
platform::status upisi_racun(platform::dbf::table& t, uint32_t recno, std::string_view racun);
// Appends an empty row and returns its number.
platform::result<uint32_t> novi_red(platform::dbf::table& t);

// "Zaista želite poništiti <imerac> ?" of a row.
std::string pitanje_brisanja_reda(platform::dbf::table& t, uint32_t recno);
platform::status brisi_red(platform::dbf::table& t, uint32_t recno);
inline constexpr const char* pitanje_bez_prometa =
    "Zaista želite poništiti sve račune bez prometa?";
// Removes every live row whose twelve amounts add up to zero; how many.
platform::result<size_t> brisi_bez_prometa(platform::dbf::table& t);

// The twelve column sums over the live rows and, last, their total.
platform::result<std::array<platform::decimal, 13>> zbrojevi(platform::dbf::table& t);

// The new account line: the account added to the chart with a row for it,
// or a row of that number brought back.
enum class novi_racun_ishod {
  odbijen,    // empty: refused without a word
  predug,     // longer than 7 characters
  vracen,     // a row of that number (read as a number) is live again
  u_kontnom,  // the chart already holds it: nothing stored
  dodan,      // added to the chart and as a row
};
inline constexpr const char* predug_racun = "Račun mora biti duljine manje od 8 znamenki.";
inline constexpr const char* racun_postoji = "Račun već postoji.";
platform::result<novi_racun_ishod> novi_racun(const app::workspace& ws, platform::dbf::table& t,
                                              std::string_view racun, std::string_view naziv);

}  // namespace plan
