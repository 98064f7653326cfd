// The printed invoice read back by Debian's PDF readers (poppler's pdftotext
// and pdfinfo), its RTF by LibreOffice, its JPEG by Qt's reader: lines, VAT
// rows and the amount to pay in the Croatian form, the page numbers running
// through a document of several invoices, the archival PDF mode.
#include "invoices/prints/ui/obrasci_faktura.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "invoices/prints/ui/uplatnica_fakture.h"
#include "platform/hub3.h"
#include "platform/env.h"
#include "settings_record/record.h"
#include "support/lo_reader.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/zxing.h"

namespace {

using invoices::podaci_fakture;
using invoices::stavka_fakture;
using invoices::ui::obrazac;
using platform::decimal;
using platform::print::document;
using platform::print::pdf_mode;
using testing_support::run;
using testing_support::temp_dir;

// The parse result is dereferenced unchecked, so pass only literals that parse, written with a
// decimal point as in "12.5".
decimal d(const char* s) { return *decimal::parse(s); }

// Builds one invoice line from amounts already worked out. Nothing is multiplied here, so the
// caller keeps them consistent: 500 plus 25 % is 625, and 2 × 625 is 1250.
stavka_fakture stavka(const char* naziv, const char* kol, const char* bp, int64_t porez,
                      const char* c, const char* ukupno) {
  stavka_fakture s;
  s.naziv = naziv;
  s.jmj = "kom";
  // The rate comes last in iznosi although it is the third of the numeric parameters, so keep this
  // order when either list changes.
  s.iznosi = {d(kol), d(bp), d(c), d(ukupno), porez};
  return s;
}

// A VAT payer's invoice of two lines, 1.000,00 at 25 % and 100,00 at 13 %.
podaci_fakture dvije_stavke() {
  settings::record k;
  k.korime1 = "Škola Đurđevac";
  k.korime2a = "Trg kralja Tomislava 1";
  k.korime2b = "48350";
  k.kormjesto = "Đurđevac";
  k.koriban = "HR1210010051863000160";
  k.koroib = "12345678903";
  k.korobveznikpdv = true;
  k.korpotfakoo = d("2");
  k.kordisa = "Ivana Ivić";
  podaci_fakture v;
  // The firm's part is derived from the settings record instead of being filled in by hand, so
  // each test that prints this invoice also covers that step.
  v.firma = invoices::firma_iz_postavki(k, platform::default_env());
  v.codekir = "K0000045";
  v.brojifa = "45-1-1";
  v.brojkir = 45;
  v.datumifa = *platform::date::from_ymd(2026, 3, 12);
  v.valuta = *platform::date::from_ymd(2026, 3, 27);
  v.skom = "0012";
  v.komitent = "Čvorak d.o.o.";
  v.adresa = "Ilica 12";
  v.mjesto = "10000 Zagreb";
  v.oib = "69435151530";
  v.stavke = {stavka("Najam dvorane", "2", "500", 25, "625", "1250"),
              stavka("Kopiranje", "0", "100", 13, "113", "113")};
  // The bases and taxes are typed in, not summed from the lines: 2 × 500 = 1000 with 250 of VAT,
  // 100 with 13 of VAT, together 1363. Whoever changes a line must change these and the texts the
  // tests expect.
  v.pdvosn25 = d("1000");
  v.pdvizn25 = d("250");
  v.pdvosn13 = d("100");
  v.pdvizn13 = d("13");
  v.zanaplatu = d("1363");
  v.zaplatiti = d("1363");
  // Both parts appear joined on the page, as "HR00 120326-45".
  v.pnbo1 = "00";
  v.pnbo2 = "120326-45";
  v.valuta_iznosa = "EUR";
  v.opis_placanja = "Najam dvorane";
  return v;
}

// Returns the text of the whole PDF for page 0, or of that single page otherwise. The checks use
// EXPECT because gtest's ASSERT macros return void and cannot stand in a function with a result;
// after a failed run the caller still gets whatever was printed.
std::string pdf_text(const std::string& pdf, int page = 0) {
  std::vector<std::string> a{"/usr/bin/pdftotext", "-layout"};
  if (page > 0) {
    // The same number as first and last page limits the output to that page.
    a.insert(a.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
  }
  // The final "-" sends the text to standard output, where run() collects it.
  a.insert(a.end(), {pdf, "-"});
  auto r = run(a);
  EXPECT_EQ(r.code, 0) << pdf;
  return r.out;
}

std::string pdf_info(const std::string& pdf) {
  auto r = run({"/usr/bin/pdfinfo", pdf});
  EXPECT_EQ(r.code, 0) << pdf;
  return r.out;
}

// Cuts the number out of pdfinfo's "Pages:" row; stoi skips the blanks in between. Without such a
// row the result is -1, which matches no expected count.
int pdf_pages(const std::string& pdf) {
  const std::string info = pdf_info(pdf);
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 6));
}

