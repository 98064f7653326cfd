/*
 * Writes outgoing invoices from ticked rows, either of contracts or of a received invoicing file.
 * upisi_ugovore builds a new invoice for each row, while upisi_racune_datoteke also writes over an
 * invoice that already has the row's key; both first remove the book's unnumbered invoices and
 * gather the mirror's messages. For a file, upari_komitente has to run before the invoices are
 * written, since it puts into the rows the partner codes that the invoices copy.
 * upisi_stavke_datoteke stores the lines separately, tied to the invoices by `codekir` alone.
 */
#include "invoices/bulk/pogodius.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "app/activity_log.h"
#include "data/mirror.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "platform/codepage.h"
#include "platform/dbf/live.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// `text` cut to the width of `field` of `l`; empty when the table lacks it.
std::string fit(const dbf::layout& l, std::string_view field, std::string_view text) {
  const int at = l.find(field);
  if (at < 0) return {};
  return std::string(platform::first_chars(text, static_cast<size_t>(l[at].width)));
}

// A table without the field is no error: the text is dropped and success returned. Trailing blanks
// go before the cut, so they take up no width.
status set_if(const dbf::layout& l, dbf::record& r, std::string_view field,
              std::string_view text) {
  if (l.find(field) < 0) return {};
  return r.set_text(field, fit(l, field, platform::trim_right(text)));
}

// A stored 0 and a missing field both mean book 1, so the result can be compared with the book
// shown.
int64_t knjiga_zapisa(const dbf::record_view& v, int f) {
  if (f < 0) return 1;
  const int64_t b = platform::whole_part(v.number(f));
  return b == 0 ? 1 : b;
}

// The invoices of book `book` without a number, removed through the
// mirror.
status obrisi_bez_broja(app::workspace& ws, int64_t book) {
  data::mirrored_table& books = ws.tables.kir();
  const dbf::layout& l = books.table()->fields();
  const int f_book = l.find("vrstakir"), f_broj = l.find("brojkir");
  // The record numbers are collected first and removed afterwards, so the table does not change
  // under the scan.
  std::vector<uint32_t> bez;
  auto st = dbf::for_each_live(*books.table(), [&](const dbf::record_view& v) {
    if (knjiga_zapisa(v, f_book) == book && (f_broj < 0 || platform::whole_part(v.number(f_broj)) == 0))
      bez.push_back(v.recno());
  });
  if (!st.ok()) return st;
  for (uint32_t recno : bez)
    if (auto s = books.remove(recno); !s.ok()) return s;
  return {};
}

// Two empty ends leave " - ", which trims to "-" and gives an empty text. With one end set the
// dash stays, as in "01.03.2019 - ".
std::string razdoblje(const red_pogodius& r) {
  std::string s = r.radiod + " - " + r.radido;
  return platform::trimmed(s) == "-" ? std::string() : s;
}

// Sets what both kinds of invoice share. The clearing matters when `k` was read from the book: an
// invoice written over loses its `placeno`, `placdok`, `placdat`, `napomena1` and `codesuc`.
// Fields not named here or by the caller keep what they held.
void zajednicko(const app::workspace& ws, const red_pogodius& r, kir& k) {
  k.vrstakir = prikazana_knjiga(ws.settings.korvrstakir);
  k.datumifa = r.datumkir;
  k.datumkir = {};
  k.skom = platform::trimmed(r.skom);
  k.komitent = platform::trimmed(r.komitent);
  k.pretporifa = decimal();
  k.placeno = decimal();
  k.placdok.clear();
  k.placdat = {};
  k.napomena1.clear();
  k.codesuc.clear();
  k.datispo = razdoblje(r);
  k.natemelju = ws.settings.kornatemelju;
  k.nacinpl = ws.settings.kornacinpl;
  for (kir_linija& l : k.linije) l.pdv = ws.settings.korobveznikpdv;
}

// Counts the ticked rows, which is also the total for the progress call. On false the callers
// return before they touch the book, so its unnumbered invoices stay.
bool ima_posla(const std::vector<red_pogodius>& redovi, size_t& ticked) {
  ticked = 0;
  for (const red_pogodius& r : redovi) ticked += r.dali ? 1 : 0;
  return ticked > 0;
}

}  // namespace

