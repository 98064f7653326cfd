#include "ledger/otv_prolazi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>

#include "data/veza_racuna.h"

namespace ledger::otv_koraci {

using platform::decimal;

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// The last step of a hash: every bit of the key reaches the low bits the
// index masks with.
uint64_t rasprsi(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

uint64_t hash_iznosa(const decimal& d) {
  const decimal n = d.normalized();
  const auto u = static_cast<unsigned __int128>(n.units());
  return mix(mix(static_cast<uint64_t>(u), static_cast<uint64_t>(u >> 64)),
             static_cast<uint64_t>(n.scale() + 64));
}

bool otvoren_dug(const redak& r) { return !r.obrisan && !r.dugotv.is_zero(); }
bool otvoren_pot(const redak& r) { return !r.obrisan && !r.pototv.is_zero(); }
// A row with nothing open. The test is on both amounts, not on their sum: a
// row holding a debit of 100 and a credit of -100 is an open debit of 200.
bool bez_iznosa(const redak& r) { return r.dugotv.is_zero() && r.pototv.is_zero(); }
void nuliraj(redak& r) {
  r.dugotv = decimal();
  r.pototv = decimal();
}

// The place of each account's text among all the accounts' texts.
const std::vector<uint32_t>& rang_racuna(skup& s) {
  if (s.rang_racuna.size() == s.racuni.size()) return s.rang_racuna;
  std::vector<uint32_t> ids(s.racuni.size());
  std::iota(ids.begin(), ids.end(), 0u);
  std::sort(ids.begin(), ids.end(),
            [&](uint32_t a, uint32_t b) { return s.racuni.raw(a) < s.racuni.raw(b); });
  s.rang_racuna.assign(ids.size(), 0);
  for (uint32_t i = 0; i < ids.size(); ++i) s.rang_racuna[ids[i]] = i;
  return s.rang_racuna;
}

// `v` in ascending order of the places `mjesto` gives its entries (each
// below `mjesta`), stable among equal places. A counting sort: each entry's
// place is asked once, in the order of `v`, so a long list of rows is not
// visited at random once per comparison.
template <class Mjesto>
void po_mjestu(std::vector<uint32_t>& v, size_t mjesta, Mjesto mjesto) {
  std::vector<uint32_t> kljuc(v.size()), od(mjesta + 1, 0);
  for (size_t i = 0; i < v.size(); ++i) ++od[(kljuc[i] = mjesto(v[i])) + 1];
  for (size_t m = 0; m < mjesta; ++m) od[m + 1] += od[m];
  std::vector<uint32_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[od[kljuc[i]]++] = v[i];
  v = std::move(out);
}

// Row numbers in the order of their accounts' texts, stable within an account.
void po_racunu(skup& s, std::vector<uint32_t>& idx) {
  const auto& rang = rang_racuna(s);
  po_mjestu(idx, rang.size(), [&](uint32_t i) { return rang[s.retci[i].racun]; });
}

// Distinct keys numbered 0, 1, 2 ... in the order they are first added, in
// one flat table (no node per key). `n` is the most keys it will hold.
template <class Key, class Hash>
class indeks {
 public:
  explicit indeks(size_t n) {
    size_t cap = 16;
    while (cap < 2 * n + 16) cap <<= 1;
    slots_.assign(cap, -1);
    kljucevi_.reserve(n);
  }
  uint32_t dodaj(const Key& k) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = rasprsi(Hash{}(k)) & mask;; i = (i + 1) & mask) {
      const int32_t at = slots_[i];
      if (at < 0) {
        slots_[i] = static_cast<int32_t>(kljucevi_.size());
        kljucevi_.push_back(k);
        return static_cast<uint32_t>(slots_[i]);
      }
      if (kljucevi_[static_cast<size_t>(at)] == k) return static_cast<uint32_t>(at);
    }
  }
  int64_t nadji(const Key& k) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = rasprsi(Hash{}(k)) & mask;; i = (i + 1) & mask) {
      const int32_t at = slots_[i];
      if (at < 0) return -1;
      if (kljucevi_[static_cast<size_t>(at)] == k) return at;
    }
  }
  size_t size() const { return kljucevi_.size(); }

 private:
  std::vector<int32_t> slots_;
  std::vector<Key> kljucevi_;
};

// Rows by group, each group's rows in the order they were added.
struct grupe {
  std::vector<uint32_t> od;  // group g: clanovi[od[g] .. od[g + 1])
  std::vector<uint32_t> clanovi;

