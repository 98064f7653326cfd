/*
 * Stores, lists and edits the plan records of the table `fpl`, which the functions working on it
 * ask the workspace for anew, so nothing is kept here between calls. New plans and copies go
 * through one insert that hands back a record number, and that number names the plan in later
 * calls. The default plan is a flag on the records themselves: setting it clears the other flags
 * first, and finding it means scanning for the first one set. Opening the default plan chains that
 * search to `fajli`, which gets the code, position and level of the record found.
 */
#include "plan/planovi.h"

#include <vector>

#include "data/codes.h"
#include "data/dataset.h"
#include "platform/text.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Takes the stored byte of a logical field; a blank or any other letter counts as not set.
bool istina(std::string_view raw) { return raw == "T" || raw == "t" || raw == "Y" || raw == "y"; }

result<std::shared_ptr<dbf::table>> fpl(const app::workspace& ws) {
  return ws.tables.require("fpl");
}

// Whether `fpl` holds a plan that is not marked deleted.
result<bool> ima_zivih(dbf::table& t) {
  // Stays false for a table with no records; the scan ends at the first live one.
  bool ima = false;
  auto st = t.scan([&](const dbf::record_view& r) {
    ima = !r.deleted();
    return !ima;
  });
  if (!st.ok()) return st;
  return ima;
}

// Every setter in the list runs before the first status is looked at, and the append comes last,
// so a setter that fails leaves no half-filled row.
result<uint32_t> upisi(const app::workspace& ws, dbf::table& t, const novi& n,
                       std::string_view pozicija, bool activan) {
  auto code = data::new_code(ws.env(), t, "codefpl", 10);
  if (!code) return code.error();
  auto r = t.blank();
  for (auto st :
       {r.set_date("datum", n.datum), r.set_text("naziv", n.naziv), r.set_text("codefpl", *code),
        r.set_text("pozicija", pozicija), r.set_number("razina", platform::decimal(n.razina)),
        r.set_number("nivo", platform::decimal(5)), r.set_flag("activan", activan)})
    if (!st.ok()) return st;
  return t.append(r);
}

}  // namespace

result<plan_zapis> procitaj(const app::workspace& ws, uint32_t recno) {
  auto t = fpl(ws);
  if (!t) return t.error();
  // Record numbers start at 1, so 0, the value of an unset `plan_zapis::recno`, gets the same
  // message as a deleted plan.
  if (recno < 1 || recno > (*t)->count())
    return status(error_kind::not_found, "Prvo morate upisati datum i naziv plana.", "fpl");
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted())
    return status(error_kind::not_found, "Prvo morate upisati datum i naziv plana.", "fpl");
  plan_zapis p;
  p.recno = recno;
  p.codefpl = std::string(platform::trim(r->text("codefpl")));
  p.naziv = r->text("naziv");
  p.pozicija = std::string(platform::trim(r->text("pozicija")));
  p.razina = static_cast<int>(r->whole("razina"));
  p.activan = r->flag("activan");
  return p;
}

result<std::optional<uint32_t>> novi_plan(const app::workspace& ws, const novi& n) {
  app::breadcrumb mrvica(ws, "fpl.novi.");
  if (n.datum.empty()) return std::optional<uint32_t>();
  auto t = fpl(ws);
  if (!t) return t.error();
  // Asked before the insert: afterwards the new row would itself be a live plan, and the first
  // plan would not become the default.
  auto ima = ima_zivih(**t);
  if (!ima) return ima.error();
  auto recno = upisi(ws, **t, n, "", !*ima);
  if (!recno) return recno.error();
  return std::optional<uint32_t>(*recno);
}

result<std::optional<kopija_rezultat>> kopiraj_plan(const app::workspace& ws, uint32_t izvor,
                                                    const novi& n) {
  app::breadcrumb mrvica(ws, "fpl.kopija.");
  if (n.datum.empty()) return std::optional<kopija_rezultat>();
  auto t = fpl(ws);
  if (!t) return t.error();
  std::string code, pozicija;
  // A source that procitaj refuses leaves both strings empty; the copy is then stored without a
  // position and returned before a file is looked for.
  if (auto src = procitaj(ws, izvor)) {
    code = src->codefpl;
    pozicija = src->pozicija;
  }
  // The row goes in before the files because their new names are built from the code it is given.
  auto recno = upisi(ws, **t, n, pozicija, false);
  if (!recno) return recno.error();
  kopija_rezultat out;
  out.recno = *recno;
  if (code.empty()) return std::optional<kopija_rezultat>(out);
  if (!sifra_za_datoteku(code)) {
    out.napomena = "Šifra plana \"" + code +
                   "\" smije imati samo slova i znamenke: datoteke plana nisu kopirane.";
    return std::optional<kopija_rezultat>(out);
  }
  // upisi answers with the record number only, so the new code is read back from the row.
  auto novi_rec = (*t)->read(*recno);
  if (!novi_rec) return novi_rec.error();
  const std::string nova = std::string(platform::trim(novi_rec->text("codefpl")));
  platform::env& e = ws.env();
  const std::string& dir = ws.settings.korputbaze;
  for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
    for (const char* ext : {".dbf", ".cdx"}) {
      const std::string from = data::file_path(e, dir, ime_datoteke(v, code) + ext);
      if (!e.exists(from)) continue;
      const std::string to =
          platform::join_path(dir, platform::ascii_lower(ime_datoteke(v, nova) + ext));
      if (auto st = e.copy_file(from, to); !st.ok()) return st;
    }
  }
  return std::optional<kopija_rezultat>(out);
}

