/*
 * Keeps the list of budgets in the `proracun` table and ties each record to its revenue and
 * expense line files through its code. A record number from zivi_proracuni goes to
 * procitaj_proracun, whose result fajli_proracuna needs to open the two files. New budgets and
 * copies are appended by upisi and read back, because the code that names their files is made
 * there. Values typed into the list are checked before the record is updated.
 */
#include "plan/proracun.h"

#include <algorithm>
#include <map>

#include "data/codes.h"
#include "data/dataset.h"
#include "platform/text.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> tablica(const app::workspace& ws) {
  return ws.tables.require("proracun");
}

// One answer for a record out of range, a deleted record and a budget without a code, so callers
// handle a single not_found.
status nema_proracuna() { return status(error_kind::not_found, bez_sifre_proracuna, "proracun"); }

// The setters have all run before the loop looks at the first result, but append comes last, so a
// value that does not fit leaves the table without a new record. Both levels start at 0, which
// razina_proracuna reads as 8.
result<uint32_t> upisi(const app::workspace& ws, dbf::table& t, const novi_proracun& n) {
  auto code = data::new_code(ws.env(), t, "codefpl", 10);
  if (!code) return code.error();
  auto r = t.blank();
  for (auto st :
       {r.set_date("datum", n.datum), r.set_text("imedok", n.naziv), r.set_text("codefpl", *code),
        r.set_number("godina", platform::decimal(n.godina)), r.set_text("sprog", n.sprog),
        r.set_text("pozicija", n.pozicija), r.set_flag("selekt", false),
        r.set_number("nivopr", platform::decimal()), r.set_number("nivora", platform::decimal())})
    if (!st.ok()) return st;
  return t.append(r);
}

}  // namespace

// The first digit picks the side and a second digit 9 rules the account out: 6711 is revenue, 6911
// is neither, and 3 alone is expense because it has no second digit to test.
bool pripada_proracunu(vrsta v, std::string_view racun) {
  racun = platform::trim(racun);
  if (racun.empty()) return false;
  const std::string_view klase = v == vrsta::prihodi ? "678" : "345";
  if (klase.find(racun[0]) == std::string_view::npos) return false;
  return !(racun.size() >= 2 && racun[1] == '9');
}

std::vector<red> redovi_proracuna(const std::vector<konto>& kontni_plan, vrsta v, size_t n) {
  std::map<std::string, std::string> imena;
  // Names are gathered from the whole chart first, so a prefix finds its name even when its own
  // account comes later in the chart. For a repeated account emplace keeps the first name.
  for (const auto& k : kontni_plan) imena.emplace(platform::trimmed(k.racun), k.imerac);
  std::map<std::string, std::string> redovi;
  for (const auto& k : kontni_plan) {
    const std::string_view racun = platform::trim(k.racun);
    if (!pripada_proracunu(v, racun)) continue;
    std::string p(racun.substr(0, std::min(n, racun.size())));
    auto it = imena.find(p);
    // Many accounts fall on one prefix and emplace keeps a single row. With n = 3, the accounts
    // 32, 321, 3211 and 3221 give the rows 32, 321 and 322, the last with a blank name as the
    // chart has no 322.
    redovi.emplace(p, it == imena.end() ? std::string() : it->second);
  }
  std::vector<red> out;
  for (auto& [racun, ime] : redovi) out.push_back({racun, ime});
  return out;
}

result<proracun_zapis> procitaj_proracun(const app::workspace& ws, uint32_t recno) {
  auto t = tablica(ws);
  if (!t) return t.error();
  // Record numbers start at 1, so 0 is refused before read is called.
  if (recno < 1 || recno > (*t)->count()) return nema_proracuna();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return nema_proracuna();
  proracun_zapis p;
  p.recno = recno;
  p.codefpl = platform::trimmed(r->text("codefpl"));
  p.imedok = r->text("imedok");
  p.datum = r->day("datum");
  p.godina = static_cast<int>(r->whole("godina"));
  p.sprog = platform::trimmed(r->text("sprog"));
  p.pozicija = platform::trimmed(r->text("pozicija"));
  p.nivopr = static_cast<int>(r->whole("nivopr"));
  p.nivora = static_cast<int>(r->whole("nivora"));
  p.selekt = r->flag("selekt");
  return p;
}

