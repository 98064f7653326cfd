// The program's windows as every domain declares them: each main-menu
// button has exactly one declared window, and every declared window opens
// over the demo data set, from its button as the menu opens it (with the
// button's preparation) or, for a window other windows open, from its
// opener with what its callers hand it, and closes again with Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/startup.h"
#include "program/domain_windows.h"
#include "app/ui/lent_windows.h"
#include "app/ui/verudidiv_.h"
#include "app/windows.h"
#include "demodata_lib.h"
#include "invoices/paying/ubacivir.h"
#include "invoices/books/ui/virmani.h"
#include "ledger/novi.h"
#include "ledger/otvori.h"
#include "ledger/promet2.h"
#include "ledger/ui/izrada_temeljnice.h"
#include "ledger/ui/novitemps.h"
#include "ledger/ui/posting_windows.h"
#include "ledger/ui/register3.h"
#include "platform/secret.h"
#include "registers/ui/prozori.h"
#include "support/menu_login.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "tax/ui/pdv.h"

using platform::default_env;

TEST(registration, every_menu_button_has_exactly_one_declared_window) {
  testing_support::temp_dir dir;
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  program::declare_domain_windows(ws.windows);
  EXPECT_TRUE(ws.windows.twice().empty()) << "declared twice: " << ws.windows.twice().front();

  const auto& order = app::menu_order();
  std::set<std::string> in_menu(order.begin(), order.end());
  EXPECT_EQ(in_menu.size(), order.size()) << "a window has two buttons";
  for (const auto& name : order) {
    SCOPED_TRACE(name);
    const app::window* w = ws.windows.find(name);
    ASSERT_NE(w, nullptr) << "no window declared for the button";
    EXPECT_FALSE(w->caption.empty());
  }
  // Every declared caption is a button of the menu, and no two windows
  // share one.
  std::map<std::string, std::string> captions;
  for (const auto& w : ws.windows.all()) {
    if (w.caption.empty()) continue;
    SCOPED_TRACE(w.name);
    EXPECT_TRUE(in_menu.count(w.name)) << "a caption without a button";
    auto [at, fresh] = captions.emplace(w.caption, w.name);
    EXPECT_TRUE(fresh) << "the caption of " << at->second;
  }
}

