/*
 * Fills the amounts of a budget's line file from one of several sources: posted balances of this
 * or last year, the sum of the year's activity budgets, or the expense lines of a plan; it also
 * works out the two projection columns from percentages. The fills share one pattern: group the
 * source by account in a map, then update the matching row or append a new one. popuni_proracun,
 * popuni_iz_plana and the popuni_projekciju that takes the open set run their fill inside cijelo,
 * so it is kept or taken back as a whole. The functions called directly write row by row, and an
 * error leaves the rows written before it.
 */
#include "plan/popuni.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "app/lanjska_baza.h"
#include "data/codes.h"
#include "data/whole_write.h"
#include "plan/proracun_redovi.h"
#include "platform/dbf/live.h"
#include "platform/text.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Drops blanks inside the text as well as around it, so "32 11" and "3211" give the same key for
// the balances and the account names.
std::string bez_razmaka(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The undeleted rows of a line file by trimmed account (the first of each).
result<std::map<std::string, uint32_t>> po_racunu(dbf::table& t) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const int f = t.fields().find("racun");
  std::map<std::string, uint32_t> out;
  auto st = t.scan([&](const dbf::record_view& r) {
    // emplace keeps the first row when an account occurs twice. The map's order matters too:
    // popuni_iz_prometa walks it to find the rows that lie below an account.
    if (!r.deleted() && f >= 0) out.emplace(platform::trimmed(r.text(f)), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

bool zatvaranje(std::string_view codedok) {
  codedok = platform::trim(codedok);
  return codedok == "klase 3-8" || codedok == "zaključak";
}

// A fill of the budget's file `t` as one whole write named `sto`: taken
// back whole when it fails halfway, or at the next opening after a crash.
status kvar(const status& s) { return s; }
// Lets cijelo take the error of a fill that answers with a result the same way as that of one
// answering with a plain status.
template <class T>
status kvar(const result<T>& r) {
  return r.error();
}
template <class F>
auto cijelo(data::open_set& tables, dbf::table& t, const char* sto, F&& fill)
    -> decltype(fill()) {
  // The write is begun and the table attached before the fill changes anything. The fill's own
  // answer is returned only once finish has succeeded.
  auto w = data::whole_write::begin(tables, sto);
  if (!w) return w.error();
  (*w)->attach(t);
  auto n = fill();
  if (!n.ok()) return (*w)->failed(kvar(n));
  if (auto st = (*w)->finish(); !st.ok()) return st;
  return n;
}

}  // namespace

// Works in three steps: a balance for every posted account, those balances folded into accounts of
// at most `duljina` characters, then one row written per folded account. Returns the number of
// rows filled; rows set to zero on the way are not counted.
result<size_t> popuni_iz_prometa(const app::workspace& ws, dbf::table& t, vrsta v,
                                 dbf::table& promet, std::string_view aktivnost, int korminnivo,
                                 size_t duljina) {
  app::breadcrumb mrvica(ws, "POPUNI.4.");
  // Any other level fills nothing and reads no table; puni_proracun passes 3 for such settings.
  if (korminnivo != 1 && korminnivo != 2) return size_t{0};
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  const auto [od, do_] = duljine_izbora(korminnivo);
  const auto racuni = racuni_za_izbor(*kpl, v, od, do_);

  // One pass over the postings: the balance of every account, in cents.
  const auto& l = promet.fields();
  const int racun = l.find("racun"), pozicija = l.find("pozicija"), codedok = l.find("codedok"),
            duguje = l.find("duguje"), potrazuje = l.find("potrazuje");
  if (racun < 0 || duguje < 0 || potrazuje < 0)
    return status(error_kind::invalid_input,
                  "Tablica prometa nema polja racun, duguje i potrazuje.", promet.path());
  // An empty activity and "sve aktivn" both mean no filter on the position.
  const std::string akt = platform::trimmed(aktivnost);
  const bool s_aktivnoscu = !akt.empty() && akt != "sve aktivn";
  if (auto st = promet.refresh(); !st.ok()) return st;
  std::unordered_map<std::string, decimal> saldo;
  std::string kljuc;
  auto st = dbf::for_each_live(promet, [&](const dbf::record_view& r) {
    if (codedok >= 0) {
      // A quick look at the first stored letter, so that the full comparison runs only for
      // vouchers that can match one of the two closing names.
      std::string_view c = platform::trim(r.raw(codedok));
      if (!c.empty() && (c[0] == 'k' || c[0] == 'z') && zatvaranje(r.text(codedok))) return;
    }
    // When an activity is chosen, a postings table without the position field contributes nothing.
    if (s_aktivnoscu && (pozicija < 0 || platform::trim(r.text(pozicija)) != akt)) return;
    kljuc = bez_razmaka(r.raw(racun));
    int64_t d = 0, p = 0;
    decimal& s = saldo[kljuc];
    // Amounts with two decimals are subtracted as whole cents: debit 12.50 and credit 2.00 give
    // 1250 - 200 = 1050 units, that is 10.50. Fields of another scale, or values that cannot be
    // read as units, go through the decimal type instead.
    if (r.units(duguje, d) && r.units(potrazuje, p) && l[duguje].decimals == 2 &&
        l[potrazuje].decimals == 2)
      s += decimal::from_units(d - p, 2);
    else
      s += r.number(duguje) - r.number(potrazuje);
  });
  if (!st.ok()) return st;

  mrvica(v == vrsta::prihodi ? "POPUNI.1.start." : "POPUNI.2.start.");
  // The balances summed into the rows of the grid's length.
  std::map<std::string, decimal> zbroj;
  // Only accounts allowed by the chosen levels are folded. With `duljina` 3, a balance of 100.00
  // on 3211 and -30.00 on 3212 both go to "321", which ends at 70.00. An account shorter than
  // `duljina` keeps its own row.
  for (const auto& k : racuni) {
    auto it = saldo.find(k.racun);
    if (it == saldo.end() || it->second.is_zero()) continue;
    zbroj[k.racun.size() > duljina ? k.racun.substr(0, duljina) : k.racun] += it->second;
  }
  std::unordered_map<std::string, std::string> imena;
  for (const auto& k : *kpl) imena.emplace(bez_razmaka(k.racun), k.imerac);
  auto redovi = po_racunu(t);
  if (!redovi) return redovi.error();
  // Sets the amount and clears iz02 and iz03, so no projection of the former amount stays beside
  // the new one; iz01 is left as it was.
  auto postavi = [&](uint32_t recno, const decimal& a) {
    return t.update(recno, [&](dbf::record& r) {
      for (auto s : {r.set_number("iznos", a), r.set_number("iz02", decimal()),
                     r.set_number("iz03", decimal())})
        if (!s.ok()) return s;
      return status();
    });
  };
  size_t n = 0;
  for (const auto& [racun, z] : zbroj) {
    // A group whose balances cancel out is passed over, and a row already there for it keeps its
    // figures.
    if (z.is_zero()) continue;
    // The balance is debit minus credit, so an account with more credit is negative: credit 500.00
    // alone gives -500.00 and is stored as 500.00.
    const decimal a = z.sign() < 0 ? -z : z;
    auto red = redovi->find(racun);
    if (red != redovi->end()) {
      if (auto u = postavi(red->second, a); !u.ok()) return u;
    } else {
      auto r = t.blank();
      for (int i = 1; i <= broj_kvacica(v); ++i)
        if (auto s = r.set_flag(kvacica(i), false); !s.ok()) return s;
      for (const char* f : {"uk", "iz01", "iz02", "iz03"})
        if (auto s = r.set_number(f, decimal()); !s.ok()) return s;
      auto ime = imena.find(racun);
      for (auto s : {r.set_text("racun", racun),
                     r.set_text("imerac", ime == imena.end() ? std::string() : ime->second),
                     r.set_text("codepro", data::new_unique_name(ws.env())),
                     r.set_number("iznos", a), r.set_flag("pobrisan", false)})
        if (!s.ok()) return s;
      auto recno = t.append(r);
      if (!recno) return recno.error();
    }
    // The rows below hold what the sum now holds: left, a print would add
    // them in a second time.
    for (auto it = redovi->upper_bound(racun);
         it != redovi->end() && it->first.starts_with(racun); ++it) {
      auto r = t.read(it->second);
      if (!r) return r.error();
      // A row with nothing to clear is not written again.
      if (r->number("iznos").is_zero() && r->number("iz02").is_zero() &&
          r->number("iz03").is_zero())
        continue;
      if (auto u = postavi(it->second, decimal()); !u.ok()) return u;
    }
    ++n;
  }
  mrvica.ostavi(v == vrsta::prihodi ? "POPUNI.1.end." : "POPUNI.2.end.");
  return n;
}

static result<size_t> puni_proracun(app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                                    int izvor) {
  app::breadcrumb mrvica(ws, "POPUNI.start.");
  auto& t = o.datoteka(v);
  if (!t) return status(error_kind::not_found, "Datoteka proračuna nije otvorena.");
  // The setting becomes 1, 2 or 3: a value that is no whole number counts as 2, and any number
  // besides 1 and 2, say 5, becomes 3.
  const int minnivo = ws.settings.korminnivo.to_int64().value_or(2) == 1   ? 1
                      : ws.settings.korminnivo.to_int64().value_or(2) == 2 ? 2
                                                                           : 3;
  if (izvor == 3) {
    // Only a budget without an activity can be the target of the sum; one with an activity would
    // be emptied and then be among its own sources.
    if (o.zapis.ima_aktivnost()) return size_t{0};
    return zbroji_aktivnosti(ws, *t, v, o.zapis.godina);
  }
  if (izvor == 1) {
    // The prepared path is written back into the settings, so later uses of the setting see it as
    // well.
    ws.settings.korputlane = app::pripremljen_korputlane(ws.settings.korputlane);
    auto baza = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, false);
    if (!baza) return baza.error();
    return popuni_iz_prometa(ws, *t, v, *baza->promet, o.zapis.pozicija, minnivo,
                             duljina_mreze(ws, o.zapis, v));
  }
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  return popuni_iz_prometa(ws, *t, v, **promet, o.zapis.pozicija, minnivo,
                           duljina_mreze(ws, o.zapis, v));
}

result<size_t> popuni_proracun(app::workspace& ws, const otvoreni_proracun& o, vrsta v, int izvor) {
  // Checked here as well as in the fill, because cijelo needs the table itself before the fill
  // runs.
  auto& t = o.datoteka(v);
  if (!t) return status(error_kind::not_found, "Datoteka proračuna nije otvorena.");
  return cijelo(ws.tables, *t, "popuna proračuna", [&] { return puni_proracun(ws, o, v, izvor); });
}

// Rebuilds the file from nothing: its live rows are removed first, so a second run gives the same
// sums instead of doubling them. Names, flags and amounts typed into the old rows go with them.
result<size_t> zbroji_aktivnosti(const app::workspace& ws, dbf::table& t, vrsta v, int godina) {
  app::breadcrumb mrvica(ws, "POPUNI.3.0.");
  if (auto st = t.refresh(); !st.ok()) return st;
  for (uint32_t n = 1; n <= t.count(); ++n) {
    auto r = t.peek(n);
    if (!r) return r.error();
    if (r->deleted()) continue;
    if (auto st = t.remove(n); !st.ok()) return st;
  }
  mrvica("POPUNI.3.1.");
  auto budzeti = zivi_proracuni(ws);
  if (!budzeti) return budzeti.error();
  // Account to record number of the rows appended in this run; it can start empty because no live
  // row is left in `t`.
  std::map<std::string, uint32_t> redovi;
  const int kvacice = broj_kvacica(v);
  for (uint32_t recno : *budzeti) {
    auto p = procitaj_proracun(ws, recno);
    if (!p) return p.error();
    // Counts only budgets of the same year that have an activity and a code that can name a file.
    // One whose line file does not exist is skipped below without an error.
    if (p->godina != godina || !p->ima_aktivnost() || !sifra_za_datoteku(p->codefpl)) continue;
    mrvica("POPUNI.3.2.");
    auto path = putanja(ws, v, p->codefpl);
    if (!path) return path.error();
    if (!ws.env().exists(*path)) continue;
    mrvica("POPUNI.3.2.1.");
    auto izvor = dbf::table::open(ws.env(), *path, {.read_only = true, .index_file = false});
    if (!izvor) return izvor.error();
    mrvica("POPUNI.3.3.");
    for (uint32_t n = 1; n <= (*izvor)->count(); ++n) {
      auto r = (*izvor)->read(n);
      if (!r) return r.error();
      if (r->deleted() || r->flag("pobrisan")) continue;
      const std::string racun = platform::trimmed(r->text("racun"));
      if (racun.empty()) continue;
      const decimal iznos = r->number("iznos"), iz01 = r->number("iz01"), iz02 = r->number("iz02"),
                    iz03 = r->number("iz03");
      if ((iznos + iz01 + iz02 + iz03).is_zero()) continue;
      mrvica("POPUNI.3.4.");
      auto it = redovi.find(racun);
      // The first row met for an account supplies its name, flags and `uk`; later ones only add
      // their four amounts. With 100 in one budget and 250 in the next, the second visit turns
      // `iznos` into 350.
      if (it != redovi.end()) {
        auto u = t.update(it->second, [&](dbf::record& c) {
          for (auto s : {c.set_number("iznos", c.number("iznos") + iznos),
                         c.set_number("iz01", c.number("iz01") + iz01),
                         c.set_number("iz02", c.number("iz02") + iz02),
                         c.set_number("iz03", c.number("iz03") + iz03)})
            if (!s.ok()) return s;
          return status();
        });
        if (!u.ok()) return u;
        continue;
      }
      mrvica("POPUNI.3.4.1.");
      auto c = t.blank();
      for (int k = 1; k <= kvacice; ++k)
        if (auto s = c.set_flag(kvacica(k), r->flag(kvacica(k))); !s.ok()) return s;
      for (auto s : {c.set_text("racun", racun), c.set_text("imerac", r->text("imerac")),
                     c.set_number("uk", r->number("uk")), c.set_number("iz01", iz01),
                     c.set_number("iz02", iz02), c.set_number("iz03", iz03),
                     c.set_number("iznos", iznos), c.set_flag("pobrisan", false)})
        if (!s.ok()) return s;
      auto added = t.append(c);
      if (!added) return added.error();
      redovi.emplace(racun, *added);
      mrvica("POPUNI.3.4.2.");
    }
    mrvica("POPUNI.3.5.");
  }
  mrvica.ostavi("POPUNI.end.");
  // The number of distinct accounts, not of source rows read.
  return redovi.size();
}

// The percentage is of the whole amount, not an increase: 1234 at 103 gives 127102 / 100 =
// 1271.02, rounded to 1271, and 100 keeps a whole amount as it is. A division that gives no result
// counts as zero.
decimal projekcija(const decimal& iznos, const decimal& postotak) {
  auto d = decimal::divide(iznos * postotak, decimal(100), 6);
  if (!d) return {};
  return d->rounded(0);
}

status popuni_projekciju(dbf::table& t, const std::vector<uint32_t>& redovi,
                         const decimal& postotak1, const decimal& postotak2) {
  for (uint32_t recno : redovi) {
    auto st = t.update(recno, [&](dbf::record& r) {
      // Read from the record under update, so both projections start from the amount stored at
      // that moment.
      const decimal iznos = r.number("iznos");
      if (auto s = r.set_number("iz02", projekcija(iznos, postotak1)); !s.ok()) return s;
      return r.set_number("iz03", projekcija(iznos, postotak2));
    });
    if (!st.ok()) return st;
  }
  return {};
}

result<std::vector<plan_za_izbor>> planovi_aktivnosti(const app::workspace& ws,
                                                      std::string_view aktivnost) {
  auto t = ws.tables.require("fpl");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  // Here "sve aktivn" selects the plans with an empty position, not the plans of every activity.
  const std::string akt =
      platform::trimmed(aktivnost) == "sve aktivn" ? std::string() : platform::trimmed(aktivnost);
  std::vector<plan_za_izbor> out;
  for (uint32_t n = 1; n <= (*t)->count(); ++n) {
    auto r = (*t)->read(n);
    if (!r) return r.error();
    if (r->deleted() || platform::trimmed(r->text("pozicija")) != akt) continue;
    plan_za_izbor p;
    p.datum = r->day("datum");
    p.codefpl = platform::trimmed(r->text("codefpl"));
    p.tekst = (p.datum.empty() ? std::string(10, ' ') : p.datum.to_string()) + " " +
              platform::trimmed(r->text("naziv"));
    out.push_back(std::move(p));
  }
  // The arguments are compared the other way round to put the newest date first; the stable sort
  // keeps plans of the same date in entry order.
  std::stable_sort(out.begin(), out.end(), [](const plan_za_izbor& a, const plan_za_izbor& b) {
    return b.datum < a.datum;
  });
  return out;
}

result<std::shared_ptr<dbf::table>> otvori_plan_za_punjenje(const app::workspace& ws,
                                                            std::string_view codefpl) {
  auto path = putanja(ws, vrsta::rashodi, codefpl);
  if (!path) return path.error();
  if (!ws.env().exists(*path))
    return status(error_kind::not_found,
                  "Nema datoteke plana rashoda " + platform::file_name(*path) + ".", *path);
  return dbf::table::open(ws.env(), *path,
                          {.mode = dbf::share_mode::exclusive, .index_file = false});
}

// Writes one column, `stupac`, from the plan's expense rows grouped by the first `nivo` + 2
// characters of the account. The other amounts of a row already there are not touched.
static result<size_t> puni_iz_plana(const app::workspace& ws, dbf::table& t,
                                    dbf::table& plan_rashodi, int nivopr,
                                    std::string_view stupac) {
  app::breadcrumb mrvica(ws, "POPUNI.4.");
  const int nivo = razina_proracuna(nivopr);
  const size_t duljina = static_cast<size_t>(nivo + 2);
  // Pads a short account with blanks to the full key length, so it forms a group of its own. At
  // `nivo` 3 the length is 5: 32111 and 321115 share "32111", while 321 has the key "321" and two
  // blanks.
  auto kljuc_od = [&](std::string_view racun) {
    std::string k(racun.substr(0, std::min(duljina, racun.size())));
    k.resize(duljina, ' ');
    return k;
  };
  // The groups of the plan's live rows.
  std::map<std::string, decimal> grupe;
  for (uint32_t n = 1; n <= plan_rashodi.count(); ++n) {
    auto r = plan_rashodi.read(n);
    if (!r) return r.error();
    if (r->deleted() || r->flag("pobrisan")) continue;
    std::string racun = r->text("racun");
    racun.resize(10, ' ');
    // The account must reach at least `nivo` characters: at 3, "32" has a blank in third place and
    // is left out. The resize above makes that place exist for short accounts.
    if (racun[static_cast<size_t>(nivo - 1)] == ' ') continue;
    grupe[kljuc_od(racun)] += ukupno(*r);
  }
  // The budget's rows in account order.
  if (auto st = t.refresh(); !st.ok()) return st;
  std::vector<std::pair<std::string, uint32_t>> redovi;
  for (uint32_t n = 1; n <= t.count(); ++n) {
    auto r = t.peek(n);
    if (!r) return r.error();
    if (r->deleted()) continue;
    std::string racun = r->text(r->fields().find("racun"));
    racun.resize(10, ' ');
    redovi.emplace_back(std::move(racun), n);
  }
  // Blanks sort before digits, so among rows that begin with the same key the shortest account,
  // 32111 before 321115, is the one the search below finds first.
  std::stable_sort(redovi.begin(), redovi.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  std::map<std::string, std::string> imena;
  for (const auto& k : *kpl) imena.emplace(platform::trimmed(k.racun), k.imerac);

  size_t n = 0;
  for (const auto& [kljuc, zbroj] : grupe) {
    // A group that adds up to zero writes nothing, so the column keeps its value in an existing
    // row.
    if (zbroj.is_zero()) continue;
    const decimal cijeli = zbroj.rounded(0);
    auto it = std::find_if(redovi.begin(), redovi.end(),
                           [&](const auto& r) { return r.first.compare(0, duljina, kljuc) == 0; });
    if (it != redovi.end()) {
      if (auto u =
              t.update(it->second, [&](dbf::record& r) { return r.set_number(stupac, cijeli); });
          !u.ok())
        return u;
    } else {
      const std::string racun = platform::trimmed(kljuc);
      auto ime = imena.find(racun);
      auto r = t.blank();
      // The kind of line file is not known here and the number of flags depends on it, so all
      // twelve names are tried and those the table lacks are passed over.
      for (int k = 1; k <= 12; ++k)
        if (r.has(kvacica(k)))
          if (auto s = r.set_flag(kvacica(k), false); !s.ok()) return s;
      // These zeros must be set before the column is filled below: `stupac` may name one of the
      // same fields, and its sum would be lost the other way round.
      for (const char* f : {"uk", "iz01", "iz02", "iz03", "iznos"})
        if (auto s = r.set_number(f, decimal()); !s.ok()) return s;
      for (auto s :
           {r.set_text("codepro", data::new_unique_name(ws.env())), r.set_text("racun", racun),
            r.set_text("imerac", ime == imena.end() ? std::string() : ime->second),
            r.set_number(stupac, cijeli), r.set_flag("pobrisan", false)})
        if (!s.ok()) return s;
      auto added = t.append(r);
      if (!added) return added.error();
    }
    ++n;
    mrvica.ostavi("POPUNI.1.end.");
  }
  mrvica.ostavi("POPUNI.end.");
  return n;
}

// Only the budget's file is attached to the whole write; the plan's file is just read.
result<size_t> popuni_iz_plana(app::workspace& ws, dbf::table& t, dbf::table& plan_rashodi,
                               int nivopr, std::string_view stupac) {
  return cijelo(ws.tables, t, "popuna proračuna iz plana",
                [&] { return puni_iz_plana(ws, t, plan_rashodi, nivopr, stupac); });
}

// The same projection as one whole write: when a row fails, those already changed are taken back
// too.
status popuni_projekciju(data::open_set& tables, dbf::table& t, const std::vector<uint32_t>& redovi,
                         const decimal& postotak1, const decimal& postotak2) {
  return cijelo(tables, t, "popuna projekcije",
                [&] { return popuni_projekciju(t, redovi, postotak1, postotak2); });
}

}  // namespace plan
