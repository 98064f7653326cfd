/*
 * Prints two lists from the contract register as HTML tables: purchase orders with their goods
 * receipts, and contracts with invoiced and paid amounts. Each list takes its record numbers in
 * the order set by `korredtem`, computes the sums once for all records, then reads record by
 * record, writing a row and adding to the totals. The page name goes into the workspace settings
 * only once the page is finished.
 */
#include "invoices/contracts/popis_ugovora.h"

#include <vector>

#include "app/texts.h"
#include "invoices/contracts/registar_ugovora.h"
#include "invoices/contracts/zbrojevi_ugovora.h"
#include "platform/dbf/table.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

std::string tekst(std::string_view s) { return platform::trimmed(s, platform::field_padding); }

html_cell iznos(const decimal& d) { return html_cell::amount(app::zarez(d)); }
// An amount whose cell stays empty when it is zero.
html_cell iznos_ili_prazno(const decimal& d) { return d.is_zero() ? html_cell("") : iznos(d); }

// `naslov` is the page title and `redak` the third heading under the firm's two names; they may
// differ, as with "primke" and "narudžbenice".
struct stranica {
  const char* naslov;
  const char* redak;
};

// Begins the page and writes its headings. The open page passes to the caller, who must add the
// table and call `finish`.
result<platform::html_page> zapocni(const app::workspace& ws, std::string_view ime,
                                    const stranica& s) {
  const int korcrte = static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2));
  auto begun =
      platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), std::string(ime)),
                                 s.naslov, platform::table_rules_of(korcrte));
  if (!begun) return begun.error();
  begun->heading(ws.settings.korime1, 3);
  begun->heading(tekst(ws.settings.korime2), 2);
  begun->heading(s.redak, 3);
  return begun;
}

// The goods receipts of each order, in the receipts' order `korredtem`.
struct primka {
  platform::date datum;
  std::string broj;
  decimal iznos;
};

// Reads all receipts in one pass as pairs of order code and receipt, already sorted. When `temm`
// cannot be had the result is an empty list, not an error, so the orders still print.
result<std::vector<std::pair<std::string, primka>>> primke(const app::workspace& ws) {
  std::vector<std::pair<std::string, primka>> out;
  auto t = ws.tables.get("temm");
  if (!t) return out;
  const dbf::layout& l = t->fields();
  // A negative index means the column is absent. Without `codedok` or `codeugo` no receipt is
  // taken; the other columns just leave their default value.
  const int dok = l.find("codedok"), veza = l.find("codeugo"), dan = l.find("datumtem"),
            broj = l.find("brojufa"), izn = l.find("iznos"), bt = l.find("brojtem");
  struct red {
    std::string kod;
    primka p;
    int64_t brojtem = 0;
  };
  std::vector<red> rows;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted() || dok < 0 || veza < 0) return true;
    // Trimmed first, since padding after the code would hide the "pr" ending.
    if (!tekst(r.raw_text(dok)).ends_with("pr")) return true;
    red x;
    x.kod = tekst(r.raw_text(veza));
    if (dan >= 0) x.p.datum = r.day(dan);
    if (broj >= 0) x.p.broj = tekst(r.text(broj));
    if (izn >= 0) x.p.iznos = r.number(izn);
    if (bt >= 0) x.brojtem = r.whole(bt);
    rows.push_back(std::move(x));
    return true;
  });
  if (!st.ok()) return st;
  const int64_t order = ws.settings.korredtem.truncated(0).to_int64().value_or(1);
  // Unknown values of the setting compare everything as equal, and the stable sort then keeps the
  // order of the scan. Ties are kept the same way: two receipts of one day under 3 or 4 stay as
  // they were read.
  auto by = [order](const red& a, const red& b) {
    switch (order) {
      case 1:
        return a.brojtem < b.brojtem;
      case 2:
        return a.brojtem > b.brojtem;
      case 3:
        return a.p.datum < b.p.datum;
      case 4:
        return b.p.datum < a.p.datum;
      default:
        return false;
    }
  };
  std::stable_sort(rows.begin(), rows.end(), by);
  for (red& r : rows) out.emplace_back(std::move(r.kod), std::move(r.p));
  return out;
}

// Fills the cell directly and flags it as markup so that the tags are not printed as text; with
// only digits inside, nothing needs escaping.
html_cell sitno(int n) {
  html_cell c;
  c.text = "<P CLASS=\"sitnaslova\">" + std::to_string(n) + "</P>";
  c.markup = true;
  return c;
}

int64_t poredak(const app::workspace& ws) {
  return ws.settings.korredtem.truncated(0).to_int64().value_or(1);
}

}  // namespace