  grupe(const std::vector<uint32_t>& redovi, const std::vector<uint32_t>& grupa, size_t broj) {
    od.assign(broj + 1, 0);
    for (uint32_t g : grupa) ++od[g + 1];
    for (size_t g = 0; g < broj; ++g) od[g + 1] += od[g];
    clanovi.resize(redovi.size());
    std::vector<uint32_t> mjesto(od.begin(), od.end() - 1);
    for (size_t i = 0; i < redovi.size(); ++i) clanovi[mjesto[grupa[i]]++] = redovi[i];
  }
  size_t broj() const { return od.size() - 1; }
  const uint32_t* begin(size_t g) const { return clanovi.data() + od[g]; }
  const uint32_t* end(size_t g) const { return clanovi.data() + od[g + 1]; }
  uint32_t prvi(size_t g) const { return clanovi[od[g]]; }
};

// The rows `redovi` (in fill order) grouped by the key `kljuc` gives each.
template <class Key, class Hash, class KeyOf>
grupe grupiraj(const std::vector<uint32_t>& redovi, KeyOf kljuc) {
  indeks<Key, Hash> ind(redovi.size());
  std::vector<uint32_t> grupa;
  grupa.reserve(redovi.size());
  for (uint32_t i : redovi) grupa.push_back(ind.dodaj(kljuc(i)));
  return grupe(redovi, grupa, ind.size());
}

// Candidates of a search "the first row in fill order with these keys and
// this amount" whose amount can only fall to zero while the pass runs:
// rows are listed by key in fill order and entries that no longer qualify
// are passed over.
template <class Key, class Hash>
class kandidati {
 public:
  explicit kandidati(size_t n) : ind_(n) {}
  void dodaj(const Key& k, uint32_t i) {
    redovi_.push_back(i);
    grupa_.push_back(ind_.dodaj(k));
  }
  void slozi() {
    g_.emplace(redovi_, grupa_, ind_.size());
    od_.assign(g_->od.begin(), g_->od.end() - 1);
    redovi_ = {};
    grupa_ = {};
  }

  // The first listed row for `k` that `vrijedi` accepts, other than
  // `osim`; -1 when none.
  template <class Vrijedi>
  int64_t prvi(const Key& k, uint32_t osim, Vrijedi vrijedi) {
    const int64_t g = ind_.nadji(k);
    if (g < 0) return -1;
    const size_t gi = static_cast<size_t>(g);
    uint32_t& od = od_[gi];
    const uint32_t kraj = g_->od[gi + 1];
    while (od < kraj && !vrijedi(g_->clanovi[od])) ++od;
    for (uint32_t i = od; i < kraj; ++i) {
      const uint32_t r = g_->clanovi[i];
      if (r != osim && vrijedi(r)) return r;
    }
    return -1;
  }

 private:
  indeks<Key, Hash> ind_;
  std::vector<uint32_t> redovi_, grupa_;
  std::optional<grupe> g_;
  std::vector<uint32_t> od_;  // entries before this no longer qualify
};

constexpr uint32_t nitko = 0xFFFFFFFFu;

}  // namespace

size_t hash_obitelji::operator()(const kljuc_obitelji& k) const {
  return mix(mix(mix(k.racun, k.skom), static_cast<uint64_t>(k.veza)),
             static_cast<uint64_t>(k.knjiga));
}

int64_t knjige_racuna::kljuc(int64_t knjiga, int64_t broj) {
  return broj * 1000 + app::knjiga_fakture(knjiga);
}

int64_t veza(const redak& r) { return r.klasa == '2' ? r.ufaifa : r.ifaufa; }

namespace {

// The rows `uzima` takes, in fill order.
template <class Uzima>
std::vector<uint32_t> redovi(const skup& s, Uzima uzima) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < s.retci.size(); ++i)
    if (!s.retci[i].obrisan && uzima(s.retci[i])) out.push_back(i);
  return out;
}

}  // namespace

// 3. The amounts were filled into `dugotv` and `pototv`; a book of 0 is book 1.
void iznosi(skup& s) {
  for (redak& r : s.retci)
    if (r.vrstakur == 0) r.vrstakur = 1;
}

// 4. Accounts that never hold open items, and the links of items without one.
void iskljucenja_i_zamjenske_veze(skup& s) {
  std::vector<char> iskljucen(s.racuni.size(), 0);
  for (uint32_t id = 0; id < s.racuni.size(); ++id) {
    const std::string& racun = s.racuni.raw(id);
    iskljucen[id] = racun.rfind("911", 0) == 0 || racun.rfind("193", 0) == 0;
  }
  for (redak& r : s.retci)
    if (iskljucen[r.racun]) r.obrisan = true;
  for (size_t i = 0; i < s.retci.size(); ++i) {
    redak& r = s.retci[i];
    if (r.obrisan) continue;
    const int64_t zamjena = -(zamjenska_osnova + static_cast<int64_t>(i) + 1);
    int64_t* veza = nullptr;
    if (r.klasa == '2' && r.ufaifa == 0 && !r.pototv.is_zero()) veza = &r.ufaifa;
    if (r.klasa == '1' && r.ifaufa == 0 && !r.dugotv.is_zero()) veza = &r.ifaufa;
    if (r.klasa == '9' && r.ifaufa == 0 && !r.pototv.is_zero()) veza = &r.ifaufa;
    if (!veza) continue;
    *veza = zamjena;
    r.zamjenska = true;
  }
}

