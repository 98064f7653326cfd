// What the two entry windows of an incoming invoice share while the user
// types: the new-invoice window `novikur` and the edit window `editkur`
// work on a working copy of the invoice (a `kur`), and these steps serve
// both.
//
// - The pickers behind F8 and "izbor": the field in focus names its picker
//   kind (`john`: the supplier 9; the debit accounts of lines 1 to 8
//   11 to 18 and of lines 9 to 12 2019 to 2022; units 21 to 28 and 2029 to
//   2032; credit accounts 31 to 38 and 2039 to 2042; positions 41 to 48 and
//   2049 to 2052). The new-invoice window's picker reads those kinds plus
//   1000, the edit window's as they are; the chosen code lands in the
//   working copy (the supplier with the register's name).
// - The four name labels of the current cost line (`kojired_n`).
// - The check that the cost lines add up to the invoice amount.
// - The notes a new invoice takes over from the last row the book showed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "ledger/lookup.h"
#include "platform/status.h"

namespace invoices {

// What a pick did: whether a row was chosen, and (the new-invoice window)
// whether the focus goes to the supplier field, the kind being 1009.
struct izbor_unosa {
  bool izabrano = false;
  bool na_dobavljaca = false;
};
// `trazi2` of the new-invoice window: opens the picker for kind `john` plus
// 1000 through the postings' picker driver and writes the choice into `m`.
// The partner rows end with the OIB (1) or the IBAN (2) as
// `komizboroibiban` says.
platform::result<izbor_unosa> trazi2_novog(app::workspace& ws, int john, kur& m,
                                           const ledger::birac& b, int komizboroibiban);
// `trazi2a` of the edit window: the same for kind `john` as it is.
platform::result<izbor_unosa> trazi2_izmjene(app::workspace& ws, int john, kur& m,
                                             const ledger::birac& b, int komizboroibiban);

// What the entry machines of both books share: a code found in a pick list
// (trailing blanks aside), and the picker writing its choice into the
// working copy's fields named as the picker driver names them ("skom",
// "komitent", "racund1" ...) for picker kind `john`: whether a row was
// chosen; the partner rows end as `komizboroibiban` says.
bool u_popisu(const app::pick_list& l, std::string_view code);
platform::result<bool> trazi2_u_polja(app::workspace& ws, int john,
                                      const std::map<std::string, std::string*>& fields,
                                      const ledger::birac& b, int komizboroibiban);

// A new-record dialog of the registers: opened with the code proposed,
// whether it stored a record; the code then holds what its code box held.
using novi_zapis = std::function<bool(std::string& sifra)>;

// The partner code `skom` (not empty) looked up: one the register lacks
// empties `komitent` and opens "novi komitent"; the code becomes the one
// stored, or empty when nothing was.
platform::status provjeri_komitenta(const app::workspace& ws, std::string& skom,
                                    std::string& komitent, const novi_zapis& novikom);
// A unit (`jedinica`) or position code of a line looked up in its pick
// list: one missing opens its dialog; the code is emptied when nothing was
// stored, a unit takes the code it was stored under, and the list is
// rebuilt after an addition.
platform::status provjeri_na_popisu(app::workspace& ws, std::string& code, bool jedinica,
                                    const novi_zapis& dialog);

// An account code of a line (not empty) looked up in the chart: one the
// chart lacks opens "novi konto". The code stays as
// typed; what to do with an unknown one is the caller's.
enum class konto_na_popisu { postoji, dodan, nema };
platform::result<konto_na_popisu> provjeri_konto(const app::workspace& ws, const std::string& code,
                                                 const novi_zapis& novikpl);

// The names the labels of cost line `n` (1 to 12) show: its unit, debit
// account, credit account and budget position as the registers name them.
struct imena_linije {
  std::string jedinica, duguje, potrazuje, pozicija;
};
// Nothing for a line number outside 1 to 12 (the labels stay as they are).
std::optional<imena_linije> osvjezi(const app::workspace& ws, const kur& m, int kojired_n);

// The warning box under the cost lines.
struct upozorenje {
  std::string tekst;
  bool vidljivo = false;
};
inline constexpr const char* kontiranje_ne_odgovara =
    "Zbroj kontiranih iznosa ne odgovara iznosu fakture";

// `provjerikontiranje`: with A the invoice amount, N the sum of the twelve
// net amounts and V of the twelve VAT amounts, the box after the check:
// when A + N + V is 0, the warning text with the visibility unchanged if A
// is not 0 and the box unchanged if A is 0; otherwise the warning shown
// when N + V differs from A, and the box emptied and hidden when it equals.
upozorenje provjerikontiranje(const kur& m, const upozorenje& sada);

// The notes a new invoice proposes with `kornapnovaufa` (`oldnapomena`,
// `oldnapomena2`; `oldnapomena1` stays empty): emptied when the main menu
// opens the book, set by the book's grid to the notes of each row it moves
// to, and by the save of a new invoice to that invoice's notes.
struct zapamcene_napomene {
  std::string oldnapomena, oldnapomena1, oldnapomena2;
};

}  // namespace invoices
