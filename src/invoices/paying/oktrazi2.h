// The payment of one incoming invoice and the receipt of one outgoing
// invoice posted into the open voucher, as services of the posting module:
// the window that calls them chooses the invoice and the amount.
//
// `oktrazi2ufa1`, a payment: the amount shared out over the invoice's lines
// credited to class 2 by the payment spread (placanje_ufa.h), one debit
// posting per such line (0,00 on the lines after the one that used the
// amount up), linked to the invoice by its number, book and code.
//
// `oktrazi2ifa1`, a receipt: the amount shared out by the same spread over
// the lines whose debit account is of class 1, 6 or 9; for each such line
// the receipt (a credit of the share on the debit account) and, when the
// line has both a revenue and a credit account, the share net of its VAT
// part moved from the credit account (debit) to the revenue account
// (credit). The VAT part is the invoice's VAT times the share over its
// gross amount, to the cent (the whole VAT when the gross is 0). In
// statement mode the receipt is a statement line: line 1 takes the line's
// credit whole, and when the invoice is not in the book the statement line
// itself goes into the voucher and the mode ends. Then the voucher is
// tidied: lines without a line number get their record number, lines with
// nothing on either side go, and a voucher left without lines gets one
// blank line.
//
// Both raise the invoice's paid amount by the whole amount and set the
// date and document of its last payment, whatever its first line holds; in
// network mode, as every balance worked out from the postings, only on the
// workstation's copy of the book. Every posting goes through the ledger's
// write path, so network mode repeats it on the shared table under the
// same line code, line number and order key. A locked voucher is refused
// and nothing is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/paying/placanje_ufa.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// The voucher the postings go into and where they follow.
struct otvorena_za_placanje {
  std::string codedok;
  bool lokot = false;
  // The voucher's highest line number and order key when the call begins;
  // left at the last ones given out.
  int64_t rb = 0;
  platform::decimal erbe;
};

struct placanje_ufa1 {
  otvorena_za_placanje temeljnica;
  int64_t prenos3 = 0;  // the invoice's book number; 0: nothing to post
  int64_t knjiga = 0;   // its book; 0: the first invoice of that number, whatever its book
  platform::decimal iznos;  // the amount paid
  platform::date datum;     // the payment's date and document (the grid's current line)
  std::string naziv;
};

struct ishod_placanja1 {
  bool nadjen = false;  // the invoice was found
  size_t stavki = 0;    // postings written
  std::string zadnji_codepro;
  bool prazna_dodana = false;       // the voucher was left empty and got its blank line
  std::vector<std::string> poruke;  // the mirror's ("Greška 8.")
};

// A payment on invoice `recno` of book table `knjiga` (either book): its
// paid amount raised by `a`, whatever its first line holds, and the date
// and document of its last payment set.
platform::status zapisi_placanje_racuna(platform::dbf::table& knjiga, uint32_t recno,
                                        const platform::decimal& a, platform::date datum,
                                        const std::string& naziv);

// Errors: locked ("Temeljnica je zaključana" / "Nalog je zaključan"), a
// table cannot be read or written (what was written before stays).
platform::result<ishod_placanja1> oktrazi2ufa1(app::workspace& ws, placanje_ufa1& p);

// A bank statement line held in the posting grid, the receipt of statement
// mode.
struct stavka_izvoda {
  std::string codepro, naziv, napomena, komitent;
  platform::date datum;
  platform::decimal duguje, potrazuje;
};

struct primitak_ifa1 {
  otvorena_za_placanje temeljnica;
  int64_t prenos3 = 0;  // the invoice's book number; 0: nothing to post
  int64_t knjiga = 0;   // its book; 0: the first invoice of that number, whatever its book
  platform::decimal iznosold;  // the amount received
  platform::date datumold;     // the receipt's date and document
  std::string nazivold;
  // Statement mode: on while receipts come from statement line `izvod`;
  // the first call that does not find its invoice adds the line and turns
  // it off.
  bool iztxt = false;
  stavka_izvoda izvod;
  // The book of the invoice handled last (the statement line's book).
  int64_t vrstakir = 1;
};

// The postings of a receipt on `k`: `ostatak` the amount still to share
// out, numbered on from `rb` and `erbe` (all three left advanced); `prvi`,
// in statement mode, line 1's share taken whole.
std::vector<stavka_primitka> stavke_oktrazi2ifa1(const kir& k, platform::decimal& ostatak,
                                                 int64_t& rb, platform::decimal& erbe,
                                                 const std::optional<platform::decimal>& prvi);

// Errors as oktrazi2ufa1's.
platform::result<ishod_placanja1> oktrazi2ifa1(app::workspace& ws, primitak_ifa1& p);

}  // namespace invoices