// Takes the invoice by value, so a caller can pass a variable and go on using it after the move.
document jedan(obrazac o, podaci_fakture v) {
  document doc;
  doc.add(invoices::ui::render(o, std::move(v)));
  return doc;
}

TEST(obrasci_faktura, two_line_invoice_reads_back_in_every_layout) {
  temp_dir t;
  for (obrazac o : {obrazac::faktura1, obrazac::fakturav2, obrazac::fakturav2bezlogo,
                    obrazac::faktura2, obrazac::faktura2_1, obrazac::faktura2_2,
                    obrazac::faktura2_3}) {
    const std::string ime(invoices::ui::ime_obrasca(o));
    SCOPED_TRACE(ime);
    const std::string pdf = t.file(ime + ".pdf");
    // A failed ASSERT ends the whole test, so the layouts after this one are then not tried; the
    // trace above names the one that failed.
    ASSERT_TRUE(jedan(o, dvije_stavke()).write_pdf(platform::default_env(), pdf,
                                                   pdf_mode::archive).ok());
    EXPECT_EQ(pdf_pages(pdf), 1);
    const std::string txt = pdf_text(pdf);
    for (const char* want : {"Škola Đurđevac", "Čvorak d.o.o.", "RAČUN broj: 45-1-1",
                             "Najam dvorane", "Kopiranje", "1.250,00", "113,00",
                             "PDV 25 % (osnovica 1.000,00):", "250,00",
                             "PDV 13 % (osnovica 100,00):", "13,00", "ZA PLATITI:",
                             "1.363,00 EUR", "Poziv na broj: HR00 120326-45",
                             "OIB kupca: 69435151530", "12.03.2026", "27.03.2026",
                             "stranica 1"})
      EXPECT_NE(txt.find(want), std::string::npos) << want << "\n" << txt;
    // The small slip layouts leave the signatures out.
    const bool potpisi = o != obrazac::faktura2_2 && o != obrazac::faktura2_3;
    // Comparing "found" with potpisi checks both directions: the signature must be there in five
    // layouts and must be absent in the two slip layouts.
    for (const char* want : {"Ravnatelj:", "Ivana Ivić"})
      EXPECT_EQ(txt.find(want) != std::string::npos, potpisi) << want << "\n" << txt;
    // A VAT payer's lines show the rate and the price with VAT.
    EXPECT_NE(txt.find("%PDV"), std::string::npos);
    EXPECT_NE(txt.find("R-1"), std::string::npos);
  }
}

