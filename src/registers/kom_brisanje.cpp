/*
 * Soft-deletes a partner: one table update stamps the record and sets its deleted mark, and the
 * record stays in the table. `brisi` lets the postings check refuse first, using the message built
 * here, then finds the record, changes it and writes the log line last. A refused or failed delete
 * therefore leaves no log line.
 */
#include "registers/kom_brisanje.h"

#include "app/workspace.h"
#include "data/catalogue.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers::kom {

using platform::result;
using platform::status;

std::string pitanje_brisanja(std::string_view skom) {
  return "Zaista želite poništiti komitenta " +
         std::string(platform::trim(skom, platform::field_padding)) + " ?";
}

std::string ima_promet_poruka(std::string_view skom) {
  return "komitent " + std::string(platform::trim(skom, platform::field_padding)) +
         " ne može biti pobrisan jer ima promet.";
}

result<bool> ima_promet(app::workspace& ws, std::string_view skom) {
  return detail::posting_holds(ws, "skom", skom);
}

status brisi(app::workspace& ws, std::string_view skom) {
  app::breadcrumb mrvica(ws, "KOM.brisi.");
  if (auto st = detail::refuse_if_posted(ws, detail::komitenti, skom, ima_promet_poruka(skom));
      !st.ok())
    return st;
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto recno = detail::required_record(ws, detail::komitenti, skom, "Komitent", "više ne postoji.");
  if (!recno) return recno.error();
  // Both texts are copied out of the record inside the update, so the log line shows what the
  // table held and not what the caller passed in `skom`.
  std::string code, name;
  auto st = (*kom)->update(*recno, [&](platform::dbf::record& r) -> status {
    code = r.text("skom");
    name = r.text("komitent");
    // A stamp that fails returns before the deleted mark is set.
    if (auto s = r.set_stamp("dzp", ws.env().now()); !s.ok()) return s;
    r.set_deleted(true);
    return {};
  });
  if (!st.ok()) return st;
  return log_kom(ws, "KOM.BRIŠI", code, name);
}

}  // namespace registers::kom