// Gives each row marked `trazi` the code of the register's partner with the same OIB, or adds a
// new partner and gives its code. Other rows are left as they are. The answer is the number of
// partners added, not of rows matched.
result<size_t> upari_komitente(const app::workspace& ws, std::vector<procitani_red>& redovi,
                               bool sifra_iz_datoteke) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  dbf::table& t = **kom;
  const dbf::layout& l = t.fields();
  const int f_oib = l.find("oib"), f_skom = l.find("skom");
  if (f_skom < 0) return status(error_kind::invalid_input, "Tablica kom nema polje skom.", "kom");
  // The register once: the first partner of each OIB, the codes in use and
  // the highest number they begin with.
  std::unordered_map<std::string, std::string> po_oibu;
  std::set<std::string, std::less<>> sifre;
  int64_t najveca = 0;
  auto st = dbf::for_each_live(t, [&](const dbf::record_view& v) {
    std::string skom(platform::trim(v.raw_text(f_skom)));
    // With the codes "7" and "12" the highest is 12, so the first numbered newcomer becomes "13".
    najveca = std::max(najveca, platform::code_number(skom));
    if (f_oib >= 0) {
      std::string oib(platform::trim_right(v.raw_text(f_oib)));
      if (!oib.empty()) po_oibu.try_emplace(std::move(oib), platform::trimmed(v.text(f_skom)));
    }
    sifre.insert(platform::trimmed(v.text(f_skom)));
  });
  if (!st.ok()) return st;
  const auto& page = platform::codepage::cp1250();
  const size_t sirina = static_cast<size_t>(l[f_skom].width);
  size_t novih = 0;
  // From here each way out has to end the batch. On the error paths its own result is dropped in
  // favour of the error that came first.
  t.begin_batch();
  for (procitani_red& p : redovi) {
    const komitent_datoteke& k = p.komitent;
    if (!k.trazi) continue;
    // Compared as the table stores it: in the page, trailing blanks aside.
    const std::string kljuc(platform::trim_right(page.from_utf8_lossy(k.oib)));
    // A partner already in the register wins: the row takes its code, and the file's name and
    // address do not change the stored ones.
    if (auto it = po_oibu.find(kljuc); it != po_oibu.end()) {
      p.red.skom = it->second;
      continue;
    }
    std::string sifra;
    // The file's own code is taken only when asked for, not empty, no longer than the field and
    // not yet in use; otherwise the next number is given.
    if (sifra_iz_datoteke && !k.sifra.empty() && k.sifra.size() <= sirina &&
        !sifre.contains(k.sifra))
      sifra = k.sifra;
    else
      sifra = std::to_string(++najveca);
    // A code taken from the file can raise the highest number: "40" when the highest was 12 makes
    // the next given code "41".
    najveca = std::max(najveca, platform::code_number(sifra));
    dbf::record r = t.blank();
    // The braced list runs all the setters before the loop looks at the first result. The record
    // is appended only after the loop, so a failed setter leaves no half-filled partner.
    for (status s : {r.set_text("skom", sifra), set_if(l, r, "komitent", k.komitent),
                     set_if(l, r, "oib", platform::trimmed(k.oib)),
                     set_if(l, r, "adresa", k.adresa), set_if(l, r, "mjesto", k.mjesto),
                     set_if(l, r, "tel", k.tel), set_if(l, r, "mob", k.mob),
                     set_if(l, r, "mail", k.mail), set_if(l, r, "kontakt", k.kontakt),
                     set_if(l, r, "napomena", k.napomena)})
      if (!s.ok()) {
        (void)t.end_batch();
        return s;
      }
    auto added = t.append(r);
    if (!added) {
      (void)t.end_batch();
      return added.error();
    }
    ++novih;
    // The new partner joins both lookups at once, so a later row with the same OIB gets this code
    // and no other newcomer can be given it.
    sifre.insert(sifra);
    po_oibu.try_emplace(kljuc, sifra);
    p.red.skom = sifra;
  }
  // A failure to end the batch turns the whole call into an error, although the rows already carry
  // their codes.
  if (auto s = t.end_batch(); !s.ok()) return s;
  return novih;
}