// Table-driven: a case changes a fresh two-line invoice, then lists the texts that must appear on
// the page (ima) and those that must not (nema). An empty list checks nothing.
TEST(obrasci_faktura, options_of_the_firm_and_the_debt_change_the_page) {
  temp_dir t;
  struct slucaj {
    const char* ime;
    std::function<void(podaci_fakture&)> promjena;
    std::vector<std::string> ima, nema;
  };
  const std::vector<slucaj> slucajevi = {
      {"no reference", [](podaci_fakture& v) { v.firma.ispis_pnb = false; }, {},
       {"Poziv na broj"}},
      {"no responsible person", [](podaci_fakture& v) { v.firma.potpis_oo = false; }, {},
       {"Ravnatelj", "Ivana Ivić"}},
      {"debt added",
       [](podaci_fakture& v) {
         // The case sets the new sum itself, 1363 + 120 = 1483. The page is expected to put a
         // colon after the text of napomenadug.
         v.iznosdug = d("120");
         v.napomenadug = "iznos dugovanja";
         v.zaplatiti = d("1483");
       },
       {"ukupno:", "iznos dugovanja:", "120,00", "1.483,00 EUR"}, {}},
      {"debt sentence",
       [](podaci_fakture& v) {
         // An overpayment is a negative debt. Here the sentence stands in for the debt row, so no
         // "iznos preplate:" label may appear, and zaplatiti stays at 1363.
         v.iznosdug = d("-50");
         v.recenica_duga =
             "Prema našoj računovodstvenoj evidenciji na dan 12.03.2026 iznos vaše PREPLATE "
             "iznosi -50,00 kn.";
       },
       {"iznos vaše PREPLATE iznosi -50,00 kn."}, {"iznos preplate:"}},
      {"outside VAT",
       [](podaci_fakture& v) {
         // The bases move to the zero rate, 1000 + 100 = 1100, while the line totals 1250 + 113
         // still give 1363. No VAT row is expected even though pdvosn00 is not zero.
         v.firma.obveznik_pdv = false;
         for (auto& s : v.stavke) s.iznosi.porez = 0;
         v.pdvosn00 = d("1100");
         v.pdvosn25 = v.pdvizn25 = v.pdvosn13 = v.pdvizn13 = decimal();
       },
       {"1.363,00 EUR"}, {"R-1", "%PDV", "PDV 0 %"}},
      {"line of zero total left out",
       [](podaci_fakture& v) {
         // Put in front of the others, so the test also shows that skipping a line does not stop
         // the ones after it.
         v.stavke.insert(v.stavke.begin(), stavka("Besplatno", "1", "0", 25, "0", "0"));
       },
       {"Najam dvorane"}, {"Besplatno"}},
      {"notes and foot notes",
       [](podaci_fakture& v) {
         // The CR LF pair splits the note into two printed rows, looked for separately. The
         // sentence about stamp and signature in the expected list is set by neither of these two
         // fields.
         v.napomena = "Prvi redak napomene\r\nDrugi redak";
         v.napomenakom = "Napomena iz baze komitenata";
       },
       {"Prvi redak napomene", "Drugi redak", "Napomena iz baze komitenata",
        "Račun je pravovaljan bez žiga i potpisa"},
       {}},
  };
  for (const slucaj& s : slucajevi) {
    SCOPED_TRACE(s.ime);
    // A new copy for each case keeps one case's changes out of the next.
    podaci_fakture v = dvije_stavke();
    s.promjena(v);
    const std::string pdf = t.file("f.pdf");
    ASSERT_TRUE(jedan(obrazac::faktura1, v)
                    .write_pdf(platform::default_env(), pdf, pdf_mode::plain)
                    .ok());
    const std::string txt = pdf_text(pdf);
    for (const std::string& w : s.ima) EXPECT_NE(txt.find(w), std::string::npos) << w << "\n" << txt;
    for (const std::string& w : s.nema) EXPECT_EQ(txt.find(w), std::string::npos) << w << "\n" << txt;
  }
}

// Gives an invoice n lines named "Usluga broj 1" to "Usluga broj n". The VAT rows and the amount
// to pay stay those of dvije_stavke, so use it to test paging and line names, not sums.
podaci_fakture mnogo_stavki(int n) {
  podaci_fakture v = dvije_stavke();
  v.brojifa = "77";
  v.stavke.clear();
  for (int i = 1; i <= n; ++i)
    v.stavke.push_back(stavka(("Usluga broj " + std::to_string(i)).c_str(), "1", "10", 25,
                              "12.5", "12.5"));
  return v;
}

// Three invoices, the second too long for one page: one document of four
// pages, numbered 1 to 4, each invoice starting on a page of its own.
document tri_racuna() {
  document doc;
  podaci_fakture a = dvije_stavke(), c = dvije_stavke();
  a.brojifa = "101";
  c.brojifa = "103";
  doc.add(invoices::ui::render(obrazac::faktura1, a));
  doc.add(invoices::ui::render(obrazac::faktura1, mnogo_stavki(60)));
  doc.add(invoices::ui::render(obrazac::faktura1, c));
  return doc;
}

