/*
 * Supplies what the e-forms share: the formatting of values, the root element and metadata block,
 * the identifier, and the writing and copying of the file. A form gets its metadata from
 * novi_metapodaci, opens with pocni_eobrazac, adds its own header and body to the same xml_redovi,
 * and closes with zavrsi_eobrazac. The finished bytes go to pisi_eobrazac, whose path
 * spremi_eobrazac can then copy to a chosen folder. The fixed texts that differ between forms sit
 * in the `oblik` constants.
 */
#include "tax/eobrazac.h"

#include <algorithm>
#include <cctype>

#include "app/texts.h"
#include "invoices/einvoice/slanje.h"
#include "platform/text.h"

namespace tax {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

struct oblik {
  const char* deklaracija;  // nullptr: none
  const char* korijen;
  const char* put;  // the namespace's path after the site
  const char* naslov;
  const char* uskladjenost;
  bool meta_prefiks;  // `meta:` on the block and its children
};

// The PDV form is also what falls out of the switch, so a reference is always returned. A form
// added to the enumeration needs its own case here, or it would get the PDV frame.
const oblik& oblik_of(eobrazac f) {
  static const oblik pdv{nullptr,
                         "ObrazacPDV",
                         "/sheme/zahtjevi/ObrazacPDV/v9-0",
                         "Prijava poreza na dodanu vrijednost",
                         "ObrazacPDV-v9-0",
                         false};
  static const oblik ura{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                         "ObrazacURA",
                         "/sheme/zahtjevi/ObrazacURA/v1-0",
                         "Knjiga primljenih (ulaznih) računa",
                         "ObrazacURA-v1-0",
                         true};
  static const oblik opz{"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                         "ObrazacOPZ",
                         "/sheme/zahtjevi/ObrazacOPZ/v1-0",
                         "Obrazac OPZ",
                         "ObrazacOPZ-v1-0",
                         false};
  switch (f) {
    case eobrazac::ura:
      return ura;
    case eobrazac::opz:
      return opz;
    case eobrazac::pdv:
      break;
  }
  return pdv;
}

constexpr const char* metapodaci_put = "/sheme/Metapodaci/v2-0";

}  // namespace