// Updates a line that is already stored and appends the others, so taking in the same file twice
// does not double its lines. Stored lines that the file lacks stay. The first error ends the loop,
// and nothing here takes back the lines written before it.
result<size_t> upisi_stavke_datoteke(const app::workspace& ws,
                                     const std::vector<stavka_datoteke>& stavke) {
  auto lines = ws.tables.require("fakture");
  if (!lines) return lines.error();
  dbf::table& t = **lines;
  const dbf::layout& l = t.fields();
  const int f_kir = l.find("codekir"), f_fak = l.find("codefak");
  if (f_kir < 0 || f_fak < 0)
    return status(error_kind::invalid_input, "Tablica fakture nema polja codekir i codefak.",
                  "fakture");
  // The lines already there by invoice key and line key together: a line
  // key of another invoice is another line.
  std::map<std::pair<std::string, std::string>, uint32_t> postojece;
  auto st = dbf::for_each_live(t, [&](const dbf::record_view& v) {
    // Of two stored lines with the same pair of keys the first is the one updated.
    postojece.try_emplace({platform::trimmed(v.text(f_kir)), platform::trimmed(v.text(f_fak))},
                          v.recno());
  });
  if (!st.ok()) return st;
  size_t n = 0;
  // Fills a blank record and a stored one alike, so new and updated lines get the same fields. The
  // descriptive texts may be missing from the table; the two keys were checked above.
  auto polja = [&](dbf::record& r, const stavka_datoteke& s) -> status {
    for (status f : {r.set_text("codekir", platform::trimmed(s.codekir)),
                     r.set_text("codefak", platform::trimmed(s.codefak)),
                     set_if(l, r, "naziv", s.naziv), set_if(l, r, "jmj", s.jmj),
                     r.set_number("kol", s.kol), r.set_number("cijena", s.cijena),
                     r.set_number("cijenabp", s.cijenabp), r.set_number("rb", s.rb),
                     r.set_number("porez", s.porez), r.set_number("zanaplatu", s.zanaplatu)})
      if (!f.ok()) return f;
    return {};
  };
  for (const stavka_datoteke& s : stavke) {
    const std::string kljuc = platform::trimmed(s.codekir);
    // A line without an invoice key could not be tied to an invoice; it is skipped and not
    // counted.
    if (kljuc.empty()) continue;
    const std::pair<std::string, std::string> id{kljuc, platform::trimmed(s.codefak)};
    if (auto it = postojece.find(id); it != postojece.end()) {
      st = t.update(it->second, [&](dbf::record& r) { return polja(r, s); });
      if (!st.ok()) return st;
    } else {
      dbf::record r = t.blank();
      if (st = polja(r, s); !st.ok()) return st;
      auto added = t.append(r);
      if (!added) return added.error();
      // Remembered so that a repeat of the same pair later in the file updates this record and
      // does not add a second one.
      postojece.emplace(id, *added);
    }
    ++n;
  }
  return n;
}

kir racun_ugovora(const app::workspace& ws, const red_pogodius& r) {
  kir k;
  zajednicko(ws, r, k);
  // Fifteen days on: 05.03.2019 gives 20.03.2019. An empty date stays empty.
  k.valuta = r.datumkir.empty() ? platform::date() : r.datumkir.plus_days(15);
  const decimal t = r.neto + r.dopizmio + r.dopnaozlj + r.provizija;
  k.svotaifa = t;
  // The contract invoice carries no VAT, so the amount without it equals the total.
  k.bezporifa = t;
  k.porez23 = decimal();
  k.pdv = 0;
  k.napomena = "br.ug:" + platform::trimmed(r.brojugo);
  const settings::record& s = ws.settings;
  const std::string soje = s.korsojeus, poz = s.korpozicijaus;
  auto linija = [&](int i, const decimal& iznos, const std::string& racund,
                    const std::string& racunp, const std::string& prihod) {
    kir_linija& l = k.linije[static_cast<size_t>(i)];
    l.iznos = iznos;
    l.racund = racund;
    l.racunp = racunp;
    l.prihod = prihod;
    l.soje = soje;
    l.poz = poz;
  };
  linija(0, t, s.korkonto1us, "", "");
  linija(1, r.neto, "", s.korkontonetous, "");
  linija(2, r.dopizmio, "", s.korkontodoprus, "");
  linija(3, r.dopnaozlj, "", s.korkontodoprozljus, "");
  linija(4, r.provizija, "", s.korkonto9us, s.korkonto6us);
  return k;
}

