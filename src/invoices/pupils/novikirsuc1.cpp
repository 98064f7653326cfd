/*
 * Makes one summed invoice for each ticked row, in three passes. The runs and their charges are
 * read once into a map by run code, the ticked runs are checked for badly written fields, and then
 * each invoice is filled from that map and written. Reading and checking come wholly before the
 * first write, so a wrong date or amount leaves the book untouched. A write that fails later ends
 * the loop with its error, and the invoices written before it stay.
 */
#include "invoices/pupils/novikirsuc1.h"

#include <map>

#include "app/activity_log.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "platform/dbf/named_fields.h"
#include "platform/decimal.h"
#include "platform/strict.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Keys of the map and the codes looked up in it must both pass through here. Only the right end is
// trimmed, so a leading blank still tells two codes apart.
std::string kod(std::string_view s) { return platform::trimmed_right(s); }

// The dates and service code come from the run's own record; `iznos` starts at 0 and grows with
// each charge.
struct run {
  platform::date datrac, rokrac;
  std::string sifratec;
  decimal iznos;
  // The first date or amount of the run the pupils' program wrote wrongly.
  std::string greska;
};

// A field of a record of the pupils' tables read strictly: a wrong one
// leaves its refusal in `greska` (the first only) and reads as empty or 0.
platform::date dan(const dbf::record_view& v, const char* field, const std::string& ime,
                   std::string& greska) {
  const int i = v.fields().find(field);
  // A table without the column gives an empty date and no refusal; only a value that is there but
  // wrong fills `greska`.
  if (i < 0) return {};
  auto d = platform::strict::table_day(v, i, ime, true);
  if (!d && greska.empty()) greska = d.error().message();
  return d.value_or(platform::date());
}
decimal broj(const dbf::record_view& v, const char* field, const std::string& ime,
             std::string& greska) {
  const int i = v.fields().find(field);
  if (i < 0) return {};
  auto n = platform::strict::table_number(v, i, ime);
  if (!n && greska.empty()) greska = n.error().message();
  return n.value_or(decimal());
}

}  // namespace

result<ishod_novikirsuc1> novikirsuc1(app::workspace& ws, suc& s,
                                      const std::vector<obracun_suc>& redovi,
                                      const napredak_suc& napredak) {
  app::breadcrumb mrvica(ws, "NOVIKIRSUC1.upiši.start.");
  ishod_novikirsuc1 out;
  size_t ticked = 0;
  for (const obracun_suc& r : redovi) ticked += r.dali ? 1 : 0;
  // Leaves before the tables are asked for, so an empty selection succeeds even when they are not
  // open.
  if (ticked == 0) return out;
  auto racun = s.tablice.require(suc_racun);
  if (!racun) return racun.error();
  auto obracun = s.tablice.require(suc_obracun);
  if (!obracun) return obracun.error();
  auto us = usluge(s);
  if (!us) return us.error();

  // The runs by code (the first of a code) and the sums of their charges.
  std::map<std::string, run, std::less<>> runs;
  const std::string ime_racuna = platform::file_name((*racun)->path());
  const std::string ime_obracuna = platform::file_name((*obracun)->path());
  auto st = (*racun)->each([&](const dbf::record_view& v) {
    dbf::named_fields f(v);
    const std::string code = kod(f.text("codedok"));
    if (runs.contains(code)) return;
    run r;
    r.datrac = dan(v, "datrac", ime_racuna, r.greska);
    r.rokrac = dan(v, "rokrac", ime_racuna, r.greska);
    r.sifratec = kod(f.text("sifratec"));
    runs.emplace(code, std::move(r));
  });
  if (!st.ok()) return st;
  st = (*obracun)->each([&](const dbf::record_view& v) {
    dbf::named_fields f(v);
    // Every known run is summed, ticked or not: charges of 30.00 and 12.50 give 42.50. A wrong
    // amount adds 0 but leaves `greska`, so a ticked run with a short sum never becomes an
    // invoice.
    if (auto it = runs.find(kod(f.text("codedok"))); it != runs.end())
      it->second.iznos = it->second.iznos + broj(v, "iznosmje", ime_obracuna, it->second.greska);
  });
  if (!st.ok()) return st;
  // A ticked run the pupils' program wrote wrongly stops them all before
  // any invoice is written.
  for (const obracun_suc& r : redovi)
    if (auto it = runs.find(kod(r.codedok));
        r.dali && it != runs.end() && !it->second.greska.empty())
      return status(platform::error_kind::invalid_input,
                    "Obračun " + kod(r.codedok) + " nije ispravno zapisan: " + it->second.greska +
                        " Ništa nije prebačeno.");

  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  const std::string skom = platform::trimmed(ws.settings.korsucskom);
  const std::string partner =
      skom.empty() ? std::string() : platform::trimmed(registers::kojikomitent(ws, skom));
  const platform::date today = ws.env().now().day;
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  size_t done = 0;
  for (const obracun_suc& r : redovi) {
    if (!r.dali) continue;
    kir k;
    k.vrstakir = book;
    k.napomena = r.tekst;
    k.codesuc = kod(r.codedok);
    mrvica("NOVIKIRSUC1.upiši.1.");
    if (auto it = runs.find(k.codesuc); it != runs.end()) {
      k.datumifa = it->second.datrac;
      k.valuta = it->second.rokrac;
      k.svotaifa = it->second.iznos;
      mrvica("NOVIKIRSUC1.upiši.2.");
      // When the service is not found, the line keeps the accounts a new `kir` starts with.
      if (auto u = us->find(it->second.sifratec); u != us->end()) {
        k.komitent = u->second.imetec;
        kir_linija& l = k.linije[0];
        l.soje = u->second.soje;
        l.racund = u->second.racun1;
        l.racunp = u->second.racun9;
        l.prihod = u->second.racun;
        l.poz = u->second.pozicija;
      }
    }
    // Must follow the service's block: the fixed partner replaces the service's name as buyer,
    // while the service's accounts stay on the line.
    if (!skom.empty()) {
      k.skom = skom;
      k.komitent = partner;
    }
    // The first line carries the whole sum, so it has to be set after `svotaifa`.
    k.linije[0].iznos = k.svotaifa;
    k.datumkir = today;
    k.natemelju = ws.settings.kornatemelju;
    k.nacinpl = ws.settings.kornacinpl;
    for (kir_linija& l : k.linije) l.pdv = ws.settings.korobveznikpdv;
    mrvica("NOVIKIRSUC1.upiši.3.");
    st = upisi_novi_kir(ws, k, book, 10, "KIR.NOVIKIRSUC1", out.poruke);
    if (!st.ok()) return st;
    ++out.racuna;
    // Only ticked rows are counted: two ticked among five rows report 1 of 2, then 2 of 2.
    if (napredak) napredak(++done, ticked);
  }
  mrvica.ostavi("NOVIKIRSUC1.upiši.end.");
  return out;
}

}  // namespace invoices
