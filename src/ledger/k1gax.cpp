/*
 * Works out and prints a turnover list of marked partners. pisi takes the period from the
 * workspace and calls izracunaj, which has by_partner scan the postings into one set of sums for
 * each partner code, then walks the partners and joins the two by the code's stored bytes. The
 * totals are added up in the same walk, so they cover just the partners that get a row. The page
 * is begun after the figures are complete: an error in either table ends the work before it.
 */
#include "ledger/k1gax.h"

#include <unordered_map>

#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/report_page.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger::k1gax {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::error_kind;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

struct sums {
  decimal pocetno, fakturirano, placeno;
  zbroj bez_datuma;
};

// The postings on the customers' account by partner code (stored bytes,
// trailing blanks removed).
result<std::unordered_map<std::string, sums>> by_partner(const app::workspace& ws,
                                                         platform::date datod,
                                                         platform::date datdo) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  dbf::table& t = **promet;
  const auto& l = t.fields();
  const int racun = l.find("racun"), skom = l.find("skom"), datum = l.find("datum"),
            duguje = l.find("duguje"), potrazuje = l.find("potrazuje");
  // find gives a negative place for a field the table lacks. The check must come before the scan,
  // which uses the places unguarded.
  for (int f : {racun, skom, datum, duguje, potrazuje})
    if (f < 0) return status(error_kind::damaged, "Tablica promet nema potrebna polja.", t.path());
  // The scan compares stored bytes, so the account is brought to the table's code page and loses
  // its trailing padding.
  const std::string account = std::string(platform::trim_right(
      l.page().from_utf8_lossy(ws.settings.korkontokupci), platform::field_padding));
  std::unordered_map<std::string, sums> out;
  // A blank account would match the postings that have none, so it gives no sums at all.
  if (platform::trim(account).empty()) return out;
  status failure;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    // Other accounts are passed over before their amounts are read, so a bad number there does not
    // stop the list.
    if (platform::trim_right(r.raw(racun), platform::field_padding) != account) return true;
    const platform::date d = r.day(datum);
    bool ok_d = true, ok_p = true;
    const decimal du = r.number(duguje, &ok_d), pu = r.number(potrazuje, &ok_p);
    if (!ok_d || !ok_p) {
      // The callback can only say whether to go on, so the error is kept outside and returned
      // after the scan.
      failure = status(error_kind::damaged,
                       "Iznos knjiženja nije ispravan broj; stanje se ne može ispisati.",
                       "promet.dbf, zapis " + std::to_string(r.recno()));
      return false;
    }
    sums& s = out[std::string(platform::trim_right(r.raw(skom), platform::field_padding))];
    // An undated posting is set apart first, so that an empty date is not compared with the ends
    // of the period.
    if (d.empty()) {
      ++s.bez_datuma.stavki;
      s.bez_datuma.duguje += du;
      s.bez_datuma.potrazuje += pu;
    } else if (!datod.empty() && d < datod) {
      // With datod 1 March, a posting of 28 February with debit 100 and credit 30 adds 70 here.
      // With datod empty nothing lies before the period and this stays zero.
      s.pocetno += du - pu;
    } else if ((datod.empty() || d >= datod) && (datdo.empty() || d <= datdo)) {
      s.fakturirano += du;
      s.placeno += pu;
    }
    return true;
  });
  if (!failure.ok()) return failure;
  if (!st.ok()) return std::move(st).with_context("promet");
  return out;
}

}  // namespace

result<stanje> izracunaj(const app::workspace& ws, platform::date datod, platform::date datdo) {
  auto sum = by_partner(ws, datod, datdo);
  if (!sum) return sum.error();
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  dbf::view v(*kom);
  (void)v.set_order(platform::whole_part(ws.settings.korporkom) == 2 ? "komitent" : "skom");
  const auto& l = (*kom)->fields();
  const int skom = l.find("skom"), komitent = l.find("komitent"), fax = l.find("fax");
  if (skom < 0 || komitent < 0 || fax < 0)
    return status(error_kind::damaged, "Tablica kom nema potrebna polja.", "kom");
  stanje out;
  auto st = v.for_each([&](const dbf::record_view& r) {
    // The mark is written in capitals; "gax" does not mark a partner.
    if (r.raw(fax).find("GAX") == std::string_view::npos) return true;
    redak row;
    row.skom = r.text(skom);
    row.komitent = platform::trimmed(r.text(komitent), platform::spaces_and_tabs);
    // The key is trimmed as by_partner trims it; otherwise padding would keep equal codes apart.
    auto it = sum->find(std::string(platform::trim_right(r.raw(skom), platform::field_padding)));
    // A marked partner without postings on the account keeps its row, with zero amounts.
    if (it != sum->end()) {
      row.pocetno = it->second.pocetno;
      row.fakturirano = it->second.fakturirano;
      row.placeno = it->second.placeno;
    }
    out.pocetno += row.pocetno;
    out.fakturirano += row.fakturirano;
    out.placeno += row.placeno;
    if (it != sum->end()) {
      out.bez_datuma.stavki += it->second.bez_datuma.stavki;
      out.bez_datuma.duguje += it->second.bez_datuma.duguje;
      out.bez_datuma.potrazuje += it->second.bez_datuma.potrazuje;
    }
    out.redovi.push_back(std::move(row));
    return true;
  });
  if (!st.ok()) return std::move(st).with_context("kom");
  return out;
}

result<std::string> pisi(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "K1GAX.pisi.1.");
  const platform::date datod = ws.period.datod, datdo = ws.period.datdo;
  auto s = izracunaj(ws, datod, datdo);
  if (!s) return s.error();
  auto page = ledger::begin_report(ws, ime_ispisa, "stanje / promet", false);
  if (!page) return page.error();
  const std::string od = datum_ispisa(datod), do_ = datum_ispisa(datdo);
  page->heading(ws.settings.korime1, 3);
  page->heading("promet GAXOR od " + od + " do " + do_, 3);
  page->line_break();
  page->open_table();
  page->header_row({html_cell("r/b").rows(2), html_cell("šifra").rows(2),
                    html_cell("komitent").rows(2), html_cell("stanje do " + od).rows(2),
                    html_cell("promet " + od + "-" + do_).span(2),
                    html_cell("stanje " + do_).rows(2)});
  page->header_row({"fakturirano", "plaćeno"});
  auto amount = [](const decimal& d) { return html_cell::amount(app::zarez(d)); };
  int64_t rb = 0;
  for (const redak& r : s->redovi)
    page->row({html_cell(std::to_string(++rb)).aligned(cell_align::center).slanted(),
               html_cell(r.skom), html_cell(r.komitent), amount(r.pocetno), amount(r.fakturirano),
               amount(r.placeno), amount(r.stanje())});
  // The empty cell spans the running number, code and name, so the four sums stand under their
  // columns.
  page->total_row({html_cell("").span(3), amount(s->pocetno), amount(s->fakturirano),
                   amount(s->placeno), amount(s->ukupno())});
  page->close_table();
  const zbroj& nd = s->bez_datuma;
  if (nd.stavki) page->paragraph(app::izostavljeno_bez_datuma(nd.stavki, nd.duguje, nd.potrazuje));
  if (auto st = page->finish(); !st.ok()) return st;
  // Set once the page is finished, so a failed run leaves the earlier value.
  ws.settings.korexcel = ime_ispisa;
  mrvica.ostavi("K1GAX.pisi.end.");
  return page->path();
}

}  // namespace ledger::k1gax
