// "ispis sa stanjem": the book of incoming invoices with what was paid on
// each and what is still open, "knjiga_ulaznih_racuna_sa_stanjem.html".
//
// The invoices are those of the print dialog's choices (ispis.h; "DATUMI"
// bounds the invoice date). Where the payments come from follows
// `korsaldokur`: with 1 the debits of the postings that name the invoice
// (each listed under "plaćeno" with its date, unit, account, amount,
// document, description and voucher), with 2 the paid amount kept on the
// invoice.
//
// With the units restricted, an invoice's amount is the net of its lines
// on the ticked units whose credit account is a supplier account (one
// beginning "2" other than the VAT liability account `korracobavezapdv`),
// and with `korsaldokur` 1 its payments are those posted on the ticked
// units; with 2 "stanje" stays the whole invoice's open amount.
#pragma once

#include <string>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_knjige_sa_stanjem = "knjiga_ulaznih_racuna_sa_stanjem.html";

// Writes the page in the program folder and names it in `korexcel`; its
// path. Errors of the tables and the page's folder as they come.
platform::result<std::string> ispis_sa_stanjem(app::workspace& ws, const izbor_ispisa& iz);

}  // namespace invoices
