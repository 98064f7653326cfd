// The documents of the cash-desk program as this program reads them.
//
// The cash desk keeps its pay-ins in "kur.dbf" and its pay-outs in
// "kir.dbf", in a folder of its own (`korputbl` for cash desk 1,
// `korputbl1` for cash desk 2). A document carries up to eight lines, each
// with its unit, debit and credit account, amount and position; its
// partner and note stand for all its lines. Our marks on a document are
// `knjizeno` (its postings stand in the ledger) and `codedok` (the voucher
// it was taken into last).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/sibling.h"
#include "ledger/izrada.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

struct dokument_blagajne {
  bool uplata = true;  // a pay-in ("upl."); false: a pay-out ("isp.")
  uint32_t recno = 0;
  bool knjizeno = false;
  std::string kljuc;  // `codekur` / `codekir`
  std::string skom, komitent, napomena;
  int64_t broj = 0;
  platform::date datum;  // may be empty
  // Why the document cannot be taken over as the other program wrote it
  // (the first date or amount field whose bytes are not one, named with
  // its record); empty when it can.
  std::string greska;
  struct linija {
    std::string soje, racund, racunp, poz;
    platform::decimal iznos;
  } linije[8];
};

// The documents of one table of the cash desk ("kur.dbf" when `uplata`)
// the other program has not deleted, in stored order, texts trimmed; a
// pay-out's note cut to its first 240 characters. invalid_input naming the
// field when the table lacks the code, number, date or one of the marks.
platform::result<std::vector<dokument_blagajne>> dokumenti_blagajne(data::sibling_table& t,
                                                                    bool uplata);

// The document reference of a document's postings: "BL.upl.15".
std::string oznaka_dokumenta(const dokument_blagajne& d);

// invalid_input naming the first document of `svi` not yet posted whose
// fields could not be read (`greska`): a takeover refuses them all rather
// than post a damaged amount as 0 or pass over a document whose damaged
// date hides it from the period.
platform::status provjeri_dokumente(const std::vector<dokument_blagajne>& svi);

// The posting of line `li` of `d` on its debit account (`dug`) or its
// credit account, dated `dan`: the line's amount on that side, unit and
// position, the document's partner, reference, note and code (`codebl`),
// without the account's name. The caller checks that the account is there.
redak_izrade redak_linije(const dokument_blagajne& d, const dokument_blagajne::linija& li, bool dug,
                          const platform::date& dan);

}  // namespace ledger
