/*
 * Lists, numbers, searches and edits the invoices of one book in whichever table the `opis_knjige`
 * passed in describes. Reads look up the columns by name on each call, then pass over the live
 * records and keep those of the book. Edits of a single record read it afresh and write it back
 * through the mirror. Writes that assign a number run inside `uz_bravu_knjige`, whose callback
 * receives a `brojevi_pod_bravom` to check or draw numbers from both copies while the append lock
 * is held.
 */
#include "invoices/books/knjiga.h"

#include <algorithm>

#include "app/workspace.h"
#include "data/mirror.h"
#include "data/open_set.h"
#include "invoices/books/kur.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/order.h"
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

// Column positions within the table; -1 stands for a column it lacks.
struct book_fields {
  int knjiga = -1, broj = -1, datum = -1;
};

// Book and number are required, since the searches here filter on them. A missing date column is
// let through as -1, and `trazi_u_knjizi` checks for that before reading a date.
result<book_fields> fields_of(const dbf::table& t, const opis_knjige& o) {
  book_fields f{t.fields().find(o.knjiga), t.fields().find(o.broj), t.fields().find(o.datum)};
  if (f.knjiga < 0 || f.broj < 0)
    return status(error_kind::invalid_input,
                  std::string("Tablici ") + o.alias + " nedostaje broj ili knjiga računa.",
                  o.alias);
  return f;
}

// The record's book is normalised, `book` is not: a caller must pass 1, not 0, for the first book,
// or normalise it beforehand as the methods of `brojevi_pod_bravom` do.
bool in_book(const dbf::record_view& r, const book_fields& f, int64_t book) {
  return knjiga(r.whole(f.knjiga)) == book;
}

// The record to change, read afresh; not_found when it is gone.
result<dbf::record> live_record(dbf::table& t, const opis_knjige& o, uint32_t recno) {
  auto r = t.read(recno);
  if (!r) return r.error();
  // Deleting in a dbf table merely flags the record, so reading it still succeeds and the flag has
  // to be tested.
  if (r->deleted())
    return status(error_kind::not_found, "Račun je u međuvremenu obrisan.",
                  std::string(o.alias) + ", zapis " + std::to_string(recno));
  return r;
}

// May give null; the callers test for that and for a closed table before using it.
data::mirrored_table* mirror_of(app::workspace& ws, const opis_knjige& o) {
  return ws.tables.mirrored(o.alias);
}

}  // namespace

std::vector<std::string> naslovi_poredaka(const opis_knjige& o) {
  std::vector<std::string> out;
  for (const auto& p : o.poretci) out.emplace_back(p.naslov);
  return out;
}

int64_t prikazana_knjiga(const decimal& korvrstakur) {
  // Fractions are cut off, so 3.9 shows book 3; 0, 5 or a value that does not fit an integer shows
  // book 1.
  const int64_t n = korvrstakur.truncated(0).to_int64().value_or(1);
  return n >= 1 && n <= 4 ? n : 1;
}

const char* tag_poretka(const opis_knjige& o, int64_t poredak) {
  if (poredak < 1 || poredak > static_cast<int64_t>(o.poretci.size())) return nullptr;
  return o.poretci[static_cast<size_t>(poredak - 1)].tag;
}

result<std::vector<uint32_t>> redovi_knjige(
    const app::workspace& ws, const opis_knjige& o, int64_t book, int64_t poredak,
    const std::function<bool(const dbf::record_view&)>& uz) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  // One pass in stored order finds the book's records; the order then gives
  // their sequence from its keys alone, without reading each record again.
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  // Indexed by record number, which starts at 1, hence the extra element.
  std::vector<bool> shown((*t)->count() + 1, false);
  std::vector<uint32_t> out;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (!in_book(r, *f, book) || (uz && !uz(r))) return;
    // The pass may meet a record beyond the count taken above; the flags grow instead of being
    // written past their end.
    if (r.recno() >= shown.size()) shown.resize(r.recno() + 1, false);
    shown[r.recno()] = true;
    out.push_back(r.recno());
  });
  if (!st.ok()) return st;
  const char* tag = tag_poretka(o, poredak);
  if (!tag) return out;
  auto ord = (*t)->order_of(tag);
  if (!ord) return ord.error();
  // The list in stored order was needed just for the case without a tag; it is now rebuilt in key
  // order.
  out.clear();
  const dbf::order& by = **ord;
  for (auto p = by.begin(); p != by.end(); p = by.next(p)) {
    const uint32_t recno = by.recno_at(p);
    // The order covers the whole table, so other books, deleted records and those `uz` refused are
    // dropped here.
    if (recno < shown.size() && shown[recno]) out.push_back(recno);
  }
  return out;
}