// 5. The invoice's own number, from the book of the year its link names;
// a row with both links ends with the outgoing invoice's.
void brojevi_racuna(skup& s) {
  const knjige_racuna& k = *s.knjige;
  auto broj = [&](int64_t veza, int64_t knjiga, bool ulazni) -> const std::string* {
    const data::racun_po_vezi r = data::racun_veze(k.korgodina, veza);
    const app::brojevi_faktura* b = nullptr;
    switch (r.godina) {
      case data::godina_racuna::ova:
        b = &k.ova;
        break;
      case data::godina_racuna::lani:
        b = k.ima_lani ? &k.lani : nullptr;
        break;
      case data::godina_racuna::predlani:
        b = k.ima_predlani ? &k.predlani : nullptr;
        break;
    }
    if (!b) return nullptr;
    const std::string& t = ulazni ? b->ufa(knjiga, r.broj) : b->ifa(knjiga, r.broj);
    return t.empty() ? nullptr : &t;
  };
  for (redak& r : s.retci) {
    if (r.obrisan) continue;
    if (r.ufaifa != 0) r.brfakture = broj(r.ufaifa, r.vrstakur, true);
    if (r.ifaufa != 0) r.brfakture = broj(r.ifaufa, r.vrstakur, false);
  }
}

// 6. The partner's name goes on every row when the table is written; the
// rows of classes 1 and 9 add the purpose of their outgoing invoice.
void imena_i_svrhe(skup& s) {
  const knjige_racuna& k = *s.knjige;
  // Looked up once per partner and per invoice code.
  std::vector<const std::string*> po_komitentu(s.komitenti.size(), nullptr);
  std::vector<char> trazen(s.komitenti.size(), 0);
  std::vector<const std::string*> po_racunu_kir(s.kodovi_racuna.size(), nullptr);
  std::vector<char> trazen_kir(s.kodovi_racuna.size(), 0);
  for (char klasa : {'1', '9'}) {
    for (redak& r : s.retci) {
      if (r.obrisan || r.klasa != klasa) continue;
      r.ima_svrhu = true;
      const std::string& codekir = s.kodovi_racuna.text(r.codekir);
      if (codekir.empty()) {
        r.ps = true;
        if (!trazen[r.skom]) {
          trazen[r.skom] = 1;
          auto it = k.svrha_komitenta.find(s.komitenti.text(r.skom));
          if (it != k.svrha_komitenta.end()) po_komitentu[r.skom] = &it->second;
        }
        r.svrha = po_komitentu[r.skom];
      } else {
        if (!trazen_kir[r.codekir]) {
          trazen_kir[r.codekir] = 1;
          auto it = k.svrha_racuna.find(codekir);
          if (it != k.svrha_racuna.end()) po_racunu_kir[r.codekir] = &it->second;
        }
        r.svrha = po_racunu_kir[r.codekir];
      }
    }
  }
}

// 7. Incoming invoices ticked paid close with every row of their link.
void placeni_ulazni(skup& s) {
  if (s.knjige->placeni_ulazni.empty()) return;
  std::unordered_set<int64_t> placeni;
  for (const redak& r : s.retci)
    if (r.klasa == '2' && otvoren_pot(r) && r.ufaifa != 0 &&
        s.knjige->placeni_ulazni.count(knjige_racuna::kljuc(r.vrstakur, r.ufaifa)))
      placeni.insert(knjige_racuna::kljuc(r.vrstakur, r.ufaifa));
  if (placeni.empty()) return;
  for (redak& r : s.retci)
    if (!r.obrisan && r.ufaifa != 0 && placeni.count(knjige_racuna::kljuc(r.vrstakur, r.ufaifa)))
      nuliraj(r);
}

