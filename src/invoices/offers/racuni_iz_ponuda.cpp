/*
 * Lists the offers that can still become invoices, then writes the ticked ones into the invoice
 * book. An invoice takes over its offer's `codekir`, so an offer counts as invoiced when a live
 * invoice carries the same key; the flag `prehiceno` is a stored copy of that answer, brought up
 * to date while listing. The list may be old by the time the user confirms, so the writing step
 * takes the key from a row, reads the offer, partner and lines anew, and tests the keys again
 * under the append lock. Header and lines of the whole run form one write.
 */
#include "invoices/offers/racuni_iz_ponuda.h"

#include <algorithm>
#include <unordered_set>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/mirror.h"
#include "data/whole_write.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/offers/ponude.h"
#include "invoices/prints/ispis_racuna.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/string_hash.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

using kljucevi = std::unordered_set<std::string, platform::string_hash, std::equal_to<>>;

// The keys the live invoices of `t` carry, of every book.
status kljucevi_racuna(dbf::table& t, kljucevi& out) {
  // Without the column `out` is left as it was and the call succeeds, so the caller sees no offer
  // as invoiced.
  const int code = t.fields().find("codekir");
  if (code < 0) return {};
  return t.scan([&](const dbf::record_view& r) {
    if (!r.deleted()) {
      // Keys are stored padded to the field's width; the set holds them trimmed, so whoever looks
      // one up has to trim it too. Blank keys stay out, or one invoice without a key would match
      // each offer without one.
      const std::string_view k = platform::trim(r.raw_text(code), platform::field_padding);
      if (!k.empty()) out.emplace(k);
    }
    return true;
  });
}

// The partner record, live, with the code; none when there is none.
struct partner {
  // While this is false `r` is an empty record, and `polje` gives empty texts for it.
  bool found = false;
  dbf::record r;
};

result<partner> partner_s_sifrom(const app::workspace& ws, std::string_view skom) {
  partner out;
  // A blank code must not reach the scan: it would equal the blank code of a register record and
  // return that partner.
  if (platform::trim(skom, platform::field_padding).empty()) return out;
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const int sifra = (*kom)->fields().find("skom");
  if (sifra < 0) return out;
  uint32_t recno = 0;
  auto st = (*kom)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || platform::trim(r.raw_text(sifra), platform::field_padding) !=
                           platform::trim(skom, platform::field_padding))
      return true;
    recno = r.recno();
    // Stops the scan, so the first live record wins when a code occurs twice, as in the name map
    // of `ponude_za_racune`.
    return false;
  });
  if (!st.ok()) return st;
  if (recno == 0) return out;
  auto r = (*kom)->read(recno);
  if (!r) return r.error();
  out.found = true;
  out.r = std::move(*r);
  return out;
}

std::string polje(const partner& p, const std::string& name) {
  // A partner that was not found and a register without the column both give an empty text, so
  // callers need no check of their own.
  if (!p.found || !p.r.has(name)) return {};
  return std::string(platform::trim(p.r.text(name), platform::field_padding));
}

}  // namespace

result<std::vector<ponuda_za_racun>> ponude_za_racune(const app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KIR.noviizponuda.");
  auto kpo = ws.tables.require("kpo");
  if (!kpo) return kpo.error();
  auto kir = ws.tables.require("kir");
  if (!kir) return kir.error();
  kljucevi racuni;
  if (auto st = kljucevi_racuna(**kir, racuni); !st.ok()) return st;

  // The live partners' names by code.
  std::unordered_map<std::string, std::string, platform::string_hash, std::equal_to<>> partneri;
  // A register that cannot be had is no error here: the map stays empty, no offer is listed, and
  // the flags are still brought up to date.
  if (auto kom = ws.tables.get("kom")) {
    const int sifra = kom->fields().find("skom"), ime = kom->fields().find("komitent");
    if (sifra >= 0) {
      auto st = kom->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        const std::string_view k = platform::trim(r.raw_text(sifra), platform::field_padding);
        if (!k.empty() && !partneri.contains(k))
          partneri.emplace(std::string(k), ime >= 0 ? r.text(ime) : std::string());
        return true;
      });
      if (!st.ok()) return st;
    }
  }

  const dbf::layout& f = (*kpo)->fields();
  const int code = f.find("codekir"), mark = f.find("prehiceno"), skom = f.find("skom"),
            broj = f.find("brojifa"), datum = f.find("datumifa");
  // Key and flag are required, since the whole comparison rests on them; the partner code, number
  // and date may be missing and are then read as empty.
  if (code < 0 || mark < 0)
    return status(platform::error_kind::invalid_input, "Tablici kpo nedostaju polja ponude.",
                  "kpo");
  // Collected during the scan and written after it, so `kpo` is not changed while it is being
  // read.
  std::vector<std::pair<uint32_t, bool>> marks;
  std::vector<ponuda_za_racun> out;
  auto st = (*kpo)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const std::string_view k = platform::trim(r.raw_text(code), platform::field_padding);
    const bool invoiced = !k.empty() && racuni.contains(k);
    // Works in both directions: an offer flagged true whose invoice has since been deleted gives
    // true against false, and false is queued. This stands before the returns below, so offers
    // left out of the list get their flag corrected too.
    if (r.flag(mark) != invoiced) marks.emplace_back(r.recno(), invoiced);
    if (invoiced) return true;
    const std::string sifra =
        skom >= 0 ? std::string(platform::trim(r.raw_text(skom), platform::field_padding))
                  : std::string();
    auto p = partneri.find(sifra);
    if (sifra.empty() || p == partneri.end()) return true;
    ponuda_za_racun row;
    row.codekir = std::string(k);
    row.datumifa = datum >= 0 ? r.day(datum) : date();
    row.naziv = row.datumifa.to_string() + " " +
                (broj >= 0 ? std::string(platform::trim(r.text(broj), platform::field_padding))
                           : std::string()) +
                " " + p->second;
    out.push_back(std::move(row));
    return true;
  });
  if (!st.ok()) return st;
  for (const auto& [recno, on] : marks) {
    // Just the differing flags are written, so a second call with nothing changed in between
    // writes none.
    auto w = (*kpo)->update(recno, [&](dbf::record& r) { return r.set_flag("prehiceno", on); });
    if (!w.ok()) return w;
  }
  // Stable, so rows with equal keys, the empty key included, keep their stored order.
  std::stable_sort(out.begin(), out.end(), [](const ponuda_za_racun& a, const ponuda_za_racun& b) {
    return a.codekir < b.codekir;
  });
  return out;
}

