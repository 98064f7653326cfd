// A journal voucher built from a range of outgoing invoices of one book
// (the preparation, the marks and the writing are those of noviizkur.h).
//
// An invoice counts as posted while a live posting linked to it debits an
// account of class 1. A line counts when one of its three accounts is set;
// a posting on an account of class 1 (the customer's claim) takes the full
// line amount and carries the customer, a posting on any other account
// the amount less the line's share of the invoice's VAT, rounded half away
// from zero to cents, the invoice's last such posting taking what the
// rounding left so the invoice balances. The lines marked not taxable
// (with a VAT kind above 1) keep their whole amount and the taxable ones
// share the VAT by their amounts; a gross total of 0 gives no share. The
// VAT is credited once per invoice on the VAT liability account (the
// not-yet-due one under cash accounting) with the first line that has an
// amount, after its debit. An invoice whose postings would not balance, or
// a VAT without its account setting, writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/journal/noviizkur.h"
#include "ledger/novi.h"

namespace invoices {

// The preparation `noviizkir` for book `korvrstakir` ("ira a - b").
platform::result<osvjezavanje> noviizkir(app::workspace& ws, ledger::nova_temeljnica& m,
                                         raspon_racuna& r);

// The rows of the invoices of book `korvrstakir` with an empty mark and a
// number in the range, in ascending number.
platform::result<izrada_racuna> retci_kir(app::workspace& ws, const raspon_racuna& r);

// The rows the voucher writes for outgoing invoice `k` into voucher book
// `knjiga` (noviizkur.h), on the accounts of at least `najmanje`
// characters, with the description `napomena` and the customer's name
// `kupac`. Nothing is checked: the caller refuses a missing VAT account or
// rows that do not balance. The ledger check expects exactly these rows.
platform::result<zbroj_retka> retci_jednog_kir(const settings::record& s, const kir& k,
                                               int64_t knjiga, size_t najmanje,
                                               const std::string& napomena,
                                               const std::string& kupac, int64_t& rb,
                                               std::vector<ledger::redak_izrade>& retci,
                                               std::vector<izvor_retka>* izvori);

// OK of the dialog "izlazni računi": nothing with a zero number; else the
// rows, then the log line "nova temeljnica izlaznih faktura", the header,
// the marks and the postings.
platform::result<std::optional<ledger::tem>> oknovitemkir(app::workspace& ws,
                                                          ledger::nova_temeljnica& m,
                                                          const raspon_racuna& r,
                                                          std::vector<std::string>& poruke);

}  // namespace invoices
