/*
 * Edits the rows of an open plan line file and works out their totals. Removing a row only sets
 * `pobrisan`, so the record stays and novi_racun can clear the mark again. brisi_bez_prometa and
 * zbrojevi both start from zivi_redovi, which leaves the marked rows out. novi_racun searches the
 * line file first and the chart `kpl` second, and adds to both only when neither holds the number.
 * Errors are returned at the first failing step.
 */
#include "plan/redovi.h"

#include <algorithm>
#include <utility>

#include "data/codes.h"
#include "platform/text.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Takes a logical field as it is stored. A blank or `?` counts as false, so a row whose mark was
// never filled in is live.
bool istina(std::string_view raw) { return raw == "T" || raw == "t" || raw == "Y" || raw == "y"; }

// An account read as a number, as the new account line compares them:
// leading digits, anything after them ignored; nothing when it has none.
std::optional<std::string> kao_broj(std::string_view s) {
  // "0012a" gives "12", "000" gives "0" and "a12" gives nothing: the last digit is kept even when
  // it is zero, so zero stays distinct from no number.
  s = platform::trim(s);
  size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  if (n == 0) return std::nullopt;
  std::string_view d = s.substr(0, n);
  while (d.size() > 1 && d[0] == '0') d.remove_prefix(1);
  return std::string(d);
}

}  // namespace

