/*
 * Works out the open balance of each supplier from two passes joined in memory. `read_postings`
 * scans `promet` and keeps the supplier codes, the first credit and the payments by invoice
 * number, and the sums that belong to no invoice of the book; `open_invoices` then needs those
 * dates and payments to decide which invoices count and what is left of them. `salda_dobavljaca`
 * runs the two in that order and adds the parts up into rows. The maps between them are keyed by
 * the code's stored bytes, and UTF-8 appears only in the finished rows. `pripremi_ios` fills the
 * conditions from the settings and logs once the rows exist.
 */
#include "invoices/ios.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/code_match.h"
#include "data/placa_racun.h"
#include "data/veza_racuna.h"
#include "invoices/knjiga.h"
#include "invoices/kur.h"
#include "invoices/kur_knjiga.h"
#include "invoices/placanja.h"
#include "ledger/imena_registara.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

platform::date far_end() { return *platform::date::from_ymd(9999, 12, 31); }

// What the postings on supplier accounts say, up to the cut-off.
struct postings_up_to {
  // The set's byte order also settles the order of rows whose codes have the same numeric value,
  // since the later sort is stable.
  std::set<std::string> suppliers;  // codes on accounts beginning "2", stored bytes
  // By the number of an invoice of the book shown.
  std::unordered_map<int64_t, platform::date> posted;  // its first credit
  // Filled whatever `korsaldokur` says, but read only when it is 1.
  std::unordered_map<int64_t, decimal> paid;           // its debits up to the cut-off
  // By supplier code: credits less debits of the postings naming no
  // invoice, and of those naming one of last year.
  std::unordered_map<std::string, decimal> unlinked, last_year;
};

result<postings_up_to> read_postings(const app::workspace& ws, const uvjeti_ios& u,
                                     platform::date cut_off) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int skom = l.find("skom"), racun = l.find("racun"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje"), link = l.find("ufaifa"), book = l.find("vrstakur"),
            datum = l.find("datum");
  // Checked once before the scan, so that the callback can use the indexes without testing them.
  for (int f : {skom, racun, duguje, potrazuje, link, book, datum})
    if (f < 0)
      return status(error_kind::invalid_input,
                    "Tablici knjiženja nedostaju polja koja trebaju salda dobavljača.", "promet");
  postings_up_to out;
  uint32_t bad = 0;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (!platform::trim(r.raw_text(racun)).starts_with('2')) return;
    bool ok = true;
    const decimal debit = r.number(duguje, &ok);
    const decimal credit = ok ? r.number(potrazuje, &ok) : decimal();
    // Only the first damaged record is remembered. The scan runs on, but its sums are dropped at
    // the end in favour of the error naming that record; 0 can mean "none" because DBF records are
    // numbered from 1.
    if (!ok) {
      if (bad == 0) bad = r.recno();
      return;
    }
    // Only trailing blanks go: this is the key that `open_invoices` has to hit with the invoice's
    // code, so the remaining bytes stay as stored. The full trim below just tests for a blank
    // code.
    const std::string_view code = platform::trim_right(r.raw_text(skom));
    // Entered before the date is looked at, so a supplier with postings only after the cut-off is
    // still a candidate for a row.
    if (!platform::trim(code).empty()) out.suppliers.emplace(code);
    const int64_t broj = r.whole(link);
    const platform::date d = r.day(datum);
    const bool in_time = d <= cut_off;
    if (broj != 0 && pripada_knjizi(u.knjiga, r.whole(book))) {
      // The first credit met in the scan stays, even when a later record has an earlier date. It
      // is noted without regard to the cut-off, which `open_invoices` applies, and also for a
      // posting without a partner code.
      if (!credit.is_zero()) out.posted.try_emplace(broj, d);
      if (in_time && data::placa_ulazni(r.raw_text(racun))) out.paid[broj] += debit;
    }
    if (platform::trim(code).empty() || !in_time) return;
    // A credit of 500 and a debit of 200 that name no invoice add 300. A posting linked to an
    // invoice that is not last year's goes into neither sum.
    if (broj == 0)
      out.unlinked[std::string(code)] += credit - debit;
    else if (data::racun_veze(u.korgodina, broj).godina == data::godina_racuna::lani)
      out.last_year[std::string(code)] += credit - debit;
  });
  if (!st.ok()) return st;
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

