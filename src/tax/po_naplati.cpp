/*
 * Works in two stages. `zbroji` reads the postings once, shared out among workers, and merges
 * their sums into maps ordered by link and book; `po_naplati` then walks those maps, looks each
 * invoice up and adds the paid part of its figures to the record. The ordered maps keep the trace
 * in the same order however the postings were shared out. Incoming invoices come first, outgoing
 * ones after them.
 */
#include "tax/po_naplati.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "data/block_pass.h"
#include "data/posting_sums.h"
#include "invoices/books/veza.h"
#include "invoices/books/zbrojipdvkur.h"
#include "platform/dbf/live.h"
#include "platform/text.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// An invoice as the postings name it: its link and its book.
using veza = std::pair<int64_t, int64_t>;

struct veza_hash {
  size_t operator()(const veza& v) const { return std::hash<int64_t>{}(v.first * 8 + v.second); }
};

// A sum of amounts: whole cents where the field holds them, exact
// decimals for an amount stored in another form.
struct iznos {
  // Counted in the scale of the amount field, which is supplied only in `vrijednost`, so one sum
  // may take amounts of one field only: 1234 units at scale 2 are 12.34.
  int64_t units = 0;
  decimal drugo;
  void dodaj(int64_t u, const decimal& d, bool whole) {
    if (whole)
      units += u;
    else
      drugo += d;
  }
  decimal vrijednost(int scale) const { return decimal::from_units(units, scale) + drugo; }
};

using zbrojevi_veza = std::unordered_map<veza, iznos, veza_hash>;

// What one worker of the pass sums.
struct radnik {
  zbrojevi_veza ulazni, izlazni;
  uint32_t los = 0;  // the first posting whose amount cannot be read
};

// The stored bytes of a prefix setting: trimmed, in the table's code page.
std::string prefiks(const dbf::layout& l, std::string_view setting, const char* prazan) {
  std::string_view t = platform::trim(setting);
  // An empty prefix would match every account, hence the default. The setting is converted because
  // it is compared with the raw bytes of a record; text the code page cannot hold is compared as
  // it stands.
  if (t.empty()) return prazan;
  auto b = l.page().from_utf8(t);
  return b ? *b : std::string(t);
}

// The codes of the opening-balance vouchers, as stored (trailing blanks
// removed).
result<std::unordered_set<std::string>> pocetna_stanja(const app::workspace& ws) {
  auto tem = ws.tables.require("tem");
  if (!tem) return tem.error();
  const dbf::layout& l = (*tem)->fields();
  const int code = l.find("codedok"), ps = l.find("ps");
  std::unordered_set<std::string> out;
  if (code < 0 || ps < 0) return out;
  auto st = dbf::for_each_live(**tem, [&](const dbf::record_view& r) {
    if (r.flag(ps)) out.emplace(r.raw_text(code));
  });
  if (!st.ok()) return st;
  return out;
}

struct placanja {
  std::map<veza, decimal> ulazni, izlazni;  // ascending by link, then book
};

