#include "ledger/ps_racuni.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/block_pass.h"
#include "data/veza_racuna.h"
#include "ledger/columns.h"
#include "ledger/grupe_prometa.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::result;

namespace {

enum class veza { nema, izlazni, ulazni };

// The list (1 to 10) of an account, 0 for an account no list carries.
int lista(std::string_view racun) {
  if (racun.empty()) return 0;
  if (racun[0] == '0') return 1;
  if (racun.size() < 2) return 0;
  if (racun[0] < '0' || racun[0] > '9' || racun[1] < '0' || racun[1] > '9') return 0;
  const int two = (racun[0] - '0') * 10 + (racun[1] - '0');
  if (racun.rfind("239", 0) == 0 || racun.rfind("249", 0) == 0) return 6;
  switch (two) {
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
      return 2;
    case 12:
    case 16:
    case 17:
      return 3;
    case 18:
    case 19:
    case 20:
    case 21:
      return 4;
    case 22:
    case 23:
    case 24:
      return 5;
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
      return 7;
    case 90:
    case 91:
    case 92:
    case 93:
    case 94:
    case 95:
      return 8;
    case 96:
    case 97:
      return 9;
    case 98:
    case 99:
      return 10;
    default:
      return 0;
  }
}

veza veza_liste(int l) {
  if (l == 3 || l == 9) return veza::izlazni;
  if (l == 5) return veza::ulazni;
  return veza::nema;
}

// The invoice numbers a pass over a book looks for. Every record of the
// book asks, so the answer comes from a bit per number over the range of
// the numbers wanted (or, for numbers too far apart, a search of them
// sorted), not from a hash set whose nodes, for a large year, are spread
// far beyond the processor's caches.
class trazeni_brojevi {
 public:
  explicit trazeni_brojevi(std::vector<int64_t> brojevi) : sorted_(std::move(brojevi)) {
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    if (sorted_.empty()) return;
    first_ = sorted_.front();
    const uint64_t span = static_cast<uint64_t>(sorted_.back()) - static_cast<uint64_t>(first_);
    if (span >= std::max<uint64_t>(uint64_t{1} << 20, uint64_t{64} * sorted_.size())) return;
    bits_.assign(span / 64 + 1, 0);
    for (int64_t b : sorted_) {
      const uint64_t at = static_cast<uint64_t>(b) - static_cast<uint64_t>(first_);
      bits_[at / 64] |= uint64_t{1} << (at % 64);
    }
  }
  bool empty() const { return sorted_.empty(); }
  bool ima(int64_t broj) const {
    if (!bits_.empty()) {
      if (broj < first_) return false;
      const uint64_t at = static_cast<uint64_t>(broj) - static_cast<uint64_t>(first_);
      return at / 64 < bits_.size() && (bits_[at / 64] >> (at % 64) & 1) != 0;
    }
    return std::binary_search(sorted_.begin(), sorted_.end(), broj);
  }

 private:
  std::vector<int64_t> sorted_;
  int64_t first_ = 0;
  std::vector<uint64_t> bits_;
};

// The printed numbers of last year's live invoices of the wanted book
// numbers (`brojifa` of `kir`, `brojufa` of `kur`): the first of each number
// in each book, and the first in any book.
struct brojevi {
  std::string prvi;
  std::map<int64_t, std::string> po_knjizi;
};

result<std::unordered_map<int64_t, brojevi>> brojevi_racuna(
    dbf::table& t, const char* broj, const char* tekst, const char* knjiga,
    const trazeni_brojevi& wanted, int threads) {
  std::unordered_map<int64_t, brojevi> out;
  if (wanted.empty()) return out;
  const dbf::layout& l = t.fields();
  const int f_broj = l.find(broj), f_tekst = l.find(tekst), f_knjiga = l.find(knjiga);
  // The book's blocks are shared among a few workers; each keeps the first
  // text it met of each number and book with its record number, and the
  // lowest record number of the workers' wins in the merge.
  struct prvi_zapis {
    uint32_t recno = 0;
    std::string text;
  };
  struct nadjeni {
    prvi_zapis prvi;
    std::map<int64_t, prvi_zapis> po_knjizi;
  };
  data::block_pass pass(data::pass_threads(t.count(), threads));
  std::vector<std::unordered_map<int64_t, nadjeni>> parts(pass.workers());
  const size_t length = static_cast<size_t>(t.record_length());
  auto st = pass.run(t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const dbf::record_view r(&l, recs + i * length, first + i);
      if (r.deleted()) continue;
      const int64_t number = r.whole(f_broj);
      if (!wanted.ima(number)) continue;
      const int64_t book = f_knjiga < 0 ? 1 : std::max<int64_t>(r.whole(f_knjiga), 1);
      auto [it, fresh] = parts[w].try_emplace(number);
      if (!fresh && it->second.po_knjizi.count(book)) continue;
      prvi_zapis z{r.recno(), r.text(f_tekst)};
      if (fresh) it->second.prvi = z;
      it->second.po_knjizi.emplace(book, std::move(z));
    }
    return true;
  });
  if (!st.ok()) return st;
  std::unordered_map<int64_t, nadjeni>& all = parts[0];
  for (size_t w = 1; w < parts.size(); ++w)
    for (auto& [number, found] : parts[w]) {
      auto [it, fresh] = all.try_emplace(number, std::move(found));
      if (fresh) continue;
      nadjeni& into = it->second;
      if (found.prvi.recno < into.prvi.recno) into.prvi = std::move(found.prvi);
      for (auto& [book, z] : found.po_knjizi) {
        auto [b, added] = into.po_knjizi.try_emplace(book, std::move(z));
        if (!added && z.recno < b->second.recno) b->second = std::move(z);
      }
    }
  for (auto& [number, found] : all) {
    brojevi& b = out[number];
    b.prvi = std::move(found.prvi.text);
    for (auto& [book, z] : found.po_knjizi) b.po_knjizi.emplace(book, std::move(z.text));
  }
  return out;
}

