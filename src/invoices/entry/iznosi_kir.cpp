#include "invoices/entry/iznosi_kir.h"

#include <array>
#include <optional>

namespace invoices {

namespace {

using platform::decimal;

decimal& iznos(kir& k, int n) { return k.linije[static_cast<size_t>(n - 1)].iznos; }

// A line whose debit or credit account begins with "0" or "9" (off-balance
// and closing accounts) carries no share of the total.
bool izvan_zbroja(const kir_linija& l) {
  auto pocinje = [](const std::string& r) { return !r.empty() && (r[0] == '0' || r[0] == '9'); };
  return pocinje(l.racund) || pocinje(l.racunp);
}

// T × p / 100 at two decimals, halves away from zero.
decimal udio(const decimal& svota, int64_t postotak) {
  return *decimal::divide(svota * decimal(postotak), decimal(100), 2);
}

std::optional<int64_t> centi(const decimal& d) { return (d * decimal(100)).rounded(0).to_int64(); }

decimal zbroj_linija(const kir& k) {
  decimal s;
  for (const kir_linija& l : k.linije) s += l.iznos;
  return s;
}

}  // namespace

decimal kir_pdv_iz_svote(const decimal& svota, int64_t kategorija) {
  const char* djelitelj = kategorija == 3 ? "1.25" : kategorija == 2 ? "1.13" : nullptr;
  if (djelitelj == nullptr) return decimal();
  // Ten decimals are far below the cent the field keeps.
  auto osnovica = decimal::divide(svota, *decimal::parse(djelitelj), 10);
  if (!osnovica.ok()) return decimal();
  return (svota - *osnovica).normalized();
}

kir_napomena kir_provjera_zbroja(const kir& k) {
  const auto t = centi(k.svotaifa);
  const auto s = centi(zbroj_linija(k));
  if (!t || !s) return kir_napomena::prikazi;
  if (*t + *s == 0) return *t != 0 ? kir_napomena::prikazi : kir_napomena::ostaje;
  if (*t == 0) return kir_napomena::prikazi;
  return *s % *t == 0 ? kir_napomena::sakrij : kir_napomena::prikazi;
}

kir_napomena kir_napusten_iznos(kir& k, const decimal& prije) {
  const decimal t = k.svotaifa;
  if (t != prije) k.porez23 = kir_pdv_iz_svote(t, k.pdv);

  // The first fill runs down from line 1 while each line it reaches is
  // empty; a zero it writes does not stop it, a negative stays.
  if (iznos(k, 1).is_zero()) {
    iznos(k, 1) = t;
    const int64_t p = k.postotak;
    for (int j = 2; j <= 8 && iznos(k, j).is_zero(); ++j) {
      decimal gore;
      for (int i = 1; i < j; ++i) gore += iznos(k, i);
      if (j == 2 && p != 0) {
        iznos(k, j) = udio(t, p);
      } else if (j == 3 && p != 0) {
        iznos(k, j) = t - iznos(k, 2);
      } else {
        iznos(k, j) = t - gore;
      }
    }
  }

  if (t != zbroj_linija(k)) {
    int zadnja = 0;
    for (int j = 8; j >= 2 && zadnja == 0; --j)
      if (!iznos(k, j).is_zero()) zadnja = j;
    if (zadnja != 0) {
      decimal gore;
      for (int i = 1; i < zadnja; ++i) gore += iznos(k, i);
      iznos(k, zadnja) = t - gore;
    } else if (!iznos(k, 1).is_zero()) {
      iznos(k, 1) = t;
    }
  }
  return kir_provjera_zbroja(k);
}

void kir_odabrana_kategorija(kir& k, int64_t prije, int64_t nova) {
  k.pdv = nova;
  if (nova != prije && nova >= 1 && nova <= 3)
    for (kir_linija& l : k.linije) l.pdv = nova != 1;
  k.porez23 = kir_pdv_iz_svote(k.svotaifa, nova);
}

kir_napomena kir_napustena_linija(kir& k, int n, const decimal& prije) {
  if (n < 1 || n > 8) return kir_napomena::ostaje;
  const bool promijenjen = iznos(k, n) != prije;
  if (n == 8) return promijenjen ? kir_provjera_zbroja(k) : kir_napomena::ostaje;

  const decimal t = k.svotaifa;
  const int64_t p = k.postotak;
  std::array<decimal, 9> w;  // w[1] … w[8]
  for (int i = 1; i <= 8; ++i)
    w[static_cast<size_t>(i)] =
        izvan_zbroja(k.linije[static_cast<size_t>(i - 1)]) ? decimal() : iznos(k, i);
  auto zbroj_w = [&](int do_linije) {
    decimal s;
    for (int i = 1; i <= do_linije; ++i) s += w[static_cast<size_t>(i)];
    return s;
  };

  // Forward fill: each empty line under a line that is not zero.
  for (int j = n + 1; j <= 8 && iznos(k, j).is_zero() && !iznos(k, j - 1).is_zero(); ++j) {
    decimal v;
    if (j == 2) {
      v = p != 0 ? udio(t, p) : t - w[1];
    } else if (j == 3) {
      v = p != 0 ? t - w[2] : t - w[1] - w[2];
    } else {
      v = t - zbroj_w(j - 1);
    }
    if (v.sign() < 0) v = decimal();
    iznos(k, j) = v;
    w[static_cast<size_t>(j)] = v;  // a filled line counts whatever its accounts
    if (v.is_zero()) break;
  }

  if (t != zbroj_w(8)) {
    for (int j = 8; j > n; --j) {
      if (iznos(k, j).is_zero()) continue;
      decimal v = t - zbroj_w(j - 1);
      if (v.sign() < 0) v = decimal();
      iznos(k, j) = v;
      break;
    }
  }
  return promijenjen ? kir_provjera_zbroja(k) : kir_napomena::ostaje;
}

bool kir_promijenjen_postotak(kir& k, int64_t prije) {
  if (k.postotak == prije) return false;
  const decimal t = k.svotaifa;
  iznos(k, 1) = t;
  if (k.postotak != 0) {
    iznos(k, 2) = udio(t, k.postotak);
    iznos(k, 3) = t - iznos(k, 2);
  } else {
    iznos(k, 2) = decimal();
    iznos(k, 3) = decimal();
  }
  return true;
}

}  // namespace invoices
