// The prints of budgets, each an HTML page in the working folder whose name
// goes into `korexcel` for the viewer:
// - "proracun.html" of the ticked budgets: the general part (the revenue
//   and expense tables of the budgets without a programme or activity) and
//   "POSEBAN DIO" (an expense table per budget of a programme or activity);
// - "proracun_prihodi.html" and "proracun_rashodi.html" of one open budget's
//   line file, its first year;
// - "projekcija_prihodi.html" and "projekcija_rashodi.html" of one open
//   budget, its three years summed on the one- to three-character prefixes;
// - "projekcija_posebni_dio.html", the same projection of the expense files
//   of the ticked budgets, one table each;
// - the realisation, "proracun.html" again: each row's plan against the
//   postings of its account, the budget's activity alone for the budgets
//   of an activity.
//
// A row stands for the rows under it: its amounts and funding-source ticks
// are those of every row of the file whose account begins with its own.
// Rows without an account are never printed and stay in the file; nothing
// but the page is written. Each print opens the budgets' line files through
// handles of its own, so a grid open on a budget keeps its files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "plan/promet_proracuna.h"
#include "plan/proracun.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace plan {

inline constexpr const char* ime_proracuna = "proracun.html";
inline constexpr const char* ime_posebnog_dijela = "projekcija_posebni_dio.html";
// "proracun_prihodi.html" / "proracun_rashodi.html".
const char* ime_ispisa_stavki(vrsta v);
// "projekcija_prihodi.html" / "projekcija_rashodi.html".
const char* ime_projekcije(vrsta v);

// A row of a budget line file as the prints read it.
struct linija_proracuna {
  std::string racun;  // trimmed
  std::array<bool, 12> izvori{};
  platform::decimal iznos, iz02, iz03;
  bool pobrisan = false;
};

// The undeleted rows of a line file in account order, those without an
// account included.
platform::result<std::vector<linija_proracuna>> linije_proracuna(platform::dbf::table& t);

// The totals of a row: every row of `linije` (in account order) whose
// account begins with `racun`, the row itself included.
struct zbroj_retka {
  std::array<bool, 12> izvori{};
  platform::decimal iznos, iz02, iz03;
  platform::decimal iznos_cijeli;  // `iznos` rounded to whole units row by row
};
zbroj_retka zbroj_pod(const std::vector<linija_proracuna>& linije, std::string_view racun);

// The prefixes a projection prints: the distinct first one, two and three
// characters of the accounts of rows not removed (`pobrisan`), each only
// at its full length, as text in order (3, 31, 311, 312, 32 ...).
std::vector<std::string> prefiksi_projekcije(const std::vector<linija_proracuna>& linije);

// The ticked budgets in the list's order.
platform::result<std::vector<proracun_zapis>> oznaceni_proracuni(const app::workspace& ws);

// A written page, and the steps that failed on the way (a budget whose
// line files could not be opened), each to be reported; the print went on.
struct ispis {
  std::string ime;
  std::vector<platform::status> greske;
  std::vector<std::string> napomene;
};

// "ispiši proračun" of the list over `proracuni` (the ticked ones, in the
// list's order). `created` stands in the page's head for the clock's time
// when given. Errors: the page not written (the previous page stays).
platform::result<ispis> ispisi_proracun(app::workspace& ws,
                                        const std::vector<proracun_zapis>& proracuni,
                                        std::optional<platform::date_time> created = {});

// "piši" of a grid's print window: the rows of side `v` of the open budget
// with a first-year total.
platform::result<ispis> ispisi_stavke_proracuna(app::workspace& ws, const otvoreni_proracun& o,
                                                vrsta v,
                                                std::optional<platform::date_time> created = {});

// "piši" of a grid's projection window.
platform::result<ispis> ispisi_projekciju(app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                                          std::optional<platform::date_time> created = {});

// "ispiši posebni dio - projekcija" of the list.
platform::result<ispis> ispisi_posebni_dio(app::workspace& ws,
                                           const std::vector<proracun_zapis>& proracuni,
                                           std::optional<platform::date_time> created = {});

// "ispiši realizaciju" of the list and "izvještaj o izvršenju" of the
// expense grid. The plan of a row is its `iznos`, of an expense row of a
// school or home (`korucstob` 1 or 2) its current plan `iz03`; the
// realisation the absolute debit minus credit of its accounts' postings in
// `promet`, the closing vouchers left out, and of a budget of an activity
// that activity's alone. `promet` read once when `sums` is not given.
platform::result<ispis> ispisi_realizaciju(app::workspace& ws,
                                           const std::vector<proracun_zapis>& proracuni,
                                           std::optional<platform::date_time> created = {},
                                           const promet_po_racunima* sums = nullptr);

}  // namespace plan
