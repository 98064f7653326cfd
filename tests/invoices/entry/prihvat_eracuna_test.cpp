/*
 * Takes UBL e-invoices into the book of incoming invoices and checks what then stands in the
 * tables, in the attachment folder and in the messages. The import tests go through the fixture,
 * which imports a text or a file and compares the stored records; the two reading tests check the
 * parser alone, without a data set. Most inputs are one template, spelled with different prefixes
 * and changed by text replacement. A test keeps one data set through all its imports, so a
 * supplier, an invoice number or a file saved by one import decides what the next one does. For
 * that reason the tests renumber an invoice before importing it again, unless the refusal of a
 * second copy is what they check.
 */
#include "invoices/entry/prihvat_eracuna.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "invoices/attachments/privici.h"
#include "invoices/einvoice/ubl.h"
#include "invoices/entry/spremi_kur.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "support/reference.h"
#include "support/table_bytes.h"

using invoices::procitani_eracun;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using platform::default_env;
using platform::xml::document;

namespace {

// One e-invoice of a Croatian supplier, written with {A} for the prefix of
// aggregate elements, {B} for that of basic ones and {UBL} for the stem of
// the UBL namespace names.
const char* const croatian = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="{UBL}Invoice-2"{NS}>
  <{B}CustomizationID>urn:cen.eu:en16931:2017</{B}CustomizationID>
  <{B}ID>R-2026/17</{B}ID>
  <{B}IssueDate>2026-03-05</{B}IssueDate>
  <{B}DueDate>2026-04-04</{B}DueDate>
  <{B}InvoiceTypeCode>380</{B}InvoiceTypeCode>
  <{B}Note>Prva napomena</{B}Note>
  <{B}Note>	Druga	</{B}Note>
  <{B}Note></{B}Note>
  <{B}Note>Četvrta</{B}Note>
  <{B}DocumentCurrencyCode>EUR</{B}DocumentCurrencyCode>
  <{A}InvoicePeriod><{B}StartDate>2026-02-01</{B}StartDate><{B}EndDate>2026-02-28</{B}EndDate></{A}InvoicePeriod>
  <{A}OrderReference><{B}ID> N-5 </{B}ID></{A}OrderReference>
  <{A}ContractDocumentReference><{B}ID>U-12</{B}ID></{A}ContractDocumentReference>
  <{A}AdditionalDocumentReference>
    <{B}ID>1</{B}ID>
    <{A}Attachment><{B}EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="račun 17.pdf">JVBERi0xLjQKJcOkw7zDtsOf
Cg==</{B}EmbeddedDocumentBinaryObject></{A}Attachment>
  </{A}AdditionalDocumentReference>
  <{A}AccountingSupplierParty>
    <{A}Party>
      <{B}EndpointID schemeID="9934">12345678903</{B}EndpointID>
      <{A}PartyIdentification><{B}ID>9934:12345678903</{B}ID></{A}PartyIdentification>
      <{A}PartyName><{B}Name>	Čistoća d.o.o. </{B}Name></{A}PartyName>
      <{A}PostalAddress>
        <{B}StreetName>Ulica kralja Tomislava 1</{B}StreetName>
        <{B}CityName>Đakovo</{B}CityName>
        <{B}PostalZone>31400</{B}PostalZone>
        <{A}AddressLine><{B}Line>Ulica kralja Tomislava 1</{B}Line></{A}AddressLine>
        <{A}Country><{B}IdentificationCode>HR</{B}IdentificationCode></{A}Country>
      </{A}PostalAddress>
      <{A}PartyTaxScheme><{B}CompanyID>HR12345678903</{B}CompanyID><{A}TaxScheme><{B}ID>VAT</{B}ID></{A}TaxScheme></{A}PartyTaxScheme>
      <{A}PartyLegalEntity><{B}RegistrationName>Čistoća društvo s ograničenom odgovornošću</{B}RegistrationName></{A}PartyLegalEntity>
      <{A}Contact><{B}Telephone>031 555 111</{B}Telephone><{B}ElectronicMail>ured@cistoca.hr</{B}ElectronicMail></{A}Contact>
    </{A}Party>
  </{A}AccountingSupplierParty>
  <{A}AccountingCustomerParty>
    <{A}Party>
      <{A}PartyIdentification><{B}ID>9934:98765432106</{B}ID></{A}PartyIdentification>
      <{A}PartyName><{B}Name>Osnovna škola</{B}Name></{A}PartyName>
    </{A}Party>
  </{A}AccountingCustomerParty>
  <{A}PaymentMeans>
    <{B}PaymentMeansCode>30</{B}PaymentMeansCode>
    <{B}InstructionNote> Plaćanje	po računu </{B}InstructionNote>
    <{B}PaymentID>HR01 17-2026</{B}PaymentID>
    <{A}PayeeFinancialAccount><{B}ID>HR12 1001 0051 8630 0016 0</{B}ID></{A}PayeeFinancialAccount>
  </{A}PaymentMeans>
  <{A}PaymentTerms><{B}Note>virman</{B}Note></{A}PaymentTerms>
  <{A}LegalMonetaryTotal>
    <{B}LineExtensionAmount currencyID="EUR">1000.32</{B}LineExtensionAmount>
    <{B}PayableAmount currencyID="EUR">1250.40</{B}PayableAmount>
  </{A}LegalMonetaryTotal>
</Invoice>
)";

// Replaces each occurrence, going on after the inserted text, so a replacement that contains the
// pattern is not matched again: "R-2026/17" can become "R-2026/17-1" without looping. The pattern
// must not be empty, as an empty one is found at each position.
std::string replaced(std::string s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  // A pattern that does not occur leaves the text as it was, without a word. A test whose change
  // no longer matches the template would therefore import the unchanged invoice.
  return s;
}

// The document in one of the four spellings.
std::string spelled(int mode, std::string text = croatian) {
  // Indexed by the mode itself, 1 to 4; the entry at 0 only fills the place. Mode 2 has no
  // prefixes, and mode 3 has one for aggregates while its basic elements stand bare.
  static const char* const agg[] = {"", "cac:", "", "ns3:", "e:"};
  static const char* const bas[] = {"", "cbc:", "", "", "f:"};
  static const char* const ns[] = {
      "",
      " xmlns:cac=\"{UBL}CommonAggregateComponents-2\" xmlns:cbc=\"{UBL}CommonBasicComponents-2\"",
      "", " xmlns:ns3=\"{UBL}CommonAggregateComponents-2\"",
      " xmlns:e=\"{UBL}CommonAggregateComponents-2\" xmlns:f=\"{UBL}CommonBasicComponents-2\""};
  text = replaced(text, "{A}", agg[mode]);
  text = replaced(text, "{B}", bas[mode]);
  // The namespace declarations put in here contain {UBL} themselves, so {UBL} has to be replaced
  // last. In the other order the stem would stay unfilled in the declarations of modes 1, 3 and 4.
  text = replaced(text, "{NS}", ns[mode]);
  return replaced(text, "{UBL}", invoices::ubl_prostor(""));
}

// Parses a text that the test expects to be well-formed. A failure is recorded without ending the
// test, and an empty document is handed on, so the checks that follow may fail as well; the first
// message is the one to read.
document load(const std::string& text) {
  auto d = document::load_text(text);
  EXPECT_TRUE(d.ok()) << d.error().describe();
  return d.ok() ? std::move(*d) : document();
}

// Path of a published example under the reference folder. It does not look whether the file is
// there.
std::string reference(const char* name) {
  return testing_support::reference_dir() + "/en16931-ubl/examples/" + name;
}

