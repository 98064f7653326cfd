/*
 * Serves the entry of an incoming invoice: the picker, the names beside a line's codes and the
 * check of the posting against the invoice amount. The picker knows fields only by name, so `pick`
 * copies the codes into a map, lets it write there and copies them back.
 */
#include "invoices/unos.h"

#include <map>

#include "registers/kpl.h"
#include "registers/oje.h"
#include "registers/poz.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

// The working copy's code fields by the names the picker driver writes.
std::map<std::string, std::string*> code_fields(kur& m) {
  std::map<std::string, std::string*> out{{"skom", &m.skom}, {"komitent", &m.komitent}};
  for (size_t i = 0; i < sufiksi.size(); ++i) {
    const std::string s(sufiksi[i]);
    kur_linija& l = m.linije[i];
    // The first line's `soje` goes without a suffix; its other fields carry theirs.
    out[i == 0 ? "soje" : "soje" + s] = &l.soje;
    out["racund" + s] = &l.racund;
    out["racunp" + s] = &l.racunp;
    out["poz" + s] = &l.poz;
  }
  return out;
}

result<bool> pick(app::workspace& ws, kur& m, const ledger::birac& b) {
  auto fields = code_fields(m);
  std::map<std::string, std::string> values;
  for (const auto& [name, field] : fields) values[name] = *field;
  ledger::mjesto_izbora where;
  where.varijable = &values;
  where.komizboroibiban = ws.komizboroibiban;
  auto out = ledger::trazi2(ws, where, b);
  if (!out) return out.error();
  // Reached only when the picker did not fail, so an error leaves the invoice's codes as they
  // were.
  for (const auto& [name, field] : fields) *field = values[name];
  return out->izabrano;
}

}  // namespace

result<izbor_unosa> trazi2_novog(app::workspace& ws, kur& m, const ledger::birac& b) {
  ws.john += 1000;
  auto chosen = pick(ws, m, b);
  if (!chosen) return chosen.error();
  // The second value is true only if `john` was 9 on entry and still reads 1009 after the picker.
  return izbor_unosa{*chosen, ws.john == 1009};
}

result<izbor_unosa> trazi2_izmjene(app::workspace& ws, kur& m, const ledger::birac& b) {
  auto chosen = pick(ws, m, b);
  if (!chosen) return chosen.error();
  return izbor_unosa{*chosen, false};
}

std::optional<imena_linije> osvjezi(const app::workspace& ws, const kur& m, int kojired_n) {
  if (kojired_n < 1 || kojired_n > 12) return std::nullopt;
  const kur_linija& l = m.linije[static_cast<size_t>(kojired_n - 1)];
  return imena_linije{registers::kojipoje(ws, l.soje), registers::kojiracun(ws, l.racund),
                      registers::kojiracun(ws, l.racunp), registers::kojipozicija(ws, l.poz)};
}

upozorenje provjerikontiranje(const kur& m, const upozorenje& sada) {
  decimal neto, pdv;
  for (const kur_linija& l : m.linije) {
    neto += l.iznos;
    pdv += l.iznospdv;
  }
  const decimal& a = m.svotaufa;
  upozorenje out = sada;
  // Zero here means that all is zero or the lines are the amount's exact opposite, as 100 against
  // -80 and -20. The warning `sada` is then kept, with its text replaced if the amount is not
  // zero. Otherwise an amount of 125 with 100 net and 25 VAT clears the warning, while 100 and 20
  // raises it.
  if ((a + neto + pdv).is_zero()) {
    if (!a.is_zero()) out.tekst = kontiranje_ne_odgovara;
    return out;
  }
  if (neto + pdv != a) return {kontiranje_ne_odgovara, true};
  return {};
}

}  // namespace invoices
