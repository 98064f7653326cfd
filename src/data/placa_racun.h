// What pays an invoice: one rule for each book, which every part of the
// program that counts a payment asks (the books' open and paid amounts,
// the main menu's recompute, the invoices a voucher offers to pay, the
// paid state kept when a posting is deleted or restored, the customers'
// debts, the statements of open items, the reminders and the payment
// orders), so that every window gives one figure for an invoice.
//
// A posting pays an invoice when it is linked to it (the invoice's number
// in `ifaufa` for the outgoing book, in `ufaifa` for the incoming one, and
// the invoice's book in `vrstakur`, book 1 also owning the postings of
// book 0) and stands on the paying side of a paying account:
// - an outgoing invoice is paid by a credit on an account of class 1,
//   except the accounts beginning "129" (other claims) or "192" (accrued
//   revenue) and the input-VAT account `korracpretporez`;
// - an incoming invoice is paid by a debit on a supplier account, one
//   beginning 21 to 28.
// The invoice's own lines (its debit on the customer account, its credit
// on the supplier account) stand on the other side and pay nothing.
//
// The accounts on which an outgoing invoice is paid are also those on
// which a customer's debt is counted: a customer's balance is debit less
// credit of its postings on them.
#pragma once

#include <string_view>

namespace data {

// Whether a credit on `racun` pays an outgoing invoice; `korracpretporez`
// is the setting as stored (both are compared without their blanks).
bool naplacuje_izlazni(std::string_view racun, std::string_view korracpretporez);

// Whether a debit on `racun` pays an incoming invoice.
bool placa_ulazni(std::string_view racun);

}  // namespace data
