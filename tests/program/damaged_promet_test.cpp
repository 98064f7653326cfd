// A data set whose postings table is damaged: the start-up refuses the
// table and goes on to the login, and then every enabled button of the main
// menu either opens its window or says which table is not open. None may
// crash, and none may write the damaged table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/startup.h"
#include "program/domain_windows.h"
#include "app/ui/verudidiv_.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "ledger/ui/tem.h"
#include "platform/dbf/table.h"
#include "platform/secret.h"
#include "support/menu_login.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"

using platform::default_env;

namespace {

// A program folder, a data set with a few records and a postings table cut
// inside its records.
struct damaged_set {
  testing_support::temp_dir dir;
  std::string program() const { return dir.file("program"); }
  std::string data() const { return dir.file("baza"); }
  std::string promet() const { return data() + "/promet.dbf"; }
  damaged_set() {
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_TRUE(data::create_dataset(default_env(), data(), program()).ok());
    add("kpl", {{"racun", "11121"}, {"imerac", "Žiro račun"}});
    add("oje", {{"soje", "1"}, {"poje", "Uprava"}});
    add("kom", {{"skom", "7"}, {"komitent", "Papirnica d.o.o."}});
    add("poz", {{"pozicija", "1"}, {"imepoz", "Plaće"}});
    add("tem", {{"codedok", "ABCD1234"}, {"brojtem", "7"}});
    for (int i = 0; i < 3; ++i) add("promet", {{"codedok", "ABCD1234"}, {"racun", "11121"}});
    auto f = default_env().open(promet(), platform::open_mode::read_write);
    EXPECT_TRUE(f.ok());
    EXPECT_TRUE((*f)->truncate(*(*f)->size() - 30).ok());
  }
  void add(const char* alias, std::vector<std::pair<const char*, std::string>> fields) {
    auto t = data::open_table(default_env(), data(), *data::find_table(alias));
    ASSERT_TRUE(t.ok()) << alias;
    auto r = (*t)->blank();
    for (const auto& [f, v] : fields) {
      if (r.fields()[r.fields().find(f)].type == platform::dbf::field_type::numeric)
        ASSERT_TRUE(r.set_number(f, *platform::decimal::parse(v)).ok());
      else
        ASSERT_TRUE(r.set_text(f, v).ok());
    }
    ASSERT_TRUE((*t)->append(r).ok());
  }
};

}  // namespace

TEST(damaged_promet, every_menu_button_opens_its_window_or_names_the_table) {
  damaged_set set;
  const auto before = default_env().read_file(set.promet());
  ASSERT_TRUE(before.ok());
  app::workspace ws(default_env(), set.program(), *platform::secret_key::random());
  ws.settings.korputbaze = set.data();
  ASSERT_TRUE(ws.save_settings().ok());
  testing_support::message_recorder start_messages;
  auto started = app::start(ws, {}, start_messages);
  ASSERT_EQ(started.outcome, app::start_outcome::main_menu) << start_messages.all();
  EXPECT_FALSE(ws.tables.is_open("promet"));
  EXPECT_NE(start_messages.all().find("promet"), std::string::npos) << start_messages.all();

  program::declare_domain_windows(ws.windows);
  testing_support::add_only_user(ws, "lozinka");
  app::ui::verudidiv_ menu(ws);
  testing_support::message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  int pressed = 0;
  for (const auto& b : app::visible_buttons(ws)) {
    QPushButton* button = menu.button(b.window);
    if (!button || !button->isEnabled()) continue;
    SCOPED_TRACE(b.window);
    ++pressed;
    menu_messages = {};
    testing_support::modal_closer c(testing_support::closing::at_once);
    button->click();
    c.timer.stop();
    const std::string said = c.all() + menu_messages.all();
    // Either the window came up, or the user was told what is missing.
    EXPECT_TRUE(!c.windows.empty() || !said.empty()) << "nothing happened";
    if (c.windows.empty()) {
      EXPECT_NE(said.find("promet"), std::string::npos) << said;
    }
  }
  EXPECT_GT(pressed, 5);
  const auto after = default_env().read_file(set.promet());
  ASSERT_TRUE(after.ok());
  EXPECT_TRUE(*before == *after) << "the damaged table was written";
}

// The voucher list over a damaged postings table says which table is
// missing, and "novi" (F5) begins no voucher: no header is left without
// its postings.
TEST(damaged_promet, the_voucher_list_names_the_table_and_f5_writes_nothing) {
  damaged_set set;
  app::workspace ws(default_env(), set.program(), *platform::secret_key::random());
  ws.settings.korputbaze = set.data();
  ASSERT_TRUE(ws.save_settings().ok());
  testing_support::message_recorder start_messages;
  ASSERT_EQ(app::start(ws, {}, start_messages).outcome, app::start_outcome::main_menu);
  ASSERT_FALSE(ws.tables.is_open("promet"));
  const auto tem_before = default_env().read_file(set.data() + "/tem.dbf");
  ASSERT_TRUE(tem_before.ok());

  ledger::ui::tem w(ws);
  testing_support::message_recorder said;
  w.set_messages(&said);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));
  EXPECT_TRUE(w.nedostaje()->isVisible());
  EXPECT_EQ(w.nedostaje()->text(), QString("Tablica promet nije otvorena."));
  said = {};
  testing_support::modal_closer c(testing_support::closing::at_once);
  QTest::keyClick(&w, Qt::Key_F5);
  c.timer.stop();
  EXPECT_TRUE(c.windows.empty()) << c.windows.front();
  EXPECT_NE((said.all() + c.all()).find("promet"), std::string::npos) << said.all() << c.all();
  w.close();
  const auto tem_after = default_env().read_file(set.data() + "/tem.dbf");
  ASSERT_TRUE(tem_after.ok());
  EXPECT_TRUE(*tem_before == *tem_after) << "a voucher header was written";
}
