// The letters of the partner list windows, all into "opomene.html" in the
// program folder (replaced whole by each print), one letter per ticked row
// in the list's order, a page break between two letters:
//
// - statements of open items ("IZVOD OTVORENIH STAVKI") to suppliers and
//   to customers: the letterhead with the addressee box, the partner's open
//   items of one engine run for that partner up to `kordatdo` on the
//   accounts of its side (salda_izvoda.h: class 2 for suppliers, the
//   accounts outgoing invoices are paid on for customers), so that the
//   letter's balance is the list's amount, with a running balance
//   and totals, the balance in words, the note `kornapomemaios`, the
//   signatures and the partner's reply;
// - reminders ("opomena v.1" in Croatian, "opomena v.2" in Croatian and
//   Italian side by side): the request from the texts of `opotxt` with the
//   list's amount, the signatures, and the customer's open class-1 items
//   with their due dates (v.2 only those due by `kordatdo`).
//
// The engine runs once per letter, for that partner alone, over the
// postings and books read once for the print (otv_priprema). A text the
// user typed (the notes, the request texts, names) is escaped, its line
// breaks kept as line breaks. Nothing is computed of interest or fees.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/statements/ios.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_opomena = "opomene.html";

// What the print tells while it runs: the suppliers' status line, the
// reminders' title (v.1); may be empty.
using tijek_ispisa = std::function<void(const std::string&)>;

// The statements of the ticked rows; `dobavljaci` for suppliers. Each
// letterhead ends with the firm's place and `datum_ios` (`datumios`, the
// window's "datum IOS:"). Sets `korsamojedanskom` to the last partner's
// code and `korkomikartsamootv` on, puts the file's name into `korexcel`
// and returns its path. Errors: the file, the tables, the engine.
platform::result<std::string> pisi_izvode(app::workspace& ws, bool dobavljaci,
                                          const std::vector<iis_redak>& redovi,
                                          const platform::date& datum_ios,
                                          const tijek_ispisa& tijek = {});

// The reminders of the ticked rows, version 1 or 2 (version 2 saves the
// settings first when `korime1` is set). The letters print each row's
// amount as the list holds it.
platform::result<std::string> pisi_opomene(app::workspace& ws, int verzija,
                                           const std::vector<iis_redak>& redovi,
                                           const tijek_ispisa& tijek = {});

}  // namespace invoices
