/*
 * Turns a report's ticked rows into the e-form's XML and a list of the values in it that would be
 * refused. pisi_datoteku_opz drives the path: sastavi_obrazac_opz groups the rows by customer into
 * an obrazac_opz, datoteka_opz serialises that structure, and nedostaci_opz then examines the same
 * structure. What it finds is returned beside the path and does not keep the file from being
 * written. Sums are accumulated once, while grouping; the writer and the checks both derive K7 and
 * K9 from them, so they see the same amounts.
 */
#include "tax/datoteka_opz.h"

#include <algorithm>
#include <map>

#include "platform/checkdigits.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "tax/provjera_zaglavlja.h"

namespace tax {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

// Tests only the shape. The check digit is tested separately, so that a wrong length and a wrong
// digit get different messages.
bool jedanaest_brojki(std::string_view t) {
  return t.size() == 11 &&
         std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters of UTF-8 text.
size_t znakova(std::string_view t) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
  // once: "Šime" is five bytes but four characters. The limits in nedostaci_opz are in characters,
  // and size() would overstate texts with Croatian letters.
  return static_cast<size_t>(std::count_if(
      t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void element_ako(platform::xml_redovi& x, const char* ime, const std::string& v) {
  if (!v.empty()) x.element(ime, v);
}

void zaglavlje(platform::xml_redovi& x, const obrazac_opz& o, const settings::record& k) {
  x.otvori("Zaglavlje");
  xmlrazdoblje(x, o.izvjesce.d3, o.izvjesce.d4);
  x.otvori("PorezniObveznik");
  x.element("OIB", xmltekst(k.koroib));
  x.element("Naziv", xmltekst(k.korime1));
  // Trimmed before the test, so a house number of blanks alone gets the fallback too.
  const std::string broj = xmltekst(k.korime2b);
  xmladresa(x, k.kormjesto, k.korime2, broj.empty() ? "15" : broj);
  element_ako(x, "Email", xmltekst(k.kormail));
  x.zatvori("PorezniObveznik");
  const sastavljac s = sastavljac_opz(k.korkontakt);
  x.otvori("IzvjesceSastavio");
  x.element("Ime", s.ime);
  x.element("Prezime", s.prezime);
  element_ako(x, "Telefon", telefon_opz(k.kortel));
  // fax_opz falls back to the telephone, so this element is missing only when both numbers are
  // empty.
  element_ako(x, "Fax", fax_opz(k));
  element_ako(x, "Email", xmltekst(k.kormail));
  x.zatvori("IzvjesceSastavio");
  x.element("NaDan", xmldatum(o.izvjesce.d1));
  x.element("NisuNaplaceniDo", xmldatum(o.izvjesce.d2));
  x.zatvori("Zaglavlje");
}

// Takes the report's `d2` because the days late are not kept in the row; they are worked out here
// for R5.
void racun(platform::xml_redovi& x, const redak_opz& r, platform::date d2) {
  x.otvori("Racun");
  x.element("R1", xmlbroj(decimal(r.r1)));
  x.element("R2", xmltekst(r.r2));
  x.element("R3", xmldatum(r.r3));
  x.element("R4", xmldatum(r.r4));
  x.element("R5", xmlbroj(decimal(dana_kasnjenja(r.r4, d2))));
  x.element("R6", xmliznos(r.r6));
  x.element("R7", xmliznos(r.r7));
  x.element("R8", xmliznos(r.ukupno()));
  x.element("R9", xmliznos(r.r9));
  x.element("R10", xmliznos(r.neplaceno()));
  x.zatvori("Racun");
}

void tijelo(platform::xml_redovi& x, const obrazac_opz& o) {
  x.otvori("Tijelo");
  x.otvori("Kupci");
  int64_t k1 = 0;
  for (const kupac_opz& k : o.kupci) {
    x.otvori("Kupac");
    x.element("K1", xmlbroj(decimal(++k1)));
    x.element("K2", "1");
    x.element("K3", k.oib);
    x.element("K4", k.naziv);
    x.element("K5", xmliznos(k.k5));
    x.element("K6", xmliznos(k.k6));
    x.element("K7", xmliznos(k.k7()));
    x.element("K8", xmliznos(k.k8));
    x.element("K9", xmliznos(k.k9()));
    x.otvori("Racuni");
    for (const redak_opz& r : k.racuni) racun(x, r, o.izvjesce.d2);
    x.zatvori("Racuni");
    x.zatvori("Kupac");
  }
  x.zatvori("Kupci");
  x.element("UkupanIznosRacunaObrasca", xmliznos(o.r6));
  x.element("UkupanIznosPdvObrasca", xmliznos(o.r7));
  // The gross and unpaid totals are derived from the three stored sums: with r6 = 100, r7 = 25 and
  // r9 = 50 they come out as 125 here and 75 below.
  x.element("UkupanIznosRacunaSPdvObrasca", xmliznos(o.r6 + o.r7));
  x.element("UkupniPlaceniIznosRacunaObrasca", xmliznos(o.r9));
  x.element("NeplaceniIznosRacunaObrasca", xmliznos(o.r6 + o.r7 - o.r9));
  x.element("OPZUkupanIznosRacunaSPdv", "0.00");
  x.element("OPZUkupanIznosPdv", "0.00");
  x.zatvori("Tijelo");
}

}  // namespace

std::string ime_datoteke_opz(platform::date d4) { return "opzstat1" + d4.dtos() + ".xml"; }

sastavljac sastavljac_opz(std::string_view korkontakt) {
  const std::string_view t = platform::trim(korkontakt);
  sastavljac s;
  // Only the first blank splits, so "A B C" gives the first name "A" and the surname "B C". The
  // text was trimmed above, so a blank in front of the name cannot be taken for the separator.
  const size_t b = t.find(' ');
  if (b == std::string_view::npos) {
    s.prezime = std::string(t);
  } else {
    s.ime = platform::trimmed(t.substr(0, b));
    s.prezime = platform::trimmed(t.substr(b + 1));
  }
  if (s.ime.empty()) s.ime = "abc";
  if (s.prezime.empty()) s.prezime = "123";
  return s;
}

std::string telefon_opz(std::string_view broj) {
  const std::string_view t = platform::trim(broj);
  // Has to come before substr(1) below, which throws on an empty view.
  if (t.empty()) return {};
  std::string out;
  // The search covers the whole text, not just its start. In this branch "-" and "/" are kept.
  if (t.find("+385") != std::string_view::npos) {
    for (char c : t)
      if (c != ' ') out += c;
    return out;
  }
  // "098/123-456" loses its first character and its separators and becomes "+38598123456".
  out = "+385";
  for (char c : t.substr(1))
    if (c != '-' && c != '/' && c != ' ') out += c;
  return out;
}

std::string fax_opz(const settings::record& k) {
  const std::string f = telefon_opz(k.korfax);
  return f.empty() ? telefon_opz(k.kortel) : f;
}

// With `d2` 31 March, an invoice due on 1 March is 30 days late; one due on 10 April gives -10,
// which is raised to 0. A missing due date also counts as 0 here and is reported by nedostaci_opz.
int64_t dana_kasnjenja(platform::date r4, platform::date d2) {
  if (r4.empty() || d2.empty()) return 0;
  return std::max<int64_t>(0, d2.minus(r4));
}

// Any table or row that cannot be read fails the whole form. A partner that is not found is no
// error: the customer stays in the form with an empty OIB and name, and nedostaci_opz reports
// both.
result<obrazac_opz> sastavi_obrazac_opz(const app::workspace& ws, const izvjesce_opz& o) {
  auto redovi = procitaj_redove_opz(ws, o.d1);
  if (!redovi) return redovi.error();
  obrazac_opz out;
  out.izvjesce = o;
  // The customers' codes compared as texts, their rows in row order.
  std::map<std::string, kupac_opz> kupci;
  for (const redak_opz& r : *redovi) {
    // Skipped before anything is added, so the form's totals cover exactly the customers that are
    // written.
    if (!r.dali || r.skom.empty()) continue;
    // The first row of a code creates its entry with zero sums; later rows add to it.
    kupac_opz& k = kupci[r.skom];
    k.skom = r.skom;
    k.racuni.push_back(r);
    k.k5 += r.r6;
    k.k6 += r.r7;
    k.k8 += r.r9;
    out.r6 += r.r6;
    out.r7 += r.r7;
    out.r9 += r.r9;
  }
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  for (auto& [skom, k] : kupci) {
    auto recno = registers::zapis_komitenta(ws, skom);
    if (!recno) return recno.error();
    // Record number 0 means that no partner has this code.
    if (*recno) {
      auto z = (*kom)->read(*recno);
      if (!z) return z.error();
      k.oib = platform::trimmed(z->text("oib"));
      k.naziv = platform::trimmed(z->text("komitent"));
    }
    // The map is walked in key order, which fixes the order of the customers and so their K1. It
    // is not used again, so its values can be moved out.
    out.kupci.push_back(std::move(k));
  }
  return out;
}

// The frame's start leaves the root element open and its end closes it, so the header and the body
// must be written between the two calls.
std::string datoteka_opz(const obrazac_opz& o, const settings::record& k, const metapodaci& m) {
  platform::xml_redovi x;
  pocni_eobrazac(x, eobrazac::opz, m);
  zaglavlje(x, o, k);
  tijelo(x, o);
  zavrsi_eobrazac(x, eobrazac::opz);
  return std::move(x.bajtovi());
}

// Gathers every finding instead of stopping at the first; an empty list means that none of these
// checks failed.
std::vector<std::string> nedostaci_opz(const obrazac_opz& o, const settings::record& k) {
  std::vector<std::string> out = nedostaci_zaglavlja(k, eobrazac::opz);
  if (o.izvjesce.d3.empty() || o.izvjesce.d4.empty())
    out.push_back("Razdoblje izvješća mora imati oba datuma.");
  if (o.kupci.empty()) out.push_back("Obrazac mora imati barem jednog označenog kupca.");
  for (const kupac_opz& c : o.kupci) {
    // The code identifies the customer in the messages, since the name may be the very thing that
    // is missing.
    const std::string tko = "Kupac " + c.skom;
    if (znakova(c.naziv) < 2 || znakova(c.naziv) > 128)
      out.push_back(tko + ": naziv mora imati od 2 do 128 znakova.");
    if (znakova(c.oib) > 30) out.push_back(tko + ": OIB smije imati najviše 30 znakova.");
    // K2 says the tax number is an OIB: eleven digits whose last is their
    // check digit. One stored by another program or an import may be neither.
    const std::string tko_naziv = c.naziv.empty() ? tko : tko + " " + c.naziv;
    if (!jedanaest_brojki(c.oib))
      out.push_back(tko_naziv + ": OIB \"" + c.oib + "\" mora imati 11 brojki.");
    else if (!platform::oib_valid(c.oib))
      out.push_back(tko_naziv + ": OIB " + c.oib +
                    " nije ispravan (kontrolna znamenka ne odgovara).");
    // Set when a customer's sum is negative, and cleared once one of its rows has been named for a
    // negative amount, so the same cause is not told twice.
    bool negativno = c.k5.sign() < 0 || c.k6.sign() < 0 || c.k8.sign() < 0 || c.k7().sign() < 0 ||
                     c.k9().sign() < 0;
    for (const redak_opz& r : c.racuni) {
      const std::string koji = tko + ", red " + std::to_string(r.r1);
      if (znakova(r.r2) < 2 || znakova(r.r2) > 128)
        out.push_back(koji + ": broj računa mora imati od 2 do 128 znakova.");
      if (r.r3.empty()) out.push_back(koji + ": nema datuma računa.");
      if (r.r4.empty()) out.push_back(koji + ": nema valute.");
      // The derived amounts are tested as well: 100 plus 25 VAT with 150 paid has no negative
      // field, yet its unpaid amount is -25.
      if (r.r6.sign() < 0 || r.r7.sign() < 0 || r.r9.sign() < 0 || r.ukupno().sign() < 0 ||
          r.neplaceno().sign() < 0) {
        out.push_back(koji + ": iznosi ne smiju biti negativni.");
        negativno = false;
      }
    }
    if (negativno) out.push_back(tko + ": zbrojevi ne smiju biti negativni.");
  }
  return out;
}

result<ishod_opz> pisi_datoteku_opz(const app::workspace& ws, const izvjesce_opz& o) {
  app::breadcrumb mrvica(ws, "OPZSTAT1.datoteka.start.");
  // Checked first, so a refused call has neither saved the settings nor written a file.
  if (o.d4.empty())
    return status(platform::error_kind::invalid_input,
                  "Upišite kraj razdoblja izvješća: po njemu se zove datoteka.", "opzstat");
  if (!platform::trim(ws.settings.korime1).empty())
    if (auto st = ws.save_settings(); !st.ok()) return st;
  mrvica("OPZSTAT1.datoteka.1.");
  // The same split as in the header, so the metadata's author and the compiler of the report
  // agree.
  const sastavljac s = sastavljac_opz(ws.settings.korkontakt);
  auto m = novi_metapodaci(ws, s.ime, s.prezime, o.d1);
  if (!m) return m.error();
  mrvica("OPZSTAT1.datoteka.2.");
  // Composed in full before the write, so a failure to read rows or partners leaves no new file
  // behind.
  auto obrazac = sastavi_obrazac_opz(ws, o);
  if (!obrazac) return obrazac.error();
  mrvica("OPZSTAT1.datoteka.3.");
  auto put = pisi_eobrazac(ws, ime_datoteke_opz(o.d4), datoteka_opz(*obrazac, ws.settings, *m));
  if (!put) return put.error();
  mrvica.ostavi("OPZSTAT1.datoteka.end.");
  return ishod_opz{*put, nedostaci_opz(*obrazac, ws.settings)};
}

}  // namespace tax
