// Sending an invoice as an e-invoice, against a real HTTPS service on the
// loopback address that asks for a client certificate
// (tests/support/xml_post_server.py), and saving its document.
#include "invoices/einvoice/slanje.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "invoices/books/eracun.h"
#include "invoices/einvoice/finaxml.h"
#include "invoices/fixture.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "support/run.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "support/xml_post_server.h"

namespace {

using invoices::ishod_slanja;
using invoices::nacin_slanja;
using invoices::znak_poruke;
using invoices_testing::amount;
using invoices_testing::day;
using testing_support::temp_dir;
using testing_support::xml_post_server;
using testing_support::xml_reply;

// The desktop as the tests answer it: every message kept, the public-buyer
// question and the folder dialog answered by functions, a small PDF.
struct skripta : invoices::razgovor_slanja {
  // Messages pile up in the order they were shown, over as many sends as the test makes. A test
  // that checks indexes or counts after a second send has to clear this first.
  std::vector<invoices::poruka_slanja> poruke;
  std::vector<std::string> pitanja;
  // Unless a test assigns another function, the question is answered with no, so a send to an
  // unmarked buyer stops there and the partner stays unmarked.
  std::function<bool()> odgovor = [] { return false; };
  // The default stands for a cancelled dialog: an empty optional, not an empty path.
  std::function<std::optional<std::string>(const std::string&)> odaberi = [](const std::string&) {
    return std::optional<std::string>();
  };

  void poruka(const invoices::poruka_slanja& p) override { poruke.push_back(p); }
  bool da_ne(const std::string& pitanje) override {
    pitanja.push_back(pitanje);
    return odgovor();
  }
  std::optional<std::string> mapa(const std::string& pocetak) override { return odaberi(pocetak); }
  // Every invoice gets the same bytes, whatever its number. They hold just the header of a PDF,
  // with four bytes above 0x7F, so the content cannot pass through as plain ASCII.
  std::optional<std::string> pdf_racuna(const invoices::kir&) override {
    return std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
  }

  // Keeps the texts alone, so a test can compare a whole run of messages, their number and order
  // included, with one vector. Icon, title and the waiting flag have to be checked on `poruke`
  // itself.
  std::vector<std::string> tekstovi() const {
    std::vector<std::string> out;
    for (const auto& p : poruke) out.push_back(p.tekst);
    return out;
  }
  // All texts in one string, both as the detail printed when an outcome is wrong and as the place
  // to search for a password that must not be shown.
  std::string sve() const {
    std::string out;
    for (const auto& p : poruke) out += p.tekst + "\n";
    return out;
  }
};

// A reply of the service on one line, as the service sends it: the scan
// must find each value once the reply is laid out one element to a line.
std::string odgovor_servisa(const std::string& status, const std::string& tekst,
                            const std::string& greske = "") {
  // The status code follows from the status: ACCEPTED gives 10 and any other word gives 99. The
  // errors go in after the closing tag of MessageAck, as its sibling, and an empty `greske` leaves
  // no trace in the reply.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body><ns2:SendB2GOutgoingInvoiceAckMsg "
         "xmlns:ns2=\"http://fina.hr/eracun/b2g/edi/SendB2GOutgoingInvoice/v0.1\" "
         "xmlns:iwsc=\"http://fina.hr/eracun/b2g/invoicewebservicecomponents/v0.1\" "
         "xmlns:ns3=\"http://fina.hr/eracun/b2g/error/v0.1\">"
         "<iwsc:HeaderFina><iwsc:MessageID>ABC</iwsc:MessageID></iwsc:HeaderFina>"
         "<iwsc:MessageAck><iwsc:MessageAckID>ACK-77</iwsc:MessageAckID>"
         "<iwsc:MessageType>9999</iwsc:MessageType>"
         "<iwsc:AckStatus>" +
         status + "</iwsc:AckStatus><iwsc:AckStatusCode>" + (status == "ACCEPTED" ? "10" : "99") +
         "</iwsc:AckStatusCode><iwsc:AckStatusText>" + tekst +
         "</iwsc:AckStatusText></iwsc:MessageAck>" + greske +
         "</ns2:SendB2GOutgoingInvoiceAckMsg></soapenv:Body></soapenv:Envelope>";
}

// Two errors with different codes and texts, so a test can tell which one the log kept: S004 would
// mean the first, S005 the last.
const std::string dvije_greske =
    "<ns3:Errors><ns3:Error><ns3:ErrorCode>S004</ns3:ErrorCode>"
    "<ns3:ErrorMessage>Prva greška</ns3:ErrorMessage></ns3:Error>"
    "<ns3:Error><ns3:ErrorCode>S005</ns3:ErrorCode>"
    "<ns3:ErrorMessage>Neispravan OIB kupca</ns3:ErrorMessage></ns3:Error></ns3:Errors>";

// One log row as stored.
struct redak {
  // The order of these fields is a contract with `dnevnik`, which fills them by position. All are
  // strings, so a field moved here and not there would still compile and put values under the
  // wrong names.
  std::string codekir, messid, messackid, messtype, ackstatus, ackstatcod, ackstattxt, errorcode,
      errormess;
};

// googletest builds a new object for each test, so settings, certificates, log rows and messages
// changed by one test do not reach the next. Within a test they are shared by all its sends.
class slanje_fixture : public ::testing::Test, public invoices_testing::knjige {
 public:
  // The checks in here are EXPECT and not ASSERT because an ASSERT returns from its function,
  // which a constructor does not allow. A failed certificate step is therefore reported and the
  // test body still runs.
  slanje_fixture() {
    auto& s = ws().settings;
    s.korgodina = "2026";
    s.koroib = "12345678903";
    s.korime1 = "Osnovna škola Đakovo";
    s.korime2 = "Trg žrtava fašizma 3";
    s.kormjesto = "Đakovo";
    s.korzip = "31400";
    s.koriban = "HR1210010051863000160";
    s.korvrstakir = platform::decimal(1);
    partner("7", "Grad Đakovo", {{"oib", "98765432106"}, {"mjesto", "Đakovo"}, {"zip", "31400"}});
    partner("8", "Udruga", {{"oib", "11111111119"}});
    // Only partner 7, the default customer of `racun`, is marked as a public buyer. An invoice
    // made with the defaults is therefore sent without a question, and a test that wants the
    // question takes the mark away.
    oznaci("7", true);
    // Both helpers write into `certs`. The settings and the connection below take their files from
    // that folder, and the servers of the tests are given the same folder, so both ends of a
    // connection rest on one set of certificates.
    EXPECT_TRUE(testing_support::make_test_ca(certs));
    EXPECT_TRUE(testing_support::make_client_certificates(certs));
    s.korfinacert = certs.file("client.p12");
    s.korfinacertlozinka = testing_support::p12_password;
    veza.ca_file = certs.file("ca.pem");
    // Both limits are in milliseconds: one minute and two minutes.
    veza.connect_timeout_ms = 60000;
    veza.timeout_ms = 120000;
  }

