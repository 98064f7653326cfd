// The e-invoice document: its bytes against a golden file, and a table of
// invoices each checked by the UBL 2.1 schema (xmllint) and the EN 16931
// rules (Saxon-HE over the published validation stylesheet).
#include "invoices/einvoice/ubl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/currency.h"
#include "invoices/fixture.h"
#include "invoices/entry/prihvat_eracuna.h"
#include "platform/secret.h"
#include "support/reference.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace {

using invoices_testing::amount;
using invoices_testing::day;

// One invoice line as typed: quantity, net price of one unit, tax rate in per cent and the gross
// total of the line. Amounts are kept as text and turned into decimals by `amount`, so no binary
// fraction comes in between.
struct linija {
  std::string naziv;
  const char* kol;
  const char* cijenabp;
  int64_t porez;
  const char* zanaplatu;
};

// A data folder with the firm's settings, one public buyer and the lines
// of the invoices the tests write.
class eracuni : public invoices_testing::knjige {
 public:
  // The first name line has quotation marks and the town has letters outside ASCII, so every
  // document written with these settings also tries the escaping and the encoding.
  eracuni() {
    auto& s = ws().settings;
    s.korgodina = "2026";
    s.koroib = "12345678903";
    s.korime1 = "Osnovna škola \"Ivan Goran Kovačić\"";
    s.korime2 = "Trg žrtava fašizma 3";
    s.kormjesto = "Đakovo";
    s.korzip = "31400";
    s.korfakturirao = "Ana Šimić";
    s.kormail = "racunovodstvo@skola.hr";
    s.koriban = "HR1210010051863000160";
    // Street and house number are separate fields of the partner, as are town and postal code; the
    // document has to put them together or keep them apart itself.
    partner("7", "Grad Đakovo",
            {{"oib", "98765432106"},
             {"adresa", "Trg dr. Franje Tuđmana"},
             {"kbr", "4"},
             {"mjesto", "Đakovo"},
             {"zip", "31400"}});
  }

  // The invoice coded `codekir` with its lines stored.
  invoices::kir racun(const std::string& codekir, int64_t brojkir,
                      const std::vector<linija>& linije, const std::string& skom = "7") {
    // Only the lines go into a table. The header is returned and not stored, so a test can change
    // any field of it before writing the document, while the lines are found again through
    // `codekir`.
    auto t = ws().tables.get("fakture");
    for (const auto& l : linije) {
      auto r = t->blank();
      EXPECT_TRUE(r.set_text("codekir", codekir).ok());
      EXPECT_TRUE(r.set_text("naziv", l.naziv).ok());
      EXPECT_TRUE(r.set_number("kol", amount(l.kol)).ok());
      EXPECT_TRUE(r.set_number("cijenabp", amount(l.cijenabp)).ok());
      EXPECT_TRUE(r.set_number("porez", platform::decimal(l.porez)).ok());
      EXPECT_TRUE(r.set_number("zanaplatu", amount(l.zanaplatu)).ok());
      EXPECT_TRUE(t->append(r).ok());
    }
    invoices::kir k;
    k.codekir = codekir;
    k.brojkir = brojkir;
    k.brojifa = std::to_string(brojkir);
    k.datumifa = day(2026, 3, 5);
    k.valuta = day(2026, 4, 4);
    // A time of its own is needed because the document prints it: the note reads "vrijeme
    // izdavanja 10:15:30".
    k.vrifi = "10:15:30";
    k.skom = skom;
    return k;
  }

  // An unreadable file fails the test but does not stop it; the caller goes on with an empty
  // string.
  std::string file_bytes(const std::string& path) {
    auto b = platform::default_env().read_file(path);
    EXPECT_TRUE(b.ok()) << path;
    return b.ok() ? *b : std::string();
  }
};

// The rule ids of the failed asserts flagged fatal in an SVRL report.
std::set<std::string> fatal_rules(const std::string& svrl) {
  std::set<std::string> out;
  // Matches the opening tag alone, up to the first closing bracket, since the flag and the id are
  // both attributes of it. The expressions are static, so they are built once for all the reports.
  static const std::regex assert_tag("<svrl:failed-assert\\b[^>]*>");
  static const std::regex id("\\bid=\"([^\"]*)\"");
  for (std::sregex_iterator it(svrl.begin(), svrl.end(), assert_tag), end; it != end; ++it) {
    const std::string tag = it->str();
    // Asserts with another flag, such as warnings, do not make a document unacceptable and are
    // left out.
    if (tag.find("flag=\"fatal\"") == std::string::npos) continue;
    std::smatch m;
    // A tag without an id goes into the set whole, so a fatal failure is not lost for want of a
    // name. As this is a set, a rule that fails on several lines is listed once.
    out.insert(std::regex_search(tag, m, id) ? m[1].str() : tag);
  }
  return out;
}

