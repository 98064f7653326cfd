/*
 * Creates one outgoing invoice for each ticked row of a charge list. It first loads the runs and
 * the sums of their charges into one map, then fills a kir for each row from that map, the service
 * list and the settings. The invoice's key is drawn before the book lock, while its number, log
 * entry and insert all happen under it. The first error ends the loop, and nothing here takes back
 * the invoices stored for earlier rows.
 */
#include "invoices/novikirsuc1.h"

#include <map>

#include "app/activity_log.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/kir.h"
#include "invoices/kir_knjiga.h"
#include "invoices/knjiga.h"
#include "platform/dbf/named_fields.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Both sides of every comparison of run codes go through this, so trailing padding cannot make
// equal codes differ.
std::string kod(std::string_view s) { return platform::trimmed_right(s); }

struct run {
  platform::date datrac, rokrac;
  std::string sifratec;
  decimal iznos;
};

}  // namespace

result<ishod_novikirsuc1> novikirsuc1(app::workspace& ws, suc& s,
                                      const std::vector<obracun_suc>& redovi,
                                      const napredak_suc& napredak) {
  ws.procedura = "NOVIKIRSUC1.upiši.start.";
  ishod_novikirsuc1 out;
  size_t ticked = 0;
  // Counted up front because it is the total handed to the progress callback, and because zero
  // ends the call before a table is required.
  for (const obracun_suc& r : redovi) ticked += r.dali ? 1 : 0;
  if (ticked == 0) return out;
  auto racun = s.tablice.require(suc_racun);
  if (!racun) return racun.error();
  auto obracun = s.tablice.require(suc_obracun);
  if (!obracun) return obracun.error();
  auto us = usluge(s);
  if (!us) return us.error();

  // The runs by code (the first of a code) and the sums of their charges.
  std::map<std::string, run, std::less<>> runs;
  auto st = (*racun)->each([&](const dbf::record_view& v) {
    dbf::named_fields f(v);
    runs.try_emplace(kod(f.text("codedok")),
                     run{f.day("datrac"), f.day("rokrac"), kod(f.text("sifratec")), decimal()});
  });
  if (!st.ok()) return st;
  st = (*obracun)->each([&](const dbf::record_view& v) {
    dbf::named_fields f(v);
    // The runs must be loaded before this pass: a charge whose code is not in the map is skipped.
    // Charges of 10.00 and 2.50 under one code give that run 12.50.
    if (auto it = runs.find(kod(f.text("codedok"))); it != runs.end())
      it->second.iznos = it->second.iznos + f.number("iznosmje");
  });
  if (!st.ok()) return st;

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
    ws.procedura = "NOVIKIRSUC1.upiši.1.";
    // A row whose code has no run still becomes an invoice, with the dates and amount a new kir
    // starts with.
    if (auto it = runs.find(k.codesuc); it != runs.end()) {
      k.datumifa = it->second.datrac;
      k.valuta = it->second.rokrac;
      k.svotaifa = it->second.iznos;
      ws.procedura = "NOVIKIRSUC1.upiši.2.";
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
    // Has to follow the lookup above, since a partner fixed in the settings replaces the name
    // taken from the service.
    if (!skom.empty()) {
      k.skom = skom;
      k.komitent = partner;
    }
    // The whole amount stands on the first line; the other lines receive only the VAT setting
    // below.
    k.linije[0].iznos = k.svotaifa;
    k.datumkir = today;
    k.natemelju = ws.settings.kornatemelju;
    k.nacinpl = ws.settings.kornacinpl;
    for (kir_linija& l : k.linije) l.pdv = ws.settings.korobveznikpdv;
    auto code = data::new_code(ws.env(), *books.table(), "codekir", 10, books.shared_table().get());
    if (!code) return code.error();
    k.codekir = *code;
    // Taking the next number and inserting the record under one lock keeps another holder of the
    // lock from getting the same number in between.
    st = uz_bravu_knjige(ws, knjiga_kir(), [&](const brojevi_pod_bravom& brojevi) -> status {
      ws.procedura = "NOVIKIRSUC1.upiši.3.";
      auto broj = brojevi.sljedeci(book);
      if (!broj) return broj.error();
      k.brojkir = *broj;
      k.brojifa = std::to_string(*broj);
      if (auto s1 = app::log_action(ws, linija_dnevnika_kir("KIR.NOVIKIRSUC1", k, book)); !s1.ok())
        return s1;
      dbf::record rec = books.table()->blank();
      if (auto s1 = upisi_kir(k, rec); !s1.ok()) return s1;
      auto added = books.insert(rec, novi_u_dijeljenu);
      return added ? status() : added.error();
    });
    for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
    if (!st.ok()) return st;
    ++out.racuna;
    if (napredak) napredak(++done, ticked);
  }
  ws.procedura = "NOVIKIRSUC1.upiši.end.";
  return out;
}

}  // namespace invoices
