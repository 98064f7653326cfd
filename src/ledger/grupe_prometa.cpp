#include "ledger/grupe_prometa.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "data/block_pass.h"
#include "data/key_map.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

int64_t stavka_grupe::whole(int f) const {
  if (f < 0) return 0;
  // Links and books are whole numbers in N fields: read without a decimal.
  int64_t units = 0;
  if (r_.units(f, units)) {
    for (int d = r_.fields()[f].decimals; d > 0; --d) units /= 10;
    return units;
  }
  return r_.whole(f);
}

bool stavka_grupe::zakljucak() const { return text(f_codedok_) == zakljucak_; }

bool stavka_grupe::placa() const {
  std::string_view s = skom();
  return s.size() >= place_.size() && s.substr(0, place_.size()) == place_;
}

namespace {

// Sums of a group while the pass runs: whole units of the amount fields,
// and beside them, exactly, an amount stored in another form.
struct zbroj {
  __int128 d = 0, p = 0;
  decimal od, op;
  void add(const zbroj& o) {
    d += o.d, p += o.p;
    if (!o.od.is_zero()) od += o.od;
    if (!o.op.is_zero()) op += o.op;
  }
};

// A group's key as fixed-width bytes: the four codes, each a length byte
// and its stored bytes zero-filled to the widest of their fields, then the
// invoice number and book. Different codes give different keys, so groups
// are told apart exactly as by their texts.
class oblik_kljuca {
 public:
  explicit oblik_kljuca(const dbf::layout& l) {
    for (const char* name : {"racun", "skom", "soje", "pozicija"})
      if (int f = l.find(name); f >= 0) sirina_ = std::max<size_t>(sirina_, l[f].width);
  }
  int width() const { return static_cast<int>(4 * (1 + sirina_) + 2 * sizeof(int64_t)); }

  // False when a code is wider than the fields (a grouping that names
  // something else than the posting's own codes).
  bool make(const kljuc_grupe& k, std::string& key) const {
    key.assign(static_cast<size_t>(width()), '\0');
    char* p = key.data();
    for (std::string_view s : {k.racun, k.skom, k.soje, k.pozicija}) {
      if (s.size() > sirina_) return false;
      *p = static_cast<char>(s.size());
      std::memcpy(p + 1, s.data(), s.size());
      p += 1 + sirina_;
    }
    std::memcpy(p, &k.broj, sizeof k.broj);
    std::memcpy(p + sizeof k.broj, &k.knjiga, sizeof k.knjiga);
    return true;
  }

  std::string_view code(const char* key, int i) const {
    const char* p = key + static_cast<size_t>(i) * (1 + sirina_);
    return {p + 1, static_cast<size_t>(static_cast<unsigned char>(*p))};
  }
  int64_t number(const char* key, int i) const {
    int64_t v;
    std::memcpy(&v, key + 4 * (1 + sirina_) + static_cast<size_t>(i) * sizeof v, sizeof v);
    return v;
  }

  // Account, partner, unit, invoice number, position, book: the order the
  // groups come back in, as stored bytes compare.
  bool before(const char* a, const char* b) const {
    for (int i = 0; i < 3; ++i)
      if (int c = code(a, i).compare(code(b, i)); c != 0) return c < 0;
    if (number(a, 0) != number(b, 0)) return number(a, 0) < number(b, 0);
    if (int c = code(a, 3).compare(code(b, 3)); c != 0) return c < 0;
    return number(a, 1) < number(b, 1);
  }

 private:
  size_t sirina_ = 1;
};

}  // namespace

class citac_grupa {
 public:
  static status field(const dbf::layout& l, const char* name, int& out, const std::string& path) {
    out = l.find(name);
    if (out < 0)
      return status(error_kind::invalid_input,
                    "Tablica " + path + " nema polje „" + std::string(name) + "“.", path);
    return {};
  }