// Checks every document `names` of the folder `dir` with the schema and
// the rules (the stylesheet compiled once for them all). The SVRL report of
// each, by name.
std::map<std::string, std::string> validate(const std::string& dir,
                                            const std::vector<std::string>& names) {
  std::map<std::string, std::string> reports;
  const std::string reference = testing_support::reference_dir();
  // All documents go to one run of xmllint, whose exit code is 0 only when every one of them is
  // valid. Its own output has to tell which one failed.
  std::vector<std::string> args = {"/usr/bin/xmllint", "--noout", "--schema",
                                   reference + "/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd"};
  for (const auto& n : names) args.push_back(dir + "/" + n);
  auto xsd = testing_support::run(args);
  EXPECT_EQ(xsd.code, 0) << "xmllint found a document not valid";

  // The reports go into a folder beside `dir` and not inside it, where they would lie among the
  // documents to be transformed.
  const std::string out = dir + ".svrl";
  EXPECT_TRUE(platform::default_env().make_dirs(out).ok());
  // Given a folder as its source, Saxon transforms what it finds there and writes one result per
  // document under the same name. That is why the callers copy the documents into a folder that
  // holds nothing else.
  auto saxon = testing_support::run(
      {"/usr/bin/java", "-cp", "/usr/share/java/Saxon-HE.jar", "net.sf.saxon.Transform",
       "-s:" + dir, "-o:" + out, "-xsl:" + reference + "/en16931-ubl/EN16931-UBL-validation.xslt"});
  EXPECT_EQ(saxon.code, 0) << saxon.out;
  for (const auto& n : names) {
    auto r = platform::default_env().read_file(out + "/" + n);
    EXPECT_TRUE(r.ok()) << "no report for " << n;
    // A document without a report gets no entry. Its failure is recorded on the line above, since
    // a lookup by that name would later give an empty report, which reads like one without errors.
    if (r.ok()) reports[n] = *r;
  }
  return reports;
}