result<std::vector<uint32_t>> zivi_redovi(dbf::table& t) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const int racun = t.fields().find("racun"), pobrisan = t.fields().find("pobrisan");
  std::vector<std::pair<std::string, uint32_t>> rows;
  auto st = t.scan([&](const dbf::record_view& r) {
    // A file without a `pobrisan` column has no marks, so only the records deleted in the file
    // itself are left out.
    if (r.deleted() || (pobrisan >= 0 && istina(r.raw(pobrisan)))) return true;
    rows.emplace_back(racun < 0 ? std::string() : std::string(r.raw(racun)), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  // The stable sort keeps rows that share an account in the order the scan met them.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (auto& [k, n] : rows) out.push_back(n);
  return out;
}

status upisi_iznos(dbf::table& t, uint32_t recno, int k, const decimal& d) {
  if (k < 1 || k > 12) return status(error_kind::invalid_input, "Nema izvora " + std::to_string(k));
  const char* f = izvori[static_cast<size_t>(k - 1)];
  // A file that was opened while another program held it can still lack source columns; this turns
  // that case into a message the user can act on.
  if (t.fields().find(f) < 0)
    return status(error_kind::not_found,
                  "Datoteka plana nema stupac " + std::string(f) +
                      ": otvorite plan ponovo kad ga drugi korisnik zatvori.",
                  t.path());
  return t.update(recno, [&](dbf::record& r) { return r.set_number(f, d); });
}

status upisi_racun(dbf::table& t, uint32_t recno, std::string_view racun) {
  return t.update(recno, [&](dbf::record& r) { return r.set_text("racun", racun); });
}

result<uint32_t> novi_red(dbf::table& t) {
  auto r = t.blank();
  // The amounts start as zero, not blank; a source column the file lacks is passed over, so a row
  // can still be added.
  for (const char* f : izvori)
    if (r.has(f))
      if (auto st = r.set_number(f, decimal()); !st.ok()) return st;
  if (auto st = r.set_flag("pobrisan", false); !st.ok()) return st;
  return t.append(r);
}

std::string pitanje_brisanja_reda(dbf::table& t, uint32_t recno) {
  // A row that cannot be read leaves the name empty; the question is asked all the same.
  auto r = t.read(recno);
  std::string ime = r ? std::string(platform::trim(r->text("imerac"))) : std::string();
  return "Zaista želite poništiti " + ime + " ?";
}

status brisi_red(dbf::table& t, uint32_t recno) {
  return t.update(recno, [](dbf::record& r) { return r.set_flag("pobrisan", true); });
}

result<size_t> brisi_bez_prometa(dbf::table& t) {
  auto rows = zivi_redovi(t);
  if (!rows) return rows.error();
  size_t n = 0;
  for (uint32_t recno : *rows) {
    auto r = t.read(recno);
    if (!r) return r.error();
    // The sum decides, so amounts of 5.00 and -5.00 count as no turnover. Rows marked before a
    // later failure stay marked.
    if (!ukupno(*r).is_zero()) continue;
    if (auto st = brisi_red(t, recno); !st.ok()) return st;
    ++n;
  }
  return n;
}

result<std::array<decimal, 13>> zbrojevi(dbf::table& t) {
  auto rows = zivi_redovi(t);
  if (!rows) return rows.error();
  std::array<decimal, 13> out{};
  for (uint32_t recno : *rows) {
    auto r = t.peek(recno);
    if (!r) return r.error();
    for (int k = 1; k <= 12; ++k) {
      // Source k adds to index k-1 and to the total at index 12: 10 from source 1 and 5 from
      // source 3 give out[0] = 10, out[2] = 5 and out[12] = 15.
      decimal d = iznos(*r, k);
      out[static_cast<size_t>(k - 1)] += d;
      out[12] += d;
    }
  }
  return out;
}

result<novi_racun_ishod> novi_racun(const app::workspace& ws, dbf::table& t, std::string_view racun,
                                    std::string_view naziv) {
  app::breadcrumb mrvica(ws, "oknovifpl.");
  const std::string_view broj = platform::trim(racun);
  if (broj.empty()) return novi_racun_ishod::odbijen;
  if (broj.size() > 7) return novi_racun_ishod::predug;
  // Decides how both scans compare. With leading digits, "0321" matches a stored "321"; without
  // any, the trimmed texts must be equal.
  const auto trazeni = kao_broj(broj);
  if (auto st = t.refresh(); !st.ok()) return st;
  const int f = t.fields().find("racun");
  uint32_t nadjen = 0;
  auto st = t.scan([&](const dbf::record_view& r) {
    // Rows marked in `pobrisan` are not skipped here, which is how a removed row is found and
    // brought back. A row that is already live matches too and simply stays live.
    if (r.deleted()) return true;
    const std::string v = r.text(f);
    const bool isti = trazeni ? kao_broj(v) == trazeni : platform::trim(v) == broj;
    if (isti) nadjen = r.recno();
    // Record numbers start at 1, so 0 means nothing found yet; the scan ends at the first match.
    return nadjen == 0;
  });
  if (!st.ok()) return st;
  if (nadjen) {
    if (auto u = t.update(nadjen, [](dbf::record& r) { return r.set_flag("pobrisan", false); });
        !u.ok())
      return u;
    return novi_racun_ishod::vracen;
  }
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  const int kf = (*kpl)->fields().find("racun");
  bool u_kontnom = false;
  st = (*kpl)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const std::string v = r.text(kf);
    u_kontnom = trazeni ? kao_broj(v) == trazeni : platform::trim(v) == broj;
    return !u_kontnom;
  });
  if (!st.ok()) return st;
  if (u_kontnom) return novi_racun_ishod::u_kontnom;
  auto k = (*kpl)->blank();
  if (auto s = k.set_text("racun", broj); !s.ok()) return s;
  if (auto s = k.set_text("imerac", naziv); !s.ok()) return s;
  if (auto n = (*kpl)->append(k); !n) return n.error();
  auto red = novi_red(t);
  if (!red) return red.error();
  const std::string kljuc = data::new_unique_name(ws.env());
  if (auto u = t.update(*red,
                        [&](dbf::record& r) {
                          if (auto s = r.set_text("racun", broj); !s.ok()) return s;
                          if (auto s = r.set_text("imerac", naziv); !s.ok()) return s;
                          return r.set_text("codepro", kljuc.substr(kljuc.size() - 8));
                        });
      !u.ok())
    return u;
  return novi_racun_ishod::dodan;
}

}  // namespace plan
