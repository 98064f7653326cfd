/*
 * Builds two HTML pages from the incoming invoice book and returns the result of `zavrsi_ispis`
 * for each. Both follow one path: open the page, collect the data, write the headings, fill a
 * table, close it and finish the page, and the first step that fails ends the print with its
 * error. The list takes invoices already picked by `odaberi_racune` and adds up the gross as it
 * writes rows. The balances read the records of the book themselves and finish summing per
 * supplier code before the first row is written, since the rows are sorted and may be left out.
 */
#include "invoices/prints/popis_i_salda.h"

#include <algorithm>
#include <map>

#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/zapisi.h"
#include "ledger/imena_registara.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;

namespace {

// The positions cell: one line on a position shows the position alone;
// otherwise a small table of each line's position and amount.
html_cell positions_cell(const kur& k) {
  std::vector<const kur_linija*> lines;
  for (const kur_linija& l : k.linije)
    if (!platform::trimmed(l.poz).empty() && !l.iznos.is_zero()) lines.push_back(&l);
  if (lines.size() == 1)
    return html_cell(platform::trimmed(lines.front()->poz)).strong().aligned(cell_align::center);
  // Reached with two or more lines, or with none; in the latter case the table is added without
  // rows.
  std::vector<std::vector<html_cell>> rows;
  for (const kur_linija* l : lines)
    rows.push_back({html_cell(platform::trimmed(l->poz)).strong().aligned(cell_align::right),
                    html_cell::amount(app::zarez(l->iznos))});
  html_fragment f;
  f.table(rows, "97%");
  return html_cell(f);
}

std::string book_title(const izbor_ispisa& iz) {
  return "knjiga ulaznih računa " + std::to_string(iz.knjiga);
}

}  // namespace

result<std::string> ispis1(app::workspace& ws, const izbor_ispisa& iz) {
  app::breadcrumb mrvica(ws, "KUR.ispis1.");
  auto page = zapocni_ispis(ws, ime_popisa_kur, "knjiga ulaznih računa", iz.korcrte);
  if (!page) return page.error();
  auto chosen =
      odaberi_racune(ws, iz, {.valuta = false, .bez_zatvorenih = false, .jedinice = false});
  if (!chosen) return chosen.error();
  glava_knjige(*page, ws, book_title(iz));
  opis_izbora(*page, iz, {.s_valutom = false, .s_jedinicama = false, .stanje = iz.kornepl123});
  page->open_table();
  page->header_row({"broj računa", "", "dobavljač", "iznos", "dospijeće", "pozicija", "napomena"});
  ledger::imena_registara imena(ws);
  decimal total;
  for (const kur& k : chosen->racuni) {
    std::vector<html_cell> cells{html_cell(k.brojufa),
                                 html_cell(k.skom),
                                 html_cell(imena.komitent(k.skom)),
                                 html_cell::amount(app::zarez(k.svotaufa)),
                                 html_cell(app::datum_ispisa(k.valuta)).aligned(cell_align::right),
                                 positions_cell(k),
                                 html_cell(napomene(k))};
    // Index 5 is the positions cell, which keeps its own background. The number follows the order
    // of `cells`, so a column added before it must move it.
    for (size_t i = 0; i < cells.size(); ++i)
      if (i != 5) cells[i].background = "#FFFFFF";
    page->row(cells);
    total += k.svotaufa;
  }
  page->total_row({"", "", "", html_cell::amount(app::zarez(total)), "", "", ""});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_popisa_kur);
}

result<std::string> ispissalda(app::workspace& ws, const izbor_ispisa& iz) {
  app::breadcrumb mrvica(ws, "KUR.ispissalda.");
  // Runs before the page is opened, so a failure here ends the print with no page started.
  if (auto st = zapisi(ws, decimal()); !st.ok()) return st;
  auto page = zapocni_ispis(ws, ime_salda_dobavljaca, "salda dobavljača iz knjige ulaznih računa",
                            iz.korcrte);
  if (!page) return page.error();
  auto rows = redovi_knjige(ws, knjiga_kur(), iz.knjiga, 0);
  if (!rows) return rows.error();
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  struct sums {
    decimal svota, placeno;
  };
  // An empty code means no supplier was chosen, and the sums then take in every supplier of the
  // book.
  const std::string chosen = sifra_dobavljaca(iz);
  std::map<std::string, sums> by_code;
  sums without;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    const kur k = f.procitaj(*r);
    if (!chosen.empty() && k.skom != chosen) continue;
    // The map makes a zero entry when a code first turns up. Invoices without a code are summed
    // apart, so they stay out of the sorting by number.
    sums& s = k.skom.empty() ? without : by_code[k.skom];
    s.svota += k.svotaufa;
    s.placeno += k.placeno;
  }
  std::vector<std::string> codes;
  for (const auto& [code, s] : by_code) codes.push_back(code);
  // The map yields the codes in text order, where "10" comes before "9"; sorting by number puts 9
  // first. Being stable, the sort leaves codes with equal numbers in their text order.
  std::stable_sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
    return platform::code_number(a) < platform::code_number(b);
  });

  glava_knjige(*page, ws, book_title(iz));
  page->heading("salda dobavljača", 3);
  if (!chosen.empty()) page->heading(iz.korskom, 3);
  page->open_table();
  page->header_row({"redni broj", "", "dobavljač", "iznos", "plaćeno", "saldo"});
  ledger::imena_registara imena(ws);
  sums all;
  int rb = 0;
  // Writes one row; the balance is invoiced less paid, so 500 invoiced and 300 paid show 200.
  auto write = [&](html_cell first, html_cell code, std::string name, const sums& s) {
    page->row({std::move(first), std::move(code), html_cell(std::move(name)),
               html_cell::amount(app::zarez(s.svota)), html_cell::amount(app::zarez(s.placeno)),
               html_cell::amount(app::zarez(s.svota - s.placeno)).strong()});
  };
  for (const std::string& code : codes) {
    const sums& s = by_code[code];
    // Added before the row may be skipped, so the closing totals cover suppliers without a row
    // too.
    all.svota += s.svota;
    all.placeno += s.placeno;
    // The test is on the sum, not the balance: 100 invoiced and 100 paid add up to 200, so the
    // supplier is listed with balance 0. Skipping before `++rb` keeps the row numbers free of
    // gaps.
    if ((s.svota + s.placeno).is_zero()) continue;
    write(html_cell(std::to_string(++rb)).aligned(cell_align::center),
          html_cell(code).aligned(cell_align::center), imena.komitent(code), s);
  }
  all.svota += without.svota;
  all.placeno += without.placeno;
  // With a supplier chosen, invoices without a code were passed over while summing, so this stays
  // zero and the row does not appear.
  if (!(without.svota + without.placeno).is_zero())
    write(html_cell("-"), html_cell("-"), "bez upisane šifre dobavljača", without);
  page->total_row({"", "", "", html_cell::amount(app::zarez(all.svota)),
                   html_cell::amount(app::zarez(all.placeno)),
                   html_cell::amount(app::zarez(all.svota - all.placeno))});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_salda_dobavljaca);
}

}  // namespace invoices
