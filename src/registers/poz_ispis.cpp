/*
 * Builds the printed list of budget positions with plans set against realised amounts, takes its
 * starting options from the settings and the period, and searches the positions. The list needs
 * the sums of the postings first: `ispis` collects them in one pass, then walks the positions in
 * the register's order and looks each code up in those sums. `side` turns a plan and a realised
 * amount into cells for the rows and the totals alike, so both follow the same columns.
 */
#include "registers/poz_ispis.h"

#include "app/texts.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/list_page.h"
#include "registers/poz.h"
#include "registers/search.h"

namespace registers::poz {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

// Planned, realised, their difference and the share, for one side.
void side(std::vector<html_cell>& cells, const decimal& planned, const decimal& realised,
          bool bold) {
  // Gives three amounts and the share, the four columns that each spanned heading covers; another
  // cell here needs another column in the header rows of `ispis`.
  for (const decimal& d : {planned, realised, planned - realised}) {
    html_cell c = html_cell::amount(app::zarez(d));
    if (bold) c.strong();
    cells.push_back(std::move(c));
  }
  html_cell share(postotak(realised, planned));
  share.aligned(cell_align::center);
  if (bold) share.strong();
  cells.push_back(std::move(share));
}

}  // namespace

ispis_opcije opcije_ispisa(const app::workspace& ws) {
  ispis_opcije o;
  o.korcrte = platform::small_whole(ws.settings.korcrte, 2);
  o.korispklasepoz = platform::small_whole(ws.settings.korispklasepoz, 11);
  // The print starts from the end of the report period, which `pripremi_poz` moves to the last
  // posting that carries a position.
  o.datdo = ws.period.datdo;
  return o;
}

// The zero plan must be tested before the division. Multiplying by 100 first keeps the decimals of
// the percentage: 50 realised of 200 planned is 5000 / 200 = 25, and 1 of 3 is 33.33. A division
// that fails also shows "-".
std::string postotak(const decimal& r, const decimal& p) {
  if (p.is_zero()) return "-";
  if (r == p) return "100%";
  auto share = decimal::divide(r * decimal(100), p, 2);
  return share ? app::zarez(*share) : "-";
}

result<std::string> ispis(app::workspace& ws, const ispis_opcije& o) {
  app::breadcrumb mrvica(ws, "POZ.ispis.");
  auto poz = ws.tables.require("poz");
  if (!poz) return poz.error();
  // Summed before the page is begun, so postings that cannot be read end the print with no page
  // started.
  auto sums = salda_svih_pozicija(ws, o.datdo);
  if (!sums) return sums.error();
  const int f = (*poz)->fields().find("pozicija"), name = (*poz)->fields().find("imepoz"),
            plan_e = (*poz)->fields().find("planirano"),
            plan_r = (*poz)->fields().find("planiranop");
  if (f < 0 || name < 0 || plan_e < 0 || plan_r < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablica poz nema polja šifre, naziva i planova.", "poz");

  auto begun = registers::begin_list(ws, ime_ispisa, "pozicije", o.korcrte);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  registers::heading_element(page, 3, ws.settings.korime1);
  registers::heading_element(page, 3, ws.settings.korime2);
  registers::heading_element(
      page, 2,
      "stanja po pozicijama" +
          (o.datdo.empty() ? std::string() : " na dan " + o.datdo.to_string()));
  const bool one_class = o.korispklasepoz >= 1 && o.korispklasepoz <= 10;
  // Classes are one higher than their digit: 1 gives '0' and 4 gives '3'. The value means
  // something only while `one_class` holds.
  const char digit = static_cast<char>('0' + (o.korispklasepoz - 1));
  if (one_class) registers::heading_element(page, 3, std::string("KLASA ") + digit);
  page.open_table();
  page.header_row({html_cell("Po.").rows(2), html_cell("pozicija").rows(2),
                   html_cell("naziv").rows(2), html_cell("P R I H O D I").span(4),
                   html_cell("R A S H O D I").span(4)});
  page.header_row(
      {"planirano", "ostvareno", "razlika", "%", "planirano", "ostvareno", "razlika", "%"});

  decimal planned_r, realised_r, planned_e, realised_e;
  int ordinal = 0;
  dbf::view v(*poz);
  (void)v.set_order(poredak(ws));
  auto st = v.for_each([&](const dbf::record_view& r) {
    std::string_view code = platform::trim(r.raw(f), platform::field_padding);
    // With class 4 the code "3100" passes, while "4100" and an empty code are skipped. Class 11
    // lets every position through, those without a code included; any other value skips all rows
    // and leaves a page with zero totals. Returning true only moves on to the next record, and a
    // skipped one takes no ordinal.
    if (one_class ? (code.empty() || code.front() != digit) : o.korispklasepoz != 11) return true;
    promet_pozicije p = sums->of(r.text(f));
    std::vector<html_cell> cells = {
        html_cell(std::to_string(++ordinal)).aligned(cell_align::center), html_cell(r.text(f)),
        html_cell(r.text(name))};
    // Revenues come before expenses, in the order of the spanned headings; the totals row keeps
    // the same order.
    side(cells, r.number(plan_r), p.prihodi, false);
    side(cells, r.number(plan_e), p.rashodi, false);
    page.row(cells);
    planned_r += r.number(plan_r);
    realised_r += p.prihodi;
    planned_e += r.number(plan_e);
    realised_e += p.rashodi;
    return true;
  });
  if (!st.ok()) return st;
  // Three empty cells stand under the ordinal, code and name. The share is worked out from the
  // summed amounts, not averaged over the rows: plans of 100 and 300 with 100 realised on each
  // give 200 × 100 / 400 = 50.
  std::vector<html_cell> totals = {html_cell(""), html_cell(""), html_cell("")};
  side(totals, planned_r, realised_r, true);
  side(totals, planned_e, realised_e, true);
  page.total_row(totals);
  return registers::finish_list(ws, page, ime_ispisa);
}

result<std::vector<registers::search_hit>> trazi1(const app::workspace& ws, std::string& trazi01,
                                                  std::string& trazi02) {
  app::breadcrumb mrvica(ws, "POZ.trazi1.");
  // The order is fixed to "pozicija" here, so the hits come by code even when the settings ask for
  // the list by name.
  return registers::search_register(ws, "poz", "pozicija", "imepoz", "pozicija", trazi01, trazi02);
}

}  // namespace registers::poz
