/*
 * Changes invoices already in the incoming (kur) or outgoing (kir) book: deletes, renumbers,
 * reverses with a storno and links to a contract or order; for outgoing invoices it also deletes a
 * range and copies the marked ones. What the two books have in common works on a `strana`, and the
 * public functions choose the book and add what is particular to it. A change starts from a fresh
 * read of the record, is made in memory and then goes through the book's mirrored table. Numbers
 * for new invoices are taken inside uz_bravu_knjige, while the new code is held by a local object
 * until the function returns. Refusals go into `out.poruke`; a failure comes back as a status, and
 * what was written before it stays.
 */
#include "invoices/entry/promjena_kur.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "data/open_set.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/knjizenja_racuna.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/attachments/privici.h"
#include "ledger/promet.h"
#include "platform/date.h"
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

// The shared book's messages of each change.
constexpr data::mirror_texts brisanje = data::mirror_delete;     // "Greška 8.", "Greška 7."
// Used for changes of records that already exist, in the books and also in promet when postings
// are relinked.
constexpr data::mirror_texts izmjena = data::mirror_typed_cell;  // "Greška 5.", "Greška 4."
// Used for each appended invoice, so the plain copies of kopiraj_kir go in with it as well as the
// stornos.
constexpr data::mirror_texts storno_novi{5, 0, true};            // "Greška 5."
constexpr data::mirror_texts storno_stari{5, 0};

// The invoice `recno` with its memos and the record to write, read afresh;
// not_found when it is gone.
struct procitani {
  // The two members describe the same row. A change has to be made in both: `k` feeds the copy and
  // the log line, `r` is what gets written.
  kur k;
  dbf::record r;
};

// The deleted mark is tested on the raw record before the memos are read, so a row deleted
// meanwhile ends in not_found and not in a half-read invoice.
result<procitani> zapis(data::mirrored_table& books, uint32_t recno) {
  if (!books.is_open()) return data::not_open("kur");
  auto r = books.table()->read(recno);
  if (!r) return r.error();
  if (r->deleted())
    return status(error_kind::not_found, "Račun je u međuvremenu obrisan.",
                  "kur, zapis " + std::to_string(recno));
  auto k = procitaj_kur(*books.table(), recno);
  if (!k) return k.error();
  return procitani{std::move(*k), std::move(*r)};
}

// The live postings of invoice number `broj` of book `knjiga_racuna`,
// named through the book's link field `veza`.
result<std::vector<knjizenje_racuna>> postings_of(const app::workspace& ws, const char* veza,
                                                  int64_t knjiga_racuna, int64_t broj) {
  // Zero stands for an invoice without a number. Nothing can be linked to it by number, so the
  // answer is an empty list and the postings are not searched.
  if (broj == 0) return std::vector<knjizenje_racuna>{};
  auto all = knjizenja_racuna(ws, veza, knjiga_racuna, {broj});
  if (!all) return all.error();
  auto it = all->find(broj);
  if (it == all->end()) return std::vector<knjizenje_racuna>{};
  // `all` is a local result, so the vector can be moved out of it without a copy.
  return std::move(it->second);
}

// What the changes of either book need of it: its names, its table and the
// field its postings name it by.
struct strana {
  // References, not copies: a `strana` may not outlive the workspace it was made from.
  const opis_knjige& opis;
  data::mirrored_table& books;
  const char* veza;
};
// The link fields mirror each other, and swapping them would search the postings of the wrong
// book. An incoming invoice is named by "ufaifa", an outgoing one by "ifaufa".
strana strana_kur(app::workspace& ws) { return {knjiga_kur(), ws.tables.kur(), "ufaifa"}; }
strana strana_kir(app::workspace& ws) { return {knjiga_kir(), ws.tables.kir(), "ifaufa"}; }

// The record `recno` of the book, read afresh; not_found when it is gone.
result<dbf::record> zapis_knjige(const strana& s, uint32_t recno) {
  if (!s.books.is_open()) return data::not_open(s.opis.alias);
  auto r = s.books.table()->read(recno);
  if (!r) return r.error();
  if (r->deleted())
    return status(error_kind::not_found, "Račun je u međuvremenu obrisan.",
                  std::string(s.opis.alias) + ", zapis " + std::to_string(recno));
  return std::move(*r);
}

