/*
 * Serves the chart window with the name behind a code, the first account of a class and a number
 * for an account that has none. The name lookup turns every failure into an empty text, while the
 * other two return table errors to the caller. Only the numbering writes: it checks that the
 * number is free, then checks the record again inside the update.
 */
#include "registers/kpl_prozor.h"

#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace registers::kpl {

namespace dbf = platform::dbf;

namespace {

std::string name_of(const app::workspace& ws, const char* alias, const char* code_field,
                    const char* name_field, std::string_view code) {
  if (platform::trim_right(code, platform::field_padding).empty()) return {};
  auto t = ws.tables.get(alias);
  if (!t) return {};
  const int name = t->fields().find(name_field);
  if (name < 0) return {};
  std::string out;
  (void)data::each_holding(*t, code_field, code, [&](const dbf::record_view& r) {
    // The first name that is not empty wins, so if two records hold the code and the first has a
    // blank name, the second supplies it.
    if (out.empty()) out = r.text(name);
  });
  return out;
}

}  // namespace

std::string naziv_jedinice(const app::workspace& ws, std::string_view soje) {
  return name_of(ws, "oje", "soje", "poje", soje);
}

std::string naziv_pozicije(const app::workspace& ws, std::string_view pozicija) {
  return name_of(ws, "poz", "pozicija", "imepoz", pozicija);
}

platform::status broj_praznom(const app::workspace& ws, uint32_t recno, std::string_view novi) {
  app::breadcrumb mrvica(ws, "KPL.zamjena.prazan.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  const std::string number(platform::trim(novi, platform::field_padding));
  if (number.empty()) return {};
  auto taken = zapis_racuna(ws, number);
  if (!taken) return taken.error();
  if (*taken != 0)
    return platform::status(platform::error_kind::duplicate_key,
                            "Račun " + number + " već postoji.", "kpl: " + number);
  return (*kpl)->update(recno, [&](dbf::record& r) -> platform::status {
    // Tested on the record as it is at the moment of writing, since a record number alone does not
    // prove that the account is still live and without a number.
    if (r.deleted() || !platform::trim(r.text("racun"), platform::field_padding).empty())
      return platform::status(platform::error_kind::invalid_input,
                              "Račun je u međuvremenu promijenjen.", "kpl");
    return r.set_text("racun", number);
  });
}

platform::result<uint32_t> prvi_u_klasi(const app::workspace& ws, char klasa) {
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  const int racun = (*kpl)->fields().find("racun");
  // A chart without the field gives the same answer as a class without accounts.
  if (racun < 0) return uint32_t{0};
  dbf::view v(*kpl);
  (void)v.set_order("racun");
  uint32_t out = 0;
  auto st = v.for_each([&](const dbf::record_view& r) {
    std::string_view number = r.raw(racun);
    // The number is not trimmed, so its very first character must be the digit: one stored with a
    // leading blank is in no class here.
    if (number.empty() || number.front() != klasa) return true;
    out = r.recno();
    // Ends the walk, since the first match in number order is the answer.
    return false;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace registers::kpl
