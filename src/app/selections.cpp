#include "app/selections.h"

#include <map>
#include <set>

#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "platform/dbf/view.h"

namespace app {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

status not_open(const char* alias) {
  return status(error_kind::not_found, std::string("Tablica ") + alias + " nije otvorena.", alias);
}

// Codes of one field among the undeleted postings, in code order.
result<std::set<std::string>> codes_in_postings(workspace& ws, const char* field) {
  auto promet = ws.tables.get("promet");
  if (!promet) return not_open("promet");
  int f = promet->fields().find(field);
  std::set<std::string> out;
  auto st = promet->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && f >= 0) {
      std::string_view c = r.raw_text(f);
      if (!c.empty()) out.emplace(c);
    }
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// Names of a register by code (the stored bytes), for the selection labels.
std::map<std::string, std::string> names_of(workspace& ws, const char* alias, const char* code,
                                            const char* name) {
  std::map<std::string, std::string> out;
  auto t = ws.tables.get(alias);
  if (!t) return out;
  int c = t->fields().find(code), n = t->fields().find(name);
  if (c < 0 || n < 0) return out;
  (void)t->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) out.emplace(std::string(r.raw_text(c)), r.text(n));
    return true;
  });
  return out;
}

std::string label(workspace& ws, const std::string& raw_code, const char* promet_field,
                  const std::map<std::string, std::string>& names) {
  auto promet = ws.tables.get("promet");
  int width = 10;
  if (promet) {
    int f = promet->fields().find(promet_field);
    if (f >= 0) width = promet->fields()[f].width;
  }
  std::string text = promet ? promet->fields().page().to_utf8(raw_code) : raw_code;
  if (static_cast<int>(raw_code.size()) < width)
    text.append(static_cast<size_t>(width) - raw_code.size(), ' ');
  auto it = names.find(raw_code);
  // A code the register lacks shows blanks where its name would be.
  text += it == names.end() ? std::string(100, ' ') : it->second;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string to_utf8(workspace& ws, const std::string& raw) {
  auto promet = ws.tables.get("promet");
  return promet ? promet->fields().page().to_utf8(raw) : raw;
}

}  // namespace

bool selection::ticked(const std::string& code) const {
  for (const auto& r : rows)
    if (r.code == code) return r.dali;
  return false;
}

bool selection::empty_ticked() const { return ticked("***"); }

result<selection> unit_selection(workspace& ws) {
  auto codes = codes_in_postings(ws, "soje");
  if (!codes) return codes.error();
  auto names = names_of(ws, "oje", "soje", "poje");
  selection s;
  for (const auto& c : *codes)
    s.rows.push_back({to_utf8(ws, c), label(ws, c, "soje", names), true});
  s.rows.push_back({"***", "*** knjiženja bez upisane jedinice", true});
  return s;
}

result<selection> position_selection(workspace& ws, bool for_balance_by_positions) {
  auto codes = codes_in_postings(ws, "pozicija");
  if (!codes) return codes.error();
  selection s;
  if (for_balance_by_positions && codes->empty()) {
    s.rows.push_back({"***", "*** nema upisanih pozicija", false});
    return s;
  }
  auto names = names_of(ws, "poz", "pozicija", "imepoz");
  for (const auto& c : *codes)
    s.rows.push_back({to_utf8(ws, c), label(ws, c, "pozicija", names), true});
  s.rows.push_back({"***", "*** knjiženja bez upisane pozicije", !for_balance_by_positions});
  return s;
}

result<selection> account_selection(workspace& ws) {
  auto codes = codes_in_postings(ws, "racun");
  if (!codes) return codes.error();
  auto names = names_of(ws, "kpl", "racun", "imerac");
  selection s;
  for (const auto& c : *codes) {
    auto it = names.find(c);
    if (it != names.end()) s.rows.push_back({to_utf8(ws, c), it->second, true});
  }
  return s;
}

status ensure_ioi(workspace& ws) {
  platform::env& e = ws.env();
  const auto* entry = data::find_table("ioi");
  if (!entry) return status(error_kind::not_found, "Katalog nema tablicu ioi.", "ioi");
  const std::string path = data::table_path(e, ws.program_dir(), "ioi");
  if (e.exists(path)) return {};
  auto kpl = ws.tables.get("kpl");
  if (!kpl) return not_open("kpl");
  std::map<std::string, std::string> names;
  std::set<std::string> prefixes;
  int racun = kpl->fields().find("racun"), imerac = kpl->fields().find("imerac");
  (void)kpl->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string acc = r.text(racun);
    names.emplace(acc, r.text(imerac));
    if (acc.size() >= 3 && (acc[0] == '3' || acc[0] == '4' || acc[0] == '5') && acc[1] != '9')
      prefixes.insert(acc.substr(0, 3));
    return true;
  });
  // Built beside its final name and renamed, so that a failed build leaves
  // no table that the next press would take as made.
  const std::string tmp = path + ".nova.dbf";
  (void)e.remove(tmp);
  {
    auto t = dbf::table::create(e, tmp, entry->def, {dbf::share_mode::exclusive});
    if (!t) return t.error();
    for (const auto& p : prefixes) {
      auto r = (*t)->blank();
      status st = r.set_text("racun", p);
      auto it = names.find(p);
      if (st.ok() && it != names.end()) st = r.set_text("imerac", it->second);
      auto code = data::new_code(e, **t, "codepro", 10);
      if (st.ok()) st = code ? r.set_text("codepro", *code) : code.error();
      if (st.ok()) {
        auto n = (*t)->append(r);
        if (!n) st = n.error();
      }
      if (!st.ok()) {
        t->reset();
        (void)e.remove(tmp);
        return st;
      }
    }
  }
  return e.rename(tmp, path);
}

}  // namespace app
