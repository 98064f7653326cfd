/*
 * Sums a voucher per account and sets those sums beside the sums of the whole posting table.
 * `racuni_temeljnice` does the reckoning; `arsaldo` turns its rows into fixed-width list lines and
 * `ispis_analitike` into an HTML table, so list and print rest on the same calculation. Nothing is
 * kept between calls: each one reads the voucher and scans the table again.
 */
#include "ledger/analitika.h"

#include <algorithm>
#include <map>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/columns.h"
#include "ledger/imena_registara.h"
#include "ledger/promet.h"
#include "ledger/report_page.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

result<std::vector<racun_temeljnice>> racuni_temeljnice(const app::workspace& ws,
                                                        const std::string& codedok) {
  std::vector<racun_temeljnice> out;
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  if (lines->empty()) return out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const auto& page = l.page();
  // Keyed by the stored bytes: the accounts sort as the table's order on
  // them does, and the pass compares without converting a text.
  std::map<std::string, racun_temeljnice, std::less<>> by_account;
  for (const auto& p : *lines) {
    auto bytes = page.from_utf8(p.racun);
    if (!bytes) continue;
    // The first line on an account creates its entry and later lines add to it: debits of 100 and
    // 50 on one account give one row with 150.
    racun_temeljnice& r = by_account[*bytes];
    r.racun = p.racun;
    r.duguje += p.duguje;
    r.potrazuje += p.potrazuje;
  }
  const int racun = l.find("racun"), duguje = l.find("duguje"), potrazuje = l.find("potrazuje");
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    // `std::less<>` in the map's type lets `find` take the raw bytes without first building a
    // `std::string` key.
    auto it = by_account.find(r.raw_text(racun));
    if (it == by_account.end()) return true;
    it->second.ukupno_duguje += r.number(duguje);
    it->second.ukupno_potrazuje += r.number(potrazuje);
    return true;
  });
  if (!st.ok()) return st;
  out.reserve(by_account.size());
  for (auto& [bytes, r] : by_account) out.push_back(std::move(r));
  return out;
}

std::vector<app::pick_row> arsaldo(const std::vector<racun_temeljnice>& racuni) {
  std::vector<app::pick_row> out;
  for (const auto& r : racuni) {
    std::string shown = r.racun;
    // The account field holds 10 characters; a Croatian letter is one.
    const size_t chars = platform::char_count(r.racun);
    // An account of 4 characters gets 6 blanks. One of 10 or more gets none, and the test also
    // keeps the unsigned subtraction from wrapping round.
    if (chars < 10) shown += std::string(10 - chars, ' ');
    shown += ledger::amount12(r.duguje) + ledger::amount12(r.potrazuje) +
             ledger::amount12(r.saldo()) + ledger::amount12(r.ukupno_duguje) +
             ledger::amount12(r.ukupno_potrazuje) + ledger::amount12(r.ukupno_saldo());
    out.push_back({shown, r.racun});
  }
  return out;
}

result<std::vector<app::pick_row>> zbroj_po_racunima(const app::workspace& ws,
                                                     const std::string& codedok) {
  (void)app::log_action(ws, "TEMELJNICA.zbroj po računima");
  auto racuni = racuni_temeljnice(ws, codedok);
  if (!racuni) return racuni.error();
  return arsaldo(*racuni);
}

result<std::string> ispis_analitike(app::workspace& ws, const std::string& codedok,
                                    const std::string& imedok, const std::string& imetem) {
  app::breadcrumb mrvica(ws, "PROMET.analitika.1.");
  auto racuni = racuni_temeljnice(ws, codedok);
  if (!racuni) return racuni.error();
  mrvica("PROMET.analitika.2.");
  auto page = ledger::begin_report(ws, ime_ispisa_analitike, "analitički nalog");
  if (!page) return page.error();
  mrvica("PROMET.analitika.3.");
  page->heading(imedok, 4);
  page->open_table();
  // The grid has 9 columns: number 1, account 2 (code and name), voucher 3, total 3. The first two
  // cells reach down two rows, so the second header row fills just the last six.
  page->header_row({html_cell("r/b").rows(2), html_cell("račun").rows(2).span(2),
                    html_cell(imetem).span(3), html_cell("ukupno").span(3)});
  page->header_row({"duguje", "potražuje", "saldo", "duguje", "potražuje", "saldo"});
  imena_registara imena(ws);
  decimal t[6];
  int n = 0;
  for (const auto& r : *racuni) {
    const decimal v[6] = {r.duguje,        r.potrazuje,        r.saldo(),
                          r.ukupno_duguje, r.ukupno_potrazuje, r.ukupno_saldo()};
    std::vector<html_cell> cells = {
        html_cell(std::to_string(++n)).aligned(platform::cell_align::center), html_cell(r.racun),
        html_cell(imena.racun(r.racun))};
    for (int i = 0; i < 6; ++i) {
      // The last three sums cover all postings of the accounts listed here, not of the whole
      // ledger.
      t[i] += v[i];
      cells.push_back(html_cell::amount(app::zarez(v[i])));
    }
    page->row(cells);
  }
  // One empty cell spans number, code and name, which puts the six sums under their own columns.
  std::vector<html_cell> totals = {html_cell("").span(3)};
  for (const auto& v : t) totals.push_back(html_cell::amount(app::zarez(v)));
  page->total_row(totals);
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  // Set after `finish` has succeeded, so a failed print leaves the setting as it was.
  ws.settings.korexcel = ime_ispisa_analitike;
  return page->path();
}

}  // namespace ledger