TEST(obrasci_faktura, chained_invoices_are_one_document_with_running_page_numbers) {
  temp_dir t;
  const document doc = tri_racuna();
  const std::string pdf = t.file("racuni.pdf");
  ASSERT_TRUE(doc.write_pdf(platform::default_env(), pdf, pdf_mode::archive).ok());
  // The document's own count and pdfinfo's count of the written file are checked separately. Both
  // must be 4 before the loop below asks for pages 1 to 4 and reads first[p - 1].
  ASSERT_EQ(doc.page_count(), 4);
  ASSERT_EQ(pdf_pages(pdf), 4);
  // The second page of the long invoice repeats its number with "(nastavak)", so page 3 still
  // belongs to invoice 77 and 103 begins on page 4.
  const char* first[] = {"RAČUN broj: 101", "RAČUN broj: 77", "RAČUN broj: 77 (nastavak)",
                         "RAČUN broj: 103"};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const std::string txt = pdf_text(pdf, p);
    EXPECT_NE(txt.find("stranica " + std::to_string(p)), std::string::npos) << txt;
    EXPECT_NE(txt.find(first[p - 1]), std::string::npos) << txt;
  }
  // Every line of the long invoice is printed once, across its two pages.
  const std::string all = pdf_text(pdf);
  for (int i = 1; i <= 60; ++i) {
    // The blank at the end keeps "Usluga broj 6 " from matching "Usluga broj 60", which would
    // count as a second printing.
    const std::string name = "Usluga broj " + std::to_string(i) + " ";
    size_t at = all.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    // Searching again from one character further on finds a repeated line, such as one printed at
    // the foot of a page and again at the top of the next.
    if (at != std::string::npos) { EXPECT_EQ(all.find(name, at + 1), std::string::npos) << name; }
  }
}

TEST(obrasci_faktura, archival_mode_is_pdf_a_1b_and_plain_mode_is_not) {
  temp_dir t;
  const document doc = jedan(obrazac::faktura1, dvije_stavke());
  const std::string a = t.file("a.pdf"), p = t.file("p.pdf");
  ASSERT_TRUE(doc.write_pdf(platform::default_env(), a, pdf_mode::archive).ok());
  ASSERT_TRUE(doc.write_pdf(platform::default_env(), p, pdf_mode::plain).ok());
  // The conformance as pdfinfo reads it from the document's metadata; a
  // pdfinfo that also names the subtype must name PDF/A-1b.
  auto meta = [](const std::string& pdf) {
    auto r = run({"/usr/bin/pdfinfo", "-meta", pdf});
    EXPECT_EQ(r.code, 0) << pdf;
    return r.out;
  };
  const std::string ma = meta(a), mp = meta(p);
  // Part 1 with conformance B is how the XMP metadata declares PDF/A-1b. The plain file must not
  // carry the pdfaid prefix at all.
  EXPECT_NE(ma.find("pdfaid:part=\"1\""), std::string::npos) << ma;
  EXPECT_NE(ma.find("pdfaid:conformance=\"B\""), std::string::npos) << ma;
  EXPECT_EQ(mp.find("pdfaid:"), std::string::npos) << mp;
  const std::string ia = pdf_info(a);
  if (ia.find("PDF subtype:") != std::string::npos) {
    EXPECT_NE(ia.find("PDF/A-1b"), std::string::npos) << ia; }
  EXPECT_EQ(pdf_pages(a), 1);
}

