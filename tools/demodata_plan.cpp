#include "demodata_plan.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/selections.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demodata_registers.h"
#include "plan/ioi.h"
#include "plan/planovi.h"
#include "plan/popuni.h"
#include "plan/proracun.h"
#include "plan/promet_proracuna.h"
#include "plan/redovi.h"
#include "plan/stavke.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace demodata {

using platform::date;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;
namespace dbf = platform::dbf;

int plan_source(std::string_view racun) {
  auto is = [&](std::string_view p) { return racun.substr(0, p.size()) == p; };
  // The county's aid, the ministry's salaries, transfers and EU money, the
  // parents' payments for meals, day care and outings, the school's own
  // revenue and what it spends it on, gifts; the founder pays the rest.
  if (is("63613")) return 2;
  if (is("31") || is("636") || is("638") || is("32119")) return 1;
  if (is("652") || is("3222") || is("32363") || is("32399")) return 4;
  if (is("64") || is("661") || is("683") || is("72") || is("32321")) return 5;
  if (is("663")) return 6;
  return 3;
}

namespace {

// Up to whole tens of euro; nothing for an amount not above zero.
decimal tens(const decimal& v) {
  if (v.sign() <= 0) return decimal();
  __int128 n = v.rounded(0).units();
  if (decimal::from_units(n, 0) < v) ++n;
  return decimal::from_units((n + 9) / 10 * 10, 0);
}

decimal grown(const decimal& v) { return tens(v * decimal::from_units(103, 2)); }

// A plan record under a code drawn from the seed, its line files built from
// the chart and every row's key drawn from the seed as well.
result<plan::otvoreni_plan> new_plan(app::workspace& ws, code_source& codes, date datum,
                                     std::string naziv, plan::plan_zapis& zapis) {
  plan::novi n;
  n.datum = datum;
  n.naziv = std::move(naziv);
  n.razina = 5;
  auto recno = plan::novi_plan(ws, n);
  if (!recno) return recno.error();
  if (!*recno) return status(error_kind::invalid_input, "Financijski plan nije upisan.");
  const std::string code = codes.record_code().substr(1);
  auto fpl = ws.tables.require("fpl");
  if (!fpl) return fpl.error();
  if (auto st =
          (*fpl)->update(**recno, [&](dbf::record& r) { return r.set_text("codefpl", code); });
      !st.ok())
    return st;
  auto z = plan::procitaj(ws, **recno);
  if (!z) return z.error();
  zapis = *z;
  auto o = plan::fajli(ws, zapis.codefpl, zapis.pozicija, zapis.razina);
  if (!o) return o.error();
  for (plan::vrsta v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
    dbf::table& t = *o->datoteka(v);
    for (uint32_t r = 1; r <= t.count(); ++r)
      if (auto st = t.update(
              r, [&](dbf::record& x) { return x.set_text("codepro", codes.record_code()); });
          !st.ok())
        return st;
  }
  return o;
}

// Each row's amount in the column of its funding source: the revenue rows
// credit less debit, the expense rows debit less credit.
status fill_plan(plan::otvoreni_plan& o,
                 const std::function<decimal(std::string_view racun, bool prihod)>& iznos) {
  for (plan::vrsta v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
    dbf::table& t = *o.datoteka(v);
    auto rows = plan::zivi_redovi(t);
    if (!rows) return rows.error();
    for (uint32_t r : *rows) {
      auto x = t.read(r);
      if (!x) return x.error();
      const std::string racun = platform::trimmed(x->text("racun"));
      const decimal d = iznos(racun, v == plan::vrsta::prihodi);
      if (d.is_zero()) continue;
      if (auto st = plan::upisi_iznos(t, r, plan_source(racun), d); !st.ok()) return st;
    }
  }
  return {};
}

}  // namespace