// "20190331" becomes "2019-03-31". An empty date gives an empty text, so the caller's element is
// written without a value.
std::string xmldatum(platform::date d) {
  if (d.empty()) return "";
  const std::string s = d.dtos();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

std::string xmliznos(const decimal& v) {
  // Rounding a small negative such as -0.004 can leave a zero with a minus sign, which the next
  // line removes.
  std::string s = v.rounded(2).to_string(2);
  if (s == "-0.00") s = "0.00";
  return s;
}

// The whole-number counterpart of xmliznos, with the same care for a negative zero: -0.4 is
// written as "0".
std::string xmlbroj(const decimal& v) {
  std::string s = v.rounded(0).to_string(0);
  if (s == "-0") s = "0";
  return s;
}

std::string xmltekst(std::string_view t) { return std::string(platform::trim(t)); }

void xmladresa(platform::xml_redovi& x, std::string_view mjesto, std::string_view ulica,
               std::string_view broj) {
  x.otvori("Adresa");
  x.element("Mjesto", xmltekst(mjesto));
  x.element("Ulica", xmltekst(ulica));
  x.element("Broj", xmltekst(broj));
  x.zatvori("Adresa");
}

void xmlrazdoblje(platform::xml_redovi& x, platform::date od, platform::date do_) {
  x.otvori("Razdoblje");
  x.element("DatumOd", xmldatum(od));
  x.element("DatumDo", xmldatum(do_));
  x.zatvori("Razdoblje");
}

void xmlsastavio(platform::xml_redovi& x, std::string_view ime, std::string_view prezime) {
  x.otvori("ObracunSastavio");
  x.element("Ime", xmltekst(ime));
  x.element("Prezime", xmltekst(prezime));
  x.zatvori("ObracunSastavio");
}

// Leaves the root element open for the form's own parts but closes the metadata block. The order
// of calls is the order of the lines in the file.
void pocni_eobrazac(platform::xml_redovi& x, eobrazac f, const metapodaci& m) {
  const oblik& o = oblik_of(f);
  const std::string ns = std::string(eporezna) + o.put;
  const std::string meta_ns = std::string(eporezna) + metapodaci_put;
  // PDV has no declaration, so its file begins with the root element.
  if (o.deklaracija) x.redak(o.deklaracija);
  if (o.meta_prefiks)
    x.redak("<" + std::string(o.korijen) + " xmlns=\"" + ns + "\" xmlns:meta=\"" + meta_ns +
            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" verzijaSheme=\"1.0\" "
            "xsi:schemaLocation=\"" +
            ns + " " + o.uskladjenost + ".xsd\">");
  else
    x.redak("<" + std::string(o.korijen) + " verzijaSheme=\"" +
            (f == eobrazac::pdv ? "9.0" : "1.0") + "\" xmlns=\"" + ns + "\">");
  // The same prefix must go on the block's start, its children and its end, or the tags would not
  // match.
  const std::string p = o.meta_prefiks ? "meta:" : "";
  if (o.meta_prefiks)
    x.otvori("meta:Metapodaci");
  else
    x.redak("<Metapodaci xmlns=\"" + meta_ns + "\">");
  const std::string dc = "http://purl.org/dc/elements/1.1/";
  x.element(p + "Naslov", "dc", dc + "title", o.naslov);
  x.element(p + "Autor", "dc", dc + "creator", xmltekst(m.ime) + " " + xmltekst(m.prezime));
  // Joins two sources: the date is the one the caller passed, the time is the clock's when
  // novi_metapodaci ran.
  x.element(p + "Datum", "dc", dc + "date", xmldatum(m.datum) + "T" + m.vrijeme.to_string());
  x.element(p + "Format", "dc", dc + "format", "text/xml");
  x.element(p + "Jezik", "dc", dc + "language", "hr-HR");
  x.element(p + "Identifikator", "dc", dc + "identifier", m.identifikator);
  x.element(p + "Uskladjenost", "dc", "http://purl.org/dc/terms/conformsTo", o.uskladjenost);
  x.element(p + "Tip", "dc", dc + "type", "Elektronički obrazac");
  x.element(p + "Adresant", "Ministarstvo Financija, Porezna uprava, Zagreb");
  x.zatvori(p + "Metapodaci");
}

// Must be given the same form as pocni_eobrazac, since the name of the closing tag is taken from
// it.
void zavrsi_eobrazac(platform::xml_redovi& x, eobrazac f) { x.zatvori(oblik_of(f).korijen); }

result<metapodaci> novi_metapodaci(const app::workspace& ws, std::string_view ime,
                                   std::string_view prezime, platform::date datum) {
  auto id = app::uuid();
  if (!id) return id.error();
  // The identifier is put in lower case. The lambda takes unsigned char because tolower is
  // undefined for negative values.
  std::string mala = *id;
  std::transform(mala.begin(), mala.end(), mala.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return metapodaci{std::string(ime), std::string(prezime), datum, ws.env().now().time,
                    std::move(mala)};
}

// The path is returned only after the write has succeeded, so a caller that holds one can pass it
// on to be copied.
result<std::string> pisi_eobrazac(const app::workspace& ws, const std::string& ime,
                                  const std::string& bajtovi) {
  const std::string put = platform::join_path(ws.program_dir(), ime);
  if (auto st = ws.env().write_file_atomic(put, bajtovi); !st.ok()) return st;
  return put;
}

// Without a chosen folder the result is empty, with neither message nor failure, and the file
// stays where it was written.
ishod_spremanja spremi_eobrazac(const app::workspace& ws, const std::string& put,
                                const std::optional<std::string>& mapa) {
  ishod_spremanja out;
  if (!mapa || platform::trim(*mapa).empty()) return out;
  platform::env& e = ws.env();
  // Both folders are brought to the same form before they are compared. If they are the same the
  // file is already in place, and copying it onto itself is avoided.
  if (invoices::mapa_kao_put(e, *mapa) == invoices::mapa_kao_put(e, ws.program_dir())) {
    out.poruka = eobrazac_gotovo;
    return out;
  }
  const std::string cilj = platform::join_path(*mapa, platform::file_name(put));
  out.kvar = e.copy_file(put, cilj);
  // Success needs both a copy without error and a file that exists at the target. So `kvar` can be
  // ok while the message still says that the file was not saved.
  out.poruka = out.kvar.ok() && e.exists(cilj) ? eobrazac_gotovo : eobrazac_nije_snimljena;
  return out;
}

}  // namespace tax
