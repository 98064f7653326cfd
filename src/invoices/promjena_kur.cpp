/*
 * Deletes, renumbers, reverses and links single invoices of the `kur` book. Each operation first
 * rereads its record through `zapis`, makes its changes in memory and then writes them through the
 * mirrored table. Operations that give an invoice a number do so inside `uz_bravu_knjige`, so that
 * the check of the number and the write are one step. A refusal the user should read comes back as
 * a message in `ishod_promjene` with `promijenjeno` still false, while a failed read or write
 * comes back as an error.
 */
#include "invoices/promjena_kur.h"

#include <cctype>
#include <unordered_set>

#include "app/activity_log.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/knjiga.h"
#include "invoices/knjizenja_racuna.h"
#include "invoices/kur_knjiga.h"
#include "invoices/privici.h"
#include "ledger/promet.h"
#include "platform/text.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The shared book's messages of each change.
constexpr data::mirror_texts brisanje = data::mirror_delete;       // "Greška 8.", "Greška 7."
constexpr data::mirror_texts izmjena = data::mirror_typed_cell;    // "Greška 5.", "Greška 4."
constexpr data::mirror_texts storno_novi{5, 0, true};              // "Greška 5."
constexpr data::mirror_texts storno_stari{5, 0};

status not_open() {
  return status(error_kind::not_found, "Tablica kur nije otvorena.", "kur");
}

// The invoice `recno` with its memos and the record to write, read afresh;
// not_found when it is gone.
struct procitani {
  // The same invoice twice: `k` is for reading and for the log, `r` is what gets written. Nothing
  // ties them together, so a change meant for the table must be set in `r` as well.
  kur k;
  dbf::record r;
};

// A deleted DBF record stays in its place and can still be read by number, hence the test of the
// mark: the row the user picked may have been deleted since it was shown.
result<procitani> zapis(data::mirrored_table& books, uint32_t recno) {
  if (!books.is_open()) return not_open();
  auto r = books.table()->read(recno);
  if (!r) return r.error();
  if (r->deleted())
    return status(error_kind::not_found, "Račun je u međuvremenu obrisan.",
                  "kur, zapis " + std::to_string(recno));
  auto k = procitaj_kur(*books.table(), recno);
  if (!k) return k.error();
  return procitani{std::move(*k), std::move(*r)};
}

// The live postings of invoice number `broj` of book `knjiga_racuna`.
result<std::vector<knjizenje_racuna>> postings_of(const app::workspace& ws, int64_t knjiga_racuna,
                                                 int64_t broj) {
  // Zero means the invoice has no number; searching for it would ask for postings that carry no
  // invoice number either.
  if (broj == 0) return std::vector<knjizenje_racuna>{};
  auto all = knjizenja_racuna(ws, "ufaifa", knjiga_racuna, {broj});
  if (!all) return all.error();
  auto it = all->find(broj);
  if (it == all->end()) return std::vector<knjizenje_racuna>{};
  return std::move(it->second);
}

std::string trimmed(std::string_view s) { return std::string(platform::trim(s)); }

status log_line(app::workspace& ws, const std::string& action, const kur& k, int64_t knjiga) {
  return app::log_action(ws, action + " " + polja_dnevnika(k, knjiga));
}

}  // namespace

// The fields are joined by single spaces in a fixed order, and an empty one still gets its space,
// so it shows as two spaces in a row.
std::string polja_dnevnika(const kur& k, int64_t knjiga) {
  const std::string parts[] = {trimmed(k.codekur),
                               trimmed(k.codedok),
                               std::to_string(k.brojkur),
                               trimmed(k.skom),
                               trimmed(k.komitent),
                               trimmed(k.brojufa),
                               k.datumufa.to_string(),
                               k.valuta.to_string(),
                               k.svotaufa.to_string(2),
                               trimmed(k.napomena1),
                               trimmed(k.ugovor),
                               std::to_string(knjiga)};
  std::string out;
  for (const std::string& p : parts) {
    // Comparing addresses finds the first element, the one that takes no space before it.
    if (&p != parts) out += ' ';
    out += p;
  }
  return out;
}

result<ishod_promjene> obrisi_kur(app::workspace& ws, uint32_t recno, int64_t book,
                                  app::confirmer& c) {
  ws.procedura = "KUR.brisi.";
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  const kur& k = z->k;
  // The postings are looked up by the book in the record itself; `book` from the caller goes only
  // into the log line.
  if (k.brojkur != 0) {
    auto postings = postings_of(ws, knjiga(k.vrstakur), k.brojkur);
    if (!postings) return postings.error();
    if (!postings->empty()) {
      out.poruke.push_back({true, ima_promet, ""});
      return out;
    }
  }
  if (c.stopu("Zaista želite poništiti račun " + std::to_string(k.brojkur) + " ?") != app::pot_da)
    return out;
  // The record goes first: the log line and the marking of the attachments follow only once the
  // removal has succeeded.
  if (auto st = books.remove(recno, brisanje); !st.ok()) return st;
  out.promijenjeno = true;
  if (auto st = log_line(ws, "KUR.BRIŠI", k, book); !st.ok()) return st;
  auto marked = obrisi_privitke_racuna(ws, k.codekur);
  if (!marked) return marked.error();
  return out;
}