// 8. A supplier's invoice against what the postings hold for it: settled
// when they balance, else its credit lines become one row of what is open.
// The postings' sums are the sums of the group's rows (see the head of
// this file).
void dobavljaci_prema_knjizenjima(skup& s) {
  struct kljuc {
    uint32_t racun, skom, pozicija;
    int64_t ufaifa, knjiga;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      return mix(mix(mix(mix(k.racun, k.skom), k.pozicija), static_cast<uint64_t>(k.ufaifa)),
                 static_cast<uint64_t>(k.knjiga));
    }
  };
  const auto lista = redovi(s, [](const redak& r) { return r.klasa == '2' && r.ufaifa > 0; });
  const grupe g = grupiraj<kljuc, hash>(lista, [&](uint32_t i) {
    const redak& r = s.retci[i];
    return kljuc{r.racun, r.skom, r.pozicija, r.ufaifa, r.vrstakur};
  });
  for (size_t x = 0; x < g.broj(); ++x) {
    decimal d, c;
    bool dug = false;
    uint32_t prvi = nitko;
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) {
      const redak& r = s.retci[*i];
      d = d + r.dugotv;
      c = c + r.pototv;
      if (!r.dugotv.is_zero()) dug = true;
      if (prvi == nitko && !r.pototv.is_zero()) prvi = *i;
    }
    if (d == c) {
      for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) nuliraj(s.retci[*i]);
      continue;
    }
    if (c.is_zero() || dug || prvi == nitko) continue;
    redak novi = s.retci[prvi];
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) s.retci[*i].obrisan = true;
    novi.obrisan = false;
    novi.codepro = s.nova_sifra ? s.nova_sifra() : std::string();
    novi.nova_sifra = true;
    if (d > c) {
      novi.dugotv = d - c;
      novi.pototv = decimal();
    } else {
      novi.dugotv = decimal();
      novi.pototv = c - d;
    }
    s.retci.push_back(std::move(novi));
  }
}

// 9. The rows of one incoming invoice netted into its first row.
void prijeboj_ulaznih(skup& s) {
  struct kljuc {
    uint32_t skom, racun;
    int64_t knjiga, ufaifa;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      return mix(mix(mix(k.skom, k.racun), static_cast<uint64_t>(k.knjiga)),
                 static_cast<uint64_t>(k.ufaifa));
    }
  };
  const auto lista = redovi(s, [](const redak& r) { return r.klasa == '2' && r.ufaifa != 0; });
  const grupe g = grupiraj<kljuc, hash>(lista, [&](uint32_t i) {
    const redak& r = s.retci[i];
    return kljuc{r.skom, r.racun, r.vrstakur, r.ufaifa};
  });
  // In ascending order of account; the groups are apart, so only the
  // order of the accounts is kept.
  std::vector<uint32_t> red(g.broj());
  std::iota(red.begin(), red.end(), 0u);
  const auto& rang = rang_racuna(s);
  po_mjestu(red, rang.size(), [&](uint32_t x) { return rang[s.retci[g.prvi(x)].racun]; });
  for (uint32_t x : red) {
    decimal d, c;
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) {
      d = d + s.retci[*i].dugotv;
      c = c + s.retci[*i].pototv;
    }
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) nuliraj(s.retci[*i]);
    if (d == c) continue;
    redak& prvi = s.retci[g.prvi(x)];
    if (d > c)
      prvi.dugotv = d - c;
    else
      prvi.pototv = c - d;
  }
}

// 10. A supplier's credit and payment without a link that agree in
// everything, the description included.
void nepovezani_po_opisu(skup& s) {
  struct kljuc {
    uint32_t skom, racun, soje, pozicija, napomena;
    int64_t knjiga;
    decimal iznos;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      uint64_t h = mix(mix(mix(mix(k.skom, k.racun), k.soje), k.pozicija), k.napomena);
      return mix(mix(h, static_cast<uint64_t>(k.knjiga)), hash_iznosa(k.iznos));
    }
  };
  std::vector<uint32_t> popis;
  kandidati<kljuc, hash> dugovi(s.retci.size());
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    const redak& r = s.retci[i];
    if (r.obrisan || r.klasa != '2' || r.ufaifa >= 1) continue;
    if (!r.pototv.is_zero()) popis.push_back(i);
    if (!r.dugotv.is_zero())
      dugovi.dodaj({r.skom, r.racun, r.soje, r.pozicija, r.napomena, r.vrstakur, r.dugotv}, i);
  }
  dugovi.slozi();
  po_racunu(s, popis);
  for (uint32_t i : popis) {
    redak& r = s.retci[i];
    // A credit already settled as the debit of another row has nothing to
    // pair.
    if (r.pototv.is_zero()) continue;
    const decimal iznos = r.pototv;
    const int64_t j =
        dugovi.prvi({r.skom, r.racun, r.soje, r.pozicija, r.napomena, r.vrstakur, iznos}, nitko,
                    [&](uint32_t x) { return s.retci[x].dugotv == iznos; });
    if (j < 0) continue;
    nuliraj(s.retci[static_cast<size_t>(j)]);
    nuliraj(r);
  }
}

