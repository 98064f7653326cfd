/*
 * Checks the PR-RAS window, where five buttons print one section each as an HTML page and "sve"
 * fills a workbook instead. The sections share the period, rule style and viewer chosen in the
 * window. The page tests look at the file names, titles and row counts, and at what happens when a
 * page cannot be written or a date is wrong. The workbook test needs Python, as its template is
 * made by a script during the run.
 */
#include "reports/ui/prras.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QTest>

#include "../templates.h"
#include "app/ui/bound_controls.h"
#include "ui_support.h"

using reports::ui::prras;
using namespace reports_ui_testing;

TEST(prras_window, the_menu_opens_it_over_the_postings_and_each_section_prints_its_page) {
  knjiga f;
  recorder messages;
  viewer opened;
  ASSERT_TRUE(open_from_menu<prras>(f.w(), "prras", messages, opened, [&](prras* w) {
    EXPECT_EQ(w->windowTitle(), "PR-RAS");
    // The period starts as the first and last day of the postings.
    EXPECT_EQ(w->datodp()->text().toStdString(),
              platform::date::from_ymd(2024, 1, 10)->to_string());
    EXPECT_EQ(w->datdop()->text().toStdString(),
              platform::date::from_ymd(2024, 3, 20)->to_string());
    const char* captions[] = {"prihodi i rashodi poslovanja",
                              "prihodi i rashodi od nefinancijske imovine", "primici i izdaci",
                              "obvezni analitički podaci", "obvezni dodatni podaci"};
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(w->section_button(i)->text(), QString::fromUtf8(captions[i]));
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(w->section_button(i)->isEnabled());
    // The two choices are the settings themselves.
    w->crte()->button(4)->click();
    EXPECT_EQ(f.w().settings.korcrte, platform::decimal(4));
    w->izlaz()->button(3)->click();
    EXPECT_EQ(f.w().settings.korpr_prras, platform::decimal(3));
    // Clicked in order, so the opened pages can be compared with `files` by index.
    for (size_t i = 0; i < 5; ++i) w->section_button(i)->click();
    EXPECT_TRUE(w->isVisible()) << "the window stays open for another section";
    w->gumb_x()->click();
    EXPECT_FALSE(w->isVisible());
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  const char* files[] = {"obrazac250.html", "obrazac383.html", "obrazac606.html", "obrazac863.html",
                         "obrazac899.html"};
  ASSERT_EQ(opened.opened.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(opened.opened[i], f.page_path(files[i]));
  // Whatever the rule style, every rule is drawn.
  page_view page = read_page(f.page_path("obrazac250.html"));
  EXPECT_TRUE(page.errors.empty());
  EXPECT_EQ(page.title, "obrazci 001-250");
  ASSERT_EQ(page.tables.size(), 1u);
  // One row more than the numbers in the title: 250 + 1 = 251.
  EXPECT_EQ(page.tables.at(0).size(), 251u);
  // The counts follow the same rule: 383 - 251 + 1 = 133 numbers and one more row make 134. The
  // blank at the end of "obrazci 384-606 " is part of the title and is compared too.
  const struct {
    const char* file;
    const char* title;
    size_t rows;
  } pages[] = {{"obrazac383.html", "obrazci 251-383", 134},
               {"obrazac606.html", "obrazci 384-606 ", 224},
               {"obrazac863.html", "obrazci 607-863", 258}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.file);
    page_view v = read_page(f.page_path(p.file));
    EXPECT_TRUE(v.errors.empty());
    EXPECT_EQ(v.title, p.title);
    ASSERT_EQ(v.tables.size(), 1u);
    EXPECT_EQ(v.tables.at(0).size(), p.rows);
  }
}

TEST(prras_window, a_page_that_cannot_be_written_is_not_opened_and_esc_closes) {
  knjiga f;
  recorder messages;
  viewer opened;
  // A folder with the name of the page keeps the file from being written there.
  ASSERT_TRUE(f.w().env().make_dirs(f.page_path("obrazac250.html")).ok());
  ASSERT_TRUE(open_from_menu<prras>(f.w(), "prras", messages, opened, [&](prras* w) {
    EXPECT_FALSE(w->section(0));
    // The window must still answer the keyboard after the failed print.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }));
  EXPECT_TRUE(opened.opened.empty());
  // One message in all, whether it is shown as an error or as a stop.
  EXPECT_EQ(messages.errors.size() + messages.stops.size(), 1u) << messages.all();
}

TEST(prras_window, a_wrong_date_is_refused) {
  knjiga f;
  recorder messages;
  viewer opened;
  ASSERT_TRUE(open_from_menu<prras>(f.w(), "prras", messages, opened, [&](prras* w) {
    // February has no day 31. The text is set from code, and the section must refuse it when it is
    // asked to print.
    w->datdop()->setText("31.02.2024");
    EXPECT_FALSE(w->section(4));
  }));
  EXPECT_EQ(messages.stops.size(), 1u) << messages.all();
  EXPECT_TRUE(opened.opened.empty());
}

namespace {

// The desktop of a test whose folder chooser answers `folder`.
struct folder_viewer : viewer {
  // Without a value until the test sets it, which must happen before the workbook is saved.
  std::optional<std::string> folder;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return folder;
  }
};

}  // namespace

// "sve": without the template of the program folder it says so and asks
// nothing; with it the workbook is saved where the user says and the run
// ends with "gotovo".
TEST(prras_window, sve_fills_the_workbook_of_the_templates_folder) {
  knjiga f;
  recorder messages;
  folder_viewer opened;
  const std::string out = f.page_path("izlaz");
  ASSERT_TRUE(f.w().env().make_dirs(out).ok());
  opened.folder = out;
  const std::string tpl = f.page_path("obrasci/Prorac.xlsx");
  ASSERT_TRUE(open_from_menu<prras>(f.w(), "prras", messages, opened, [&](prras* w) {
    EXPECT_TRUE(w->sve()->isEnabled());
    // Clicked while the templates folder does not exist yet, which gives the first message below.
    // The folder and the template are made only after this, so the order of these steps matters.
    w->sve()->click();
    ASSERT_TRUE(f.w().env().make_dirs(f.page_path("obrasci")).ok());
    reports_test::make_template(tpl, {"--sheets", "4", "--layout",
                                      reports_test::source("tools/rowtables/aopprras899.txt")});
    EXPECT_TRUE(w->sve_all());
    EXPECT_TRUE(w->isVisible());
  }));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // Both texts go through the desktop object and not the message recorder, which is why `messages`
  // stays quiet although a file was missing.
  EXPECT_EQ(opened.messages, (std::vector<std::string>{"Nema datoteke " + tpl, "gotovo"}));
  EXPECT_TRUE(opened.opened.empty());
  // The filled workbook has the template's name but lies in the chosen folder, and it is saved
  // without being opened.
  EXPECT_TRUE(f.w().env().exists(out + "/Prorac.xlsx"));
}