// Takes " 12 " as 12 and refuses "", "-1" and "1234567". The limit of six digits also keeps
// `std::stoll` from overflowing, so it cannot throw here.
result<int64_t> procitaj_broj_knjige(std::string_view tekst) {
  const std::string_view t = platform::trim(tekst);
  bool digits = !t.empty() && t.size() <= 6;
  for (char ch : t) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
  if (!digits)
    return status(error_kind::invalid_input,
                  "Broj knjige je cijeli broj od najviše šest znamenki.", std::string(t));
  return std::stoll(std::string(t));
}

// Replaces whole runs of digits only, so that a number inside a longer one is left alone: from 12
// to 15, "12/2012" becomes "15/2012". Runs are compared as text, so "012" does not match 12.
std::string zamijeni_broj(std::string_view naziv, int64_t stari, int64_t novi) {
  const std::string old_digits = std::to_string(stari), new_digits = std::to_string(novi);
  auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
  std::string out;
  size_t i = 0;
  while (i < naziv.size()) {
    if (!digit(naziv[i])) {
      out += naziv[i++];
      continue;
    }
    size_t j = i;
    while (j < naziv.size() && digit(naziv[j])) ++j;
    const std::string_view run = naziv.substr(i, j - i);
    out += run == old_digits ? std::string_view(new_digits) : run;
    i = j;
  }
  return out;
}

result<ishod_promjene> prenumeriraj_kur(app::workspace& ws, uint32_t recno, int64_t book,
                                        int64_t novi) {
  ws.procedura = "KUR.brojkur.";
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  const kur& k = z->k;
  const int64_t stari = k.brojkur;
  // The invoice's own number is no change: no lock is taken and no message given.
  if (novi == stari) return out;
  if (auto st = z->r.set_number("brojkur", decimal(novi)); !st.ok()) return st;

  // The postings to relink, each changed in memory before anything is
  // written, so that a document too long for its field changes nothing.
  std::vector<dbf::record> relinked;
  // An invoice without a number has no postings to relink, so `promet` is not even opened.
  if (stari != 0) {
    auto postings = postings_of(ws, knjiga(k.vrstakur), stari);
    if (!postings) return postings.error();
    auto promet = registers::detail::open_table(ws, "promet");
    if (!promet) return promet.error();
    for (const knjizenje_racuna& p : *postings) {
      auto r = (*promet)->read(p.recno);
      if (!r) return r.error();
      if (auto st = r->set_number("ufaifa", decimal(novi)); !st.ok()) return st;
      const std::string naziv = r->text("naziv");
      if (auto st = r->set_text("naziv", zamijeni_broj(naziv, stari, novi)); !st.ok())
        return status(error_kind::invalid_input,
                      "Broj se ne može promijeniti: dokument \"" + trimmed(naziv) +
                          "\" knjiženja s novim brojem ne stane u svoje polje.",
                      "promet, zapis " + std::to_string(p.recno));
      relinked.push_back(std::move(*r));
    }
  }

  bool taken = false;
  // The number is checked and written under one lock, so nobody else who takes the lock can claim
  // it in between. A taken number is not a failure: the callback returns success and `taken`
  // carries the answer out.
  status st = uz_bravu_knjige(ws, knjiga_kur(), [&](const brojevi_pod_bravom& b) -> status {
    auto t = b.zauzet(book, novi, k.codekur);
    if (!t) return t.error();
    if (*t) {
      taken = true;
      return {};
    }
    return books.write(z->r, izmjena);
  });
  if (!st.ok()) return st;
  if (taken) {
    out.poruke.push_back({false, broj_postoji, ""});
    return out;
  }
  out.promijenjeno = true;
  // The postings follow the invoice, so a number found taken leaves them as they were.
  for (dbf::record& r : relinked)
    if (auto s = ledger::write_posting(ws, r, izmjena); !s.ok()) return s;
  return out;
}

