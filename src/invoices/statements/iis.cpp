/*
 * Builds the list of customers for statements and reminders in two stages. One pass over the raw
 * postings finds the partners with a posting on a customer account, and the open-items engine then
 * supplies the balances. Partners missing from the register are dropped, the rest are sorted, and
 * the rows that reach the minimum are ticked. The cut-off date in the settings is filled first,
 * because both stages use it.
 */
#include "invoices/statements/iis.h"

#include <algorithm>
#include <unordered_map>

#include "app/workspace.h"
#include "data/account_sums.h"
#include "data/placa_racun.h"
#include "data/posting_pass.h"
#include "invoices/statements/salda_izvoda.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/string_hash.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The partners of the register by code, trailing blanks removed, in the
// register's code page, with their names.
result<std::unordered_map<std::string, std::string, platform::string_hash, std::equal_to<>>>
partner_names(const app::workspace& ws) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const int code = (*kom)->fields().find("skom"), name = (*kom)->fields().find("komitent");
  std::unordered_map<std::string, std::string, platform::string_hash, std::equal_to<>> out;
  // A register without the code field yields an empty map, which later leaves the list without
  // rows.
  if (code < 0) return out;
  auto st = platform::dbf::for_each_live(**kom, [&](const dbf::record_view& r) {
    // `try_emplace` keeps the first name when a code occurs twice among the live partners.
    out.try_emplace(r.text(code),
                    name < 0 ? std::string()
                             : std::string(platform::trim(r.text(name), platform::field_padding)));
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<iis_kupaca> iis_za_kupce(app::workspace& ws) {
  if (ws.settings.kordatdo.empty()) ws.settings.kordatdo = *platform::date::from_ymd(9999, 12, 31);
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  auto names = partner_names(ws);
  if (!names) return names.error();
  const dbf::layout& l = (*promet)->fields();
  const int skom = l.find("skom"), racun = l.find("racun"), datum = l.find("datum");
  auto amounts = data::posting_amounts::of(l);
  if (skom < 0 || racun < 0 || datum < 0 || !amounts)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje salda kupaca zbrajaju.", "promet");
  // By the partner code as stored: each partner with a posting on a
  // customer account (sum 0), with the postings up to the date.
  const int o_skom = l[skom].offset, w_skom = l[skom].width;
  // Offsets and widths are worked out once, since the callback gets the bare record bytes and
  // reads the fields by position.
  const int o_racun = l[racun].offset, w_racun = l[racun].width;
  const int o_datum = l[datum].offset, w_datum = l[datum].width;
  // The cut-off as year, month and day digits, so that plain text comparison with the stored field
  // follows the calendar: "20240315" is greater than "20231231".
  const std::string last_day = ws.settings.kordatdo.dtos();
  data::posting_pass<1> pass(*amounts, w_skom);
  auto merged =
      pass.run(**promet, data::damaged_balance, [&](auto& w, const char* rec, uint32_t recno) {
        if (data::blank_field(rec + o_skom, w_skom)) return true;
        if (!data::naplacuje_izlazni(std::string_view(rec + o_racun, static_cast<size_t>(w_racun)),
                                     ws.settings.korracpretporez))
          return true;
        // The entry is made before the date test on purpose of the row rule: a partner whose
        // postings all fall after the cut-off still gets a row.
        const uint32_t e = w.entry(rec + o_skom);
        // Blank dates sort first, as a posting without a date counts.
        if (std::string_view(rec + o_datum, static_cast<size_t>(w_datum)) > last_day) return true;
        const data::posting_amount* a = w.amount(rec, recno);
        // Returning false ends the pass on an unreadable amount, whereas the `true` of the tests
        // above merely skips the record.
        if (!a) return false;
        w.add(e, 0, *a);
        return true;
      });
  if (!merged) return merged.error();
  // The amounts are the letters' own: the open items of the one engine.
  auto salda = salda_izvoda(ws, strana_izvoda::kupci, ws.settings.kordatdo);
  if (!salda) return salda.error();

  iis_kupaca out;
  // The pass decides who gets a row, the engine what the row shows.
  for (const auto& m : *merged) {
    const std::string code = l.page().to_utf8(m.code);
    auto name = names->find(code);
    if (name == names->end()) continue;
    iis_redak row;
    row.ime = code + " " + name->second;
    row.skom = code;
    row.vrijednost = platform::code_number(code);
    // The engine's balances are looked up by the code without surrounding blanks. A partner it has
    // no balance for keeps the zero the row began with.
    if (auto saldo = salda->find(std::string(platform::trim(code))); saldo != salda->end())
      row.iznos = saldo->second;
    out.redovi.push_back(std::move(row));
  }
  std::sort(out.redovi.begin(), out.redovi.end(), [](const iis_redak& a, const iis_redak& b) {
    // Different codes can share a value, as "012" and "12" do; comparing the text next puts "012"
    // first and makes the order the same on each run.
    return a.vrijednost != b.vrijednost ? a.vrijednost < b.vrijednost : a.skom < b.skom;
  });
  bool first = true;
  for (size_t i = 0; i < out.redovi.size(); ++i) {
    iis_redak& row = out.redovi[i];
    // The minimum itself is enough: with 100, a balance of 100.00 is ticked and 99.99 is not. With
    // a minimum of 0, settled customers are ticked too.
    row.dali = row.iznos >= ws.settings.koropominiz;
    if (row.dali && first) {
      out.tekuci = i;
      first = false;
    }
  }
  return out;
}

}  // namespace invoices