result<std::vector<uint32_t>> zivi_proracuni(const app::workspace& ws) {
  auto t = tablica(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const int f = (*t)->fields().find("datum");
  std::vector<std::pair<std::string, uint32_t>> rows;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // Dates in a dbf are stored as year, month, day digits, so comparing the raw bytes sorts by
    // date, with blank dates first. Without a datum field the keys are all empty and the stable
    // sort keeps record order.
    if (!r.deleted()) rows.emplace_back(f < 0 ? std::string() : std::string(r.raw(f)), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (auto& [k, n] : rows) out.push_back(n);
  return out;
}

// A setting that is not a whole number, or lies outside 1 to 3, counts as 2, so the length falls
// back to 4.
size_t duljina_reda(const app::workspace& ws) {
  auto n = ws.settings.korprornivo.to_int64().value_or(2);
  if (n < 1 || n > 3) n = 2;
  return static_cast<size_t>(n + 2);
}

result<otvoreni_proracun> fajli_proracuna(const app::workspace& ws, const proracun_zapis& p) {
  app::breadcrumb mrvica(ws, "Proračun.fajli.start.");
  if (p.codefpl.empty()) return nema_proracuna();
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  otvoreni_proracun out;
  out.zapis = p;
  out.nivopr = razina_proracuna(p.nivopr);
  out.nivora = razina_proracuna(p.nivora);
  const size_t n = duljina_reda(ws);
  for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
    if (v == vrsta::rashodi) mrvica("Proračun.fajli.2.");
    // Captures v and n by reference, so this function must not be kept beyond the current turn of
    // the loop.
    auto redovi = [&] { return redovi_proracuna(*kpl, v, n); };
    auto& t = v == vrsta::prihodi ? out.prihodi : out.rashodi;
    const char* layout = v == vrsta::prihodi ? "proracun_prihodi" : "proracun_rashodi";
    if (auto st = otvori_datoteku(ws, v, p.codefpl, layout, redovi, t, out.napomene); !st.ok())
      return st;
  }
  mrvica.ostavi("Proračun.fajli.end.");
  return out;
}

result<std::optional<uint32_t>> dodaj_proracun(const app::workspace& ws, const novi_proracun& n) {
  app::breadcrumb mrvica(ws, "Proračun.novi.");
  // An empty date is a success with no record number, not an error, and it is tested before
  // anything is stored.
  if (n.datum.empty()) return std::optional<uint32_t>();
  auto t = tablica(ws);
  if (!t) return t.error();
  auto recno = upisi(ws, **t, n);
  if (!recno) return recno.error();
  auto p = procitaj_proracun(ws, *recno);
  if (!p) return p.error();
  // Called for its effect of building the files; the open tables are released again at once.
  if (auto o = fajli_proracuna(ws, *p); !o) return o.error();
  return std::optional<uint32_t>(*recno);
}

result<std::optional<kopija_rezultat>> kopiraj_proracun(const app::workspace& ws, uint32_t izvor,
                                                        const novi_proracun& n) {
  app::breadcrumb mrvica(ws, "Proračun.kopija.OK.start.");
  if (n.datum.empty()) return std::optional<kopija_rezultat>();
  auto t = tablica(ws);
  if (!t) return t.error();
  std::string code;
  // A source that cannot be read is no error: the code stays empty and the copy is stored as a
  // record without copied files.
  if (auto src = procitaj_proracun(ws, izvor)) code = src->codefpl;
  mrvica("Proračun.kopija.OK.1.");
  auto recno = upisi(ws, **t, n);
  if (!recno) return recno.error();
  kopija_rezultat out;
  out.recno = *recno;
  if (code.empty()) return std::optional<kopija_rezultat>(out);
  // The code becomes part of file names, so it is checked before any path is made from it. The new
  // record already exists by now, which is why the result is a note and not a failure.
  if (!sifra_za_datoteku(code)) {
    out.napomena = "Šifra proračuna \"" + code +
                   "\" smije imati samo slova i znamenke: datoteke proračuna nisu kopirane.";
    return std::optional<kopija_rezultat>(out);
  }
  auto novi = procitaj_proracun(ws, *recno);
  if (!novi) return novi.error();
  platform::env& e = ws.env();
  const std::string& dir = ws.settings.korputbaze;
  for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
    mrvica(v == vrsta::prihodi ? "Proračun.kopija.OK.2." : "Proračun.kopija.OK.3.");
    for (const char* ext : {".dbf", ".cdx"}) {
      const std::string from = data::file_path(e, dir, ime_datoteke(v, code) + ext);
      if (!e.exists(from)) {
        // The string_view makes this a comparison of text; two plain pointers would compare
        // addresses. Only a missing .dbf is noted, a missing .cdx is passed over silently.
        if (std::string_view(ext) == ".dbf")
          out.napomena += (out.napomena.empty() ? "" : "\n") + std::string("Nema datoteke ") +
                          platform::file_name(from) + ": napravit će se iz kontnog plana.";
        continue;
      }
      const std::string to =
          platform::join_path(dir, platform::ascii_lower(ime_datoteke(v, novi->codefpl) + ext));
      if (auto st = e.copy_file(from, to); !st.ok()) return st;
    }
  }
  mrvica.ostavi("Proračun.kopija.OK.end.");
  return std::optional<kopija_rezultat>(out);
}

