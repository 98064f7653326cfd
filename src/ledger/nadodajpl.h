// The two payroll takeovers into the open voucher, over the payroll tables
// a preparation opened (ledger/place.h).
//
// "umetni obračun" (`nadodajpl2`) posts the accrual of a calculation: each
// employer contribution as cost and liability, the employee's pension
// contributions, income tax and surtax as liabilities, the gross pay as
// cost (paying source 9: the two pension contributions) and the net pay
// (less what is withheld, `krizniiz`) as liability with its
// counter-posting, unless the liability account is the payroll default
// `korkontoneto_p` or there is no counter account. "umetni isplatu"
// (`nadodajpl1`) posts the payment: the nine liabilities closed on the
// debit side, the payment credited per earning type's account (the full
// net pay, so the credits exceed the debits by `krizniiz`), and, with
// `korkontofik`, one memo line of the total on both sides.
//
// Each kind groups the pay lines by the account, unit and position their
// earning type gives, in ascending order of account; a group whose sum is
// zero writes nothing. Every posting carries the calculation's code in
// `sobr` and the kind in `isob`, the voucher's number in `naziv` and the
// row's text in `napomena`; it is dated the calculation's payment date, or
// the voucher's date when it has none. Order keys run on from the
// voucher's highest + 1. Every posting goes through the ledger's write path
// ("Greška 5." when the shared table is missing in network mode) and gets
// its line in the activity log (the gross pay none).
//
// Nothing is written when some group with an amount would have no account
// (the next start would delete such a posting and unbalance the voucher):
// the takeover names the earning type and the kind instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/place.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger {

struct umetanje_place {
  std::string codedok;
  int64_t brojtem = 0;
  platform::date datumtem;
  bool lokot = false;
  // The partner of the grid's current posting (the gross pay on a class-2
  // account carries it).
  std::string skom_tekuceg;
  // The row chosen; empty when the list is.
  obracun_placa red;
};

struct ishod_place {
  size_t stavki = 0;
  // What the mirror had to say ("Greška 5.") and what the user should know
  // (a payroll folder without its settings file).
  std::vector<std::string> poruke;
};

// "umetni obračun". A locked voucher is refused (locked). At the end the
// voucher's lines with nothing on either side go (a voucher left without
// lines keeps one blank line).
platform::result<ishod_place> nadodajpl2(app::workspace& ws, priprema_placa& p,
                                         const umetanje_place& u);
// "umetni isplatu". A locked voucher is refused (locked). A voucher left
// without lines gets one blank line.
platform::result<ishod_place> nadodajpl1(app::workspace& ws, priprema_placa& p,
                                         const umetanje_place& u);

}  // namespace ledger