TEST(obrasci_faktura, rtf_has_every_page_for_libreoffice) {
  // GTEST_SKIP returns from the test, so a machine without LibreOffice reports it as skipped, not
  // failed.
  if (!platform::default_env().exists("/usr/bin/soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF is not read back";
  temp_dir t;
  const document doc = tri_racuna();
  const std::string rtf = t.file("racuni.rtf");
  ASSERT_TRUE(doc.write_rtf(platform::default_env(), rtf).ok());
  testing_support::convert(rtf, t.path(), "pdf", t.file("lo"));
  // The converted file keeps the base name of its source: racuni.rtf becomes racuni.pdf in the lo
  // directory.
  const std::string pdf = t.file("lo/racuni.pdf");
  ASSERT_TRUE(platform::default_env().exists(pdf));
  EXPECT_EQ(pdf_pages(pdf), 4);
}

TEST(obrasci_faktura, jpeg_stacks_the_pages_one_under_another) {
  temp_dir t;
  struct slucaj {
    // Number of lines put on the invoice and the pages they must fill: 2 lines fit on one page, 60
    // need two and 130 need four.
    int stavki, stranica;
  } slucajevi[] = {{2, 1}, {60, 2}, {130, 4}};
  for (const slucaj& s : slucajevi) {
    SCOPED_TRACE(s.stavki);
    const document doc = jedan(obrazac::faktura1, mnogo_stavki(s.stavki));
    // Checked first because the expected image height below is a multiple of this count.
    ASSERT_EQ(doc.page_count(), s.stranica);
    const std::string jpg = t.file("f.jpg");
    ASSERT_TRUE(doc.write_jpeg(platform::default_env(), jpg, 100).ok());
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString(jpg), "JPEG"));
    // A4 at 100 dpi: 827 × 1169 pixels a page.
    EXPECT_EQ(img.width(), 827);
    EXPECT_EQ(img.height(), 1169 * s.stranica);
    // Each page starts white at its top: no page is shifted into the next.
    for (int p = 0; p < s.stranica; ++p) {
      // Samples the third pixel row of each page near the left edge: rows 2, 1171, 2340 and 3509
      // for four pages.
      EXPECT_EQ(qGray(img.pixel(5, p * 1169 + 2)), 255) << p;
    }
  }
}

// A document without pages is refused as invalid input by both writers, and the refused PDF leaves
// no file behind.
TEST(obrasci_faktura, nothing_to_print_writes_no_file) {
  temp_dir t;
  document empty;
  const std::string pdf = t.file("prazno.pdf");
  EXPECT_EQ(empty.write_pdf(platform::default_env(), pdf, pdf_mode::archive).kind(),
            platform::error_kind::invalid_input);
  EXPECT_EQ(empty.write_rtf(platform::default_env(), t.file("p.rtf")).kind(),
            platform::error_kind::invalid_input);
  EXPECT_FALSE(platform::default_env().exists(pdf));
}


TEST(obrasci_faktura, preview_shows_every_page_of_the_document) {
  const document doc = tri_racuna();
  int shown = -1;
  QString title;
  // The preview is modal: look at it once it is up, then close it as its
  // close box would.
  std::function<void()> look = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QPrintPreviewDialog*>(w);
      // Other top-level widgets, and a preview not yet on screen, are passed over; the timer below
      // then tries again after 20 ms.
      if (!d || !d->isVisible()) continue;
      if (auto* pw = d->findChild<QPrintPreviewWidget*>()) {
        // Lays the pages out now, so that pageCount() does not depend on whether the widget has
        // already painted itself.
        pw->updatePreview();
        shown = pw->pageCount();
      }
      title = d->windowTitle();
      // Ends the modal loop, which lets preview() return. Without it the test would hang.
      d->reject();
      return;
    }
    QTimer::singleShot(20, look);
  };
  // The timer fires only once an event loop runs, and preview() starts that loop. It must
  // therefore be armed before the call. The lambda refers to itself and to local variables, which
  // stay alive because preview() blocks until the dialog closes.
  QTimer::singleShot(0, look);
  platform::print::preview(doc, nullptr, "ispis");
  // The value is still -1 if no preview widget was found.
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(title, QStringLiteral("ispis"));
}


