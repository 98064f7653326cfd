// The code change of an account: a new number for an account, carried into
// every table that holds the old one.
//
// Account numbers are copied, not referenced: a posting, an invoice line, a
// partner's posting template, an offer, a counter-posting row and a plan
// row each hold the number itself. A new number therefore rewrites, in every
// non-deleted record, each field that holds exactly the old number (see
// `mjesta_racuna`); numbers that only begin with it (1211 for 121) and
// records marked deleted keep theirs.
//
// All or nothing. Before the first write every table is checked: open,
// writable, every record to change locked by this program, the new number
// storable in every field, and no plan ending up with two rows for one
// account. Only then is anything written, the chart first (its unique order
// is the last word on a number another workstation took meanwhile). When a
// write fails half way, what was already changed is set back; when even that
// fails, the error lists for every table what holds the new number and what
// the old, so that nothing is left changed in silence.
//
// Postings and invoices are written through their mirrored tables, so that
// in network mode the shared tables of the data folder follow. The local
// copies are refreshed from the shared tables first: postings another
// workstation made on the old number since the last refresh change too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/mirror.h"
#include "platform/status.h"
#include "registers/code_change.h"

namespace registers::kpl {

// A table and the fields of it that hold account numbers; the alias "plan"
// stands for the plan and budget line files.
using mjesto = detail::mjesto;

// Every place the code change rewrites, in the order it writes them.
const std::vector<mjesto>& mjesta_racuna();

// The question before the change: "Zaista želite zamijeniti " + the old
// number + " sa " + the new one + "?", both trimmed.
std::string pitanje_zamjene(std::string_view stari, std::string_view novi);

// How many records of one table (an alias, or the file name of a plan's
// line file) got the new number.
using promjena_tablice = detail::promjena_tablice;

struct zamjena_racuna {
  // False when nothing was to change: the new number is empty or, trailing
  // blanks aside, the old one. The window then shows the old number again.
  bool promijenjeno = false;
  // Each table written, in the order written (the chart first), with the
  // number of records changed.
  std::vector<promjena_tablice> tablice;
  // Plan line files whose rows kept the old number because it still begins
  // other accounts' or postings' numbers (a plan row sums every account
  // that begins with it, so it must not follow one of them).
  std::vector<std::string> planovi;
  // Settings that still hold the old number (`korracziro`, `korkontokupci`,
  // ...); settings are the user's to change in the settings window.
  std::vector<std::string> postavke;
  // Messages for the user: the mirror's (network mode) and the notes on the
  // plans and settings above.
  std::vector<std::string> poruke;
};

// Gives the non-deleted account `stari` the number `novi` (blanks around it
// removed) and rewrites every reference (see the header). An account whose
// number was empty changes alone. The caller has asked `pitanje_zamjene`.
// Refusals, after which nothing has changed:
// - duplicate_key when a live account already has the new number;
// - not_found when no live account has the old number any longer;
// - invalid_input when a field cannot hold the new number, or a plan
//   already has a row with it;
// - locked when a record to change is locked by another workstation, or a
//   table is opened read-only; not_found when a table of the data set that
//   exists is not open.
// A failure of a write half way comes back with its kind and a message that
// says whether everything was set back or, table by table, what was done.
// No activity-log line is written.
platform::result<zamjena_racuna> promijeni_broj(app::workspace& ws, std::string_view stari,
                                                std::string_view novi);

}  // namespace registers::kpl
