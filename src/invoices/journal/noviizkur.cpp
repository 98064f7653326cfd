/*
 * Prepares and writes vouchers for both invoice books, and builds the rows for incoming invoices.
 * `pripremi` brings the invoices' marks into line with the postings in `promet` and proposes a
 * number range; `oknovitem` later takes that range, has a row builder compute everything in
 * memory, and then writes header, marks and postings as one unit. The differences between the
 * books travel in `opis_knjige_racuna`, so the shared steps ask it for field names and for the
 * side to look at. The mark `codedok` links the two phases: `izaberi_racune` takes unmarked
 * invoices only, and `upisi_izradu` marks those it has posted.
 */
#include "invoices/journal/noviizkur.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "data/whole_write.h"
#include "data/open_set.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/kur.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/veza.h"
#include "ledger/account_level.h"
#include "ledger/popis.h"
#include "ledger/promet.h"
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

// The mark given to an invoice that has postings but carried no mark. It names no voucher, so
// `oznaka_temeljnice` rejects it, yet being non-empty it keeps the invoice out of the proposal and
// the selection.
constexpr const char* oznaka_tudih = "XXX";

// Whether a credit on `racun` counts an incoming invoice as posted.
bool knjizi_obvezu(std::string_view racun) {
  return racun.starts_with("2") || racun.starts_with("129") || racun.starts_with("193");
}

// The state of one invoice as the refresh and the proposal read it.
struct stanje_racuna {
  uint32_t recno = 0;
  int64_t knjiga = 1, broj = 0;
  std::string codekur, codedok;
  bool svota = false;
};

// The code, number, book and mark fields must exist. The total is optional: without it `svota`
// stays false, and no invoice can then set the lower end of the proposed range.
result<std::vector<stanje_racuna>> procitaj_stanja(dbf::table& t, const opis_knjige_racuna& o) {
  const dbf::layout& l = t.fields();
  const int code = l.find(o.opis.kod), broj = l.find(o.opis.broj), vrsta = l.find(o.opis.knjiga),
            oznaka = l.find("codedok"), svota = l.find(o.opis.svota);
  if (code < 0 || broj < 0 || vrsta < 0 || oznaka < 0)
    return status(error_kind::invalid_input, std::string(o.naziv) + " nema sva polja.", t.path());
  std::vector<stanje_racuna> out;
  auto st = dbf::for_each_live(t, [&](const dbf::record_view& r) {
    stanje_racuna s;
    s.recno = r.recno();
    s.knjiga = knjiga(r.whole(vrsta));
    s.broj = r.whole(broj);
    s.codekur = platform::trimmed(r.raw_text(code));
    s.codedok = platform::trimmed(r.raw_text(oznaka));
    s.svota = svota >= 0 && !r.number(svota).is_zero();
    out.push_back(std::move(s));
  });
  if (!st.ok()) return st;
  return out;
}

// Whether a mark is the code of a voucher (not empty and not "XXX").
bool oznaka_temeljnice(const std::string& mark) { return !mark.empty() && mark != oznaka_tudih; }

}  // namespace

// With the year 2024 set, a date of 30 December 2023 or an empty date becomes 1 January 2024,
// while any date within 2024 is kept. A setting that is not four digits, or is "0000", leaves the
// date as it came.
platform::date u_godini(const settings::record& s, platform::date d) {
  const std::string godina = platform::trimmed(s.korgodina, platform::spaces_and_tabs);
  int year = 0;
  if (godina.size() == 4 && std::all_of(godina.begin(), godina.end(),
                                        [](char c) { return c >= '0' && c <= '9'; }))
    year = std::stoi(godina);
  const auto prvi = platform::date::from_ymd(year, 1, 1);
  if (year == 0 || !prvi) return d;
  if (d.empty() || d.year() != year) return *prvi;
  return d;
}

namespace {

// The date an incoming invoice is posted on.
platform::date datum_knjizenja(const settings::record& s, const kur& k) {
  // Setting 1 posts on `datumufa`, any other value on `datumkur`; either way the date is then
  // drawn into the business year.
  return u_godini(s, platform::whole_part(s.kordatumtemizufa) == 1 ? k.datumufa : k.datumkur);
}

}  // namespace

