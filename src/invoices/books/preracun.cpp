#include "invoices/books/preracun.h"

#include <optional>
#include <vector>

#include "app/errors.h"
#include "app/pick_lists.h"
#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "invoices/books/racun_knjige.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/books/ugovori.h"
#include "plan/planovi.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::status;

namespace {

// A record's work values after the recompute.
struct work_values {
  saldo_racuna saldo;
  std::optional<std::string> ugovor;  // the incoming book's contract text
};

// The positions of the fields the balance rule reads, -1 for one the table
// lacks.
struct polja_salda {
  int broj, vrsta, svota, placeno1, predujam;
};

// A record of either book with only what the balance rule reads: its
// number, book, gross and the two ticks (a table without the book field reads book 1).
template <class Z>
Z za_saldo(const clanovi_racuna<Z>& c, const polja_salda& f, const dbf::record_view& r) {
  Z z;
  z.*c.broj = f.broj < 0 ? 0 : r.whole(f.broj);
  z.*c.vrsta = f.vrsta < 0 ? 1 : r.whole(f.vrsta);
  z.*c.svota = f.svota < 0 ? decimal() : r.number(f.svota);
  z.placeno1 = f.placeno1 >= 0 && r.flag(f.placeno1);
  z.predujam = f.predujam >= 0 && r.flag(f.predujam);
  return z;
}

// Gives each record not deleted of `alias` the work values `values` makes
// of it and clears `zatvor`, on the local copy only. One pass reads the
// book; only the records whose values change are written, so an opening
// after the last one costs no write for an invoice nothing has paid since.
status write_balances(const app::workspace& ws, const char* alias, const char* number,
                      const std::function<work_values(const dbf::record_view&)>& values,
                      const napredak& progress) {
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int f_number = l.find(number), f_aldo = l.find("aldo"), f_plado = l.find("plado"),
            f_zatvor = l.find("zatvor"), f_ugovor = l.find("ugovor");
  if (f_aldo < 0 || f_plado < 0)
    return status(platform::error_kind::invalid_input,
                  std::string("Tablici ") + alias + " nedostaje saldo računa.", alias);
  std::vector<std::pair<uint32_t, work_values>> changes;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    work_values v = values(r);
    const int64_t n = f_number < 0 ? 0 : r.whole(f_number);
    if (progress && n % 100 == 0 && n != 0) progress(std::to_string(n));
    if (f_ugovor < 0) v.ugovor.reset();
    const bool same = r.number(f_aldo) == v.saldo.aldo && r.day(f_plado) == v.saldo.plado &&
                      (f_zatvor < 0 || !r.flag(f_zatvor)) &&
                      (!v.ugovor || r.text(f_ugovor) == *v.ugovor);
    if (!same) changes.emplace_back(r.recno(), std::move(v));
  });
  if (!st.ok()) return st;
  for (const auto& [recno, v] : changes) {
    auto r = (*t)->read(recno);
    if (!r) return r.error();
    if (f_zatvor >= 0)
      if (auto s = r->set_flag(f_zatvor, false); !s.ok()) return s;
    if (v.ugovor)
      if (auto s = r->set_text(f_ugovor, *v.ugovor); !s.ok()) return s;
    if (auto s = r->set_number(f_aldo, v.saldo.aldo); !s.ok()) return s;
    if (auto s = r->set_date(f_plado, v.saldo.plado); !s.ok()) return s;
    if (auto s = (*t)->write(*r); !s.ok()) return s;
  }
  if (progress) progress("");
  return {};
}

}  // namespace