result<ishod_promjene> storniraj_kur(app::workspace& ws, uint32_t recno, int64_t book,
                                     app::confirmer& c) {
  ws.procedura = "KUR.storno.";
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  auto code = data::new_code(ws.env(), *books.table(), "codekur", 10);
  if (!code) return code.error();
  const std::string brojufa = trimmed(z->k.brojufa);
  const app::stopustorno_odgovor a =
      c.stopustorno("Zaista želite stornirati račun " + brojufa + " ?");
  // Up to here the new code and the texts exist only in memory, so any answer but yes leaves the
  // book untouched.
  if (a.pot != app::pot_da) return out;

  // The reversed invoice as it now stands, and its copy.
  kur& reversed = z->k;
  reversed.placeno1 = true;
  reversed.aldo = decimal();
  // Both setters run before the first status is looked at, as the list is built first; this is
  // harmless because they change only the record in memory.
  for (status s : {z->r.set_flag("placeno1", true), z->r.set_number("aldo", decimal())})
    if (!s.ok()) return s;

  // Copied after the two changes above, so the reversal too starts out paid and with `aldo` zero.
  // What is not reset below, such as the customer and `datumufa`, carries over.
  kur copy = reversed;
  copy.recno = 0;
  copy.codekur = *code;
  copy.datumkur = ws.env().now().day;
  copy.brojufa = brojufa + " STORNO";
  // The reason typed by the user goes before the old note, with a carriage return between them
  // only when there is an old note.
  copy.napomenam = platform::trim(reversed.napomenam).empty()
                       ? a.napomenam_
                       : a.napomenam_ + "\r" + reversed.napomenam;
  // An amount of 125.00 becomes -125.00, so the pair sums to zero. The fields are named one by
  // one: an amount added to `kur` must be added here or the copy keeps its sign.
  for (decimal* v : {&copy.svotaufa, &copy.bezporufa, &copy.pretporufa, &copy.odbiufa,
                     &copy.neodbiufa, &copy.porez23, &copy.porez10})
    *v = -*v;
  for (kur_linija& l : copy.linije)
    for (decimal* v : {&l.iznos, &l.iznospdv, &l.odbi, &l.neodbi, &l.sapdv}) *v = -*v;

  // The next number is taken and used under the same lock, so two reversals at once cannot get the
  // same one. The copy is inserted before the original is written, so the original is not marked
  // as paid without its reversal in the book.
  status st = uz_bravu_knjige(ws, knjiga_kur(), [&](const brojevi_pod_bravom& b) -> status {
    auto next = b.sljedeci(book);
    if (!next) return next.error();
    copy.brojkur = *next;
    dbf::record rec = books.table()->blank();
    if (auto s = upisi_kur(copy, rec); !s.ok()) return s;
    auto added = books.insert(rec, storno_novi);
    if (!added) return added.error();
    out.recno = *added;
    out.promijenjeno = true;
    return books.write(z->r, storno_stari);
  });
  if (!st.ok()) return st;
  return out;
}

// Only reads: it offers the rows for the invoice's customer and finds the one already linked. The
// link itself is written by `povezi_kur`.
result<izbor_veze> pripremi_izbor_veze(app::workspace& ws, uint32_t recno, vrsta_veze v) {
  ws.procedura = v == vrsta_veze::ugovor ? "KUR.izbor ugovora." : "KUR.izbor narudzbe.";
  auto z = zapis(ws.tables.kur(), recno);
  if (!z) return z.error();
  auto contracts = ugovori::procitaj(ws);
  if (!contracts) return contracts.error();
  izbor_veze out;
  out.codeugo = trimmed(z->k.codeugo);
  out.redovi = contracts->izbor(z->k.skom, v);
  if (!out.codeugo.empty())
    for (size_t i = 0; i < out.redovi.size(); ++i)
      if (out.redovi[i].codeugo == out.codeugo) {
        // Counted from 1, so the first row gives 1; with no link, or one that is not among the
        // rows, `odabran` is left at its initial value.
        out.odabran = static_cast<int>(i) + 1;
        break;
      }
  return out;
}

result<ishod_promjene> povezi_kur(app::workspace& ws, uint32_t recno, int64_t book, vrsta_veze v,
                                  std::string_view prenos2) {
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  auto contracts = ugovori::procitaj(ws);
  if (!contracts) return contracts.error();
  kur& k = z->k;
  // A blank choice keeps the code the invoice already has, and the label in `ugovor` is then read
  // again from the contracts.
  if (!platform::trim(prenos2).empty()) k.codeugo = trimmed(prenos2);
  k.ugovor = contracts->oznaka(k.codeugo);
  for (status s : {z->r.set_text("codeugo", k.codeugo), z->r.set_text("ugovor", k.ugovor)})
    if (!s.ok()) return s;
  if (auto st = books.write(z->r, izmjena); !st.ok()) return st;
  out.promijenjeno = true;
  // `v` affects only the wording of the log; both kinds of link are stored in the same two fields.
  const std::string action =
      v == vrsta_veze::ugovor ? "KUR.Izbor ugovora" : "KUR.Izbor narudžbenice";
  if (auto st = log_line(ws, action + " " + k.ugovor, k, book); !st.ok()) return st;
  return out;
}

result<ishod_promjene> makni_vezu_kur(app::workspace& ws, uint32_t recno, int64_t book) {
  ws.procedura = "KUR.brisi ugovor.";
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  kur& k = z->k;
  // Cleared in `k` as well as in the record, since the log line is built from `k` and should show
  // the invoice without its link.
  k.codeugo.clear();
  k.ugovor.clear();
  for (status s : {z->r.set_text("codeugo", ""), z->r.set_text("ugovor", "")})
    if (!s.ok()) return s;
  if (auto st = books.write(z->r, izmjena); !st.ok()) return st;
  out.promijenjeno = true;
  if (auto st = log_line(ws, "KUR.Briši ugovor/narudžbenicu", k, book); !st.ok()) return st;
  return out;
}

}  // namespace invoices
