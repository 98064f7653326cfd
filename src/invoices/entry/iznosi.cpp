/*
 * Derives the amounts of a cost line from its net or its gross, and the rate or currency amount
 * from the invoice total. One amount is rounded and its counterpart is found by subtraction or
 * addition, so the parts add up exactly after a derivation.
 */
#include "invoices/entry/iznosi.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

const decimal sto(100);

// Only the deductible part is rounded; the rest is what remains. VAT 0.25 at a share of 50 gives
// 0.13 and 0.12.
status razdvoji(kur_linija& l) {
  auto odbi = decimal::divide(l.iznospdv * l.postoodbi, sto, 2);
  if (!odbi) return odbi.error();
  l.odbi = *odbi;
  l.neodbi = l.iznospdv - l.odbi;
  return {};
}

}  // namespace

// Net 0.82 at 25 gives 0.205, rounded to VAT 0.21.
status iz_neta(kur_linija& l) {
  if (l.postopdv.is_zero()) {
    l.iznospdv = l.odbi = l.neodbi = decimal();
    l.sapdv = l.iznos;
    return {};
  }
  auto pdv = decimal::divide(l.iznos * l.postopdv, sto, 2);
  if (!pdv) return pdv.error();
  l.iznospdv = *pdv;
  if (auto st = razdvoji(l); !st.ok()) return st;
  l.sapdv = l.iznos + l.iznospdv;
  return {};
}

// Gross 1.02 at 25 gives 25.5 / 125 = 0.204, so VAT 0.20; the typed gross is never altered.
status iz_bruta(kur_linija& l) {
  if (l.postopdv.is_zero()) {
    l.iznospdv = l.odbi = l.neodbi = decimal();
    l.iznos = l.sapdv;
    return {};
  }
  auto pdv = decimal::divide(l.sapdv * l.postopdv, sto + l.postopdv, 2);
  if (!pdv) return pdv.error();
  l.iznospdv = *pdv;
  l.iznos = l.sapdv - l.iznospdv;
  return razdvoji(l);
}

status razdvoji_pdv(kur_linija& l) { return razdvoji(l); }

result<bool> prijedlog_neta(kur& m, size_t n) {
  if (n == 0 || n >= m.linije.size()) return false;
  kur_linija& l = m.linije[n];
  if (!l.iznos.is_zero()) return false;
  // The earlier lines' net amounts, not their gross: the proposal fills the
  // net that is still unposted.
  decimal ostatak = m.svotaufa;
  // With a total of 100 and earlier nets of 60 and 25, the proposal is 15.
  for (size_t i = 0; i < n; ++i) ostatak -= m.linije[i].iznos;
  if (ostatak.sign() < 0) {
    l.iznos = decimal();
    return false;
  }
  l.iznos = ostatak;
  if (auto st = iz_neta(l); !st.ok()) return st;
  return true;
}

result<bool> pravilo_bruta(kur_linija& l, const decimal& g0, bool zamrznuto) {
  decimal razlika = l.sapdv - g0;
  // The limit holds both ways: from 100.00, 100.03 changes nothing, while 100.04 or 99.96 goes on.
  if (razlika.sign() < 0) razlika = -razlika;
  // A cent or three is taken as the supplier's rounding of the gross.
  if (razlika <= *decimal::parse("0.03")) return false;
  if (zamrznuto) return false;
  if (auto st = iz_bruta(l); !st.ok()) return st;
  return true;
}

status iznos_u_liniju_1(kur& m) {
  m.linije[0].sapdv = m.svotaufa;
  return iz_bruta(m.linije[0]);
}

namespace {

// `target` = the invoice amount / `divisor` at `places` decimals, when the
// divisor is not 0.
result<bool> iz_iznosa(const kur& m, const decimal& divisor, int places, decimal& target) {
  if (divisor.is_zero()) return false;
  auto q = decimal::divide(m.svotaufa, divisor, places);
  if (!q) return q.error();
  target = *q;
  return true;
}

}  // namespace

// A total of 100 over 3 gives a rate of 33.33333, and `iznos_iz_tecaja` returns 3.00 from it. A
// failed division leaves the target as it was.
result<bool> tecaj_iz_iznosa(kur& m) { return iz_iznosa(m, m.svotaeur, 5, m.tecaj); }

result<bool> iznos_iz_tecaja(kur& m) { return iz_iznosa(m, m.tecaj, 2, m.svotaeur); }

}  // namespace invoices
