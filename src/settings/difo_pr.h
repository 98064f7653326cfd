// The automatic counter-posting tables on the pages "1-9-6" and "4-2":
// `pr169` (a class-1 account with its class-9 and class-6 accounts) and
// `pr42` (a class-4 account with its class-2 account).
//
// The pages edit the rows in place; every change is written to the shared
// table at once. Rows are not validated: any text that fits may stand in a
// cell, since the posting grid only uses a row whose account a posting
// names. The account picker of a column is the universal picker over the
// accounts of the column's class; its field code (`john`) names the table
// and the column the chosen account goes to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/pick_lists.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace settings {

// A column of a counter-posting table and its picker.
struct pr_column {
  int john;                 // the picker's field code: 169 and the class digit
  std::string_view alias;   // "pr169" or "pr42"
  std::string_view field;   // "konto1" ...
  std::string_view header;  // the grid's heading: the class digit
  char klasa;               // the class digit the picker offers
};

// The columns of `alias` in the grid's order ("1", "9", "6"; "4", "2");
// empty for another alias.
std::vector<pr_column> pr_columns(std::string_view alias);
// The column of a field code 1691, 1699, 1696, 1694 or 1692; nullptr for
// another code.
const pr_column* pr_column_of(int john);

// The undeleted rows of the table in its order (`konto1`, `konto4`).
// not_found when the table is not open.
platform::result<std::vector<uint32_t>> pr_rows(const app::workspace& ws, std::string_view alias);

// "novi": appends an empty row; its record number.
platform::result<uint32_t> pr_new_row(const app::workspace& ws, std::string_view alias);

// A cell typed in the grid: the account, trailing blanks aside, into
// `field` of row `recno`. invalid_input when the column cannot hold it.
platform::status pr_write(const app::workspace& ws, std::string_view alias, uint32_t recno,
                          std::string_view field, std::string_view konto);

// "briši": asks "Zaista želite poništiti red?" (preset "Ne") and marks the
// row deleted on "Da". True when the row was deleted.
platform::result<bool> pr_delete(const app::workspace& ws, std::string_view alias, uint32_t recno,
                                 app::confirmer& ask);

inline constexpr const char* pr_delete_question = "Zaista želite poništiti red?";

// The picker's list for a column: the undeleted accounts of the chart whose
// number begins with `klasa` and is longer than `korminnivo` + 2
// characters, by number, or by name in Croatian letter order when
// `kortrazi2uni` is 2. not_found when the chart is not open.
platform::result<app::pick_list> pr_accounts(const app::workspace& ws, char klasa);

// "izbor": the picker for the column of `john` over row `recno`. Sets the
// account list `ws.arkpl`, asks `picker` (the universal picker window) for
// kind `john` opening on the account the cell holds, and writes a chosen
// account (when not empty) into that column of the row. The account list
// the other windows left in `ws.arkpl` is put back afterwards. True when an
// account was written; invalid_input for an unknown code.
platform::result<bool> pr_pick(app::workspace& ws, int john, uint32_t recno,
                               const app::picker& picker);

}  // namespace settings
