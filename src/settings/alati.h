// The small tools of the page "alati" and of the tools window: reviews of
// the postings (dated outside a year, or of a given amount) for the postings
// window `promet11`, and the check that the documents of cash box 1 reached
// the ledger.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace settings {

// What a review hands to `promet11`: its heading and the postings, in
// stored order (the window puts them in its own order).
struct pregled_prometa {
  std::string imedok;
  std::vector<uint32_t> stavke;
};

// The year the tools propose: the previous one while `today` is in January.
int predlozena_godina(const platform::date& today);

// The live postings whose date's year is not `gg` (undated ones too),
// headed "godina datuma NIJE " and the year.
platform::result<pregled_prometa> pregled_godine(const app::workspace& ws, int gg);

enum class strana_iznosa { duguje, potrazuje, oba };
// The live postings whose debit, credit, or either equals `iznos` exactly,
// headed "duguje= ", "potražuje= " or "duguje ILI potražuje= " and the
// amount with two decimals right-aligned in 15 characters.
platform::result<pregled_prometa> pregled_iznosa(const app::workspace& ws,
                                                 const platform::decimal& iznos,
                                                 strana_iznosa strana);

// The cash-box check. Cash box 1's receipts ("kur.dbf") and payments
// ("kir.dbf") in `korputbl`, each posted one (`knjizeno`) in the order of
// its number: every line with an amount and an account longer than four
// characters must have a posting with the document's code in `codebl`,
// the line's unit and account and that amount on that side. All eight lines
// of a document are looked at. The postings are read once.
struct provjera_blagajne {
  std::string stranica;              // "greske.html" in the working folder
  std::vector<std::string> greske;   // the items of its list, in order
  size_t dokumenata = 0;             // posted documents looked at
};
// `napredak` hears "Provjeravam uplatnicu " / "Provjeravam isplatnicu " and
// the number of each document. not_found naming the folder and file when a
// table of the cash box is missing (no page is written then); the errors of
// reading the tables or writing the page.
platform::result<provjera_blagajne> provjeri_blagajnu(
    app::workspace& ws, const std::function<void(const std::string&)>& napredak = {});

}  // namespace settings