// The text tells the user that nothing was written, so this must be returned while the rows exist
// in memory only, as the row builders do before `oknovitem` opens its write.
status nema_postavke(const char* opis, const char* postavka) {
  return status(error_kind::invalid_input,
                std::string(opis) + " (postavka " + postavka +
                    ") nije upisan, a temeljnica ga treba. Ništa nije upisano.",
                postavka);
}

status neuravnotezen(const char* racun, int64_t broj, const decimal& duguje,
                     const decimal& potrazuje, const std::string& kljuc) {
  return status(error_kind::invalid_input,
                std::string(racun) + " račun broj " + std::to_string(broj) +
                    " ne bi bio uravnotežen: duguje " + app::zarez(duguje) + ", potražuje " +
                    app::zarez(potrazuje) + ". Provjerite konta njegovih redaka; ništa nije upisano.",
                kljuc);
}

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The `true` marks the incoming side, which decides the table, the accounts and the debit or
// credit field examined.
const opis_knjige_racuna& knjiga_ulaznih() {
  static const opis_knjige_racuna o{knjiga_kur(), "ura ", true, "Tablica ulaznih računa"};
  return o;
}

const opis_knjige_racuna& knjiga_izlaznih() {
  static const opis_knjige_racuna o{knjiga_kir(), "ira ", false, "Tablica izlaznih računa"};
  return o;
}

// Books 1 to 4 sit at indexes 0 to 3; any other book counts as having no postings. The lookup uses
// `find`, so asking for an unknown number adds no entry.
int64_t knjizenost::koliko(int64_t knjiga_racuna, int64_t broj_racuna) const {
  if (knjiga_racuna < 1 || knjiga_racuna > 4) return 0;
  const auto& m = broj[knjiga_racuna - 1];
  auto it = m.find(broj_racuna);
  return it == m.end() ? 0 : it->second;
}

// Answers two questions in one pass over the postings: how many claim or liability postings each
// invoice number has in each book, and which invoices have a posting in the very voucher their
// mark names. `oznake` maps invoice code to mark. A posting that counts but has an unreadable
// amount makes the whole call fail, so `pripremi` stops before it changes a mark.
result<knjizenost> kolikoknjizenja(const app::workspace& ws, const opis_knjige_racuna& o,
                                   const std::unordered_map<std::string, std::string>& oznake) {
  const char* veza = o.opis.veza;
  const char* kljuc = o.opis.kod;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const dbf::layout& l = (*t)->fields();
  const int link = l.find(veza), book = l.find("vrstakur"), racun = l.find("racun"),
            potrazuje = l.find(o.ulazni ? "potrazuje" : "duguje"), code = l.find(kljuc),
            voucher = l.find("codedok");
  if (link < 0 || book < 0 || racun < 0 || potrazuje < 0 || code < 0 || voucher < 0)
    return status(error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  // Each worker fills its own part, so the pass needs no locking; the parts are added up
  // afterwards.
  struct dio {
    knjizenost k;
    uint32_t los = 0;
  };
  data::block_pass pass(data::pass_threads((*t)->count()));
  std::vector<dio> dijelovi(pass.workers());
  const size_t length = static_cast<size_t>((*t)->record_length());
  auto st = pass.run(**t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    dio& mine = dijelovi[w];
    for (uint32_t i = 0; i < n; ++i) {
      dbf::record_view r(&l, recs + i * length, first + i);
      if (r.deleted()) continue;
      const std::string_view kod = platform::trim(r.raw_text(code));
      // Tested ahead of the number, book and account filters: any live posting with the invoice's
      // code in the marked voucher counts here, even one with no invoice number or on another
      // account.
      if (!kod.empty()) {
        auto it = oznake.find(std::string(kod));
        if (it != oznake.end() && platform::trim(r.raw_text(voucher)) == it->second)
          mine.k.u_temeljnici[it->first] = true;
      }
      const int64_t broj = r.whole(link);
      if (broj == 0) continue;
      const int64_t k = knjiga(r.whole(book));
      if (k < 1 || k > 4) continue;
      const std::string_view konto = platform::trim(r.raw_text(racun));
      // An incoming invoice is recognised by a credit on a liability account, an outgoing one by a
      // debit on class 1. `potrazuje` already points at the matching amount field, whatever its
      // name suggests.
      if (o.ulazni ? !knjizi_obvezu(konto) : !konto.starts_with("1")) continue;
      int64_t u = 0;
      bool nonzero;
      // When `units` yields no value the amount is read as a decimal, and only a failure of that
      // too makes the record a bad one.
      if (r.units(potrazuje, u)) {
        nonzero = u != 0;
      } else {
        bool ok = true;
        nonzero = !r.number(potrazuje, &ok).is_zero();
        if (!ok) {
          if (mine.los == 0) mine.los = r.recno();
          continue;
        }
      }
      if (nonzero) ++mine.k.broj[k - 1][broj];
    }
    return true;
  });
  if (!st.ok()) return st;
  knjizenost out;
  uint32_t los = 0;
  for (dio& d : dijelovi) {
    // The smallest of the record numbers the workers noted is the one reported.
    if (d.los != 0 && (los == 0 || d.los < los)) los = d.los;
    // One invoice's postings may have been seen by several workers, so their counts are added and
    // not overwritten.
    for (int k = 0; k < 4; ++k)
      for (const auto& [broj, n] : d.k.broj[k]) out.broj[k][broj] += n;
    for (const auto& [kod, da] : d.k.u_temeljnici) out.u_temeljnici[kod] = da;
  }
  if (los != 0) return neispravan_iznos(los);
  return out;
}

