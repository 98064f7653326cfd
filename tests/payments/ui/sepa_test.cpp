// The SEPA buttons offscreen: the file of a batch's marked orders copied
// into the folder the chooser gives, with the passing messages the user
// reads; the copy checked by the published schema.
#include "payments/ui/sepa.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>

#include <QApplication>
#include <QMessageBox>

#include "app/workspace.h"
#include "payments/ui/virmann.h"
#include "payments/virman.h"
#include "payments/vrk.h"
#include "platform/checkdigits.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/reference.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"

namespace {

// The texts of the message boxes open now.
std::vector<std::string> open_messages() {
  std::vector<std::string> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible())
      out.push_back(m->text().toStdString());
  return out;
}

// Closes the message boxes so that a later open_messages() in the same test does not report them
// again. topLevelWidgets() returns a list of its own, so closing a box does not change the list
// being walked.
void close_messages() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(w)) m->close();
}

// A workspace with the firm's settings and helpers for filling batch SEPA0001. The OIB and file
// number set here reappear in the file names the tests expect: 12345678903 and 5 give
// UN12345678903, then the order date 20260309, 0005 and 701.
struct batch_fixture : testing_support::dataset_fixture {
  batch_fixture() {
    ws->settings.korgodina = "2026";
    ws->settings.korime1 = "OŠ Ivana Gorana Kovačića";
    ws->settings.korkontakt = "Željka Čović";
    ws->settings.koroib = "12345678903";
    ws->settings.korsepadatotekabroj = platform::decimal(5);
    ws->ime_ = "Ana";
  }

  // Adds an order of batch "SEPA0001" to the orders table.
  void order(const char* primatelj, const char* iznos, bool marked, const std::string& iban) {
    // A failed ASSERT leaves only this method, not the test that called it; the test then goes on
    // without the order.
    auto t = ws->tables.require("virman");
    ASSERT_TRUE(t.ok());
    payments::virman v;
    v.tip = "SEPA0001";
    v.printaj = marked;
    v.nalnaz1 = "OŠ Ivana Gorana Kovačića";
    v.naliban = platform::hr_iban("2360000-1101234567");
    v.primaoc1 = primatelj;
    v.primaoc2 = "Vukovarska 12";
    v.par_iban = iban;
    v.pnbo1 = "00";
    v.pnbo2 = "12-2026";
    // The ampersand has to be escaped in the XML; written raw, it would make xmllint reject the
    // file. The Croatian letters and the quotes in a payee's name go through the same check.
    v.svrha1 = "Račun za ožujak & travanj";
    v.iznos = *platform::decimal::parse(iznos);
    // One day before the 10 March that the tests use as the other date, so the two cannot be mixed
    // up unnoticed: the file name carries 20260309, ReqdExctnDt 2026-03-10.
    v.datum = *platform::date::from_ymd(2026, 3, 9);
    v.karensi = "EUR";
    auto r = (*t)->blank();
    ASSERT_TRUE(payments::postavi_virman(r, v).ok());
    ASSERT_TRUE((*t)->append(r).ok());
  }

  // The view "svi" of the batch as the orders window reads it.
  payments::sepa_pogled view() {
    auto t = ws->tables.require("virman");
    payments::sepa_pogled p;
    auto rows = payments::nalozi_serije(**t, "SEPA0001");
    EXPECT_TRUE(rows.ok());
    // Marked and unmarked orders alike are read, so leaving out the unmarked ones is up to the
    // code under test.
    for (uint32_t n : *rows) p.nalozi.push_back(*payments::procitaj_virman(**t, n));
    // front() needs at least one order, so order() must have run before view().
    p.datum_izvrsenja = p.nalozi.front().datum;
    p.datumv = *platform::date::from_ymd(2026, 3, 10);
    return p;
  }
};

}  // namespace

