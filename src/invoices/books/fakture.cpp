/*
 * Reads, changes, copies and removes the lines of an invoice or offer, and stamps the invoice when
 * it is issued. Most work on lines starts from `linije_racuna`, which returns a snapshot with
 * record numbers; later reads, writes and deletions go to the table by those numbers. New lines
 * get their `codefak` from `data::new_code` before they are appended. The functions that change
 * several lines do so one record at a time, so an error part way leaves the earlier changes in
 * place. `pisi_racun` works on the invoice record itself and passes the stamps back through its
 * argument.
 */
#include "invoices/books/fakture.h"

#include <cctype>
#include <functional>

#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Marks deleted the invoice's lines that `koje` picks.
result<size_t> obrisi_gdje(const app::workspace& ws, std::string_view codekir,
                           const std::function<bool(const stavka_fakture&)>& koje,
                           std::string_view tablica) {
  // The lines are collected before the first one is removed, so no record is marked deleted while
  // the scan is still running. The predicate sees the texts as stored, with their trailing blanks,
  // and must trim them itself.
  auto linije = linije_racuna(ws, codekir, tablica);
  if (!linije) return linije.error();
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  size_t n = 0;
  for (const linija_fakture& l : *linije) {
    if (!koje(l.stavka)) continue;
    if (auto st = (*t)->remove(l.recno); !st.ok()) return st;
    ++n;
  }
  return n;
}

}  // namespace

