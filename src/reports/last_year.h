// Last year's postings and voucher headers, from the folder `korputlane`.
//
// The statements compare a period with the same days a year earlier, read
// from "promet.dbf" (and, for the opening-balance test, "tem.dbf") in last
// year's data folder. The folder setting is trimmed and ends in a separator
// afterwards, a form the setting keeps; the file names are found in any
// letter case, as a data folder copied from another system may hold them.
// The tables are opened shared and read-only: nothing is written there.
#pragma once

#include <memory>
#include <string>

namespace app {
class workspace;
}

namespace platform::dbf {
class table;
}

namespace reports {

struct last_year {
  // The postings, null when the folder holds none (or they cannot be read).
  std::shared_ptr<platform::dbf::table> promet;
  // The voucher headers; null without them (then no voucher of last year is
  // an opening-balance voucher).
  std::shared_ptr<platform::dbf::table> tem;
  // The path of the postings file looked for.
  std::string path;
  // A file that exists but cannot be read: the message naming it, shown to
  // the user; its year then counts as missing. Empty otherwise.
  std::string warning;
};

// Trims `korputlane` and ends it with a separator (the setting keeps that
// form) and opens last year's postings there; `headers`: the voucher
// headers too. Never fails: a missing folder or file is a missing year.
last_year open_last_year(app::workspace& ws, bool headers);

// The folder setting as the statements use it: blanks trimmed, a separator
// at the end ("/" unless it already ends in "/" or "\").
std::string last_year_folder(std::string_view korputlane);

}  // namespace reports
