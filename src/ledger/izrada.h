// The rows of a voucher the program builds instead of the user typing them
// (opening balances, closings, vouchers from the invoice books), and the
// posting each row becomes.
//
// A builder first works out all its rows; only then does it write the
// header and the rows, so the checks of a build happen before anything is
// in the books.
#pragma once

#include <cstdint>
#include <string>

#include "ledger/imena_registara.h"
#include "platform/date.h"
#include "platform/dbf/record.h"
#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// One row of a built voucher before it is written; texts in UTF-8. The
// account's name is looked up when the row is written.
struct redak_izrade {
  std::string racun;
  platform::decimal duguje, potrazuje;
  std::string skom, komitent, soje, poje, pozicija;
  std::string napomena;  // empty: the text the build gives (the voucher's)
  int64_t ufaifa = 0, ifaufa = 0, vrstakur = 0;
  std::string brfakture;
  platform::decimal erbe;  // 0 leaves the order key empty
  // The group the row was made from, as the progress label shows it.
  std::string grupa;
  // Rows of the invoice vouchers: the document text, the posting's own
  // date (empty: the voucher's), the invoice's key and the line number
  // (0: the build numbers the row itself).
  std::string naziv, codekur, codekir;
  platform::date datum;
  int64_t rb = 0;
  // Appended to the row's new line code (the invoice vouchers mark their
  // VAT lines with "01").
  std::string sufiks_koda;
  // The cash-box document a row was made from (`codebl`).
  std::string codebl;
  // The account's name stays empty on the posting.
  bool bez_imena = false;
};

// Field positions of the posting table, found once for the rows of a build.
struct polja_izrade {
  explicit polja_izrade(const platform::dbf::layout& l);

  // invalid_input when the table lacks a field the rows fill.
  platform::status check(const std::string& path) const;
  // A name copied onto a posting, cut to the width of its field.
  std::string fitted(int f, const std::string& text) const;

  const platform::dbf::layout& l;
  int codedok, racun, imerac, datum, duguje, potrazuje, napomena, rb, skom, komitent, soje, poje,
      pozicija, ufaifa, ifaufa, vrstakur, brfakture, erbe, naziv, codekur, codekir, codebl;
};

// The posting of row `r` of voucher `codedok`, made and checked before
// anything is written: dated `datum` unless the row has its own date,
// noted `napomena` unless the row has its own note, numbered `rb` unless
// the row has its own number.
platform::result<platform::dbf::record> stavka_izrade(
    platform::dbf::table& t, const polja_izrade& f, const std::string& codedok,
    platform::date datum, const std::string& napomena, const redak_izrade& r, int64_t rb,
    imena_registara& imena);

}  // namespace ledger
