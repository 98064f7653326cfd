#include "ledger/umetni.h"

#include "data/sibling.h"
#include "ledger/promet.h"

namespace ledger {

platform::result<razdoblje> razdoblje_blagajne(app::workspace& ws, const std::string& codedok,
                                               platform::date datumtem) {
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  platform::date prvi, zadnji;
  for (const auto& l : *lines) {
    if (l.datum.empty()) continue;
    if (prvi.empty() || l.datum < prvi) prvi = l.datum;
    if (zadnji.empty() || zadnji < l.datum) zadnji = l.datum;
  }
  razdoblje r{datumtem, datumtem};
  if (!prvi.empty()) r.od = prvi;
  if (!zadnji.empty() && r.do_ < zadnji) r.do_ = zadnji;
  return r;
}

platform::result<std::string> promet_drugog_programa(app::workspace& ws, std::string& postavka) {
  const std::string dir = data::sibling_folder(postavka);
  std::string path = data::sibling_table_path(ws.env(), dir, "promet");
  if (path.empty())
    return platform::status(platform::error_kind::not_found,
                            "Ne mogu pronaći datoteku " + dir + "/promet.dbf.");
  return path;
}

}  // namespace ledger