TEST(ubl, attachment_types_follow_the_extension_and_refuse_what_en16931_refuses) {
  const struct {
    const char* ime;
    const char* mime;  // nullptr: refused
  } cases[] = {
      {"/tmp/a/racun45.pdf", "application/pdf"},
      {"Skenirano.PDF", "application/pdf"},
      {"slika.png", "image/png"},
      {"foto.JPG", "image/jpeg"},
      {"foto.jpeg", "image/jpeg"},
      {"popis.csv", "text/csv"},
      {"tablica.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"tablica.ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {"ugovor.docx", nullptr},
      {"ugovor.doc", nullptr},
      {"napomena.txt", nullptr},
      {"racun.pdf.exe", nullptr},
      {"bez_nastavka", nullptr},
      {"/tmp/x.pdf/README", nullptr},
      {".pdf", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ime);
    auto m = invoices::vrsta_priloga(c.ime);
    if (c.mime) {
      ASSERT_TRUE(m.ok()) << m.error().message();
      EXPECT_EQ(*m, c.mime);
    } else {
      ASSERT_FALSE(m.ok());
      // A refusal is a matter of the user's choice of file, so the kind is `invalid_input`, and
      // the message has to name both the file and the types that would do.
      EXPECT_EQ(m.error().kind(), platform::error_kind::invalid_input);
      EXPECT_NE(m.error().message().find(platform::file_name(c.ime)), std::string::npos);
      EXPECT_NE(m.error().message().find("PDF, PNG, JPEG, CSV, XLSX ili ODS"), std::string::npos);
    }
  }
}

TEST(ubl, names_and_currency_of_the_year) {
  EXPECT_EQ(invoices::ime_eracuna(45), "eracun_45.xml");
  // Blanks around the number are dropped, and what does not belong in a file name is changed. In
  // 12-Š/2026 the letter becomes S, the slash goes and the hyphen stays, giving 12-S2026.
  EXPECT_EQ(invoices::ime_pdf_racuna(" 45 "), "racun45.pdf");
  EXPECT_EQ(invoices::ime_pdf_racuna("12-Š/2026"), "racun12-S2026.pdf");
  // The two years stand on either side of the change: Croatia took the euro at the start of 2023.
  EXPECT_EQ(app::valuta_godine(2022), "HRK");
  EXPECT_EQ(app::valuta_godine(2023), "EUR");
}

// Every part of the document from one invoice: notes, period, contract,
// the PDF and two attachments, both parties, two rates. The golden file is
// the document byte for byte; the schema and the rules accept it.
TEST(ubl, golden_document) {
  eracuni f;
  // The name of the contract holds quotation marks and an ampersand, which must be escaped where
  // it enters the document. The invoice is tied to this record through `codeugo` further down.
  ledger_testing::add_row(f.ws(), "ugo",
                          {{"codeugo", "U0000001ug"},
                           {"codedok", "U0000001ug"},
                           {"imetem", "Ugovor \"Prehrana 2026\" & dostava"}});
  // The totals agree with the prices: 20 times 2.40 is 48.00, and with 25 per cent 60.00; 2 times
  // 15.9292 is 31.86 rounded, and with 13 per cent 36.00. Together they give the 96.00 that the
  // reader finds below.
  invoices::kir k = f.racun("KIR45", 45,
                            {{"Školska kuhinja: ručak", "20", "2.40000", 25, "60.00"},
                             {"Udžbenik <Hrvatski jezik 5>", "2", "15.92920", 13, "36.00"}});
  k.napopdv = "Oslobođeno PDV-a";
  k.napomena = "Plaćanje u roku";
  k.nacinpl = "virman";
  k.natemelju = "narudžbe 3/2026";
  k.razdod = day(2026, 2, 1);
  k.razddo = day(2026, 2, 28);
  k.codeugo = "U0000001ug";

  testing_support::temp_dir tmp;
  // The attachment is only the eight bytes of the PNG signature. They include a byte above 0x7F, a
  // CR LF and a lone LF, which any conversion of line ends or encoding would damage.
  const std::string slika = tmp.file("Raspored čćžšđ.png");
  ASSERT_TRUE(platform::default_env().write_file_atomic(slika, "\x89PNG\r\n\x1a\n").ok());
  invoices::poruka_eracuna poruka;
  poruka.tekstmemo = "  Poštovani, šaljemo račun.  ";
  // Of the three slots the first is empty and the last names a file that does not exist, so one
  // attachment is left beside the PDF of the invoice.
  poruka.attac = {"", slika, tmp.file("nema.pdf")};

  auto path = invoices::napisi_eracun(f.ws(), k, poruka, std::string("%PDF-1.4\n%\xE2\xE3\n"));
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, f.program() + "/eracun_45.xml");
  const std::string got = f.file_bytes(*path);
  const std::string golden_path =
      std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/cases/eracun_45.xml";
  // The golden file writes {UBL} for the stem of the namespace names.
  std::string want = f.file_bytes(golden_path);
  // The marker is five characters long, which is the 5 in the replacement. The search resumes at
  // the same position, so the loop ends only as long as the stem does not contain the marker
  // itself.
  const std::string stem = invoices::ubl_prostor("");
  for (size_t at = want.find("{UBL}"); at != std::string::npos; at = want.find("{UBL}", at))
    want.replace(at, 5, stem);
  if (got != want) {
    // The whole document is saved in the build folder, where it can be compared with the golden
    // file. The failure is added without stopping, so the checks of form and content below still
    // run and may show what changed.
    std::ofstream(std::string(RUZUVIVA_BINARY_DIR) + "/eracun_45.got.xml", std::ios::binary) << got;
    ADD_FAILURE() << "the document differs from " << golden_path << "; it is in "
                  << RUZUVIVA_BINARY_DIR << "/eracun_45.got.xml";
  }

  // The form of the bytes, which the golden file could hold by mistake.
  EXPECT_TRUE(got.starts_with("<?xml version='1.0' encoding='UTF-8'?>\r\n<Invoice "));
  // The last line has no line end after it, unlike the others.
  EXPECT_TRUE(got.ends_with("\r\n</Invoice>"));
  // Goes through every line feed of the document, those inside text values included, and stops at
  // the first one that stands alone.
  for (size_t i = got.find('\n'); i != std::string::npos; i = got.find('\n', i + 1))
    ASSERT_EQ(got[i - 1], '\r') << "a line feed without a carriage return at " << i;

  // The document gets a folder of its own for validation, because `tmp` also holds the picture,
  // which is no XML.
  ASSERT_TRUE(platform::default_env().make_dirs(tmp.file("docs")).ok());
  ASSERT_TRUE(platform::default_env().copy_file(*path, tmp.file("docs/eracun_45.xml")).ok());
  // What our own reader of received e-invoices takes from it.
  auto doc = platform::xml::document::load_file(platform::default_env(), *path);
  ASSERT_TRUE(doc.ok()) << doc.error().describe();
  // The document is parsed from the file and read back as a received invoice, so writer and reader
  // are held to the same places and formats.
  const invoices::procitani_eracun r = invoices::procitaj_eracun(*doc);
  EXPECT_EQ(r.nacin, 1);
  EXPECT_EQ(r.oib, "12345678903");
  EXPECT_EQ(r.brojufa, "45/1/1");
  EXPECT_EQ(r.datumufa, day(2026, 3, 5));
  EXPECT_EQ(r.valuta, day(2026, 4, 4));
  EXPECT_EQ(r.iznos, amount("96.00"));
  EXPECT_EQ(r.komitent, "Osnovna škola \"Ivan Goran Kovačić\"");
  EXPECT_EQ(r.iban, "HR1210010051863000160");
  // The PDF of the invoice comes first and the picture second. The empty slot and the missing file
  // have left no entry behind.
  ASSERT_EQ(r.prilozi.size(), 2u);
  EXPECT_EQ(r.prilozi[0].ime, "racun45.pdf");
  EXPECT_EQ(r.prilozi[1].ime, "Raspored čćžšđ.png");
  EXPECT_EQ(platform::base64_decode(r.prilozi[1].base64).value_or(""), "\x89PNG\r\n\x1a\n");

  // What stands above works without the schema and the stylesheet; the validation below reads both
  // from the reference folder.
  REQUIRE_REFERENCE();
  auto reports = validate(tmp.file("docs"), {"eracun_45.xml"});
  EXPECT_EQ(fatal_rules(reports["eracun_45.xml"]), std::set<std::string>{});
}