// "briši" of either book: refused while the invoice has postings, else the
// question; on "Da" `zapisi` (the log line and what follows the invoice)
// runs on the invoice as it stood, once it is marked deleted.
result<ishod_promjene> obrisi_racun(const app::workspace& ws, const strana& s, uint32_t recno,
                                    app::confirmer& c,
                                    const std::function<status(const dbf::record&)>& zapisi) {
  // The postings are looked up before the user is asked, so nobody confirms a deletion that is
  // then refused. `zapisi` runs after the removal; if it fails, the error comes back with the
  // invoice already marked deleted.
  ishod_promjene out;
  auto r = zapis_knjige(s, recno);
  if (!r) return r.error();
  const int64_t broj = r->whole(s.opis.broj);
  // The book number for the link comes from the record itself, so the check does not depend on
  // which book the caller has open.
  auto postings = postings_of(ws, s.veza, knjiga(r->whole(s.opis.knjiga)), broj);
  if (!postings) return postings.error();
  if (!postings->empty()) {
    out.poruke.push_back({true, ima_promet, ""});
    return out;
  }
  // Any answer other than pot_da counts as no, and `out` goes back with nothing written.
  if (c.stopu("Zaista želite poništiti račun " + std::to_string(broj) + " ?") != app::pot_da)
    return out;
  if (auto st = s.books.remove(recno, brisanje); !st.ok()) return st;
  out.promijenjeno = true;
  if (auto st = zapisi(*r); !st.ok()) return st;
  return out;
}

// A number typed in "br.knj." of either book.
result<ishod_promjene> prenumeriraj(app::workspace& ws, const strana& s, uint32_t recno,
                                    int64_t book, int64_t novi) {
  // Works in three steps: the invoice's number is changed in memory, then its postings are, and
  // only then is anything written, the invoice first. The number's availability is judged in the
  // caller's `book`, while the old postings are found through the record's own book field.
  ishod_promjene out;
  auto z = zapis_knjige(s, recno);
  if (!z) return z.error();
  const int64_t stari = z->whole(s.opis.broj);
  const std::string code = std::string(platform::trim(z->text(s.opis.kod)));
  // Typing the same number again must stop here; otherwise the invoice would go on to the check
  // for a free number with its own number.
  if (novi == stari) return out;
  if (auto st = z->set_number(s.opis.broj, decimal(novi)); !st.ok()) return st;

  // The postings to relink, each changed in memory before anything is
  // written, so that a document too long for its field changes nothing.
  std::vector<dbf::record> relinked;
  // An invoice numbered 0 has no postings to carry over, so only its own record is written and
  // promet is not even required to be open.
  if (stari != 0) {
    auto postings = postings_of(ws, s.veza, knjiga(z->whole(s.opis.knjiga)), stari);
    if (!postings) return postings.error();
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    for (const knjizenje_racuna& p : *postings) {
      auto r = (*promet)->read(p.recno);
      if (!r) return r.error();
      // Both places where a posting names the invoice change together: the link field, and the
      // number inside the document text. With stari 12 and novi 1200 the text grows by two
      // characters, which is how it can outgrow its field.
      if (auto st = r->set_number(s.veza, decimal(novi)); !st.ok()) return st;
      const std::string naziv = r->text("naziv");
      if (auto st = r->set_text("naziv", zamijeni_broj(naziv, stari, novi)); !st.ok())
        return status(error_kind::invalid_input,
                      "Broj se ne može promijeniti: dokument \"" +
                          std::string(platform::trim(naziv)) +
                          "\" knjiženja s novim brojem ne stane u svoje polje.",
                      "promet, zapis " + std::to_string(p.recno));
      relinked.push_back(std::move(*r));
    }
  }

  // The write is passed in as a callback so that it happens only when the number is free; `code`
  // identifies the invoice being renumbered. A false result means the number is taken: the
  // relinked postings are then dropped unwritten.
  auto written = upisi_uz_slobodan_broj(ws, s.opis, book, novi, code,
                                        [&] { return s.books.write(*z, izmjena); });
  if (!written) return written.error();
  if (!*written) {
    out.poruke.push_back({false, broj_postoji, ""});
    return out;
  }
  out.promijenjeno = true;
  // The postings follow the invoice, since they may point to the new number only once the book has
  // accepted it. A failure here returns at once, leaving the remaining postings with the old
  // number.
  for (dbf::record& r : relinked)
    if (auto e = ledger::write_posting(ws, r, izmjena); !e.ok()) return e;
  return out;
}

