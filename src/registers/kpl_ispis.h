// The chart of accounts printed ("racunski_plan.html") and searched.
//
// The list holds the accounts of one class or of all, in number order,
// optionally only those with a balance and then with each account's debit,
// credit, balance and count of postings in the report period, and their
// totals. It is an HTML page in the common report frame, written into the
// program folder; the window hands it to the viewer (`app::hitivanka` with
// `korpr_kkpl`).
//
// The search looks for accounts whose number and name contain the typed
// parts, compared in capitals.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace registers::kpl {

// The options of the print dialog `kkpl`.
struct ispis_opcije {
  int korcrte = 2;              // table rules, 1 to 5
  int korispklase = 11;         // 1 to 10: the classes 0 to 9; 11 (or anything else): all
  bool korkplpromet = false;    // "samo koji imaju promet", with the period's turnover
  platform::date datod, datdo;  // the report period; an empty end is open
  // Whether the overall balances are computed (see `salda_iskljucena`).
  // When they are not, no account can be told to have a zero balance, so
  // every account is printed; no made-up balance is ever printed or summed.
  bool salda = true;
};

// The options as the settings and the report period hold them.
ispis_opcije opcije_ispisa(const app::workspace& ws);

// The file name of the list.
inline constexpr const char* ime_ispisa = "racunski_plan.html";

// `ispis`: writes the list into the program folder, replacing the previous
// one only when the whole page is written, and puts its name into
// `korexcel`. Returns the page's full path. Errors: the folder cannot be
// written, a table cannot be read (the previous list then stays).
platform::result<std::string> ispis(app::workspace& ws, const ispis_opcije& o);

// A hit of the search, as the result list `trazi2` shows it.
struct pogodak {
  std::string tekst;  // the number padded to 10 characters, directly followed by the name
  std::string racun;  // the number, to move the chart to
};

// `trazi1`: trims both terms and puts them in capitals (they stay so for
// the next search of any register), then returns the non-deleted accounts
// in number order whose number contains `trazi01` and whose name contains
// `trazi02`, an empty term asking nothing; with both terms empty, none.
// One hit: the window moves the chart to it; more: it opens `trazi2`.
platform::result<std::vector<pogodak>> trazi1(const app::workspace& ws, std::string& trazi01,
                                              std::string& trazi02);

}  // namespace registers::kpl
