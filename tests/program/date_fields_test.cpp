// Every kind of date field reads what a Croatian user types alike, through
// the one reader: "dd.mm.yyyy", "d.m.yyyy", "ddmmyyyy", "ddmmyy" give the
// day, an impossible day is refused, and a refusal stays on the screen
// until it is closed. One field of each kind: the period box of the print
// windows, the date of a dialog (the budget's "novi plan"), the period box
// of the VAT window and the date the entry windows check as they save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

#include "app/ui/bound_controls.h"
#include "app/workspace.h"
#include "ledger/upis.h"
#include "plan/ui/proracun.h"
#include "platform/secret.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"
#include "tax/ui/okviri_pdv.h"

using platform::date;

namespace {

struct oblik {
  const char* typed;
  std::optional<date> day;  // nothing: refused
};

date ymd(int y, int m, int d) { return *date::from_ymd(y, m, d); }

const std::vector<oblik>& oblici() {
  static const std::vector<oblik> rows = {
      {"28.12.2026", ymd(2026, 12, 28)}, {"2.1.2026", ymd(2026, 1, 2)},
      {"28122026", ymd(2026, 12, 28)},   {"281226", ymd(2026, 12, 28)},
      {"020126", ymd(2026, 1, 2)},       {"28.12.26", ymd(2026, 12, 28)},
      {"29022028", ymd(2028, 2, 29)},    {"31.04.2026", std::nullopt},
      {"31042026", std::nullopt},        {"290225", std::nullopt},
      {"32.1.2026", std::nullopt},       {"01132026", std::nullopt},
      {"2812202", std::nullopt},         {"28-12-2026", std::nullopt},
  };
  return rows;
}

QMessageBox* shown_box() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(t); m && m->isVisible()) return m;
  return nullptr;
}

}  // namespace

TEST(date_fields, the_period_box_of_the_print_windows) {
  for (const oblik& c : oblici()) {
    SCOPED_TRACE(c.typed);
    date target = ymd(2020, 5, 5);
    app::ui::date_box box(target, nullptr);
    box.setText(c.typed);
    EXPECT_EQ(box.take(), c.day.has_value());
    EXPECT_EQ(target, c.day.value_or(ymd(2020, 5, 5))) << "a refused text leaves the date";
    app::ui::date_box* od = &box;
    EXPECT_EQ(app::ui::take_dates({od}), c.day ? nullptr : od);
  }
}

TEST(date_fields, the_date_the_entry_windows_check) {
  for (const oblik& c : oblici()) {
    SCOPED_TRACE(c.typed);
    auto d = ledger::datum_upisa(c.typed);
    ASSERT_EQ(d.ok(), c.day.has_value());
    if (c.day) {
      EXPECT_EQ(*d, *c.day);
    } else {
      EXPECT_EQ(d.error().message(), "Upisani datum nije ispravan.");
    }
  }
}

// "28122026" in the budget's "novi plan" is the date, not "Datum je
// obavezan."; Enter confirms as F10 does; an impossible day is said to be
// one, in a box that waits to be closed, and the dialog stays open.
TEST(date_fields, the_date_of_the_budget_dialog) {
  testing_support::temp_dir dir;
  app::workspace ws(platform::default_env(), dir.path(), *platform::secret_key::random());
  for (const oblik& c : oblici()) {
    SCOPED_TRACE(c.typed);
    std::string said;
    bool stayed = false;
    testing_support::when_open<QDialog>([&](QDialog* d) {
      // "datum:" is the first box, before "naziv:" and "godina:".
      auto boxes = d->findChildren<QLineEdit*>();
      ASSERT_EQ(boxes.size(), 3);
      boxes[0]->setFocus();
      boxes[0]->selectAll();
      QTest::keyClicks(boxes[0], c.typed);
      if (!c.day)
        testing_support::when_open<QMessageBox>([&](QMessageBox* m) {
          said = m->text().toStdString();
          m->accept();
        });
      QTest::keyClick(boxes[0], Qt::Key_Return);
      stayed = d->isVisible();
      if (stayed) d->reject();
    });
    auto u =
        plan::ui::unos_proracuna(nullptr, ws, {}, "novi plan", {ymd(2020, 5, 5), "", 2027, "", ""});
    if (c.day) {
      ASSERT_TRUE(u.has_value());
      EXPECT_EQ(u->datum, *c.day);
      EXPECT_FALSE(stayed);
      EXPECT_EQ(said, "");
    } else {
      EXPECT_FALSE(u.has_value());
      EXPECT_TRUE(stayed);
      EXPECT_EQ(said, "Neispravan datum.");
    }
  }
  // No date at all is the one the dialog asks for.
  std::string said;
  testing_support::when_open<QDialog>([&](QDialog* d) {
    auto* box = d->findChildren<QLineEdit*>().front();
    box->clear();
    testing_support::when_open<QMessageBox>([&](QMessageBox* m) {
      said = m->text().toStdString();
      m->accept();
    });
    QTest::keyClick(box, Qt::Key_F10);
    d->reject();
  });
  EXPECT_FALSE(plan::ui::unos_proracuna(nullptr, ws, {}, "novi plan", {}).has_value());
  EXPECT_EQ(said, "Datum je obavezan.");
}

// The VAT window's period box takes the date as it is left; a refusal puts
// the former date back and stays until the user closes it.
TEST(date_fields, the_period_box_of_the_vat_window) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  date target = ymd(2020, 5, 5);
  auto* box = new tax::ui::okvir_datuma(target, &host);
  auto* other = new QLineEdit(&host);
  layout->addWidget(box);
  layout->addWidget(other);
  host.show();
  ASSERT_TRUE(testing_support::wait_active(&host));
  bool waited = false;
  for (const oblik& c : oblici()) {
    SCOPED_TRACE(c.typed);
    target = ymd(2020, 5, 5);
    box->show_date();
    box->setFocus(Qt::TabFocusReason);
    box->setText(c.typed);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(target, c.day.value_or(ymd(2020, 5, 5)));
    QMessageBox* m = shown_box();
    if (c.day) {
      EXPECT_EQ(m, nullptr);
      EXPECT_EQ(box->text().toStdString(), c.day->to_string());
      continue;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->text().toStdString().find(std::string("Neispravan datum: ") + c.typed),
              std::string::npos)
        << m->text().toStdString();
    EXPECT_EQ(box->text().toStdString(), "05.05.2020");
    if (!waited) {
      // Longer than a passing message lasts.
      waited = true;
      QTest::qWait(2200);
      EXPECT_TRUE(m->isVisible());
    }
    m->close();
    QCoreApplication::processEvents();
    host.activateWindow();
    ASSERT_TRUE(testing_support::wait_active(&host));
  }
}