TEST(obrasci_faktura, the_logo_is_drawn_by_the_second_version_only) {
  temp_dir t;
  QImage logo(300, 100, QImage::Format_ARGB32);
  // Half transparent (alpha 128), so the archival PDF has transparency to get rid of; an opaque
  // logo would prove nothing in the "smask" check.
  logo.fill(QColor(0, 0, 200, 128));
  const std::string file = t.file("logo.png");
  ASSERT_TRUE(logo.save(QString::fromStdString(file), "PNG"));
  settings::record k;
  // The blanks around the path must be trimmed for the file to be found.
  k.korlogo = "  " + file + "  ";
  const invoices::firma_fakture s_logom = invoices::firma_iz_postavki(k, platform::default_env());
  ASSERT_FALSE(s_logom.logo.empty());
  // A path to a file that does not exist gives an empty logo, not an error.
  k.korlogo = t.file("nema.png");
  EXPECT_TRUE(invoices::firma_iz_postavki(k, platform::default_env()).logo.empty());

  struct slucaj {
    obrazac o;
    int slika;
  } slucajevi[] = {{obrazac::fakturav2, 1}, {obrazac::fakturav2bezlogo, 0},
                   {obrazac::faktura1, 0}, {obrazac::faktura2_1, 1}};
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(std::string(invoices::ui::ime_obrasca(c.o)));
    podaci_fakture v = dvije_stavke();
    // The logo is given to each layout, so a count of 0 shows that the layout ignores it and not
    // that it had none.
    v.firma.logo = s_logom.logo;
    const std::string pdf = t.file("l.pdf");
    ASSERT_TRUE(jedan(c.o, v).write_pdf(platform::default_env(), pdf, pdf_mode::archive).ok());
    auto r = run({"/usr/bin/pdfimages", "-list", pdf});
    ASSERT_EQ(r.code, 0);
    // The list's two heading lines, then one line a picture; an archival
    // PDF's picture carries no transparency mask ("smask").
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts line ends: three lines mean one picture, two
    // mean none.
    for (char ch : r.out) lines += ch == '\n';
    EXPECT_EQ(lines - 2, c.slika) << r.out;
    EXPECT_EQ(r.out.find("smask"), std::string::npos) << r.out;
  }
}


TEST(obrasci_faktura, the_slip_layouts_carry_the_invoices_payload_on_the_last_page) {
  temp_dir t;
  podaci_fakture v = dvije_stavke();
  // Built once the invoice is complete; a field changed after this would not be in the payload.
  v.hub3 = platform::hub3_datafield(invoices::ui::uplatnica_fakture(v).podaci);
  // Makes sure the payload has content. An empty one would equal the empty result of a page
  // without a symbol, and the comparison below would then always agree.
  ASSERT_NE(v.hub3.find("Čvorak d.o.o."), std::string::npos);
  struct slucaj {
    obrazac o;
    int stavki, stranica;
  } slucajevi[] = {{obrazac::faktura2, 2, 1},   {obrazac::faktura2_1, 2, 1},
                   {obrazac::faktura2_2, 2, 1}, {obrazac::faktura2_3, 2, 1},
                   {obrazac::faktura2, 40, 2},  {obrazac::faktura1, 2, 1}};
  for (const slucaj& c : slucajevi) {
    const std::string ime(invoices::ui::ime_obrasca(c.o));
    SCOPED_TRACE(ime + " " + std::to_string(c.stavki));
    podaci_fakture x = v;
    // Only the lines are replaced, so the payload in x.hub3 still equals the one in v.
    if (c.stavki != 2) x.stavke = mnogo_stavki(c.stavki).stavke;
    const std::string pdf = t.file(ime + ".pdf");
    ASSERT_TRUE(jedan(c.o, x).write_pdf(platform::default_env(), pdf, pdf_mode::archive).ok());
    ASSERT_EQ(pdf_pages(pdf), c.stranica);
    for (int p = 1; p <= c.stranica; ++p) {
      const std::string png = testing_support::pdf_page_png(pdf, p, 300, t.file(ime + "-p"));
      ASSERT_FALSE(png.empty());
      // Only a slip layout's last page has the symbol.
      const bool ima = invoices::ui::s_uplatnicom(c.o) && p == c.stranica;
      // An empty reading is the proof that there is no symbol: faktura2 with 40 lines must read ""
      // on page 1 and the payload on page 2, and faktura1 must read "" on its single page.
      EXPECT_EQ(testing_support::read_pdf417(png).out, ima ? v.hub3 : "") << p;
    }
  }
}

}  // namespace
