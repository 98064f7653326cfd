/*
 * Turns the open items of the ledger into the rows of an OPZ-STAT-1 report. Invoice keys are
 * gathered from the open items first, then one parallel pass over the postings sums what was paid
 * on those keys, and the outgoing book supplies dates and amounts. The new rows are built in
 * memory, and the stored ones are deleted just before the new ones are appended, so a failure
 * while reading leaves the old report in place. The payment lookup works because both sides
 * normalise the book number and trim the customer code in the same way.
 */
#include "tax/popuna_opz.h"

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/block_pass.h"
#include "data/placa_racun.h"
#include "data/posting_sums.h"
#include "data/veza_racuna.h"
#include "invoices/books/veza.h"
#include "ledger/otv.h"
#include "platform/text.h"
#include "tax/knjige_godina.h"
#include "tax/opzstat_redovi.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// An invoice as the postings name it: its book (0 read as 1) and link.
using racun_kljuc = std::pair<int64_t, int64_t>;

// What a customer's postings paid on an invoice: by book, link and the
// customer's code (UTF-8, trimmed).
using placeno_kljuc = std::tuple<int64_t, int64_t, std::string>;

// One worker's partial sums. Each worker adds to its own map, so the pass needs no lock.
struct uplate {
  std::map<placeno_kljuc, decimal> iznosi;
};

// One pass over the live postings: the credits that pay an outgoing
// invoice, dated up to `d2` (a posting without a date counts), of the
// links `veze`.
result<std::map<placeno_kljuc, decimal>> placeno_do(const app::workspace& ws,
                                                    const std::unordered_set<int64_t>& veze,
                                                    platform::date d2) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int f_veza = l.find("ifaufa"), f_knjiga = l.find("vrstakur"), f_racun = l.find("racun"),
            f_skom = l.find("skom"), f_datum = l.find("datum"), f_pot = l.find("potrazuje");
  if (f_veza < 0 || f_knjiga < 0 || f_racun < 0 || f_skom < 0 || f_datum < 0 || f_pot < 0)
    return status(platform::error_kind::invalid_input, "Tablici promet nedostaje polje.", "promet");
  const std::string pretporez = ws.settings.korracpretporez;
  data::block_pass pass(data::pass_threads((*t)->count()));
  std::vector<uplate> po_radniku(pass.workers());
  const size_t duljina = static_cast<size_t>((*t)->record_length());
  // Dates are compared as eight-digit text, where text order is date order: with "20240131" as the
  // limit, "20240201" is skipped. Without a limit, "99999999" lets every such date through.
  const std::string d2s = d2.empty() ? std::string("99999999") : d2.dtos();
  auto st = pass.run(**t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = recs + i * duljina;
      // An asterisk in the first byte marks a deleted dbf record.
      if (rec[0] == '*') continue;
      const dbf::record_view r(&l, rec, first + i);
      const int64_t veza = r.whole(f_veza);
      if (veza <= 0 || !veze.count(veza)) continue;
      const decimal pot = r.number(f_pot);
      if (pot.sign() == 0) continue;
      if (!data::naplacuje_izlazni(r.raw_text(f_racun), pretporez)) continue;
      const std::string_view datum = r.raw(f_datum);
      if (!platform::trim(datum).empty() && std::string(datum) > d2s) continue;
      const int64_t knjiga = invoices::knjiga(r.whole(f_knjiga));
      po_radniku[w].iznosi[{knjiga, veza, platform::trimmed(r.text(f_skom))}] += pot;
    }
    return true;
  });
  if (!st.ok()) return st;
  std::map<placeno_kljuc, decimal> out;
  // Payments on one invoice may lie in blocks read by different workers, so equal keys are added
  // up and not overwritten.
  for (auto& u : po_radniku)
    for (auto& [k, v] : u.iznosi) out[k] += v;
  return out;
}

}  // namespace

result<size_t> upisi_sve_opz(app::workspace& ws, const izvjesce_opz& o) {
  app::breadcrumb mrvica(ws, "OPZSTAT1.upišisve.");
  // The settings change before the engine runs and are not put back if a later step fails.
  ws.settings.korsamojedanskom.clear();
  ws.settings.kordatdo = o.d4;
  ledger::otv_ulaz u;
  u.kordatdo = o.d4;
  mrvica("OPZSTAT1.0.");
  auto otv = ledger::otv(ws, u);
  if (!otv) return otv.error();

  mrvica("OPZSTAT1.1.");
  const int korgodina = std::atoi(std::string(platform::trim(ws.settings.korgodina)).c_str());
  // The invoices the items name, each once, in the order the items name
  // them, with the customer of the first item.
  std::vector<std::pair<racun_kljuc, std::string>> racuni;
  std::set<racun_kljuc> vidjeni;
  std::unordered_set<int64_t> veze;
  for (const ledger::otvorena_stavka& s : otv->stavke) {
    // Account "1200" passes, "1290" does not.
    if (!s.racun.starts_with("1") || s.racun.starts_with("129")) continue;
    if (!(s.dugotv.sign() > 0) || s.ifaufa <= 0) continue;
    if (data::racun_veze(korgodina, s.ifaufa).godina != data::godina_racuna::ova) continue;
    const racun_kljuc k{invoices::knjiga(s.vrstakur), s.ifaufa};
    // The first item to name an invoice fixes its customer; later items for the same book and link
    // are dropped even if their customer differs.
    if (!vidjeni.insert(k).second) continue;
    racuni.emplace_back(k, platform::trimmed(s.skom));
    veze.insert(s.ifaufa);
  }
  auto placeno = placeno_do(ws, veze, o.d2);
  if (!placeno) return placeno.error();
  auto knjige = knjige_godina::otvori(ws, false);
  if (!knjige) return knjige.error();

  std::vector<redak_opz> novi;
  std::map<std::string, int64_t> brojevi;
  for (const auto& [k, skom] : racuni) {
    auto kir = knjige->kir(data::godina_racuna::ova, k.first, k.second);
    if (!kir) return kir.error();
    if (!*kir || (*kir)->placeno1) continue;
    const invoices::kir& f = **kir;
    if (f.datumifa.empty()) continue;
    redak_opz r;
    r.skom = skom;
    r.r2 = std::to_string(k.second);
    r.r3 = f.datumifa;
    // An invoice of 10 March without a due date falls due on 25 March.
    r.r4 = f.valuta.empty() ? f.datumifa.plus_days(15) : f.valuta;
    r.r6 = f.svotaifa - f.porez23;
    r.r7 = f.porez23;
    if (auto p = placeno->find({k.first, k.second, skom}); p != placeno->end()) r.r9 = p->second;
    if (r.neplaceno().sign() == 0) continue;
    // Numbered only after the checks above, so a skipped invoice leaves no gap: of a customer's
    // three invoices with the second settled, the others get 1 and 2.
    r.r1 = ++brojevi[skom];
    novi.push_back(std::move(r));
  }

  mrvica("OPZSTAT1.2.");
  // Nothing stored is touched before this point; from here on a failure can leave the report
  // partly written.
  if (auto st = izbrisi_redove_opz(ws, o.d1); !st.ok()) return st;
  auto t = ws.tables.require("opzstat1");
  if (!t) return t.error();
  dbf::append_batch batch(t->get());
  for (const redak_opz& r : novi)
    if (auto n = dodaj_redak_opz(ws, o.d1, r); !n) return n.error();
  if (auto st = batch.finish(); !st.ok()) return st;
  return novi.size();
}

}  // namespace tax