  // Goes through the whole table and sets the flag on every record with this code, so duplicates
  // are marked alike. A code nobody has changes nothing and reports nothing. A failed ASSERT
  // leaves this helper only; the calling test goes on.
  void oznaci(const std::string& skom, bool jn) {
    auto t = ws().tables.get("kom");
    for (uint32_t n = 1; n <= t->count(); ++n) {
      auto r = t->read(n);
      ASSERT_TRUE(r.ok());
      // Character fields of a dBase table are padded with blanks to their width, so the stored
      // code is trimmed before it is compared.
      if (std::string(platform::trim(r->text("skom"))) == skom) {
        ASSERT_TRUE(
            t->update(n, [&](platform::dbf::record& x) { return x.set_flag("jn", jn); }).ok());
      }
    }
  }
  // The first record with the code decides. A missing partner gives false just as an unmarked one
  // does, so this cannot tell the two apart; `partneri` shows whether a record was added.
  bool oznacen(const std::string& skom) {
    auto t = ws().tables.get("kom");
    for (uint32_t n = 1; n <= t->count(); ++n) {
      auto r = t->read(n);
      if (r.ok() && std::string(platform::trim(r->text("skom"))) == skom) return r->flag("jn");
    }
    return false;
  }
  size_t partneri() { return ws().tables.get("kom")->count(); }

  // Invoice `broj` of book 1 coded "I" + broj, with `stavki` lines.
  std::string racun(int64_t broj, int stavki = 1, const std::string& skom = "7") {
    // The code is the only link between the invoice and its lines: the header is stored under it
    // and each line repeats it in `codekir`. With `stavki` 0 the header stands alone, which is how
    // the tests get an invoice that cannot be sent.
    const std::string code = "I" + std::to_string(broj);
    invoices_testing::racun_kir r;
    r.broj = broj;
    r.brojifa = std::to_string(broj);
    r.skom = skom;
    r.datumifa = day(2026, 3, 5);
    r.valuta = day(2026, 4, 4);
    // The total fits one line: 100.00 net plus 25 per cent is 125.00. It does not grow with
    // `stavki`, so a test that asks for more lines and looks at totals would have to set it
    // itself.
    r.svota = "125.00";
    invoice_kir(r, code);
    auto t = ws().tables.get("fakture");
    for (int i = 0; i < stavki; ++i) {
      auto l = t->blank();
      EXPECT_TRUE(l.set_text("codekir", code).ok());
      EXPECT_TRUE(l.set_text("naziv", "Najam dvorane").ok());
      EXPECT_TRUE(l.set_number("kol", amount("1")).ok());
      EXPECT_TRUE(l.set_number("cijenabp", amount("100.00")).ok());
      EXPECT_TRUE(l.set_number("porez", platform::decimal(25)).ok());
      EXPECT_TRUE(l.set_number("zanaplatu", amount("125.00")).ok());
      EXPECT_TRUE(t->append(l).ok());
    }
    return code;
  }

