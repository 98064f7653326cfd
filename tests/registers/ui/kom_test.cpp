/*
 * Drives the partners window the way a user does, with keys, buttons, cell edits and dialogs, then
 * checks the tables, the log and the recorded messages. The tests share their starting data: two
 * live partners, a deleted one, three postings and one contract amount. A dialog is handled by a
 * function queued with when_open before the key or call that opens it, so those two steps must
 * stay in that order. Effects that the window leaves to the event loop are read after settle.
 */
#include "registers/ui/kom.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "app/ui/grid.h"
#include "app/ui/verudidiv_.h"
#include "registers/picker.h"
#include "registers/ui/editkom.h"
#include "registers/ui/kkom.h"
#include "registers/ui/novikom.h"
#include "registers/ui/prozori.h"
#include "registers/ui/register.h"
#include "registers/ui/trazi2kom.h"
#include "registers/ui/trazi2uni.h"
#include "registers/ui/trazikom.h"
#include "support/menu_login.h"
#include "support/xbase.h"
#include "ui_support.h"

using registers::ui::kom;
using registers_ui_testing::press;
using registers_ui_testing::recorder;
using registers_ui_testing::registri;
using registers_ui_testing::settle;
using registers_ui_testing::type;
using registers_ui_testing::viewer;
using registers_ui_testing::when_open;

namespace {

// The last digit is the ISO 7064 MOD 11,10 check digit: 1234567890 gives 3. The tests use the same
// ten digits ending in 1 as the wrong OIB.
const char* good_oib = "12345678903";

// A partners window with every message, question and viewer recorded.
struct prozor : registers_ui_testing::recorded_window<kom> {
  explicit prozor(registri& f) : recorded_window(f.w()) {}
  std::vector<std::string> codes() { return column(kom::c_skom); }
  void to_row(int row, int c = kom::c_naziv) { recorded_window::to_row(row, c); }
};

// With kork3 at 2 only the postings on account 2200 count: partner 1 stands at -125.50, partner 2
// at 20.00, together -105.50. The 1000 on account 1200 comes in when a test changes the class
// choice. Record numbers follow the order of these calls, so partners 1 and 2 are records 1 and 2,
// and postings 1 and 2 belong to partner 1; tests read them by those numbers.
struct partneri : registri {
  partneri() {
    ws->settings.kork3 = 2;
    add("kom", {{"skom", "1"}, {"komitent", "Prvi d.o.o."}});
    add("kom", {{"skom", "2"}, {"komitent", "Drugi obrt"}, {"oib", good_oib}});
    // Deleted, so no list shows it, yet its code stays taken: the next code proposed is 4, not 3.
    add("kom", {{"skom", "3"}, {"komitent", "Izbrisani"}}, true);
    add("promet", {{"skom", "1"}, {"racun", "2200"}, {"potrazuje", "125.5"}});
    add("promet", {{"skom", "1"}, {"racun", "1200"}, {"duguje", "1000"}});
    add("promet", {{"skom", "2"}, {"racun", "2200"}, {"duguje", "20"}});
    add("kur", {{"skom", "2"}, {"codeugo", "_U000001ug"}, {"svotaufa", "80"}});
  }
};

}  // namespace

