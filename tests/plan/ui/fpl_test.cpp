#include "plan/ui/fpl.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "../fixture.h"
#include "platform/text.h"
#include "registers/poz.h"
#include "registers/ui/novipoz.h"
#include "registers/ui/register.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

namespace {

using plan_testing::knjiga;

// A position typed into the list that the register lacks is offered for
// registering; a "Ne" keeps it as typed and registers nothing.
TEST(fpl, a_typed_position_the_register_lacks_is_offered_for_registering) {
  knjiga k;
  registers::ui::declare_windows(k.ws->windows);
  const uint32_t n = k.plan("plan 2019");
  plan::ui::fpl w(*k.ws);
  app::scripted_confirmer answers;
  std::vector<std::string> asked;
  std::string answer = "Ne";
  answers.on_stopu = [&](const std::string& q) {
    asked.push_back(q);
    return answer;
  };
  w.set_confirmer(&answers);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  auto* m = w.model();
  ASSERT_TRUE(m->setData(m->index(0, 2), "P9", Qt::EditRole));
  QTest::qWait(50);
  EXPECT_EQ(
      asked,
      (std::vector<std::string>{"upisana pozicija ne postoji. Upisati poziciju P9 u registar?"}));
  EXPECT_EQ(k.zapis(n).pozicija, "P9");
  EXPECT_EQ(registers::kojipozicija(*k.ws, "P9"), std::string(80, ' '));

  answer = "Da";
  bool shown = false;
  testing_support::when_open<registers::ui::novipoz_dialog>([&](registers::ui::novipoz_dialog* d) {
    shown = true;
    EXPECT_EQ(d->pozicija()->text(), "P9");
    d->imepoz()->setText("Nova djelatnost");
    d->ok();
  });
  w.nepoznata_pozicija(n);
  EXPECT_TRUE(shown);
  EXPECT_EQ(platform::trimmed(registers::kojipozicija(*k.ws, "P9")), "Nova djelatnost");
  EXPECT_EQ(w.pozicija()->text().toStdString(), "Nova djelatnost");
  // Known now: nothing more is asked.
  asked.clear();
  w.nepoznata_pozicija(n);
  EXPECT_TRUE(asked.empty());
}

// The first plan of an empty list gets columns as wide as the opening gives
// a list that has plans.
TEST(fpl, the_first_plan_of_an_empty_list_fits_the_columns) {
  knjiga k;
  plan::ui::fpl w(*k.ws);
  w.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w));
  testing_support::when_open<QDialog>([](QDialog* d) {
    auto boxes = d->findChildren<QLineEdit*>();
    ASSERT_GE(boxes.size(), 2);
    boxes[1]->setText("Financijski plan za dvije tisuće devetnaestu godinu");
    testing_support::press(d, "OK");
  });
  w.novi();
  ASSERT_EQ(w.model()->rowCount(), 1);
  const int naziv = w.grid()->columnWidth(1);
  knjiga k2;
  k2.plan("Financijski plan za dvije tisuće devetnaestu godinu");
  plan::ui::fpl w2(*k2.ws);
  w2.show();
  ASSERT_TRUE(testing_support::wait_exposed(&w2));
  QTest::qWait(20);
  EXPECT_EQ(naziv, w2.grid()->columnWidth(1));
}

}  // namespace