// What a test answers to the question about a known partner's data.
struct answers {
  // The questions pile up over the imports of one test, so a test that counts them again clears
  // the list first.
  std::vector<std::string> asked;
  bool yes = false;
  // The question whether a partner is the supplier of a cut identifier.
  std::vector<std::string> same_asked;
  bool same = false;
  // The callbacks hold a pointer to this object, not a copy. It must outlive the import, and an
  // answer changed between two imports counts for the next one.
  invoices::okolina_prihvata env() {
    invoices::okolina_prihvata o;
    o.zamijeni_podatke = [this](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
    o.isti_dobavljac = [this](const std::string& q) {
      same_asked.push_back(q);
      return same;
    };
    return o;
  }
};

// Holds the data set and the prepared answers. GoogleTest builds a new fixture for each test, so
// nothing passes from one test to another; inside a test the tables, the saved files and the
// questions asked stay from import to import.
class Prihvat : public ::testing::Test {
 protected:
  explicit Prihvat(bool network = false) : b(network) {}

  // Imports a text that is parsed here first, so errors of reading a file are not part of it. A
  // failed import is recorded as a failure of the test; a refusal is not, since it comes back as a
  // result with record number 0 and a message.
  invoices::ishod_prihvata take(const std::string& text, int64_t book = 1) {
    auto out = invoices::prihvateracuna(b.ws(), load(text), book, a.env());
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out.ok() ? *out : invoices::ishod_prihvata{};
  }
  // The same from a file on disk, so reading and parsing are the work of the import itself. Tests
  // that expect the file to be refused with an error call the import directly, since this helper
  // counts an error as a failure.
  invoices::ishod_prihvata take_file(const std::string& path, int64_t book = 1) {
    auto out = invoices::novi_iz_xml(b.ws(), path, book, a.env());
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out.ok() ? *out : invoices::ishod_prihvata{};
  }

  // The live partner with the code, as field -> value (trailing blanks off).
  std::map<std::string, std::string> partner(const std::string& skom) {
    std::map<std::string, std::string> out;
    auto t = b.ws().tables.get("kom");
    for (uint32_t i = 1; i <= t->count(); ++i) {
      auto r = t->read(i);
      // Codes are compared without their blanks, because a dBase character field is padded to its
      // full width. Deleted records are still in the table and have to be passed over.
      if (!r.ok() || r->deleted() || platform::trim(r->text("skom")) != skom) continue;
      for (const char* f : {"skom", "komitent", "oib", "adresa", "mjesto", "zip", "tel", "mail",
                            "iban", "napomena", "www"})
        out[f] = std::string(platform::trim_right(r->text(f)));
    }
    // Empty when no live partner has the code; at() on the result then throws and the test fails
    // there. If two live records had one code, the later would overwrite the earlier here.
    return out;
  }
  int live(const char* alias) {
    auto t = b.ws().tables.get(alias);
    int n = 0;
    // The record count of a dBase table includes records marked as deleted, so each one is read
    // and only the unmarked are counted. Record numbers begin at 1.
    for (uint32_t i = 1; i <= t->count(); ++i) n += !t->read(i)->deleted();
    return n;
  }
  // The folder in which the import saves embedded documents, below the program folder. It may be
  // missing until a first document is saved.
  std::string att() { return b.program() + "/att"; }

  knjige b;
  answers a;
};

// --- The four spellings -----------------------------------------------------

TEST_F(Prihvat, FourSpellingsGiveTheSameInvoiceAndPartner) {
  // The four imports share one data set on purpose: the first adds the supplier, the later three
  // must find it again, and both the invoice numbers and the names of the saved files count on
  // from mode to mode.
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    b.open();
    const document d = load(spelled(mode));
    const procitani_eracun e = invoices::procitaj_eracun(d);
    // The parser is asked on its own first, so a spelling taken for another one shows here and not
    // merely as wrong fields in the stored invoice.
    EXPECT_EQ(e.nacin, mode);
    // The template carries the identifier three times: bare as the endpoint, with "9934:" before
    // it as the party identifier and with "HR" as the company identifier. Whichever is used, the
    // bare eleven digits must come out.
    EXPECT_EQ(e.oib, "12345678903");

    const int before = live("kur");
    const invoices::ishod_prihvata out = take(spelled(mode));
    ASSERT_NE(out.recno, 0u);
    EXPECT_EQ(live("kur"), before + 1);
    const invoices::kur k = b.read(out.recno);
    EXPECT_EQ(k.codekur.size(), 10u);
    // The new invoice's own code goes into eid as well; nothing from the file is stored there.
    EXPECT_EQ(k.eid, k.codekur);
    EXPECT_EQ(k.brojkur, mode);  // each import the next number of book 1
    EXPECT_EQ(k.vrstakur, 1);
    // The booking date is the day of the import by the environment's clock; the date written in
    // the file goes into datumufa.
    EXPECT_EQ(k.datumkur, default_env().now().day);
    EXPECT_EQ(k.brojufa, "R-2026/17");
    EXPECT_EQ(k.datumufa, day(2026, 3, 5));
    EXPECT_EQ(k.valuta, day(2026, 4, 4));
    // The notes are joined with a carriage return alone. The empty third note adds no line, the
    // tabs around the second are gone, and the invoice period and the payment terms follow as
    // lines of their own.
    EXPECT_EQ(k.napomena,
              "Prva napomena\rDruga\rČetvrta\robračunsko razdoblje: 2026-02-01 - 2026-02-28"
              "\rnačin plaćanja: virman");
    // The tab inside the instruction note is dropped with no blank in its place, which joins the
    // two words; the blanks at both ends go as well.
    EXPECT_EQ(k.napomena1, "Plaćanjepo računu");
    // The contract comes first and the order after it, with one blank between them, although the
    // file gives the order first. The blanks around the order's number are cut.
    EXPECT_EQ(k.ugovor, "U-12 N-5");
    // "HR01 17-2026" is taken apart as HR, the model 01, a blank and the rest, 17-2026, which is
    // the reference number.
    EXPECT_EQ(k.model, "01");
    EXPECT_EQ(k.pnb, "17-2026");
    EXPECT_EQ(k.svotaufa, amount("1250.40"));
    EXPECT_EQ(k.aldo, amount("1250.40"));
    // The whole payable amount goes onto the first line and the second stays at zero. The net
    // 1000.32 of the file is not used for the first line.
    EXPECT_EQ(k.linije[0].iznos, amount("1250.40"));
    EXPECT_EQ(k.linije[1].iznos, amount("0"));
    EXPECT_EQ(k.bezporufa, amount("0"));
    // The trading name, without the tab and the blank around it, wins over the longer registered
    // name that the file also has.
    EXPECT_EQ(k.komitent, "Čistoća d.o.o.");
    // The first import adds the supplier; the later ones find it by OIB.
    EXPECT_EQ(out.novi_komitent, mode == 1);
    EXPECT_EQ(k.skom, out.skom);
    const auto p = partner(out.skom);
    EXPECT_EQ(p.at("komitent"), "Čistoća d.o.o.");
    EXPECT_EQ(p.at("oib"), "12345678903");
    EXPECT_EQ(p.at("adresa"), "Ulica kralja Tomislava 1");
    EXPECT_EQ(p.at("mjesto"), "Đakovo");
    EXPECT_EQ(p.at("zip"), "31400");
    EXPECT_EQ(p.at("tel"), "031 555 111");
    EXPECT_EQ(p.at("mail"), "ured@cistoca.hr");
    // Stored without the blanks that group it in the file. The later imports compare against this
    // form, so the grouping does not count as a change of data.
    EXPECT_EQ(p.at("iban"), "HR1210010051863000160");
    EXPECT_EQ(p.at("napomena"), "");
    EXPECT_TRUE(a.asked.empty()) << a.asked.front();  // nothing differs

    auto attached = invoices::privici_racuna(b.ws(), k.codekur);
    ASSERT_TRUE(attached.ok());
    ASSERT_EQ(attached->size(), 1u);
    // All four imports embed a file of the same name, so from the second on a counter goes before
    // the extension: mode 2 saves "račun 17_1.pdf" and mode 4 "račun 17_3.pdf".
    const std::string want =
        mode == 1 ? "račun 17.pdf" : "račun 17_" + std::to_string(mode - 1) + ".pdf";
    EXPECT_EQ(attached->front().alink, att() + "/" + want);
    EXPECT_EQ(attached->front().belink, "");
    auto bytes = default_env().read_file(attached->front().alink);
    ASSERT_TRUE(bytes.ok());
    // The template breaks the Base64 text over two lines. The expected bytes come from the same
    // text on one line, so the line break must not count as data.
    EXPECT_EQ(*bytes, *platform::base64_decode("JVBERi0xLjQKJcOkw7zDtsOfCg=="));

    // A second import of the same supplier's number is refused: nothing
    // more is written.
    const int attachments = live("kurattac");
    const invoices::ishod_prihvata again = take(spelled(mode));
    // Record number 0 means that no invoice was stored. The import itself still counts as
    // successful, and the reason stands in the messages.
    EXPECT_EQ(again.recno, 0u);
    ASSERT_EQ(again.poruke.size(), 1u);
    EXPECT_EQ(again.poruke[0].tekst, "Postoji faktura istog dobavljača sa istim brojem.");
    EXPECT_TRUE(again.poruke[0].stop);
    EXPECT_EQ(live("kur"), before + 1);
    EXPECT_EQ(live("kurattac"), attachments);

    // The next spelling is another invoice of the supplier.
    auto t = b.ws().tables.kur().table();
    auto rec = t->read(out.recno);
    ASSERT_TRUE(rec.ok());
    // Renames the stored number, after mode 1 to "R-2026/17-1". The next spelling brings
    // "R-2026/17" again and would otherwise be refused as the same supplier's second copy.
    ASSERT_TRUE(rec->set_text("brojufa", "R-2026/17-" + std::to_string(mode)).ok());
    ASSERT_TRUE(b.ws().tables.kur().write(*rec).ok());
  }
}