// One invoice of the table: its business year, lines, customer and
// attachments; pieces its document must hold; the rules EN 16931 may
// refuse it by.
struct slucaj {
  const char* ime;
  int godina;
  std::vector<linija> linije;
  // Pieces of the document that must occur word for word, line ends included. Several span more
  // than one element, which fixes the order of the elements and ties an amount to its rate.
  std::vector<std::string> ocekivano;
  // Compared for equality with the rules that failed, so a rule listed here must really fail.
  // Should one of them begin to pass, the case has to be changed.
  std::set<std::string> dopusteno_fatalno;
  std::string skom = "7";
  std::vector<std::string> prilozi;  // names of files made and attached
};

TEST(ubl, invoices_pass_the_schema_and_the_rules) {
  // The three rules that the document in kuna fails. Cases in euro leave their set empty and may
  // fail none.
  const std::set<std::string> hrk = {"BR-CL-03", "BR-CL-04", "BR-CL-05"};
  // In the first case 2 times 100 at 25 per cent gives 200.00 and 50.00 tax, and 50 at 13 per cent
  // gives 6.50; the tax is 56.50 and the total 306.50. The lower rate comes first in the
  // subtotals. The price is that of the whole line, 200.00, for a base quantity of 2. In the zero
  // rate case 3 times 10 would be 30.00, but the typed 31.00 is what counts.
  const std::vector<slucaj> cases = {
      {"two rates",
       2026,
       {{"Ručak", "2", "100.00000", 25, "250.00"}, {"Knjiga", "1", "50.00000", 13, "56.50"}},
       {"<cbc:TaxAmount currencyID=\"EUR\">56.50</cbc:TaxAmount>",
        "<cbc:TaxableAmount currencyID=\"EUR\">50.00</cbc:TaxableAmount>\r\n"
        "<cbc:TaxAmount currencyID=\"EUR\">6.50</cbc:TaxAmount>\r\n<cac:TaxCategory>\r\n"
        "<cbc:ID>S</cbc:ID>\r\n<cbc:Percent>13</cbc:Percent>",
        "<cbc:Percent>13</cbc:Percent>\r\n<cac:TaxScheme>\r\n<cbc:ID>VAT</cbc:ID>\r\n"
        "</cac:TaxScheme>\r\n</cac:TaxCategory>\r\n</cac:TaxSubtotal>\r\n<cac:TaxSubtotal>\r\n"
        "<cbc:TaxableAmount currencyID=\"EUR\">200.00</cbc:TaxableAmount>",
        "<cbc:PayableAmount currencyID=\"EUR\">306.50</cbc:PayableAmount>",
        "<cbc:PriceAmount currencyID=\"EUR\">200.00</cbc:PriceAmount>\r\n"
        "<cbc:BaseQuantity unitCode=\"H87\">2.000</cbc:BaseQuantity>"},
       {}},
      {"zero rate with a typed total",
       2026,
       {{"Upisnina", "3", "10.00000", 0, "31.00"}, {"Ručak", "1", "8.00000", 25, "10.00"}},
       {"<cbc:TaxableAmount currencyID=\"EUR\">31.00</cbc:TaxableAmount>\r\n"
        "<cbc:TaxAmount currencyID=\"EUR\">0.00</cbc:TaxAmount>\r\n<cac:TaxCategory>\r\n"
        "<cbc:ID>Z</cbc:ID>\r\n<cbc:Percent>0</cbc:Percent>",
        "<cbc:LineExtensionAmount currencyID=\"EUR\">31.00</cbc:LineExtensionAmount>\r\n"
        "<cac:Item>\r\n<cbc:Description>Upisnina",
        "<cbc:TaxAmount currencyID=\"EUR\">2.00</cbc:TaxAmount>\r\n<cac:TaxSubtotal>",
        "<cbc:PayableAmount currencyID=\"EUR\">41.00</cbc:PayableAmount>"},
       {}},
      {"ten per cent",
       2026,
       {{"Smještaj", "1", "100.00000", 10, "110.00"}},
       {"<cac:ClassifiedTaxCategory>\r\n<cbc:ID>S</cbc:ID>\r\n<cbc:Percent>10</cbc:Percent>",
        "<cbc:TaxableAmount currencyID=\"EUR\">100.00</cbc:TaxableAmount>\r\n"
        "<cbc:TaxAmount currencyID=\"EUR\">10.00</cbc:TaxAmount>\r\n<cac:TaxCategory>\r\n"
        "<cbc:ID>S</cbc:ID>\r\n<cbc:Percent>10</cbc:Percent>",
        "<cbc:PayableAmount currencyID=\"EUR\">110.00</cbc:PayableAmount>"},
       {}},
      {"reversal",
       2026,
       {{"Ručak STORNO", "-2", "100.00000", 25, "-250.00"}},
       {"<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
        "<cbc:InvoicedQuantity unitCode=\"H87\">-2.000</cbc:InvoicedQuantity>\r\n"
        "<cbc:LineExtensionAmount currencyID=\"EUR\">-200.00</cbc:LineExtensionAmount>",
        "<cbc:TaxAmount currencyID=\"EUR\">-50.00</cbc:TaxAmount>",
        "<cbc:PayableAmount currencyID=\"EUR\">-250.00</cbc:PayableAmount>",
        "<cbc:PriceAmount currencyID=\"EUR\">200.00</cbc:PriceAmount>\r\n"
        "<cbc:BaseQuantity unitCode=\"H87\">2.000</cbc:BaseQuantity>"},
       {}},
      {"zero quantity counts as one",
       2026,
       {{"Paušal", "0", "8.00000", 25, "10.00"}},
       {"<cbc:InvoicedQuantity unitCode=\"H87\">1.000</cbc:InvoicedQuantity>\r\n"
        "<cbc:LineExtensionAmount currencyID=\"EUR\">8.00</cbc:LineExtensionAmount>",
        "<cbc:TaxableAmount currencyID=\"EUR\">8.00</cbc:TaxableAmount>\r\n"
        "<cbc:TaxAmount currencyID=\"EUR\">2.00</cbc:TaxAmount>",
        "<cbc:PayableAmount currencyID=\"EUR\">10.00</cbc:PayableAmount>"},
       {}},
      {"ampersand in a name",
       2026,
       {{"Vijci <M8> & matice", "1", "4.00000", 25, "5.00"}},
       {"<cbc:RegistrationName>Kovač &amp; sinovi d.o.o.</cbc:RegistrationName>",
        "<cbc:Name>Vijci &lt;M8&gt; &amp; matice</cbc:Name>"},
       {},
       "8"},
      {"Croatian letters in attachment names",
       2026,
       {{"Ručak", "1", "8.00000", 25, "10.00"}},
       {"<cbc:DocumentType>Prilog1</cbc:DocumentType>\r\n<cac:Attachment>\r\n"
        "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" "
        "filename=\"Račun čćžšđ ČĆŽŠĐ &amp; &quot;Đ&quot;.pdf\">",
        "<cbc:DocumentType>Prilog2</cbc:DocumentType>\r\n<cac:Attachment>\r\n"
        "<cbc:EmbeddedDocumentBinaryObject mimeCode=\""
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\" "
        "filename=\"Popis učenika.xlsx\">"},
       {},
       "7",
       {"Račun čćžšđ ČĆŽŠĐ & \"Đ\".pdf", "Popis učenika.xlsx"}},
      {"a kuna year",
       2022,
       {{"Ručak", "2", "100.00000", 25, "250.00"}, {"Knjiga", "1", "50.00000", 13, "56.50"}},
       {"<cbc:DocumentCurrencyCode>HRK</cbc:DocumentCurrencyCode>",
        "<cbc:PayableAmount currencyID=\"HRK\">306.50</cbc:PayableAmount>"},
       hrk},
  };

  // One data folder serves all cases. Their lines share a table and are kept apart by the codes
  // K0, K1 and so on, and the numbers from 1 upward give each document its own file name.
  eracuni f;
  f.partner("8", "Kovač & sinovi d.o.o.",
            {{"oib", "11111111119"},
             {"adresa", "Ilica"},
             {"kbr", "1"},
             {"mjesto", "Zagreb"},
             {"zip", "10000"}});
  testing_support::temp_dir tmp;
  const std::string docs = tmp.file("docs");
  ASSERT_TRUE(platform::default_env().make_dirs(docs).ok());
  std::vector<std::string> names;
  std::vector<std::string> bytes;
  for (size_t n = 0; n < cases.size(); ++n) {
    const slucaj& c = cases[n];
    SCOPED_TRACE(c.ime);
    // The currency follows the business year in the settings, so 2022 gives HRK. The dates of the
    // invoice are moved to the same year below.
    f.ws().settings.korgodina = std::to_string(c.godina);
    invoices::kir k =
        f.racun("K" + std::to_string(n), static_cast<int64_t>(n + 1), c.linije, c.skom);
    k.datumifa = day(c.godina, 3, 5);
    k.valuta = day(c.godina, 4, 4);
    invoices::poruka_eracuna poruka;
    poruka.clear();
    std::vector<std::string> sadrzaj;
    for (size_t a = 0; a < c.prilozi.size(); ++a) {
      poruka.attac[a] = tmp.file(c.prilozi[a]);
      // The content has a zero byte and 0xFF, which would not survive being handled as text. The
      // zero is added as a string of length one, since a literal would end there. The index makes
      // the files differ, so a swap would be noticed.
      sadrzaj.push_back("sadržaj " + std::to_string(a) + std::string(1, '\0') + "\xFF");
      ASSERT_TRUE(platform::default_env().write_file_atomic(poruka.attac[a], sadrzaj.back()).ok());
    }
    // No PDF is passed, so the first embedded object in the document is the first attachment of
    // the case.
    auto path = invoices::napisi_eracun(f.ws(), k, poruka, std::nullopt);
    ASSERT_TRUE(path.ok()) << path.error().describe();
    const std::string b = f.file_bytes(*path);
    // The reversal keeps its sign in quantity and amounts, -2.000 and -200.00, while price and
    // base quantity stay positive. A quantity of 0 is written as 1.000, so the line total can
    // serve as its price.
    for (const auto& want : c.ocekivano) EXPECT_NE(b.find(want), std::string::npos) << want;
    // The attachments' bytes come back from their Base64.
    size_t at = 0;
    for (const auto& s : sadrzaj) {
      // Finds the next embedded object, then the end of its opening tag, and steps over those two
      // characters. Quotation marks in a file name are escaped, so they cannot end the search
      // early. `at` is left at the data, and the next round goes on to the following attachment.
      at = b.find("\">", b.find("<cbc:EmbeddedDocumentBinaryObject", at)) + 2;
      auto decoded = platform::base64_decode(b.substr(at, b.find('<', at) - at));
      ASSERT_TRUE(decoded.ok());
      EXPECT_EQ(*decoded, s);
    }
    bytes.push_back(b);
    // Names are added in the order of the cases, so the same index finds a case and its report
    // after the validation.
    names.push_back(platform::file_name(*path));
    ASSERT_TRUE(platform::default_env().copy_file(*path, docs + "/" + names.back()).ok());
  }

  REQUIRE_REFERENCE();
  auto reports = validate(docs, names);
  for (size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(cases[n].ime);
    const auto fatal = fatal_rules(reports[names[n]]);
    // The start of the report is printed on a failure, cut to 4000 characters because a full one
    // would bury the result.
    EXPECT_EQ(fatal, cases[n].dopusteno_fatalno) << reports[names[n]].substr(0, 4000);
  }
}

