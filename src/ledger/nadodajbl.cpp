#include "ledger/nadodajbl.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "app/activity_log.h"
#include "data/dataset.h"
#include "data/sibling.h"
#include "data/whole_write.h"
#include "ledger/blagajna.h"
#include "ledger/brisi.h"
#include "ledger/imena_registara.h"
#include "ledger/izrada.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// The codes of `trazeni` some undeleted posting of `t` carries in `codebl`.
status povezani(dbf::table& t, const std::unordered_set<std::string>& trazeni,
                std::unordered_set<std::string>& nadeni) {
  const int f = t.fields().find("codebl");
  if (f < 0 || trazeni.empty()) return {};
  return t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view v = r.raw_text(f);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    if (v.empty()) return true;
    // Codes are plain letters and digits: the bytes are the text.
    std::string code(v);
    if (trazeni.contains(code)) nadeni.insert(std::move(code));
    return true;
  });
}

struct koraci {
  const char *start, *putanje, *ociscene, *kur, *kir, *dani, *poslije_dana, *prvi_dan, *dan, *kraj;
};
const koraci koraci1{"UMETNIBL.start.", "UMETNIBL.1.",  "UMETNIBL.2.", "UMETNIBL.3.",
                     "UMETNIBL.4.",     "UMETNIBL.5.",  "UMETNIBL.6",  "UMETNIBL.62",
                     "UMETNIBL.7",      "UMETNIBL.end."};
const koraci koraci2{"NADODAJBL1.start.", "NADODAJBL1.start.", "NADODAJBL1.start.", "NADODAJBL1.1.",
                     "NADODAJBL1.1.2.",   "NADODAJBL1.1.3.",   "NADODAJBL1.2.",     "NADODAJBL1.2.",
                     "NADODAJBL1.2.",     "NADODAJBL1.end."};

}  // namespace

