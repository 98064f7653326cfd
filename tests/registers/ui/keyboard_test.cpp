// The registers' search and new-record dialogs finish from the keyboard:
// Enter from the first field goes field by field to "OK" and presses it,
// F10 presses "OK" from wherever the focus is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/ui/dialog.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/env.h"
#include "registers/search.h"
#include "registers/ui/novikom.h"
#include "registers/ui/novikpl.h"
#include "registers/ui/novioje.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/trazikom.h"
#include "registers/ui/trazikpl.h"
#include "ui_support.h"

using registers_ui_testing::recorder;
using registers_ui_testing::registri;

namespace {

struct row {
  const char* name;
  // Builds the dialog with its fields filled and gives the field the user
  // starts in.
  std::function<std::unique_ptr<app::ui::dialog>(registri&, recorder&, QLineEdit*& first)> open;
  // What "OK" left behind: the record added or the hits found.
  std::function<void(registri&, app::ui::dialog&)> check;
};

std::vector<row> rows(registers::ui::pojmovi& terms) {
  using namespace registers::ui;
  return {
      {"novikpl",
       [](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         auto d = std::make_unique<novikpl>(f.w(), registers::novi_racun{}, m);
         d->racun()->setText("4221");
         d->imerac()->setText("Uredski materijal");
         first = d->racun();
         return d;
       },
       [](registri&, app::ui::dialog& d) { EXPECT_NE(static_cast<novikpl&>(d).dodan(), 0u); }},
      {"novikom",
       [](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         registers::kom::komitent k;
         k.skom = "77";
         k.komitent = "Papirnica d.o.o.";
         auto d = std::make_unique<novikom_dialog>(f.w(), k, m);
         first = d->box("skom");
         return d;
       },
       [](registri& f, app::ui::dialog&) { EXPECT_EQ(f.w().tables.get("kom")->count(), 1u); }},
      {"novioje",
       [](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         auto d = std::make_unique<novioje_dialog>(f.w(), "5", "Kuhinja", m);
         first = d->soje();
         return d;
       },
       [](registri&, app::ui::dialog& d) {
         EXPECT_NE(static_cast<novioje_dialog&>(d).dodan(), 0u);
       }},
      {"novipoz",
       [](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         auto d = std::make_unique<novipoz_dialog>(f.w(), "A100", "Plaće", m);
         first = d->pozicija();
         return d;
       },
       [](registri&, app::ui::dialog& d) {
         EXPECT_NE(static_cast<novipoz_dialog&>(d).dodan(), 0u);
       }},
      {"trazikpl",
       [&terms](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         f.account("1000", "Blagajna");
         terms = {};
         auto d = std::make_unique<trazikpl>(f.w(), terms, m);
         d->trazi01()->setText("1000");
         first = d->trazi01();
         return d;
       },
       [](registri&, app::ui::dialog& d) {
         EXPECT_EQ(static_cast<trazikpl&>(d).pogoci().size(), 1u);
       }},
      {"trazikom",
       [&terms](registri& f, recorder& m, QLineEdit*& first) -> std::unique_ptr<app::ui::dialog> {
         terms = {};
         auto d = std::make_unique<trazikom>(
             f.w(), terms, m,
             [](std::string&,
                std::string&) -> platform::result<std::vector<registers::search_hit>> {
               return std::vector<registers::search_hit>{{"7 Papirnica", "7"}};
             },
             nullptr);
         d->trazi02()->setText("papir");
         first = d->trazi01();
         return d;
       },
       [](registri&, app::ui::dialog& d) {
         EXPECT_EQ(static_cast<trazikom&>(d).pogoci().size(), 1u);
       }},
  };
}

// Shows the dialog, puts the focus into `first` and presses `key` on
// whatever has the focus until the dialog closes (at most `times`).
int press_until_closed(app::ui::dialog& d, QLineEdit* first, Qt::Key key, int times) {
  d.show();
  d.activateWindow();
  EXPECT_TRUE(testing_support::wait_active(&d));
  first->setFocus();
  int pressed = 0;
  while (d.isVisible() && pressed < times) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &d, key);
    ++pressed;
  }
  return pressed;
}

}  // namespace