// Attachments: an empty path or a missing file is passed over and the
// others keep their slots; a type the rules refuse stops the document and
// leaves the earlier file as it was; a name in windows-1250 bytes is
// written in UTF-8.
TEST(ubl, attachments_missing_refused_and_converted) {
  eracuni f;
  invoices::kir k = f.racun("K1", 45, {{"Ručak", "1", "8.00000", 25, "10.00"}});
  testing_support::temp_dir tmp;
  // Each file holds the single byte "x", which is eA== in Base64; the expected text below looks
  // for exactly that.
  auto write = [&](const std::string& name) {
    EXPECT_TRUE(platform::default_env().write_file_atomic(tmp.file(name), "x").ok());
    return tmp.file(name);
  };

  invoices::poruka_eracuna poruka;
  // The first slot names a missing file and the second is empty, so the CSV is the only
  // attachment. It is still called Prilog3: the number comes from the slot and not from a count.
  poruka.attac = {tmp.file("nema.pdf"), "", write("Ra\xE8un.csv")};  // 0xE8 is č in windows-1250
  auto path = invoices::napisi_eracun(f.ws(), k, poruka, std::nullopt);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const std::string b = f.file_bytes(*path);
  EXPECT_EQ(b.find("Prilog1"), std::string::npos);
  EXPECT_EQ(b.find("Prilog2"), std::string::npos);
  // The entry for the invoice's own PDF is missing too, because none was passed.
  EXPECT_EQ(b.find("<cbc:DocumentType>Document</cbc:DocumentType>"), std::string::npos);
  EXPECT_NE(b.find("<cbc:DocumentType>Prilog3</cbc:DocumentType>\r\n<cac:Attachment>\r\n"
                   "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/csv\" "
                   "filename=\"Račun.csv\">eA==<"),
            std::string::npos);

  // A PDF is passed this time, so the refusal cannot come from there being nothing to attach. One
  // attachment of a wrong type is enough to stop the document.
  poruka.attac = {write("ugovor.docx"), "", ""};
  auto refused = invoices::napisi_eracun(f.ws(), k, poruka, std::string("%PDF"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), platform::error_kind::invalid_input);
  EXPECT_NE(refused.error().message().find("ugovor.docx"), std::string::npos);
  // The same invoice number means the same path. The bytes read before the refusal are still
  // there, so the attachments are checked before the file is replaced.
  EXPECT_EQ(f.file_bytes(*path), b);
}