namespace {

result<raspon_brojeva> numbers_in(dbf::table& t, const opis_knjige& o, int64_t book) {
  auto f = fields_of(t, o);
  if (!f) return f.error();
  raspon_brojeva out;
  // Lets the first record set both ends. Starting from the zeros instead, a book numbered 5 to 9
  // would report 0 as its lowest.
  bool any = false;
  auto st = platform::dbf::for_each_live(t, [&](const dbf::record_view& r) {
    if (!in_book(r, *f, book)) return;
    const int64_t n = r.whole(f->broj);
    out.najmanji = any ? std::min(out.najmanji, n) : n;
    out.najveci = any ? std::max(out.najveci, n) : n;
    any = true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<raspon_brojeva> brojevi_knjige(const app::workspace& ws, const opis_knjige& o,
                                      int64_t book) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  return numbers_in(**t, o, book);
}

// Takes no lock and reads this workstation's copy alone, so the number is a proposal; a save draws
// or checks its number through `brojevi_pod_bravom`.
result<int64_t> sljedeci_broj(const app::workspace& ws, const opis_knjige& o, int64_t book) {
  auto r = brojevi_knjige(ws, o, book);
  if (!r) return r.error();
  // A book of negative numbers alone still starts its count at 1.
  return std::max<int64_t>(r->najveci, 0) + 1;
}

result<bool> broj_zauzet(const app::workspace& ws, const opis_knjige& o, int64_t book, int64_t broj,
                         uint32_t osim) {
  if (broj == 0) return false;
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  bool taken = false;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    // `osim` lets an invoice keep its own number: without it an edited record would collide with
    // itself.
    if (r.recno() != osim && in_book(r, *f, book) && r.whole(f->broj) == broj) taken = true;
  });
  if (!st.ok()) return st;
  return taken;
}

namespace {

// Exempts a record by its code, not its record number, because a record number is a position in
// one file and cannot identify the same invoice in both copies.
result<bool> taken_in(dbf::table& t, const opis_knjige& o, int64_t book, int64_t broj,
                      std::string_view osim) {
  auto f = fields_of(t, o);
  if (!f) return f.error();
  const int code = t.fields().find(o.kod);
  const std::string_view skip = platform::trim(osim, platform::field_padding);
  bool taken = false;
  auto st = platform::dbf::for_each_live(t, [&](const dbf::record_view& r) {
    if (taken || !in_book(r, *f, book) || r.whole(f->broj) != broj) return;
    // Both sides are trimmed because dbf text fields are padded. With an empty `osim`, or in a
    // table without the code column, no record is exempt.
    if (!skip.empty() && code >= 0 && platform::trim(r.text(code), platform::field_padding) == skip)
      return;
    taken = true;
  });
  if (!st.ok()) return st;
  return taken;
}

}  // namespace

result<bool> brojevi_pod_bravom::zauzet(int64_t book, int64_t broj, std::string_view osim) const {
  if (broj == 0) return false;
  book = knjiga(book);
  auto t = ws_.tables.require(opis_.alias);
  if (!t) return t.error();
  auto here = taken_in(**t, opis_, book, broj, osim);
  // An error, a hit in the local copy or the absence of a shared table settles the answer;
  // otherwise the shared table decides.
  if (!here || *here || !shared_) return here;
  return taken_in(*shared_, opis_, book, broj, osim);
}

result<int64_t> brojevi_pod_bravom::sljedeci(int64_t book) const {
  book = knjiga(book);
  auto t = ws_.tables.require(opis_.alias);
  if (!t) return t.error();
  auto here = numbers_in(**t, opis_, book);
  if (!here) return here.error();
  int64_t highest = here->najveci;
  if (shared_) {
    auto there = numbers_in(*shared_, opis_, book);
    if (!there) return there.error();
    // With 17 as the highest here and 19 in the shared table, the result is 20. Deleted records do
    // not count, so the number of a deleted last invoice is given out again.
    highest = std::max(highest, there->najveci);
  }
  return std::max<int64_t>(highest, 0) + 1;
}

status uz_bravu_knjige(app::workspace& ws, const opis_knjige& o,
                       const std::function<status(const brojevi_pod_bravom&)>& f) {
  data::mirrored_table* m = mirror_of(ws, o);
  if (!m || !m->is_open()) return data::not_open(o.alias);
  // The object passed to `f` is a temporary that holds references and the shared table's pointer;
  // `f` must not keep it beyond the call. A null `shared` limits the checks to the local copy.
  return m->with_append_lock([&](dbf::table* shared) { return f(brojevi_pod_bravom(ws, o, shared)); });
}

result<bool> upisi_uz_slobodan_broj(app::workspace& ws, const opis_knjige& o, int64_t book,
                                    int64_t broj, std::string_view kod,
                                    const std::function<status()>& upisi) {
  bool free = false;
  status st = uz_bravu_knjige(ws, o, [&](const brojevi_pod_bravom& b) -> status {
    auto taken = b.zauzet(book, broj, kod);
    if (!taken) return taken.error();
    // An OK status with `free` still false is how a taken number is told apart from a failure.
    if (*taken) return {};
    free = true;
    // An error from `upisi` becomes the result, so true means that the number was free and `upisi`
    // reported no error.
    return upisi();
  });
  if (!st.ok()) return st;
  return free;
}

result<uint32_t> zapis_s_kodom(const app::workspace& ws, const opis_knjige& o, int64_t book,
                               std::string_view kod) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  const int code = (*t)->fields().find(o.kod);
  const std::string_view want = platform::trim(kod, platform::field_padding);
  uint32_t out = 0;
  // Without this test an empty code would match the first record whose code field is blank.
  if (want.empty() || code < 0) return out;
  book = knjiga(book);
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    // The first match in stored order wins; the pass runs on but ignores the rest.
    if (out || !in_book(r, *f, book)) return;
    if (platform::trim(r.text(code), platform::field_padding) == want) out = r.recno();
  });
  if (!st.ok()) return st;
  return out;
}

