/*
 * Adds up, for each contract or order key, the invoices that name it and the payments on them. One
 * map holds the sums of both books: each book is scanned into it, and the scan also lists the
 * numbered invoices it met. The payments come last, because they are added to map entries that the
 * scans must already have made. After that the sums are only read, and the gross or net choice is
 * made at the time of asking.
 */
#include "invoices/contracts/zbrojevi_ugovora.h"

#include <vector>

#include "invoices/books/placanja.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/books/veza.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Stored keys and asked keys both pass through here, so a padded field and a bare key meet in the
// same map entry.
std::string_view kljuc(std::string_view codeugo) {
  return platform::trim(codeugo, platform::field_padding);
}

// An invoice linked to a record, as its payments are looked up.
struct povezani {
  std::string codeugo;
  int64_t knjiga = 1;
  int64_t broj = 0;
};

// The linked invoices of one book and their amounts into `out`.
struct knjiga_racuna {
  const char* alias;
  const char* broj;
  const char* vrsta;
  const char* svota;
  std::vector<const char*> porezi;
  bool ulazni;
};

status procitaj_knjigu(
    const app::workspace& ws, const knjiga_racuna& k,
    std::unordered_map<std::string, zbroj_veze, platform::string_hash, std::equal_to<>>& out,
    std::vector<povezani>& linked) {
  auto t = ws.tables.get(k.alias);
  if (!t) return {};
  const dbf::layout& l = t->fields();
  const int veza = l.find("codeugo"), broj = l.find(k.broj), vrsta = l.find(k.vrsta),
            svota = l.find(k.svota);
  // Without the link column no invoice can name a record, so the book adds nothing and is no
  // error.
  if (veza < 0) return {};
  std::vector<int> porezi;
  // A VAT column the table lacks is left out, and nothing is deducted for it.
  for (const char* p : k.porezi)
    if (int f = l.find(p); f >= 0) porezi.push_back(f);
  return t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const std::string_view code = kljuc(r.raw_text(veza));
    if (code.empty()) return true;
    auto it = out.find(code);
    // The entry is made by the first linked invoice, even one numbered 0, so a key without an
    // entry has no invoices at all.
    if (it == out.end()) it = out.emplace(std::string(code), zbroj_veze{}).first;
    const decimal bruto = svota >= 0 ? r.number(svota) : decimal();
    decimal neto = bruto;
    // An amount of 125 with 23 and 2 in its two VAT columns leaves 100 net.
    for (int f : porezi) neto -= r.number(f);
    zbroj_veze& z = it->second;
    (k.ulazni ? z.ulazni_bruto : z.izlazni_bruto) += bruto;
    (k.ulazni ? z.ulazni_neto : z.izlazni_neto) += neto;
    const int64_t n = broj >= 0 ? r.whole(broj) : 0;
    // An invoice numbered 0 has no postings.
    if (n != 0) linked.push_back({it->first, knjiga(vrsta >= 0 ? r.whole(vrsta) : 1), n});
    return true;
  });
}

// Adds what the postings paid on each of `linked` to its record's sum.
status dodaj_placeno(
    const app::workspace& ws, const pravilo_placanja& pravilo, const std::vector<povezani>& linked,
    std::unordered_map<std::string, zbroj_veze, platform::string_hash, std::equal_to<>>& out) {
  if (linked.empty() || !ws.tables.get("promet")) return {};
  auto paid = zbroji_placanja(ws, pravilo);
  if (!paid) return paid.error();
  // Every book number that knjige_veze gives is tried and the amounts found add up. The map lookup
  // needs no test, as each linked invoice was listed after its entry was made.
  for (const povezani& p : linked)
    for (int64_t stored : knjige_veze(p.knjiga))
      if (const placanja_racuna* r = paid->nadji(stored, p.broj))
        out.find(p.codeugo)->second.placeno += r->vrste[0].iznos;
  return {};
}

}  // namespace

// Decimals are cut off first, so 1.9 still counts as 1; a value that does not fit an integer falls
// back to 2, which is net.
bool sa_pdv(const decimal& opcija) { return opcija.truncated(0).to_int64().value_or(2) == 1; }

result<zbrojevi_ugovora> zbrojevi_ugovora::izracunaj(const app::workspace& ws) {
  zbrojevi_ugovora z;
  std::vector<povezani> ulazni, izlazni;
  if (auto st = procitaj_knjigu(
          ws, {"kur", "brojkur", "vrstakur", "svotaufa", {"porez23", "porez10"}, true},
          z.po_kljucu_, ulazni);
      !st.ok())
    return st;
  if (auto st = procitaj_knjigu(ws, {"kir", "brojkir", "vrstakir", "svotaifa", {"porez23"}, false},
                                z.po_kljucu_, izlazni);
      !st.ok())
    return st;
  if (auto st = dodaj_placeno(ws, placanja_ulaznih(), ulazni, z.po_kljucu_); !st.ok()) return st;
  if (auto st =
          dodaj_placeno(ws, placanja_izlaznih(ws.settings.korracpretporez), izlazni, z.po_kljucu_);
      !st.ok())
    return st;
  return z;
}

// The pointer leads into the map and is good only while this object lives. A blank key finds
// nothing, just as invoices with a blank key were passed over.
const zbroj_veze* zbrojevi_ugovora::nadji(std::string_view codeugo) const {
  const std::string_view code = kljuc(codeugo);
  if (code.empty()) return nullptr;
  auto it = po_kljucu_.find(code);
  return it == po_kljucu_.end() ? nullptr : &it->second;
}

decimal zbrojevi_ugovora::fakturirano(std::string_view codeugo, const settings::record& s) const {
  const zbroj_veze* z = nadji(codeugo);
  if (!z) return {};
  // The ending is tested on the trimmed key, since padding behind it would hide the "ug".
  const bool bruto = sa_pdv(kljuc(codeugo).ends_with("ug") ? s.korugopdv : s.kornarpdv);
  return bruto ? z->ulazni_bruto + z->izlazni_bruto : z->ulazni_neto + z->izlazni_neto;
}

decimal zbrojevi_ugovora::priznos(std::string_view codeugo) const {
  const zbroj_veze* z = nadji(codeugo);
  return z ? z->placeno : decimal();
}

decimal zbrojevi_ugovora::stanje(std::string_view codeugo, const decimal& iznos,
                                 const settings::record& s) const {
  const zbroj_veze* z = nadji(codeugo);
  if (!z) return iznos;
  // An order of 1000 with 300 invoiced leaves 700; with 1200 invoiced the result is -200, as
  // nothing stops it at zero.
  return iznos - (sa_pdv(s.kornarpdv) ? z->ulazni_bruto : z->ulazni_neto);
}

}  // namespace invoices
