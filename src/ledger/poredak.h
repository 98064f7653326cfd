// The order in which the posting windows show a voucher's lines, one of
// twelve kept in `kortagpromet`, and the running balance that goes with
// each.
//
// Lines are put in order by the same keys as the table's index orders
// (erbe, konto, soje, skom, naziv, datum, ufaifa, ifaufa, duguje,
// potrazuje, pozicija; 12 the record order), with equal keys in record
// order, and the balances of all lines come from one pass over the sorted
// lines:
// - orders 1, 6, 9, 10 and 12: debit minus credit of the lines whose key
//   is not above the line's own (lines of equal key share one balance, also
//   those shown below it);
// - orders 2, 3, 4, 5, 7, 8 and 11: debit minus credit of the lines with
//   the same account, unit, partner, document, invoice or position.
// Order 0 is the record order without balances.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/promet.h"

namespace ledger {

// The twelve texts of the order list, in order (value 1 is the first).
const std::vector<std::string>& arporedak();

struct redak {
  promet stavka;
  platform::decimal saldo;  // running balance (zero under order 0)
  std::string natpis;       // its caption ("saldo konta 4000"), empty for some orders
};

// The open voucher's lines in the order of the setting `kortagpromet`.
// Under order 1 the lines without a key are numbered first (erbe.h,
// popuna_kljuceva) and the numbers written through the mirror; a locked
// voucher is not written, its missing keys are numbered for showing only.
platform::result<std::vector<redak>> poredak_temeljnice(app::workspace& ws,
                                                        const std::string& codedok, bool locked);
// The same in a given order (0 to 12; other values are taken as 0).
platform::result<std::vector<redak>> poredak(app::workspace& ws, const std::string& codedok,
                                             bool locked, int kortagpromet);

// The index order of the postings that order `kortagpromet` sorts by (2
// to 11); nullptr for the others.
const char* redoslijed_poretka(int kortagpromet);
// Whether the balance of order `kortagpromet` sums the lines of the same
// key (else the lines whose key is not above the line's).
bool saldo_istog_kljuca(int kortagpromet);
// The caption of a line's balance under order `kortagpromet` ("saldo konta
// 4000"), empty for the orders without one.
std::string natpis_salda(int kortagpromet, const promet& p);

// Any postings `recnos` (a card's) in a given order with the same balances;
// under order 1 their missing keys are numbered for showing only, nothing
// is written. Under order 0 they keep the order given.
platform::result<std::vector<redak>> poredak_stavki(app::workspace& ws,
                                                    const std::vector<uint32_t>& recnos,
                                                    int kortagpromet);

}  // namespace ledger
