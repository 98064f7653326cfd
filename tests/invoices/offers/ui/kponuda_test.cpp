// The print dialog of an offer: the document with the payment slip read
// back by poppler's pdftotext and its symbol by ZXing, and an offer
// without lines.
#include "invoices/offers/ui/kponuda.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "invoices/offers/ponude.h"
#include "platform/hub3.h"
#include "support/dataset_fixture.h"
#include "support/pdf_reading.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/values.h"
#include "support/zxing.h"

using testing_support::amount;
using testing_support::pdf_text;
using testing_support::run;

namespace {

// Gives each test a fresh dataset with the issuer's settings and one partner; the tests add their
// own offers and lines. The partner's code 045 is the one offer() writes into skom, which ties the
// two together.
struct ponuda_ {
  testing_support::dataset_fixture f;
  // Refers into f, and members are initialised in the order of declaration, so f has to stay above
  // it.
  app::workspace& ws = *f.ws;

  ponuda_() {
    ws.settings.korgodina = "2021";
    ws.settings.korobveznikpdv = true;
    ws.settings.korime1 = "Škola Đurđevac";
    ws.settings.korime2a = "Trg 1";
    ws.settings.kormjesto = "Đurđevac";
    ws.settings.koriban = "HR1210010051863000160";
    ws.settings.korpnbo = platform::decimal(1);
    ws.settings.koruismodel = "00";
    auto kom = ws.tables.get("kom");
    auto p = kom->blank();
    // EXPECT is used in the constructor and the helpers because a fatal ASSERT contains a plain
    // return, which does not compile in a constructor or in a function returning a value.
    EXPECT_TRUE(p.set_text("skom", "045").ok());
    EXPECT_TRUE(p.set_text("komitent", "Čvorak d.o.o.").ok());
    EXPECT_TRUE(p.set_text("adresa", "Ulica 2").ok());
    EXPECT_TRUE(p.set_text("mjesto", "Zagreb").ok());
    EXPECT_TRUE(kom->append(p).ok());
  }

  // Returns the record number, which otvori_stavke takes to open the offer; the key is what the
  // offer's lines are stored under.
  uint32_t offer(const char* key, bool predracun) {
    auto t = ws.tables.get("kpo");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", key).ok());
    EXPECT_TRUE(r.set_text("brojifa", "15").ok());
    EXPECT_TRUE(r.set_text("skom", "045").ok());
    EXPECT_TRUE(r.set_flag("predracun", predracun).ok());
    EXPECT_TRUE(r.set_date("datumifa", *platform::date::from_ymd(2021, 3, 5)).ok());
    auto n = t->append(r);
    EXPECT_TRUE(n.ok());
    return *n;
  }

  // Stores the figures as given and calculates nothing, so the caller must pass ones that agree: 2
  // at 100 net with 25 % means a price of 125 and a total of 250.
  void line(const char* key, const char* naziv, const char* kol, const char* bp, int porez,
            const char* cijena, const char* total) {
    auto t = ws.tables.get("ponude");
    auto l = t->blank();
    // Static, so the count runs on across calls and fixtures and no two lines get the same
    // codefak.
    static int n = 0;
    EXPECT_TRUE(l.set_text("codefak", "L" + std::to_string(++n)).ok());
    EXPECT_TRUE(l.set_text("codekir", key).ok());
    EXPECT_TRUE(l.set_text("naziv", naziv).ok());
    EXPECT_TRUE(l.set_number("kol", amount(kol)).ok());
    EXPECT_TRUE(l.set_number("cijenabp", amount(bp)).ok());
    EXPECT_TRUE(l.set_number("porez", platform::decimal(porez)).ok());
    EXPECT_TRUE(l.set_number("cijena", amount(cijena)).ok());
    EXPECT_TRUE(l.set_number("zanaplatu", amount(total)).ok());
    EXPECT_TRUE(t->append(l).ok());
  }
};

}  // namespace