status plan_year(platform::env& e, const std::string& dir, settings::record kor, int year,
                 code_source& codes) {
  const std::string lani_promet = platform::trimmed(kor.korputlane) + std::string("promet.dbf");
  app::workspace ws(e, dir, platform::secret_key::from_bytes({}));
  ws.settings = std::move(kor);
  ws.ime_ = "demo";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) return status(error_kind::io, opened.fatal_message, dir);
  // Last year's execution and this year's, the closing vouchers left out.
  auto lt = dbf::table::open(e, lani_promet);
  if (!lt) return lt.error();
  auto lani = plan::promet_po_racunima::izracunaj(**lt);
  if (!lani) return lani.error();
  auto pt = ws.tables.require("promet");
  if (!pt) return pt.error();
  auto ove = plan::promet_po_racunima::izracunaj(**pt);
  if (!ove) return ove.error();
  auto signed_sum = [](const plan::promet_po_racunima& p, std::string_view racun, bool prihod) {
    const decimal d = p.pod(racun);
    return prihod ? -d : d;
  };

  // The plan adopted for the year: last year's execution and 3 %.
  plan::plan_zapis prvi, drugi;
  auto o1 = new_plan(ws, codes, *date::from_ymd(year, 1, 1),
                     "Financijski plan za " + std::to_string(year) + ". godinu", prvi);
  if (!o1) return o1.error();
  if (auto st = fill_plan(
          *o1, [&](std::string_view r, bool p) { return grown(signed_sum(*lani, r, p)); });
      !st.ok())
    return st;
  o1->prihodi.reset();
  o1->rashodi.reset();
  // Its amendment in December: every row raised to what the year needs.
  auto o2 =
      new_plan(ws, codes, *date::from_ymd(year, 12, 15),
               "I. izmjene i dopune financijskog plana za " + std::to_string(year) + ".", drugi);
  if (!o2) return o2.error();
  if (auto st = fill_plan(*o2,
                          [&](std::string_view r, bool p) {
                            return std::max(grown(signed_sum(*lani, r, p)),
                                            tens(signed_sum(*ove, r, p)));
                          });
      !st.ok())
    return st;
  o2->prihodi.reset();
  o2->rashodi.reset();
  if (auto st = plan::postavi_zadani(ws, drugi.recno); !st.ok()) return st;

  // The year's budget takes its expense columns from the two plans, as a
  // school's accountant fills them: "popuni izvorni plan" from the adopted
  // plan and "popuni tekući plan" from its amendment, at the level of the
  // grid's rows (three characters).
  if (auto st = plan::uredi_proracun(ws, 1, "nivopr", "1"); !st.ok()) return st;
  {
    auto budzet = plan::procitaj_proracun(ws, 1);
    if (!budzet) return budzet.error();
    auto b = plan::fajli_proracuna(ws, *budzet);
    if (!b) return b.error();
    for (const auto& [z, stupac] : {std::pair{&prvi, "iz02"}, std::pair{&drugi, "iz03"}}) {
      auto p = plan::otvori_plan_za_punjenje(ws, z->codefpl);
      if (!p) return p.error();
      auto n = plan::popuni_iz_plana(ws, *b->rashodi, **p, budzet->nivopr, stupac);
      p->reset();
      if (!n) return n.error();
    }
    b->prihodi.reset();
    b->rashodi.reset();
  }

  // The execution report's rows: the expense accounts of three characters
  // each position spent on in either year, with the two plans, ticked for
  // the sources that pay the accounts under them.
  auto kpl = plan::kontni_plan(ws);
  if (!kpl) return kpl.error();
  std::map<std::string, std::string> imena;
  std::map<std::string, std::vector<std::string>> analitika;  // by group
  for (const plan::konto& k : *kpl) {
    const std::string racun = platform::trimmed(k.racun);
    imena.emplace(racun, k.imerac);
    if (racun.size() < 3 || !plan::pripada(plan::vrsta::rashodi, racun)) continue;
    std::vector<std::string>& a = analitika[racun.substr(0, 3)];
    if (racun.size() >= 5) a.push_back(racun);
  }
  if (auto st = app::ensure_ioi(ws); !st.ok()) return st;
  auto ioi = plan::otvori_ioi(ws);
  if (!ioi) return ioi.error();
  // The rows the program made the table with, under keys of the seed.
  for (uint32_t r = 1; r <= (*ioi)->count(); ++r)
    if (auto st = (*ioi)->update(
            r, [&](dbf::record& x) { return x.set_text("codepro", codes.record_code()); });
        !st.ok())
      return st;
  for (const pozicija_plana& p : pozicije()) {
    const std::string poz(p.pozicija);
    for (const auto& [racun, racuni] : analitika) {
      const decimal iz02 = grown(lani->pod(racun, &poz)),
                    iz03 = std::max(iz02, tens(ove->pod(racun, &poz)));
      if (iz03.is_zero()) continue;
      std::set<int> sources;
      for (const std::string& a : racuni)
        if (!lani->pod(a, &poz).is_zero() || !ove->pod(a, &poz).is_zero())
          sources.insert(plan_source(a));
      if (sources.empty()) sources.insert(plan_source(racun));
      auto r = plan::novi_red_ioi(ws, **ioi, racun);
      if (!r) return r.error();
      const std::string code = codes.record_code();
      auto ime = imena.find(racun);
      auto st = (*ioi)->update(*r, [&](dbf::record& x) {
        for (auto s : {x.set_text("pozicija", poz), x.set_text("codepro", code),
                       x.set_text("imerac", ime == imena.end() ? std::string() : ime->second),
                       x.set_number("iz02", iz02), x.set_number("iz03", iz03)})
          if (!s.ok()) return s;
        for (int k : sources) {
          const std::string tick = std::string(k < 10 ? "l0" : "l") + std::to_string(k);
          if (auto s = x.set_flag(tick, true); !s.ok()) return s;
        }
        return status();
      });
      if (!st.ok()) return st;
    }
  }
  ioi->reset();
  ws.tables.close_all();
  return {};
}

}  // namespace demodata
