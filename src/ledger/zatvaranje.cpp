/*
 * Computes the rows of a closing voucher and leaves writing them to the caller. zatvaranje sums
 * the postings under a key that depends on `pstip`, turns each balance other than zero into a row
 * that cancels it, and for the class closings puts a mirrored row on the closing account right
 * behind it.
 */
#include "ledger/zatvaranje.h"

#include <string_view>

#include "ledger/grupe_prometa.h"

namespace ledger {

using platform::decimal;

// Exactly five characters: "39111" is one, "391110" is not. The length is tested first, so an
// empty text is never indexed.
bool zakljucni_racun(std::string_view racun) {
  return racun.size() == 5 && racun[0] >= '3' && racun[0] <= '8' && racun.substr(1) == "9111";
}

namespace {

// The row that brings balance `saldo` of `racun` to zero.
redak_izrade zatvori(const std::string& racun, const decimal& saldo) {
  // A balance of 125 is put on the credit side as 125, one of -40 on the debit side as 40.
  redak_izrade row;
  row.racun = racun;
  if (saldo.sign() > 0)
    row.potrazuje = saldo;
  else
    row.duguje = -saldo;
  return row;
}

}  // namespace

platform::result<std::vector<redak_izrade>> zatvaranje(platform::dbf::table& promet, int pstip,
                                                       imena_registara& imena) {
  // The classes whose accounts are closed against their closing account;
  // empty for the card closings.
  const std::string_view klase = pstip == 10 ? "34" : (pstip == 6 || pstip == 13 ? "345678" : "");
  auto groups = zbroji_po_grupama(
      promet,
      [&](const stavka_grupe& s, kljuc_grupe& k) {
        // A key field left blank merges the postings that differ in it, so units and partners are
        // filled in only for the kinds that split by them. Returning false leaves a posting out;
        // closing accounts are left out so that none is closed against itself.
        k.racun = s.racun();
        if (k.racun.empty()) return false;
        if (!klase.empty() &&
            (klase.find(k.racun.front()) == std::string_view::npos || zakljucni_racun(k.racun)))
          return false;
        if (pstip == 13) k.soje = s.soje();
        if (pstip == 8 && !s.placa()) k.skom = s.skom();
        return true;
      },
      koje_grupe::sa_saldom);
  if (!groups) return groups.error();
  std::vector<redak_izrade> out;
  for (const grupa& g : *groups) {
    const decimal saldo = g.saldo();
    if (saldo.is_zero()) continue;
    redak_izrade row = zatvori(g.racun, saldo);
    if (pstip == 8) {
      row.skom = g.skom;
      row.komitent = imena.komitent(g.skom);
    }
    if (pstip == 13) {
      row.soje = g.soje;
      row.poje = imena.jedinica(g.soje);
    }
    if (klase.empty()) {
      out.push_back(std::move(row));
      continue;
    }
    // Copied before `row` is moved away, and with it the unit of kind 13. Account "4000" with a
    // balance of 200 gives 200 credit there and 200 debit on "49111".
    redak_izrade counter = row;
    counter.racun = g.racun.substr(0, 1) + "9111";
    std::swap(counter.duguje, counter.potrazuje);
    out.push_back(std::move(row));
    out.push_back(std::move(counter));
  }
  return out;
}

}  // namespace ledger