// The storno's new invoice of either book, under the book's append lock:
// `upisi` fills it with the next number of book `book`; the reversed
// invoice `stari`, as changed, is written after it.
status dodaj_storno(app::workspace& ws, const strana& s, int64_t book, dbf::record& stari,
                    ishod_promjene& out,
                    const std::function<status(int64_t broj, dbf::record& rec)>& upisi) {
  // Taking the number and appending the record share one hold of the lock, so no other append can
  // use the number in between. The reversed invoice is written last: if `upisi` or the insert
  // fails, it has not been marked paid without a storno to balance it.
  return uz_bravu_knjige(ws, s.opis, [&](const brojevi_pod_bravom& b) -> status {
    auto next = b.sljedeci(book);
    if (!next) return next.error();
    dbf::record rec = s.books.table()->blank();
    if (auto e = upisi(*next, rec); !e.ok()) return e;
    auto added = s.books.insert(rec, storno_novi);
    if (!added) return added.error();
    out.recno = *added;
    out.promijenjeno = true;
    return s.books.write(stari, storno_stari);
  });
}

// The picker's rows for the invoice `recno` of either book.
result<izbor_veze> izbor_za(const app::workspace& ws, const strana& s, uint32_t recno,
                            vrsta_veze v) {
  // The rows are limited to contracts of the invoice's own partner (`skom`) and of kind `v`. A
  // linked code that is not among them leaves `odabran` at its initial value.
  auto z = zapis_knjige(s, recno);
  if (!z) return z.error();
  auto contracts = ugovori::procitaj(ws);
  if (!contracts) return contracts.error();
  izbor_veze out;
  out.codeugo = std::string(platform::trim(z->text("codeugo")));
  out.redovi = contracts->izbor(std::string(platform::trim(z->text("skom"))), v);
  if (!out.codeugo.empty())
    for (size_t i = 0; i < out.redovi.size(); ++i)
      if (out.redovi[i].codeugo == out.codeugo) {
        // Counted from 1: a match at index 0 gives 1, at index 2 gives 3.
        out.odabran = static_cast<int>(i) + 1;
        break;
      }
  return out;
}

status log_line(const app::workspace& ws, const std::string& action, const kur& k, int64_t knjiga) {
  return app::log_action(ws, action + " " + polja_dnevnika(k, knjiga));
}

}  // namespace

namespace {

// Log fields, separated by blanks.
std::string spoji(std::initializer_list<std::string> parts) {
  // Empty parts keep their separator, so a field's place in the line can still be told: "A", "",
  // "B" gives "A", two blanks, "B". The address test keeps the blank even when the first part is
  // empty.
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty() || &p != parts.begin()) out += ' ';
    out += p;
  }
  return out;
}

}  // namespace

std::string polja_dnevnika(const kur& k, int64_t knjiga) {
  return spoji({platform::trimmed(k.codekur), platform::trimmed(k.codedok),
                std::to_string(k.brojkur), platform::trimmed(k.skom), platform::trimmed(k.komitent),
                platform::trimmed(k.brojufa), k.datumufa.to_string(), k.valuta.to_string(),
                k.svotaufa.to_string(2), platform::trimmed(k.napomena1),
                platform::trimmed(k.ugovor), std::to_string(knjiga)});
}

