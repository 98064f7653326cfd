/*
 * Finds the records whose code and name contain the given terms, comparing in capitals in the
 * table's code page and returning the hits in the order asked for.
 */
#include "registers/search.h"

#include "data/code_match.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace registers {

namespace dbf = platform::dbf;

platform::result<std::vector<search_hit>> search_register(
    const app::workspace& ws, std::string_view alias, std::string_view code_field,
    std::string_view name_field, std::string_view order, std::string& trazi01,
    std::string& trazi02) {
  // The caller's own strings are changed, even when the table is not open: " ab " comes back as
  // "AB".
  trazi01 = data::upper_utf8(platform::trim(trazi01, platform::field_padding));
  trazi02 = data::upper_utf8(platform::trim(trazi02, platform::field_padding));
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  std::vector<search_hit> out;
  // Two empty terms would match every record, so they give no hits.
  if (trazi01.empty() && trazi02.empty()) return out;
  const auto& page = (*t)->fields().page();
  auto code_term = data::in_page(page, trazi01);
  auto name_term = data::in_page(page, trazi02);
  // A term with a character the table cannot hold is in no record.
  if (!code_term || !name_term) return out;
  int f = (*t)->fields().find(code_field), name = (*t)->fields().find(name_field);
  if (f < 0 || name < 0) return out;
  dbf::view v(*t);
  (void)v.set_order(order);
  auto st = v.for_each([&](const dbf::record_view& r) {
    auto holds = [&](int field, const std::string& term) {
      // An empty term holds for any record, so one filled term searches alone.
      if (term.empty()) return true;
      return page.upper(platform::trim(r.raw(field), platform::field_padding)).find(term) !=
             std::string::npos;
    };
    if (!holds(f, *code_term) || !holds(name, *name_term)) return true;
    // The code keeps its padding in the shown line, so the names start in one column; the second
    // value is the code as text.
    out.push_back({page.to_utf8(std::string(r.raw(f))) + r.text(name), r.text(f)});
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace registers