namespace {

// The search of passes 11 and 19: for each row whose amount on one side is
// negative, the first other row of the same partner, account and book
// whose amount on that side is its opposite; both are settled.
void suprotni(skup& s, char samo_klasa, bool dug, bool s_komitentom) {
  struct kljuc {
    uint32_t skom, racun;
    int64_t knjiga;
    decimal iznos;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      return mix(mix(mix(k.skom, k.racun), static_cast<uint64_t>(k.knjiga)), hash_iznosa(k.iznos));
    }
  };
  auto strana = [dug](redak& r) -> decimal& { return dug ? r.dugotv : r.pototv; };
  auto uzima = [&](const redak& r) {
    return !r.obrisan && (samo_klasa == 0 || r.klasa == samo_klasa);
  };
  kandidati<kljuc, hash> pozitivni(s.retci.size());
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    redak& r = s.retci[i];
    if (uzima(r) && strana(r).sign() > 0)
      pozitivni.dodaj({r.skom, r.racun, r.vrstakur, strana(r)}, i);
  }
  pozitivni.slozi();
  const uint32_t prazan = s.komitenti.id("");
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    redak& r = s.retci[i];
    if (!uzima(r) || strana(r).sign() >= 0) continue;
    if (s_komitentom && r.skom == prazan) continue;
    const decimal iznos = -strana(r);
    const int64_t j = pozitivni.prvi({r.skom, r.racun, r.vrstakur, iznos}, i, [&](uint32_t x) {
      redak& o = s.retci[x];
      return !o.obrisan && strana(o) == iznos;
    });
    if (j < 0) continue;
    nuliraj(s.retci[static_cast<size_t>(j)]);
    nuliraj(r);
  }
}

void ukloni_prazne(skup& s, char klasa) {
  for (redak& r : s.retci)
    if (!r.obrisan && r.klasa == klasa && bez_iznosa(r)) r.obrisan = true;
}

}  // namespace

// 11. A supplier's negative debit against an equal debit.
void suprotni_dugovi_dobavljaca(skup& s) {
  ukloni_prazne(s, '2');
  suprotni(s, '2', true, false);
}

// 12. A supplier's rows that balance up to the date of one of its debits.
void tekuci_saldo_dobavljaca(skup& s) {
  struct kljuc {
    uint32_t racun, skom, pozicija;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const { return mix(mix(k.racun, k.skom), k.pozicija); }
  };
  const auto lista = redovi(s, [](const redak& r) { return r.klasa == '2'; });
  const grupe g = grupiraj<kljuc, hash>(lista, [&](uint32_t i) {
    const redak& r = s.retci[i];
    return kljuc{r.racun, r.skom, r.pozicija};
  });
  // The families are apart, so taking each family's dates in ascending
  // order is taking all the dates in ascending order.
  std::vector<uint32_t> datumi, clanovi;
  for (size_t x = 0; x < g.broj(); ++x) {
    datumi.clear();
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i)
      if (!s.retci[*i].dugotv.is_zero()) datumi.push_back(s.retci[*i].datum);
    if (datumi.empty()) continue;
    std::sort(datumi.begin(), datumi.end());
    datumi.erase(std::unique(datumi.begin(), datumi.end()), datumi.end());
    clanovi.assign(g.begin(x), g.end(x));
    std::stable_sort(clanovi.begin(), clanovi.end(),
                     [&](uint32_t a, uint32_t b) { return s.retci[a].datum < s.retci[b].datum; });
    decimal d, c;
    size_t do_ = 0;
    for (uint32_t datum : datumi) {
      for (; do_ < clanovi.size() && s.retci[clanovi[do_]].datum <= datum; ++do_) {
        d = d + s.retci[clanovi[do_]].dugotv;
        c = c + s.retci[clanovi[do_]].pototv;
      }
      if (d != c) continue;
      for (size_t y = 0; y < do_; ++y) nuliraj(s.retci[clanovi[y]]);
      d = c = decimal();
    }
  }
}

// 13. Outgoing invoices ticked paid go with every row of their link.
void placeni_izlazni(skup& s) {
  if (s.knjige->placeni_izlazni.empty()) return;
  std::unordered_set<int64_t> placeni;
  for (const redak& r : s.retci) {
    const bool otvoren = (r.klasa == '1' && otvoren_dug(r)) || (r.klasa == '9' && otvoren_pot(r));
    if (otvoren && r.ifaufa != 0 &&
        s.knjige->placeni_izlazni.count(knjige_racuna::kljuc(r.vrstakur, r.ifaufa)))
      placeni.insert(knjige_racuna::kljuc(r.vrstakur, r.ifaufa));
  }
  if (placeni.empty()) return;
  for (redak& r : s.retci)
    if (!r.obrisan && r.ifaufa != 0 && placeni.count(knjige_racuna::kljuc(r.vrstakur, r.ifaufa)))
      r.obrisan = true;
}

