/*
 * Prepares outgoing invoices for printing, payment slips, transfer and sending, and hands back
 * filled values, not pages. Each path reads the invoice and its lines, lets osnova() fill the
 * common values and VAT sums, then brings in the customer's debt and, where wanted, the payment
 * barcode. The order matters: primijeni_dug() can raise zaplatiti, and hub3_racuna() takes its
 * amount from there. What has to last, such as a debt, a new code or the barcode, goes back to the
 * table through promijeni_kir().
 */
#include "invoices/prints/ispis_racuna.h"

#include <charconv>

#include "app/currency.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/adresa.h"
#include "invoices/books/dug_kupca.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/poziv_na_broj.h"
#include "platform/barcode.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "settings_record/record.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

// f changes a decoded copy read here, not the one the caller holds, so a caller that goes on using
// its own copy must set the field there too. An error before the last line leaves the row
// unwritten.
status promijeni_kir(app::workspace& ws, uint32_t recno, const std::function<void(kir&)>& f) {
  data::mirrored_table& books = ws.tables.kir();
  auto k = procitaj_kir(*books.table(), recno);
  if (!k) return k.error();
  f(*k);
  auto rec = books.table()->read(recno);
  if (!rec) return rec.error();
  if (auto st = upisi_kir(*k, *rec); !st.ok()) return st;
  return books.write(*rec, data::mirror_quiet_change);
}

void pdv_vrijednosti(const std::vector<stavka_fakture>& stavke, podaci_fakture& v) {
  // Starting from zero lets the function run again on the same v. It also resets zaplatiti below,
  // so a debt added earlier would be lost.
  v.pdvosn00 = v.pdvosn05 = v.pdvosn13 = v.pdvosn25 = v.pdvosnbo = decimal();
  v.pdvizn05 = v.pdvizn13 = v.pdvizn25 = v.pdviznbo = decimal();
  decimal ukupno;
  for (const stavka_fakture& s : stavke) {
    const iznosi_stavke& i = s.iznosi;
    // A quantity of zero counts as one, so the line keeps its price as the base.
    const decimal q = i.kol.is_zero() ? decimal(1) : i.kol;
    const decimal osnovica = (i.cijenabp * q).rounded(2);
    // VAT is what remains after the rounded base, so the two add up to the line's amount: 3 pieces
    // at 3.33 with 12.49 to pay give a base of 9.99 and VAT of 2.50.
    const decimal pdv = i.zanaplatu - osnovica;
    ukupno = ukupno + i.zanaplatu;
    switch (i.porez) {
      // At 0 % only the base is kept; rates other than 0, 5, 13 and 25 are gathered in the pair
      // ending in bo.
      case 0: v.pdvosn00 = v.pdvosn00 + osnovica; break;
      case 5: v.pdvosn05 = v.pdvosn05 + osnovica, v.pdvizn05 = v.pdvizn05 + pdv; break;
      case 13: v.pdvosn13 = v.pdvosn13 + osnovica, v.pdvizn13 = v.pdvizn13 + pdv; break;
      case 25: v.pdvosn25 = v.pdvosn25 + osnovica, v.pdvizn25 = v.pdvizn25 + pdv; break;
      default: v.pdvosnbo = v.pdvosnbo + osnovica, v.pdviznbo = v.pdviznbo + pdv; break;
    }
  }
  v.zanaplatu = ukupno;
  v.zaplatiti = ukupno;
}