// "ispis sa uplatnicom na dnu" with "ispis barkoda": "racun…pdf" shows the
// lines and the VAT by rate, each line holds the payload of the offer's
// whole total, and the slip's symbol read back by ZXing is that payload.
TEST(kponuda_window, the_slip_print_carries_each_lines_barcode_of_the_offer_total) {
  ponuda_ b;
  b.ws.settings.korbarcode_pon = true;
  const uint32_t recno = b.offer("PON1", false);
  // Two VAT rates, so the breakdown has two rows: 200 net with 50 VAT and 100 net with 5 VAT, 355
  // in all.
  b.line("PON1", "Stolica", "2", "100", 25, "125", "250");
  b.line("PON1", "Knjiga", "1", "100", 5, "105", "105");
  auto o = invoices::otvori_stavke(b.ws, recno);
  ASSERT_TRUE(o.ok()) << o.error().describe();
  invoices::ui::kponuda w(b.ws, *o, {});
  int previews = 0;
  // Stands in for the preview, so no window opens and the calls can be counted.
  w.prikazi = [&](const platform::print::document&, const std::string&) { ++previews; };
  w.uplatnica();
  const std::string pdf = w.zadnja_datoteka();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(previews, 1);
  // Only the fixed word and the offer's number 15 are compared; the rest of the file name is left
  // open.
  EXPECT_EQ(QFileInfo(QString::fromStdString(pdf)).fileName().left(7), QString("racun15"));
  EXPECT_TRUE(w.zadnji_ispis().ispiszbroja_l);

  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("PONUDA broj: 15"), std::string::npos) << text;
  EXPECT_NE(text.find("Stolica"), std::string::npos);
  EXPECT_NE(text.find("Knjiga"), std::string::npos);
  EXPECT_NE(text.find("PDV 25 % (osnovica 200,00)"), std::string::npos) << text;
  EXPECT_NE(text.find("PDV 5 % (osnovica 100,00)"), std::string::npos);
  EXPECT_NE(text.find("50,00"), std::string::npos);  // the VAT at 25 %
  EXPECT_NE(text.find("355,00"), std::string::npos);

  // Each line's payload: the offer's total, the line's own description.
  auto lines = invoices::linije_racuna(b.ws, "PON1", "ponude");
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  // Read after uplatnica(), because the payload and picture checked below are memos of the line
  // records, which line() left unset.
  auto t = b.ws.tables.get("ponude");
  std::string last;
  for (const auto& l : *lines) {
    auto r = t->read(l.recno);
    ASSERT_TRUE(r.ok());
    auto payload = t->text_memo(r->view(), "datafield");
    ASSERT_TRUE(payload.ok());
    // The amount is in cents, padded to 15 digits: 355,00 becomes 35500 after ten zeros. The line
    // breaks on both sides make it match a whole field, not part of a longer number.
    EXPECT_NE(payload->find("\n000000000035500\n"), std::string::npos) << *payload;
    EXPECT_NE(payload->find("\nHR00\n4503"), std::string::npos) << *payload;
    auto pic = t->memo(r->view(), r->fields().find("barcode"));
    ASSERT_TRUE(pic.ok());
    // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(pic->substr(1, 3), "PNG");
    // After the loop this holds the payload of the second line, Knjiga, the one the slip's symbol
    // is compared with.
    last = *payload;
  }
  EXPECT_NE(last.find("Knjiga"), std::string::npos);

  testing_support::temp_dir tmp;
  // The symbol is decoded from a picture of the printed page, so the comparison covers what the
  // paper shows and not just the stored memo.
  const std::string png = testing_support::pdf_page_png(pdf, 1, 300, tmp.file("p"));
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(testing_support::read_pdf417(png).out, last);
}

// A pro-forma invoice without lines: the message, no file.
TEST(kponuda_window, an_offer_without_lines_prints_nothing) {
  ponuda_ b;
  const uint32_t recno = b.offer("PON2", true);
  auto o = invoices::otvori_stavke(b.ws, recno);
  ASSERT_TRUE(o.ok());
  // The lines window's first empty line is removed when it closes.
  ASSERT_TRUE(invoices::zatvori_ponudu(b.ws, "PON2", "", "", "").ok());
  invoices::ui::kponuda w(b.ws, *o, {});
  std::vector<std::string> said;
  // Collects the messages, so that their number, order and wording can be compared at the end.
  w.poruka = [&](const std::string& s) { said.push_back(s); };
  // A preview here is a failure in itself, since there is nothing to print.
  w.prikazi = [&](const platform::print::document&, const std::string&) { ADD_FAILURE(); };
  w.pisi();
  w.uplatnica();
  EXPECT_TRUE(w.zadnja_datoteka().empty());
  // Exactly two entries, one from pisi() and one from uplatnica(): both ways of printing refuse,
  // and the text speaks of a predračun, as the offer was stored with that flag.
  EXPECT_EQ(said, (std::vector<std::string>{"Nije upisana niti jedna stavka u predračun.",
                                            "Nije upisana niti jedna stavka u predračun."}));
}
