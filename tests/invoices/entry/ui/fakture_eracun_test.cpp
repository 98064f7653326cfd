// The lines window's two e-invoice buttons, wired to the sending with the
// window's own boxes and the invoice PDF drawn by the plain layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include "app/ui/pitanje.h"
#include "invoices/books/kir.h"
#include "invoices/entry/ui/fakture.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "support/dataset_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;

namespace {

// The visible message box of `parent` with `text`, if any.
QMessageBox* box_with(QWidget* parent, const QString& text) {
  // A closed box may still be a child of the window, so it has to be visible as well as carry the
  // text.
  for (auto* b : parent->findChildren<QMessageBox*>())
    if (b->isVisible() && b->text() == text) return b;
  return nullptr;
}

// Prepares a school as the seller, two customers and two invoices of one line each. Invoice 1 goes
// to a customer marked as a public buyer, invoice 2 to one without the mark, and that difference
// separates the two tests.
struct eracun_window : ::testing::Test {
  void SetUp() override {
    app::workspace& ws = *f.ws;
    ws.settings.korgodina = "2026";
    ws.settings.korvrstakir = 1;
    ws.settings.koroib = "12345678903";
    ws.settings.korime1 = "Osnovna škola";
    auto kom = ws.tables.get("kom");
    auto p = kom->blank();
    ASSERT_TRUE(p.set_text("skom", "7").ok());
    ASSERT_TRUE(p.set_text("komitent", "Grad Đakovo").ok());
    ASSERT_TRUE(p.set_text("oib", "98765432106").ok());
    ASSERT_TRUE(p.set_flag("jn", true).ok());
    ASSERT_TRUE(kom->append(p).ok());
    for (const char* code : {"R1", "R2"}) {
      auto r = ws.tables.kir().table()->blank();
      ASSERT_TRUE(r.set_text("codekir", code).ok());
      ASSERT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
      // The digit in the code gives the number, and the code without its first letter gives the
      // invoice mark: "R2" becomes number 2 and "2-1-1".
      ASSERT_TRUE(r.set_number("brojkir", platform::decimal(code[1] - '0')).ok());
      ASSERT_TRUE(r.set_text("brojifa", std::string(code + 1) + "-1-1").ok());
      ASSERT_TRUE(r.set_date("datumifa", *platform::date::from_ymd(2026, 3, 5)).ok());
      ASSERT_TRUE(r.set_number("svotaifa", amount("125")).ok());
      // The second invoice's customer is no public buyer.
      ASSERT_TRUE(r.set_text("skom", code[1] == '1' ? "7" : "8").ok());
      ASSERT_TRUE(ws.tables.kir().insert(r).ok());
      auto t = ws.tables.get("fakture");
      auto l = t->blank();
      ASSERT_TRUE(l.set_text("codekir", code).ok());
      ASSERT_TRUE(l.set_text("naziv", "Najam dvorane").ok());
      ASSERT_TRUE(l.set_number("kol", amount("1")).ok());
      // One piece at 100 with 25 % VAT comes to 125, the same as the invoice amount set above.
      ASSERT_TRUE(l.set_number("cijenabp", amount("100")).ok());
      ASSERT_TRUE(l.set_number("porez", platform::decimal(25)).ok());
      ASSERT_TRUE(l.set_number("zanaplatu", amount("125")).ok());
      ASSERT_TRUE(t->append(l).ok());
    }
    p = kom->blank();
    // The flag jn is left unset here, which is what makes the window ask before sending.
    ASSERT_TRUE(p.set_text("skom", "8").ok());
    ASSERT_TRUE(p.set_text("komitent", "Udruga").ok());
    ASSERT_TRUE(kom->append(p).ok());
  }

  bool marked(const char* skom) {
    auto kom = f.ws->tables.get("kom");
    // Records are numbered from 1 to the count. The table is read anew on each call, so a mark the
    // window has just stored is seen.
    for (uint32_t n = 1; n <= kom->count(); ++n) {
      auto r = kom->read(n);
      // Text fields can come back padded with blanks, so the code is trimmed before it is
      // compared.
      if (r.ok() && std::string(platform::trim(r->text("skom"))) == skom) return r->flag("jn");
    }
    return false;
  }

  invoices::kir invoice(uint32_t recno) {
    auto k = invoices::procitaj_kir(*f.ws->tables.kir().table(), recno);
    EXPECT_TRUE(k.ok());
    return k.ok() ? *k : invoices::kir{};
  }