std::string pitanje_brisanja(std::string_view naziv) {
  return "Zaista želite poništiti " + std::string(platform::trim(naziv)) + " ?";
}

status brisi(app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "fpl.brisi.");
  auto t = fpl(ws);
  if (!t) return t.error();
  return (*t)->remove(recno);
}

status postavi_zadani(const app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "fpl.zadani.");
  auto t = fpl(ws);
  if (!t) return t.error();
  // Collected first and changed after the scan, so no record is updated while the table is being
  // walked. With plans 2 and 5 marked and `recno` 5, only 2 is collected and cleared, then 5 is
  // set again.
  std::vector<uint32_t> skini;
  const int f = (*t)->fields().find("activan");
  if (f < 0) return status(error_kind::not_found, "Tablici fpl nedostaje polje activan.", "fpl");
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.recno() != recno && istina(r.raw(f))) skini.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  for (uint32_t n : skini)
    if (auto u = (*t)->update(n, [](dbf::record& r) { return r.set_flag("activan", false); });
        !u.ok())
      return u;
  return (*t)->update(recno, [](dbf::record& r) { return r.set_flag("activan", true); });
}

result<std::optional<plan_zapis>> zadani_plan(const app::workspace& ws) {
  auto t = fpl(ws);
  if (!t) return t.error();
  const int f = (*t)->fields().find("activan");
  // 0 is no record number, so it stands for none found and keeps the scan going. A table without
  // the field has no default plan here, while postavi_zadani answers with an error.
  uint32_t found = 0;
  if (f >= 0) {
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (!r.deleted() && istina(r.raw(f))) found = r.recno();
      return found == 0;
    });
    if (!st.ok()) return st;
  }
  if (found == 0) return std::optional<plan_zapis>();
  auto p = procitaj(ws, found);
  if (!p) return p.error();
  return std::optional<plan_zapis>(*p);
}

result<std::optional<otvoreni_plan>> otvori_zadani(const app::workspace& ws) {
  auto p = zadani_plan(ws);
  if (!p) return p.error();
  if (!*p) return std::optional<otvoreni_plan>();
  auto o = fajli(ws, (*p)->codefpl, (*p)->pozicija, (*p)->razina);
  if (!o) return o.error();
  return std::optional<otvoreni_plan>(std::move(*o));
}

result<std::vector<uint32_t>> zivi_planovi(const app::workspace& ws) {
  auto t = fpl(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  std::vector<uint32_t> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

status uredi_plan(const app::workspace& ws, uint32_t recno, std::string_view polje,
                  std::string_view tekst) {
  app::breadcrumb mrvica(ws, "fpl.grid.");
  auto t = fpl(ws);
  if (!t) return t.error();
  const std::string_view v = platform::trim(tekst);
  if (polje == "datum") {
    // An empty cell clears the date; only text that is there has to parse.
    std::optional<platform::date> d =
        v.empty() ? std::optional<platform::date>(platform::date()) : platform::date::parse(v);
    if (!d) return status(error_kind::invalid_input, "Neispravan datum: " + std::string(v), "fpl");
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_date("datum", *d); });
  }
  if (polje == "razina") {
    // An empty cell counts as 0. Whole numbers from 0 to 99 pass: 12 is stored, -1 and 100 are
    // refused.
    auto d = platform::decimal::parse(v.empty() ? "0" : v);
    if (!d || d->scale() != 0 || d->sign() < 0 || !(*d < platform::decimal(100)))
      return status(error_kind::invalid_input, "Neispravna razina: " + std::string(v), "fpl");
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_number("razina", *d); });
  }
  // Both texts are stored as typed, not as the trimmed `v`. A column name not handled here answers
  // ok and changes nothing.
  if (polje == "naziv" || polje == "pozicija")
    return (*t)->update(recno, [&](dbf::record& r) { return r.set_text(polje, tekst); });
  return {};
}

std::string ime_kopije(std::string_view naziv) {
  return "kopija od " + std::string(platform::trim(naziv));
}

}  // namespace plan
