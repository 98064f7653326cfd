/*
 * Turns the marked orders of the orders window into a SEPA credit transfer file in the
 * pain.001.001.03 format and passes it on to a folder or a CD. sepa_pogled_prozora collects the
 * orders, and napisi_sepa has sepa_prepreka check them, picks a free file name, fills the header
 * and writes the output of sepa_dokument. kopiraj_sepa and snimi_na_cd work on the file already
 * written, through the name and path in sepa_datoteka. sepa_dokument checks nothing itself and
 * relies on sepa_prepreka having passed the same view.
 */
#include "payments/sepa.h"

#include <cstdio>
#include <filesystem>

#include "app/currency.h"
#include "platform/checkdigits.h"

#include "app/workspace.h"
#include "platform/hub3.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "platform/xml_redovi.h"

namespace payments {

using platform::result;

// The code that ends the file name. The CD button gives 701 whatever the payer; otherwise the
// payer's name decides, so "Ministarstvo financija" gives 530 and a school's own name 701.
std::string_view sepa_vrsta(std::string_view nalnaz1, sepa_gumb gumb) {
  if (gumb == sepa_gumb::cd) return "701";
  // Upper case of the Croatian letters too, through the tables' code page.
  const auto& cp = platform::codepage::cp1250();
  // Both the name and the search word are converted to the same single-byte code page, so the byte
  // search also finds the Š; comparing with the UTF-8 literal would miss it.
  std::string gore = cp.upper(cp.from_utf8_lossy(nalnaz1));
  static const std::string mzos = cp.from_utf8_lossy("MZOŠ");
  if (gore.find("MINISTARSTVO") != std::string::npos || gore.find(mzos) != std::string::npos)
    return "530";
  return "701";
}

// Drops the fraction and the sign, so -3.7 gives 3. A value that does not fit 64 bits gives 0.
int64_t sepa_broj_datoteke(const platform::decimal& korsepadatotekabroj) {
  auto whole = korsepadatotekabroj.truncated(0).to_int64();
  if (!whole) return 0;
  return *whole < 0 ? -*whole : *whole;
}

// With `koroib` 12345678901, 7 May 2024, number 12 and kind 701 the name is
// UN12345678901202405070012701.xml. Only the last four digits of the number are used, and an empty
// date is left out.
std::string sepa_ime(std::string_view koroib, platform::date datum, int64_t broj,
                     std::string_view vrsta) {
  char cetiri[8];
  std::snprintf(cetiri, sizeof cetiri, "%04d", static_cast<int>((broj < 0 ? -broj : broj) % 10000));
  std::string ime = "UN";
  // Characters other than ASCII letters and digits become underscores, so a slash or a colon in
  // the setting cannot break the path.
  for (char c : platform::trim(koroib))
    ime += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '_';
  if (!datum.empty()) ime += datum.dtos();
  ime += cetiri;
  ime += vrsta;
  ime += ".xml";
  return ime;
}

// The message id is the file name without its extension. With an 11-character `koroib` and a date
// the stem has 2 + 11 + 8 + 4 + 3 = 28 characters and fits the limit exactly; a longer one loses
// its end.
std::string sepa_oznaka_poruke(std::string_view ime) {
  if (ime.size() >= 4 && ime.substr(ime.size() - 4) == ".xml") ime.remove_suffix(4);
  return std::string(ime.substr(0, 28));
}

std::string sepa_oznaka_poruke(std::string_view koroib, platform::date datum, int64_t broj,
                               std::string_view nalnaz1) {
  return sepa_oznaka_poruke(
      sepa_ime(koroib, datum, broj, sepa_vrsta(nalnaz1, sepa_gumb::datoteka)));
}

// Tries 10000 numbers in a row, which covers each four-digit ending once: after 9999 comes 10000,
// written as 0000. The number comes back unreduced, and the start itself is returned when its file
// does not exist.
int64_t sepa_slobodni_broj(platform::env& e, std::string_view folder, std::string_view koroib,
                           platform::date datum, int64_t broj, std::string_view vrsta) {
  for (int64_t n = broj; n < broj + 10000; ++n)
    if (!e.exists(platform::join_path(folder, sepa_ime(koroib, datum, n, vrsta)))) return n;
  return broj;
}

namespace {

std::string iso_datum(platform::date d) {
  if (d.empty()) return {};
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return b;
}

std::string iso_trenutak(const platform::date_time& t) {
  char b[32];
  // Milliseconds are cut to hundredths, so 375 ms is written as .37.
  std::snprintf(b, sizeof b, "T%02d:%02d:%02d.%02d", t.time.hour, t.time.minute, t.time.second,
                t.time.millisecond / 10);
  return iso_datum(t.day) + b;
}

std::string iznos_tekst(const platform::decimal& d) { return d.rounded(2).to_string(2); }

// A value element that stays out when its text is empty.
void ako_ima(platform::xml_redovi& x, std::string_view tag, std::string_view text) {
  if (!text.empty()) x.element(tag, text);
}

// A name or text cleaned and cut to the `sirina` characters its element
// holds.
std::string tekst_za(std::string_view text, size_t sirina) {
  // The cut comes after the cleaning, so the limit applies to the text really written. The second
  // trim removes a blank left at either end by a replaced character or by the cut.
  return std::string(platform::trim(platform::first_chars(sepa_ocisti(text), sirina)));
}

// The pointers lead into `p.nalozi`, so they hold only while the view lives and its list is not
// changed.
std::vector<const virman*> oznaceni(const sepa_pogled& p) {
  std::vector<const virman*> out;
  for (const auto& v : p.nalozi)
    if (v.printaj) out.push_back(&v);
  return out;
}

std::string opis_naloga(const virman& v) {
  return "\"" + platform::trimmed(v.primaoc1) + "\" (" + v.iznos.format(2, ',', '.') + ")";
}

}  // namespace

// Takes over all shown orders in the window's order, unmarked ones included. The order matters
// later, because the first one supplies the account to be debited. An order that cannot be read
// fails the whole view.
result<sepa_pogled> sepa_pogled_prozora(const app::workspace& ws, const serija_naloga& s, pogled p,
                                        platform::date prikazani_datum) {
  auto rows = nalozi_pogleda(ws, s.tip, p);
  if (!rows) return rows.error();
  auto t = ws.tables.require("virman");
  if (!t) return t.error();
  sepa_pogled out;
  out.datum_izvrsenja = prikazani_datum;
  out.datumv = s.datumv;
  for (uint32_t n : *rows) {
    auto v = procitaj_virman(**t, n);
    if (!v) return v.error();
    out.nalozi.push_back(std::move(*v));
  }
  return out;
}

std::string sepa_poziv(std::string_view model, std::string_view broj) {
  platform::poziv_banke p = platform::poziv_za_banku(model, broj);
  return p.model + p.broj;
}

// Makes a text fit for an XML value by replacing markup characters with blanks instead of escaping
// them. Quotes are blanked before the trim, so a name wrapped in quotes leaves no blanks at its
// ends. A carriage return is dropped while a line feed becomes a blank, so a Windows line end
// yields one blank, not two.
std::string sepa_ocisti(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '"') c = ' ';
  std::string out;
  for (char c : platform::trim(s)) {
    if (c == '\r') continue;
    if (c == '&' || c == '\'' || c == '<' || c == '>' || (static_cast<unsigned char>(c) < 0x20) ||
        c == 0x7f)
      c = ' ';
    out += c;
  }
  return out;
}

