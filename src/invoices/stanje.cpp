/*
 * Computes open and paid amounts of incoming invoices from collected ledger payments, and chooses
 * between those and the amounts kept on the record. A `pravilo_placanja` sorts accounts into
 * payment kinds, and the balance functions look up the sums in `placanja` by book and invoice
 * number. The display functions read `aldo` and `plado`, which have to be filled beforehand when
 * `korsaldokur` is 1.
 */
#include "invoices/stanje.h"

#include "ledger/brisipromet.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace invoices {

using platform::decimal;

namespace {

// Gives the payment kind of an account, or -1 when it pays no incoming invoice: "129120" gives 1,
// "12900" gives -1.
int vrsta_ulaznog(std::string_view racun) {
  if (ledger::placa_ulazni(racun)) return 0;
  return platform::trim(racun).starts_with("12912") ? 1 : -1;
}

bool settled_by_hand(const kur& k) { return k.placeno1 || k.predujam; }

decimal sum_of(const placanja& p, int64_t vrstakur, int64_t broj, bool both_kinds) {
  const placanja_racuna* r = p.nadji(vrstakur, broj);
  if (!r) return {};
  return both_kinds ? r->vrste[0].iznos + r->vrste[1].iznos : r->vrste[0].iznos;
}

// The gross less the payments of kind 0 in the invoice's own book, with the
// latest date of one.
saldo_racuna open_in_own_book(const placanja& p, const kur& k) {
  saldo_racuna out;
  decimal paid;
  // One book can be stored under more than one value. With 300 paid under book 1 and 200 under
  // book 0, a gross of 1000 in book 1 leaves 500 open, and `plado` is the later of the two dates.
  for (int64_t stored : knjige_veze(k.vrstakur)) {
    if (const placanja_racuna* r = p.nadji(stored, k.brojkur)) {
      paid += r->vrste[0].iznos;
      if (r->vrste[0].zadnji > out.plado) out.plado = r->vrste[0].zadnji;
    }
  }
  out.aldo = k.svotaufa - paid;
  return out;
}

// The fraction is dropped, so 1.9 counts as 1; a value too large for the integer becomes 0 and so
// selects the amounts on the record.
int64_t whole_setting(const decimal& d) { return d.truncated(0).to_int64().value_or(0); }

}  // namespace

const pravilo_placanja& placanja_ulaznih() {
  static const pravilo_placanja p{"ufaifa", true, &vrsta_ulaznog};
  return p;
}

const pravilo_placanja& placanja_zatvaranja() {
  // Both account groups map to kind 0 because `open_in_own_book` sums that kind alone; as kind 1
  // the "129" accounts would be left out.
  static const pravilo_placanja p{"ufaifa", true, [](std::string_view racun) {
    return ledger::placa_ulazni(racun) || platform::trim(racun).starts_with("129") ? 0 : -1;
  }};
  return p;
}

saldo_racuna saldo_zatvaranja(const placanja& p, const kur& k) {
  // The paid tick is tested first, so an invoice that also carries `predujam` still gives its paid
  // amount and date.
  if (k.placeno1) return {k.placeno, k.placdat};
  if (k.predujam || k.brojkur == 0) return {};
  return open_in_own_book(p, k);
}

decimal stanjeufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  if (settled_by_hand(k) || k.brojkur == 0) return {};
  decimal paid;
  for (int64_t stored : knjige_veze(knjiga_prikazana)) paid += sum_of(p, stored, k.brojkur, true);
  return k.svotaufa - paid;
}

decimal placenoufa(const placanja& p, const kur& k, int64_t knjiga_prikazana) {
  // Tested before the number, so an invoice settled by hand counts as paid in full even when it is
  // numbered 0.
  if (settled_by_hand(k)) return k.svotaufa;
  if (k.brojkur == 0) return {};
  return sum_of(p, knjiga(knjiga_prikazana), k.brojkur, true);
}

saldo_racuna preracunaj_saldo(const placanja& p, const kur& k) {
  if (settled_by_hand(k) || k.brojkur == 0) return {};
  return open_in_own_book(p, k);
}

prikaz_stanja stanje_za_prikaz(const kur& k, const settings::record& s, bool izracunata) {
  prikaz_stanja out;
  if (whole_setting(s.korsaldokur) == 1) {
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
  if (whole_setting(s.korsaldokur) == 1 && !izracunata) return {};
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
  if (whole_setting(s.korsaldokur) != 1) return k.svotaufa - k.placeno;
  return izracunata ? k.aldo : stanjeufa(p, k, knjiga(k.vrstakur));
}

bool salda_izracunata(const app::workspace& ws) { return !registers::salda_iskljucena(ws); }

}  // namespace invoices