// The note, the reference to an order and what is left out without data.
TEST(ubl, note_order_and_what_is_left_out) {
  eracuni f;
  // The record linked here is an order. The document must name it in an OrderReference and leave
  // the contract reference out.
  ledger_testing::add_row(
      f.ws(), "ugo",
      {{"codeugo", "N0000002na"}, {"codedok", "N0000002na"}, {"imetem", "Narudžbenica 12/2026"}});
  invoices::kir k = f.racun("K1", 7, {{"Ručak", "1", "8.00000", 25, "10.00"}});
  k.codeugo = "N0000002na";
  // Only the start of the period is set. Half a period is not written, so the document has no
  // InvoicePeriod at all; likewise an empty `valuta` leaves out the due date.
  k.razdod = day(2026, 2, 1);
  k.valuta = {};
  // The work is done in two steps: `podaci_eracuna` collects the data from the tables and the
  // header, and `ubl_dokument` turns them into bytes. Taking them one by one lets the test change
  // the data in between.
  auto e = invoices::podaci_eracuna(f.ws(), k, {}, std::nullopt);
  ASSERT_TRUE(e.ok()) << e.error().describe();
  auto b = invoices::ubl_dokument(*e);
  ASSERT_TRUE(b.ok());
  // With no other text in the note the time still follows a carriage return, which is part of the
  // expected value.
  EXPECT_NE(b->find("<cbc:Note>\rvrijeme izdavanja 10:15:30</cbc:Note>"), std::string::npos);
  EXPECT_NE(b->find("<cac:OrderReference>\r\n<cbc:ID>Narudžbenica 12/2026</cbc:ID>"),
            std::string::npos);
  EXPECT_EQ(b->find("ContractDocumentReference"), std::string::npos);
  EXPECT_EQ(b->find("InvoicePeriod"), std::string::npos);
  EXPECT_EQ(b->find("DueDate"), std::string::npos);

  // A link to a contract no record has, and a customer no partner is.
  k.codeugo = "X0000009ug";
  // Neither code leads to a record. Both are passed over: the data come back without an error,
  // with the fields concerned left empty.
  k.skom = "404";
  e = invoices::podaci_eracuna(f.ws(), k, {}, std::nullopt);
  ASSERT_TRUE(e.ok());
  EXPECT_TRUE(e->ugovor.empty());
  EXPECT_TRUE(e->kupac.naziv.empty() && e->kupac.oib.empty());

  // Control characters a name may hold cannot go into XML.
  e->stavke[0].naziv = std::string(
      "Ru\x01"
      "čak\x1F");
  // The characters 0x01 and 0x1F are dropped, with nothing put in their place, so the name comes
  // out as Ručak.
  b = invoices::ubl_dokument(*e);
  ASSERT_TRUE(b.ok());
  EXPECT_NE(b->find("<cbc:Name>Ručak</cbc:Name>"), std::string::npos);

  // An invoice without lines gives an error and not a document with an empty list.
  e->stavke.clear();
  EXPECT_FALSE(invoices::ubl_dokument(*e).ok());
}

}  // namespace

