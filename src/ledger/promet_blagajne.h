// "umetni promet blagajne iz Excela": the daily takings of a fiscal cash
// register, kept in a workbook, written into the open voucher.
//
// The first sheet is read from row 9 down: column A a date (a cell in a
// date or time format gives its day; any other value no date), column D an
// amount (a cell in a currency format; any other value, a plain number
// included, 0). A row whose column A is a text holding "Ukupno" ends the
// list and is not posted; without one the list ends with the sheet's last
// used row. Each row gives four postings "Fiskalna kasa" of its date and
// amount: 1020 debit, 7500 credit, 1009 debit, 1020 credit. They carry no
// order key or line number (the posting grid gives them when the user
// enters the lines), no account name, unit, partner or description.
//
// A legacy ".xls" is first converted to ".xlsx" by LibreOffice in a
// scratch folder. A locked voucher is refused. Every posting goes through
// the ledger's write path (network mode repeats it in the shared table
// with its code); a write that fails takes back those written before it,
// so a workbook is written whole or not at all. Then, also when no file
// was chosen, the voucher's lines with nothing on either side go.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/xlsx.h"

namespace platform {
class programs;
}

namespace ledger {

struct redak_kase {
  platform::date datum;
  platform::decimal iznos;
  friend bool operator==(const redak_kase&, const redak_kase&) = default;
};

// The rows of the workbook's first sheet as above. invalid_input naming
// the cell for an amount in column D that is a text (blanks aside) or a
// formula's error: the takings of that row are not left out in silence.
platform::result<std::vector<redak_kase>> procitaj_promet_blagajne(platform::xlsx::workbook& wb);

struct upis_kase {
  std::string codedok;
  bool lokot = false;
  // The workbook chosen; empty when none was.
  std::string datoteka;
};

struct ishod_kase {
  size_t redaka = 0, stavki = 0;
  // What the network-mode mirror had to say ("Greška 8." ...).
  std::vector<std::string> poruke;
};

// The import. locked ("Temeljnica je zaključana" / "Nalog je zaključan")
// for a locked voucher, nothing written; a workbook that is missing, or an
// .xls while LibreOffice is not installed, with nothing written but the
// tidy. A file that is there but no workbook or not a whole one (another
// kind of document, noise, an archive cut short, an .xls LibreOffice makes
// nothing of), a workbook whose rows hold no takings, and an amount that
// does not read are refused with invalid_input saying so, and nothing
// changes: no posting, no tidy. `progs` finds LibreOffice.
platform::result<ishod_kase> upisi_promet_blagajne(app::workspace& ws, platform::programs& progs,
                                                   const upis_kase& u);

}  // namespace ledger
