/*
 * Builds the tick lists of units, positions and accounts that occur in the postings, and makes the
 * ioi table when it does not exist yet. Each list starts with one pass over promet that gathers
 * the distinct codes as stored bytes; a register then supplies the names, and labeller turns both
 * into display text. The bytes serve as the key until the rows are built, and the rows hold UTF-8.
 * ensure_ioi stands apart: it derives its rows from the chart in kpl and builds the table under a
 * temporary name first.
 */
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

using code_set = std::set<std::string>;

// Codes of each of `fields` among the undeleted postings, in code order,
// from one pass.
result<std::vector<code_set>> codes_in_postings(const workspace& ws,
                                                std::initializer_list<const char*> fields) {
  auto promet = ws.tables.get("promet");
  if (!promet) return data::not_open("promet");
  std::vector<int> at;
  // Field numbers are looked up once, before the pass. A field the table lacks keeps its place
  // with a negative number and ends as an empty set, so callers can index the result in the order
  // they asked.
  for (const char* f : fields) at.push_back(promet->fields().find(f));
  std::vector<code_set> out(at.size());
  auto st = promet->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    for (size_t i = 0; i < at.size(); ++i) {
      if (at[i] < 0) continue;
      std::string_view c = r.raw_text(at[i]);
      // Blank codes are not collected; the "***" row stands for them in the lists that have one.
      if (!c.empty()) out[i].emplace(c);
    }
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// Names of a register by code (the stored bytes), for the selection labels.
std::map<std::string, std::string> names_of(const workspace& ws, const char* alias,
                                            const char* code, const char* name) {
  std::map<std::string, std::string> out;
  // A register that is not open, or lacks one of the fields, gives an empty map and no error.
  auto t = ws.tables.get(alias);
  if (!t) return out;
  int c = t->fields().find(code), n = t->fields().find(name);
  if (c < 0 || n < 0) return out;
  (void)t->scan([&](const dbf::record_view& r) {
    // When a code occurs twice, the name of the first record stays, because emplace does not
    // overwrite. The key is left undecoded to match the codes from the postings.
    if (!r.deleted()) out.emplace(std::string(r.raw_text(c)), r.text(n));
    return true;
  });
  return out;
}

// The postings' codes of one field as text, and the labels the lists show:
// the code padded to the field's width, then the register's name.
class labeller {
 public:
  // The width comes from the postings' field and not from the register's, so it fits the codes
  // being shown.
  labeller(const workspace& ws, const char* promet_field) : promet_(ws.tables.get("promet")) {
    if (promet_) {
      int f = promet_->fields().find(promet_field);
      if (f >= 0) width_ = static_cast<size_t>(promet_->fields()[f].width);
    }
  }
  std::string text(const std::string& raw) const {
    return promet_ ? promet_->fields().page().to_utf8(raw) : raw;
  }
  std::string label(const std::string& raw, const std::map<std::string, std::string>& names) const {
    std::string out = text(raw);
    // The padding counts stored bytes, not UTF-8 bytes, since a letter such as 'č' grows when
    // converted and the names would no longer line up. With width 5 the code "12" gets three
    // blanks.
    if (raw.size() < width_) out.append(width_ - raw.size(), ' ');
    auto it = names.find(raw);
    // A code the register lacks shows blanks where its name would be.
    out += it == names.end() ? std::string(100, ' ') : it->second;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

 private:
  std::shared_ptr<dbf::table> promet_;
  // Used when promet is not open or lacks the field.
  size_t width_ = 10;
};

// Rows follow the byte order of the set, and the row for postings without a unit comes last. All
// start ticked.
selection units_of(const workspace& ws, const code_set& codes) {
  auto names = names_of(ws, "oje", "soje", "poje");
  labeller l(ws, "soje");
  selection s;
  for (const auto& c : codes) s.rows.push_back({l.text(c), l.label(c, names), true});
  s.rows.push_back({"***", "*** knjiženja bez upisane jedinice", true});
  return s;
}

selection positions_of(const workspace& ws, const code_set& codes, bool for_balance_by_positions) {
  selection s;
  // The balance by positions has nothing to offer here, so its only row is an unticked notice. It
  // shares the code "***" with the usual last row, so empty_ticked gives false.
  if (for_balance_by_positions && codes.empty()) {
    s.rows.push_back({"***", "*** nema upisanih pozicija", false});
    return s;
  }
  auto names = names_of(ws, "poz", "pozicija", "imepoz");
  labeller l(ws, "pozicija");
  for (const auto& c : codes) s.rows.push_back({l.text(c), l.label(c, names), true});
  s.rows.push_back({"***", "*** knjiženja bez upisane pozicije", !for_balance_by_positions});
  return s;
}

// Unlike the other two lists, an account missing from kpl is left out, the label is the name
// without the code, and there is no "***" row.
selection accounts_of(const workspace& ws, const code_set& codes) {
  auto names = names_of(ws, "kpl", "racun", "imerac");
  labeller l(ws, "racun");
  selection s;
  for (const auto& c : codes) {
    auto it = names.find(c);
    if (it != names.end()) s.rows.push_back({l.text(c), it->second, true});
  }
  return s;
}

}  // namespace

// Expects the code as the rows hold it, in UTF-8 and not as stored bytes. A code without a row
// counts as not ticked.
bool selection::ticked(const std::string& code) const {
  for (const auto& r : rows)
    if (r.code == code) return r.dali;
  return false;
}

bool selection::empty_ticked() const { return ticked("***"); }

result<selection> unit_selection(const workspace& ws) {
  auto codes = codes_in_postings(ws, {"soje"});
  if (!codes) return codes.error();
  return units_of(ws, (*codes)[0]);
}

result<selection> position_selection(const workspace& ws, bool for_balance_by_positions) {
  auto codes = codes_in_postings(ws, {"pozicija"});
  if (!codes) return codes.error();
  return positions_of(ws, (*codes)[0], for_balance_by_positions);
}

result<selection> account_selection(const workspace& ws) {
  auto codes = codes_in_postings(ws, {"racun"});
  if (!codes) return codes.error();
  return accounts_of(ws, (*codes)[0]);
}

// Gathers the codes for all lists in one pass over the postings instead of one pass for each list.
result<report_selections> report_selections_of(const workspace& ws, bool for_balance_by_positions,
                                               bool with_accounts) {
  auto codes = with_accounts ? codes_in_postings(ws, {"soje", "pozicija", "racun"})
                             : codes_in_postings(ws, {"soje", "pozicija"});
  if (!codes) return codes.error();
  report_selections out;
  out.units = units_of(ws, (*codes)[0]);
  out.positions = positions_of(ws, (*codes)[1], for_balance_by_positions);
  // The third set exists only when accounts were asked for; otherwise the account list stays
  // empty.
  if (with_accounts) out.accounts = accounts_of(ws, (*codes)[2]);
  return out;
}

status ensure_ioi(const workspace& ws) {
  platform::env& e = ws.env();
  const auto* entry = data::find_table("ioi");
  if (!entry) return status(error_kind::not_found, "Katalog nema tablicu ioi.", "ioi");
  const std::string path = data::table_path(e, ws.program_dir(), "ioi");
  // An existing table is left as it is, so later changes in kpl do not reach it.
  if (e.exists(path)) return {};
  auto kpl = ws.tables.get("kpl");
  if (!kpl) return data::not_open("kpl");
  std::map<std::string, std::string> names;
  std::set<std::string> prefixes;
  int racun = kpl->fields().find("racun"), imerac = kpl->fields().find("imerac");
  (void)kpl->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string acc = r.text(racun);
    // Names are kept for accounts of every length, because the name of a prefix is looked up later
    // under the three-character account itself.
    names.emplace(acc, r.text(imerac));
    // "3201" gives the prefix "320", while "3901" is dropped for its second digit and "12" for its
    // length. The length is tested first, so the characters read after it exist.
    if (acc.size() >= 3 && (acc[0] == '3' || acc[0] == '4' || acc[0] == '5') && acc[1] != '9')
      prefixes.insert(acc.substr(0, 3));
    return true;
  });
  // Built beside its final name and renamed, so that a failed build leaves
  // no table that the next press would take as made.
  const std::string tmp = path + ".nova.dbf";
  (void)e.remove(tmp);
  {
    // The table lives only inside this block, so this handle is gone before the files are renamed.
    auto t = dbf::table::create(e, tmp, entry->def, {dbf::share_mode::exclusive});
    if (!t) return t.error();
    for (const auto& p : prefixes) {
      auto r = (*t)->blank();
      status st = r.set_text("racun", p);
      auto it = names.find(p);
      // A prefix with no account of its own in kpl still gets a row, with the name left blank.
      if (st.ok() && it != names.end()) st = r.set_text("imerac", it->second);
      auto code = data::new_code(e, **t, "codepro", 10);
      if (st.ok()) st = code ? r.set_text("codepro", *code) : code.error();
      if (st.ok()) {
        auto n = (*t)->append(r);
        if (!n) st = n.error();
      }
      if (!st.ok()) {
        // The handle is let go before the file is removed, so the table is not still held open at
        // that moment.
        t->reset();
        (void)e.remove(tmp);
        return st;
      }
    }
  }
  // The new table's index goes first: the table under its own name is the
  // sign that the list was made, and it must find its index beside it.
  const auto index_of = [](const std::string& dbf) { return dbf.substr(0, dbf.size() - 4) + ".cdx"; };
  // For "ioi.dbf" the temporary index "ioi.dbf.nova.cdx" becomes "ioi.cdx": the last four
  // characters are cut, so both names must end in a three-letter extension. A table without an
  // index skips this step.
  if (e.exists(index_of(tmp)))
    if (auto st = e.rename(index_of(tmp), index_of(path)); !st.ok()) {
      (void)e.remove(tmp);
      (void)e.remove(index_of(tmp));
      return st;
    }
  return e.rename(tmp, path);
}

}  // namespace app