status brisi_proracun(const app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "Proračun.brisi.");
  auto t = tablica(ws);
  if (!t) return t.error();
  return (*t)->remove(recno);
}

result<bool> prvi_proracun(const app::workspace& ws, platform::date danas) {
  auto zivi = zivi_proracuni(ws);
  if (!zivi) return zivi.error();
  // Deleted records do not count, so a list whose budgets are all deleted gets a new one. A second
  // call then finds that one and returns false.
  if (!zivi->empty()) return false;
  auto t = tablica(ws);
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codefpl", 10);
  if (!code) return code.error();
  auto r = (*t)->blank();
  for (auto st : {r.set_text("codefpl", *code), r.set_date("datum", danas),
                  r.set_number("godina", platform::decimal(radna_godina(ws) + 1))})
    if (!st.ok()) return st;
  if (auto n = (*t)->append(r); !n) return n.error();
  return true;
}

std::string ime_kopije_proracuna(std::string_view naziv) {
  return "kopija " + platform::trimmed(naziv);
}

// A fraction is dropped, and text that is no number or is too large gives 0.
int radna_godina(const app::workspace& ws) {
  auto d = platform::decimal::parse(platform::trim(ws.settings.korgodina));
  if (!d) return 0;
  return static_cast<int>(d->truncated(0).to_int64().value_or(0));
}

status uredi_proracun(const app::workspace& ws, uint32_t recno, std::string_view polje,
                      std::string_view tekst) {
  app::breadcrumb mrvica(ws, "Proračun.grid.");
  auto t = tablica(ws);
  if (!t) return t.error();
  const std::string_view v = platform::trim(tekst);
  if (polje == "datum") {
    // An emptied cell stores an empty date, whereas text that does not parse is refused.
    std::optional<platform::date> d =
        v.empty() ? std::optional<platform::date>(platform::date()) : platform::date::parse(v);
    if (!d) return status(error_kind::invalid_input, "Neispravan datum: " + std::string(v));
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_date("datum", *d); });
  }
  if (polje == "godina") {
    auto d = platform::decimal::parse(v.empty() ? "0" : v);
    // Accepts whole numbers from 0 to 9999; an emptied cell counts as 0.
    if (!d || d->scale() != 0 || d->sign() < 0 || !(*d < platform::decimal(10000)))
      return status(error_kind::invalid_input, "Neispravna godina: " + std::string(v));
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_number("godina", *d); });
  }
  if (polje == "nivopr" || polje == "nivora") {
    auto d = platform::decimal::parse(v.empty() ? "0" : v);
    // Levels run from 0 to 3, and 0 or an emptied cell returns the budget to the state of no level
    // chosen.
    if (!d || d->scale() != 0 || d->sign() < 0 || platform::decimal(3) < *d)
      return status(error_kind::invalid_input, "Neispravan nivo: " + std::string(v));
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_number(polje, *d); });
  }
  if (polje == "selekt")
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_flag("selekt", v == "T"); });
  if (polje == "imedok" || polje == "sprog" || polje == "pozicija")
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_text(polje, tekst); });
  // A column name not matched above stores nothing and still returns success.
  return {};
}

// Changing only the blanks around a name gives no line. "Plan" renamed to "Plan 2" gives "promjena
// naziva Plan *-* Plan 2".
std::optional<std::string> promjena_naziva(std::string_view staro, std::string_view novo) {
  const std::string a = platform::trimmed(staro), b = platform::trimmed(novo);
  if (a == b) return std::nullopt;
  return "promjena naziva " + a + " *-* " + b;
}

}  // namespace plan
