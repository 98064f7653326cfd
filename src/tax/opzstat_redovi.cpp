/*
 * Keeps the rows of the OPZ-STAT-1 reports, tied to a report by its date `d1`. Rows are numbered
 * in `r1` separately for each customer `skom`: a new row takes the highest number plus one, and
 * deleting a single row moves the later ones down. Editing a number or a customer by hand
 * renumbers nothing. Functions that change several rows first collect them in a vector and write
 * afterwards, so no scan is running while the table changes. Those writes go row by row, and the
 * first failure ends them with the earlier ones kept.
 */
#include "tax/opzstat_redovi.h"

#include <algorithm>

#include "ledger/grid.h"
#include "platform/text.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> opzstat1(const app::workspace& ws) {
  return ws.tables.require("opzstat1");
}

// The texts are trimmed here, and the numbering relies on it: it compares customers with plain
// equality, so padding would split one customer into two.
redak_opz iz_zapisa(const dbf::record_view& r) {
  const dbf::layout& l = r.fields();
  redak_opz o;
  o.recno = r.recno();
  o.dali = r.flag(l.find("dali"));
  o.skom = platform::trimmed(r.text(l.find("skom")));
  o.r1 = r.whole(l.find("r1"));
  o.r2 = platform::trimmed(r.text(l.find("r2")));
  o.r3 = r.day(l.find("r3"));
  o.r4 = r.day(l.find("r4"));
  o.r6 = r.number(l.find("r6"));
  o.r7 = r.number(l.find("r7"));
  o.r9 = r.number(l.find("r9"));
  return o;
}

// The list is built in full before the loop looks at it, so all the fields are set and the first
// failure in list order is returned. Callers append the record only when there was none.
status upisi(dbf::record& z, platform::date d1, const redak_opz& r) {
  for (auto st : {z.set_date("d1", d1), z.set_flag("dali", r.dali), z.set_text("skom", r.skom),
                  z.set_number("r1", decimal(r.r1)), z.set_text("r2", r.r2), z.set_date("r3", r.r3),
                  z.set_date("r4", r.r4), z.set_number("r6", r.r6), z.set_number("r7", r.r7),
                  z.set_number("r9", r.r9)})
    if (!st.ok()) return st;
  return {};
}

// The highest `r1` among `redovi` of customer `skom`, plus one.
int64_t sljedeci_broj(const std::vector<redak_opz>& redovi, std::string_view skom) {
  // Starting at 0 gives a customer without rows the number 1. Gaps are not filled: 1, 2 and 5 are
  // followed by 6.
  int64_t n = 0;
  for (const redak_opz& r : redovi)
    if (r.skom == skom) n = std::max(n, r.r1);
  return n + 1;
}

result<redak_opz> redak(const app::workspace& ws, uint32_t recno) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  if (recno < 1 || recno > (*t)->count())
    return status(error_kind::not_found, "Nema tog reda.", "opzstat1");
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  if (r->deleted()) return status(error_kind::not_found, "Nema tog reda.", "opzstat1");
  return iz_zapisa(*r);
}

// Stamps row `recno` with the time of its deletion and marks it deleted.
status ponisti(const app::workspace& ws, dbf::table& t, uint32_t recno) {
  // The stamp is written first, so if it fails the row stays live, and a row marked here carries
  // its time of deletion.
  const platform::date_time sada = ws.env().now();
  if (auto st = t.update(recno, [&](dbf::record& r) { return r.set_stamp("timdel", sada); });
      !st.ok())
    return st;
  return t.remove(recno);
}

}  // namespace

result<std::vector<uint32_t>> redovi_opz(const app::workspace& ws, platform::date d1) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const int f = (*t)->fields().find("d1");
  std::vector<uint32_t> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.day(f) == d1) out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// Picks the same rows in the same order as `redovi_opz`, but gives their contents; the two
// conditions must stay alike.
result<std::vector<redak_opz>> procitaj_redove_opz(const app::workspace& ws, platform::date d1) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const int f = (*t)->fields().find("d1");
  std::vector<redak_opz> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.day(f) == d1) out.push_back(iz_zapisa(r));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// The new row is ticked whatever `r` says. Number 0 asks for the customer's next number; another
// number is stored as given, without a check for duplicates.
result<uint32_t> dodaj_redak_opz(const app::workspace& ws, platform::date d1, const redak_opz& r) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  redak_opz n = r;
  n.dali = true;
  if (n.r1 == 0) {
    auto redovi = procitaj_redove_opz(ws, d1);
    if (!redovi) return redovi.error();
    n.r1 = sljedeci_broj(*redovi, n.skom);
  }
  auto z = (*t)->blank();
  if (auto st = upisi(z, d1, n); !st.ok()) return st;
  return (*t)->append(z);
}

// The current row decides only the number: if its customer has rows 1 to 3, the new row gets 4.
// When `tekuci` is not among the live rows of `d1`, the numbering follows the rows without a
// customer.
result<uint32_t> novi_redak_opz(const app::workspace& ws, platform::date d1, uint32_t tekuci) {
  app::breadcrumb mrvica(ws, "OPZSTAT1.novired.");
  auto redovi = procitaj_redove_opz(ws, d1);
  if (!redovi) return redovi.error();
  std::string skom;
  for (const redak_opz& r : *redovi)
    if (r.recno == tekuci) skom = r.skom;
  redak_opz n;
  n.r1 = sljedeci_broj(*redovi, skom);
  return dodaj_redak_opz(ws, d1, n);
}