result<std::string> popis_narudzbi(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KTEMNAR.ispisnar.");
  auto rows = redovi_registra(ws, vrsta_ugovora::narudzbenica, poredak(ws));
  if (!rows) return rows.error();
  auto sums = zbrojevi_ugovora::izracunaj(ws);
  if (!sums) return sums.error();
  auto receipts = primke(ws);
  if (!receipts) return receipts.error();
  auto begun = zapocni(ws, ime_popisa_narudzbi, {"primke", "narudžbenice"});
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.open_table();
  page.header_row(
      {"broj", "datum", "opis", "dobavljač", "napomena", "naručeno", "ostvareno", "razlika"});
  decimal narucno, ostvareno, razlika;
  for (uint32_t recno : *rows) {
    auto z = procitaj_ugovor(ws, recno);
    if (!z) return z.error();
    const decimal placeno = sums->priznos(z->codeugo);
    // The difference comes from `stanje`, which also takes the settings, so its total is summed
    // row by row rather than derived from the other two totals.
    const decimal ostaje = sums->stanje(z->codeugo, z->iznos, ws.settings);
    narucno += z->iznos;
    ostvareno += placeno;
    razlika += ostaje;
    page.row({html_cell(tekst(z->brojufa)).aligned(cell_align::center),
              html_cell(z->datumtem.to_string()), html_cell(z->imetem),
              html_cell(tekst(z->komitent)), html_cell(z->napomena), iznos_ili_prazno(z->iznos),
              iznos_ili_prazno(placeno).strong(), iznos_ili_prazno(ostaje)});
    // An order without payments shows no receipts.
    if (placeno.is_zero() || z->codeugo.empty()) continue;
    // The whole sorted list is walked for each order, which keeps the receipts' order within it.
    // The empty-code test above matters here: receipts without an order code are in the list too
    // and would match an order whose code is empty.
    for (const auto& [kod, p] : *receipts) {
      if (kod != z->codeugo) continue;
      // A span of 6 puts the receipt's amount in column 7, under "ostvareno". It is shown only;
      // the total of that column adds the payments.
      page.row(
          {html_cell(p.datum.to_string() + " (" + p.broj + ")").span(6).aligned(cell_align::right),
           iznos(p.iznos).slanted(), html_cell("")});
    }
  }
  // Totals use `iznos`, so a zero total is printed where a zero in the amount cells above is left
  // blank.
  page.total_row({"", "", "", "", "", iznos(narucno).strong(), iznos(ostvareno).strong(),
                  iznos(razlika).strong()});
  page.close_table();
  if (auto st = page.finish(); !st.ok()) return st;
  ws.settings.korexcel = std::string(ime_popisa_narudzbi);
  return page.path();
}

result<std::string> popis_ugovora(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KTEMUGO.pisi.");
  auto rows = redovi_registra(ws, vrsta_ugovora::ugovor, poredak(ws));
  if (!rows) return rows.error();
  auto sums = zbrojevi_ugovora::izracunaj(ws);
  if (!sums) return sums.error();
  auto begun = zapocni(ws, ime_popisa_ugovora, {"popis ugovora", "popis ugovora"});
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.open_table();
  page.header_row({"broj", "datum", "opis", "dobavljač", "istek", "napomena", "ugovoreno",
                   "fakturirano", "razlika (8-7)", "naplaćeno", "razlika (11-7)"});
  // A second header row numbers the 11 columns, which headings such as "razlika (8-7)" refer to;
  // moving a column means changing those headings.
  std::vector<html_cell> numbers;
  for (int i = 1; i <= 11; ++i) numbers.push_back(sitno(i));
  page.header_row(numbers);
  decimal ugovoreno, fakturirano, naplaceno;
  for (uint32_t recno : *rows) {
    auto z = procitaj_ugovor(ws, recno);
    if (!z) return z.error();
    // Differences are signed, with the contracted amount subtracted: 1000 contracted and 400
    // invoiced gives -600. They are printed even when zero, unlike the amounts.
    const decimal fakt = sums->fakturirano(z->codeugo, ws.settings);
    const decimal plac = sums->priznos(z->codeugo);
    ugovoreno += z->iznos;
    fakturirano += fakt;
    naplaceno += plac;
    page.row({html_cell(tekst(z->brojufa)).aligned(cell_align::center),
              html_cell(z->datumtem.to_string()), html_cell(z->imetem),
              html_cell(z->skom + " " + tekst(z->komitent)), html_cell(z->istek),
              html_cell(z->napomena), iznos_ili_prazno(z->iznos), iznos_ili_prazno(fakt).strong(),
              iznos(fakt - z->iznos).slanted(), iznos_ili_prazno(plac).strong(),
              iznos(plac - z->iznos).slanted()});
  }
  // The span of 6 covers the text columns, leaving five cells for columns 7 to 11. The differences
  // can be taken from the totals because each row's is a plain subtraction.
  page.total_row({html_cell("").span(6), iznos(ugovoreno).strong(), iznos(fakturirano).strong(),
                  iznos(fakturirano - ugovoreno).strong(), iznos(naplaceno).strong(),
                  iznos(naplaceno - ugovoreno).strong()});
  page.close_table();
  if (auto st = page.finish(); !st.ok()) return st;
  ws.settings.korexcel = std::string(ime_popisa_ugovora);
  return page.path();
}

}  // namespace invoices
