/*
 * Builds the incoming invoice book as an HTML table and returns the page's path. The invoices are
 * chosen first; each is then summed by zbrojipdvkur, turned into one row and added to the column
 * totals. figures_of fixes the order of the 18 amounts, and the row, the totals and index_column
 * depend on that same order. Headings, rows and totals must agree on 25 columns.
 */
#include "invoices/prints/ispis_knjige.h"

#include <array>

#include "app/texts.h"
#include "invoices/books/zbrojipdvkur.h"
#include "ledger/imena_registara.h"

namespace invoices {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::result;

namespace {

// The amount columns 7 to 24, left to right; the index columns hold
// nothing that adds up.
constexpr size_t amount_columns = 18;
using figures = std::array<std::optional<decimal>, amount_columns>;

// Each rate takes four places from 6 on: base, deductible VAT, index, non-deductible VAT. For g =
// 1 that is 10, 11, 12 and 13; place 12 is left empty because an index is no sum. The array has
// room for exactly three groups.
figures figures_of(const zbroj_pdv_kur& z) {
  figures f;
  f[0] = z.neoporeziv;
  f[1] = z.s10().osnov;
  f[2] = z.s23().osnov;
  f[3] = z.s25().osnov;
  f[4] = z.svotaufa;
  f[5] = z.porez();
  for (size_t g = 0; g < z.skupine.size(); ++g) {
    const skupina_pdv& s = z.skupine[g];
    f[6 + 4 * g] = s.osnovm;
    f[7 + 4 * g] = s.porezm;
    f[9 + 4 * g] = s.porezn;
  }
  return f;
}

// True for 8, 12 and 16. The test i >= 6 has to come first: i is unsigned, so for 0 or 4 the
// subtraction wraps and also gives remainder 2.
bool index_column(size_t i) { return i >= 6 && (i - 6) % 4 == 2; }

void heading_rows(platform::html_page& page) {
  // 1 + 3 + 2 + 4 + 1 + 13 + 1 makes 25 columns, where 13 is the VAT total and four columns for
  // each of three rates. Cells with rows(4) reach down through all heading rows, so the later rows
  // leave them out.
  page.header_row({html_cell("redni broj").rows(4), html_cell("račun").span(3),
                   html_cell("dobavljač (isporučitelj dobara ili usluga)").span(2),
                   html_cell("porezna osnovica").span(4),
                   html_cell("ukupni iznos računa s porezom").rows(4),
                   html_cell("pretporez").span(13), html_cell("napomena").rows(4)});
  std::vector<html_cell> second;
  for (const char* t : {"broj", "nadnevak", "datum unosa",
                        "naziv - ime i prezime i sjedište / prebivalište ili uobičajeno boravište",
                        "porezni broj", "0%", "5%", "13%", "25%", "ukupno"})
    second.push_back(html_cell(t).rows(3));
  for (const char* t : {"5%", "13%", "25%"}) second.push_back(html_cell(t).span(4));
  page.header_row(second);
  std::vector<html_cell> third, fourth;
  for (int g = 0; g < 3; ++g) {
    third.push_back(html_cell("može se odbiti").span(3));
    third.push_back(html_cell("ne može se odbiti").rows(2));
    for (const char* t : {"osnovica", "porez", "index"}) fourth.emplace_back(t);
  }
  page.header_row(third);
  page.header_row(fourth);
}

std::vector<html_cell> body_row(const kur& k, const zbroj_pdv_kur& z,
                                ledger::imena_registara& imena) {
  std::vector<html_cell> cells;
  cells.push_back(
      html_cell(broj_u_knjizi(k.brojkur, k.vrstakur)).aligned(cell_align::center).on("#FFFFFF"));
  cells.emplace_back(k.brojufa);
  cells.emplace_back(app::datum_ispisa(k.datumufa));
  cells.emplace_back(app::datum_ispisa(k.datumkur));
  cells.emplace_back(imena.komitent(k.skom));
  cells.emplace_back(imena.oib(k.skom));
  const figures f = figures_of(z);
  for (size_t i = 0; i < amount_columns; ++i) {
    if (index_column(i)) {
      const auto index = indeks_pdv(z.skupine[(i - 6) / 4]);
      cells.push_back(html_cell::amount(index ? app::zarez3(*index) : std::string()));
    } else {
      // figures_of fills every place that index_column rejects, so there is a value to read here.
      cells.push_back(html_cell::amount(app::zarez00(*f[i])));
    }
  }
  cells.emplace_back(napomene(k));
  return cells;
}

}  // namespace

result<std::string> ispis_knjige(app::workspace& ws, const izbor_ispisa& iz) {
  app::breadcrumb mrvica(ws, "KUR.ispis.start.");
  auto page = zapocni_ispis(ws, ime_knjige_kur, "knjiga ulaznih računa", iz.korcrte);
  if (!page) return page.error();
  mrvica("KUR.ispis.1.");
  auto chosen = odaberi_racune(ws, iz, {.po_datumu_knjizenja = true});
  if (!chosen) return chosen.error();
  mrvica("KUR.ispis.2.");
  glava_knjige(*page, ws, "knjiga ulaznih računa");
  opis_izbora(*page, iz, {.stanje = stanje_izbora(iz)});
  page->open_table();
  heading_rows(*page);
  mrvica("KUR.ispis.3.");
  ledger::imena_registara imena(ws);
  std::array<decimal, amount_columns> totals{};
  for (const kur& k : chosen->racuni) {
    const zbroj_pdv_kur z = zbrojipdvkur(k);
    page->row(body_row(k, z, imena));
    const figures f = figures_of(z);
    for (size_t i = 0; i < amount_columns; ++i)
      if (f[i]) totals[i] += *f[i];
  }
  mrvica("KUR.ispis.4.");
  // Six text columns, 18 amounts and one notes cell again make 25.
  std::vector<html_cell> last{html_cell().span(6)};
  for (size_t i = 0; i < amount_columns; ++i)
    last.push_back(html_cell::amount(index_column(i) ? std::string() : app::zarez(totals[i])));
  last.emplace_back();
  page->total_row(last);
  page->close_table();
  mrvica.ostavi("KUR.ispis.end.");
  return zavrsi_ispis(ws, *page, ime_knjige_kur);
}

}  // namespace invoices