  // Changes the settings only, so it has to come before the send that should use the port. The
  // port is known once the server object exists, hence the order server, `na`, `posalji` in the
  // tests.
  void na(int port) { ws().settings.korfinahost = "127.0.0.1:" + std::to_string(port); }

  // The send of the invoice lines window: the endpoint as the setting says.
  ishod_slanja posalji(const std::string& code, nacin_slanja n = nacin_slanja::posalji) {
    // The flag is copied anew at each send. A test can therefore switch `korfinademo` between two
    // sends and the second one follows it.
    veza.demo = ws().settings.korfinademo;
    return invoices::slanje(ws(), code, n, ui, veza);
  }

  // Reads the log afresh on each call, in the order of the table, so the newest row is the last
  // one. Values are trimmed, which makes an empty field compare equal to "".
  std::vector<redak> dnevnik() {
    std::vector<redak> out;
    auto t = ws().tables.get("eracun");
    for (uint32_t n = 1; n <= t->count(); ++n) {
      auto r = t->read(n);
      EXPECT_TRUE(r.ok());
      // A memo field keeps its text outside the record, so it is fetched through the table with
      // the record's bytes. One that cannot be read becomes "?", which no test expects, so it does
      // not pass for an empty text.
      auto memo = [&](const char* f) {
        auto m = t->text_memo(r->view(), f);
        return m.ok() ? std::string(platform::trim(*m)) : std::string("?");
      };
      auto txt = [&](const char* f) { return std::string(platform::trim(r->text(f))); };
      out.push_back({txt("codekir"), txt("messid"), txt("messackid"), txt("messtype"),
                     txt("ackstatus"), txt("ackstatcod"), memo("ackstattxt"), txt("errorcode"),
                     memo("errormess")});
    }
    return out;
  }

  // Builds the statuses from the log at each call, so a row added by the last send counts. The
  // result is the service's text, a blank and its status, as in "Račun odbijen REJECTED".
  std::string status_racuna(const std::string& code) {
    auto s = invoices::statusi_eracuna::procitaj(ws());
    EXPECT_TRUE(s.ok());
    return s.ok() ? std::string(platform::trim_right(s->kojistaterac(code))) : std::string();
  }

  std::string u_programu(const std::string& name) {
    return platform::join_path(ws().program_dir(), name);
  }
  // A file that is missing or cannot be read gives an empty string. Two missing files would thus
  // compare equal, so a comparison means something only when one side is known to have content.
  std::string bajtovi(const std::string& path) {
    return platform::default_env().read_file(path).value_or("");
  }

  // The log orders its rows by the second the reply was processed; a
  // second exchange of one invoice in the same second could not be told
  // from the first (a user answering the reply's message never is that
  // quick).
  static void sljedeca_sekunda() {
    // Rounds up to the next whole second and adds 20 ms: called at 5.3 s it returns at about 6.02
    // s. The wait is therefore about a second at the most, and the margin puts the wake-up past
    // the boundary.
    const auto now = std::chrono::system_clock::now();
    const auto next = std::chrono::ceil<std::chrono::seconds>(now);
    std::this_thread::sleep_until(next + std::chrono::milliseconds(20));
  }

