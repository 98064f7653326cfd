// The partners printed ("komitenti.html") and searched.
//
// The list holds every partner's contact data, balance and contract and
// order totals: for all partners, for those with a balance, or for the
// partner codes the postings hold. It is an HTML page in the common report
// frame, written into the program folder; the window hands it to the
// viewer (`app::hitivanka` with `korpr_kkom`).
//
// The search looks for partners whose code and name contain the typed
// parts, compared in capitals; its result list also offers a type-ahead
// search over the whole register.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"

namespace registers::kom {

// The options of the print dialog `kkom` and what the list depends on.
struct ispis_opcije {
  int korcrte = 2;     // table rules, 1 to 5
  int korkomsamo = 1;  // 1 "svi", 2 "samo koji imaju saldo", 3 "samo koji imaju promet"
  int korporkom = 1;   // 1 by code, 2 by name
  int kork3 = 2;       // the class choice of the balance column
};

// The options as the settings hold them.
ispis_opcije opcije_ispisa(const app::workspace& ws);

// The file name of the list.
inline constexpr const char* ime_ispisa = "komitenti.html";

// `ispis`: writes the list into the program folder, replacing the previous
// one only when the whole page is written, and puts its name into
// `korexcel`. Returns the page's full path. The rows, by `korkomsamo`:
// - 1: every live partner, by code or by name (`korporkom`);
// - 2: those of them whose balance is not 0;
// - 3: the distinct partner codes of the non-deleted postings (any account,
//   any date) in the order of their numeric value; a code that no partner
//   holds still gets its row, with the code, its balance and its totals and
//   empty partner data, so that the totals row adds up what the rows show.
// Errors: the folder cannot be written, a table cannot be read (the
// previous list then stays).
platform::result<std::string> ispis(app::workspace& ws, const ispis_opcije& o);

// A row of the search's hits or of the result picker `trazi2kom`.
struct pogodak {
  std::string tekst;  // what the list shows
  std::string skom;   // the partner's code; empty for "nema pronađenih"
};

// `trazi1`: trims both terms and puts them in capitals (they stay so for the
// next search of any register), then returns the live partners whose code
// contains `trazi01` and whose name contains `trazi02`, an empty term asking
// nothing; with both terms empty, none. With `korporkom` 1 a row shows the
// code (padded to 10), a blank and the name, sorted by the name in
// Croatian letter order; with 2 it shows the name alone when only a code
// term was given, else the name padded to 80 directly followed by the code,
// sorted by the numeric value of the code.
platform::result<std::vector<pogodak>> trazi1(const app::workspace& ws, std::string& trazi01,
                                              std::string& trazi02, int korporkom);

// The rows of the result picker after its type-ahead box "PRONAĐI:" changed
// to `prenos3`: every live partner when the trimmed text is empty, else
// those whose name contains it as typed (letter case counts), each showing
// its name, sorted in Croatian letter order; the single row "nema
// pronađenih" with an empty code when none matches. `odabran` is the first
// row whose name or code equals the text, else 0.
struct izbor {
  std::vector<pogodak> redovi;
  size_t odabran = 0;
};
platform::result<izbor> pronadji(const app::workspace& ws, std::string_view prenos3);

// The row the result picker preselects when it opens: the first whose text
// equals `komitent` (the working name), else 0.
size_t pocetni_red(const std::vector<pogodak>& redovi, std::string_view komitent);

}  // namespace registers::kom