// The sign of dug picks the sentence: negative for an overpayment, zero for neither, positive for
// a debt. The stem in vas gets its ending later, as in "vašeg dugovanja" or "Vaše PREPLATE"; only
// the transfer kinds take the capital.
std::string recenica_duga(const decimal& dug, const platform::date& datum, ispis_duga i) {
  const bool raspon = i == ispis_duga::raspon_uplatnica;
  const bool prijenos = i == ispis_duga::prijenos_pisi || i == ispis_duga::prijenos_uplatnica;
  const std::string vas = prijenos ? "Vaš" : "vaš";
  // The sign of the invoice's year: a euro invoice's sentence must not say kuna.
  const std::string oznaka(
      app::valuta_oznaka_godine(datum.empty() ? app::prva_godina_eura : datum.year()));
  const std::string kn = " " + oznaka + ".";
  std::string t = "Prema našoj računovodstvenoj evidenciji na dan " + datum.to_string();
  if (dug.sign() < 0)
    return t + " iznos " + vas + "e PREPLATE" + (raspon ? " (ne uključujući ovaj račun)" : "") +
           " iznosi " + app::zarez(dug) + kn;
  if (dug.is_zero())
    return t + " nemate niti dugovanja niti preplatu" +
           (raspon ? " (ne uključujući ovaj račun)." : ".");
  const std::string iznos =
      i == ispis_duga::prijenos_uplatnica ? " " + oznaka + " (ne uključujući ovaj račun). " : kn + " ";
  return t + " iznos " + vas + "eg dugovanja" + (raspon ? " (ne uključujući ovaj račun)" : "") +
         " iznosi " + app::zarez(dug) + iznos + "Ako ste u međuvremenu podmirili " + vas +
         "e obaveze molimo Vas da zanemarite ovu napomenu.";
}

// Sets the debt, its label and its sentence, and may raise zaplatiti, so it has to run once per
// invoice, after pdv_vrijednosti() and before the barcode payload. With 100 to pay and uvecaj on,
// a debt of 50 gives 150, while -20 leaves 100 and sets the label "iznos preplate". Both texts are
// cleared first so that nothing stays from an earlier call.
void primijeni_dug(podaci_fakture& v, const decimal& dug, ispis_duga i, bool uvecaj, bool upisi) {
  static const std::string dugovanje = "iznos dugovanja", preplata = "iznos preplate";
  v.recenica_duga.clear();
  v.napomenadug.clear();
  if (i == ispis_duga::racun || i == ispis_duga::prijenos_pisi ||
      i == ispis_duga::prijenos_uplatnica) {
    v.iznosdug = dug;
    // For these three kinds it is either or: the sentence with the amount to pay unchanged, or the
    // label with a positive debt added. upisi is not looked at.
    if (!uvecaj) {
      v.recenica_duga = recenica_duga(dug, v.datumifa, i);
      return;
    }
    const bool duguje = dug.sign() > 0;
    if (duguje) v.zaplatiti = v.zaplatiti + dug;
    v.napomenadug = duguje ? dugovanje : preplata;
    return;
  }
  const bool uplatnica = i == ispis_duga::raspon_uplatnica;
  // A plain range print that doesn't record debts shows zero whatever dug holds, and gets no
  // sentence.
  if (!uplatnica && !upisi) {
    v.iznosdug = decimal();
    v.napomenadug = preplata;
    return;
  }
  v.iznosdug = dug;
  // A zero debt is labelled as a debt on the range slip but as an overpayment on the plain range
  // print.
  const bool duguje = uplatnica ? dug.sign() >= 0 : dug.sign() > 0;
  if (duguje && uvecaj) v.zaplatiti = v.zaplatiti + dug;
  v.napomenadug = duguje ? dugovanje : preplata;
  v.recenica_duga = recenica_duga(dug, v.datumifa, i);
}