// Returns the first reason not to write the file, in words for the user, or an empty text when
// there is none.
std::string sepa_prepreka(const sepa_pogled& p) {
  auto marked = oznaceni(p);
  if (marked.empty()) return nema_oznacenih;
  // Reading the first order relies on the check above: a marked order exists, so the list is not
  // empty. The file has a single debtor account, hence every marked order must carry the same one.
  const std::string dug = platform::trimmed(p.nalozi.front().naliban);
  for (const virman* v : marked)
    if (platform::trimmed(v->naliban) != dug)
      return "Označeni nalozi ne terete isti račun: nalog " + opis_naloga(*v) +
             " ima IBAN platitelja \"" + platform::trimmed(v->naliban) + "\", a prvi nalog \"" +
             dug + "\". Datoteka nije napisana.";
  if (!platform::iban_valid(dug))
    return (dug.empty() ? std::string("Prvi nalog nema IBAN platitelja.")
                        : "IBAN platitelja \"" + dug + "\" nije ispravan.") +
           " Datoteka nije napisana.";
  for (const virman* v : marked) {
    const std::string iban = platform::trimmed(v->par_iban);
    if (iban.empty()) return "Primatelj " + opis_naloga(*v) + " nema IBAN. Datoteka nije napisana.";
    if (!platform::iban_valid(iban))
      return "Primatelj " + opis_naloga(*v) + " ima neispravan IBAN \"" + iban +
             "\". Datoteka nije napisana.";
    // An amount such as 0.004 is positive but would be written as 0.00, so the rounded value is
    // tested too.
    if (v->iznos.sign() <= 0 || v->iznos.rounded(2).is_zero())
      return "Nalog " + opis_naloga(*v) + " nema iznos veći od nule. Datoteka nije napisana.";
  }
  return {};
}