namespace {

// The rows of `klasa` open on the side `dug`, in ascending order of their
// line codes.
std::vector<uint32_t> po_sifri(const skup& s, char klasa, bool dug) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    const redak& r = s.retci[i];
    if (r.klasa == klasa && (dug ? otvoren_dug(r) : otvoren_pot(r))) out.push_back(i);
  }
  // Each row's code taken once; the codes are short (a record code at most),
  // compared as a string compares them: their bytes, then their length.
  struct kljuc {
    std::array<unsigned char, 16> bajtovi{};
    size_t duljina = 0;
    uint32_t redak = 0;
  };
  std::vector<kljuc> k(out.size());
  bool kratki = true;
  for (size_t i = 0; i < out.size() && kratki; ++i) {
    const std::string& c = s.retci[out[i]].codepro;
    kratki = c.size() <= k[i].bajtovi.size();
    if (kratki) std::memcpy(k[i].bajtovi.data(), c.data(), c.size());
    k[i].duljina = c.size();
    k[i].redak = out[i];
  }
  if (!kratki) {
    std::stable_sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
      return s.retci[a].codepro < s.retci[b].codepro;
    });
    return out;
  }
  std::stable_sort(k.begin(), k.end(), [](const kljuc& a, const kljuc& b) {
    const int c = std::memcmp(a.bajtovi.data(), b.bajtovi.data(), a.bajtovi.size());
    return c != 0 ? c < 0 : a.duljina < b.duljina;
  });
  for (size_t i = 0; i < out.size(); ++i) out[i] = k[i].redak;
  return out;
}

// The postings of the row's invoice (its account, partner, link and book),
// in record order; none for a placeholder, which no posting carries. The
// postings' families are made the first time one is asked for; a row's
// account, partner, link and book do not change before then.
std::pair<knjizenje*, knjizenje*> obitelj(skup& s, uint32_t i) {
  if (s.obitelj_retka.empty()) {
    std::vector<uint32_t> sve(s.knjizenja.size());
    std::iota(sve.begin(), sve.end(), 0u);
    const grupe g = grupiraj<kljuc_obitelji, hash_obitelji>(sve, [&](uint32_t k) {
      const redak& r = s.retci[s.knjizenja[k].redak];
      return kljuc_obitelji{r.racun, r.skom, r.ifaufa, r.vrstakur};
    });
    // The postings in the order of their families, so a family is a range.
    std::vector<knjizenje> po_obiteljima;
    po_obiteljima.reserve(s.knjizenja.size());
    for (uint32_t k : g.clanovi) po_obiteljima.push_back(s.knjizenja[k]);
    s.knjizenja = std::move(po_obiteljima);
    s.obitelj_od = g.od;
    s.obitelj_retka.assign(s.retci.size() + 1, -1);
    for (size_t x = 0; x < g.broj(); ++x)
      for (uint32_t k = g.od[x]; k < g.od[x + 1]; ++k)
        s.obitelj_retka[s.knjizenja[k].redak] = static_cast<int32_t>(x);
  }
  const redak& r = s.retci[i];
  if (r.zamjenska || i >= s.obitelj_retka.size() || s.obitelj_retka[i] < 0)
    return {nullptr, nullptr};
  const size_t x = static_cast<size_t>(s.obitelj_retka[i]);
  return {s.knjizenja.data() + s.obitelj_od[x], s.knjizenja.data() + s.obitelj_od[x + 1]};
}

}  // namespace

// 14. An item paid by one posting of its exact amount.
void jedna_uplata(skup& s) {
  for (uint32_t i : po_sifri(s, '1', true)) {
    redak& r = s.retci[i];
    if (r.obrisan || r.ifaufa == 0 || r.dugotv.is_zero()) continue;
    const decimal d = r.dugotv;
    auto [b, e] = obitelj(s, i);
    for (knjizenje* k = b; k != e; ++k) {
      if (k->upotrijebljeno || k->potrazuje != d) continue;
      k->upotrijebljeno = true;
      r.dugotv = r.dugotv - d;
      nuliraj(s.retci[k->redak]);
      break;
    }
  }
  for (uint32_t i : po_sifri(s, '9', false)) {
    redak& r = s.retci[i];
    if (r.obrisan || r.ifaufa == 0 || r.pototv.is_zero()) continue;
    const decimal c = r.pototv;
    auto [b, e] = obitelj(s, i);
    for (knjizenje* k = b; k != e; ++k) {
      if (k->upotrijebljeno || (k->duguje != c && k->potrazuje != -c)) continue;
      k->upotrijebljeno = true;
      r.pototv = r.pototv - c;
      nuliraj(s.retci[k->redak]);
      break;
    }
  }
}

