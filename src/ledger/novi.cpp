/*
 * Takes a new voucher from its proposed values to a stored header. One nova_temeljnica travels
 * through all the steps: novi fills it, dalje records the kind picked and names the dialog that
 * takes over, and oknovitem writes the header when that dialog is the plain one. dalje also
 * changes the settings, because the invoice runs read their current book from there. Only
 * oknovitem stores a header here.
 */
#include "ledger/novi.h"

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "ledger/popis.h"
#include "platform/decimal.h"

namespace ledger {

using platform::decimal;
using platform::result;
using platform::status;

result<nova_temeljnica> novi(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  // A voucher is its header and its postings: without the postings table
  // nothing is written, not even a header that would stay empty.
  if (auto p = ws.tables.require("promet"); !p) return p.error();
  if (auto st = ensure_tem_tags(ws); !st.ok()) return st;
  nova_temeljnica m;
  auto number = sljedeci_broj(ws);
  if (!number) return number.error();
  m.brojtem = *number;
  m.datumtem = ws.env().now().day;
  int64_t k = platform::whole_part(ws.settings.korvrstatem);
  // The setting runs one ahead of the kind: 2 gives kind 1 and 21 gives kind 20. A value outside 2
  // to 21 falls back to kind 1.
  m.vrstatem = k >= 2 && k <= 21 ? k - 1 : 1;
  auto code = data::new_code(ws.env(), **t, "codedok", 8);
  if (!code) return code.error();
  m.codedok = *code;
  return m;
}

std::string naslov_novitem1(const settings::record&) { return "nova temeljnica"; }

std::vector<std::string> natpisi_vrsta(const settings::record& s) {
  std::vector<std::string> out;
  for (int k = 1; k <= 20; ++k) out.push_back(vrsta_temeljnice(s, k).naziv);
  return out;
}

otprema dalje(app::workspace& ws, nova_temeljnica& m, int64_t vrstatem) {
  m.vrstatem = vrstatem;
  m.vrstatem1 = ponasanje_vrste(ws.settings, vrstatem);
  otprema o;
  switch (m.vrstatem1) {
    case 2:
      o.kamo = predaja::noviizbl;
      break;
    case 3:
      o.kamo = predaja::noviizbl1;
      break;
    case 4:
    case 9:
    case 10:
    case 11:
      o.kamo = predaja::noviizkir;
      // Behaviour 4 is book 1, while 9, 10 and 11 become books 2, 3 and 4.
      o.knjiga = m.vrstatem1 == 4 ? 1 : m.vrstatem1 - 7;
      ws.settings.korvrstakir = decimal(o.knjiga);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      o.kamo = predaja::noviizkur;
      o.knjiga = m.vrstatem1 - 4;
      ws.settings.korvrstakur = decimal(o.knjiga);
      break;
    default:
      o.kamo = predaja::novitem;
      m.okej = false;
      m.tduguje = decimal();
      m.tpotrazuje = decimal();
      break;
  }
  return o;
}

std::string naslov_novitem(const settings::record& s) {
  return nalog(s) ? "novi nalog" : "nova temeljnica";
}

tem zaglavlje_nove(const nova_temeljnica& m) {
  tem h;
  h.codedok = m.codedok;
  h.brojtem = m.brojtem;
  h.datumtem = m.datumtem;
  h.imetem = m.imetem;
  h.vrstatem = m.vrstatem;
  h.tduguje = m.tduguje;
  h.tpotrazuje = m.tpotrazuje;
  return h;
}

result<std::optional<tem>> oknovitem(app::workspace& ws, nova_temeljnica& m) {
  if (m.brojtem == 0) return std::optional<tem>();
  auto made = upisi_zaglavlje(ws, zaglavlje_nove(m), true);
  if (!made) return made.error();
  // The stored header may carry another code than the one proposed, so the working values take it
  // over before anything else uses them.
  m.codedok = made->codedok;
  m.okej = true;
  (void)app::log_action(ws, "nova temeljnica " + opis_za_dnevnik(*made));
  return std::optional<tem>(*made);
}

}  // namespace ledger
