/*
 * Loads code-to-name registers into memory once and then answers lookups without going back to the
 * tables. The load runs one shared scan per register, handing it a callback that stores the name
 * under its code. Accounts go into a vector ordered by number, because a lookup by the beginning
 * of a number needs neighbours side by side; the other registers go into hash maps, which serve
 * exact codes. In both stores the earliest record of a repeated code wins.
 */
#include "reports/names.h"

#include <algorithm>
#include <functional>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace reports {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The register's names by code; the first record of a code counts.
status read_register(const app::workspace& ws, const char* alias, const char* code_field,
                     const std::function<void(std::string, const dbf::record_view&)>& take) {
  auto t = ws.tables.get(alias);
  if (!t) return data::not_open(alias);
  int code = t->fields().find(code_field);
  // A missing code column is an error, whereas the callers tolerate a missing name column and
  // store empty names.
  if (code < 0)
    return status(error_kind::not_found,
                  std::string("Tablica ") + alias + " nema polje " + code_field + ".", alias);
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view c = r.raw_text(code);
    // A record with an empty code is passed over, so looking up an empty code finds no name.
    if (!c.empty()) take(std::string(c), r);
    return true;
  });
  return std::move(st).with_context(alias);
}

}  // namespace

result<names> names::load(const app::workspace& ws, bool units, bool partners, bool positions) {
  names out;
  {
    // The table is fetched here just to find the name column; when it is not open, imerac stays -1
    // and read_register below reports the error.
    auto kpl = ws.tables.get("kpl");
    int imerac = kpl ? kpl->fields().find("imerac") : -1;
    auto st = read_register(ws, "kpl", "racun", [&](std::string code, const dbf::record_view& r) {
      out.accounts_.emplace_back(std::move(code), imerac >= 0 ? r.text(imerac) : std::string());
    });
    if (!st.ok()) return st;
    // Number order; of two records with one number the first stays first.
    // The chart of accounts is mostly kept in that order already.
    auto by_number = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The lookups do a binary search in this same byte order, so an unsorted vector would make
    // them miss accounts that exist.
    if (!std::is_sorted(out.accounts_.begin(), out.accounts_.end(), by_number))
      std::stable_sort(out.accounts_.begin(), out.accounts_.end(), by_number);
  }
  // A register that is not wanted or not open leaves its map empty, but a failed read of an open
  // one ends the whole load.
  if (auto oje = units ? ws.tables.get("oje") : nullptr) {
    int poje = oje->fields().find("poje");
    auto st = read_register(ws, "oje", "soje", [&](std::string code, const dbf::record_view& r) {
      out.units_.emplace(std::move(code), poje >= 0 ? r.text(poje) : std::string());
    });
    if (!st.ok()) return st;
  }
  if (auto kom = partners ? ws.tables.get("kom") : nullptr) {
    int ime = kom->fields().find("komitent"), ime1 = kom->fields().find("komitent1");
    auto st = read_register(ws, "kom", "skom", [&](std::string code, const dbf::record_view& r) {
      std::string name = ime >= 0 ? platform::trimmed(r.text(ime)) : std::string();
      std::string second = ime1 >= 0 ? platform::trimmed(r.text(ime1)) : std::string();
      // With the name "Alfa" and the second line "Beta" the result is "Alfa /Beta/".
      if (!second.empty()) name += " /" + second + "/";
      out.partners_.emplace(std::move(code), std::move(name));
    });
    if (!st.ok()) return st;
  }
  if (auto poz = positions ? ws.tables.get("poz") : nullptr) {
    int imepoz = poz->fields().find("imepoz");
    auto st =
        read_register(ws, "poz", "pozicija", [&](std::string code, const dbf::record_view& r) {
          out.positions_.emplace(std::move(code), imepoz >= 0 ? r.text(imepoz) : std::string());
        });
    if (!st.ok()) return st;
  }
  return out;
}

std::string names::account(std::string_view code) const {
  auto it = std::lower_bound(accounts_.begin(), accounts_.end(), code,
                             [](const auto& a, std::string_view c) { return a.first < c; });
  if (it != accounts_.end() && it->first == code) return it->second;
  return {};
}

std::string names::account_or_first(std::string_view code) const {
  // Every number begins with the empty string, so without this test an empty code would return the
  // first account.
  if (code.empty()) return {};
  // With accounts 2310 and 2311, code "231" lands on 2310, whose beginning matches.
  auto it = std::lower_bound(accounts_.begin(), accounts_.end(), code,
                             [](const auto& a, std::string_view c) { return a.first < c; });
  // The exact number sorts first among those that begin with it.
  if (it != accounts_.end() && std::string_view(it->first).substr(0, code.size()) == code)
    return it->second;
  return {};
}

std::string names::unit(std::string_view code) const {
  auto it = units_.find(std::string(code));
  return it == units_.end() ? std::string() : it->second;
}

std::string names::partner(std::string_view code) const {
  auto it = partners_.find(std::string(code));
  return it == partners_.end() ? std::string() : it->second;
}

std::string names::position(std::string_view code) const {
  auto it = positions_.find(std::string(code));
  return it == positions_.end() ? std::string() : it->second;
}

}  // namespace reports