// 15. An item paid by several postings: the first open row of the item's
// account takes every payment of it.
void vise_uplata(skup& s) {
  for (char klasa : {'1', '9'}) {
    // On class 1 the item is the debit and the payments credits; on class 9
    // the other way round.
    const bool dug = klasa == '1';
    auto stavka = [dug](redak& r) -> decimal& { return dug ? r.dugotv : r.pototv; };
    auto uplata = [dug](redak& r) -> decimal& { return dug ? r.pototv : r.dugotv; };
    const auto lista =
        redovi(s, [klasa](const redak& r) { return r.klasa == klasa && r.ifaufa != 0; });
    const grupe g = grupiraj<kljuc_obitelji, hash_obitelji>(lista, [&](uint32_t i) {
      const redak& r = s.retci[i];
      return kljuc_obitelji{r.racun, r.skom, r.ifaufa, r.vrstakur};
    });
    for (size_t x = 0; x < g.broj(); ++x) {
      for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) {
        redak& prvi = s.retci[*i];
        if (stavka(prvi).is_zero()) continue;
        for (const uint32_t* j = g.begin(x); j != g.end(x); ++j) {
          redak& u = s.retci[*j];
          if (u.printaj1 || uplata(u).is_zero()) continue;
          u.printaj1 = true;
          stavka(prvi) = stavka(prvi) - uplata(u);
          uplata(u) = decimal();
        }
        // Every payment of the item is taken: the rows after this one
        // find none.
        break;
      }
    }
  }
}

// 16. A negative amount of an invoice (its reversal, or what it was
// overpaid) against the posting of that invoice with the opposite amount on
// the same side: that posting is marked used, its row takes the negative
// amount and the negative row closes. The sum of the invoice's open rows
// stays what it was, so nothing open is lost: a reversal of the whole
// invoice closes both rows, a reversal of an invoice paid already leaves
// the payment open as the partner's credit.
void negativni_iznosi(skup& s) {
  const auto popis = redovi(s, [](const redak& r) {
    return (r.klasa == '1' || r.klasa == '9') && r.ifaufa != 0 &&
           (r.dugotv.sign() < 0 || r.pototv.sign() < 0);
  });
  for (uint32_t i : popis) {
    for (bool dug : {true, false}) {
      redak& r = s.retci[i];
      decimal& iznos = dug ? r.dugotv : r.pototv;
      if (r.obrisan || iznos.sign() >= 0) continue;
      const decimal trazi = -iznos;
      auto [b, e] = obitelj(s, i);
      for (knjizenje* k = b; k != e; ++k) {
        if (k->upotrijebljeno || k->recno == r.izvor || (dug ? k->duguje : k->potrazuje) != trazi)
          continue;
        k->upotrijebljeno = true;
        redak& o = s.retci[k->redak];
        if (k->redak != i && !o.obrisan) {
          decimal& njegov = dug ? o.dugotv : o.pototv;
          njegov = njegov + iznos;
          iznos = decimal();
        }
        break;
      }
    }
  }
}

// 17. A partner's rows without a link on one account that balance.
void uravnotezeni_nepovezani(skup& s) {
  struct kljuc {
    uint32_t skom, racun;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const { return mix(k.skom, k.racun); }
  };
  const auto lista = redovi(s, [](const redak& r) { return r.ufaifa + r.ifaufa < 1; });
  const grupe g = grupiraj<kljuc, hash>(lista, [&](uint32_t i) {
    return kljuc{s.retci[i].skom, s.retci[i].racun};
  });
  for (size_t x = 0; x < g.broj(); ++x) {
    decimal d, c;
    bool odabrana = false;
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) {
      const redak& r = s.retci[*i];
      d = d + r.dugotv;
      c = c + r.pototv;
      if (!bez_iznosa(r)) odabrana = true;
    }
    if (odabrana && d == c)
      for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) nuliraj(s.retci[*i]);
  }
}

namespace {

void prijeboj(skup& s, bool mrvice) {
  auto crumb = [&](const char* t) {
    if (mrvice && s.procedura) *s.procedura = t;
  };
  struct kljuc {
    int64_t veza, knjiga;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      return mix(static_cast<uint64_t>(k.veza), static_cast<uint64_t>(k.knjiga));
    }
  };
  const auto lista = redovi(s, [](const redak& r) { return r.ifaufa != 0; });
  const grupe g = grupiraj<kljuc, hash>(lista, [&](uint32_t i) {
    return kljuc{s.retci[i].ifaufa, s.retci[i].vrstakur};
  });
  std::vector<uint32_t> red;
  for (uint32_t x = 0; x < g.broj(); ++x)
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i)
      if (s.retci[*i].bez_codekur && !s.retci[*i].dugotv.is_zero()) {
        red.push_back(x);
        break;
      }
  // By the link, each group's link taken once.
  std::vector<std::pair<int64_t, uint32_t>> po_vezi;
  po_vezi.reserve(red.size());
  for (uint32_t x : red) po_vezi.emplace_back(s.retci[g.prvi(x)].ifaufa, x);
  std::stable_sort(po_vezi.begin(), po_vezi.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < red.size(); ++i) red[i] = po_vezi[i].second;
  for (uint32_t x : red) {
    crumb("OTV.1.19.1.");
    for (const uint32_t* i = g.begin(x); i != g.end(x); ++i) {
      redak& r = s.retci[*i];
      if (r.obrisan || !r.bez_codekur || r.dugotv.is_zero()) continue;
      crumb("OTV.1.19.2.");
      const decimal d = r.dugotv;
      redak* o = nullptr;
      for (const uint32_t* j = g.begin(x); j != g.end(x); ++j) {
        redak& y = s.retci[*j];
        if (*j != *i && !y.obrisan && y.racun == r.racun && y.dugotv.sign() < 0) {
          o = &y;
          break;
        }
      }
      if (!o) continue;
      crumb("OTV.1.19.3.");
      crumb("OTV.1.19.4.");
      const decimal n = -o->dugotv;
      if (n == d) {
        nuliraj(*o);
        nuliraj(r);
      } else if (n > d) {
        o->dugotv = o->dugotv + d;
        nuliraj(r);
      } else {
        nuliraj(*o);
        r.dugotv = r.dugotv - n;
      }
    }
  }
}

}  // namespace

