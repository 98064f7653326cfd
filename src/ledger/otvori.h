// Opening a voucher: the open-voucher state the posting windows, the
// pickers and the prints read, a first posting for a voucher that has none,
// and the choice of grid.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/tem.h"

namespace ledger {

// The previous line, the last line left that had an account (the grids'
// row rules read and set it): at opening, the voucher's first posting.
struct prethodna_stavka {
  int64_t rbold = 0;
  platform::decimal erbeold;
  std::string racun_old, soje_old, skom_old, naziv_old;
  platform::date datum_old;
  std::string napomena_old, pozicija_old;
  platform::decimal dugujeold, potrazujeold;
  std::string codeproold, vezaold;
  // The last date a line left had, never empty once one had a date: what
  // the date repetition and the inserted lines give a new line, so that a
  // date blanked as outside the year is not handed on to the next lines.
  platform::date datum_ponavljanja;
};

// The open voucher (`m.codedok`, `m.brojtem` ... of the open-voucher state).
struct otvorena_temeljnica {
  bool otvorena = false;  // false for a header with an empty code
  uint32_t recno = 0;     // of the header in `tem`
  std::string codedok;
  std::string old_codedok;  // the code the posting grids restrict to
  std::string old_codepro;  // empty: the grid starts on its first line
  int64_t brojtem = 0;
  std::string imetem;
  platform::date datumtem;
  int64_t vrstatem = 0;
  bool upisizvoda = false;  // the header carries statement totals
  std::string imedok;       // "Temeljnica 12" / "Nalog 12"
  bool lokot = false;
  // What the grids give the lines they fill.
  platform::date datumold;
  std::string nazivold, napomenaold;
  prethodna_stavka prethodna;
  // "promet", the posting grid, or "promet2", the plain grid of a firm
  // without partners (`korbezkomi`).
  std::string prozor = "promet";
  uint32_t prva_stavka = 0;  // record of the first posting
  // Messages for the user: `obavijesti` with the information icon
  // ("imate knjiženja van aktivne godine."), `poruke` of the mirror with the
  // stop icon.
  std::vector<std::string> obavijesti, poruke;
};

// Opens the header `recno`: logs "OTVARAM temeljnicu", appends a first
// posting when the voucher has none (on `korracziro` with the statement
// totals when their sum is not zero; mirrored; also for a locked voucher),
// warns once about postings outside `korgodina` (with `kork1`), and takes
// the previous-line values from the first posting. The caller opens
// `prozor`, read-only when `lokot`.
platform::result<otvorena_temeljnica> otvori(app::workspace& ws, uint32_t recno);

// What every action that would change the open voucher's postings asks
// first: the lock message ("Temeljnica je zaključana" / "Nalog je
// zaključan", kind locked) for a locked voucher.
platform::status provjeri_lokot(const app::workspace& ws, const otvorena_temeljnica& o);

}  // namespace ledger
