#include "settings/difo_pr.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace settings {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

namespace {

constexpr pr_column columns[] = {
    {1691, "pr169", "konto1", "1", '1'}, {1699, "pr169", "konto9", "9", '9'},
    {1696, "pr169", "konto6", "6", '6'}, {1694, "pr42", "konto4", "4", '4'},
    {1692, "pr42", "konto2", "2", '2'},
};

platform::result<std::shared_ptr<dbf::table>> table_of(const app::workspace& ws,
                                                       std::string_view alias) {
  if (pr_columns(alias).empty())
    return status(error_kind::invalid_input, "Nepoznata tablica protuknjiženja.",
                  std::string(alias));
  return ws.tables.require(alias);
}

std::string_view order_of(std::string_view alias) { return alias == "pr42" ? "konto4" : "konto1"; }

bool has_field(std::string_view alias, std::string_view field) {
  for (const auto& c : columns)
    if (c.alias == alias && c.field == field) return true;
  return false;
}

status check_row(dbf::table& t, uint32_t recno) {
  if (recno < 1 || recno > t.count())
    return {error_kind::not_found, "Red ne postoji.", t.path() + ": " + std::to_string(recno)};
  auto r = t.peek(recno);
  if (!r) return r.error();
  if (r->deleted())
    return {error_kind::not_found, "Red je pobrisan.", t.path() + ": " + std::to_string(recno)};
  return status::success();
}

}  // namespace

std::vector<pr_column> pr_columns(std::string_view alias) {
  std::vector<pr_column> out;
  for (const auto& c : columns)
    if (c.alias == alias) out.push_back(c);
  return out;
}

const pr_column* pr_column_of(int john) {
  for (const auto& c : columns)
    if (c.john == john) return &c;
  return nullptr;
}

platform::result<std::vector<uint32_t>> pr_rows(const app::workspace& ws, std::string_view alias) {
  auto t = table_of(ws, alias);
  if (!t) return t.error();
  dbf::view v(*t);
  if (auto st = v.set_order(order_of(alias)); !st.ok()) return st;
  return v.recnos();
}

platform::result<uint32_t> pr_new_row(const app::workspace& ws, std::string_view alias) {
  app::breadcrumb mrvica(ws, "DIFO." + std::string(alias) + ".novi.");
  auto t = table_of(ws, alias);
  if (!t) return t.error();
  dbf::record r = (*t)->blank();
  return (*t)->append(r);
}

status pr_write(const app::workspace& ws, std::string_view alias, uint32_t recno,
                std::string_view field, std::string_view konto) {
  app::breadcrumb mrvica(ws, "DIFO." + std::string(alias) + ".upis.");
  auto t = table_of(ws, alias);
  if (!t) return t.error();
  if (!has_field(alias, field))
    return {error_kind::invalid_input, "Nepoznat stupac tablice.", std::string(field)};
  if (auto st = check_row(**t, recno); !st.ok()) return st;
  const std::string value(platform::trim_right(konto));
  return (*t)->update(recno, [&](dbf::record& r) { return r.set_text(field, value); });
}

platform::result<bool> pr_delete(const app::workspace& ws, std::string_view alias, uint32_t recno,
                                 app::confirmer& ask) {
  app::breadcrumb mrvica(ws, "DIFO." + std::string(alias) + ".briši.");
  auto t = table_of(ws, alias);
  if (!t) return t.error();
  if (auto st = check_row(**t, recno); !st.ok()) return st;
  if (ask.stopu(pr_delete_question, app::pot_ne) != app::pot_da) return false;
  if (auto st = (*t)->remove(recno); !st.ok()) return st;
  return true;
}

platform::result<app::pick_list> pr_accounts(const app::workspace& ws, char klasa) {
  auto kpl = ws.tables.get("kpl");
  if (!kpl) return data::not_open("kpl");
  // The minimum length counts from the stored level, as the picker of the
  // posting grid counts it.
  const int64_t longer_than = ws.settings.korminnivo.to_int64().value_or(0) + 2;
  const int f_racun = kpl->fields().find("racun"), f_ime = kpl->fields().find("imerac");
  const auto& hr = platform::collation::croatian();
  struct row {
    app::pick_row pick;
    std::string key;
  };
  std::vector<row> rows;
  status st = kpl->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string racun = r.text(f_racun);
    if (racun.empty() || racun.front() != klasa ||
        static_cast<int64_t>(racun.size()) <= longer_than)
      return true;
    std::string ime = f_ime < 0 ? std::string() : r.text(f_ime);
    rows.push_back(
        {{racun + " " + ime, racun}, f_ime < 0 ? std::string() : hr.key(r.raw_text(f_ime))});
    return true;
  });
  if (!st.ok()) return st;
  const bool by_name = ws.settings.kortrazi2uni == platform::decimal(2);
  std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
    return by_name ? a.key < b.key : a.pick.code < b.pick.code;
  });
  app::pick_list out;
  out.reserve(rows.size());
  for (auto& r : rows) out.push_back(std::move(r.pick));
  return out;
}

platform::result<bool> pr_pick(app::workspace& ws, int john, uint32_t recno,
                               const app::picker& picker) {
  app::breadcrumb mrvica(ws, "DIFO.izbor.");
  const pr_column* c = pr_column_of(john);
  if (!c)
    return status(error_kind::invalid_input, "Nepoznat stupac za izbor konta.",
                  std::to_string(john));
  auto t = table_of(ws, c->alias);
  if (!t) return t.error();
  if (auto st = check_row(**t, recno); !st.ok()) return st;
  auto list = pr_accounts(ws, c->klasa);
  if (!list) return list.error();
  auto current = (*t)->read(recno);
  if (!current) return current.error();
  app::pick_list before = std::move(ws.arkpl);
  ws.arkpl = std::move(*list);
  // The picker opens on the account the cell holds.
  const auto answer =
      picker ? picker(ws, {.kind = john, .start = current->text(c->field)}) : std::nullopt;
  ws.arkpl = std::move(before);
  const std::string konto(answer ? platform::trim_right(answer->code) : std::string_view());
  if (konto.empty()) return false;
  if (auto st = pr_write(ws, c->alias, recno, c->field, konto); !st.ok()) return st;
  return true;
}

}  // namespace settings
