/*
 * Binds the shared reckoning of stanje_racuna.h to the members of an incoming invoice. What is
 * shown, coloured or paid then depends on `korsaldokur`: either the balance taken from postings or
 * the gross less `placeno`. Each of those three functions tests the setting for itself, so a
 * change to the choice must reach them all.
 */
#include "invoices/books/stanje.h"

#include "data/placa_racun.h"
#include "invoices/books/stanje_racuna.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace invoices {

using platform::decimal;

namespace {

// Kind 0 has to stay in step with `placeno_u_knjizi`, which reads payments back from `vrste[0]`.
int vrsta_ulaznog(std::string_view racun) { return data::placa_ulazni(racun) ? 0 : -1; }

}  // namespace

const pravilo_placanja& placanja_ulaznih() {
  static const pravilo_placanja p{"ufaifa", true, &vrsta_ulaznog};
  return p;
}

decimal stanjeufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  return otvoreno(clanovi_kur, p, k, knjiga_prikazana);
}

decimal placenoufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  return placeno_racuna(clanovi_kur, p, k, knjiga_prikazana);
}

saldo_racuna preracunaj_saldo(const placanja& p, const kur& k) {
  return saldo_u_svojoj_knjizi(clanovi_kur, p, k);
}

prikaz_stanja stanje_za_prikaz(const kur& k, const settings::record& s, bool izracunata) {
  prikaz_stanja out;
  if (platform::whole_part(s.korsaldokur) == 1) {
    if (!izracunata) return out;
    out.saldo = k.aldo;
    out.datum = k.plado;
    return out;
  }
  // A gross of 100,00 with 30,00 in `placeno` shows 70,00; no posting is looked at.
  out.saldo = k.svotaufa - k.placeno;
  out.datum = k.placdat;
  return out;
}

app::rgb boja_stanja(const kur& k, const settings::record& s, bool izracunata) {
  if (platform::whole_part(s.korsaldokur) == 1 && !izracunata) return {};
  app::dynbc_row r;
  r.deleted = k.deleted;
  r.aldo = k.aldo;
  r.svotaufa = k.svotaufa;
  r.placeno = k.placeno;
  app::dynbc_settings d;
  d.korsaldokur = s.korsaldokur;
  return app::dynbc(3, r, d);
}

decimal iznos_za_placanje(const kur& k, const settings::record& s, bool izracunata,
                          const placanja& p) {
  if (platform::whole_part(s.korsaldokur) != 1) return k.svotaufa - k.placeno;
  // The payments `p` matter only here, in mode 1 without computed balances.
  return izracunata ? k.aldo : stanjeufa(p, k, knjiga(k.vrstakur));
}

bool salda_izracunata(const app::workspace& ws) { return !registers::salda_iskljucena(ws); }

}  // namespace invoices