TEST_F(Prihvat, WhatADebianReaderFindsInTheTables) {
  const invoices::ishod_prihvata out = take(spelled(1));
  ASSERT_NE(out.recno, 0u);
  // Closes the tables first, so that the outside reader opens files this workspace no longer holds
  // open.
  b.ws().tables.close_all();
  auto got = invoices_testing::zadnji_zapis_kur(data::table_path(default_env(), b.data(), "kur"));
  EXPECT_EQ(got["brojufa"], "R-2026/17");
  EXPECT_EQ(got["komitent"], "Čistoća d.o.o.");
  // That reader hands back text, so amounts are compared with their two decimals and dates in
  // year-month-day form.
  EXPECT_EQ(got["svotaufa"], "1250.40");
  EXPECT_EQ(got["aldo"], "1250.40");
  EXPECT_EQ(got["iznos1"], "1250.40");
  EXPECT_EQ(got["datumufa"], "2026-03-05");
  EXPECT_EQ(got["ugovor"], "U-12 N-5");
  EXPECT_EQ(got["codekur"].size(), 10u);
  EXPECT_EQ(got["eid"], got["codekur"]);
}

// --- The reference examples -------------------------------------------------

TEST_F(Prihvat, ReferenceExamples) {
  REQUIRE_REFERENCE();
  // One example file and what must be stored from it. The amount stands for three fields of the
  // invoice: its total, aldo and the first line.
  struct expected {
    const char* file;
    const char* oib;  // as the register stores it (eleven characters)
    const char* brojufa;
    platform::date datumufa, valuta;
    const char* iznos;
    const char* komitent;
    const char* ugovor;
    const char* model;
    const char* pnb;
    const char* mjesto;
    const char* zip;
    const char* iban;
    size_t attachments;
  };
  // The three files go into one data set, each from a supplier and with a number of its own, so
  // none is refused as a second copy.
  const expected cases[] = {
      // The tax scheme's company identifier (try 2); the name from the
      // legal entity; a payment reference that is no Croatian one.
      {"ubl-tc434-example1.xml", "NL8200.98.3", "12115118", day(2015, 1, 9), day(2015, 1, 9),
       "250.33", "De Koksmaat", "", "b.", "10202 / Fact. 12115118", "Velsen-Noord", "1950 AB",
       "NL57RABO0107307510", 0},
      // A party identifier of another scheme loses to the company
      // identifier; an external reference and an embedded one.
      {"ubl-tc434-example2.xml", "NO123456789", "TOSL108", day(2013, 6, 30), day(2013, 7, 20),
       "801.78", "Salescompany ltd.", "Contract321 123", "03", "34323213231", "Big city", "303",
       "NO9386011117947", 1},
      // A credit note: the amount the file gives, negated; no due date.
      {"ubl-tc434-creditnote1.xml",
       "BE000000019",
       "018304 / 28865",
       day(2019, 9, 23),
       {},
       "-100.11",
       "My Supplier Company N.V.",
       "",
       "06",
       "6609538",
       "ANTWERPEN",
       "2000",
       "BE91000000143476",
       0},
  };
  for (const expected& c : cases) {
    SCOPED_TRACE(c.file);
    const invoices::ishod_prihvata out = take_file(reference(c.file));
    ASSERT_NE(out.recno, 0u);
    const invoices::kur k = b.read(out.recno);
    EXPECT_EQ(k.datumufa, c.datumufa);
    EXPECT_EQ(k.valuta, c.valuta);
    EXPECT_EQ(k.svotaufa, amount(c.iznos));
    EXPECT_EQ(k.aldo, amount(c.iznos));
    EXPECT_EQ(k.linije[0].iznos, amount(c.iznos));
    // Counts stored rows, not references in the file: in the second example the external reference
    // gives none and the embedded document gives one.
    EXPECT_EQ(invoices::privici_racuna(b.ws(), k.codekur)->size(), c.attachments);
    EXPECT_EQ(k.brojufa, c.brojufa);
    EXPECT_EQ(k.komitent, c.komitent);
    EXPECT_EQ(k.ugovor, c.ugovor);
    // Model and reference are cut out by position, with no check that the reference is a Croatian
    // one. That is how the first example comes to have the model "b.".
    EXPECT_EQ(k.model, c.model);
    EXPECT_EQ(k.pnb, c.pnb);
    // Looks the partner up by the code on the invoice, which also proves that the invoice points
    // at a live partner.
    const auto p = partner(k.skom);
    EXPECT_EQ(p.at("oib"), c.oib);
    EXPECT_EQ(p.at("komitent"), c.komitent);
    EXPECT_EQ(p.at("mjesto"), c.mjesto);
    EXPECT_EQ(p.at("zip"), c.zip);
    EXPECT_EQ(p.at("iban"), c.iban);
  }
}

TEST_F(Prihvat, CreditNoteComesInNegated) {
  // Both tags of the document element have to change, or the XML would not load. The default
  // namespace still ends in Invoice-2 and the type code is still 380, so it is the element's name
  // that makes this a credit note.
  const std::string note =
      replaced(replaced(spelled(1), "<Invoice ", "<CreditNote "), "</Invoice>", "</CreditNote>");
  EXPECT_TRUE(invoices::procitaj_eracun(load(note)).odobrenje);
  const invoices::ishod_prihvata out = take(note);
  ASSERT_NE(out.recno, 0u);
  const invoices::kur k = b.read(out.recno);
  // The file says 1250.40. The sign is turned in the total, in aldo and on the first line alike,
  // so the three stay equal.
  EXPECT_EQ(k.svotaufa, amount("-1250.40"));
  EXPECT_EQ(k.aldo, amount("-1250.40"));
  EXPECT_EQ(k.linije[0].iznos, amount("-1250.40"));
  // A prefixed document element is a credit note too; an invoice with a
  // negative total keeps its sign.
  EXPECT_TRUE(invoices::procitaj_eracun(load("<ns2:CreditNote xmlns:ns2=\"urn:x\"/>")).odobrenje);
  // The supplier party is there because the spelling is recognised by it. Without one the reader
  // falls back to mode 4 and would not find the amount, which has no prefix.
  const procitani_eracun minus = invoices::procitaj_eracun(
      load("<Invoice><LegalMonetaryTotal><PayableAmount>-80.00</PayableAmount>"
           "</LegalMonetaryTotal><AccountingSupplierParty><Party><EndpointID>1</EndpointID>"
           "</Party></AccountingSupplierParty></Invoice>"));
  EXPECT_FALSE(minus.odobrenje);
  EXPECT_EQ(minus.iznos, amount("-80.00"));
}

