// The account cards' print, apart: its card type shares its name with the
// card window's namespace.
#include "demodata_slaganje.h"

#include "ledger/kartice.h"

namespace slaganje {

platform::result<ispis_kartica> kartice_ispisa(app::workspace& ws, platform::date od,
                                               platform::date do_, bool nezakljucene,
                                               const jedinice_kartica& j) {
  ledger::odabir_kartica o;
  o.od = od;
  o.do_ = do_;
  o.nezakljucene = nezakljucene;
  o.sojeod = j.od;
  o.sojedo = j.do_;
  o.jedinice = j.odabrane;
  auto k = ledger::izracunaj_kartice(ws, o);
  if (!k) return k.error();
  ispis_kartica out;
  out.duguje = k->duguje();
  out.potrazuje = k->potrazuje();
  for (const auto& c : k->popis())
    out.kartice.push_back({c.racun, c.duguje, c.potrazuje, static_cast<int64_t>(c.broj)});
  return out;
}

}  // namespace slaganje