  // Both folders belong to the fixture, while the servers are locals of the test bodies. The
  // servers are gone before the folders are, so the paths they were given stay good for as long as
  // they run.
  temp_dir certs;
  temp_dir replies;
  invoices::veza_slanja veza;
  skripta ui;
};

xml_reply reply_of(const temp_dir& d, const std::string& name, const std::string& body,
                   int status = 200, std::string type = "text/xml; charset=utf-8") {
  // The reply holds the path of the body and not its bytes, so `d` has to outlive the server. A
  // second call with the same name replaces the body.
  EXPECT_TRUE(platform::default_env().write_file_atomic(d.file(name), body).ok());
  return {false, d.file(name), status, std::move(type)};
}

TEST(procitaj_odgovor, the_first_tag_of_a_line_sets_its_value_and_a_later_line_wins) {
  // The lines end in CR LF or in LF alone, one is indented and one value has blanks around it.
  // None of this may reach the values.
  const auto o = invoices::procitaj_odgovor(
      "<a>\r\n"
      "  <iwsc:MessageAckID> ACK-1 </iwsc:MessageAckID>\r\n"
      "<iwsc:AckStatusCode>99</iwsc:AckStatusCode>\n"
      "<iwsc:AckStatus>REJECTED</iwsc:AckStatus>\n"
      "<iwsc:AckStatusText>Odbijen</iwsc:AckStatusText>\n"
      "<ns3:ErrorMessage>prva</ns3:ErrorMessage>\n"
      "<ns3:ErrorCode>S1</ns3:ErrorCode><ns3:ErrorMessage>ista linija</ns3:ErrorMessage>\n"
      "<ns3:ErrorMessage>druga</ns3:ErrorMessage>\n"
      "<iwsc:MessageType>9999");
  EXPECT_EQ(o.messackid, "ACK-1");
  EXPECT_EQ(o.ackstatcod, "99");
  EXPECT_EQ(o.ackstatus, "REJECTED");
  EXPECT_EQ(o.ackstattxt, "Odbijen");
  // The line with both tags counts for the first in the list's order.
  EXPECT_EQ(o.errorcode, "S1<ns3:ErrorMessage>ista linija</ns3:ErrorMessage>");
  // Of three messages "prva" is overwritten and "ista linija" does not count, because its line was
  // already used for the code. The last line with the tag leading gives "druga".
  EXPECT_EQ(o.errormess, "druga");
  // A line without its closing tag, at the very end.
  EXPECT_EQ(o.messtype, "9999");
  // An empty reply is not an error for the scan; its status is simply empty.
  EXPECT_TRUE(invoices::procitaj_odgovor("").ackstatus.empty());
}

TEST_F(slanje_fixture, an_accepted_invoice_is_logged_and_its_request_carries_the_document) {
  const std::string code = racun(12);
  xml_post_server server(
      certs, "server",
      reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Račun zaprimljen")));
  // A port of 0 means there is no server to talk to, so the test stops here instead of reporting a
  // connection failure further on.
  ASSERT_NE(server.port(), 0);
  na(server.port());
  // The outcome `odgovor` says that a reply arrived, not that it was favourable. A rejection and
  // an HTTP 500 page end with the same value, so the tests look at the log row and the message for
  // the verdict.
  ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();

  // The request: the SOAP envelope around the document file, byte for byte.
  const std::string zahtjev = bajtovi(u_programu("eracun_12s.xml"));
  EXPECT_EQ(server.body(), zahtjev);
  EXPECT_EQ(server.content_type(), "text/xml; charset=utf-8");
  // No serial is set in this test, and the service then sees the certificate 1A2B. The test that
  // sets a serial gets another certificate out of the same file.
  EXPECT_EQ(server.serial(), "1A2B");
  // Without a schema xmllint checks only that the file is well-formed, and it exits with 0 when it
  // is.
  EXPECT_EQ(
      testing_support::run({"/usr/bin/xmllint", "--noout", u_programu("eracun_12s.xml")}).code, 0);
  auto doc = platform::xml::document::load_text(zahtjev);
  ASSERT_TRUE(doc.ok()) << doc.error().describe();
  // The paths start below the root element, so the Envelope itself is not named in them.
  const std::string msg = "soapenv:Body/v0:SendB2GOutgoingInvoiceMsg/";
  const std::string env = msg + "v0:Data/v0:B2GOutgoingInvoiceEnvelope/";
  EXPECT_EQ(doc->value(msg + "v01:HeaderSupplier/v01:SupplierID"), "9934:12345678903");
  EXPECT_EQ(doc->value(msg + "v01:HeaderSupplier/v01:MessageType"), "9001");
  // Only the length is checked, 14 characters, and the log row further down must hold an
  // identifier of the same length.
  EXPECT_EQ(doc->value(msg + "v01:HeaderSupplier/v01:MessageID").size(), 14u);
  EXPECT_EQ(doc->value(env + "v0:XMLStandard"), "UBL");
  EXPECT_EQ(doc->value(env + "v0:SpecificationIdentifier"), "urn:cen.eu:en16931:2017");
  // The invoice number takes hyphens in the request, 12-1-1, where the document inside it has
  // slashes, 12/1/1.
  EXPECT_EQ(doc->value(env + "v0:SupplierInvoiceID"), "12-1-1");
  EXPECT_EQ(doc->value(env + "v0:BuyerID"), "9934:98765432106");
  auto poslano = platform::base64_decode(doc->value(env + "v0:InvoiceEnvelope"));
  ASSERT_TRUE(poslano.ok());
  const std::string dokument = bajtovi(u_programu("eracun_12.xml"));
  // Rules out that the comparison below succeeds with two empty strings.
  ASSERT_FALSE(dokument.empty());
  EXPECT_EQ(*poslano, dokument);
  // The document carries the printed number with the suffix, the request
  // the book number.
  EXPECT_NE(dokument.find("<cbc:ID>12/1/1</cbc:ID>"), std::string::npos);
  EXPECT_NE(dokument.find("application/pdf"), std::string::npos);

  // The reply file one element to a line, the row, the message, the status.
  const std::string odgovor = bajtovi(u_programu("odgovor_12.xml"));
  EXPECT_NE(odgovor.find("<iwsc:AckStatus>ACCEPTED</iwsc:AckStatus>"), std::string::npos);
  // The service sent its reply without a single line feed, so those counted here were put in
  // before the file was saved.
  EXPECT_GT(std::count(odgovor.begin(), odgovor.end(), '\n'), 8);
  auto rows = dnevnik();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].codekir, code);
  EXPECT_EQ(rows[0].messackid, "ACK-77");
  EXPECT_EQ(rows[0].messtype, "9999");
  EXPECT_EQ(rows[0].ackstatus, "ACCEPTED");
  EXPECT_EQ(rows[0].ackstatcod, "10");
  EXPECT_EQ(rows[0].ackstattxt, "Račun zaprimljen");
  EXPECT_EQ(rows[0].errorcode, "");
  EXPECT_EQ(rows[0].messid.size(), 14u);
  ASSERT_EQ(ui.poruke.size(), 1u);
  // The message puts the service's text first and the status on a second line; the title is the
  // invoice number alone, without the suffix.
  EXPECT_EQ(ui.poruke[0].tekst, "Račun zaprimljen\nACCEPTED");
  EXPECT_EQ(ui.poruke[0].naslov, "12");
  EXPECT_FALSE(ui.poruke[0].sama);
  EXPECT_EQ(status_racuna(code), "Račun zaprimljen ACCEPTED");
}