  static result<std::vector<grupa>> run(dbf::table& t, const grupiranje& g, koje_grupe koje,
                                        int threads) {
    const dbf::layout& l = t.fields();
    stavka_grupe s;
    int f_dug = -1, f_pot = -1;
    for (auto st : {field(l, "racun", s.f_racun_, t.path()), field(l, "duguje", f_dug, t.path()),
                    field(l, "potrazuje", f_pot, t.path())})
      if (!st.ok()) return st;
    s.f_codedok_ = l.find("codedok");
    s.f_skom_ = l.find("skom");
    s.f_soje_ = l.find("soje");
    s.f_pozicija_ = l.find("pozicija");
    s.f_vrstakur_ = l.find("vrstakur");
    s.f_ufaifa_ = l.find("ufaifa");
    s.f_ifaufa_ = l.find("ifaufa");
    const std::string zakljucak = l.page().from_utf8_lossy(kod_zakljucak);
    const std::string place = l.page().from_utf8_lossy(prefiks_place);
    s.zakljucak_ = zakljucak;
    s.place_ = place;
    const int scale_d = l[f_dug].decimals, scale_p = l[f_pot].decimals;
    const oblik_kljuca oblik(l);

    // The table's blocks are shared among a few workers, each grouping into
    // groups of its own; the groups are merged when the pass is over. The
    // sums are exact, so how the blocks fell changes no figure, and the
    // first damaged record is the lowest any worker met (each worker's
    // blocks come in ascending order and no block after a damaged one is
    // started).
    struct part {
      data::key_map keys;
      std::vector<zbroj> sums;
      std::string key;
      uint32_t damaged = 0, too_wide = 0;
    };
    data::block_pass pass(data::pass_threads(t.count(), threads));
    std::vector<part> parts;
    parts.reserve(pass.workers());
    for (size_t w = 0; w < pass.workers(); ++w)
      parts.push_back({data::key_map(oblik.width()), {}, {}});
    const size_t length = static_cast<size_t>(t.record_length());
    auto st = pass.run(t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
      part& mine = parts[w];
      stavka_grupe posting = s;
      kljuc_grupe k;
      for (uint32_t i = 0; i < n; ++i) {
        const dbf::record_view r(&l, recs + i * length, first + i);
        if (r.deleted()) continue;
        posting.r_ = r;
        k = kljuc_grupe{};
        if (!g(posting, k)) continue;
        if (!oblik.make(k, mine.key)) {
          mine.too_wide = r.recno();
          return false;
        }
        const uint32_t at = mine.keys.add(mine.key.data());
        if (at == mine.sums.size()) mine.sums.emplace_back();
        zbroj& z = mine.sums[at];
        int64_t d = 0, p = 0;
        if (r.units(f_dug, d) && r.units(f_pot, p)) {
          z.d += d;
          z.p += p;
          continue;
        }
        bool ok_d = true, ok_p = true;
        decimal dd = r.number(f_dug, &ok_d), pp = r.number(f_pot, &ok_p);
        if (!ok_d || !ok_p) {
          mine.damaged = r.recno();
          return false;
        }
        z.od += dd;
        z.op += pp;
      }
      return true;
    });
    if (!st.ok()) return st;
    uint32_t damaged = 0, too_wide = 0;
    for (const part& x : parts) {
      if (x.damaged != 0 && (damaged == 0 || x.damaged < damaged)) damaged = x.damaged;
      if (x.too_wide != 0 && (too_wide == 0 || x.too_wide < too_wide)) too_wide = x.too_wide;
    }
    if (damaged != 0 && (too_wide == 0 || damaged < too_wide))
      return status(
          error_kind::damaged,
          "Iznos zapisa " + std::to_string(damaged) + " tablice " + t.path() + " nije ispravan.",
          t.path() + ": " + std::to_string(damaged));
    if (too_wide != 0)
      return status(error_kind::invalid_input,
                    "Grupa zapisa " + std::to_string(too_wide) + " tablice " + t.path() +
                        " ima predugačak kod.",
                    t.path() + ": " + std::to_string(too_wide));

