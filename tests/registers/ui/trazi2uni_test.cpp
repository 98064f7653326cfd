/*
 * Checks the picker dialog trazi2uni from its typed search to the answer it hands back. The
 * fixture stores a ready list of accounts in the workspace's arkpl; the picker opens on it,
 * narrows it as text is typed, and gives the chosen row through odgovor(), which stays empty after
 * Esc. The list and the order setting live in the workspace, so they outlast a picker. New records
 * come from windows registered in ws.windows, which a test can replace or empty.
 */
#include "registers/ui/trazi2uni.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/ui/lent_windows.h"
#include "registers/picker.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/register.h"
#include "ui_support.h"

using registers_ui_testing::recorder;
using registers_ui_testing::registri;
using registers_ui_testing::type;
using registers_ui_testing::when_open;

namespace {

// Pads to ten characters, not bytes, to match the codes the picker answers with. Text of ten or
// more comes back unchanged, which also keeps 10 - chars from wrapping round in unsigned
// arithmetic.
std::string pad(const std::string& s) {
  size_t chars = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx): "Žiro" has five
  // bytes but four characters and would get six blanks.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return chars < 10 ? s + std::string(10 - chars, ' ') : s;
}

// Reads the rows as displayed, top to bottom. Only blanks at the end are dropped, so the padding
// between code and name still counts in a comparison.
std::vector<std::string> shown(registers::ui::trazi2uni& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.lista()->count(); ++i) {
    std::string t = p.lista()->item(i)->text().toStdString();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    out.push_back(t);
  }
  return out;
}

struct racuni : registri {
  racuni() {
    account("10001", "Žiro račun");
    account("22100", "Dobavljači");
    account("32111", "Službena putovanja");
    account("65265", "Sufinanciranje");
    account("1000", "Blagajna");  // shorter than the minimum of the kind
    // The accounts have to be added before the list is built. The four with five digits get in and
    // 1000 does not, which is why the tests count four rows.
    auto l = registers::popis_izbora(*ws, 2, "");
    EXPECT_TRUE(l.ok());
    ws->arkpl = *l;
  }
};

}  // namespace

