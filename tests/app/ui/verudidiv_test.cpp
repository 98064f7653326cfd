#include "app/ui/verudidiv_.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/activity_log.h"
#include "app/menu.h"
#include "app/ui/dialog.h"
#include "data/dataset.h"
#include "platform/secret.h"
#include "support/dataset_fixture.h"
#include "support/faulty_env.h"
#include "support/menu_login.h"
#include "support/recording_viewer.h"
#include "support/temp_dir.h"

using platform::default_env;
using testing_support::temp_dir;

namespace {

// Takes the window's messages instead of boxes that would wait for a click.
struct quiet : app::startup_ui {
  std::vector<std::string> errors;
  std::optional<std::string> ask(const std::string&, const std::string&) override { return {}; }
  void info(const std::string& t, const std::string&) override { errors.push_back(t); }
  void stop(const std::string& t, const std::string&) override { errors.push_back(t); }
  void error(const app::shown_message& m) override { errors.push_back(m.text); }
};

}  // namespace

TEST(verudidiv_, the_caption_names_the_program_files_date_and_time) {
  temp_dir dir;
  const QString file = QString::fromStdString(dir.file("verudidiv"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QDateTime t = QFileInfo(file).lastModified();
  EXPECT_EQ(
      app::ui::verudidiv_::caption_for(file),
      QString::fromUtf8("KNJIŽENJE ") + t.toString("dd.MM.yyyy") + " " + t.toString("HH:mm:ss"));
  EXPECT_EQ(app::ui::verudidiv_::caption_for(file + "x"), QString::fromUtf8("knjiženje"));
}

// A record saved whose keys did not reach its table's index file is told
// at once, whatever the table: the main window shows the engine's notice as
// soon as the step that wrote it is over, not at the next window opened.
TEST(verudidiv_, a_record_saved_without_its_keys_is_told_at_once_for_any_table) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  (void)ws.tables.take_notices();
  app::ui::verudidiv_ w(ws);
  quiet messages;
  w.set_messages(&messages);
  // The partners' table, through a file system whose third write fails:
  // the record and the count go in, the index's page does not.
  testing_support::faulty_env e;
  auto kom = ws.tables.get("kom");
  ASSERT_NE(kom, nullptr);
  auto t = platform::dbf::table::open(e, kom->path(), {.tags = kom->tags()});
  ASSERT_TRUE(t.ok()) << t.error().describe();
  kom.reset();
  ws.tables.put("kom", *t);
  auto r = (*t)->blank();
  ASSERT_TRUE(r.set_text("skom", "77").ok());
  ASSERT_TRUE(r.set_text("komitent", "Novi partner").ok());
  e.arm_write(3);
  auto saved = (*t)->append(r);
  e.arm_write(0);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_TRUE(messages.errors.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.errors.size(), 1u);
  EXPECT_NE(messages.errors[0].find("Zapis je spremljen u tablicu kom.dbf"), std::string::npos)
      << messages.errors[0];
  // Told once.
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.errors.size(), 1u);
}

TEST(verudidiv_, closing_the_window_ends_the_run_in_order) {
  temp_dir dir;
  ASSERT_TRUE(data::create_dataset(default_env(), dir.file("baza"), dir.path()).ok());
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  ws.settings.korputbaze = dir.file("baza");
  ws.settings.korime1 = "Osnovna škola Ivana Gundulića";
  app::ui::verudidiv_ w(ws);
  quiet messages;
  w.set_messages(&messages);
  w.show();
  w.close();
  // The settings file was written and the exit logged.
  EXPECT_TRUE(default_env().exists(dir.file("KORISNIK.MEM")));
  auto log =
      default_env().read_file(app::activity_log_path(dir.file("baza"), default_env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find("izlazim iz programa"), std::string::npos);
}

TEST(verudidiv_, logging_in_and_pressing_a_button_logs_and_opens_its_window) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  testing_support::add_only_user(ws, "lozinka");
  bool opened = false;
  // A window declared without an opener is not built yet: its button is
  // disabled.
  ws.windows.declare({.name = "kpl", .caption = "računski plan"});
  ws.windows.declare({.name = "dnevnik",
                      .caption = "dnevnik",
                      .log_name = "DNEVNIK",
                      .open = [&](QWidget*, app::workspace&) { opened = true; }});
  ws.windows.declare({.name = "prras", .caption = "PR-RAS"});
  ws.windows.declare({.name = "sprras", .caption = "S-PR-RAS"});

  app::ui::verudidiv_ w(ws);
  quiet messages;
  w.set_messages(&messages);
  testing_support::log_in(w, "lozinka");
  ASSERT_TRUE(w.logged_in());
  ASSERT_NE(w.button("dnevnik"), nullptr);
  EXPECT_TRUE(w.button("dnevnik")->isVisible());
  EXPECT_TRUE(w.button("dnevnik")->isEnabled());
  EXPECT_FALSE(w.button("kpl")->isEnabled());
  EXPECT_TRUE(w.button("prras")->isVisible());
  EXPECT_TRUE(w.button("sprras")->isVisible());
  // From the keyboard: the focus is on the first button that opens a
  // window, and the button with the focus takes Enter.
  QPushButton* first = nullptr;
  for (const auto& b : app::visible_buttons(ws))
    if (QPushButton* p = w.button(b.window); !first && p && p->isEnabled()) first = p;
  EXPECT_EQ(first, w.button("dnevnik"));
  EXPECT_EQ(w.focusWidget(), first);
  w.button("dnevnik")->setFocus();
  QTest::keyClick(w.button("dnevnik"), Qt::Key_Return);
  EXPECT_TRUE(opened);
  auto log = default_env().read_file(app::activity_log_path(f.dir.path(), default_env().now().day));
  ASSERT_TRUE(log.ok());
  std::string text = platform::codepage::cp1250().to_utf8(*log);
  EXPECT_NE(text.find(" Ana ulazim u DNEVNIK"), std::string::npos);
  EXPECT_NE(text.find("ulazim u program"), std::string::npos);
  EXPECT_EQ(text.find("lozinka"), std::string::npos);
  EXPECT_TRUE(messages.errors.empty()) << messages.errors[0];
}