// The open part of each supplier's invoices of the book shown, by code.
result<std::unordered_map<std::string, decimal>> open_invoices(const app::workspace& ws,
                                                               const uvjeti_ios& u,
                                                               const postings_up_to& p,
                                                               platform::date cut_off) {
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  auto rows = redovi_knjige(ws, knjiga_kur(), u.knjiga, 0);
  if (!rows) return rows.error();
  std::unordered_map<std::string, decimal> out;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    const kur k = f.procitaj(*r);
    if (k.brojkur == 0) continue;
    auto posted = p.posted.find(k.brojkur);
    // Without a dated credit up to the cut-off the invoice does not count yet.
    if (posted == p.posted.end() || posted->second.empty() || posted->second > cut_off) continue;
    // The postings' codes are the stored bytes; a code the page cannot hold
    // is on none of them.
    const auto code = data::in_page((*t)->fields().page(), k.skom);
    if (!code) continue;
    // With 1, an invoice of 1000 with debits of 400 up to the cut-off leaves 600, and one without
    // payments its full 1000. Every other value takes the branch below, where `placeno` is used as
    // it stands, whatever the cut-off.
    if (u.korsaldokur == 1) {
      if (k.placeno1 || k.predujam) continue;
      auto paid = p.paid.find(k.brojkur);
      out[*code] += k.svotaufa - (paid == p.paid.end() ? decimal() : paid->second);
    } else {
      out[*code] += k.svotaufa - k.placeno;
    }
  }
  return out;
}

decimal of(const std::unordered_map<std::string, decimal>& m, const std::string& code) {
  auto it = m.find(code);
  return it == m.end() ? decimal() : it->second;
}

// Reads the leading digits, so "2019." gives 2019. Text that does not start with a number, or one
// too large for `int`, leaves 0.
int year_of(std::string_view korgodina) {
  int y = 0;
  const std::string_view t = platform::trim(korgodina);
  std::from_chars(t.data(), t.data() + t.size(), y);
  return y;
}

}  // namespace

result<iis_dobavljaca> salda_dobavljaca(const app::workspace& ws, const uvjeti_ios& u) {
  const platform::date cut_off = u.kordatdo.empty() ? far_end() : u.kordatdo;
  auto postings = read_postings(ws, u, cut_off);
  if (!postings) return postings.error();
  auto invoices = open_invoices(ws, u, *postings, cut_off);
  if (!invoices) return invoices.error();
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  const platform::codepage& page = (*promet)->fields().page();
  ledger::imena_registara imena(ws);
  iis_dobavljaca out;
  for (const std::string& raw : postings->suppliers) {
    const std::string code = page.to_utf8(raw);
    if (!imena.ima_komitenta(code)) continue;
    iis_redak row;
    row.skom = code;
    row.ime = platform::padded(code, 10) + " " + imena.naziv_komitenta(code);
    row.vrijednost = platform::code_number(code);
    // Looked up by the stored bytes, not by `code`; a supplier absent from a map adds zero.
    row.iznos = of(*invoices, raw) + of(postings->unlinked, raw) + of(postings->last_year, raw);
    // The minimum itself is enough: with 100, a balance of 100.00 is ticked and 99.99 is not. A
    // minimum of 0 also ticks settled suppliers.
    row.dali = row.iznos >= u.koropominiz;
    out.redovi.push_back(std::move(row));
  }
  std::stable_sort(
      out.redovi.begin(), out.redovi.end(),
      [](const iis_redak& a, const iis_redak& b) { return a.vrijednost < b.vrijednost; });
  auto first =
      std::find_if(out.redovi.begin(), out.redovi.end(), [](const iis_redak& r) { return r.dali; });
  out.tekuci = first == out.redovi.end() ? 0 : static_cast<size_t>(first - out.redovi.begin());
  return out;
}

result<iis_dobavljaca> pripremi_ios(app::workspace& ws) {
  settings::record& s = ws.settings;
  // Written to the settings before the calculation, so the date stays there even when the
  // calculation fails.
  if (s.kordatdo.empty()) s.kordatdo = far_end();
  uvjeti_ios u;
  u.knjiga = prikazana_knjiga(s.korvrstakur);
  u.kordatdo = s.kordatdo;
  u.koropominiz = s.koropominiz;
  // The fraction is cut off, so 1.7 counts as 1; a value that does not fit an integer becomes 2.
  u.korsaldokur = s.korsaldokur.truncated(0).to_int64().value_or(2);
  u.korgodina = year_of(s.korgodina);
  auto out = salda_dobavljaca(ws, u);
  if (!out) return out.error();
  // A failed log line fails the whole call, and the rows are not returned.
  if (auto st = app::log_action(ws, "KUR.IOS"); !st.ok()) return st;
  return out;
}

}  // namespace invoices