// With `napomena1` true the line carries napomena1 and ugovor, as when a link is removed; with
// false it carries napomena, as for deletions.
std::string polja_dnevnika_kir(const kir& k, int64_t knjiga, bool napomena1) {
  return spoji({platform::trimmed(k.codekir), std::to_string(k.brojkir), platform::trimmed(k.skom),
                platform::trimmed(k.komitent), platform::trimmed(k.brojifa), k.datumifa.to_string(),
                k.valuta.to_string(), k.svotaifa.to_string(2),
                napomena1 ? platform::trimmed(k.napomena1) + " " + platform::trimmed(k.ugovor)
                          : platform::trimmed(k.napomena),
                std::to_string(knjiga)});
}

result<ishod_promjene> obrisi_kur(app::workspace& ws, uint32_t recno, int64_t book,
                                  app::confirmer& c) {
  app::breadcrumb mrvica(ws, "KUR.brisi.");
  const strana s = strana_kur(ws);
  // The invoice is read before the deletion because its log line and its attachments need the data
  // and the code afterwards. The test for an open table must come first, as table() is
  // dereferenced here, ahead of the check in zapis_knjige.
  auto k = s.books.is_open() ? procitaj_kur(*s.books.table(), recno)
                             : result<kur>(data::not_open("kur"));
  if (!k) return k.error();
  return obrisi_racun(ws, s, recno, c, [&](const dbf::record&) -> status {
    if (auto st = log_line(ws, "KUR.BRIŠI", *k, book); !st.ok()) return st;
    auto marked = obrisi_privitke_racuna(ws, k->codekur);
    if (!marked) return marked.error();
    return {};
  });
}

// Accepts one to six digits with blanks around them: " 0042 " gives 42. An empty text, a sign or a
// decimal point is refused, since each character must be a digit. The length limit also means
// std::stoll cannot go out of range.
result<int64_t> procitaj_broj_knjige(std::string_view tekst) {
  const std::string_view t = platform::trim(tekst);
  bool digits = !t.empty() && t.size() <= 6;
  for (char ch : t) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
  if (!digits)
    return status(error_kind::invalid_input, "Broj knjige je cijeli broj od najviše šest znamenki.",
                  std::string(t));
  return std::stoll(std::string(t));
}

// Compares whole runs of digits, so a number inside a longer one is left alone. With stari 12 and
// novi 15, "IRA 12/2012" becomes "IRA 15/2012": the run "12" matches, "2012" does not. A run with
// a leading zero, "012", does not match either, and each run that does match is replaced.
std::string zamijeni_broj(std::string_view naziv, int64_t stari, int64_t novi) {
  const std::string old_digits = std::to_string(stari), new_digits = std::to_string(novi);
  // The cast matters for letters such as š or č, whose bytes can be negative as char; std::isdigit
  // is undefined for negative values other than EOF.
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
  app::breadcrumb mrvica(ws, "KUR.brojkur.");
  return prenumeriraj(ws, strana_kur(ws), recno, book, novi);
}

result<ishod_promjene> storniraj_kur(app::workspace& ws, uint32_t recno, int64_t book,
                                     app::confirmer& c) {
  app::breadcrumb mrvica(ws, "KUR.storno.");
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  const std::string brojufa = platform::trimmed(z->k.brojufa);
  const app::stopustorno_odgovor a =
      c.stopustorno("Zaista želite stornirati račun " + brojufa + " ?");
  if (a.pot != app::pot_da) return out;
  // Held until the storno is in the book.
  auto code = books.held_new_code(10);
  if (!code) return code.error();

  // The reversed invoice as it now stands, and its copy.
  kur& reversed = z->k;
  // Set in the struct and in the record alike. The copy made below takes the paid flag and the
  // zero balance from the struct, and the record carries them into the reversed invoice's row.
  reversed.placeno1 = true;
  reversed.aldo = decimal();
  for (status s : {z->r.set_flag("placeno1", true), z->r.set_number("aldo", decimal())})
    if (!s.ok()) return s;

  kur copy = reversed;
  copy.recno = 0;
  copy.codekur = code->code;
  copy.datumkur = ws.env().now().day;
  copy.brojufa = brojufa + " STORNO";
  // The reason typed in the dialog goes first, with the old memo after a carriage return; a blank
  // memo adds no empty line.
  copy.napomenam = platform::trim(reversed.napomenam).empty()
                       ? a.napomenam_
                       : a.napomenam_ + "\r" + reversed.napomenam;
  // Header amounts and the amounts of each line change sign together, so that invoice and storno
  // cancel out: 125.00 becomes -125.00, and the two add up to zero.
  for (decimal* v : {&copy.svotaufa, &copy.bezporufa, &copy.pretporufa, &copy.odbiufa,
                     &copy.neodbiufa, &copy.porez23, &copy.porez10})
    *v = -*v;
  for (kur_linija& l : copy.linije)
    for (decimal* v : {&l.iznos, &l.iznospdv, &l.odbi, &l.neodbi, &l.sapdv}) *v = -*v;

  status st =
      dodaj_storno(ws, strana_kur(ws), book, z->r, out, [&](int64_t broj, dbf::record& rec) {
        // The number is known only under the lock, so it is put into the copy here, just before
        // the copy fills the record.
        copy.brojkur = broj;
        return upisi_kur(copy, rec);
      });
  if (!st.ok()) return st;
  return out;
}

