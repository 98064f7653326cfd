// A journal voucher from the cash-box program's unposted documents.
//
// The cash-box program keeps its receipts ("kur.dbf") and payments
// ("kir.dbf") in a folder of its own (`korputbl` for cash box 1,
// `korputbl1` for cash box 2). Every unposted document (`knjizeno` false)
// of the chosen days goes into one voucher: each line with an amount gives
// a debit posting on its debit account and a credit posting on its credit
// account, and each day ends with a posting on the cash account that
// balances it (the day's credits as its debit, the day's debits as its
// credit). With `korprometjedpoz` cash box 1 splits that posting by unit
// and position, each balancing only the day's own document postings of
// its pair.
//
// Everything is worked out before anything is written: a missing table of
// the cash box or an empty cash account setting writes nothing and says
// which. A document is marked (`knjizeno`, `codedok`, nothing else, each
// under its record lock) only once its postings are written, so a failed
// write leaves it for the next run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/izrada.h"
#include "ledger/novi.h"
#include "ledger/tem.h"
#include "platform/status.h"

namespace invoices {

// The documents of one day, in the order they are posted, and the rows of
// the voucher.
struct dokument_blagajne {
  bool uplata = true;  // a receipt ("upl."); false: a payment ("isp.")
  uint32_t recno = 0;
  std::string kljuc;   // `codekur` / `codekir`
  size_t prvi = 0, kraj = 0;  // its rows, [prvi, kraj)
};
struct izrada_blagajne {
  std::vector<ledger::redak_izrade> retci;
  // Each document once; the rows after the last document's `kraj` up to
  // the next document's `prvi` are the cash postings of its day.
  std::vector<dokument_blagajne> dokumenti;
  std::string kur, kir;  // the paths of the two tables
};

// The proposal of `noviizbl` / `noviizbl1`: the description "blagajna"
// (the number and date come from the new-voucher action).
void noviizbl(ledger::nova_temeljnica& m);

// The description the dialog rebuilds when a period field is left:
// "blagajna 01.03.2019 - 31.03.2019".
std::string opis_blagajne(platform::date od, platform::date doo);

// The rows of cash box `blagajna` (1 or 2): not_found naming the missing
// table, invalid_input naming an empty cash account setting or a table
// without the fields used. With `korsveneproknj` off only days from
// `ws.period.datod` to `ws.period.datdo`.
platform::result<izrada_blagajne> retci_blagajne(app::workspace& ws, int blagajna);

// OK of "nova blagajna": nothing with a zero number; cash box 2 refuses a
// number the voucher list shows ("Broj već postoji."). Otherwise works out
// the rows, writes the header, and, when there is anything to post, logs
// "nova temeljnica blagajne", writes each document's postings and marks
// it, and each day's cash postings. Returns the header when it holds
// postings (the list opens it); nothing when the voucher stays empty.
// `poruke` gets what the mirrors have to say.
platform::result<std::optional<ledger::tem>> oknovitembl(app::workspace& ws,
                                                         ledger::nova_temeljnica& m, int blagajna,
                                                         std::vector<std::string>& poruke);

}  // namespace invoices
