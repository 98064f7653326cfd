#include "settings/programi.h"

#include <cstdint>

#include "app/activity_log.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace settings {

namespace {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

// The value of a code by its leading digits; 0 without any.
uint64_t leading_number(std::string_view code) {
  code = platform::trim(code);
  uint64_t v = 0;
  for (char c : code) {
    if (c < '0' || c > '9') break;
    if (v > (UINT64_MAX - 9) / 10) break;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

}  // namespace

result<std::vector<uint32_t>> programi_redovi(const app::workspace& ws) {
  auto t = ws.tables.require("programi");
  if (!t) return t.error();
  std::vector<uint32_t> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

result<uint32_t> novi_program(const app::workspace& ws) {
  auto t = ws.tables.require("programi");
  if (!t) return t.error();
  app::breadcrumb mrvica(ws, "PROGRAMI.novi.1.");
  std::vector<uint32_t> empty;
  uint64_t highest = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    int f = r.fields().find("sprog");
    std::string code = f >= 0 ? platform::trimmed(r.text(f)) : std::string();
    if (code.empty())
      empty.push_back(r.recno());
    else
      highest = std::max(highest, leading_number(code));
    return true;
  });
  if (!st.ok()) return st;
  for (uint32_t n : empty)
    if (auto s = (*t)->remove(n); !s.ok()) return s;
  const std::string code = std::to_string(highest + 1);
  dbf::record r = (*t)->blank();
  if (auto s = r.set_text("sprog", code); !s.ok()) return s;
  auto at = (*t)->append(r);
  if (!at) return at.error();
  (void)app::log_long(ws, "novi program", "KNJ.PRORAČUN", &code);
  return *at;
}

status promjena_programa(const app::workspace& ws, uint32_t recno, bool sifra,
                         std::string_view text) {
  auto t = ws.tables.require("programi");
  if (!t) return t.error();
  const char* f = sifra ? "sprog" : "imeprog";
  std::string old;
  auto st = (*t)->update(recno, [&](dbf::record& r) {
    old = platform::trimmed(r.text(f));
    return r.set_text(f, text);
  });
  if (!st.ok()) return st;
  const std::string now = platform::trimmed(text);
  if (now != old)
    (void)app::log_long(ws, (sifra ? "promjena " : "promjena naziva ") + old + " *-* " + now,
                        "KNJ.PROGRAMI");
  return {};
}

result<std::string> pitanje_brisanja_programa(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("programi");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  return "Da li želite pobrisati program " + platform::trimmed(r->text("imeprog")) + "?";
}

status brisi_program(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("programi");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  (void)app::log_long(ws, "pobrisan program " + platform::trimmed(r->text("imeprog")), "PRORAČUN");
  return (*t)->remove(recno);
}

}  // namespace settings
