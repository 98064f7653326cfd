/*
 * Drives the order and contract windows with key presses, clicks and direct calls on a temporary
 * dataset, then checks the grids, the stored records and the day's log. Modal windows block the
 * call that opens them, so what happens inside one is registered with when_open before the click,
 * and these callbacks nest the way the windows do. Questions, mail sending and the edit dialog are
 * replaced through the windows' callback members, which lets a test answer them and record what
 * was asked.
 */
#include "invoices/contracts/ui/nar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ui/entry_grid.h"
#include "app/ui/verudidiv_.h"
#include "invoices/contracts/registar_ugovora.h"
#include "invoices/contracts/stavke_narudzbe.h"
#include "invoices/contracts/ui/kprometprimka.h"
#include "invoices/contracts/ui/novitemugo.h"
#include "invoices/contracts/ui/prometprimka.h"
#include "invoices/contracts/ui/ugo.h"
#include "invoices/ui/register.h"
#include "platform/process.h"
#include "support/dataset_fixture.h"
#include "support/grid_typing.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/run.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::cell;
using testing_support::message_recorder;
using testing_support::type;
using testing_support::when_open;

namespace {

// Adds one supplier to "kom". A failing ASSERT leaves only this helper, not the test that called
// it.
void partner(app::workspace& ws, const char* skom, const char* name, const char* mail) {
  auto t = ws.tables.get("kom");
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("skom", skom).ok());
  ASSERT_TRUE(r.set_text("komitent", name).ok());
  ASSERT_TRUE(r.set_text("mail", mail).ok());
  ASSERT_TRUE(t->append(r).ok());
}

}  // namespace

// The main menu's "narudžbenice": "novi" proposes the first number, the
// supplier typed by code takes its name, "OK" stores the order; "otvori"
// opens its lines with one empty line, a line typed there (2 × 10 at 10 %
// and 25 %) gives 22,50 to pay and the totals; the list shows the order.
TEST(nar_window, a_new_order_with_one_line_from_the_main_menu) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  // The suffix returns in the proposed number "1 /N", and the contact below returns as the stored
  // order's inicirao.
  ws.settings.korsufnar = "/N";
  ws.settings.korkontakt = "Ana";
  testing_support::add_only_user(ws, "lozinka");
  partner(ws, "7", "Papirnica d.o.o.", "nabava@papirnica.hr");
  invoices::ui::declare_windows(ws.windows);
  app::ui::verudidiv_ menu(ws);
  message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  ASSERT_TRUE(menu.button("nar"));
  ASSERT_TRUE(menu.button("nar")->isEnabled());

  // The checks on the lines window sit in a callback; if that window never opened they would be
  // skipped silently. The flag turns that into a failure.
  bool lines_seen = false;
  // Registered before the click on "nar" further down, because that click returns only once the
  // list is closed.
  when_open<invoices::ui::nar>([&](invoices::ui::nar* list) {
    EXPECT_EQ(list->windowTitle(), QString::fromUtf8("narudžbenice"));
    when_open<invoices::ui::novitemugo>([&](invoices::ui::novitemugo* d) {
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("nova narudžbenica"));
      EXPECT_EQ(d->broj()->text(), QString("1 /N"));
      // The supplier is looked up when the field is left, so it needs the focus first and the Tab
      // after the typing. The blanks around 7 must not prevent the match.
      d->sifra()->setFocus();
      QTest::keyClicks(d->sifra(), " 7 ");
      QTest::keyClick(d->sifra(), Qt::Key_Tab);
      EXPECT_EQ(d->ime()->text(), QString("Papirnica d.o.o."));
      d->napomena()->setText("Uredski materijal");
      d->iznos()->setText("1.000,00");
      // F10 acts as "OK": it stores the order and closes the dialog, so the click on "novi"
      // returns and the list has its row.
      QTest::keyClick(d, Qt::Key_F10);
    });
    QTest::mouseClick(list->button("novi"), Qt::LeftButton);
    QTableView* g = list->grid();
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(cell(g, 0, 0), QString("1 /N"));
    EXPECT_EQ(cell(g, 0, 2), QString("Papirnica d.o.o."));
    EXPECT_EQ(cell(g, 0, 3), QString("1.000,00"));
    EXPECT_EQ(cell(g, 0, 5), QString("1.000,00"));
    when_open<invoices::ui::prometprimka>([&](invoices::ui::prometprimka* w) {
      lines_seen = true;
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8("narudžbenica 1 /N"));
      QTableView* lg = w->grid();
      ASSERT_EQ(lg->model()->columnCount(), 9);
      // The new order has no lines yet; opening it supplied this one.
      ASSERT_EQ(lg->model()->rowCount(), 1);
      type(lg, 0, 0, "Papir");
      type(lg, 0, 2, "2");
      type(lg, 0, 3, "10");
      type(lg, 0, 4, "10");
      type(lg, 0, 6, "25");
      // Columns 5 and 7 were not typed: 2 × 10 = 20, 10 % of that is 2,00, and 18 plus 25 % is
      // 22,50.
      EXPECT_EQ(cell(lg, 0, 5), QString("2,00"));
      EXPECT_EQ(cell(lg, 0, 7), QString("22,50"));
      EXPECT_EQ(w->ukupno()->text(), QString("20,00"));
      EXPECT_EQ(w->ukupnop()->text(), QString("22,50"));
      // A second line by "novi red", left without a name, goes at closing.
      w->novi_red();
      EXPECT_EQ(lg->model()->rowCount(), 2);
      // The note is left with Tab, as a user would, so that it is written before the window
      // closes; the list shows it in its column 6 afterwards.
      w->napomena()->setFocus();
      w->napomena()->setText("Papir za ured");
      QTest::keyClick(w->napomena(), Qt::Key_Tab);
      w->reject();
    });
    QTest::mouseClick(list->button("otvori"), Qt::LeftButton);
    EXPECT_EQ(cell(g, 0, 6), QString("Papir za ured"));
    // Closes the list, without which the click on the menu button would not return.
    QTest::keyClick(list, Qt::Key_Escape);
  });
  QTest::mouseClick(menu.button("nar"), Qt::LeftButton);
  EXPECT_TRUE(lines_seen);

  auto rows = invoices::redovi_registra(ws, invoices::vrsta_ugovora::narudzbenica, 1);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  auto z = invoices::procitaj_ugovor(ws, rows->front());
  ASSERT_TRUE(z.ok());
  EXPECT_EQ(z->skom, "7");
  EXPECT_EQ(z->inicirao, "Ana");
  EXPECT_EQ(z->iznos, amount("1000"));
  EXPECT_TRUE(z->codedok.ends_with("na"));
  auto lines = invoices::linije_narudzbe(ws, z->codedok);
  ASSERT_TRUE(lines.ok());
  // Two lines were in the grid; the nameless one was removed when the window closed.
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].iznosi.ukupnop, amount("22.5"));
  const std::string log = testing_support::todays_log(ws.program_dir());
  EXPECT_NE(log.find("ulazim u NARUDŽBENICE"), std::string::npos) << log;
  EXPECT_NE(log.find("NAR.Novi " + z->codedok), std::string::npos);
  EXPECT_NE(log.find("NAR.OTVORI"), std::string::npos);
  EXPECT_NE(log.find("PROMETPRIMKA.novi red"), std::string::npos);
}