    // The groups are merged in shares by a hash of their key, each share on
    // a thread of its own (a key is in one share only, so each share's sums
    // are whole), each share's groups put in order there, and the shares'
    // ordered groups merged into one list at the end.
    const size_t shares = parts.size();
    const size_t width = static_cast<size_t>(oblik.width());
    auto share_of = [&](const char* key) {
      return std::hash<std::string_view>{}(std::string_view(key, width)) % shares;
    };
    // places[w][s]: the indexes of worker w's groups that share s merges.
    std::vector<std::vector<std::vector<uint32_t>>> places(shares);
    pass.pool().run(shares, [&](size_t, size_t w) {
      places[w].resize(shares);
      for (uint32_t i = 0; i < parts[w].keys.size(); ++i)
        places[w][share_of(parts[w].keys.key(i))].push_back(i);
    });
    struct share {
      data::key_map keys;
      std::vector<zbroj> sums;
      std::vector<uint32_t> order;
      std::vector<std::pair<decimal, decimal>> figures;
    };
    std::vector<share> merged;
    merged.reserve(shares);
    for (size_t x = 0; x < shares; ++x)
      merged.push_back({data::key_map(oblik.width()), {}, {}, {}});
    pass.pool().run(shares, [&](size_t, size_t x) {
      share& m = merged[x];
      for (size_t w = 0; w < shares; ++w)
        for (uint32_t i : places[w][x]) {
          const uint32_t at = m.keys.add(parts[w].keys.key(i));
          if (at == m.sums.size())
            m.sums.push_back(parts[w].sums[i]);
          else
            m.sums[at].add(parts[w].sums[i]);
        }
      // The places of the groups are sorted, not the groups; those without
      // a balance are left out first when they are not wanted.
      m.figures.resize(m.sums.size());
      for (uint32_t i = 0; i < m.sums.size(); ++i) {
        const zbroj& z = m.sums[i];
        m.figures[i] = {decimal::from_units(z.d, scale_d) + z.od,
                        decimal::from_units(z.p, scale_p) + z.op};
        if (koje == koje_grupe::sve || m.figures[i].first != m.figures[i].second)
          m.order.push_back(i);
      }
      std::sort(m.order.begin(), m.order.end(),
                [&](uint32_t a, uint32_t b) { return oblik.before(m.keys.key(a), m.keys.key(b)); });
    });

    // The shares' ordered groups into one list: keys are distinct, so the
    // order is the one order of the keys whatever the shares.
    size_t total = 0;
    for (const share& m : merged) total += m.order.size();
    std::vector<grupa> out;
    out.reserve(total);
    std::vector<size_t> next(shares, 0);
    const platform::codepage& page = l.page();
    for (size_t n = 0; n < total; ++n) {
      size_t best = shares;
      for (size_t x = 0; x < shares; ++x) {
        if (next[x] == merged[x].order.size()) continue;
        if (best == shares || oblik.before(merged[x].keys.key(merged[x].order[next[x]]),
                                           merged[best].keys.key(merged[best].order[next[best]])))
          best = x;
      }
      share& m = merged[best];
      const uint32_t i = m.order[next[best]++];
      const char* key = m.keys.key(i);
      out.push_back({page.to_utf8(oblik.code(key, 0)), page.to_utf8(oblik.code(key, 1)),
                     page.to_utf8(oblik.code(key, 2)), page.to_utf8(oblik.code(key, 3)),
                     oblik.number(key, 0), oblik.number(key, 1), std::move(m.figures[i].first),
                     std::move(m.figures[i].second)});
    }
    return out;
  }
};

result<std::vector<grupa>> zbroji_po_grupama(dbf::table& t, const grupiranje& g, koje_grupe koje,
                                             int threads) {
  if (auto st = t.refresh(); !st.ok()) return st;
  return citac_grupa::run(t, g, koje, threads);
}

}  // namespace ledger
