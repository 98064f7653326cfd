/*
 * Prepares, stores and edits incoming invoices. Both saves copy the typed fields through
 * `prenesi_unos`, fill a table record, write it, and then write the posting templates, whose
 * failure becomes a message and not an error. Refusals the user must see travel as messages in
 * `ishod_spremanja`, while errors of the tables come back as the error of the result. A new
 * invoice has to pass two checks, a free number in its book and no equal supplier invoice there;
 * an edit checks the number when the invoice changes books.
 */
#include "invoices/spremi_kur.h"

#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/knjiga.h"
#include "invoices/kur_knjiga.h"
#include "invoices/predlosci.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// What the entry windows type, copied onto a record: every header and line
// field but the record code, the number, the book and the balance.
void prenesi_unos(const kur& m, kur& k) {
  k.skom = m.skom;
  k.komitent = m.komitent;
  k.brojufa = m.brojufa;
  k.datumufa = m.datumufa;
  k.datumkur = m.datumkur;
  k.valuta = m.valuta;
  k.svotaufa = m.svotaufa;
  k.bezporufa = m.bezporufa;
  k.pretporufa = m.pretporufa;
  k.odbiufa = m.odbiufa;
  k.neodbiufa = m.neodbiufa;
  k.placeno = m.placeno;
  k.placdok = m.placdok;
  k.placdat = m.placdat;
  k.model = m.model;
  k.pnb = m.pnb;
  k.napomena = m.napomena;
  k.napomena1 = m.napomena1;
  k.napomena2 = m.napomena2;
  k.napomenam = m.napomenam;
  k.svotaeur = m.svotaeur;
  k.tecaj = m.tecaj;
  k.valuta_ = m.valuta_;
  k.napotec = m.napotec;
  k.linije = m.linije;
}

// The templates after the invoice is stored: a failure to write them does
// not undo the invoice, the user is told.
void spremi_predloske(app::workspace& ws, const kur& k, ishod_spremanja& out) {
  auto written = upisi_predloske(ws, k.skom, predlosci_racuna(k));
  if (!written)
    out.poruke.push_back({true,
                          "Račun je spremljen, ali predlošci knjiženja komitenta nisu (" +
                              written.error().message() + ").",
                          ""});
}

}  // namespace

// Looks through the live records for one with the same supplier code and supplier invoice number
// in the book, both compared without surrounding blanks. `book` must already have gone through
// `knjiga()`, because the stored book is normalised before the comparison and the argument is
// taken as it is.
result<bool> ista_faktura(const app::workspace& ws, int64_t book, std::string_view skom,
                          std::string_view brojufa) {
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  // Without one of these fields no record can be compared, so the answer is "no match" and not an
  // error.
  if (f.skom < 0 || f.brojufa < 0 || f.vrstakur < 0) return false;
  skom = registers::detail::trim(skom);
  brojufa = registers::detail::trim(brojufa);
  bool found = false;
  auto st = registers::detail::for_each_live(**t, [&](const dbf::record_view& r) {
    // The scan runs on after a match; leaving early here also keeps a later record from turning
    // `found` back to false.
    if (found || knjiga(r.whole(f.vrstakur)) != book) return;
    found = registers::detail::trim(r.text(f.skom)) == skom &&
            registers::detail::trim(r.text(f.brojufa)) == brojufa;
  });
  if (!st.ok()) return st;
  return found;
}

result<kur> pripremi_novi(app::workspace& ws, int64_t book, const zapamcene_napomene& n) {
  ws.procedura = "KUR.novi.";
  kur m;
  auto broj = sljedeci_broj(ws, knjiga_kur(), book);
  if (!broj) return broj.error();
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codekur", 10);
  if (!code) return code.error();
  m.codekur = *code;
  m.brojkur = *broj;
  m.vrstakur = book;
  m.datumkur = ws.env().now().day;
  const bool obveznik = ws.settings.korobveznikpdv;
  for (kur_linija& l : m.linije) {
    // When `korobveznikpdv` is off, both percentages start at zero on each line, even if the
    // settings hold others: a `korpostopdv` of 25 is then ignored.
    l.postopdv = obveznik ? ws.settings.korpostopdv : decimal();
    l.postoodbi = obveznik ? ws.settings.korpostoodbi : decimal();
  }
  if (ws.settings.kornapnovaufa) {
    m.napomena = n.oldnapomena;
    m.napomena1 = n.oldnapomena1;
    m.napomena2 = n.oldnapomena2;
  }
  return m;
}

