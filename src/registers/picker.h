// The lists of the universal picker `trazi2uni`: which register a picker
// kind (`john`) shows, which of its records qualify, how a row reads and
// sorts, and what a chosen row answers.
//
// A caller names the kind in its request (app/pick_lists.h) and, as a
// rule, fills the kind's pick list in the workspace (`arkpl`, `aroje`,
// `ardob`, `arpoz`, `arfpl`, `arvrk`); the picker shows that list as it is
// and rebuilds it from the register at every keystroke and order change. A rebuild reads the whole
// register anew (records other workstations added since appear), keeps the rows whose code, padded
// to its ten characters and followed directly by the name, contains the typed text in capitals, and
// sorts them by code or by name (`kortrazi2uni` 1 or 2), names in Croatian letter order. A rebuilt
// list that finds nothing is one blank row, which answers nothing.
//
// Kind numbers are the callers' convention: 2 an account of a posting, 3 a
// unit, 4 a partner, 5 a budget position, 11 to 18 the debit accounts of
// invoice lines, and so on (`vrsta_izbora` holds the whole table). Any
// other number is no kind: an empty list that gives no answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pick_lists.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace registers {

// The register behind a picker kind.
enum class izbor_popis {
  nijedan,    // no kind: empty list, no answer, no rebuild
  racuni,     // accounts `kpl`, list `arkpl`
  jedinice,   // units `oje`, list `aroje`
  komitenti,  // partners `kom`, list `ardob`
  pozicije,   // budget positions `poz`, list `arpoz`
  planovi,    // financial plans `fpl`, list `arfpl`
  nalozi,     // payment-order batches, list `arvrk`: never rebuilt
};

// What a kind lists. For the account kinds the number (blanks around it
// removed) must have at least `lenracun` characters when `najmanje` is set,
// exactly `tocno` when that is not 0, begin with one of `prve` when that is
// not empty, and begin with none of the two-character prefixes `bez`.
struct vrsta_izbora {
  izbor_popis popis = izbor_popis::nijedan;
  bool najmanje = false;
  size_t tocno = 0;
  std::string prve;
  std::vector<std::string> bez;
  // Whether a blank separates the number from the name in the row's text
  // (the plan and budget account kinds 222 and 223 have none).
  bool razmak = true;
};

// The kind of picker kind number `john`.
vrsta_izbora vrsta(int john);

// What the picker reads besides the settings: values other windows keep.
struct uvjeti_izbora {
  // Partner rows end with the OIB (1) or the IBAN (2).
  int komizboroibiban = 1;
  // The plan kind lists the plans of this budget position; all when empty.
  std::string pozicija;
};

// The rows of kind `john` by its base rule, narrowed to `tekst` (blanks
// around it ignored; empty: no narrowing), in the order of
// `ws.settings.kortrazi2uni` (2 by name, anything else by code; plans are
// newest first in both). Codes come as the register stores them, padded to
// the field's width; deleted records never appear and identical rows once.
// One blank row when nothing qualifies; an empty list for a kind that has
// no rebuild (batches, no kind). not_found when the register is not open.
platform::result<app::pick_list> popis_izbora(const app::workspace& ws, int john,
                                              std::string_view tekst, const uvjeti_izbora& u = {});

// The workspace's pick list of kind `john`; nullptr for no kind.
app::pick_list* lista_izbora(app::workspace& ws, int john);

// Rebuilds the pick list of `john` in the workspace from its register
// (`popis_izbora`). Returns false, changing nothing, for the kinds that
// are never rebuilt. On an error the list stays as it was.
platform::result<bool> obnovi_izbor(app::workspace& ws, int john, std::string_view tekst,
                                    const uvjeti_izbora& u = {});

// The row a picker opens on: the first whose code equals `start`
// (trailing blanks ignored), else the first (0). `start` empty: 0.
size_t pocetni_red(const app::pick_list& l, std::string_view start);

// The answer of `row` for kind `john`: nothing for no kind. A row whose
// text begins with its code (accounts and partners, units and positions in
// code order, and the code-first lists callers fill) answers with the text
// after the code: the separating blank and the name, or for 222 and 223 the
// name alone. Rows that show a name alone, and plan rows, answer with their
// whole text.
std::optional<app::pick_answer> odgovor(int john, const app::pick_row& row);

}  // namespace registers
