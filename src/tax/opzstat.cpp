/*
 * Keeps the list of OPZ-STAT-1 reports: lists, creates, edits, deletes and opens them. A report is
 * addressed by its record number, while its rows are reached through its date `d1`, so opening and
 * deleting first read the record and then pass that date to the row functions. Deletion marks
 * records, which is why the readers here test for the mark.
 */
#include "tax/opzstat.h"

#include <algorithm>

#include "platform/text.h"
#include "tax/opzstat_redovi.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> opzstat(const app::workspace& ws) {
  return ws.tables.require("opzstat");
}

izvjesce_opz iz_zapisa(const dbf::record_view& r) {
  const dbf::layout& l = r.fields();
  izvjesce_opz o;
  o.recno = r.recno();
  o.d1 = r.day(l.find("d1"));
  o.d2 = r.day(l.find("d2"));
  o.d3 = r.day(l.find("d3"));
  o.d4 = r.day(l.find("d4"));
  return o;
}

}  // namespace

// The scan gathers pairs of date and record number. The sort compares dates alone and is stable,
// so reports of one date keep the order in which the scan met them.
result<std::vector<uint32_t>> izvjesca_opz(const app::workspace& ws) {
  auto t = opzstat(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  std::vector<std::pair<platform::date, uint32_t>> redom;
  const int d1 = (*t)->fields().find("d1");
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) redom.emplace_back(r.day(d1), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(redom.begin(), redom.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  out.reserve(redom.size());
  for (const auto& [d, n] : redom) out.push_back(n);
  return out;
}

result<izvjesce_opz> procitaj_izvjesce_opz(const app::workspace& ws, uint32_t recno) {
  auto t = opzstat(ws);
  if (!t) return t.error();
  // Record numbers start at 1, so the 0 of a default `izvjesce_opz` is refused here before
  // anything is read.
  if (recno < 1 || recno > (*t)->count())
    return status(error_kind::not_found, "Nema izvješća OPZ-STAT-1.", "opzstat");
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  if (r->deleted()) return status(error_kind::not_found, "Nema izvješća OPZ-STAT-1.", "opzstat");
  return iz_zapisa(*r);
}

result<uint32_t> novo_izvjesce_opz(const app::workspace& ws) {
  app::breadcrumb mrvica(ws, "OPZSTAT.novi.");
  auto t = opzstat(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const platform::date danas = ws.env().now().day;
  const int d1 = (*t)->fields().find("d1");
  // 0 can stand for "none yet" because no record has that number. The callback returns false once
  // a match is held, to end the scan at the first live report of today.
  uint32_t found = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.day(d1) == danas) found = r.recno();
    return found == 0;
  });
  if (!st.ok()) return st;
  if (found) return found;
  auto r = (*t)->blank();
  for (const char* f : {"d1", "d2", "d3", "d4"})
    if (auto s = r.set_date(f, danas); !s.ok()) return s;
  return (*t)->append(r);
}

std::string pitanje_brisanja_izvjesca(platform::date d1) {
  return "Zaista želite izbrisati OPZ-STAT 1 za " + d1.to_string() + "?";
}

// The report is read before it is marked: its `d1` is needed to find the rows, and
// `procitaj_izvjesce_opz` refuses a deleted record.
status brisi_izvjesce_opz(const app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "OPZSTAT.brisi.");
  auto o = procitaj_izvjesce_opz(ws, recno);
  if (!o) return o.error();
  auto t = opzstat(ws);
  if (auto st = (*t)->remove(recno); !st.ok()) return st;
  return izbrisi_redove_opz(ws, o->d1);
}

status uredi_izvjesce_opz(const app::workspace& ws, uint32_t recno, std::string_view polje,
                          std::string_view tekst) {
  auto t = opzstat(ws);
  if (!t) return t.error();
  const std::string_view v = platform::trim(tekst);
  // Two kinds of empty meet here: an optional without a value is a text that is no date, while an
  // optional holding an empty date is a cleared field, which is stored.
  std::optional<platform::date> d =
      v.empty() ? std::optional<platform::date>(platform::date()) : platform::date::parse(v);
  if (!d)
    return status(error_kind::invalid_input, "Neispravan datum: " + std::string(v), "opzstat");
  const std::string ime(polje);
  return (*t)->update(recno, [&](dbf::record& r) { return r.set_date(ime, *d); });
}

// `d3` and `d4` may be empty here. The check of `d1` comes before the rows are touched, so no
// first row is created under an empty date.
result<izvjesce_opz> otvori_izvjesce_opz(const app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "OPZSTAT.otvori.");
  auto o = procitaj_izvjesce_opz(ws, recno);
  if (!o) return o.error();
  if (o->d1.empty() || o->d2.empty())
    return status(error_kind::invalid_input, datumi_prazni, "opzstat");
  auto redovi = redovi_opz(ws, o->d1);
  if (!redovi) return redovi.error();
  if (redovi->empty())
    if (auto n = dodaj_redak_opz(ws, o->d1, redak_opz{}); !n) return n.error();
  return o;
}

platform::date pocetak_tromjesecja(platform::date d4) {
  if (d4.empty()) return {};
  // January and February reach back into the year before: for 31 January 2019 the month becomes
  // -1, then 11, giving 1 November 2018. For September it is 7 and the year stays.
  int g = d4.year(), m = d4.month() - 2;
  if (m < 1) {
    m += 12;
    --g;
  }
  // The month is within 1 to 12 by now, and the first day exists in each of them, so the result
  // can be dereferenced.
  return *platform::date::from_ymd(g, m, 1);
}

}  // namespace tax