TEST_F(slanje_fixture, rejected_then_accepted_the_newest_exchange_gives_the_status) {
  const std::string code = racun(3);
  {
    // The block ends the first server before the second one starts, so the second reply can only
    // come from the new one.
    xml_post_server odbija(
        certs, "server",
        reply_of(replies, "no.xml", odgovor_servisa("REJECTED", "Račun odbijen", dvije_greske)));
    ASSERT_NE(odbija.port(), 0);
    na(odbija.port());
    ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
  }
  auto rows = dnevnik();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ackstatus, "REJECTED");
  // Two error lines: the second is kept.
  EXPECT_EQ(rows[0].errorcode, "S005");
  EXPECT_EQ(rows[0].errormess, "Neispravan OIB kupca");
  EXPECT_EQ(status_racuna(code), "Račun odbijen REJECTED");

  sljedeca_sekunda();
  xml_post_server prima(
      certs, "server",
      reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Račun zaprimljen")));
  ASSERT_NE(prima.port(), 0);
  na(prima.port());
  ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
  // A second send adds a row and leaves the first in place. The status is a choice among rows, not
  // a field that was overwritten.
  EXPECT_EQ(dnevnik().size(), 2u);
  EXPECT_EQ(status_racuna(code), "Račun zaprimljen ACCEPTED");
}