namespace {

void ukloni_sve(std::string& s, std::string_view what) {
  // An empty text is found at every position and erasing it removes nothing, so without this
  // return the loop would never end.
  if (what.empty()) return;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

int64_t knjiga_prikazana(const app::workspace& ws) {
  return prikazana_knjiga(ws.settings.korvrstakir);
}

// The invoice's and its customer's values every print takes alike.
result<kupac_racuna> osnova(const app::workspace& ws, const kir& k,
                            const std::vector<linija_fakture>& linije, podaci_fakture& v) {
  // v must be fresh: the invoice's lines are appended to v.stavke below, and pdv_vrijednosti()
  // then sums all of them.
  v.firma = firma_iz_postavki(ws.settings, ws.env());
  v.codekir = platform::trimmed(k.codekir);
  v.brojifa = platform::trimmed(k.brojifa);
  v.brojkir = k.brojkir;
  v.datumifa = k.datumifa;
  v.valuta = k.valuta;
  if (auto d = platform::date::parse(k.datispo)) v.datispo = *d;
  v.natemelju = k.natemelju;
  v.nacinpl = k.nacinpl;
  v.napomena = k.napomena;
  v.vrifi = k.vrifi;
  v.soper = k.soper;
  v.svrha2 = k.svrha2;
  v.skom = platform::trimmed(k.skom);
  auto kupac = kupac_za_racun(ws, k.skom);
  if (!kupac) return kupac.error();
  v.komitent = kupac->komitent;
  v.komitent1 = kupac->komitent1;
  v.komitent2 = kupac->komitent2;
  v.adresa = kupac->adresa;
  v.kbr = kupac->kbr;
  v.zip = kupac->zip;
  v.mjesto = kupac->mjesto;
  // The payer's tax number goes first when there is one; the reference number below is still
  // formed with the customer's own.
  v.oib = kupac->pl_oib.empty() ? kupac->oib : kupac->pl_oib;
  v.napomenakom = ws.settings.kordodajnapomenukom && kupac->u_registru ? kupac->napomena : "";
  for (const linija_fakture& l : linije) v.stavke.push_back(l.stavka);
  pdv_vrijednosti(v.stavke, v);

  const poziv_na_broj p = poziv_racuna(k, ws.settings, kupac->oib, kupac->u_registru);
  v.pnbo1 = p.model;
  v.pnbo2 = p.broj;
  // from_chars leaves godina at 0 when the setting doesn't begin with a number, and then the
  // invoice's own year decides the currency. "2022." gives 2022, as reading stops at the dot.
  int godina = 0;
  const std::string g = platform::trimmed(ws.settings.korgodina);
  std::from_chars(g.data(), g.data() + g.size(), godina);
  v.valuta_iznosa = std::string(app::valuta_godine(godina > 0 ? godina : k.datumifa.year()));
  return kupac;
}

// The slip's barcode of `v` on invoice `recno`: the payload into
// `datafield`, its picture into the program folder and its path into
// `alink`.
result<std::string> barkod(app::workspace& ws, uint32_t recno, podaci_fakture& v) {
  std::string slika;
  // v.hub3 must be filled by now. The picture comes first because its path is stored together with
  // the payload; if it fails, the invoice's row is not touched.
  auto pic = platform::hub3_slika(v.hub3, ws.program_dir(), v.codekir);
  if (!pic) return pic.error();
  slika = *pic;
  auto st = promijeni_kir(ws, recno, [&](kir& k) {
    k.datafield = v.hub3;
    k.alink = slika;
  });
  if (!st.ok()) return st;
  return slika;
}

// The first line's name that is not blank.
std::string prvi_naziv(const std::vector<linija_fakture>& linije) {
  for (const linija_fakture& l : linije)
    if (!platform::trimmed(l.stavka.naziv).empty()) return platform::trimmed(l.stavka.naziv);
  return {};
}

}  // namespace

// With a payer's tax number the payer's name is taken out, otherwise the customer's. Where that
// name is blank, ukloni_sve() leaves the text alone.
std::string ocisti_svrhu(std::string_view svrha2, std::string_view komitent1,
                         std::string_view platitelj1, std::string_view pl_oib) {
  std::string s(svrha2);
  ukloni_sve(s, "()");
  ukloni_sve(s, platform::trimmed(platform::trimmed(pl_oib).empty() ? komitent1 : platitelj1));
  return s;
}

// A blank code, or one that is not in the register, is no error: the values come back unfilled,
// without u_registru being set here, and the caller goes on.
result<kupac_racuna> kupac_za_racun(const app::workspace& ws, std::string_view skom) {
  kupac_racuna k;
  if (platform::trimmed(skom).empty()) return k;
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  if (*recno == 0) return k;
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto r = (*kom)->read(*recno);
  if (!r) return r.error();
  auto f = [&](const char* name) {
    return r->fields().find(name) < 0 ? std::string() : platform::trimmed(r->text(name));
  };
  k.u_registru = true;
  k.komitent = f("komitent");
  k.komitent1 = f("komitent1");
  k.komitent2 = f("komitent2");
  k.adresa = f("adresa");
  k.kbr = f("kbr");
  k.zip = f("zip");
  k.mjesto = f("mjesto");
  k.oib = f("oib");
  k.platitelj1 = f("platitelj1");
  k.pl_oib = f("pl_oib");
  k.napomena = f("napomena");
  return k;
}

std::string ulica_platitelja(const podaci_fakture& v) {
  const std::string ulica = platform::trimmed(v.adresa), kbr = platform::trimmed(v.kbr);
  // The space before the number matters. With house number 5, "Glavna 5" stays as it is, while
  // "Glavna 15" doesn't count as ending in 5 and becomes "Glavna 15 5".
  if (kbr.empty() || ulica.ends_with(" " + kbr)) return ulica;
  return ulica.empty() ? kbr : ulica + " " + kbr;
}

template <class Firma>
platform::hub3_podaci hub3_racuna(const podaci_fakture& v, const Firma& k, std::string_view opis) {
  platform::hub3_podaci p;
  p.valuta = v.valuta_iznosa;
  p.iznos = v.zaplatiti;
  p.nalnaz1 = v.komitent;
  p.nalnaz2 = ulica_platitelja(v);
  p.nalnaz3 = mjesto_s_postom(v.zip, v.mjesto);
  p.primaoc1 = k.korime1;
  p.primaoc2 = platform::trimmed(k.korime2a);
  p.primaoc3 = mjesto_firme(k.korime2b, k.korzip, k.kormjesto);
  p.par_iban = k.koriban;
  p.pnbo1 = v.pnbo1;
  p.pnbo2 = v.pnbo2;
  p.svrha1 = std::string(opis);
  return p;
}
// The template's body is in this source file, so other files can link only against the two forms
// made here; a new type for Firma needs its own line.
template platform::hub3_podaci hub3_racuna(const podaci_fakture&, const settings::record&,
                                           std::string_view);
template platform::hub3_podaci hub3_racuna(const podaci_fakture&, const firma_fakture&,
                                           std::string_view);

std::string ime_pdf_racuna(platform::env& e, const std::string& folder, std::string_view brojifa) {
  return platform::join_path(folder,
                             "racun" + app::folder(brojifa) + data::new_unique_name(e) + ".pdf");
}

std::string ime_rtf_raspona(platform::env& e, const std::string& folder) {
  return platform::join_path(folder, "racuni" + data::new_unique_name(e) + ".rtf");
}

result<racun_za_ispis> pripremi_racun(app::workspace& ws, std::string_view codekir,
                                      ispis_jednog i) {
  const int64_t book = knjiga_prikazana(ws);
  auto recno = zapis_s_kodom(ws, knjiga_kir(), book, codekir);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(platform::error_kind::not_found,
                  "Račun nije pronađen u knjizi izlaznih računa.", std::string(codekir));
  auto k = procitaj_kir(*ws.tables.kir().table(), *recno);
  if (!k) return k.error();
  auto linije = linije_racuna(ws, k->codekir);
  if (!linije) return linije.error();

  racun_za_ispis r;
  podaci_fakture& v = r.v;
  auto kupac = osnova(ws, *k, *linije, v);
  if (!kupac) return kupac.error();
  // Of the preparing functions only this one cleans the purpose text; the others keep it as
  // osnova() copied it.
  v.svrha2 = ocisti_svrhu(k->svrha2, kupac->komitent1, kupac->platitelj1, kupac->pl_oib);
  r.bez_stavki = linije->empty();
  r.mail = platform::trimmed(registers::kojikommail(ws, k->skom));
  const bool uvecaj = ws.settings.koruvecajukupniiznos;

  if (i == ispis_jednog::pisi) {
    // Plain printing works out the debt anew and stores it, also for an invoice without lines. The
    // slip further down reads the stored figure, so it shows whatever was saved last.
    auto dug = dug_kupca(ws, k->skom, k->datumifa, book, vrsta_duga::dospjeli);
    if (!dug) return dug.error();
    if (auto st = promijeni_kir(ws, *recno, [&](kir& x) { x.iznosdug = *dug; }); !st.ok())
      return st;
    primijeni_dug(v, *dug, ispis_duga::racun, uvecaj);
    return r;
  }

  // Nothing is drawn: no barcode is made of the debt alone.
  if (r.bez_stavki) return r;
  // The slip: the debt as "piši" stored it, and always the barcode.
  primijeni_dug(v, k->iznosdug, ispis_duga::racun, uvecaj);
  std::string naziv;
  for (const linija_fakture& l : *linije)
    if (!platform::trimmed(l.stavka.naziv).empty()) {
      naziv = platform::trimmed(l.stavka.naziv);
      break;
    }
  // This stays switched on after the return, and the preparing functions below read the same
  // setting.
  ws.settings.korbarcode = true;
  v.opis_placanja =
      platform::hub3_polje(naziv + " " + platform::trimmed(k->napomena) + " " + k->svrha2, 35);
  v.hub3 = platform::hub3_datafield(hub3_racuna(v, ws.settings, v.opis_placanja));
  auto slika = barkod(ws, *recno, v);
  if (!slika) return slika.error();
  r.slika_barkoda = *slika;
  return r;
}

result<bool> upisi_zig(app::workspace& ws, std::string_view codekir, bool vrijeme,
                       std::string_view tekst) {
  auto recno = zapis_s_kodom(ws, knjiga_kir(), knjiga_prikazana(ws), codekir);
  if (!recno) return recno.error();
  if (*recno == 0) return false;
  auto st = promijeni_kir(ws, *recno, [&](kir& k) { (vrijeme ? k.vrifi : k.soper) = tekst; });
  if (!st.ok()) return st;
  return true;
}

result<std::vector<uint32_t>> racuni_raspona(app::workspace& ws, int64_t od, int64_t do_) {
  auto rows = redovi_knjige(ws, knjiga_kir(), knjiga_prikazana(ws),
                            ws.settings.korporkir.truncated(0).to_int64().value_or(1));
  if (!rows) return rows.error();
  data::mirrored_table& books = ws.tables.kir();
  const kir_polja f(books.table()->fields());
  std::vector<uint32_t> out;
  for (uint32_t recno : *rows) {
    auto r = books.table()->peek(recno);
    if (!r) return r.error();
    const int64_t broj = f.redak(*r).brojkir;
    // Both ends count, so od equal to do_ picks a single number, and od above do_ gives an empty
    // list.
    if (broj >= od && broj <= do_) out.push_back(recno);
  }
  return out;
}

std::string poruka_bez_stavaka(const std::vector<int64_t>& brojevi) {
  // No numbers give an empty text, one gives the singular form, more give the plural with commas,
  // as in "Računi 3, 7 nemaju stavaka i nisu ispisani."
  if (brojevi.empty()) return {};
  if (brojevi.size() == 1) return "Račun " + std::to_string(brojevi.front()) + " nema stavaka.";
  std::string out = "Računi ";
  for (size_t i = 0; i < brojevi.size(); ++i) out += (i ? ", " : "") + std::to_string(brojevi[i]);
  return out + " nemaju stavaka i nisu ispisani.";
}

// Runs in two passes: the first clears marks for the whole range, the second prepares the values.
// An error ends the run without a result, but changes already written for earlier invoices are not
// taken back here.
result<raspon_za_ispis> pripremi_raspon(app::workspace& ws, const std::vector<uint32_t>& racuni,
                                        ispis_raspona i,
                                        const std::function<void(const std::string&)>& napredak) {
  const int64_t book = knjiga_prikazana(ws);
  data::mirrored_table& books = ws.tables.kir();
  // The marking pass: an invoice without lines loses its mark.
  for (uint32_t recno : racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    auto linije = linije_racuna(ws, k->codekir);
    if (!linije) return linije.error();
    if (linije->empty() && k->selekt)
      if (auto st = promijeni_kir(ws, recno, [](kir& x) { x.selekt = false; }); !st.ok()) return st;
  }

  const bool uplatnica = i == ispis_raspona::uplatnica;
  const bool upisi = ws.settings.korupizdug;
  const bool uvecaj = ws.settings.koruvecajukupniiznos;
  raspon_za_ispis out;
  for (uint32_t recno : racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    const std::string broj = std::to_string(k->brojkir);
    if (uplatnica && napredak) napredak("Ispisujem " + broj + " pripremam...");
    // Here only the plain print gives a code to an invoice that has none. The copy in k is set as
    // well, because the lines are looked up by it right after.
    if (!uplatnica && platform::trimmed(k->codekir).empty()) {
      auto code = books.held_new_code(8);
      if (!code) return code.error();
      if (auto st = promijeni_kir(ws, recno, [&](kir& x) { x.codekir = code->code; }); !st.ok())
        return st;
      k->codekir = code->code;
    }
    // On the slip path the code can still be blank; that counts as having no lines, and no search
    // is made.
    auto linije = platform::trimmed(k->codekir).empty()
                      ? result<std::vector<linija_fakture>>(std::vector<linija_fakture>{})
                      : linije_racuna(ws, k->codekir);
    if (!linije) return linije.error();
    if (linije->empty()) {
      out.bez_stavki.push_back(k->brojkir);
      continue;
    }
    podaci_fakture v;
    auto kupac = osnova(ws, *k, *linije, v);
    if (!kupac) return kupac.error();
    if (uplatnica && napredak) napredak("Ispisujem " + broj + " još malo pripremam ...");

    decimal dug;
    // Without upisi the plain print neither works out nor stores a debt; dug stays zero and
    // primijeni_dug() handles that case on its own.
    if (uplatnica || upisi) {
      auto d = dug_kupca(ws, k->skom, k->datumifa, book, vrsta_duga::prije_datuma);
      if (!d) return d.error();
      dug = *d;
      if (auto st = promijeni_kir(ws, recno, [&](kir& x) { x.iznosdug = dug; }); !st.ok())
        return st;
    }
    primijeni_dug(v, dug, uplatnica ? ispis_duga::raspon_uplatnica : ispis_duga::raspon_pisi,
                  uvecaj, upisi);
    if (uplatnica) {
      v.opis_placanja =
          platform::hub3_polje(platform::trimmed(platform::trimmed(k->napomena) + " " +
                                                 platform::trimmed(k->napomena1) + " " + k->svrha2),
                               35);
      if (ws.settings.korbarcode) {
        if (napredak) napredak("Ispisujem " + broj + " dodajem barkod...");
        v.hub3 = platform::hub3_datafield(hub3_racuna(v, ws.settings, v.opis_placanja));
        if (auto slika = barkod(ws, recno, v); !slika) return slika.error();
      }
    }
    out.racuni.push_back(std::move(v));
  }
  return out;
}

std::string imedok_prijenosa(const kir& k) {
  std::string iznos = k.svotaifa.to_string(2);
  // Pads the amount on the left to 15 characters: a text of 7 gets 8 spaces. The test is needed
  // because 15 - size() is unsigned and would wrap for a longer text, which stays whole.
  if (iznos.size() < 15) iznos.insert(0, 15 - iznos.size(), ' ');
  const int godina = k.datumifa.empty() ? app::prva_godina_eura : k.datumifa.year();
  return "izlazni račun " + std::to_string(k.brojkir) + "(" + iznos + ")" +
         std::string(app::valuta_oznaka_godine(godina));
}

result<std::vector<podaci_fakture>> pripremi_prijenos(
    app::workspace& ws, const std::vector<uint32_t>& racuni, ispis_prijenosa i,
    const std::function<void(const std::string&)>& napredak) {
  // The setting stays off after the return.
  ws.settings.korprintsvrha2 = false;
  data::mirrored_table& books = ws.tables.kir();
  const bool uplatnica = i == ispis_prijenosa::uplatnica;
  const bool uvecaj = ws.settings.koruvecajukupniiznos;
  std::vector<podaci_fakture> out;
  for (uint32_t recno : racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    // Both kinds of transfer fill in a missing code, and an invoice without lines still goes into
    // the result, unlike in pripremi_raspon().
    if (platform::trimmed(k->codekir).empty()) {
      auto code = books.held_new_code(8);
      if (!code) return code.error();
      if (auto st = promijeni_kir(ws, recno, [&](kir& x) { x.codekir = code->code; }); !st.ok())
        return st;
      k->codekir = code->code;
    }
    if (napredak) napredak(imedok_prijenosa(*k));
    auto linije = linije_racuna(ws, k->codekir);
    if (!linije) return linije.error();
    podaci_fakture v;
    auto kupac = osnova(ws, *k, *linije, v);
    if (!kupac) return kupac.error();
    primijeni_dug(v, k->iznosdug,
                  uplatnica ? ispis_duga::prijenos_uplatnica : ispis_duga::prijenos_pisi, uvecaj);
    if (ws.settings.korbarcode) {
      const std::string svrha = platform::trimmed(k->svrha2);
      if (uplatnica) {
        v.opis_placanja = platform::hub3_polje(prvi_naziv(*linije) + " " + svrha, 35);
        v.hub3 = platform::hub3_datafield(hub3_racuna(v, ws.settings, v.opis_placanja));
        if (auto slika = barkod(ws, recno, v); !slika) return slika.error();
      } else {
        const std::string slika = platform::join_path(ws.program_dir(), "bar417.png");
        // Each line gets its own payload with the amount of the whole invoice; only the
        // description differs. The pictures share one file, so each replaces the one before.
        // Unlike barkod(), this branch stores nothing in the invoice's row.
        for (const linija_fakture& l : *linije) {
          const std::string opis =
              platform::hub3_polje(platform::trimmed(l.stavka.naziv) + " " + svrha, 35);
          v.hub3_stavki.push_back(platform::hub3_datafield(hub3_racuna(v, ws.settings, opis)));
          if (auto st = platform::barcode::write_png(v.hub3_stavki.back(), slika,
                                                     platform::hub3_simbol);
              !st.ok())
            return st;
        }
      }
    }
    out.push_back(std::move(v));
  }
  return out;
}

result<racun_za_slanje> pripremi_za_slanje(app::workspace& ws, uint32_t recno) {
  data::mirrored_table& books = ws.tables.kir();
  auto k = procitaj_kir(*books.table(), recno);
  if (!k) return k.error();
  // Done before the lines are looked at, so the flag is cleared even for an invoice without lines.
  if (auto st = promijeni_kir(ws, recno, [](kir& x) { x.printaj[5] = false; }); !st.ok()) return st;
  auto linije = platform::trimmed(k->codekir).empty()
                    ? result<std::vector<linija_fakture>>(std::vector<linija_fakture>{})
                    : linije_racuna(ws, k->codekir);
  if (!linije) return linije.error();
  racun_za_slanje r;
  podaci_fakture& v = r.v;
  auto kupac = osnova(ws, *k, *linije, v);
  if (!kupac) return kupac.error();
  r.bez_stavki = linije->empty();
  if (r.bez_stavki) return r;
  // The barcode is made before the debt is worked out, and zaplatiti isn't raised later either, so
  // the payload asks for this invoice alone.
  if (ws.settings.korbarcode) {
    v.opis_placanja = platform::hub3_polje(platform::trimmed(k->napomena), 35);
    v.hub3 = platform::hub3_datafield(hub3_racuna(v, ws.settings, v.opis_placanja));
    auto slika = barkod(ws, recno, v);
    if (!slika) return slika.error();
    r.slika_barkoda = *slika;
  }
  auto dug = dug_kupca(ws, k->skom, k->datumifa, knjiga_prikazana(ws), vrsta_duga::dospjeli);
  if (!dug) return dug.error();
  if (auto st = promijeni_kir(ws, recno, [&](kir& x) { x.iznosdug = *dug; }); !st.ok()) return st;
  // Set directly and not through primijeni_dug(): the debt is told in the sentence but not added
  // to the sum, whatever koruvecajukupniiznos says.
  v.iznosdug = *dug;
  v.recenica_duga = recenica_duga(*dug, v.datumifa, ispis_duga::racun);
  return r;
}

}  // namespace invoices