TEST(keyboard, enter_and_f10_finish_each_search_and_new_record_dialog) {
  registers::ui::pojmovi terms;
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_F10}) {
    for (const auto& r : rows(terms)) {
      SCOPED_TRACE(std::string(r.name) + (key == Qt::Key_F10 ? " F10" : " Enter"));
      registri f;
      recorder messages;
      QLineEdit* first = nullptr;
      auto d = r.open(f, messages, first);
      ASSERT_NE(first, nullptr);
      // Enter walks the fields (a partner has many) and ends on "OK".
      press_until_closed(*d, first, key, key == Qt::Key_F10 ? 1 : 40);
      EXPECT_FALSE(d->isVisible()) << messages.all();
      EXPECT_EQ(d->result(), QDialog::Accepted);
      EXPECT_TRUE(messages.quiet()) << messages.all();
      r.check(f, *d);
    }
  }
}

TEST(keyboard, enter_in_the_last_field_stops_on_ok_before_pressing_it) {
  registri f;
  recorder messages;
  registers::ui::novikpl d(f.w(), {}, messages);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&d));
  d.racun()->setFocus();
  d.racun()->setText("4221");
  QTest::keyClick(d.racun(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.imerac());
  // The name is still empty: Enter goes on, it does not add the account.
  QTest::keyClick(d.imerac(), Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // zbraja
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // komi
  EXPECT_EQ(QApplication::focusWidget(), d.ok_button());
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.dodan(), 0u);
}

// A register table another user holds locked refuses the save: the user
// is told with the stop box, the dialog stays with what was typed, and F10
// once the lock is gone adds the record.
TEST(keyboard, a_new_record_dialog_keeps_its_entry_while_another_user_locks_the_table) {
  registers::ui::pojmovi terms;
  const std::pair<const char*, const char*> tables[] = {
      {"novikpl", "kpl"}, {"novikom", "kom"}, {"novioje", "oje"}, {"novipoz", "poz"}};
  for (const auto& [name, alias] : tables) {
    SCOPED_TRACE(name);
    const auto all = rows(terms);
    const auto r = std::find_if(all.begin(), all.end(),
                                [&](const row& x) { return std::string(x.name) == name; });
    ASSERT_NE(r, all.end());
    registri f;
    auto& e = platform::default_env();
    const auto* entry = data::find_table(alias);
    ASSERT_NE(entry, nullptr);
    auto other = data::open_table(e, f.dir.path(), *entry);
    ASSERT_TRUE(other.ok()) << other.error().describe();
    ASSERT_TRUE((*other)->lock_file().ok());
    // Our own open gives up on the lock quickly.
    auto mine = data::open_table(e, f.dir.path(), *entry, {.lock_timeout_ms = 200});
    ASSERT_TRUE(mine.ok()) << mine.error().describe();
    f.w().tables.put(alias, *mine, f.w().tables.default_order(alias));
    const uint32_t before = (*mine)->count();

    recorder messages;
    QLineEdit* first = nullptr;
    auto d = r->open(f, messages, first);
    const QString typed = first->text();
    ASSERT_EQ(press_until_closed(*d, first, Qt::Key_F10, 1), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(messages.stops.size(), 1u) << messages.all();
    EXPECT_TRUE(messages.errors.empty()) << messages.all();
    EXPECT_EQ(first->text(), typed);
    EXPECT_EQ((*mine)->count(), before);

    ASSERT_TRUE((*other)->unlock_file().ok());
    messages = {};
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(),
                    Qt::Key_F10);
    EXPECT_FALSE(d->isVisible()) << messages.all();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    r->check(f, *d);
  }
}