// Expects a view that has passed sepa_prepreka; with an empty list there would be no first order
// to read. The schema prescribes the sequence of the elements, so the lines cannot be reordered
// freely, and each otvori needs its zatvori with the same tag.
std::string sepa_dokument(const sepa_pogled& p, const sepa_zaglavlje& z) {
  auto marked = oznaceni(p);
  platform::decimal zbroj;
  // Rounds each amount before adding, so the control sum equals the sum of the amounts written
  // below. Two orders of 1.004 give 2.00; rounding only the total would give 2.01.
  for (const virman* v : marked) zbroj += v->iznos.rounded(2);
  const std::string broj = std::to_string(marked.size());
  const std::string suma = iznos_tekst(zbroj);
  const std::string dug = platform::trimmed(p.nalozi.front().naliban);
  // In a Croatian IBAN the seven digits after the country code and the two check digits identify
  // the bank. The length test keeps substr inside the text.
  const std::string bic = platform::sbanktobic(dug.size() >= 11 ? dug.substr(4, 7) : std::string());

  platform::xml_redovi x;
  x.redak("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  x.redak("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:scthr:pain.001.001.03\">");
  x.otvori("CstmrCdtTrfInitn");
  x.otvori("GrpHdr");
  x.element("MsgId", z.oznaka_poruke);
  x.element("CreDtTm", iso_trenutak(z.stvoreno));
  x.element("NbOfTxs", broj);
  x.element("CtrlSum", suma);
  x.otvori("InitgPty");
  ako_ima(x, "Nm", tekst_za(z.inicijator, 140));
  x.zatvori("InitgPty");
  x.zatvori("GrpHdr");
  x.otvori("PmtInf");
  x.element("PmtInfId", "GRUPA1");
  x.element("PmtMtd", "TRF");
  x.element("BtchBookg", "false");
  // There is one payment group, so its count and sum repeat those of the group header.
  x.element("NbOfTxs", broj);
  x.element("CtrlSum", suma);
  x.otvori("PmtTpInf");
  x.element("InstrPrty", "NORM");
  x.otvori("SvcLvl");
  x.element("Cd", "SEPA");
  x.zatvori("SvcLvl");
  x.otvori("LclInstrm");
  x.element("Cd", "TRF");
  x.zatvori("LclInstrm");
  x.otvori("CtgyPurp");
  x.element("Cd", "SUPP");
  x.zatvori("CtgyPurp");
  x.zatvori("PmtTpInf");
  x.element("ReqdExctnDt", iso_datum(z.izvrsenje));
  x.otvori("Dbtr");
  ako_ima(x, "Nm", tekst_za(z.duznik, 140));
  x.zatvori("Dbtr");
  x.otvori("DbtrAcct");
  x.otvori("Id");
  x.element("IBAN", dug);
  x.zatvori("Id");
  x.zatvori("DbtrAcct");
  x.otvori("DbtrAgt");
  x.otvori("FinInstnId");
  ako_ima(x, "BIC", bic);
  x.zatvori("FinInstnId");
  x.zatvori("DbtrAgt");
  for (const virman* v : marked) {
    x.otvori("CdtTrfTxInf");
    x.otvori("PmtId");
    x.element("EndToEndId", sepa_poziv(v->pnbz1, v->pnbz2));
    x.zatvori("PmtId");
    x.otvori("Amt");
    x.element("InstdAmt", "Ccy", z.valuta, iznos_tekst(v->iznos));
    x.zatvori("Amt");
    x.element("ChrgBr", "SLEV");
    x.otvori("Cdtr");
    ako_ima(x, "Nm", tekst_za(v->primaoc1, 140));
    const std::string a2 = tekst_za(v->primaoc2, 70), a3 = tekst_za(v->primaoc3, 70);
    // The address element is opened only when at least one of its lines has text, so no empty
    // PstlAdr is written.
    if (!a2.empty() || !a3.empty()) {
      x.otvori("PstlAdr");
      ako_ima(x, "AdrLine", a2);
      ako_ima(x, "AdrLine", a3);
      x.zatvori("PstlAdr");
    }
    x.zatvori("Cdtr");
    x.otvori("CdtrAcct");
    x.otvori("Id");
    x.element("IBAN", platform::trimmed(v->par_iban));
    x.zatvori("Id");
    x.zatvori("CdtrAcct");
    x.otvori("RmtInf");
    x.otvori("Strd");
    x.otvori("CdtrRefInf");
    x.otvori("Tp");
    x.otvori("CdOrPrtry");
    x.element("Cd", "SCOR");
    x.zatvori("CdOrPrtry");
    x.zatvori("Tp");
    x.element("Ref", sepa_poziv(v->pnbo1, v->pnbo2));
    x.zatvori("CdtrRefInf");
    ako_ima(x, "AddtlRmtInf", tekst_za(v->svrha1, 140));
    x.zatvori("Strd");
    x.zatvori("RmtInf");
    x.zatvori("CdtTrfTxInf");
  }
  x.zatvori("PmtInf");
  x.zatvori("CstmrCdtTrfInitn");
  x.zatvori("Document");
  return std::move(x.bajtovi());
}

