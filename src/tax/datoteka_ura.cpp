/*
 * Gathers the rows of the book of received invoices in one of two ways, chosen by
 * `korobveznikpdvponaplati`, and writes them as one form. By issue, po_izdanim_ura scans the book
 * itself; by payment, placene first reduces the postings to the invoices paid and po_naplati_ura
 * then looks each one up. Both ways meet in dobavljac_od and redak, which join an invoice with its
 * supplier into a redak_ura, and datoteka serialises and totals those. Messages collect in the
 * result without stopping the run, while an error returns before anything is written.
 */
#include "tax/datoteka_ura.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "data/veza_racuna.h"
#include "invoices/books/kur.h"
#include "invoices/books/veza.h"
#include "invoices/books/zbrojipdvkur.h"
#include "platform/checkdigits.h"
#include "platform/dbf/live.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "tax/eobrazac.h"
#include "tax/knjige_godina.h"
#include "tax/po_izdanim.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

struct dobavljac {
  std::string naziv, mjesto_adresa, oib;
};

// Has three outcomes: an error when a table cannot be read, an empty optional when no partner has
// the code, or the supplier. Callers must test the optional before they look at the OIB, which may
// itself be empty.
result<std::optional<dobavljac>> dobavljac_od(const app::workspace& ws, std::string_view skom) {
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return std::optional<dobavljac>();
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto r = (*kom)->read(*recno);
  if (!r) return r.error();
  dobavljac d;
  // Kept in a named string because trim gives a view, and the text must outlive the loop below.
  // The loop drops each "&" from the name; the place, address and OIB keep theirs.
  const std::string komitent = r->text("komitent");
  for (char c : platform::trim(komitent))
    if (c != '&') d.naziv += c;
  d.mjesto_adresa = std::string(platform::trim(r->text("mjesto"))) + " " +
                    std::string(platform::trim(r->text("adresa")));
  d.oib = std::string(platform::trim(r->text("oib")));
  return std::optional<dobavljac>(std::move(d));
}

// One row of the form: R1 to R7 and the eleven amounts R8 to R18.
struct redak_ura {
  // The invoice's number in the book (`brojkur`) when listed by issue, the link of the postings
  // when listed by payment.
  int64_t r1 = 0;
  std::string r2, r4, r5, r7;
  std::string skom;  // the supplier's code, for the warnings
  platform::date r3;
  // Position i is written as R(i + 8) and totalled in U(i + 8).
  std::array<decimal, 11> iznosi;
};

// Gives no row when nothing taxable is left: a gross of 125 with a non-taxable part of 125 yields
// 0 and is dropped.
std::optional<redak_ura> redak(const invoices::kur& k, const dobavljac& d, int64_t r1) {
  const invoices::zbroj_pdv_kur z = invoices::zbrojipdvkur(k);
  const decimal oporezivo = z.svotaufa - z.neoporeziv;
  if (oporezivo.is_zero()) return std::nullopt;
  redak_ura r;
  r.r1 = r1;
  r.r2 = k.brojufa;
  r.r3 = k.datumufa;
  r.r4 = d.naziv;
  r.r5 = d.mjesto_adresa;
  r.r7 = d.oib;
  r.skom = std::string(platform::trim(k.skom));
  const auto& s = z.skupine;  // 5 %, 13 %, 25 %
  // The order is the form's column order: R8 to R10 the bases at 5, 13 and 25 %, R11 the gross
  // less the non-taxable part, R12 the whole VAT, then `porezm` and `porezn` for each rate up to
  // R18. Moving an entry here would silently put its amount under another column.
  r.iznosi = {
      s[0].osnov,  s[1].osnov,  s[2].osnov,  oporezivo,   s[0].porez + s[1].porez + s[2].porez,
      s[0].porezm, s[0].porezn, s[1].porezm, s[1].porezn, s[2].porezm,
      s[2].porezn};
  return r;
}

// The scan only notes the record numbers in the period; invoices and suppliers are read after it.
// The scan's callback returns nothing, while the second loop can pass a read error on to the
// caller.
status po_izdanim_ura(const app::workspace& ws, std::vector<redak_ura>& retci) {
  auto kur = ws.tables.require("kur");
  if (!kur) return kur.error();
  if (auto st = (*kur)->refresh(); !st.ok()) return st;
  const invoices::kur_polja f((*kur)->fields());
  const razdoblje r{ws.settings.kordatod, ws.settings.kordatdo};
  std::vector<uint32_t> zapisi;
  const int datumkur = (*kur)->fields().find("datumkur");
  auto st = dbf::for_each_live(**kur, [&](const dbf::record_view& v) {
    if (r.sadrzi(v.day(datumkur))) zapisi.push_back(v.recno());
  });
  if (!st.ok()) return st;
  for (uint32_t n : zapisi) {
    auto k = invoices::procitaj_kur(**kur, f, n);
    if (!k) return k.error();
    auto d = dobavljac_od(ws, k->skom);
    if (!d) return d.error();
    if (!*d || (*d)->oib.empty()) continue;
    if (auto row = redak(*k, **d, k->brojkur)) retci.push_back(std::move(*row));
  }
  return {};
}