result<ishod_spremanja> spremi_novi(app::workspace& ws, const kur& m, int64_t book,
                                    zapamcene_napomene& n) {
  ishod_spremanja out;
  // Number 0 stores nothing and gives no message; the return comes before the settings are
  // touched.
  if (m.brojkur == 0) return out;
  ws.procedura = "NOVIKUR.Command1.Click.";
  book = knjiga(book);
  // This changes the settings themselves, and the 1 stays there even when the save is refused
  // further down.
  if (ws.settings.korvrstakur.is_zero()) ws.settings.korvrstakur = decimal(1);
  // Only what the window types: the fields that posting, payment and the
  // prints fill start empty.
  kur k;
  prenesi_unos(m, k);
  k.codekur = m.codekur;
  k.brojkur = m.brojkur;
  k.vrstakur = book;
  // No payment has been counted yet, so the whole gross is open: a gross of 1250.00 starts with
  // `aldo` 1250.00.
  k.aldo = k.svotaufa;
  k.plado = k.placdat;

  data::mirrored_table& books = ws.tables.kur();
  if (!books.is_open()) return data::not_open("kur");
  // The record is filled before the number check, so a failure in `upisi_kur` returns while
  // nothing has been inserted.
  dbf::record rec = books.table()->blank();
  if (auto st = upisi_kur(k, rec); !st.ok()) return st;

  // A new invoice is no stored record yet: no record of the book is
  // passed over in the number check.
  bool stored = false;
  // The duplicate check sits in the same callback as the insert and so runs right before it. A
  // duplicate returns success without inserting, which is why `stored` is needed: the result of
  // the call tells only whether the number was free.
  auto free = upisi_uz_slobodan_broj(ws, knjiga_kur(), book, k.brojkur, {}, [&]() -> status {
    auto same = ista_faktura(ws, book, k.skom, k.brojufa);
    if (!same) return same.error();
    if (*same) {
      out.poruke.push_back({true, ista_faktura_dobavljaca, ""});
      return {};
    }
    auto recno = books.insert(rec, novi_u_dijeljenu);
    if (!recno) return recno.error();
    out.recno = *recno;
    stored = true;
    return {};
  });
  if (!free) return free.error();
  if (!*free) {
    out.poruke.push_back({false, broj_knjige_postoji, naslov_knjige_kur});
    return out;
  }
  // Reached with `stored` false when the supplier invoice already exists. The message is in `out`,
  // `zatvori` has not been set, and neither the templates nor the remembered notes change.
  if (!stored) return out;
  spremi_predloske(ws, k, out);
  n.oldnapomena = k.napomena;
  n.oldnapomena2 = k.napomena2;
  out.zatvori = true;
  return out;
}

result<ishod_spremanja> okeditkur(app::workspace& ws, const kur& m, int64_t book) {
  ws.procedura = "EDITKUR.Command1.Click.";
  ishod_spremanja out;
  book = knjiga(book);
  // The record is found by its code and not by its number, as a number may occur in more than one
  // book.
  auto recno = zapis_s_kodom(ws, knjiga_kur(), book, m.codekur);
  if (!recno) return recno.error();
  // Record 0 means that the book no longer holds this code. The message carries the code, and the
  // window is told to close since there is nothing left to edit.
  if (*recno == 0) {
    out.poruke.push_back({false, m.codekur, ""});
    out.zatvori = true;
    return out;
  }
  data::mirrored_table& books = ws.tables.kur();
  auto stored = procitaj_kur(*books.table(), *recno);
  if (!stored) return stored.error();
  // Starting from the stored invoice keeps what the window does not type, such as the number,
  // `aldo` and `plado`.
  kur k = *stored;
  prenesi_unos(m, k);
  k.vrstakur = knjiga(m.vrstakur);
  // The table record is read as well and written over, so that fields `upisi_kur` does not set
  // keep their stored contents.
  auto rec = books.table()->read(*recno);
  if (!rec) return rec.error();
  if (auto st = upisi_kur(k, *rec); !st.ok()) return st;

  auto write = [&]() -> status { return books.write(*rec, izmjena_u_dijeljenoj); };
  bool refused = false;
  // An edit cannot change the number, so the check is needed just for a change of book. Invoice 15
  // moved from book 1 to book 2 is refused if book 2 already has a 15; passing `k.codekur` keeps
  // the invoice from being taken for its own rival.
  if (k.vrstakur != knjiga(stored->vrstakur)) {
    // Within a book the number is unique: a move may not bring a second
    // invoice of that number into the other book.
    auto written = upisi_uz_slobodan_broj(ws, knjiga_kur(), k.vrstakur, k.brojkur, k.codekur, write);
    if (!written) return written.error();
    refused = !*written;
  } else if (auto st = write(); !st.ok()) {
    return st;
  }
  if (refused) {
    out.poruke.push_back({false, broj_knjige_postoji, naslov_knjige_kur});
    return out;
  }
  spremi_predloske(ws, k, out);
  // The caller gets the record number if the invoice is still in the book it showed; after a move
  // to another book it gets 0.
  out.recno = k.vrstakur == book ? *recno : 0;
  out.zatvori = true;
  return out;
}

}  // namespace invoices