// A refusal is not an error: the result is ok, with the reason in `poruka` and no name or path
// set. Callers have to look at `poruka` before using the file.
result<sepa_datoteka> napisi_sepa(app::workspace& ws, const sepa_pogled& p, sepa_gumb gumb) {
  sepa_datoteka d;
  d.poruka = sepa_prepreka(p);
  if (!d.poruka.empty()) return d;

  const settings::record& s = ws.settings;
  const virman& prvi = p.nalozi.front();
  const std::string_view vrsta = sepa_vrsta(prvi.nalnaz1, gumb);
  // The search starts at the number used last, so a file that is still in the program folder moves
  // it on to the next one.
  const int64_t broj = sepa_slobodni_broj(ws.env(), ws.program_dir(), s.koroib, p.datum_izvrsenja,
                                          sepa_broj_datoteke(s.korsepadatotekabroj), vrsta);
  d.ime = sepa_ime(s.koroib, p.datum_izvrsenja, broj, vrsta);
  d.putanja = platform::join_path(ws.program_dir(), d.ime);

  sepa_zaglavlje z;
  z.oznaka_poruke = sepa_oznaka_poruke(d.ime);
  z.stvoreno = ws.env().now();
  // The contact setting names the initiator, with the firm's name in its place when it is blank.
  z.inicijator = platform::trim(s.korkontakt).empty() ? s.korime1 : s.korkontakt;
  z.duznik = gumb == sepa_gumb::datoteka ? prvi.nalnaz1 : s.korime1;
  // The batch's own date comes first, then the date shown in the window, then today, so the
  // required execution date is not left empty.
  z.izvrsenje = !p.datumv.empty()            ? p.datumv
                : !p.datum_izvrsenja.empty() ? p.datum_izvrsenja
                                             : z.stvoreno.day;
  z.valuta = std::string(app::valuta_godine(app::godina_valute(s.korgodina, p.datum_izvrsenja)));

  if (auto st = ws.env().write_file_atomic(d.putanja, sepa_dokument(p, z)); !st.ok()) return st;
  // Stored only after a successful write, so a failed attempt uses up no number. This changes the
  // settings in memory; nothing is saved here.
  ws.settings.korsepadatotekabroj = platform::decimal(broj);
  return d;
}

// Returns the messages to show, in order. An empty list means there was nothing to do: no folder
// was chosen, or it is the program folder itself. A missing source gives two messages, the missing
// name and then "datoteka NIJE snimljena."
std::vector<std::string> kopiraj_sepa(const app::workspace& ws, const sepa_datoteka& d,
                                      const std::string& folder) {
  std::vector<std::string> out;
  if (folder.empty()) return out;
  auto& e = ws.env();
  // The chosen folder the same as the program folder: the file is there.
  std::error_code ec;
  // The error_code overload does not throw for a folder that does not exist; it returns false, and
  // the failed copy is then reported below.
  if (std::filesystem::equivalent(folder, ws.program_dir(), ec)) return out;
  if (!e.exists(d.putanja)) out.push_back("nema datoteke " + d.ime);
  const std::string kopija = platform::join_path(folder, d.ime);
  bool ok = false;
  // Success needs both an ok copy and the file present at its destination.
  if (e.exists(d.putanja) && e.copy_file(d.putanja, kopija).ok()) ok = e.exists(kopija);
  out.push_back(ok ? "datoteka snimljena." : "datoteka NIJE snimljena.");
  return out;
}

// The path is an element of its own, right after "/src", and is passed without added quotes.
std::vector<std::string> argumenti_cd(const std::string& putanja) {
  return {"/mode",   "build",  "/buildmode",   "device",    "/src",          putanja,
          "/start",  "/eject", "yes",          "/portable", "/overwrite",    "yes",
          "/verify", "yes",    "/volumelabel", "hub",       "/closesuccess", "/waitformedia"};
}

// Checks the file first and the burning program second, so with both missing the user hears about
// the file. The program starts in the program folder.
platform::status snimi_na_cd(const app::workspace& ws, platform::programs& programi,
                             const sepa_datoteka& d) {
  using platform::error_kind;
  if (d.putanja.empty() || !ws.env().exists(d.putanja))
    return platform::status(error_kind::not_found, "nema datoteke " + d.ime, d.putanja);
  if (auto st = program_za_cd(ws); !st.ok()) return st;
  return programi.start(platform::trimmed(ws.settings.korputcd), argumenti_cd(d.putanja),
                        ws.program_dir());
}

// Only tests that a program is entered in the settings, not that it exists on the disk.
platform::status program_za_cd(const app::workspace& ws) {
  if (!platform::trimmed(ws.settings.korputcd).empty()) return {};
  return platform::status(platform::error_kind::invalid_input,
                          "U postavkama nije upisan program za snimanje CD-a.", "korputcd");
}

}  // namespace payments
