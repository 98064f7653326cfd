// "nadodaj blagajnu": the cash desk's documents of a period taken into the
// open voucher.
//
// First the marks of the period are brought up to date: a document of the
// period is marked (`knjizeno`) while some posting of the ledger, in any
// voucher, carries its code in `codebl`, and unmarked when none does (in
// network mode the shared postings count too, so a document another
// workstation posted is not taken twice). Then every unmarked dated
// document of the period is taken, day by day: the pay-ins, then the
// pay-outs, each by number. Each line with an amount gives a debit posting
// on its debit account and a credit posting on its credit account
// ("BL.upl.15", the document's partner and note, its code in `codebl`);
// only then is the document marked, with the voucher's code in `codedok`,
// so a document whose postings failed is taken again next time. Each day
// ends with its cash postings on the cash desk's account: one per day that
// balances the day's document postings and carries the last document's
// code, or, with `korprometjedpoz`, one per unit and position over all of
// the voucher's postings of that day. Order keys run on from the voucher's
// highest + 1; the line number stays empty. Every posting goes through the
// ledger's write path ("Greška 8." when the shared table is missing in
// network mode). At the end the voucher's lines with nothing on either
// side go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace ledger {

struct nadodaj_blagajnu {
  int blagajna = 1;  // 1: `korputbl`, `korracblagajna`; 2: `korputbl1`, `korracblagajna1`
  std::string codedok;
  int64_t brojtem = 0;
  std::string imetem;
  bool lokot = false;
  platform::date od, do_;  // the period, both days included
};

struct ishod_blagajne {
  size_t dokumenata = 0, stavki = 0;
  // What the mirror had to say ("Greška 8.") and what the user should
  // know (a folder without the cash desk's tables).
  std::vector<std::string> poruke;
};

// A locked voucher is refused (locked, "Temeljnica je zaključana" /
// "Nalog je zaključan") and nothing is read or written. A folder without
// "kur.dbf" or "kir.dbf" writes nothing and says which is missing.
platform::result<ishod_blagajne> nadodajbl(app::workspace& ws, const nadodaj_blagajnu& u);

}  // namespace ledger