TEST_F(slanje_fixture, each_failure_of_the_connection_has_its_message_and_leaves_no_row) {
  const std::string code = racun(5);
  // This service is given no reply, since no row of the table should get a request through to it.
  // The last line of the test checks just that.
  xml_post_server server(certs, "server");
  ASSERT_NE(server.port(), 0);
  xml_post_server untrusted(certs, "other");
  ASSERT_NE(untrusted.port(), 0);
  xml_post_server silent(certs, "server", true);
  ASSERT_NE(silent.port(), 0);
  testing_support::closed_port closed;
  struct row {
    const char* what;
    // Each row spoils one thing in settings that are otherwise good, so its outcome can be put
    // down to that one change.
    std::function<void(settings::record&)> set;
    ishod_slanja ishod;
    const char* poruka;
  };
  const int ok = server.port();
  auto host = [](int port) { return "127.0.0.1:" + std::to_string(port); };
  // The rows go by outcome: four where the client certificate cannot be had, two where the secure
  // connection is refused by one side or the other, two where there is nothing to connect to, and
  // one where the service stays silent.
  const std::vector<row> rows = {
      {"wrong password", [&](settings::record& s) { s.korfinacertlozinka = "kriva"; },
       ishod_slanja::certifikat, invoices::slanje_certifikat},
      {"no certificate chosen", [&](settings::record& s) { s.korfinacert.clear(); },
       ishod_slanja::certifikat, invoices::slanje_certifikat},
      {"missing certificate file",
       [&](settings::record& s) { s.korfinacert = certs.file("nema.p12"); },
       ishod_slanja::certifikat, invoices::slanje_certifikat},
      {"serial not in the file", [&](settings::record& s) { s.korfinacertserno = "ABCDEF"; },
       ishod_slanja::certifikat, invoices::slanje_certifikat},
      {"client certificate the service does not trust",
       [&](settings::record& s) { s.korfinacert = certs.file("stranger.p12"); },
       ishod_slanja::sigurna_veza, invoices::slanje_sigurna_veza},
      {"untrusted service", [&](settings::record& s) { s.korfinahost = host(untrusted.port()); },
       ishod_slanja::sigurna_veza, invoices::slanje_sigurna_veza},
      {"nothing listening", [&](settings::record& s) { s.korfinahost = host(closed.port()); },
       ishod_slanja::spajanje, invoices::slanje_spajanje},
      {"no host in the settings", [&](settings::record& s) { s.korfinahost.clear(); },
       ishod_slanja::spajanje, invoices::slanje_spajanje},
      {"no answer", [&](settings::record& s) { s.korfinahost = host(silent.port()); },
       ishod_slanja::nema_odgovora, invoices::slanje_nema_odgovora},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const settings::record before = ws().settings;
    // The good port goes in before the row's own change, so that a row about the host can override
    // it. The settings are put back right after the send, ahead of the checks, so the next row
    // starts from the same state.
    na(ok);
    r.set(ws().settings);
    ui.poruke.clear();
    EXPECT_EQ(posalji(code), r.ishod) << ui.sve();
    ws().settings = before;
    // The connection's own words first, waiting; then the fixed message
    // with the error icon and the printed number, passing.
    ASSERT_EQ(ui.poruke.size(), 2u) << ui.sve();
    EXPECT_FALSE(ui.poruke[0].tekst.empty());
    EXPECT_EQ(ui.poruke[0].znak, znak_poruke::obican);
    EXPECT_FALSE(ui.poruke[0].sama);
    EXPECT_EQ(ui.poruke[1].tekst, r.poruka);
    EXPECT_EQ(ui.poruke[1].znak, znak_poruke::greska);
    EXPECT_EQ(ui.poruke[1].naslov, "5");
    EXPECT_TRUE(ui.poruke[1].sama);
    // Neither the right password nor the wrong one of the first row may turn up in any text shown,
    // the connection's own words included.
    EXPECT_EQ(ui.sve().find(testing_support::p12_password), std::string::npos);
    EXPECT_EQ(ui.sve().find("kriva"), std::string::npos);
    // The document and the request stay; no reply, no row.
    EXPECT_TRUE(platform::default_env().exists(u_programu("eracun_5.xml")));
    EXPECT_TRUE(platform::default_env().exists(u_programu("eracun_5s.xml")));
    EXPECT_FALSE(platform::default_env().exists(u_programu("odgovor_5.xml")));
    EXPECT_TRUE(dnevnik().empty());
  }
  // The first five rows point at this service, one of them with a certificate it does not trust,
  // and still no request has arrived.
  EXPECT_FALSE(server.received());
}

TEST_F(slanje_fixture, a_reply_without_an_acknowledgement_is_a_failure_with_its_http_status) {
  struct row {
    const char* what;
    std::string body;
    int status;
    const char* type;
    const char* shown;
    const char* kept;
  };
  // The first body has an unclosed br and is not well-formed XML, while the second is XML without
  // the expected tags. Both must end as failures that name their HTTP status, even where that
  // status is 200.
  const std::vector<row> rows = {
      {"an HTML error page",
       "<!DOCTYPE html>\n<html><head><title>500</title></head><body><h1>Greška "
       "poslužitelja</h1><br></body></html>",
       500, "text/html", "HTTP 500", "<h1>Greška poslužitelja</h1><br>"},
      {"XML without an acknowledgement", "<?xml version=\"1.0\"?><odgovor>primljeno</odgovor>", 200,
       "text/xml", "HTTP 200", "primljeno"},
  };
  int broj = 20;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // The number is raised before use, so the rows get invoices 21 and 22. Each has its own reply
    // file and its own code in the log.
    const std::string code = racun(++broj);
    xml_post_server server(certs, "server", reply_of(replies, "r.xml", r.body, r.status, r.type));
    ASSERT_NE(server.port(), 0);
    na(server.port());
    ui.poruke.clear();
    ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
    ASSERT_EQ(ui.poruke.size(), 1u) << ui.sve();
    EXPECT_EQ(ui.poruke[0].znak, znak_poruke::greska);
    EXPECT_NE(ui.poruke[0].tekst.find(r.shown), std::string::npos) << ui.poruke[0].tekst;
    EXPECT_FALSE(ui.poruke[0].sama);
    // The reply is kept as it came.
    EXPECT_NE(bajtovi(u_programu("odgovor_" + std::to_string(broj) + ".xml")).find(r.kept),
              std::string::npos);
    // The log keeps the row of the earlier pass, so the one that belongs to this invoice is the
    // last.
    auto rows_now = dnevnik();
    ASSERT_FALSE(rows_now.empty());
    EXPECT_EQ(rows_now.back().codekir, code);
    // With no error code in the reply, the HTTP status takes its place in the log, while the
    // status field stays empty.
    EXPECT_EQ(rows_now.back().errorcode, r.shown);
    EXPECT_EQ(rows_now.back().ackstatus, "");
  }
}

