/*
 * Builds the suppliers' rows for the statements of open items. The postings give the set of
 * supplier codes, the engine gives the balances, and the partner register decides which codes
 * become rows and supplies their names. `salda_dobavljaca` works from the conditions passed in and
 * leaves the settings alone; `pripremi_ios` takes the conditions from the settings, completes the
 * date there and logs the action.
 */
#include "invoices/statements/ios.h"

#include <algorithm>
#include <set>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "invoices/statements/salda_izvoda.h"
#include "ledger/imena_registara.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

platform::date far_end() { return *platform::date::from_ymd(9999, 12, 31); }

// The codes, as stored, that postings on supplier accounts carry.
result<std::set<std::string>> supplier_codes(const app::workspace& ws) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int skom = l.find("skom"), racun = l.find("racun");
  if (skom < 0 || racun < 0)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaju polja koja trebaju salda dobavljača.", "promet");
  std::set<std::string> out;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (!platform::trim(r.raw_text(racun)).starts_with('2')) return;
    // Trailing blanks alone are removed, so a code stored with a leading blank remains a separate
    // entry in the set. A posting whose code is all blanks names no supplier and is left out.
    const std::string_view code = platform::trim_right(r.raw_text(skom));
    if (!platform::trim(code).empty()) out.emplace(code);
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<iis_dobavljaca> salda_dobavljaca(app::workspace& ws, const uvjeti_ios& u) {
  // An empty date is replaced by a far one, as a cut-off that no ordinary posting date exceeds.
  const platform::date cut_off = u.kordatdo.empty() ? far_end() : u.kordatdo;
  auto codes = supplier_codes(ws);
  if (!codes) return codes.error();
  auto salda = salda_izvoda(ws, strana_izvoda::dobavljaci, cut_off);
  if (!salda) return salda.error();
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  const platform::codepage& page = (*promet)->fields().page();
  ledger::imena_registara imena(ws);
  iis_dobavljaca out;
  for (const std::string& raw : *codes) {
    // The set holds the bytes as stored in the postings; the register and the balances are asked
    // with UTF-8 text.
    const std::string code = page.to_utf8(raw);
    if (!imena.ima_komitenta(code)) continue;
    iis_redak row;
    row.skom = code;
    row.ime = platform::padded(code, 10) + " " + imena.naziv_komitenta(code);
    row.vrijednost = platform::code_number(code);
    // A supplier without an entry in the balances keeps the amount zero, and is ticked if the
    // minimum is zero or less.
    auto saldo = salda->find(std::string(platform::trim(code)));
    if (saldo != salda->end()) row.iznos = saldo->second;
    row.dali = row.iznos >= u.koropominiz;
    out.redovi.push_back(std::move(row));
  }
  // Stability matters for codes of equal value: they stay in the order of the set, which is that
  // of their stored bytes.
  std::stable_sort(
      out.redovi.begin(), out.redovi.end(),
      [](const iis_redak& a, const iis_redak& b) { return a.vrijednost < b.vrijednost; });
  auto first =
      std::find_if(out.redovi.begin(), out.redovi.end(), [](const iis_redak& r) { return r.dali; });
  // With no ticked row, or no rows, this is 0, so a caller must check that `redovi` is not empty
  // before using it as an index.
  out.tekuci = first == out.redovi.end() ? 0 : static_cast<size_t>(first - out.redovi.begin());
  return out;
}

result<iis_dobavljaca> pripremi_ios(app::workspace& ws) {
  settings::record& s = ws.settings;
  if (s.kordatdo.empty()) s.kordatdo = far_end();
  uvjeti_ios u;
  u.kordatdo = s.kordatdo;
  u.koropominiz = s.koropominiz;
  auto out = salda_dobavljaca(ws, u);
  if (!out) return out.error();
  // Logged after the rows have been built, so a failed run leaves no line. If the logging fails,
  // the caller gets that error and not the rows.
  if (auto st = app::log_action(ws, "KUR.IOS"); !st.ok()) return st;
  return out;
}

}  // namespace invoices