data::mirrored_table& knjiga_racuna(app::workspace& ws, const opis_knjige_racuna& o) {
  return o.ulazni ? ws.tables.kur() : ws.tables.kir();
}

// Runs in three steps that depend on each other: count the postings, correct the marks, then
// propose the range from the corrected marks. The counting comes first because a mark can only be
// judged against the postings.
result<osvjezavanje> pripremi(app::workspace& ws, const opis_knjige_racuna& o, int64_t knjiga_temeljnice,
                              ledger::nova_temeljnica& m, raspon_racuna& r) {
  data::mirrored_table& book = knjiga_racuna(ws, o);
  if (!book.is_open()) return data::not_open(o.opis.alias);
  auto stanja = procitaj_stanja(*book.table(), o);
  if (!stanja) return stanja.error();
  std::unordered_map<std::string, std::string> oznake;
  // Only marks that name a voucher are worth looking up; "XXX" and empty marks have none to
  // compare with.
  for (const stanje_racuna& s : *stanja)
    if (oznaka_temeljnice(s.codedok) && !s.codekur.empty()) oznake[s.codekur] = s.codedok;
  auto test = kolikoknjizenja(ws, o, oznake);
  if (!test) return test.error();

  // The refresh, each invoice tested with its own number and book.
  std::unordered_map<uint32_t, std::string> nove;
  osvjezavanje out;
  for (stanje_racuna& s : *stanja) {
    const int64_t n = s.broj == 0 ? 0 : test->koliko(s.knjiga, s.broj);
    std::string mark = s.codedok;
    // Without a counted posting, a mark survives only if its voucher still holds a posting of this
    // invoice; a stale voucher code or "XXX" is cleared. With counted postings an empty mark
    // becomes "XXX" and an existing one stays. So an invoice marked "XXX" whose postings have been
    // deleted is open again and adds one to `ispraznjeno`.
    if (n == 0) {
      if (!(oznaka_temeljnice(s.codedok) && test->u_temeljnici.count(s.codekur))) mark.clear();
    } else if (s.codedok.empty()) {
      mark = oznaka_tudih;
    }
    if (mark == s.codedok) continue;
    (mark.empty() ? out.ispraznjeno : out.oznaceno) += 1;
    // The copy in memory is updated too, because the proposal below reads it and not the table.
    s.codedok = mark;
    nove[s.recno] = mark;
  }
  // Only invoices whose mark changed are read again and written, so a refresh that finds
  // everything in order writes nothing.
  for (const auto& [recno, mark] : nove) {
    auto rec = book.table()->read(recno);
    if (!rec) return rec.error();
    if (auto st = rec->set_text("codedok", mark); !st.ok()) return st;
    if (auto st = book.write(*rec, data::mirror_quiet_change); !st.ok()) return st;
  }

  // The proposed range of the current book.
  std::optional<int64_t> od, doo;
  // The lower end needs a positive number and a non-zero total, the upper end neither. Unmarked
  // invoices 5 (total 0), 7 (total 100) and 9 (total 0) give the range 7 to 9. With no unmarked
  // invoice both ends are 0.
  for (const stanje_racuna& s : *stanja) {
    if (s.knjiga != knjiga_temeljnice || !s.codedok.empty()) continue;
    if (s.broj > 0 && s.svota && (!od || s.broj < *od)) od = s.broj;
    if (!doo || s.broj > *doo) doo = s.broj;
  }
  r.odbroja = od.value_or(0);
  r.dobroja = doo.value_or(0);
  // Cleared for the new preparation; `upisi_izradu` sets it once the header exists.
  m.okej = false;
  m.imetem = o.prefiks + std::to_string(r.odbroja) + " - " + std::to_string(r.dobroja);
  return out;
}