// What a main-menu button writes to the activity log and whether it
// refreshes the local copies first: the execution report and the two
// statement windows do neither, the settings log without refreshing.
TEST(registration, buttons_that_neither_log_nor_refresh) {
  testing_support::temp_dir dir;
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  program::declare_domain_windows(ws.windows);
  const struct {
    const char* name;
    bool logs, refreshes;
  } cases[] = {
      {"ioi", false, false},    {"sprras", false, false}, {"prras", false, false},
      {"difo", true, false},    {"kir", true, true},      {"kpl", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const app::window* w = ws.windows.find(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(!w->log_name.empty(), c.logs);
    EXPECT_EQ(w->refreshes, c.refreshes);
  }
}

TEST(registration, every_declared_window_opens_over_the_demo_data) {
  testing_support::temp_dir tmp;
  const std::string demo = tmp.file("demo");
  ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
  demodata::options o;
  o.out = demo;
  o.postings = 1500;
  auto made = demodata::generate(default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();

  // The program runs in the demo folder, as scripts/run.sh starts it.
  app::workspace ws(default_env(), demo, *platform::secret_key::random());
  program::declare_domain_windows(ws.windows);
  testing_support::message_recorder start_messages;
  auto started = app::start(ws, {}, start_messages);
  ASSERT_EQ(started.outcome, app::start_outcome::main_menu) << start_messages.all();

  testing_support::add_only_user(ws, "lozinka");
  app::ui::verudidiv_ menu(ws);
  testing_support::message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());

  // The menu's buttons: each built one opens its window, prepared without
  // a message.
  const std::set<std::string> in_menu(app::menu_order().begin(), app::menu_order().end());
  std::set<std::string> opened;
  for (const auto& b : app::visible_buttons(ws)) {
    QPushButton* button = menu.button(b.window);
    ASSERT_NE(button, nullptr) << b.window;
    if (!ws.windows.opener(b.window)) {
      EXPECT_FALSE(button->isEnabled()) << b.window;
      continue;
    }
    SCOPED_TRACE(b.window);
    menu_messages = {};
    testing_support::modal_closer c(testing_support::closing::escape);
    button->click();
    c.timer.stop();
    EXPECT_EQ(c.windows.size(), 1u) << c.all() << menu_messages.all();
    EXPECT_EQ(menu_messages.all(), "");
    opened.insert(b.window);
  }
  EXPECT_GT(opened.size(), 15u);

  // The windows no button opens, from their openers over the menu. The
  // posting windows by name serve the single-voucher start: without its
  // argument they say where a voucher is opened instead.
  const std::set<std::string> tell_instead = {"promet", "promet2"};
  for (const auto& w : ws.windows.all()) {
    if (!w.open || in_menu.count(w.name)) continue;
    SCOPED_TRACE(w.name);
    testing_support::modal_closer c(testing_support::closing::escape);
    w.open(&menu, ws);
    c.timer.stop();
    if (tell_instead.count(w.name)) {
      EXPECT_TRUE(c.windows.empty());
      EXPECT_EQ(c.texts.size(), 1u) << c.all();
    } else {
      EXPECT_EQ(c.windows.size() + c.texts.size(), 1u) << c.all();
    }
  }

  // The windows declared with a signature, with what their callers hand
  // them: the first voucher of the data set, opened, and its postings.
  auto t = ws.tables.get("tem");
  ASSERT_TRUE(t && t->count() > 0);
  auto voucher = ledger::otvori(ws, 1);
  ASSERT_TRUE(voucher.ok()) << voucher.error().describe();
  auto postings = ledger::redovi_promet2(ws, ledger::promet2_temeljnice(*voucher));
  ASSERT_TRUE(postings.ok() && !postings->empty());
  testing_support::message_recorder told;
  ledger::ui::kontekst_prometa context{*voucher, *postings, postings->front(), [](uint32_t) {}};
  context.poruke = &told;
  std::map<std::string, std::function<void()>> openers;
  auto with = [&]<class Signature>(app::window_name<Signature> n, auto... args) {
    openers[std::string(n.name)] = [&ws, &menu, n, args...]() mutable {
      const auto* open = ws.windows.find(n);
      ASSERT_NE(open, nullptr) << n.name << " with another signature";
      (void)(*open)(&menu, ws, args...);
    };
  };
  with(app::ui::picker_window_name, app::pick_request{.kind = 2});
  for (const char* name : {"novikpl", "novioje", "novikom", "novipoz"})
    with(app::ui::new_record_window(name), app::ui::new_record_request{});
  for (const char* name : {"promet", "promet2"})
    with(ledger::ui::posting_window_name(name), *voucher);
  for (const char* name : {"kpromet", "kpromet1", "povratak", "zbrojracuni", "trazipromet",
                           "traziotv", "ktraziufa1", "ktraziifa1", "trazi2ufa", "trazi2ifa",
                           "umetni", "trazihub"})
    with(ledger::ui::prozor_nad_prometom_name(name), context);
  with(registers::ui::promet1_name, registers::ui::prikaz_prometa{"", "konto", *postings});
  for (const char* name : {"promet11", "prometoj"})
    with(registers::ui::promet_prozor_name(name),
         registers::ui::prikaz_stavki{"", "stavke", *postings});
  for (auto kamo : {ledger::predaja::noviizbl, ledger::predaja::noviizbl1,
                    ledger::predaja::noviizkir, ledger::predaja::noviizkur}) {
    const auto n = ledger::ui::izrada_name(kamo);
    openers[std::string(n.name)] = [&ws, &menu, &told, n] {
      const auto* open = ws.windows.find(n);
      ASSERT_NE(open, nullptr) << n.name << " with another signature";
      auto m = ledger::novi(ws);
      ASSERT_TRUE(m.ok());
      (void)(*open)(&menu, ws, *m, told);
    };
  }
  openers[std::string(ledger::ui::novitemps_name.name)] = [&] {
    const auto* open = ws.windows.find(ledger::ui::novitemps_name);
    ASSERT_NE(open, nullptr);
    (*open)(&menu, ws, 1, told, {});
  };
  with(invoices::ui::virmani_iz_ulaznih_name, std::string(), &told);
  with(invoices::ui::virmani_iz_izlaznih_name, &told);
  auto serija = invoices::nova_serija(ws, "", "su");
  ASSERT_TRUE(serija.ok()) << serija.error().describe();
  with(invoices::ui::otvori_seriju_name, serija->tip, &told);

  for (const std::string& name : ws.windows.typed_names()) {
    SCOPED_TRACE(name);
    auto it = openers.find(name);
    ASSERT_NE(it, openers.end()) << "a window this test does not open yet";
    told = {};
    testing_support::modal_closer c(testing_support::closing::escape);
    it->second();
    c.timer.stop();
    EXPECT_GE(c.windows.size() + c.texts.size() + (told.quiet() ? 0u : 1u), 1u)
        << c.all() << told.all();
  }
}

// The main menu's "PDV" over the demo folder opens the VAT return on the
// demo year, the period the folder's settings keep, computed: the
// acquisitions within the EU fill their input VAT at every rate.
TEST(registration, the_vat_window_opens_on_the_demo_year) {
  testing_support::temp_dir tmp;
  const std::string demo = tmp.file("demo");
  ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
  demodata::options o;
  o.out = demo;
  o.postings = 1500;
  auto made = demodata::generate(default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();
  app::workspace ws(default_env(), demo, *platform::secret_key::random());
  program::declare_domain_windows(ws.windows);
  testing_support::message_recorder start_messages;
  auto started = app::start(ws, {}, start_messages);
  ASSERT_EQ(started.outcome, app::start_outcome::main_menu) << start_messages.all();
  testing_support::add_only_user(ws, "lozinka");
  app::ui::verudidiv_ menu(ws);
  testing_support::message_recorder menu_messages;
  menu.set_messages(&menu_messages);
  testing_support::log_in(menu, "lozinka");
  ASSERT_TRUE(menu.logged_in());
  QPushButton* button = menu.button("pdv");
  ASSERT_NE(button, nullptr);

  std::string od, do_, said;
  platform::decimal iii5, iii6, iii7;
  bool seen = false;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      said += "[" + box->text().toStdString() + "] ";
      box->reject();
    } else if (auto* p = qobject_cast<tax::ui::pdv*>(w); p && p->isVisible() && !seen) {
      seen = true;
      if (auto* e = qobject_cast<QLineEdit*>(p->okvir("kordatod"))) od = e->text().toStdString();
      if (auto* e = qobject_cast<QLineEdit*>(p->okvir("kordatdo"))) do_ = e->text().toStdString();
      iii5 = p->vrijednosti().podatak305p;
      iii6 = p->vrijednosti().podatak306p;
      iii7 = p->vrijednosti().podatak307p;
      p->reject();
    }
  });
  look.start();
  button->click();
  look.stop();
  ASSERT_TRUE(seen);
  EXPECT_EQ(said, "");
  EXPECT_EQ(menu_messages.all(), "");
  EXPECT_EQ(od, "01.01." + std::to_string(o.year));
  EXPECT_EQ(do_, "31.12." + std::to_string(o.year));
  EXPECT_TRUE(iii5.sign() > 0);
  EXPECT_TRUE(iii6.sign() > 0);
  EXPECT_TRUE(iii7.sign() > 0);
}