TEST_F(Prihvat, AnAmountTheInvoiceCannotHoldIsRefusedWithNothingWritten) {
  const std::string huge(400, '9');
  // In each case just one of refusal and stored is set: a refused amount has no stored value, and
  // an accepted one has no message to look for.
  const struct {
    const char* why;
    std::string payable;
    bool credit;
    const char* refusal;  // in the message; nullptr: taken in
    const char* stored;
  } cases[] = {
      {"400 digits", huge + ".00", false, "ima previše znamenki", nullptr},
      {"twelve digits before the point fit", "999999999999.99", false, nullptr, "999999999999.99"},
      {"thirteen do not", "1000000000000.00", false, "ne stane u polje svotaufa", nullptr},
      {"a credit note's sign takes a place", "999999999999.99", true, "ne stane u polje svotaufa",
       nullptr},
      {"decimals past the cents only round", "12.345000000000000000000000000000000000001", false,
       nullptr, "12.35"},
  };
  // Number of files saved so far. The folder may not exist yet, and that counts as none.
  auto files = [&]() -> size_t {
    auto l = default_env().list(att());
    return l ? l->size() : 0;
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A number of its own, so that no case is the second of one invoice.
    std::string text = replaced(spelled(1), ">1250.40<", ">" + c.payable + "<");
    // Without a new number a later case would be refused as a second copy of an accepted one, and
    // the message would then not speak of the amount.
    text = replaced(text, "R-2026/17", "R-" + std::to_string(++n));
    if (c.credit)
      text = replaced(replaced(text, "<Invoice ", "<CreditNote "), "</Invoice>", "</CreditNote>");
    // Counted anew for each case, as the accepted ones add records. The first case is refused
    // while the supplier is still unknown, so it also shows that a refused amount leaves no new
    // partner behind.
    const int invoices = live("kur"), partners = live("kom");
    const size_t saved = files();
    const invoices::ishod_prihvata out = take(text);
    if (!c.refusal) {
      ASSERT_NE(out.recno, 0u);
      // 999999999999.99 takes fifteen characters with its point and is stored whole; a thirteenth
      // digit or a minus sign makes sixteen and is refused. Surplus decimals do not count towards
      // the width: 12.345 followed by zeros and a 1 is rounded to 12.35.
      EXPECT_EQ(b.read(out.recno).svotaufa, amount(c.stored));
      continue;
    }
    EXPECT_EQ(out.recno, 0u);
    ASSERT_EQ(out.poruke.size(), 1u);
    EXPECT_TRUE(out.poruke[0].stop);
    const std::string& m = out.poruke[0].tekst;
    // The message must name the element, give the reason and say that the invoice was not taken
    // in, so that the user can find the spot in the file.
    EXPECT_NE(m.find("PayableAmount"), std::string::npos) << m;
    EXPECT_NE(m.find(c.refusal), std::string::npos) << m;
    EXPECT_NE(m.find("nije preuzet"), std::string::npos) << m;
    EXPECT_LT(m.size(), 200u) << "the amount is shortened";
    EXPECT_EQ(live("kur"), invoices);
    EXPECT_EQ(live("kom"), partners);
    EXPECT_EQ(files(), saved);
  }
}

TEST_F(Prihvat, AMalformedDocumentIsRefusedNamingItsFieldAndTheTablesStayAsTheyWere) {
  const std::string good = spelled(1);
  // Turns the whole text into windows-1250 while its XML declaration goes on saying UTF-8. The
  // text may hold only letters that this code page has, since the result is used without a check.
  auto in_cp1250 = [](const std::string& utf8) {
    return *platform::codepage::cp1250().from_utf8(utf8);
  };
  const struct {
    const char* why;
    std::string bytes;
    const char* said;   // in the message
    const char* field;  // in the message too; "" when none
  } cases[] = {
      {"an amount with an exponent", replaced(good, ">1250.40<", ">1e400<"), "nije ispravan iznos",
       "PayableAmount (redak 53)"},
      {"an amount with a comma", replaced(good, ">1250.40<", ">1250,40<"), "nije ispravan iznos",
       "PayableAmount"},
      {"an amount and a word", replaced(good, ">1250.40<", "> 1250.40 EUR<"), "nije ispravan iznos",
       "PayableAmount"},
      {"an amount of letters", replaced(good, ">1250.40<", ">1O6,5X<"), "nije ispravan iznos",
       "PayableAmount"},
      {"an issue date that does not exist", replaced(good, "2026-03-05", "2026-02-31"),
       "nije ispravan datum", "IssueDate (redak 5)"},
      {"a due date of month 13", replaced(good, "2026-04-04", "2026-13-04"), "nije ispravan datum",
       "DueDate (redak 6)"},
      {"a date in another form", replaced(good, "2026-03-05", "05.03.2026"), "nije ispravan datum",
       "IssueDate"},
      {"an order", replaced(replaced(good, "<Invoice ", "<Order "), "</Invoice>", "</Order>"),
       "nije e-račun", "Order"},
      {"an application response",
       replaced(replaced(good, "<Invoice ", "<ApplicationResponse "), "</Invoice>",
                "</ApplicationResponse>"),
       "nije e-račun", "ApplicationResponse"},
      {"windows-1250 declared as UTF-8",
       in_cp1250(replaced(good, "Čistoća d.o.o.", "Osnovna škola Kovačić")),
       "nije ispravno zapisana u kodnoj stranici UTF-8", "redak 11"},
      {"cut short", good.substr(0, good.size() / 2), "Neispravna XML datoteka", ""},
      {"empty", "", "Neispravna XML datoteka", ""},
  };
  const std::string path = b.file("primljeni.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(default_env().write_file_atomic(path, c.bytes).ok());
    // A byte comparison of the tables sees more than a count of live records: a record added and
    // then deleted, or a number drawn and stored, would show as well.
    const auto before = testing_support::table_bytes({b.data(), b.program()});
    const int partners = live("kom");
    auto out = invoices::novi_iz_xml(b.ws(), path, 1, a.env());
    std::string said;
    // There are two ways to be refused. A document that loads but has unfit content gives a result
    // with record number 0 and one stopping message; a file that cannot be loaded gives an error.
    // Both texts go through the same checks below.
    if (out.ok()) {
      EXPECT_EQ(out->recno, 0u);
      ASSERT_EQ(out->poruke.size(), 1u);
      EXPECT_TRUE(out->poruke[0].stop);
      said = out->poruke[0].tekst;
      EXPECT_NE(said.find("E-račun nije preuzet."), std::string::npos) << said;
    } else {
      said = out.error().message();
    }
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find(c.field), std::string::npos) << said;
    EXPECT_EQ(live("kom"), partners);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the bytes of the tables when they
    // differ.
    EXPECT_TRUE(testing_support::table_bytes({b.data(), b.program()}) == before)
        << "a table changed";
    auto attached = default_env().list(att());
    EXPECT_TRUE(!attached || attached->empty());
  }
  // The same document as it should be is taken in.
  ASSERT_TRUE(default_env().write_file_atomic(path, good).ok());
  // Shows that the refusals came from the changes made to the text, not from something in the
  // template or the data set.
  EXPECT_NE(take_file(path).recno, 0u);
}