result<osvjezavanje> noviizkur(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r) {
  return pripremi(ws, knjiga_ulaznih(), knjiga(platform::whole_part(ws.settings.korvrstakur)), m,
                  r);
}

std::string opis_raspona(const raspon_racuna& r, bool po_datumu) {
  if (po_datumu) return "ura " + r.oddatuma.to_string() + " - " + r.dodatuma.to_string();
  return "ura " + std::to_string(r.odbroja) + " - " + std::to_string(r.dobroja);
}

// Picks the live, unmarked invoices of one book, by number or by date, with both ends of the range
// included. The result holds a pointer to the book's table and the record numbers in posting
// order, so it is of use only while that table stays open.
result<izbor_racuna> izaberi_racune(app::workspace& ws, const opis_knjige_racuna& o,
                                    int64_t knjiga_temeljnice, const raspon_racuna& r,
                                    bool po_datumu, const char* datum_racuna,
                                    const char* datum_unosa) {
  data::mirrored_table& book = knjiga_racuna(ws, o);
  if (!book.is_open()) return data::not_open(o.opis.alias);
  dbf::table& t = *book.table();
  const dbf::layout& l = t.fields();
  const int oznaka = l.find("codedok"), broj = l.find(o.opis.broj), vrsta = l.find(o.opis.knjiga);
  if (oznaka < 0 || broj < 0 || vrsta < 0)
    return status(error_kind::invalid_input, std::string(o.naziv) + " nema sva polja.", t.path());
  const int racuna = l.find(datum_racuna), unosa = l.find(datum_unosa);

  // The selection, kept in memory (the book's scratch flags belong to
  // whoever else is working on it).
  struct izbor {
    uint32_t recno;
    int64_t broj;
    platform::date datum;
  };
  std::vector<izbor> izabrani;
  auto st = dbf::for_each_live(t, [&](const dbf::record_view& v) {
    if (knjiga(v.whole(vrsta)) != knjiga_temeljnice) return;
    if (!platform::trim(v.raw_text(oznaka)).empty()) return;
    // A missing entry date field gives empty dates, which sort as equal.
    izbor i{v.recno(), v.whole(broj), unosa < 0 ? platform::date() : v.day(unosa)};
    if (po_datumu) {
      const platform::date d = racuna < 0 ? platform::date() : v.day(racuna);
      // An invoice without a date, or a range with an open end, selects nothing. The filter looks
      // at `datum_racuna`, while the order below follows `datum_unosa`.
      if (d.empty() || r.oddatuma.empty() || r.dodatuma.empty() || d < r.oddatuma ||
          r.dodatuma < d)
        return;
    } else if (i.broj < r.odbroja || i.broj > r.dobroja) {
      return;
    }
    izabrani.push_back(i);
  });
  if (!st.ok()) return st;
  // Stable, so invoices with the same date or number keep their order in the table and the rows
  // come out the same on every run.
  std::stable_sort(izabrani.begin(), izabrani.end(), [&](const izbor& a, const izbor& b) {
    return po_datumu ? a.datum < b.datum : a.broj < b.broj;
  });
  izbor_racuna out{&t, {}};
  for (const izbor& i : izabrani) out.redovi.push_back(i.recno);
  return out;
}

