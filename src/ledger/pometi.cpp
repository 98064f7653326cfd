/*
 * Clears a voucher's empty lines in two passes, first over this copy's postings through the
 * mirror, then over the shared table, with one stamping function for both. The lines kept by the
 * first pass are counted, and that count alone decides whether a blank line is appended.
 */
#include "ledger/pometi.h"

#include "app/workspace.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

result<bool> pometi_temeljnicu(app::workspace& ws, const std::string& codedok,
                               const std::string& razlog) {
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  auto zigosaj = [&](dbf::record& r) { return zigosaj_brisanje(ws, r, razlog); };
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  size_t ostalo = 0;
  for (const auto& l : *lines) {
    if (!l.duguje.is_zero() || !l.potrazuje.is_zero()) {
      ++ostalo;
      continue;
    }
    // The listed line holds parsed values only, so the whole record is read again by number for
    // stamping and writing.
    auto r = (*t)->read(l.recno);
    if (!r) return r.error();
    if (auto st = zigosaj(*r); !st.ok()) return st;
    if (auto st = write_posting(ws, *r, data::mirror_texts{8, 0, false}); !st.ok()) return st;
  }
  if (auto st =
          sweep_shared(ws, codedok,
                       [&](dbf::record& r) -> status {
                         if (!r.number("duguje").is_zero() || !r.number("potrazuje").is_zero())
                           return {};
                         return zigosaj(r);
                       });
      !st.ok())
    return st;
  // A voucher that had no lines at all also counts zero here and gets the blank line.
  if (ostalo != 0) return false;
  // The blank line stays in this copy only, as the posting grid's own
  // first line of an empty voucher would.
  dbf::record r = (*t)->blank();
  if (auto st = r.set_text("codedok", platform::trimmed_right(codedok, platform::spaces_and_tabs));
      !st.ok())
    return st;
  auto n = (*t)->append(r);
  if (!n) return n.error();
  return true;
}

}  // namespace ledger
