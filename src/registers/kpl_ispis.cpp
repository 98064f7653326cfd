/*
 * Prints the chart of accounts as an HTML list and searches it. For the list, the postings are
 * first summed by account, if turnover is wanted; one walk of the chart then looks up each
 * account's sums, writes its row and adds to the totals. The page is handed over by `finish_list`
 * at the very end, and an error on the way returns without reaching it. The search leaves the work
 * to the common register search and only reshapes its hits.
 */
#include "registers/kpl_ispis.h"

#include "app/texts.h"
#include "app/workspace.h"
#include "data/account_sums.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "registers/list_page.h"
#include "registers/search.h"

namespace registers::kpl {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

html_cell centred(std::string text) {
  return html_cell::amount(std::move(text)).aligned(platform::cell_align::center);
}

}  // namespace

ispis_opcije opcije_ispisa(const app::workspace& ws) {
  ispis_opcije o;
  o.korcrte = platform::small_whole(ws.settings.korcrte, 0);
  // A class of 0 lies outside 1 to 10, so `ispis` then prints every class.
  o.korispklase = platform::small_whole(ws.settings.korispklase, 0);
  o.korkplpromet = ws.settings.korkplpromet;
  o.datod = ws.period.datod;
  o.datdo = ws.period.datdo;
  o.salda = !salda_iskljucena(ws);
  return o;
}

result<std::string> ispis(app::workspace& ws, const ispis_opcije& o) {
  app::breadcrumb mrvica(ws, "KPL.ispis.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  data::sums_by_account sums;
  if (o.korkplpromet) {
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    // Each account gets two sets of sums: `all` decides below whether it is printed, `period`
    // fills its columns. Summing before the page is begun means that a failure here leaves no page
    // half made.
    if (auto st = data::sum_postings_by_account(**promet, data::date_range{o.datod, o.datdo}, sums,
                                                ws.pass_threads);
        !st.ok())
      return st;
  }
  auto begun = registers::begin_list(ws, ime_ispisa, "verudidiv", o.korcrte);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;

  const bool one_class = o.korispklase >= 1 && o.korispklase <= 10;
  // The option is one higher than the class: 1 gives '0' and 10 gives '9'. For other values the
  // character is meaningless, so each use of it stands behind `one_class`.
  const char digit = static_cast<char>('0' + (o.korispklase - 1));
  registers::heading_element(page, 3, ws.settings.korime1);
  registers::heading_element(page, 3, ws.settings.korime2a + " " + ws.settings.korime2b);
  registers::heading_element(page, 2, "računski plan");
  if (o.korkplpromet)
    registers::heading_element(page, 3,
                               "promet od " + o.datod.to_string() + " do " + o.datdo.to_string());
  if (one_class) registers::heading_element(page, 3, std::string("KLASA ") + digit);
  if (o.korkplpromet && !o.salda)
    registers::heading_element(page, 3, "salda računa nisu izračunata, pa su ispisani svi računi");
  page.open_table();
  std::vector<html_cell> head = {"Po.", "račun", "naziv"};
  if (o.korkplpromet)
    for (const char* h : {"duguje", "potražuje", "saldo", "stavki"}) head.emplace_back(h);
  page.header_row(head);

  int f = (*kpl)->fields().find("racun"), name = (*kpl)->fields().find("imerac");
  if (f < 0 || name < 0)
    return status(platform::error_kind::invalid_input, "Tablica kpl nema polja računa i naziva.",
                  (*kpl)->path());
  // The result of setting the order is dropped: without it the rows come in record order, and the
  // totals stay the same.
  dbf::view v(*kpl);
  (void)v.set_order("racun");
  int ordinal = 0;
  decimal total_debit, total_credit;
  int64_t total_count = 0;
  auto st = v.for_each([&](const dbf::record_view& r) {
    std::string_view number = platform::trim(r.raw(f), platform::field_padding);
    // An account without a number belongs to no class and appears only in the full list. The empty
    // test must come first, because `front()` on an empty view is undefined.
    if (one_class && (number.empty() || number.front() != digit)) return true;
    std::vector<html_cell> cells;
    if (o.korkplpromet) {
      // Only trailing padding is removed from the key, so a leading blank counts here, unlike in
      // the class test above.
      auto it = sums.by_account.find(platform::trim_right(r.raw(f), platform::field_padding));
      // Stands in for an account without postings, so that the code below needs no second path. It
      // must outlive `s`, which may refer to it.
      const data::account_sums none;
      const data::account_sums& s = it == sums.by_account.end() ? none : it->second;
      // The overall balance decides, not that of the period: an account carrying 50 from before
      // the period is printed with zero turnover, while one whose debits and credits cancel out
      // overall is left out. Returning before `ordinal` is raised keeps the numbering without gaps
      // and the skipped account out of the totals.
      if (o.salda && sums.balance(s.all).is_zero()) return true;
      decimal d = sums.debit(s.period), p = sums.credit(s.period);
      cells = {centred(std::to_string(++ordinal)),
               html_cell(r.text(f)),
               html_cell(r.text(name)),
               html_cell::amount(app::zarez(d)),
               html_cell::amount(app::zarez(p)),
               html_cell::amount(app::zarez(d - p)),
               centred(std::to_string(s.period.count))};
      total_debit += d;
      total_credit += p;
      total_count += s.period.count;
    } else {
      cells = {centred(std::to_string(++ordinal)), html_cell(r.text(f)), html_cell(r.text(name))};
    }
    page.row(cells);
    return true;
  });
  if (!st.ok()) return st;
  // The empty cell spans ordinal, number and name, so the sums fall under their own columns.
  // Without turnover it is the whole row.
  std::vector<html_cell> totals = {html_cell("").span(3)};
  if (o.korkplpromet) {
    totals.push_back(html_cell::amount(app::zarez(total_debit)).strong());
    totals.push_back(html_cell::amount(app::zarez(total_credit)).strong());
    // Taken from the two totals, which cover the printed rows only: 500 debit and 300 credit give
    // 200.
    totals.push_back(html_cell::amount(app::zarez(total_debit - total_credit)).strong());
    totals.push_back(centred(std::to_string(total_count)).strong());
  }
  page.total_row(totals);
  return registers::finish_list(ws, page, ime_ispisa);
}

result<std::vector<pogodak>> trazi1(const app::workspace& ws, std::string& trazi01,
                                    std::string& trazi02) {
  app::breadcrumb mrvica(ws, "KPL.trazi1.");
  auto hits = registers::search_register(ws, "kpl", "racun", "imerac", "racun", trazi01, trazi02);
  if (!hits) return hits.error();
  std::vector<pogodak> out;
  // The code of the hit becomes the account number. The strings are moved because `hits` is not
  // used again.
  for (auto& h : *hits) out.push_back({std::move(h.tekst), std::move(h.sifra)});
  return out;
}

}  // namespace registers::kpl