pdv_iz_stavki pdv_stavki(const std::vector<stavka_fakture>& stavke) {
  podaci_fakture v;
  pdv_vrijednosti(stavke, v);
  pdv_iz_stavki out;
  out.ukupno = v.zanaplatu;
  // The tax is what remains of the total after all bases: a total of 125.00 with 100.00 in
  // `pdvosn25` and nothing in the others gives 25.00.
  out.porez = v.zanaplatu - (v.pdvosn00 + v.pdvosn05 + v.pdvosn13 + v.pdvosn25 + v.pdvosnbo);
  // The zero test comes first, so no lines at all, or lines at 25 whose tax cancels out, give 1.
  // Otherwise a single line at 25 is enough for 3, even beside lines at 5, and 2 is left for taxed
  // offers without such a line.
  if (out.porez.is_zero())
    out.kategorija = 1;
  else
    out.kategorija = std::any_of(stavke.begin(), stavke.end(),
                                 [](const stavka_fakture& s) { return s.iznosi.porez == 25; })
                         ? 3
                         : 2;
  return out;
}

namespace {
status upisi_racune(const app::workspace& ws, const std::vector<ponuda_za_racun>& redovi,
                    int64_t book, dbf::table& fakture, data::mirrored_table& books,
                    upisani_racuni& out);
}  // namespace

result<upisani_racuni> upisi_racune_iz_ponuda(app::workspace& ws,
                                              const std::vector<ponuda_za_racun>& redovi) {
  app::breadcrumb mrvica(ws, "KIR.noviizponuda.upisi.");
  upisani_racuni out;
  // Settled once before the loop, so each invoice of the run goes into the same book.
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  auto fakture = ws.tables.require("fakture");
  if (!fakture) return fakture.error();
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  // The run is one write: its invoices and their lines are all there after
  // a crash or a refusal halfway, or none of them.
  auto whole = data::whole_write::begin(ws.tables, "računi iz ponuda");
  if (!whole) return whole.error();
  // Both calls run before the loop looks at the first result, and both tables are attached before
  // anything is written to them.
  for (status st : {(*whole)->attach(books), (*whole)->attach("fakture")})
    if (!st.ok()) return (*whole)->failed(st);
  auto upisano = upisi_racune(ws, redovi, book, **fakture, books, out);
  // On a refusal `out` is dropped with its record numbers, as it may name invoices that do not
  // stay.
  if (!upisano.ok()) return (*whole)->failed(upisano);
  if (auto st = (*whole)->finish(); !st.ok()) return st;
  return out;
}