  testing_support::dataset_fixture f;
};

// "snimi datoteku e-računa": the folder asked for, the document with the
// invoice's PDF inside copied there, "Gotovo" passing by.
TEST_F(eracun_window, saving_puts_the_document_with_its_pdf_into_the_folder) {
  testing_support::temp_dir target;
  invoices::ui::fakture w(*f.ws, invoices::ui::radni_racun_od(invoice(1), false));
  std::vector<std::string> asked;
  // Stands in for the folder dialog: it notes the folder the window suggests and answers with a
  // temporary one.
  w.mapa_eracuna = [&](const std::string& start) {
    asked.push_back(start);
    return std::optional<std::string>(target.path());
  };
  w.show();
  testing_support::press(&w, QString::fromUtf8("snimi datoteku e-računa"));
  // The folder is asked for exactly once, with the program's own folder as the starting point.
  ASSERT_EQ(asked, std::vector<std::string>{f.ws->program_dir()});
  // The box does not hold up the program, so it can be looked up right after the button press.
  QMessageBox* done = box_with(&w, "Gotovo");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->icon(), QMessageBox::Information);
  // It goes by itself.
  QTest::qWait(1800);
  // The wait of 1800 ms is longer than the box stays open; nobody clicks it away.
  EXPECT_EQ(box_with(&w, "Gotovo"), nullptr);

  auto bytes = platform::default_env().read_file(target.file("eracun_1.xml"));
  ASSERT_TRUE(bytes.ok());
  auto doc = platform::xml::document::load_text(*bytes);
  ASSERT_TRUE(doc.ok()) << doc.error().describe();
  const std::string pdf_path =
      "cac:AdditionalDocumentReference/cac:Attachment/"
      "cbc:EmbeddedDocumentBinaryObject";
  EXPECT_EQ(doc->value(pdf_path + "/@mimeCode"), "application/pdf");
  // The PDF travels inside the XML as base64 text. Decoding it and finding the "%PDF-" signature
  // shows that a real document was embedded and not just a name.
  auto pdf = platform::base64_decode(doc->value(pdf_path));
  ASSERT_TRUE(pdf.ok());
  EXPECT_EQ(pdf->substr(0, 5), "%PDF-");
  // The PDF also stays as a file in the program folder, named after the invoice mark 1-1-1.
  EXPECT_TRUE(
      platform::default_env().exists(platform::join_path(f.ws->program_dir(), "racun1-1-1.pdf")));
}

// "pošalji e-račun" for a customer who is no public buyer: the question,
// "Ne" by Esc marks nothing and sends nothing; "Da" marks the customer and
// says to send again.
TEST_F(eracun_window, sending_asks_to_mark_the_public_buyer) {
  // The second record is invoice R2, whose customer 8 has no public buyer mark.
  invoices::ui::fakture w(*f.ws, invoices::ui::radni_racun_od(invoice(2), false));
  w.show();
  std::vector<QString> asked;
  // The answer has to be arranged before the press, because the question opens during it and the
  // press goes on only after the answer.
  testing_support::when_open<app::ui::pitanje>([&](app::ui::pitanje* q) {
    for (auto* t : q->findChildren<QPlainTextEdit*>()) asked.push_back(t->toPlainText());
    QTest::keyClick(q, Qt::Key_Escape);
  });
  testing_support::press(&w, QString::fromUtf8("pošalji e-račun"));
  // Comparing the whole list also proves that the question came up only once.
  EXPECT_EQ(asked, std::vector<QString>{QString::fromUtf8(
                       "Kupac nije označen kao obveznik javne nabave. Želite li ga označiti?")});
  EXPECT_FALSE(marked("8"));
  testing_support::when_open<app::ui::pitanje>(
      [&](app::ui::pitanje* q) { testing_support::press(q, "Da"); });
  testing_support::press(&w, QString::fromUtf8("pošalji e-račun"));
  // The mark is read from the partner table, so "Da" has stored it and not just let this one
  // sending pass.
  EXPECT_TRUE(marked("8"));
  EXPECT_NE(box_with(&w, QString::fromUtf8("Probajte ponovno poslati fakturu.")), nullptr);
  // No document was made for invoice 2 by either press: marking the customer ends the attempt, and
  // sending needs another press.
  EXPECT_FALSE(
      platform::default_env().exists(platform::join_path(f.ws->program_dir(), "eracun_2.xml")));
}

}  // namespace

// The lines window's title from the book: the number and the amount as the
// user reads amounts, in the business year's currency.
TEST(fakture_title, the_amount_in_the_title_is_croatian_with_the_years_currency) {
  // Only the three fields the title depends on or might be thought to depend on are filled; no
  // dataset is needed.
  invoices::kir k;
  k.brojkir = 43;
  k.svotaifa = *platform::decimal::parse("1363");
  k.datumifa = *platform::date::from_ymd(2026, 3, 1);
  EXPECT_EQ(invoices::ui::radni_racun_od(k, true, "2026").imedok, "izlazni račun 43 (1.363,00 €)");
  // The invoice date is in 2026 in both cases, so the kuna here shows that the year passed in
  // decides the currency, not the date.
  EXPECT_EQ(invoices::ui::radni_racun_od(k, true, "2019").imedok, "izlazni račun 43 (1.363,00 kn)");
  // With the second argument false the amount and its currency are left out, whatever the year.
  EXPECT_EQ(invoices::ui::radni_racun_od(k, false, "2026").imedok, "izlazni račun 43");
}