// The mail to the supplier goes to the order's partner found by its code,
// with the order's number in the subject, to a mail program that gets its
// values as arguments: a subject full of shell characters stays one
// argument and runs nothing.
TEST(nar_window, the_order_mail_goes_to_the_partner_of_its_code_as_arguments) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korime1 = "Škola $(touch hacked)";
  ws.settings.korime2 = "Trg 1; touch hacked2";
  // Same name, other code and other address, stored first: a lookup by name could pick this
  // partner, a lookup by code 7 can't.
  partner(ws, "5", "Papirnica d.o.o.", "krivi@papirnica.hr");
  partner(ws, "7", "Papirnica d.o.o.", "nabava@papirnica.hr");
  invoices::zapis_ugovora z;
  z.codedok = "ABCDEFGHna";
  z.brojufa = "12 /N";
  z.skom = "7";
  z.komitent = "Papirnica d.o.o.";
  z.imetem = "Opis";
  const std::string out = f.dir.path() + "/args.txt";
  const std::string script = f.dir.path() + "/mailer.sh";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out << "\n";
  }
  // The script has to be executable, as it is started as a program by its path.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string asked;
  invoices::ui::posta_narudzbe p;
  p.pitaj = [&](const std::string& q) {
    asked = q;
    return true;
  };
  // Captured by reference in the callback below, so it must live as long as that callback can be
  // called.
  platform::system_programs progs;
  p.posalji = [&](const platform::desktop_mail& m) {
    return platform::open_desktop_mail(progs, script, m);
  };
  // No message to the user is expected on this path, so any message fails the test.
  p.poruka = [](const std::string& m) { ADD_FAILURE() << m; };
  const std::string pdf = invoices::ui::posalji_narudzbu(ws, z, p);
  ASSERT_FALSE(pdf.empty());
  EXPECT_TRUE(std::filesystem::exists(pdf));
  const std::string name = std::filesystem::path(pdf).filename().string();
  // The blank and the slash of "12 /N" are dropped, which keeps the number usable within a file
  // name.
  EXPECT_TRUE(name.starts_with("narudzbenica12N")) << name;
  EXPECT_EQ(asked, "Zaista želite poslati " + name + "?");
  // The mail program runs as its own process, so the test waits for its output, at most 200 × 20
  // ms, or about four seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The shell creates the output file before the loop has written to it, so its existence alone
  // does not mean the arguments are complete.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  const std::vector<std::string> expected = {
      "--utf8",
      "--subject",
      "Škola $(touch hacked) Trg 1; touch hacked2 Narudžbenica br.12 /N",
      "--body",
      name,
      "--attach",
      pdf,
      "nabava@papirnica.hr"};
  EXPECT_EQ(args, expected);
  EXPECT_FALSE(std::filesystem::exists(f.dir.path() + "/hacked"));
  EXPECT_FALSE(std::filesystem::exists("hacked2"));
  // The PDF reads back with its number and line table.
  auto text = testing_support::run({"/usr/bin/pdftotext", pdf, "-"});
  // The "-" makes pdftotext write to its standard output, which is where the text checked here
  // comes from.
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("Narudžbenica br. 12 /N"), std::string::npos) << text.out;

  // Answered No: the PDF stays, nothing is handed over.
  bool handed = false;
  p.pitaj = [](const std::string&) { return false; };
  p.posalji = [&](const platform::desktop_mail&) {
    handed = true;
    return platform::status();
  };
  const std::string kept = invoices::ui::posalji_narudzbu(ws, z, p);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(handed);
}

