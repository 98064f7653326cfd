#include "invoices/books/stanje.h"

#include "data/placa_racun.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace invoices {

using platform::decimal;

namespace {

int vrsta_ulaznog(std::string_view racun) { return data::placa_ulazni(racun) ? 0 : -1; }

bool settled_by_hand(const kur& k) { return k.placeno1 || k.predujam; }

// What the postings of book `knjiga` (book 1 with book 0) paid on number
// `broj`, and the date of the latest payment.
saldo_racuna paid_in(const placanja& p, int64_t knjiga, int64_t broj) {
  saldo_racuna out;
  for (int64_t stored : knjige_veze(knjiga)) {
    if (const placanja_racuna* r = p.nadji(stored, broj)) {
      out.aldo += r->vrste[0].iznos;
      if (r->vrste[0].zadnji > out.plado) out.plado = r->vrste[0].zadnji;
    }
  }
  return out;
}

}  // namespace

const pravilo_placanja& placanja_ulaznih() {
  static const pravilo_placanja p{"ufaifa", true, &vrsta_ulaznog};
  return p;
}

decimal stanjeufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  if (settled_by_hand(k) || k.brojkur == 0) return {};
  return k.svotaufa - paid_in(p, knjiga_prikazana, k.brojkur).aldo;
}

decimal placenoufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  if (settled_by_hand(k)) return k.svotaufa;
  if (k.brojkur == 0) return {};
  return paid_in(p, knjiga_prikazana, k.brojkur).aldo;
}

saldo_racuna preracunaj_saldo(const placanja& p, const kur& k) {
  if (settled_by_hand(k) || k.brojkur == 0) return {};
  saldo_racuna out = paid_in(p, k.vrstakur, k.brojkur);
  out.aldo = k.svotaufa - out.aldo;
  return out;
}

prikaz_stanja stanje_za_prikaz(const kur& k, const settings::record& s, bool izracunata) {
  prikaz_stanja out;
  if (platform::whole_part(s.korsaldokur) == 1) {
    if (!izracunata) return out;
    out.saldo = k.aldo;
    out.datum = k.plado;
    return out;
  }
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
  return izracunata ? k.aldo : stanjeufa(p, k, knjiga(k.vrstakur));
}

bool salda_izracunata(const app::workspace& ws) { return !registers::salda_iskljucena(ws); }

}  // namespace invoices