// Builds every row before returning and stops at the first invoice that cannot be posted, so one
// bad invoice refuses the whole range.
result<izrada_racuna> retci_kur(app::workspace& ws, const raspon_racuna& r) {
  const settings::record& s = ws.settings;
  const int64_t knjiga_temeljnice = knjiga(platform::whole_part(s.korvrstakur));
  auto izbor = izaberi_racune(ws, knjiga_ulaznih(), knjiga_temeljnice, r, s.koruradatum, "datumufa",
                              "datumkur");
  if (!izbor) return izbor.error();
  dbf::table& t = *izbor->knjiga;
  const kur_polja f(t.fields());

  const size_t najmanje = ledger::minimum_account_length(s);
  ledger::imena_registara imena(ws);

  izrada_racuna out;
  int64_t rb = 100;
  for (uint32_t recno : izbor->redovi) {
    auto k = procitaj_kur(t, f, recno);
    if (!k) return k.error();
    const zbroj_retka z = retci_jednog_kur(s, imena, *k, knjiga_temeljnice, najmanje, rb,
                                           out.retci, nullptr);
    // A missing account matters only when there is an amount for it, so a user without such VAT
    // can leave the setting empty. These tests precede the balance test, which would not notice an
    // empty account.
    if (!z.odbitni.is_zero() && z.bez_pretporeza)
      return s.korobveznikpdvponaplati
                 ? nema_postavke("Račun pretporeza koji još nije priznat", "korracpretporezne")
                 : nema_postavke("Račun pretporeza", "korracpretporez");
    if (!z.neodbitni.is_zero() && z.bez_neodbitnog)
      return nema_postavke("Račun neodbitnog pretporeza", "korracneodbid");
    if (!z.stjecanje.is_zero() && z.bez_obveze)
      return nema_postavke("Račun obveze PDV-a", "korracobavezapdv");
    if (z.duguje != z.potrazuje)
      return neuravnotezen("Ulazni", k->brojkur, z.duguje, z.potrazuje, k->codekur);
    out.racuni.push_back(recno);
  }
  return out;
}

