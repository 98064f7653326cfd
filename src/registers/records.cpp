/*
 * Carries out the steps the registers share, with the table and field names taken from a
 * `register_table`. Codes are compared in two ways: `live_record`, on which `required_record`,
 * `live_name` and the delete rest, ignores only trailing blanks, while `other_live` and
 * `next_code` compare trimmed and in capitals to keep codes unique. Adding and deleting write the
 * table first and the log line after it, so a refused step leaves no line.
 */
#include "registers/records.h"

#include <algorithm>
#include <set>

#include "app/activity_log.h"
#include "data/code_match.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/postings_of_code.h"

namespace registers::detail {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

result<uint32_t> live_record(const app::workspace& ws, const register_table& reg,
                             std::string_view code) {
  auto t = ws.tables.require(reg.alias);
  if (!t) return t.error();
  // Only trailing blanks go; a leading blank stays part of the code that is sought.
  code = platform::trim_right(code, platform::field_padding);
  // A code the table cannot hold is no record's.
  if (!data::in_page((*t)->fields().page(), code)) return uint32_t{0};
  dbf::view v(*t);
  // When the order by code cannot be set, `record_holding` looks for the code in the table, so a
  // register without that order still gets an answer.
  if (v.set_order(reg.code).ok()) {
    auto found = v.seek(code, true);
    if (!found) return found.error();
    return *found ? v.recno() : uint32_t{0};
  }
  return data::record_holding(**t, reg.code, code);
}

result<uint32_t> required_record(const app::workspace& ws, const register_table& reg,
                                 std::string_view code, std::string_view subject,
                                 std::string_view gone) {
  auto recno = live_record(ws, reg, code);
  if (!recno) return recno.error();
  // Turns the 0 of `live_record` into an error, so callers that get a value hold a real record
  // number. Subject "Pozicija", code "12" and the default ending read "Pozicija 12 ne postoji."
  if (*recno == 0)
    return status(error_kind::not_found,
                  std::string(subject) + " " +
                      std::string(platform::trim(code, platform::field_padding)) + " " +
                      std::string(gone),
                  std::string(reg.alias));
  return *recno;
}

std::string live_name(const app::workspace& ws, const register_table& reg, std::string_view code,
                      const std::string& none) {
  // Tested first because `live_record` accepts an empty code and could find a record without one.
  if (platform::trim_right(code, platform::field_padding).empty()) return none;
  auto recno = live_record(ws, reg, code);
  if (!recno || *recno == 0) return none;
  // The table pointer is used unchecked because `live_record` has just succeeded in requiring the
  // same table.
  auto r = ws.tables.get(reg.alias)->read(*recno);
  return r ? r->text(reg.name) : none;
}

status log_line(const app::workspace& ws, std::string_view action, std::string_view code,
                std::string_view name) {
  // Both joining blanks are written even when the code or the name is empty, so an empty code
  // leaves two blanks between action and name.
  std::string line(action);
  line += ' ';
  line += platform::trim(code, platform::field_padding);
  line += ' ';
  line += platform::trim(name, platform::field_padding);
  return app::log_action(ws, line);
}

result<std::string> next_code(const app::workspace& ws, const register_table& reg) {
  auto t = ws.tables.require(reg.alias);
  if (!t) return t.error();
  int f = (*t)->fields().find(reg.code);
  if (f < 0)
    return status(
        error_kind::invalid_input,
        "Tablica " + std::string(reg.alias) + " nema polje " + std::string(reg.code) + ".",
        std::string(reg.alias));
  const auto& page = (*t)->fields().page();
  int64_t highest = 0;
  // Holds the codes of all records, deleted ones too, while `highest` below counts live records
  // only.
  std::set<std::string, std::less<>> held;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    std::string_view code = platform::trim_right(r.raw(f), platform::field_padding);
    held.insert(data::loose_code(page, code));
    if (!r.deleted()) highest = std::max(highest, platform::code_number(code));
    return true;
  });
  if (!st.ok()) return st;
  // With live codes 1, 2 and 7 and a deleted 8, `highest` is 7; 8 is still held, so the proposal
  // is 9.
  int64_t next = highest + 1;
  while (held.count(std::to_string(next))) ++next;
  return std::to_string(next);
}

// `self` is the record left out of the comparison, so a record may keep its own code or change
// just its letter case. Record numbers start at 1, so `add_record` passes 0 to leave none out.
result<uint32_t> other_live(dbf::table& t, std::string_view field, uint32_t self,
                            std::string_view code) {
  const auto& page = t.fields().page();
  auto wanted = data::in_page(page, platform::trim(code, platform::field_padding));
  int f = t.fields().find(field);
  // A code the table's page cannot express is on no record, so it counts as free; a table without
  // the field also gives 0.
  if (!wanted || f < 0) return uint32_t{0};
  // Folded in the table's own code page, as `loose_code` folds the stored codes; both sides must
  // be folded alike. " a1" and "A1 " both become "A1".
  const std::string key = page.upper(*wanted);
  uint32_t out = 0;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (r.deleted() || r.recno() == self || data::loose_code(page, r.raw(f)) != key) return true;
    out = r.recno();
    // Returning false ends the scan at the first match.
    return false;
  });
  if (!st.ok()) return st;
  return out;
}

