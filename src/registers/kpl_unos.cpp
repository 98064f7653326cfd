/*
 * Adds accounts to the chart and edits the fields of existing ones. Adding scans for a live
 * account with the same number, fills a blank record in memory, appends it and then writes the log
 * line; if only the log fails, the error is returned although the account is already in the table.
 * Editing finds the record by its number and sets the given fields in a single update, with no log
 * line.
 */
#include "registers/kpl_unos.h"

#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "registers/records.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Whether a non-deleted account's number, trimmed on both sides, is `number`.
result<bool> taken(dbf::table& kpl, std::string_view number) {
  // Converted once, so the scan can compare raw bytes. A number that the code page cannot express
  // equals no stored one and counts as free here; `set_text` in `novikpl` has to refuse it.
  auto key = data::in_page(kpl.fields().page(), number);
  int f = kpl.fields().find("racun");
  if (!key || f < 0) return false;
  bool found = false;
  auto st = kpl.scan([&](const dbf::record_view& r) {
    // Overwritten for each record rather than accumulated, which works because the scan stops at
    // the first match.
    found = !r.deleted() && platform::trim(r.raw(f), platform::field_padding) == *key;
    return !found;
  });
  if (!st.ok()) return st;
  return found;
}

}  // namespace

result<uint32_t> novikpl(const app::workspace& ws, const novi_racun& m) {
  app::breadcrumb mrvica(ws, "KPL.novi.start.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  const std::string number(platform::trim(m.racun, platform::field_padding));
  if (number.empty()) return status(error_kind::invalid_input, "", "kpl: prazan broj računa");
  auto exists = taken(**kpl, number);
  if (!exists) return exists.error();
  if (*exists) return status(error_kind::duplicate_key, "Račun već postoji.", "kpl: " + number);
  mrvica("KPL.novi.1.");
  dbf::record r = (*kpl)->blank();
  // All four setters run before the loop looks at the first status. That does no harm, as `r` is
  // only in memory until `append`, and the earliest refusal is the one returned.
  for (status st : {r.set_text("racun", number),
                    r.set_text("imerac", platform::trim_right(m.imerac, platform::field_padding)),
                    r.set_flag("zbraja", m.zbraja), r.set_flag("komi", m.komi)})
    if (!st.ok()) return st;
  auto recno = (*kpl)->append(r);
  if (!recno) {
    // The scan and the append are separate steps, so a duplicate can still turn up here. It gets
    // the same message as one found by the scan.
    if (recno.error().kind() == error_kind::duplicate_key)
      return status(error_kind::duplicate_key, "Račun već postoji.", "kpl: " + number);
    return recno.error();
  }
  mrvica.ostavi("KPL.novi.end.");
  if (auto st = log_kpl(ws, "KPL.NOVI", number, m.imerac); !st.ok()) return st;
  return *recno;
}

status uredi(const app::workspace& ws, std::string_view racun, const izmjena_racuna& m) {
  app::breadcrumb mrvica(ws, "KPL.uredi.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  auto recno = detail::required_record(ws, detail::racuni, racun, "Račun");
  if (!recno) return recno.error();
  return (*kpl)->update(*recno, [&](dbf::record& r) -> status {
    // An unset field is skipped, but one set to an empty text is written and so clears the field.
    // The name keeps its leading blanks; unit and position are trimmed on both sides.
    if (m.imerac)
      if (auto st = r.set_text("imerac", platform::trim_right(*m.imerac, platform::field_padding));
          !st.ok())
        return st;
    if (m.soje)
      if (auto st = r.set_text("soje", platform::trim(*m.soje, platform::field_padding)); !st.ok())
        return st;
    if (m.pozicija)
      if (auto st = r.set_text("pozicija", platform::trim(*m.pozicija, platform::field_padding));
          !st.ok())
        return st;
    if (m.zbraja)
      if (auto st = r.set_flag("zbraja", *m.zbraja); !st.ok()) return st;
    if (m.komi)
      if (auto st = r.set_flag("komi", *m.komi); !st.ok()) return st;
    return {};
  });
}

}  // namespace registers