result<izbor_veze> pripremi_izbor_veze(app::workspace& ws, uint32_t recno, vrsta_veze v) {
  app::breadcrumb mrvica(ws,
                         v == vrsta_veze::ugovor ? "KUR.izbor ugovora." : "KUR.izbor narudzbe.");
  return izbor_za(ws, strana_kur(ws), recno, v);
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
  // A blank `prenos2` keeps the linked code, and the call then only refreshes the `ugovor` label
  // from the contracts. The label is derived from the code, so the two fields are written
  // together.
  if (!platform::trim(prenos2).empty()) k.codeugo = platform::trimmed(prenos2);
  k.ugovor = contracts->oznaka(k.codeugo);
  for (status s : {z->r.set_text("codeugo", k.codeugo), z->r.set_text("ugovor", k.ugovor)})
    if (!s.ok()) return s;
  if (auto st = books.write(z->r, izmjena); !st.ok()) return st;
  out.promijenjeno = true;
  const std::string action =
      v == vrsta_veze::ugovor ? "KUR.Izbor ugovora" : "KUR.Izbor narudžbenice";
  if (auto st = log_line(ws, action + " " + k.ugovor, k, book); !st.ok()) return st;
  return out;
}

result<ishod_promjene> makni_vezu_kur(app::workspace& ws, uint32_t recno, int64_t book) {
  app::breadcrumb mrvica(ws, "KUR.brisi ugovor.");
  ishod_promjene out;
  data::mirrored_table& books = ws.tables.kur();
  auto z = zapis(books, recno);
  if (!z) return z.error();
  kur& k = z->k;
  // The code and its label are cleared together, in the struct for the log line and in the record
  // for the write.
  k.codeugo.clear();
  k.ugovor.clear();
  for (status s : {z->r.set_text("codeugo", ""), z->r.set_text("ugovor", "")})
    if (!s.ok()) return s;
  if (auto st = books.write(z->r, izmjena); !st.ok()) return st;
  out.promijenjeno = true;
  if (auto st = log_line(ws, "KUR.Briši ugovor/narudžbenicu", k, book); !st.ok()) return st;
  return out;
}

namespace {

// Gives the whole outgoing invoice with its memos. Here the deleted mark is read from the struct,
// where `zapis` takes it from the raw record.
result<kir> procitaj_kir_zapis(app::workspace& ws, uint32_t recno) {
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  auto k = procitaj_kir(*books.table(), recno);
  if (!k) return k.error();
  if (k->deleted)
    return status(error_kind::not_found, "Račun je u međuvremenu obrisan.",
                  "kir, zapis " + std::to_string(recno));
  return k;
}

}  // namespace

namespace {
// Declared ahead because obrisi_kir uses it before its definition. Reopened unnamed namespaces in
// one source file are the same namespace, so this is the function defined below.
status posle_brisanja_kir(const app::workspace& ws, const kir& k, int64_t book, const char* action);
}  // namespace

result<ishod_promjene> obrisi_kir(app::workspace& ws, uint32_t recno, int64_t book,
                                  app::confirmer& c) {
  app::breadcrumb mrvica(ws, "KIR.brisi.");
  auto k = procitaj_kir_zapis(ws, recno);
  if (!k) return k.error();
  return obrisi_racun(ws, strana_kir(ws), recno, c, [&](const dbf::record&) {
    return posle_brisanja_kir(ws, *k, book, "KIR.BRIŠI");
  });
}