TEST(trazi2uni, typing_narrows_the_list_and_enter_answers_with_the_row) {
  racuni f;
  app::workspace& ws = f.w();
  registers::ui::trazi2uni picker(ws, {.kind = 2, .start = "22100"});
  recorder messages;
  picker.set_messages(&messages);
  picker.show();
  EXPECT_EQ(picker.windowTitle(), QString("izbor"));
  // The list opens as the caller built it, on the caller's code; the box
  // opens empty.
  EXPECT_EQ(picker.lista()->count(), 4);
  EXPECT_EQ(picker.lista()->currentRow(), 1);
  EXPECT_TRUE(picker.tekst()->text().isEmpty());
  EXPECT_FALSE(picker.odgovor().has_value());

  // Lower case finds "Žiro račun", so matching ignores case beyond the ASCII letters too.
  type(picker.tekst(), QString::fromUtf8("žiro"));
  EXPECT_EQ(shown(picker), (std::vector<std::string>{pad("10001") + " Žiro račun"}));
  EXPECT_EQ(picker.lista()->currentRow(), 0);
  QTest::keyClick(picker.tekst(), Qt::Key_Return);

  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_FALSE(picker.isVisible());
  ASSERT_TRUE(picker.odgovor().has_value());
  EXPECT_EQ(picker.odgovor()->code, pad("10001"));
  // The name keeps the blank that separates it from the padded code in the row.
  EXPECT_EQ(picker.odgovor()->text, " Žiro račun");
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

TEST(trazi2uni, esc_gives_no_answer_but_the_list_stays_narrowed) {
  racuni f;
  app::workspace& ws = f.w();
  registers::ui::trazi2uni picker(ws, {.kind = 2});
  picker.show();
  type(picker.tekst(), "dob");
  QTest::keyClick(picker.tekst(), Qt::Key_Escape);
  EXPECT_EQ(picker.result(), QDialog::Rejected);
  EXPECT_FALSE(picker.odgovor().has_value());
  // Esc doesn't restore arkpl: the next user of the workspace list finds one row unless it is
  // built again.
  ASSERT_EQ(ws.arkpl.size(), 1u);
  EXPECT_EQ(ws.arkpl[0].code, pad("22100"));
}

TEST(trazi2uni, the_order_option_is_the_setting_and_clearing_the_text_keeps_the_row) {
  racuni f;
  app::workspace& ws = f.w();
  registers::ui::trazi2uni picker(ws, {.kind = 2});
  picker.show();
  type(picker.tekst(), "u");  // every name but one holds a u
  EXPECT_EQ(shown(picker), (std::vector<std::string>{pad("10001") + " Žiro račun",
                                                     pad("32111") + " Službena putovanja",
                                                     pad("65265") + " Sufinanciranje"}));
  picker.po_nazivu()->click();
  EXPECT_EQ(ws.settings.kortrazi2uni, platform::decimal(2));
  EXPECT_EQ(shown(picker), (std::vector<std::string>{pad("32111") + " Službena putovanja",
                                                     pad("65265") + " Sufinanciranje",
                                                     pad("10001") + " Žiro račun"}));
  // Down in the box moves the list; clearing the box brings the whole list
  // back with the same row number current.
  QTest::keyClick(picker.tekst(), Qt::Key_Down);
  EXPECT_EQ(picker.lista()->currentRow(), 1);
  // Before clearing, row 1 is Sufinanciranje; in the full list by name it is Službena putovanja,
  // after Dobavljači. The row number survives, not the record, so the answer changes.
  QTest::keyClick(picker.tekst(), Qt::Key_Backspace);
  EXPECT_EQ(picker.lista()->count(), 4);
  EXPECT_EQ(picker.lista()->currentRow(), 1);
  picker.ok();
  ASSERT_TRUE(picker.odgovor().has_value());
  EXPECT_EQ(picker.odgovor()->code, pad("32111"));  // Dobavljači, Službena ... by name
  EXPECT_EQ(picker.odgovor()->text, " Službena putovanja");
}

TEST(trazi2uni, novi_adds_the_missing_record_and_searches_for_its_code) {
  racuni f;
  app::workspace& ws = f.w();
  ws.settings.kortrazi2uni = platform::decimal(1);
  f.add("oje", {{"soje", "12"}, {"poje", "Uprava"}});
  // The name holds 13 too, so the search for the new code finds two rows and the new unit is the
  // second, which is why Down is pressed before Return.
  f.add("oje", {{"soje", "2"}, {"poje", "Dom 13"}});
  ASSERT_TRUE(registers::obnovi_izbor(ws, 3, "").ok());
  // The units' own dialog is not part of this library: a stand-in adds the
  // unit the way it would and hands back its code field.
  ws.windows.replace(app::ui::new_record_window("novioje"),
                     [&f](QWidget*, app::workspace&, const app::ui::new_record_request&) {
                       f.add("oje", {{"soje", "13"}, {"poje", "Knjižnica"}});
                       // The returned code goes into the search box with the cursor behind its two
                       // characters, and the list is searched for it.
                       return app::ui::new_record{true, "13"};
                     });
  {
    registers::ui::trazi2uni picker(ws, {.kind = 3});
    picker.show();
    ASSERT_TRUE(picker.novi_gumb()->isEnabled());
    picker.novi_gumb()->click();
    EXPECT_EQ(picker.tekst()->text(), QString("13"));
    EXPECT_EQ(picker.tekst()->cursorPosition(), 2);
    EXPECT_EQ(shown(picker),
              (std::vector<std::string>{pad("2") + " Dom 13", pad("13") + " Knjižnica"}));
    EXPECT_EQ(picker.lista()->currentRow(), 0);
    QTest::keyClick(picker.lista(), Qt::Key_Down);
    QTest::keyClick(picker.lista(), Qt::Key_Return);
    ASSERT_TRUE(picker.odgovor().has_value());
    EXPECT_EQ(picker.odgovor()->code, pad("13"));
  }
  ws.windows.replace(app::ui::new_record_window("novioje"), {});

  // Accounts through the real dialog.
  registers::ui::declare_windows(ws.windows);
  registers::ui::trazi2uni picker(ws, {.kind = 2});
  picker.show();
  when_open<registers::ui::novikpl>([](registers::ui::novikpl* d) {
    // The account dialog opens with no proposed code, so both fields are filled here.
    EXPECT_TRUE(d->racun()->text().isEmpty());
    d->racun()->setText("10005");
    d->imerac()->setText("Nova banka");
    d->ok();
  });
  picker.novi_gumb()->click();
  EXPECT_EQ(picker.tekst()->text(), QString("10005"));
  EXPECT_EQ(shown(picker), (std::vector<std::string>{pad("10005") + " Nova banka"}));
  picker.ok();
  ASSERT_TRUE(picker.odgovor().has_value());
  EXPECT_EQ(picker.odgovor()->code, pad("10005"));
  EXPECT_EQ(picker.odgovor()->text, " Nova banka");
}

TEST(trazi2uni, kinds_without_a_register_dialog_or_answer) {
  racuni f;
  app::workspace& ws = f.w();
  struct row {
    const char* name;
    int john;
    bool novi_shown;
  };
  // Partners and positions get their dialogs from their own registers; the
  // picker shows the button but cannot use it until they are there.
  ws.windows.replace(app::ui::new_record_window("novikom"), {});
  for (const row& c : std::vector<row>{{"plan", 77, false}, {"partner", 4, true}}) {
    SCOPED_TRACE(c.name);
    registers::ui::trazi2uni picker(ws, {.kind = c.john});
    picker.show();
    EXPECT_EQ(picker.novi_gumb()->isVisible(), c.novi_shown);
    // Hidden or shown, the button is disabled in both rows.
    EXPECT_FALSE(picker.novi_gumb()->isEnabled());
  }

  // No kind: an empty list, and "OK" gives no answer.
  {
    registers::ui::trazi2uni picker(ws, {.kind = 0});
    picker.show();
    EXPECT_EQ(picker.lista()->count(), 0);
    picker.ok();
    EXPECT_FALSE(picker.odgovor().has_value());
  }

  // A double click with no row current answers with empty texts; "OK"
  // takes the first row instead.
  {
    registers::ui::trazi2uni picker(ws, {.kind = 2});
    picker.show();
    picker.lista()->setCurrentRow(-1);
    picker.dvoklik();
    // The answer exists but is empty, so having a value doesn't mean that a row was picked.
    ASSERT_TRUE(picker.odgovor().has_value());
    EXPECT_EQ(picker.odgovor()->code, "");
    EXPECT_EQ(picker.odgovor()->text, "");
  }
  {
    registers::ui::trazi2uni picker(ws, {.kind = 2});
    picker.show();
    picker.lista()->setCurrentRow(-1);
    // With rows in the list, ok() falls back to row 0, here 10001; with kind 0 above there was no
    // row to fall back to.
    picker.ok();
    ASSERT_TRUE(picker.odgovor().has_value());
    EXPECT_EQ(picker.odgovor()->code, pad("10001"));
  }
}
