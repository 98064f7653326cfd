// The book's "pošalji e-račun" and "šalji" of the window "e-računi" against
// a real HTTPS service on the loopback address that asks for the firm's
// client certificate (tests/support/xml_post_server.py): the invoice goes
// out with the message and attachment typed in the window, the service's
// answer is shown, and the book's label shows the invoice's status with
// its row red for a rejection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

#include "invoices/einvoice/ui/finaxml.h"
#include "invoices/ui/kir.h"
#include "ledger/trazi.h"
#include "platform/secret.h"
#include "support/backup_server.h"
#include "support/dataset_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "support/values.h"
#include "support/xml_post_server.h"

using invoices::ui::finaxml;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::temp_dir;
using testing_support::when_open;

namespace {

// The service's acknowledgement with the given status and text. Both are pasted into the XML as
// they are, so they must not hold characters such as "<" or "&".
std::string odgovor(const std::string& status, const std::string& tekst) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body><ns2:SendB2GOutgoingInvoiceAckMsg "
         "xmlns:ns2=\"http://fina.hr/eracun/b2g/edi/SendB2GOutgoingInvoice/v0.1\" "
         "xmlns:iwsc=\"http://fina.hr/eracun/b2g/invoicewebservicecomponents/v0.1\">"
         "<iwsc:MessageAck><iwsc:MessageAckID>ACK-5</iwsc:MessageAckID>"
         "<iwsc:MessageType>9999</iwsc:MessageType><iwsc:AckStatus>" +
         status + "</iwsc:AckStatus><iwsc:AckStatusCode>99</iwsc:AckStatusCode>"
                  "<iwsc:AckStatusText>" +
         tekst + "</iwsc:AckStatusText></iwsc:MessageAck>"
                 "</ns2:SendB2GOutgoingInvoiceAckMsg></soapenv:Body></soapenv:Envelope>";
}

// A dataset for 2026 with the firm's own data and one customer, code 7, to whom each invoice made
// here is addressed through "skom".
struct book : testing_support::dataset_fixture {
  book() {
    auto& s = ws->settings;
    s.korgodina = "2026";
    s.korsaldokir = 2;
    s.korvrstakir = 1;
    s.korporkir = 3;
    s.koroib = "12345678903";
    s.korime1 = "Osnovna škola Đakovo";
    s.koriban = "HR1210010051863000160";
    auto kom = ws->tables.get("kom");
    auto p = kom->blank();
    EXPECT_TRUE(p.set_text("skom", "7").ok());
    EXPECT_TRUE(p.set_text("komitent", "Grad Đakovo").ok());
    EXPECT_TRUE(p.set_text("oib", "98765432106").ok());
    EXPECT_TRUE(p.set_flag("jn", true).ok());
    EXPECT_TRUE(kom->append(p).ok());
  }
  // Writes the invoice's head and one line, tied by the same "codekir": number 5 gets "E5" in both
  // tables. The amounts agree: 1 x 100.00 with 25 percent tax is 125.00, the head's total. Returns
  // the head's record number, or 0 when the insert fails.
  uint32_t invoice(int64_t broj) {
    const std::string code = "E" + std::to_string(broj);
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(r.set_text("codekir", code).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_text("brojifa", std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount("125.00")).ok());
    EXPECT_TRUE(r.set_date("datumifa", *platform::date::from_ymd(2026, 3, 5)).ok());
    EXPECT_TRUE(r.set_date("valuta", *platform::date::from_ymd(2026, 4, 4)).ok());
    auto n = ws->tables.kir().insert(r);
    EXPECT_TRUE(n.ok());
    auto t = ws->tables.get("fakture");
    auto l = t->blank();
    EXPECT_TRUE(l.set_text("codekir", code).ok());
    EXPECT_TRUE(l.set_text("naziv", "Najam dvorane").ok());
    EXPECT_TRUE(l.set_number("kol", amount("1")).ok());
    EXPECT_TRUE(l.set_number("cijenabp", amount("100.00")).ok());
    EXPECT_TRUE(l.set_number("porez", platform::decimal(25)).ok());
    EXPECT_TRUE(l.set_number("zanaplatu", amount("125.00")).ok());
    EXPECT_TRUE(t->append(l).ok());
    return n.ok() ? *n : 0;
  }
};

}  // namespace

