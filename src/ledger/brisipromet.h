// Deleting one posting, and what a posting's links owe to the records they
// point at.
//
// A posting is never removed for good: the delete sets the table engine's
// deletion mark (without the bulk deletion's stamps), which hides it from
// every view and every sum, and the restore window (povratak.h) clears it.
// A posting can carry links: the incoming or outgoing invoice it pays
// (`codekur`, `codekir`) and the cash-box document it was taken from
// (`codebl`). Deleting or restoring it brings those records in line with
// the postings that are live afterwards:
//
// - The invoice's paid state is worked out again from every live posting
//   that carries its code, so a second payment of the same invoice (in this
//   voucher or another) is never lost. What pays is the one rule of
//   data/placa_racun.h (a debit on a supplier account for an incoming
//   invoice, a credit on a paying account of class 1 for an outgoing one);
//   the other lines that carry the code (the invoice's own cost and revenue
//   lines written by the invoice vouchers) pay nothing. The payments chosen
//   from a voucher carry the invoice's code with its number and book, so
//   they are those the books count. `placeno` becomes
//   the sum of the payments, `placdok` and `placdat` the document and date
//   of the latest one (empty when none is left).
// - A cash-box document stays marked as taken over (`knjizeno`) while any
//   live posting carries its code; the restore of a posting marks it again.
//
// Every posting write goes through the network-mode mirror; the paid state
// worked out again is written to the local copy of the book only, as every
// balance field computed from the postings is (the shared book keeps what
// users typed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// "Zaista želite poništiti knjiženje 4221?"
std::string pitanje_brisipromet(const promet& p);

// The text of a posting in the activity-log lines of the delete and the
// restore ("BRIŠI RED.", "POVRATAK BRISANIH.") and of the plain grid: line
// code, voucher code, voucher number and trimmed name; two blanks; account,
// unit, partner code and the partner's name from the register, document,
// date, note, incoming and outgoing invoice numbers; two blanks; debit,
// credit, position and book.
std::string zapis_stavke(const app::workspace& ws, const promet& p, int64_t brojtem,
                         const std::string& imetem);
// The same with the names of a register read once, for many lines.
std::string zapis_stavke(imena_registara& imena, const promet& p, int64_t brojtem,
                         const std::string& imetem);
// A line that names no partner and no invoice (a revenue or a VAT line of
// the closing of open items): the second group is the account, unit,
// document, date and note; `knjiga` stands for the book in the third.
std::string zapis_stavke_bez_komitenta(const promet& p, int64_t brojtem, const std::string& imetem,
                                       int64_t knjiga);

// Whether posting `p` pays the incoming (ulazni) or the outgoing invoice it
// is linked to (data/placa_racun.h; `korracpretporez` the setting).
bool placa_racun(const promet& p, bool ulazni, std::string_view korracpretporez);

// The paid state of one invoice as the live postings carrying its code say.
struct stanje_placanja {
  size_t placanja = 0;  // postings that pay it
  platform::decimal placeno;
  std::string placdok;
  platform::date placdat;
};

// The live postings that carry `code` in `codekur` (ulazni) or `codekir`.
platform::result<stanje_placanja> placanje_racuna(const app::workspace& ws, bool ulazni,
                                                  const std::string& code);

// Writes the paid state the postings give into the invoice whose code is
// `code` (`kur` when ulazni, else `kir`), in the local copy of the book in
// network mode; nothing
// when no invoice has the code. `codedok_ako_prazan`: the posted mark to set
// when the invoice has none (empty: leave it).
platform::status preracunaj_placanje(app::workspace& ws, bool ulazni, const std::string& code,
                                     const std::string& codedok_ako_prazan = {});

// The cash-box document a posting was taken from: marked taken over
// (`knjizeno`, with the voucher code) or not, in the cash box of the
// posting's voucher (`korputbl1` for a voucher of cash box 2, `korputbl`
// otherwise). A missing file or document is skipped.
platform::status oznaci_dokument_blagajne(app::workspace& ws, const promet& p, bool knjizeno);

// How the calling window shows its postings.
struct pogled_brisanja {
  std::vector<uint32_t> redovi;  // the window's rows in its order
  std::string old_codepro;       // the row to stand on afterwards, when still shown
  platform::date old_datum;      // else the first row of this date
  int64_t brojtem = 0;           // the open voucher, for the log line
  std::string imetem;
};

struct ishod_brisanja {
  bool obrisano = false;            // false when the answer was not "Da"
  std::vector<uint32_t> redovi;     // the window's rows without the deleted one
  uint32_t tekuci = 0;              // the row to stand on; 0 when none is left
  std::vector<std::string> poruke;  // the mirror's, for the stop icon
};

// `brisipromet`: asks `pitanje_brisipromet` through `potvrda` and, after a
// "Da", logs "BRIŠI RED.", deletes the posting `recno` (mirrored), brings
// its invoice and cash-box document in line, and says where the window
// goes: the row after the deleted one (the last row when it was the last),
// unless the caller named a row that is still shown or a date. The lock is
// the callers' to check.
platform::result<ishod_brisanja> brisipromet(app::workspace& ws, uint32_t recno,
                                             const pogled_brisanja& p, app::confirmer& potvrda);

}  // namespace ledger