// `codes` must hold trimmed keys, because the stored key is trimmed before it is looked up.
// `cijena` is not read here and keeps its default, so callers can rely only on the quantity,
// `cijenabp`, `porez` and `zanaplatu`.
result<stavke_po_kodu> iznosi_stavki(dbf::table& t, const std::unordered_set<std::string>& codes) {
  stavke_po_kodu out;
  if (codes.empty()) return out;
  const dbf::layout& l = t.fields();
  const int codekir = l.find("codekir"), kol = l.find("kol"), cijenabp = l.find("cijenabp"),
            porez = l.find("porez"), zanaplatu = l.find("zanaplatu");
  if (codekir < 0 || kol < 0 || cijenabp < 0 || porez < 0 || zanaplatu < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici fakture nedostaju polja stavki računa.", "fakture");
  auto st = dbf::for_each_live(t, [&](const dbf::record_view& r) {
    std::string code(platform::trim(r.text(codekir)));
    if (!codes.count(code)) return;
    iznosi_stavke s;
    s.kol = r.number(kol);
    s.cijenabp = r.number(cijenabp);
    s.zanaplatu = r.number(zanaplatu);
    s.porez = r.whole(porez);
    out[code].push_back(s);
  });
  if (!st.ok()) return st;
  return out;
}

// The reference points into `m`, and is valid only as long as the map's entry is, or to one shared
// empty vector, so a caller can loop over the result without testing whether the invoice has
// lines.
const std::vector<iznosi_stavke>& stavke_racuna(const stavke_po_kodu& m, std::string_view codekir) {
  static const std::vector<iznosi_stavke> none;
  auto it = m.find(std::string(platform::trim(codekir)));
  return it == m.end() ? none : it->second;
}

result<std::vector<linija_fakture>> linije_racuna(const app::workspace& ws,
                                                  std::string_view codekir,
                                                  std::string_view tablica) {
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  const dbf::layout& f = (*t)->fields();
  const int codekirf = f.find("codekir"), codefak = f.find("codefak"), rb = f.find("rb"),
            naziv = f.find("naziv"), jmj = f.find("jmj"), kol = f.find("kol"),
            cijenabp = f.find("cijenabp"), porez = f.find("porez"), cijena = f.find("cijena"),
            zanaplatu = f.find("zanaplatu");
  // The fields are checked before the scan because the callback uses their positions without
  // testing them.
  for (int i : {codekirf, codefak, rb, naziv, jmj, kol, cijenabp, porez, cijena, zanaplatu})
    if (i < 0)
      return status(platform::error_kind::invalid_input,
                    "Tablici " + std::string(tablica) + " nedostaju polja stavki računa.",
                    std::string(tablica));
  const std::string_view want = platform::trim(codekir, platform::field_padding);
  std::vector<linija_fakture> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // An empty `codekir` matches the lines whose own key is blank, and so do the functions that
    // delete or copy through this list.
    if (r.deleted() || platform::trim(r.text(codekirf), platform::field_padding) != want)
      return true;
    linija_fakture l;
    l.recno = r.recno();
    l.codefak = r.text(codefak);
    l.rb = r.whole(rb);
    l.stavka.naziv = r.text(naziv);
    l.stavka.jmj = r.text(jmj);
    // The values are given by position, so their order must follow `iznosi_stavke`: quantity,
    // `cijenabp`, `cijena`, `zanaplatu`, then `porez`.
    l.stavka.iznosi = {r.number(kol), r.number(cijenabp), r.number(cijena), r.number(zanaplatu),
                       r.whole(porez)};
    out.push_back(std::move(l));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

std::string ime_predloska(std::string_view izabrano) {
  std::string ime = platform::trimmed(izabrano);
  // A name shorter than five characters cannot hold the ending and gets it added. "racun.PRED"
  // stays as typed, "racun" becomes "racun.pred", and an empty name becomes ".pred". The cast to
  // unsigned char is needed because `tolower` is undefined for negative values, which letters
  // outside ASCII can have.
  std::string kraj = ime.size() >= 5 ? ime.substr(ime.size() - 5) : std::string();
  for (char& c : kraj) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (kraj != ".pred") ime += ".pred";
  return ime;
}

status spremi_predlozak(app::workspace& ws, std::string_view codekir, const std::string& path,
                        std::string_view tablica) {
  auto linije = linije_racuna(ws, codekir, tablica);
  if (!linije) return linije.error();
  std::vector<stavka_fakture> stavke;
  // Only the item goes into the template. Record number, `codefak` and `rb` belong to this invoice
  // and are left behind.
  for (const linija_fakture& l : *linije) stavke.push_back(l.stavka);
  return ws.env().write_file_atomic(path, predlozak_tekst(stavke));
}

result<size_t> ucitaj_predlozak(const app::workspace& ws, std::string_view codekir,
                                std::string_view bajtovi, std::string_view tablica) {
  const std::vector<stavka_fakture> stavke = procitaj_predlozak(bajtovi);
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  for (const stavka_fakture& s : stavke) {
    auto code = data::new_code(ws.env(), **t, "codefak", 10);
    if (!code) return code.error();
    dbf::record r = (*t)->blank();
    // The setters all run while the list is built, and the loop then returns the first failure.
    // The record is still only in memory at that point, so a value that does not fit leaves no
    // half-filled line in the table.
    for (status st :
         {r.set_text("codefak", *code), r.set_text("codekir", codekir),
          r.set_text("naziv", s.naziv), r.set_text("jmj", s.jmj), r.set_number("kol", s.iznosi.kol),
          r.set_number("cijenabp", s.iznosi.cijenabp),
          r.set_number("porez", decimal(s.iznosi.porez)), r.set_number("cijena", s.iznosi.cijena),
          r.set_number("zanaplatu", s.iznosi.zanaplatu)})
      if (!st.ok()) return st;
    if (auto added = (*t)->append(r); !added) return added.error();
  }
  // The clean-up comes after the appending, so it also removes a template line that has neither a
  // name nor a total. The returned count still includes such a line, as it is the number read from
  // the template.
  auto prazne = obrisi_gdje(
      ws, codekir,
      [](const stavka_fakture& s) {
        return platform::trim(s.naziv, platform::field_padding).empty() &&
               s.iznosi.zanaplatu.is_zero();
      },
      tablica);
  if (!prazne) return prazne.error();
  return stavke.size();
}

result<size_t> ocisti_linije(const app::workspace& ws, std::string_view codekir,
                             std::string_view tablica) {
  return obrisi_gdje(
      ws, codekir, [](const stavka_fakture& s) { return s.iznosi.zanaplatu.is_zero(); }, tablica);
}

result<size_t> kopiraj_linije(const app::workspace& ws, std::string_view od, std::string_view za,
                              bool storno) {
  // The source lines are listed before any copy is appended, so copying an invoice onto itself
  // (`od` equal to `za`) doubles its lines once and does not run on over the new ones.
  auto linije = linije_racuna(ws, od);
  if (!linije) return linije.error();
  auto t = ws.tables.require("fakture");
  if (!t) return t.error();
  const int memo = (*t)->fields().find("datafield");
  for (const linija_fakture& l : *linije) {
    // The full record is read again because `linija_fakture` carries only some of the fields
    // copied below, without the accounts, `rabat` or the memo.
    auto src = (*t)->read(l.recno);
    if (!src) return src.error();
    auto code = data::new_code(ws.env(), **t, "codefak", 10);
    if (!code) return code.error();
    auto r = (*t)->blank();
    for (status st : {r.set_text("codekir", za), r.set_text("codefak", *code)})
      if (!st.ok()) return st;
    for (const char* f : {"naziv", "jmj", "racund", "racunp", "prihod", "soje", "poje", "pozicija"})
      if (auto st = r.set_text(f, src->text(f)); !st.ok()) return st;
    for (const char* f : {"rb", "kol", "cijenabp", "porez", "cijena", "zanaplatu", "rabat"}) {
      // Only two factors change sign: a line of 2 × 10.00 = 20.00 becomes -2 × 10.00 = -20.00.
      // Negating the price as well would make the product positive again.
      const bool negated =
          storno && (std::string_view(f) == "kol" || std::string_view(f) == "zanaplatu");
      if (auto st = r.set_number(f, negated ? -src->number(f) : src->number(f)); !st.ok())
        return st;
    }
    if (memo >= 0) {
      // A memo field in a record only refers to content kept in the memo file, so the bytes are
      // read and stored anew for the copy. A table without `datafield` is accepted, and an empty
      // memo is left unset.
      auto bytes = (*t)->memo(src->view(), memo);
      if (!bytes) return bytes.error();
      if (!bytes->empty())
        if (auto st = r.set_memo_bytes("datafield", std::move(*bytes)); !st.ok()) return st;
    }
    if (auto added = (*t)->append(r); !added) return added.error();
  }
  return linije->size();
}

result<size_t> obrisi_linije(const app::workspace& ws, std::string_view codekir,
                             std::string_view tablica) {
  return obrisi_gdje(
      ws, codekir, [](const stavka_fakture&) { return true; }, tablica);
}

}  // namespace invoices

#include <cstdio>

#include "app/activity_log.h"
#include "data/mirror.h"
#include "invoices/books/dug_kupca.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"

namespace invoices {

zigovi_racuna zigovi_sada(const app::workspace& ws) {
  // The clock is read once, so the date and the time belong together even at midnight.
  const platform::date_time now = ws.env().now();
  return {now.day, now.time.to_string(), ws.settings.korsoper};
}

result<std::vector<std::string>> pisi_racun(app::workspace& ws, const pisi_racun_ulaz& u,
                                            zigovi_racuna& m) {
  // The working stamps are replaced before the invoice is looked up, so they change even when it
  // is not found.
  m = zigovi_sada(ws);

  std::vector<std::string> poruke;
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  auto recno = zapis_s_kodom(ws, knjiga_kir(), book, u.codekir);
  if (!recno) return recno.error();
  if (*recno == 0) {
    poruke.push_back("Greška 1.");
    if (u.upisi_dug) poruke.push_back("Greška 2.");
  } else {
    data::mirrored_table& books = ws.tables.kir();
    auto stored = procitaj_kir(*books.table(), *recno);
    if (!stored) return stored.error();
    kir k = *stored;
    k.napomena = u.napomena;
    // Each stamp is settled on its own, in one direction or the other. An invoice issued on 3
    // March and written again on 5 March keeps 3 March, and `m` goes back from 5 to 3 March; if
    // only its operator is missing, only that is filled in.
    if (k.datfi.empty())
      k.datfi = m.datfi;
    else
      m.datfi = k.datfi;
    if (platform::trim(k.vrifi, platform::field_padding).empty())
      k.vrifi = m.vrifi;
    else
      m.vrifi = k.vrifi;
    if (platform::trim(k.soper, platform::field_padding).empty())
      k.soper = m.soper;
    else
      m.soper = k.soper;
    k.nacinpl = u.nacinpl;
    k.natemelju = u.natemelju;
    if (u.upisi_dug) {
      // The debt is computed before the invoice is written, so a failure here leaves the book as
      // it was. The invoice is already in the book with its due date, so no `novi_racun_duga` is
      // passed.
      auto dug = dug_kupca(ws, u.skom, u.datumifa, book);
      if (!dug) return dug.error();
      k.iznosdug = *dug;
    }
    // The typed values are put into a freshly read record, so fields that `kir` does not cover go
    // back as they are stored.
    auto rec = books.table()->read(*recno);
    if (!rec) return rec.error();
    if (auto st = upisi_kir(k, *rec); !st.ok()) return st;
    if (auto st = books.write(*rec, data::mirror_texts{5, 0}); !st.ok()) return st;
  }
  // The action is logged for an invoice that was not found too; only an error above skips it.
  if (auto st = app::log_action(ws, "FAKTURE.PIŠI"); !st.ok()) return st;
  return poruke;
}

}  // namespace invoices

namespace invoices {

const std::vector<std::string>& aroslpdv() {
  // The fifth note is written as two adjacent literals that the language joins into one, so the
  // list has seven entries. A comma between them would split the note and shift those after it.
  static const std::vector<std::string> l = {
      " ",
      "Oslobođeno PDV-a po članku 39., stavku 1., točki i. Zakona o PDV-u",
      "Oslobođeno PDV-a po članku 39., stavku 1., točki m. Zakona o PDV-u",
      "Oslobođeno PDV-a po članku 90., stavku 2. Zakona o PDV-u",
      "PDV na vrijednost izvršene građevinske usluge nije obračunan – prijenos porezne obveze "
      "prema odredbama članka 75. stavak 3. točka a) i članka 79. stavak 7. Zakona o PDV-u.",
      "Porez na dodanu vrijednost nije zaračunat na temelju članka 57. Zakona o PDV-u",
      "Oslobođeno PDV-a po članku 90., stavku 1. i 2. Zakona o PDV-u",
  };
  return l;
}

namespace {

// Fields not set here stay as `blank` leaves them. A line added this way has no amounts yet, so
// `ocisti_linije` marks it deleted if its total is still 0 when the window closes.
result<uint32_t> dodaj_liniju(const app::workspace& ws, std::string_view codekir, int64_t rb,
                              std::string_view naziv, std::string_view tablica = "fakture") {
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codefak", 10);
  if (!code) return code.error();
  dbf::record r = (*t)->blank();
  for (status st : {r.set_text("codefak", *code), r.set_text("codekir", codekir),
                    r.set_number("rb", decimal(rb)), r.set_text("naziv", naziv)})
    if (!st.ok()) return st;
  return (*t)->append(r);
}

}  // namespace

result<uint32_t> prazna_linija(const app::workspace& ws, std::string_view codekir,
                               std::string_view tablica) {
  return dodaj_liniju(ws, codekir, 0, "", tablica);
}

result<std::vector<linija_fakture>> otvori_linije(const app::workspace& ws,
                                                  std::string_view codekir,
                                                  std::string_view tablica) {
  auto linije = linije_racuna(ws, codekir, tablica);
  // An error and a list that already has lines are both returned as they are. Only an invoice
  // without lines gets one, and the list is then read again so that it carries the record number
  // and code just stored.
  if (!linije || !linije->empty()) return linije;
  if (auto added = prazna_linija(ws, codekir, tablica); !added) return added.error();
  return linije_racuna(ws, codekir, tablica);
}

status dopuni_liniju(const app::workspace& ws, uint32_t recno, std::string_view codekir,
                     std::string_view nazivold, std::string_view tablica) {
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return status();
  bool changed = false;
  // Passes the setter's status through and notes that the record must be written, so a line that
  // is already complete causes no write to the shared table.
  auto set = [&](status st) {
    changed = true;
    return st;
  };
  if (platform::trim(r->text("codekir"), platform::field_padding).empty())
    if (auto st = set(r->set_text("codekir", codekir)); !st.ok()) return st;
  // Record 12 gets `rb` 12000, which leaves room for lines that `umetni_liniju` numbers 12001 and
  // up. The product is taken in 64 bits because a record number above about 4.29 million times
  // 1000 no longer fits in 32.
  if (r->whole("rb") == 0)
    if (auto st = set(r->set_number("rb", decimal(static_cast<int64_t>(recno) * 1000))); !st.ok())
      return st;
  if (platform::trim(r->text("codefak"), platform::field_padding).empty()) {
    auto code = data::new_code(ws.env(), **t, "codefak", 10);
    if (!code) return code.error();
    if (auto st = set(r->set_text("codefak", *code)); !st.ok()) return st;
  }
  if (platform::trim(r->text("naziv"), platform::field_padding).empty() &&
      !platform::trim(nazivold, platform::field_padding).empty())
    if (auto st = set(r->set_text("naziv", nazivold)); !st.ok()) return st;
  if (!changed) return status();
  return (*t)->write(*r);
}

status upisi_iznose_linije(const app::workspace& ws, uint32_t recno, const iznosi_stavke& s,
                           std::string_view tablica) {
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  // The amounts are stored as given. `zanaplatu` is not worked out again from quantity and price,
  // so the caller must pass values that agree.
  return (*t)->update(recno, [&](dbf::record& r) {
    for (status st : {r.set_number("kol", s.kol), r.set_number("cijenabp", s.cijenabp),
                      r.set_number("porez", decimal(s.porez)), r.set_number("cijena", s.cijena),
                      r.set_number("zanaplatu", s.zanaplatu)})
      if (!st.ok()) return st;
    return status();
  });
}

status upisi_tekst_linije(const app::workspace& ws, uint32_t recno, std::string_view polje,
                          std::string_view tekst, std::string_view tablica) {
  auto t = ws.tables.require(tablica);
  if (!t) return t.error();
  return (*t)->update(recno, [&](dbf::record& r) { return r.set_text(polje, tekst); });
}

result<uint32_t> umetni_liniju(const app::workspace& ws, std::string_view codekir,
                               uint32_t tekuca) {
  int64_t rb = 0;
  std::string naziv;
  // With no current line (`tekuca` 0) the new one gets `rb` 1 and an empty name. From a line with
  // `rb` 12000 it gets 12001, and a second insertion from that same line gets 12001 again, so `rb`
  // need not be unique.
  if (tekuca != 0) {
    auto t = ws.tables.require("fakture");
    if (!t) return t.error();
    auto r = (*t)->read(tekuca);
    if (!r) return r.error();
    rb = r->whole("rb");
    naziv = r->text("naziv");
  }
  return dodaj_liniju(ws, codekir, rb + 1, naziv);
}

decimal zbroj_kol_cijena(const std::vector<linija_fakture>& linije) {
  decimal s;
  for (const linija_fakture& l : linije)
    s += (l.stavka.iznosi.kol * l.stavka.iznosi.cijena).rounded(2);
  return s;
}

decimal zbroj_za_naplatu(const std::vector<linija_fakture>& linije) {
  decimal s;
  // Adds the stored totals without multiplying or rounding, so it differs from `zbroj_kol_cijena`
  // where a stored total is not quantity times `cijena`.
  for (const linija_fakture& l : linije) s += l.stavka.iznosi.zanaplatu;
  return s;
}

std::string opis_linije(const linija_fakture& l) {
  const iznosi_stavke& i = l.stavka.iznosi;
  // The decimals are fixed: 3 for the quantity, 5 for both prices, 2 for the total. The name may
  // itself contain blanks, so the text cannot be split back into fields by blanks alone.
  return l.codefak + " " + std::string(platform::trim(l.stavka.naziv, platform::field_padding)) +
         " " + std::string(platform::trim(l.stavka.jmj, platform::field_padding)) + " " +
         i.kol.to_string(3) + " " + i.cijenabp.to_string(5) + " " + std::to_string(i.porez) + " " +
         i.cijena.to_string(5) + " " + i.zanaplatu.to_string(2);
}

result<bool> upisi_tekst_racuna(app::workspace& ws, std::string_view codekir,
                                std::string_view polje, std::string_view tekst) {
  auto recno = zapis_s_kodom(ws, knjiga_kir(), prikazana_knjiga(ws.settings.korvrstakir), codekir);
  if (!recno) return recno.error();
  // An invoice missing from the book shown is an answer, not an error, so callers must check the
  // value as well as the status.
  if (*recno == 0) return false;
  if (auto st = upisi_tekst(ws, knjiga_kir(), *recno, polje, tekst); !st.ok()) return st;
  return true;
}

}  // namespace invoices
