// The execution report by activity: the table `ioi` ("ioi.dbf" in the
// working folder), one row per position and three-character expense account
// with its funding-source ticks and the initial (`iz02`) and current
// (`iz03`) plan of the working year; the row operations of its window, the
// fills from a financial plan, and the page "ioi.html" that sets each
// position's plans against last year's and this year's execution.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "plan/promet_proracuna.h"
#include "plan/proracun_redovi.h"
#include "plan/stavke.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace plan {

inline constexpr const char* ime_ioi = "ioi.html";
inline constexpr const char* pitanje_ioi_bez_iznosa =
    "Zaista želite poništiti sve račune bez iznosa?";

// Opens "ioi.dbf" of the working folder, shared.
platform::result<std::shared_ptr<platform::dbf::table>> otvori_ioi(const app::workspace& ws);

// The rows the window works on: undeleted, with an account of exactly three
// characters (trimmed), by position and then account.
platform::result<std::vector<uint32_t>> redovi_ioi(platform::dbf::table& t);

// The sums of `iz02` and `iz03` over the rows given.
platform::result<std::array<platform::decimal, 2>> zbrojevi_ioi(platform::dbf::table& t,
                                                               const std::vector<uint32_t>& redovi);

// The question of "briši" on a row (pitanje_brisanja_reda).
platform::result<std::string> pitanje_brisanja_ioi(const app::workspace& ws,
                                                   platform::dbf::table& t, uint32_t recno);

// The account (trimmed) of a row replaced; the rest stays.
platform::status upisi_racun_ioi(platform::dbf::table& t, uint32_t recno, std::string_view racun);
// The position of a row replaced.
platform::status upisi_poziciju_ioi(platform::dbf::table& t, uint32_t recno,
                                    std::string_view pozicija);
// A new row of that account alone: a new row code, no position, no tick, no
// amount. Its record number.
platform::result<uint32_t> novi_red_ioi(const app::workspace& ws, platform::dbf::table& t,
                                        std::string_view racun);
// Deletes, of the rows given, those whose `iznos` + `iz02` + `iz03` is zero
// and that have none of the twelve sources ticked; how many.
platform::result<size_t> brisi_ioi_bez_iznosa(platform::dbf::table& t,
                                              const std::vector<uint32_t>& redovi);

// The accounts the account picker offers: the chart's of exactly three
// characters of classes 3, 4 and 5 but 39, 49 and 59, by account.
std::vector<ponuda> racuni_za_ioi(const std::vector<konto>& kontni_plan);

// A plan the fills offer: every plan, newest first, as its date, " poz:",
// its position, a blank and its name.
struct plan_za_ioi {
  std::string tekst;
  std::string codefpl;
  std::string pozicija;  // trimmed
  platform::date datum;
};
platform::result<std::vector<plan_za_ioi>> planovi_za_ioi(const app::workspace& ws);

// Fills `stupac` ("iz02" or "iz03") from a plan's expense file: the plan's
// live rows with accounts of three or more characters grouped by their first
// three, the twelve amounts of each group added and, when not zero, written
// in whole units into the first row (position, then account) of that
// account and of position `pozicija` (the plan's own; blank reaches the rows
// without one), or into a new row of the account, its chart name and that
// position. How many rows it wrote.
platform::result<size_t> popuni_ioi(const app::workspace& ws, platform::dbf::table& t,
                                    platform::dbf::table& plan_rashodi, std::string_view pozicija,
                                    std::string_view stupac);

// What the report found and what the user should be told.
struct izvjestaj_ioi {
  std::string ime;
  std::vector<std::string> napomene;
};

// Writes "ioi.html" and puts its name into `korexcel`: every position of
// the table's undeleted rows (the empty one left out), its ticked sources,
// last year's execution (the postings of `korputlane`, none without them),
// the plans of its rows, this year's execution and the two indices. `ove`
// and `lani` when given stand for this year's and last year's postings.
platform::result<izvjestaj_ioi> pisi_ioi(app::workspace& ws, platform::dbf::table& t,
                                         std::optional<platform::date_time> created = {},
                                         const promet_po_racunima* ove = nullptr);

}  // namespace plan