TEST(kom_window, the_main_menu_opens_it_and_f5_adds_a_partner_that_f3_finds) {
  partneri f;
  app::workspace& ws = f.w();
  testing_support::add_only_user(ws, "lozinka");
  registers::ui::declare_windows(ws.windows);

  app::ui::verudidiv_ menu(ws);
  recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  ASSERT_NE(menu.button("kom"), nullptr);
  ASSERT_TRUE(menu.button("kom")->isEnabled());

  // The checks inside the handler count only if it ran; without this flag a menu button that opens
  // nothing would go unnoticed.
  bool seen = false;
  recorder messages;
  app::scripted_confirmer questions;
  viewer desk;
  when_open<kom>([&](kom* w) {
    seen = true;
    // The menu creates this window, so the recorders can be put in only here, before the first key
    // that could raise a message or a question.
    w->set_messages(&messages);
    w->set_confirmer(&questions);
    w->set_viewer(&desk);
    EXPECT_EQ(w->windowTitle(), QString("komitenti"));
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->saldo(), QString("-105,50"));

    // F5: the dialog proposes the next code; a wrong OIB keeps it open.
    when_open<registers::ui::novikom_dialog>([&](registers::ui::novikom_dialog* d) {
      EXPECT_EQ(d->windowTitle(), QString("novi komitent"));
      EXPECT_EQ(d->box("skom")->text(), QString("4"));
      type(d->box("komitent"), QString::fromUtf8("Žuti cvijet d.o.o."));
      d->box("oib")->setText("12345678901");
      QTest::keyClick(d, Qt::Key_F10);
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(messages.stops, std::vector<std::string>{"Neispravan OIB."});
      d->box("oib")->setText(good_oib);
      // This OIB has a correct check digit but belongs to partner 2. That does not block the save:
      // the record is stored and the user is told whose OIB it is.
      press(d, "OK");
    });
    QTest::keyClick(w, Qt::Key_F5);
    settle();
    EXPECT_EQ(w->model()->rowCount(), 3);
    const uint32_t added = w->current_recno();
    EXPECT_EQ(f.text("kom", added, "komitent"), "Žuti cvijet d.o.o.");
    // The partner whose OIB it shares is named.
    EXPECT_EQ(messages.stops.back(), "OIB 12345678903 već ima komitent 2 Drugi obrt.");

    // Away from it, then F3 finds it by a part of its name.
    w->activateWindow();
    EXPECT_TRUE(testing_support::wait_active(w));
    w->grid()->setCurrentIndex(w->model()->index(0, kom::c_naziv));
    // The new partner was current after F5, so the search proves something only if the window has
    // really left it.
    ASSERT_NE(w->current_recno(), added);
    when_open<registers::ui::trazikom>([&](registers::ui::trazikom* d) {
      d->trazi01()->clear();
      d->trazi02()->setText("cvijet");
      press(d, "OK");
    });
    QTest::keyClick(w, Qt::Key_F3);
    settle();
    EXPECT_EQ(w->current_recno(), added);
    // Esc does not close this window, so the handler ends it itself; the menu click that opened it
    // can then return.
    w->done(QDialog::Rejected);
  });
  menu.button("kom")->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(f.count_in_log("ulazim u KOMITENTI"), 1u);
  // The code is padded with blanks in the log line, so the spaces in this text matter.
  EXPECT_EQ(f.count_in_log("KOM.NOVI 4          Žuti cvijet d.o.o."), 1u);
  EXPECT_EQ(questions.asked.size(), 0u);
  menu_messages.errors.clear();
}

