/*
 * Lookup, picker, label and sum-check steps that work on codes and amounts held by the caller and
 * keep no state of their own. A picker call copies the fields into a map from name to text, lets
 * `ledger::trazi2` work on that map and writes the texts back when a row was chosen. The two
 * window variants differ in the kind number they pass on and in the focus they ask for. The checks
 * look a code up first and open the caller's dialog when it is missing.
 */
#include "invoices/entry/unos.h"

#include <map>

#include "app/pick_lists.h"
#include "app/workspace.h"
#include "invoices/entry/polja_kur.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/kpl.h"
#include "registers/oje.h"
#include "registers/poz.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

result<bool> pick(app::workspace& ws, int john, kur& m, const ledger::birac& b, int komizboroibiban) {
  return trazi2_u_polja(ws, john, polja_izbora(m), b, komizboroibiban);
}

}  // namespace

// Only the row's code is trimmed, so `code` must come without trailing padding to match.
bool u_popisu(const app::pick_list& l, std::string_view code) {
  for (const app::pick_row& r : l)
    if (platform::trim_right(r.code, platform::field_padding) == code) return true;
  return false;
}

result<bool> trazi2_u_polja(app::workspace& ws, int john,
                            const std::map<std::string, std::string*>& fields,
                            const ledger::birac& b, int komizboroibiban) {
  std::map<std::string, std::string> values;
  for (const auto& [name, field] : fields) values[name] = *field;
  ledger::mjesto_izbora where;
  where.kod = john;
  where.varijable = &values;
  where.komizboroibiban = komizboroibiban;
  auto out = ledger::trazi2(ws, where, b);
  if (!out) return out.error();
  // A failed pick has returned by now and a cancelled one skips the copy, so in both cases the
  // caller's fields keep their texts.
  if (out->izabrano)
    for (const auto& [name, field] : fields) *field = values[name];
  return out->izabrano;
}

status provjeri_komitenta(const app::workspace& ws, std::string& skom, std::string& komitent,
                          const novi_zapis& novikom) {
  auto rec = registers::zapis_komitenta(ws, skom);
  if (!rec) return rec.error();
  if (*rec != 0) return {};
  // Emptied before the dialog opens, so a dialog that stores nothing leaves code and name both
  // blank. After a stored record the name is still empty, and filling it is the caller's step.
  komitent.clear();
  std::string box = skom;
  const bool stored = novikom && novikom(box);
  // The dialog's code box and the partner are one value.
  skom = stored ? std::string(platform::trim_right(box, platform::field_padding)) : std::string();
  return {};
}

status provjeri_na_popisu(app::workspace& ws, std::string& code, bool jedinica,
                          const novi_zapis& dialog) {
  if (code.empty() || u_popisu(jedinica ? ws.aroje : ws.arpoz, code)) return {};
  std::string box = code;
  if (!(dialog && dialog(box))) {
    code.clear();
    return {};
  }
  // A unit takes the code it was stored under, so that no line keeps a
  // unit the register lacks; a position keeps what was typed.
  if (jedinica) code = std::string(platform::trim_right(box, platform::field_padding));
  return jedinica ? app::build_aroje(ws) : app::build_arpoz(ws, false);
}

result<konto_na_popisu> provjeri_konto(const app::workspace& ws, const std::string& code,
                                       const novi_zapis& novikpl) {
  auto rec = registers::zapis_racuna(ws, code);
  if (!rec) return rec.error();
  if (*rec) return konto_na_popisu::postoji;
  // The dialog edits a copy. What its code box holds at the end is dropped.
  std::string box = code;
  return novikpl && novikpl(box) ? konto_na_popisu::dodan : konto_na_popisu::nema;
}

result<izbor_unosa> trazi2_novog(app::workspace& ws, int john, kur& m, const ledger::birac& b,
                                 int komizboroibiban) {
  john += 1000;
  auto chosen = pick(ws, john, m, b, komizboroibiban);
  if (!chosen) return chosen.error();
  // `john` already holds the sum: 9 has become 1009 and asks for the supplier field even when no
  // row was chosen, while 11 has become 1011 and does not.
  return izbor_unosa{*chosen, john == 1009};
}

result<izbor_unosa> trazi2_izmjene(app::workspace& ws, int john, kur& m, const ledger::birac& b,
                                   int komizboroibiban) {
  auto chosen = pick(ws, john, m, b, komizboroibiban);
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
  // With A 100, N 80 and V 20 the sum is 200, so the comparison below finds 100 equal to 100 and
  // clears the box; with V 25 it finds 105 and shows the warning. An invoice still at zero
  // throughout stops here and keeps its box.
  if ((a + neto + pdv).is_zero()) {
    if (!a.is_zero()) out.tekst = kontiranje_ne_odgovara;
    return out;
  }
  if (neto + pdv != a) return {kontiranje_ne_odgovara, true};
  return {};
}

}  // namespace invoices