using veza = std::pair<int64_t, int64_t>;  // link, book

// The invoices the period's postings pay and what each was paid.
result<std::map<veza, decimal>> placene(const app::workspace& ws) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  auto tem = ws.tables.require("tem");
  if (!tem) return tem.error();
  // The codes of the voucher types flagged as opening ones. If the table has no such columns the
  // set stays empty, and every voucher then counts as an ordinary one.
  std::unordered_set<std::string> pocetni;
  {
    const dbf::layout& l = (*tem)->fields();
    const int code = l.find("codedok"), ps = l.find("ps");
    if (code >= 0 && ps >= 0) {
      auto st = dbf::for_each_live(**tem, [&](const dbf::record_view& r) {
        if (r.flag(ps)) pocetni.emplace(platform::trim(r.text(code)));
      });
      if (!st.ok()) return st;
    }
  }
  const dbf::layout& l = (*t)->fields();
  // Positions are looked up once, before the scan; a negative one means that the column is
  // missing. All six are needed to tie a posting to an invoice, so one missing fails the call
  // instead of giving an incomplete list.
  const int datum = l.find("datum"), racun = l.find("racun"), codedok = l.find("codedok"),
            ufaifa = l.find("ufaifa"), vrstakur = l.find("vrstakur"), duguje = l.find("duguje");
  for (int f : {datum, racun, codedok, ufaifa, vrstakur, duguje})
    if (f < 0)
      return status(error_kind::invalid_input,
                    "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  // Compared as a prefix below: "2" takes in every account that begins with 2, and "220" also
  // takes "2201".
  std::string dobavljaci(platform::trim(ws.settings.korkontodobavljaci));
  if (dobavljaci.empty()) dobavljaci = "2";
  const razdoblje r{ws.settings.kordatod, ws.settings.kordatdo};
  // Two separate facts are gathered per invoice: that an ordinary voucher names it, and the sum of
  // its debits on the suppliers' accounts. Debits of opening vouchers do enter the sum but do not
  // name the invoice. Only invoices with both are returned, and debits of 100 and -100 cancel out
  // and drop the invoice.
  std::map<veza, decimal> placeno;
  std::set<veza> imenovane;
  auto st = dbf::for_each_live(**t, [&](const dbf::record_view& v) {
    if (!r.sadrzi(v.day(datum))) return;
    const int64_t link = v.whole(ufaifa);
    if (link == 0) return;
    // The book is part of the key, so the same link in two books stays two invoices.
    const veza k{link, invoices::knjiga(v.whole(vrstakur))};
    const decimal d = v.number(duguje);
    if (d.is_zero()) return;
    if (!pocetni.count(std::string(platform::trim(v.text(codedok))))) imenovane.insert(k);
    if (platform::trim(v.text(racun)).starts_with(dobavljaci)) placeno[k] += d;
  });
  if (!st.ok()) return st;
  std::map<veza, decimal> out;
  for (const veza& k : imenovane) {
    auto it = placeno.find(k);
    if (it != placeno.end() && !it->second.is_zero()) out.emplace(k, it->second);
  }
  return out;
}

status po_naplati_ura(app::workspace& ws, std::vector<redak_ura>& retci,
                      std::vector<poruka_ura>& poruke) {
  app::breadcrumb mrvica(ws, "URA.datoteka.tijelo.1.");
  auto p = placene(ws);
  if (!p) return p.error();
  auto knjige = knjige_godina::otvori(ws);
  if (!knjige) return knjige.error();
  // The text is copied into a string because atoi needs a terminated one; a setting that is not a
  // number gives 0.
  const int korgodina = std::atoi(std::string(platform::trim(ws.settings.korgodina)).c_str());
  for (const auto& [k, iznos] : *p) {
    if (k.second == 2) continue;
    mrvica("URA.datoteka.tijelo.2.");
    const data::racun_po_vezi rv = data::racun_veze(korgodina, k.first);
    // An earlier year without a book at hand is passed over without a message, unlike an invoice
    // that is missing from a book that was opened.
    if (rv.godina != data::godina_racuna::ova && !knjige->ima_kur(rv.godina)) continue;
    mrvica(rv.godina == data::godina_racuna::ova ? "URA.datoteka.tijelo.kur."
                                                 : "URA.datoteka.tijelo.lanjska.");
    auto f = knjige->kur(rv.godina, k.second, rv.broj);
    if (!f) return f.error();
    // A missing invoice or OIB costs only its own row; the message is kept and the loop goes on.
    // This message closes by itself, the one about the OIB does not.
    if (!*f) {
      poruke.push_back({nema_fakture(k.first), true});
      continue;
    }
    auto d = dobavljac_od(ws, (*f)->skom);
    if (!d) return d.error();
    if (!*d || (*d)->oib.empty()) {
      poruke.push_back({nema_oiba(k.first), false});
      continue;
    }
    if (auto row = redak(**f, **d, k.first)) retci.push_back(std::move(*row));
  }
  return {};
}