TEST_F(slanje_fixture, an_invoice_without_lines_shows_only_that) {
  const std::string code = racun(7, 0);
  // The buyer is unmarked as well, so there are two reasons to stop. That no question was asked
  // shows that the lines are looked at first.
  oznaci("7", false);
  EXPECT_EQ(posalji(code), ishod_slanja::nema_stavki);
  ASSERT_EQ(ui.tekstovi(), std::vector<std::string>{invoices::slanje_nema_stavki});
  EXPECT_EQ(ui.poruke[0].znak, znak_poruke::upozorenje);
  EXPECT_TRUE(ui.poruke[0].sama);
  EXPECT_TRUE(ui.pitanja.empty());
  EXPECT_FALSE(platform::default_env().exists(u_programu("eracun_7.xml")));
}

TEST_F(slanje_fixture, marking_the_public_buyer_sends_nothing_until_the_next_send) {
  const std::string code = racun(8);
  oznaci("7", false);
  // The server runs during the two sends that must stay silent as well. Only so does `received`
  // prove that nothing was sent, and not merely that nobody was listening.
  xml_post_server server(certs, "server",
                         reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Zaprimljen")));
  ASSERT_NE(server.port(), 0);
  na(server.port());

  // No: nothing marked, nothing written.
  EXPECT_EQ(posalji(code), ishod_slanja::nije_obveznik);
  EXPECT_EQ(ui.pitanja, std::vector<std::string>{invoices::slanje_pitanje_jn});
  EXPECT_TRUE(ui.poruke.empty());
  EXPECT_FALSE(oznacen("7"));
  // Yes: marked and told to send again, still nothing sent.
  ui.odgovor = [] { return true; };
  EXPECT_EQ(posalji(code), ishod_slanja::nije_obveznik);
  EXPECT_TRUE(oznacen("7"));
  EXPECT_EQ(ui.tekstovi(), std::vector<std::string>{invoices::slanje_probajte});
  EXPECT_FALSE(server.received());
  EXPECT_FALSE(platform::default_env().exists(u_programu("eracun_8.xml")));
  // The next send goes through without a question.
  ui.pitanja.clear();
  EXPECT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
  EXPECT_TRUE(ui.pitanja.empty());
  EXPECT_TRUE(server.received());
  EXPECT_EQ(dnevnik().size(), 1u);

  // A customer without a partner record is asked about but not created.
  const std::string bez = racun(9, 1, "404");
  const size_t prije = partneri();
  ui.poruke.clear();
  // The answer is still yes from above. Without a record to mark, the send ends with the same
  // outcome but shows no request to try again.
  EXPECT_EQ(posalji(bez), ishod_slanja::nije_obveznik);
  EXPECT_EQ(partneri(), prije);
  EXPECT_TRUE(ui.poruke.empty());
}

TEST_F(slanje_fixture, the_serial_picks_that_certificate_from_the_file) {
  const std::string code = racun(10);
  xml_post_server server(certs, "server",
                         reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Zaprimljen")));
  ASSERT_NE(server.port(), 0);
  na(server.port());
  // The serial is typed with blanks around it and colons between the bytes, and must still match
  // 03C4D5. The leading zero belongs to it.
  ws().settings.korfinacertserno = " 03:C4:D5 ";
  ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
  EXPECT_EQ(server.serial(), "03C4D5");
}

TEST_F(slanje_fixture, the_test_endpoint_when_the_setting_says_so) {
  const std::string code = racun(11);
  xml_post_server server(certs, "server",
                         reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Zaprimljen")));
  ASSERT_NE(server.port(), 0);
  testing_support::closed_port closed;
  // The ordinary host is a port where nobody listens and the test host is the live server. The
  // first send can succeed only through the test host, and once the flag is off the same settings
  // have to fail to connect.
  ws().settings.korfinahost = "127.0.0.1:" + std::to_string(closed.port());
  ws().settings.korfinahostdemo = "127.0.0.1:" + std::to_string(server.port());
  ws().settings.korfinademo = true;
  ASSERT_EQ(posalji(code), ishod_slanja::odgovor) << ui.sve();
  ws().settings.korfinademo = false;
  EXPECT_EQ(posalji(code), ishod_slanja::spajanje);
}

TEST_F(slanje_fixture, saving_copies_the_document_into_the_chosen_folder) {
  const std::string code = racun(14);
  temp_dir target;
  const std::string copy = target.file("eracun_14.xml");
  // An older file of the same name waits in the target folder. Its content differs from the
  // document, so the comparison below turns true only when it has been replaced.
  ASSERT_TRUE(platform::default_env().write_file_atomic(copy, "staro").ok());
  struct row {
    const char* what;
    std::optional<std::string> chosen;
    ishod_slanja ishod;
    std::vector<std::string> shown;
    bool copied;
  };
  // The row that copies comes last, because the comparison would stay true for any row after it.
  // The "/./" spells the working folder in another way: it must be recognised, so saving succeeds
  // with nothing to copy.
  const std::vector<row> rows = {
      {"cancelled", std::nullopt, ishod_slanja::odustao, {}, false},
      {"the working folder",
       ws().program_dir() + "/./",
       ishod_slanja::snimljeno,
       {invoices::slanje_gotovo},
       false},
      {"another folder", target.path(), ishod_slanja::snimljeno, {invoices::slanje_gotovo}, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ui.poruke.clear();
    // The dialog has to open in the working folder each time, whatever was chosen before.
    ui.odaberi = [&](const std::string& start) {
      EXPECT_EQ(start, ws().program_dir());
      return r.chosen;
    };
    EXPECT_EQ(posalji(code, nacin_slanja::snimi), r.ishod);
    EXPECT_EQ(ui.tekstovi(), r.shown);
    EXPECT_EQ(bajtovi(copy) == bajtovi(u_programu("eracun_14.xml")), r.copied);
  }
  // A folder that is not there: the copy fails and says so, though a file of
  // that name elsewhere proves nothing.
  ui.poruke.clear();
  // The path lies inside an existing folder but was not made itself, so the copy has nowhere to
  // go.
  ui.odaberi = [&](const std::string&) { return std::optional<std::string>(target.file("nema")); };
  EXPECT_EQ(posalji(code, nacin_slanja::snimi), ishod_slanja::nije_snimljeno);
  ASSERT_FALSE(ui.poruke.empty());
  EXPECT_EQ(ui.poruke.back().tekst, invoices::slanje_nije_snimljena);
  EXPECT_FALSE(ui.poruke.back().sama);
  // Saving never writes the log, the request or a reply.
  EXPECT_TRUE(dnevnik().empty());
  EXPECT_FALSE(platform::default_env().exists(u_programu("eracun_14s.xml")));
}

TEST_F(slanje_fixture, a_range_sends_each_invoice_in_turn) {
  // The middle invoice has no lines and 34 lies outside the range 31 to 33. One tests that a
  // failure does not end the run, the other that the upper bound holds.
  const std::string a = racun(31), b = racun(32, 0), c = racun(33);
  racun(34);
  xml_post_server server(certs, "server",
                         reply_of(replies, "ok.xml", odgovor_servisa("ACCEPTED", "Zaprimljen")));
  ASSERT_NE(server.port(), 0);
  na(server.port());
  // The window's run, each invoice sent in turn whatever became of the one
  // before.
  auto last = invoices::posalji_raspon(ws(), 31, 33, [&](uint32_t, const invoices::kir& k) {
    (void)invoices::slanje(ws(), k, {}, nacin_slanja::posalji, ui, veza);
  });
  ASSERT_TRUE(last.ok()) << last.error().describe();
  // The value returned is the record of the last invoice in the range, here 33.
  EXPECT_EQ(read_kir(*last).codekir, c);
  auto rows = dnevnik();
  // Three sends leave two rows, since the invoice without lines did not reach the service. Its
  // warning still stands between the two replies in the messages below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].codekir, a);
  EXPECT_EQ(rows[1].codekir, c);
  EXPECT_EQ(ui.tekstovi(),
            (std::vector<std::string>{"Zaprimljen\nACCEPTED", invoices::slanje_nema_stavki,
                                      "Zaprimljen\nACCEPTED"}));
  (void)b;
}

}  // namespace