TEST(sepa_window, datoteka_copies_a_valid_file_of_the_two_marked_orders) {
  REQUIRE_REFERENCE();
  batch_fixture f;
  f.order("Dječji vrtić Šumica", "100.00", true, platform::hr_iban("2484008-1100000001"));
  f.order("Neoznačeni d.o.o.", "55.00", false, platform::hr_iban("2484008-1100000001"));
  // The marked amounts add up to 100.00 + 23.45 = 123.45 in two transactions; with the unmarked
  // 55.00 the sum would be 178.45 and the count 3.
  f.order("Knjižara \"Luka\"", "23.45", true, platform::hr_iban("2340009-1110000002"));
  testing_support::temp_dir target;
  testing_support::message_recorder messages;
  int asked = 0;
  payments::ui::datoteka(nullptr, *f.ws, messages, f.view(), [&](QWidget*) {
    ++asked;
    return QString::fromStdString(target.path());
  });
  // Success does not go through the recorder: it appears in a message box that is still open after
  // datoteka() has returned, which is why the box is looked for among the widgets and closed by
  // hand.
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(open_messages(), std::vector<std::string>{"datoteka snimljena."});
  close_messages();

  const std::string name = "UN12345678903202603090005701.xml";
  auto text = platform::default_env().read_file(target.file(name));
  ASSERT_TRUE(text.ok()) << "no copy " << name;
  EXPECT_NE(text->find("<NbOfTxs>2</NbOfTxs>"), std::string::npos);
  EXPECT_NE(text->find("<CtrlSum>123.45</CtrlSum>"), std::string::npos);
  EXPECT_EQ(text->find("Neoznačeni"), std::string::npos);
  // The file is also in the dataset's folder under the same name; the one in target is a second
  // copy.
  EXPECT_TRUE(platform::default_env().exists(f.dir.file(name)));
  // Writing does not move the number on. It still names the file just written, and the next call
  // goes to 6 because number 5 is taken on disk.
  EXPECT_EQ(f.ws->settings.korsepadatotekabroj, platform::decimal(5));

  std::string iso = *text;
  const std::string scthr = "urn:iso:std:iso:20022:tech:xsd:scthr:pain.001.001.03";
  // The file declares the scthr namespace, which the schema used below does not, so a copy with
  // the name swapped is checked. Should the namespace be missing, find() gives npos and replace()
  // throws out_of_range, which fails the test.
  iso.replace(iso.find(scthr), scthr.size(), "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
  ASSERT_TRUE(platform::default_env().write_file_atomic(target.file("iso.xml"), iso).ok());
  auto r = testing_support::run({"/usr/bin/xmllint", "--noout", "--schema",
                                 testing_support::reference_dir() + "/sepa/pain.001.001.03.xsd",
                                 target.file("iso.xml")});
  EXPECT_EQ(r.code, 0);

  // Again: the file on disk keeps its name, the next number is taken.
  payments::ui::datoteka(nullptr, *f.ws, messages, f.view(), [&](QWidget*) { return QString(); });
  // An empty path from the chooser means no message about a copy, yet the file has been written in
  // the dataset's folder and the number has moved to 6.
  EXPECT_TRUE(open_messages().empty());
  EXPECT_EQ(f.ws->settings.korsepadatotekabroj, platform::decimal(6));
  EXPECT_TRUE(platform::default_env().exists(f.dir.file("UN12345678903202603090006701.xml")));
}

// What stops the file is told in a message that stays; nothing is asked.
TEST(sepa_window, a_bad_iban_or_no_mark_writes_nothing) {
  batch_fixture f;
  f.order("Bez IBAN-a", "10.00", true, "");
  testing_support::message_recorder messages;
  int asked = 0;
  const auto chooser = [&](QWidget*) {
    ++asked;
    return QString();
  };
  payments::ui::datoteka(nullptr, *f.ws, messages, f.view(), chooser);
  ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
  EXPECT_NE(messages.stops[0].find("Bez IBAN-a"), std::string::npos);

  // p is a copy, so the order in the table stays marked; the refusal has to come from the view
  // passed in. With the mark off, the message is about marks and no longer about the missing IBAN.
  auto p = f.view();
  p.nalozi[0].printaj = false;
  testing_support::message_recorder none;
  platform::system_programs programs;
  // With a program entered, the missing-program stop cannot be what holds the file back here.
  f.ws->settings.korputcd = "/opt/burn/cdburn";
  payments::ui::snimanje_na_cd(nullptr, *f.ws, none, programs, p);
  EXPECT_EQ(none.infos, std::vector<std::string>{payments::nema_oznacenih});
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(open_messages().empty());
  auto files = platform::default_env().list(f.dir.path());
  for (const auto& e : *files) EXPECT_FALSE(e.name.starts_with("UN")) << e.name;
}

// "snimanje na CD" without a program to burn with says so and writes no
// file: the file number stays for the next file.
TEST(sepa_window, snimanje_na_cd_without_its_program_writes_nothing) {
  batch_fixture f;
  f.order("Dječji vrtić Šumica", "100.00", true, platform::hr_iban("2484008-1100000001"));
  // Blanks alone count as no program.
  f.ws->settings.korputcd = "  ";
  const platform::decimal broj = f.ws->settings.korsepadatotekabroj;
  testing_support::message_recorder messages;
  platform::system_programs programs;
  payments::ui::snimanje_na_cd(nullptr, *f.ws, messages, programs, f.view());
  EXPECT_EQ(messages.stops,
            std::vector<std::string>{"U postavkama nije upisan program za snimanje CD-a."});
  EXPECT_EQ(f.ws->settings.korsepadatotekabroj, broj);
  auto files = platform::default_env().list(f.dir.path());
  ASSERT_TRUE(files.ok());
  for (const auto& e : *files) EXPECT_FALSE(e.name.starts_with("UN")) << e.name;
}

// The orders window's "datoteka" on a batch with two marked orders (and
// one unmarked): the button's log line, a file the schema takes, copied
// into the chosen folder; the window's file number field shows the
// number used and the first order of the view is current.
TEST(sepa_window, the_orders_windows_datoteka_writes_a_valid_file) {
  REQUIRE_REFERENCE();
  batch_fixture f;
  app::workspace& ws = *f.ws;
  // The tip must be the one order() writes, or the window would open on a batch without these
  // orders. The second date, 10 March, is the one expected in ReqdExctnDt.
  payments::nova_serija m{*platform::date::from_ymd(2026, 3, 2),
                          *platform::date::from_ymd(2026, 3, 10), "plaće", "SEPA0001"};
  auto made = payments::oknovivrk(ws, m);
  ASSERT_TRUE(made.ok());
  f.order("Dječji vrtić Šumica", "100.00", true, platform::hr_iban("2484008-1100000001"));
  f.order("Neoznačeni d.o.o.", "55.00", false, platform::hr_iban("2484008-1100000001"));
  f.order("Knjižara \"Luka\"", "23.45", true, platform::hr_iban("2340009-1110000002"));
  auto opened = payments::otvori(ws, made->recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  testing_support::message_recorder messages;
  w.set_messages(&messages);
  testing_support::temp_dir target;
  w.set_folder_chooser([&](QWidget*) { return QString::fromStdString(target.path()); });
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  // Set after the batch is made and the window is active, so that no number drawn on the way
  // replaces it. The file name pads it to four digits: 41 gives 0041.
  ws.settings.korsepadatotekabroj = platform::decimal(41);

  // Starts from the third order, so that row 0 being current afterwards shows that the button
  // moved there.
  w.grid()->setCurrentIndex(w.model()->index(2, 0));
  testing_support::press(&w, "datoteka");
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(open_messages(), std::vector<std::string>{"datoteka snimljena."});
  close_messages();
  const std::string name = "UN12345678903202603090041701.xml";
  auto text = platform::default_env().read_file(target.file(name));
  ASSERT_TRUE(text.ok()) << "no copy " << name;
  EXPECT_NE(text->find("<NbOfTxs>2</NbOfTxs>"), std::string::npos);
  EXPECT_NE(text->find("<CtrlSum>123.45</CtrlSum>"), std::string::npos);
  EXPECT_NE(text->find("<ReqdExctnDt>2026-03-10</ReqdExctnDt>"), std::string::npos);
  EXPECT_EQ(w.field("korsepadatotekabroj")->text(), "41");
  EXPECT_EQ(w.model()->row_of(w.current_recno()), 0);
  EXPECT_NE(testing_support::todays_log(ws.settings.korputbaze).find("VIRMANN.SEPA"),
            std::string::npos);

  std::string iso = *text;
  const std::string scthr = "urn:iso:std:iso:20022:tech:xsd:scthr:pain.001.001.03";
  iso.replace(iso.find(scthr), scthr.size(), "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
  ASSERT_TRUE(platform::default_env().write_file_atomic(target.file("iso.xml"), iso).ok());
  auto r = testing_support::run({"/usr/bin/xmllint", "--noout", "--schema",
                                 testing_support::reference_dir() + "/sepa/pain.001.001.03.xsd",
                                 target.file("iso.xml")});
  EXPECT_EQ(r.code, 0);
  w.close();
}