// The one pass over the postings.
result<placanja> zbroji(const app::workspace& ws, const razdoblje& r) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  dbf::table& promet = **t;
  if (auto st = promet.refresh(); !st.ok()) return st;
  const dbf::layout& l = promet.fields();
  auto amounts = data::posting_amounts::of(l);
  if (!amounts) return amounts.error();
  const int datum = l.find("datum"), racun = l.find("racun"), codedok = l.find("codedok"),
            ufaifa = l.find("ufaifa"), ifaufa = l.find("ifaufa"), vrstakur = l.find("vrstakur");
  for (int f : {datum, racun, codedok, ufaifa, ifaufa, vrstakur})
    if (f < 0)
      return status(error_kind::invalid_input,
                    "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  auto ps = pocetna_stanja(ws);
  if (!ps) return ps.error();
  const std::string dobavljaci = prefiks(l, ws.settings.korkontodobavljaci, "2");
  const std::string kupci = prefiks(l, ws.settings.korkontokupci, "1");
  // Dates are compared as stored text of eight bytes: in yyyymmdd form byte order is date order,
  // and a blank date sorts below the digits and falls out.
  const std::string od = r.od.dtos(), do_ = r.do_.dtos();
  const size_t o_datum = static_cast<size_t>(l[datum].offset);
  const size_t length = static_cast<size_t>(promet.record_length());

  data::block_pass pass(data::pass_threads(promet.count(), ws.pass_threads));
  std::vector<radnik> radnici(pass.workers());
  // Workers only read the layout, the prefixes and the voucher codes they share, and each writes
  // to its own `radnici[w]`, so the sums need no lock.
  status st = pass.run(promet, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    radnik& mine = radnici[w];
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = recs + i * length;
      // The first byte of a dBASE record is its deletion mark. The tests from here on go from
      // cheap to dear; the voucher lookup, which builds a string, comes last.
      if (rec[0] == '*') continue;
      const char* d = rec + o_datum;
      if (std::memcmp(d, od.data(), 8) < 0 || std::memcmp(d, do_.data(), 8) > 0) continue;
      const dbf::record_view v(&l, rec, first + i);
      const int64_t u = v.whole(ufaifa), iz = v.whole(ifaufa);
      if (u == 0 && iz == 0) continue;
      const std::string_view konto = v.raw_text(racun);
      const bool na_dobavljacima = u != 0 && konto.starts_with(dobavljaci);
      const bool na_kupcima = iz != 0 && konto.starts_with(kupci);
      if (!na_dobavljacima && !na_kupcima) continue;
      if (!ps->empty() && ps->count(std::string(v.raw_text(codedok)))) continue;
      data::posting_amount a;
      // Read only for postings that count, so an unreadable amount in another posting does not
      // fail the return.
      if (!amounts->read(rec, first + i, a)) {
        mine.los = first + i;
        return false;
      }
      const int64_t knjiga = invoices::knjiga(v.whole(vrstakur));
      if (na_dobavljacima) mine.ulazni[{u, knjiga}].dodaj(a.d, a.exact_d, a.whole);
      if (na_kupcima) mine.izlazni[{iz, knjiga}].dodaj(a.p, a.exact_p, a.whole);
    }
    return true;
  });
  // Several workers may each have met a bad amount; the lowest record number is named. This
  // precedes the test of `st` so that the message tells which record is damaged.
  uint32_t los = 0;
  for (const radnik& m : radnici)
    if (m.los != 0 && (los == 0 || m.los < los)) los = m.los;
  if (los != 0)
    return status(error_kind::damaged, "Iznos knjiženja ne može se pročitati.",
                  "promet, zapis " + std::to_string(los));
  if (!st.ok()) return st;
  placanja out;
  const int sd = amounts->debit_scale(), sp = amounts->credit_scale();
  for (const radnik& m : radnici) {
    for (const auto& [k, s] : m.ulazni) out.ulazni[k] += s.vrijednost(sd);
    for (const auto& [k, s] : m.izlazni) out.izlazni[k] += s.vrijednost(sp);
  }
  return out;
}

// A figure of the trace as the program shows numbers: comma before the
// two decimals, no grouping.
std::string broj(const decimal& d) {
  std::string s = d.to_string(2);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// figure × part / whole, to the cent; 0 for a whole of 0.
decimal udio(const decimal& figure, const decimal& part, const decimal& whole) {
  // Multiplying before dividing leaves a single rounding: 20.00 × 100.00 ÷ 300.00 gives 6.67,
  // whereas a share first rounded to 0.33 would give 6.60. A division that fails also gives 0.
  if (whole.is_zero()) return {};
  auto q = decimal::divide(figure * part, whole, 2);
  return q ? *q : decimal();
}

}  // namespace

