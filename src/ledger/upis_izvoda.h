// "umetni izvod iz TXT": a bank statement written into the open voucher.
//
// One bank posting on the giro account `korracziro` with the statement's
// totals (debit the money in, credit the money out), then one posting per
// transaction in file order with the counterparty's name, the partner
// found for it, the amount on its side, the date and the description; the
// user types the accounts of the transaction postings in the grid. The
// order keys run on from the voucher's highest + 2, the line numbers from
// the grid's current line. Every posting goes through the ledger's write
// path (in network mode the shared table gets the same line, its code
// included). The whole statement or nothing: every look-up is made before
// the first write, and a write that fails takes back the postings written
// before it. Then the voucher's lines with nothing on either side go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"

namespace ledger {

struct upis_izvoda {
  std::string codedok;
  bool lokot = false;
  // The line number `rb` of the grid's current line.
  int64_t rb_tekuceg = 0;
  // The file read, for the messages; a file named here whose `bytes` are
  // empty is refused as no statement.
  std::string datoteka;
};

struct ishod_izvoda {
  size_t stavki = 0;
  // What the network-mode mirror had to say ("Greška 8." ...).
  std::vector<std::string> poruke;
};

// A locked voucher is refused (error_kind::locked, "Temeljnica je
// zaključana" / "Nalog je zaključan") and nothing is written. `bytes` is
// the file as read; an empty text writes nothing but still tidies. A file
// that is no statement, is cut short or holds a transaction that does not
// read (provjeri_izvod) is refused before anything is read from the
// tables: nothing is written and nothing tidied.
platform::result<ishod_izvoda> upisi_izvod(app::workspace& ws, const upis_izvoda& u,
                                           std::string_view bytes);

}  // namespace ledger