// --- The supplier's identifier ----------------------------------------------

TEST(PrihvatCitanje, SupplierIdentifierTries) {
  struct test_case {
    const char* why;
    const char* party;     // inside the supplier party, in mode 1 unless said
    const char* spelling;  // "cac" (mode 1), "none", "ns3", "e"
    int mode;
    const char* oib;
  };
  const test_case cases[] = {
      {"an endpoint alone", "<cbc:EndpointID>12345678903</cbc:EndpointID>", "cac", 1,
       "12345678903"},
      {"the company identifier wins over a party identifier without a scheme",
       "<cac:PartyIdentification><cbc:ID>9934:12345678903</cbc:ID></cac:PartyIdentification>"
       "<cac:PartyTaxScheme><cbc:CompanyID>HR12345678903</cbc:CompanyID></cac:PartyTaxScheme>",
       "cac", 1, "12345678903"},
      {"a party identifier of scheme 9934 comes first",
       "<cac:PartyTaxScheme><cbc:CompanyID>HR11111111111</cbc:CompanyID></cac:PartyTaxScheme>"
       "<cac:PartyIdentification><cbc:ID schemeID=\"9934\">12345678903</cbc:ID>"
       "</cac:PartyIdentification>",
       "cac", 1, "12345678903"},
      {"and loses its 9934:",
       "<cac:PartyIdentification><cbc:ID schemeID=\"9934\">9934:12345678903</cbc:ID>"
       "</cac:PartyIdentification>",
       "cac", 1, "12345678903"},
      {"a company identifier of HR alone is empty, the endpoint follows",
       "<cac:PartyTaxScheme><cbc:CompanyID>HR</cbc:CompanyID></cac:PartyTaxScheme>"
       "<cbc:EndpointID>22222222222</cbc:EndpointID>",
       "cac", 1, "22222222222"},
      {"the party identifier last in mode 1",
       "<cac:PartyIdentification><cbc:ID schemeID=\"0088\">33333333333</cbc:ID>"
       "</cac:PartyIdentification>",
       "cac", 1, "33333333333"},
      {"no prefixes", "<PartyIdentification><ID>9934:44444444444</ID></PartyIdentification>",
       "none", 2, "44444444444"},
      {"no prefixes, an endpoint", "<EndpointID>55555555555</EndpointID>", "none", 2,
       "55555555555"},
      {"ns3 aggregates", "<ns3:PartyIdentification><ID>66666666666</ID></ns3:PartyIdentification>",
       "ns3", 3, "66666666666"},
      {"ns3 aggregates, an endpoint", "<EndpointID>77777777777</EndpointID>", "ns3", 3,
       "77777777777"},
      {"e and f", "<e:PartyIdentification><f:ID>88888888888</f:ID></e:PartyIdentification>", "e", 4,
       "88888888888"},
      // No identifier: the spelling in which the supplier party stands, so
      // its name is still read.
      {"none, party in mode 1", "<cac:PartyName><cbc:Name>Bez OIB-a</cbc:Name></cac:PartyName>",
       "cac", 1, ""},
      {"none, party in mode 3", "<ns3:PartyName><Name>Bez OIB-a</Name></ns3:PartyName>", "ns3", 3,
       ""},
  };
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string s = c.spelling;
    // Prefix of the two elements around the party. The party's own text in the table already has
    // its prefixes, so the two must be of one spelling.
    const std::string a = s == "cac" ? "cac:" : s == "ns3" ? "ns3:" : s == "e" ? "e:" : "";
    // No namespace is declared here, and the fragments are still read. The spelling is thus told
    // by the prefix as written, not by the namespace it stands for.
    const std::string text = "<Invoice><" + a + "AccountingSupplierParty><" + a + "Party>" +
                             c.party + "</" + a + "Party></" + a +
                             "AccountingSupplierParty></Invoice>";
    auto d = document::load_text(text);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    const procitani_eracun e = invoices::procitaj_eracun(*d);
    EXPECT_EQ(e.nacin, c.mode);
    EXPECT_EQ(e.oib, c.oib);
    // Without an identifier the mode comes from where the supplier party stands. Reading its name
    // proves that the mode is also used for the other fields.
    if (!*c.oib) {
      EXPECT_EQ(e.komitent, "Bez OIB-a");
    }
  }
  // Here there is no supplier party in any of the spellings, so the reader ends at mode 4. The
  // number, written as cbc:ID, is then not found and stays empty.
  auto empty = document::load_text("<Invoice><cbc:ID>1</cbc:ID></Invoice>");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(invoices::procitaj_eracun(*empty).nacin, 4);
  EXPECT_EQ(invoices::procitaj_eracun(*empty).brojufa, "");  // mode 4 looks for f:ID
}

TEST(PrihvatCitanje, Conversions) {
  // The first ten characters count, so a time after the date is ignored. Month and day need two
  // digits each, and a day missing from the calendar gives an empty date: 2024-02-29 is read,
  // 2026-02-30 is not.
  const std::pair<const char*, platform::date> dates[] = {
      {"2026-03-05", day(2026, 3, 5)},
      {"2026-03-05T10:20:00", day(2026, 3, 5)},
      {"2024-02-29", day(2024, 2, 29)},
      {"2026-02-30", {}},
      {"", {}},
      {"05.03.2026", {}},
      {"2026-3-5", {}},
  };
  for (const auto& [text, want] : dates) EXPECT_EQ(invoices::iso_datum(text), want) << text;
  // This conversion is lenient: it takes the number at the start and drops the rest, so "1,5"
  // gives 1 and "abc" gives 0. The import is stricter and refuses "1250,40". Rounding goes away
  // from zero at the half, -2.345 to -2.35, and is done once: 0.004999 and so on stays 0. A number
  // with too many digits gives 0.
  const std::pair<const char*, const char*> amounts[] = {
      {"12.40", "12.40"},
      {"-80.00", "-80.00"},
      {"", "0"},
      {"abc", "0"},
      {" 7", "7"},
      {"1,5", "1"},
      {"3.456", "3.46"},
      {"1 000.00", "1"},
      {"0.004999999999999999999999", "0"},
      {"-2.345", "-2.35"},
      {"99999999999999999999999999999999999999999", "0"},
  };
  for (const auto& [text, want] : amounts)
    EXPECT_EQ(invoices::iznos_eracuna(text), amount(want)) << text;

  // Payment reference, notes and references at their edges.
  const procitani_eracun e = invoices::procitaj_eracun(
      load("<Invoice><cac:PaymentMeans><cbc:PaymentID>HR99</cbc:PaymentID></cac:PaymentMeans>"
           "<cac:OrderReference><cbc:ID>N-1</cbc:ID></cac:OrderReference>"
           "<cac:InvoicePeriod><cbc:EndDate>2026-01-31</cbc:EndDate></cac:InvoicePeriod>"
           "<cac:AccountingSupplierParty><cac:Party><cbc:EndpointID>1</cbc:EndpointID></cac:Party>"
           "</cac:AccountingSupplierParty></Invoice>"));
  // After HR and the two digits of the model nothing is left, so the reference is empty and not an
  // error.
  EXPECT_EQ(e.model, "99");
  EXPECT_EQ(e.pnb, "");
  EXPECT_EQ(e.ugovor, " N-1");  // an order without a contract begins with a blank
  // Without a first note the text begins with the line break, as the
  // notes' rule builds it.
  EXPECT_EQ(e.napomena, "\robračunsko razdoblje:  - 2026-01-31");
  const procitani_eracun none = invoices::procitaj_eracun(load("<Invoice/>"));
  // With neither contract nor order the joining blank remains alone, so a test for emptiness would
  // not catch this case.
  EXPECT_EQ(none.ugovor, " ");
  EXPECT_EQ(none.iznos, amount("0"));
  EXPECT_TRUE(none.datumufa.empty());
}

// --- The partner step --------------------------------------------------------

