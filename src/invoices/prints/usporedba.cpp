/*
 * Sums the invoices of two books by customer, pairs the sums and writes the pairs as an HTML page.
 * `usporedba` opens the page, takes the sorted rows from `usporedi_kupce` and adds up the totals
 * while it prints them. `usporedi_kupce` has `add_up` fill one map for each year, and the customer
 * code, the key of both maps, joins the years. An error in this year's book ends the report, while
 * one in last year's only leaves its map empty.
 */
#include "invoices/prints/usporedba.h"

#include <algorithm>
#include <map>

#include "app/lanjska_baza.h"
#include "app/obaze.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "ledger/imena_registara.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using vrsta = usporedba_kupca::vrsta;

namespace {

// The totals by customer code of the live records of `t` that `count`
// takes.
using po_kupcima = std::map<std::string, decimal>;

// A table without the customer or the amount column adds nothing and is no error, so its sums
// count as zero.
platform::status add_up(dbf::table& t, po_kupcima& into,
                        const std::function<bool(const dbf::record_view&)>& count) {
  const int skom = t.fields().find("skom"), svota = t.fields().find("svotaifa");
  if (skom < 0 || svota < 0) return platform::status::success();
  const platform::codepage& page = t.fields().page();
  return platform::dbf::for_each_live(t, [&](const dbf::record_view& r) {
    if (!count(r)) return;
    // The key is trimmed and converted by the table's own code page, so a customer's code matches
    // across the two years even if the files are encoded differently.
    into[page.to_utf8(std::string(platform::trim(r.raw_text(skom))))] += r.number(svota);
  });
}

}  // namespace

lanjska_knjiga_kir lanjska_knjiga(const app::workspace& ws) {
  lanjska_knjiga_kir out;
  const std::string folder = app::data_folder(ws.settings.korputlane);
  // With no folder set, "." only gives the message a path to name; `postoji` stays false even if a
  // `kir` lies there.
  out.path = data::table_path(ws.env(), folder.empty() ? "." : folder, "kir");
  out.postoji = !folder.empty() && ws.env().exists(out.path);
  return out;
}

std::string poruka_lanjske_knjige(const lanjska_knjiga_kir& l) {
  if (l.postoji) return l.path;
  return l.path + "\nLanjska knjiga izlaznih računa ne postoji: lanjski iznosi bit će nula.";
}

result<std::vector<usporedba_kupca>> usporedi_kupce(
    const app::workspace& ws, platform::date danas,
    const std::function<void(const std::string&)>& napredak) {
  const int64_t knjiga = prikazana_knjiga(ws.settings.korvrstakir);
  po_kupcima ove, lani;
  {
    auto t = ws.tables.require("kir");
    if (!t) return t.error();
    const int vrstakir = (*t)->fields().find("vrstakir");
    auto st = add_up(**t, ove, [&](const dbf::record_view& r) {
      // A table without `vrstakir` cannot tell its books apart, so each live record counts.
      return vrstakir < 0 || invoices::knjiga(r.whole(vrstakir)) == knjiga;
    });
    if (!st.ok()) return st;
  }
  const lanjska_knjiga_kir l = lanjska_knjiga(ws);
  if (l.postoji) {
    const platform::date granica = danas.with_year(danas.year() - 1);
    auto t = app::otvori_lanjsku_tablicu(ws.env(), app::data_folder(ws.settings.korputlane), "kir",
                                         {"skom", "svotaifa", "datumifa"});
    // An unreadable book counts as none, as a missing one does.
    if (t) {
      const int datumifa = (**t).fields().find("datumifa");
      auto st = add_up(**t, lani, [&](const dbf::record_view& r) {
        const platform::date d = r.day(datumifa);
        return !d.empty() && d <= granica;
      });
      // A read that broke off may already have added some invoices; a partial sum would give
      // indexes that look real, so it is dropped.
      if (!st.ok()) lani.clear();
    }
  }

  ledger::imena_registara imena(ws);
  std::vector<usporedba_kupca> rows;
  auto take = [&](const std::string& code) {
    if (code.empty()) return;
    usporedba_kupca u;
    u.skom = code;
    u.naziv = imena.naziv_komitenta(code);
    if (napredak) napredak(platform::padded(code, 10) + u.naziv);
    if (auto it = ove.find(code); it != ove.end()) u.ove = it->second;
    if (auto it = lani.find(code); it != lani.end()) u.lani = it->second;
    // The sums decide, not the number of invoices: 500.00 and -500.00 this year with nothing last
    // year give no row, though `napredak` has already named the customer.
    if (u.ove.is_zero() && u.lani.is_zero()) return;
    if (u.lani.is_zero()) {
      u.v = vrsta::samo_ove;
    } else if (u.ove.is_zero()) {
      u.v = vrsta::samo_lani;
    } else {
      u.v = vrsta::obje;
      // 150.00 this year against 120.00 last year gives 15000 ÷ 120 = 125.000.
      if (auto q = decimal::divide(decimal(100) * u.ove, u.lani, 3)) u.indeks = *q;
    }
    rows.push_back(std::move(u));
  };
  // Every code of either year: a customer who is not in the register any
  // more still has his invoices counted.
  std::map<std::string, bool> codes;
  for (const auto& [c, s] : ove) codes[c] = true;
  for (const auto& [c, s] : lani) codes[c] = true;
  for (const auto& [c, s] : codes) take(c);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const usporedba_kupca& a, const usporedba_kupca& b) {
                     // Relies on the order in which `vrsta` declares its values; moving one there
                     // moves its group in the report.
                     if (a.v != b.v) return a.v < b.v;
                     if (a.v == vrsta::obje && a.indeks != b.indeks) return a.indeks > b.indeks;
                     return platform::code_number(a.skom) < platform::code_number(b.skom);
                   });
  return rows;
}

result<std::string> usporedba(app::workspace& ws, platform::date danas,
                              const std::function<void(const std::string&)>& napredak) {
  app::breadcrumb mrvica(ws, "KKIR.usporedba.");
  const int korcrte = static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2));
  auto page = zapocni_ispis(ws, ime_usporedbe, "usporedba fakturiranja", korcrte);
  if (!page) return page.error();
  auto rows = usporedi_kupce(ws, danas, napredak);
  if (!rows) return rows.error();
  glava_knjige(*page, ws, "usporedba fakturiranja dne " + app::datum_ispisa(danas));
  page->open_table();
  page->header_row({"kupac", "fakturirano ove godine", "fakturirano lani", "indeks"});
  decimal ove, lani;
  for (const usporedba_kupca& u : *rows) {
    const bool both = u.v == vrsta::obje;
    if (both) {
      ove += u.ove;
      lani += u.lani;
    }
    page->row({html_cell(platform::padded(u.skom, 10) + " " + u.naziv),
               html_cell::amount(app::zarez(u.ove)), html_cell::amount(app::zarez(u.lani)),
               html_cell::amount(both ? app::zarez3(u.indeks) : std::string()).slanted()});
  }
  std::string indeks;
  // The index of the totals, not a mean of the rows: 200 over 100 and 100 over 300 give 300 ÷ 400,
  // so 75.000. A total can be zero though none of its rows is, as 50 and -50 cancel; the cell then
  // stays blank.
  if (!ove.is_zero() && !lani.is_zero())
    if (auto q = decimal::divide(decimal(100) * ove, lani, 3)) indeks = app::zarez3(*q);
  page->total_row({html_cell(), html_cell::amount(app::zarez(ove)),
                   html_cell::amount(app::zarez(lani)), html_cell::amount(indeks).slanted()});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_usporedbe);
}

}  // namespace invoices