std::string datoteka(const settings::record& k, const metapodaci& m,
                     const std::vector<redak_ura>& retci) {
  platform::xml_redovi x;
  pocni_eobrazac(x, eobrazac::ura, m);
  x.otvori("Zaglavlje");
  xmlrazdoblje(x, k.kordatod, k.kordatdo);
  x.otvori("Obveznik");
  x.element("OIB", xmltekst(k.koroib));
  x.element("Naziv", xmltekst(k.korime1));
  xmladresa(x, k.kormjesto, k.korime2, k.korime2b);
  x.element("PodrucjeDjelatnosti", xmltekst(k.korsifradjelatnosti));
  x.element("SifraDjelatnosti", xmltekst(k.korpodrucjedjelatnosti));
  x.zatvori("Obveznik");
  xmlsastavio(x, k.korsastaviola1, k.korsastaviola2);
  x.zatvori("Zaglavlje");
  x.otvori("Tijelo");
  x.otvori("Racuni");
  // Summed in the same loop that writes the rows, so U8 covers exactly the R8 values listed. With
  // no rows the totals are still written.
  std::array<decimal, 11> ukupno;
  for (const redak_ura& r : retci) {
    x.otvori("R");
    x.element("R1", std::to_string(r.r1));
    x.element("R2", xmltekst(r.r2));
    x.element("R3", xmldatum(r.r3));
    x.element("R4", xmltekst(r.r4));
    x.element("R5", xmltekst(r.r5));
    x.element("R6", "1");
    x.element("R7", r.r7);
    for (size_t i = 0; i < r.iznosi.size(); ++i) {
      x.element("R" + std::to_string(i + 8), xmliznos(r.iznosi[i]));
      ukupno[i] += r.iznosi[i];
    }
    x.zatvori("R");
  }
  x.zatvori("Racuni");
  x.otvori("Ukupno");
  for (size_t i = 0; i < ukupno.size(); ++i)
    x.element("U" + std::to_string(i + 8), xmliznos(ukupno[i]));
  x.zatvori("Ukupno");
  x.zatvori("Tijelo");
  zavrsi_eobrazac(x, eobrazac::ura);
  return std::move(x.bajtovi());
}

}  // namespace

std::string ime_datoteke_ura(platform::date kordatdo, platform::date kordatpdv) {
  // The year comes from the period's end, the month and day from the report date: a period to 31
  // December 2018 reported on 20 January 2019 gives "URA_2018_01_20.xml".
  const std::string d = kordatpdv.dtos();
  return "URA_" + kordatdo.dtos().substr(0, 4) + "_" + d.substr(4, 2) + "_" + d.substr(6, 2) +
         ".xml";
}

result<ishod_ura> pisi_datoteku_ura(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "URA.datoteka.start.");
  const settings::record& k = ws.settings;
  // Both dates are cut at fixed positions for the name, so they are required before any table is
  // read.
  if (k.kordatdo.empty() || k.kordatpdv.empty())
    return status(error_kind::invalid_input,
                  "Upišite kraj razdoblja i datum izvješća: po njima se zove datoteka.",
                  "kordatpdv");
  mrvica("URA.datoteka.meta.");
  auto m = novi_metapodaci(ws, k.korsastaviola1, k.korsastaviola2, k.kordatpdv);
  if (!m) return m.error();
  mrvica("URA.datoteka.tijelo.start.");
  ishod_ura out;
  std::vector<redak_ura> retci;
  const status st =
      k.korobveznikpdvponaplati ? po_naplati_ura(ws, retci, out.poruke) : po_izdanim_ura(ws, retci);
  if (!st.ok()) return st;
  // An OIB stored by another program or an import may fail its check
  // digits: each such supplier is named once, before the file is copied.
  std::set<std::string> imenovani;
  // The insertion runs only for an OIB that fails, and succeeds only the first time for a pair of
  // code and OIB. The line break between the two keeps different pairs from running together into
  // the same key.
  for (const redak_ura& r : retci)
    if (!platform::oib_valid(r.r7) && imenovani.insert(r.skom + "\n" + r.r7).second)
      out.poruke.push_back({neispravan_oib(r.skom, r.r4, r.r7), false});
  mrvica("URA.datoteka.kraj_obrasca.");
  auto put = pisi_eobrazac(ws, ime_datoteke_ura(k.kordatdo, k.kordatpdv),
                           datoteka(ws.settings, *m, retci));
  if (!put) return put.error();
  out.put = *put;
  mrvica.ostavi("URA.datoteka.end.");
  return out;
}

}  // namespace tax