TEST_F(Prihvat, KnownSupplierKeepsItsCodeAndGivesItsTemplates) {
  // The stored name and city differ from the file; address, postal code, phone and IBAN agree with
  // it. The template codes are set for the first line and for the twelfth, whose fields end in b.
  b.partner("77", "Čistoća",
            {{"oib", "12345678903"},
             {"mjesto", "Osijek"},
             {"mail", "stari@cistoca.hr"},
             {"adresa", "Ulica kralja Tomislava 1"},
             {"zip", "31400"},
             {"tel", "031 555 111"},
             {"iban", "HR1210010051863000160"},
             {"sojekur", "100"},
             {"racund1kur", "4250"},
             {"racunp1kur", "2200"},
             {"poz1kur", "P1"},
             {"racundbkur", "4299"}});
  // The file lacks the e-mail: the stored one stays whatever the answer.
  const std::string text =
      replaced(spelled(1), "<cbc:ElectronicMail>ured@cistoca.hr</cbc:ElectronicMail>", "");
  a.yes = false;
  const invoices::ishod_prihvata out = take(text);
  ASSERT_NE(out.recno, 0u);
  EXPECT_FALSE(out.novi_komitent);
  EXPECT_EQ(out.skom, "77");
  // One question lists all the differences together, so a single answer decides about all of them.
  ASSERT_EQ(a.asked.size(), 1u);
  // Name and city differ; address, postal code, phone and IBAN do not.
  EXPECT_NE(a.asked[0].find("naziv: \"Čistoća\" → \"Čistoća d.o.o.\""), std::string::npos)
      << a.asked[0];
  EXPECT_NE(a.asked[0].find("mjesto: \"Osijek\" → \"Đakovo\""), std::string::npos);
  // The file groups the IBAN with blanks and the partner has it without. The two are compared in
  // the bare form and so count as equal.
  EXPECT_EQ(a.asked[0].find("IBAN"), std::string::npos);
  // A value missing from the file is no difference: it is neither asked about nor used to empty
  // the stored one.
  EXPECT_EQ(a.asked[0].find("e-mail"), std::string::npos);
  EXPECT_EQ(partner("77").at("mjesto"), "Osijek");  // "Ne": nothing replaced
  EXPECT_EQ(partner("77").at("komitent"), "Čistoća");

  const invoices::kur k = b.read(out.recno);
  EXPECT_EQ(k.skom, "77");
  EXPECT_EQ(k.komitent, "Čistoća d.o.o.");  // the invoice has the file's name
  // The codes come from the partner's template although the answer was no; that answer concerns
  // the partner's data alone.
  EXPECT_EQ(k.linije[0].soje, "100");
  EXPECT_EQ(k.linije[0].racund, "4250");
  EXPECT_EQ(k.linije[0].racunp, "2200");
  EXPECT_EQ(k.linije[0].poz, "P1");
  EXPECT_EQ(k.linije[11].racund, "4299");

  // "Da": a changed IBAN and city replace the stored ones; the e-mail stays.
  a.asked.clear();
  a.yes = true;
  // The second import needs an invoice number of its own, or it would be refused as a copy before
  // the changed IBAN could be looked at.
  const std::string second = replaced(replaced(text, "R-2026/17", "R-2026/18"),
                                      "HR12 1001 0051 8630 0016 0", "HR6623600001101234565");
  ASSERT_NE(take(second).recno, 0u);
  ASSERT_EQ(a.asked.size(), 1u);
  EXPECT_NE(a.asked[0].find("IBAN: \"HR1210010051863000160\" → \"HR6623600001101234565\""),
            std::string::npos);
  const auto p = partner("77");
  EXPECT_EQ(p.at("iban"), "HR6623600001101234565");
  EXPECT_EQ(p.at("mjesto"), "Đakovo");
  EXPECT_EQ(p.at("komitent"), "Čistoća d.o.o.");
  EXPECT_EQ(p.at("mail"), "stari@cistoca.hr");
  EXPECT_EQ(p.at("oib"), "12345678903");
}

TEST_F(Prihvat, NewSupplierGetsTheNextCodeAndEmptyLines) {
  // The codes 41 and 9 tell a comparison by number from one by text. As text "9" is the greater
  // and the next code would be 10; by number it is 41 + 1 = 42.
  b.partner("41", "Prvi", {{"oib", "11111111111"}});
  b.partner("9", "Drugi");
  const invoices::ishod_prihvata out = take(spelled(2));
  ASSERT_NE(out.recno, 0u);
  EXPECT_TRUE(out.novi_komitent);
  EXPECT_EQ(out.skom, "42");
  const auto p = partner("42");
  EXPECT_EQ(p.at("www"), "");
  const invoices::kur k = b.read(out.recno);
  // A partner just added has no template yet, so the twelve lines keep their codes empty.
  for (const invoices::kur_linija& l : k.linije) {
    EXPECT_EQ(l.soje, "");
    EXPECT_EQ(l.racund, "");
    EXPECT_EQ(l.racunp, "");
    EXPECT_EQ(l.poz, "");
  }
}

TEST_F(Prihvat, WithoutIdentifierTheInvoiceHasNoPartner) {
  std::string text = spelled(1);
  // These are the three places from which the identifier could be read. The strings must match the
  // mode 1 spelling to the letter, since a piece that is not found would stay in and the supplier
  // would be recognised after all.
  for (const char* cut :
       {"<cbc:EndpointID schemeID=\"9934\">12345678903</cbc:EndpointID>",
        "<cac:PartyIdentification><cbc:ID>9934:12345678903</cbc:ID></cac:PartyIdentification>",
        "<cbc:CompanyID>HR12345678903</cbc:CompanyID>"})
    text = replaced(text, cut, "");
  const int partners = live("kom");
  const invoices::ishod_prihvata out = take(text);
  ASSERT_NE(out.recno, 0u);
  // The flag tells the caller that the invoice was stored without a partner; no record is added to
  // the partners for it.
  EXPECT_TRUE(out.bez_oiba);
  EXPECT_EQ(live("kom"), partners);
  const invoices::kur k = b.read(out.recno);
  EXPECT_EQ(k.skom, "");
  // The mode is the one the supplier party is spelled in, so the rest of
  // the file is read.
  EXPECT_EQ(k.komitent, "Čistoća d.o.o.");
  EXPECT_EQ(k.brojufa, "R-2026/17");
  EXPECT_EQ(k.svotaufa, amount("1250.40"));
  // Without a supplier there is nothing to compare: a second one is taken.
  EXPECT_NE(take(text).recno, 0u);
}

// A supplier identifier longer than the OIB field (a foreign VAT number):
// the partner that has its first part is the supplier only when the user
// says so; otherwise, and with nobody to ask, a new partner is written, so
// two foreign suppliers whose numbers begin alike never become one.
TEST_F(Prihvat, SuppliersWhoseIdentifiersTheFieldCutsAreNeverMerged) {
  // Both identifiers have 18 characters and share the first eleven, "ATU12345678", which is as
  // much as the OIB field keeps. In the table the two suppliers look the same.
  const std::string first = "ATU123456789012345", second = "ATU123456789019999";
  // Changes the identifier in the three places of the supplier at once and gives the invoice a
  // number of its own. The customer's identifier is a different number and is not touched.
  auto with = [&](const std::string& id, const char* broj) {
    return replaced(replaced(spelled(1), "12345678903", id), "R-2026/17", broj);
  };
  const invoices::ishod_prihvata one = take(with(first, "A-1"));
  ASSERT_NE(one.recno, 0u);
  EXPECT_TRUE(one.novi_komitent);
  // No partner has this beginning yet, so there is nothing to ask about.
  EXPECT_TRUE(a.same_asked.empty());

  a.same = false;
  const invoices::ishod_prihvata two = take(with(second, "B-1"));
  ASSERT_NE(two.recno, 0u);
  EXPECT_TRUE(two.novi_komitent);
  EXPECT_NE(two.skom, one.skom);
  ASSERT_EQ(a.same_asked.size(), 1u);
  // The question must quote the full identifier from the file and the code of the partner found.
  // The stored, cut identifier alone would not let the user tell the two suppliers apart.
  EXPECT_NE(a.same_asked[0].find(second), std::string::npos) << a.same_asked[0];
  EXPECT_NE(a.same_asked[0].find(one.skom), std::string::npos) << a.same_asked[0];

  a.same = true;
  const invoices::ishod_prihvata again = take(with(first, "A-2"));
  ASSERT_NE(again.recno, 0u);
  EXPECT_FALSE(again.novi_komitent);
  // Two partners now have the same cut identifier, and the yes leads to the one written first, not
  // to a third.
  EXPECT_EQ(again.skom, one.skom);

  // Nobody to ask: a new partner.
  auto alone = invoices::prihvateracuna(b.ws(), load(with(first, "A-3")), 1, {});
  ASSERT_TRUE(alone.ok()) << alone.error().describe();
  EXPECT_TRUE(alone->novi_komitent);
}

