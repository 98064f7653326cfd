/*
 * Fills the record in two passes, outgoing invoices first and incoming ones second, each followed
 * by checks on the lines it has just filled. Outgoing amounts are gathered in local sums and
 * assigned at the end, while incoming ones are added straight into the record, so III.1 to III.3
 * and III.5 to III.7 must be zero on entry. The outgoing pass needs two tables: the headers give
 * the codes by which the item lines are fetched.
 */
#include "tax/po_izdanim.h"

#include <unordered_set>

#include "invoices/books/fakture.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/books/veza.h"
#include "invoices/books/zbrojipdvkur.h"
#include "platform/dbf/live.h"
#include "platform/text.h"
#include "tax/pdv.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

std::array<stopa_stavki, 4> stavke_po_stopama(const std::vector<invoices::iznosi_stavke>& s) {
  std::array<stopa_stavki, 4> out;
  for (const invoices::iznosi_stavke& l : s) {
    for (size_t g = 0; g < stope_izlaznih.size(); ++g) {
      if (l.porez != stope_izlaznih[g]) continue;
      out[g].bruto += l.zanaplatu;
      if (g == 0) break;
      const decimal kol = l.kol.is_zero() ? decimal(1) : l.kol;
      // For 2 pieces at 25 % with `cijenabp` 5.00 and `zanaplatu` 12.50, 12.50 less 10.00 leaves
      // 2.50 of VAT and a base of 10.00. The product is rounded line by line, before summing;
      // rounding only the group's total could give other cents.
      out[g].pdv += l.zanaplatu - (l.cijenabp * kol).rounded(2);
      break;
    }
  }
  return out;
}

namespace {

// The rate is a whole percentage: 13 becomes 0.13, and a base of 100.05 gives 13.0065, rounded to
// 13.01.
decimal po_stopi(const decimal& osnovica, int stopa) {
  return (osnovica * decimal::from_units(stopa, 2)).rounded(2);
}

// A tax that differs from its bases at their rates by more than 1.00.
bool ne_stima(const decimal& porez, const decimal& ocekivano) {
  // The sign is dropped so that too little tax counts like too much; exactly 1.00 still passes,
  // 1.01 does not.
  decimal razlika = porez - ocekivano;
  if (razlika.sign() < 0) razlika = -razlika;
  return razlika > decimal(1);
}

struct izlazni {
  std::string codekir;
  int64_t knjiga = 1;
};

status izlazne(const app::workspace& ws, obrazac_pdv& o, const razdoblje& r) {
  auto kir = ws.tables.require("kir");
  if (!kir) return kir.error();
  auto fakture = ws.tables.require("fakture");
  if (!fakture) return fakture.error();
  if (auto st = (*kir)->refresh(); !st.ok()) return st;
  const invoices::kir_polja f((*kir)->fields());
  std::vector<izlazni> racuni;
  std::unordered_set<std::string> kodovi;
  decimal i3;
  auto st = dbf::for_each_live(**kir, [&](const dbf::record_view& v) {
    if (!r.sadrzi(v.day(f.datumifa))) return;
    const invoices::kir k = f.procitaj(v);
    if (k.podatak103) {
      i3 += k.svotaifa;
      return;
    }
    std::string kod(platform::trim(k.codekir));
    if (kod.empty()) return;
    // The set must get its copy before `kod` is moved into the list. It holds a code once, for
    // fetching the item lines, while the list keeps each invoice together with its book.
    kodovi.insert(kod);
    racuni.push_back({std::move(kod), invoices::knjiga(k.vrstakir)});
  });
  if (!st.ok()) return st;
  if (auto st2 = (*fakture)->refresh(); !st2.ok()) return st2;
  auto stavke = invoices::iznosi_stavki(**fakture, kodovi);
  if (!stavke) return stavke.error();
  decimal i1, i8;
  std::array<decimal, 3> osnovica, porez;
  for (const izlazni& k : racuni) {
    const auto g = stavke_po_stopama(invoices::stavke_racuna(*stavke, k.codekir));
    (ws.settings.korira2prijenos && k.knjiga == 2 ? i1 : i8) += g[0].bruto;
    for (size_t i = 0; i < 3; ++i) {
      osnovica[i] += g[i + 1].osnovica();
      porez[i] += g[i + 1].pdv;
    }
  }
  // Assigned only after both tables have been read, so a failure above leaves these lines as they
  // came in. Assignment also replaces what I.1, I.3 and II.1 held, since `ocisti` does not clear
  // them.
  o.podatak103 = i3;
  o.podatak101 = i1;
  o.podatak108 = i8;
  o.podatak201v = osnovica[0], o.podatak201p = porez[0];
  o.podatak202v = osnovica[1], o.podatak202p = porez[1];
  o.podatak203v = osnovica[2], o.podatak203p = porez[2];
  return {};
}

// What the input VAT of an incoming invoice reads: its gross, its book
// and the amounts of its twelve lines, and no other field.
class polja_pretporeza {
 public:
  explicit polja_pretporeza(const dbf::layout& l)
      : svotaufa_(l.find("svotaufa")), vrstakur_(l.find("vrstakur")) {
    // Field positions are found once, ahead of the pass, not for each record. `sufiksi` may not
    // have more entries than the twelve `linije_` has room for.
    for (size_t i = 0; i < invoices::sufiksi.size(); ++i) {
      const std::string s(invoices::sufiksi[i]);
      linije_[i] = {l.find("postopdv" + s), l.find("racund" + s), l.find("iznos" + s),
                    l.find("iznospdv" + s), l.find("odbi" + s),   l.find("neodbi" + s)};
    }
  }
  // A missing amount field reads as 0 and a missing book as 1, so a table lacking some of the
  // lines can still be read. The other members of the result keep their defaults: it serves
  // `zbrojipdvkur`, not code that wants a whole invoice.
  invoices::kur procitaj(const dbf::record_view& v) const {
    invoices::kur k;
    auto broj = [&](int f) { return f < 0 ? decimal() : v.number(f); };
    k.svotaufa = broj(svotaufa_);
    k.vrstakur = vrstakur_ < 0 ? 1 : v.whole(vrstakur_);
    for (size_t i = 0; i < linije_.size(); ++i) {
      const auto& f = linije_[i];
      invoices::kur_linija& l = k.linije[i];
      l.postopdv = broj(f[0]);
      if (f[1] >= 0) l.racund = std::string(platform::trim(v.raw_text(f[1])));
      l.iznos = broj(f[2]);
      l.iznospdv = broj(f[3]);
      l.odbi = broj(f[4]);
      l.neodbi = broj(f[5]);
    }
    return k;
  }

