/*
 * Finds the postings that carry a register's code by way of data::each_holding, either as a
 * date-ordered list of record numbers or as a yes or no. The yes-or-no check asks the workspace's
 * own table first and turns to the shared one after a local miss.
 */
#include "registers/postings_of_code.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/code_match.h"
#include "data/dataset.h"

namespace registers::detail {

namespace dbf = platform::dbf;

platform::result<std::vector<uint32_t>> postings_by_date(
    dbf::table& promet, std::string_view field, std::string_view code,
    const std::function<bool(const dbf::record_view&)>& keep) {
  const int datum = promet.fields().find("datum");
  // The stored date travels with the record number, so sorting needs no second read of the table.
  std::vector<std::pair<std::string, uint32_t>> found;
  auto st = data::each_holding(promet, field, code, [&](const dbf::record_view& r) {
    if (keep && !keep(r)) return;
    found.emplace_back(datum < 0 ? std::string() : std::string(r.raw(datum)), r.recno());
  });
  if (!st.ok()) return st;
  // Dates compare as their stored text (YYYYMMDD); one day in record order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

platform::result<bool> posting_holds(app::workspace& ws, std::string_view field,
                                     std::string_view code) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  // The flag only ever goes from false to true, so several matching postings give the same answer
  // as one.
  bool found = false;
  auto look = [&](dbf::table& t) {
    return data::each_holding(t, field, code, [&](const dbf::record_view&) { found = true; });
  };
  if (auto st = look(**promet); !st.ok()) return st;
  if (found) return found;
  auto shared = shared_postings(ws);
  if (!shared) return shared.error();
  // A null pointer is a success here: there is no shared table to ask, and the local answer,
  // false, stands.
  if (!*shared) return found;
  if (auto st = look(**shared); !st.ok()) return st;
  return found;
}

platform::result<std::shared_ptr<dbf::table>> shared_postings(app::workspace& ws) {
  if (!ws.tables.promet().network()) return std::shared_ptr<dbf::table>();
  const std::string shared = data::table_path(ws.env(), ws.settings.korputbaze, "promet");
  // Absence of the shared file is no error; a failure can come only from opening one that exists.
  if (!ws.env().exists(shared)) return std::shared_ptr<dbf::table>();
  return dbf::table::open(ws.env(), shared, {.read_only = true});
}

}  // namespace registers::detail
