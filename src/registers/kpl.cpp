/*
 * Answers questions about ledger accounts from two tables: the chart gives an account's record and
 * name, the postings give balances, counts and record lists. The functions for one account pass
 * its number to shared lookup helpers, while `saldo_svih` lets one summing pass group the postings
 * and then turns the groups into a map for `salda::of`. Nothing is kept here between calls, so a
 * `salda` stays as it was filled until the caller asks for a new one.
 */
#include "registers/kpl.h"

#include "data/account_sums.h"
#include "data/code_match.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Visits the non-deleted postings whose account equals `racun` exactly.
status each_posting_on(dbf::table& promet, std::string_view racun,
                       const std::function<void(const dbf::record_view&)>& visit) {
  return data::each_holding(promet, "racun", racun, visit);
}

}  // namespace

result<uint32_t> zapis_racuna(const app::workspace& ws, std::string_view racun) {
  return detail::live_record(ws, detail::racuni, racun);
}

status log_kpl(const app::workspace& ws, std::string_view action, std::string_view racun,
               std::string_view imerac) {
  return detail::log_line(ws, action, racun, imerac);
}

std::string kojiracun(const app::workspace& ws, std::string_view racun) {
  return detail::live_name(ws, detail::racuni, racun, " ");
}

result<decimal> saldo(const app::workspace& ws, std::string_view racun) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  // Tested after the table is required, so closed postings are an error even for an empty number.
  if (platform::trim_right(racun, platform::field_padding).empty()) return decimal(0);
  const dbf::layout& l = (*promet)->fields();
  int debit = l.find("duguje"), credit = l.find("potrazuje");
  if (debit < 0 || credit < 0)
    return status(platform::error_kind::invalid_input, "Tablica promet nema polja iznosa.",
                  (*promet)->path());
  decimal sum;
  // Debit 100 and credit 30 on one posting, then credit 50 on another, give 70 and then 20. A pass
  // that fails returns its error, never the part summed so far.
  auto st = each_posting_on(**promet, racun, [&](const dbf::record_view& r) {
    sum += r.number(debit) - r.number(credit);
  });
  if (!st.ok()) return st;
  return sum;
}

result<int64_t> kolikostavki(const app::workspace& ws, std::string_view racun) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  int64_t n = 0;
  auto st = each_posting_on(**promet, racun, [&](const dbf::record_view&) { ++n; });
  if (!st.ok()) return st;
  return n;
}

promet_racuna salda::of(std::string_view racun) const {
  // Keys carry no trailing blanks, so "1200  " must be trimmed to find "1200". `find` adds no
  // entry for an unknown account.
  auto it = racuni.find(platform::trim_right(racun, platform::field_padding));
  return it == racuni.end() ? promet_racuna{} : it->second;
}

result<salda> saldo_svih(const app::workspace& ws) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  data::sums_by_account sums;
  if (auto st = data::sum_postings_by_account(**promet, std::nullopt, sums, ws.pass_threads);
      !st.ok())
    return st;
  salda out;
  const auto& page = (*promet)->fields().page();
  out.racuni.reserve(sums.by_account.size());
  for (const auto& [key, s] : sums.by_account) {
    // The sums are keyed in the table's code page, the result in UTF-8. Adding instead of
    // assigning keeps both amounts should two keys convert to the same text.
    promet_racuna& r = out.racuni[page.to_utf8(key)];
    decimal b = sums.balance(s.all);
    r.saldo += b;
    r.stavki += s.all.count;
    // Accounts at 150 and -40 make the ledger balance 110.
    out.ukupno += b;
  }
  return out;
}

bool salda_iskljucena(const app::workspace&) { return false; }

result<std::vector<uint32_t>> stavke_racuna(const app::workspace& ws, std::string_view racun) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  return data::records_holding(**promet, "racun", racun);
}

result<std::vector<uint32_t>> kandidati_racuna(const app::workspace& ws, std::string_view racun) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  return data::records_named(**promet, "racun", racun);
}

result<bool> ima_promet(app::workspace& ws, std::string_view racun) {
  return detail::posting_holds(ws, "racun", racun);
}

}  // namespace registers