TEST(finaxml_slanje, the_book_sends_through_the_window_and_shows_the_answer) {
  book f;
  app::workspace& ws = *f.ws;
  const uint32_t five = f.invoice(5);
  // A second invoice in the same book, so that the request for invoice 5 alone is a real choice.
  f.invoice(6);

  // Declared before the server and the window, so the directories are destroyed after both and
  // their files stay readable for as long as either may need them.
  temp_dir certs, replies, files;
  ASSERT_TRUE(testing_support::make_test_ca(certs));
  ASSERT_TRUE(testing_support::make_client_certificates(certs));
  ASSERT_TRUE(platform::default_env()
                  .write_file_atomic(replies.file("no.xml"),
                                     odgovor("REJECTED", "Račun odbijen"))
                  .ok());
  // The reply file has to be written before this, because the server is given its path as the
  // answer to send.
  testing_support::xml_post_server server(certs, "server",
                                          testing_support::xml_reply{false, replies.file("no.xml")});
  ws.settings.korfinacert = certs.file("client.p12");
  ws.settings.korfinacertlozinka = testing_support::p12_password;
  // The port is known only once the server object exists, so the address is set here and not with
  // the book's other settings.
  ws.settings.korfinahost = "127.0.0.1:" + std::to_string(server.port());
  // The window sends to the service itself even when the settings say test.
  ws.settings.korfinademo = true;
  // An address other than the server's: a send that followed the test setting would leave the
  // server without a request, and the check of received() below would fail.
  ws.settings.korfinahostdemo = "127.0.0.1:1";
  const std::string prilog = files.file("raspored.pdf");
  ASSERT_TRUE(platform::default_env().write_file_atomic(prilog, "%PDF-prilog").ok());

  ledger::pretraga last;
  invoices::ui::kir w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  // The server's certificate comes from the CA made above, so the connection is told to verify
  // against that CA's file.
  w.veza.ca_file = certs.file("ca.pem");
  w.veza.connect_timeout_ms = 60000;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The row chosen here decides the range: the sending window opens with 5 in both of its number
  // fields. The label is still empty because the invoice has no answer yet.
  w.idi(five);
  EXPECT_TRUE(w.label_eracun()->text().isEmpty());

  QString answer;
  bool seen = false;
  // Registered before the click that opens the window. The handler does its work and closes the
  // window while the click is still being handled, so "seen" can be checked right after it.
  when_open<finaxml>([&](finaxml* d) {
    seen = true;
    EXPECT_EQ(d->od()->text(), QString("5"));
    EXPECT_EQ(d->do_()->text(), QString("5"));
    d->poruka()->setPlainText(QString::fromUtf8("Račun za ožujak"));
    // Stands in for the file chooser. It ignores the index it gets; pregledaj(0) then puts the
    // path in the first attachment place, the one read back as attac[0].
    d->izaberi_datoteku = [&](int) { return QString::fromStdString(prilog); };
    d->pregledaj(0);
    // The answer waits for the user.
    when_open<QMessageBox>([&](QMessageBox* box) {
      // The text is copied before Return, since the box must not be read once it has been closed.
      answer = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    // F10 pressed in the message field sends. The lines after it already see the outcome: the
    // window is still open, and the book behind it has its label refreshed before the window
    // closes.
    QTest::keyClick(d->poruka(), Qt::Key_F10);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(w.label_eracun()->text(), QString::fromUtf8("Račun odbijen REJECTED"));
    QTest::keyClick(d, Qt::Key_Escape);
    // Closing emptied what the window held.
    EXPECT_TRUE(d->vrijednosti().tekstmemo.empty() && d->vrijednosti().attac[0].empty());
  });
  QTest::mouseClick(w.button(QString::fromUtf8("pošalji e-račun")), Qt::LeftButton);
  ASSERT_TRUE(seen);
  // The same two parts of the answer, text and status, stand on separate lines in the box and are
  // joined by a space in the book's label.
  EXPECT_EQ(answer, QString::fromUtf8("Račun odbijen\nREJECTED"));
  // The setting is the user's: the window does not change it.
  EXPECT_TRUE(ws.settings.korfinademo);
  EXPECT_EQ(w.current_recno(), five);
  EXPECT_EQ(w.label_eracun()->text(), QString::fromUtf8("Račun odbijen REJECTED"));
  // Row 0 is invoice 5, because the book is ordered by number ascending and 6 comes after it.
  EXPECT_EQ(w.model()->data(w.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
            QColor(255, 0, 0));

  // What the service got: one request for invoice 5 alone, its document
  // with the message and the attachment.
  ASSERT_TRUE(server.received());
  const std::string body = server.body();
  // Searched in the raw request. Standard base64 has no "-", so a match cannot come from inside
  // the encoded document.
  EXPECT_NE(body.find("5-1-1"), std::string::npos);
  const std::string envelope = "<v0:InvoiceEnvelope>";
  ASSERT_NE(body.find(envelope), std::string::npos) << body.substr(0, 2000);
  // The encoded document runs from the end of the opening tag to the next "<". That character is
  // not in the base64 alphabet, so the first one found is the start of the closing tag.
  const size_t at = body.find(envelope) + envelope.size();
  auto doc = platform::base64_decode(body.substr(at, body.find('<', at) - at));
  ASSERT_TRUE(doc.ok());
  // The carriage return is part of the search: the typed message has to be followed by one in the
  // document's note.
  EXPECT_NE(doc->find("<cbc:Note>Račun za ožujak\r"), std::string::npos);
  EXPECT_NE(doc->find("filename=\"raspored.pdf\""), std::string::npos);
  EXPECT_NE(doc->find("<cbc:DocumentType>Prilog1</cbc:DocumentType>"), std::string::npos);
}