result<ishod_promjene> prenumeriraj_kir(app::workspace& ws, uint32_t recno, int64_t book,
                                        int64_t novi) {
  app::breadcrumb mrvica(ws, "KIR.Grid1.promjena broja ife.");
  return prenumeriraj(ws, strana_kir(ws), recno, book, novi);
}

result<izbor_veze> pripremi_izbor_veze_kir(app::workspace& ws, uint32_t recno, vrsta_veze v) {
  app::breadcrumb mrvica(ws, "ULAZ.izborugovora.Click.");
  return izbor_za(ws, strana_kir(ws), recno, v);
}

result<ishod_promjene> povezi_kir(app::workspace& ws, uint32_t recno, vrsta_veze v,
                                  std::string_view prenos2) {
  ishod_promjene out;
  const std::string code = platform::trimmed(prenos2);
  // Unlike povezi_kur, a blank choice changes nothing here, and neither does choosing the contract
  // already linked.
  if (code.empty()) return out;
  auto k = procitaj_kir_zapis(ws, recno);
  if (!k) return k.error();
  if (platform::trimmed(k->codeugo) == code) return out;
  const std::string action =
      v == vrsta_veze::ugovor ? "KIR.IZBOR UGOVORA" : "KIR.IZBOR NARUDŽBENICE";
  // Logged before the write, with the old code followed by the new one; if logging fails, the link
  // is not changed.
  if (auto st = app::log_action(
          ws, spoji({action, platform::trimmed(k->codekir), std::to_string(k->brojkir),
                     platform::trimmed(k->skom), platform::trimmed(k->codeugo), code}));
      !st.ok())
    return st;
  if (auto st = upisi_tekst(ws, knjiga_kir(), recno, "codeugo", code); !st.ok()) return st;
  out.promijenjeno = true;
  return out;
}

result<ishod_promjene> makni_vezu_kir(app::workspace& ws, uint32_t recno, int64_t book) {
  app::breadcrumb mrvica(ws, "KIR.brisi ugovor.");
  ishod_promjene out;
  auto k = procitaj_kir_zapis(ws, recno);
  if (!k) return k.error();
  if (auto st = upisi_tekst(ws, knjiga_kir(), recno, "codeugo", ""); !st.ok()) return st;
  out.promijenjeno = true;
  if (auto st = app::log_action(
          ws, "KIR.Briši ugovor/narudžbenicu " + polja_dnevnika_kir(*k, book, true));
      !st.ok())
    return st;
  return out;
}

result<ishod_promjene> storniraj_kir(app::workspace& ws, uint32_t recno, int64_t book,
                                     app::confirmer& c) {
  app::breadcrumb mrvica(ws, "KIR.storno.");
  ishod_promjene out;
  const strana s = strana_kir(ws);
  // The invoice is read twice on purpose: `r` is the raw record written back with the paid flag,
  // `k` the full invoice the storno is copied from.
  auto r = zapis_knjige(s, recno);
  if (!r) return r.error();
  auto k = procitaj_kir_zapis(ws, recno);
  if (!k) return k.error();
  const std::string brojifa = platform::trimmed(k->brojifa);
  if (c.stopu("Zaista želite stornirati račun " + brojifa + " ?") != app::pot_da) return out;
  // Held until the storno is in the book.
  auto code = s.books.held_new_code(10);
  if (!code) return code.error();

  kir& reversed = *k;
  reversed.placeno1 = true;
  if (auto st = r->set_flag("placeno1", true); !st.ok()) return st;
  kir copy = reversed;
  copy.recno = 0;
  copy.codekir = code->code;
  copy.datumkir = ws.env().now().day;
  copy.brojifa = brojifa + " STORNO";
  // The VAT and net totals go negative with the gross amount, so that the
  // storno's VAT is posted and printed against the reversed invoice's.
  for (decimal* v : {&copy.svotaifa, &copy.porez23, &copy.bezporifa, &copy.pretporifa}) *v = -*v;
  for (kir_linija& l : copy.linije) l.iznos = -l.iznos;

  status st = dodaj_storno(ws, s, book, *r, out, [&](int64_t broj, dbf::record& rec) {
    copy.brojkir = broj;
    return upisi_kir(copy, rec);
  });
  if (!st.ok()) return st;
  // The item lines live apart from the invoice and are tied to it by code, so they are copied once
  // the storno is in the book under its new code.
  auto lines = kopiraj_linije(ws, reversed.codekir, copy.codekir, true);
  if (!lines) return lines.error();
  return out;
}

