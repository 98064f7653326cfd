// Every statement that fills a workbook, run on the demo data set as it is
// made and as the main menu prepares its window: each finds its workbook in
// the demo's template folder (the chooser opens there, on the file the
// window's user picks), asks nothing else, tells nothing and saves the
// filled copy, which LibreOffice then opens and reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/obaze.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/windows.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/secret.h"
#include "reports/aktivnost.h"
#include "reports/lika.h"
#include "reports/neprofitne.h"
#include "reports/priprema.h"
#include "reports/prras_workbook.h"
#include "reports/raniji.h"
#include "reports/ras.h"
#include "reports/row_table.h"
#include "reports/sdz1.h"
#include "settings_record/files.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"
#include "support/temp_dir.h"

using platform::default_env;
using testing_support::temp_dir;

namespace {

// The window's side of a run: the chooser takes `pick` from the folder it
// opens in, which must be the demo's template folder; nothing else may be
// asked or refused.
struct chooser : reports::ras_ui, reports::aktivnost_ui {
  std::string folder, pick;
  std::vector<std::string> said;
  bool first = true;
  void status(const std::string&) override {}
  std::optional<std::string> choose_template(const std::string& start) override {
    // The settings open the first chooser there; a copy saved on the
    // desktop moves it to the desktop, from where the user goes back.
    if (first) EXPECT_EQ(platform::join_path(start, ""), platform::join_path(folder, ""));
    first = false;
    return platform::join_path(folder, pick);
  }
  void refuse(const std::string& text) override { said.push_back("refuse: " + text); }
  void stop(const std::string& text) override { said.push_back("stop: " + text); }
  void passing(const std::string&) override {}
};

// The folder chooser of "sve" and "ispisi" takes the desktop.
struct desktop_viewer : testing_support::recording_viewer {
  std::string desktop;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return desktop;
  }
};

}  // namespace

TEST(demodata_obrasci, every_statement_fills_its_workbook_on_the_demo_folder) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir, o));

  // The program runs in the data folder, as scripts/run.sh starts it.
  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(ws, dir));
  std::vector<app::shown_message> prepared;
  app::preparing p(ws, prepared);
  reports::pripremi_ras(ws, p);
  ASSERT_TRUE(prepared.empty()) << prepared.front().text;

  const std::string desktop = tmp.file("Radna površina");
  ASSERT_TRUE(default_env().make_dirs(desktop).ok());
  chooser ui;
  ui.folder = platform::join_path(dir, demodata::templates_folder);
  // Any question is a fault of the demo folder.
  app::scripted_confirmer confirm;
  desktop_viewer viewer;
  viewer.desktop = desktop;
  platform::system_programs programs;
  reports::proracun_tools tools;
  tools.ui = &ui;
  tools.confirm = &confirm;
  tools.desktop = &viewer;
  tools.programs = &programs;
  tools.desktop_dir = desktop;

  auto table = [](const char* name) -> const reports::row_table& {
    const reports::row_table* t = reports::find_row_table(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  };
  struct button {
    const char* name;
    const char* workbook;
    std::function<reports::proracun_ishod()> run;
  };
  const button buttons[] = {
      {"Proračun", "Proracun.xlsx", [&] { return reports::proracun(ws, tools); }},
      {"Proračun, raniji obrasci", "Raniji.xlsx",
       [&] { return reports::raniji_obrasci(ws, tools); }},
      {"Neprofitne", "Neprofitne.xlsx", [&] { return reports::neprofitne(ws, tools); }},
      {"tablica za županiju", "Lika.xlsx", [&] { return reports::tablica_lika(ws, tools); }},
      {"konsolidacijski PR-RAS (Rerad)", "prras_sdz.xlsx", [&] { return reports::table_fill(ws, tools, table("aopprras995")); }},
      {"konsolidacijski PR-RAS, 7 grupa", "prras_7_grupa.xlsx",
       [&] { return reports::table_fill(ws, tools, table("aopprras995pgz")); }},
      {"konsolidacijski PR-RAS, 3 grupe", "prras_3_grupe.xlsx",
       [&] { return reports::table_fill(ws, tools, table("aopprras995gradri")); }},
      {"konsolidacijski PR-RAS, 4 grupe", "prras_4_grupe_stari.xlsx",
       [&] { return reports::table_fill(ws, tools, table("aopprras899sdz")); }},
  };
  std::vector<std::string> filled;
  for (const button& b : buttons) {
    SCOPED_TRACE(b.name);
    ui.pick = b.workbook;
    const size_t told = viewer.messages.size();
    reports::proracun_ishod r = b.run();
    EXPECT_EQ(r.kraj, reports::proracun_kraj::saved)
        << (viewer.messages.size() > told ? viewer.messages.back() : "");
    // The older forms tell where last year's postings are read from.
    for (size_t m = told; m < viewer.messages.size(); ++m)
      if (viewer.messages[m] != reports::lanjski_promet_poruka(platform::join_path(dir, "lani/promet.dbf")))
        ADD_FAILURE() << viewer.messages[m];
    if (r.kraj == reports::proracun_kraj::saved) filled.push_back(r.spremljeno);
  }

  {
    SCOPED_TRACE("tablica za SDŽ");
    reports::aktivnost_tools a;
    a.ui = &ui;
    a.desktop = &viewer;
    a.desktop_dir = desktop;
    reports::aktivnost_ishod r = reports::aktivnost(ws, a);
    EXPECT_EQ(r.kraj, reports::aktivnost_kraj::saved);
    EXPECT_GT(r.postings, 0);
    if (r.kraj == reports::aktivnost_kraj::saved) filled.push_back(r.spremljeno);
  }
  reports::sve_tools s;
  s.desktop = &viewer;
  s.confirm = &confirm;
  s.programs = &programs;
  for (const char* name : {"PR-RAS sve", "S-PR-RAS ispisi"}) {
    SCOPED_TRACE(name);
    reports::pripremi_prras(ws, p);
    ASSERT_TRUE(prepared.empty()) << prepared.front().text;
    const size_t told = viewer.messages.size();
    reports::sve_ishod r = std::string(name) == "PR-RAS sve" ? reports::prras_sve(ws, s)
                                                             : reports::sprras_ispisi(ws, s);
    EXPECT_EQ(r.kraj, reports::sve_kraj::saved);
    // "gotovo" closes the run.
    for (size_t m = told; m < viewer.messages.size(); ++m)
      EXPECT_EQ(viewer.messages[m], "gotovo");
    if (r.kraj == reports::sve_kraj::saved) filled.push_back(r.spremljeno);
  }
  EXPECT_TRUE(ui.said.empty()) << ui.said.front();
  EXPECT_TRUE(confirm.asked.empty()) << confirm.asked.front();

  // LibreOffice opens every filled workbook and reads its sheets.
  for (const std::string& f : filled) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(testing_support::read_back(f, tmp.path()).empty());
  }
}