// --- Books and numbers --------------------------------------------------------

TEST_F(Prihvat, GoesIntoTheBookShownWithItsNextNumber) {
  // Each book counts for itself: 14 in book 2 makes the import number 15, and 30 in book 1 makes
  // the later one 31. One counter for both would have given 31 already in book 2.
  b.invoice({.knjiga = 2, .broj = 14});
  b.invoice({.knjiga = 1, .broj = 30});
  const invoices::ishod_prihvata out = take(spelled(1), 2);
  ASSERT_NE(out.recno, 0u);
  const invoices::kur k = b.read(out.recno);
  EXPECT_EQ(k.vrstakur, 2);
  EXPECT_EQ(k.brojkur, 15);
  // The supplier's number is refused in the book that has it only.
  EXPECT_EQ(take(spelled(1), 2).recno, 0u);
  const invoices::ishod_prihvata other = take(spelled(1), 1);
  ASSERT_NE(other.recno, 0u);
  EXPECT_EQ(b.read(other.recno).brojkur, 31);
}

// The same fixture in network mode, where an invoice goes into the local tables and into the
// shared book.
class PrihvatMreza : public Prihvat {
 protected:
  PrihvatMreza() : Prihvat(true) {}
};

TEST_F(PrihvatMreza, TheSharedBookGetsTheInvoiceToo) {
  const invoices::ishod_prihvata out = take(spelled(1));
  ASSERT_NE(out.recno, 0u);
  const auto shared = b.shared_book();
  // The shared book is looked up by the invoice's code, which must be the same as in the local
  // table.
  ASSERT_EQ(shared.count(out.codekur), 1u);
  EXPECT_EQ(platform::trim(shared.at(out.codekur).text("brojufa")), "R-2026/17");
  EXPECT_EQ(shared.at(out.codekur).number("svotaufa"), amount("1250.40"));

  // A number another workstation took in the shared book is not taken again.
  auto second = invoices_testing::druga_radna_stanica(b);
  auto there = invoices::prihvateracuna(
      *second, load(replaced(spelled(1), "R-2026/17", "R-2026/99")), 1, {});
  ASSERT_TRUE(there.ok()) << there.error().describe();
  // The first import took number 1 and the other workstation took 2, which this workspace sees
  // only in the shared book; so 3 must follow. The supplier's numbers 98 and 99 differ, so that no
  // copy is refused.
  const invoices::ishod_prihvata here = take(replaced(spelled(1), "R-2026/17", "R-2026/98"));
  ASSERT_NE(here.recno, 0u);
  EXPECT_EQ(b.read(here.recno).brojkur, 3);
}

TEST_F(PrihvatMreza, WithoutTheSharedFileTheInvoiceStaysLocalAndGreska5IsTold) {
  // Removes the shared table together with its memo and index files, as far as they exist. Network
  // mode stays on, so the import still tries to write to the shared book.
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    const std::string f = platform::join_path(b.data(), std::string("kur") + ext);
    if (default_env().exists(f)) {
      ASSERT_TRUE(default_env().remove(f).ok());
    }
  }
  const invoices::ishod_prihvata out = take(spelled(1));
  ASSERT_NE(out.recno, 0u);
  EXPECT_EQ(b.read(out.recno).brojufa, "R-2026/17");
  auto told = b.ws().tables.kur().take_messages();
  ASSERT_EQ(told.size(), 1u);
  // Compares the start of the message alone; rfind with position 0 finds the text at the very
  // beginning or not at all.
  EXPECT_EQ(told[0].rfind("Greška 5.", 0), 0u) << told[0];
}

// --- Attachments ------------------------------------------------------------

std::string with_attachments(const std::vector<std::pair<std::string, std::string>>& refs) {
  std::string docs;
  for (const auto& [name, base64] : refs) {
    docs += "<cac:AdditionalDocumentReference><cbc:ID>x</cbc:ID>";
    if (!base64.empty()) {
      docs += "<cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\"";
      if (name != "-") docs += " filename=\"" + name + "\"";
      docs += ">" + base64 + "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>";
    }
    docs += "</cac:AdditionalDocumentReference>";
  }
  return "<Invoice><cbc:ID>A-1</cbc:ID>" + docs +
         "<cac:AccountingSupplierParty><cac:Party><cbc:EndpointID>12345678903</cbc:EndpointID>"
         "</cac:Party></cac:AccountingSupplierParty></Invoice>";
}

TEST_F(Prihvat, AttachmentNamesStayInsideTheFolder) {
  const std::string x = platform::base64_encode("prvi"), y = platform::base64_encode("drugi"),
                    z = platform::base64_encode("treći");
  struct test_case {
    std::string name;   // "-": no attribute
    std::string saved;  // "#" is the record code
  };
  // Of a name with a path only the last part is kept, whether it is divided by slashes or
  // backslashes. If that part is empty or "..", the file is called Att_ and the code of the
  // invoice, as it is when there is no name at all.
  const test_case cases[] = {
      {"../x", "x"},
      {"/tmp/y", "y"},
      {"", "Att_#"},
      {"..\\..\\z.pdf", "z.pdf"},
      {"C:\\Windows\\w.exe", "w.exe"},
      {"..", "Att_#"},
      {"-", "Att_#"},
      {"a/..", "Att_#"},
  };
  int n = 0;
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        replaced(with_attachments({{c.name, x}}), "A-1", "A-" + std::to_string(++n));
    const invoices::ishod_prihvata out = take(text);
    ASSERT_NE(out.recno, 0u);
    auto rows = invoices::privici_racuna(b.ws(), out.codekur);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    // The code is drawn during the import, so the expected name can be put together only now.
    const std::string want = att() + "/" + replaced(c.saved, "#", out.codekur);
    EXPECT_EQ(rows->front().alink, want);
    EXPECT_EQ(*default_env().read_file(want), "prvi");
  }
  // Nothing was written outside the folder.
  for (const char* outside : {"x", "z.pdf", "w.exe"})
    EXPECT_FALSE(default_env().exists(b.program() + "/" + outside)) << outside;

  // A name in use gets a counter; one file embedded twice under one name
  // is saved once; a reference without a document keeps its place, and
  // only the first three count.
  ASSERT_TRUE(default_env().write_file_atomic(att() + "/ponuda.pdf", "tuđe").ok());
  const invoices::ishod_prihvata out = take(replaced(
      with_attachments({{"ponuda.pdf", y}, {"ponuda.pdf", y}, {"-", ""}, {"četvrti.pdf", z}}),
      "A-1", "B-1"));
  auto rows = invoices::privici_racuna(b.ws(), out.codekur);
  ASSERT_TRUE(rows.ok());
  // Four references give one row: the second repeats the first, the third has no document and the
  // fourth is past the limit of three.
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().alink, att() + "/ponuda_1.pdf");
  // The file that was there before under this name must keep its content; the new document went to
  // the name with the counter.
  EXPECT_EQ(*default_env().read_file(att() + "/ponuda.pdf"), "tuđe");
  EXPECT_EQ(*default_env().read_file(att() + "/ponuda_1.pdf"), "drugi");

  const invoices::ishod_prihvata three =
      take(replaced(with_attachments({{"a.pdf", x}, {"-", y}, {"", z}}), "A-1", "B-2"));
  rows = invoices::privici_racuna(b.ws(), three.codekur);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].alink, att() + "/a.pdf");
  // The substitute name has the place of the reference in it, counted from 0: none for the first,
  // Att1_ for the second and Att2_ for the third. So unnamed documents of one invoice do not meet.
  EXPECT_EQ((*rows)[1].alink, att() + "/Att1_" + three.codekur);
  EXPECT_EQ((*rows)[2].alink, att() + "/Att2_" + three.codekur);
  EXPECT_EQ(*default_env().read_file((*rows)[2].alink), "treći");

  // A text that is not Base64 is told and passed over; the invoice is taken.
  const invoices::ishod_prihvata bad =
      take(replaced(with_attachments({{"los.pdf", "@@@"}, {"b.pdf", x}}), "A-1", "B-3"));
  ASSERT_NE(bad.recno, 0u);
  // One message names the document passed over, and the other document is still saved. Unlike an
  // unfit amount, this does not stop the import.
  ASSERT_EQ(bad.poruke.size(), 1u);
  EXPECT_NE(bad.poruke[0].tekst.find("los.pdf"), std::string::npos);
  EXPECT_EQ(invoices::privici_racuna(b.ws(), bad.codekur)->size(), 1u);
}

