/*
 * Turns last year's postings into opening rows by grouping and then reshaping them. One small rule
 * set, chosen by the kind number, is used twice: it tells the grouping callback which postings
 * count and which key parts to fill, and it tells the row loop which columns to write.
 */
#include "ledger/pocetno_stanje.h"

#include <string_view>

#include "ledger/grupe_prometa.h"

namespace ledger {

namespace {

struct rez {
  bool partner = false, jedinica = false, pozicija = false;
  std::string_view klase = "0129";
};

// Kind 4 has no case of its own and takes the default: all three key parts with classes 0, 1, 2
// and 9.
rez rez_of(int pstip) {
  switch (pstip) {
    case 1:
      return {true, true, false};
    case 2:
      return {true, false, false};
    case 3:
      return {false, false, false};
    case 11:
      return {true, true, true, "0125"};
    default:
      return {true, true, true};
  }
}

}  // namespace

platform::result<std::vector<redak_izrade>> pocetno_stanje(platform::dbf::table& promet, int pstip,
                                                           imena_registara& imena) {
  const rez r = rez_of(pstip);
  auto groups = zbroji_po_grupama(
      promet,
      [&](const stavka_grupe& s, kljuc_grupe& k) {
        k.racun = s.racun();
        // The class is the account's first character; the empty test comes first because front()
        // is undefined on an empty string.
        if (k.racun.empty() || r.klase.find(k.racun.front()) == std::string_view::npos)
          return false;
        if (s.zakljucak()) return false;
        if (r.partner && !s.placa()) k.skom = s.skom();
        if (r.jedinica) k.soje = s.soje();
        if (r.pozicija) k.pozicija = s.pozicija();
        return true;
      },
      koje_grupe::sa_saldom);
  if (!groups) return groups.error();
  std::vector<redak_izrade> out;
  for (const grupa& g : *groups) {
    const platform::decimal saldo = g.saldo();
    if (saldo.is_zero()) continue;
    redak_izrade row;
    row.racun = g.racun;
    // A balance of -250 is written as 250 on the credit side, so a row never has both sides
    // filled.
    if (saldo.sign() > 0)
      row.duguje = saldo;
    else
      row.potrazuje = -saldo;
    if (r.partner) {
      row.skom = g.skom;
      row.komitent = imena.komitent(g.skom);
    }
    if (r.jedinica) {
      row.soje = g.soje;
      row.poje = imena.jedinica(g.soje);
    }
    if (r.pozicija) row.pozicija = g.pozicija;
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace ledger