// Example: a line of 100 debits 4000 and credits 2200, with deductible VAT of 25. The rows are
// debit 100, credit 100 and VAT debit 25; the closing loop raises the credit to 125, and both
// sides are 125. Under `stjecanje` the supplier's credit stays 100 and a separate credit of 25 on
// `obveza` balances the VAT.
zbroj_retka retci_jednog_kur(const settings::record& s, ledger::imena_registara& imena,
                             const kur& k, int64_t knjiga_temeljnice, size_t najmanje, int64_t& rb,
                             std::vector<ledger::redak_izrade>& retci,
                             std::vector<izvor_retka>* izvori) {
  const bool pdv = s.korobveznikpdv;
  const std::string pretporez =
      platform::trimmed(s.korobveznikpdvponaplati ? s.korracpretporezne : s.korracpretporez,
                        platform::spaces_and_tabs);
  const std::string neodbitni = platform::trimmed(s.korracneodbid, platform::spaces_and_tabs);
  const std::string obveza = platform::trimmed(s.korracobavezapdv, platform::spaces_and_tabs);
  const bool stjecanje = s.korura2stjecanje && knjiga_temeljnice == 2;
  zbroj_retka z;
  z.bez_pretporeza = pretporez.empty();
  z.bez_neodbitnog = neodbitni.empty();
  z.bez_obveze = obveza.empty();
  const std::string naziv = (s.korura ? "" : "ura ") + std::to_string(k.brojkur);
  const platform::date datum = datum_knjizenja(s, k);
  // Without the `korobveznikpdv` setting both sums stay zero, so no VAT rows arise and the
  // supplier's credit is not raised.
  if (pdv)
    for (const kur_linija& l : k.linije) {
      z.odbitni += l.odbi;
      z.neodbitni += l.neodbi;
    }

  ++rb;
  const size_t prvi = retci.size();
  auto strana = [&](const kur_linija& l, int linija, bool dug) {
    const std::string racun =
        platform::trimmed(dug ? l.racund : l.racunp, platform::spaces_and_tabs);
    // An account that is empty or shorter than the minimum gives no row for that side; the totals
    // then differ unless another row makes up for it, and `retci_kur` refuses the invoice.
    if (racun.empty() || racun.size() < najmanje) return;
    ledger::redak_izrade row;
    row.racun = racun;
    (dug ? row.duguje : row.potrazuje) = l.iznos;
    row.soje = l.soje;
    row.poje = imena.jedinica(l.soje);
    if (s.kork2ufif || racun.starts_with("1") || racun.starts_with("2")) {
      row.skom = k.skom;
      row.komitent = imena.komitent(k.skom);
    }
    row.naziv = naziv;
    row.datum = datum;
    row.codekur = k.codekur;
    row.napomena = k.napomena;
    row.ufaifa = k.brojkur;
    row.brfakture = platform::trimmed(k.brojufa, platform::spaces_and_tabs);
    row.pozicija = l.poz;
    row.vrstakur = knjiga_temeljnice;
    row.rb = rb++;
    retci.push_back(std::move(row));
    if (izvori) izvori->push_back({linija, dug});
  };
  // The VAT lines are linked as the first line is, so that the open items
  // and the cards pair them: the invoice's number, book, unit and position.
  auto pdv_redak = [&](const std::string& racun, const decimal& iznos, bool dug = true) {
    // Called only from inside the loop over the lines, so a first line is sure to exist.
    const kur_linija& l = k.linije[0];
    ledger::redak_izrade row;
    row.racun = racun;
    (dug ? row.duguje : row.potrazuje) = iznos;
    row.soje = l.soje;
    row.poje = imena.jedinica(l.soje);
    row.naziv = naziv;
    row.datum = datum;
    row.codekur = k.codekur;
    row.napomena = k.napomena;
    row.ufaifa = k.brojkur;
    row.brfakture = platform::trimmed(k.brojufa, platform::spaces_and_tabs);
    row.pozicija = l.poz;
    row.vrstakur = knjiga_temeljnice;
    // Takes the current number without advancing it, so VAT rows of one invoice share it with the
    // line posting that follows.
    row.rb = rb;
    // Sets VAT rows apart from line postings: the closing loop skips them when it looks for the
    // supplier's credit, and `upisi_izradu` passes the suffix on to `append_postings`.
    row.sufiks_koda = "01";
    retci.push_back(std::move(row));
    if (izvori) izvori->push_back({});
  };
  for (size_t n = 0; n < k.linije.size(); ++n) {
    const kur_linija& l = k.linije[n];
    if (!l.iznos.is_zero()) {
      strana(l, static_cast<int>(n), true);
      strana(l, static_cast<int>(n), false);
    }
    // Stands outside the amount test, so the VAT is posted even when the first line itself is
    // zero.
    if (n == 0) {
      if (!z.odbitni.is_zero()) pdv_redak(pretporez, z.odbitni);
      if (!z.neodbitni.is_zero()) pdv_redak(neodbitni, z.neodbitni);
      if (stjecanje && !(z.odbitni + z.neodbitni).is_zero()) {
        z.stjecanje = z.odbitni + z.neodbitni;
        pdv_redak(obveza, z.stjecanje, false);
      }
    }
  }
  // The supplier owes the whole invoice: its VAT goes with the first
  // credit of the lines, unless the buyer owes it.
  const decimal porez = z.odbitni + z.neodbitni;
  // Starts as done when there is nothing to add or the buyer owes the VAT. If no line has a
  // credit, it is never added, and the unequal totals make the caller refuse.
  bool dodan = porez.is_zero() || stjecanje;
  for (size_t n = prvi; n < retci.size(); ++n) {
    ledger::redak_izrade& row = retci[n];
    if (!dodan && row.sufiks_koda.empty() && !row.potrazuje.is_zero()) {
      row.potrazuje += porez;
      dodan = true;
    }
    z.duguje += row.duguje;
    z.potrazuje += row.potrazuje;
  }
  return z;
}

