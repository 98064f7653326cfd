// Partner cards ("kartice komitenata"): for every partner the user ticks,
// the postings on that partner within a period, one table per partner
// with a running balance from zero and totals, all in "komitenti.html";
// and the recapitulation, one balance line per ticked partner, in
// "komitenti_rekap.html". Both files go into the program folder and are
// replaced whole each time.
//
// With "samo otvorene stavke" (`korkomikartsamootv`) the cards show only
// the items the open-items engine (otv.h) leaves open up to the period's
// last day, each card then a statement with the firm's letterhead, place,
// date and signature lines. The recapitulation always sums the postings.
//
// The class choice `kork3` takes postings by the first character of the
// account: 1 classes 1 and 2, 2 class 2, 3 class 1, 4 every class, 5 class
// 6. A posting without a date lies in no period; a partner code the
// partner register lacks is never listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace ledger::karticedobavljaca {

inline constexpr const char* ime_kartica = "komitenti.html";
inline constexpr const char* ime_rekapitulacije = "komitenti_rekap.html";

// Whether an account is of the classes `kork3` takes (other values: class
// 2, the setting's default).
bool u_klasama(int kork3, std::string_view racun);

// One row of the partner list.
struct redak {
  bool dali = true;
  std::string ime;  // the code in ten characters, then the name
  std::string skom, naziv;
};

struct popis {
  std::vector<redak> redovi;  // in the order the list shows
  platform::date od, do_;     // the period, both days included
  int kork3 = 2;
  bool samo_otvorene = false;
  // The engine's work table the cards read with `samo_otvorene`.
  std::shared_ptr<platform::dbf::table> radna;
};

// "dalje": the partners of the source (the postings, or with
// `korkomikartsamootv` the open items of an engine run over all partners
// up to `korkomidatdo`, which `kordatdo` then keeps) that have a row in the
// period and classes, all ticked, in the order of `korpork3`. Errors: the
// tables, the engine.
platform::result<popis> dalje(app::workspace& ws);

// The orders of "REDOSLIJED PO:": 1 the code as text (Croatian letters), 2
// its numeric value, 3 the name (other values: 1).
void poredaj(popis& p, int korpork3);

// "piši": the cards of the ticked rows in the list's order, a page break
// between two of them with `korkominovastranica`; sets `korexcel` and
// returns the path. Errors: the file, the tables.
platform::result<std::string> pisi(app::workspace& ws, const popis& p);

// "rekapitulacija": one balance line per ticked row, debit less credit of
// its postings in the period and classes, and their sum.
platform::result<std::string> rekapitulacija(app::workspace& ws, const popis& p);

}  // namespace ledger::karticedobavljaca
