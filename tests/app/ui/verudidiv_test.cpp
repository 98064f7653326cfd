#include "app/ui/verudidiv_.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "app/activity_log.h"
#include "data/dataset.h"
#include "support/temp_dir.h"

using platform::default_env;
using testing_support::temp_dir;

namespace {

QApplication& qt() {
  static int argc = 1;
  static char name[] = "verudidiv_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace

TEST(verudidiv_, the_caption_names_the_program_files_date_and_time) {
  qt();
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

TEST(verudidiv_, closing_the_window_ends_the_run_in_order) {
  qt();
  temp_dir dir;
  ASSERT_TRUE(data::create_dataset(default_env(), dir.file("baza"), dir.path()).ok());
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  ws.settings.korputbaze = dir.file("baza");
  ws.settings.korime1 = "Osnovna škola Ivana Gundulića";
  app::ui::verudidiv_ w(ws);
  w.show();
  w.close();
  // The settings file was written and the exit logged.
  EXPECT_TRUE(default_env().exists(dir.file("KORISNIK.MEM")));
  auto log =
      default_env().read_file(app::activity_log_path(dir.file("baza"), default_env().now().day));
  ASSERT_TRUE(log.ok());
  EXPECT_NE(log->find("izlazim iz programa"), std::string::npos);
}
