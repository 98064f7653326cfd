// The working copy of an invoice of either book from its opening to its
// save: what a new invoice starts with, the save of a new invoice ("OK" of
// the new window) and the save of an edited one ("OK" of the edit window),
// over a description of the book's save (`opis_spremanja`; spremi_kur.h and
// spremi_kir.h give theirs and the books' entry points).
//
// Both saves set every field on the record before anything is written, so
// a value the table cannot hold is refused with its message and nothing is
// stored (the window stays open with what was typed). Both go through the
// book's mirror, so that in network mode the shared book gets the same
// record ("Greška 5." when its file is missing; the local record stands
// and reaches the shared book at the next refresh), and both write the
// partner's template afterwards: a failure there does not undo the
// invoice, the user is told.
//
// Numbers. A new invoice's number, and the number of an invoice moved to
// another book, is checked while the book's append lock is held, in this
// workstation's copy and in network mode in the shared book too
// (upisi_uz_slobodan_broj, knjiga.h), so two workstations cannot store one
// number twice in a book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/as_read.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/racun_knjige.h"
#include "invoices/books/veza.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace invoices {

// What sets one book's saves apart, for a working copy `Z`.
template <class Z>
struct opis_spremanja {
  const opis_knjige& knjiga;
  // The record's code, number, book and booking date among its members.
  const clanovi_racuna<Z>& clanovi;
  size_t duljina_koda;  // of a new code
  // The title of "Broj knjige već postoji.".
  const char* naslov;
  platform::result<Z> (*procitaj)(platform::dbf::table& t, uint32_t recno);
  platform::status (*upisi)(const Z& k, platform::dbf::record& r);
  // What both windows type, copied from the working copy `m` onto the
  // record `k`: every field either save writes but the code, number and
  // book.
  void (*prenesi_unos)(const Z& m, Z& k);
  // What a new record takes beside that, and what an edit writes beside it
  // (none: nothing).
  void (*uz_novi)(const Z& m, Z& k);
  void (*uz_izmjenu)(const Z& m, Z& k) = nullptr;
  // A reason of the book's own to refuse a new invoice, checked under the
  // append lock once the number is free: the message, or nothing (none: no
  // such check).
  platform::result<std::optional<poruka_spremanja>> (*zapreka_novom)(const app::workspace& ws,
                                                                     const Z& k,
                                                                     int64_t knjiga) = nullptr;
  // The activity-log lines of the two saves, written with the record
  // (none: no line).
  std::string (*dnevnik_novog)(const Z& k, int64_t knjiga) = nullptr;
  std::string (*dnevnik_izmjene)(const Z& k) = nullptr;
  // The partner's template from the working copy, and the start of what
  // the user is told when it cannot be written ("Račun je spremljen, ali
  // ..."; the failure's message and ")." follow).
  platform::result<bool> (*upisi_predlozak)(app::workspace& ws, const Z& m);
  const char* predlozak_nije;
  // Whether an edit that finds its invoice gone tells its code.
  bool javi_nestali = false;
};

// The table of the book, open; the status of a book that is not.
platform::result<data::mirrored_table*> tablica_knjige(app::workspace& ws, const opis_knjige& o);

// What a new invoice of book `book` starts with: the next number of the
// book (sljedeci_broj), today as its booking date, a new code; everything
// else as `Z` starts. not_found when the book is not open.
template <class Z>
platform::result<Z> pripremi_novi_racun(app::workspace& ws, const opis_spremanja<Z>& o,
                                        int64_t book) {
  auto broj = sljedeci_broj(ws, o.knjiga, book);
  if (!broj) return broj.error();
  auto books = tablica_knjige(ws, o.knjiga);
  if (!books) return books.error();
  auto code = (*books)->held_new_code(o.duljina_koda);
  if (!code) return code.error();
  Z m;
  m.*o.clanovi.kod = code->code;
  m.*o.clanovi.broj = *broj;
  m.*o.clanovi.vrsta = book;
  m.*o.clanovi.datum_upisa = ws.env().now().day;
  return m;
}

// The template after the invoice is stored: a failure to write it does not
// undo the invoice, the user is told.
template <class Z>
void spremi_predlozak(app::workspace& ws, const opis_spremanja<Z>& o, const Z& m,
                      ishod_spremanja& out) {
  auto w = o.upisi_predlozak(ws, m);
  if (!w)
    out.poruke.push_back({true, std::string(o.predlozak_nije) + w.error().message() + ").", ""});
}