// 18. Within an outgoing invoice, a debit against a negative debit.
void prijeboj_izlaznog(skup& s) { prijeboj(s, true); }
// 20. The same once more.
void prijeboj_izlaznog_ponovo(skup& s) { prijeboj(s, false); }

// 19. Equal and opposite credits of a partner's account, then debits on
// class 9.
void ponistavanje_suprotnih(skup& s) {
  ukloni_prazne(s, '1');
  suprotni(s, 0, false, true);
  ukloni_prazne(s, '9');
  suprotni(s, '9', true, true);
}

// 21. Placeholders back to no link, rows that mirror each other paired,
// and what is settled removed.
void sparivanje_i_ciscenje(skup& s) {
  for (redak& r : s.retci) {
    if (r.ufaifa < 0) r.ufaifa = 0;
    if (r.ifaufa < 0) r.ifaufa = 0;
  }
  struct kljuc {
    uint32_t skom, racun, soje, pozicija;
    int64_t knjiga, ufaifa, ifaufa;
    decimal dug, pot;
    bool operator==(const kljuc&) const = default;
  };
  struct hash {
    size_t operator()(const kljuc& k) const {
      uint64_t h = mix(mix(mix(k.skom, k.racun), k.soje), k.pozicija);
      h = mix(mix(mix(h, static_cast<uint64_t>(k.knjiga)), static_cast<uint64_t>(k.ufaifa)),
              static_cast<uint64_t>(k.ifaufa));
      return mix(mix(h, hash_iznosa(k.dug)), hash_iznosa(k.pot));
    }
  };
  kandidati<kljuc, hash> svi(s.retci.size());
  const uint32_t prazan = s.komitenti.id("");
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    const redak& r = s.retci[i];
    if (r.obrisan) continue;
    svi.dodaj(
        {r.skom, r.racun, r.soje, r.pozicija, r.vrstakur, r.ufaifa, r.ifaufa, r.dugotv, r.pototv},
        i);
  }
  svi.slozi();
  for (uint32_t i = 0; i < s.retci.size(); ++i) {
    redak& r = s.retci[i];
    if (r.obrisan || r.xxx || r.skom == prazan) continue;
    const int64_t j = svi.prvi(
        {r.skom, r.racun, r.soje, r.pozicija, r.vrstakur, r.ufaifa, r.ifaufa, r.pototv, r.dugotv},
        nitko, [&](uint32_t x) { return !s.retci[x].xxx; });
    if (j < 0) continue;
    s.retci[static_cast<size_t>(j)].xxx = true;
    r.xxx = true;
  }
  for (redak& r : s.retci)
    if (!r.obrisan && (bez_iznosa(r) || r.xxx)) r.obrisan = true;
}

const std::vector<prolaz>& prolazi() {
  static const std::vector<prolaz> p = {
      {"OTV.1.", iznosi},
      {nullptr, iskljucenja_i_zamjenske_veze},
      {"OTV.1.1.", brojevi_racuna},
      {"OTV.1.1.", imena_i_svrhe},
      {nullptr, placeni_ulazni},
      {"OTV.1.3.", dobavljaci_prema_knjizenjima},
      {"OTV.1.3.2.", prijeboj_ulaznih},
      {nullptr, nepovezani_po_opisu},
      {"OTV.1.8.", suprotni_dugovi_dobavljaca},
      {"OTV.1.3.1.", tekuci_saldo_dobavljaca},
      {"OTV.1.11.", placeni_izlazni},
      {"OTV.1.11.1.", jedna_uplata},
      {"OTV.1.12.", vise_uplata},
      {"OTV.1.13.", negativni_iznosi},
      {nullptr, uravnotezeni_nepovezani},
      {"OTV.1.19.", prijeboj_izlaznog},
      {"OTV.1.20.", ponistavanje_suprotnih},
      {"OTV.9.19.", prijeboj_izlaznog_ponovo},
      {nullptr, sparivanje_i_ciscenje},
  };
  return p;
}

}  // namespace ledger::otv_koraci
