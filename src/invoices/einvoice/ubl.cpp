/*
 * Turns a filled `eracun` into the bytes of a UBL invoice, and supplies the file names, media
 * types and unit codes that go with it. `ubl_dokument` drives the work: it refuses input it cannot
 * state, computes the line amounts and the sums by rate, then lets the helpers append elements to
 * one `pisac`. Elements come out in the order of the calls, so moving a call moves its element in
 * the document. Totals and lines are printed from the same rounded amounts, which is why the
 * calculation is finished before writing starts. No file or setting is read here.
 */
#include "invoices/einvoice/ubl.h"

#include <map>
#include <utility>

#include "app/texts.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/xml_redovi.h"

namespace invoices {

using platform::decimal;
using platform::error_kind;

namespace {

// The embeddable types of EN 16931's code list for attachments.
constexpr std::pair<std::string_view, std::string_view> mime_po_nastavku[] = {
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"csv", "text/csv"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
};

using platform::xml_tekst;

// A number with exactly `places` decimals and a point; a value that rounds
// to zero has no minus.
std::string broj(const decimal& v, int places) {
  // Rounding comes before the zero test, because -0.004 is not zero itself but is at two places;
  // it prints as 0.00, not -0.00.
  const decimal r = v.rounded(places);
  return (r.is_zero() ? decimal(0) : r).to_string(places);
}

// An empty date must not get here: `ubl_dokument` refuses an empty issue date, and `zaglavlje`
// tests the due date and the period before calling.
std::string datum(platform::date d) {
  return std::to_string(d.year()) + "-" + app::matibroj3(d.month()) + "-" + app::matibroj3(d.day());
}

using pisac = platform::xml_redovi;

// A line's amounts as the document states them.
struct iznosi_retka {
  // This replaced quantity is also the one printed on the line, so quantity, price and net amount
  // agree with each other.
  decimal kol;     // the quantity, 1 for a quantity of 0
  decimal osnova;  // the net amount
  decimal pdv;     // the total less the net amount
};

// A line with quantity 0, price 100.00, rate 25 and total 125.00 counts as quantity 1: net 100.00,
// VAT 25.00. With rate 0 the price is not used at all, so net equals the rounded total and the VAT
// comes out as exactly 0.
iznosi_retka iznosi(const stavka_eracuna& s) {
  iznosi_retka i;
  i.kol = s.kol.is_zero() ? decimal(1) : s.kol;
  // At rate 0 nothing is VAT: the net amount is what the line asks.
  i.osnova = s.porez == 0 ? s.zanaplatu.rounded(2) : (i.kol * s.cijenabp).rounded(2);
  // The VAT is a difference and not net times rate, so net plus VAT gives the line's rounded total
  // to the cent. Three pieces at 3.33 with a total of 12.49 give net 9.99 and VAT 2.50.
  i.pdv = s.zanaplatu.rounded(2) - i.osnova;
  return i;
}

// The sums for one VAT rate. `ubl_dokument` adds to an entry the moment the map creates it, so
// both members have to start at zero.
struct zbroj_stope {
  decimal osnova, pdv;
};

// Writes the VAT category under the tag given, for a rate's breakdown and for a single line alike.
// Sharing it keeps the two in step: a line's category and percent must match a breakdown of the
// same document. Rate 0 gives "Z", any other rate "S"; negative rates have been refused before
// this is called.
void kategorija(pisac& w, const char* tag, int64_t porez) {
  w.otvori(tag);
  w.element("cbc:ID", porez == 0 ? "Z" : "S");
  w.element("cbc:Percent", std::to_string(porez));
  w.otvori("cac:TaxScheme");
  w.element("cbc:ID", "VAT");
  w.zatvori("cac:TaxScheme");
  w.zatvori(tag);
}

// Writes one party inside the supplier or customer element its caller has opened. The OIB appears
// in three forms that must stay distinct: 12345678901 goes out bare beside its `schemeID`, as
// 9934:12345678901 in the identification, and as HR12345678901 in the tax scheme. The order of the
// blocks follows UBL's schema, which fixes the sequence of child elements.
void strana(pisac& w, const strana_eracuna& s, bool kontakt) {
  w.otvori("cac:Party");
  w.element("cbc:EndpointID", "schemeID", "9934", s.oib);
  w.otvori("cac:PartyIdentification");
  w.element("cbc:ID", "9934:" + s.oib);
  w.zatvori("cac:PartyIdentification");
  w.otvori("cac:PostalAddress");
  w.element("cbc:StreetName", s.ulica);
  w.element("cbc:CityName", s.mjesto);
  w.element("cbc:PostalZone", s.zip);
  w.otvori("cac:Country");
  w.element("cbc:IdentificationCode", "HR");
  w.zatvori("cac:Country");
  w.zatvori("cac:PostalAddress");
  w.otvori("cac:PartyTaxScheme");
  w.element("cbc:CompanyID", "HR" + s.oib);
  w.otvori("cac:TaxScheme");
  w.element("cbc:ID", "VAT");
  w.zatvori("cac:TaxScheme");
  w.zatvori("cac:PartyTaxScheme");
  w.otvori("cac:PartyLegalEntity");
  w.element("cbc:RegistrationName", s.naziv);
  w.zatvori("cac:PartyLegalEntity");
  if (kontakt) {
    w.otvori("cac:Contact");
    w.element("cbc:Name", s.kontakt);
    w.element("cbc:ElectronicMail", s.mail);
    w.zatvori("cac:Contact");
  }
  w.zatvori("cac:Party");
}

// Writes the attachments in the order of the vector, so the invoice's own PDF, which
// `podaci_eracuna` puts in first, also comes first here.
void prilozi(pisac& w, const eracun& e) {
  for (const auto& p : e.prilozi) {
    w.otvori("cac:AdditionalDocumentReference");
    w.element("cbc:ID", "PDF");
    w.element("cbc:DocumentType", p.vrsta);
    w.otvori("cac:Attachment");
    // This element is assembled by hand because it carries two attributes. Name and media type
    // therefore have to be escaped here; the base64 text needs no escaping, as its alphabet has no
    // markup characters.
    w.redak("<cbc:EmbeddedDocumentBinaryObject mimeCode=\"" + xml_tekst(p.mime, true) +
            "\" filename=\"" + xml_tekst(p.ime, true) + "\">" + platform::base64_encode(p.bajtovi) +
            "</cbc:EmbeddedDocumentBinaryObject>");
    w.zatvori("cac:Attachment");
    w.zatvori("cac:AdditionalDocumentReference");
  }
}

// The prefixed component libraries of the document, in the order the
// golden file keeps.
constexpr std::pair<std::string_view, std::string_view> prostori[] = {
    {"cac", "CommonAggregateComponents-2"}, {"cbc", "CommonBasicComponents-2"},
    {"ext", "CommonExtensionComponents-2"}, {"sac", "SignatureAggregateComponents-2"},
    {"sbc", "SignatureBasicComponents-2"},  {"sig", "CommonSignatureComponents-2"},
};

// Writes everything from the XML declaration to the references to order and contract. It must be
// the first call on the writer, since nothing may stand before the declaration.
void zaglavlje(pisac& w, const eracun& e) {
  w.redak("<?xml version='1.0' encoding='UTF-8'?>");
  std::string root = "<Invoice xmlns=\"" + ubl_prostor("Invoice-2") + "\"";
  for (const auto& [prefiks, ime] : prostori)
    root += " xmlns:" + std::string(prefiks) + "=\"" + ubl_prostor(ime) + "\"";
  // The root element stays open when this function returns; `ubl_dokument` closes it after the
  // last invoice line.
  w.redak(root + ">");
  // Nothing is signed: the extension is there, its signature empty.
  w.otvori("ext:UBLExtensions");
  w.otvori("ext:UBLExtension");
  w.otvori("ext:ExtensionContent");
  w.otvori("sig:UBLDocumentSignatures");
  w.redak("<sac:SignatureInformation></sac:SignatureInformation>");
  w.zatvori("sig:UBLDocumentSignatures");
  w.zatvori("ext:ExtensionContent");
  w.zatvori("ext:UBLExtension");
  w.zatvori("ext:UBLExtensions");
  w.element("cbc:CustomizationID", "urn:cen.eu:en16931:2017");
  w.element("cbc:ProfileID", "P1");
  w.element("cbc:ID", e.broj);
  w.element("cbc:IssueDate", datum(e.datum));
  if (!e.dospijece.empty()) w.element("cbc:DueDate", datum(e.dospijece));
  w.element("cbc:InvoiceTypeCode", "380");
  w.element("cbc:Note", e.napomena);
  w.element("cbc:DocumentCurrencyCode", e.valuta);
  w.element("cbc:TaxCurrencyCode", e.valuta);
  // A period with only one of its dates is left out whole.
  if (!e.razdod.empty() && !e.razddo.empty()) {
    w.otvori("cac:InvoicePeriod");
    w.element("cbc:StartDate", datum(e.razdod));
    w.element("cbc:EndDate", datum(e.razddo));
    w.zatvori("cac:InvoicePeriod");
  }
  if (!e.narudzba.empty()) {
    w.otvori("cac:OrderReference");
    w.element("cbc:ID", e.narudzba);
    w.zatvori("cac:OrderReference");
  }
  if (!e.ugovor.empty()) {
    std::string id = e.ugovor;
    // Double quotes in a contract's name become single ones: Ugovor "Voda" is written as Ugovor
    // 'Voda'. The change is made on a copy, and the order's name above is written unchanged.
    for (char& c : id)
      if (c == '"') c = '\'';
    w.otvori("cac:ContractDocumentReference");
    w.element("cbc:ID", id);
    w.zatvori("cac:ContractDocumentReference");
  }
}

}  // namespace

// The returned view points into the constant table, so it stays valid after the call.
platform::result<std::string_view> vrsta_priloga(std::string_view ime_datoteke) {
  const std::string ime = platform::file_name(ime_datoteke);
  const size_t tocka = ime.rfind('.');
  // The last dot counts, so "ponuda.v2.PDF" is looked up as "pdf". A dot in first place does not
  // start an extension: ".pdf" is refused. The folder is cut off beforehand, so dots in its name
  // play no part.
  if (tocka != std::string::npos && tocka > 0) {
    const std::string nastavak = platform::ascii_lower(std::string_view(ime).substr(tocka + 1));
    for (const auto& [n, mime] : mime_po_nastavku)
      if (n == nastavak) return mime;
  }
  return {error_kind::invalid_input,
          "Datoteka " + ime +
              " ne može biti prilog e-računa: prilog smije biti PDF, PNG, JPEG, CSV, XLSX ili "
              "ODS datoteka.",
          std::string(ime_datoteke)};
}

std::string ime_eracuna(int64_t brojkir) { return "eracun_" + std::to_string(brojkir) + ".xml"; }

std::string ime_pdf_racuna(std::string_view brojifa) {
  return "racun" + app::folder(brojifa) + ".pdf";
}

// Every dot is dropped, not just a final one, and only A to Z are lowered: " Kom. " becomes "kom"
// and "M2" becomes "m2". The match is on the whole word, so "kom 2" is not found as "kom".
std::string_view sifra_jedinice(std::string_view jmj) {
  std::string j;
  for (char c : platform::trim(jmj))
    if (c != '.') j += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static constexpr std::pair<std::string_view, std::string_view> sifre[] = {
      {"sat", "HUR"},  {"sati", "HUR"}, {"h", "HUR"},     {"min", "MIN"},  {"dan", "DAY"},
      {"dana", "DAY"}, {"tj", "WEE"},   {"mj", "MON"},    {"mjes", "MON"}, {"mjesec", "MON"},
      {"god", "ANN"},  {"kg", "KGM"},   {"g", "GRM"},     {"t", "TNE"},    {"l", "LTR"},
      {"lit", "LTR"},  {"m", "MTR"},    {"km", "KMT"},    {"m2", "MTK"},   {"m3", "MTQ"},
      {"kwh", "KWH"},  {"par", "PR"},   {"pak", "PK"},    {"kut", "CT"},   {"kompl", "SET"},
      {"set", "SET"},  {"kom", "H87"},  {"komad", "H87"},
  };
  for (const auto& [naziv, sifra] : sifre)
    if (j == naziv) return sifra;
  return "H87";
}

// Works in two passes, because the document states its totals before its lines: the first
// computes, the second writes.
platform::result<std::string> ubl_dokument(const eracun& e) {
  if (e.stavke.empty())
    return {error_kind::invalid_input, "Račun " + e.broj + " nema stavaka.", "ubl_dokument"};
  if (e.datum.empty())
    return {error_kind::invalid_input, "Račun " + e.broj + " nema datum.", "ubl_dokument"};

  // Runs parallel to `e.stavke`: entry n holds the amounts of line n, which the writing loop
  // relies on.
  std::vector<iznosi_retka> retci;
  // Lines at rates 25, 0 and 25 give two breakdowns, 0 first and then 25, whatever the order of
  // the lines.
  std::map<int64_t, zbroj_stope> stope;  // by rate, ascending
  decimal osnovica, porez;
  for (const auto& s : e.stavke) {
    if (s.porez < 0)
      return {
          error_kind::invalid_input,
          "Stavka \"" + s.naziv + "\" ima neispravnu stopu PDV-a " + std::to_string(s.porez) + ".",
          "ubl_dokument"};
    retci.push_back(iznosi(s));
    auto& z = stope[s.porez];
    // What is added is already rounded, so no cent is lost between lines, breakdowns and totals.
    // Net 9.99 and 100.00 with VAT 2.50 and 25.00, all at rate 25, give 109.99, 27.50 and 137.49
    // due.
    z.osnova += retci.back().osnova;
    z.pdv += retci.back().pdv;
    osnovica += retci.back().osnova;
    porez += retci.back().pdv;
  }

  pisac w;
  zaglavlje(w, e);
  prilozi(w, e);
  w.otvori("cac:AccountingSupplierParty");
  strana(w, e.prodavatelj, true);
  w.zatvori("cac:AccountingSupplierParty");
  w.otvori("cac:AccountingCustomerParty");
  strana(w, e.kupac, false);
  w.zatvori("cac:AccountingCustomerParty");
  w.otvori("cac:Delivery");
  w.otvori("cac:DeliveryLocation");
  w.otvori("cac:Address");
  w.otvori("cac:Country");
  w.element("cbc:IdentificationCode", "HR");
  w.zatvori("cac:Country");
  w.zatvori("cac:Address");
  w.zatvori("cac:DeliveryLocation");
  w.zatvori("cac:Delivery");
  w.otvori("cac:PaymentMeans");
  w.element("cbc:PaymentMeansCode", "30");
  w.element("cbc:InstructionNote", "Plaćanje računa");
  w.element("cbc:PaymentID", e.poziv);
  w.otvori("cac:PayeeFinancialAccount");
  w.element("cbc:ID", e.iban);
  w.zatvori("cac:PayeeFinancialAccount");
  w.zatvori("cac:PaymentMeans");

  const std::string& cur = e.valuta;
  w.otvori("cac:TaxTotal");
  w.element("cbc:TaxAmount", "currencyID", cur, broj(porez, 2));
  for (const auto& [stopa, z] : stope) {
    w.otvori("cac:TaxSubtotal");
    w.element("cbc:TaxableAmount", "currencyID", cur, broj(z.osnova, 2));
    w.element("cbc:TaxAmount", "currencyID", cur, broj(z.pdv, 2));
    kategorija(w, "cac:TaxCategory", stopa);
    w.zatvori("cac:TaxSubtotal");
  }
  w.zatvori("cac:TaxTotal");
  w.otvori("cac:LegalMonetaryTotal");
  w.element("cbc:LineExtensionAmount", "currencyID", cur, broj(osnovica, 2));
  w.element("cbc:TaxExclusiveAmount", "currencyID", cur, broj(osnovica, 2));
  w.element("cbc:TaxInclusiveAmount", "currencyID", cur, broj(osnovica + porez, 2));
  w.element("cbc:PayableAmount", "currencyID", cur, broj(osnovica + porez, 2));
  w.zatvori("cac:LegalMonetaryTotal");

  for (size_t n = 0; n < e.stavke.size(); ++n) {
    const auto& s = e.stavke[n];
    const auto& i = retci[n];
    w.otvori("cac:InvoiceLine");
    w.element("cbc:ID", std::to_string(n + 1));
    w.element("cbc:InvoicedQuantity", "unitCode", std::string(sifra_jedinice(s.jmj)),
              broj(i.kol, 3));
    w.element("cbc:LineExtensionAmount", "currencyID", cur, broj(i.osnova, 2));
    w.otvori("cac:Item");
    w.element("cbc:Description", s.naziv);
    w.element("cbc:Name", s.naziv);
    w.otvori("cac:OriginCountry");
    w.element("cbc:IdentificationCode", "HR");
    w.zatvori("cac:OriginCountry");
    kategorija(w, "cac:ClassifiedTaxCategory", s.porez);
    w.zatvori("cac:Item");
    // The net price for the line's quantity: price over base quantity
    // times quantity gives the net amount again, sign and all.
    const decimal osnova = i.osnova.sign() < 0 ? -i.osnova : i.osnova;
    // The signs are dropped because EN 16931 allows no negative price; the sign stays on the
    // invoiced quantity and the net amount. A line of -2 pieces at 50.00 states price 100.00 for
    // base quantity 2.000, and -2 / 2 times 100.00 is again -100.00.
    const decimal kol = i.kol.sign() < 0 ? -i.kol : i.kol;
    w.otvori("cac:Price");
    // The price is for the whole quantity, which avoids a rounded unit price: 3 pieces for 10.00
    // would give 3.33 each and only 9.99 in all.
    w.element("cbc:PriceAmount", "currencyID", cur, broj(osnova, 2));
    w.element("cbc:BaseQuantity", "unitCode", std::string(sifra_jedinice(s.jmj)), broj(kol, 3));
    w.zatvori("cac:Price");
    w.zatvori("cac:InvoiceLine");
  }
  w.zatvori("Invoice");
  return std::move(w.bajtovi());
}

std::string ubl_prostor(std::string_view ime) {
  // The stem OASIS gives the namespace names of UBL's schemas; the e-invoice
  // readers compare it byte for byte.
  static constexpr std::string_view korijen =
      "urn:oasis:names:s"
      "pecification:ubl:schema:xsd:";
  return std::string(korijen) + std::string(ime);
}

}  // namespace invoices