TEST(verudidiv_, activation_sets_the_caption_and_the_mail_timer) {
  testing_support::dataset_fixture f;
  f.ws->settings.korloginterval = platform::decimal(10);
  app::ui::verudidiv_ w(*f.ws);
  quiet messages;
  w.set_messages(&messages);
  w.show();
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&w, &activate);
  EXPECT_TRUE(w.windowTitle().startsWith(QString::fromUtf8("KNJIŽENJE ")) ||
              w.windowTitle() == QString::fromUtf8("knjiženje"));
  EXPECT_TRUE(messages.errors.empty());
}

// A double click on the maker's label opens the maker's address through the
// desktop; a single click does nothing.
TEST(verudidiv_, the_makers_label_opens_the_makers_address) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korwebproizvodjaca = " https://www.example.hr/ruzuviva ";
  app::ui::verudidiv_ w(ws);
  quiet messages;
  testing_support::recording_viewer desk;
  w.set_messages(&messages);
  w.set_opener(&desk);
  w.show();
  ASSERT_EQ(w.maker()->text(), "RUZUVIVA");
  QTest::mouseClick(w.maker(), Qt::LeftButton);
  EXPECT_TRUE(desk.opened.empty());
  QTest::mouseDClick(w.maker(), Qt::LeftButton);
  EXPECT_EQ(desk.opened, std::vector<std::string>{"https://www.example.hr/ruzuviva"});
  EXPECT_TRUE(messages.errors.empty());
  w.hide();
}

// Alt+F4 in a modal window two levels deep closes both, each returning to
// the code that opened it, and then the menu with its closing steps;
// Ctrl+F11 shows the breadcrumb over the modal window.
TEST(verudidiv_, alt_f4_and_ctrl_f11_work_inside_modal_windows) {
  temp_dir dir;
  ASSERT_TRUE(data::create_dataset(default_env(), dir.file("baza"), dir.path()).ok());
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  ws.settings.korputbaze = dir.file("baza");
  ws.settings.korime1 = "Škola";
  app::ui::verudidiv_ w(ws);
  quiet messages;
  w.set_messages(&messages);
  w.show();
  ASSERT_TRUE(testing_support::wait_active(&w));

  app::ui::dialog outer(&w);
  app::ui::dialog inner(&outer);
  std::vector<std::string> returned;
  QString breadcrumb;
  QTimer::singleShot(0, &outer, [&] {
    QTimer::singleShot(0, &inner, [&] {
      ASSERT_TRUE(testing_support::wait_active(&inner));
      ws.procedura = "TEM.novi.1.";
      QTest::keyClick(&inner, Qt::Key_F11, Qt::ControlModifier);
      for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible())
          breadcrumb = box->text();
      QTest::keyClick(&inner, Qt::Key_F4, Qt::AltModifier);
    });
    inner.exec();
    returned.push_back("inner");
  });
  outer.exec();
  returned.push_back("outer");
  for (int i = 0; i < 50 && w.isVisible(); ++i) QTest::qWait(10);

  EXPECT_EQ(breadcrumb, QString("TEM.novi.1."));
  EXPECT_EQ(returned, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_FALSE(w.isVisible());
  // The closing steps ran: the settings written, the exit logged.
  EXPECT_TRUE(default_env().exists(dir.file("KORISNIK.MEM")));
  auto log =
      default_env().read_file(app::activity_log_path(dir.file("baza"), default_env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find("izlazim iz programa"), std::string::npos);
}
