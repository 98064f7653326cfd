// The line files of a financial plan: "pr" + code (revenue) and "ra" + code
// (expense) in the data folder, one row per account prefix with the amount
// planned from each of the twelve funding sources.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace plan {

enum class vrsta { prihodi, rashodi };

// The amount columns of funding sources 1 to 12, in order.
inline constexpr std::array<const char*, 12> izvori = {"m", "z", "g",   "v",   "s",   "d",
                                                       "e", "f", "g09", "h10", "i11", "j12"};

// Whether a plan code can name files: letters, digits and the underscore of
// the generated codes, nothing else (no path separators, dots or blanks).
bool sifra_za_datoteku(std::string_view code);

// The file name of a line file without its extension ("pr_0ab12cd3").
std::string ime_datoteke(vrsta v, std::string_view code);
// Its path in the data folder; invalid_input when the code cannot name a
// file.
platform::result<std::string> putanja(const app::workspace& ws, vrsta v, std::string_view code);

// The question of "briši" on a row of the budget grids and of the
// execution report: "Zaista želite poništiti <name> ?", the row named as the
// grid's "naziv" shows it, by the chart's name of its account, or by the
// name stored with the row when the chart has none. A row whose account was
// changed, or that "novi red" added with its account alone, is so named by
// what the user sees, not by a stale or empty stored name.
std::string pitanje_brisanja_reda(const app::workspace& ws, const platform::dbf::record_view& r);

// One account of the chart as the line files are built from it.
struct konto {
  std::string racun;
  std::string imerac;
  std::string pozicija;
};

// A row built from the chart.
struct red {
  std::string racun;
  std::string imerac;
  bool operator==(const red&) const = default;
};

// Whether an account belongs to the revenue or the expense rows.
bool pripada(vrsta v, std::string_view racun);

// The rows of a new line file of a plan of `razina` and `pozicija` (empty:
// every position): every distinct first-`razina`-characters prefix of the
// accounts of the kind whose number is at least that long and whose default
// position is the plan's, in account order, each named after the account
// whose number equals the prefix (blank when there is none).
std::vector<red> redovi_iz_kontnog_plana(const std::vector<konto>& kontni_plan, vrsta v, int razina,
                                         std::string_view pozicija);

// The live accounts of the chart `kpl`.
platform::result<std::vector<konto>> kontni_plan(const app::workspace& ws);

// The two line files of one plan, each open on its own.
struct otvoreni_plan {
  std::shared_ptr<platform::dbf::table> prihodi, rashodi;
  // What the user should hear of though the files opened (a file another
  // program held, so that its columns could not be brought up to date).
  std::vector<std::string> napomene;

  const std::shared_ptr<platform::dbf::table>& datoteka(vrsta v) const {
    return v == vrsta::prihodi ? prihodi : rashodi;
  }
};

// Opens a plan's line files: builds the missing ones from the chart, adds
// the source columns an older file lacks, deletes the revenue rows without
// an account, and opens both shared, ordered by `racun`.
platform::result<otvoreni_plan> fajli(const app::workspace& ws, std::string_view code,
                                      std::string_view pozicija, int razina);

// Opens one line file of plan or budget `code` with the catalogue layout
// `layout`: a missing file is built with the rows `redovi` gives (amounts
// zero, ticks false, a new row key each), an older file gets the columns it
// lacks (zero, false), and on the revenue side the rows without an account
// are deleted. The file is left open shared in `out`; a file another
// program holds opens as it is, with a note in `napomene`.
platform::status otvori_datoteku(const app::workspace& ws, vrsta v, std::string_view code,
                                 std::string_view layout,
                                 const std::function<std::vector<red>()>& redovi,
                                 std::shared_ptr<platform::dbf::table>& out,
                                 std::vector<std::string>& napomene);

// The amount of source k (1..12) of a row; zero when the file lacks the
// column.
platform::decimal iznos(const platform::dbf::record_view& r, int k);
platform::decimal iznos(const platform::dbf::record& r, int k);
// The sum of a row's twelve amounts.
platform::decimal ukupno(const platform::dbf::record& r);

}  // namespace plan