status upisi_oznaku(app::workspace& ws, const opis_knjige& o, uint32_t recno,
                    std::string_view polje, bool on) {
  data::mirrored_table* m = mirror_of(ws, o);
  if (!m || !m->is_open()) return data::not_open(o.alias);
  // Read again just before the change, so that the write carries the record's other fields as they
  // are stored now, not as the grid last showed them.
  auto r = live_record(*m->table(), o, recno);
  if (!r) return r.error();
  if (auto st = r->set_flag(polje, on); !st.ok()) return st;
  return m->write(*r, data::mirror_typed_cell);
}

status upisi_tekst(app::workspace& ws, const opis_knjige& o, uint32_t recno, std::string_view polje,
                   std::string_view tekst) {
  data::mirrored_table* m = mirror_of(ws, o);
  if (!m || !m->is_open()) return data::not_open(o.alias);
  auto r = live_record(*m->table(), o, recno);
  if (!r) return r.error();
  // Changes the record in memory; when the text is refused, the function returns before anything
  // is written.
  if (auto st = r->set_text(polje, tekst); !st.ok()) return st;
  return m->write(*r, data::mirror_typed_cell);
}

status upisi_placeno(app::workspace& ws, const opis_knjige& o, uint32_t recno,
                     const placeno_rucno& p) {
  // 999999999 hundredths, that is 9.999.999,99. The limit applies before rounding, so
  // 9.999.999,994 is refused although it would round to a value that fits.
  const decimal most = decimal::from_units(999999999, 2);
  if (p.placeno.overflowed() || p.placeno > most || p.placeno < -most)
    return status(error_kind::invalid_input,
                  "Plaćeni iznos može imati najviše sedam znamenki prije decimalnog zareza.",
                  std::string(o.alias) + ", zapis " + std::to_string(recno));
  data::mirrored_table* m = mirror_of(ws, o);
  if (!m || !m->is_open()) return data::not_open(o.alias);
  auto r = live_record(*m->table(), o, recno);
  if (!r) return r.error();
  // All three setters run before the loop looks at their results, but they touch the record in
  // memory alone. The first failure is returned and nothing reaches the table, so amount, document
  // and date are stored together or not at all.
  for (status st : {r->set_number("placeno", p.placeno.rounded(2)),
                    r->set_text("placdok", p.placdok), r->set_date("placdat", p.placdat)})
    if (!st.ok()) return st;
  return m->write(*r, data::mirror_typed_cell);
}

