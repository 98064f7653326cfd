// The invoice print windows: the one invoice of the lines window (F11,
// "piši" mailed through the desktop's mail program) and the range of the
// outgoing book, their documents read back by poppler's pdftotext and
// pdfinfo and, for the RTF, by LibreOffice.
#include "invoices/prints/ui/kfakture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/workspace.h"
#include "invoices/entry/ui/fakture.h"
#include "invoices/prints/ui/kfaktureselekt.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "support/dataset_fixture.h"
#include "support/lo_reader.h"
#include "support/pdf_reading.h"
#include "support/run.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::pdf_pages;
using testing_support::pdf_text;
using testing_support::run;
using testing_support::when_open;

namespace {

// A firm with customer 7 (who has an e-mail address) and its invoices
// 1, 2 and 3 of book 1, each with its own lines.
struct knjiga {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;

  knjiga() {
    ws.settings.korgodina = "2019";
    ws.settings.korvrstakir = 1;
    ws.settings.korobveznikpdv = true;
    ws.settings.korime1 = "Škola Đurđevac";
    ws.settings.korime2 = "Trg 1";
    ws.settings.kormjesto = "Đurđevac";
    ws.settings.koriban = "HR1210010051863000160";
    auto kom = ws.tables.get("kom");
    auto p = kom->blank();
    EXPECT_TRUE(p.set_text("skom", "7").ok());
    EXPECT_TRUE(p.set_text("komitent", "Čvorak d.o.o.").ok());
    EXPECT_TRUE(p.set_text("mail", "racuni@cvorak.hr").ok());
    EXPECT_TRUE(kom->append(p).ok());
  }

  void racun(int64_t broj, int stavki) {
    const std::string code = "R" + std::to_string(broj);
    auto r = ws.tables.kir().table()->blank();
    EXPECT_TRUE(r.set_text("codekir", code).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_text("brojifa", std::to_string(broj) + "-1-1").ok());
    EXPECT_TRUE(r.set_date("datumifa", *platform::date::from_ymd(2019, 3, 15)).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    EXPECT_TRUE(ws.tables.kir().insert(r).ok());
    auto t = ws.tables.require("fakture");
    ASSERT_TRUE(t.ok());
    for (int i = 1; i <= stavki; ++i) {
      auto l = (*t)->blank();
      EXPECT_TRUE(l.set_text("codefak", code + "-" + std::to_string(i)).ok());
      EXPECT_TRUE(l.set_text("codekir", code).ok());
      EXPECT_TRUE(l.set_text("naziv", "Usluga " + std::to_string(broj) + "." + std::to_string(i)).ok());
      EXPECT_TRUE(l.set_number("kol", amount("1")).ok());
      EXPECT_TRUE(l.set_number("cijenabp", amount("100")).ok());
      EXPECT_TRUE(l.set_number("cijena", amount("125")).ok());
      EXPECT_TRUE(l.set_number("porez", platform::decimal(25)).ok());
      EXPECT_TRUE(l.set_number("zanaplatu", amount("125")).ok());
      EXPECT_TRUE((*t)->append(l).ok());
    }
  }
};

}  // namespace

// F11 in the lines window opens the print; "piši" with "pošalji na e-mail
// kupca" writes the PDF without the preview, asks, and on Yes hands the
// mail to the program the settings name, with an argument list.
TEST(kfakture_window, pisi_mails_the_pdf_through_the_mail_program_of_the_settings) {
  knjiga b;
  b.racun(1, 2);
  const std::string args_file = b.f.dir.file("args.txt");
  const std::string script = b.f.dir.file("mailer.sh");
  {
    auto st = platform::default_env().write_file_atomic(
        script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args_file + "'\n");
    ASSERT_TRUE(st.ok());
    ASSERT_EQ(run({"/bin/chmod", "+x", script}).code, 0);
  }
  b.ws.settings.korputemail = script;
  b.ws.settings.korfakmail = false;

  auto k = invoices::procitaj_kir(*b.ws.tables.kir().table(), 1);
  ASSERT_TRUE(k.ok());
  invoices::ui::fakture lines(b.ws, invoices::ui::radni_racun_od(*k, false));
  lines.show();
  QApplication::setActiveWindow(&lines);
  bool seen = false;
  int previews = 0;
  std::vector<std::string> questions;
  std::string pdf;
  when_open<invoices::ui::kfakture>([&](invoices::ui::kfakture* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), QString("ispis"));
    w->prikazi = [&](const platform::print::document&, const std::string&) { ++previews; };
    w->pitaj = [&](const std::string& q) {
      questions.push_back(q);
      return true;
    };
    w->mail_tick()->setChecked(true);
    QTest::mouseClick(w->pisi_button(), Qt::LeftButton);
    pdf = w->zadnja_datoteka();
    w->close();
  });
  QTest::keyClick(&lines, Qt::Key_F11);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(b.ws.settings.korfakmail);
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(questions, std::vector<std::string>{"Zaista želite poslati račun?"});
  ASSERT_FALSE(pdf.empty());
  const QString name = QFileInfo(QString::fromStdString(pdf)).fileName();
  EXPECT_TRUE(name.startsWith("racun1-1-1")) << name.toStdString();
  EXPECT_TRUE(name.endsWith(".pdf"));
  EXPECT_EQ(name.size(), QString("racun1-1-1").size() + 10 + 4);
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("Usluga 1.2"), std::string::npos) << text;
  EXPECT_NE(text.find("250,00"), std::string::npos) << text;

  // The mail program is left running by itself; its list comes soon.
  std::string got;
  for (int i = 0; i < 200 && got.empty(); ++i) {
    QTest::qWait(20);
    if (auto r = platform::default_env().read_file(args_file)) got = *r;
  }
  EXPECT_EQ(got, "--utf8\n--subject\nŠkola Đurđevac Trg 1 Đurđevac izlazni račun 1\n--body\n" +
                     name.toStdString() + "\n--attach\n" + pdf + "\nracuni@cvorak.hr\n");
}