// Expects to run inside the write that `oknovitem` has begun, since a failure halfway leaves
// earlier steps for that write to handle. The header goes first because its code and date are
// needed by the marks and the postings.
result<ledger::tem> upisi_izradu(app::workspace& ws, const opis_knjige_racuna& o,
                                 ledger::nova_temeljnica& m, const izrada_racuna& izrada,
                                 const std::string& akcija, std::vector<std::string>& poruke) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  const ledger::polja_izrade polja((*promet)->fields());
  // The posting fields are checked before the header is written, so an unsuitable table stops the
  // work at once.
  if (auto st = polja.check((*promet)->path()); !st.ok()) return st;

  // A statement's totals belong to a plain voucher only.
  ledger::tem h = ledger::zaglavlje_nove(m);
  h.tduguje = decimal();
  h.tpotrazuje = decimal();
  auto made = ledger::upisi_zaglavlje(ws, h, true);
  if (!made) return made.error();
  m.codedok = made->codedok;
  m.okej = true;
  (void)app::log_action(ws, akcija + " " + ledger::opis_za_dnevnik(*made));

  ledger::imena_registara imena(ws);
  // All records are built before the first mark or posting is written, so a row that cannot be
  // turned into a record fails early.
  std::vector<dbf::record> zapisi;
  zapisi.reserve(izrada.retci.size());
  for (const ledger::redak_izrade& row : izrada.retci) {
    auto rec = ledger::stavka_izrade(**promet, polja, made->codedok, made->datumtem, "", row, 0,
                                     imena);
    if (!rec) return rec.error();
    zapisi.push_back(std::move(*rec));
  }

  data::mirrored_table& book = knjiga_racuna(ws, o);
  for (uint32_t recno : izrada.racuni) {
    auto rec = book.table()->read(recno);
    if (!rec) return rec.error();
    if (auto st = rec->set_text("codedok", made->codedok); !st.ok()) return st;
    if (auto st = book.write(*rec, data::mirror_quiet_change); !st.ok()) return st;
  }
  for (auto& p : book.take_messages()) poruke.push_back(std::move(p));

  // The voucher's postings go into the index files together.
  data::mirrored_batch batch(ws.tables.promet());
  // Matched to `zapisi` by position, so both lists must be filled from `izrada.retci` in the same
  // order.
  std::vector<std::string> sufiksi;
  sufiksi.reserve(izrada.retci.size());
  for (const ledger::redak_izrade& row : izrada.retci) sufiksi.push_back(row.sufiks_koda);
  size_t written = 0;
  if (auto st = ledger::append_postings(ws, zapisi, written, {}, data::mirror_insert, sufiksi);
      !st.ok())
    return st;
  if (auto st = batch.finish(); !st.ok()) return st;
  for (auto& p : ledger::mirror_messages(ws)) poruke.push_back(std::move(p));
  poruke = platform::unique_texts(std::move(poruke));
  return *made;
}

result<std::optional<ledger::tem>> oknovitem(
    app::workspace& ws, const opis_knjige_racuna& o, ledger::nova_temeljnica& m,
    const raspon_racuna& r, result<izrada_racuna> (*retci)(app::workspace&, const raspon_racuna&),
    const std::string& akcija, std::vector<std::string>& poruke) {
  // A zero voucher number is no error: the caller gets an empty optional and nothing is read or
  // written.
  if (m.brojtem == 0) return std::optional<ledger::tem>();
  // The rows are computed before the write begins, so a refused invoice needs nothing undone.
  auto izrada = retci(ws, r);
  if (!izrada) return izrada.error();
  // The header, the invoices' marks and the postings are one write: all
  // of them after a crash or a refusal halfway, or none.
  auto whole = data::whole_write::begin(ws.tables, akcija);
  if (!whole) return whole.error();
  // The voucher headers, the invoice book and the postings must all be attached before
  // `upisi_izradu` touches them, as it writes to all three.
  for (status st : {(*whole)->attach("tem"), (*whole)->attach(knjiga_racuna(ws, o)),
                    (*whole)->attach(ws.tables.promet())})
    if (!st.ok()) return (*whole)->failed(st);
  auto made = upisi_izradu(ws, o, m, *izrada, akcija, poruke);
  if (!made) {
    // `upisi_izradu` sets the flag right after the header, so a later failure there has to take it
    // back.
    m.okej = false;
    return (*whole)->failed(made.error());
  }
  if (auto st = (*whole)->finish(); !st.ok()) return st;
  return std::optional<ledger::tem>(*made);
}

result<std::optional<ledger::tem>> oknovitemkur(app::workspace& ws, ledger::nova_temeljnica& m,
                                                const raspon_racuna& r,
                                                std::vector<std::string>& poruke) {
  return oknovitem(ws, knjiga_ulaznih(), m, r, retci_kur, "nova temeljnica ulaznih faktura",
                   poruke);
}

}  // namespace invoices