// The row's members are used here for other things than their names say: `ime` is the invoice key,
// `prezime` the invoice number, `brojugo` the number in the book and `datumugo` goes to `valuta`.
// `k` may be blank or an invoice read from the book.
void racun_iz_datoteke(const app::workspace& ws, const red_pogodius& r, kir& k) {
  zajednicko(ws, r, k);
  k.codekir = platform::trimmed(r.ime);
  k.brojkir = platform::whole_part(broj_iz_datoteke(r.brojugo));
  k.brojifa = r.prezime;
  k.valuta = r.datumugo;
  // The total with VAT and the amount without it, as the export writes
  // them; the VAT category from their ratio.
  k.svotaifa = r.bruto;
  k.bezporifa = r.neto;
  k.porez23 = r.bruto - r.neto;
  // Equal amounts give category 1. Otherwise the ratio rounded to two decimals decides: 113.00 /
  // 100.00 = 1.13 gives 2, 125.00 / 100.00 = 1.25 stays 3, as does a division that fails.
  if (k.porez23.is_zero()) {
    k.pdv = 1;
  } else {
    // Without an amount without VAT there is no ratio.
    k.pdv = 3;
    if (!r.neto.is_zero())
      if (auto q = decimal::divide(r.bruto, r.neto, 2); q && *q == decimal::from_units(113, 2))
        k.pdv = 2;
  }
  k.napomena = r.napomena;
  // A text that is not a date gives an empty date and does not stop the invoice.
  auto dan = [](const std::string& t) {
    auto d = platform::date::parse(t);
    return d ? *d : platform::date();
  };
  k.razdod = dan(r.radiod);
  k.razddo = dan(r.radido);
  const settings::record& s = ws.settings;
  // All lines are rewritten, not just the first, since an invoice read from the book would
  // otherwise keep old amounts beside the new total.
  for (size_t i = 0; i < k.linije.size(); ++i) {
    kir_linija& l = k.linije[i];
    const bool prva = i == 0;
    l.iznos = prva ? k.svotaifa : decimal();
    l.racund = prva ? s.korkonto1us1 : std::string();
    l.racunp = prva ? s.korkonto9us1 : std::string();
    l.prihod = prva ? s.korkonto6us1 : std::string();
    l.soje = prva ? s.korsojeus1 : std::string();
    l.poz = prva ? s.korpozicijaus1 : std::string();
  }
}

// Stops at the first invoice that cannot be written and returns that error alone, without the
// count or messages of the invoices before it.
result<ishod_pogodius> upisi_ugovore(app::workspace& ws, const std::vector<red_pogodius>& redovi,
                                     const napredak_pogodius& napredak) {
  ishod_pogodius out;
  size_t ticked = 0;
  if (!ima_posla(redovi, ticked)) return out;
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  if (auto st = obrisi_bez_broja(ws, book); !st.ok()) return st;
  // Taken before the loop, so the messages about the removals come ahead of those about the new
  // invoices.
  for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
  size_t done = 0;
  for (const red_pogodius& r : redovi) {
    if (!r.dali) continue;
    kir k = racun_ugovora(ws, r);
    if (status st = upisi_novi_kir(ws, k, book, 8, "KIR.POGODIUS", out.poruke); !st.ok()) return st;
    ++out.racuna;
    if (napredak) napredak(++done, ticked);
  }
  return out;
}