 private:
  int svotaufa_, vrstakur_;
  std::array<std::array<int, 6>, 12> linije_;
};

status ulazne(const app::workspace& ws, obrazac_pdv& o, const razdoblje& r) {
  auto kur = ws.tables.require("kur");
  if (!kur) return kur.error();
  if (auto st = (*kur)->refresh(); !st.ok()) return st;
  const int datumufa = (*kur)->fields().find("datumufa");
  const polja_pretporeza f((*kur)->fields());
  using r_ = obrazac_pdv;
  // The first row is III.1 to III.3, the second III.5 to III.7; within a row base and VAT
  // alternate by rate. With g = 1 (13 %), 2 * g and 2 * g + 1 pick `podatak302v` and
  // `podatak302p`.
  static constexpr std::array<std::array<decimal r_::*, 6>, 2> retci = {{
      {&r_::podatak301v, &r_::podatak301p, &r_::podatak302v, &r_::podatak302p, &r_::podatak303v,
       &r_::podatak303p},
      {&r_::podatak305v, &r_::podatak305p, &r_::podatak306v, &r_::podatak306p, &r_::podatak307v,
       &r_::podatak307p},
  }};
  return dbf::for_each_live(**kur, [&](const dbf::record_view& v) {
    if (datumufa < 0 || !r.sadrzi(v.day(datumufa))) return;
    const invoices::kur k = f.procitaj(v);
    const invoices::zbroj_pdv_kur z = invoices::zbrojipdvkur(k);
    const bool stjecanje = ws.settings.korura2stjecanje && invoices::knjiga(k.vrstakur) == 2;
    const auto& u = retci[stjecanje ? 1 : 0];
    for (size_t g = 0; g < 3; ++g) {
      o.*u[2 * g] += z.skupine[g].osnovm;
      o.*u[2 * g + 1] += z.skupine[g].porezm;
    }
  });
}

}  // namespace

result<std::vector<std::string>> po_izdanim(const app::workspace& ws, obrazac_pdv& o,
                                            const razdoblje& r) {
  std::vector<std::string> poruke;
  if (auto st = izlazne(ws, o, r); !st.ok()) return st;
  // Both rates are checked as one sum: bases of 100.00 at 13 % and 200.00 at 25 % expect 63.00, so
  // a tax of 64.00 passes and 64.01 is told.
  if (ne_stima(o.podatak202p + o.podatak203p,
               po_stopi(o.podatak202v, 13) + po_stopi(o.podatak203v, 25)))
    poruke.push_back(izlazne_ne_stimaju);
  if (auto st = ulazne(ws, o, r); !st.ok()) return st;
  o.podatak205v = o.podatak305v, o.podatak205p = o.podatak305p;
  o.podatak206v = o.podatak306v, o.podatak206p = o.podatak306p;
  o.podatak207v = o.podatak307v, o.podatak207p = o.podatak307p;
  if (ne_stima(
          o.podatak305p + o.podatak306p + o.podatak307p,
          po_stopi(o.podatak305v, 5) + po_stopi(o.podatak306v, 13) + po_stopi(o.podatak307v, 25)))
    poruke.push_back(ufa2_ne_stima);
  if (ne_stima(
          o.podatak301p + o.podatak302p + o.podatak303p,
          po_stopi(o.podatak301v, 5) + po_stopi(o.podatak302v, 13) + po_stopi(o.podatak303v, 25)))
    poruke.push_back(ulazne_ne_stimaju);
  return poruke;
}

}  // namespace tax