namespace {

// What follows an outgoing invoice marked deleted: its log line and its
// item lines.
status posle_brisanja_kir(const app::workspace& ws, const kir& k, int64_t book,
                          const char* action) {
  if (auto st = app::log_action(ws, std::string(action) + " " + polja_dnevnika_kir(k, book, false));
      !st.ok())
    return st;
  // The item lines hang on the invoice's code; without this step they would stay behind with no
  // invoice.
  auto lines = obrisi_linije(ws, k.codekir);
  if (!lines) return lines.error();
  return {};
}

}  // namespace

// One confirmation covers the whole range, both ends included. Invoices with postings are skipped
// with a message and the others still go: for 5 to 8 with postings on 6, invoices 5, 7 and 8 are
// deleted. The rows are gathered first and deleted in a second loop, so the postings can be
// searched for all chosen numbers at once.
result<ishod_promjene> obrisi_raspon_kir(app::workspace& ws, int64_t book, int64_t poredak,
                                         app::confirmer& c) {
  app::breadcrumb mrvica(ws, "KIR.brisi.");
  ishod_promjene out;
  const app::stopu2_odgovor a = c.stopu2();
  if (a.pot != app::pot_da) return out;
  const strana s = strana_kir(ws);
  auto rows = redovi_knjige(ws, s.opis, book, poredak);
  if (!rows) return rows.error();
  std::vector<kir> chosen;
  std::unordered_set<int64_t> numbers;
  for (uint32_t recno : *rows) {
    auto k = procitaj_kir_zapis(ws, recno);
    if (!k) return k.error();
    if (k->brojkir < a.brojkirod || k->brojkir > a.brojkirdo) continue;
    // Number 0 names no invoice in the postings, so it is kept out of the search and does not
    // block a deletion below.
    if (k->brojkir != 0) numbers.insert(k->brojkir);
    chosen.push_back(std::move(*k));
  }
  // The postings of every invoice of the range, from one pass.
  auto postings = knjizenja_racuna(ws, s.veza, book, numbers);
  if (!postings) return postings.error();
  for (const kir& k : chosen) {
    if (k.brojkir != 0 && postings->count(k.brojkir)) {
      out.poruke.push_back(
          {false, "IRA " + std::to_string(k.brojkir) + " ne može biti pobrisana jer ima promet.",
           ""});
      continue;
    }
    if (auto st = s.books.remove(k.recno, brisanje); !st.ok()) return st;
    out.promijenjeno = true;
    if (auto st = posle_brisanja_kir(ws, k, book, "KIR.BRIŠI OD...DO"); !st.ok()) return st;
  }
  return out;
}

// Croatian inflects the noun with the number: one to four have their own wording, and from five on
// the default uses the genitive plural with the number in words. Zero does not get here from
// kopiraj_kir, which returns earlier when nothing is marked.
std::string pitanje_kopije(size_t n) {
  switch (n) {
    case 1:
      return "Zaista želite kopirati jedan označeni račun?";
    case 2:
      return "Zaista želite kopirati dva označena računa?";
    case 3:
      return "Zaista želite kopirati tri označena računa?";
    case 4:
      return "Zaista želite kopirati četiri označena računa?";
    default:
      return "Zaista želite kopirati " +
             std::string(platform::trim(app::slovima(decimal(static_cast<int64_t>(n))))) +
             " označenih računa?";
  }
}