// Units as a receiver reads them: the UN/ECE recommendation 20 code of the
// unit typed, in any case and with or without its dot; a piece otherwise.
TEST(ubl, units_map_to_their_recommendation_20_codes) {
  // The cases cover a unit with and without its dot, with a capital letter and with blanks around
  // it. An unknown word such as "paleta" and an empty unit both fall back to H87, the code for a
  // piece.
  struct slucaj {
    const char *jmj, *sifra;
  } slucajevi[] = {{"sat", "HUR"}, {"Sat.", "HUR"}, {" kg ", "KGM"}, {"m2", "MTK"},
                   {"kom", "H87"}, {"kom.", "H87"}, {"", "H87"},     {"paleta", "H87"}};
  for (const slucaj& c : slucajevi) EXPECT_EQ(invoices::sifra_jedinice(c.jmj), c.sifra) << c.jmj;
}

// The customer's place holds no postal code, which goes in the postal zone;
// a line's unit reaches its quantity.
TEST(ubl, the_parties_and_the_units_as_a_receiver_reads_them) {
  eracuni f;
  // The postal code is typed in front of the town and the field for it is left out, so it can only
  // come from splitting "10000 Zagreb".
  f.partner(
      "8", "Vrtić Zagreb",
      {{"oib", "69435151530"}, {"adresa", "Ilica"}, {"kbr", "12"}, {"mjesto", "10000 Zagreb"}});
  invoices::kir k = f.racun("KIR46", 46, {{"Održavanje", "3", "20.00000", 25, "75.00"}}, "8");
  auto t = f.ws().tables.get("fakture");
  // Records are numbered from 1, so the count is also the number of the last record, which is the
  // line just added. The helper sets no unit, so it is put in here and written back before the
  // data are collected.
  auto r = t->read(t->count());
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->set_text("jmj", "sat").ok());
  ASSERT_TRUE(t->write(*r).ok());
  auto e = invoices::podaci_eracuna(f.ws(), k, {}, std::nullopt);
  ASSERT_TRUE(e.ok()) << e.error().describe();
  EXPECT_EQ(e->kupac.mjesto, "Zagreb");
  EXPECT_EQ(e->kupac.zip, "10000");
  // Street and house number are joined with a blank.
  EXPECT_EQ(e->kupac.ulica, "Ilica 12");
  // The seller has town and postal code in separate settings, and these come through unchanged.
  EXPECT_EQ(e->prodavatelj.mjesto, "Đakovo");
  EXPECT_EQ(e->prodavatelj.zip, "31400");
  auto doc = invoices::ubl_dokument(*e);
  ASSERT_TRUE(doc.ok()) << doc.error().describe();
  // Looks for both elements as one piece, so the town has to come directly before the postal zone.
  EXPECT_NE(
      doc->find("<cbc:CityName>Zagreb</cbc:CityName>\r\n<cbc:PostalZone>10000</cbc:PostalZone>"),
      std::string::npos);
  // "sat" has become HUR, and the quantity 3 is written with three decimals.
  EXPECT_NE(doc->find("<cbc:InvoicedQuantity unitCode=\"HUR\">3.000</cbc:InvoicedQuantity>"),
            std::string::npos);
}