status preracunaj_kur(const app::workspace& ws, const napredak& progress) {
  auto paid = zbroji_placanja(ws, placanja_ulaznih());
  if (!paid) return paid.error();
  auto contracts = ugovori::procitaj(ws);
  if (!contracts) return contracts.error();
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  const polja_salda fs{f.brojkur, f.vrstakur, f.svotaufa, f.placeno1, f.predujam};
  return write_balances(
      ws, "kur", "brojkur",
      [&](const dbf::record_view& r) {
        work_values v{preracunaj_saldo(*paid, za_saldo(clanovi_kur, fs, r)), std::nullopt};
        // Most invoices have no contract: no text to make or compare.
        const bool linked = f.codeugo >= 0 && !platform::trim(r.raw_text(f.codeugo)).empty();
        const bool shown = f.ugovor >= 0 && !platform::trim(r.raw_text(f.ugovor)).empty();
        if (linked || shown) v.ugovor = contracts->oznaka(linked ? r.text(f.codeugo) : "");
        return v;
      },
      progress);
}

status preracunaj_zatvaranje(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  if (recno == 0 || recno > (*t)->count()) return {};
  auto k = procitaj_kur(**t, recno);
  if (!k) return k.error();
  if (k->deleted) return {};
  saldo_racuna v;
  if (!k->placeno1 && !k->predujam && k->brojkur != 0) {
    auto paid = zbroji_placanja_broja(ws, placanja_ulaznih(), k->brojkur);
    if (!paid) return paid.error();
    v = preracunaj_saldo(*paid, *k);
  }
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (!r->has("aldo") || !r->has("plado"))
    return status(platform::error_kind::invalid_input, "Tablici kur nedostaje saldo računa.",
                  "kur");
  if (r->number("aldo") == v.aldo && r->day("plado") == v.plado) return {};
  if (auto s = r->set_number("aldo", v.aldo); !s.ok()) return s;
  if (auto s = r->set_date("plado", v.plado); !s.ok()) return s;
  return (*t)->write(*r);
}

status preracunaj_kir(const app::workspace& ws, const napredak& progress) {
  auto paid = zbroji_placanja(ws, placanja_izlaznih(ws.settings.korracpretporez));
  if (!paid) return paid.error();
  auto t = ws.tables.require("kir");
  if (!t) return t.error();
  const kir_polja f((*t)->fields());
  const polja_salda fs{f.brojkir, f.vrstakir, f.svotaifa, f.placeno1, f.predujam};
  return write_balances(
      ws, "kir", "brojkir",
      [&](const dbf::record_view& r) {
        return work_values{preracunaj_saldo(*paid, za_saldo(clanovi_kir, fs, r)), std::nullopt};
      },
      progress);
}

void pripremi_kur(app::workspace& ws, app::preparing& p, neplaceni_racuni& neplaceni) {
  app::breadcrumb mrvica(ws, "verudidiv.kur.start.");
  (void)app::append_to_error_log(ws.env(), ws.program_dir(),
                                 ws.env().now().time.to_string() + ".VERUDIDIV.Command6.Click");
  p.fail(app::build_aroje(ws));
  p.fail(app::build_arpoz(ws, false));
  p.fail(app::build_arkpl(ws));
  p.fail(app::build_arufa(ws, true, neplaceni.ulazni));
  // The default plan's line files are built or brought up to date here;
  // the book itself reads nothing of them.
  mrvica("verudidiv.kur.fpl.");
  if (auto o = plan::otvori_zadani(ws); !o) p.fail(o.error());
  mrvica("verudidiv.kur.6.");
  p.fail(preracunaj_kur(ws, p.progress()));
  mrvica.ostavi("verudidiv.kur.end.");
}

void pripremi_kir(app::workspace& ws, app::preparing& p, neplaceni_racuni& neplaceni) {
  p.fail(app::build_ardob(ws, false));
  p.fail(app::build_aroje(ws));
  p.fail(app::build_arpoz(ws, false));
  p.fail(app::build_arkpl(ws));
  p.fail(app::build_arufa(ws, false, neplaceni.ulazni));
  p.fail(app::build_arifa(ws, neplaceni.izlazni));
  p.fail(preracunaj_kir(ws, p.progress()));
}

}  // namespace invoices