// The contracts window shows its sums and deletes after "Da".
TEST(ugo_window, lists_contracts_with_their_sums_and_deletes_after_da) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  {
    auto t = ws.tables.get("ugo");
    auto r = t->blank();
    // The contract's own amount equals the net invoice sum, 1250 − 250 = 1000. Only the switch to
    // 1.250,00 below shows that column 5 holds the invoiced sum.
    for (auto st : {r.set_text("codeugo", "C1ug"), r.set_text("codedok", "C1ug"),
                    r.set_text("brojufa", "4"), r.set_number("iznos", amount("1000"))})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(t->append(r).ok());
    auto k = ws.tables.kur().table()->blank();
    for (auto st :
         {k.set_text("codekur", "K1"), k.set_text("codeugo", "C1ug"),
          k.set_number("svotaufa", amount("1250")), k.set_number("porez23", amount("250")),
          k.set_number("vrstakur", platform::decimal(1))})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(ws.tables.kur().insert(k).ok());
  }
  // Option 2 shows sums without tax, option 1 with it. It is set before the window is built, so
  // the first display is already net.
  ws.settings.korugopdv = platform::decimal(2);
  invoices::ui::ugo w(ws);
  w.show();
  QTest::qWait(20);
  QTableView* g = w.grid();
  ASSERT_EQ(g->model()->rowCount(), 1);
  EXPECT_EQ(cell(g, 0, 5), QString("1.000,00"));
  // Changing the option has two effects, both checked: the grid shows the new sums at once and the
  // setting is updated.
  w.opcija_pdv(1);
  EXPECT_EQ(cell(g, 0, 5), QString("1.250,00"));
  EXPECT_EQ(ws.settings.korugopdv, platform::decimal(1));
  std::string asked;
  // An answer other than "Da" must leave the contract in place.
  w.pitaj = [&](const std::string& q) {
    asked = q;
    return std::string("X");
  };
  w.brisi();
  EXPECT_EQ(asked, "Zaista želite poništiti 4 ?");
  EXPECT_EQ(g->model()->rowCount(), 1);
  w.pitaj = [](const std::string&) { return std::string("Da"); };
  w.brisi();
  EXPECT_EQ(g->model()->rowCount(), 0);
  EXPECT_NE(testing_support::todays_log(ws.program_dir()).find("UGO.BRIŠI C1ug 4"),
            std::string::npos);
}

// F7 deletes in the orders window however often it became active again:
// its keys are bound once.
TEST(nar_window, f7_asks_to_delete_after_the_window_was_activated_again) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  {
    auto t = ws.tables.get("ugo");
    auto r = t->blank();
    for (auto st : {r.set_text("codeugo", "N1na"), r.set_text("codedok", "N1na"),
                    r.set_text("brojufa", "3 ")})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(t->append(r).ok());
  }
  invoices::ui::nar w(ws);
  int asked = 0;
  // Counts the questions and declines, so the order stays and a key bound twice could ask again.
  w.pitaj = [&](const std::string& q) {
    ++asked;
    EXPECT_EQ(q, "Zaista želite poništiti 3 ?");
    return std::string("X");
  };
  // "promjeni" opens the edit dialog and closes it: the window is active
  // again afterwards.
  w.dijalog = [&w](invoices::zapis_ugovora&, bool) {
    QDialog d(&w);
    // The timer has to be started before exec, which blocks until the dialog is rejected.
    QTimer::singleShot(30, &d, &QDialog::reject);
    d.exec();
  };
  when_open<invoices::ui::nar>([&](invoices::ui::nar* list) {
    // Each call opens and closes a dialog, so the window becomes active again twice before F7 is
    // pressed; the waits let those events be handled.
    list->promjeni();
    QTest::qWait(30);
    list->promjeni();
    QTest::qWait(30);
    ASSERT_TRUE(list->isActiveWindow());
    QTest::keyClick(list, Qt::Key_F7);
    QTest::qWait(20);
    // Ends the exec below, after which the count is checked: exactly one question, neither missed
    // nor repeated.
    list->reject();
  });
  w.exec();
  EXPECT_EQ(asked, 1);
}
