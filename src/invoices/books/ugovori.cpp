/*
 * Loads the contracts and purchase orders of table `ugo` into memory in one pass and answers from
 * that copy, so later changes to the table need a new `procitaj`. Records are held twice: in
 * `svi_` in reading order for the choice list, and in `by_key_` under the trimmed code for
 * lookups. The last two letters of a code, "ug" or "na", decide how an entry is worded.
 */
#include "invoices/books/ugovori.h"

#include <algorithm>

#include "app/workspace.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;

result<ugovori> ugovori::procitaj(const app::workspace& ws) {
  ugovori out;
  auto t = ws.tables.get("ugo");
  // A table that is not open, or one without `codeugo`, gives an empty set and no error; only a
  // failed read is returned as one.
  if (!t) return out;
  const dbf::layout& l = t->fields();
  // A field the table lacks gets a negative index, and its member keeps the default value.
  const int key = l.find("codeugo"), number = l.find("brojufa"), day = l.find("datumtem"),
            name = l.find("imetem"), dok = l.find("codedok"), order = l.find("brojtem"),
            partner = l.find("skom"), partner_name = l.find("komitent");
  if (key < 0) return out;
  auto st = platform::dbf::for_each_live(*t, [&](const dbf::record_view& r) {
    ugovor u;
    u.codeugo = platform::trim(r.text(key));
    if (dok >= 0) u.codedok = platform::trim(r.text(dok));
    if (number >= 0) u.brojufa = r.text(number);
    if (order >= 0) u.brojtem = r.whole(order);
    if (day >= 0) u.datumtem = r.day(day);
    if (name >= 0) u.imetem = r.text(name);
    if (partner >= 0) u.skom = platform::trim(r.text(partner));
    if (partner_name >= 0) u.komitent = r.text(partner_name);
    // The list takes a copy first because the next step may move `u` away. Of records with the
    // same code the first keeps the key; the others are reachable only through `svi_`.
    out.svi_.push_back(u);
    out.by_key_.try_emplace(u.codeugo, std::move(u));
  });
  if (!st.ok()) return st;
  return out;
}

const ugovor* ugovori::nadji(std::string_view codeugo) const {
  const std::string_view key = platform::trim(codeugo);
  // A blank code finds nothing, even if a record with a blank code was loaded.
  if (key.empty()) return nullptr;
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : &it->second;
}

std::string ugovori::kojiugo2(std::string_view codeugo) const {
  const ugovor* u = nadji(codeugo);
  if (!u) return {};
  const std::string_view key = platform::trim(codeugo);
  // The ending is read from the code asked for, not from `codedok`.
  if (key.ends_with("ug"))
    return std::string(platform::trim(u->brojufa)) + " " + u->datumtem.to_string() + " " +
           u->imetem;
  if (key.ends_with("na")) return "nar. " + u->imetem;
  return u->imetem;
}

std::string ugovori::oznaka(std::string_view codeugo) const {
  const std::string_view code = platform::trim(codeugo);
  if (code.empty()) return {};
  const std::string prefix = code.ends_with("ug") ? "ug. " : code.ends_with("na") ? "nar. " : "";
  const ugovor* u = nadji(code);
  // Unlike `kojiugo2`, a code that is not found still shows its prefix, such as "ug. " alone.
  return prefix + (u ? u->imetem : std::string());
}

std::vector<red_veze> ugovori::izbor(std::string_view skom, vrsta_veze v) const {
  const std::string_view ending = v == vrsta_veze::ugovor ? "ug" : "na";
  const std::string_view partner = platform::trim(skom);
  std::vector<const ugovor*> found;
  // Here the kind comes from the ending of `codedok`. The pointers stay valid because `svi_` does
  // not change during the call.
  for (const ugovor& u : svi_)
    if (u.codedok.ends_with(ending) && u.skom == partner) found.push_back(&u);
  // By the contract's number (its leading digits as a number, then its
  // text): the voucher number `brojtem` is 0 on every contract the program
  // makes, and would leave them in the order they were typed.
  std::stable_sort(found.begin(), found.end(), [](const ugovor* a, const ugovor* b) {
    const std::string_view x = platform::trim(a->brojufa), y = platform::trim(b->brojufa);
    const int64_t nx = platform::code_number(x), ny = platform::code_number(y);
    // Numbers go first so that "9/24" comes before "10/24", which a comparison of texts would
    // reverse. Entries equal in all three keys keep their reading order.
    if (nx != ny) return nx < ny;
    if (x != y) return x < y;
    return a->brojtem < b->brojtem;
  });
  std::vector<red_veze> out;
  for (const ugovor* u : found)
    out.push_back({std::to_string(u->brojtem) + " " + u->datumtem.to_string() + " " +
                       std::string(platform::trim(u->imetem)) + " " + u->komitent,
                   u->codeugo});
  // The list is never empty; this row carries an empty code, for which `nadji` finds nothing.
  if (out.empty()) out.push_back({"nema pronađenih", ""});
  return out;
}

}  // namespace invoices
