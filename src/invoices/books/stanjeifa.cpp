#include "invoices/books/stanjeifa.h"

#include "data/placa_racun.h"
#include "platform/text.h"

namespace invoices {

using platform::decimal;

namespace {

bool settled_by_hand(const kir& k) { return k.placeno1 || k.predujam; }

bool from_ledger(const settings::record& s) {
  return s.korsaldokir.truncated(0).to_int64().value_or(2) == 1;
}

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

pravilo_placanja placanja_izlaznih(std::string_view korracpretporez) {
  return {"ifaufa", false,
          [vat = std::string(platform::trim(korracpretporez))](std::string_view racun) {
            return data::naplacuje_izlazni(racun, vat) ? 0 : -1;
          }};
}

decimal stanjeifa(const placanja& p, const kir& k, int64_t knjiga_prikazana) {
  if (settled_by_hand(k) || k.brojkir == 0) return {};
  return k.svotaifa - paid_in(p, knjiga_prikazana, k.brojkir).aldo;
}

decimal placenoifa(const placanja& p, const kir& k, int64_t knjiga_prikazana) {
  if (settled_by_hand(k)) return k.svotaifa;
  if (k.brojkir == 0) return {};
  return paid_in(p, knjiga_prikazana, k.brojkir).aldo;
}

saldo_racuna preracunaj_saldo(const placanja& p, const kir& k) {
  if (settled_by_hand(k) || k.brojkir == 0) return {};
  saldo_racuna out = paid_in(p, k.vrstakir, k.brojkir);
  out.aldo = k.svotaifa - out.aldo;
  return out;
}

izvor_stanja izvor_stanja_kir(const settings::record& s, bool izracunata) {
  if (!from_ledger(s)) return izvor_stanja::rucno;
  return izracunata ? izvor_stanja::knjizenja : izvor_stanja::pohranjeno;
}

prikaz_stanja_kir stanje_za_prikaz(const kir& k, izvor_stanja izvor, const placanja& p,
                                   int64_t knjiga) {
  prikaz_stanja_kir out;
  switch (izvor) {
    case izvor_stanja::knjizenja:
      out.placeno = placenoifa(p, k, knjiga);
      out.saldo = stanjeifa(p, k, knjiga);
      out.datum = k.plado;
      break;
    case izvor_stanja::pohranjeno:
    case izvor_stanja::rucno:
      out.placeno = k.placeno;
      out.saldo = k.svotaifa - k.placeno;
      out.datum = izvor == izvor_stanja::rucno ? k.placdat : k.plado;
      break;
  }
  return out;
}

app::rgb boja_stanja(const kir& k, const settings::record& s, const placanja& p, int64_t knjiga) {
  app::dynbc_row r;
  r.deleted = k.deleted;
  r.svotaifa = k.svotaifa;
  r.placeno = k.placeno;
  app::dynbc_settings d;
  d.korsaldokir = from_ledger(s) ? 1 : 2;
  if (from_ledger(s)) r.stanjeifa = stanjeifa(p, k, knjiga);
  return app::dynbc(5, r, d);
}

}  // namespace invoices
