// A new voucher: the proposal made before the kind is chosen, the hand-over
// by the chosen kind's behaviour, and the header of a plain voucher.
//
// The number is proposed before the kind is picked, so it follows the
// list's restriction (or all vouchers with `kornovitemsve`), not the kind
// the user then picks. A code is drawn with the proposal; closing the kind
// dialog leaves it unused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/tem.h"

namespace ledger {

// The working values of the new-voucher dialogs (`m.brojtem` ...).
struct nova_temeljnica {
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem;
  int64_t vrstatem = 1;              // preselected kind, then the kind picked
  int vrstatem1 = ponasanje_obicna;  // the picked kind's behaviour
  std::string codedok;               // also `old__codedok`
  platform::decimal tduguje, tpotrazuje;
  bool okej = false;
};

// `novi`: the next number, today, an empty description, the kind the list
// is restricted to (1 under "sve") and a new eight-character code.
// not_found, naming the table, when the vouchers or the postings table is
// not open: then no new voucher is begun.
platform::result<nova_temeljnica> novi(const app::workspace& ws);

// The kind dialog `novitem1`: its caption and the captions of its twenty
// options (the trimmed kind names; a blank name gives an empty caption).
std::string naslov_novitem1(const settings::record& s);
std::vector<std::string> natpisi_vrsta(const settings::record& s);

// Where "dalje" hands over.
enum class predaja {
  novitem,    // behaviour 1 (and any other value): the header dialog
  noviizbl,   // 2: cash box 1
  noviizbl1,  // 3: cash box 2
  noviizkir,  // 4, 9 to 11: outgoing invoices of book `knjiga`
  noviizkur,  // 5 to 8: incoming invoices of book `knjiga`
};
struct otprema {
  predaja kamo = predaja::novitem;
  int knjiga = 0;
  // Not empty when the run of this behaviour is not part of the program
  // yet: the window shows it and creates nothing.
  std::string poruka;
};
// "dalje" with kind `vrstatem` picked: sets `m.vrstatem` and `m.vrstatem1`;
// for an invoice run switches the current book (`korvrstakur` or
// `korvrstakir`, kept with the settings); for a plain voucher clears `okej`
// and the statement totals.
otprema dalje(app::workspace& ws, nova_temeljnica& m, int64_t vrstatem);

// The caption of the header dialog `novitem` (its date, debit and credit
// fields warn of another year by app::upozorenje_godine).
std::string naslov_novitem(const settings::record& s);

// The header of the new voucher from the working values: code, number,
// date, description, kind and statement totals; unlocked, no opening
// balance.
tem zaglavlje_nove(const nova_temeljnica& m);

// "OK" of `novitem`: with a zero number nothing is written (nothing comes
// back); otherwise logs "nova temeljnica", inserts the header, sets `okej`
// and returns it. The caller then opens it (otvori.h).
platform::result<std::optional<tem>> oknovitem(app::workspace& ws, nova_temeljnica& m);

}  // namespace ledger
