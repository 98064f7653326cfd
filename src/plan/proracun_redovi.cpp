/*
 * Reads and changes the rows of a budget line file and prepares the accounts offered for choice.
 * Rows are handled by record number: `redovi_duljine` selects and orders them, and the totals and
 * the clean-up take such a list back. The writing functions change one record at a time, so when a
 * step fails the changes made before it remain.
 */
#include "plan/proracun_redovi.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/text.h"

namespace plan {

// Expense rows have four characters in a budget of an activity and three in others; the length of
// revenue rows comes from `duljina_reda` and does not depend on the budget.
size_t duljina_mreze(const app::workspace& ws, const proracun_zapis& p, vrsta v) {
  if (v == vrsta::rashodi) return p.ima_aktivnost() ? 4 : 3;
  return duljina_reda(ws);
}

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// The field name of tick `k`: 1 gives "L01", 12 gives "L12".
std::string kvacica(int k) {
  char b[8];
  std::snprintf(b, sizeof b, "L%02d", k);
  return b;
}

result<std::vector<uint32_t>> redovi_duljine(dbf::table& t, size_t duljina) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const int racun = t.fields().find("racun");
  std::vector<std::pair<std::string, uint32_t>> rows;
  auto st = t.scan([&](const dbf::record_view& r) {
    // Without a `racun` field no row qualifies, and the result is an empty list, not an error.
    if (r.deleted() || racun < 0) return true;
    std::string a = r.text(racun);
    if (platform::trim(a).size() == duljina) rows.emplace_back(std::move(a), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (auto& [k, n] : rows) out.push_back(n);
  return out;
}

status upisi_iznos_proracuna(dbf::table& t, uint32_t recno, std::string_view stupac,
                             const decimal& d) {
  // Only `iznos` keeps its decimals; any other column is stored in whole units, so 12.40 entered
  // in `iz02` becomes 12.
  const decimal v = stupac == "iznos" ? d : d.rounded(0);
  return t.update(recno, [&](dbf::record& r) { return r.set_number(stupac, v); });
}

status upisi_kvacicu(dbf::table& t, uint32_t recno, int k, bool da) {
  return t.update(recno, [&](dbf::record& r) { return r.set_flag(kvacica(k), da); });
}

status upisi_racun_proracuna(dbf::table& t, uint32_t recno, std::string_view racun) {
  return t.update(recno, [&](dbf::record& r) { return r.set_text("racun", racun); });
}

result<uint32_t> novi_red_proracuna(dbf::table& t, std::string_view racun) {
  auto r = t.blank();
  for (int k = 1; k <= 12; ++k)
    if (r.has(kvacica(k)))
      if (auto st = r.set_flag(kvacica(k), false); !st.ok()) return st;
  for (const char* f : {"uk", "iz01", "iz02", "iz03", "iznos"})
    if (auto st = r.set_number(f, decimal()); !st.ok()) return st;
  if (auto st = r.set_flag("pobrisan", false); !st.ok()) return st;
  if (auto st = r.set_text("racun", racun); !st.ok()) return st;
  // The record is appended last, so a field that could not be set leaves no half-filled row in the
  // table.
  return t.append(r);
}

result<std::array<decimal, 3>> zbrojevi_proracuna(dbf::table& t,
                                                  const std::vector<uint32_t>& redovi) {
  std::array<int, 3> f{};
  for (size_t i = 0; i < 3; ++i) f[i] = t.fields().find(stupci_iznosa[i]);
  std::array<decimal, 3> out{};
  for (uint32_t recno : redovi) {
    auto r = t.peek(recno);
    if (!r) return r.error();
    // A column missing from the table keeps its total at zero, while a record that cannot be read
    // fails the whole sum.
    for (size_t i = 0; i < 3; ++i)
      if (f[i] >= 0) out[i] += r->number(f[i]);
  }
  return out;
}

result<size_t> brisi_bez_iznosa(dbf::table& t, const std::vector<uint32_t>& redovi) {
  size_t n = 0;
  for (uint32_t recno : redovi) {
    auto r = t.read(recno);
    if (!r) return r.error();
    if (r->deleted()) continue;
    if (!(r->number("iznos") + r->number("iz02") + r->number("iz03")).is_zero()) continue;
    // A row without amounts is still kept if it has a tick; only rows with neither are removed and
    // counted.
    bool kvacica_postoji = false;
    for (int k = 1; k <= 12 && !kvacica_postoji; ++k) kvacica_postoji = r->flag(kvacica(k));
    if (kvacica_postoji) continue;
    if (auto st = t.remove(recno); !st.ok()) return st;
    ++n;
  }
  return n;
}

std::vector<ponuda> racuni_za_izbor(const std::vector<konto>& kontni_plan, vrsta v, size_t od,
                                    size_t do_) {
  std::vector<ponuda> out;
  for (const auto& k : kontni_plan) {
    // All spaces go, inner ones too, before the length is measured: "32 11" becomes "3211" and
    // counts as four.
    std::string bez;
    for (char c : k.racun)
      if (c != ' ') bez += c;
    if (bez.size() < od || bez.size() > do_ || !pripada_proracunu(v, bez)) continue;
    out.push_back({std::move(bez), k.imerac});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ponuda& a, const ponuda& b) { return a.racun < b.racun; });
  // `unique` drops only neighbours, so the sort must come first; as it is stable, the first of
  // equal accounts in the chart keeps its name.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ponuda& a, const ponuda& b) { return a.racun == b.racun; }),
            out.end());
  return out;
}

// Shortest and longest account offered, both included, as `racuni_za_izbor` takes them; any
// setting other than 1 or 2 gives the widest range.
std::pair<size_t, size_t> duljine_izbora(int korminnivo) {
  if (korminnivo == 1) return {4, 8};
  if (korminnivo == 2) return {5, 8};
  return {1, 10};
}

}  // namespace plan
