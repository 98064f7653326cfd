/*
 * Reads the contracts and orders into a map once, so that naming an invoice's link later costs a
 * lookup in memory and no table read. kojiugo2 builds its text on nadji.
 */
#include "invoices/ugovori.h"

#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;

result<ugovori> ugovori::procitaj(const app::workspace& ws) {
  ugovori out;
  auto t = ws.tables.get("ugo");
  if (!t) return out;
  const dbf::layout& l = t->fields();
  const int key = l.find("codeugo"), number = l.find("brojufa"), day = l.find("datumtem"),
            name = l.find("imetem");
  // Without the key column no record could be found again, so the list stays empty and no error is
  // raised.
  if (key < 0) return out;
  auto st = registers::detail::for_each_live(*t, [&](const dbf::record_view& r) {
    ugovor u;
    if (number >= 0) u.brojufa = r.text(number);
    if (day >= 0) u.datumtem = r.day(day);
    if (name >= 0) u.imetem = r.text(name);
    // try_emplace leaves an existing entry alone, which is what makes the first record of a key
    // count.
    out.by_key_.try_emplace(std::string(platform::trim(r.text(key))), std::move(u));
  });
  if (!st.ok()) return st;
  return out;
}

// The pointer leads into the map, so it holds only until this object is replaced or destroyed.
const ugovor* ugovori::nadji(std::string_view codeugo) const {
  const std::string_view key = platform::trim(codeugo);
  if (key.empty()) return nullptr;
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : &it->second;
}

std::string ugovori::kojiugo2(std::string_view codeugo) const {
  const ugovor* u = nadji(codeugo);
  if (!u) return {};
  const std::string_view key = platform::trim(codeugo);
  if (key.ends_with("ug"))
    return std::string(platform::trim(u->brojufa)) + " " + u->datumtem.to_string() + " " +
           u->imetem;
  if (key.ends_with("na")) return "nar. " + u->imetem;
  return u->imetem;
}

}  // namespace invoices