// `o` and `trag` are filled as the loops go, so a failed lookup leaves them half done and the
// caller must discard them, as `pdv` does with its copy.
status po_naplati(const app::workspace& ws, obrazac_pdv& o, const razdoblje& r,
                  knjige_godina& knjige, std::vector<std::string>& trag) {
  auto placeno = zbroji(ws, r);
  if (!placeno) return placeno.error();
  const int korgodina = std::atoi(std::string(platform::trim(ws.settings.korgodina)).c_str());

  app::breadcrumb mrvica(ws, "PDV.obveznikponaplati.ufe.start.");
  trag.push_back("\"PDV.obveznikponaplati.ufe.start.\"");
  using r_ = obrazac_pdv;
  static constexpr std::array<std::array<decimal r_::*, 6>, 2> retci = {{
      {&r_::podatak301v, &r_::podatak301p, &r_::podatak302v, &r_::podatak302p, &r_::podatak303v,
       &r_::podatak303p},
      {&r_::podatak305v, &r_::podatak305p, &r_::podatak306v, &r_::podatak306p, &r_::podatak307v,
       &r_::podatak307p},
  }};
  for (const auto& [v, iznos] : placeno->ulazni) {
    // Payments and their reversals may cancel out; such an invoice gets neither a lookup nor a
    // trace line. A negative balance is not skipped.
    if (iznos.is_zero()) continue;
    mrvica("PDV.obveznikponaplati.ufe.1.");
    const data::racun_po_vezi rv = data::racun_veze(korgodina, v.first);
    auto k = knjige.kur(rv.godina, v.second, rv.broj);
    if (!k) return k.error();
    if (!*k) continue;
    const invoices::zbroj_pdv_kur z = invoices::zbrojipdvkur(**k);
    std::array<decimal, 6> f;
    for (size_t g = 0; g < 3; ++g) {
      f[2 * g] = z.skupine[g].osnovm;
      f[2 * g + 1] = z.skupine[g].porezm;
    }
    // An invoice paid in full keeps its figures without any rounding. Otherwise, with a gross of
    // 125.00 and 50.00 paid, a base of 100.00 becomes 40.00 and a VAT of 25.00 becomes 10.00.
    if (iznos != z.svotaufa)
      for (decimal& x : f) x = udio(x, iznos, z.svotaufa);
    std::string red = std::to_string(v.first);
    for (const decimal& x : f) red += " " + broj(x);
    trag.push_back(std::move(red));
    const auto& u = retci[v.second == 2 ? 1 : 0];
    for (size_t i = 0; i < 6; ++i) o.*u[i] += f[i];
  }

  mrvica("PDV.obveznikponaplati.ife.start.");
  for (const auto& [v, iznos] : placeno->izlazni) {
    if (iznos.is_zero()) continue;
    mrvica("PDV.obveznikponaplati.ife.0.1.");
    const data::racun_po_vezi rv = data::racun_veze(korgodina, v.first);
    mrvica(rv.godina == data::godina_racuna::ova ? "PDV.obveznikponaplati.ife.3."
                                                 : "PDV.obveznikponaplati.ife.2.");
    auto k = knjige.kir(rv.godina, v.second, rv.broj);
    if (!k) return k.error();
    if (!*k) continue;
    mrvica("PDV.obveznikponaplati.ife.4.");
    // Stays 0 for invoices without VAT and for unlisted categories, which still get their trace
    // line.
    decimal porez;
    switch ((*k)->pdv) {
      case 1:
        o.podatak108 += iznos;
        break;
      case 2:
      case 3:
        // Only the VAT is a rounded share; the base is the rest of the payment, so the two add up
        // to the amount paid. With 80.00 paid on a gross of 113.00 holding 13.00 of VAT, the tax
        // is 9.20 and the base 70.80.
        porez = udio((*k)->porez23, iznos, (*k)->svotaifa);
        if (!porez.is_zero()) {
          const bool s13 = (*k)->pdv == 2;
          (s13 ? o.podatak202v : o.podatak203v) += iznos - porez;
          (s13 ? o.podatak202p : o.podatak203p) += porez;
        }
        break;
      default:
        break;
    }
    trag.push_back(std::to_string(v.first) + " " + std::to_string(v.second) + " " + broj(porez));
  }
  return {};
}

}  // namespace tax