// The printed number of invoice `broj` of book `knjiga`; of the same number
// in another book when that book has none; empty when last year had none.
std::string broj_racuna(const std::unordered_map<int64_t, brojevi>& numbers, int64_t broj,
                        int64_t knjiga) {
  auto it = numbers.find(broj);
  if (it == numbers.end()) return {};
  auto b = it->second.po_knjizi.find(std::max<int64_t>(knjiga, 1));
  return b == it->second.po_knjizi.end() ? it->second.prvi : b->second;
}

}  // namespace

std::string opis_grupe(const std::string& racun, const std::string& skom, const std::string& soje,
                       int64_t broj, const std::string& pozicija, int64_t knjiga) {
  return racun + " " + skom + " " + soje + " " + ledger::right_aligned(std::to_string(broj), 10) +
         " " + pozicija + " " + ledger::right_aligned(std::to_string(knjiga), 10);
}

result<std::vector<redak_izrade>> ps_po_racunima(const app::lanjska_baza& lani, int korgodina,
                                                 imena_registara& imena, int threads) {
  auto groups = zbroji_po_grupama(
      *lani.promet,
      [](const stavka_grupe& s, kljuc_grupe& k) {
        k.racun = s.racun();
        const int l = lista(k.racun);
        if (l == 0 || s.zakljucak()) return false;
        k.soje = s.soje();
        k.pozicija = s.pozicija();
        const veza v = veza_liste(l);
        if (v == veza::nema) return true;
        k.skom = s.skom();
        k.broj = v == veza::izlazni ? s.ifaufa() : s.ufaifa();
        const int64_t book = s.vrstakur();
        k.knjiga = k.broj == 0 || book < 2 ? 1 : book;
        return true;
      },
      koje_grupe::sa_saldom, threads);
  if (!groups) return groups.error();

  std::array<std::vector<const grupa*>, 11> by_list;
  std::vector<int64_t> izlazni, ulazni;
  for (const grupa& g : *groups) {
    if (g.saldo().is_zero()) continue;
    const int l = lista(g.racun);
    by_list[static_cast<size_t>(l)].push_back(&g);
    if (g.broj != 0) (veza_liste(l) == veza::izlazni ? izlazni : ulazni).push_back(g.broj);
  }
  auto ifa = brojevi_racuna(*lani.kir, "brojkir", "brojifa", "vrstakir",
                            trazeni_brojevi(std::move(izlazni)), threads);
  if (!ifa) return ifa.error();
  auto ufa = brojevi_racuna(*lani.kur, "brojkur", "brojufa", "vrstakur",
                            trazeni_brojevi(std::move(ulazni)), threads);
  if (!ufa) return ufa.error();

  std::vector<redak_izrade> out;
  size_t rows = 0;
  for (const auto& list : by_list) rows += list.size();
  out.reserve(rows);
  for (int l = 1; l <= 10; ++l) {
    const veza v = veza_liste(l);
    for (const grupa* g : by_list[static_cast<size_t>(l)]) {
      redak_izrade row;
      row.racun = g->racun;
      const platform::decimal saldo = g->saldo();
      if (saldo.sign() > 0)
        row.duguje = saldo;
      else
        row.potrazuje = -saldo;
      if (g->skom.rfind(prefiks_place, 0) != 0) row.skom = g->skom;
      row.soje = g->soje;
      row.poje = imena.jedinica(g->soje);
      row.pozicija = g->pozicija;
      row.grupa = opis_grupe(g->racun, g->skom, g->soje, g->broj, g->pozicija, g->knjiga);
      if (g->broj != 0) {
        const auto& numbers = v == veza::izlazni ? *ifa : *ufa;
        row.napomena = (v == veza::izlazni ? "PS - IFA " : "PS - UFA ") + std::to_string(g->broj);
        (v == veza::izlazni ? row.ifaufa : row.ufaifa) = data::prenesena_veza(korgodina, g->broj);
        row.brfakture = broj_racuna(numbers, g->broj, g->knjiga);
        row.vrstakur = g->knjiga;
      }
      out.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace ledger
