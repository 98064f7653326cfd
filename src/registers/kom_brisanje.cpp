#include "registers/kom_brisanje.h"

#include "data/catalogue.h"
#include "registers/detail.h"
#include "registers/kom.h"

namespace registers::kom {

using platform::error_kind;
using platform::result;
using platform::status;

std::string pitanje_brisanja(std::string_view skom) {
  return "Zaista želite poništiti komitenta " +
         detail::padded(detail::trim_right(skom), data::width::partner) + " ?";
}

std::string ima_promet_poruka(std::string_view skom) {
  return "komitent " + std::string(detail::trim(skom)) + " ne može biti pobrisan jer ima promet.";
}

result<bool> ima_promet(app::workspace& ws, std::string_view skom) {
  return detail::posting_holds(ws, "skom", skom);
}

status brisi(app::workspace& ws, std::string_view skom) {
  ws.procedura = "KOM.brisi.";
  auto kom = detail::open_table(ws, "kom");
  if (!kom) return kom.error();
  auto has = ima_promet(ws, skom);
  if (!has) return has.error();
  if (*has) return status(error_kind::invalid_input, ima_promet_poruka(skom), "kom");
  auto recno = zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(error_kind::not_found,
                  "Komitent " + std::string(detail::trim(skom)) + " više ne postoji.", "kom");
  std::string code, name;
  auto st = (*kom)->update(*recno, [&](platform::dbf::record& r) -> status {
    code = r.text("skom");
    name = r.text("komitent");
    if (auto s = r.set_stamp("dzp", ws.env().now()); !s.ok()) return s;
    r.set_deleted(true);
    return {};
  });
  if (!st.ok()) return st;
  return log_kom(ws, "KOM.BRIŠI", code, name);
}

}  // namespace registers::kom