status oznaci_sve(app::workspace& ws, const opis_knjige& o, int64_t book, bool on,
                  bool i_dijeljenoj) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  const int selekt = (*t)->fields().find("selekt");
  if (selekt < 0)
    return status(error_kind::invalid_input,
                  std::string("Tablici ") + o.alias + " nedostaje oznaka računa.", o.alias);
  // Collected first and written after the pass, so the table is not changed while it is being
  // read. Records already marked as wanted are not rewritten.
  std::vector<uint32_t> changes;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (in_book(r, *f, book) && r.flag(selekt) != on) changes.push_back(r.recno());
  });
  if (!st.ok()) return st;
  data::mirrored_table* m = i_dijeljenoj ? mirror_of(ws, o) : nullptr;
  // Records are written one by one, and an error ends the loop with the earlier ones already
  // changed. Running it again picks up just those still different.
  for (uint32_t recno : changes) {
    auto r = (*t)->read(recno);
    if (!r) return r.error();
    if (auto s = r->set_flag("selekt", on); !s.ok()) return s;
    // Without `i_dijeljenoj`, `m` is null and the write goes straight to the local table, past the
    // mirror.
    if (auto s = m && m->is_open() ? m->write(*r, data::mirror_typed_cell) : (*t)->write(*r);
        !s.ok())
      return s;
  }
  return {};
}

result<std::vector<pogodak_knjige>> trazi_u_knjizi(const app::workspace& ws, const opis_knjige& o,
                                                   int64_t book, const ledger::pretraga& p) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  struct hit {
    int64_t broj;
    uint32_t recno;
    platform::date datum;
  };
  std::vector<hit> hits;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (!in_book(r, *f, book)) return;
    const int64_t broj = r.whole(f->broj);
    const platform::date datum = f->datum < 0 ? platform::date() : r.day(f->datum);
    // The number takes precedence over the date: with 17 and a date both given, an invoice
    // numbered 17 is a hit whatever its date.
    const bool wanted = p.trazi03 != 0       ? broj == p.trazi03
                        : !p.trazi04.empty() ? datum == p.trazi04
                                             : broj == 0;
    if (wanted) hits.push_back({broj, r.recno(), datum});
  });
  if (!st.ok()) return st;
  // Stable, so hits with equal numbers, such as several with number 0, keep their stored order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const hit& a, const hit& b) { return a.broj < b.broj; });
  std::vector<pogodak_knjige> out;
  for (const hit& h : hits) {
    std::string n = std::to_string(h.broj);
    // 17 gets eight blanks in front, which lines up the dates in the list; a number longer than
    // ten characters is left whole.
    if (n.size() < 10) n.insert(0, 10 - n.size(), ' ');
    out.push_back({n + " " + h.datum.to_string(), h.broj});
  }
  return out;
}

result<uint32_t> prvi_s_brojem(const app::workspace& ws, const opis_knjige& o,
                               const std::vector<uint32_t>& redovi, int64_t broj) {
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  auto f = fields_of(**t, o);
  if (!f) return f.error();
  for (uint32_t recno : redovi) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    // The rows were gathered earlier, so one may have been deleted since; it is passed over and
    // the search goes on to the next row with that number.
    if (!r->deleted() && r->whole(f->broj) == broj) return recno;
  }
  // Record numbers start at 1, which leaves 0 free to mean that no row matched.
  return uint32_t{0};
}

}  // namespace invoices