// One more than the partner's highest `rbpred`, not the first gap: "3", "10" and "A7" give "11",
// as "A7" is not a number. A partner with none gets "1". Texts over 12 characters are passed over,
// which keeps std::stoll and the addition within range.
std::string sljedeci_rbpred(const std::vector<kir>& book, std::string_view skom) {
  int64_t most = 0;
  for (const kir& k : book) {
    if (platform::trim(k.skom) != platform::trim(skom)) continue;
    const std::string_view t = platform::trim(k.rbpred);
    bool digits = !t.empty() && t.size() <= 12;
    for (char ch : t) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
    if (digits) most = std::max(most, static_cast<int64_t>(std::stoll(std::string(t))));
  }
  return std::to_string(most + 1);
}

result<ishod_promjene> kopiraj_kir(app::workspace& ws, int64_t book, app::confirmer& c,
                                   const std::function<void(const std::string&)>& naslov) {
  app::breadcrumb mrvica(ws, "KIR.kopija.");
  ishod_promjene out;
  const strana s = strana_kir(ws);
  auto rows = redovi_knjige(ws, s.opis, book, 0);  // the stored order
  if (!rows) return rows.error();
  std::vector<kir> all;
  for (uint32_t recno : *rows) {
    auto k = procitaj_kir_zapis(ws, recno);
    if (!k) return k.error();
    all.push_back(std::move(*k));
  }
  // Positions, not pointers: `all` grows at its end during the copying, which may move its
  // elements but leaves these indices right.
  std::vector<size_t> marked;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].selekt) marked.push_back(i);
  if (marked.empty()) {
    out.poruke.push_back({true, "Nema označenih računa.", ""});
    return out;
  }
  if (c.stopu(pitanje_kopije(marked.size())) != app::pot_da) return out;

  const platform::date today = ws.env().now().day;
  // The payment term in whole days, fractions cut off; a value that does not fit an integer counts
  // as 0, making the copy due today.
  const int64_t rok = ws.settings.korrok.truncated(0).to_int64().value_or(0);
  for (size_t i : marked) {
    const kir src = all[i];  // `all` grows by the copies below
    if (naslov) naslov("kopiram fakturu " + std::to_string(src.brojkir));
    // The mark is taken off the stored original, but `src` was read earlier and still has it,
    // hence the reset of `copy.selekt` below.
    if (auto st = upisi_oznaku(ws, s.opis, src.recno, "selekt", false); !st.ok()) return st;
    // Held until the copy is in the book.
    auto code = s.books.held_new_code(10);
    if (!code) return code.error();
    kir copy = src;
    copy.recno = 0;
    copy.codekir = code->code;
    copy.datumifa = copy.datumkir = copy.datfi = today;
    copy.valuta = today.plus_days(rok);
    // The copy starts as an unpaid invoice, so payments, their dates, the balance and the paid
    // flag of the original must not come along.
    copy.placeno = decimal();
    copy.placdat = platform::date();
    copy.plado = platform::date();
    copy.aldo = decimal();
    copy.placeno1 = false;
    copy.selekt = false;
    // An advance gets its own sequence number within the partner. If the partner's highest is 4
    // and two of its advances are marked, the copies get 5 and 6, because the first copy has
    // joined `all` by then.
    if (copy.predujam) copy.rbpred = sljedeci_rbpred(all, copy.skom);
    status st = uz_bravu_knjige(ws, s.opis, [&](const brojevi_pod_bravom& b) -> status {
      auto next = b.sljedeci(book);
      if (!next) return next.error();
      copy.brojkir = *next;
      // The invoice's printed number is taken from the new book number, so both are set under the
      // lock that guards it.
      copy.brojifa = std::to_string(*next);
      dbf::record rec = s.books.table()->blank();
      if (auto e = upisi_kir(copy, rec); !e.ok()) return e;
      auto added = s.books.insert(rec, storno_novi);
      if (!added) return added.error();
      out.recno = *added;
      out.promijenjeno = true;
      return {};
    });
    if (!st.ok()) return st;
    // A later copy of the same partner's advance counts this one.
    all.push_back(copy);
    auto lines = kopiraj_linije(ws, src.codekir, copy.codekir, false);
    if (!lines) return lines.error();
  }
  return out;
}

}  // namespace invoices
