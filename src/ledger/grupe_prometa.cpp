#include "ledger/grupe_prometa.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "platform/dbf/live.h"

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

struct string_hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Sums of a group while the pass runs: whole units of the amount fields,
// and beside them, exactly, an amount stored in another form.
struct zbroj {
  std::string racun, skom, soje, pozicija;  // stored bytes
  int64_t broj = 0, knjiga = 0;
  __int128 d = 0, p = 0;
  decimal od, op;
};

void append_field(std::string& key, std::string_view s) {
  key.append(s);
  key.push_back('\x1f');
}

void append_number(std::string& key, int64_t v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  key.append(b, sizeof v);
}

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

  static result<std::vector<grupa>> run(dbf::table& t, const grupiranje& g) {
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

    std::vector<zbroj> groups;
    std::unordered_map<std::string, size_t, string_hash, std::equal_to<>> index;
    std::string key;
    kljuc_grupe k;
    uint32_t damaged = 0;
    auto st = dbf::for_each_live(t, [&](const dbf::record_view& r) {
      if (damaged) return;
      s.r_ = r;
      k = kljuc_grupe{};
      if (!g(s, k)) return;
      key.clear();
      for (std::string_view f : {k.racun, k.skom, k.soje, k.pozicija}) append_field(key, f);
      append_number(key, k.broj);
      append_number(key, k.knjiga);
      auto it = index.find(std::string_view(key));
      if (it == index.end()) {
        it = index.emplace(key, groups.size()).first;
        groups.push_back({std::string(k.racun), std::string(k.skom), std::string(k.soje),
                          std::string(k.pozicija), k.broj, k.knjiga});
      }
      zbroj& z = groups[it->second];
      int64_t d = 0, p = 0;
      if (r.units(f_dug, d) && r.units(f_pot, p)) {
        z.d += d;
        z.p += p;
        return;
      }
      bool ok_d = true, ok_p = true;
      decimal dd = r.number(f_dug, &ok_d), pp = r.number(f_pot, &ok_p);
      if (!ok_d || !ok_p) {
        damaged = r.recno();
        return;
      }
      z.od += dd;
      z.op += pp;
    });
    if (!st.ok()) return st;
    if (damaged)
      return status(
          error_kind::damaged,
          "Iznos zapisa " + std::to_string(damaged) + " tablice " + t.path() + " nije ispravan.",
          t.path() + ": " + std::to_string(damaged));

    // The places of the groups are sorted, not the groups.
    std::vector<uint32_t> order(groups.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
      const zbroj &a = groups[x], &b = groups[y];
      return std::tie(a.racun, a.skom, a.soje, a.broj, a.pozicija, a.knjiga) <
             std::tie(b.racun, b.skom, b.soje, b.broj, b.pozicija, b.knjiga);
    });
    std::vector<grupa> out;
    out.reserve(groups.size());
    const platform::codepage& page = l.page();
    for (uint32_t i : order) {
      const zbroj& z = groups[i];
      out.push_back({page.to_utf8(z.racun), page.to_utf8(z.skom), page.to_utf8(z.soje),
                     page.to_utf8(z.pozicija), z.broj, z.knjiga,
                     decimal::from_units(z.d, scale_d) + z.od,
                     decimal::from_units(z.p, scale_p) + z.op});
    }
    return out;
  }
};

result<std::vector<grupa>> zbroji_po_grupama(dbf::table& t, const grupiranje& g) {
  if (auto st = t.refresh(); !st.ok()) return st;
  return citac_grupa::run(t, g);
}

}  // namespace ledger
