/*
 * Applies the shared reckoning of stanje_racuna.h to outgoing invoices and turns its results into
 * the paid, open and date columns and their colour. The source of the columns is chosen first by
 * `izvor_stanja_kir` and passed to `stanje_za_prikaz` for each invoice, while the colour reads the
 * setting again itself.
 */
#include "invoices/books/stanjeifa.h"

#include "data/placa_racun.h"
#include "invoices/books/stanje_racuna.h"
#include "platform/text.h"

namespace invoices {

using platform::decimal;

namespace {

bool from_ledger(const settings::record& s) {
  // Decimals are cut off, so 1,9 still selects the ledger; a value that gives no whole number
  // counts as 2.
  return s.korsaldokir.truncated(0).to_int64().value_or(2) == 1;
}

}  // namespace

pravilo_placanja placanja_izlaznih(std::string_view korracpretporez) {
  // The rule holds its own trimmed copy of the account, since it can outlive the text behind the
  // argument.
  return {"ifaufa", false,
          [vat = std::string(platform::trim(korracpretporez))](std::string_view racun) {
            return data::naplacuje_izlazni(racun, vat) ? 0 : -1;
          }};
}

decimal stanjeifa(const placanja& p, const kir& k, int64_t knjiga_prikazana) {
  return otvoreno(clanovi_kir, p, k, knjiga_prikazana);
}

decimal placenoifa(const placanja& p, const kir& k, int64_t knjiga_prikazana) {
  return placeno_racuna(clanovi_kir, p, k, knjiga_prikazana);
}

saldo_racuna preracunaj_saldo(const placanja& p, const kir& k) {
  return saldo_u_svojoj_knjizi(clanovi_kir, p, k);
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
      // Credits of 120,00 on a total of 100,00 give -20,00 here.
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
  // The postings are searched only in ledger mode; otherwise `dynbc` gets mode 2 with the total
  // and `placeno`.
  if (from_ledger(s)) r.stanjeifa = stanjeifa(p, k, knjiga);
  return app::dynbc(5, r, d);
}

}  // namespace invoices
