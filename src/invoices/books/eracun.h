// The log of e-invoice exchanges `eracun`: one row for each exchange the
// B2G service answered, only ever appended. An invoice's e-invoice status
// is that of its newest row; an invoice without rows has none.
//
// The outgoing book shows the status of the current invoice and paints the
// rows of rejected invoices red, so it reads the log once (`procitaj`) and
// looks every row up in memory instead of searching the log for each cell.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/status.h"
#include "platform/string_hash.h"

namespace invoices {

class statusi_eracuna {
 public:
  // The newest row of each key, in the log's order (its tag `dattd`, the
  // newest first; the stored order when the table lacks it). A log that is
  // not open gives no status at all.
  static platform::result<statusi_eracuna> procitaj(const app::workspace& ws);

  // `kojistaterac`: for an empty key 40 blanks; when the log is not open an
  // empty text; otherwise the status text `ackstattxt` (trimmed), a blank
  // and the status `ackstatus` of the newest row whose `codekur` or
  // `codekir` is the key (trailing blanks ignored), cut to 250 characters,
  // or an empty text when no row has it.
  std::string kojistaterac(std::string_view kod) const;

 private:
  bool open_ = false;
  std::unordered_map<std::string, std::string, platform::string_hash, std::equal_to<>> by_key_;
};

}  // namespace invoices