result<uint32_t> kopiraj_redak_opz(const app::workspace& ws, platform::date d1, uint32_t tekuci) {
  app::breadcrumb mrvica(ws, "OPZSTAT1.novired.");
  auto izvor = redak(ws, tekuci);
  if (!izvor) return izvor.error();
  auto redovi = procitaj_redove_opz(ws, d1);
  if (!redovi) return redovi.error();
  // Customer, invoice, dates and amounts come from the source; the number is new and counted among
  // the rows of `d1`, the date the copy is stored under.
  redak_opz n = *izvor;
  n.r1 = sljedeci_broj(*redovi, n.skom);
  auto t = opzstat1(ws);
  auto z = (*t)->blank();
  if (auto st = upisi(z, d1, n); !st.ok()) return st;
  // A copy keeps the tick of its source.
  if (auto st = z.set_flag("dali", izvor->dali); !st.ok()) return st;
  return (*t)->append(z);
}

std::string pitanje_brisanja_retka(int64_t r1) {
  return "Zaista želite poništiti red " + std::to_string(r1) + " ?";
}

status brisi_redak_opz(const app::workspace& ws, platform::date d1, uint32_t recno) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  // Read before the deletion, because its customer and number are needed below and `redak` refuses
  // a deleted row.
  auto r = redak(ws, recno);
  if (!r) return r.error();
  if (auto st = ponisti(ws, **t, recno); !st.ok()) return st;
  // Read after the deletion, so the deleted row is not among them. Deleting 2 out of 1, 2, 3, 4
  // leaves 1 and turns 3 and 4 into 2 and 3. Other customers' rows, and a row with the same
  // number, keep theirs.
  auto redovi = procitaj_redove_opz(ws, d1);
  if (!redovi) return redovi.error();
  for (const redak_opz& o : *redovi)
    if (o.skom == r->skom && o.r1 > r->r1)
      if (auto st = (*t)->update(
              o.recno, [&](dbf::record& z) { return z.set_number("r1", decimal(o.r1 - 1)); });
          !st.ok())
        return st;
  return {};
}

result<uint32_t> brisi_sve_opz(const app::workspace& ws, platform::date d1) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  auto redovi = redovi_opz(ws, d1);
  if (!redovi) return redovi.error();
  for (uint32_t n : *redovi)
    if (auto st = ponisti(ws, **t, n); !st.ok()) return st;
  // The report is left with one empty, ticked row numbered 1, and the caller gets that row's
  // record number.
  redak_opz prvi;
  prvi.r1 = 1;
  return dodaj_redak_opz(ws, d1, prvi);
}

// Serves the deletion of a whole report: the rows are marked without the `timdel` stamp that
// `ponisti` sets, and no first row is put in their place.
status izbrisi_redove_opz(const app::workspace& ws, platform::date d1) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  auto redovi = redovi_opz(ws, d1);
  if (!redovi) return redovi.error();
  for (uint32_t n : *redovi)
    if (auto st = (*t)->remove(n); !st.ok()) return st;
  return {};
}

status oznaci_sve_opz(const app::workspace& ws, platform::date d1, bool dali) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  auto redovi = redovi_opz(ws, d1);
  if (!redovi) return redovi.error();
  for (uint32_t n : *redovi)
    if (auto st = (*t)->update(n, [&](dbf::record& z) { return z.set_flag("dali", dali); });
        !st.ok())
      return st;
  return {};
}

// The field's name chooses how the text is read. The text is checked before the update, so a
// refused one, or an unknown field, leaves the row as it was.
status uredi_redak_opz(const app::workspace& ws, uint32_t recno, std::string_view polje,
                       std::string_view tekst) {
  auto t = opzstat1(ws);
  if (!t) return t.error();
  const std::string ime(polje);
  const std::string_view v = platform::trim(tekst);
  // Exactly "T" ticks the row; any other text, "t" and an empty one included, clears the tick.
  if (polje == "dali")
    return (*t)->update(recno, [&](dbf::record& z) { return z.set_flag(ime, v == "T"); });
  if (polje == "r3" || polje == "r4") {
    std::optional<platform::date> d =
        v.empty() ? std::optional<platform::date>(platform::date()) : platform::date::parse(v);
    if (!d)
      return status(error_kind::invalid_input, "Neispravan datum: " + std::string(v), "opzstat1");
    return (*t)->update(recno, [&](dbf::record& z) { return z.set_date(ime, *d); });
  }
  if (polje == "r6" || polje == "r7" || polje == "r9") {
    auto d = ledger::iznos_iz_teksta(v);
    if (!d) return d.error();
    return (*t)->update(recno, [&](dbf::record& z) { return z.set_number(ime, *d); });
  }
  if (polje == "r1") {
    const std::string b(v);
    auto d = decimal::parse(b.empty() ? "0" : b);
    // Accepts whole numbers from 0 to 999999: "3.5" differs from its rounded value and is refused,
    // as are "-1" and "1000000". An empty text has become 0 by now and is stored as such.
    if (!d || d->rounded(0) != *d || *d < decimal(0) || !(*d < decimal(1000000)))
      return status(error_kind::invalid_input, "Redni broj mora biti cijeli broj.", "opzstat1");
    return (*t)->update(recno, [&](dbf::record& z) { return z.set_number(ime, *d); });
  }
  if (polje == "skom" || polje == "r2")
    return (*t)->update(recno, [&](dbf::record& z) { return z.set_text(ime, v); });
  return status(error_kind::invalid_input, "Nepoznato polje " + ime, "opzstat1");
}

}  // namespace tax
