// The turnover list of the marked partners ("stanje / promet", window
// `k1gax`): for every partner whose fax text holds the mark "GAX" (capital
// letters, anywhere in the text), its balance on the customers' account
// `korkontokupci` before the period, what was invoiced (debit) and paid
// (credit) within it, and the balance at its end, with totals, as one page
// "gax.html" in the program folder.
//
// Only the customers' account itself counts, trailing blanks aside: its
// sub-accounts do not. Every voucher counts. A posting without an account
// counts nowhere. The partners come in the order of the partners window
// (`korporkom`: 1 by code, 2 by name).
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger::k1gax {

inline constexpr const char* ime_ispisa = "gax.html";

struct redak {
  std::string skom, komitent;  // the code and the partner's name as stored
  platform::decimal pocetno;   // debit minus credit before the period
  platform::decimal fakturirano, placeno;
  platform::decimal stanje() const { return pocetno + fakturirano - placeno; }
};

struct stanje {
  std::vector<redak> redovi;
  platform::decimal pocetno, fakturirano, placeno;
  // The marked partners' postings on the account without a date: in no
  // period, so in no row; the page says how many it left out.
  zbroj bez_datuma;
  platform::decimal ukupno() const { return pocetno + fakturirano - placeno; }
};

// The rows for the period `datod` to `datdo` (both included; an empty end
// is open). Postings dated on `datod` are in the period, not before it.
// Errors: a table not open, a read error, an amount that is not a number.
platform::result<stanje> izracunaj(const app::workspace& ws, platform::date datod,
                                   platform::date datdo);

// "piši": works the list out for the report period and writes "gax.html";
// sets `korexcel` and returns the path, which the window opens with
// `korpr_vst1`.
platform::result<std::string> pisi(app::workspace& ws);

}  // namespace ledger::k1gax