TEST_F(Prihvat, AFileThatCannotBeLoadedWritesNothing) {
  // The entity in the file points at this text. Were it resolved, TAJNA would come in as the
  // invoice number; the import must refuse the document type definition itself and go no further.
  const std::string secret = b.file("tajna.txt");
  ASSERT_TRUE(default_env().write_file_atomic(secret, "TAJNA").ok());
  const std::string path = b.file("xxe.xml");
  const std::string text =
      "<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]>" +
      replaced(with_attachments({}), "<cbc:ID>A-1</cbc:ID>", "<cbc:ID>&xxe;</cbc:ID>");
  ASSERT_TRUE(default_env().write_file_atomic(path, text).ok());
  const int invoices = live("kur"), partners = live("kom");
  auto out = invoices::novi_iz_xml(b.ws(), path, 1, a.env());
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().message(),
            "XML datoteka s definicijom tipa dokumenta (DOCTYPE) nije dopuštena.");
  EXPECT_EQ(live("kur"), invoices);
  EXPECT_EQ(live("kom"), partners);

  // The identifier is closed by the wrong tag, so this file fails in the parser and not over a
  // document type definition.
  ASSERT_TRUE(default_env().write_file_atomic(path, "<Invoice><cbc:ID>1</Invoice>").ok());
  out = invoices::novi_iz_xml(b.ws(), path, 1, a.env());
  ASSERT_FALSE(out.ok());
  // Only the beginning is compared, since the rest of the message may describe the spot in the
  // file.
  EXPECT_EQ(out.error().message().rfind("Neispravna XML datoteka", 0), 0u);
  EXPECT_EQ(live("kur"), invoices);
}

TEST_F(Prihvat, LongValuesAreCutAndForeignLettersFitThePage) {
  // A hundred digits for a field that keeps eighty: the number is cut from the right and the
  // invoice is taken in without a refusal.
  const std::string long_number(100, '7');
  std::string text = replaced(spelled(1), "R-2026/17", long_number);
  text = replaced(text, "Čistoća d.o.o.", "Čistoća 清洁");
  const invoices::ishod_prihvata out = take(text);
  ASSERT_NE(out.recno, 0u);
  const invoices::kur k = b.read(out.recno);
  EXPECT_EQ(k.brojufa, std::string(80, '7'));
  // Each letter the code page lacks becomes one question mark, not one for each of its UTF-8
  // bytes; the Croatian letters before them stay.
  EXPECT_EQ(k.komitent, "Čistoća ??");
}

// --- Our own e-invoice -------------------------------------------------------

TEST_F(Prihvat, AnEInvoiceOfOurOwnWriterReadsBack) {
  // Goes the whole way round: the program's own writer makes the document and the import reads it
  // back, so a change on one side that the other does not follow shows here.
  invoices::eracun e;
  e.valuta = "EUR";
  e.broj = "7-1-1";
  e.datum = day(2026, 3, 5);
  e.dospijece = day(2026, 4, 4);
  e.napomena = "Najam dvorane & opreme";
  e.razdod = day(2026, 2, 1);
  e.razddo = day(2026, 2, 28);
  e.narudzba = "N-5";
  e.ugovor = "U-12";
  e.prilozi = {{"račun 7-1-1.pdf", "Document", "application/pdf", "%PDF-1.4 račun"}};
  e.prodavatelj = {
      "12345678903",  "Ulica kralja Tomislava 1", "Đakovo", "31400", "Škola Đakovo", "Ana Anić",
      "ured@skola.hr"};
  e.kupac = {"98765432106", "Trg 2", "Osijek", "31000", "Grad Osijek", "", ""};
  e.iban = "HR1210010051863000160";
  // Two pieces at 100.00 with 25 percent tax make 250.00. The amount is given with the tax, and
  // the same amount must come back as the total of the incoming invoice.
  e.stavke = {{"Najam dvorane", amount("2"), amount("100.00"), amount("250.00"), 25}};
  auto bytes = invoices::ubl_dokument(e);
  ASSERT_TRUE(bytes.ok()) << bytes.error().describe();

  const procitani_eracun read = invoices::procitaj_eracun(load(*bytes));
  // The writer uses the cac and cbc prefixes, which the reader knows as mode 1.
  EXPECT_EQ(read.nacin, 1);
  EXPECT_EQ(read.oib, "12345678903");
  const invoices::ishod_prihvata out = take(*bytes);
  ASSERT_NE(out.recno, 0u);
  const invoices::kur k = b.read(out.recno);
  EXPECT_EQ(k.brojufa, "7-1-1");
  EXPECT_EQ(k.datumufa, day(2026, 3, 5));
  EXPECT_EQ(k.valuta, day(2026, 4, 4));
  EXPECT_EQ(k.svotaufa, amount("250.00"));
  EXPECT_EQ(k.komitent, "Škola Đakovo");
  EXPECT_EQ(k.ugovor, "U-12 N-5");
  // The ampersand has to be escaped when written and turned back when read; the note must come out
  // with the plain sign.
  EXPECT_NE(k.napomena.find("Najam dvorane & opreme"), std::string::npos) << k.napomena;
  EXPECT_NE(k.napomena.find("obračunsko razdoblje: 2026-02-01 - 2026-02-28"), std::string::npos)
      << k.napomena;
  const auto p = partner(k.skom);
  EXPECT_EQ(p.at("oib"), "12345678903");
  EXPECT_EQ(p.at("mjesto"), "Đakovo");
  EXPECT_EQ(p.at("zip"), "31400");
  EXPECT_EQ(p.at("iban"), "HR1210010051863000160");
  auto attached = invoices::privici_racuna(b.ws(), k.codekur);
  ASSERT_TRUE(attached.ok());
  ASSERT_EQ(attached->size(), 1u);
  // The folder of this test was empty, so the name is kept without a counter, with its blank and
  // its Croatian letter.
  EXPECT_EQ(attached->front().alink, att() + "/račun 7-1-1.pdf");
  EXPECT_EQ(*default_env().read_file(attached->front().alink), "%PDF-1.4 račun");
}

}  // namespace
