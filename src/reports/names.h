// The names the trial balances print beside codes: accounts from the chart
// of accounts (`kpl`), units (`oje`), partners (`kom`) and budget positions
// (`poz`).
//
// A report looks up thousands of codes, so the registers are read once per
// run into memory. Codes are the stored bytes, trailing blanks removed, as
// the postings' totals hold them; names come back as UTF-8 without the
// trailing blanks. A code the register lacks has an empty name (the blank
// cell the page shows for it).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace app {
class workspace;
}

namespace reports {

class names {
 public:
  // Reads `kpl`, and `oje`, `kom` and `poz` when the run names `units`,
  // `partners` and `positions`; a register that is not open or not read
  // gives no names (the chart of accounts must be open: not_found).
  static platform::result<names> load(const app::workspace& ws, bool units, bool partners,
                                      bool positions = false);

  // `kojiracun`: the account whose number is `code` exactly.
  std::string account(std::string_view code) const;
  // The account whose number is `code`, else the first account in number
  // order whose number begins with `code`; empty when none does.
  std::string account_or_first(std::string_view code) const;
  // `kojipoje`: the unit's name.
  std::string unit(std::string_view code) const;
  // `kojikomitent`: the partner's name, then " /", the second name line and
  // "/" when there is one.
  std::string partner(std::string_view code) const;
  // `kojipoz`: the position's name `imepoz`.
  std::string position(std::string_view code) const;

 private:
  std::vector<std::pair<std::string, std::string>> accounts_;  // sorted by number
  std::unordered_map<std::string, std::string> units_, partners_, positions_;
};

}  // namespace reports
