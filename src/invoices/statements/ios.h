// The suppliers' open balances at a cut-off date for the statements of
// open items ("IOS" of the book window): the supplier table `iis` that the
// statements window shows, ticked where a statement is due.
//
// Every supplier code that a live posting on an account beginning "2"
// carries and the partner register holds gets a row, in the order of the
// code's numeric value. Its balance, up to the cut-off date `kordatdo`, is
// what its statement letter shows: the open items of the one engine on its
// class-2 accounts (salda_izvoda.h), credits less debits. A row is ticked
// when its balance reaches the minimum `koropominiz`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// One row of `iis`.
struct iis_redak {
  std::string ime;       // the code, a blank and the register's `komitent`
  std::string skom;      // the code
  int64_t vrijednost{};  // the numeric value of the code
  platform::decimal iznos;
  bool dali = false;  // the supplier gets a statement
};

struct iis_dobavljaca {
  std::vector<iis_redak> redovi;
  size_t tekuci = 0;  // the current row: the first ticked, else the first
};

// What the balances are made of.
struct uvjeti_ios {
  platform::date kordatdo;  // the cut-off; empty is 31.12.9999
  platform::decimal koropominiz;
};

// The rows from one pass over the postings and one engine run. Errors of
// the tables and the engine as they come; a damaged amount names its
// posting.
platform::result<iis_dobavljaca> salda_dobavljaca(app::workspace& ws, const uvjeti_ios& u);

// The button "IOS": an empty cut-off date becomes 31.12.9999 and stays so
// in `kordatdo`; the rows by the settings, and the activity-log line
// "KUR.IOS".
platform::result<iis_dobavljaca> pripremi_ios(app::workspace& ws);

}  // namespace invoices
