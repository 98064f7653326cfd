// The suppliers' open balances at a cut-off date for the statements of
// open items ("IOS" of the book window): the supplier table `iis` that the
// statements window shows, ticked where a statement is due.
//
// Every supplier code that a live posting on an account beginning "2"
// carries and the partner register holds gets a row, in the order of the
// code's numeric value. Its balance, up to the cut-off date `kordatdo`, is
// the sum of:
// - the invoices of the book shown that were posted by then (the date of
//   the first credit on a "2" account that names the invoice): with
//   `korsaldokur` 1 each invoice ticked neither paid nor advance less what
//   paid it up to the cut-off (the one rule of data/placa_racun.h: debits on
//   supplier accounts 21 to 28 that name it by number and book); with 2
//   each invoice's gross less `placeno`;
// - the supplier's postings on "2" accounts that name no invoice: credits
//   less debits up to the cut-off;
// - the supplier's postings on "2" accounts linked to an invoice of last
//   year (data/veza_racuna.h): credits less debits up to the cut-off.
// A row is ticked when its balance reaches the minimum `koropominiz`.
//
// An invoice that no posting names has never been posted and adds nothing,
// nor does one numbered 0, which no posting can name.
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
  int64_t knjiga = 1;       // the book shown
  platform::date kordatdo;  // the cut-off; empty is 31.12.9999
  platform::decimal koropominiz;
  int64_t korsaldokur = 2;
  int korgodina = 2019;
};

// The rows from one pass over the postings and one over the book. Errors
// of the tables as they come; a damaged amount names its posting.
platform::result<iis_dobavljaca> salda_dobavljaca(const app::workspace& ws, const uvjeti_ios& u);

// The button "IOS": an empty cut-off date becomes 31.12.9999 and stays so
// in `kordatdo`; the rows by the settings of the book shown, and the
// activity-log line "KUR.IOS".
platform::result<iis_dobavljaca> pripremi_ios(app::workspace& ws);

}  // namespace invoices