TEST(kom_window, shows_the_sums_by_the_class_choice_and_keeps_the_order_setting) {
  partneri f;
  prozor p(f);
  EXPECT_EQ(p.codes(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(p.cell(0, kom::c_stavki), QString("1"));
  EXPECT_EQ(p.cell(0, kom::c_saldo), QString("-125,50"));
  EXPECT_EQ(p.cell(1, kom::c_saldo), QString("20,00"));
  EXPECT_EQ(p.cell(1, kom::c_ugovori), QString("80,00"));
  EXPECT_EQ(p.cell(0, kom::c_ugovori), QString());  // zero shows blank
  EXPECT_EQ(p.w.saldo(), QString("-105,50"));
  // Choice 4 takes in account 1200 as well: partner 1 becomes 1000 - 125.50 = 874.50 over two
  // postings, and with partner 2's 20.00 the total is 894.50.
  p.w.klase(4);
  EXPECT_EQ(p.cell(0, kom::c_stavki), QString("2"));
  EXPECT_EQ(p.cell(0, kom::c_saldo), QString("874,50"));
  EXPECT_EQ(p.w.saldo(), QString("894,50"));
  EXPECT_EQ(f.w().settings.kork3, platform::decimal(4));

  // By name "Drugi" comes first; the current partner stays current and the
  // settings file is written.
  p.to_row(0);
  // The record number is kept because the row is no help here: sorting by name moves partner 1
  // from row 0 to row 1.
  const uint32_t first = p.w.current_recno();
  p.w.poredak(2);
  EXPECT_EQ(p.codes(), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(p.w.current_recno(), first);
  EXPECT_TRUE(platform::default_env().exists(f.dir.file("KORISNIK.MEM")));
  EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
}

TEST(kom_window, a_new_code_asks_and_rewrites_and_cells_are_written_as_left) {
  partneri f;
  prozor p(f);
  p.show();
  auto* m = p.w.model();
  // The name and the OIB are written at once; a wrong OIB only warns.
  ASSERT_TRUE(m->setData(m->index(0, kom::c_naziv), "Prvi d.d.", Qt::EditRole));
  EXPECT_EQ(f.text("kom", 1, "komitent"), "Prvi d.d.");
  ASSERT_TRUE(m->setData(m->index(0, kom::c_oib), "12345678901", Qt::EditRole));
  settle();
  EXPECT_EQ(f.text("kom", 1, "oib"), "12345678901");
  EXPECT_EQ(p.messages.stops, std::vector<std::string>{"Neispravan OIB."});
  ASSERT_TRUE(m->setData(m->index(0, kom::c_jn), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(f.w().tables.get("kom")->read(1)->flag("jn"));

  // A code another partner has is refused; answered No nothing changes.
  ASSERT_TRUE(m->setData(m->index(0, kom::c_skom), "2", Qt::EditRole));
  // setData answers true even for a code that is then refused, because the window decides
  // afterwards. Its return value says nothing about the outcome; the table has to be read after
  // settle.
  settle();
  EXPECT_EQ(f.text("kom", 1, "skom"), "1");
  EXPECT_EQ(p.messages.stops.back(), "Komitent 2 već postoji. Šifra komitenta nije promijenjena.");
  p.yes = false;
  ASSERT_TRUE(m->setData(m->index(0, kom::c_skom), "7", Qt::EditRole));
  settle();
  EXPECT_EQ(f.text("kom", 1, "skom"), "1");
  p.yes = true;
  ASSERT_TRUE(m->setData(m->index(0, kom::c_skom), "7", Qt::EditRole));
  settle();
  EXPECT_EQ(p.yes_no.back(), "Zaista želite zamijeniti 1 sa 7?");
  EXPECT_EQ(f.text("kom", 1, "skom"), "7");
  // Both postings of partner 1 must follow the new code, or they would be left pointing at a
  // partner that no longer exists.
  EXPECT_EQ(f.text("promet", 1, "skom"), "7");
  EXPECT_EQ(f.text("promet", 2, "skom"), "7");
}

TEST(kom_window, f7_deletes_only_a_partner_without_postings_and_esc_does_not_close) {
  partneri f;
  const uint32_t lone = f.add("kom", {{"skom", "5"}, {"komitent", "Bez prometa"}});
  prozor p(f);
  p.show();
  p.to_row(0);
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.messages.infos,
            std::vector<std::string>{"komitent 1 ne može biti pobrisan jer ima promet."});
  // Postings are checked before the question, so the user is never asked about a deletion that
  // cannot happen.
  EXPECT_TRUE(p.questions.asked.empty());
  // The rows are partners 1, 2 and 5, so row 2 is the one without postings.
  p.to_row(2);
  p.questions.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  QTest::keyClick(&p.w, Qt::Key_F7);
  EXPECT_EQ(p.questions.asked, std::vector<std::string>{"Zaista želite poništiti komitenta 5 ?"});
  EXPECT_TRUE(f.deleted("kom", lone));
  EXPECT_EQ(p.codes(), (std::vector<std::string>{"1", "2"}));
  // Esc asks for the balances of marked partners; the window stays.
  QTest::keyClick(&p.w, Qt::Key_Escape);
  EXPECT_TRUE(p.w.isVisible());
  EXPECT_NE(p.messages.infos.back().find("označenih"), std::string::npos);
}

TEST(kom_window, f9_edits_a_partner_and_an_empty_iban_is_derived) {
  partneri f;
  f.add("kom", {{"skom", "8"}, {"komitent", "S računom"}, {"ziro", "2360000-1101234565"}});
  prozor p(f);
  p.show();
  p.to_row(2);
  when_open<registers::ui::editkom>([&](registers::ui::editkom* d) {
    EXPECT_EQ(d->windowTitle(), QString("promjeni"));
    // The code is locked here; it is changed in the grid cell, where the question is asked and the
    // postings are rewritten.
    EXPECT_TRUE(d->box("skom")->isReadOnly());
    d->box("iban")->clear();
    // Clearing the box from code moves no focus, so the step that derives the IBAN on leaving the
    // box is called directly.
    d->iban_left();
    EXPECT_EQ(d->box("iban")->text().left(2), QString("HR"));
    // HR, two check digits, the seven digits before the dash and the ten after it: 2 + 2 + 7 + 10
    // = 21.
    EXPECT_EQ(d->box("iban")->text().size(), 21);
    d->box("komitent")->setText("Novo ime");
    QTest::keyClick(d, Qt::Key_F10);
  });
  QTest::keyClick(&p.w, Qt::Key_F9);
  settle();
  const uint32_t recno = p.w.current_recno();
  EXPECT_EQ(f.text("kom", recno, "komitent"), "Novo ime");
  EXPECT_EQ(f.text("kom", recno, "iban").size(), 21u);
  EXPECT_EQ(f.count_in_log("KOM.PROMJENI(prije) 8"), 1u);
}

// Another program changes the partner while "promjeni" is open (a field,
// or the note, rewritten in the memo block it had, which leaves the
// record's bytes as they were): OK then refuses the save with a message and
// writes nothing, so the other change stays; without it the same edit is
// saved.
TEST(kom_window, promjeni_never_saves_over_a_change_another_program_made_meanwhile) {
  REQUIRE_XBASE();
  for (const char* meanwhile : {"adresa=Tuđa 5", "napomenaku=Tuđa napomena", ""}) {
    SCOPED_TRACE(*meanwhile ? meanwhile : "not changed");
    // The empty string is the control case without a foreign change. In the other two the first
    // letter, a or n, tells further down which field was changed.
    const bool changed_meanwhile = *meanwhile != 0;
    partneri f;
    f.add("kom", {{"skom", "8"},
                  {"komitent", "Stari naziv"},
                  {"adresa", "Stara 1"},
                  {"napomenaku", "Naša napomena, duža od one koju drugi upiše."}});
    prozor p(f);
    p.show();
    p.to_row(2);
    const uint32_t recno = p.w.current_recno();
    auto kom = f.w().tables.get("kom");
    // A copy, to be compared later: the rewritten note leaves these bytes identical, so a check of
    // the record's bytes alone would miss that change.
    const std::string bytes_before(kom->read(recno)->bytes());
    when_open<registers::ui::editkom>(
        [&](registers::ui::editkom* d) {
          // The change has to come while the dialog is open, after it has taken its values from
          // the record and before F10 saves.
          if (changed_meanwhile) {
            auto r = testing_support::xbase(
                {"replace", f.dir.path() + "/kom.dbf", std::to_string(recno), meanwhile});
            EXPECT_EQ(r.code, 0) << r.out;
          }
          d->box("komitent")->setText("Novo ime");
          QTest::keyClick(d, Qt::Key_F10);
        },
        testing_support::left_open::closed);
    QTest::keyClick(&p.w, Qt::Key_F9);
    settle();
    // The other program wrote to the file behind this table object, so it is refreshed before the
    // checks read the record.
    ASSERT_TRUE(kom->refresh().ok());
    const std::string note = *kom->text_memo(*kom->peek(recno), "napomenaku");
    if (changed_meanwhile) {
      EXPECT_EQ(f.text("kom", recno, "adresa"), meanwhile[0] == 'a' ? "Tuđa 5" : "Stara 1");
      if (meanwhile[0] == 'n') {
        EXPECT_EQ(note, "Tuđa napomena");
        EXPECT_EQ(std::string(kom->read(recno)->bytes()), bytes_before);
      }
      EXPECT_EQ(f.text("kom", recno, "komitent"), "Stari naziv");
      ASSERT_EQ(p.messages.stops.size(), 1u) << p.messages.all();
      EXPECT_NE(p.messages.stops[0].find("promijenio drugi korisnik"), std::string::npos)
          << p.messages.stops[0];
      // A refused save leaves no trace in the log either; the line with the old values belongs to
      // a save that goes through.
      EXPECT_EQ(f.count_in_log("KOM.PROMJENI(prije) 8"), 0u);
    } else {
      EXPECT_EQ(f.text("kom", recno, "adresa"), "Stara 1");
      EXPECT_EQ(f.text("kom", recno, "komitent"), "Novo ime");
      EXPECT_EQ(note, "Naša napomena, duža od one koju drugi upiše.");
      EXPECT_TRUE(p.messages.quiet()) << p.messages.all();
    }
  }
}

TEST(kom_window, a_search_of_several_hits_chooses_through_trazi2kom) {
  partneri f;
  f.add("kom", {{"skom", "11"}, {"komitent", "Prvi ogranak"}});
  prozor p(f);
  p.show();
  when_open<registers::ui::trazikom>([&](registers::ui::trazikom* d) {
    d->trazi01()->clear();
    // Matches both "Prvi d.o.o." and "Prvi ogranak" whatever the letter case. Two hits bring up
    // the choice list, whose handler is queued below before the search starts.
    d->trazi02()->setText("prvi");
    press(d, "OK");
  });
  // The partner search opens empty, whatever another search or picker
  // typed before.
  when_open<registers::ui::trazi2kom>([&](registers::ui::trazi2kom* d) {
    EXPECT_TRUE(d->pronadji()->text().isEmpty()) << d->pronadji()->text().toStdString();
    EXPECT_EQ(d->lista()->count(), 2);
    // The type-ahead lists the register anew, letter case counting.
    type(d->pronadji(), "ogranak");
    ASSERT_EQ(d->lista()->count(), 1);
    press(d, "OK");
  });
  p.w.trazi();
  settle();
  EXPECT_EQ(f.text("kom", p.w.current_recno(), "skom"), "11");
}

TEST(kom_window, novikom_answers_whether_it_stored_and_the_picker_proposes_the_next_code) {
  partneri f;
  app::workspace& ws = f.w();
  when_open<registers::ui::novikom_dialog>([](registers::ui::novikom_dialog* d) {
    EXPECT_EQ(d->box("skom")->text(), QString("77"));
    d->box("skom")->setText("9");
    d->box("komitent")->setText("Deveti");
    press(d, "OK");
  });
  // 77 is only the proposal; the caller gets back the code that was stored, here the 9 typed over
  // it.
  const app::ui::new_record stored = registers::ui::novikom(nullptr, ws, {"77"});
  EXPECT_TRUE(stored.stored);
  EXPECT_EQ(stored.code, "9");
  const uint32_t partners = ws.tables.get("kom")->count();

  // The picker's "novi" proposes the next code; closed, nothing is stored.
  registers::ui::declare_windows(ws.windows);
  when_open<registers::ui::novikom_dialog>([](registers::ui::novikom_dialog* d) {
    EXPECT_EQ(d->box("skom")->text(), QString("10"));
    d->done(QDialog::Rejected);
  });
  // The highest code is now 9, so 10 is proposed. The picker gets that code back even though the
  // dialog was closed, so a returned code does not prove that a record exists.
  EXPECT_EQ(registers::ui::novi_zapis_izbora(nullptr, ws, registers::izbor_popis::komitenti), "10");
  EXPECT_EQ(ws.tables.get("kom")->count(), partners);
  when_open<registers::ui::novikom_dialog>([](registers::ui::novikom_dialog* d) { d->reject(); });
  EXPECT_FALSE(registers::ui::novikom(nullptr, ws, {"78"}).stored);

  // The import windows' picker (kind 226) takes no second try at a code.
  recorder messages;
  for (bool one_try : {false, true}) {
    SCOPED_TRACE(one_try);
    registers::kom::komitent m;
    m.skom = "2";
    registers::ui::novikom_dialog d(ws, m, messages);
    d.one_try(one_try);
    d.show();
    d.ok();
    EXPECT_EQ(messages.infos.back(), "Šifra već postoji.");
    // Partner 2 exists, so both rounds get the message; they differ in whether the dialog stays
    // for another code.
    EXPECT_EQ(d.isVisible(), !one_try);
  }
  // The picker asks for that of kind 226 only.
  for (int kind : {4, 226}) {
    SCOPED_TRACE(kind);
    // Optional, so that a picker that never asked for a new record can be told from one that asked
    // with one_try false.
    std::optional<bool> asked;
    ws.windows.replace(app::ui::new_record_window("novikom"),
                       [&](QWidget*, app::workspace&, const app::ui::new_record_request& r) {
                         asked = r.one_try;
                         return app::ui::new_record{};
                       });
    registers::ui::trazi2uni picker(ws, {.kind = kind});
    picker.show();
    picker.novi();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(*asked, kind == 226);
  }
}