result<ishod_blagajne> nadodajbl(app::workspace& ws, const nadodaj_blagajnu& u) {
  const bool prva = u.blagajna != 2;
  const koraci& k = prva ? koraci1 : koraci2;
  app::breadcrumb mrvica(ws, k.start);
  if (u.lokot)
    return status(platform::error_kind::locked, poruka_zakljucana(ws.settings), u.codedok);
  const std::string codedok = platform::trimmed_right(u.codedok, platform::spaces_and_tabs);
  ishod_blagajne out;
  platform::env& e = ws.env();

  mrvica(k.putanje);
  const std::string dir = mapa_blagajne(ws, prva ? ponasanje_blagajna1 : ponasanje_blagajna2);
  mrvica(k.ociscene);
  std::string kur_path, kir_path;
  for (auto [path, name] : {std::pair{&kur_path, "kur"}, std::pair{&kir_path, "kir"}}) {
    *path = data::sibling_table_path(e, dir, name);
    if (path->empty()) {
      out.poruke.push_back("U mapi blagajne nema tablice " +
                           platform::join_path(dir, std::string(name) + ".dbf") +
                           ". Ništa nije knjiženo.");
      return out;
    }
  }
  const std::string blagajnicki = platform::trimmed(
      prva ? ws.settings.korracblagajna : ws.settings.korracblagajna1, platform::spaces_and_tabs);
  // A cash posting without an account would be deleted at the next start
  // and leave the voucher out of balance.
  if (blagajnicki.empty())
    return status(platform::error_kind::invalid_input,
                  std::string("Račun blagajne (postavka ") +
                      (prva ? "korracblagajna" : "korracblagajna1") +
                      ") nije upisan, a temeljnica ga treba. Ništa nije upisano.",
                  prva ? "korracblagajna" : "korracblagajna1");

  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();
  dbf::table& t = **promet_t;
  const polja_izrade polja(t.fields());
  if (auto st = polja.check(t.path()); !st.ok()) return st;
  if (polja.codebl < 0)
    return status(platform::error_kind::invalid_input, "Tablica promet nema polje codebl.",
                  t.path());

  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  decimal erbe;
  for (const auto& l : *lines) erbe = std::max(erbe, l.erbe);
  erbe = erbe + decimal(1);

  mrvica(k.kur);
  auto kur = data::sibling_table::open(e, kur_path);
  if (!kur) return kur.error();
  auto uplate = dokumenti_blagajne(**kur, true);
  if (!uplate) return uplate.error();
  mrvica(k.kir);
  auto kir = data::sibling_table::open(e, kir_path);
  if (!kir) return kir.error();
  auto isplate = dokumenti_blagajne(**kir, false);
  if (!isplate) return isplate.error();
  // A document whose date cannot be read cannot be placed in the period:
  // not yet posted, it refuses the takeover rather than stay out of it.
  for (auto* v : {&*uplate, &*isplate}) {
    std::vector<dokument_blagajne> bez_datuma;
    for (const auto& d : *v)
      if (d.datum.empty()) bez_datuma.push_back(d);
    if (auto st = provjeri_dokumente(bez_datuma); !st.ok()) return st;
  }

  // The documents of the period, their marks brought up to date.
  std::vector<dokument_blagajne> svi;
  auto u_razdoblju = [&](const dokument_blagajne& d) {
    return !d.datum.empty() && !(d.datum < u.od) && !(u.do_ < d.datum);
  };
  for (auto* v : {&*uplate, &*isplate})
    for (auto& d : *v)
      if (u_razdoblju(d)) svi.push_back(std::move(d));
  std::unordered_set<std::string> trazeni, nadeni;
  for (const auto& d : svi)
    if (!d.kljuc.empty()) trazeni.insert(d.kljuc);
  if (auto st = povezani(t, trazeni, nadeni); !st.ok()) return st;
  if (ws.tables.promet().network()) {
    // What the other workstations posted since this copy was made.
    const std::string baza =
        ws.settings.korputbaze.empty() ? ws.program_dir() : ws.settings.korputbaze;
    const std::string path = data::table_path(e, baza, "promet");
    if (e.exists(path)) {
      auto shared = dbf::table::open(e, path);
      if (!shared) return shared.error();
      if (auto st = povezani(**shared, trazeni, nadeni); !st.ok()) return st;
    }
  }
  // The documents to be taken over are read whole before any mark is
  // brought up to date: one whose amount cannot be read refuses them all.
  {
    std::vector<dokument_blagajne> za_knjizenje;
    for (const auto& d : svi)
      if (d.kljuc.empty() || !nadeni.contains(d.kljuc)) za_knjizenje.push_back(d);
    for (auto& d : za_knjizenje) d.knjizeno = false;
    if (auto st = provjeri_dokumente(za_knjizenje); !st.ok()) return st;
  }
  for (auto& d : svi) {
    const bool povezan = !d.kljuc.empty() && nadeni.contains(d.kljuc);
    if (povezan == d.knjizeno) continue;
    data::sibling_table& tab = d.uplata ? **kur : **kir;
    auto st = tab.mark(d.recno, [&](dbf::record& r) { return r.set_flag("knjizeno", povezan); });
    if (!st.ok()) return st;
    d.knjizeno = povezan;
  }
  std::erase_if(svi, [](const dokument_blagajne& d) { return d.knjizeno; });

  mrvica(k.dani);
  // By day, pay-ins before pay-outs, each by number.
  std::stable_sort(svi.begin(), svi.end(),
                   [](const dokument_blagajne& a, const dokument_blagajne& b) {
                     if (a.datum != b.datum) return a.datum < b.datum;
                     if (a.uplata != b.uplata) return a.uplata;
                     return a.broj < b.broj;
                   });
  mrvica(k.poslije_dana);
  if (svi.empty()) return out;

  (void)app::log_action(ws, "nova temeljnica blagajne " + codedok + " " +
                                std::to_string(u.brojtem) + " " +
                                platform::trimmed(u.imetem, platform::spaces_and_tabs));
  mrvica(k.prvi_dan);
  // The postings and the documents' marks in the cash-box program's books
  // go in whole or not at all.
  auto whole = data::whole_write::begin(ws.tables, "temeljnica blagajne " + codedok);
  if (!whole) return whole.error();
  if (auto st = (*whole)->attach(ws.tables.promet()); !st.ok()) return (*whole)->failed(st);
  (*whole)->attach((*kur)->table());
  (*whole)->attach((*kir)->table());
  imena_registara imena(ws);
  auto upisi = [&](redak_izrade& row) -> status {
    row.erbe = erbe;
    auto rec = stavka_izrade(t, polja, codedok, row.datum, "", row, 0, imena);
    if (!rec) return rec.error();
    auto written = insert_posting(ws, *rec);
    if (!written) return written.error();
    erbe = erbe + decimal(1);
    ++out.stavki;
    return {};
  };

  for (size_t i = 0; i < svi.size();) {
    mrvica(k.dan);
    size_t j = i;
    while (j < svi.size() && svi[j].datum == svi[i].datum) ++j;
    const platform::date dan = svi[i].datum;
    decimal duguje, potrazuje;
    for (size_t n = i; n < j; ++n) {
      const dokument_blagajne& d = svi[n];
      for (const auto& li : d.linije) {
        if (li.iznos.is_zero()) continue;
        for (bool dug : {true, false}) {
          if ((dug ? li.racund : li.racunp).empty()) continue;
          redak_izrade row = redak_linije(d, li, dug, dan);
          (dug ? duguje : potrazuje) += li.iznos;
          if (auto st = upisi(row); !st.ok()) return st;
        }
      }
      // Marked only now that its postings are in the books.
      data::sibling_table& tab = d.uplata ? **kur : **kir;
      auto st = tab.mark(d.recno, [&](dbf::record& r) {
        if (auto s1 = r.set_text("codedok", codedok); !s1.ok()) return s1;
        return r.set_flag("knjizeno", true);
      });
      if (!st.ok()) return st;
      ++out.dokumenata;
    }
    if (ws.settings.korprometjedpoz) {
      // Every posting of the voucher dated that day, by unit and position.
      auto dana = read_voucher(ws, codedok);
      if (!dana) return dana.error();
      std::map<std::pair<std::string, std::string>, std::pair<decimal, decimal>> parovi;
      for (const auto& p : *dana) {
        if (p.datum != dan) continue;
        auto& s = parovi[{platform::trimmed(p.soje), platform::trimmed(p.pozicija)}];
        s.first += p.duguje;
        s.second += p.potrazuje;
      }
      for (const auto& [par, iznosi] : parovi) {
        // A pair that balances already would get a line with nothing on
        // either side, which the tidy at the end takes away.
        if (iznosi.first.is_zero() && iznosi.second.is_zero()) continue;
        redak_izrade row;
        row.racun = blagajnicki;
        row.soje = par.first;
        row.pozicija = par.second;
        row.duguje = iznosi.second;
        row.potrazuje = iznosi.first;
        row.napomena = "promet";
        row.datum = dan;
        if (auto st = upisi(row); !st.ok()) return st;
      }
    } else if (!(duguje + potrazuje).is_zero()) {
      redak_izrade row;
      row.racun = blagajnicki;
      row.duguje = potrazuje;
      row.potrazuje = duguje;
      row.napomena = "promet";
      row.datum = dan;
      row.codebl = svi[j - 1].kljuc;
      row.bez_imena = true;
      if (auto st = upisi(row); !st.ok()) return st;
    }
    i = j;
  }
  // A step that stopped before here took the whole write back on its way
  // out (the journal's holder ends with it).
  if (auto st = (*whole)->finish(); !st.ok()) return st;
  kur->reset();
  kir->reset();
  auto pometeno = pometi_temeljnicu(ws, codedok, "BLAGAJNA.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  out.poruke = platform::unique_texts(mirror_messages(ws));
  mrvica.ostavi(k.kraj);
  return out;
}

}  // namespace ledger