std::function<status(uint32_t, const std::string&)> live_code_taken(const app::workspace& ws,
                                                                    const register_table& reg,
                                                                    const rewrite_words& w,
                                                                    std::string subject) {
  // `ws` and `w` are held by reference and must outlive the returned function; `reg` is copied,
  // but its views still point at the caller's text. The subject is owned.
  return [&ws, reg, &w, subject = std::move(subject)](uint32_t self,
                                                      const std::string& code) -> status {
    auto t = ws.tables.require(reg.alias);
    if (!t) return t.error();
    auto other = other_live(**t, reg.code, self, code);
    if (!other) return other.error();
    if (*other == 0) return {};
    return status(error_kind::duplicate_key,
                  rewrite_refusal(w, subject + " " + code + " već postoji."),
                  std::string(reg.alias) + ": " + code);
  };
}

result<uint32_t> add_record(const app::workspace& ws, const register_table& reg,
                            std::string_view code, std::string_view name, const char* taken,
                            std::string_view action, const fill_fn& fill) {
  const std::string alias(reg.alias);
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  const std::string trimmed(platform::trim(code, platform::field_padding));
  if (trimmed.empty()) return status(error_kind::invalid_input, "", alias + ": prazna šifra");
  // Asked before a record is built, so the usual duplicate is refused early; the append below can
  // still meet one.
  auto other = other_live(**t, reg.code, 0, trimmed);
  if (!other) return other.error();
  if (*other != 0) return status(error_kind::duplicate_key, taken, alias + ": " + trimmed);
  dbf::record r = (*t)->blank();
  // The fields are set on a record in memory, so a text that does not fit returns before anything
  // reaches the table.
  for (status st : {r.set_text(reg.code, trimmed),
                    r.set_text(reg.name, platform::trim_right(name, platform::field_padding))})
    if (!st.ok()) return st;
  // Runs after the code and the name are set and before the append, so a failing `fill` also
  // leaves the table untouched.
  if (fill)
    if (auto st = fill(r); !st.ok()) return st;
  auto recno = (*t)->append(r);
  if (!recno) {
    // Another workstation added the code in the meantime.
    if (recno.error().kind() == error_kind::duplicate_key)
      return status(error_kind::duplicate_key, taken, alias + ": " + trimmed);
    return recno.error();
  }
  if (auto st = log_line(ws, action, trimmed, name); !st.ok()) return st;
  return *recno;
}

status update_live(const app::workspace& ws, const register_table& reg, uint32_t recno,
                   const std::string& gone, const std::function<status(dbf::record& r)>& change) {
  auto t = ws.tables.require(reg.alias);
  if (!t) return t.error();
  const std::string alias(reg.alias);
  auto r = (*t)->read(recno);
  // Any failed read is reported as `gone`, whatever its cause.
  if (!r || r->deleted())
    return status(platform::error_kind::not_found, gone, alias + ": " + std::to_string(recno));
  return (*t)->update(recno, [&](dbf::record& rec) -> status {
    if (rec.deleted()) return status(platform::error_kind::not_found, gone, alias);
    return change(rec);
  });
}

status refuse_if_posted(app::workspace& ws, const register_table& reg, std::string_view code,
                        const std::string& refusal) {
  auto t = ws.tables.require(reg.alias);
  if (!t) return t.error();
  // The register's code field also names the postings' field, so one name serves both tables.
  auto has = posting_holds(ws, reg.code, code);
  if (!has) return has.error();
  if (*has) return status(error_kind::invalid_input, refusal, std::string(reg.alias));
  return {};
}

status delete_unposted(app::workspace& ws, const register_table& reg, std::string_view code,
                       const std::string& refusal, std::string_view subject,
                       std::string_view action) {
  // Comes before the record is looked up, so a code with postings gets `refusal` even when its
  // record is already gone.
  if (auto st = refuse_if_posted(ws, reg, code, refusal); !st.ok()) return st;
  auto t = ws.tables.require(reg.alias);
  if (!t) return t.error();
  // The record is found from the code at this moment, so no record number from an earlier look is
  // relied on.
  auto recno = required_record(ws, reg, code, subject, "više ne postoji.");
  if (!recno) return recno.error();
  // Read before the removal, so that the log line carries the code and name as stored and not as
  // the caller typed them.
  auto r = (*t)->read(*recno);
  if (!r) return r.error();
  if (auto st = (*t)->remove(*recno); !st.ok()) return st;
  return log_line(ws, action, r->text(reg.code), r->text(reg.name));
}

}  // namespace registers::detail
