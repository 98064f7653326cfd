/*
 * Drives the sprras window by clicks and key presses, then compares what it left behind: the
 * settings file, the pages handed to the viewer, the messages and a saved workbook. Each test
 * builds a knjiga ledger and passes a lambda to open_from_menu, which runs it while the window is
 * modal. Checks inside the lambda see the live window; those after it read what the recorder and
 * viewer collected, so both are declared outside it.
 */
#include "reports/ui/sprras.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../templates.h"
#include "app/ui/bound_controls.h"
#include "settings_record/files.h"
#include "ui_support.h"

using reports::ui::sprras;
using namespace reports_ui_testing;

namespace {

// What the settings file holds now; empty when there is none.
std::string settings_bytes(app::workspace& ws) {
  const std::string path = platform::join_path(ws.program_dir(), settings::korisnik_mem);
  if (!ws.env().exists(path)) return {};
  // A failed read also gives an empty string, so a caller cannot tell it from a missing file.
  auto bytes = ws.env().read_file(path);
  return bytes ? *bytes : std::string();
}

}  // namespace

// The menu opens it over the postings; the loans' page saves no settings
// however the options were changed, the two comparative pages save them
// first; each page opens in the desktop's program.
TEST(sprras_window, the_menu_opens_it_and_only_the_comparative_pages_save_the_settings) {
  knjiga f;
  recorder messages;
  viewer opened;
  const std::string before = settings_bytes(f.w());
  ASSERT_TRUE(open_from_menu<sprras>(f.w(), "sprras", messages, opened, [&](sprras* w) {
    EXPECT_EQ(w->windowTitle(), "ispis");
    EXPECT_EQ(w->status_line()->text(), "");
    // The expected range runs from the ledger's earliest posting, 10.01.2024, to its latest,
    // 20.03.2024.
    EXPECT_EQ(w->datodp()->text().toStdString(),
              platform::date::from_ymd(2024, 1, 10)->to_string());
    EXPECT_EQ(w->datdop()->text().toStdString(),
              platform::date::from_ymd(2024, 3, 20)->to_string());
    const char* captions[] = {"prihodi i rashodi poslovanja", "obvezni analitički podatci",
                              "obvezni dodatni podatci"};
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(w->section_button(i)->text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(w->ispisi()->text(), "ispisi");
    // QButtonGroup looks a button up by id, not by position, and the setting takes that same
    // number. It changes in memory at once, while the file waits for a page that saves.
    w->crte()->button(4)->click();
    EXPECT_EQ(f.w().settings.korcrte, platform::decimal(4));
    w->izlaz()->button(3)->click();
    EXPECT_EQ(f.w().settings.korpr_sprras, platform::decimal(3));
    // This page has to come first: once either of the others has saved, the file no longer equals
    // the bytes in before.
    w->section_button(2)->click();
    EXPECT_EQ(settings_bytes(f.w()), before) << "the loans' page saves nothing";
    w->section_button(0)->click();
    const std::string saved = settings_bytes(f.w());
    // Needed beside the next check, since a lost file would read as empty and could still differ
    // from before.
    EXPECT_FALSE(saved.empty());
    EXPECT_NE(saved, before);
    w->section_button(1)->click();
    EXPECT_TRUE(w->isVisible()) << "the window stays open for another page";
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // In the order of the clicks above, sections 2, 0 and 1, not in the order of the captions.
  const char* files[] = {"obrazac126.html", "obrazac028.html", "obrazac090.html"};
  ASSERT_EQ(opened.opened.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(opened.opened[i], f.page_path(files[i]));
  page_view page = read_page(f.page_path("obrazac090.html"));
  EXPECT_TRUE(page.errors.empty());
  EXPECT_EQ(page.title, "obrazci 029-090");
  ASSERT_EQ(page.tables.size(), 1u);
  EXPECT_EQ(page.tables.at(0).size(), 63u);
}

namespace {

// Answers the folder question with a preset value, so no dialog blocks the test; an unset folder
// gives nullopt.
struct folder_viewer : viewer {
  std::optional<std::string> folder;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return folder;
  }
};

}  // namespace

// "ispisi": without the template it says so; with it the workbook is saved
// where the user says and the status line ends at "gotovo...100%".
TEST(sprras_window, ispisi_fills_the_workbook_and_tells_its_progress) {
  knjiga f;
  recorder messages;
  folder_viewer opened;
  const std::string out = f.page_path("izlaz");
  ASSERT_TRUE(f.w().env().make_dirs(out).ok());
  opened.folder = out;
  const std::string tpl = f.page_path("obrasci/Prorac.xlsx");
  ASSERT_TRUE(open_from_menu<sprras>(f.w(), "sprras", messages, opened, [&](sprras* w) {
    w->ispisi()->click();
    EXPECT_EQ(w->status_line()->text(), "");
    // A failed ASSERT here leaves only the lambda; open_from_menu still returns true and the
    // checks below it run.
    ASSERT_TRUE(f.w().env().make_dirs(f.page_path("obrasci")).ok());
    reports_test::make_template(tpl, {"--sheets", "10", "--layout",
                                      reports_test::source("tools/rowtables/aopsprras126.txt")});
    // Called directly rather than clicked, because a click would not hand back the result.
    EXPECT_TRUE(w->ispisi_all());
    EXPECT_EQ(w->status_line()->text(), "gotovo...100%");
    EXPECT_TRUE(w->isVisible());
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // Exactly one entry: the first attempt's complaint, with nothing added by the second.
  EXPECT_EQ(opened.messages, (std::vector<std::string>{"Nema datoteke " + tpl}));
  EXPECT_TRUE(opened.opened.empty());
  auto listed = f.w().env().list(out);
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_TRUE(listed->at(0).name.starts_with("Prorac"));
}