// Tells two kinds of trouble apart: a row with a bad key, no number, a number taken or another
// book's key goes to `odbijeno` and the run goes on, while a failed read, log entry or write ends
// it with the error.
result<ishod_pogodius> upisi_racune_datoteke(app::workspace& ws,
                                             const std::vector<red_pogodius>& redovi,
                                             const napredak_pogodius& napredak) {
  ishod_pogodius out;
  size_t ticked = 0;
  if (!ima_posla(redovi, ticked)) return out;
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  // Runs before the rows are checked, so the unnumbered invoices go even if all the rows are then
  // refused.
  if (auto st = obrisi_bez_broja(ws, book); !st.ok()) return st;
  for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
  // Without the field `codekir` the width is 0, and the check below refuses each row.
  const int sirina_kljuca = [&] {
    const int at = books.table()->fields().find("codekir");
    return at < 0 ? 0 : books.table()->fields()[at].width;
  }();
  size_t done = 0;
  for (const red_pogodius& r : redovi) {
    if (!r.dali) continue;
    const std::string kljuc = platform::trimmed(r.ime);
    const int64_t broj = platform::whole_part(broj_iz_datoteke(r.brojugo));
    const std::string oznaka = "Račun " + platform::trimmed(r.prezime) + " (broj knjige " +
                               platform::trimmed(r.brojugo) + "): ";
    // Counted in characters, not bytes: a letter such as "č" takes two bytes in UTF-8 but one in
    // the table's page.
    if (kljuc.empty() || platform::char_count(kljuc) > static_cast<size_t>(sirina_kljuca)) {
      out.odbijeno.push_back(oznaka + "neispravan ključ računa u datoteci. Nije upisan.");
      continue;
    }
    if (broj <= 0) {
      out.odbijeno.push_back(oznaka + "nema broja knjige. Nije upisan.");
      continue;
    }
    // The locked function can return only a status, so a refusal comes back as success with one of
    // these flags set. They are set anew for each row.
    bool zauzet = false, tudi_kljuc = false;
    // The checks and the write share one hold of the book's lock, so that a number found free is
    // still free when the invoice is stored.
    status st = uz_bravu_knjige(ws, knjiga_kir(), [&](const brojevi_pod_bravom& brojevi) -> status {
      // The key names one invoice in every book (its lines, its postings,
      // the shared book of network mode): another book's invoice under it
      // is not written over.
      for (int64_t druga = 1; druga <= 4; ++druga) {
        // An invoice under this key in the book shown is no obstacle: it is the one to be written
        // over.
        if (druga == book) continue;
        auto there = zapis_s_kodom(ws, knjiga_kir(), druga, kljuc);
        if (!there) return there.error();
        if (*there != 0) {
          tudi_kljuc = true;
          return {};
        }
      }
      auto taken = brojevi.zauzet(book, broj, kljuc);
      if (!taken) return taken.error();
      if (*taken) {
        zauzet = true;
        return {};
      }
      // A record number of 0 means that the book has no invoice of this key, and a new one is
      // inserted below.
      auto recno = zapis_s_kodom(ws, knjiga_kir(), book, kljuc);
      if (!recno) return recno.error();
      kir k;
      // The stored invoice is read first, so that what the file does not carry survives the
      // overwriting.
      if (*recno != 0) {
        auto old = procitaj_kir(*books.table(), *recno);
        if (!old) return old.error();
        k = std::move(*old);
      }
      racun_iz_datoteke(ws, r, k);
      k.brojkir = broj;
      // The log entry comes before the write, and an invoice that cannot be logged is not written.
      if (auto s = app::log_action(ws, linija_dnevnika_kir("KIR.POGODIUS1", k, book)); !s.ok())
        return s;
      if (*recno != 0) {
        // The stored record, not a blank one, is filled, so the write goes back to the invoice's
        // own place in the table.
        auto rec = books.table()->read(*recno);
        if (!rec) return rec.error();
        if (auto s = upisi_kir(k, *rec); !s.ok()) return s;
        return books.write(*rec, data::mirror_texts{5, 0, true});
      }
      dbf::record rec = books.table()->blank();
      if (auto s = upisi_kir(k, rec); !s.ok()) return s;
      auto added = books.insert(rec, novi_u_dijeljenu);
      return added ? status() : added.error();
    });
    // Taken before the refusals below leave the loop, so a refused row's messages do not slip in
    // among the next row's.
    for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
    if (!st.ok()) return st;
    if (tudi_kljuc) {
      out.odbijeno.push_back(oznaka + "pod tim ključem već postoji račun druge knjige. Nije upisan.");
      continue;
    }
    if (zauzet) {
      out.odbijeno.push_back(oznaka + broj_knjige_postoji);
      continue;
    }
    ++out.racuna;
    // Progress counts the invoices written, so with 5 rows ticked and 2 refused the last call is 3
    // of 5.
    if (napredak) napredak(++done, ticked);
  }
  return out;
}

}  // namespace invoices
