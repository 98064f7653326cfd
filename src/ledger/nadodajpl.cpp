#include "ledger/nadodajpl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "app/activity_log.h"
#include "app/errors.h"
#include "data/whole_write.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;
using kind = place::kind;

namespace {

// "Greška 5." when the shared postings are missing in network mode.
constexpr data::mirror_texts mirror_place{5, 0, true};

std::string desno(std::string_view s) {
  return platform::trimmed_right(s, platform::spaces_and_tabs);
}

// One posting planned before anything is written.
struct stavka {
  std::string racun, soje, pozicija, skom;
  decimal duguje, potrazuje;
  bool dnevnik = true;  // gets its line in the activity log
  // Which kind and earning type it came from, for the message of a
  // missing account.
  std::string vrsta, svp;
};

struct kljuc {
  std::string racun, soje, pozicija, protu;
  auto operator<=>(const kljuc&) const = default;
};
struct grupa {
  std::string racun, soje, pozicija, protu;  // as the look-ups gave them
  decimal iznos;
  std::string svp;  // of its first pay line
};

// The pay lines grouped by what `key` gives each (account, unit, position
// and, for the net pay, the counter account), in ascending order of
// account, each with the sum of `amount` over its lines.
std::vector<grupa> grupe(const std::vector<redak_place>& retci,
                         const std::function<grupa(const redak_place&)>& key,
                         const std::function<decimal(const redak_place&)>& amount) {
  std::map<kljuc, grupa> m;
  for (const redak_place& r : retci) {
    grupa g = key(r);
    const kljuc k{desno(g.racun), desno(g.soje), desno(g.pozicija), desno(g.protu)};
    auto [it, novo] = m.try_emplace(k, std::move(g));
    if (novo) it->second.svp = r.svp;
    it->second.iznos += amount(r);
  }
  std::vector<grupa> out;
  for (auto& [k, g] : m) out.push_back(std::move(g));
  return out;
}

decimal porez(const redak_place& r) {
  return r["porez1"] + r["porez2"] + r["porez3"] + r["porez4"];
}
decimal neto_isplata(const redak_place& r) { return r["neto"] - r["krizniiz"]; }

status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

// The date of the postings: the calculation's payment date, else the
// voucher's.
platform::date datum_knjizenja(const obracun_za_knjizenje& o, const umetanje_place& u) {
  return o.nadjen && !o.datisp.empty() ? o.datisp : u.datumtem;
}

// Writes the planned postings, each followed by its log line. invalid_input
// naming the earning type and kind, with nothing written, when a posting
// with an amount has no account.
status upisi(app::workspace& ws, const umetanje_place& u, const char* isob, const char* akcija,
             platform::date datum, const std::vector<stavka>& plan, ishod_place& out) {
  for (const stavka& s : plan)
    if (desno(s.racun).empty())
      return status(error_kind::invalid_input,
                    "Vrsta primanja " + (s.svp.empty() ? std::string("(prazna)") : s.svp) +
                        " nema konta za " + s.vrsta +
                        ", ni plaće ga nemaju u postavkama. Ništa nije upisano.",
                    s.svp);
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto lines = read_voucher(ws, u.codedok);
  if (!lines) return lines.error();
  decimal erbe;
  for (const auto& l : *lines) erbe = std::max(erbe, l.erbe);
  erbe = erbe + decimal(1);
  const std::string codedok = desno(u.codedok);
  const std::string broj = std::to_string(u.brojtem);
  const std::string sobr = platform::trimmed(u.red.sobr);
  const std::string naziv = platform::trimmed(u.red.naziv);
  // The plan's postings go in whole or not at all.
  auto whole = data::whole_write::begin(ws.tables, std::string(akcija) + " u temeljnicu " +
                                                       codedok + " (" + naziv + ")");
  if (!whole) return whole.error();
  if (auto st = (*whole)->attach(ws.tables.promet()); !st.ok()) return (*whole)->failed(st);
  const size_t before = out.stavki;
  auto stop = [&](const status& st) {
    out.stavki = before;
    return (*whole)->failed(st);
  };
  for (const stavka& s : plan) {
    dbf::record r = (*t)->blank();
    for (auto st : {r.set_text("codedok", codedok), r.set_text("racun", desno(s.racun)),
                    r.set_text("soje", desno(s.soje)), r.set_text("pozicija", desno(s.pozicija)),
                    r.set_date("datum", datum), set_cut(r, "napomena", u.red.naziv),
                    set_cut(r, "naziv", broj), r.set_number("duguje", s.duguje),
                    r.set_number("potrazuje", s.potrazuje), r.set_number("erbe", erbe),
                    r.set_text("sobr", sobr), r.set_text("isob", isob),
                    r.set_text("skom", s.skom)})
      if (!st.ok()) return stop(st);
    auto n = insert_posting(ws, r, mirror_place);
    if (!n) return stop(n.error());
    ++out.stavki;
    if (s.dnevnik) {
      const decimal iznos = s.duguje.is_zero() ? s.potrazuje : s.duguje;
      (void)app::log_action(ws, std::string(akcija) + " " + r.text("codepro") + " " + codedok +
                                    " " + desno(s.racun) + " " + desno(s.soje) + "  " +
                                    datum.to_string() + " " + naziv + " " + iznos.to_string(2) +
                                    " " + desno(s.pozicija) + " " + erbe.to_string(0) + " " + broj +
                                    " " + sobr);
    }
    erbe = erbe + decimal(1);
  }
  return (*whole)->finish();
}

struct vrsta_iznosa {
  kind k;
  const char* rijec;  // as the breadcrumbs and messages name it
  decimal (*iznos)(const redak_place&);
};
#define IZNOS(f) [](const redak_place& r) { return r[f]; }
const vrsta_iznosa doprinosi[] = {
    {kind::zdr, "zdravstvo", IZNOS("dopnazdr")},
    {kind::ozljede, "ozljede", IZNOS("dopnaozlj")},
    {kind::zap, "zap", IZNOS("dopnazap")},
    {kind::zapinv, "zapinv", IZNOS("dopnainv")},
    {kind::mio1, "mio1", IZNOS("dopizmio1")},
    {kind::mio2, "mio2", IZNOS("dopizmio2")},
    {kind::porez, "porez", &porez},
    {kind::prirez, "prirez", IZNOS("prirez")},
    {kind::neto, "neto", &neto_isplata},
};
#undef IZNOS

// What is wrong before anything is read: a locked voucher.
status zakljucana(const app::workspace& ws, const umetanje_place& u) {
  if (u.lokot) return status(error_kind::locked, poruka_zakljucana(ws.settings), u.codedok);
  return {};
}

std::string nema_postavki(const app::workspace& ws) {
  return "Ne mogu pronaći datoteku " + platform::join_path(ws.settings.korputpl, "korisnik.mem") +
         " s postavkama plaća. Ništa nije upisano.";
}

}  // namespace

