/*
 * Finds and reads the partner record that template reading and writing both start from, keeping
 * "no such partner" apart from an error.
 */
#include "invoices/entry/predlozak.h"

#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

platform::result<std::optional<komitent_predloska>> komitent_za_predlozak(const app::workspace& ws,
                                                                          std::string_view skom) {
  // A blank code ends here, before any lookup in the partner table.
  if (platform::trim_right(skom, platform::field_padding).empty())
    return std::optional<komitent_predloska>();
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return std::optional<komitent_predloska>();
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  // The table travels with the record, so a caller can write the changed record back.
  return std::optional<komitent_predloska>(komitent_predloska{*t, std::move(*r)});
}

}  // namespace invoices
