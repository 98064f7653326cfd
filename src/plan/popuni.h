// The fills of a budget line file: the budget year from the postings of
// last year or of the working year, the sum of the year's activity budgets,
// the two projection years by percentages, and the initial or current plan
// of a school or home from a financial plan of the budget's activity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/open_set.h"
#include "app/workspace.h"
#include "plan/proracun.h"

namespace plan {

inline constexpr const char* pitanje_popune = "Želite li popuniti proračun?";
inline constexpr const char* pitanje_projekcije = "Želite li popuniti projekciju?";

// Source 1 or 2, at the grid's row length `duljina`: the accounts of the
// chart of the side whose number, without blanks, has 4 to 8 characters
// (`korminnivo` 1) or 5 to 8 (2) give the balances of their postings in
// `promet` (the closing vouchers "klase 3-8" and "zaključak" left out; with
// an activity, only its postings); each account's balance is added into
// the row of its first `duljina` characters (an account shorter than that
// into its own row). The absolute value of each sum goes into `iznos` of
// that row, zeroing `iz02` and `iz03`, and the rows below it (longer
// accounts beginning with it, which the grid does not show) are zeroed, so
// that the grid, the prints that add sub-accounts into their prefixes and
// the projection of the rows shown read the same figure. A missing row is
// added with a new key and the chart's name of its account (blank when the
// chart has none). Rows without postings keep what they hold; `korminnivo`
// 3 fills nothing. How many rows it filled.
platform::result<size_t> popuni_iz_prometa(const app::workspace& ws, platform::dbf::table& t,
                                           vrsta v, platform::dbf::table& promet,
                                           std::string_view aktivnost, int korminnivo,
                                           size_t duljina);

// Each fill below is one whole write (data/whole_write.h): after a crash or
// a refusal halfway the budget's file holds all of it or none of it.

// The fill window's "popuni" for source 1 (last year's postings from
// `korputlane`) or 2 (the working year's `promet`), at the row length of
// the side's grid (duljina_mreze). Source 1 without last
// year's postings fills nothing and fails with not_found naming the file.
platform::result<size_t> popuni_proracun(app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                                         int izvor);

// Source 3: every row of the side's file deleted, then the rows of the
// activity budgets of year `godina` (undeleted, not removed, with an
// account and some amount) summed in by account, in date order; a new
// account takes the name and ticks of the first budget that holds it.
// How many rows the file holds afterwards.
platform::result<size_t> zbroji_aktivnosti(const app::workspace& ws, platform::dbf::table& t,
                                           vrsta v, int godina);

// The projection year of an amount: `iznos` × percentage / 100 in whole
// units, halves away from zero.
platform::decimal projekcija(const platform::decimal& iznos, const platform::decimal& postotak);
// `iz02` and `iz03` of the rows given from their `iznos`.
platform::status popuni_projekciju(platform::dbf::table& t, const std::vector<uint32_t>& redovi,
                                   const platform::decimal& postotak1,
                                   const platform::decimal& postotak2);
// The same as one whole write of the data set's journal.
platform::status popuni_projekciju(data::open_set& tables, platform::dbf::table& t,
                                   const std::vector<uint32_t>& redovi,
                                   const platform::decimal& postotak1,
                                   const platform::decimal& postotak2);

// A financial plan offered to the fill from a plan.
struct plan_za_izbor {
  std::string tekst;  // date, a blank, the name
  std::string codefpl;
  platform::date datum;
};
// The plans whose position equals the budget's activity (no position for a
// budget without one), newest first.
platform::result<std::vector<plan_za_izbor>> planovi_aktivnosti(const app::workspace& ws,
                                                                std::string_view aktivnost);

// The plan's expense line file, held exclusively for the fill.
platform::result<std::shared_ptr<platform::dbf::table>> otvori_plan_za_punjenje(
    const app::workspace& ws, std::string_view codefpl);

// Fills `stupac` ("iz02" or "iz03") of the budget's expense file `t` from
// the plan's expense file: the plan's live rows (neither deleted nor
// removed) grouped by their first `nivopr` + 2 characters (rows without a
// character at position `nivopr` left out), each group's twelve amounts
// added and, when not zero, written in whole units into the first budget
// row beginning with the key, or into a new row of the key. How many rows
// it wrote.
platform::result<size_t> popuni_iz_plana(app::workspace& ws, platform::dbf::table& t,
                                         platform::dbf::table& plan_rashodi, int nivopr,
                                         std::string_view stupac);

}  // namespace plan