result<ishod_place> nadodajpl2(app::workspace& ws, priprema_placa& p, const umetanje_place& u) {
  app::breadcrumb mrvica(ws, "NADODAJPL2.upiši.start.");
  if (auto st = zakljucana(ws, u); !st.ok()) return st;
  ishod_place out;
  if (!platform::trimmed(u.red.sobr).empty()) {
    auto o = procitaj_obracun(ws, p, u.red.sobr);
    if (!o) return o.error();
    if (!o->lookups) {
      out.poruke.push_back(nema_postavki(ws));
    } else {
      const place& L = *o->lookups;
      std::vector<stavka> plan;
      auto dodaj = [&](const char* korak,
                       const std::function<std::string(const redak_place&)>& konto,
                       decimal (*iznos)(const redak_place&), bool dug) {
        app::breadcrumb mrvica(ws, std::string("NADODAJPL2.upiši.") + korak + ".");
        for (const grupa& g : grupe(
                 o->retci,
                 [&](const redak_place& r) {
                   return grupa{konto(r), L.jedinica(r.svp), L.pozicija(r.svp), "", {}, {}};
                 },
                 iznos)) {
          if (g.iznos.is_zero()) continue;
          stavka s{g.racun, g.soje, g.pozicija, "", {}, {}, true, korak, g.svp};
          (dug ? s.duguje : s.potrazuje) = g.iznos;
          plan.push_back(std::move(s));
        }
      };
      for (int i = 0; i < 4; ++i) {
        const vrsta_iznosa& v = doprinosi[i];
        dodaj((std::string(v.rijec) + ".trošak").c_str(),
              [&](const redak_place& r) { return L.konto_troska(v.k, r.svp); }, v.iznos, true);
        dodaj((std::string(v.rijec) + ".obaveza").c_str(),
              [&](const redak_place& r) { return L.konto_obveze(v.k, r.svp); }, v.iznos, false);
      }
      for (int i = 4; i < 8; ++i) {
        const vrsta_iznosa& v = doprinosi[i];
        dodaj(
            v.rijec, [&](const redak_place& r) { return L.konto_obveze(v.k, r.svp); }, v.iznos,
            false);
      }
      // The gross pay; paying source 9 carries the pension contributions.
      mrvica("NADODAJPL2.upiši.bruto.1.");
      const bool izvor9 = o->isplatasa == 9;
      for (const grupa& g : grupe(
               o->retci,
               [&](const redak_place& r) {
                 return grupa{
                     L.konto_bruta(r.svp), L.jedinica(r.svp), L.pozicija(r.svp), "", {}, {}};
               },
               [&](const redak_place& r) {
                 return izvor9 ? r["dopizmio1"] + r["dopizmio2"] : r["bruto"];
               })) {
        mrvica("NADODAJPL2.upiši.bruto.2.");
        if (g.iznos.is_zero()) continue;
        const bool partner = platform::trimmed(g.racun).starts_with("2");
        plan.push_back({g.racun,
                        g.soje,
                        g.pozicija,
                        partner ? u.skom_tekuceg : "",
                        g.iznos,
                        {},
                        false,
                        "bruto",
                        g.svp});
      }
      // The net pay and its counter-posting.
      mrvica("NADODAJPL2.upiši.neto.");
      const std::string zadani = platform::trimmed(L.postavke()["korkontoneto_p"]);
      for (const grupa& g : grupe(
               o->retci,
               [&](const redak_place& r) {
                 return grupa{L.konto_obveze(kind::neto, r.svp),
                              L.jedinica(r.svp),
                              L.pozicija(r.svp),
                              L.konto_troska(kind::neto, r.svp),
                              {},
                              {}};
               },
               &neto_isplata)) {
        if (g.iznos.is_zero()) continue;
        plan.push_back({g.racun, g.soje, g.pozicija, "", {}, g.iznos, true, "neto", g.svp});
        if (platform::trimmed(g.racun) == zadani || desno(g.protu).empty()) continue;
        plan.push_back({g.protu, g.soje, g.pozicija, "", g.iznos, {}, true, "neto", g.svp});
      }
      if (auto st =
              upisi(ws, u, isob_obracun, "UMETNI PLAĆE-OBRAČUN", datum_knjizenja(*o, u), plan, out);
          !st.ok())
        return st;
    }
  }
  auto pometeno = pometi_temeljnicu(ws, desno(u.codedok), "PLAĆE.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  for (auto& m : platform::unique_texts(mirror_messages(ws))) out.poruke.push_back(std::move(m));
  mrvica.ostavi("NADODAJPL2.upiši.end.");
  return out;
}

result<ishod_place> nadodajpl1(app::workspace& ws, priprema_placa& p, const umetanje_place& u) {
  app::breadcrumb mrvica(ws, "NADODAJPL1.upiši.start.");
  if (auto st = zakljucana(ws, u); !st.ok()) return st;
  ishod_place out;
  if (!platform::trimmed(u.red.sobr).empty()) {
    auto o = procitaj_obracun(ws, p, u.red.sobr);
    if (!o) return o.error();
    if (!o->lookups) {
      out.poruke.push_back(nema_postavki(ws));
    } else {
      mrvica("NADODAJPL1.upiši.zdravstvo.");
      const place& L = *o->lookups;
      std::vector<stavka> plan;
      for (const vrsta_iznosa& v : doprinosi)
        for (const grupa& g : grupe(
                 o->retci,
                 [&](const redak_place& r) {
                   return grupa{L.konto_obveze(v.k, r.svp),
                                L.jedinica(r.svp),
                                L.pozicija(r.svp),
                                "",
                                {},
                                {}};
                 },
                 v.iznos))
          if (!g.iznos.is_zero())
            plan.push_back({g.racun, g.soje, g.pozicija, "", g.iznos, {}, true, v.rijec, g.svp});
      auto isplata = [](const redak_place& r) {
        return r["dopnazdr"] + r["dopnaozlj"] + r["dopnazap"] + r["dopnainv"] + r["dopizmio1"] +
               r["dopizmio2"] + porez(r) + r["prirez"] + r["neto"];
      };
      decimal ukupno;
      for (const grupa& g : grupe(
               o->retci,
               [&](const redak_place& r) {
                 return grupa{
                     L.konto_prihoda(r.svp), L.jedinica(r.svp), L.pozicija(r.svp), "", {}, {}};
               },
               isplata)) {
        ukupno += g.iznos;
        if (!g.iznos.is_zero())
          plan.push_back({g.racun, g.soje, g.pozicija, "", {}, g.iznos, true, "isplata", g.svp});
      }
      const std::string fik = platform::trimmed(L.postavke()["korkontofik"]);
      if (!fik.empty() && !ukupno.is_zero())
        plan.push_back({fik, "", "", "", ukupno, ukupno, true, "korkontofik", ""});
      if (auto st =
              upisi(ws, u, isob_isplata, "UMETNI PLAĆE-ISPLATE", datum_knjizenja(*o, u), plan, out);
          !st.ok())
        return st;
    }
  }
  auto lines = voucher_lines(ws, desno(u.codedok));
  if (!lines) return lines.error();
  if (lines->empty()) {
    // The blank line stays in this copy only, as the grid's own would.
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    dbf::record r = (*t)->blank();
    if (auto st = r.set_text("codedok", desno(u.codedok)); !st.ok()) return st;
    if (auto n = (*t)->append(r); !n) return n.error();
  }
  for (auto& m : platform::unique_texts(mirror_messages(ws))) out.poruke.push_back(std::move(m));
  mrvica.ostavi("NADODAJPL1.upiši.end.");
  return out;
}

}  // namespace ledger