namespace {

status upisi_racune(const app::workspace& ws, const std::vector<ponuda_za_racun>& redovi,
                    int64_t book, dbf::table& fakture, data::mirrored_table& books,
                    upisani_racuni& out) {
  for (const ponuda_za_racun& row : redovi) {
    if (!row.dali) continue;
    auto recno = ponuda_s_kljucem(ws, row.codekir);
    if (!recno) return recno.error();
    if (*recno == 0) continue;  // deleted meanwhile
    auto p = procitaj_ponudu(ws, *recno);
    if (!p) return p.error();
    auto kupac = partner_s_sifrom(ws, p->k.skom);
    if (!kupac) return kupac.error();
    // Read once and used for both the totals and the copied lines, so the header's amount and the
    // lines come from the same reading.
    auto linije = linije_racuna(ws, p->k.codekir, tablica_ponuda);
    if (!linije) return linije.error();
    std::vector<stavka_fakture> stavke;
    for (const linija_fakture& l : *linije) stavke.push_back(l.stavka);
    const pdv_iz_stavki pdv = pdv_stavki(stavke);

    kir k;
    // Trimmed because it is looked up below in a set of trimmed keys.
    k.codekir = std::string(platform::trim(p->k.codekir, platform::field_padding));
    k.vrstakir = book;
    k.brojifa = p->k.brojifa;
    k.skom = p->k.skom;
    // The name comes from the register as it is now, not from the offer; it is empty when the
    // partner is no longer live, while the code is kept.
    k.komitent = polje(*kupac, "komitent");
    k.napomena = p->k.napomena;
    const date today = ws.env().now().day;
    k.datumkir = today;
    k.datumifa = today;
    // Whole days: a `korrok` of 15.9 adds 15, and a value that does not fit an integer adds none.
    k.valuta = today.plus_days(ws.settings.korrok.truncated(0).to_int64().value_or(0));
    k.natemelju = ws.settings.kornatemelju;
    k.nacinpl = ws.settings.kornacinpl;
    k.svotaifa = pdv.ukupno;
    k.porez23 = pdv.porez;
    k.pdv = pdv.kategorija;
    for (size_t i = 0; i < 8; ++i) {
      const std::string n = std::to_string(i + 1);
      kir_linija& l = k.linije[i];
      l.pdv = ws.settings.korobveznikpdv;
      // The first column has no digit in its name: the loop reads "sojekir", then "soje2kir" up to
      // "soje8kir". The other columns carry the digit from 1 on.
      l.soje = polje(*kupac, i == 0 ? "sojekir" : "soje" + n + "kir");
      l.racund = polje(*kupac, "racund" + n + "kir");
      l.racunp = polje(*kupac, "racunp" + n + "kir");
      l.poz = polje(*kupac, "poz" + n + "kir");
      l.prihod = polje(*kupac, "prihod" + n);
    }
    // The whole amount goes on the first posting line; the other seven get their accounts but no
    // amount here.
    k.linije[0].iznos = pdv.ukupno;

    bool written = false;
    // The key test, the next number and the insert share one lock. Apart, two workstations could
    // invoice the same offer twice or draw the same number.
    status st = books.with_append_lock([&](dbf::table* shared) -> status {
      // Invoiced meanwhile, here or on another workstation?
      kljucevi carried;
      if (auto s = kljucevi_racuna(*books.table(), carried); !s.ok()) return s;
      if (shared)
        if (auto s = kljucevi_racuna(*shared, carried); !s.ok()) return s;
      // Success with `written` still false: the offer is reported as skipped, the run goes on, and
      // no number is drawn for it.
      if (carried.contains(k.codekir)) return {};
      auto broj = brojevi_pod_bravom(ws, knjiga_kir(), shared).sljedeci(book);
      if (!broj) return broj.error();
      k.brojkir = *broj;
      // Logged before the insert, so an invoice whose log line fails is not stored.
      if (auto s = app::log_action(
              ws, "KIR.NOVIKIRSUC1 " + k.codekir + " " + std::to_string(k.brojkir) + " " +
                      std::string(platform::trim(k.skom, platform::field_padding)) + " " +
                      k.komitent + " " +
                      std::string(platform::trim(k.brojifa, platform::field_padding)) + " " +
                      k.datumifa.to_string() + " " + k.valuta.to_string() + " " +
                      k.svotaifa.to_string(2) + " " +
                      std::string(platform::trim(k.napomena, platform::field_padding)) + " " +
                      std::to_string(book));
          !s.ok())
        return s;
      dbf::record rec = books.table()->blank();
      if (auto s = upisi_kir(k, rec); !s.ok()) return s;
      auto added = books.insert(rec, data::mirror_texts{5, 0, true});
      if (!added) return added.error();
      out.racuni.push_back(*added);
      written = true;
      return {};
    });
    for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
    if (!st.ok()) return st;
    // Leaving here also skips the lines; the invoice already carrying this key would otherwise get
    // a second set.
    if (!written) {
      out.preskocene.push_back(k.codekir);
      continue;
    }

    const std::string soje = k.linije[0].soje;
    for (const linija_fakture& l : *linije) {
      dbf::record r = fakture.blank();
      const iznosi_stavke& i = l.stavka.iznosi;
      // All fields are set before the first result is tested; the loop then returns the earliest
      // failure, and the line is not appended.
      for (status s : {r.set_text("codekir", k.codekir), r.set_text("codefak", l.codefak),
                       r.set_number("rb", decimal(l.rb)), r.set_text("naziv", l.stavka.naziv),
                       r.set_text("jmj", l.stavka.jmj), r.set_number("kol", i.kol),
                       r.set_number("cijena", i.cijena), r.set_number("cijenabp", i.cijenabp),
                       r.set_number("porez", decimal(i.porez)),
                       r.set_number("zanaplatu", i.zanaplatu), r.set_text("soje", soje)})
        if (!s.ok()) return s;
      if (auto a = fakture.append(r); !a) return a.error();
    }
  }
  return {};
}

}  // namespace

}  // namespace invoices