// The answer No sends nothing; without the tick "piši" shows the preview
// and asks nothing; an invoice without lines draws nothing and says so.
TEST(kfakture_window, no_mail_on_no_and_the_preview_without_the_tick) {
  knjiga b;
  b.racun(1, 1);
  b.racun(2, 0);
  b.ws.settings.korputemail = "/nonexistent/mailer";
  std::vector<std::string> said;
  {
    invoices::ui::kfakture w(b.ws, {"R1", "izlazni račun 1", "", ""});
    int previews = 0, asked = 0;
    w.prikazi = [&](const platform::print::document& d, const std::string&) {
      ++previews;
      EXPECT_EQ(d.page_count(), 1);
    };
    w.pitaj = [&](const std::string&) { return ++asked, false; };
    w.poruka = [&](const std::string& t) { said.push_back(t); };
    b.ws.settings.korfakmail = true;
    w.pisi();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(previews, 0);
    b.ws.settings.korfakmail = false;
    w.pisi();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(said.empty());
  }
  invoices::ui::kfakture w(b.ws, {"R2", "izlazni račun 2", "", ""});
  w.prikazi = [&](const platform::print::document&, const std::string&) { ADD_FAILURE(); };
  w.poruka = [&](const std::string& t) { said.push_back(t); };
  w.pisi();
  EXPECT_EQ(said, std::vector<std::string>{"Račun nema stavaka."});
  EXPECT_TRUE(w.zadnja_datoteka().empty());
}

// Three invoices of 1, 3 and 2 lines in the range 1 to 3: the slips make
// one PDF in the list's order (book number descending), a page each, the
// page numbers running on; "piši" one RTF whose pages LibreOffice reads.
TEST(kfaktureselekt_window, a_range_of_three_is_one_document_in_the_books_order) {
  knjiga b;
  b.racun(1, 1);
  b.racun(2, 3);
  b.racun(3, 2);
  b.racun(4, 1);
  b.ws.settings.korporkir = platform::decimal(1);
  invoices::brojevi_ispisa raspon{1, 3};
  invoices::ui::kfaktureselekt w(b.ws, raspon);
  EXPECT_EQ(w.od()->text(), QString("1"));
  int previews = 0;
  w.prikazi = [&](const platform::print::document&, const std::string&) { ++previews; };
  w.uplatnice(false);
  const std::string pdf = w.zadnja_datoteka();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(pdf)).fileName().startsWith("racun3-1-1"));
  EXPECT_EQ(pdf_pages(pdf), 3);
  const std::string text = pdf_text(pdf);
  const size_t u3 = text.find("Usluga 3.1"), u2 = text.find("Usluga 2.3"),
               u1 = text.find("Usluga 1.1");
  ASSERT_NE(u3, std::string::npos) << text;
  ASSERT_NE(u2, std::string::npos);
  ASSERT_NE(u1, std::string::npos);
  EXPECT_LT(u3, u2);
  EXPECT_LT(u2, u1);
  EXPECT_EQ(text.find("Usluga 4.1"), std::string::npos);
  EXPECT_NE(text.find("stranica 3"), std::string::npos) << text;
  EXPECT_EQ(w.windowTitle(), QString("Ispisujem 1 još malo pripremam ..."));

  w.pisi();
  const std::string rtf = w.zadnja_datoteka();
  ASSERT_FALSE(rtf.empty());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(rtf)).fileName().startsWith("racuni"));
  EXPECT_TRUE(rtf.ends_with(".rtf"));
  if (!platform::default_env().exists("/usr/bin/soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF is not read back";
  testing_support::convert(rtf, b.f.dir.path(), "pdf", b.f.dir.file("lo"));
  const std::string back =
      b.f.dir.file("lo") + "/" + QFileInfo(QString::fromStdString(rtf)).completeBaseName().toStdString() + ".pdf";
  EXPECT_EQ(pdf_pages(back), 3);
}