// The new invoice `m` into book `book` (the book shown). A number of 0
// does nothing (the window stays, no message). Refused with its message,
// the window staying open, when a record of the book (not deleted) has the
// number, "Broj knjige već postoji." under the book's title, or for the
// book's own reason. Stores what the windows type and what a new record
// takes beside, none of the fields other work fills; then the template.
// The current row afterwards is the new invoice.
template <class Z>
platform::result<ishod_spremanja> spremi_novi_racun(app::workspace& ws, const opis_spremanja<Z>& o,
                                                    const Z& m, int64_t book) {
  ishod_spremanja out;
  if (m.*o.clanovi.broj == 0) return out;
  book = knjiga(book);
  Z k;
  o.prenesi_unos(m, k);
  k.*o.clanovi.kod = m.*o.clanovi.kod;
  k.*o.clanovi.broj = m.*o.clanovi.broj;
  k.*o.clanovi.vrsta = book;
  o.uz_novi(m, k);
  auto books = tablica_knjige(ws, o.knjiga);
  if (!books) return books.error();
  platform::dbf::record rec = (*books)->table()->blank();
  if (auto st = o.upisi(k, rec); !st.ok()) return st;

  bool stored = false;
  auto free = upisi_uz_slobodan_broj(
      ws, o.knjiga, book, k.*o.clanovi.broj, std::string(), [&]() -> platform::status {
        // The code drawn when the window opened reached no record then; in
        // network mode another workstation may have given it to an invoice
        // of the shared book since, and the mirror would write this one
        // over it. Checked again under the code lock, held until written.
        auto code = (*books)->held_new_code(o.duljina_koda, k.*o.clanovi.kod);
        if (!code) return code.error();
        if (code->code != k.*o.clanovi.kod) {
          k.*o.clanovi.kod = code->code;
          if (auto st = rec.set_text(o.knjiga.kod, code->code); !st.ok()) return st;
        }
        if (o.zapreka_novom) {
          auto refused = o.zapreka_novom(ws, k, book);
          if (!refused) return refused.error();
          if (*refused) {
            out.poruke.push_back(**refused);
            return {};
          }
        }
        if (o.dnevnik_novog)
          if (auto st = app::log_action(ws, o.dnevnik_novog(k, book)); !st.ok()) return st;
        auto recno = (*books)->insert(rec, novi_u_dijeljenu);
        if (!recno) return recno.error();
        out.recno = *recno;
        stored = true;
        return {};
      });
  if (!free) return free.error();
  if (!*free) {
    out.poruke.push_back({false, broj_knjige_postoji, o.naslov});
    return out;
  }
  if (!stored) return out;
  spremi_predlozak(ws, o, m, out);
  out.zatvori = true;
  return out;
}

// The edited invoice `m` of book `book` (the book shown), found by its
// code, never by the number: the number is unique only within a book, and
// the edit must not land on another invoice. Rewrites what the windows type
// and what an edit writes beside, its book from the working copy's (0 as
// 1); the code, the number and the fields other work fills stay. An
// invoice no longer in the book closes the window with nothing written.
// A move to a book where another invoice has the number is refused with
// "Broj knjige već postoji." and the window stays open. An invoice another
// user or program changed since the window read it (`procitan` of the
// working copy) is refused (locked), nothing written. Then the template.
// The current row afterwards is the edited invoice, or none when it left
// the book shown.
template <class Z>
platform::result<ishod_spremanja> spremi_izmjenu_racuna(app::workspace& ws,
                                                        const opis_spremanja<Z>& o, const Z& m,
                                                        int64_t book) {
  ishod_spremanja out;
  book = knjiga(book);
  auto recno = zapis_s_kodom(ws, o.knjiga, book, m.*o.clanovi.kod);
  if (!recno) return recno.error();
  if (*recno == 0) {
    if (o.javi_nestali) out.poruke.push_back({false, m.*o.clanovi.kod, ""});
    out.zatvori = true;
    return out;
  }
  auto books = tablica_knjige(ws, o.knjiga);
  if (!books) return books.error();
  // The record stays locked from the check that it is still as the window
  // read it until it is written: a change another user or program made
  // meanwhile refuses the save, so the window's values never replace it.
  platform::dbf::table& t = *(*books)->table();
  const bool held = t.holds_lock(*recno);
  if (auto st = t.lock_record(*recno); !st.ok()) return st;
  struct release {
    platform::dbf::table& t;
    uint32_t recno;
    bool held;
    ~release() {
      if (!held) (void)t.unlock_record(recno);
    }
  } unlock{t, *recno, held};
  if (auto st = data::still_as_read(t, m.procitan, o.knjiga.alias); !st.ok()) return st;
  // In network mode the window read the workstation's copy, and the other
  // workstations write the data folder's table: its record must still be
  // as read too, locked likewise until the save has reached it.
  std::optional<release> unlock_shared;
  if ((*books)->network() && !m.procitan.bytes.empty()) {
    auto shared = (*books)->shared_for_writes();
    if (!shared) return shared.error();
    auto at = (*books)->shared_record(m.*o.clanovi.kod);
    if (!at) return at.error();
    if (*shared && *at != 0) {
      platform::dbf::table& d = **shared;
      const bool d_held = d.holds_lock(*at);
      if (auto st = d.lock_record(*at); !st.ok()) return st;
      unlock_shared.emplace(d, *at, d_held);
      if (auto st = data::still_as_read_in(d, *at, t.fields(), m.procitan, o.knjiga.alias);
          !st.ok())
        return st;
    }
  }
  auto stored = o.procitaj(*(*books)->table(), *recno);
  if (!stored) return stored.error();
  Z k = *stored;
  o.prenesi_unos(m, k);
  if (o.uz_izmjenu) o.uz_izmjenu(m, k);
  k.*o.clanovi.vrsta = knjiga(m.*o.clanovi.vrsta);
  auto rec = (*books)->table()->read(*recno);
  if (!rec) return rec.error();
  if (auto st = o.upisi(k, *rec); !st.ok()) return st;

  auto write = [&]() -> platform::status {
    if (o.dnevnik_izmjene)
      if (auto st = app::log_action(ws, o.dnevnik_izmjene(k)); !st.ok()) return st;
    return (*books)->write(*rec, izmjena_u_dijeljenoj);
  };
  // A record found in the book shown is of that book: it moves when the
  // working copy names another.
  if (k.*o.clanovi.vrsta != book) {
    auto written = upisi_uz_slobodan_broj(ws, o.knjiga, k.*o.clanovi.vrsta, k.*o.clanovi.broj,
                                          k.*o.clanovi.kod, write);
    if (!written) return written.error();
    if (!*written) {
      out.poruke.push_back({false, broj_knjige_postoji, o.naslov});
      return out;
    }
  } else if (auto st = write(); !st.ok()) {
    return st;
  }
  spremi_predlozak(ws, o, m, out);
  out.recno = k.*o.clanovi.vrsta == book ? *recno : 0;
  out.zatvori = true;
  return out;
}

}  // namespace invoices
