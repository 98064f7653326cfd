// Logging into the main menu as the data set's only user, as a window test
// that starts from the menu needs.
#pragma once

#include <gtest/gtest.h>
#include <QTest>

#include "app/ui/verudidiv_.h"
#include "app/workspace.h"
#include "platform/secret.h"
#include "support/window_wait.h"

namespace testing_support {

// Adds the user Ana with `password` and makes her the only one the login
// offers.
inline void add_only_user(app::workspace& ws, const char* password) {
  auto vod = ws.tables.get("vod");
  ASSERT_TRUE(vod);
  auto r = vod->blank();
  ASSERT_TRUE(r.set_text("imevod", "Ana").ok());
  ASSERT_TRUE(r.set_text("pwdhash", *platform::hash_password(password)).ok());
  ASSERT_TRUE(vod->append(r).ok());
  ws.arvod = {{"Ana", "ANA"}};
  ws.inn = 1;
}

// Shows the menu and, once it is the active window, types `password` into
// its login panel.
inline void log_in(app::ui::verudidiv_& menu, const char* password) {
  menu.show();
  menu.activateWindow();
  ASSERT_TRUE(wait_active(&menu));
  QTest::keyClicks(menu.password(), password);
  QTest::keyClick(menu.password(), Qt::Key_Return);
}

}  // namespace testing_support
